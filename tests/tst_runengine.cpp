// The run engine without a window: states and commands, the lock, refusals, warnings and time-up
// on a hand-driven clock.
#include "audio/audioengine.h"
#include "platform/fake/fakeplatform.h"
#include "scheduler/outsiderun.h"
#include "scheduler/runengine.h"
#include "settings/settingsstore.h"
#include "tests/support/soundfixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using platform::fake::FakePlatform;
using Refusal = RunEngine::Refusal;
using State = RunEngine::State;

namespace {

struct Fixture {
    explicit Fixture(const QMap<QString, QVariant>& stored = {})
    {
        // The settings are filled before the engine is built, so the engine finds the stored
        // values from its first moment on.
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            // Bools keep their type; every other value is stored through toInt(), so a text that
            // is not a number would end up as 0.
            if (it.value().typeId() == QMetaType::Bool)
                globalSettings->setBool(it.key(), it.value().toBool());
            else
                globalSettings->setInt(it.key(), it.value().toInt());
        }
        engine = std::make_unique<RunEngine>();
        // The ender stands for a front end that must close before the session ends. It counts its
        // calls, and the tests then read the request from pendingSessionEnd().
        engine->setSessionEnder([this] {
            ++sessionEnds;
            return true;
        });
    }
    ~Fixture()
    {
        // The engine goes first, while the settings still exist. Left to the member destructors it
        // would be destroyed after this body, when globalSettings is already null.
        engine.reset();
        delete globalSettings;
        globalSettings = nullptr;
    }

    static RunEngine::Run counter(qint64 seconds, int task = scheduler::LockComputer)
    {
        RunEngine::Run run;
        run.event = scheduler::FullCounter;
        run.task = task;
        run.seconds = seconds;
        return run;
    }
    void tick(qint64 ms = 100)
    {
        fake.clock.advance(ms);
        engine->tick();
    }
    // Brings the engine into `state` with a 90-second counter.
    void enter(State state)
    {
        if (state == State::Idle)
            return;
        const QString file = dir.filePath("bell.mp3");
        QFile bell(file);
        QVERIFY(bell.open(QIODevice::WriteOnly));
        bell.write("sound");
        bell.close();
        RunEngine::Run run = counter(90,
            state == State::Finished         ? scheduler::PlayAudioFile
                : state == State::Performing ? scheduler::Sleep
                                             : scheduler::LockComputer);
        run.details.audioFile = file;
        // A sleep whose wake-up alarm waits for a password: its task is under way meanwhile.
        if (state == State::Performing) {
            run.details.wakeUp = true;
            run.details.wakeTime = fake.clock.wall.time().addSecs(3600);
            fake.wake.holdArmAnswer = true;
        }
        QCOMPARE(engine->start(run), Refusal::None);
        if (state == State::Paused)
            QCOMPARE(engine->pause(), Refusal::None);
        if (state == State::Finished) {
            const QString library = testsupport::installSoundLibrary(dir.path());
            QCOMPARE(engine->audio()->bind({ library }), AudioEngine::Binding::Bound);
        }
        if (state == State::Finished || state == State::Performing)
            tick(90 * 1000);
        QCOMPARE(engine->state(), state);
    }

    // Declared first and so destroyed last: the files and settings folders in it outlast the fake
    // and the engine.
    QTemporaryDir dir;
    // Declared before the engine, which takes no platform argument, so the fake is in place by the
    // time the constructor body builds the engine.
    FakePlatform fake;
    // Held by pointer so that it can be built after the settings and destroyed before them.
    std::unique_ptr<RunEngine> engine;
    int sessionEnds = 0;
};

} // namespace

Q_DECLARE_METATYPE(RunEngine::State)
Q_DECLARE_METATYPE(RunEngine::Refusal)
Q_DECLARE_METATYPE(platform::Failure)

class TestRunEngine : public QObject {
    Q_OBJECT

private slots:
    void commandsFromEveryState_data();
    void commandsFromEveryState();
    void refusedStartsStartNothing_data();
    void refusedStartsStartNothing();
    void pauseKeepsTheTimeAndTheWarnings();
    void warningsComeOnceInTheLastMinute_data();
    void warningsComeOnceInTheLastMinute();
    void taskComesOnItsDeadlineNeverBefore_data();
    void taskComesOnItsDeadlineNeverBefore();
    void aPerformedTaskSaysSoAndOnlyStopSaysStopped_data();
    void aPerformedTaskSaysSoAndOnlyStopSaysStopped();
    void aSoundPlayedOnceEndsTheRunAtItsEnd_data();
    void aSoundPlayedOnceEndsTheRunAtItsEnd();
    void aSoundThatDoesNotStartRefusesTheTask_data();
    void aSoundThatDoesNotStartRefusesTheTask();
    void aSoundFileNamedByACallerGoneAtTheTaskTime();
    void aFileTheSoundLibraryRefusesIsRefusedAtStart_data();
    void aFileTheSoundLibraryRefusesIsRefusedAtStart();
    void executeFileRunsTheFileTheUserChose_data();
    void executeFileRunsTheFileTheUserChose();
    void argumentsFromOutsideReachTheProgramAsAList();
    void whatIsSureToFailIsRefusedAtStart_data();
    void whatIsSureToFailIsRefusedAtStart();
    void refusedTaskIsReported_data();
    void refusedTaskIsReported();
    void sessionEndClearsTheLockAndWaitsForTheFrontEnd();
    void sessionEndAnsweredWhileOpen_data();
    void sessionEndAnsweredWhileOpen();
    void theMachineStaysAwakeWhileTheTasksSoundPlays_data();
    void theMachineStaysAwakeWhileTheTasksSoundPlays();
    void startGoesByTheAnswersItHasAndTheLateOnesStillCount_data();
    void startGoesByTheAnswersItHasAndTheLateOnesStillCount();
    void aSleepWaitsForItsAlarmWithoutHoldingAnythingBack_data();
    void aSleepWaitsForItsAlarmWithoutHoldingAnythingBack();
    void taskLeavingTheListEndsTheRun_data();
    void taskLeavingTheListEndsTheRun();
    void usageRunWaitsForTheLoadToStayLow();
    void idleTimeStartsWhereTheLoadWasLastSeenAboveTheLevel_data();
    void idleTimeStartsWhereTheLoadWasLastSeenAboveTheLevel();
    void timeOfDayStaysOnTheWallClock();
    void signalsSpeakOnlyOfChanges();
    void wakesComeWithTheChangesAndOnlyThen_data();
    void wakesComeWithTheChangesAndOnlyThen();
    void nothingWakesAPausedRun();
    void sleepThroughTheDeadlineGivesTheWarningMinuteFirst_data();
    void sleepThroughTheDeadlineGivesTheWarningMinuteFirst();
    void aSleepBeforeTheDeadlineChangesNothing();
    void aToldClockChangeIsSeenAtOnce();
    void timeLeftIsCurrentBetweenWakeUps();
    void idleSleepIsHeldWhileARunIsOn();
    void releasedSoundLeavesTheEngineSilentButWorking();
};

void TestRunEngine::commandsFromEveryState_data()
{
    QTest::addColumn<State>("from");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("command");
    QTest::addColumn<Refusal>("answer");
    QTest::addColumn<State>("to");

    const struct {
        State from;
        bool locked;
        const char* command;
        Refusal answer;
        State to;
    } cases[] = {
        { State::Idle, false, "start", Refusal::None, State::Running },
        { State::Idle, false, "pause", Refusal::NotActive, State::Idle },
        { State::Idle, false, "resume", Refusal::NotActive, State::Idle },
        { State::Idle, false, "stop", Refusal::NotActive, State::Idle },
        { State::Running, false, "start", Refusal::Busy, State::Running },
        { State::Running, false, "pause", Refusal::None, State::Paused },
        { State::Running, false, "resume", Refusal::NotActive, State::Running },
        { State::Running, false, "stop", Refusal::None, State::Idle },
        { State::Paused, false, "start", Refusal::Busy, State::Paused },
        { State::Paused, false, "pause", Refusal::NotActive, State::Paused },
        { State::Paused, false, "resume", Refusal::None, State::Running },
        { State::Paused, false, "stop", Refusal::None, State::Idle },
        { State::Finished, false, "start", Refusal::None, State::Running },
        { State::Finished, false, "pause", Refusal::NotActive, State::Finished },
        { State::Finished, false, "stop", Refusal::None, State::Idle },
        // The lock refuses Stop and Pause, whoever asks; Start and resuming still work.
        { State::Idle, true, "start", Refusal::None, State::Running },
        { State::Running, true, "pause", Refusal::Locked, State::Running },
        { State::Running, true, "stop", Refusal::Locked, State::Running },
        { State::Paused, true, "stop", Refusal::Locked, State::Paused },
        { State::Paused, true, "resume", Refusal::None, State::Running },
        { State::Finished, true, "stop", Refusal::Locked, State::Finished },
        // The time is up and the task's answer has not come: no new run before it, but Stop
        // and Replace end the wait.
        { State::Performing, false, "start", Refusal::Busy, State::Performing },
        { State::Performing, false, "pause", Refusal::NotActive, State::Performing },
        { State::Performing, false, "stop", Refusal::None, State::Idle },
        { State::Performing, false, "replace", Refusal::None, State::Running },
        { State::Performing, true, "replace", Refusal::Locked, State::Performing },
        // Replace is a Start in one step with a Stop, refused as Stop is.
        { State::Idle, false, "replace", Refusal::None, State::Running },
        { State::Running, false, "replace", Refusal::None, State::Running },
        { State::Paused, false, "replace", Refusal::None, State::Running },
        { State::Finished, false, "replace", Refusal::None, State::Running },
        { State::Running, true, "replace", Refusal::Locked, State::Running },
        { State::Idle, true, "replace", Refusal::None, State::Running },
    };
    for (const auto& c : cases)
        QTest::addRow("%s%s, %s", QMetaEnum::fromType<State>().valueToKey(int(c.from)),
            c.locked ? " locked" : "", c.command)
            << c.from << c.locked << QString(c.command) << c.answer << c.to;
}

