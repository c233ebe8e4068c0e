// A scriptable backend for tests.
#include "platform/fake/fakeplatform.h"

#include <QTimer>
#include <utility>

namespace platform::fake {

namespace {

QString sessionEndName(SessionEnd what)
{
    switch (what) {
    case SessionEnd::Restart:
        return QStringLiteral("Restart");
    case SessionEnd::Shutdown:
        return QStringLiteral("Shutdown");
    case SessionEnd::LogOff:
        return QStringLiteral("LogOff");
    }
    // Reached only by a value outside the three named ones.
    return QString();
}

} // namespace

bool FakePowerSession::endSession(SessionEnd what, bool force)
{
    // The blank belongs to " force", so an unforced request reads "endSession Restart" with
    // nothing trailing. It is recorded even when the answer is failure.
    calls << QStringLiteral("endSession %1%2").arg(sessionEndName(what), force ? " force" : "");
    return succeed;
}

Capabilities FakePowerSession::probeCapabilities()
{
    if (probesUnanswered)
        return Capabilities { Capability::Unknown, Capability::Unknown, Capability::Unknown };
    return PowerSession::probeCapabilities();
}

void FakePowerSession::checkSession(
    QObject* context, std::function<void(const SessionChecks&)> done)
{
    ++sessionChecksAsked;
    if (holdSessionChecks) {
        heldSessionChecks = std::move(done);
        heldSessionContext = context;
        return;
    }
    PowerSession::checkSession(context, std::move(done));
}

void FakePowerSession::answerSessionChecks()
{
    auto done = std::exchange(heldSessionChecks, nullptr);
    if (done && heldSessionContext)
        PowerSession::checkSession(heldSessionContext, std::move(done));
}

// Unless the answer is held, `done` runs before this returns. A second held request replaces the
// first, whose callback is then never called.
void FakePowerSession::lockSession(QObject*, std::function<void(bool)> done)
{
    calls << QStringLiteral("lock");
    if (holdLockAnswer)
        heldLockAnswer = std::move(done);
    else
        done(succeed);
}

void FakePowerSession::answerLock(bool locked)
{
    // The member is emptied before the callback runs, so the callback may request another held
    // lock without losing it, and a second answerLock() does nothing.
    if (heldLockAnswer)
        std::exchange(heldLockAnswer, nullptr)(locked);
}

bool FakePowerSession::suspend(bool hibernate, bool force)
{
    calls << QStringLiteral("suspend %1%2")
                 .arg(hibernate ? "hibernate" : "sleep", force ? " force" : "");
    // Runs before suspend() returns and only when it succeeds, so a test can advance the clock
    // here.
    if (succeed && whileAsleep)
        whileAsleep();
    return succeed;
}

void FakePowerSession::keepAwake(bool on)
{
    awake = on;
    awakeChanges << on;
}

bool FakeWakeTimer::arm(qint64 secondsFromNow)
{
    calls << QStringLiteral("arm %1").arg(secondsFromNow);
    return succeed;
}

void FakeWakeTimer::armAsync(
    qint64 secondsFromNow, QObject* context, std::function<void(bool)> done)
{
    calls << QStringLiteral("arm %1").arg(secondsFromNow);
    if (holdArmAnswer) {
        heldArmAnswer = std::move(done);
        heldArmContext = context;
    } else {
        done(succeed);
    }
}

void FakeWakeTimer::answerArm()
{
    auto done = std::exchange(heldArmAnswer, nullptr);
    if (done && heldArmContext)
        done(succeed);
}

void FakeWakeTimer::cancel()
{
    calls << QStringLiteral("cancel");
}

bool FakeShell::open(const QString& file, const QString& parameters)
{
    opened.append(qMakePair(file, parameters));
    return succeed;
}

bool FakeShell::openWithArguments(const QString& file, const QStringList& arguments)
{
    opened.append(qMakePair(file, parameterText(arguments)));
    openedArguments.append(arguments);
    return succeed;
}

QString FakeShell::parameterText(const QStringList& arguments) const
{
    QStringList framed;
    for (const QString& argument : arguments)
        framed << QLatin1Char('[') + argument + QLatin1Char(']');
    return framed.join(QLatin1Char(' '));
}

bool FakeShell::openAddress(const QUrl& address)
{
    addresses.append(address);
    return succeed;
}

namespace {

class FakeWatch : public ProcessWatch {
public:
    FakeWatch(std::shared_ptr<FakeProcesses::Watched> state, QString name)
        : state(std::move(state))
        , program(std::move(name))
    {
    }
    bool hasEnded() override { return state->ended; }
    QString name() const override { return program; }
    qint64 pid() const override { return state->pid; }

private:
    std::shared_ptr<FakeProcesses::Watched> state;
    QString program;
};

} // namespace

std::unique_ptr<ProcessWatch> FakeProcesses::watch(
    qint64 pid, quint64 startTime, QObject* context, std::function<void()> ended)
{
    for (const ProcessInfo& process : std::as_const(running)) {
        if (process.pid != pid || (startTime != 0 && process.startTime != startTime))
            continue;
        auto state = std::make_shared<Watched>();
        state->pid = pid;
        state->context = context;
        state->onEnd = std::move(ended);
        watches << state;
        return std::make_unique<FakeWatch>(state, process.name);
    }
    return nullptr;
}

void FakeProcesses::end(qint64 pid)
{
    running.removeIf([pid](const ProcessInfo& process) { return process.pid == pid; });
    for (const std::weak_ptr<Watched>& weak : std::as_const(watches)) {
        const std::shared_ptr<Watched> state = weak.lock();
        if (!state || state->pid != pid || state->ended)
            continue;
        state->ended = true;
        if (state->context)
            QTimer::singleShot(0, state->context.data(), [weak] {
                if (const auto alive = weak.lock())
                    alive->onEnd();
            });
    }
}

ProcessInfo& FakeProcesses::add(qint64 pid, const QString& name, const QString& commandLine)
{
    ProcessInfo process;
    process.pid = pid;
    process.startTime = quint64(pid) * 7;
    process.name = name;
    process.commandLine = commandLine.isEmpty() ? name : commandLine;
    process.owner = QStringLiteral("tester");
    running << process;
    return running.last();
}

int FakeProcesses::watching() const
{
    int count = 0;
    for (const std::weak_ptr<Watched>& weak : watches)
        count += weak.expired() ? 0 : 1;
    return count;
}

FakePlatform::FakePlatform()
{
    Services fakes { &clock, &power, &wake, &shell, &shutdownTracker };
    fakes.processorTimes = &processorTimes;
    fakes.interfaces = &interfaces;
    fakes.notifications = &notifications;
    fakes.processes = &processes;
    fakes.idle = &idle;
    fakes.timeChanges = &timeChanges;
    previous = setServices(fakes);
}

FakePlatform::~FakePlatform()
{
    // Runs before the member fakes are destroyed, while the pointers to them still hold.
    setServices(previous);
}

} // namespace platform::fake
