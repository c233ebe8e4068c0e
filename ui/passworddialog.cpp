// The lock password dialog.
#include "ui/passworddialog.h"

#include "dialogs/windowcolours.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds one masked entry field. The parent owns it, so no caller deletes it.
QLineEdit* passwordField(QWidget* parent, const QString& name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    // Password mode also keeps the text out of input-method history and predictions.
    field->setEchoMode(QLineEdit::Password);
    field->setMinimumWidth(220);
    return field;
}

} // namespace

PasswordDialog::PasswordDialog(
    Mode mode, const QString& expected, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , mode(mode)
    , expected(expected)
{
    setObjectName(QStringLiteral("PasswordDialog"));
    auto* form = new QFormLayout;
    labelFirst = new QLabel(this);
    lineEditFirst = passwordField(this, QStringLiteral("lineEditPassword"));
    labelFirst->setBuddy(lineEditFirst);
    form->addRow(labelFirst, lineEditFirst);
    if (mode == Locking) {
        labelRepeat = new QLabel(this);
        lineEditRepeat = passwordField(this, QStringLiteral("lineEditRepeat"));
        labelRepeat->setBuddy(lineEditRepeat);
        form->addRow(labelRepeat, lineEditRepeat);
    }

    labelProblem = new QLabel(this);
    labelProblem->setObjectName(QStringLiteral("labelProblem"));
    QFont bold = labelProblem->font();
    bold.setBold(true);
    labelProblem->setFont(bold);
    // Red, as dark or as light as the dialog's background needs.
    QPalette red = labelProblem->palette();
    red.setColor(QPalette::WindowText,
        colours::readableOn(QColor(200, 0, 0), palette().color(QPalette::Window)));
    labelProblem->setPalette(red);
    labelProblem->hide();

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(labelProblem);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    retranslate();
    lineEditFirst->setFocus();
}

QString PasswordDialog::password() const
{
    // Returns before the comparison below, which would dereference the null repeat field.
    if (mode == Unlocking)
        return lineEditFirst->text();
    return lineEditFirst->text() == lineEditRepeat->text() ? lineEditFirst->text() : QString();
}

QString PasswordDialog::problem() const
{
    // isHidden() rather than isVisible(), since the latter is also false whenever the dialog
    // itself is not on screen.
    return labelProblem->isHidden() ? QString() : labelProblem->text();
}

void PasswordDialog::done(int result)
{
    // OK with a wrong answer keeps the dialog open and says what was wrong; Cancel and Escape
    // close it whatever the fields hold.
    if (result == QDialog::Accepted) {
        // Clears the verdict of the previous try. When locking, "abc" and "abd" give
        // PasswordsDiffer, while two empty fields are equal and pass, leaving password() empty.
        wrongAnswer = None;
        if (mode == Unlocking && lineEditFirst->text() != expected)
            wrongAnswer = WrongPassword;
        else if (mode == Locking && lineEditFirst->text() != lineEditRepeat->text())
            wrongAnswer = PasswordsDiffer;
        if (wrongAnswer != None) {
            // The text is composed from wrongAnswer, so that must be set by now. Returning without
            // QDialog::done() is what keeps the dialog open.
            showProblem(problemText());
            return;
        }
    }
    QDialog::done(result);
}

void PasswordDialog::showProblem(const QString& text)
{
    labelProblem->setText(text);
    labelProblem->show();
    // The next try starts from empty fields, as a login prompt does.
    lineEditFirst->clear();
    if (lineEditRepeat)
        lineEditRepeat->clear();
    lineEditFirst->setFocus();
}

void PasswordDialog::changeEvent(QEvent* event)
{
    // Qt sends this when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void PasswordDialog::retranslate()
{
    // The texts belong to the main window's catalogue, as its lock button does.
    setWindowTitle(mode == Locking ? QCoreApplication::translate("MainDialog", "Locking..")
                                   : QCoreApplication::translate("MainDialog", "Unlocking.."));
    labelFirst->setText(QCoreApplication::translate("MainDialog", "Enter password:"));
    if (labelRepeat)
        labelRepeat->setText(QCoreApplication::translate("MainDialog", "Repeat password:"));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(QCoreApplication::translate("MainDialog", "Cancel"));
    // Composed anew from wrongAnswer, because the label holds only the old language's text.
    if (!labelProblem->isHidden())
        labelProblem->setText(problemText());
}

QString PasswordDialog::problemText() const
{
    switch (wrongAnswer) {
    case WrongPassword:
        return QCoreApplication::translate("MainDialog", "Wrong password");
    case PasswordsDiffer:
        return QCoreApplication::translate("MainDialog", "The passwords do not match");
    default:
        return QString();
    }
}