void TestRunEngine::commandsFromEveryState()
{
    QFETCH(State, from);
    QFETCH(bool, locked);
    QFETCH(QString, command);
    QFETCH(Refusal, answer);
    QFETCH(State, to);
    Fixture f;
    f.enter(from);
    f.engine->setLocked(locked);
    QSignalSpy changes(f.engine.get(), &RunEngine::stateChanged);
    QSignalSpy told(f.engine.get(), &RunEngine::commandRefused);

    Refusal got = Refusal::None;
    if (command == "start")
        got = f.engine->start(Fixture::counter(30));
    else if (command == "replace")
        got = f.engine->replace(Fixture::counter(30));
    else if (command == "pause")
        got = f.engine->pause();
    else if (command == "resume")
        got = f.engine->resume();
    else
        got = f.engine->stop();
    QCOMPARE(got, answer);
    QCOMPARE(f.engine->state(), to);
    // A run replaced ends before the new one begins.
    const bool replaced = command == "replace" && answer == Refusal::None && from != State::Idle
        && from != State::Finished;
    QCOMPARE(changes.size(), replaced ? 2 : from == to ? 0 : 1);
    // Every refusal is told, once, in words a terminal shows as they are meant.
    if (answer == Refusal::None) {
        QVERIFY(told.isEmpty());
    } else {
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().at(2).value<Refusal>(), answer);
        const QString words = told.first().at(3).toString();
        QVERIFY(!words.isEmpty());
        QVERIFY2(!words.contains('<'), qPrintable(words));
        QCOMPARE(f.engine->lastRefusalText(), words);
    }
    if (command == "stop" && answer == Refusal::None)
        QCOMPARE(f.engine->statusText(), QString("Task has been stopped.."));
    // Only a fresh start resets the time.
    if ((command == "start" || command == "replace") && answer == Refusal::None)
        QCOMPARE(f.engine->remainingMs(), 30000);
    // The sound of a finished run ends with it, also when a new run begins.
    if (from == State::Finished && to != State::Finished)
        QVERIFY(!f.engine->audio()->isPlaying());
    // What was refused left the time alone.
    if (answer != Refusal::None && from != State::Finished && from != State::Idle
        && from != State::Performing)
        QCOMPARE(f.engine->remainingMs(), 90000);
}

void TestRunEngine::refusedStartsStartNothing_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("task");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<Refusal>("answer");

    // clang-format off
    QTest::newRow("sleep where the machine cannot")
        << int(scheduler::FullCounter) << int(scheduler::Sleep) << 10LL << Refusal::TaskNotOffered;
    QTest::newRow("hibernate where the machine cannot")
        << int(scheduler::FullCounter) << int(scheduler::Hibernate) << 10LL
        << Refusal::TaskNotOffered;
    QTest::newRow("unknown task") << int(scheduler::FullCounter) << 8 << 10LL << Refusal::BadValue;
    QTest::newRow("unknown event")
        << 6 << int(scheduler::LockComputer) << 10LL << Refusal::BadValue;
    QTest::newRow("negative length")
        << int(scheduler::EasyCounter) << int(scheduler::LockComputer) << -1LL << Refusal::BadValue;
    // clang-format on
}

void TestRunEngine::refusedStartsStartNothing()
{
    QFETCH(int, event);
    QFETCH(int, task);
    QFETCH(qint64, seconds);
    QFETCH(Refusal, answer);
    Fixture f;
    // Switched off for every row; the BadValue rows do not depend on it.
    f.fake.power.suspendAllowed = false;
    f.fake.power.hibernateAllowed = false;
    RunEngine::Run run = Fixture::counter(seconds, task);
    run.event = event;
    QCOMPARE(f.engine->start(run), answer);
    QCOMPARE(f.engine->state(), State::Idle);
    // Idle alone would not prove it: a timer left running could still wake the engine later.
    QVERIFY(!f.engine->ticker()->isActive());
    // This form of refusalText() needs only the task number, as the text names the task and no
    // file.
    if (answer == Refusal::TaskNotOffered)
        QCOMPARE(RunEngine::refusalText(answer, task),
            QString("Not started: the task \"%1\" is not available on this machine.")
                .arg(RunEngine::taskName(task)));
    // Five ticks of 5 s make 25 s, well past the 10 s the rows ask for, so a run that had been
    // armed after all would show in power.calls.
    for (int i = 0; i < 5; ++i)
        f.tick(5000);
    QVERIFY(f.fake.power.calls.isEmpty());
}

// Time spent paused is not counted, and a warning already given is not given again after resuming.
void TestRunEngine::pauseKeepsTheTimeAndTheWarnings()
{
    Fixture f;
    QCOMPARE(f.engine->start(Fixture::counter(30)), Refusal::None);
    // One tick of 100 ms leaves 29900 ms, less than a minute, so the warning comes at once.
    f.tick();
    QVERIFY(f.engine->hasWarned());
    // Created after that first warning, so anything it catches is a repeat.
    QSignalSpy warnings(f.engine.get(), &RunEngine::warningIssued);
    QCOMPARE(f.engine->pause(), Refusal::None);
    // 29900 ms: the value must be the same after the hour below and must drop to 29800 with the
    // first 100 ms after resuming.
    const qint64 left = f.engine->remainingMs();
    // Paused through an hour, and through a stall the tick sees: nothing counts.
    f.tick(3600 * 1000);
    QCOMPARE(f.engine->remainingMs(), left);
    QCOMPARE(f.engine->resume(), Refusal::None);
    f.tick(100);
    QCOMPARE(f.engine->remainingMs(), left - 100);
    QVERIFY(warnings.isEmpty());
    QVERIFY(f.fake.power.calls.isEmpty());
    // A Time of day run cannot be paused: it is due at its clock time.
    f.engine->forceStop();
    RunEngine::Run atNoon;
    atNoon.event = scheduler::TimeOfDay;
    atNoon.task = scheduler::LockComputer;
    // Given as a bare time of day, ten minutes ahead on the fake wall clock, not as a full date in
    // deadline.
    atNoon.timeOfDay = f.fake.clock.wall.time().addSecs(600);
    QCOMPARE(f.engine->start(atNoon), Refusal::None);
    QCOMPARE(f.engine->pause(), Refusal::NotPausable);
    QCOMPARE(f.engine->state(), State::Running);
}

// The expected moment is counted in ticks of 100 ms from Start; -1 stands for a run that ends
// without a warning.
void TestRunEngine::warningsComeOnceInTheLastMinute_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("firstWarningAtMs");

    // The first tick that finds less than a minute left, once per run; never in the Usage event.
    QTest::newRow("two minutes") << int(scheduler::FullCounter) << 120LL << 60100LL;
    // Shorter than a minute from the start, so the very first tick warns.
    QTest::newRow("thirty seconds") << int(scheduler::EasyCounter) << 30LL << 100LL;
    // Ends like the others with its task performed, but warnedAt keeps its initial -1.
    QTest::newRow("usage") << int(scheduler::UsageCpuNetwork) << 30LL << -1LL;
}

// At 60000 ms a two-minute run has exactly a minute left, which is not yet less than a minute; the
// tick at 60100 is the first to warn.
void TestRunEngine::warningsComeOnceInTheLastMinute()
{
    QFETCH(int, event);
    QFETCH(qint64, seconds);
    QFETCH(qint64, firstWarningAtMs);
    Fixture f;
    RunEngine::Run run = Fixture::counter(seconds);
    run.event = event;
    // With neither load checked nothing can set the idle time back, so the Usage run simply counts
    // down its 30 seconds.
    run.usage.cpuChecked = false;
    run.usage.netChecked = false;
    QSignalSpy warnings(f.engine.get(), &RunEngine::warningIssued);
    QCOMPARE(f.engine->start(run), Refusal::None);
    qint64 at = 0;
    qint64 warnedAt = -1;
    // The run ends this loop by itself: performing the lock takes the engine out of Running.
    while (f.engine->isRunning()) {
        f.tick(100);
        at += 100;
        // Only the first warning sets the moment; a second one would show in the size check below.
        if (warnedAt < 0 && !warnings.isEmpty())
            warnedAt = at;
    }
    QCOMPARE(warnedAt, firstWarningAtMs);
    QCOMPARE(warnings.size(), firstWarningAtMs < 0 ? 0 : 1);
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
}

// The step is the usual distance between ticks. The test shortens the last ones so that one falls
// a millisecond before the deadline and one exactly on it.
void TestRunEngine::taskComesOnItsDeadlineNeverBefore_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("step");

    QTest::newRow("2 s in regular ticks") << 2LL << 100LL;
    QTest::newRow("2 s in late ticks") << 2LL << 130LL;
    // No step is taken at all: the clock stays where it is and the task comes on the first
    // evaluation.
    QTest::newRow("an empty run") << 0LL << 100LL;
    QTest::newRow("a minute in one stall") << 60LL << 3600000LL;
}

