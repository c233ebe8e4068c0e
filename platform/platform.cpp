// The one place where the backend for this build is chosen.
#include "platform/platform.h"

#if defined(Q_OS_WIN)
#include "platform/windows/windowsbackend.h"
namespace backend = platform::windows;
#else
#include "platform/linux/linuxbackend.h"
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

// Runs the probes one after another without a time limit of its own and never yields Unknown, so a
// backend whose probes can block has to override it.
Capabilities PowerSession::probeCapabilities()
{
    const auto answer = [](bool allowed) { return allowed ? Capability::Yes : Capability::No; };
    // Filled by position: the order must match the fields of Capabilities.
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
    // Copied before the overwrite, since current() is a reference; only pointers are copied, so
    // handing the result back in restores the earlier services.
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
    backend::findUserSessionBus();
}

std::optional<bool> startsWithSession()
{
    return backend::startsWithSession();
}

bool setStartsWithSession(bool on)
{
    return backend::setStartsWithSession(on);
}

std::optional<int> startApartFromTerminal(char** argv)
{
    return backend::startApartFromTerminal(argv);
}

void takeAnswerChannel()
{
    backend::takeAnswerChannel();
}

void answerStarter(int status)
{
    backend::answerStarter(status);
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
