// logind over the system bus, the desktop's log-out over the session bus.
#include "platform/linux/logindsession.h"

#include "platform/linux/busprobe.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <limits>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace platform::linuxbackend {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
// logind resolves this path to the caller's own session, or the user's graphical one when the
// caller runs outside any session (as programs started by a systemd user manager do).
const QString kAutoSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");

bool isReply(const QDBusMessage& message)
{
    return message.type() == QDBusMessage::ReplyMessage;
}

bool timedOut(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ErrorMessage
        && (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
}

// "challenge" means polkit will ask, which the requests allow; "no" and "na" mean the action is
// forbidden or impossible here. A reply that did not come in time says neither.
Capability capabilityOf(const QDBusMessage& reply)
{
    if (timedOut(reply))
        return Capability::Unknown;
    if (!isReply(reply) || reply.arguments().isEmpty())
        return Capability::No;
    const QString answer = reply.arguments().constFirst().toString();
    return answer == QLatin1String("yes") || answer == QLatin1String("challenge") ? Capability::Yes
                                                                                  : Capability::No;
}

// Why a probe's answer means no, in the terms of the platform layer. A reply that came but
// carries an error is that error's message.
Failure refusalOf(const QDBusMessage& reply)
{
    if (timedOut(reply))
        return Failure { Failure::Reason::NoAnswer, {}, {} };
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString message = reply.errorMessage().trimmed();
        if (message.isEmpty())
            return Failure {};
        return Failure { Failure::Reason::SystemMessage, message, {} };
    }
    if (!isReply(reply) || reply.arguments().isEmpty())
        return Failure {};
    const QString answer = reply.arguments().constFirst().toString();
    if (answer == QLatin1String("na"))
        return Failure { Failure::Reason::NotSupported, {}, {} };
    if (answer == QLatin1String("no"))
        return Failure { Failure::Reason::NotPermitted, {}, {} };
    if (answer == QLatin1String("challenge"))
        return Failure { Failure::Reason::NotAuthorised, {}, {} };
    return Failure {};
}

// The failure a request's error reply states by itself; Unknown when it states nothing.
Failure stated(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return Failure {};
    return refusalOf(reply);
}

// What is left of `deadline` as a call timeout; at least 1 ms, so an expired one still fails.
int msLeft(const QDeadlineTimer& deadline)
{
    const qint64 left = deadline.remainingTime();
    if (left < 0)
        return std::numeric_limits<int>::max();
    return int(qBound(qint64(1), left, qint64(std::numeric_limits<int>::max())));
}

QDBusMessage managerCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kManagerPath, kManager, method);
}

// A Get of one property of a logind session object, and the value its reply holds (invalid
// when it holds none).
QDBusMessage propertyGet(const QString& path, const QString& name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kSession << name;
    return get;
}

QVariant propertyOf(const QDBusMessage& reply)
{
    if (!isReply(reply) || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// Reads one property of a logind session object; invalid when it cannot be read.
QVariant sessionProperty(
    const QDBusConnection& bus, const QString& path, const QString& name, int timeoutMs)
{
    return propertyOf(bus.call(propertyGet(path, name), QDBus::Block, timeoutMs));
}

QString objectPathOf(const QDBusMessage& reply)
{
    if (!isReply(reply) || reply.arguments().isEmpty())
        return QString();
    return reply.arguments().constFirst().value<QDBusObjectPath>().path();
}

// The user id a session belongs to, from its "User" property, a (uo) structure.
bool sessionUser(const QVariant& user, uint* uid)
{
    if (!user.canConvert<QDBusArgument>())
        return false;
    const QDBusArgument argument = user.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::StructureType)
        return false;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> *uid >> path;
    argument.endStructure();
    return true;
}

// The desktops' own log-out requests, asked in turn. Going through them lets running programs
// ask to save their work, which a termination of the session would not.
struct DesktopLogOut {
    const char* service;
    const char* path;
    const char* interface;
    const char* method;
    QVariantList arguments;
};

QList<DesktopLogOut> desktopLogOuts()
{
    return {
        // Mode 1: no confirmation dialog, but inhibitors by programs are still honoured.
        { "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
            "Logout", { QVariant::fromValue(uint(1)) } },
        { "org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logout", {} },
        // Older Plasma: no confirmation, plain log-out, default mode.
        { "org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout", { 0, 0, 0 } },
        // No dialog, but let programs save their state.
        { "org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
            "Logout", { false, true } },
        { "org.lxqt.session", "/LXQtSession", "org.lxqt.session", "logout", {} },
    };
}

bool nameHasOwner(const QDBusConnection& bus, const QString& name, int timeoutMs)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("NameHasOwner"));
    ask << name;
    const QDBusMessage reply = bus.call(ask, QDBus::Block, timeoutMs);
    return isReply(reply) && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().toBool();
}