// Walks up to one millisecond before the deadline, checks that nothing has happened, then adds the
// last millisecond and expects the task.
void TestRunEngine::taskComesOnItsDeadlineNeverBefore()
{
    QFETCH(qint64, seconds);
    QFETCH(qint64, step);
    Fixture f;
    QSignalSpy performed(f.engine.get(), &RunEngine::taskPerformed);
    QSignalSpy progress(f.engine.get(), &RunEngine::progressChanged);
    QCOMPARE(f.engine->start(Fixture::counter(seconds)), Refusal::None);
    qint64 counted = 0;
    // Short of the deadline by a millisecond is too early, however the ticks fall.
    while (seconds * 1000 - counted > 1) {
        // Cuts the step so that it ends at the deadline minus 1 ms. For 2 s in steps of 130:
        // fifteen steps reach 1950, the next is cut to 49 and reaches 1999, and the last tick adds
        // 1.
        const qint64 next = qMin(step, seconds * 1000 - counted - 1);
        f.tick(next);
        counted += next;
        QVERIFY(f.fake.power.calls.isEmpty());
        QVERIFY(f.engine->isRunning());
    }
    // One millisecond for the longer runs, zero for the empty one.
    f.tick(seconds * 1000 - counted);
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    QCOMPARE(performed.size(), 1);
    QCOMPARE(f.engine->state(), State::Idle);
    QCOMPARE(f.engine->statusText(), QString("Task performed.."));
    // The bar jumps to 100 for the task and back to 0 with the stop.
    QCOMPARE(progress.at(progress.size() - 2).first().toInt(), 100);
    QCOMPARE(progress.last().first().toInt(), 0);
    // Once is enough.
    f.tick(100);
    // The first tick after the end finds no run, so the task is not repeated.
    QCOMPARE(f.fake.power.calls.size(), 1);
}

// One task that goes through the shell and one that goes through the power interface must leave
// the same status text.
void TestRunEngine::aPerformedTaskSaysSoAndOnlyStopSaysStopped_data()
{
    QTest::addColumn<int>("task");
    QTest::newRow("execute") << int(scheduler::ExecuteFile);
    QTest::newRow("lock") << int(scheduler::LockComputer);
}

void TestRunEngine::aPerformedTaskSaysSoAndOnlyStopSaysStopped()
{
    QFETCH(int, task);
    Fixture f;
    const QString tool = f.dir.filePath("tool.sh");
    QFile file(tool);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    RunEngine::Run run = Fixture::counter(1, task);
    run.details.executeLine = tool;
    QSignalSpy performed(f.engine.get(), &RunEngine::taskPerformed);
    QSignalSpy said(f.engine.get(), &RunEngine::statusChanged);
    QCOMPARE(f.engine->start(run), Refusal::None);
    f.tick(1100);
    f.tick();
    QCOMPARE(performed.size(), 1);
    QCOMPARE(f.engine->state(), State::Idle);
    QCOMPARE(f.engine->statusText(), QString("Task performed.."));
    // Not even for a moment: whoever follows the status (the bus) would read a Stop.
    for (const QList<QVariant>& text : said)
        QVERIFY(text.first().toString() != "Task has been stopped..");

    QCOMPARE(f.engine->start(run), Refusal::None);
    QCOMPARE(f.engine->stop(), Refusal::None);
    QCOMPARE(f.engine->statusText(), QString("Task has been stopped.."));
    QCOMPARE(performed.size(), 1);
}

void TestRunEngine::aSoundPlayedOnceEndsTheRunAtItsEnd_data()
{
    QTest::addColumn<bool>("loop");
    QTest::newRow("played once") << false;
    QTest::newRow("looping") << true;
}

void TestRunEngine::aSoundPlayedOnceEndsTheRunAtItsEnd()
{
    QFETCH(bool, loop);
    Fixture f({ { "loop_audio", loop } });
    const QString library = testsupport::installSoundLibrary(f.dir.path());
    QCOMPARE(f.engine->audio()->bind({ library }), AudioEngine::Binding::Bound);
    testsupport::SoundRecorder recorder(library);
    const QString bell = f.dir.filePath("bell.ogg");
    QFile file(bell);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("sound");
    file.close();
    RunEngine::Run run = Fixture::counter(1, scheduler::PlayAudioFile);
    run.details.audioFile = bell;
    QSignalSpy said(f.engine.get(), &RunEngine::statusChanged);
    QCOMPARE(f.engine->start(run), Refusal::None);
    f.tick(1100);
    QCOMPARE(f.engine->state(), State::Finished);
    QCOMPARE(f.engine->statusText(), QString("Task performed.."));

    recorder.finishSounds();
    if (loop) {
        // A looping sound has no end of its own: nothing watches for one, and Stop ends it,
        // and says so.
        QVERIFY(!f.engine->soundEndTicker()->isActive());
        QCOMPARE(f.engine->state(), State::Finished);
        QCOMPARE(f.engine->stop(), Refusal::None);
        QCOMPARE(f.engine->statusText(), QString("Task has been stopped.."));
        return;
    }
    QVERIFY(f.engine->soundEndTicker()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(f.engine->state(), State::Idle, 5000);
    QCOMPARE(f.engine->statusText(), QString("Task performed.."));
    for (const QList<QVariant>& text : said)
        QVERIFY(text.first().toString() != "Task has been stopped..");
}

namespace {

QString writeSound(const QString& path, const QByteArray& content = "sound")
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

} // namespace

void TestRunEngine::aSoundThatDoesNotStartRefusesTheTask_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<int>("first"); // what the library says of the start at the task's time
    QTest::addColumn<int>("then"); // and a moment later
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("status"); // "%1" is the file
    const QString performed = "Task performed..";
    const QString noOutput = "The sound could not be played: no sound output could be opened.";
    QTest::newRow("sounds") << true << audio::soundStateSounding << audio::soundStateSounding
                            << audio::soundErrorNone << performed;
    QTest::newRow("starts a moment later")
        << true << audio::soundStateStarting << audio::soundStateSounding << audio::soundErrorNone
        << performed;
    QTest::newRow("no output") << true << audio::soundStateFailed << audio::soundStateFailed
                               << audio::soundErrorOutput << noOutput;
    QTest::newRow("no output, found a moment later")
        << true << audio::soundStateStarting << audio::soundStateFailed << audio::soundErrorOutput
        << noOutput;
    QTest::newRow("output does not answer")
        << true << audio::soundStateStarting << audio::soundStateFailed << audio::soundErrorNoAnswer
        << "The sound could not be played: the sound output did not answer in time.";
    QTest::newRow("decoder refuses")
        << true << audio::soundStateFailed << audio::soundStateFailed << audio::soundErrorFormat
        << "The sound could not be played: the file \"%1\" is not a sound Vesperon can play.";
    // A library that does not say how its start went is taken at its word that it plays.
    QTest::newRow("library does not say")
        << true << audio::soundStateUnknown << audio::soundStateUnknown << audio::soundErrorNone
        << performed;
    QTest::newRow("no library") << false << 0 << 0 << 0 << noOutput;
}

void TestRunEngine::aSoundThatDoesNotStartRefusesTheTask()
{
    QFETCH(bool, bound);
    QFETCH(int, first);
    QFETCH(int, then);
    QFETCH(int, error);
    QFETCH(QString, status);
    Fixture f({ { "loop_audio", true } });
    const QString library = testsupport::installSoundLibrary(f.dir.path());
    std::unique_ptr<testsupport::SoundRecorder> recorder;
    if (bound) {
        QCOMPARE(f.engine->audio()->bind({ library }), AudioEngine::Binding::Bound);
        recorder = std::make_unique<testsupport::SoundRecorder>(library);
    }
    const QString bell = writeSound(f.dir.filePath("bell.ogg"));
    RunEngine::Run run = Fixture::counter(1, scheduler::PlayAudioFile);
    run.details.audioFile = bell;
    QSignalSpy refused(f.engine.get(), &RunEngine::taskRefused);
    QSignalSpy performed(f.engine.get(), &RunEngine::taskPerformed);
    QSignalSpy said(f.engine.get(), &RunEngine::statusChanged);
    QCOMPARE(f.engine->start(run), Refusal::None);
    if (recorder)
        recorder->setStart(first, error);
    f.tick(1100);
    if (recorder && first == audio::soundStateStarting) {
        // No word either way while the sound is being started, however often the engine asks.
        const qsizetype asked = recorder->calls().count("OpenState");
        QTRY_VERIFY(recorder->calls().count("OpenState") >= asked + 2);
        QVERIFY(refused.isEmpty() && performed.isEmpty());
        QVERIFY(said.isEmpty());
        recorder->setStart(then, error);
    }
    const QString text = status.arg(bell);
    QTRY_COMPARE(refused.size() + performed.size(), 1);
    QCOMPARE(f.engine->statusText(), text);
    // Said once, never first the one and then the other.
    QCOMPARE(said.last().first().toString(), text);
    QCOMPARE(said.size(), 1);
    if (text == "Task performed..") {
        QCOMPARE(performed.size(), 1);
        // It loops until Stop.
        QCOMPARE(f.engine->state(), State::Finished);
    } else {
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().at(0).toInt(), int(scheduler::PlayAudioFile));
        QCOMPARE(refused.first().at(1).toString(), text);
        QCOMPARE(f.engine->state(), State::Idle);
        QVERIFY(!f.engine->audio()->isPlaying());
    }
}

