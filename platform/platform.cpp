// The one place where the backend for this build is chosen.
#include "platform/platform.h"

#if defined(Q_OS_WIN)
#include "platform/windows/windowsbackend.h"
namespace backend = platform::windows;
#else
#include "platform/linux/autostartentry.h"
#include "platform/linux/busprobe.h"
#include "platform/linux/linuxbackend.h"
#include "platform/linux/terminalapart.h"
namespace backend = platform::linuxbackend;
#endif

namespace platform {

namespace {

Services& current()
{
    static Services services = backend::defaultServices();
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
    return backend::stayOnTopSupport();
}

void keepOutOfTaskbar(QWindow* window)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(window);
#else
    linuxbackend::keepOutOfTaskbar(window);
#endif
}

void useParentConsole()
{
    backend::useParentConsole();
}

void findUserSessionBus()
{
#if !defined(Q_OS_WIN)
    linuxbackend::useUserBusWhenUnset();
#endif
}

std::optional<bool> startsWithSession()
{
#if defined(Q_OS_WIN)
    return std::nullopt;
#else
    return linuxbackend::AutostartEntry(linuxbackend::AutostartEntry::defaultFolder()).isOn();
#endif
}

bool setStartsWithSession(bool on)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(on);
    return false;
#else
    return linuxbackend::AutostartEntry(linuxbackend::AutostartEntry::defaultFolder())
        .set(on, executablePath());
#endif
}

std::optional<int> startApartFromTerminal(char** argv)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(argv);
    return std::nullopt;
#else
    return linuxbackend::startApartFromTerminal(argv);
#endif
}

void takeAnswerChannel()
{
#if !defined(Q_OS_WIN)
    linuxbackend::takeAnswerChannel();
#endif
}

void answerStarter(int status)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(status);
#else
    linuxbackend::answer(status);
#endif
}

void printText(std::FILE* stream, const QString& text)
{
    if (backend::printToConsole(stream, text))
        return;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void watchTerminationSignals(QObject* context, std::function<void()> ended)
{
    backend::watchTerminationSignals(context, std::move(ended));
}

QStringList programArguments(int argc, char** argv)
{
    return backend::programArguments(argc, argv);
}

bool libraryFileIsWhole(const QString& path)
{
    return backend::libraryFileIsWhole(path);
}

QString executablePath()
{
    return backend::executablePath();
}

bool isWritablePath(const QString& path)
{
    return backend::isWritablePath(path);
}

bool isSystemFolder(const QString& path)
{
    return backend::isSystemFolder(path);
}

bool isOwnedByUser(const QString& path)
{
    return backend::isOwnedByUser(path);
}

void returnLargeBlocks()
{
    backend::returnLargeBlocks();
}

QString userConfigRoot()
{
    return backend::userConfigRoot();
}

QString instanceName()
{
    return backend::instanceName();
}

bool claimInstance(const QString& name)
{
    return backend::claimInstance(name);
}

bool peerIsOwnUser(qintptr descriptor)
{
    return backend::peerIsOwnUser(descriptor);
}

void letPeerTakeForeground(qintptr descriptor)
{
    backend::letPeerTakeForeground(descriptor);
}

QString userRuntimeFolder()
{
    return backend::userRuntimeFolder();
}

void markBeingWritten(int handle)
{
    backend::markBeingWritten(handle);
}

bool isBeingWritten(const QString& path)
{
    return backend::isBeingWritten(path);
}

OperatingSystem operatingSystem()
{
    return backend::operatingSystem();
}

} // namespace platform
