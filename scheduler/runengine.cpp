// The run engine: run states, the tick's decisions, the warnings and performing the task.
#include "scheduler/runengine.h"

#include "audio/audioengine.h"
#include "audio/audiotext.h"
#include "monitors/cpuusagemeter.h"
#include "monitors/networkusagemeter.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QResource>
#include <QTimer>
#include <QUrl>

#include <utility>

// The texts are the main window's: they were shown by it long before the run had an engine of
// its own, and the catalogues know them there.

namespace {

const char* const kAlarmSound = ":/Vesperon/sounds/alarm_clock.mp3";
const char* const kWarningSound = ":/Vesperon/sounds/warning.mp3";

constexpr int kTickMs = 100;
// The Usage event's meters: the idle time counts in seconds, and the bars show whole percent of
// a load that the eye follows at about this pace.
constexpr int kUsageSampleMs = 1000;

// What follows a program's end: the warning minute, inside the last minute from its first
// moment so that the warnings come with the end itself.
constexpr qint64 kProgramEndWarningMs = 59999;

// The old fixed 100 ms tick, for the idle benchmark's control run only.
bool controlTick()
{
    static const bool on = qEnvironmentVariableIntValue("VESPERON_CONTROL_TICK") == 1;
    return on;
}

bool knownEvent(int event)
{
    return event >= scheduler::EasyCounter && event <= scheduler::UserAway;
}

bool knownTask(int task)
{
    return task >= scheduler::Restart && task <= scheduler::ExecuteFile;
}

} // namespace

RunEngine::RunEngine(QObject* parent)
    : QObject(parent)
    , cpuMeter(std::make_unique<CpuUsageMeter>(
          platform::services().processorTimes, platform::services().clock))
    , netMeter(std::make_unique<NetworkUsageMeter>(
          platform::services().interfaces, platform::services().clock))
    , sound(std::make_unique<AudioEngine>())
{
    // Started and stopped by updateTickTimer() as the Usage event needs it.
    tickTimer = new QTimer(this);
    tickTimer->setInterval(kTickMs);
    connect(tickTimer, &QTimer::timeout, this, &RunEngine::tick);
    // Precise: it lands the texts on their second and the task on its deadline; a coarse
    // timer may come early and then wake once more for nothing.
    wakeTimer = new QTimer(this);
    wakeTimer->setSingleShot(true);
    wakeTimer->setTimerType(Qt::PreciseTimer);
    connect(wakeTimer, &QTimer::timeout, this, &RunEngine::tick);
    soundEndWatch = new QTimer(this);
    soundEndWatch->setInterval(1000);
    soundEndWatch->setTimerType(Qt::VeryCoarseTimer);
    connect(soundEndWatch, &QTimer::timeout, this, &RunEngine::endRunWhenSoundEnds);
    // The library gives a sound a few seconds to start; the answer is asked for meanwhile.
    soundStartWatch = new QTimer(this);
    soundStartWatch->setInterval(100);
    connect(soundStartWatch, &QTimer::timeout, this, [this] {
        if (runState != State::Performing || sound->startState() != AudioEngine::Start::Starting) {
            soundStartWatch->stop();
            if (runState == State::Performing)
                finishAfterTask();
        }
    });
}

// The sound library ends whatever still plays when it is shut down with the binding.
RunEngine::~RunEngine() = default;

QString RunEngine::taskName(int task)
{
    switch (task) {
    case scheduler::Restart:
        return QCoreApplication::translate("MainDialog", "Restart");
    case scheduler::Shutdown:
        return QCoreApplication::translate("MainDialog", "Shutdown");
    case scheduler::Sleep:
        return QCoreApplication::translate("MainDialog", "Sleep");
    case scheduler::Hibernate:
        return QCoreApplication::translate("MainDialog", "Hibernate");
    case scheduler::LockComputer:
        return QCoreApplication::translate("MainDialog", "Lock Computer");
    case scheduler::LogOff:
        return QCoreApplication::translate("MainDialog", "Log Off");
    case scheduler::ExecuteFile:
        return QCoreApplication::translate("MainDialog", "Execute File");
    case scheduler::PlayAudioFile:
        return QCoreApplication::translate("MainDialog", "Play Audio File");
    default:
        return QString::number(task);
    }
}

namespace {
QString failureText(const platform::Failure& why);
} // namespace

QString RunEngine::refusalText(Refusal refusal, int task, const platform::Failure& why)
{
    switch (refusal) {
    case Refusal::None:
        return QString();
    case Refusal::Locked:
        return QCoreApplication::translate("MainDialog",
            "Vesperon has been locked. To get full access to the program, "
            "press the <b>Unlock</b>-Button in the toolbar and enter the "
            "correct password.");
    case Refusal::TaskNotOffered:
        return QCoreApplication::translate(
            "MainDialog", "Not started: the task \"%1\" is not available on this machine.")
            .arg(taskName(task));
    case Refusal::SystemRefuses: {
        const QString reason = failureText(why);
        if (reason.isEmpty())
            return QCoreApplication::translate(
                "MainDialog", "Not started: the system does not allow the task \"%1\" now.")
                .arg(taskName(task));
        //: %1 is the task, %2 why the system does not allow it
        return QCoreApplication::translate(
            "MainDialog", "Not started: the system does not allow the task \"%1\" now (%2).")
            .arg(taskName(task), reason);
    }
    case Refusal::NoFile:
        return QCoreApplication::translate(
            "MainDialog", "Not started: no file is chosen for the task \"%1\".")
            .arg(taskName(task));
    case Refusal::TimePassed:
        return QCoreApplication::translate(
            "MainDialog", "Not started: the chosen day and time have already passed.");
    case Refusal::EventNotOffered:
        return programExitUnofferedNote();
    case Refusal::ProgramGone:
    case Refusal::FileMissing:
    case Refusal::FileUnusable:
    case Refusal::BadValue:
    case Refusal::Busy:
    case Refusal::NotActive:
    case Refusal::NotPausable:
        break;
    }
    // The window never offers these commands; callers from outside word them themselves.
    return QString();
}

QString RunEngine::refusalText(Refusal refusal, const Run& run, const platform::Failure& why)
{
    const QString file = run.task == scheduler::PlayAudioFile ? run.details.audioFile
                                                              : executeCommand(run.details).file;
    switch (refusal) {
    case Refusal::EventNotOffered:
        if (run.event == scheduler::UserAway) {
            QString why;
            userAwayOffered(&why);
            return why;
        }
        return programExitUnofferedNote();
    case Refusal::ProgramGone:
        if (run.program.pid > 0)
            return QCoreApplication::translate(
                "MainDialog", "Not started: no program with the process number %1 is running.")
                .arg(run.program.pid);
        if (run.program.name.isEmpty())
            return QCoreApplication::translate(
                "MainDialog", "Not started: no program is chosen to wait for.");
        return QCoreApplication::translate(
            "MainDialog", "Not started: no program of yours named \"%1\" is running.")
            .arg(run.program.name);
    case Refusal::FileMissing:
        return QCoreApplication::translate(
            "MainDialog", "Not started: the file \"%1\" does not exist.")
            .arg(file);
    case Refusal::FileUnusable:
        if (run.task == scheduler::PlayAudioFile)
            return QCoreApplication::translate(
                "MainDialog", "Not started: the file \"%1\" is not a sound Vesperon can play.")
                .arg(file);
        return QCoreApplication::translate(
            "MainDialog", "Not started: the file \"%1\" can neither be run nor opened.")
            .arg(file);
    default:
        return refusalText(refusal, run.task, why);
    }
}