void TestRunEngine::aSoundFileNamedByACallerGoneAtTheTaskTime()
{
    Fixture f;
    const QString library = testsupport::installSoundLibrary(f.dir.path());
    QCOMPARE(f.engine->audio()->bind({ library }), AudioEngine::Binding::Bound);
    testsupport::SoundRecorder recorder(library);
    const QString bell = writeSound(f.dir.filePath("bell.ogg"));
    RunEngine::Run run = Fixture::counter(1, scheduler::PlayAudioFile);
    run.details.audioFile = bell;
    QSignalSpy refused(f.engine.get(), &RunEngine::taskRefused);
    QSignalSpy performed(f.engine.get(), &RunEngine::taskPerformed);
    QCOMPARE(f.engine->start(run), Refusal::None);
    QVERIFY(QFile::remove(bell));
    recorder.reset();
    f.tick(1100);
    // The caller asked for that file: nothing else plays in its place.
    QVERIFY(recorder.calls().filter("Open memory").isEmpty());
    QCOMPARE(refused.size(), 1);
    QVERIFY(performed.isEmpty());
    QCOMPARE(f.engine->statusText(),
        QString("The sound could not be played: the file \"%1\" does not exist.").arg(bell));
    QCOMPARE(f.engine->state(), State::Idle);
}

void TestRunEngine::aFileTheSoundLibraryRefusesIsRefusedAtStart_data()
{
    QTest::addColumn<QByteArray>("content"); // "<gone>": no file
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<Refusal>("answer");
    // The recording library refuses an empty file as no sound.
    QTest::newRow("no sound") << QByteArray() << false << Refusal::FileUnusable;
    QTest::newRow("no sound, the window's choice") << QByteArray() << true << Refusal::FileUnusable;
    QTest::newRow("a sound") << QByteArray("sound") << false << Refusal::None;
    QTest::newRow("gone") << QByteArray("<gone>") << false << Refusal::FileMissing;
    QTest::newRow("gone, the window's choice") << QByteArray("<gone>") << true << Refusal::None;
}

void TestRunEngine::aFileTheSoundLibraryRefusesIsRefusedAtStart()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, fallback);
    QFETCH(Refusal, answer);
    Fixture f;
    const QString library = testsupport::installSoundLibrary(f.dir.path());
    QCOMPARE(f.engine->audio()->bind({ library }), AudioEngine::Binding::Bound);
    RunEngine::Run run = Fixture::counter(60, scheduler::PlayAudioFile);
    run.details.audioFile = f.dir.filePath("bell.ogg");
    run.details.audioFallback = fallback;
    if (content != "<gone>")
        writeSound(run.details.audioFile, content);
    QCOMPARE(f.engine->start(run), answer);
    if (answer == Refusal::FileUnusable)
        QCOMPARE(RunEngine::refusalText(answer, run),
            QString("Not started: the file \"%1\" is not a sound Vesperon can play.")
                .arg(run.details.audioFile));
}

void TestRunEngine::executeFileRunsTheFileTheUserChose_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("parameters");
    QTest::newRow("a space after a dot, a shorter file beside it")
        << "w1.2 final.sh" << QStringList { "w1.2 final.sh", "w1.2" } << "w1.2 final.sh"
        << "";
    QTest::newRow("a space after a dot, alone")
        << "v1.2 final.sh" << QStringList { "v1.2 final.sh" } << "v1.2 final.sh"
        << "";
    QTest::newRow("a file and its parameters")
        << "run.sh -q now" << QStringList { "run.sh" } << "run.sh"
        << " -q now";
}

void TestRunEngine::executeFileRunsTheFileTheUserChose()
{
    QFETCH(QString, line);
    QFETCH(QStringList, present);
    QFETCH(QString, file);
    QFETCH(QString, parameters);
    Fixture f;
    for (const QString& name : present) {
        QFile made(f.dir.filePath(name));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    // Zero seconds, so the single tick below performs the task.
    RunEngine::Run run = Fixture::counter(0, scheduler::ExecuteFile);
    // Puts the folder in front of the whole line, parameters included, which makes the file part
    // an absolute path.
    run.details.executeLine = f.dir.filePath(line);
    QCOMPARE(f.engine->start(run), Refusal::None);
    f.tick();
    QCOMPARE(f.fake.shell.opened.size(), 1);
    QCOMPARE(f.fake.shell.opened.first().first, f.dir.filePath(file));
    QCOMPARE(f.fake.shell.opened.first().second, parameters);
    QCOMPARE(f.engine->statusText(), QString("Task performed.."));
}

void TestRunEngine::argumentsFromOutsideReachTheProgramAsAList()
{
    Fixture f;
    const QString program = f.dir.filePath("tool.sh");
    QFile made(program);
    QVERIFY(made.open(QIODevice::WriteOnly));
    made.close();
    scheduler::RunRequest request;
    request.task = scheduler::ExecuteFile;
    request.file = program;
    // No text form in between may merge, split or drop any of them.
    request.arguments = QStringList { "don't", "a\"b", "", "two words", "C:\\dir" };
    request.seconds = 1;
    const RunEngine::Run run
        = scheduler::engineRun(request, f.engine->usageLevels(), f.fake.clock.now());
    // The window's line shows them in the form its own split reads.
    QCOMPARE(
        run.details.executeLine, program + QString(" [don't] [a\"b] [] [two words] [C:\\dir]"));
    QCOMPARE(f.engine->start(run), Refusal::None);
    f.tick(1100);
    QCOMPARE(f.fake.shell.openedArguments, QList<QStringList> { request.arguments });
    QCOMPARE(f.fake.shell.opened.first().first, program);
    QCOMPARE(f.engine->statusText(), QString("Task performed.."));
}

void TestRunEngine::whatIsSureToFailIsRefusedAtStart_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("mode"); // file mode bits for "present", -1: no file made
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<Refusal>("answer");
    const int readable = int(QFile::ReadOwner);
    QTest::newRow("execute: empty")
        << int(scheduler::ExecuteFile) << "" << -1 << true << Refusal::NoFile;
    QTest::newRow("execute: missing")
        << int(scheduler::ExecuteFile) << "gone.sh -x" << -1 << true << Refusal::FileMissing;
    QTest::newRow("execute: neither runnable nor readable")
        << int(scheduler::ExecuteFile) << "present" << 0 << true << Refusal::FileUnusable;
    QTest::newRow("execute: a document")
        << int(scheduler::ExecuteFile) << "present" << readable << true << Refusal::None;
    QTest::newRow("execute: an address")
        << int(scheduler::ExecuteFile) << "https://example.org/x" << -1 << true << Refusal::None;
    QTest::newRow("restart not allowed")
        << int(scheduler::Restart) << "" << -1 << false << Refusal::SystemRefuses;
    QTest::newRow("shutdown allowed")
        << int(scheduler::Shutdown) << "" << -1 << true << Refusal::None;
    QTest::newRow("lock with a session")
        << int(scheduler::LockComputer) << "" << -1 << true << Refusal::None;
    QTest::newRow("lock without a session")
        << int(scheduler::LockComputer) << "" << -1 << false << Refusal::SystemRefuses;
    // Offered when the list was filled, refused by the probe at Start.
    QTest::newRow("sleep no longer allowed")
        << int(scheduler::Sleep) << "" << -1 << false << Refusal::SystemRefuses;
    QTest::newRow("hibernate still allowed")
        << int(scheduler::Hibernate) << "" << -1 << true << Refusal::None;
    QTest::newRow("play: the built-in alarm")
        << int(scheduler::PlayAudioFile) << "default" << -1 << true << Refusal::None;
    QTest::newRow("play: a file gone since it was chosen")
        << int(scheduler::PlayAudioFile) << "gone.ogg" << -1 << true << Refusal::FileMissing;
    QTest::newRow("play: a folder")
        << int(scheduler::PlayAudioFile) << "folder" << -1 << true << Refusal::FileUnusable;
    QTest::newRow("play: a file") << int(scheduler::PlayAudioFile) << "present" << readable << true
                                  << Refusal::None;
}

void TestRunEngine::whatIsSureToFailIsRefusedAtStart()
{
    QFETCH(int, task);
    QFETCH(QString, line);
    QFETCH(int, mode);
    QFETCH(bool, allowed);
    QFETCH(Refusal, answer);
    Fixture f;
    f.engine->refreshOfferedTasks();
    f.fake.power.endSessionAllowed = allowed;
    f.fake.power.lockAllowed = allowed;
    f.fake.power.suspendAllowed = allowed;
    f.fake.power.hibernateAllowed = allowed;
    RunEngine::Run run = Fixture::counter(60, task);
    if (line == "folder") {
        line = f.dir.filePath("folder");
        QVERIFY(QDir().mkpath(line));
    } else if (line == "present") {
        line = f.dir.filePath("present.txt");
        QFile made(line);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        QVERIFY(made.setPermissions(QFile::Permissions(mode)));
    } else if (!line.isEmpty() && !line.contains(':') && line != "default") {
        line = f.dir.filePath(line);
    }
    run.details.executeLine = line;
    if (task == scheduler::PlayAudioFile)
        run.details.audioFile = line;
    const Refusal got = f.engine->start(run);
    // Root reads any file: that row says nothing there.
    if (answer == Refusal::FileUnusable && QFileInfo(line).isFile() && QFileInfo(line).isReadable())
        QSKIP("running with the right to read every file");
    QCOMPARE(got, answer);
    QCOMPARE(f.engine->isRunning(), answer == Refusal::None);
    if (answer != Refusal::None) {
        // The refused run is kept for callers that word the refusal later.
        QCOMPARE(f.engine->refusedRun().details.executeLine, line);
        QCOMPARE(f.engine->refusedRun().task, task);
        const QString text = RunEngine::refusalText(answer, run);
        QVERIFY2(text.startsWith("Not started: "), qPrintable(text));
        if (answer == Refusal::FileMissing)
            QCOMPARE(text,
                QString("Not started: the file \"%1\" does not exist.")
                    .arg(task == scheduler::PlayAudioFile ? line : f.dir.filePath("gone.sh")));
        QVERIFY(f.fake.power.calls.isEmpty());
    }
}

