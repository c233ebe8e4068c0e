// Start-up and teardown of Vesperon.
#include "app/handover.h"
#include "app/sessionend.h"
#include "app/startup.h"
#include "audio/audioengine.h"
#include "platform/platform.h"
#include "releasenames.h"
#include "scheduler/runengine.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "ui/maindialog.h"
#include "ui/updateboxes.h"
#include "update/update.h"

#include <QApplication>
#include <QPointer>
#include <QSplashScreen>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    // Whatever a caller sends (the bus takes messages of many megabytes) is given back once read.
    platform::returnLargeBlocks();

    // Help, version, mistakes and requests for the Vesperon already running need no display.
    platform::useParentConsole();
    platform::findUserSessionBus();
    const QStringList arguments = platform::programArguments(argc, argv);
    CommandLine command = parseCommandLine(arguments, platform::services().clock->now());
    // A preset is read from this program's own settings, and goes on as the run it holds.
    if (!command.preset.isEmpty())
        takePreset(command, *globalSettings, platform::services().clock->now());
    // Closing the terminal must not end the run typed into it.
    if (command.action == CommandLine::Action::Run)
        if (const std::optional<int> apart = platform::startApartFromTerminal(argv))
            return *apart;
    platform::takeAnswerChannel();
    if (const std::optional<int> answered = answerWithoutWindow(command)) {
        // A client asked, printed and is done, but Qt's bus thread goes on dispatching what the
        // bus still sends while the statics it needs are destroyed after main(): a late message
        // then meets a type registry that is gone. Nothing of this process needs tearing down.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(*answered);
    }
    // This is the instance that will save: what saves cut short left beside the file goes.
    globalSettings->removeSaveLeftovers();

    // On X11 each repaint through shared memory costs a round trip to the server (two threads
    // wake for it); the window's repaints are small, so sending their pixels is cheaper. A
    // choice the user made in the environment stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    beginNoDisplayGuard();
    QApplication application(argc, argv);
    endNoDisplayGuard();
    catchTerminationSignals();
    QCoreApplication::setApplicationVersion(QStringLiteral(VESPERON_VERSION));
    // Lets the desktop match the window to its menu entry and icon (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(VESPERON_APP_ID));
    qAddPostRoutine(settingsCleanup);

    const bool autoStart = hasAutoSwitch(QCoreApplication::arguments());
    // A run from the command line is as unattended as one from "-auto": a script or a timer
    // started it, and nobody need be there. So is a start that a run handed over by another
    // vesperon waits for.
    bool unattended = autoStart || command.action == CommandLine::Action::Run;

    globalSettings->setLanguage(globalSettings->getString(keys::language));

    // The run is the engine's, before any window: the window, the bus and the command line are
    // its front ends, each calling it and each hearing what it says.
    auto engine = std::make_unique<RunEngine>();

    auto splash = std::make_unique<QSplashScreen>(
        QPixmap(QStringLiteral(":/Vesperon/images/splashscreen.png")));
    splash->setWindowFlags(splash->windowFlags() | Qt::WindowStaysOnTopHint);
    if (globalSettings->getBool(keys::showSplashscreen))
        splash->show();
    showSplashMessage(*splash, "initialization");

    globalSettings->appTitle = QStringLiteral("Vesperon ") + QCoreApplication::applicationVersion();
    auto updater = std::make_unique<Update>(&application);
    auto updateBoxes = std::make_unique<UpdateBoxes>(updater.get());

    showSplashMessage(*splash, "loading skin");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Nobody answers the first start's questions in an unattended run; they wait for the next
    // start without "-auto". A run handed over while the dialog waits closes it.
    unattended = unattended || outsideRunWaiting();
    if (!unattended && !runFirstStart(*splash))
        unattended = true;
    // A run started by "-auto" comes first: its silent check starts only once the run is under
    // way, and its boxes then open beside the window instead of holding anything.
    updater->unattendedRun = unattended;
    const bool checkedBeforeWindow = !unattended;
    if (checkedBeforeWindow)
        checkForUpdatesAtStart(*splash, *updater);

    showSplashMessage(*splash, "starting mainCore");
    if (outsideRunWaiting()) {
        unattended = true;
        updater->unattendedRun = true;
    }
    // A top-level window of its own kind, not a dialog: window managers such as GNOME's refuse
    // to minimise a dialog, and without a tray that is the only way to put the window away.
    // Frameless, since it draws its own caption: on Wayland Qt would otherwise draw a title
    // bar of its own above it.
    auto window = std::make_unique<MainDialog>(
        *engine, Qt::Window | Qt::CustomizeWindowHint | Qt::FramelessWindowHint, unattended);
    window->setWindowTitle(globalSettings->appTitle);
    showSplashMessage(*splash, "mainCore started");
    splash->close();
    window->raise();

    const QPointer<MainDialog> shownWindow(window.get());
    serveSession(
        *engine,
        [shownWindow] {
            if (!shownWindow)
                return;
            shownWindow->iconRestore();
            shownWindow->raise();
            shownWindow->activateWindow();
        },
        [shownWindow] {
            if (shownWindow)
                shownWindow->quitFromOutside();
        });
    watchSessionEnd(*window);
    if (command.hidden)
        window->buttonMinimize();
    if (command.action == CommandLine::Action::Run)
        platform::answerStarter(startCommandLineRun(*engine, command.run, command.replace));
    else if (autoStart)
        window->startAuto();
    if (!checkedBeforeWindow)
        checkForUpdatesAtStart(*splash, *updater, 0);

    const int exitCode = QApplication::exec();
    stopWatchingSessionEnd();

    const auto sessionEnd = window->pendingSessionEnd();
    // The sound library is shut down only after the session end was asked for: its end may
    // take a few hundred milliseconds, and the machine need not wait for it.
    const std::unique_ptr<AudioEngine> sound = sessionEnd ? engine->releaseSound() : nullptr;
    window.reset();
    engine.reset();
    updateBoxes.reset();
    updater.reset();
    splash.reset();

    if (!sessionEnd) {
        saveSettingsAndTell();
        return exitCode;
    }
    // A request the system has taken already (Windows) was sent with the settings on disk.
    if (sessionEnd->requested)
        return exitCode;

    // Restart, shut down or log off only once the settings are safely on disk.
    return endSessionAfterSaving(sessionEnd->what, sessionEnd->force) ? exitCode : 1;
}
