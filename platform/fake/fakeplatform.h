// A scriptable backend for tests: a hand-driven clock and recorders for every request.
#pragma once

#include "platform/platform.h"

#include <QPointer>
#include <QStringList>
#include <functional>

namespace platform::fake {

class FakeClock : public Clock {
public:
    qint64 elapsedMs() const override { return elapsed; }
    QDateTime now() const override { return wall; }
    qint64 sleptMs() const override { return slept; }

    // Moves both clocks on, as real time passing does.
    void advance(qint64 ms)
    {
        elapsed += ms;
        wall = wall.addMSecs(ms);
    }

    // A sleep of `ms`: the time counts, and the machine says it slept.
    void sleep(qint64 ms)
    {
        slept += ms;
        advance(ms);
    }

    qint64 elapsed = 1000000;
    qint64 slept = 0;
    QDateTime wall = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0));
};

// Tells of a wake-up or a clock change when the test says one happened.
class FakeTimeChanges : public TimeChanges {
public:
    void watch(QObject* context, std::function<void()> changed) override
    {
        watchers.append({ QPointer<QObject>(context), std::move(changed) });
    }
    void tell()
    {
        const auto now = watchers;
        for (const auto& [context, changed] : now)
            if (context)
                changed();
    }

    QList<QPair<QPointer<QObject>, std::function<void()>>> watchers;
};

class FakePowerSession : public PowerSession {
public:
    bool canShutdown() override { return shutdownAllowed; }
    bool canSuspend() override { return suspendAllowed; }
    bool canHibernate() override { return hibernateAllowed; }
    bool canEndSession(SessionEnd) override { return endSessionAllowed; }
    bool canLockSession() override { return lockAllowed; }
    bool endSession(SessionEnd what, bool force) override;
    Capabilities probeCapabilities() override;
    void checkSession(QObject* context, std::function<void(const SessionChecks&)> done) override;
    void lockSession(QObject* context, std::function<void(bool)> done) override;
    bool suspend(bool hibernate, bool force) override;
    bool endsSessionWhileOpen() const override { return answersWhileOpen; }
    void keepAwake(bool awake) override;
    void holdIdleSleep(const QString& why) override { idleHolds << why; }
    Failure lastFailure() const override { return failure; }
    // Every hold on idle sleep asked for, an empty entry for each release.
    QStringList idleHolds;

    bool shutdownAllowed = true;
    bool suspendAllowed = true;
    bool hibernateAllowed = true;
    bool endSessionAllowed = true;
    bool lockAllowed = true;
    bool succeed = true;
    // The request to end the session is answered while the program runs, as on Windows.
    bool answersWhileOpen = false;
    // Whether the machine is being kept awake now, and every change of it in order.
    bool awake = false;
    QList<bool> awakeChanges;
    // What lastFailure() says, whatever happened.
    Failure failure;
    // The probes give no answer in time: every capability is unknown.
    bool probesUnanswered = false;
    // The lock's answer is held back until answerLock() gives it, as a slow service does.
    bool holdLockAnswer = false;
    void answerLock(bool locked);
    // checkSession() answers only when answerSessionChecks() says so, with the settings above
    // as they are then, as a slow service does; `sessionChecksAsked` counts the questions.
    bool holdSessionChecks = false;
    void answerSessionChecks();
    int sessionChecksAsked = 0;
    // Runs inside suspend(), as if the machine slept meanwhile.
    std::function<void()> whileAsleep;
    // One line per request, e.g. "endSession Shutdown force", "lock", "suspend sleep".
    QStringList calls;

private:
    std::function<void(bool)> heldLockAnswer;
    std::function<void(const SessionChecks&)> heldSessionChecks;
    QPointer<QObject> heldSessionContext;
};

class FakeWakeTimer : public WakeTimer {
public:
    bool canArm() override { return succeed; }
    bool arm(qint64 secondsFromNow) override;
    void armAsync(qint64 secondsFromNow, QObject* context, std::function<void(bool)> done) override;
    void cancel() override;

    bool succeed = true;
    // armAsync() answers only when answerArm() says so, as a helper waiting for a password does.
    bool holdArmAnswer = false;
    void answerArm();
    QStringList calls;

private:
    std::function<void(bool)> heldArmAnswer;
    QPointer<QObject> heldArmContext;
};