void TestRunEngine::refusedTaskIsReported_data()
{
    using Reason = platform::Failure::Reason;
    QTest::addColumn<int>("task");
    QTest::addColumn<platform::Failure>("why"); // what the platform says of the refusal
    QTest::addColumn<QString>("reason"); // shown after the task's name, or empty

    const platform::Failure none;
    QTest::newRow("shutdown") << int(scheduler::Shutdown) << none << "";
    QTest::newRow("lock") << int(scheduler::LockComputer) << none << "";
    QTest::newRow("sleep") << int(scheduler::Sleep) << none << "";
    QTest::newRow("execute") << int(scheduler::ExecuteFile) << none << "";
    // The shell gives no reason; one left over from the power service is not its.
    QTest::newRow("execute, the power service had words")
        << int(scheduler::ExecuteFile)
        << platform::Failure { Reason::SystemMessage, "Access denied", {} } << "";

    // The system's words as it gave them, on one line.
    QTest::newRow("shutdown, in the system's words")
        << int(scheduler::Shutdown)
        << platform::Failure { Reason::SystemMessage, "Interactive authentication\n required.", {} }
        << "Interactive authentication required.";
    QTest::newRow("lock, in the system's words")
        << int(scheduler::LockComputer)
        << platform::Failure { Reason::SystemMessage, "Access denied", {} } << "Access denied";
    QTest::newRow("sleep, words that look like placeholders")
        << int(scheduler::Sleep)
        << platform::Failure { Reason::SystemMessage, "%1 refused by %2", {} }
        << "%1 refused by %2";
    QTest::newRow("hibernate, not supported")
        << int(scheduler::Hibernate) << platform::Failure { Reason::NotSupported, {}, {} }
        << "this machine does not support it";
    QTest::newRow("restart, not permitted")
        << int(scheduler::Restart) << platform::Failure { Reason::NotPermitted, {}, {} }
        << "not permitted for this user";
    QTest::newRow("log off, not authorised")
        << int(scheduler::LogOff) << platform::Failure { Reason::NotAuthorised, {}, {} }
        << "authorization was not granted";
    QTest::newRow("lock, no answer")
        << int(scheduler::LockComputer) << platform::Failure { Reason::NoAnswer, {}, {} }
        << "no answer in time";
    QTest::newRow("sleep, held back")
        << int(scheduler::Sleep) << platform::Failure { Reason::HeldBack, "Player", "Playing" }
        << "blocked by Player: Playing";
    QTest::newRow("shutdown, held back without a reason")
        << int(scheduler::Shutdown) << platform::Failure { Reason::HeldBack, "Backup", "" }
        << "blocked by Backup";
}

void TestRunEngine::refusedTaskIsReported()
{
    QFETCH(int, task);
    QFETCH(platform::Failure, why);
    QFETCH(QString, reason);
    Fixture f;
    f.fake.power.succeed = false;
    f.fake.power.failure = why;
    f.fake.shell.succeed = false;
    RunEngine::Run run = Fixture::counter(0, task);
    // There at Start; refused by the shell when it is due.
    run.details.executeLine = f.dir.filePath("tool.sh");
    QFile(run.details.executeLine).open(QIODevice::WriteOnly);
    QSignalSpy refused(f.engine.get(), &RunEngine::taskRefused);
    QSignalSpy performed(f.engine.get(), &RunEngine::taskPerformed);
    QCOMPARE(f.engine->start(run), Refusal::None);
    // A session end: known at its time already, before the program would go down.
    f.fake.power.endSessionAllowed = false;
    f.tick();
    QString message = "The system refused the task: " + RunEngine::taskName(task);
    if (!reason.isEmpty())
        message += " (" + reason + ")";
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().at(1).toString(), message);
    QVERIFY(performed.isEmpty());
    QCOMPARE(f.engine->statusText(), message);
    QCOMPARE(f.engine->state(), State::Idle);
    QVERIFY(!f.engine->pendingSessionEnd().has_value());
    QCOMPARE(f.sessionEnds, 0);
    // The reason is kept with the status, not read again from the platform.
    f.fake.power.failure = platform::Failure {};
    QCOMPARE(f.engine->statusText(), message);
}

void TestRunEngine::startGoesByTheAnswersItHasAndTheLateOnesStillCount_data()
{
    using Reason = platform::Failure::Reason;
    QTest::addColumn<int>("task");
    QTest::addColumn<bool>("allowedLater");
    QTest::addColumn<platform::Failure>("why");
    QTest::addColumn<QString>("message");
    QTest::newRow("sleep no longer allowed")
        << int(scheduler::Sleep) << false << platform::Failure {}
        << "Not started: the system does not allow the task \"Sleep\" now.";
    QTest::newRow("restart no longer allowed, with the reason")
        << int(scheduler::Restart) << false << platform::Failure { Reason::NotPermitted, {}, {} }
        << "Not started: the system does not allow the task \"Restart\" now (not permitted "
           "for this user).";
    QTest::newRow("lock without a session any more")
        << int(scheduler::LockComputer) << false << platform::Failure { Reason::NoSession, {}, {} }
        << "Not started: the system does not allow the task \"Lock Computer\" now (the system "
           "has no session for this user).";
    QTest::newRow("still allowed") << int(scheduler::Sleep) << true << platform::Failure {} << "";
}

void TestRunEngine::startGoesByTheAnswersItHasAndTheLateOnesStillCount()
{
    QFETCH(int, task);
    QFETCH(bool, allowedLater);
    QFETCH(platform::Failure, why);
    QFETCH(QString, message);
    Fixture f;
    // The answers of the task list's fill: everything allowed.
    f.engine->refreshOfferedTasks();
    // The system now answers slowly, and differently.
    f.fake.power.holdSessionChecks = true;
    f.fake.power.suspendAllowed = allowedLater;
    f.fake.power.endSessionAllowed = allowedLater;
    f.fake.power.lockAllowed = allowedLater;
    f.fake.power.failure = why;
    QSignalSpy refused(f.engine.get(), &RunEngine::taskRefused);
    const int asked = f.fake.power.sessionChecksAsked;
    QCOMPARE(f.engine->start(Fixture::counter(3600, task)), Refusal::None);
    QCOMPARE(f.engine->state(), State::Running);
    QCOMPARE(f.fake.power.sessionChecksAsked, asked + 1);
    // Another Start while the question is out asks nothing new of a slow service.
    QCOMPARE(f.engine->stop(), Refusal::None);
    QCOMPARE(f.engine->start(Fixture::counter(3600, task)), Refusal::None);
    QCOMPARE(f.fake.power.sessionChecksAsked, asked + 1);

    f.fake.power.answerSessionChecks();
    if (allowedLater) {
        QCOMPARE(f.engine->state(), State::Running);
        QVERIFY(refused.isEmpty());
        return;
    }
    // The run ends as a Start refused at once would have been, and says why everywhere.
    QCOMPARE(f.engine->state(), State::Idle);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().at(1).toString(), message);
    QCOMPARE(f.engine->statusText(), message);
    QCOMPARE(f.engine->refusedRun().task, task);
    QCOMPARE(f.engine->refusedWhy(), why);
    QVERIFY(f.fake.power.calls.isEmpty());
    // The next Start is refused at once by the answer that came.
    QCOMPARE(f.engine->start(Fixture::counter(3600, task)), Refusal::SystemRefuses);
    QCOMPARE(RunEngine::refusalText(
                 Refusal::SystemRefuses, f.engine->refusedRun(), f.engine->refusedWhy()),
        message);
}

void TestRunEngine::aSleepWaitsForItsAlarmWithoutHoldingAnythingBack_data()
{
    QTest::addColumn<QString>("meanwhile"); // "", "stop" or "new run"
    QTest::newRow("the alarm set: the machine sleeps") << "";
    QTest::newRow("stopped before the answer: no sleep") << "stop";
    QTest::newRow("another run started before the answer") << "new run";
}

