// Saving when the session ends around the program rather than by its own Quit.
#include "app/sessionend.h"

#include "platform/platform.h"
#include "ui/maindialog.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>

#include <cstdlib>

namespace {

QPointer<MainDialog> watched;

// Qt ends the process with exit() when the display connection breaks; the window is still
// there then, and only what it saves now survives.
void saveAtExit()
{
    if (watched)
        watched->saveForSessionEnd();
}

bool terminationPending = false;

} // namespace

void catchTerminationSignals()
{
    platform::watchTerminationSignals(qApp, [] {
        // Before the window is there (the splash screen lets events through), the end waits
        // for it.
        if (watched)
            watched->endWithSession();
        else
            terminationPending = true;
    });
}

void watchSessionEnd(MainDialog& window)
{
    watched = &window;
    // Direct: the session manager waits for the answer, and the answer is "go on" at once;
    // nothing here may ask the user.
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, &window,
        [&window](QSessionManager&) { window.saveForSessionEnd(); }, Qt::DirectConnection);
    static const bool registered = std::atexit(saveAtExit) == 0;
    (void)registered;
    catchTerminationSignals();
    if (terminationPending)
        QTimer::singleShot(0, &window, [&window] { window.endWithSession(); });
}

void stopWatchingSessionEnd()
{
    watched = nullptr;
}
