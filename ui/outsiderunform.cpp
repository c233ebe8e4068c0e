// A run started from outside the window (the command line, the session bus) shows in the form
// as a run started there; the user's own choices are kept aside, come back when it ends, and
// are what the settings keep.
#include "ui/awayrow.h"
#include "ui/maindialog.h"
#include "ui/programrow.h"

#include "ui_maindialog.h"

MainDialog::FormChoices MainDialog::formChoices() const
{
    FormChoices choices;
    choices.eventIndex = ui->comboBoxEvent->currentIndex();
    choices.taskIndex = ui->comboBoxTask->currentIndex();
    choices.full = { ui->spinBoxDay->value(), ui->spinBoxHour->value(), ui->spinBoxMin->value(),
        ui->spinBoxSec->value() };
    choices.eventTime = ui->timeEditEvent->time();
    choices.eventDate = chosenEventDate();
    choices.idleSeconds = ui->spinBoxTimeCondition->value();
    choices.usage = formUsageLevels();
    choices.executeLine = ui->lineEditFilePath->text();
    choices.audioFile = audioFilePath;
    choices.wakeUp = ui->checkBoxWakeup->isChecked();
    choices.wakeTime = ui->timeEditWakeup->time();
    choices.alarmAfterWake = ui->checkBoxAudio->isChecked();
    return choices;
}

void MainDialog::showChoices(const FormChoices& choices)
{
    // The task first: choosing Sleep sets the wake-up time, which the choices then overwrite.
    ui->comboBoxTask->setCurrentIndex(choices.taskIndex);
    ui->comboBoxEvent->setCurrentIndex(choices.eventIndex);
    ui->spinBoxDay->setValue(choices.full[0]);
    ui->spinBoxHour->setValue(choices.full[1]);
    ui->spinBoxMin->setValue(choices.full[2]);
    ui->spinBoxSec->setValue(choices.full[3]);
    ui->timeEditEvent->setTime(choices.eventTime);
    setEventDate(choices.eventDate);
    ui->spinBoxTimeCondition->setValue(choices.idleSeconds);
    ui->groupBoxCpu->setChecked(choices.usage.cpuChecked);
    ui->slider_Cpu->setValue(choices.usage.cpuLevel);
    ui->groupBoxNetwork->setChecked(choices.usage.netChecked);
    ui->sliderNetwork->setValue(choices.usage.netLevel);
    ui->spinBoxBandwidth->setValue(choices.usage.bandwidth);
    ui->checkBoxAutoScale->setChecked(choices.usage.autoScale);
    ui->lineEditFilePath->setText(choices.executeLine);
    restoreAudioFile(choices.audioFile, false);
    ui->checkBoxWakeup->setChecked(choices.wakeUp);
    ui->timeEditWakeup->setTime(choices.wakeTime);
    ui->checkBoxAudio->setChecked(choices.alarmAfterWake);
    // As a click on the box would.
    ui->widgetPathAudio->setVisible(ui->checkBoxAudio->isChecked()
        || ui->comboBoxTask->currentData().toInt() == scheduler::PlayAudioFile);
    updateLayout();
}

void MainDialog::showOutsideRun(const RunEngine::Run& run)
{
    if (!keptChoices)
        keptChoices = formChoices();
    FormChoices shown = *keptChoices;
    shown.eventIndex = ui->comboBoxEvent->findData(run.event);
    shown.taskIndex = ui->comboBoxTask->findData(run.task);
    switch (run.event) {
    case scheduler::FullCounter: {
        // The form counts up to 99 days; the status line shows a longer run's true time.
        const qint64 s = run.seconds;
        shown.full = { int(std::min<qint64>(s / 86400, 99)), int(s % 86400 / 3600),
            int(s % 3600 / 60), int(s % 60) };
        break;
    }
    case scheduler::TimeOfDay:
        shown.eventTime = run.deadline.isValid() ? run.deadline.time() : run.timeOfDay;
        shown.eventDate = run.deadline.isValid() ? run.deadline.date() : QDate();
        break;
    case scheduler::UsageCpuNetwork:
        shown.idleSeconds = int(std::min<qint64>(run.seconds, ui->spinBoxTimeCondition->maximum()));
        shown.usage = run.usage;
        break;
    case scheduler::ProgramExit:
        programRow->setTarget(run.program);
        break;
    case scheduler::UserAway:
        awayRow->setSeconds(run.seconds);
        break;
    default:
        break;
    }
    shown.executeLine = run.details.executeLine;
    shown.audioFile = run.details.audioFile;
    shown.wakeUp = run.details.wakeUp;
    shown.wakeTime = run.details.wakeTime.isValid() ? run.details.wakeTime : shown.wakeTime;
    shown.alarmAfterWake = run.details.alarmAfterWake;
    if (shown.eventIndex < 0 || shown.taskIndex < 0)
        return;
    showChoices(shown);
}

void MainDialog::bringBackFormChoices()
{
    if (!keptChoices)
        return;
    const FormChoices choices = *keptChoices;
    keptChoices.reset();
    showChoices(choices);
    dropPickedDayIfGone();
}
