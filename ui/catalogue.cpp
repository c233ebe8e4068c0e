// The event and task lists, the rows they show, and the window size that follows.
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "ui/maindialog.h"
#include "scheduler/schedulerlogic.h"
#include "ui_maindialog.h"

#include "ui/awayrow.h"
#include "ui/programrow.h"

namespace {

void reselect(QComboBox* combo, int previousIndex, const QVariant& previousChoice)
{
    if (previousIndex < 0)
        return;
    const int index = combo->findData(previousChoice, Qt::UserRole);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

QString MainDialog::taskText(int kind) const
{
    return RunEngine::taskName(kind);
}

void MainDialog::fillCatalogue()
{
    const int eventIndex = ui->comboBoxEvent->currentIndex();
    const int taskIndex = ui->comboBoxTask->currentIndex();
    const QVariant eventChoice = ui->comboBoxEvent->itemData(eventIndex, Qt::UserRole);
    const QVariant taskChoice = ui->comboBoxTask->itemData(taskIndex, Qt::UserRole);
    // Passing through the refill re-selects Sleep, which would set the wake-up to now.
    const QTime wakeup = ui->timeEditWakeup->time();

    ui->comboBoxEvent->clear();
    ui->comboBoxEvent->addItem(tr("Easy Counter"), int(scheduler::EasyCounter));
    ui->comboBoxEvent->addItem(tr("Full Counter"), int(scheduler::FullCounter));
    ui->comboBoxEvent->addItem(tr("Time of day"), int(scheduler::TimeOfDay));
    ui->comboBoxEvent->addItem(tr("Usage CPU & Network"), int(scheduler::UsageCpuNetwork));
    // An event the machine cannot wait for is left out, and the list says why.
    QStringList eventNotes;
    if (RunEngine::programExitOffered())
        ui->comboBoxEvent->addItem(tr("When a program ends"), int(scheduler::ProgramExit));
    else
        eventNotes << RunEngine::programExitUnofferedNote();
    QString awayNote;
    if (RunEngine::userAwayOffered(&awayNote))
        ui->comboBoxEvent->addItem(tr("When the user is away"), int(scheduler::UserAway));
    else
        eventNotes << awayNote;
    ui->comboBoxEvent->setToolTip(eventNotes.join(QLatin1Char('\n')));

    // The engine refuses what the list does not offer; both follow the same probe.
    ui->comboBoxTask->clear();
    const QList<scheduler::TaskKind> offered = runEngine->refreshOfferedTasks();
    for (scheduler::TaskKind kind : offered)
        ui->comboBoxTask->addItem(taskText(kind), int(kind));
    // A task missing from the list would otherwise leave the user guessing why.
    ui->comboBoxTask->setToolTip(runEngine->unofferedTaskNotes().join(QLatin1Char('\n')));

    // The choice is kept by its identifier, not its position: a capability that came or went
    // since the last fill shifts the positions, and a run must not end in another task.
    reselect(ui->comboBoxEvent, eventIndex, eventChoice);
    reselect(ui->comboBoxTask, taskIndex, taskChoice);
    if (taskIndex >= 0)
        ui->timeEditWakeup->setTime(wakeup);
    // A task that left the list is still the user's choice, and is saved as such, not as the
    // entry the list fell back to.
    if (taskIndex >= 0 && !unofferedStoredTask
        && ui->comboBoxTask->findData(taskChoice, Qt::UserRole) < 0)
        unofferedStoredTask = taskChoice.toInt();
}

void MainDialog::eventComboChanged(int idx)
{
    ui->widgetDaytimeEdit->hide();
    ui->widgetCombinedTimeEdit->hide();
    ui->widgetSliderEvent->hide();
    ui->widgetUsage->hide();
    programRow->hide();
    awayRow->hide();

    switch (ui->comboBoxEvent->itemData(idx, Qt::UserRole).toInt()) {
    case scheduler::EasyCounter:
        ui->widgetSliderEvent->show();
        break;
    case scheduler::FullCounter:
        ui->widgetCombinedTimeEdit->show();
        break;
    case scheduler::TimeOfDay:
        ui->widgetDaytimeEdit->show();
        updateTimeZone();
        break;
    case scheduler::UsageCpuNetwork:
        ui->widgetUsage->show();
        break;
    case scheduler::ProgramExit:
        programRow->show();
        break;
    case scheduler::UserAway:
        awayRow->show();
        break;
    default:
        break;
    }
    updateLayout();
    runEngine->setShownEvent(ui->comboBoxEvent->itemData(idx, Qt::UserRole).toInt());
}

void MainDialog::addProgramRow()
{
    programRow = new ProgramRow(ui->groupBoxEvents);
    programRow->hide();
    QWidget* above = ui->widgetUsage;
    while (above->parentWidget() && above->parentWidget() != ui->groupBoxEvents)
        above = above->parentWidget();
    auto* column = qobject_cast<QBoxLayout*>(ui->groupBoxEvents->layout());
    const int at = column ? column->indexOf(above) : -1;
    if (column)
        column->insertWidget(at < 0 ? column->count() : at + 1, programRow);
    awayRow = new AwayRow(ui->groupBoxEvents);
    awayRow->hide();
    if (column)
        column->insertWidget(column->indexOf(programRow) + 1, awayRow);
}

void MainDialog::actionComboChanged(int idx)
{
    ui->widgetPathAudio->hide();
    ui->widgetPathFile->hide();
    ui->widgetWakup->hide();

    switch (ui->comboBoxTask->itemData(idx, Qt::UserRole).toInt()) {
    case scheduler::Sleep:
    case scheduler::Hibernate:
        ui->widgetWakup->show();
        ui->timeEditWakeup->setTime(platform::services().clock->now().time());
        if (ui->checkBoxAudio->isChecked())
            ui->widgetPathAudio->show();
        break;
    case scheduler::PlayAudioFile:
        ui->widgetPathAudio->show();
        break;
    case scheduler::ExecuteFile:
        ui->widgetPathFile->show();
        break;
    default:
        break;
    }
    updateLayout();
}

void MainDialog::updateLayout()
{
    // Rows just shown are measured in their real fonts only now.
    keepTextsWhole();
    ui->widgetToolbar->adjustSize();
    setFixedSize(minimumSizeHint());
    ui->groupBoxEvents->setFixedHeight(ui->groupBoxEvents->minimumSizeHint().height());
    ui->groupBoxActions->setFixedHeight(ui->groupBoxActions->minimumSizeHint().height());
    setFixedSize(minimumSizeHint().width() + 10, minimumSizeHint().height());
}

void MainDialog::updateTimeZone()
{
    // German, French and Greek readers know only the 24-hour clock; the option is English's.
    const bool clock24h = globalSettings->getBool(keys::clock24h)
        || !SettingsStore::languageCode(globalSettings->getString(keys::language)).isEmpty();
    const QString format = clock24h ? QStringLiteral("HH:mm:ss") : QStringLiteral("hh:mm:ss AP");
    ui->timeEditEvent->setDisplayFormat(format);
    ui->timeEditWakeup->setDisplayFormat(format);
    ui->timeEditEvent->setFixedSize(ui->timeEditEvent->sizeHint());
    ui->timeEditWakeup->setFixedSize(ui->timeEditWakeup->sizeHint());
    updateEventDateFormat();
}