class FakeShell : public Shell {
public:
    bool open(const QString& file, const QString& parameters) override;
    bool openWithArguments(const QString& file, const QStringList& arguments) override;
    // Every argument in brackets: "[a b] []".
    QString parameterText(const QStringList& arguments) const override;
    bool openAddress(const QUrl& address) override;

    bool succeed = true;
    // Pairs of file and parameters, in order; arguments given one by one as parameterText().
    QList<QPair<QString, QString>> opened;
    // The arguments of each openWithArguments(), in order.
    QList<QStringList> openedArguments;
    // The addresses handed to the browser, in order.
    QList<QUrl> addresses;
};

class FakePolicyValue : public PolicyValue {
public:
    std::optional<quint32> read() override { return value; }
    bool canWrite() override { return writable; }
    bool write(quint32 newValue) override
    {
        writes << newValue;
        if (writable)
            value = newValue;
        return writable;
    }

    std::optional<quint32> value;
    bool writable = true;
    // Every value asked to be written, stored or not.
    QList<quint32> writes;
};

// Processor times set by hand; busy() and idle() move them on as a load would.
class FakeProcessorTimes : public ProcessorTimesReader {
public:
    ProcessorTimes read() override
    {
        ++reads;
        return times;
    }
    // Adds `busy` busy and `idle` idle units.
    void run(qint64 busy, qint64 idle)
    {
        times.kernel += busy + idle;
        times.idle += idle;
    }

    ProcessorTimes times;
    int reads = 0;
};

// An interface list set by hand.
class FakeInterfaceTable : public InterfaceTableReader {
public:
    bool read(QVector<InterfaceCounters>& out) override
    {
        ++reads;
        out = rows;
        return succeed;
    }

    QVector<InterfaceCounters> rows;
    bool succeed = true;
    int reads = 0;
};

// Notices as the desktop's notification service would receive them.
class FakeNotifications : public Notifications {
public:
    bool show(const Notice& notice) override
    {
        shown << notice;
        return available;
    }
    void finishSending(int) override { ++finishWaits; }
    // The texts of the notices, "title | text" with " (critical)" where it applies.
    QStringList texts() const
    {
        QStringList out;
        for (const Notice& n : shown)
            out << n.title + QLatin1String(" | ") + n.text
                    + (n.critical ? QLatin1String(" (critical)") : QLatin1String(""));
        return out;
    }

    bool available = true;
    QList<Notice> shown;
    // How often the end of the program waited for the notices to go out.
    int finishWaits = 0;
};

// Processes set by hand; end() ends one as the system would.
class FakeProcesses : public Processes {
public:
    QList<ProcessInfo> list() override { return running; }
    std::unique_ptr<ProcessWatch> watch(
        qint64 pid, quint64 startTime, QObject* context, std::function<void()> ended) override;
    // Takes `pid` off the list; its watches learn of it from the event loop.
    void end(qint64 pid);
    // Adds a process and returns it.
    ProcessInfo& add(qint64 pid, const QString& name, const QString& commandLine = QString());

    QList<ProcessInfo> running;
    // Watches made and not yet gone.
    int watching() const;

    struct Watched {
        qint64 pid = 0;
        bool ended = false;
        QPointer<QObject> context;
        std::function<void()> onEnd;
    };

private:
    QList<std::weak_ptr<Watched>> watches;
};

// An idle time set by hand; without a value no source tells it.
class FakeIdleTime : public IdleTime {
public:
    std::optional<qint64> idleMs() override
    {
        ++reads;
        return idle;
    }
    bool available(QString* why) override
    {
        if (!idle && why)
            *why = QStringLiteral("When the user is away: no idle time here.");
        return idle.has_value();
    }

    std::optional<qint64> idle = 0;
    int reads = 0;
};

// Installs a complete fake backend for the lifetime of the object.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    FakeClock clock;
    FakePowerSession power;
    FakeWakeTimer wake;
    FakeShell shell;
    FakePolicyValue shutdownTracker;
    FakeProcessorTimes processorTimes;
    FakeInterfaceTable interfaces;
    FakeNotifications notifications;
    FakeProcesses processes;
    FakeIdleTime idle;
    FakeTimeChanges timeChanges;

private:
    Services previous;
};

} // namespace platform::fake
