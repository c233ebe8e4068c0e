// The 100 ms tick: counting a run down, the last-minute warnings and time-up.
#include "app/settingskeys.h"
#include "app/settingsstore.h"
#include "monitors/cpuusagemeter.h"
#include "monitors/networkusagemeter.h"
#include "scheduler/maindialog.h"
#include "scheduler/schedulerlogic.h"
#include "ui/dialogwarning.h"
#include "ui_maindialog.h"

// Drives a run from a periodic tick: it measures the time since the last tick, refreshes the usage
// bars, then either performs the task or warns, counts down and reports. The state lives in
// remainingMs, totalMs, running and warned, which carry over from tick to tick. runLengthSeconds
// turns the form's fields into a length in seconds for the chosen mode. The time-up test comes
// before the subtraction, so a tick acts on what the previous one left.
int MainDialog::runLengthSeconds(int mode) const
{
    switch (mode) {
    case scheduler::EasyCounter:
        return scheduler::easyCounterSeconds(
            ui->sliderTime->value(), ui->comboBoxUnit->currentIndex());
    case scheduler::FullCounter:
        return scheduler::fullCounterSeconds(ui->spinBoxDay->value(), ui->spinBoxHour->value(),
            ui->spinBoxMin->value(), ui->spinBoxSec->value());
    case scheduler::TimeOfDay:
        // The target is a time of day, so this one is measured on the wall clock.
        return scheduler::timeOfDaySeconds(
            ui->timeEditEvent->time(), platform::services().clock->now().time());
    // Here the length is how long usage must stay low without a break, not a fixed delay.
    case scheduler::UsageCpuNetwork:
        return ui->spinBoxTimeCondition->value();
    default:
        return 0;
    }
}

// Eight bits to a byte: 8 megabits per second in the box give 1.0.
float MainDialog::bandwidthMegabytesPerSecond() const
{
    return float(ui->spinBoxBandwidth->value() * 0.125);
}

void MainDialog::update()
{
    // This returns before the clock restarts, so whatever ends a pause must restart tickClock, or
    // the first tick afterwards counts the whole pause.
    if (paused || performingTask)
        return;

    // Real elapsed time is used, so a tick that comes 250 ms after the last takes off 250, not
    // 100.
    const qint64 elapsed = tickClock.restart();
    const int mode = currentEventMode();
    const int kind = currentTaskKind();

    // The meters run even without a run, which keeps the bars live. sample() must come before the
    // readings taken from it.
    if (mode == scheduler::UsageCpuNetwork) {
        netMeter->sample();
        // Megabits per second, the samples being 100 ms apart.
        const double throughput = double(netMeter->traffic()) / 1048576.0 * 80.0;
        // The box climbs by 0.1 per tick and is not lowered here: from 10.0, steady traffic of
        // 12.0 takes about twenty ticks.
        if (ui->checkBoxAutoScale->isChecked() && throughput > ui->spinBoxBandwidth->value())
            ui->spinBoxBandwidth->setValue(ui->spinBoxBandwidth->value() + 0.1);
        ui->netBar->setValue(netMeter->usage(bandwidthMegabytesPerSecond()));
        ui->cpuBar->setValue(cpuMeter->usage());
    }

    if (!running)
        return;

    if (mode == scheduler::UsageCpuNetwork) {
        // Inside its guard the processor meter answers the value just shown.
        const bool idle = scheduler::usageIsIdle(ui->groupBoxCpu->isChecked(), cpuMeter->usage(),
            ui->slider_Cpu->value(), ui->groupBoxNetwork->isChecked(),
            netMeter->usage(bandwidthMegabytesPerSecond()), ui->sliderNetwork->value());
        // One busy tick refills the whole waiting time, so 10 in the box means ten uninterrupted
        // seconds.
        if (!idle) {
            remainingMs = qint64(ui->spinBoxTimeCondition->value()) * 1000;
            ui->labelStatus->setText(tr("Usage higher than threshold.."));
            stopSound();
            return;
        }
    }

    if (scheduler::timeIsUp(remainingMs)) {
        // Cleared before the task, so that a tick arriving while it runs cannot start it again.
        running = false;
        emit signalProgressbar(100);
        performTask();
        if (!soundPlaying()) {
            stop();
            // Written after stop(), so that the failure is the last text put in the label.
            if (!taskFailure.isEmpty())
                ui->labelStatus->setText(taskFailure);
        }
        taskFailure.clear();
        noticeWindow->setVisible(false);
        return;
    }

    if (scheduler::warningDue(remainingMs, warned, mode)) {
        if (globalSettings->getBool(keys::acousticWarning) && kind != scheduler::PlayAudioFile)
            playWarningSound();
        if (trayAvailable && QSystemTrayIcon::supportsMessages()
            && !globalSettings->getBool(keys::noBalloonWarning)) {
            const qint64 seconds = remainingMs / 1000;
            trayIcon->showMessage(tr("Warning!"),
                tr("Vesperon will perform task in less than:") + QStringLiteral(" %1 ").arg(seconds)
                    + tr("seconds"),
                QSystemTrayIcon::Information, int(seconds));
        }
        if (!globalSettings->getBool(keys::noOverlayWarning))
            noticeWindow->setVisible(true);
        // Handed back to warningDue on later ticks, so that one run does not repeat its warnings.
        warned = true;
    }

    if (noticeWindow->isVisible() && scheduler::noticeShowsSeconds(remainingMs))
        noticeWindow->setSeconds(remainingMs / 1000);
    if (scheduler::noticeHides(remainingMs))
        noticeWindow->setVisible(false);

    remainingMs -= elapsed;

    if (totalMs > 0)
        emit signalProgressbar(scheduler::progressPercent(remainingMs, totalMs));

    const QString status = tr("Remaining:") + QLatin1Char(' ')
        + scheduler::remainingTimeText(remainingMs, tr("seconds"));
    emit signalStatusLabel(status);

    if (trayIcon)
        trayIcon->setToolTip(globalSettings->appTitle + QLatin1Char('\n') + status);
}
