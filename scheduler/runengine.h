// The run from Start to the performed task, apart from any window: one engine that the window,
// the command line and the bus interface all drive by the same rules.
#pragma once

#include "platform/platform.h"
#include "scheduler/schedulerlogic.h"
#include "scheduler/tickclock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AudioEngine;
class CpuUsageMeter;
class NetworkUsageMeter;
class QTimer;

class RunEngine : public QObject {
    Q_OBJECT

public:
    enum class State {
        Idle,
        Running,
        Paused,
        // The task was performed and left a sound playing (Play Audio File, or the alarm after
        // a wake-up); Stop ends it.
        Finished,
        // The time is up and the task is under way: the system (or the sound library) has been
        // asked and has not answered yet. No run is on, and no new one starts until the answer
        // is in; Stop ends the wait, and the answer that comes later is dropped.
        Performing,
    };
    Q_ENUM(State)

    // Why a command was not carried out. None: it was.
    enum class Refusal {
        None,
        // The window is password-locked: Stop and Pause are refused, whoever asks.
        Locked,
        // The task is not offered on this machine (its capability probe said no).
        TaskNotOffered,
        // A value out of range: an unknown event or task, a negative length.
        BadValue,
        // Start while a run is on (Running or Paused), or while the last run's task is under
        // way (Performing).
        Busy,
        // Pause or Resume with no run in the state they need.
        NotActive,
        // Pause of a Time of day run, which is due at its clock time whatever happens.
        NotPausable,
        // A Time of day run for a day and time already gone: taken as due, it would perform the
        // task at once.
        TimePassed,
        // Known at Start to fail at the task's time, so that nobody waits for it: Execute File
        // without a file, with a file that is not there, or one that can neither run nor be
        // opened; a session end the system does not allow now.
        NoFile,
        FileMissing,
        FileUnusable,
        SystemRefuses,
        // When a program ends: no such program runs (any more), so it would never end; or the
        // machine cannot wait for one.
        ProgramGone,
        EventNotOffered,
    };
    Q_ENUM(Refusal)

    // Who asks: each front end hears every refusal, and says those of its own callers its own
    // way as well (a box in the window, standard error, a bus error).
    enum class Caller {
        // A click in the window, with someone there to see the status line.
        Window,
        // "-auto" and the tray menu: the window's own, with the status line out of sight.
        Unattended,
        // The command line of this process.
        CommandLine,
        // The session bus or the Windows pipe, which carry the command line of a second
        // Vesperon too.
        Bus,
    };
    Q_ENUM(Caller)

    enum class Command { Start, Replace, Stop, Pause, Resume };
    Q_ENUM(Command)

    // The levels of the Usage event; the bandwidth rises by itself when auto-scale is on.
    struct UsageLevels {
        bool cpuChecked = true;
        int cpuLevel = 10;
        bool netChecked = true;
        int netLevel = 10;
        // Megabits per second.
        double bandwidth = 1.0;
        bool autoScale = false;
    };

    // What the task needs besides its kind.
    struct TaskDetails {
        // Execute File: the file, optionally followed by a space and its parameters.
        QString executeLine;
        // Execute File given with its file and arguments apart (the command line, the bus):
        // no split has to guess where the name ends, and each argument reaches the program as
        // it was given; used when the file is set.
        QString executeFile;
        QStringList executeArguments;
        // Play Audio File and the alarm after a wake-up: a file, or "default" for the built-in
        // alarm.
        QString audioFile = QStringLiteral("default");
        // A file not there at Start or at the task's time gives way to the built-in alarm, which
        // the status then names, instead of refusing the run: the window's own choice, which may
        // lie on a drive not mounted yet.
        bool audioFallback = false;
        // Sleep and Hibernate: wake the machine at `wakeTime`, and play the alarm after resuming.
        bool wakeUp = false;
        QTime wakeTime;
        bool alarmAfterWake = false;
    };

    // The program a When a program ends run waits for: one process (its number, and when it
    // started where known), or every process of the user with a name.
    struct ProgramTarget {
        qint64 pid = 0;
        quint64 startTime = 0;
        QString name;
    };