void TestRunEngine::aSleepWaitsForItsAlarmWithoutHoldingAnythingBack()
{
    QFETCH(QString, meanwhile);
    Fixture f;
    f.fake.wake.holdArmAnswer = true;
    RunEngine::Run run = Fixture::counter(1, scheduler::Sleep);
    run.details.wakeUp = true;
    run.details.wakeTime = f.fake.clock.wall.time().addSecs(3600);
    QSignalSpy performed(f.engine.get(), &RunEngine::taskPerformed);
    QCOMPARE(f.engine->start(run), Refusal::None);
    f.tick(1100);
    QCOMPARE(f.fake.wake.calls.size(), 1);
    QVERIFY(f.fake.wake.calls.first().startsWith("arm 35"));
    // The helper may be waiting for a password; the engine is not.
    QVERIFY(f.fake.power.calls.isEmpty());
    QCOMPARE(f.engine->state(), State::Performing);
    QCOMPARE(f.engine->statusText(), QString("The system is asked for the task \"Sleep\"…"));
    f.tick();
    QVERIFY(f.fake.power.calls.isEmpty());
    if (meanwhile != "") {
        QCOMPARE(f.engine->stop(), Refusal::None);
        QCOMPARE(f.engine->state(), State::Idle);
        QCOMPARE(f.engine->statusText(), QString("Task has been stopped.."));
    }
    if (meanwhile == "new run")
        QCOMPARE(f.engine->start(Fixture::counter(60, scheduler::LockComputer)), Refusal::None);

    f.fake.wake.answerArm();
    if (meanwhile == "") {
        QCOMPARE(f.fake.power.calls, QStringList { "suspend sleep" });
        QCOMPARE(f.fake.wake.calls.last(), QString("cancel"));
        QCOMPARE(f.engine->state(), State::Idle);
        QCOMPARE(f.engine->statusText(), QString("Task performed.."));
        QCOMPARE(performed.size(), 1);
        return;
    }
    // The alarm the answer set goes again; the machine stays awake.
    QVERIFY(f.fake.power.calls.isEmpty());
    QCOMPARE(f.fake.wake.calls.last(), QString("cancel"));
    QVERIFY(performed.isEmpty());
    if (meanwhile == "new run") {
        QCOMPARE(f.engine->state(), State::Running);
        QCOMPARE(f.engine->run().task, int(scheduler::LockComputer));
        f.tick(60 * 1000);
        QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    } else {
        QCOMPARE(f.engine->state(), State::Idle);
    }
}

void TestRunEngine::taskLeavingTheListEndsTheRun_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("withdrawn");
    QTest::newRow("running, task withdrawn") << false << true;
    QTest::newRow("paused, task withdrawn") << true << true;
    QTest::newRow("running, task still offered") << false << false;
}

// The run ends inside refreshOfferedTasks() itself, counting or paused, without waiting for a
// tick.
void TestRunEngine::taskLeavingTheListEndsTheRun()
{
    QFETCH(bool, paused);
    QFETCH(bool, withdrawn);
    Fixture f;
    QCOMPARE(f.engine->start(Fixture::counter(30, scheduler::Hibernate)), Refusal::None);
    if (paused)
        QCOMPARE(f.engine->pause(), Refusal::None);
    QSignalSpy refused(f.engine.get(), &RunEngine::taskRefused);
    // Hibernation is switched off while the run counts; the lists are filled again.
    f.fake.power.hibernateAllowed = !withdrawn;
    // Another task is on offer, so the run would have something to fall back on; the checks below
    // make sure that it does not.
    f.fake.power.shutdownAllowed = true;
    f.engine->refreshOfferedTasks();
    if (!withdrawn) {
        QCOMPARE(f.engine->state(), paused ? State::Paused : State::Running);
        QVERIFY(refused.isEmpty());
        return;
    }
    const QString why = "Stopped: the task \"Hibernate\" is no longer available on this machine.";
    QCOMPARE(f.engine->state(), State::Idle);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().at(0).toInt(), int(scheduler::Hibernate));
    QCOMPARE(refused.first().at(1).toString(), why);
    QCOMPARE(f.engine->statusText(), why);
    // Nothing is performed in its place, then or later.
    f.tick(60 * 1000);
    QVERIFY(f.fake.power.calls.isEmpty());
    QCOMPARE(f.sessionEnds, 0);
}

void TestRunEngine::sessionEndClearsTheLockAndWaitsForTheFrontEnd()
{
    // The setting is expected to come back as the force flag of the pending request.
    Fixture f({ { "force_tasks", true } });
    f.engine->setLocked(true);
    QCOMPARE(f.engine->start(Fixture::counter(1, scheduler::Shutdown)), Refusal::None);
    // Eleven ticks make 1100 ms: the tenth reaches the deadline, and the eleventh shows that the
    // front end is asked only once.
    for (int i = 0; i < 11; ++i)
        f.tick();
    QCOMPARE(f.sessionEnds, 1);
    // Cleared so that the lock does not stand in the way of a front end that has to close.
    QVERIFY(!f.engine->isLocked());
    // The engine only holds the request: what to do and whether by force. Carrying it out is left
    // to whoever asked to be waited for.
    const auto pending = f.engine->pendingSessionEnd();
    QVERIFY(pending.has_value());
    QCOMPARE(pending->what, platform::SessionEnd::Shutdown);
    QVERIFY(pending->force);
    // The request goes out once the front end has saved and gone.
    QVERIFY(f.fake.power.calls.isEmpty());

    // Without a front end to wait for, it goes out at once.
    Fixture bare;
    // An empty function takes the place of the counting ender from the fixture.
    bare.engine->setSessionEnder({});
    QCOMPARE(bare.engine->start(Fixture::counter(0, scheduler::Restart)), Refusal::None);
    bare.tick();
    QCOMPARE(bare.fake.power.calls, QStringList { "endSession Restart" });
}

void TestRunEngine::sessionEndAnsweredWhileOpen_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("locked");
    QTest::newRow("accepted") << true << false;
    QTest::newRow("accepted, locked") << true << true;
    QTest::newRow("refused") << false << false;
    QTest::newRow("refused, locked") << false << true;
}

// Where the system answers at once (Windows), the settings are on disk before the request, and
// a refusal is told by the window that is still open, like any refused task.
void TestRunEngine::sessionEndAnsweredWhileOpen()
{
    QFETCH(bool, accepted);
    QFETCH(bool, locked);
    Fixture f;
    f.fake.power.answersWhileOpen = true;
    f.fake.power.succeed = accepted;
    f.fake.power.failure = { platform::Failure::Reason::SystemMessage,
        "A required privilege is not held by the client.", QString() };
    QStringList order;
    f.engine->setSettingsSaver([&] { order << "save"; });
    f.engine->setSessionEnder([&] {
        order << "close";
        return true;
    });
    f.engine->setLocked(locked);
    QSignalSpy refused(f.engine.get(), &RunEngine::taskRefused);
    QCOMPARE(f.engine->start(Fixture::counter(0, scheduler::Shutdown)), Refusal::None);
    f.tick();

    QCOMPARE(f.fake.power.calls, QStringList { "endSession Shutdown" });
    if (accepted) {
        QCOMPARE(order, QStringList({ "save", "close" }));
        const auto pending = f.engine->pendingSessionEnd();
        QVERIFY(pending.has_value());
        QVERIFY(pending->requested);
        QVERIFY(!f.engine->isLocked());
        QVERIFY(refused.isEmpty());
        return;
    }
    const QString message = "The system refused the task: Shutdown (A required privilege is not "
                            "held by the client.)";
    QCOMPARE(order, QStringList { "save" });
    QVERIFY(!f.engine->pendingSessionEnd().has_value());
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().at(1).toString(), message);
    QCOMPARE(f.engine->statusText(), message);
    QCOMPARE(f.engine->state(), State::Idle);
    // Nobody asked to unlock the window; a refusal leaves it as it was.
    QCOMPARE(f.engine->isLocked(), locked);
}

void TestRunEngine::theMachineStaysAwakeWhileTheTasksSoundPlays_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("ending");
    QTest::newRow("alarm after sleep, stopped") << int(scheduler::Sleep) << "stop";
    QTest::newRow("alarm after hibernation, new run") << int(scheduler::Hibernate) << "start";
    QTest::newRow("sound file, stopped") << int(scheduler::PlayAudioFile) << "stop";
}

void TestRunEngine::theMachineStaysAwakeWhileTheTasksSoundPlays()
{
    QFETCH(int, task);
    QFETCH(QString, ending);
    Fixture f({ { "loop_audio", true } });
    const QString library = testsupport::installSoundLibrary(f.dir.path());
    QCOMPARE(f.engine->audio()->bind({ library }), AudioEngine::Binding::Bound);
    const QString bell = f.dir.filePath("bell.mp3");
    QFile file(bell);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("sound");
    file.close();
    RunEngine::Run run = Fixture::counter(0, task);
    run.details.wakeUp = true;
    run.details.alarmAfterWake = true;
    run.details.audioFile = bell;
    QCOMPARE(f.engine->start(run), Refusal::None);
    QVERIFY(!f.fake.power.awake);
    f.tick();
    QCOMPARE(f.engine->state(), State::Finished);
    QVERIFY(f.fake.power.awake);
    if (ending == "stop")
        QCOMPARE(f.engine->stop(), Refusal::None);
    else
        QCOMPARE(f.engine->start(Fixture::counter(30)), Refusal::None);
    QVERIFY(!f.fake.power.awake);
    QCOMPARE(f.fake.power.awakeChanges, QList<bool>({ true, false }));
}

void TestRunEngine::usageRunWaitsForTheLoadToStayLow()
{
    Fixture f;
    RunEngine::Run run;
    run.event = scheduler::UsageCpuNetwork;
    run.task = scheduler::LockComputer;
    run.seconds = 2;
    run.usage.cpuChecked = true;
    run.usage.cpuLevel = 50;
    run.usage.netChecked = false;
    QCOMPARE(f.engine->start(run), Refusal::None);
    const auto load = [&](int busyPercent) {
        f.fake.processorTimes.run(busyPercent, 100 - busyPercent);
        f.tick(250);
    };
    for (int i = 0; i < 3; ++i)
        load(10);
    // Nothing was sampled before: the first sample has nothing to compare with, and the
    // interval the second ends may still hold load from before it; the third counts.
    QCOMPARE(f.engine->remainingMs(), 2000 - 250);
    // One busy stretch sets the countdown back to the whole idle time.
    for (int i = 0; i < 6; ++i)
        load(100);
    QCOMPARE(f.engine->remainingMs(), 2000);
    QCOMPARE(f.engine->statusText(), QString("Usage higher than threshold.."));
    QVERIFY(f.fake.power.calls.isEmpty());
    for (int i = 0; i < 20 && f.engine->isRunning(); ++i)
        load(0);
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
}

