// Pieces of the start-up sequence that do not need the whole program.
#include "app/startup.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "dialogs/startdialog.h"
#include "update/update.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSplashScreen>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previousHandler = nullptr;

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

void runFirstStart(QSplashScreen& splash, int pauseMs)
{
    if (!globalSettings->getBool(keys::firstStart))
        return;
    showSplashMessage(splash, "preparing for first start", pauseMs);
    StartDialog dialog(Qt::CustomizeWindowHint);
    splash.hide();
    dialog.show();
    dialog.exec();
    globalSettings->setBool(keys::autoUpdate, dialog.isAutoUpdate());
}

void checkForUpdatesAtStart(QSplashScreen& splash, Update& updater, int pauseMs)
{
    if (!globalSettings->getBool(keys::autoUpdate) || !Update::serverBuiltIn())
        return;
    showSplashMessage(splash, "checking for updates", pauseMs);
    updater.startCheck(false);
}

bool endSessionAfterSaving(platform::SessionEnd what, bool force)
{
    // The store takes the translator with it, so the text is translated while it is there.
    const QString refused
        = QCoreApplication::translate("MainDialog", "The system refused to end the session.");
    settingsCleanup();
    if (platform::services().power->endSession(what, force))
        return true;
    if (platform::Notifications* desktop = platform::services().notifications)
        desktop->show(platform::Notice { QStringLiteral("Vesperon"), refused, true });
    QMessageBox::critical(nullptr, QStringLiteral("Vesperon"), refused);
    return false;
}