// Errors that say the service or method is not there at all, as opposed to a refusal.
bool isAbsent(const QDBusMessage& reply)
{
    static const QStringList absent = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
    };
    return reply.type() == QDBusMessage::ErrorMessage && absent.contains(reply.errorName());
}

// Sends `message` and hands its reply to `take` once it comes, through the event loop; nothing
// once `context` is gone.
void callLater(const QDBusConnection& bus, const QDBusMessage& message, int timeoutMs,
    QObject* context, std::function<void(const QDBusMessage&)> take)
{
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context ? context : watcher,
        [watcher, take = std::move(take)] {
            watcher->deleteLater();
            take(watcher->reply());
        });
}

// A probe's reply as an answer: No with logind's reason.
SessionAnswer answerOf(const QDBusMessage& reply)
{
    const Capability can = capabilityOf(reply);
    return SessionAnswer { can, can == Capability::No ? refusalOf(reply) : Failure {} };
}

// Receives PrepareForSleep; QtDBus delivers signals to slots only.
class SleepWatch : public QObject {
    Q_OBJECT

signals:
    void sleepStarted();
    void resumed();

public slots:
    void prepareForSleep(bool starting)
    {
        if (starting)
            emit sleepStarted();
        else
            emit resumed();
    }
};

} // namespace

LogindSession::LogindSession()
    : system(QString())
    , session(QString())
    , defaultBuses(true)
{
}

LogindSession::LogindSession(
    const QDBusConnection& systemBus, const QDBusConnection& sessionBus, const Timeouts& timeouts)
    : system(systemBus)
    , session(sessionBus)
    , timeouts(timeouts)
{
}

QDBusConnection& LogindSession::systemConnection()
{
    // Asked again while not connected: a bus that was slow at the start may answer later.
    if (defaultBuses && !system.isConnected()) {
        systemAsked = true;
        if (busAnswers(systemBusAddress(), timeouts.connectMs))
            system = QDBusConnection::systemBus();
    }
    return system;
}

QDBusConnection& LogindSession::sessionConnection()
{
    if (defaultBuses && !session.isConnected()) {
        sessionAsked = true;
        if (busAnswers(sessionBusAddress(), timeouts.connectMs))
            session = QDBusConnection::sessionBus();
    }
    return session;
}

LogindSession::~LogindSession()
{
    if (idleHold >= 0)
        ::close(idleHold);
}

