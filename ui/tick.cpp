// The 100 ms tick: counting a run down, the last-minute warnings and time-up.
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "monitors/cpuusagemeter.h"
#include "monitors/networkusagemeter.h"
#include "ui/maindialog.h"
#include "scheduler/schedulerlogic.h"
#include "ui/dialogwarning.h"
#include "ui/notifier.h"
#include "ui_maindialog.h"

#include <QTimer>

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
    default:
        return 0;
    }
}

float MainDialog::bandwidthMegabytesPerSecond() const
{
    return float(ui->spinBoxBandwidth->value() * 0.125);
}

void MainDialog::updateTickTimer()
{
    // Outside a run only the Usage panel's meters have anything to show; an idle program
    // should not wake up ten times a second for nothing. A paused run keeps its tick.
    const bool needed = running || currentEventMode() == scheduler::UsageCpuNetwork;
    if (needed && !tickTimer->isActive())
        tickTimer->start();
    if (!needed) {
        tickTimer->stop();
        lastTickTimer->stop();
    }
}

void MainDialog::scheduleLastTick()
{
    // The regular tick would overshoot the deadline by up to one interval: the last one is
    // timed to fall on it. A timer never fires before its time, so neither does the task.
    if (running && remainingMs < tickTimer->interval())
        lastTickTimer->start(int(qMax<qint64>(0, remainingMs)));
}

void MainDialog::update()
{
    if (paused || performingTask)
        return;

    const qint64 elapsed = tickClock.restart();
    const int mode = currentEventMode();
    const int kind = currentTaskKind();

    if (mode == scheduler::UsageCpuNetwork) {
        netMeter->sample();
        // Megabits per second, the samples being 100 ms apart.
        const double throughput = double(netMeter->traffic()) / 1048576.0 * 80.0;
        if (ui->checkBoxAutoScale->isChecked() && throughput > ui->spinBoxBandwidth->value())
            ui->spinBoxBandwidth->setValue(ui->spinBoxBandwidth->value() + 0.1);
        ui->netBar->setValue(netMeter->usage(bandwidthMegabytesPerSecond()));
        ui->cpuBar->setValue(cpuMeter->usage());
    }

    if (!running) {
        updateTickTimer();
        return;
    }

    if (mode == scheduler::UsageCpuNetwork) {
        // Inside its guard the processor meter answers the value just shown.
        const bool idle = scheduler::usageIsIdle(ui->groupBoxCpu->isChecked(), cpuMeter->usage(),
            ui->slider_Cpu->value(), ui->groupBoxNetwork->isChecked(),
            netMeter->usage(bandwidthMegabytesPerSecond()), ui->sliderNetwork->value());
        if (!idle) {
            remainingMs = qint64(ui->spinBoxTimeCondition->value()) * 1000;
            ui->labelStatus->setText(tr("Usage higher than threshold.."));
            stopSound();
            return;
        }
    }

    // A time of day is due when the wall clock shows it, whatever the clock did meanwhile;
    // counters count the time that really passed.
    if (timeOfDayDeadline.isValid())
        remainingMs = scheduler::msecsUntil(platform::services().clock->now(), timeOfDayDeadline);
    else
        remainingMs -= elapsed;

    if (scheduler::timeIsUp(remainingMs)) {
        running = false;
        updateTickTimer();
        emit signalProgressbar(100);
        performTask();
        if (!soundPlaying()) {
            stop();
            if (!taskFailure.isEmpty())
                ui->labelStatus->setText(taskFailure);
        }
        // Nobody may be watching: the refusal stays on the tool tip until the next Start, and
        // goes to the tray's balloon or the desktop's notices too.
        if (!taskFailure.isEmpty())
            reportRefusal(taskFailure);
        taskFailure.clear();
        noticeWindow->setVisible(false);
        return;
    }

    // Armed before the widgets are drawn, which takes a few milliseconds of its own.
    scheduleLastTick();

    if (scheduler::warningDue(remainingMs, warned, mode)) {
        if (globalSettings->getBool(keys::acousticWarning) && kind != scheduler::PlayAudioFile)
            playWarningSound();
        if (!globalSettings->getBool(keys::noBalloonWarning)) {
            const qint64 seconds = remainingMs / 1000;
            // The seconds left were the display-time hint, which Windows raises to its minimum
            // of ten seconds; other trays take it literally and flash the balloon.
            notices->notify(tr("Warning!"),
                tr("Vesperon will perform task in less than:") + QLatin1Char(' ')
                    + tr("%n second(s)", nullptr, int(seconds)),
                Notifier::Kind::Information, qMax(int(seconds), Notifier::kReadableMs));
        }
        if (!globalSettings->getBool(keys::noOverlayWarning)) {
            noticeWindow->setTask(taskText(kind));
            placeNotice();
            noticeWindow->setVisible(true);
        }
        warned = true;
    }

    // Each widget is touched only when what it shows changes: once a second for the texts, once
    // a percent for the bar.
    if (noticeWindow->isVisible() && scheduler::noticeShowsSeconds(remainingMs))
        noticeWindow->setSeconds(remainingMs / 1000);
    if (scheduler::noticeHides(remainingMs) && noticeWindow->isVisible())
        noticeWindow->setVisible(false);

    if (totalMs > 0) {
        const int percent = scheduler::progressPercent(remainingMs, totalMs);
        if (ui->progressBar->value() != percent)
            emit signalProgressbar(percent);
    }

    const QString status = tr("Remaining:") + QLatin1Char(' ')
        + scheduler::remainingTimeText(remainingMs);
    if (ui->labelStatus->text() != status)
        emit signalStatusLabel(status);

    if (trayIcon) {
        const QString tip = globalSettings->appTitle + QLatin1Char('\n') + status;
        if (trayIcon->toolTip() != tip)
            trayIcon->setToolTip(tip);
    }
}
