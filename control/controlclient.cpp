// Asking the session's Vesperon, for the command line of a second one.
#include "control/controlclient.h"

#include "control/controlnames.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

namespace control {

namespace {

// Turns the command line's requests into blocking calls on the session bus, and the replies into
// printed lines and exit statuses. A request checks the connection first, then goes through
// call(), which retries while the other side is starting; an error reply ends in answerError(),
// which picks both the message and the status. requestStatus() needs the reply's contents, so it
// does not share callMethod(), which tells just success from failure. claimSessionName() decides
// whether this process becomes the owner or has one to ask.
constexpr int kCallTimeoutMs = 10000;
// A Vesperon that owns the name but has not put up its interface yet is still starting (its
// splash screen, a first-start dialog); wait for it, but not for ever.
constexpr int kStartingWaitMs = 20000;

void printLine(std::FILE* stream, const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Errors of a peer that is on the bus but has not registered its object yet. A successful reply
// has an empty error name and gives false here, which ends the loop in call().
bool stillStarting(const QString& error)
{
    return error == QLatin1String("org.freedesktop.DBus.Error.UnknownObject")
        || error == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface")
        || error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod");
}

// Who holds the session's name, as the bus daemon knows it.
struct Owner {
    enum class Kind {
        // A program of the user who runs this one: `connection` is its unique name.
        Ours,
        Nobody,
        // A program of another user (`uid`), which must be told nothing.
        Foreign,
        // The daemon would not say.
        Unknown,
    };
    Kind kind = Kind::Unknown;
    QString connection;
    uint uid = 0;
};

Owner sessionOwner()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* daemon = bus.interface();
    const QDBusReply<QString> owner = daemon->serviceOwner(serviceName());
    if (!owner.isValid()) {
        const QString error = owner.error().name();
        if (error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
            || error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
            return { Owner::Kind::Nobody, QString(), 0 };
        return {};
    }
    // The owner's unique name is never given to another program: what is asked of it below
    // reaches the program whose user was checked here, even if the name changes hands.
    const QDBusReply<uint> theirs = daemon->serviceUid(owner.value());
    if (!theirs.isValid())
        return { Owner::Kind::Nobody, QString(), 0 };
    const QDBusReply<uint> ours = daemon->serviceUid(bus.baseService());
    if (!ours.isValid())
        return {};
    return { theirs.value() == ours.value() ? Owner::Kind::Ours : Owner::Kind::Foreign,
        owner.value(), theirs.value() };
}

QDBusMessage call(const QString& destination, const QString& interface, const QString& method,
    const QVariantList& arguments)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QDBusMessage message
            = QDBusMessage::createMethodCall(destination, objectPath(), interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
        if (!stillStarting(reply.errorName()) || waited.elapsed() > kStartingWaitMs)
            return reply;
        QThread::msleep(100);
    }
}

int answerError(const QDBusMessage& reply)
{
    const QString name = reply.errorName();
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        printLine(stderr, QStringLiteral("vesperon: no Vesperon is running in this session"));
        return ExitNoInstance;
    }
    // A starting error that gets this far has outlasted the wait in call(), so it counts as no
    // answer.
    if (stillStarting(name) || name == QLatin1String("org.freedesktop.DBus.Error.NoReply")
        || name == QLatin1String("org.freedesktop.DBus.Error.Timeout")
        || name == QLatin1String("org.freedesktop.DBus.Error.Disconnected")) {
        printLine(stderr, QStringLiteral("vesperon: the running Vesperon does not answer"));
        return ExitNoInstance;
    }
    // What is left carries its own text for the user. The name decides the status: Locked gives 3,
    // NotRunning 1, and others, such as BadValue or AccessDenied, give 2.
    printLine(stderr, QStringLiteral("vesperon: ") + reply.errorMessage());
    if (name == lockedError())
        return ExitLocked;
    if (name == notRunningError())
        return ExitIdle;
    return ExitRefused;
}

bool connected()
{
    if (QDBusConnection::sessionBus().isConnected())
        return true;
    printLine(
        stderr, QStringLiteral("vesperon: there is no session bus, so no Vesperon can be asked"));
    return false;
}

// The unique name of the user's own Vesperon on the session bus; empty, with the exit status
// in `status` and the reason said, when there is none to ask.
QString ownVesperon(int* status)
{
    if (!connected()) {
        *status = ExitNoInstance;
        return QString();
    }
    const Owner owner = sessionOwner();
    switch (owner.kind) {
    case Owner::Kind::Ours:
        return owner.connection;
    case Owner::Kind::Nobody:
        printLine(stderr, QStringLiteral("vesperon: no Vesperon is running in this session"));
        *status = ExitNoInstance;
        break;
    case Owner::Kind::Foreign:
        // Whoever took the name first would get the run with its file and arguments, and
        // could answer anything.
        printLine(stderr,
            QStringLiteral("vesperon: the session bus name %1 is held by a program of another "
                           "user (user id %2), not by your Vesperon; nothing was handed to it")
                .arg(serviceName())
                .arg(owner.uid));
        *status = ExitForeignOwner;
        break;
    case Owner::Kind::Unknown:
        printLine(stderr,
            QStringLiteral("vesperon: the session bus does not say who holds %1; nothing was "
                           "handed over")
                .arg(serviceName()));
        *status = ExitNoInstance;
        break;
    }
    return QString();
}

int callMethod(const QString& method, const QVariantList& arguments = {})
{
    int status = ExitDone;
    const QString vesperon = ownVesperon(&status);
    if (vesperon.isEmpty())
        return status;
    const QDBusMessage reply = call(vesperon, interfaceName(), method, arguments);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return answerError(reply);
    return ExitDone;
}

} // namespace

