// Pieces of the start-up sequence that do not need the whole program.
#include "app/startup.h"

#include "dialogs/startdialog.h"
#include "scheduler/presets.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "update/update.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSplashScreen>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previousHandler = nullptr;

// The first-start dialog was answered in this process; "first_start" stays set until the window
// closes, and the user's answer stands from the moment it is given.
bool updateQuestionAnswered = false;

// How long the end of the program waits for the desktop to take the notice of a failed save; a
// service that answers at all answers far sooner.
constexpr int kNoticeSendMs = 3000;

void noDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    // The only fatal failure while the application object is built is that no platform plugin
    // could open a display. Qt's own text talks about reinstalling, which would not help.
    std::fputs("Vesperon: no graphical session was found, so there is nowhere to show the "
               "window. Start Vesperon from within a desktop session.\n",
        stderr);
    std::fflush(stderr);
    // No exit handlers: the settings must not be written by a run that never started.
    std::_Exit(1);
}

} // namespace

void beginNoDisplayGuard()
{
    previousHandler = qInstallMessageHandler(noDisplayHandler);
}

void endNoDisplayGuard()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

void showSplashMessage(QSplashScreen& splash, const char* message, int pauseMs)
{
    splash.showMessage(QString::fromLatin1(message), Qt::AlignLeft | Qt::AlignBottom, Qt::white);
    QCoreApplication::processEvents();
    QThread::msleep(pauseMs);
}

void takePreset(CommandLine& command, const SettingsStore& store, const QDateTime& now)
{
    const std::optional<scheduler::Preset> preset
        = scheduler::findPreset(scheduler::presets(store), command.preset);
    QString error;
    if (!preset)
        error = QStringLiteral("there is no preset %1").arg(scheduler::quoted(command.preset));
    else if (scheduler::presetRequest(*preset, now, &command.run, &error))
        return;
    else
        error = QStringLiteral("the preset %1: %2").arg(scheduler::quoted(preset->name), error);
    command.action = CommandLine::Action::Invalid;
    command.error = error;
}

bool runFirstStart(QSplashScreen& splash, int pauseMs)
{
    if (!globalSettings->getBool(keys::firstStart))
        return true;
    showSplashMessage(splash, "preparing for first start", pauseMs);
    // Its own header is its caption: no title bar of the desktop's above it (Qt would draw one
    // on Wayland).
    StartDialog dialog(Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    splash.hide();
    dialog.show();
    dialog.exec();
    if (!dialog.wasAnswered())
        return false;
    globalSettings->setBool(keys::autoUpdate, dialog.isAutoUpdate());
    updateQuestionAnswered = true;
    return true;
}

void checkForUpdatesAtStart(QSplashScreen& splash, Update& updater, int pauseMs)
{
    if (!globalSettings->getBool(keys::autoUpdate) || !Update::serverBuiltIn())
        return;
    // "auto_update" is on by default, but the user was never asked (an unattended first start
    // skips the question): no connection before the answer.
    if (globalSettings->getBool(keys::firstStart) && !updateQuestionAnswered)
        return;
    showSplashMessage(splash, "checking for updates", pauseMs);
    updater.startCheck(false);
}

void saveSettingsAndTell()
{
    if (!globalSettings)
        return;
    const std::optional<SaveFailure> failure = globalSettings->save();
    if (!failure)
        return;
    // The window is gone, and its tray icon with it: the desktop's own notices are what is left.
    // The changes are lost, so the notice stays until it is seen.
    platform::Notifications* desktop = platform::services().notifications;
    if (desktop
        && desktop->show(platform::Notice { QStringLiteral("Vesperon"), failure->text(), true }))
        desktop->finishSending(kNoticeSendMs);
}

bool endSessionAfterSaving(platform::SessionEnd what, bool force)
{
    // The store takes the translator with it, so the text is translated while it is there.
    const QString refused
        = QCoreApplication::translate("MainDialog", "The system refused to end the session.");
    saveSettingsAndTell();
    settingsCleanup();
    if (platform::services().power->endSession(what, force))
        return true;
    if (platform::Notifications* desktop = platform::services().notifications)
        desktop->show(platform::Notice { QStringLiteral("Vesperon"), refused, true });
    QMessageBox::critical(nullptr, QStringLiteral("Vesperon"), refused);
    return false;
}
