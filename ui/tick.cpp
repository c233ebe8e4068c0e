// The run length the form describes, and the tick, which is the engine's.
#include "ui/maindialog.h"
#include "scheduler/schedulerlogic.h"
#include "ui_maindialog.h"

#include "ui/awayrow.h"

// Time of day is not counted in whole seconds but to its deadline on the wall clock.
int MainDialog::runLengthSeconds(int mode) const
{
    switch (mode) {
    case scheduler::EasyCounter:
        return scheduler::easyCounterSeconds(
            ui->sliderTime->value(), ui->comboBoxUnit->currentIndex());
    case scheduler::FullCounter:
        return scheduler::fullCounterSeconds(ui->spinBoxDay->value(), ui->spinBoxHour->value(),
            ui->spinBoxMin->value(), ui->spinBoxSec->value());
    case scheduler::UsageCpuNetwork:
        return ui->spinBoxTimeCondition->value();
    case scheduler::UserAway:
        return int(awayRow->seconds());
    default:
        return 0;
    }
}

void MainDialog::update()
{
    runEngine->tick();
}
