// Saving when the session ends around the program rather than by its own Quit.
#include "app/sessionend.h"

#include "ui/maindialog.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>

#include <cstdlib>

#if !defined(Q_OS_WIN)
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

QPointer<MainDialog> watched;

// Qt ends the process with exit() when the display connection breaks; the window is still
// there then, and only what it saves now survives.
void saveAtExit()
{
    if (watched)
        watched->saveForSessionEnd();
}

#if !defined(Q_OS_WIN)
// The handler may do nothing but wake the event loop: one byte into a socket pair.
int signalSocket[2] = { -1, -1 };
bool terminationPending = false;

void onTerminationSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    (void)!::write(signalSocket[1], &byte, 1);
    errno = saved;
}
#endif

} // namespace

#if !defined(Q_OS_WIN)
void catchTerminationSignals()
{
    if (signalSocket[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return;
    // A flood of signals must not block the handler on a full socket.
    ::fcntl(signalSocket[1], F_SETFL, ::fcntl(signalSocket[1], F_GETFL) | O_NONBLOCK);
    auto* notifier = new QSocketNotifier(signalSocket[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char bytes[16];
        (void)!::read(signalSocket[0], bytes, sizeof bytes);
        // Before the window is there (the splash screen lets events through), the end waits
        // for it.
        if (watched)
            watched->endWithSession();
        else
            terminationPending = true;
    });
    struct sigaction action { };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(signal, &action, nullptr);
}
#else
// A program of the Windows subsystem gets no such signals; Windows asks through its messages.
void catchTerminationSignals()
{
}
#endif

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
#if !defined(Q_OS_WIN)
    if (terminationPending)
        QTimer::singleShot(0, &window, [&window] { window.endWithSession(); });
#endif
}

void stopWatchingSessionEnd()
{
    watched = nullptr;
}