scheduler::ExecuteCommand RunEngine::executeCommand(const TaskDetails& details)
{
    // A file given apart from its arguments is taken as it is.
    if (!details.executeFile.isEmpty())
        return scheduler::ExecuteCommand { details.executeFile, QString() };
    return scheduler::splitExecuteText(
        details.executeLine, [](const QString& path) { return QFileInfo::exists(path); });
}

const platform::SessionAnswer* RunEngine::sessionAnswer(int task) const
{
    if (!sessionChecks)
        return nullptr;
    switch (task) {
    case scheduler::Restart:
        return &sessionChecks->restart;
    case scheduler::Shutdown:
        return &sessionChecks->shutdown;
    case scheduler::LogOff:
        return &sessionChecks->logOff;
    case scheduler::LockComputer:
        return &sessionChecks->lock;
    case scheduler::Sleep:
        return &sessionChecks->suspend;
    case scheduler::Hibernate:
        return &sessionChecks->hibernate;
    default:
        return nullptr;
    }
}

RunEngine::Refusal RunEngine::foreseenFailure(const Run& run)
{
    switch (run.task) {
    case scheduler::ExecuteFile: {
        const scheduler::ExecuteCommand command = executeCommand(run.details);
        if (command.file.trimmed().isEmpty())
            return Refusal::NoFile;
        const QFileInfo info(command.file);
        if (!info.exists()) {
            // An address ("https://…") goes to the desktop's handler; only a file is looked for.
            const QUrl url(command.file, QUrl::StrictMode);
            if (url.isValid() && url.scheme().size() > 1 && !url.isLocalFile())
                return Refusal::None;
            return Refusal::FileMissing;
        }
        if (!info.isExecutable() && !info.isReadable())
            return Refusal::FileUnusable;
        return Refusal::None;
    }
    case scheduler::PlayAudioFile: {
        // The built-in alarm is always there; a chosen file may have gone since it was chosen.
        const QString& file = run.details.audioFile;
        if (file.isEmpty() || file == QLatin1String("default"))
            return Refusal::None;
        const QFileInfo info(file);
        if (!info.exists())
            return run.details.audioFallback ? Refusal::None : Refusal::FileMissing;
        if (!info.isFile() || !info.isReadable())
            return Refusal::FileUnusable;
        // The task would be silent. Without a library nothing can tell; the task then says why.
        if (sound->isBound() && !sound->probeFile(audio::soundFileName(file).constData()))
            return Refusal::FileUnusable;
        return Refusal::None;
    }
    default: {
        // The rules may have changed since the task list was filled. Only the system's no is a
        // refusal: an unanswered question, or none answered yet, lets the request be tried at
        // its time, and a refusal then is reported.
        const platform::SessionAnswer* answer = sessionAnswer(run.task);
        if (!answer || answer->can != platform::Capability::No)
            return Refusal::None;
        refusedReason = answer->why;
        return Refusal::SystemRefuses;
    }
    }
}

void RunEngine::askSession()
{
    // One question at a time: a slow service is not sent a new one with every Start.
    if (sessionAsked)
        return;
    sessionAsked = true;
    platform::services().power->checkSession(
        this, [this](const platform::SessionChecks& answers) { sessionAnswered(answers); });
}

void RunEngine::sessionAnswered(const platform::SessionChecks& answers)
{
    sessionAsked = false;
    sessionChecks = answers;
    const quint64 run = std::exchange(runAwaitingAnswers, 0);
    if (run == 0 || run != runSerial || !isRunning())
        return;
    const platform::SessionAnswer* answer = sessionAnswer(current.task);
    if (!answer || answer->can != platform::Capability::No)
        return;
    // Start went by the answers it had; the system now says no, and the run ends as a refused
    // Start would have, before anybody waits for it.
    const int task = current.task;
    const platform::Failure why = answer->why;
    refused = current;
    refusedReason = why;
    const auto compose = [task, why] { return refusalText(Refusal::SystemRefuses, task, why); };
    // Said before the run ends, so that whoever follows the run learns that it was refused,
    // not stopped.
    emit startRefused(task, compose());
    emit taskRefused(task, compose(), runSerial);
    endRun(compose);
}

QList<scheduler::TaskKind> RunEngine::refreshOfferedTasks()
{
    // An unanswered probe keeps its entry: a slow service is no reason to take a task away,
    // and a refusal at the time of the task is reported then.
    const platform::Capabilities can = platform::services().power->probeCapabilities();
    offered = scheduler::offeredTasks(can.shutdown != platform::Capability::No,
        can.suspend != platform::Capability::No, can.hibernate != platform::Capability::No);
    // The first Start then has answers of its own to go by.
    askSession();
    // A run whose task the machine no longer offers ends here, saying why, instead of going on
    // to a task that will be refused, or to one nobody chose.
    if ((runState == State::Running || runState == State::Paused) && !isOffered(current.task)) {
        const int task = current.task;
        const auto why = [task] {
            return QCoreApplication::translate(
                "MainDialog", "Stopped: the task \"%1\" is no longer available on this machine.")
                .arg(taskName(task));
        };
        forceStop();
        setStatus(why);
        emit taskRefused(task, why(), runSerial);
    }
    return *offered;
}

bool RunEngine::isOffered(int task) const
{
    if (!offered)
        return knownTask(task);
    for (scheduler::TaskKind kind : *offered)
        if (int(kind) == task)
            return true;
    return false;
}

QStringList RunEngine::unofferedTaskNotes() const
{
    QStringList notes;
    if (!isOffered(scheduler::Shutdown))
        notes << QCoreApplication::translate(
            "MainDialog", "Shutdown: this machine cannot shut down");
    if (!isOffered(scheduler::Sleep))
        notes << QCoreApplication::translate("MainDialog", "Sleep: this machine cannot suspend");
    if (!isOffered(scheduler::Hibernate))
        notes << QCoreApplication::translate(
            "MainDialog", "Hibernate: this machine cannot hibernate");
    return notes;
}

// --- commands -----------------------------------------------------------------------------

RunEngine::Refusal RunEngine::start(const Run& run, Caller caller)
{
    refusedReason = {};
    if (isRunning() || runState == State::Performing) {
        refused = run;
        return refuse(caller, Command::Start, Refusal::Busy);
    }
    const Refusal refusal = startRun(run);
    if (refusal != Refusal::None) {
        refused = run;
        return refuse(caller, Command::Start, refusal);
    }
    return Refusal::None;
}