Claim claimSessionName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Claim::NoBus;
    // Without queueing, a name already owned is reported at once instead of being promised for
    // later; without replacement, a later process cannot take the name from this one while it
    // runs.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = bus.interface()->registerService(serviceName(),
            QDBusConnectionInterface::DontQueueService,
            QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return Claim::NoBus;
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? Claim::Owner
                                                                        : Claim::Taken;
}

int requestStatus()
{
    int status = ExitDone;
    const QString vesperon = ownVesperon(&status);
    if (vesperon.isEmpty())
        return status;
    const QDBusMessage reply = call(vesperon, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("GetAll"), { interfaceName() });
    if (reply.type() == QDBusMessage::ErrorMessage)
        return answerError(reply);
    const QVariantMap properties
        = qdbus_cast<QVariantMap>(reply.arguments().value(0).value<QDBusArgument>());
    const QString state = properties.value(QStringLiteral("State")).toString();
    printLine(stdout, QStringLiteral("state: ") + state);
    printLine(
        stdout, QStringLiteral("task: ") + properties.value(QStringLiteral("Task")).toString());
    printLine(
        stdout, QStringLiteral("event: ") + properties.value(QStringLiteral("Event")).toString());
    printLine(stdout,
        QStringLiteral("remaining: ")
            + QString::number(properties.value(QStringLiteral("RemainingSeconds")).toLongLong()));
    printLine(stdout,
        QStringLiteral("deadline: ") + properties.value(QStringLiteral("Deadline")).toString());
    return runIsOn(state) ? ExitDone : ExitIdle;
}

int requestCancel()
{
    // With no run on, the service answers Stop with the NotRunning error, which answerError()
    // turns into ExitIdle.
    return callMethod(QStringLiteral("Stop"));
}

int requestStart(const scheduler::RunRequest& request, bool replace)
{
    const scheduler::BusRunArguments bus = scheduler::toBusArguments(request);
    return callMethod(replace ? QStringLiteral("Replace") : QStringLiteral("Start"),
        { bus.task, bus.event, bus.value });
}

int requestShowWindow()
{
    return callMethod(QStringLiteral("ShowWindow"));
}

} // namespace control