    // One run as a caller asks for it.
    struct Run {
        int event = scheduler::EasyCounter;
        int task = scheduler::Shutdown;
        // Easy and Full Counter: the length; Usage: the idle time. Whole seconds.
        qint64 seconds = 0;
        // Time of day: the wall-clock moment the task is due. When invalid, the next `timeOfDay`
        // within 24 hours is taken (the current second is due at once).
        QDateTime deadline;
        QTime timeOfDay;
        TaskDetails details;
        UsageLevels usage;
        ProgramTarget program;
    };

    // The session end a performed task asked for, sent once the program has gone down.
    struct PendingSessionEnd {
        platform::SessionEnd what;
        bool force;
        // The system has taken the request already (see PowerSession::endsSessionWhileOpen);
        // nothing is left to send once the program has gone down.
        bool requested = false;
    };

    explicit RunEngine(QObject* parent = nullptr);
    ~RunEngine() override;

    // --- commands; every caller gets the same answers -------------------------------------
    // Every refusal is also told by commandRefused(), to every front end.
    // A fresh run. Refused while a run is on, for a task not offered, or for a bad value; from
    // Finished the sound is stopped first.
    Refusal start(const Run& run, Caller caller = Caller::Window);
    // The new run in the place of the one that is on, in one step: the old one ends only when
    // the new one can start, and is refused, as Stop is, while locked. Starts as start() does
    // when no run is on.
    Refusal replace(const Run& run, Caller caller = Caller::Window);
    // Resumes a paused run with its remaining time and its warnings as they were.
    Refusal resume(Caller caller = Caller::Window);
    Refusal pause(Caller caller = Caller::Window);
    // Ends the run, or the sound after it, or the wait for the task's answer; refused while
    // locked, and when there is nothing to end.
    Refusal stop(Caller caller = Caller::Window);
    // Ends the run without asking the lock: after a task, and when the program goes down.
    void forceStop();

    // The password lock of the front end. A session-ending task clears it.
    void setLocked(bool locked);
    bool isLocked() const { return locked; }

    // The tasks offered on this machine, probed anew; start() refuses any other. Probed on the
    // first start when nobody asked before.
    QList<scheduler::TaskKind> refreshOfferedTasks();
    bool isOffered(int task) const;
    // Why each task the last probe took from the list is missing, one line each, for the task
    // list's tool tip and the Info dialog; empty when every task is offered.
    QStringList unofferedTaskNotes() const;

    // The text a refusal is shown with, for `task`; `why` is the system's reason for a
    // SystemRefuses, where it gave one.
    static QString refusalText(Refusal refusal, int task, const platform::Failure& why = {});
    // The same for a start of `run`, naming its file where the refusal is about the file.
    static QString refusalText(Refusal refusal, const Run& run, const platform::Failure& why = {});
    // The task's name as the lists show it.
    static QString taskName(int task);
    // What the last refused command was refused with, in words: what was refused and why.
    // Composed anew in the language of the moment.
    QString lastRefusalText() const { return lastRefusal ? lastRefusal() : QString(); }
    std::function<QString()> lastRefusalComposer() const { return lastRefusal; }
    // The text of a task the system refused when it was due, with the reason where one is
    // known.
    static QString refusedText(int task, const platform::Failure& why = {});

    // --- what the front ends tell the engine ----------------------------------------------
    // The event the front end shows while no run is on: in the Usage event the meters are
    // sampled (usageSampled) also before Start.
    void setShownEvent(int event);
    // Levels for the meters before Start, and for the running Usage run when it is one.
    void setUsageLevels(const UsageLevels& levels);
    // The levels the front end shows, for a run from outside that names none.
    const UsageLevels& usageLevels() const { return shownLevels; }
    // Asked whenever the next wake-up is planned: whether anyone shows the remaining seconds (a
    // visible window or notice, a tool tip). Without one, nobody does.
    void setSecondsWatched(std::function<bool()> watched);
    // The same for a view of the time left to the minute (a tool tip), which shows the seconds
    // in the last minute only.
    void setMinutesWatched(std::function<bool()> watched);
    // Called when a session-ending task is due, after the lock was cleared and
    // pendingSessionEnd() set: ends the program and returns true, or returns false when it
    // cannot go down (the request is then dropped). Without one the request goes out at once.
    void setSessionEnder(std::function<bool()> ender);
    // Puts everything the program keeps on disk, for a session end requested while it runs;
    // by default the settings store alone is written.
    void setSettingsSaver(std::function<void()> saver);

