// The running Vesperon on the session bus.
#include "control/controlservice.h"

#include "scheduler/presets.h"
#include "settings/settingsstore.h"

#include "control/controlnames.h"
#include "control/refusalnames.h"
#include "scheduler/outsiderun.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusVariant>
#include <QFile>
#include <QTimer>

namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString introspectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");

const char* const propertyNames[] = { "State", "Task", "Event", "RemainingSeconds", "Deadline" };

// The interface as its description file gives it, without the document around it.
QString interfaceXml()
{
    static const QString xml = [] {
        QFile file(QStringLiteral(":/control/interface.xml"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QString text = QString::fromUtf8(file.readAll());
        const qsizetype begin = text.indexOf(QLatin1String("<interface"));
        const QLatin1String close("</interface>");
        const qsizetype end = text.lastIndexOf(close);
        if (begin < 0 || end < begin)
            return QString();
        return QStringLiteral("  ") + text.mid(begin, end + close.size() - begin)
            + QLatin1Char('\n');
    }();
    return xml;
}

} // namespace

ControlService::ControlService(QObject* parent)
    : QDBusVirtualObject(parent)
    , bus(QString())
{
    waitLimit.setSingleShot(true);
    waitLimit.setInterval(kLongestWaitMs);
    connect(&waitLimit, &QTimer::timeout, this, [this] {
        if (!engine)
            refuseWaiting(control::refusedError(),
                QStringLiteral("Vesperon is still starting and could not take the run in time; "
                               "nothing was started."));
    });
}

ControlService::ControlService(RunEngine* engine, std::function<void()> showWindow, QObject* parent)
    : ControlService(parent)
{
    attach(engine, std::move(showWindow));
}

ControlService::~ControlService()
{
    if (!busPath.isEmpty())
        bus.unregisterObject(busPath);
}

bool ControlService::exportOn(QDBusConnection connection)
{
    if (!connection.registerVirtualObject(control::objectPath(), this))
        return false;
    bus = connection;
    busPath = control::objectPath();
    const QDBusReply<uint> uid = bus.interface()->serviceUid(bus.baseService());
    haveOwnUid = uid.isValid();
    ownUid = uid.value();
    return true;
}

void ControlService::attach(RunEngine* runEngine, std::function<void()> show)
{
    engine = runEngine;
    showWindow = std::move(show);
    waitLimit.stop();
    shownState = engine->state();
    connect(engine, &RunEngine::stateChanged, this, &ControlService::stateChanged);
    // The task's outcome may come after the run has ended (a lock answered late): the run ended
    // by its task as soon as the task was begun.
    connect(engine, &RunEngine::taskStarting, this, [this](int) { performed = true; });
    connect(engine, &RunEngine::taskPerformed, this, [this](int task) {
        sendSignal(
            QStringLiteral("TaskPerformed"), { scheduler::taskName(scheduler::TaskKind(task)) });
    });
    connect(engine, &RunEngine::taskRefused, this,
        [this](int task, const QString& message, quint64 run) {
            // A late answer of an earlier run does not make the run that is on a refused one.
            if (run == engine->runId())
                refused = true;
            sendSignal(QStringLiteral("TaskRefused"),
                { scheduler::taskName(scheduler::TaskKind(task)), message });
        });
    if (!waiting.isEmpty())
        QTimer::singleShot(0, this, &ControlService::startWaiting);
}

void ControlService::setShowStarting(std::function<void()> show)
{
    showStarting = std::move(show);
}

QString ControlService::state() const
{
    return scheduler::outsideStateName(engine ? engine->state() : RunEngine::State::Idle);
}

QString ControlService::task() const
{
    if (!engine || engine->state() == RunEngine::State::Idle)
        return QString();
    return scheduler::taskName(scheduler::TaskKind(engine->run().task));
}

QString ControlService::event() const
{
    if (!engine || engine->state() == RunEngine::State::Idle)
        return QString();
    return scheduler::outsideEventName(engine->run().event);
}

qlonglong ControlService::remainingSeconds() const
{
    if (!engine || !engine->isRunning())
        return 0;
    // Whole seconds still to wait: half a second left is not nothing left.
    return (std::max<qint64>(0, engine->remainingMs()) + 999) / 1000;
}

QString ControlService::deadline() const
{
    // A paused run is due at no particular moment.
    if (!engine || engine->state() != RunEngine::State::Running)
        return QString();
    const QDateTime due = engine->deadline();
    if (!due.isValid())
        return QString();
    return due.toOffsetFromUtc(due.offsetFromUtc()).toString(Qt::ISODate);
}

QString ControlService::introspect(const QString&) const
{
    return interfaceXml();
}

bool ControlService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // What the object offers is no secret (its description is installed for anyone to read);
    // the bus library answers that.
    if (message.member() == QLatin1String("Introspect")
        && (message.interface().isEmpty() || message.interface() == introspectableInterface))
        return false;

    QDBusMessage reply;
    if (!callerAllowed(message, connection)) {
        reply = message.createErrorReply(QDBusError::AccessDenied,
            QStringLiteral("Only the user who runs this Vesperon may ask it or control it."));
    } else if (message.interface() == propertiesInterface) {
        reply = propertiesReply(message);
    } else if (message.interface().isEmpty() || message.interface() == control::interfaceName()) {
        reply = methodReply(message, connection);
    } else {
        reply = message.createErrorReply(
            QDBusError::UnknownInterface, QStringLiteral("No such interface on this object."));
    }
    // A Start that waits for the engine is answered when it is carried out.
    if (reply.type() != QDBusMessage::InvalidMessage && message.isReplyRequired())
        connection.send(reply);
    return true;
}

