// The small always-on-top window that counts down the last minute before a task.
#pragma once

#include <QDialog>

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

    // Re-applies the texts after a language change; the seconds stay blank until the next tick.
    void retranslateUi();

private:
    // The seconds label keeps the form's width unless the widest count needs more.
    void fitSeconds();

    Ui::DialogWarning* ui;
};