    // --- what the engine tells --------------------------------------------------------------
    State state() const { return runState; }
    bool isRunning() const { return runState == State::Running || runState == State::Paused; }
    bool isPaused() const { return runState == State::Paused; }
    // The run asked for by the last start().
    const Run& run() const { return current; }
    // The identity of that run: every start gives a new one, and an answer that comes late
    // names the run that asked for it.
    quint64 runId() const { return runSerial; }
    // The run of the last start() that was refused.
    const Run& refusedRun() const { return refused; }
    // Why the system would not take that run's task, when it said (SystemRefuses).
    const platform::Failure& refusedWhy() const { return refusedReason; }
    // As of now, also between the wake-ups, which may be far apart while nobody watches.
    qint64 remainingMs() const;
    qint64 totalMs() const { return total; }
    // When the task is due on the wall clock: exact for Time of day, reckoned from the time
    // left for the counters (invalid while idle).
    QDateTime deadline() const;
    bool hasWarned() const { return warned; }
    // The machine slept through the deadline: the run gives its warning minute after the
    // wake-up, and the task is overdue.
    bool isOverdue() const { return overdue; }
    // The status line's text, composed anew in the language of the moment: after a language
    // change it says what it said, in the new language.
    QString statusText() const { return statusCompose ? statusCompose() : status; }
    std::optional<PendingSessionEnd> pendingSessionEnd() const { return sessionEnd; }

    AudioEngine* audio() const { return sound.get(); }
    // Hands the sound binding over, to be shut down later, and goes on without sound. Shutting
    // the library down may take a few hundred milliseconds, which a session end need not wait
    // for.
    std::unique_ptr<AudioEngine> releaseSound();
    // The Usage event's regular tick, which samples the meters; and the single shot that
    // wakes a counter or Time of day run for its next shown change, its warnings and its
    // deadline.
    const QTimer* ticker() const { return tickTimer; }
    const QTimer* lastTicker() const { return wakeTimer; }
    // After a task's sound played once, the watch that ends the run with the sound.
    const QTimer* soundEndTicker() const { return soundEndWatch; }
    // The longest a running countdown sleeps where the system tells of resumes and clock
    // changes (platform::TimeChanges), and where it does not: such a change is then seen
    // within the shorter wait.
    static constexpr qint64 kLongestWaitMs = 3600000;
    static constexpr qint64 kLongestBlindWaitMs = 1000;

    // The built-in alarm or the chosen file, as at the end of a run; `file` as in TaskDetails.
    void playAlarm(const QString& file);
    void stopSound();

    // Why a sound could not be played.
    enum class SoundFailure { None, FileMissing, NotPlayable, NoOutput, NoAnswer };
    // The status of a Play Audio File task refused for `why`, naming `file` where it matters.
    static QString soundFailureText(SoundFailure why, const QString& file);