void LogindSession::holdIdleSleep(const QString& why)
{
    const quint64 request = ++idleRequests;
    if (idleHold >= 0) {
        ::close(idleHold);
        idleHold = -1;
    }
    if (why.isEmpty())
        return;
    // At a run's start logind has been asked already; a bus found silent is not waited for.
    QDBusConnection& bus = systemConnectionAsFound();
    if (!bus.isConnected())
        return;
    if (!idleAnswers)
        idleAnswers = std::make_unique<QObject>();
    QDBusMessage call = managerCall(QStringLiteral("Inhibit"));
    call << QStringLiteral("idle") << QStringLiteral("Vesperon") << why << QStringLiteral("block");
    callLater(
        bus, call, timeouts.checkMs, idleAnswers.get(), [this, request](const QDBusMessage& reply) {
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                return;
            const QDBusUnixFileDescriptor held
                = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
            // The answer's own descriptor closes with it: a late one thus lets go by itself.
            if (request == idleRequests && held.isValid())
                idleHold = ::fcntl(held.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
        });
}

QDBusConnection* LogindSession::answeringSystemBus()
{
    return (systemAsked || !defaultBuses) && system.isConnected() ? &system : nullptr;
}

QDBusConnection& LogindSession::systemConnectionAsFound()
{
    return systemAsked ? system : systemConnection();
}

QDBusConnection& LogindSession::sessionConnectionAsFound()
{
    return sessionAsked ? session : sessionConnection();
}

Capability LogindSession::probe(const char* method, Failure* why)
{
    QDBusConnection& bus = systemConnection();
    if (!bus.isConnected())
        return Capability::No;
    const QDBusMessage reply
        = bus.call(managerCall(QLatin1String(method)), QDBus::Block, timeouts.probeMs);
    const Capability answer = capabilityOf(reply);
    if (why && answer == Capability::No)
        *why = refusalOf(reply);
    return answer;
}

Failure LogindSession::failureOf(const QDBusMessage& error, const char* probeMethod)
{
    const Failure said = stated(error);
    if (said.reason != Failure::Reason::Unknown)
        return said;
    // "challenge" here means polkit asked and nobody said yes; "no" or "na" that the rules
    // changed since the task was offered.
    const QDBusMessage reply
        = system.call(managerCall(QLatin1String(probeMethod)), QDBus::Block, timeouts.probeMs);
    return isReply(reply) ? refusalOf(reply) : Failure {};
}

bool LogindSession::canShutdown()
{
    return probe("CanPowerOff") == Capability::Yes;
}

bool LogindSession::canSuspend()
{
    return probe("CanSuspend") == Capability::Yes;
}

bool LogindSession::canHibernate()
{
    return probe("CanHibernate") == Capability::Yes;
}

Capabilities LogindSession::probeCapabilities()
{
    // No bus, or one that does not answer: no logind to ask.
    QDBusConnection& bus = systemConnection();
    if (!bus.isConnected())
        return Capabilities {};
    // All three go out before any answer is awaited, so a slow logind costs one wait, not three.
    QDBusPendingCall shutdown
        = bus.asyncCall(managerCall(QStringLiteral("CanPowerOff")), timeouts.probeMs);
    QDBusPendingCall suspend
        = bus.asyncCall(managerCall(QStringLiteral("CanSuspend")), timeouts.probeMs);
    QDBusPendingCall hibernate
        = bus.asyncCall(managerCall(QStringLiteral("CanHibernate")), timeouts.probeMs);
    shutdown.waitForFinished();
    suspend.waitForFinished();
    hibernate.waitForFinished();
    return Capabilities { capabilityOf(shutdown.reply()), capabilityOf(suspend.reply()),
        capabilityOf(hibernate.reply()) };
}

bool LogindSession::canEndSession(SessionEnd what)
{
    failure = Failure {};
    switch (what) {
    // An unanswered probe is no refusal: the request is tried, and a refusal then is reported.
    case SessionEnd::Restart:
        return probe("CanReboot", &failure) != Capability::No;
    case SessionEnd::Shutdown:
        return probe("CanPowerOff", &failure) != Capability::No;
    case SessionEnd::LogOff:
        for (const DesktopLogOut& desktop : desktopLogOuts()) {
            if (nameHasOwner(sessionConnection(), QLatin1String(desktop.service), timeouts.probeMs))
                return true;
        }
        return !ownSessionOrFailure().isEmpty();
    }
    return false;
}

bool LogindSession::canLockSession()
{
    failure = Failure {};
    return !ownSessionOrFailure().isEmpty();
}

void LogindSession::checkSession(QObject* context, std::function<void(const SessionChecks&)> done)
{
    struct Asked {
        SessionChecks answers;
        // Questions still out; one more until all have gone out, so that none ends it early.
        int open = 1;
        bool desktop = false;
        QString ownSession;
        bool ownSessionKnown = true;
        std::function<void(const SessionChecks&)> done;
    };
    auto asked = std::make_shared<Asked>();
    asked->done = std::move(done);
    const auto settle = [asked] {
        if (--asked->open > 0)
            return;
        const SessionAnswer noSession { asked->ownSessionKnown ? Capability::No
                                                               : Capability::Unknown,
            Failure { Failure::Reason::NoSession, QString(), QString() } };
        const SessionAnswer own = asked->ownSession.isEmpty()
            ? noSession
            : SessionAnswer { Capability::Yes, Failure {} };
        asked->answers.lock = own;
        asked->answers.logOff
            = asked->desktop ? SessionAnswer { Capability::Yes, Failure {} } : own;
        asked->done(asked->answers);
    };

    QDBusConnection& bus = systemConnectionAsFound();
    if (bus.isConnected()) {
        const struct {
            const char* method;
            SessionAnswer SessionChecks::*answer;
        } probes[] = {
            { "CanReboot", &SessionChecks::restart },
            { "CanPowerOff", &SessionChecks::shutdown },
            { "CanSuspend", &SessionChecks::suspend },
            { "CanHibernate", &SessionChecks::hibernate },
        };
        for (const auto& probe : probes) {
            ++asked->open;
            callLater(bus, managerCall(QLatin1String(probe.method)), timeouts.checkMs, context,
                [asked, settle, answer = probe.answer](const QDBusMessage& reply) {
                    asked->answers.*answer = answerOf(reply);
                    settle();
                });
        }
    } else {
        // No logind to ask, as the probes find it.
        for (SessionAnswer* answer : { &asked->answers.restart, &asked->answers.shutdown,
                 &asked->answers.suspend, &asked->answers.hibernate })
            *answer = SessionAnswer { Capability::No, Failure {} };
    }
    ++asked->open;
    findOwnSession(context, [asked, settle](const QString& path, bool answered) {
        asked->ownSession = path;
        asked->ownSessionKnown = answered;
        settle();
    });
    QDBusConnection& desktopBus = sessionConnectionAsFound();
    if (desktopBus.isConnected()) {
        for (const DesktopLogOut& desktop : desktopLogOuts()) {
            QDBusMessage ask = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
            ask << QLatin1String(desktop.service);
            ++asked->open;
            callLater(desktopBus, ask, timeouts.checkMs, context,
                [asked, settle](const QDBusMessage& reply) {
                    if (isReply(reply) && !reply.arguments().isEmpty()
                        && reply.arguments().constFirst().toBool())
                        asked->desktop = true;
                    settle();
                });
        }
    }
    settle();
}

void LogindSession::findOwnSession(
    QObject* context, std::function<void(const QString&, bool)> found)
{
    const QDBusConnection bus = systemConnectionAsFound();
    if (!bus.isConnected()) {
        found(QString(), true);
        return;
    }
    const int timeoutMs = timeouts.checkMs;
    // The same three ways as ownSessionPath(), one question after the other; `answered` stays
    // true while every question so far had its answer in time.
    const auto byAutoPath = [bus, timeoutMs, context, found](bool answered) {
        callLater(bus, propertyGet(kAutoSessionPath, QStringLiteral("Id")), timeoutMs, context,
            [found, answered](const QDBusMessage& reply) {
                if (propertyOf(reply).isValid())
                    found(kAutoSessionPath, true);
                else
                    found(QString(), answered && !timedOut(reply));
            });
    };
    const auto byEnvironment = [bus, timeoutMs, context, found, byAutoPath](bool answered) {
        // Taken only when that session is really the user's, since anybody could have set the
        // variable.
        const QString id = QString::fromLocal8Bit(qgetenv("XDG_SESSION_ID"));
        if (id.isEmpty()) {
            byAutoPath(answered);
            return;
        }
        QDBusMessage byId = managerCall(QStringLiteral("GetSession"));
        byId << id;
        callLater(bus, byId, timeoutMs, context,
            [bus, timeoutMs, context, found, byAutoPath, answered](const QDBusMessage& reply) {
                const QString path = objectPathOf(reply);
                if (path.isEmpty()) {
                    byAutoPath(answered && !timedOut(reply));
                    return;
                }
                callLater(bus, propertyGet(path, QStringLiteral("User")), timeoutMs, context,
                    [path, found, byAutoPath, answered](const QDBusMessage& user) {
                        uint uid = 0;
                        if (sessionUser(propertyOf(user), &uid) && uid == uint(::getuid()))
                            found(path, true);
                        else
                            byAutoPath(answered && !timedOut(user));
                    });
            });
    };
    QDBusMessage byPid = managerCall(QStringLiteral("GetSessionByPID"));
    byPid << uint(::getpid());
    callLater(bus, byPid, timeoutMs, context, [found, byEnvironment](const QDBusMessage& reply) {
        const QString path = objectPathOf(reply);
        if (!path.isEmpty())
            found(path, true);
        else
            byEnvironment(!timedOut(reply));
    });
}

QString LogindSession::ownSessionOrFailure()
{
    const QString path = ownSessionPath();
    if (path.isEmpty())
        failure = Failure { Failure::Reason::NoSession, QString(), QString() };
    return path;
}

QString LogindSession::ownSessionPath()
{
    return ownSessionPath(QDeadlineTimer(timeouts.lookupMs));
}

QString LogindSession::ownSessionPath(const QDeadlineTimer& deadline)
{
    QDBusConnection& system = systemConnection();
    if (!system.isConnected())
        return QString();

    // The session our process belongs to, when we were started inside one.
    QDBusMessage byPid = managerCall(QStringLiteral("GetSessionByPID"));
    byPid << uint(::getpid());
    QString path = objectPathOf(system.call(byPid, QDBus::Block, msLeft(deadline)));
    if (!path.isEmpty())
        return path;

    // The environment names it otherwise; taken only when that session is really the user's,
    // since anybody could have set the variable.
    const QString id = QString::fromLocal8Bit(qgetenv("XDG_SESSION_ID"));
    if (!id.isEmpty()) {
        QDBusMessage byId = managerCall(QStringLiteral("GetSession"));
        byId << id;
        path = objectPathOf(system.call(byId, QDBus::Block, msLeft(deadline)));
        uint uid = 0;
        if (!path.isEmpty()
            && sessionUser(
                sessionProperty(system, path, QStringLiteral("User"), msLeft(deadline)), &uid)
            && uid == uint(::getuid()))
            return path;
    }

    if (sessionProperty(system, kAutoSessionPath, QStringLiteral("Id"), msLeft(deadline)).isValid())
        return kAutoSessionPath;
    return QString();
}

// Whether a program other than ours holds a block inhibitor for `what` ("shutdown", "sleep").
// A list that cannot be read counts as empty: logind still applies its own rules to the request.
bool LogindSession::blockedByOthers(const QString& what)
{
    const QDBusMessage reply = system.call(
        managerCall(QStringLiteral("ListInhibitors")), QDBus::Block, timeouts.lookupMs);
    if (!isReply(reply) || reply.arguments().isEmpty())
        return false;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    if (list.currentType() != QDBusArgument::ArrayType)
        return false;
    const uint ownPid = uint(::getpid());
    bool blocked = false;
    list.beginArray();
    while (!list.atEnd()) {
        QString kinds, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        list >> kinds >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        const bool blocking = mode == QLatin1String("block") || mode == QLatin1String("block-weak");
        if (blocking && pid != ownPid && kinds.split(QLatin1Char(':')).contains(what)) {
            // The first one is named; one is enough to know whom to ask.
            if (!blocked)
                failure = Failure { Failure::Reason::HeldBack, who, why };
            blocked = true;
        }
    }
    list.endArray();
    return blocked;
}

bool LogindSession::requestPower(const char* method, const char* probeMethod)
{
    QDBusMessage request = managerCall(QLatin1String(method));
    // Interactive, so that polkit may ask for a password instead of refusing outright.
    request << true;
    const QDBusMessage reply = system.call(request, QDBus::Block, timeouts.requestMs);
    if (isReply(reply))
        return true;
    failure = failureOf(reply, probeMethod);
    return false;
}

bool LogindSession::sessionCall(const char* method)
{
    const QString path = ownSessionPath();
    if (path.isEmpty())
        return false;
    const QDBusMessage request
        = QDBusMessage::createMethodCall(kService, path, kSession, QLatin1String(method));
    const QDBusMessage reply = system.call(request, QDBus::Block, timeouts.requestMs);
    failure = stated(reply);
    return isReply(reply);
}

// Sets `answered` when a desktop took the request or refused it; a desktop that is not running
// or lacks the method leaves the choice to the next one.
bool LogindSession::desktopLogOut(bool* answered)
{
    *answered = false;
    QDBusConnection& session = sessionConnection();
    if (!session.isConnected())
        return false;
    for (const DesktopLogOut& desktop : desktopLogOuts()) {
        if (!nameHasOwner(session, QLatin1String(desktop.service), timeouts.lookupMs))
            continue;
        QDBusMessage request = QDBusMessage::createMethodCall(QLatin1String(desktop.service),
            QLatin1String(desktop.path), QLatin1String(desktop.interface),
            QLatin1String(desktop.method));
        request.setArguments(desktop.arguments);
        const QDBusMessage reply = session.call(request, QDBus::Block, timeouts.requestMs);
        if (isAbsent(reply))
            continue;
        *answered = true;
        failure = stated(reply);
        return isReply(reply);
    }
    return false;
}

// What "force" means here: logind lets a caller override block inhibitors held by other
// programs (after polkit grants the "ignore-inhibit" right, which an interactive request may ask
// for). Without force we honour such an inhibitor and refuse; with force the request goes out
// regardless and logind decides. For a log-off, force skips the desktop, whose programs could
// otherwise hold the log-out back, and terminates the session through logind directly.
bool LogindSession::endSession(SessionEnd what, bool force)
{
    failure = Failure {};
    switch (what) {
    case SessionEnd::Restart:
    case SessionEnd::Shutdown:
        if (!systemConnection().isConnected())
            return false;
        if (!force && blockedByOthers(QStringLiteral("shutdown")))
            return false;
        return what == SessionEnd::Restart ? requestPower("Reboot", "CanReboot")
                                           : requestPower("PowerOff", "CanPowerOff");
    case SessionEnd::LogOff:
        if (!force) {
            bool answered = false;
            const bool loggedOut = desktopLogOut(&answered);
            // A desktop that refused (a program asked to keep the session) has the last word.
            if (answered)
                return loggedOut;
        }
        return sessionCall("Terminate");
    }
    return false;
}

void LogindSession::lockSession(QObject* context, std::function<void(bool)> done)
{
    failure = Failure {};
    const QString path = ownSessionOrFailure();
    if (path.isEmpty()) {
        done(false);
        return;
    }
    // logind may take its time; the window must not wait for it. The answer still reaches the
    // caller, so a refusal can be shown when it comes.
    const QDBusMessage request
        = QDBusMessage::createMethodCall(kService, path, kSession, QStringLiteral("Lock"));
    auto* watcher
        = new QDBusPendingCallWatcher(system.asyncCall(request, timeouts.requestMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
        [this, watcher, done = std::move(done)] {
            watcher->deleteLater();
            failure = stated(watcher->reply());
            done(!watcher->isError());
        });
}

bool LogindSession::suspend(bool hibernate, bool force)
{
    failure = Failure {};
    if (!systemConnection().isConnected())
        return false;
    if (!force && blockedByOthers(QStringLiteral("sleep")))
        return false;

    // Listening starts before the request goes out: logind announces the sleep before it
    // even answers the request.
    SleepWatch watch;
    if (!system.connect(kService, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), &watch,
            SLOT(prepareForSleep(bool))))
        return false;
    QDBusServiceWatcher logindGone(kService, system, QDBusServiceWatcher::WatchForUnregistration);

    QEventLoop loop;
    bool started = false;
    bool result = false;

    // A request that was accepted but never turns into a sleep (another program stopped it,
    // or the sleep failed before logind said so) must not keep the caller waiting for ever.
    QTimer startTimeout;
    startTimeout.setSingleShot(true);
    startTimeout.setInterval(timeouts.sleepStartMs);
    QObject::connect(&startTimeout, &QTimer::timeout, &loop, [&] {
        result = false;
        loop.quit();
    });

    QObject::connect(&watch, &SleepWatch::sleepStarted, &loop, [&] {
        started = true;
        startTimeout.stop();
    });
    QObject::connect(&watch, &SleepWatch::resumed, &loop, [&] {
        // Also sent when a started sleep failed; either way the machine is awake again.
        result = true;
        loop.quit();
    });
    QObject::connect(&logindGone, &QDBusServiceWatcher::serviceUnregistered, &loop, [&] {
        result = started;
        loop.quit();
    });

    QDBusMessage request
        = managerCall(hibernate ? QStringLiteral("Hibernate") : QStringLiteral("Suspend"));
    request << true;
    QDBusPendingCallWatcher reply(system.asyncCall(request, timeouts.requestMs));
    QDBusMessage refusal;
    QObject::connect(&reply, &QDBusPendingCallWatcher::finished, &loop, [&] {
        if (reply.isError()) {
            refusal = reply.reply();
            result = false;
            loop.quit();
            return;
        }
        if (!started)
            startTimeout.start();
    });

    // No clicks while we wait: the user must not start another run half-way into a sleep. The
    // caller keeps its own timer from running into this again.
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    system.disconnect(kService, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), &watch,
        SLOT(prepareForSleep(bool)));
    if (refusal.type() == QDBusMessage::ErrorMessage)
        failure = failureOf(refusal, hibernate ? "CanHibernate" : "CanSuspend");
    return result;
}

} // namespace platform::linuxbackend

#include "logindsession.moc"
