// The first-start dialog: the language at a click, the update choice, and only Next closes it.
#pragma once

#include <QDialog>
#include <QLocale>
#include <QPoint>
#include <QStringList>

namespace Ui {
class DialogStart;
}

class StartDialog : public QDialog {
    Q_OBJECT

public:
    // Opens in the desktop's language when it is one of ours (`desktopLanguages` in the order of
    // the user's preference, as QLocale::uiLanguages() gives them), else in English.
    explicit StartDialog(Qt::WindowFlags flags,
        const QStringList& desktopLanguages = QLocale::system().uiLanguages());
    ~StartDialog() override;

    // The stored name of the first of `desktopLanguages` the program speaks; "english" when
    // it speaks none of them.
    static QString desktopLanguage(const QStringList& desktopLanguages);

    Ui::DialogStart* form() const { return ui; }
    // Next was pressed; a dialog closed otherwise (the start went on without anybody) was not.
    bool wasAnswered() const { return nextPressed; }

public slots:
    void retranslate();
    void buttonNextPressed();
    bool isAutoUpdate();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // On Wayland the dialog keeps the size it is shown at: a tiling compositor (sway) floats a
    // window of one size and would stretch any other over the whole screen.
    void keepSize();
    void setNoticeText();
    // In a build without an update server, tells on the disabled update box why.
    void explainUpdates();

    Ui::DialogStart* ui = nullptr;
    bool nextPressed = false;
    QPoint dragOffset;
    bool systemMove = false;
    QSize formMinimum;
};