    // Whether this machine can wait for a program to end; why not, when it cannot.
    static bool programExitOffered();
    static QString programExitUnofferedNote();
    // What a When a program ends run waits for, as the status line names it.
    static QString programText(const ProgramTarget& program);
    // Whether the desktop tells how long the user has been away; why not, when it does not.
    static bool userAwayOffered(QString* why = nullptr);

public slots:
    // One evaluation: counts down, issues the warnings, performs the task at time-up. Driven
    // by the engine's own timers; tests call it after moving the fake clock.
    void tick();
    // Shows the time left as it is now, for a front end that has just come into sight.
    void refresh();

signals:
    void stateChanged(RunEngine::State state);
    // Whenever the status line's text changes: the time left, "Usage higher than
    // threshold..", "Task performed..", a refusal, "Task has been stopped..".
    void statusChanged(const QString& text);
    // The time left as the status line shows it, when that text changes.
    void remainingTextChanged(const QString& text);
    // Every evaluation that counted time; for the notice window's seconds.
    void remainingChanged(qint64 remainingMs);
    void progressChanged(int percent);
    // The last-minute warnings are due (once per run; the sound is the engine's own).
    void warningIssued(qint64 remainingMs);
    // Start of a Sleep or Hibernate run with a wake-up the machine cannot set.
    void wakeTimerUnavailable(const QString& text);
    // Right before the task is performed (the window takes its screenshot here).
    void taskStarting(int task);
    void taskPerformed(int task);
    // The system refused the task; also when the answer comes after the run ended, or when a
    // newer run is on: `run` is the runId() of the run whose task it was.
    void taskRefused(int task, const QString& message, quint64 run);
    // A command was refused: `text` says what and why, as lastRefusalText() does.
    void commandRefused(RunEngine::Caller caller, RunEngine::Command command,
        RunEngine::Refusal refusal, const QString& text);
    // A run started by the answers the system gave before its Start is refused by those it gave
    // for it, right after: `message` says it as a refused Start does. taskRefused follows, and
    // the run ends.
    void startRefused(int task, const QString& message);
    void lockedChanged(bool locked);
    // The Usage meters, on each sample.
    void usageSampled(int cpuPercent, int netPercent);
    // Auto-scale raised the bandwidth (Mbit/s).
    void bandwidthRaised(double bandwidth);

private:
    // The file Execute File runs, and the parameter text of the window's line: the whole text
    // when it names a file, else split. For a file given apart, its arguments go on as a list.
    static scheduler::ExecuteCommand executeCommand(const TaskDetails& details);
    // A refusal that the task would meet at its time, where it can be known at Start.
    Refusal foreseenFailure(const Run& run);
    // The system's last answer about the request a run of `task` ends in; null for a task that
    // asks the system for nothing, or before any answer came.
    const platform::SessionAnswer* sessionAnswer(int task) const;
    // Asks the system about every request a run may end in, and returns at once.
    void askSession();
    void sessionAnswered(const platform::SessionChecks& answers);
    // What would refuse `run` whatever the state: its values, the task's offer, what is sure
    // to fail at its time.
    Refusal checkRun(const Run& run);
    Refusal startRun(const Run& run);
    // Remembers the words for `refusal` of `command` and tells every front end; returns it.
    Refusal refuse(Caller caller, Command command, Refusal refusal);
    // What a command refused for the state or the lock says, naming the run that is on.
    std::function<QString()> commandRefusalText(Command command, Refusal refusal) const;
    void setState(State next);
    // Every status is kept as the way to say it, so that it can be said again in another
    // language.
    void setStatus(std::function<QString()> compose);
    void setProgress(int percent);
    // Back to Idle, the status saying how the run ended.
    void endRun(std::function<QString()> status);
    void endRunWhenSoundEnds();
    // Performs the task and, once it is done, ends the run; a Sleep or Hibernate with a
    // wake-up may first wait for its alarm to be set.
    void performTask();
    // Starts the alarm for the task: false, with soundFailure set, when it cannot even be asked
    // for; a file missing with `fallBack` plays the built-in alarm instead (alarmFellBack).
    bool startAlarm(const QString& file, bool fallBack);
    // What the status of a task performed or refused says.
    std::function<QString()> performedStatus() const;
    std::function<QString()> refusedStatus() const;
    void completeTask(bool taskPlays);
    void suspendAndFinish(int kind, bool force, bool armed);
    void reportTaskFailure(int task, const platform::Failure& why = {});
    void finishAfterTask();
    bool playEmbeddedSound(const QString& resource, bool loop);
    float bandwidthMegabytesPerSecond() const;
    int evaluatedEvent() const;
    void updateTickTimer();
    // Arms the wake-up for the earliest moment something shown or done changes.
    void scheduleNextWake();
    // When a program ends: begins to watch the run's program, into `into`; false when none
    // runs.
    bool watchProgram(
        const ProgramTarget& program, std::vector<std::unique_ptr<platform::ProcessWatch>>* into);
    // Whether every watched process has ended; the warning minute counts from the first time
    // this is true.
    bool programHasEnded();