void TestRunEngine::idleTimeStartsWhereTheLoadWasLastSeenAboveTheLevel_data()
{
    // One sample a second, as the meters take them; each word the processor load of its
    // second in percent (the level is 50), "?" a second in which the interface list could not
    // be read. `before`: the samples while the window showed the event before Start (none:
    // it showed another). `performedAt`: the second after Start at which the task comes, with
    // an idle time of two seconds.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("watched"); // false: neither load counts
    QTest::addColumn<int>("performedAt");
    QTest::newRow("idle before Start: counted from Start") << "0 0"
                                                           << "0 0 0" << true << 2;
    QTest::newRow("busy until Start: counted from the first idle sample") << "100 100"
                                                                          << "0 0 0 0" << true << 3;
    // 40 % of a second at full load: it fell 0.4 s into the second second.
    QTest::newRow("the load falls within a second") << "100 100"
                                                    << "100 40 0 0 0" << true << 4;
    QTest::newRow("at the level is not below it") << "0 0"
                                                  << "50 0 0 0" << true << 4;
    QTest::newRow("a busy second starts the idle time afresh") << "0 0"
                                                               << "0 100 0 0 0" << true << 5;
    QTest::newRow("a second not fully seen holds the time") << "0 0"
                                                            << "0 ? 0 0 0" << true << 4;
    // The first sample has nothing to compare with; the second may still hold earlier load.
    QTest::newRow("nothing sampled before Start") << ""
                                                  << "0 0 0 0 0" << true << 4;
    QTest::newRow("no load watched: a plain countdown") << ""
                                                        << "100 100 100" << false << 2;
}

void TestRunEngine::idleTimeStartsWhereTheLoadWasLastSeenAboveTheLevel()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, watched);
    QFETCH(int, performedAt);
    Fixture f;
    platform::InterfaceCounters link;
    link.identity = 1;
    f.fake.interfaces.rows = { link };
    const auto second = [&](const QString& step) {
        f.fake.interfaces.succeed = step != "?";
        const int busy = step == "?" ? 0 : step.toInt();
        f.fake.processorTimes.run(busy, 100 - busy);
        f.tick(1000);
    };
    RunEngine::Run run;
    run.event = scheduler::UsageCpuNetwork;
    run.task = scheduler::LockComputer;
    run.seconds = 2;
    run.usage.cpuLevel = 50;
    run.usage.netLevel = 50;
    run.usage.cpuChecked = watched;
    run.usage.netChecked = watched;
    if (!before.isEmpty()) {
        f.engine->setShownEvent(scheduler::UsageCpuNetwork);
        f.engine->setUsageLevels(run.usage);
        for (const QString& step : before.split(' '))
            second(step);
    }
    QCOMPARE(f.engine->start(run), Refusal::None);
    int performed = 0;
    const QStringList steps = after.split(' ');
    for (int i = 0; i < steps.size() && !performed; ++i) {
        second(steps.at(i));
        if (f.fake.power.calls.contains("lock"))
            performed = i + 1;
    }
    QCOMPARE(performed, performedAt);
}

void TestRunEngine::timeOfDayStaysOnTheWallClock()
{
    Fixture f;
    f.fake.clock.wall = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0));
    RunEngine::Run run;
    run.event = scheduler::TimeOfDay;
    run.task = scheduler::LockComputer;
    // A date two days ahead, as the command line may give.
    run.deadline = QDateTime(QDate(2026, 3, 16), QTime(8, 30, 0));
    QCOMPARE(f.engine->start(run), Refusal::None);
    QCOMPARE(f.engine->deadline(), run.deadline);
    QCOMPARE(f.engine->remainingMs(), (44LL * 3600 + 1800) * 1000);
    // The wall clock jumps an hour ahead: the deadline does not move.
    f.fake.clock.wall = f.fake.clock.wall.addSecs(3600);
    f.tick(100);
    QCOMPARE(f.engine->deadline(), run.deadline);
    QCOMPARE(f.engine->remainingMs(), (43LL * 3600 + 1800) * 1000 - 100);
    QCOMPARE(f.engine->statusText(), QString("Remaining: 01 d : 19 h : 29 min : 59 sec"));
}

// The engine is evaluated ten times a second, but listeners hear from it only when what they show
// becomes different.
void TestRunEngine::signalsSpeakOnlyOfChanges()
{
    Fixture f;
    QSignalSpy status(f.engine.get(), &RunEngine::statusChanged);
    QSignalSpy remaining(f.engine.get(), &RunEngine::remainingTextChanged);
    QSignalSpy progress(f.engine.get(), &RunEngine::progressChanged);
    QCOMPARE(f.engine->start(Fixture::counter(3600)), Refusal::None);
    // Two and a half seconds of an hour: three texts and one percent.
    for (int i = 0; i < 25; ++i)
        f.tick(100);
    // The texts for 59:59, 59:58 and 59:57. A percent of an hour lasts 36 s, so 2.5 s leave room
    // for only one progress signal.
    QCOMPARE(status.size(), 3);
    QCOMPARE(remaining.size(), 3);
    QCOMPARE(remaining.last().first().toString(), QString("Remaining: 59 min : 57 sec"));
    QCOMPARE(progress.size(), 1);
    // A second run that begins on the text the first one ended on still shows it.
    f.engine->forceStop();
    remaining.clear();
    QCOMPARE(f.engine->start(Fixture::counter(3600)), Refusal::None);
    f.tick(100);
    // Without forgetting the first run's text the engine would see no change here and stay silent.
    QCOMPARE(remaining.size(), 1);
}

namespace {

// What a run showed and did, and when: milliseconds since Start, then what changed.
struct Course {
    // Entries have the form "moment value", so a lock after 25 s is recorded as "25000 lock". Two
    // courses are equal only if the moments match as well.
    QStringList texts;
    QStringList percents;
    QStringList warnings;
    QStringList tasks;
    // Counted only when the clock follows the engine's own timer; it stays 0 for the evenly ticked
    // control.
    int wakes = 0;
};

// Records a run of `seconds` to its end. With `everyMs` the engine is evaluated that often, as
// a plain tick would; without, the clock moves by the intervals of the engine's own wake-up.
// `watched`: "seconds" (a window), "minutes" (a tool tip alone) or "none".
Course recordRun(qint64 seconds, const QString& watched, qint64 everyMs)
{
    Fixture f;
    f.engine->setSecondsWatched([watched] { return watched == "seconds"; });
    f.engine->setMinutesWatched([watched] { return watched == "minutes"; });
    Course course;
    const qint64 startedAt = f.fake.clock.elapsed;
    const auto at = [&] { return QString::number(f.fake.clock.elapsed - startedAt) + " "; };
    QObject::connect(f.engine.get(), &RunEngine::remainingTextChanged,
        [&](const QString& text) { course.texts << at() + text; });
    QObject::connect(f.engine.get(), &RunEngine::progressChanged,
        [&](int percent) { course.percents << at() + QString::number(percent); });
    QObject::connect(f.engine.get(), &RunEngine::warningIssued,
        [&](qint64 left) { course.warnings << at() + QString::number(left); });
    QObject::connect(f.engine.get(), &RunEngine::taskPerformed,
        [&](int) { course.tasks << at() + f.fake.power.calls.join(','); });
    if (f.engine->start(Fixture::counter(seconds)) != Refusal::None)
        return course;
    // Bounded, so that a wake-up armed for no time at all fails instead of spinning.
    while (f.engine->isRunning() && course.wakes < 100000) {
        const QTimer* wake = f.engine->lastTicker();
        if (everyMs > 0) {
            f.tick(everyMs);
            continue;
        }
        if (!wake->isActive())
            break;
        ++course.wakes;
        f.tick(wake->interval());
    }
    return course;
}

} // namespace

void TestRunEngine::wakesComeWithTheChangesAndOnlyThen_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("watched");
    QTest::addColumn<int>("mostWakes");

    // A run shorter than a minute warns at once; one of 70 s on the wake that crosses into
    // its last minute; each second is a change of its own, and the bar moves with them.
    QTest::newRow("25 s, seen") << 25LL << "seconds" << 25 + 3;
    QTest::newRow("70 s, seen") << 70LL << "seconds" << 70 + 3;
    // A tool tip alone: once a minute, then every second of the last one.
    QTest::newRow("300 s, tool tip") << 300LL << "minutes" << 5 + 60 + 3;
    // Nobody sees the time left: the warning, the notice's end and the deadline.
    QTest::newRow("70 s, unseen") << 70LL << "none" << 4;
    QTest::newRow("300 s, unseen") << 300LL << "none" << 4;
}