bool ControlService::callerAllowed(const QDBusMessage& call, const QDBusConnection& connection)
{
    if (!haveOwnUid)
        return false;
    const QString caller = call.service();
    auto known = callerUids.constFind(caller);
    if (known == callerUids.constEnd()) {
        const QDBusReply<uint> uid = connection.interface()->serviceUid(caller);
        if (!uid.isValid())
            return false;
        // Callers come and go; their names are never reused, so the oldest need not be kept.
        if (callerUids.size() >= 64)
            callerUids.clear();
        known = callerUids.insert(caller, uid.value());
    }
    return *known == ownUid;
}

QDBusMessage ControlService::methodReply(
    const QDBusMessage& call, const QDBusConnection& connection)
{
    const QString method = call.member();
    const QString signature = call.signature();
    if (method == QLatin1String("Start") && signature == QLatin1String("asss"))
        return start(call, connection, false);
    if (method == QLatin1String("Replace") && signature == QLatin1String("asss"))
        return start(call, connection, true);
    if (method == QLatin1String("StartPreset") && signature == QLatin1String("s"))
        return startPreset(call, connection);
    if (signature.isEmpty()) {
        if (method == QLatin1String("Stop"))
            return stop(call);
        if (method == QLatin1String("Pause"))
            return answer(call,
                engine ? engine->pause(RunEngine::Caller::Bus) : RunEngine::Refusal::NotActive);
        if (method == QLatin1String("Resume"))
            return answer(call,
                engine ? engine->resume(RunEngine::Caller::Bus) : RunEngine::Refusal::NotActive);
        if (method == QLatin1String("Quit"))
            return quit(call);
        if (method == QLatin1String("ShowWindow")) {
            if (engine && showWindow)
                showWindow();
            else if (!engine && showStarting)
                showStarting();
            return call.createReply();
        }
    }
    return call.createErrorReply(QDBusError::UnknownMethod,
        QStringLiteral("No method %1 with the signature \"%2\" on this interface.")
            .arg(method, signature));
}

QDBusMessage ControlService::start(
    const QDBusMessage& call, const QDBusConnection& connection, bool replace)
{
    const QVariantList arguments = call.arguments();
    return startArguments(call, connection,
        { arguments.value(0).toStringList(), arguments.value(1).toString(),
            arguments.value(2).toString() },
        replace);
}

