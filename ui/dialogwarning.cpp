// The countdown notice window.
#include "ui/dialogwarning.h"

#include "ui_dialogwarning.h"

#include <QCoreApplication>

DialogWarning::DialogWarning(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DialogWarning)
{
    ui->setupUi(this);
    fitSeconds();
    // It must stay readable over whatever the user is doing, without hiding it completely.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint);
    setWindowOpacity(0.8);
}

DialogWarning::~DialogWarning()
{
    delete ui;
}

void DialogWarning::setSeconds(qint64 seconds)
{
    // The text belongs to the main window's catalogue, whose tick drives the countdown.
    ui->labelSecs->setText(
        QCoreApplication::translate("MainDialog", "%n second(s)", nullptr, int(seconds)));
}

void DialogWarning::fitSeconds()
{
    const int formWidth = 130;
    ui->labelSecs->setText(QCoreApplication::translate("MainDialog", "%n second(s)", nullptr, 59));
    ui->labelSecs->setMinimumWidth(qMax(formWidth, ui->labelSecs->sizeHint().width()));
    ui->labelSecs->clear();
}

void DialogWarning::retranslateUi()
{
    ui->retranslateUi(this);
    fitSeconds();
}
