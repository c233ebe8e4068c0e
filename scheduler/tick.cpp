// The 100 ms tick: counting a run down, the last-minute warnings and time-up.
#include "scheduler/maindialog.h"

#include "app/settingsstore.h"
#include "scheduler/schedulerlogic.h"
#include "ui/dialogwarning.h"
#include "ui_maindialog.h"

#include <QLabel>

int MainDialog::runLengthSeconds(int mode) const
{
    switch (mode) {
    case EasyCounter:
        return scheduler::easyCounterSeconds(
            ui->sliderTime->value(), ui->comboBoxUnit->currentIndex());
    case FullCounter:
        return scheduler::fullCounterSeconds(ui->spinBoxDay->value(), ui->spinBoxHour->value(),
            ui->spinBoxMin->value(), ui->spinBoxSec->value());
    case TimeOfDay:
        // The target is a time of day, so this one is measured on the wall clock.
        return scheduler::timeOfDaySeconds(
            ui->timeEditEvent->time(), platform::services().clock->now().time());
    case UsageCpuNetwork:
        return ui->spinBoxTimeCondition->value();
    default:
        return 0;
    }
}

void MainDialog::update()
{
    if (paused || performingTask)
        return;

    const qint64 elapsed = tickClock.restart();
    const int mode = currentEventMode();
    const int kind = currentTaskKind();

    if (mode == UsageCpuNetwork) {
        // Without their system queries the meters read 0; the bars show that.
        ui->netBar->setValue(0);
        ui->cpuBar->setValue(0);
    }

    if (!running)
        return;

    if (mode == UsageCpuNetwork) {
        const bool cpuIdle = 0 < ui->slider_Cpu->value();
        const bool netIdle = 0 < ui->sliderNetwork->value();
        bool idle = true;
        if (ui->groupBoxCpu->isChecked())
            idle = cpuIdle;
        if (ui->groupBoxNetwork->isChecked())
            idle = idle && netIdle;
        if (!idle) {
            remainingMs = qint64(ui->spinBoxTimeCondition->value()) * 1000;
            ui->labelStatus->setText(tr("Usage higher than threshold.."));
            stopSound();
            return;
        }
    }

    if (remainingMs <= 0) {
        running = false;
        emit signalProgressbar(100);
        performTask();
        if (!soundPlaying()) {
            stop();
            if (!taskFailure.isEmpty())
                ui->labelStatus->setText(taskFailure);
        }
        taskFailure.clear();
        noticeWindow->setVisible(false);
        return;
    }

    if (remainingMs < 60000 && !warned && mode != UsageCpuNetwork) {
        if (globalSettings->getBool(QStringLiteral("acoustic_warning")) && kind != PlayAudioFile)
            playWarningSound();
        if (trayAvailable && QSystemTrayIcon::supportsMessages()
            && !globalSettings->getBool(QStringLiteral("no_balloon_warning"))) {
            const qint64 seconds = remainingMs / 1000;
            trayIcon->showMessage(tr("Warning!"),
                tr("Vesperon will perform task in less than:") + QStringLiteral(" %1 ").arg(seconds)
                    + tr("seconds"),
                QSystemTrayIcon::Information, int(seconds));
        }
        if (!globalSettings->getBool(QStringLiteral("no_overlay_warning")))
            noticeWindow->setVisible(true);
        warned = true;
    }

    if (noticeWindow->isVisible() && remainingMs > 2000 && remainingMs < 60000) {
        if (auto* secs = noticeWindow->findChild<QLabel*>(QStringLiteral("labelSecs")))
            secs->setText(tr("%1 seconds").arg(remainingMs / 1000));
    }
    if (remainingMs < 2000)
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