QDBusMessage ControlService::startPreset(
    const QDBusMessage& call, const QDBusConnection& connection)
{
    const QString name = call.arguments().value(0).toString();
    QString error;
    if (!scheduler::withinBound(name, scheduler::kLongestValue, QStringLiteral("the name"), &error))
        return call.createErrorReply(control::badValueError(), error);
    const std::optional<scheduler::Preset> preset
        = scheduler::findPreset(scheduler::presets(*globalSettings), name);
    if (!preset)
        return call.createErrorReply(control::badValueError(),
            QStringLiteral("there is no preset %1").arg(scheduler::quoted(name)));
    return startArguments(call, connection, preset->run, false);
}

QDBusMessage ControlService::startArguments(const QDBusMessage& call,
    const QDBusConnection& connection, const scheduler::BusRunArguments& arguments, bool replace)
{
    scheduler::RunRequest request;
    QString error;
    const QDateTime now = platform::services().clock->now();
    switch (scheduler::fromBusArguments(arguments, now, &request, &error)) {
    case scheduler::RequestError::None:
        break;
    case scheduler::RequestError::UnknownTask:
        return call.createErrorReply(control::unavailableTaskError(), error);
    case scheduler::RequestError::BadValue:
        return call.createErrorReply(control::badValueError(), error);
    }
    // Before the window is up, and while the runs that waited for it are still being started,
    // a run takes its turn behind them.
    if (!engine || !waiting.isEmpty()) {
        if (waiting.size() >= 16)
            return call.createErrorReply(control::refusedError(),
                QStringLiteral("Vesperon is still starting and already holds runs to start."));
        waiting.append({ call, connection, request, replace });
        if (!engine && waiting.size() == 1) {
            waitLimit.start();
            emit runWaiting();
        }
        return QDBusMessage();
    }
    return startOnEngine(call, request, replace);
}

QDBusMessage ControlService::startOnEngine(
    const QDBusMessage& call, const scheduler::RunRequest& request, bool replace)
{
    const QDateTime now = platform::services().clock->now();
    const RunEngine::Run run = scheduler::engineRun(request, engine->usageLevels(), now);
    return answer(call,
        replace ? engine->replace(run, RunEngine::Caller::Bus)
                : engine->start(run, RunEngine::Caller::Bus));
}

QDBusMessage ControlService::stop(const QDBusMessage& call)
{
    // A run that has not begun yet is stopped all the same: it must not begin later.
    const bool cancelled = !waiting.isEmpty();
    refuseWaiting(control::refusedError(), QStringLiteral("The run was stopped before it began."));
    if (!engine)
        return cancelled ? call.createReply() : answer(call, RunEngine::Refusal::NotActive);
    if (cancelled && engine->state() == RunEngine::State::Idle)
        return call.createReply();
    // Nothing to stop is worth saying to a script that thought otherwise: the engine says so.
    return answer(call, engine->stop(RunEngine::Caller::Bus));
}

void ControlService::setQuit(std::function<void()> quit)
{
    quitProgram = std::move(quit);
}

QDBusMessage ControlService::quit(const QDBusMessage& call)
{
    if (!engine || !quitProgram)
        return call.createErrorReply(control::refusedError(),
            QStringLiteral("Vesperon is still starting; it can be quit once its window is up."));
    // Whatever may not be stopped may not be ended with the program either: the engine refuses
    // it as it refuses a Stop, and says so to every front end.
    if (engine->isLocked())
        return answer(call, engine->stop(RunEngine::Caller::Bus));
    refuseWaiting(
        control::refusedError(), QStringLiteral("Vesperon was quit before the run began."));
    if (engine->state() != RunEngine::State::Idle) {
        const RunEngine::Refusal refusal = engine->stop(RunEngine::Caller::Bus);
        if (refusal != RunEngine::Refusal::None)
            return answer(call, refusal);
    }
    // The answer goes out before the program ends.
    QTimer::singleShot(0, this, [end = quitProgram] { end(); });
    return call.createReply();
}

void ControlService::startWaiting()
{
    while (!waiting.isEmpty()) {
        const WaitingStart next = waiting.takeFirst();
        const QDBusMessage reply = startOnEngine(next.call, next.request, next.replace);
        if (next.call.isReplyRequired())
            next.connection.send(reply);
    }
}

