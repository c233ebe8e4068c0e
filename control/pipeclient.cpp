// Asking the session's Vesperon over its local server, for the command line of a second one.
#include "control/pipeclient.h"

#include "control/controlnames.h"
#include "control/pipeprotocol.h"
#include "platform/platform.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QThread>

#include <cstdio>
#include <optional>

namespace control::pipe {

namespace {

constexpr int kCallTimeoutMs = 10000;
// A Vesperon that holds the instance but has not put up its server yet is still starting (its
// splash screen, a first-start dialog); wait for it, but not for ever.
constexpr int kStartingWaitMs = 20000;

bool claimed = false;

void printLine(std::FILE* stream, const QString& line)
{
    platform::printText(stream, line + QLatin1Char('\n'));
}

// The answer to `request`; nothing when no Vesperon answered.
std::optional<QJsonObject> call(const QJsonObject& request)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(serverName());
        if (socket.waitForConnected(1000)) {
            // Only a server of this user is told anything or believed.
            if (!platform::peerIsOwnUser(socket.socketDescriptor()))
                return std::nullopt;
            // The window it is asked to show may then come to the front.
            if (request.value(QStringLiteral("method")) == QLatin1String("ShowWindow"))
                platform::letPeerTakeForeground(socket.socketDescriptor());
            socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
            socket.waitForBytesWritten(kCallTimeoutMs);
            QElapsedTimer answering;
            answering.start();
            while (!socket.canReadLine() && answering.elapsed() < kCallTimeoutMs
                && socket.bytesAvailable() <= kLineLimit
                && socket.state() == QLocalSocket::ConnectedState)
                socket.waitForReadyRead(int(kCallTimeoutMs - answering.elapsed()));
            if (!socket.canReadLine())
                return std::nullopt;
            return QJsonDocument::fromJson(socket.readLine(kLineLimit)).object();
        }
        // Nobody holds the instance: no Vesperon runs. A holder without a server is starting.
        if (claimInstance() == Claim::Owner || waited.elapsed() > kStartingWaitMs)
            return std::nullopt;
        QThread::msleep(100);
    }
}

int answerError(const QJsonObject& reply)
{
    const QString name = reply.value(QStringLiteral("error")).toString();
    printLine(
        stderr, QStringLiteral("vesperon: ") + reply.value(QStringLiteral("message")).toString());
    if (name == lockedError())
        return ExitLocked;
    if (name == notRunningError())
        return ExitIdle;
    return ExitRefused;
}

int noInstance()
{
    printLine(stderr, QStringLiteral("vesperon: no Vesperon is running in this session"));
    return ExitNoInstance;
}

int callMethod(const QJsonObject& request)
{
    const std::optional<QJsonObject> reply = call(request);
    if (!reply)
        return noInstance();
    if (reply->contains(QStringLiteral("error")))
        return answerError(*reply);
    return ExitDone;
}

QJsonObject method(const char* name)
{
    return QJsonObject { { QStringLiteral("method"), QLatin1String(name) } };
}

} // namespace

QString serverName()
{
    return platform::instanceName();
}

Claim claimInstance()
{
    if (!claimed)
        claimed = platform::claimInstance(platform::instanceName());
    return claimed ? Claim::Owner : Claim::Taken;
}

int requestStatus()
{
    const std::optional<QJsonObject> reply = call(method("GetAll"));
    if (!reply)
        return noInstance();
    if (reply->contains(QStringLiteral("error")))
        return answerError(*reply);
    const QString state = reply->value(QStringLiteral("State")).toString();
    printLine(stdout, QStringLiteral("state: ") + state);
    printLine(stdout, QStringLiteral("task: ") + reply->value(QStringLiteral("Task")).toString());
    printLine(stdout, QStringLiteral("event: ") + reply->value(QStringLiteral("Event")).toString());
    printLine(stdout,
        QStringLiteral("remaining: ")
            + QString::number(reply->value(QStringLiteral("RemainingSeconds")).toInteger()));
    printLine(
        stdout, QStringLiteral("deadline: ") + reply->value(QStringLiteral("Deadline")).toString());
    return runIsOn(state) ? ExitDone : ExitIdle;
}

int requestCancel()
{
    return callMethod(method("Stop"));
}

int requestStart(const scheduler::RunRequest& request, bool replace)
{
    const scheduler::BusRunArguments bus = scheduler::toBusArguments(request);
    QJsonObject start = method(replace ? "Replace" : "Start");
    start.insert(QStringLiteral("task"), QJsonArray::fromStringList(bus.task));
    start.insert(QStringLiteral("event"), bus.event);
    start.insert(QStringLiteral("value"), bus.value);
    return callMethod(start);
}

int requestShowWindow()
{
    return callMethod(method("ShowWindow"));
}

} // namespace control::pipe