RunEngine::Refusal RunEngine::replace(const Run& run, Caller caller)
{
    refusedReason = {};
    if (!isRunning() && runState != State::Performing) {
        const Refusal refusal = startRun(run);
        if (refusal != Refusal::None) {
            refused = run;
            return refuse(caller, Command::Replace, refusal);
        }
        return Refusal::None;
    }
    if (locked)
        return refuse(caller, Command::Replace, Refusal::Locked);
    // The run that is on goes only for one that can start: what would refuse the new run is
    // found before the old one ends.
    if (const Refusal refusal = checkRun(run); refusal != Refusal::None) {
        refused = run;
        return refuse(caller, Command::Replace, refusal);
    }
    const int replacedTask = current.task;
    endRun([replacedTask] {
        return QCoreApplication::translate("RunEngine", "The run of the task \"%1\" was replaced.")
            .arg(taskName(replacedTask));
    });
    const Refusal refusal = startRun(run);
    if (refusal != Refusal::None) {
        refused = run;
        return refuse(caller, Command::Replace, refusal);
    }
    return Refusal::None;
}

RunEngine::Refusal RunEngine::refuse(Caller caller, Command command, Refusal refusal)
{
    lastRefusal = commandRefusalText(command, refusal);
    emit commandRefused(caller, command, refusal, lastRefusal());
    return refusal;
}

