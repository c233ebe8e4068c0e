// Performing the chosen task at time-up.
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "ui/maindialog.h"
#include "scheduler/schedulerlogic.h"
#include "ui/screenshot.h"
#include "ui_maindialog.h"

#include <QDir>

void MainDialog::reportTaskFailure(int kind)
{
    taskFailure = tr("The system refused the task: %1").arg(taskText(kind));
}

void MainDialog::performTask()
{
    performingTask = true;
    const int kind = currentTaskKind();
    const bool force = globalSettings->getBool(keys::forceTasks);
    platform::PowerSession* power = platform::services().power;
    taskFailure.clear();

    stopSound();
    takeScreenshot();

    switch (kind) {
    case scheduler::Restart:
    case scheduler::Shutdown:
    case scheduler::LogOff: {
        const platform::SessionEnd what = kind == scheduler::Restart ? platform::SessionEnd::Restart
            : kind == scheduler::Shutdown ? platform::SessionEnd::Shutdown
                                          : platform::SessionEnd::LogOff;
        // A refusal known now keeps the window open to say so; once the window is gone,
        // nobody would see it.
        if (!power->canEndSession(what)) {
            reportTaskFailure(kind);
            break;
        }
        locked = false;
        sessionEnd = PendingSessionEnd { what, force };
        // The request itself goes out after the window has closed and the settings are
        // written, so the machine cannot go down with the run's choices unsaved.
        if (!closeProgram())
            sessionEnd.reset();
        break;
    }
    case scheduler::LockComputer:
        // The answer may come later; a refusal then still reaches the status line.
        power->lockSession(this, [this, kind](bool lockedNow) {
            if (lockedNow)
                return;
            reportTaskFailure(kind);
            if (!performingTask && !running)
                ui->labelStatus->setText(taskFailure);
        });
        break;
    case scheduler::Sleep:
    case scheduler::Hibernate: {
        const QTime now = platform::services().clock->now().time();
        const int seconds
            = (ui->timeEditWakeup->time().msecsSinceStartOfDay() - now.msecsSinceStartOfDay())
            / 1000;
        if (!suspendWithWakeup(
                seconds, kind != scheduler::Sleep, force, ui->checkBoxWakeup->isChecked()))
            reportTaskFailure(kind);
        else if (ui->checkBoxAudio->isChecked())
            playAlarm();
        break;
    }
    case scheduler::PlayAudioFile:
        playAlarm();
        break;
    case scheduler::ExecuteFile: {
        const scheduler::ExecuteCommand command
            = scheduler::splitExecuteText(ui->lineEditFilePath->text());
        if (command.file.isEmpty()
            || !platform::services().shell->open(command.file, command.parameters))
            reportTaskFailure(kind);
        break;
    }
    default:
        break;
    }

    ui->labelStatus->setText(taskFailure.isEmpty() ? tr("Task performed..") : taskFailure);
    performingTask = false;
}

void MainDialog::takeScreenshot()
{
    if (!globalSettings->getBool(keys::makeScreenshot))
        return;
    const QString folder = screenshotFolder(globalSettings->appDir);
    const QString file
        = folder + QLatin1Char('/') + screenshotFileName(platform::services().clock->now());
    // Best effort: a picture that cannot be written must not keep the task from running.
    (void)saveDesktopScreenshot(file);
}

bool MainDialog::suspendWithWakeup(int secondsToWake, bool hibernate, bool force, bool wakeUp)
{
    platform::WakeTimer* wake = platform::services().wake;
    bool armed = false;
    if (wakeUp) {
        if (secondsToWake < 0)
            secondsToWake += 86400;
        armed = wake->arm(secondsToWake);
    }
    const bool slept = platform::services().power->suspend(hibernate, force);
    if (armed)
        wake->cancel();
    return slept;
}