void ControlService::refuseWaiting(const QString& error, const QString& text)
{
    const QList<WaitingStart> refusedStarts = std::exchange(waiting, {});
    for (const WaitingStart& start : refusedStarts) {
        if (start.call.isReplyRequired())
            start.connection.send(start.call.createErrorReply(error, text));
    }
}

QDBusMessage ControlService::answer(const QDBusMessage& call, RunEngine::Refusal refusal) const
{
    if (refusal == RunEngine::Refusal::None)
        return call.createReply();
    // The engine's words, which the window and the command line show too.
    const QString text = engine ? engine->lastRefusalText()
                                : QStringLiteral("Vesperon is still starting: no run is on yet.");
    return call.createErrorReply(control::errorName(refusal), text);
}

QVariant ControlService::property(const QString& name) const
{
    if (name == QLatin1String("State"))
        return state();
    if (name == QLatin1String("Task"))
        return task();
    if (name == QLatin1String("Event"))
        return event();
    if (name == QLatin1String("RemainingSeconds"))
        return remainingSeconds();
    if (name == QLatin1String("Deadline"))
        return deadline();
    return QVariant();
}

QDBusMessage ControlService::propertiesReply(const QDBusMessage& call) const
{
    const QString method = call.member();
    const QString signature = call.signature();
    const QVariantList arguments = call.arguments();
    const QString interface = arguments.value(0).toString();
    const bool ours = interface.isEmpty() || interface == control::interfaceName();
    const bool known = method == QLatin1String("Get") ? signature == QLatin1String("ss")
        : method == QLatin1String("Set")              ? signature == QLatin1String("ssv")
        : method == QLatin1String("GetAll")           ? signature == QLatin1String("s")
                                                      : false;
    if (!known)
        return call.createErrorReply(
            QDBusError::UnknownMethod, QStringLiteral("No such method of the properties."));
    if (!ours)
        return call.createErrorReply(
            QDBusError::UnknownInterface, QStringLiteral("No such interface on this object."));
    if (method == QLatin1String("GetAll")) {
        QVariantMap all;
        for (const char* name : propertyNames)
            all.insert(QLatin1String(name), property(QLatin1String(name)));
        return call.createReply(QVariant::fromValue(all));
    }
    const QVariant value = property(arguments.value(1).toString());
    if (!value.isValid())
        return call.createErrorReply(
            QDBusError::UnknownProperty, QStringLiteral("No such property on this interface."));
    if (method == QLatin1String("Set"))
        return call.createErrorReply(
            QDBusError::PropertyReadOnly, QStringLiteral("The properties are read-only."));
    return call.createReply(QVariant::fromValue(QDBusVariant(value)));
}

void ControlService::stateChanged(RunEngine::State next)
{
    using State = RunEngine::State;
    const State previous = shownState;
    shownState = next;
    // The run is on until its task has an answer.
    const bool wasOn
        = previous == State::Running || previous == State::Paused || previous == State::Performing;
    if (next == State::Running && !wasOn) {
        performed = false;
        refused = false;
        sendSignal(QStringLiteral("RunStarted"), { task(), event() });
    } else if (wasOn && (next == State::Idle || next == State::Finished)) {
        sendSignal(QStringLiteral("RunStopped"),
            { refused                                      ? QStringLiteral("refused")
                    : performed || next == State::Finished ? QStringLiteral("performed")
                                                           : QStringLiteral("stopped") });
    }
    announceProperties();
}

void ControlService::announceProperties()
{
    if (busPath.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        busPath, propertiesInterface, QStringLiteral("PropertiesChanged"));
    const QVariantMap changed { { QStringLiteral("State"), state() },
        { QStringLiteral("Task"), task() }, { QStringLiteral("Event"), event() } };
    signal << control::interfaceName() << changed << QStringList();
    bus.send(signal);
}

void ControlService::sendSignal(const QString& name, const QVariantList& arguments)
{
    if (busPath.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(busPath, control::interfaceName(), name);
    signal.setArguments(arguments);
    bus.send(signal);
}