namespace {

// When a run is due, as a person reads it: the time today, the date as well on another day.
QString dueText(const QDateTime& due)
{
    if (due.date() == platform::services().clock->now().date())
        return due.time().toString(QStringLiteral("HH:mm"));
    return due.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

std::function<QString()> RunEngine::commandRefusalText(Command command, Refusal refusal) const
{
    const int task = current.task;
    switch (refusal) {
    case Refusal::Busy: {
        if (runState == State::Performing)
            return [task] {
                return QCoreApplication::translate("RunEngine",
                    "Not started: the task \"%1\" of the last run is under way, and Vesperon "
                    "waits for its answer. Use --cancel to stop waiting.")
                    .arg(taskName(task));
            };
        if (runState == State::Paused)
            return [task, left = scheduler::remainingTimeText(remaining)] {
                //: %1 is the task, %2 the time left
                return QCoreApplication::translate("RunEngine",
                    "A run is on: %1, paused with %2 left. Use --cancel first, or --replace.")
                    .arg(taskName(task), left);
            };
        if (current.event == scheduler::UsageCpuNetwork)
            return [task] {
                return QCoreApplication::translate("RunEngine",
                    "A run is on: %1 once the machine is idle. Use --cancel first, or --replace.")
                    .arg(taskName(task));
            };
        return [task, due = dueText(deadline())] {
            //: %1 is the task, %2 when it is due
            return QCoreApplication::translate(
                "RunEngine", "A run is on: %1 at %2. Use --cancel first, or --replace.")
                .arg(taskName(task), due);
        };
    }
    case Refusal::Locked:
        switch (command) {
        case Command::Stop:
            return [] {
                return QCoreApplication::translate(
                    "RunEngine", "Not stopped: Vesperon is locked. Unlock its window first.");
            };
        case Command::Pause:
            return [] {
                return QCoreApplication::translate(
                    "RunEngine", "Not paused: Vesperon is locked. Unlock its window first.");
            };
        default:
            return [] {
                return QCoreApplication::translate(
                    "RunEngine", "Not replaced: Vesperon is locked. Unlock its window first.");
            };
        }
    case Refusal::NotActive:
        if (command == Command::Stop)
            return [] {
                return QCoreApplication::translate("RunEngine", "Nothing to stop: no run is on.");
            };
        if (command == Command::Resume)
            return [] {
                return QCoreApplication::translate(
                    "RunEngine", "Nothing to resume: no run is paused.");
            };
        if (runState == State::Paused)
            return [] {
                return QCoreApplication::translate(
                    "RunEngine", "Nothing to pause: the run is paused already.");
            };
        return [] {
            return QCoreApplication::translate(
                "RunEngine", "Nothing to pause: no run is counting down.");
        };
    case Refusal::NotPausable:
        return [task, due = dueText(deadline())] {
            //: %1 is the task, %2 its clock time
            return QCoreApplication::translate(
                "RunEngine", "Not paused: a run to a clock time cannot be paused; %1 is due at %2.")
                .arg(taskName(task), due);
        };
    case Refusal::BadValue:
        return [] {
            return QCoreApplication::translate(
                "RunEngine", "Not started: the run's event, task or length cannot be used.");
        };
    default:
        return [refusal, run = refused, why = refusedReason] {
            return refusalText(refusal, run, why);
        };
    }
}

RunEngine::Refusal RunEngine::checkRun(const Run& run)
{
    if (!knownEvent(run.event) || !knownTask(run.task) || run.seconds < 0)
        return Refusal::BadValue;
    if (run.event == scheduler::TimeOfDay && run.deadline.isValid()) {
        // The current second is still due, as a clock time equal to it is.
        const QDateTime now = platform::services().clock->now();
        if (run.deadline < now.addMSecs(-now.time().msec()))
            return Refusal::TimePassed;
    }
    if (!offered)
        refreshOfferedTasks();
    if (!isOffered(run.task))
        return Refusal::TaskNotOffered;
    // Asked anew for every Start, without waiting: a backend that answers at once decides this
    // Start; one that answers later, the next one, and this run is held against its answers
    // when they come.
    askSession();
    // What is sure to fail is said now, while someone is there to read it, not at the end of
    // the wait.
    if (const Refusal failure = foreseenFailure(run); failure != Refusal::None)
        return failure;
    if (run.event == scheduler::ProgramExit) {
        if (!programExitOffered())
            return Refusal::EventNotOffered;
        // A program already gone would never end: nobody should wait for it.
        std::vector<std::unique_ptr<platform::ProcessWatch>> probe;
        if (!watchProgram(run.program, &probe))
            return Refusal::ProgramGone;
    }
    if (run.event == scheduler::UserAway && !userAwayOffered())
        return Refusal::EventNotOffered;
    return Refusal::None;
}

RunEngine::Refusal RunEngine::startRun(const Run& run)
{
    if (const Refusal refusal = checkRun(run); refusal != Refusal::None)
        return refusal;
    programWatches.clear();
    if (run.event == scheduler::ProgramExit && !watchProgram(run.program, &programWatches))
        return Refusal::ProgramGone;
    if (runState == State::Finished) {
        soundStartWatch->stop();
        stopSound();
        keepAwake(false);
    }

    current = run;
    programEnded = false;
    awayCountedFrom = platform::services().clock->elapsedMs();
    if (current.event == scheduler::ProgramExit && current.program.pid > 0
        && current.program.name.isEmpty() && !programWatches.empty())
        current.program.name = programWatches.front()->name();
    ++runSerial;
    runAwaitingAnswers = sessionAsked ? runSerial : 0;
    if (current.event == scheduler::UsageCpuNetwork) {
        shownLevels = current.usage;
        // The time from Start counts only where the sample before it already found the
        // machine idle by this run's levels.
        const UsageLevels& levels = current.usage;
        lastSampleIdle = regularCpuLoad
            && scheduler::usageState(levels.cpuChecked, *regularCpuLoad, levels.cpuLevel,
                   levels.netChecked, netMeter->usage(bandwidthMegabytesPerSecond()),
                   levels.netLevel, netMeter->known())
                == scheduler::UsageState::Idle;
    }
    const QDateTime now = platform::services().clock->now();
    timeOfDayDeadline = QDateTime();
    if (current.event == scheduler::TimeOfDay)
        timeOfDayDeadline = current.deadline.isValid()
            ? current.deadline
            : scheduler::timeOfDayDeadline(current.timeOfDay, now);
    // A program's end is followed by the warning minute, and then the task.
    const qint64 length = timeOfDayDeadline.isValid()
        ? scheduler::msecsUntil(now, timeOfDayDeadline)
        : current.event == scheduler::ProgramExit ? kProgramEndWarningMs
                                                  : current.seconds * 1000;
    remaining = length;
    total = length;
    warned = false;
    overdue = false;
    sleptBefore = platform::services().clock->sleptMs();
    // The first text of a run is shown even if the last run ended on the same one.
    remainingText.clear();
    taskFailure.clear();
    setState(State::Running);

    if ((current.task == scheduler::Sleep || current.task == scheduler::Hibernate)
        && current.details.wakeUp && !platform::services().wake->canArm()) {
        // Nobody should rely on an alarm that will not ring.
        const auto compose = [] {
            return QCoreApplication::translate("MainDialog",
                "The wake-up timer cannot be set on this machine: it will not wake up by itself.");
        };
        setStatus(compose);
        emit wakeTimerUnavailable(compose());
    }
    tickClock.start();
    watchTimeChanges();
    scheduleNextWake();
    // Says at once what is waited for, or starts the warning minute for a program that has
    // ended meanwhile.
    if (current.event == scheduler::ProgramExit)
        tick();
    return Refusal::None;
}

void RunEngine::watchTimeChanges()
{
    platform::TimeChanges* changes = platform::services().timeChanges;
    if (!changes)
        return;
    changes->watch(this, [this] {
        // Seen at once instead of when the wait for the next shown change ends, which may be
        // a long way off, or, after a sleep, later by the time slept.
        if (runState == State::Running && !performingTask
            && current.event != scheduler::UsageCpuNetwork && current.event != scheduler::UserAway)
            tick();
    });
}

RunEngine::Refusal RunEngine::resume(Caller caller)
{
    if (runState != State::Paused)
        return refuse(caller, Command::Resume, Refusal::NotActive);
    setState(State::Running);
    // The paused time is not counted: the first tick counts from here, and in the Usage event
    // from the first sample that finds the machine idle.
    lastSampleIdle = false;
    awayCountedFrom = platform::services().clock->elapsedMs();
    tickClock.start();
    scheduleNextWake();
    // A program that ended during the pause is noticed now.
    if (current.event == scheduler::ProgramExit && !programEnded)
        tick();
    return Refusal::None;
}

RunEngine::Refusal RunEngine::pause(Caller caller)
{
    if (locked)
        return refuse(caller, Command::Pause, Refusal::Locked);
    if (runState != State::Running)
        return refuse(caller, Command::Pause, Refusal::NotActive);
    if (current.event == scheduler::TimeOfDay)
        return refuse(caller, Command::Pause, Refusal::NotPausable);
    wakeTimer->stop();
    // The time since the last wake-up, which may be long ago, was spent before the pause.
    remaining = remainingMs();
    setState(State::Paused);
    stopSound();
    return Refusal::None;
}

RunEngine::Refusal RunEngine::stop(Caller caller)
{
    if (locked)
        return refuse(caller, Command::Stop, Refusal::Locked);
    if (runState == State::Idle)
        return refuse(caller, Command::Stop, Refusal::NotActive);
    forceStop();
    return Refusal::None;
}

void RunEngine::forceStop()
{
    endRun([] { return QCoreApplication::translate("MainDialog", "Task has been stopped.."); });
}

void RunEngine::endRun(std::function<QString()> status)
{
    // A sleep still waiting for its alarm does not come any more, and an answer still to come
    // for this run's task finds another run, or none, and is only told.
    sleepArming = 0;
    performingTask = false;
    wakeTimer->stop();
    soundEndWatch->stop();
    soundStartWatch->stop();
    programWatches.clear();
    setStatus(std::move(status));
    setState(State::Idle);
    stopSound();
    keepAwake(false);
    // Said even when the bar already shows it, as a fresh start of the bar.
    percent = 0;
    emit progressChanged(0);
}

void RunEngine::setLocked(bool lock)
{
    if (locked == lock)
        return;
    locked = lock;
    emit lockedChanged(locked);
}

void RunEngine::setShownEvent(int event)
{
    shownEvent = event;
    updateTickTimer();
}

void RunEngine::setUsageLevels(const UsageLevels& levels)
{
    shownLevels = levels;
    if (isRunning() && current.event == scheduler::UsageCpuNetwork)
        current.usage = levels;
}

void RunEngine::setSecondsWatched(std::function<bool()> watched)
{
    secondsWatched = std::move(watched);
}

void RunEngine::setMinutesWatched(std::function<bool()> watched)
{
    minutesWatched = std::move(watched);
}

void RunEngine::holdIdleSleep(bool hold)
{
    QString why;
    if (hold) {
        //: The reason the desktop shows for not sleeping when idle: %1 is the task, %2 its time
        why = QCoreApplication::translate("MainDialog", "%1 at %2")
                  .arg(
                      taskName(current.task), QLocale().toString(deadline(), QLocale::ShortFormat));
    }
    if (why == idleHold)
        return;
    idleHold = why;
    platform::services().power->holdIdleSleep(why);
}

void RunEngine::setSessionEnder(std::function<bool()> ender)
{
    sessionEnder = std::move(ender);
}

void RunEngine::setSettingsSaver(std::function<void()> saver)
{
    settingsSaver = std::move(saver);
}

void RunEngine::keepAwake(bool awake)
{
    if (keptAwake == awake)
        return;
    keptAwake = awake;
    platform::services().power->keepAwake(awake);
}

qint64 RunEngine::remainingMs() const
{
    // The load and away events count by their samples, and a program's end is not foreseen.
    if (runState != State::Running || performingTask || current.event == scheduler::UsageCpuNetwork
        || current.event == scheduler::UserAway
        || (current.event == scheduler::ProgramExit && !programEnded))
        return remaining;
    if (timeOfDayDeadline.isValid())
        return scheduler::msecsUntil(platform::services().clock->now(), timeOfDayDeadline);
    return remaining - tickClock.elapsed();
}

QDateTime RunEngine::deadline() const
{
    if (!isRunning())
        return QDateTime();
    if (timeOfDayDeadline.isValid())
        return timeOfDayDeadline;
    // Nobody knows when the program will end.
    if (current.event == scheduler::ProgramExit && !programEnded)
        return QDateTime();
    return platform::services().clock->now().addMSecs(qMax<qint64>(0, remainingMs()));
}

// --- state and what it shows -----------------------------------------------------------------

void RunEngine::setState(State next)
{
    if (runState == next)
        return;
    runState = next;
    updateTickTimer();
    // A long run ("shut down in two hours", "when the download ends") must not be cut short by
    // the desktop's sleep on idle; a paused run holds on to it too, since it may go on.
    holdIdleSleep(isRunning());
    emit stateChanged(runState);
}

void RunEngine::setStatus(std::function<QString()> compose)
{
    const QString text = compose();
    statusCompose = std::move(compose);
    if (status == text)
        return;
    status = text;
    emit statusChanged(status);
}

namespace {

// The reason after a refused task's name; empty when none is known.
QString failureText(const platform::Failure& why)
{
    using Reason = platform::Failure::Reason;
    switch (why.reason) {
    case Reason::Unknown:
        break;
    // The system's own words, not translated: they are what a search or a bug report needs.
    case Reason::SystemMessage:
        return scheduler::briefMessage(why.text);
    case Reason::NotSupported:
        return QCoreApplication::translate("MainDialog", "this machine does not support it");
    case Reason::NotPermitted:
        return QCoreApplication::translate("MainDialog", "not permitted for this user");
    case Reason::NotAuthorised:
        return QCoreApplication::translate("MainDialog", "authorization was not granted");
    case Reason::NoAnswer:
        return QCoreApplication::translate("MainDialog", "no answer in time");
    case Reason::NoSession:
        return QCoreApplication::translate("MainDialog", "the system has no session for this user");
    case Reason::HeldBack:
        if (why.detail.trimmed().isEmpty())
            //: %1 is the name of another program, as it gives it
            return QCoreApplication::translate("MainDialog", "blocked by %1")
                .arg(scheduler::briefMessage(why.text, 60));
        //: %1 is the name of another program, %2 the reason it gives, both in its own words
        return QCoreApplication::translate("MainDialog", "blocked by %1: %2")
            .arg(scheduler::briefMessage(why.text, 60), scheduler::briefMessage(why.detail, 100));
    }
    return QString();
}

} // namespace

QString RunEngine::refusedText(int task, const platform::Failure& why)
{
    const QString reason = failureText(why);
    if (reason.isEmpty())
        return QCoreApplication::translate("MainDialog", "The system refused the task: %1")
            .arg(taskName(task));
    //: %1 is the task, %2 why the system refused it
    return QCoreApplication::translate("MainDialog", "The system refused the task: %1 (%2)")
        .arg(taskName(task), reason);
}

void RunEngine::setProgress(int value)
{
    if (percent == value)
        return;
    percent = value;
    emit progressChanged(percent);
}

int RunEngine::evaluatedEvent() const
{
    return isRunning() ? current.event : shownEvent;
}

float RunEngine::bandwidthMegabytesPerSecond() const
{
    const UsageLevels& levels = isRunning() ? current.usage : shownLevels;
    return float(levels.bandwidth * 0.125);
}

void RunEngine::updateTickTimer()
{
    // Only the Usage event samples on a tick, once a second, for its meters and its decision,
    // also before Start. Counters and Time of day wake for what changes (scheduleNextWake); a
    // paused run and an idle program have nothing to do. The idle benchmark's control keeps the
    // old 100 ms tick for every run.
    // While the user is away the desktop's idle time is read on the same tick.
    const bool usage = evaluatedEvent() == scheduler::UsageCpuNetwork
        || (runState == State::Running && current.event == scheduler::UserAway);
    const bool needed
        = runState != State::Paused && (usage || (controlTick() && runState == State::Running));
    const int interval = usage && !controlTick() ? kUsageSampleMs : kTickMs;
    // Set only when it changes: setting it restarts a running timer.
    if (tickTimer->interval() != interval)
        tickTimer->setInterval(interval);
    if (needed && !tickTimer->isActive())
        tickTimer->start();
    if (!needed) {
        tickTimer->stop();
        sampling = false;
        regularCpuLoad.reset();
    }
    if (runState != State::Running)
        wakeTimer->stop();
}

void RunEngine::scheduleNextWake()
{
    if (runState != State::Running) {
        wakeTimer->stop();
        return;
    }
    // The program's end wakes the engine itself.
    if (current.event == scheduler::ProgramExit && !programEnded) {
        wakeTimer->stop();
        return;
    }
    const qint64 left = remaining;
    // The Usage event's tick (and the control's) would overshoot the deadline by up to one
    // interval: the last wake is timed to fall on it.
    if (current.event == scheduler::UsageCpuNetwork || current.event == scheduler::UserAway
        || controlTick()) {
        if (left < tickTimer->interval())
            wakeTimer->start(int(qMax<qint64>(0, left)));
        else
            wakeTimer->stop();
        return;
    }
    // The deadline itself: a timer never fires before its time, and the time is measured
    // again when it fires, so the task never comes early. Where the system does not tell of a
    // resume or a clock change, the clocks are looked at every second.
    qint64 wait
        = qMin(left, platform::services().timeChanges ? kLongestWaitMs : kLongestBlindWaitMs);
    // The status line's seconds, where somebody sees them: the text changes when the time
    // left falls below its whole second. A tool tip shows them in the last minute, and the
    // minutes before.
    const bool seconds = secondsWatched && secondsWatched();
    const bool minutes = minutesWatched && minutesWatched();
    if (seconds || (minutes && left < 60000))
        wait = qMin(wait, left % 1000 + 1);
    else if (minutes)
        wait = qMin(wait, left % 60000 + 1);
    // The progress bar follows on these wake-ups: in a run of less than 100 s it steps by more
    // than one percent a second, which nobody needs woken for, and in a longer one it is at most
    // a second late. Hidden with the window, it is not woken for at all.
    // The last-minute warnings, and the notice window's end two seconds before the task.
    if (!warned && left >= 60000)
        wait = qMin(wait, left - 59999);
    if (warned && left >= 2000)
        wait = qMin(wait, left - 1999);
    wakeTimer->start(int(qMax<qint64>(0, wait)));
}

// --- the tick -----------------------------------------------------------------------------

void RunEngine::tick()
{
    if (runState == State::Paused || performingTask)
        return;

    qint64 elapsed = tickClock.restart();
    const int mode = evaluatedEvent();

    if (mode == scheduler::UsageCpuNetwork) {
        UsageLevels& levels = isRunning() ? current.usage : shownLevels;
        netMeter->sample();
        const double throughput = netMeter->megabitsPerSecond();
        if (levels.autoScale && throughput > levels.bandwidth) {
            // 0.1 Mbit/s for every 100 ms since the last sample, as far as the traffic needs.
            for (qint64 steps = qMax<qint64>(1, (elapsed + 50) / 100);
                 steps > 0 && throughput > levels.bandwidth; --steps)
                levels.bandwidth += 0.1;
            emit bandwidthRaised(levels.bandwidth);
        }
        const int cpu = cpuMeter->usage();
        emit usageSampled(cpu, netMeter->usage(bandwidthMegabytesPerSecond()));
        // The first sample after a break averages over the gap, or has nothing to compare
        // with: only one that follows another shows the load of its own interval.
        regularCpuLoad = sampling ? std::optional<int>(cpu) : std::nullopt;
        sampling = true;
    } else {
        sampling = false;
        regularCpuLoad.reset();
    }

    if (runState != State::Running) {
        updateTickTimer();
        return;
    }

    // The Usage event counts only the time the machine was seen idle throughout.
    bool idleInterval = false;
    if (mode == scheduler::UsageCpuNetwork) {
        const UsageLevels& levels = current.usage;
        // Inside its guard the processor meter answers the value just shown.
        const scheduler::UsageState state = scheduler::usageState(levels.cpuChecked,
            cpuMeter->usage(), levels.cpuLevel, levels.netChecked,
            netMeter->usage(bandwidthMegabytesPerSecond()), levels.netLevel, netMeter->known());
        // A sample is the mean of its interval: the one that first finds the machine idle may
        // still cover load above the level. An interval counts as idle only when the samples at
        // both its ends find it idle, so the idle time starts where the load was last seen
        // above the level, never before.
        // With no load to watch it is a plain countdown.
        idleInterval = (lastSampleIdle && state == scheduler::UsageState::Idle)
            || (!levels.cpuChecked && !levels.netChecked);
        lastSampleIdle = state == scheduler::UsageState::Idle && regularCpuLoad.has_value();
        // Interfaces came or went since the last sample: what they carried is not seen, so
        // this stretch counts neither as quiet nor as busy.
        if (state == scheduler::UsageState::Unknown)
            return;
        if (state == scheduler::UsageState::Busy) {
            remaining = current.seconds * 1000;
            // Shown anew on the next idle tick, even if the time left reads as before.
            remainingText.clear();
            setStatus([] {
                return QCoreApplication::translate("MainDialog", "Usage higher than threshold..");
            });
            stopSound();
            return;
        }
    }

    if (mode == scheduler::ProgramExit && !programEnded) {
        if (!programHasEnded()) {
            const auto compose = [this] {
                //: %1 names the program, as "firefox" (process 1234)
                return QCoreApplication::translate("MainDialog", "Waiting for %1 to end..")
                    .arg(programText(current.program));
            };
            const QString text = compose();
            setStatus(compose);
            if (remainingText != text) {
                remainingText = text;
                emit remainingTextChanged(text);
            }
            return;
        }
        // The warning minute counts from here.
        programEnded = true;
        elapsed = 0;
        tickClock.start();
    }

    if (mode == scheduler::UserAway) {
        const std::optional<qint64> idle
            = platform::services().idle ? platform::services().idle->idleMs() : std::nullopt;
        // A source that does not answer this time tells neither input nor its absence.
        if (!idle) {
            scheduleNextWake();
            return;
        }
        // Only the time since Start counts, as for the Usage event; any input starts it again.
        const qint64 counted
            = qMin(*idle, platform::services().clock->elapsedMs() - awayCountedFrom);
        const qint64 before = remaining;
        remaining = qMax<qint64>(0, current.seconds * 1000 - counted);
        if (remaining > before)
            // Shown anew, even if the time left reads as before.
            remainingText.clear();
    }

    // A time of day is due when the wall clock shows it, whatever the clock did meanwhile;
    // counters count the time that really passed.
    if (timeOfDayDeadline.isValid())
        remaining = scheduler::msecsUntil(platform::services().clock->now(), timeOfDayDeadline);
    else if ((mode != scheduler::UsageCpuNetwork && mode != scheduler::UserAway) || idleInterval)
        remaining -= elapsed;

    const qint64 slept = platform::services().clock->sleptMs();
    const bool sleptSince = slept > sleptBefore;
    sleptBefore = slept;
    if (scheduler::timeIsUp(remaining) && sleptSince && !overdue
        && mode != scheduler::UsageCpuNetwork && mode != scheduler::UserAway) {
        // The machine slept through the deadline. Performed the moment it wakes, the task would
        // come before anybody could read the screen: the warning minute comes first, counted
        // from now.
        overdue = true;
        timeOfDayDeadline = QDateTime();
        remaining = 59999;
        warned = false;
        remainingText.clear();
    }

    if (scheduler::timeIsUp(remaining)) {
        // The run's time is over before the task begins: from here on no run is on, and the
        // task's answer, whenever it comes, belongs to this run.
        setState(State::Performing);
        setProgress(100);
        // A sleep may wait for an alarm that needs a password, and then for the system, for
        // half a minute: the time left is not what is shown meanwhile.
        const int task = current.task;
        if (task == scheduler::Sleep || task == scheduler::Hibernate)
            setStatus([task] {
                return QCoreApplication::translate(
                    "RunEngine", "The system is asked for the task \"%1\"…")
                    .arg(taskName(task));
            });
        performTask();
        return;
    }

    // Armed before anything is shown, which takes a few milliseconds of its own.
    scheduleNextWake();

    if (scheduler::warningDue(remaining, warned, mode)) {
        if (globalSettings->getBool(keys::acousticWarning)
            && current.task != scheduler::PlayAudioFile)
            // The warning repeats through the whole last minute, whatever the alarm does.
            playEmbeddedSound(QLatin1String(kWarningSound), true);
        emit warningIssued(remaining);
        warned = true;
        // The notice window may now show the seconds.
        scheduleNextWake();
    }

    emit remainingChanged(remaining);

    if (total > 0)
        setProgress(scheduler::progressPercent(remaining, total));

    const auto compose = [this] {
        const QString left = QCoreApplication::translate("MainDialog", "Remaining:")
            + QLatin1Char(' ') + scheduler::remainingTimeText(remaining);
        if (!overdue)
            return left;
        return QCoreApplication::translate(
                   "MainDialog", "Overdue: the machine was asleep when the task was due.")
            + QLatin1Char(' ') + left;
    };
    const QString text = compose();
    setStatus(compose);
    if (remainingText != text) {
        remainingText = text;
        emit remainingTextChanged(text);
    }
}

bool RunEngine::programExitOffered()
{
    return platform::services().processes != nullptr;
}

QString RunEngine::programExitUnofferedNote()
{
    return QCoreApplication::translate(
        "MainDialog", "When a program ends: this system cannot tell Vesperon when a program ends.");
}

bool RunEngine::userAwayOffered(QString* why)
{
    platform::IdleTime* idle = platform::services().idle;
    if (idle)
        return idle->available(why);
    if (why)
        *why = QCoreApplication::translate("MainDialog",
            "When the user is away: neither the session nor the display tells Vesperon how long "
            "nobody has used the computer.");
    return false;
}

QString RunEngine::programText(const ProgramTarget& program)
{
    if (program.pid <= 0)
        return QStringLiteral("\"%1\"").arg(program.name);
    if (program.name.isEmpty())
        return QCoreApplication::translate("MainDialog", "process %1").arg(program.pid);
    //: %1 is the program's name, %2 its process number
    return QCoreApplication::translate("MainDialog", "\"%1\" (process %2)")
        .arg(program.name)
        .arg(program.pid);
}

bool RunEngine::watchProgram(
    const ProgramTarget& program, std::vector<std::unique_ptr<platform::ProcessWatch>>* into)
{
    platform::Processes* processes = platform::services().processes;
    std::vector<std::unique_ptr<platform::ProcessWatch>>& watches = *into;
    watches.clear();
    const auto ended = [this] {
        if (runState == State::Running)
            tick();
    };
    if (program.pid > 0) {
        if (auto watch = processes->watch(program.pid, program.startTime, this, ended))
            watches.push_back(std::move(watch));
    } else if (!program.name.isEmpty()) {
        // Every one of them: the task must not come while one of them still runs.
        for (const platform::ProcessInfo& process : processes->list()) {
            if (process.name != program.name)
                continue;
            if (auto watch = processes->watch(process.pid, process.startTime, this, ended))
                watches.push_back(std::move(watch));
        }
    }
    return !watches.empty();
}

bool RunEngine::programHasEnded()
{
    for (const auto& watch : programWatches) {
        if (!watch->hasEnded())
            return false;
    }
    return true;
}

void RunEngine::refresh()
{
    // Without someone watching, the texts may be up to a wake-up old.
    if (runState == State::Running && current.event != scheduler::UsageCpuNetwork)
        tick();
}

void RunEngine::finishAfterTask()
{
    if (current.task == scheduler::PlayAudioFile && taskFailure.isEmpty()) {
        // The task is its sound: performed once it sounds, refused when it cannot start.
        const AudioEngine::Start start = sound->startState();
        if (start == AudioEngine::Start::Starting) {
            soundStartWatch->start();
            return;
        }
        if (start == AudioEngine::Start::Failed) {
            const int error = sound->lastError();
            soundFailure = error == audio::soundErrorOutput ? SoundFailure::NoOutput
                : error == audio::soundErrorNoAnswer        ? SoundFailure::NoAnswer
                                                            : SoundFailure::NotPlayable;
            taskFailure = soundFailureText(soundFailure, alarmFile);
            setStatus(refusedStatus());
        }
    }
    const QString failure = taskFailure;
    const std::function<QString()> refusal = refusedStatus();
    const std::function<QString()> performed = performedStatus();
    taskFailure.clear();
    taskFailureWhy = platform::Failure {};
    soundFailure = SoundFailure::None;
    if (failure.isEmpty() && sound->isPlaying()) {
        // The sound the task started plays on until Stop, or, played once, until its end.
        if (current.task == scheduler::PlayAudioFile)
            setStatus(performed);
        // Meanwhile the machine stays awake: after a timed wake Windows would put it back to
        // sleep within minutes, alarm or not.
        keepAwake(true);
        if (!alarmLoops)
            soundEndWatch->start();
        setState(State::Finished);
    } else if (!failure.isEmpty()) {
        endRun(refusal);
    } else {
        // The run ends as a Stop would, but it is the task that was done, not a Stop.
        endRun(performed);
    }
    if (failure.isEmpty())
        emit taskPerformed(current.task);
    else
        emit taskRefused(current.task, failure, runSerial);
}

void RunEngine::endRunWhenSoundEnds()
{
    if (runState != State::Finished) {
        soundEndWatch->stop();
        return;
    }
    if (!sound->isPlaying())
        endRun(performedStatus());
}

std::function<QString()> RunEngine::performedStatus() const
{
    if (!alarmFellBack)
        return [] { return QCoreApplication::translate("MainDialog", "Task performed.."); };
    return [file = alarmFile] {
        return QCoreApplication::translate("MainDialog", "Task performed..") + QLatin1Char(' ')
            + QCoreApplication::translate("MainDialog",
                "The sound file \"%1\" was not found: the built-in alarm played instead.")
                  .arg(file);
    };
}

std::function<QString()> RunEngine::refusedStatus() const
{
    if (soundFailure != SoundFailure::None)
        return [why = soundFailure, file = alarmFile] { return soundFailureText(why, file); };
    return [task = current.task, why = taskFailureWhy] { return refusedText(task, why); };
}

QString RunEngine::soundFailureText(SoundFailure why, const QString& file)
{
    switch (why) {
    case SoundFailure::None:
        break;
    case SoundFailure::FileMissing:
        return QCoreApplication::translate(
            "MainDialog", "The sound could not be played: the file \"%1\" does not exist.")
            .arg(file);
    case SoundFailure::NotPlayable:
        return QCoreApplication::translate("MainDialog",
            "The sound could not be played: the file \"%1\" is not a sound Vesperon can play.")
            .arg(file);
    case SoundFailure::NoOutput:
        return QCoreApplication::translate(
            "MainDialog", "The sound could not be played: no sound output could be opened.");
    case SoundFailure::NoAnswer:
        return QCoreApplication::translate("MainDialog",
            "The sound could not be played: the sound output did not answer in time.");
    }
    return QString();
}

// --- performing the task ------------------------------------------------------------------

void RunEngine::reportTaskFailure(int task, const platform::Failure& why)
{
    taskFailure = refusedText(task, why);
    taskFailureWhy = why;
}

void RunEngine::performTask()
{
    performingTask = true;
    const int kind = current.task;
    const bool force = globalSettings->getBool(keys::forceTasks);
    platform::PowerSession* power = platform::services().power;
    taskFailure.clear();
    taskFailureWhy = platform::Failure {};
    alarmFellBack = false;
    soundFailure = SoundFailure::None;
    // Set when the task itself plays a sound, which takes the warning's place.
    bool taskPlays = false;

    emit taskStarting(kind);

    switch (kind) {
    case scheduler::Restart:
    case scheduler::Shutdown:
    case scheduler::LogOff: {
        const platform::SessionEnd what = kind == scheduler::Restart ? platform::SessionEnd::Restart
            : kind == scheduler::Shutdown ? platform::SessionEnd::Shutdown
                                          : platform::SessionEnd::LogOff;
        // A refusal known now keeps the program open to say so; once it is gone, nobody
        // would see it.
        if (!power->canEndSession(what)) {
            reportTaskFailure(kind, power->lastFailure());
            break;
        }
        if (power->endsSessionWhileOpen()) {
            // The system answers now, and once it has taken the request the program may be
            // ended at any moment: everything is on disk first, and a refusal is shown by the
            // window that is still there.
            if (settingsSaver)
                settingsSaver();
            else if (globalSettings)
                globalSettings->save();
            if (!power->endSession(what, force)) {
                reportTaskFailure(kind, power->lastFailure());
                break;
            }
            setLocked(false);
            sessionEnd = PendingSessionEnd { what, force, true };
            if (sessionEnder)
                sessionEnder();
            break;
        }
        setLocked(false);
        sessionEnd = PendingSessionEnd { what, force };
        if (sessionEnder) {
            // The request itself goes out after the program has gone down and the settings
            // are written, so the machine cannot go down with the run's choices unsaved.
            if (!sessionEnder())
                sessionEnd.reset();
        } else {
            sessionEnd.reset();
            if (!power->endSession(what, force))
                reportTaskFailure(kind, power->lastFailure());
        }
        break;
    }
    case scheduler::LockComputer:
        // The answer may come later; a refusal then still reaches the status line, unless a
        // newer run has it.
        power->lockSession(this, [this, kind, power, run = runSerial](bool lockedNow) {
            if (lockedNow)
                return;
            // Asked now: the next request would give it another reason.
            const platform::Failure why = power->lastFailure();
            if (performingTask && run == runSerial) {
                reportTaskFailure(kind, why);
                return;
            }
            const QString failure = refusedText(kind, why);
            if (runState == State::Idle && run == runSerial)
                setStatus([kind, why] { return refusedText(kind, why); });
            emit taskRefused(kind, failure, run);
        });
        break;
    case scheduler::Sleep:
    case scheduler::Hibernate: {
        // The warning would ring on when the machine wakes up.
        stopSound();
        if (!current.details.wakeUp) {
            suspendAndFinish(kind, force, false);
            return;
        }
        const QTime now = platform::services().clock->now().time();
        int seconds
            = (current.details.wakeTime.msecsSinceStartOfDay() - now.msecsSinceStartOfDay()) / 1000;
        if (seconds < 0)
            seconds += 86400;
        // Setting the alarm may need an authorisation, and someone may be asked for a
        // password: the window and the bus go on meanwhile, and the machine sleeps once the
        // answer is in, alarm or not. A Stop before then ends the run without a sleep.
        const quint64 run = runSerial;
        sleepArming = run;
        platform::services().wake->armAsync(seconds, this, [this, run, kind, force](bool armed) {
            if (sleepArming != run) {
                if (armed)
                    platform::services().wake->cancel();
                return;
            }
            sleepArming = 0;
            suspendAndFinish(kind, force, armed);
        });
        return;
    }
    case scheduler::PlayAudioFile:
        if (!startAlarm(current.details.audioFile, current.details.audioFallback))
            taskFailure = soundFailureText(soundFailure, alarmFile);
        taskPlays = true;
        break;
    case scheduler::ExecuteFile: {
        const scheduler::ExecuteCommand command = executeCommand(current.details);
        platform::Shell* shell = platform::services().shell;
        const bool opened = !command.file.isEmpty()
            && (current.details.executeFile.isEmpty()
                    ? shell->open(command.file, command.parameters)
                    : shell->openWithArguments(command.file, current.details.executeArguments));
        if (!opened)
            reportTaskFailure(kind, shell->lastFailure());
        break;
    }
    default:
        break;
    }
    completeTask(taskPlays);
}

void RunEngine::completeTask(bool taskPlays)
{
    const int kind = current.task;
    // The warning sound stops after the task, so that however long stopping it takes, the task
    // does not wait for it.
    if (!taskPlays)
        stopSound();

    // Play Audio File is performed once its sound has started, which is known a moment later.
    if (!taskFailure.isEmpty())
        setStatus(refusedStatus());
    else if (kind != scheduler::PlayAudioFile)
        setStatus(performedStatus());
    performingTask = false;
    finishAfterTask();
}

void RunEngine::suspendAndFinish(int kind, bool force, bool armed)
{
    platform::PowerSession* power = platform::services().power;
    const quint64 run = runSerial;
    const bool slept = power->suspend(kind == scheduler::Hibernate, force);
    if (armed)
        platform::services().wake->cancel();
    if (run != runSerial || runState != State::Performing) {
        // Stopped while the system was being asked (and perhaps another run started since):
        // the answer is this run's, and a refusal is told, not acted on.
        if (!slept)
            emit taskRefused(kind, refusedText(kind, power->lastFailure()), run);
        return;
    }
    bool taskPlays = false;
    if (!slept) {
        reportTaskFailure(kind, power->lastFailure());
    } else if (current.details.alarmAfterWake) {
        startAlarm(current.details.audioFile, current.details.audioFallback);
        // The machine slept as asked; a silent alarm does not undo that.
        soundFailure = SoundFailure::None;
        taskPlays = true;
    }
    completeTask(taskPlays);
}

// --- sounds -------------------------------------------------------------------------------

std::unique_ptr<AudioEngine> RunEngine::releaseSound()
{
    std::unique_ptr<AudioEngine> released = std::move(sound);
    sound = std::make_unique<AudioEngine>();
    return released;
}

void RunEngine::stopSound()
{
    sound->stop();
}

bool RunEngine::playEmbeddedSound(const QString& resource, bool loop)
{
    const QResource data(resource);
    if (!data.isValid())
        return false;
    if (data.compressionAlgorithm() == QResource::NoCompression)
        return sound->playData(data.data(), int(data.size()), loop);
    // The library reads the data while it plays, so an unpacked copy must stay too.
    static QHash<QString, QByteArray> unpacked;
    QByteArray& bytes = unpacked[resource];
    if (bytes.isEmpty())
        bytes = data.uncompressedData();
    return sound->playData(bytes.constData(), int(bytes.size()), loop);
}

void RunEngine::playAlarm(const QString& file)
{
    startAlarm(file, false);
}

bool RunEngine::startAlarm(const QString& file, bool fallBack)
{
    stopSound();
    const bool loop = globalSettings->getBool(keys::loopAudio);
    alarmLoops = loop;
    alarmFile = file;
    alarmFellBack = false;
    soundFailure = SoundFailure::None;
    bool builtIn = file.isEmpty() || file == QLatin1String("default");
    if (!builtIn && fallBack && !QFileInfo::exists(file)) {
        builtIn = true;
        alarmFellBack = true;
    }
    // Whether it really sounds is known a moment later.
    if (builtIn ? playEmbeddedSound(QLatin1String(kAlarmSound), loop)
                : sound->playFile(audio::soundFileName(file).constData(), loop))
        return true;
    const int error = sound->isBound() ? sound->lastError() : audio::soundErrorOutput;
    if (error == audio::soundErrorOutput || error == audio::soundErrorNoAnswer || builtIn)
        soundFailure
            = error == audio::soundErrorNoAnswer ? SoundFailure::NoAnswer : SoundFailure::NoOutput;
    else
        soundFailure
            = QFileInfo::exists(file) ? SoundFailure::NotPlayable : SoundFailure::FileMissing;
    return false;
}