void TestRunEngine::wakesComeWithTheChangesAndOnlyThen()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, watched);
    QFETCH(int, mostWakes);
    // The control: evaluated every millisecond, so every change shows at its exact moment.
    const Course control = recordRun(seconds, watched, 1);
    const Course woken = recordRun(seconds, watched, 0);
    QVERIFY(!control.tasks.isEmpty());
    QCOMPARE(woken.tasks, control.tasks);
    QCOMPARE(woken.warnings, control.warnings);
    if (watched == "minutes") {
        // Each minute's text on its moment; the seconds' texts only within the last minute.
        for (const QString& text : control.texts) {
            if (!text.endsWith(" 59 sec") && !text.contains("seconds"))
                continue;
            QVERIFY2(woken.texts.contains(text), qPrintable(text));
        }
    }
    if (watched == "seconds") {
        // The bar moves with the seconds: each value it shows is the run's at that moment, and
        // none comes more than a second late.
        const auto valueAt = [](const QStringList& changes, qint64 ms) {
            int value = -1;
            for (const QString& change : changes)
                if (change.section(' ', 0, 0).toLongLong() <= ms)
                    value = change.section(' ', 1).toInt();
            return value;
        };
        // The bar's reset for the next run comes at the same moment in both.
        QCOMPARE(woken.percents.last(), control.percents.last());
        const QStringList shown = control.percents.mid(0, control.percents.size() - 1);
        for (const QString& change : woken.percents.mid(0, woken.percents.size() - 1))
            QCOMPARE(change.section(' ', 1).toInt(),
                valueAt(shown, change.section(' ', 0, 0).toLongLong()));
        for (const QString& change : shown) {
            const qint64 at = change.section(' ', 0, 0).toLongLong();
            QVERIFY2(valueAt(woken.percents.mid(0, woken.percents.size() - 1), at + 1000)
                    >= change.section(' ', 1).toInt(),
                qPrintable(change));
        }
        QCOMPARE(woken.texts, control.texts);
        // Every wake-up brought something to show or do.
        QSet<QString> moments;
        for (const QStringList* list : { &woken.texts, &woken.percents, &woken.warnings })
            for (const QString& entry : *list)
                moments.insert(entry.section(' ', 0, 0));
        QVERIFY2(woken.wakes <= moments.size() + 1,
            qPrintable(QString("%1 wake-ups for %2 changes").arg(woken.wakes).arg(moments.size())));
    }
    QVERIFY2(woken.wakes <= mostWakes, qPrintable(QString::number(woken.wakes)));
}

// A counting run is woken by lastTicker() and leaves ticker() alone. While paused both must be
// off, as there is nothing to count.
void TestRunEngine::nothingWakesAPausedRun()
{
    Fixture f;
    QCOMPARE(f.engine->start(Fixture::counter(600)), Refusal::None);
    QVERIFY(f.engine->lastTicker()->isActive());
    QVERIFY(!f.engine->ticker()->isActive());
    QCOMPARE(f.engine->pause(), Refusal::None);
    QVERIFY(!f.engine->lastTicker()->isActive());
    QVERIFY(!f.engine->ticker()->isActive());
    QCOMPARE(f.engine->resume(), Refusal::None);
    QVERIFY(f.engine->lastTicker()->isActive());
    // Ten minutes are left, but a single sleep is still limited to kLongestWaitMs.
    QVERIFY(f.engine->lastTicker()->interval() <= RunEngine::kLongestWaitMs);
}

void TestRunEngine::sleepThroughTheDeadlineGivesTheWarningMinuteFirst_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("told");
    QTest::newRow("countdown, resume told") << int(scheduler::FullCounter) << true;
    QTest::newRow("time of day, resume told") << int(scheduler::TimeOfDay) << true;
    // Where nobody tells of the resume, the next wake-up finds it.
    QTest::newRow("countdown, found by the next wake-up") << int(scheduler::FullCounter) << false;
}

void TestRunEngine::sleepThroughTheDeadlineGivesTheWarningMinuteFirst()
{
    QFETCH(int, event);
    QFETCH(bool, told);
    Fixture f;
    QSignalSpy warnings(f.engine.get(), &RunEngine::warningIssued);
    RunEngine::Run run = Fixture::counter(30 * 60);
    run.event = event;
    run.timeOfDay = f.fake.clock.wall.time().addSecs(30 * 60);
    QCOMPARE(f.engine->start(run), Refusal::None);
    f.tick(1000);
    // The lid is closed for two hours.
    f.fake.clock.sleep(2 * 3600 * 1000);
    if (told)
        f.fake.timeChanges.tell();
    else
        f.engine->tick();
    QCOMPARE(f.engine->state(), State::Running);
    QVERIFY(f.engine->isOverdue());
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings.last().first().toLongLong() > 59000);
    QVERIFY2(f.engine->statusText().startsWith(
                 "Overdue: the machine was asleep when the task was due. Remaining: 59 second"),
        qPrintable(f.engine->statusText()));
    QVERIFY(f.fake.power.calls.isEmpty());
    // Stop still works in the minute, as in any other last minute.
    f.tick(58000);
    QVERIFY(f.fake.power.calls.isEmpty());
    f.tick(2000);
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    QVERIFY(!f.engine->isRunning());
}

void TestRunEngine::aSleepBeforeTheDeadlineChangesNothing()
{
    Fixture f;
    QSignalSpy warnings(f.engine.get(), &RunEngine::warningIssued);
    QCOMPARE(f.engine->start(Fixture::counter(3600)), Refusal::None);
    f.fake.clock.sleep(600 * 1000);
    f.fake.timeChanges.tell();
    QVERIFY(!f.engine->isOverdue());
    QVERIFY(warnings.isEmpty());
    // The sleep counted as time that passed.
    QCOMPARE(f.engine->remainingMs(), 3000LL * 1000);
    // A run that slept into its last minute, not past it, keeps what is left of it.
    f.fake.clock.sleep(2970 * 1000);
    f.fake.timeChanges.tell();
    QVERIFY(!f.engine->isOverdue());
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(f.engine->remainingMs(), 30LL * 1000);
}

void TestRunEngine::aToldClockChangeIsSeenAtOnce()
{
    Fixture f;
    RunEngine::Run run = Fixture::counter(0);
    run.event = scheduler::TimeOfDay;
    run.timeOfDay = f.fake.clock.wall.time().addSecs(3 * 3600);
    QCOMPARE(f.engine->start(run), Refusal::None);
    // Nobody watches: the run waits far longer than a second.
    QVERIFY(f.engine->lastTicker()->interval() > 60 * 1000);
    // The wall clock is set past the clock time: the task is due now, not an hour later.
    f.fake.clock.wall = f.fake.clock.wall.addSecs(3 * 3600);
    f.fake.timeChanges.tell();
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    QVERIFY(!f.engine->isOverdue());
}

void TestRunEngine::timeLeftIsCurrentBetweenWakeUps()
{
    Fixture f;
    QCOMPARE(f.engine->start(Fixture::counter(3600)), Refusal::None);
    const QDateTime due = f.engine->deadline();
    // Nobody watches, so nothing wakes the run for ten minutes; whoever asks (the bus, --status,
    // a refusal naming the run) still learns the time as it is.
    f.fake.clock.advance(600 * 1000);
    QCOMPARE(f.engine->remainingMs(), 3000LL * 1000);
    QCOMPARE(f.engine->deadline(), due);
    QCOMPARE(f.engine->pause(), Refusal::None);
    f.fake.clock.advance(600 * 1000);
    QCOMPARE(f.engine->remainingMs(), 3000LL * 1000);
}

void TestRunEngine::idleSleepIsHeldWhileARunIsOn()
{
    Fixture f;
    RunEngine::Run run = Fixture::counter(0, scheduler::Shutdown);
    run.event = scheduler::TimeOfDay;
    run.timeOfDay = QTime(23, 30);
    QCOMPARE(f.engine->start(run), Refusal::None);
    QCOMPARE(f.fake.power.idleHolds.size(), 1);
    const QString why = f.fake.power.idleHolds.first();
    QVERIFY2(why.startsWith("Shutdown at ") && why.contains("23:30"), qPrintable(why));
    QCOMPARE(f.engine->stop(), Refusal::None);
    QCOMPARE(f.fake.power.idleHolds, (QStringList { why, QString() }));
    // A run that ends with its task lets go too.
    f.fake.power.idleHolds.clear();
    QCOMPARE(f.engine->start(Fixture::counter(5)), Refusal::None);
    f.tick(6000);
    QVERIFY(!f.engine->isRunning());
    QCOMPARE(f.fake.power.idleHolds.size(), 2);
    QVERIFY(f.fake.power.idleHolds.last().isEmpty());
}

// The audio engine changes owner while a finished run still plays. The run engine must then manage
// without it, through the stop and through a new run.
void TestRunEngine::releasedSoundLeavesTheEngineSilentButWorking()
{
    Fixture f;
    f.enter(State::Finished);
    // Handed over with its sound still playing: whoever holds it decides when it ends.
    std::unique_ptr<AudioEngine> released = f.engine->releaseSound();
    // The object handed over keeps its library and its playing sound.
    QVERIFY(released->isBound());
    QVERIFY(released->isPlaying());
    // audio() can still be called afterwards; it gives an engine with no library bound.
    QVERIFY(!f.engine->audio()->isBound());
    // Stopping a finished run normally ends its sound, so this must also work when that sound is
    // no longer held here.
    QCOMPARE(f.engine->stop(), Refusal::None);
    QCOMPARE(f.engine->state(), State::Idle);
    QCOMPARE(f.engine->start(Fixture::counter(0)), Refusal::None);
    f.tick();
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
}

// Makes a main() with a QCoreApplication only, so no display is needed. The include after it
// brings in the meta-object code that a Q_OBJECT class defined in a .cpp file needs.
QTEST_GUILESS_MAIN(TestRunEngine)
#include "tst_runengine.moc"
