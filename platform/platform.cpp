// The one place where the backend for this build is chosen.
#include "platform/platform.h"

#if defined(Q_OS_WIN)
#include "platform/windows/windowsbackend.h"

#include <QDir>
#else
#include "platform/linux/linuxbackend.h"

#include <sys/socket.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

Services& current()
{
#if defined(Q_OS_WIN)
    static Services services = windows::defaultServices();
#else
    static Services services = linuxbackend::defaultServices();
#endif
    return services;
}

} // namespace

Capabilities PowerSession::probeCapabilities()
{
    const auto answer = [](bool allowed) { return allowed ? Capability::Yes : Capability::No; };
    return Capabilities { answer(canShutdown()), answer(canSuspend()), answer(canHibernate()) };
}

void PowerSession::checkSession(QObject* context, std::function<void(const SessionChecks&)> done)
{
    (void)context;
    const auto answer = [this](bool allowed) {
        return allowed ? SessionAnswer { Capability::Yes, {} }
                       : SessionAnswer { Capability::No, lastFailure() };
    };
    SessionChecks checks;
    checks.restart = answer(canEndSession(SessionEnd::Restart));
    checks.shutdown = answer(canEndSession(SessionEnd::Shutdown));
    checks.logOff = answer(canEndSession(SessionEnd::LogOff));
    checks.lock = answer(canLockSession());
    const Capabilities can = probeCapabilities();
    checks.suspend.can = can.suspend;
    checks.hibernate.can = can.hibernate;
    done(checks);
}

Services& services()
{
    return current();
}

Services setServices(const Services& replacement)
{
    const Services previous = current();
    current() = replacement;
    return previous;
}

StayOnTop stayOnTopSupport()
{
#if defined(Q_OS_WIN)
    return StayOnTop::Available;
#else
    return linuxbackend::stayOnTopSupport();
#endif
}

void useParentConsole()
{
#if defined(Q_OS_WIN)
    windows::useParentConsole();
#endif
}

void printText(std::FILE* stream, const QString& text)
{
#if defined(Q_OS_WIN)
    if (windows::printToConsole(stream, text))
        return;
#endif
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QStringList programArguments(int argc, char** argv)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return windows::programArguments();
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
#endif
}

QString executablePath()
{
#if defined(Q_OS_WIN)
    return windows::executablePath();
#else
    return linuxbackend::executablePath();
#endif
}

bool isWritablePath(const QString& path)
{
#if defined(Q_OS_WIN)
    return windows::isWritablePath(path);
#else
    return linuxbackend::isWritablePath(path);
#endif
}

bool isSystemFolder(const QString& path)
{
#if defined(Q_OS_WIN)
    return windows::isSystemFolder(path);
#else
    return linuxbackend::isSystemFolder(path);
#endif
}

bool isOwnedByUser(const QString& path)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(path);
    return true;
#else
    return linuxbackend::isOwnedByUser(path);
#endif
}

void returnLargeBlocks()
{
#if !defined(Q_OS_WIN)
    linuxbackend::returnLargeBlocks();
#endif
}

QString userConfigRoot()
{
#if defined(Q_OS_WIN)
    return windows::userConfigRoot();
#else
    return linuxbackend::userConfigRoot();
#endif
}

QString instanceName()
{
#if defined(Q_OS_WIN)
    return windows::instanceName();
#else
    return QStringLiteral("vesperon-%1").arg(::getuid());
#endif
}

bool claimInstance(const QString& name)
{
#if defined(Q_OS_WIN)
    return windows::claimInstance(name);
#else
    Q_UNUSED(name);
    return true;
#endif
}

bool peerIsOwnUser(qintptr descriptor)
{
#if defined(Q_OS_WIN)
    return windows::peerIsOwnUser(descriptor);
#else
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::getuid();
#endif
}

void letPeerTakeForeground(qintptr descriptor)
{
#if defined(Q_OS_WIN)
    windows::letPeerTakeForeground(descriptor);
#else
    Q_UNUSED(descriptor);
#endif
}

QString userRuntimeFolder()
{
#if defined(Q_OS_WIN)
    // The user's own temporary folder: Windows has no folder per login.
    return QDir::fromNativeSeparators(QDir::tempPath());
#else
    return linuxbackend::userRuntimeFolder();
#endif
}

void markBeingWritten(int handle)
{
#if defined(Q_OS_WIN)
    // A file open for writing cannot be removed by another process there.
    Q_UNUSED(handle);
#else
    linuxbackend::markBeingWritten(handle);
#endif
}

bool isBeingWritten(const QString& path)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(path);
    return false;
#else
    return linuxbackend::isBeingWritten(path);
#endif
}

} // namespace platform
