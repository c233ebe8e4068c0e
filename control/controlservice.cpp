// The running Vesperon on the session bus.
#include "control/controlservice.h"

#include "control/controlnames.h"
#include "controladaptor.h"
#include "scheduler/outsiderun.h"

#include <QRegularExpression>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

ControlService::ControlService(RunEngine* engine, std::function<void()> showWindow, QObject* parent)
    : QObject(parent)
    , engine(engine)
    , showWindow(std::move(showWindow))
    , bus(QString())
{
    new ControlAdaptor(this);
    shownState = engine->state();
    connect(engine, &RunEngine::stateChanged, this, &ControlService::stateChanged);
    // The task's outcome may come after the run has ended (a lock answered late): the run ended
    // by its task as soon as the task was begun.
    connect(engine, &RunEngine::taskStarting, this, [this](int) { performed = true; });
    connect(engine, &RunEngine::taskPerformed, this,
        [this](int task) { emit TaskPerformed(scheduler::taskName(scheduler::TaskKind(task))); });
    connect(engine, &RunEngine::taskRefused, this, [this](int task, const QString& message) {
        refused = true;
        emit TaskRefused(scheduler::taskName(scheduler::TaskKind(task)), message);
    });
}

bool ControlService::exportOn(QDBusConnection connection)
{
    if (!connection.registerObject(control::objectPath(), this, QDBusConnection::ExportAdaptors))
        return false;
    bus = connection;
    busPath = control::objectPath();
    const QDBusReply<uint> uid = bus.interface()->serviceUid(bus.baseService());
    haveOwnUid = uid.isValid();
    ownUid = uid.value();
    return true;
}

QString ControlService::state() const
{
    switch (engine->state()) {
    case RunEngine::State::Idle:
        return QStringLiteral("idle");
    case RunEngine::State::Running:
        return QStringLiteral("running");
    case RunEngine::State::Paused:
        return QStringLiteral("paused");
    case RunEngine::State::Finished:
        return QStringLiteral("finished");
    }
    return QString();
}

QString ControlService::task() const
{
    if (engine->state() == RunEngine::State::Idle)
        return QString();
    return scheduler::taskName(scheduler::TaskKind(engine->run().task));
}

QString ControlService::event() const
{
    if (engine->state() == RunEngine::State::Idle)
        return QString();
    return scheduler::outsideEventName(engine->run().event);
}

qlonglong ControlService::remainingSeconds() const
{
    if (!engine->isRunning())
        return 0;
    // Whole seconds still to wait: half a second left is not nothing left.
    return (std::max<qint64>(0, engine->remainingMs()) + 999) / 1000;
}

QString ControlService::deadline() const
{
    // A paused run is due at no particular moment.
    if (engine->state() != RunEngine::State::Running)
        return QString();
    const QDateTime due = engine->deadline();
    if (!due.isValid())
        return QString();
    return due.toOffsetFromUtc(due.offsetFromUtc()).toString(Qt::ISODate);
}

void ControlService::Start(const QStringList& task, const QString& event, const QString& value)
{
    if (!callerAllowed())
        return;
    scheduler::RunRequest request;
    QString error;
    const QDateTime now = platform::services().clock->now();
    switch (scheduler::fromBusArguments({ task, event, value }, now, &request, &error)) {
    case scheduler::RequestError::None:
        break;
    case scheduler::RequestError::UnknownTask:
        sendErrorReply(control::unavailableTaskError(), error);
        return;
    case scheduler::RequestError::BadValue:
        sendErrorReply(control::badValueError(), error);
        return;
    }
    answer(engine->start(scheduler::engineRun(request, engine->usageLevels(), now)));
}

void ControlService::Stop()
{
    if (!callerAllowed())
        return;
    // Nothing to stop is worth saying to a script that thought otherwise.
    if (engine->state() == RunEngine::State::Idle) {
        answer(RunEngine::Refusal::NotActive);
        return;
    }
    answer(engine->stop());
}

void ControlService::Pause()
{
    if (callerAllowed())
        answer(engine->pause());
}

void ControlService::Resume()
{
    if (callerAllowed())
        answer(engine->resume());
}

void ControlService::ShowWindow()
{
    if (callerAllowed() && showWindow)
        showWindow();
}

bool ControlService::answer(RunEngine::Refusal refusal)
{
    if (refusal == RunEngine::Refusal::None)
        return true;
    if (!calledFromDBus())
        return false;
    QString name = control::refusedError();
    switch (refusal) {
    case RunEngine::Refusal::Locked:
        name = control::lockedError();
        break;
    case RunEngine::Refusal::TaskNotOffered:
        name = control::unavailableTaskError();
        break;
    case RunEngine::Refusal::BadValue:
    case RunEngine::Refusal::TimePassed:
        name = control::badValueError();
        break;
    case RunEngine::Refusal::NotActive:
        name = control::notRunningError();
        break;
    default:
        break;
    }
    // A refused start names its own task and file, not those of the run before it. The window's
    // emphasis is markup that a terminal or a script would print as it stands.
    QString text = RunEngine::refusalText(refusal, engine->refusedRun(), engine->refusedWhy());
    if (refusal == RunEngine::Refusal::Locked)
        text.remove(QRegularExpression(QStringLiteral("</?b>")));
    sendErrorReply(name, text);
    return false;
}

bool ControlService::callerAllowed()
{
    if (!calledFromDBus())
        return true;
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    if (haveOwnUid && uid.isValid() && uid.value() == ownUid)
        return true;
    sendErrorReply(QDBusError::AccessDenied,
        QStringLiteral("Only the session's own user may control Vesperon."));
    return false;
}

void ControlService::stateChanged(RunEngine::State next)
{
    using State = RunEngine::State;
    const State previous = shownState;
    shownState = next;
    const bool wasOn = previous == State::Running || previous == State::Paused;
    if (next == State::Running && !wasOn) {
        performed = false;
        refused = false;
        emit RunStarted(task(), event());
    } else if (wasOn && (next == State::Idle || next == State::Finished)) {
        emit RunStopped(refused                        ? QStringLiteral("refused")
                : performed || next == State::Finished ? QStringLiteral("performed")
                                                       : QStringLiteral("stopped"));
    }
    announceProperties();
}

void ControlService::announceProperties()
{
    if (busPath.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(busPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    const QVariantMap changed { { QStringLiteral("State"), state() },
        { QStringLiteral("Task"), task() }, { QStringLiteral("Event"), event() } };
    signal << control::interfaceName() << changed << QStringList();
    bus.send(signal);
}
