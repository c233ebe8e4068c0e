// The running Vesperon on its per-user local server.
#include "control/pipeservice.h"

#include "control/controlnames.h"
#include "control/pipeprotocol.h"
#include "control/refusalnames.h"
#include "platform/platform.h"
#include "scheduler/outsiderun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {

QJsonObject error(const QString& name, const QString& message)
{
    return QJsonObject { { QStringLiteral("error"), name },
        { QStringLiteral("message"), message } };
}

} // namespace

PipeService::PipeService(RunEngine* engine, std::function<void()> showWindow, QObject* parent)
    : QObject(parent)
    , engine(engine)
    , showWindow(std::move(showWindow))
{
}

bool PipeService::listen(const QString& name)
{
    server = new QLocalServer(this);
    // Only this user may connect; each request is checked again where it arrives.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name))
        return false;
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server->nextPendingConnection())
            serve(socket);
    });
    return true;
}

void PipeService::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A client that never finishes its line is not waited for.
    QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > control::pipe::kLineLimit)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(control::pipe::kLineLimit);
        const bool ownUser = platform::peerIsOwnUser(socket->socketDescriptor());
        const QJsonObject reply = answer(line, ownUser);
        socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        socket->flush();
        socket->disconnectFromServer();
    });
}

QJsonObject PipeService::answer(const QByteArray& line, bool fromOwnUser)
{
    if (!fromOwnUser)
        return error(control::pipe::accessDeniedError(),
            QStringLiteral("Only the session's own user may control Vesperon."));
    const QJsonObject request = QJsonDocument::fromJson(line).object();
    const QString method = request.value(QStringLiteral("method")).toString();
    if (method == QLatin1String("GetAll"))
        return properties();
    if (method == QLatin1String("Start") || method == QLatin1String("Replace")) {
        QStringList task;
        for (const QJsonValue& part : request.value(QStringLiteral("task")).toArray())
            task << part.toString();
        const scheduler::BusRunArguments arguments { task,
            request.value(QStringLiteral("event")).toString(),
            request.value(QStringLiteral("value")).toString() };
        scheduler::RunRequest run;
        QString why;
        const QDateTime now = platform::services().clock->now();
        switch (scheduler::fromBusArguments(arguments, now, &run, &why)) {
        case scheduler::RequestError::None:
            break;
        case scheduler::RequestError::UnknownTask:
            return error(control::unavailableTaskError(), why);
        case scheduler::RequestError::BadValue:
            return error(control::badValueError(), why);
        }
        const RunEngine::Run engineRun = scheduler::engineRun(run, engine->usageLevels(), now);
        return refusal(method == QLatin1String("Replace")
                ? engine->replace(engineRun, RunEngine::Caller::Bus)
                : engine->start(engineRun, RunEngine::Caller::Bus));
    }
    // Nothing to stop is worth saying to a script that thought otherwise: the engine says so.
    if (method == QLatin1String("Stop"))
        return refusal(engine->stop(RunEngine::Caller::Bus));
    if (method == QLatin1String("Pause"))
        return refusal(engine->pause(RunEngine::Caller::Bus));
    if (method == QLatin1String("Resume"))
        return refusal(engine->resume(RunEngine::Caller::Bus));
    if (method == QLatin1String("ShowWindow")) {
        if (showWindow)
            showWindow();
        return QJsonObject();
    }
    return error(control::pipe::unknownMethodError(), QStringLiteral("No such request."));
}

QJsonObject PipeService::refusal(RunEngine::Refusal refusal) const
{
    if (refusal == RunEngine::Refusal::None)
        return QJsonObject();
    // The engine's words, which the window and the command line show too.
    return error(control::errorName(refusal), engine->lastRefusalText());
}

QJsonObject PipeService::properties() const
{
    const RunEngine::State state = engine->state();
    const bool on = state != RunEngine::State::Idle;
    QJsonObject answer { { QStringLiteral("State"), scheduler::outsideStateName(state) } };
    answer.insert(QStringLiteral("Task"),
        on ? scheduler::taskName(scheduler::TaskKind(engine->run().task)) : QString());
    answer.insert(
        QStringLiteral("Event"), on ? scheduler::outsideEventName(engine->run().event) : QString());
    // Whole seconds still to wait: half a second left is not nothing left.
    const qint64 remaining
        = engine->isRunning() ? (std::max<qint64>(0, engine->remainingMs()) + 999) / 1000 : 0;
    answer.insert(QStringLiteral("RemainingSeconds"), remaining);
    QString deadline;
    if (state == RunEngine::State::Running) {
        const QDateTime due = engine->deadline();
        if (due.isValid())
            deadline = due.toOffsetFromUtc(due.offsetFromUtc()).toString(Qt::ISODate);
    }
    answer.insert(QStringLiteral("Deadline"), deadline);
    return answer;
}