    std::unique_ptr<CpuUsageMeter> cpuMeter;
    std::unique_ptr<NetworkUsageMeter> netMeter;
    std::unique_ptr<AudioEngine> sound;
    TickClock tickClock;
    QTimer* tickTimer = nullptr;
    QTimer* wakeTimer = nullptr;
    // While the task's own sound plays once through, whether it has ended: the run is then
    // over, as it is for any other task once done.
    QTimer* soundEndWatch = nullptr;
    // While the task's sound is being started: its verdict waits for the start.
    QTimer* soundStartWatch = nullptr;
    bool alarmLoops = false;
    // The alarm's file as the task asked for it, and whether the built-in alarm stood in.
    QString alarmFile;
    bool alarmFellBack = false;
    SoundFailure soundFailure = SoundFailure::None;

    State runState = State::Idle;
    Run current;
    Run refused;
    platform::Failure refusedReason;
    UsageLevels shownLevels;
    int shownEvent = scheduler::EasyCounter;
    qint64 remaining = 0;
    qint64 total = 0;
    // The Usage event's meters have sampled on every tick since the last sample: the next one
    // covers a tick's interval, not a gap.
    bool sampling = false;
    // The processor load of the last sample, when it followed another without a break.
    std::optional<int> regularCpuLoad;
    // Whether the run's last sample found the machine idle.
    bool lastSampleIdle = false;
    bool warned = false;
    bool locked = false;
    std::function<bool()> secondsWatched;
    std::function<bool()> minutesWatched;
    // The run is in the warning minute it was given after a sleep through its deadline.
    bool overdue = false;
    // The clock's time asleep at the last evaluation.
    qint64 sleptBefore = 0;
    // Whether the desktop's sleep on idle is being held back for the run, and the reason it
    // was given.
    QString idleHold;
    void holdIdleSleep(bool hold);
    // The resume and clock changes the system tells of; watched from the first Start on.
    void watchTimeChanges();
    // When a Time of day run is due; invalid for the counters, which count elapsed time.
    QDateTime timeOfDayDeadline;
    QString status;
    std::function<QString()> statusCompose;
    QString remainingText;
    int percent = -1;
    // Set while a task runs; a suspend waits in a local event loop, and the tick must not act
    // on the run a second time meanwhile.
    bool performingTask = false;
    QString taskFailure;
    platform::Failure taskFailureWhy;
    std::optional<PendingSessionEnd> sessionEnd;
    std::function<bool()> sessionEnder;
    std::function<void()> settingsSaver;
    std::function<QString()> lastRefusal;
    // Whether the machine is being kept awake for the sound the task plays.
    bool keptAwake = false;
    void keepAwake(bool awake);
    std::optional<QList<scheduler::TaskKind>> offered;
    // The system's last answers about the requests a run may end in, and whether it is being
    // asked again.
    std::optional<platform::SessionChecks> sessionChecks;
    bool sessionAsked = false;
    // Counts the runs started. A run started before the answers to its Start came in is held
    // against them when they come; a Sleep or Hibernate waiting for its alarm goes on only
    // while its run is the one that asked.
    quint64 runSerial = 0;
    quint64 runAwaitingAnswers = 0;
    quint64 sleepArming = 0;
    // When a program ends: the processes waited for, and whether the last of them has ended.
    std::vector<std::unique_ptr<platform::ProcessWatch>> programWatches;
    bool programEnded = false;
    // When the user is away: the counting clock at Start or Resume; input before it counts
    // for nothing.
    qint64 awayCountedFrom = 0;
};
