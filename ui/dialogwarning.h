// The small always-on-top window that counts down the last minute before a task.
#pragma once

#include <QDialog>
#include <QRect>

class QPushButton;

namespace Ui {
class DialogWarning;
}

class DialogWarning : public QDialog {
    Q_OBJECT

public:
    // Built hidden; the main window shows it and sets the seconds on each tick.
    explicit DialogWarning(QWidget* parent = nullptr);
    ~DialogWarning() override;

    // The seconds left, as the countdown line shows them.
    void setSeconds(qint64 seconds);
    // The task the countdown ends in, as the task list names it ("Shutdown in 58 seconds").
    void setTask(const QString& taskText);

    // Re-applies the texts after a language change; the seconds shown stay, in the new language.
    // The task's name is the task list's text: the caller sets it again with setTask.
    void retranslateUi();

    QPushButton* stopButton() const { return buttonStop; }

    // Where a notice of `size` goes on `screen`: beside `window` (its frame; empty when the
    // window is hidden), never over `keepClear` (the window's Start/Stop row); with the window
    // hidden, or no room beside it, in the screen's corner nearest the tray icon `tray` (empty
    // when unknown: the bottom right corner).
    static QRect placement(
        QSize size, const QRect& window, const QRect& keepClear, const QRect& tray, const QRect& screen);

signals:
    // The notice's Stop button: the main window decides, as for its own Stop.
    void stopRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The seconds label keeps the form's width unless the widest count needs more.
    void fitSeconds();
    void showTaskText();

    Ui::DialogWarning* ui;
    QPushButton* buttonStop = nullptr;
    QString task;
    // The seconds on show, which a language change writes again; negative before the first tick.
    qint64 seconds = -1;
};
