// The dialog that takes the lock password: twice when locking, once when unlocking.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class PasswordDialog : public QDialog {
    Q_OBJECT

public:
    enum Mode { Locking, Unlocking };

    // Unlocking compares with `expected`; locking ignores it. The password lives only in the
    // fields and in `expected`: it is never shown, logged or stored.
    PasswordDialog(Mode mode, const QString& expected, QWidget* parent, Qt::WindowFlags flags);

    // The password the window is to use: when locking, the text both fields agree on (empty
    // when they differ or are empty); when unlocking, the text of the field.
    QString password() const;
    // What the last OK found wrong; empty after a good answer.
    QString problem() const;

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void showProblem(const QString& text);
    QString problemText() const;

    enum WrongAnswer { None, WrongPassword, PasswordsDiffer };
    WrongAnswer wrongAnswer = None;

    Mode mode;
    QString expected;
    QLabel* labelFirst = nullptr;
    QLineEdit* lineEditFirst = nullptr;
    QLabel* labelRepeat = nullptr;
    QLineEdit* lineEditRepeat = nullptr;
    QLabel* labelProblem = nullptr;
    QDialogButtonBox* buttons = nullptr;
};
