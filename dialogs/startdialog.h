// The first-start dialog: the language at a click, the update choice, and only Next closes it.
#pragma once

#include <QDialog>
#include <QPoint>

namespace Ui {
class DialogStart;
}

class StartDialog : public QDialog {
    Q_OBJECT

public:
    explicit StartDialog(Qt::WindowFlags flags);
    ~StartDialog() override;

    Ui::DialogStart* form() const { return ui; }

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

private:
    void setNoticeText();
    // In a build without an update server, tells on the disabled update box why.
    void explainUpdates();

    Ui::DialogStart* ui = nullptr;
    bool nextPressed = false;
    QPoint dragOffset;
};
