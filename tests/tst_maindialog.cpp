// The scheduler as the user drives it: run states, the tick on a hand-driven clock, the task
// lists, performing tasks, and the settings the window restores and saves.
#include "dialogs/links.h"
#include "platform/fake/fakeplatform.h"
#include "releasenames.h"
#include "scheduler/presets.h"
#include "scheduler/schedulerlogic.h"
#include "settings/settingsstore.h"
#include "tests/support/enginewindow.h"
#include "tests/support/modalsteps.h"
#include "tests/support/soundfixture.h"
#include "tests/support/windowfixture.h"
#include "ui/dialogwarning.h"
#include "ui/maindialog.h"
#include "ui_maindialog.h"

#include <QMenu>
#include <QToolButton>

#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using platform::fake::FakePlatform;

namespace {

// The shared window fixture, after a clean start of the application's loop, with what these
// tests read off the window.
struct Fixture : testsupport::WindowFixture {
    explicit Fixture(
        const QMap<QString, QVariant>& stored = {}, std::function<void(FakePlatform&)> prepare = {})
        : WindowFixture(stored, [prepare](FakePlatform& platform) {
            // A task that ended the session in an earlier test asked the application to quit
            // with no event loop running; the request stays pending and would end the next
            // modal box at once. Running the application's loop once clears it, as the
            // program's own exit does.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
            if (prepare)
                prepare(platform);
        })
    {
    }

    void easyCounter(int value, int unit)
    {
        ui->sliderTime->setValue(value);
        ui->comboBoxUnit->setCurrentIndex(unit);
    }
    QStringList taskItems() const
    {
        QStringList items;
        for (int i = 0; i < ui->comboBoxTask->count(); ++i)
            items << ui->comboBoxTask->itemText(i);
        return items;
    }
    QString noticeSeconds() const
    {
        return window->notice()->findChild<QLabel*>("labelSecs")->text();
    }
    // What the window leaves in the store when it is destroyed.
    void closeWindow() { window.reset(); }
};

// The expected enabled state of the three buttons, in this order, and of the two group boxes,
// which share one flag because they are open and locked together.
struct ButtonState {
    bool start, pause, stop, groups;
};

// A failing QCOMPARE returns from this function only. The test is marked as failed, but the caller
// carries on with its next line.
void checkButtons(const Fixture& f, ButtonState expected)
{
    QCOMPARE(f.ui->buttonStart->isEnabled(), expected.start);
    QCOMPARE(f.ui->buttonPause->isEnabled(), expected.pause);
    QCOMPARE(f.ui->buttonStop->isEnabled(), expected.stop);
    QCOMPARE(f.ui->groupBoxEvents->isEnabled(), expected.groups);
    QCOMPARE(f.ui->groupBoxActions->isEnabled(), expected.groups);
}

// The form can be edited in the idle state alone. Start is enabled both when idle and when paused,
// where it resumes the run instead of beginning a new one.
const ButtonState kIdle { true, false, false, true };
const ButtonState kRunning { false, true, true, false };
const ButtonState kPaused { true, false, true, false };

} // namespace

class TestMainDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aSessionEndSavesAndTheNextStartSaysSo_data();
    void aSessionEndSavesAndTheNextStartSaysSo();
    void startsIdleWithDefaults();
    void runStates();
    void buttonsDriveTheRun();
    void pauseIsNeverOfferedForTimeOfDay();
    void pausedRunCountsNothingAndKeepsWarnings();
    void stopDuringPause();
    void warningsComeOnceOnTheFirstTickOfAShortRun();
    void warningsCanBeSwitchedOff();
    void emptyRunPerformsOnTheFirstTickWithoutWarnings();
    void noticeCountsDownAndHidesInTheLastTwoSeconds();
    void progressAndStatusFollowTheClock();
    void stallLongerThanTheRunEndsItOnTheTickThatSeesIt();
    void wallClockJumpDoesNotEndARun();
    void timeOfDayRunLengthUsesTheWallClock();
    void timeOfDayComesAtItsClockTimeWhateverTheClockDid_data();
    void timeOfDayComesAtItsClockTimeWhateverTheClockDid();
    void timeOfDayDayFollowsTheTimeUntilTheUserPicksOne();
    void aClickChoosesTheSectionTheDigitsReplace_data();
    void aClickChoosesTheSectionTheDigitsReplace();
    void theFocusedTimeFieldTakesTypedDigits_data();
    void theFocusedTimeFieldTakesTypedDigits();
    void timeOfDayDayIsKept_data();
    void timeOfDayDayIsKept();
    void aStoredDayGoneByGivesWayToTheNextTime_data();
    void aStoredDayGoneByGivesWayToTheNextTime();
    void aDayPickedInThePastIsRefusedAtStart();
    void aPickedDayIsForOneRun_data();
    void aPickedDayIsForOneRun();
    void tickRunsOnlyWhileSomethingNeedsIt_data();
    void tickRunsOnlyWhileSomethingNeedsIt();
    void lastTickFallsOnTheDeadlineNeverBefore_data();
    void lastTickFallsOnTheDeadlineNeverBefore();
    void widgetsAreTouchedOnlyWhenTheirValueChanges();
    void usageModeWithoutMetersCountsDownWithoutWarnings();
    void usageBarsShowTheMetersOnlyInTheUsageMode();
    void usageRunWaitsForTheLoadToStayLow_data();
    void usageRunWaitsForTheLoadToStayLow();
    void autoScaleWidensTheBandwidth();
    void catalogueFollowsTheProbes();
    void aProgramPickedFromTheListIsWaitedFor();
    void presetsAreSavedStartedAndDeletedFromTheMenu();
    void refillKeepsTheChosenEntries();
    void languageChangeKeepsTheWakeUpTime();
    void taskLeavingTheListStopsTheRunAndStaysChosen();
    void eventAndTaskShowTheirRows();
    void sessionEndingTasksCloseFirstAndAskLater_data();
    void sessionEndingTasksCloseFirstAndAskLater();
    void refusedTasksSayItAndKeepTheWindow_data();
    void refusedTasksSayItAndKeepTheWindow();
    void lockSucceedsAndTheRunEnds();
    void lockRefusedLaterIsStillReported();
    void unansweredProbesKeepEveryTask();
    void sleepArmsTheWakeTimerAndDoesNotTickMeanwhile();
    void unarmableWakeTimerIsReportedAtStart();
    void fileChooserOpensOnTheDesktop_data();
    void fileChooserOpensOnTheDesktop();
    void whatIsSureToFailIsRefusedAtStart_data();
    void whatIsSureToFailIsRefusedAtStart();
    void executeFileSplitsTheLine();
    void restoreEdgeCases();
    void autoStartRefusesAStoredTaskThatIsNotOffered_data();
    void autoStartRefusesAStoredTaskThatIsNotOffered();
    void pickingAnotherTaskReplacesTheStoredOne();
    void saveWritesTheFormBack();
    void malformedTimesKeepTheEditors();
    void firstExitShowsTheNoticeAndOpensTheDonationPage();
    void firstExitWithoutADonationPageAsksNothing();
    void firstExitDuringARunStopsItBehindTheNotice();
};

// The expected lengths of the clock-change rows depend on this zone. From 01:00 to 06:00 on 29
// March is 4 real hours here, but it would be 5 in a zone without daylight saving, and the row
// would fail.
void TestMainDialog::initTestCase()
{
    // Local times below are Central European, daylight-saving changes included.
    qputenv("TZ", "Europe/Berlin");
}

// Nothing but "first_start" is stored, so the values checked here are what the window shows for a
// user without settings. Other tests rely on some of them without setting them, such as the 30
// minutes of the Easy Counter and the one hour of the Full Counter.
void TestMainDialog::startsIdleWithDefaults()
{
    Fixture f;
    checkButtons(f, kIdle);
    QVERIFY(!f.window->isRunning());
    QCOMPARE(f.ui->comboBoxEvent->currentData().toInt(), int(scheduler::EasyCounter));
    QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::Shutdown));
    QCOMPARE(f.ui->sliderTime->value(), 30);
    QCOMPARE(f.ui->comboBoxUnit->currentIndex(), 1);
    QCOMPARE(f.ui->spinBoxHour->value(), 1);
    QCOMPARE(f.ui->spinBoxBandwidth->value(), 2.0);
    QCOMPARE(f.ui->spinBoxTimeCondition->value(), 10);
    QCOMPARE(f.ui->slider_Cpu->value(), 25);
    QCOMPARE(f.ui->sliderNetwork->value(), 25);
    QCOMPARE(f.ui->timeEditEvent->time(), QTime(22, 0, 0));
    QCOMPARE(f.ui->timeEditWakeup->time(), QTime(6, 0, 0));
    QCOMPARE(f.ui->buttonPathAudio->text(), QString("default"));
    QCOMPARE(f.window->windowOpacity(), 1.0);
    QVERIFY(!f.ui->buttonOnTop->isChecked());
    QVERIFY(f.window->notice()->isHidden());
    QCOMPARE(f.ui->labelStatus->text(), QString("Welcome !"));
    // Offscreen there is no tray; that is no choice of the user's to store.
    QVERIFY(!f.window->tray());
    QVERIFY(!globalSettings->getBool("no_trayicon"));
}

// Calls the window's own methods and walks through idle, running, paused, running and idle again.
// No tick is made, so the task can never fall due in between.
void TestMainDialog::runStates()
{
    Fixture f;
    f.choose(scheduler::EasyCounter, scheduler::LockComputer);
    f.easyCounter(10, 1);

    f.window->buttonStart();
    checkButtons(f, kRunning);
    QVERIFY(f.window->isRunning());
    // 10 minutes are 10 × 60 × 1000 = 600000 ms. With no tick yet, what remains equals the total.
    QCOMPARE(f.window->remainingTime(), 600000);
    QCOMPARE(f.window->totalTime(), 600000);

    f.window->buttonPause();
    checkButtons(f, kPaused);
    QVERIFY(f.window->isPaused());
    QVERIFY(f.window->isRunning());

    // Start on a paused run takes it up again; there is no separate resume call.
    f.window->buttonStart();
    checkButtons(f, kRunning);
    QVERIFY(!f.window->isPaused());

    f.window->buttonStop();
    checkButtons(f, kIdle);
    QVERIFY(!f.window->isRunning());
    QCOMPARE(f.ui->labelStatus->text(), QString("Task has been stopped.."));
    QCOMPARE(f.ui->progressBar->value(), 0);
    // Stopping drops the task; it does not perform it early.
    QVERIFY(f.fake.power.calls.isEmpty());
}

// Goes through real mouse clicks, so unlike the direct calls in runStates it also fails when a
// button is not connected to its method.
void TestMainDialog::buttonsDriveTheRun()
{
    Fixture f;
    f.choose(scheduler::EasyCounter, scheduler::LockComputer);
    QTest::mouseClick(f.ui->buttonStart, Qt::LeftButton);
    QVERIFY(f.window->isRunning());
    QTest::mouseClick(f.ui->buttonPause, Qt::LeftButton);
    QVERIFY(f.window->isPaused());
    QTest::mouseClick(f.ui->buttonStart, Qt::LeftButton);
    QVERIFY(!f.window->isPaused());
    f.tick();
    // The run is the default of 30 minutes. After one tick 1799900 ms remain, and cutting off the
    // part of a second gives 29 min 59 sec.
    QCOMPARE(f.ui->labelStatus->text(), QString("Remaining: 29 min : 59 sec"));
    // The share still to go is cut down as well: 100 × 1799900 / 1800000 gives 99, so the bar
    // already stands at 1 after a tenth of a second.
    QCOMPARE(f.ui->progressBar->value(), 1);
    QTest::mouseClick(f.ui->buttonStop, Qt::LeftButton);
    QVERIFY(!f.window->isRunning());
    checkButtons(f, kIdle);
    // Keys reach the window without effect; Escape does not close it.
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    QVERIFY(f.window->isVisible());
}

// Such a run ends at a clock time, so it cannot be held back. The ticks after Start check that the
// update step does not enable the button later either.
void TestMainDialog::pauseIsNeverOfferedForTimeOfDay()
{
    Fixture f;
    f.choose(scheduler::TimeOfDay, scheduler::LockComputer);
    f.window->buttonStart();
    checkButtons(f, { false, false, true, false });
    for (int i = 0; i < 5; ++i)
        f.tick();
    QVERIFY(!f.ui->buttonPause->isEnabled());
}

// 50 seconds is short enough for the warnings to come on the first tick, so the test can see
// whether pausing and resuming would bring them up a second time.
void TestMainDialog::pausedRunCountsNothingAndKeepsWarnings()
{
    Fixture f;
    f.choose(scheduler::EasyCounter, scheduler::LockComputer);
    f.easyCounter(50, 0);
    f.window->buttonStart();
    f.tick();
    QVERIFY(f.window->hasWarned());
    f.tick(5000);
    // 50000 - 100 - 5000 = 44900 ms. The pause below lasts 40 seconds of ticks and 30 seconds
    // without any, which is more than is left, so a pause that counted would also end the run.
    const qint64 left = f.window->remainingTime();
    const QString status = f.ui->labelStatus->text();

    f.window->buttonPause();
    f.tick(20000);
    f.tick(20000);
    QCOMPARE(f.window->remainingTime(), left);
    QCOMPARE(f.ui->labelStatus->text(), status);

    // The time spent paused does not count on resume either.
    f.fake.clock.advance(30000);
    f.window->buttonStart();
    QVERIFY(f.window->hasWarned());
    // Hidden by hand so that a second warning would be noticed: the notice would become visible
    // again on the next tick.
    f.window->notice()->hide();
    f.tick(100);
    QCOMPARE(f.window->remainingTime(), left - 100);
    // No second set of warnings.
    QVERIFY(f.window->notice()->isHidden());
}

// Uses the default length of one hour. The paused flag has to be cleared by Stop, or the next
// Start would be taken for a resume.
void TestMainDialog::stopDuringPause()
{
    Fixture f;
    f.choose(scheduler::FullCounter, scheduler::LockComputer);
    f.window->buttonStart();
    f.tick(1000);
    f.window->buttonPause();
    f.window->buttonStop();
    checkButtons(f, kIdle);
    QVERIFY(!f.window->isPaused());
    QVERIFY(!f.window->isRunning());
    QCOMPARE(f.ui->progressBar->value(), 0);
    // A new start is a fresh run of the whole length.
    f.window->buttonStart();
    // The full 3600000 ms, not the 3599000 ms that were left when the first run was paused.
    QCOMPARE(f.window->remainingTime(), 3600000);
}

// The warnings belong to the tick and not to Start, so the notice is still hidden right after
// buttonStart().
void TestMainDialog::warningsComeOnceOnTheFirstTickOfAShortRun()
{
    Fixture f({ { "no_balloon_warning", false } });
    f.choose(scheduler::EasyCounter, scheduler::LockComputer);
    f.easyCounter(30, 0);
    f.window->buttonStart();
    QVERIFY(f.window->notice()->isHidden());
    f.tick();
    QVERIFY(f.window->hasWarned());
    QVERIFY(f.window->notice()->isVisible());
    // Without a tray the desktop's notices carry the warning.
    const QStringList warning { "Warning! | Vesperon will perform task in less than: 29 seconds" };
    // After the first tick 29900 ms remain, which the text cuts down to 29 seconds.
    QCOMPARE(f.fake.notifications.texts(), warning);

    // Closed by the user, it stays closed: the warnings come once per run.
    f.window->notice()->hide();
    for (int i = 0; i < 20; ++i)
        f.tick();
    QVERIFY(f.window->notice()->isHidden());
    QCOMPARE(f.fake.notifications.texts(), warning);
}

// hasWarned() tells that the run has passed its warning point, not that anything was shown. It
// turns true here although both ways of warning are switched off.
void TestMainDialog::warningsCanBeSwitchedOff()
{
    Fixture f({ { "no_overlay_warning", true }, { "no_balloon_warning", true } });
    f.choose(scheduler::EasyCounter, scheduler::LockComputer);
    f.easyCounter(30, 0);
    f.window->buttonStart();
    f.tick();
    QVERIFY(f.window->hasWarned());
    QVERIFY(f.window->notice()->isHidden());
    QVERIFY(f.fake.notifications.shown.isEmpty());
}

// A length of zero is the edge case for the progress, which is a share of the total and has
// nothing to divide by. The run counts as complete: 100 percent is signalled and the task is
// performed on the same tick.
void TestMainDialog::emptyRunPerformsOnTheFirstTickWithoutWarnings()
{
    Fixture f;
    f.choose(scheduler::FullCounter, scheduler::LockComputer);
    f.ui->spinBoxHour->setValue(0);
    // The bar itself cannot show the 100 percent, because the end of the run sets it back to 0
    // within the same tick. The spy records the value that was sent in between.
    QSignalSpy progress(f.window.get(), &MainDialog::signalProgressbar);
    f.window->buttonStart();
    QCOMPARE(f.window->totalTime(), 0);
    f.tick();
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    QVERIFY(!f.window->hasWarned());
    QVERIFY(f.window->notice()->isHidden());
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.first().first().toInt(), 100);
    QCOMPARE(f.ui->progressBar->value(), 0);
    checkButtons(f, kIdle);
    // Once is enough.
    f.tick();
    // The run ended with the first tick, so a later one finds nothing to perform.
    QCOMPARE(f.fake.power.calls.size(), 1);
}

// Follows one run of a minute from the warning to the task. At Start exactly 60 seconds are left
// and nothing is shown; the first tick brings the rest below a minute and the warning appears.
void TestMainDialog::noticeCountsDownAndHidesInTheLastTwoSeconds()
{
    Fixture f;
    f.choose(scheduler::EasyCounter, scheduler::LockComputer);
    f.easyCounter(1, 1);
    f.window->buttonStart();
    QVERIFY(!f.window->hasWarned());
    f.tick(100); // 59.9 s left
    QVERIFY(f.window->hasWarned());
    QVERIFY(f.window->notice()->isVisible());
    QCOMPARE(f.noticeSeconds(), QString("59 seconds"));

    // Steps of 100 ms bring the rest to exactly 2500 ms, where the loop stops. The tick after it
    // leaves 2400 ms, shown as "2 seconds" with the notice still up.
    while (f.window->remainingTime() > 2500)
        f.tick(100);
    f.tick(100);
    QCOMPARE(f.noticeSeconds(), QString("2 seconds"));
    QVERIFY(f.window->notice()->isVisible());
    // Ends at 1900 ms, the first value below two seconds. One more tick follows before the notice
    // must be gone, so the test does not fix on which of the two ticks it is hidden.
    while (f.window->remainingTime() >= 2000)
        f.tick(100);
    f.tick(100);
    QVERIFY(f.window->notice()->isHidden());
    QVERIFY(f.fake.power.calls.isEmpty());
    // The notice disappears before the task is due, so the run must still go on and perform it.
    while (f.window->isRunning())
        f.tick(100);
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
}

void TestMainDialog::progressAndStatusFollowTheClock()
{
    Fixture f;
    f.choose(scheduler::EasyCounter, scheduler::LockComputer);
    f.easyCounter(5, 1);
    f.window->buttonStart();
    f.tick(100);
    // Truncating division: 100 - 29 990 000 / 300 000.
    QCOMPARE(f.ui->progressBar->value(), 1);
    QCOMPARE(f.ui->labelStatus->text(), QString("Remaining: 04 min : 59 sec"));
    // A single tick may cover any length of time, as the rest is worked out from the clock and not
    // by counting ticks. 75100 ms have passed in all: 224900 ms are left, which is 3 min 44 sec,
    // and 22490000 / 300000 gives 74, so the bar shows 26.
    f.tick(75000);
    QCOMPARE(f.window->remainingTime(), 300000 - 75100);
    QCOMPARE(f.ui->progressBar->value(), 26);
    QCOMPARE(f.ui->labelStatus->text(), QString("Remaining: 03 min : 44 sec"));
}

// The jump is far longer than the 599900 ms left. The task must be performed on that tick, once,
// and not be skipped or repeated for the time that was missed.
void TestMainDialog::stallLongerThanTheRunEndsItOnTheTickThatSeesIt()
{
    Fixture f;
    f.choose(scheduler::EasyCounter, scheduler::LockComputer);
    f.easyCounter(10, 1);
    f.window->buttonStart();
    f.tick(100);
    QVERIFY(f.fake.power.calls.isEmpty());
    // The machine slept for an hour: the counting clock saw it, so the run is over.
    f.tick(3600 * 1000);
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    QVERIFY(!f.window->isRunning());
    f.tick(100);
    QCOMPARE(f.fake.power.calls.size(), 1);
}

// The counters measure their length on the counting clock, so a change to the time of day alone
// must leave them as they are. A rest worked out from the wall clock would be off by an hour here.
void TestMainDialog::wallClockJumpDoesNotEndARun()
{
    Fixture f;
    f.choose(scheduler::EasyCounter, scheduler::LockComputer);
    f.easyCounter(2, 2);
    f.window->buttonStart();
    f.tick(100);
    // Daylight saving time ends: the time of day goes back an hour within one tick.
    f.fake.clock.wall = f.fake.clock.wall.addSecs(-3600);
    f.tick(100);
    f.tick(100);
    QVERIFY(f.window->isRunning());
    // Three ticks of 100 ms have been counted, and the hour taken from the wall clock does not
    // appear in the rest.
    QCOMPARE(f.window->remainingTime(), 7200000 - 300);
    QVERIFY(f.fake.power.calls.isEmpty());
}

// The target has just passed when the run starts, so the next day is meant. From 12:00:00.500 to
// 11:59:59.000 is a day less 1.5 seconds, that is 86398500 ms. The clock change of this date lies
// before noon, so the day ahead has its full 24 hours.
void TestMainDialog::timeOfDayRunLengthUsesTheWallClock()
{
    Fixture f;
    f.choose(scheduler::TimeOfDay, scheduler::LockComputer);
    f.fake.clock.wall = QDateTime(QDate(2026, 10, 25), QTime(12, 0, 0, 500));
    f.ui->timeEditEvent->setTime(QTime(11, 59, 59));
    f.window->buttonStart();
    // To the millisecond: tomorrow at 11:59:59.000.
    QCOMPARE(f.window->totalTime(), 86399 * 1000LL - 500);
}

void TestMainDialog::timeOfDayComesAtItsClockTimeWhateverTheClockDid_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QTime>("target");
    QTest::addColumn<qint64>("stepAtMinute"); // the wall clock is set on by this many ms, once
    QTest::addColumn<qint64>("realMs"); // how long the run really lasts
    QTest::addColumn<QTime>("shown"); // the clock at the task

    const qint64 hour = 3600 * 1000;
    const QDateTime noon(QDate(2026, 5, 4), QTime(12, 0));
    QTest::newRow("clock set forward")
        << noon << QTime(13, 0) << hour / 2 << hour / 2 << QTime(13, 0);
    QTest::newRow("clock set back")
        << noon << QTime(13, 0) << -hour / 2 << hour * 3 / 2 << QTime(13, 0);
    // 02:00 becomes 03:00 on the last Sunday of March, 03:00 becomes 02:00 in October.
    const QDateTime spring(QDate(2026, 3, 29), QTime(1, 0));
    const QDateTime autumn(QDate(2026, 10, 25), QTime(1, 0));
    QTest::newRow("summer time begins") << spring << QTime(6, 0) << 0LL << hour * 4 << QTime(6, 0);
    QTest::newRow("summer time ends") << autumn << QTime(6, 0) << 0LL << hour * 6 << QTime(6, 0);
    // A clock time that does not exist that night is due when the clock jumps past it.
    QTest::newRow("chosen time skipped") << spring << QTime(2, 30) << 0LL << hour << QTime(3, 0);
    // At 02:58 summer time the clock shows 02:01 again three minutes later, in winter time.
    QTest::newRow("chosen time comes round again")
        << QDateTime(QDate(2026, 10, 25), QTime(0, 58), Qt::UTC).toLocalTime() << QTime(2, 1) << 0LL
        << 3 * 60 * 1000LL << QTime(2, 1);
}

// Unlike the counters, this event is bound to the wall clock: its remaining time has to be worked
// out anew on each tick, or a clock that is set during the run would bring the task at the wrong
// time.
void TestMainDialog::timeOfDayComesAtItsClockTimeWhateverTheClockDid()
{
    QFETCH(QDateTime, start);
    QFETCH(QTime, target);
    QFETCH(qint64, stepAtMinute);
    QFETCH(qint64, realMs);
    QFETCH(QTime, shown);
    QVERIFY(start.isValid());
    Fixture f;
    // Set before Start, because the run takes its length from the wall clock at that moment.
    f.fake.clock.wall = start;
    f.choose(scheduler::TimeOfDay, scheduler::LockComputer);
    f.ui->timeEditEvent->setTime(target);
    f.window->buttonStart();

    const qint64 startedAt = f.fake.clock.elapsed;
    f.tick(60 * 1000);
    // A step of the wall clock alone: the counting clock goes on as before.
    f.fake.clock.wall = f.fake.clock.wall.addMSecs(stepAtMinute);
    // The limit of twice the expected length turns a run that never ends into a failed comparison
    // below instead of an endless loop.
    while (f.window->isRunning() && f.fake.clock.elapsed - startedAt < 2 * realMs) {
        QVERIFY2(f.fake.power.calls.isEmpty(), qPrintable(f.fake.clock.wall.toString()));
        // Whole minutes as long as there is more than a minute to go, then exactly the rest, so
        // that the last tick falls on the deadline and the comparison of the elapsed time can be
        // exact. The minimum of 1 ms keeps the clock moving if the rest is reported as 0.
        f.tick(qMin<qint64>(60 * 1000, qMax<qint64>(1, f.window->remainingTime())));
    }
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    QCOMPARE(f.fake.clock.elapsed - startedAt, realMs);
    QCOMPARE(f.fake.clock.wall.time(), shown);
}

// Saturday 14 March 2026, 12:00 on the fake clock.
void TestMainDialog::timeOfDayDayFollowsTheTimeUntilTheUserPicksOne()
{
    Fixture f;
    f.choose(scheduler::TimeOfDay, scheduler::LockComputer);
    QDateEdit* day = f.ui->dateEditEvent;
    QVERIFY(day->isVisible());
    QVERIFY(day->calendarPopup());

    f.ui->timeEditEvent->setTime(QTime(18, 0));
    QCOMPARE(day->date(), QDate(2026, 3, 14));
    f.ui->timeEditEvent->setTime(QTime(11, 0));
    QCOMPARE(day->date(), QDate(2026, 3, 15));
    // The clock passes the time while the window waits: the next day the time comes moves on.
    f.ui->timeEditEvent->setTime(QTime(12, 30));
    f.fake.clock.wall = QDateTime(QDate(2026, 3, 14), QTime(12, 31));
    f.window->hide();
    f.window->show();
    QCOMPARE(day->date(), QDate(2026, 3, 15));

    // Friday 18:00, picked in the calendar: the day stays when the time changes.
    f.fake.clock.wall = QDateTime(QDate(2026, 3, 14), QTime(12, 0));
    day->setDate(QDate(2026, 3, 20));
    f.ui->timeEditEvent->setTime(QTime(9, 0));
    f.ui->timeEditEvent->setTime(QTime(18, 0));
    QCOMPARE(day->date(), QDate(2026, 3, 20));
    f.window->buttonStart();
    QVERIFY(f.window->isRunning());
    QCOMPARE(f.window->totalTime(), (6 * 86400 + 6 * 3600) * 1000LL);
    f.tick(1000);
    QCOMPARE(f.ui->labelStatus->text(), QString("Remaining: 06 d : 05 h : 59 min : 59 sec"));
    f.window->buttonStop();

    // Picking the day the time comes next anyway is leaving the day to the time again.
    f.fake.clock.wall = QDateTime(QDate(2026, 3, 14), QTime(12, 0));
    day->setDate(QDate(2026, 3, 14));
    f.ui->timeEditEvent->setTime(QTime(11, 0));
    QCOMPARE(day->date(), QDate(2026, 3, 15));
    f.window->buttonStart();
    QCOMPARE(f.window->totalTime(), 23 * 3600 * 1000LL);
}

void TestMainDialog::aClickChoosesTheSectionTheDigitsReplace_data()
{
    QTest::addColumn<bool>("clock24h");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("at"); // the character clicked, counted from the start of the text
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The event's time is 22:00:00, the wake-up time 06:00:00, the day Saturday 14 March 2026.
    QTest::newRow("hours, 12-hour clock") << false << "timeEditEvent" << 1 << "09"
                                          << "09:00:00 PM";
    QTest::newRow("minutes") << true << "timeEditEvent" << 4 << "45"
                             << "22:45:00";
    QTest::newRow("seconds, at the section's end") << true << "timeEditEvent" << 8 << "30"
                                                   << "22:00:30";
    QTest::newRow("wake-up hours") << true << "timeEditWakeup" << 0 << "07"
                                   << "07:00:00";
    QTest::newRow("year of the day") << true << "dateEditEvent" << 13 << "2027"
                                     << "Sun 14 Mar 2027";
}

// A click leaves a cursor beside the full digits of a section, where the field refused every
// digit typed; the section clicked is now typed over, as after Tab.
void TestMainDialog::aClickChoosesTheSectionTheDigitsReplace()
{
    QFETCH(bool, clock24h);
    QFETCH(QString, field);
    QFETCH(int, at);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Fixture f({ { "24h_clock", clock24h } });
    f.choose(scheduler::TimeOfDay, scheduler::Sleep);
    f.ui->checkBoxWakeup->setChecked(true);
    f.ui->timeEditWakeup->setTime(QTime(6, 0));
    auto* edit = f.window->findChild<QDateTimeEdit*>(field);
    QVERIFY(edit && edit->isVisible() && edit->isEnabled());
    auto* text = edit->findChild<QLineEdit*>();
    int x = 0;
    while (x < text->width() && text->cursorPositionAt(QPoint(x, text->height() / 2)) < at)
        ++x;
    QCOMPARE(text->cursorPositionAt(QPoint(x, text->height() / 2)), at);
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
}

void TestMainDialog::theFocusedTimeFieldTakesTypedDigits_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("clock24h");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how"); // the way the field gets the focus
    QTest::addColumn<QTime>("time"); // after "0930" is typed
    const struct {
        const char* language;
        bool clock24h;
    } languages[] = { { "english", false }, { "english", true }, { "german", false },
        { "french", false }, { "greek", false } };
    for (const auto& l : languages) {
        for (const char* field : { "timeEditEvent", "timeEditWakeup" }) {
            for (const char* how : { "Tab", "shortcut", "window activated", "arrow" }) {
                // The arrow steps the hour up before the digits replace it. On the 12-hour
                // clock the half of the day shown stays: 10 PM, 6 AM.
                const bool evening = QByteArray(field) == "timeEditEvent";
                QTest::addRow("%s%s, %s, %s", l.language, l.clock24h ? " 24h" : "", field, how)
                    << l.language << l.clock24h << field << how
                    << QTime(l.clock24h || l.language != QByteArray("english") || !evening ? 9 : 21,
                           30);
            }
        }
    }
}

// Whichever way the keyboard or the arrows bring the focus, the digits typed are the time;
// a click in the text chooses its section (see aClickChoosesTheSectionTheDigitsReplace).
void TestMainDialog::theFocusedTimeFieldTakesTypedDigits()
{
    QFETCH(QString, language);
    QFETCH(bool, clock24h);
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QTime, time);
    Fixture f({ { "language", language }, { "24h_clock", clock24h },
        { "event_mode", int(scheduler::TimeOfDay) }, { "task_mode", int(scheduler::Sleep) },
        { "event_time", "22:00:00" }, { "wakeup", true }, { "wakeup_time", "06:00:00" } });
    f.ui->checkBoxWakeup->setChecked(true);
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    auto* edit = f.window->findChild<QTimeEdit*>(field);
    QVERIFY(edit && edit->isVisible() && edit->isEnabled());
    if (how == "arrow") {
        QStyleOptionSpinBox option;
        option.initFrom(edit);
        option.subControls = QStyle::SC_SpinBoxUp;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect up = edit->style()->subControlRect(
            QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, edit);
        QTest::mouseClick(edit, Qt::LeftButton, {}, up.center());
    } else if (how == "window activated") {
        // The user comes back from another window to the field left with the focus.
        edit->setFocus(Qt::OtherFocusReason);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    } else {
        edit->setFocus(how == "Tab" ? Qt::TabFocusReason : Qt::ShortcutFocusReason);
    }
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "0930");
    QCOMPARE(edit->time(), time);
}

void TestMainDialog::timeOfDayDayIsKept_data()
{
    QTest::addColumn<QString>("stored"); // absent: the key is not in the file
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("saved");
    QTest::newRow("file from before the day") << QString() << QDate(2026, 3, 15) << QString();
    QTest::newRow("empty") << "" << QDate(2026, 3, 15) << QString();
    QTest::newRow("picked day") << "2026-03-20" << QDate(2026, 3, 20) << "2026-03-20";
    QTest::newRow("not a day") << "20.03.2026" << QDate(2026, 3, 15) << QString();
    QTest::newRow("no such day") << "2026-02-30" << QDate(2026, 3, 15) << QString();
    // Gone by while the program was not running: the day follows the time again.
    QTest::newRow("day gone by") << "2026-03-01" << QDate(2026, 3, 15) << QString();
}

void TestMainDialog::timeOfDayDayIsKept()
{
    QFETCH(QString, stored);
    QFETCH(QDate, shown);
    QFETCH(QString, saved);
    QMap<QString, QVariant> file { { "event_mode", int(scheduler::TimeOfDay) },
        { "event_time", "08:00:00" } };
    if (!stored.isNull())
        file.insert("time_of_day_date", stored);
    Fixture f(file);
    QCOMPARE(f.ui->dateEditEvent->date(), shown);
    f.closeWindow();
    QCOMPARE(globalSettings->getString("time_of_day_date"), saved);
}

const QString kDayWentBy = "went by without a run: the day follows the time again.";
const QString kDayUsed
    = "The day picked for Time of day was for that run only: the day follows the time again.";

int countContaining(const QStringList& texts, const QString& part)
{
    return int(std::count_if(
        texts.cbegin(), texts.cend(), [&](const QString& t) { return t.contains(part); }));
}

void TestMainDialog::aStoredDayGoneByGivesWayToTheNextTime_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("fromAuto");
    QTest::addColumn<qint64>("runMs"); // -1: the day is still to come and is kept
    const QDate today(2026, 3, 14);
    QTest::newRow("yesterday") << today.addDays(-1) << QTime(18, 0) << false << 6 * 3600 * 1000LL;
    QTest::newRow("a second ago") << today << QTime(11, 59, 59) << false << 86399 * 1000LL;
    QTest::newRow("a week ago, unattended")
        << today.addDays(-7) << QTime(12, 30) << true << 1800 * 1000LL;
    QTest::newRow("yesterday, unattended")
        << today.addDays(-1) << QTime(9, 0) << true << 21 * 3600 * 1000LL;
    // The current second is due, as it is without a day.
    QTest::newRow("this second") << today << QTime(12, 0, 0) << false << -1LL;
}

// A start at every login ("-auto") with a day that has gone by was refused for ever; the day
// was for one run, and the time's next coming is the run, told once.
void TestMainDialog::aStoredDayGoneByGivesWayToTheNextTime()
{
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    QFETCH(bool, fromAuto);
    QFETCH(qint64, runMs);
    Fixture f({ { "event_mode", int(scheduler::TimeOfDay) },
        { "task_mode", int(scheduler::LockComputer) }, { "event_time", time.toString("hh:mm:ss") },
        { "time_of_day_date", day.toString("yyyy-MM-dd") } });
    if (runMs < 0) {
        QCOMPARE(f.ui->dateEditEvent->date(), day);
        f.window->buttonStart();
        f.tick(100);
        QCOMPARE(f.fake.power.calls, QStringList { "lock" });
        QVERIFY(f.fake.notifications.texts().isEmpty());
        return;
    }
    const QDateTime next = scheduler::timeOfDayDeadline(time, f.fake.clock.wall);
    QCOMPARE(f.ui->dateEditEvent->date(), next.date());
    QCOMPARE(countContaining({ f.ui->labelStatus->text() }, kDayWentBy), 1);
    QCOMPARE(countContaining(f.fake.notifications.texts(), kDayWentBy), 1);

    if (fromAuto)
        f.window->startAuto();
    else
        f.window->buttonStart();
    f.tick(100);
    QVERIFY(f.window->isRunning());
    QCOMPARE(f.window->totalTime(), runMs);
    QVERIFY(f.fake.power.calls.isEmpty());
    // Nobody need be at the window when "-auto" starts: the status line keeps saying it under
    // the time left. Whoever pressed Start saw the day.
    QCOMPARE(countContaining({ f.ui->labelStatus->text() }, kDayWentBy), fromAuto ? 1 : 0);
    QVERIFY(f.ui->labelStatus->text().startsWith("Remaining: "));
    QCOMPARE(countContaining(f.fake.notifications.texts(), kDayWentBy), 1);
    // Saved without the day, in the form older versions read as "follows the time".
    f.closeWindow();
    QCOMPARE(globalSettings->getString("time_of_day_date"), QString());
}

// A day gone by that the user picks in the calendar is the user's own doing: it stays, and
// Start says why no run comes of it.
void TestMainDialog::aDayPickedInThePastIsRefusedAtStart()
{
    Fixture f;
    f.choose(scheduler::TimeOfDay, scheduler::LockComputer);
    f.ui->timeEditEvent->setTime(QTime(18, 0));
    f.ui->dateEditEvent->setDate(QDate(2026, 3, 13));
    f.window->buttonStart();
    f.tick(100);
    QVERIFY(!f.window->isRunning());
    QCOMPARE(f.ui->labelStatus->text(),
        QString("Not started: the chosen day and time have already passed."));
    QCOMPARE(f.ui->dateEditEvent->date(), QDate(2026, 3, 13));
    QVERIFY(f.fake.power.calls.isEmpty());
    checkButtons(f, kIdle);
}

void TestMainDialog::aPickedDayIsForOneRun_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("task performed") << "performed" << kDayUsed << QStringList { "lock" };
    QTest::newRow("run stopped") << "stopped" << kDayUsed << QStringList();
    QTest::newRow("moment gone by with no run") << "missed" << kDayWentBy << QStringList();
    QTest::newRow("moment gone by during another run")
        << "other run" << kDayWentBy << QStringList();
    QTest::newRow("moment gone by during a run from outside")
        << "outside run" << kDayWentBy << QStringList();
}

// Friday 20 March 2026, 18:00, picked on Saturday the 14th at 12:00.
void TestMainDialog::aPickedDayIsForOneRun()
{
    QFETCH(QString, end);
    QFETCH(QString, note);
    QFETCH(QStringList, calls);
    const QDateTime moment(QDate(2026, 3, 20), QTime(18, 0));
    Fixture f({ { "event_mode", int(scheduler::TimeOfDay) },
        { "task_mode", int(scheduler::LockComputer) }, { "event_time", "18:00:00" },
        { "time_of_day_date", "2026-03-20" } });
    QCOMPARE(f.ui->dateEditEvent->date(), moment.date());
    if (end == "performed" || end == "stopped") {
        f.window->buttonStart();
        f.tick(100);
        QVERIFY(f.window->isRunning());
        // The run's own day stays while it waits, whatever the window is shown or hidden.
        f.fake.clock.wall = moment.addSecs(-60);
        f.window->hide();
        f.window->show();
        QCOMPARE(f.ui->dateEditEvent->date(), moment.date());
        if (end == "performed") {
            f.fake.clock.wall = moment;
            for (int i = 0; i < 5 && f.window->isRunning(); ++i)
                f.tick(100);
        } else {
            f.window->buttonStop();
        }
    } else {
        if (end == "other run") {
            f.choose(scheduler::FullCounter, scheduler::LockComputer);
            f.ui->spinBoxDay->setValue(9);
            f.window->buttonStart();
            f.tick(100);
            QVERIFY(f.window->isRunning());
        }
        if (end == "outside run") {
            RunEngine::Run run;
            run.event = scheduler::EasyCounter;
            run.task = scheduler::LockComputer;
            run.seconds = 9 * 86400;
            QCOMPARE(f.window->engine()->start(run, RunEngine::Caller::CommandLine),
                RunEngine::Refusal::None);
            f.tick(100);
            QVERIFY(f.window->isRunning());
        }
        f.fake.clock.wall = moment.addSecs(1);
        f.window->hide();
        f.window->show();
        if (end == "outside run") {
            // The form shows the run from outside; the user's day is kept aside, and saving
            // the settings meanwhile neither drops it nor tells of it.
            f.window->saveNow();
            f.window->saveNow();
            QVERIFY(f.fake.notifications.texts().isEmpty());
            QCOMPARE(globalSettings->getString("time_of_day_date"), QString("2026-03-20"));
            f.window->buttonStop();
            QVERIFY(!f.window->isRunning());
        }
        if (end == "other run") {
            // Showing the window looks at the day only while idle; the day's own timer comes
            // when its moment has gone, idle or not.
            int fired = 0;
            for (QTimer* timer : f.window->findChildren<QTimer*>()) {
                if (timer->isActive() && timer->isSingleShot()
                    && timer->timerType() == Qt::VeryCoarseTimer) {
                    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
                    ++fired;
                }
            }
            QCOMPARE(fired, 1);
        }
    }
    QCOMPARE(f.fake.power.calls, calls);
    QCOMPARE(f.ui->dateEditEvent->date(),
        scheduler::timeOfDayDeadline(QTime(18, 0), f.fake.clock.wall).date());
    QVERIFY2(f.ui->labelStatus->text().contains(note), qPrintable(f.ui->labelStatus->text()));
    // A run the user ended needs no message on the desktop; a day nobody ran does.
    QCOMPARE(countContaining(f.fake.notifications.texts(), kDayWentBy), note == kDayWentBy ? 1 : 0);
    // The next Start is by hand: the user has seen the day, which is told no more.
    if (end == "other run")
        f.window->buttonStop();
    f.choose(scheduler::TimeOfDay, scheduler::LockComputer);
    const qint64 nextMs = scheduler::msecsUntil(
        f.fake.clock.wall, scheduler::timeOfDayDeadline(QTime(18, 0), f.fake.clock.wall));
    f.window->buttonStart();
    f.tick(100);
    QVERIFY2(!f.ui->labelStatus->text().contains(note), qPrintable(f.ui->labelStatus->text()));
    QCOMPARE(f.window->totalTime(), nextMs);
    f.closeWindow();
    QCOMPARE(globalSettings->getString("time_of_day_date"), QString());
}

// Usage is the one mode that needs waking without a run, as its bars are live before Start. The
// others need it only while they count.
void TestMainDialog::tickRunsOnlyWhileSomethingNeedsIt_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("ticking");

    const struct {
        int mode;
        const char* name;
    } modes[]
        = { { scheduler::EasyCounter, "Easy Counter" }, { scheduler::FullCounter, "Full Counter" },
              { scheduler::TimeOfDay, "Time of day" }, { scheduler::UsageCpuNetwork, "Usage" } };
    // A paused run counts nothing and shows nothing new, so nothing needs to wake it.
    for (const auto& m : modes) {
        const bool usage = m.mode == scheduler::UsageCpuNetwork;
        QTest::addRow("%s, idle", m.name) << m.mode << "idle" << usage;
        QTest::addRow("%s, chosen while idle", m.name) << m.mode << "chosen" << usage;
        QTest::addRow("%s, running", m.name) << m.mode << "running" << true;
        // Time of day has no such row because it cannot be paused.
        if (m.mode != scheduler::TimeOfDay)
            QTest::addRow("%s, paused", m.name) << m.mode << "paused" << false;
        QTest::addRow("%s, stopped", m.name) << m.mode << "stopped" << usage;
        QTest::addRow("%s, task performed", m.name) << m.mode << "performed" << usage;
    }
}

void TestMainDialog::tickRunsOnlyWhileSomethingNeedsIt()
{
    QFETCH(int, mode);
    QFETCH(QString, state);
    QFETCH(bool, ticking);
    Fixture f;
    f.choose(mode, scheduler::LockComputer);
    f.easyCounter(30, 0);
    f.ui->spinBoxHour->setValue(0);
    f.ui->spinBoxSec->setValue(30);
    f.ui->spinBoxTimeCondition->setValue(30);
    f.ui->timeEditEvent->setTime(f.fake.clock.wall.time().addSecs(30));
    const auto runToTheEnd = [&] {
        for (int i = 0; i < 400 && f.window->isRunning(); ++i)
            f.tick(100);
    };
    // The Usage event samples its meters every 100 ms; the other events wake for their next
    // change alone.
    const auto wakes
        = [&] { return f.window->ticker()->isActive() || f.window->lastTicker()->isActive(); };

    if (state == "chosen") {
        // Coming from another mode: the Usage panel's meters need the tick, the rest does not.
        f.choose(mode == scheduler::UsageCpuNetwork ? scheduler::EasyCounter
                                                    : scheduler::UsageCpuNetwork,
            scheduler::LockComputer);
        f.choose(mode, scheduler::LockComputer);
    } else if (state == "running") {
        f.window->buttonStart();
    } else if (state == "paused") {
        f.window->buttonStart();
        f.tick();
        f.window->buttonPause();
    } else if (state == "stopped") {
        f.window->buttonStart();
        f.tick();
        f.window->buttonStop();
    } else if (state == "performed") {
        f.window->buttonStart();
        runToTheEnd();
        QCOMPARE(f.fake.power.calls, QStringList { "lock" });
        f.fake.power.calls.clear();
    }
    QCOMPARE(wakes(), ticking);
    QCOMPARE(f.window->ticker()->isActive(), ticking && mode == scheduler::UsageCpuNetwork);
    // The Usage event's meters are sampled once a second.
    QCOMPARE(f.window->ticker()->interval(), mode == scheduler::UsageCpuNetwork ? 1000 : 100);

    // From every state, Start runs the whole course again.
    f.fake.clock.wall = f.fake.clock.wall.addSecs(-f.fake.clock.wall.time().second());
    f.ui->timeEditEvent->setTime(f.fake.clock.wall.time().addSecs(30));
    f.window->buttonStart();
    QVERIFY(wakes());
    const qint64 before = f.window->remainingTime();
    f.tick(100);
    // The Usage event counts from a sample that follows one which already found the machine
    // idle, and nothing may have been sampled before this Start.
    for (int i = 0; i < 2 && mode == scheduler::UsageCpuNetwork; ++i)
        f.tick(100);
    QVERIFY(f.window->remainingTime() < before);
    QCOMPARE(f.window->hasWarned(), mode != scheduler::UsageCpuNetwork);
    runToTheEnd();
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    QCOMPARE(wakes(), mode == scheduler::UsageCpuNetwork);
}

void TestMainDialog::lastTickFallsOnTheDeadlineNeverBefore_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QTime>("startedAt");
    QTest::addColumn<qint64>("runMs");

    // A Full Counter of two seconds, and a Time of day of 12:00:02 chosen at 12:00:00.300.
    QTest::newRow("Full Counter") << int(scheduler::FullCounter) << QTime(12, 0, 0, 300) << 2000LL;
    QTest::newRow("Time of day") << int(scheduler::TimeOfDay) << QTime(12, 0, 0, 300) << 1700LL;
}

// Checks how the single shot is armed as the deadline comes near. If it were set beyond the
// deadline the task would be late, and if a tick a moment early were accepted the task would come
// too soon.
void TestMainDialog::lastTickFallsOnTheDeadlineNeverBefore()
{
    QFETCH(int, mode);
    QFETCH(QTime, startedAt);
    QFETCH(qint64, runMs);
    Fixture f;
    f.fake.clock.wall = QDateTime(QDate(2026, 5, 4), startedAt);
    f.choose(mode, scheduler::LockComputer);
    f.ui->spinBoxHour->setValue(0);
    f.ui->spinBoxSec->setValue(2);
    f.ui->timeEditEvent->setTime(QTime(12, 0, 2));
    f.window->buttonStart();
    QCOMPARE(f.window->remainingTime(), runMs);
    const QTimer* last = f.window->lastTicker();

    // Ticks a little late, as timers are, until less than 100 ms are left: the shot is never
    // armed beyond the deadline.
    qint64 counted = 0;
    // With steps of 130 ms the 2000 ms run stops here at 1950, with 50 left, and the 1700 ms run
    // at 1690, with 10 left. A new row needs a length that also ends up below 100 ms without a
    // step going past the deadline.
    while (runMs - counted >= 100) {
        QVERIFY(last->isActive());
        QVERIFY(qint64(last->interval()) <= runMs - counted);
        f.tick(130);
        counted += 130;
    }
    QVERIFY(f.fake.power.calls.isEmpty());
    QVERIFY(last->isActive());
    QVERIFY(last->isSingleShot());
    // Qt lets a coarse timer be off by some percent of its interval, which is too much for a task
    // due at a set moment.
    QCOMPARE(last->timerType(), Qt::PreciseTimer);
    QVERIFY(qint64(last->interval()) <= runMs - counted);

    // One millisecond short of the deadline is still too early.
    f.tick(runMs - counted - 1);
    QVERIFY(f.fake.power.calls.isEmpty());
    // An early tick does not perform the task but arms the shot again for the rest, here the
    // shortest interval of 1 ms.
    QCOMPARE(last->interval(), 1);
    f.tick(1);
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    if (mode == scheduler::TimeOfDay)
        QCOMPARE(f.fake.clock.wall.time(), QTime(12, 0, 2));
    QVERIFY(!last->isActive());
}

// The signals are counted because a repeated value leaves no trace in the widgets. The spies are
// connected after choose(), so what the selection itself sends out is not counted.
void TestMainDialog::widgetsAreTouchedOnlyWhenTheirValueChanges()
{
    Fixture f;
    f.choose(scheduler::FullCounter, scheduler::LockComputer);
    QSignalSpy status(f.window.get(), &MainDialog::signalStatusLabel);
    QSignalSpy progress(f.window.get(), &MainDialog::signalProgressbar);
    f.window->buttonStart();
    // Two and a half seconds of an hour: three different texts and one percent.
    for (int i = 0; i < 25; ++i)
        f.tick(100);
    // The rest falls from 3599900 to 3597500 ms, shown as 59, 58 and 57 seconds past minute 59.
    // The percentage stays at 1 throughout, hence a single progress signal.
    QCOMPARE(status.count(), 3);
    QCOMPARE(status.last().first().toString(), QString("Remaining: 59 min : 57 sec"));
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.last().first().toInt(), 1);
    QCOMPARE(f.ui->labelStatus->text(), QString("Remaining: 59 min : 57 sec"));
}

// The fake has no interface and no processor times to offer here. Missing readings must not count
// as load, or the countdown would never get anywhere. Three seconds would be short enough for a
// warning in the other modes.
void TestMainDialog::usageModeWithoutMetersCountsDownWithoutWarnings()
{
    Fixture f;
    f.choose(scheduler::UsageCpuNetwork, scheduler::LockComputer);
    f.ui->spinBoxTimeCondition->setValue(3);
    f.window->buttonStart();
    QCOMPARE(f.window->remainingTime(), 3000);
    for (int i = 0; i < 31; ++i)
        f.tick(100);
    QVERIFY(!f.window->hasWarned());
    QVERIFY(f.window->notice()->isHidden());
    f.tick(100);
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
}

namespace {

// One interface whose counters move by `octets` received per call.
void addTraffic(platform::fake::FakeInterfaceTable& table, quint32 octets)
{
    if (table.rows.isEmpty()) {
        platform::InterfaceCounters row;
        row.identity = 2;
        row.addressLength = 6;
        row.address[0] = 0x02;
        row.received = 1000;
        table.rows.append(row);
    }
    table.rows[0].received += octets;
}

} // namespace

// Reading the meters costs time on each tick, so the fake counts the reads: none in another mode,
// one network read a tick in the Usage mode, and none during a pause.
void TestMainDialog::usageBarsShowTheMetersOnlyInTheUsageMode()
{
    Fixture f;
    f.choose(scheduler::EasyCounter, scheduler::LockComputer);
    for (int i = 0; i < 10; ++i)
        f.tick();
    QCOMPARE(f.fake.processorTimes.reads, 0);
    QCOMPARE(f.fake.interfaces.reads, 0);

    // Live before Start: 70 % processor, 13108 bytes a tick on 2.0 Mbit/s.
    f.choose(scheduler::UsageCpuNetwork, scheduler::LockComputer);
    f.ui->spinBoxBandwidth->setValue(2.0);
    f.ui->checkBoxAutoScale->setChecked(false);
    // 13108 bytes in 100 ms are 1048640 bits a second. With a megabit of 1048576 bits, the 2.0 set
    // above is 2097152, so the network bar shows 50.
    for (int i = 0; i < 10; ++i) {
        f.fake.processorTimes.run(70, 30);
        addTraffic(f.fake.interfaces, 13108);
        f.tick();
    }
    QCOMPARE(f.ui->cpuBar->value(), 70);
    QCOMPARE(f.ui->netBar->value(), 50);
    QCOMPARE(f.fake.interfaces.reads, 10);
    // The guard keeps the processor to one reading per 200 ms.
    QVERIFY2(
        f.fake.processorTimes.reads <= 5, qPrintable(QString::number(f.fake.processorTimes.reads)));

    // A paused run reads nothing and leaves the bars.
    f.ui->checkBoxAutoScale->setChecked(false);
    f.window->buttonStart();
    f.window->buttonPause();
    // Taken after the pause has begun, so that readings made by Start itself do not matter.
    const int cpuReads = f.fake.processorTimes.reads;
    const int netReads = f.fake.interfaces.reads;
    for (int i = 0; i < 10; ++i) {
        // An idle processor is fed in on purpose: if the paused window still took samples, the bar
        // would drop below 70.
        f.fake.processorTimes.run(0, 100);
        f.tick();
    }
    QCOMPARE(f.fake.processorTimes.reads, cpuReads);
    QCOMPARE(f.fake.interfaces.reads, netReads);
    QCOMPARE(f.ui->cpuBar->value(), 70);
}

// Both thresholds are 25 percent in the test. 60 percent processor load is above it, and so are
// 20000 bytes a tick: 1600000 bits a second on a line of 2097152, about 76 percent. The last two
// rows have the same load on a meter that is not watched.
void TestMainDialog::usageRunWaitsForTheLoadToStayLow_data()
{
    QTest::addColumn<bool>("cpuChecked");
    QTest::addColumn<bool>("netChecked");
    QTest::addColumn<int>("busyCpu");
    QTest::addColumn<quint32>("busyNet");
    QTest::addColumn<bool>("waits");
    QTest::newRow("busy processor") << true << true << 60 << 0u << true;
    QTest::newRow("busy network") << true << true << 0 << 20000u << true;
    QTest::newRow("busy processor, not watched") << false << true << 60 << 0u << false;
    QTest::newRow("busy network, not watched") << true << false << 0 << 20000u << false;
}

// The condition is two seconds of low load and the busy phase lasts ten, so a run that ignored the
// load would have performed its task long before the first check.
void TestMainDialog::usageRunWaitsForTheLoadToStayLow()
{
    QFETCH(bool, cpuChecked);
    QFETCH(bool, netChecked);
    QFETCH(int, busyCpu);
    QFETCH(quint32, busyNet);
    QFETCH(bool, waits);
    Fixture f;
    f.choose(scheduler::UsageCpuNetwork, scheduler::LockComputer);
    f.ui->spinBoxTimeCondition->setValue(2);
    f.ui->slider_Cpu->setValue(25);
    f.ui->sliderNetwork->setValue(25);
    f.ui->spinBoxBandwidth->setValue(2.0);
    f.ui->checkBoxAutoScale->setChecked(false);
    f.ui->groupBoxCpu->setChecked(cpuChecked);
    f.ui->groupBoxNetwork->setChecked(netChecked);
    f.window->buttonStart();

    // Ten busy seconds.
    for (int i = 0; i < 100; ++i) {
        f.fake.processorTimes.run(busyCpu, 100 - busyCpu);
        addTraffic(f.fake.interfaces, busyNet);
        f.tick();
    }
    // The load that is not watched must not delay the task, which is therefore done although the
    // load never fell. There is no countdown left to examine.
    if (!waits) {
        QCOMPARE(f.fake.power.calls, QStringList { "lock" });
        return;
    }
    QVERIFY(f.fake.power.calls.isEmpty());
    QCOMPARE(f.ui->labelStatus->text(), QString("Usage higher than threshold.."));
    // The full two seconds, because load above the threshold starts the countdown over instead of
    // merely halting it.
    QCOMPARE(f.window->remainingTime(), 2000);

    // Quiet from here: the mean of the processor samples needs a moment to fall below the
    // level, then the two seconds run out (the quiet network at once: twenty ticks).
    int ticks = 0;
    // No traffic is added any more, so the network counter stands still and its rate is 0 from the
    // first quiet tick. The limit of 100 ticks keeps a run that never ends from looping for ever.
    while (f.fake.power.calls.isEmpty() && ticks < 100) {
        f.fake.processorTimes.run(5, 95);
        f.tick();
        ++ticks;
    }
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    // 20 ticks are the two seconds themselves, so fewer would mean that busy time was counted. The
    // room up to 40 is for the processor's mean to come down.
    QVERIFY2(ticks >= 20 && ticks <= 40, qPrintable(QString::number(ticks)));
}

// From 2.0 the steps of 0.1 reach 2.5 after five samples. The ticks that remain show that the
// value then stays there and does not climb on.
void TestMainDialog::autoScaleWidensTheBandwidth()
{
    Fixture f;
    f.choose(scheduler::UsageCpuNetwork, scheduler::LockComputer);
    f.ui->spinBoxBandwidth->setValue(2.0);
    f.ui->checkBoxAutoScale->setChecked(true);
    // 32768 bytes per 100 ms are 2.5 Mbit/s.
    for (int i = 0; i < 20; ++i) {
        addTraffic(f.fake.interfaces, 32768);
        f.tick();
    }
    // The first sample has nothing to compare with; then 0.1 a tick up to 2.5.
    QCOMPARE(f.ui->spinBoxBandwidth->value(), 2.5);
    f.ui->checkBoxAutoScale->setChecked(false);
    // 400000 bytes in 100 ms are about 30 Mbit/s, far above the 2.5 that are set. With the
    // automatic scale off the bandwidth must not follow, and the bar stops at 100.
    addTraffic(f.fake.interfaces, 400000);
    f.tick();
    QCOMPARE(f.ui->spinBoxBandwidth->value(), 2.5);
    QCOMPARE(f.ui->netBar->value(), 100);
}

void TestMainDialog::catalogueFollowsTheProbes()
{
    Fixture f({}, [](FakePlatform& p) { p.power.hibernateAllowed = false; });
    QCOMPARE(f.taskItems(),
        (QStringList { "Restart", "Shutdown", "Sleep", "Lock Computer", "Log Off", "Execute File",
            "Play Audio File" }));
    QCOMPARE(f.ui->comboBoxTask->findData(int(scheduler::Hibernate)), -1);
    // What the list leaves out, it says why.
    QCOMPARE(f.ui->comboBoxTask->toolTip(), QString("Hibernate: this machine cannot hibernate"));

    f.fake.power.shutdownAllowed = false;
    f.fake.power.suspendAllowed = false;
    f.window->fillCatalogue();
    QCOMPARE(f.taskItems(),
        (QStringList { "Restart", "Lock Computer", "Log Off", "Execute File", "Play Audio File" }));
    QCOMPARE(f.ui->comboBoxTask->toolTip(),
        QString("Shutdown: this machine cannot shut down\nSleep: this machine cannot suspend\n"
                "Hibernate: this machine cannot hibernate"));
    globalSettings->setLanguage("german");
    QCoreApplication::processEvents();
    QVERIFY(f.ui->comboBoxTask->toolTip().startsWith("Herunterfahren: "));
    globalSettings->setLanguage("english");

    f.fake.power.shutdownAllowed = true;
    f.fake.power.suspendAllowed = true;
    f.fake.power.hibernateAllowed = true;
    f.window->fillCatalogue();
    QVERIFY(f.ui->comboBoxTask->toolTip().isEmpty());
    QCOMPARE(f.ui->comboBoxEvent->count(), 6);
    QCOMPARE(f.ui->comboBoxEvent->itemData(3).toInt(), int(scheduler::UsageCpuNetwork));
    QCOMPARE(f.ui->comboBoxEvent->itemText(3), QString("Usage CPU & Network"));
    QCOMPARE(f.ui->comboBoxEvent->itemData(4).toInt(), int(scheduler::ProgramExit));
    QCOMPARE(f.ui->comboBoxEvent->itemData(5).toInt(), int(scheduler::UserAway));
    QVERIFY(f.ui->comboBoxEvent->toolTip().isEmpty());

    // A backend that cannot wait for a program, and a desktop that tells no idle time: the
    // events are not offered, and the list says why.
    platform::Services services = platform::services();
    services.processes = nullptr;
    const platform::Services previous = platform::setServices(services);
    f.fake.idle.idle.reset();
    f.window->fillCatalogue();
    QCOMPARE(f.ui->comboBoxEvent->count(), 4);
    const QStringList notes = f.ui->comboBoxEvent->toolTip().split('\n');
    QCOMPARE(notes.size(), 2);
    QVERIFY(notes.at(0).startsWith("When a program ends: "));
    QVERIFY(notes.at(1).startsWith("When the user is away: "));
    platform::setServices(previous);
}

// A refill empties and rebuilds both combo boxes, so the selection has to be found again by its
// enum value. Lock Computer has the value 5 but stands at position 3 once Hibernate is gone, so a
// remembered position would select another task.
void TestMainDialog::refillKeepsTheChosenEntries()
{
    Fixture f;
    f.choose(scheduler::TimeOfDay, scheduler::LockComputer);
    f.window->fillCatalogue();
    QCOMPARE(f.ui->comboBoxEvent->currentData().toInt(), int(scheduler::TimeOfDay));
    QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::LockComputer));
    QVERIFY(f.ui->widgetDaytimeEdit->isVisible());

    // A capability that went away shifts the positions, not the choice.
    f.fake.power.hibernateAllowed = false;
    f.window->fillCatalogue();
    QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::LockComputer));
}

// The danger is that the refill quietly selects Restart while the run counts on, and the machine
// restarts in place of hibernating. The run has to be stopped as soon as its task is no longer
// offered.
void TestMainDialog::taskLeavingTheListStopsTheRunAndStaysChosen()
{
    Fixture f;
    f.choose(scheduler::FullCounter, scheduler::Hibernate);
    f.ui->spinBoxHour->setValue(0);
    f.ui->spinBoxSec->setValue(5);
    f.window->buttonStart();
    f.tick();
    // Hibernation goes away while the run counts; the next refill (a language change, the
    // options) no longer lists it and falls back to the first entry, Restart.
    f.fake.power.hibernateAllowed = false;
    f.window->fillCatalogue();
    QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::Restart));
    QVERIFY(!f.window->isRunning());
    checkButtons(f, kIdle);
    const QString why = "Stopped: the task \"Hibernate\" is no longer available on this machine.";
    QCOMPARE(f.ui->labelStatus->text(), why);
    QCOMPARE(f.fake.notifications.texts(), QStringList { "Warning! | " + why + " (critical)" });
    // Ten seconds, twice the length of the run that was stopped.
    for (int i = 0; i < 100; ++i)
        f.tick();
    // Neither the task that went away nor the one the list shows now.
    QVERIFY(f.fake.power.calls.isEmpty());
    QVERIFY(!f.window->pendingSessionEnd().has_value());
    // The choice stays Hibernate for a later start where it is offered again.
    f.closeWindow();
    // The form shows Restart by now, yet the store keeps Hibernate, because the fallback was not
    // chosen by the user.
    QCOMPARE(globalSettings->getInt("task_mode"), int(scheduler::Hibernate));
}

void TestMainDialog::languageChangeKeepsTheWakeUpTime()
{
    Fixture f;
    f.choose(scheduler::FullCounter, scheduler::Sleep);
    f.ui->spinBoxHour->setValue(0);
    f.ui->spinBoxSec->setValue(10);
    f.ui->checkBoxWakeup->setChecked(true);
    f.fake.clock.wall = QDateTime(QDate(2026, 5, 1), QTime(12, 0, 0));
    f.ui->timeEditWakeup->setTime(QTime(6, 30, 0));
    f.window->buttonStart();
    f.tick(5000);
    // The refill re-selects Sleep, which sets the editor to now when the user picks it.
    globalSettings->setLanguage("german");
    QCoreApplication::processEvents();
    QCOMPARE(f.ui->comboBoxTask->currentText(), QString("Standby"));
    QCOMPARE(f.ui->timeEditWakeup->time(), QTime(6, 30, 0));
    globalSettings->setLanguage("english");
    QCoreApplication::processEvents();
    QCOMPARE(f.ui->timeEditWakeup->time(), QTime(6, 30, 0));
    // The running Sleep wakes at 06:30, not a day after the language change.
    for (int i = 0; i < 60 && f.window->isRunning(); ++i)
        f.tick();
    QCOMPARE(f.fake.wake.calls,
        (QStringList {
            QString("arm %1").arg(86400 - (12 * 3600 + 10) + 6 * 3600 + 1800), "cancel" }));
    f.closeWindow();
    QCOMPARE(globalSettings->getString("wakeup_time"), QString("06:30:00"));
}

// Only the rows of the selected event and task are visible. Going through each event and comparing
// all four rows also catches one left over from the event before.
void TestMainDialog::eventAndTaskShowTheirRows()
{
    Fixture f;
    struct Row {
        int mode;
        QWidget* shown;
    };
    const QList<Row> rows = { { scheduler::EasyCounter, f.ui->widgetSliderEvent },
        { scheduler::FullCounter, f.ui->widgetCombinedTimeEdit },
        { scheduler::TimeOfDay, f.ui->widgetDaytimeEdit },
        { scheduler::UsageCpuNetwork, f.ui->widgetUsage } };
    for (const Row& row : rows) {
        f.choose(row.mode, scheduler::Restart);
        for (const Row& other : rows)
            QCOMPARE(other.shown->isVisible(), other.shown == row.shown);
    }

    f.fake.clock.wall = QDateTime(QDate(2026, 1, 1), QTime(7, 8, 9));
    f.choose(scheduler::EasyCounter, scheduler::Sleep);
    QVERIFY(f.ui->widgetWakup->isVisible());
    QVERIFY(!f.ui->widgetPathAudio->isVisible());
    // Picking Sleep puts the current clock time into the wake-up editor.
    QCOMPARE(f.ui->timeEditWakeup->time(), QTime(7, 8, 9));
    const int heightWithoutAudio = f.window->height();

    f.ui->checkBoxWakeup->setChecked(true);
    QTest::mouseClick(f.ui->checkBoxAudio, Qt::LeftButton);
    QVERIFY(f.ui->widgetPathAudio->isVisible());
    QVERIFY(f.window->height() > heightWithoutAudio);
    QTest::mouseClick(f.ui->checkBoxAudio, Qt::LeftButton);
    QVERIFY(!f.ui->widgetPathAudio->isVisible());
    // Showing and hiding the audio row must leave the window at its old height; a few pixels kept
    // each time would add up.
    QCOMPARE(f.window->height(), heightWithoutAudio);

    f.choose(scheduler::EasyCounter, scheduler::ExecuteFile);
    QVERIFY(f.ui->widgetPathFile->isVisible());
    QVERIFY(!f.ui->widgetWakup->isVisible());
    f.choose(scheduler::EasyCounter, scheduler::PlayAudioFile);
    QVERIFY(f.ui->widgetPathAudio->isVisible());
    QVERIFY(!f.ui->widgetPathFile->isVisible());
}

// The kinds of session end are passed as int, so the type needs no registration with Qt's
// meta-type system. "force" has to come through from the "force_tasks" setting to the request.
void TestMainDialog::sessionEndingTasksCloseFirstAndAskLater_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("what");
    QTest::addColumn<bool>("firstStart");

    QTest::newRow("restart") << int(scheduler::Restart) << false
                             << int(platform::SessionEnd::Restart) << false;
    QTest::newRow("shutdown forced")
        << int(scheduler::Shutdown) << true << int(platform::SessionEnd::Shutdown) << false;
    QTest::newRow("log off") << int(scheduler::LogOff) << false << int(platform::SessionEnd::LogOff)
                             << false;
    QTest::newRow("shutdown on a first start")
        << int(scheduler::Shutdown) << false << int(platform::SessionEnd::Shutdown) << true;
    QTest::newRow("log off on a first start")
        << int(scheduler::LogOff) << false << int(platform::SessionEnd::LogOff) << true;
}

// The window only hides and leaves the request in pendingSessionEnd(). It is to be sent after the
// window is destroyed, because the settings are written at that point and a session that ends
// earlier could lose them.
void TestMainDialog::sessionEndingTasksCloseFirstAndAskLater()
{
    QFETCH(int, kind);
    QFETCH(bool, force);
    QFETCH(int, what);
    QFETCH(bool, firstStart);
    Fixture f({ { "force_tasks", force }, { "first_start", firstStart } });
    f.choose(scheduler::FullCounter, kind);
    f.ui->spinBoxHour->setValue(0);
    f.window->buttonStart();
    // Nobody is there to answer a box: none may hold the session end back.
    QString boxTitle;
    // A zero timer fires only while an event loop runs. tick() runs none of its own, so the title
    // can be filled in only if the tick opened a modal box, and closing that box lets the test go
    // on and fail instead of hanging.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            boxTitle = box->windowTitle();
            box->close();
        }
    });
    f.tick();
    QCOMPARE(boxTitle, QString());
    QVERIFY(f.window->isHidden());
    // Nothing is sent while the settings are not yet written.
    QVERIFY(f.fake.power.calls.isEmpty());
    const auto pending = f.window->pendingSessionEnd();
    QVERIFY(pending.has_value());
    QCOMPARE(int(pending->what), what);
    QCOMPARE(pending->force, force);
    f.closeWindow();
    // The notice is left for the next normal exit.
    QCOMPARE(globalSettings->getBool("first_start"), firstStart);
    QVERIFY(f.fake.shell.opened.isEmpty());
}

void TestMainDialog::refusedTasksSayItAndKeepTheWindow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("shutdown") << int(scheduler::Shutdown) << "Shutdown";
    QTest::newRow("lock") << int(scheduler::LockComputer) << "Lock Computer";
    QTest::newRow("sleep") << int(scheduler::Sleep) << "Sleep";
    QTest::newRow("execute") << int(scheduler::ExecuteFile) << "Execute File";
}

// The backend and the shell refuse everything, but Start must still accept the run. Only when the
// task is due is the refusal known, and then the window has to stay open and name the task.
void TestMainDialog::refusedTasksSayItAndKeepTheWindow()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    Fixture f;
    f.fake.power.succeed = false;
    f.fake.shell.succeed = false;
    f.choose(scheduler::FullCounter, kind);
    f.ui->spinBoxHour->setValue(0);
    // A file that is there: the shell refuses it only when it is due.
    const QString tool = f.dir.filePath("tool.sh");
    QFile(tool).open(QIODevice::WriteOnly);
    f.ui->lineEditFilePath->setText(tool);
    f.window->buttonStart();
    QVERIFY(f.window->isRunning());
    // Allowed at Start, refused when it is due.
    f.fake.power.endSessionAllowed = false;
    f.tick();
    QVERIFY(f.window->isVisible());
    QVERIFY(!f.window->pendingSessionEnd().has_value());
    QVERIFY(!f.window->isRunning());
    checkButtons(f, kIdle);
    QVERIFY2(f.ui->labelStatus->text().contains(name), qPrintable(f.ui->labelStatus->text()));
    QVERIFY(f.ui->labelStatus->text() != "Task performed..");
    QVERIFY(f.ui->labelStatus->text() != "Task has been stopped..");
    // Nobody may be watching; without a tray the desktop keeps the refusal on screen.
    QCOMPARE(f.fake.notifications.texts(),
        QStringList { "Warning! | The system refused the task: " + name + " (critical)" });
}

void TestMainDialog::lockSucceedsAndTheRunEnds()
{
    Fixture f;
    f.choose(scheduler::FullCounter, scheduler::LockComputer);
    f.ui->spinBoxHour->setValue(0);
    f.ui->spinBoxSec->setValue(1);
    f.window->buttonStart();
    // Twelve ticks are 1.2 seconds for a run of one, so the task falls due inside the loop.
    for (int i = 0; i < 12 && f.window->isRunning(); ++i)
        f.tick();
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    QCOMPARE(f.ui->labelStatus->text(), QString("Task performed.."));
    QVERIFY(f.window->isVisible());
}

void TestMainDialog::lockRefusedLaterIsStillReported()
{
    Fixture f;
    f.fake.power.holdLockAnswer = true;
    f.choose(scheduler::FullCounter, scheduler::LockComputer);
    f.ui->spinBoxHour->setValue(0);
    f.window->buttonStart();
    f.tick();
    // The run is over without waiting for the answer.
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    QVERIFY(!f.window->isRunning());
    QCOMPARE(f.ui->labelStatus->text(), QString("Task performed.."));
    QVERIFY(f.fake.notifications.shown.isEmpty());
    f.fake.power.answerLock(false);
    QCOMPARE(f.ui->labelStatus->text(), QString("The system refused the task: Lock Computer"));
    // The same way as a refusal known at once.
    QCOMPARE(f.fake.notifications.texts(),
        QStringList { "Warning! | The system refused the task: Lock Computer (critical)" });

    // Once more, with the system's reason: it goes wherever the refusal goes, in the system's
    // words also after a change of language.
    f.fake.power.calls.clear();
    f.fake.notifications.shown.clear();
    f.fake.power.failure = { platform::Failure::Reason::SystemMessage, "Access denied", {} };
    f.window->buttonStart();
    f.tick();
    f.fake.power.answerLock(false);
    const QString refusal = "The system refused the task: Lock Computer (Access denied)";
    QCOMPARE(f.ui->labelStatus->text(), refusal);
    QCOMPARE(f.fake.notifications.texts(), QStringList { "Warning! | " + refusal + " (critical)" });
    globalSettings->setLanguage("german");
    QCoreApplication::processEvents();
    QCOMPARE(f.ui->labelStatus->text(),
        QString("Das System hat die Aufgabe abgelehnt: Computer sperren (Access denied)"));
    globalSettings->setLanguage("english");
}

// When the system does not answer at all, nothing is known to be impossible, so all eight tasks
// are offered. A stored Hibernate can then be started automatically instead of being refused for
// want of an answer.
void TestMainDialog::unansweredProbesKeepEveryTask()
{
    Fixture f({ { "event_mode", int(scheduler::FullCounter) },
                  { "task_mode", int(scheduler::Hibernate) } },
        [](FakePlatform& p) {
            p.power.probesUnanswered = true;
            // What the single probes would say must not matter.
            p.power.shutdownAllowed = false;
            p.power.suspendAllowed = false;
            p.power.hibernateAllowed = false;
        });
    QCOMPARE(f.ui->comboBoxTask->count(), 8);
    QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::Hibernate));
    f.window->startAuto();
    QVERIFY(f.window->isRunning());
}

// The machine sleeps inside the call that performs the task, so a tick can arrive before that call
// returns. It must not perform the task a second time.
void TestMainDialog::sleepArmsTheWakeTimerAndDoesNotTickMeanwhile()
{
    Fixture f;
    f.choose(scheduler::FullCounter, scheduler::Sleep);
    f.ui->spinBoxHour->setValue(0);
    f.ui->checkBoxWakeup->setChecked(true);
    // A wake-up one minute in the past means tomorrow.
    f.fake.clock.wall = QDateTime(QDate(2026, 5, 1), QTime(23, 0, 30));
    f.ui->timeEditWakeup->setTime(QTime(22, 59, 30));
    int ticksWhileAsleep = 0;
    // The fake calls this while it pretends to be asleep. It makes one tick of eight hours from
    // within and adds up the power calls made during it.
    f.fake.power.whileAsleep = [&] {
        const auto before = f.fake.power.calls.size();
        f.tick(8 * 3600 * 1000LL);
        ticksWhileAsleep += f.fake.power.calls.size() - before;
    };
    f.window->buttonStart();
    f.tick();
    // The time 22:59:30 is one minute behind the clock, so the next day is meant: 86400 - 60 =
    // 86340 seconds.
    QCOMPARE(f.fake.wake.calls, (QStringList { QString("arm %1").arg(86400 - 60), "cancel" }));
    QCOMPARE(f.fake.power.calls, QStringList { "suspend sleep" });
    QCOMPARE(ticksWhileAsleep, 0);
    checkButtons(f, kIdle);
}

namespace {

// Every text a visible widget of the program shows, in whatever window.
QStringList visibleTexts()
{
    QStringList texts;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QLabel* label : top->findChildren<QLabel*>())
            if (label->isVisible())
                texts << label->text();
    }
    return texts;
}

} // namespace

// The failure has to be known at Start, while the user is still there, and not when the machine is
// already asleep. The run itself is not refused: the task can be performed without the wake-up.
void TestMainDialog::unarmableWakeTimerIsReportedAtStart()
{
    Fixture f;
    f.fake.wake.succeed = false;
    f.choose(scheduler::EasyCounter, scheduler::Hibernate);
    f.ui->checkBoxWakeup->setChecked(true);
    f.window->buttonStart();
    QVERIFY2(f.ui->labelStatus->text().contains("wake-up"), qPrintable(f.ui->labelStatus->text()));
    // A second into the run the warning is still there to read, and the run goes on.
    for (int i = 0; i < 10; ++i) {
        f.tick(100);
        QCoreApplication::processEvents();
    }
    QVERIFY(f.window->isRunning());
    // A modal box would block the window until somebody answered it, possibly beyond the end of
    // the run.
    QVERIFY(!QApplication::activeModalWidget());
    const QStringList shown = visibleTexts();
    QVERIFY2(shown.filter("wake-up").size() > 0, qPrintable(shown.join(" | ")));
    QCOMPARE(f.fake.notifications.texts().filter("wake-up").size(), 1);
    f.window->buttonStop();
    // Windows left open by the first half would still show the warning and make the final search
    // find it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != f.window.get() && top->isVisible())
            top->close();
    QCoreApplication::processEvents();

    // Without a wake-up nothing needs saying.
    f.ui->checkBoxWakeup->setChecked(false);
    f.window->buttonStart();
    f.tick(100);
    QCoreApplication::processEvents();
    QVERIFY(!f.ui->labelStatus->text().contains("wake-up"));
    QCOMPARE(visibleTexts().filter("wake-up").size(), 0);
}

// The last two rows have no desktop folder to open, with and without an entry in the
// configuration. Both are to fall back to the home folder, given here as an empty relative path.
void TestMainDialog::fileChooserOpensOnTheDesktop_data()
{
    QTest::addColumn<QString>("desktopDir"); // created in the home folder when not empty
    QTest::addColumn<QString>("userDirs"); // the user-dirs.dirs line, if any
    QTest::addColumn<QString>("expected"); // relative to the home folder

    QTest::newRow("Desktop") << "Desktop"
                             << ""
                             << "Desktop";
    QTest::newRow("translated name") << "Schreibtisch"
                                     << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\""
                                     << "Schreibtisch";
    QTest::newRow("no desktop folder") << ""
                                       << ""
                                       << "";
    QTest::newRow("named but missing") << ""
                                       << "XDG_DESKTOP_DIR=\"$HOME/Bureau\""
                                       << "";
}

void TestMainDialog::fileChooserOpensOnTheDesktop()
{
    QFETCH(QString, desktopDir);
    QFETCH(QString, userDirs);
    QFETCH(QString, expected);
    // The test environment's home is a temporary folder of its own.
    const QString home = QDir::homePath();
    QVERIFY(home.startsWith(qEnvironmentVariable("VESPERON_TEST_TMP")));
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME", home + "/.config");
    // The rows share one home folder, so each of them first removes what an earlier one may have
    // created there.
    for (const char* name : { "Desktop", "Schreibtisch", "Bureau" })
        QDir(home + "/" + name).removeRecursively();
    QFile::remove(config + "/user-dirs.dirs");
    QVERIFY(QDir().mkpath(config));
    if (!desktopDir.isEmpty())
        QVERIFY(QDir(home).mkpath(desktopDir));
    if (!userDirs.isEmpty()) {
        QFile dirs(config + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(userDirs.toUtf8() + "\n");
    }

    Fixture f;
    f.choose(scheduler::EasyCounter, scheduler::ExecuteFile);
    QString opened;
    // click() does not return until the chooser is closed. The timer fires in the dialog's own
    // event loop, notes the folder and rejects the dialog, which lets click() return.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    f.ui->buttonPathFile->click();
    // cleanPath() removes the trailing slash that an empty "expected" leaves behind the home
    // folder.
    QCOMPARE(opened, QDir::cleanPath(home + "/" + expected));
    QCOMPARE(f.ui->lineEditFilePath->text(), QString());
}

void TestMainDialog::whatIsSureToFailIsRefusedAtStart_data()
{
    using Reason = platform::Failure::Reason;
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("line");
    // What the system says of a session end it will not take.
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("status");
    QTest::newRow("no file") << int(scheduler::ExecuteFile) << "  " << int(Reason::NotPermitted)
                             << ""
                             << "Not started: no file is chosen for the task \"Execute File\".";
    QTest::newRow("a file that is not there")
        << int(scheduler::ExecuteFile) << "/nowhere/tool.sh -q" << int(Reason::Unknown) << ""
        << "Not started: the file \"/nowhere/tool.sh\" does not exist.";
    // Shown as the name it is, not read as markup.
    QTest::newRow("a file whose name looks like markup")
        << int(scheduler::ExecuteFile) << "/nowhere/<b>notes</b>.sh" << int(Reason::Unknown) << ""
        << "Not started: the file \"/nowhere/<b>notes</b>.sh\" does not exist.";
    QTest::newRow("shutdown not allowed")
        << int(scheduler::Shutdown) << "" << int(Reason::Unknown) << ""
        << "Not started: the system does not allow the task \"Shutdown\" now.";
    QTest::newRow("log off not allowed")
        << int(scheduler::LogOff) << "" << int(Reason::Unknown) << ""
        << "Not started: the system does not allow the task \"Log Off\" now.";
    QTest::newRow("shutdown not permitted")
        << int(scheduler::Shutdown) << "" << int(Reason::NotPermitted) << ""
        << "Not started: the system does not allow the task \"Shutdown\" now (not permitted "
           "for this user).";
    QTest::newRow("restart, in the system's words")
        << int(scheduler::Restart) << "" << int(Reason::SystemMessage) << "Access denied"
        << "Not started: the system does not allow the task \"Restart\" now (Access denied).";
}

void TestMainDialog::whatIsSureToFailIsRefusedAtStart()
{
    QFETCH(int, kind);
    QFETCH(QString, line);
    QFETCH(int, reason);
    QFETCH(QString, words);
    QFETCH(QString, status);
    Fixture f;
    f.fake.power.endSessionAllowed = false;
    f.fake.power.failure = { platform::Failure::Reason(reason), words, QString() };
    f.choose(scheduler::FullCounter, kind);
    f.ui->lineEditFilePath->setText(line);
    f.window->buttonStart();
    QVERIFY(!f.window->isRunning());
    // Long runs without a space get invisible places to wrap.
    QCOMPARE(f.ui->labelStatus->text().remove(QChar(0x200B)), status);
    QCOMPARE(f.ui->labelStatus->textFormat(), Qt::PlainText);
    // The form stays open for a correction.
    checkButtons(f, kIdle);
    QVERIFY(f.ui->groupBoxActions->isEnabled());
    for (int i = 0; i < 3; ++i)
        f.tick(3600 * 1000);
    QVERIFY(f.fake.power.calls.isEmpty());
    QVERIFY(f.fake.shell.opened.isEmpty());
    // The window is on screen: its status line says it, and nothing else need.
    QVERIFY(f.fake.notifications.shown.isEmpty());
    // Said in the language of the moment.
    globalSettings->setLanguage("german");
    QCoreApplication::processEvents();
    QVERIFY(f.ui->labelStatus->text() != status);
    QVERIFY(f.ui->labelStatus->text().startsWith("Nicht gestartet"));
    globalSettings->setLanguage("english");
}

// The line is parted after the path. The rest is handed over as it was typed, with its leading
// space and its quotes. The script must exist, as Start refuses a path that does not.
void TestMainDialog::executeFileSplitsTheLine()
{
    Fixture f;
    f.choose(scheduler::FullCounter, scheduler::ExecuteFile);
    f.ui->spinBoxHour->setValue(0);
    const QString script = f.dir.filePath("backup.sh");
    QFile(script).open(QIODevice::WriteOnly);
    f.ui->lineEditFilePath->setText(script + " --all \"my files\"");
    f.window->buttonStart();
    f.tick();
    QCOMPARE(f.fake.shell.opened.size(), 1);
    QCOMPARE(f.fake.shell.opened.first().first, script);
    QCOMPARE(f.fake.shell.opened.first().second, QString(" --all \"my files\""));
    QCOMPARE(f.ui->labelStatus->text(), QString("Task performed.."));
}

void TestMainDialog::restoreEdgeCases()
{
    {
        Fixture f({ { "event_mode", 7 }, { "task_mode", 3 }, { "bandwidth", 0 }, { "opacity", 0 } },
            [](FakePlatform& p) { p.power.hibernateAllowed = false; });
        QCOMPARE(f.ui->comboBoxEvent->currentIndex(), 0);
        QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::Restart));
        QCOMPARE(f.ui->spinBoxBandwidth->value(), 0.1);
        QCOMPARE(f.window->windowOpacity(), 1.0);
        f.closeWindow();
        QCOMPARE(globalSettings->getInt("event_mode"), 0);
        // The form shows the first task, but the user's own choice is not overwritten by it.
        QCOMPARE(globalSettings->getInt("task_mode"), int(scheduler::Hibernate));
        QCOMPARE(globalSettings->getInt("bandwidth"), 100);
        QCOMPARE(globalSettings->getInt("opacity"), 4);
    }
    {
        Fixture f(
            { { "opacity", 9 }, { "stay_on_top", true }, { "event_mode", 2 }, { "task_mode", 5 },
                { "event_time_easy", "45|9" }, { "audio_file_path", "/music/wake.mp3" },
                { "threshold_cpu", 0 }, { "idle_time", 5000 } });
        QCOMPARE(f.window->windowOpacity(), 1.0);
        QVERIFY(f.ui->buttonOnTop->isChecked());
        QVERIFY(f.window->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(f.ui->comboBoxEvent->currentData().toInt(), int(scheduler::TimeOfDay));
        QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::LockComputer));
        QCOMPARE(f.ui->sliderTime->value(), 45);
        QCOMPARE(f.ui->comboBoxUnit->currentIndex(), 0);
        QCOMPARE(f.ui->slider_Cpu->value(), 1);
        QCOMPARE(f.ui->spinBoxTimeCondition->value(), 999);
        // A file that is not there stays the choice; the built-in alarm stands in meanwhile.
        QCOMPARE(f.ui->buttonPathAudio->toolTip(),
            QString("The sound file \"/music/wake.mp3\" is not there now: it stays chosen, and "
                    "the built-in alarm plays while it is missing."));
        f.closeWindow();
        QCOMPARE(globalSettings->getInt("opacity"), 4);
        QCOMPARE(globalSettings->getBool("stay_on_top"), true);
        QCOMPARE(globalSettings->getString("audio_file_path"), QString("/music/wake.mp3"));
        QCOMPARE(globalSettings->getString("event_time_easy"), QString("45|0"));
    }
    {
        Fixture f({ { "opacity", 2 } });
        // The window system keeps opacity in 8 bits.
        QVERIFY(qAbs(f.window->windowOpacity() - 0.5) < 0.01);
    }
}

// 42 belongs to no task and so has no name; the message then shows the number itself.
void TestMainDialog::autoStartRefusesAStoredTaskThatIsNotOffered_data()
{
    QTest::addColumn<int>("storedTask");
    QTest::addColumn<QString>("taskText");

    QTest::newRow("hibernate") << int(scheduler::Hibernate) << "Hibernate";
    QTest::newRow("sleep") << int(scheduler::Sleep) << "Sleep";
    QTest::newRow("shutdown") << int(scheduler::Shutdown) << "Shutdown";
    QTest::newRow("no such task") << 42 << "42";
}

void TestMainDialog::autoStartRefusesAStoredTaskThatIsNotOffered()
{
    QFETCH(int, storedTask);
    QFETCH(QString, taskText);
    Fixture f({ { "event_mode", int(scheduler::FullCounter) }, { "event_time_full", "0:0:0:1" },
                  { "task_mode", storedTask } },
        [](FakePlatform& p) {
            p.power.shutdownAllowed = false;
            p.power.suspendAllowed = false;
            p.power.hibernateAllowed = false;
        });
    // What the form shows is only the list's first entry, never what "-auto" may run.
    QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::Restart));
    f.window->startAuto();
    QVERIFY(!f.window->isRunning());
    checkButtons(f, kIdle);
    QVERIFY2(f.ui->labelStatus->text().contains("\"" + taskText + "\""),
        qPrintable(f.ui->labelStatus->text()));
    QVERIFY(f.ui->labelStatus->text().contains("not available"));
    QCOMPARE(f.fake.notifications.texts(),
        QStringList { "Warning! | " + f.ui->labelStatus->text() + " (critical)" });
    for (int i = 0; i < 30; ++i)
        f.tick();
    QVERIFY(f.fake.power.calls.isEmpty());
    QVERIFY(f.window->pendingSessionEnd() == std::nullopt);
    f.closeWindow();
    QCOMPARE(globalSettings->getInt("task_mode"), storedTask);
}

// Three sources of a selection are told apart: restoring, refilling and the user's own pick. Only
// the last may replace the stored task.
void TestMainDialog::pickingAnotherTaskReplacesTheStoredOne()
{
    {
        // An offered task starts as usual.
        Fixture f({ { "event_mode", int(scheduler::FullCounter) },
            { "task_mode", int(scheduler::LockComputer) } });
        f.window->startAuto();
        QVERIFY(f.window->isRunning());
        QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::LockComputer));
    }
    Fixture f({ { "task_mode", int(scheduler::Hibernate) } },
        [](FakePlatform& p) { p.power.hibernateAllowed = false; });
    // A refill of the lists (a language change) is not a choice of the user's.
    f.window->fillCatalogue();
    f.ui->comboBoxTask->setFocus();
    // A key press goes the way a user's choice does, unlike setCurrentIndex() in choose(). The
    // list fell back to Restart, so one step down is Shutdown.
    QTest::keyClick(f.ui->comboBoxTask, Qt::Key_Down);
    QCOMPARE(f.ui->comboBoxTask->currentData().toInt(), int(scheduler::Shutdown));
    f.closeWindow();
    QCOMPARE(globalSettings->getInt("task_mode"), int(scheduler::Shutdown));
}

// The full counter is saved as day, hour, minute and second without leading zeros, the two clock
// times as hh:mm:ss with them. Whoever changes a format has to change the reading side too, or
// stored settings no longer restore.
void TestMainDialog::saveWritesTheFormBack()
{
    Fixture f;
    f.choose(scheduler::FullCounter, scheduler::LockComputer);
    f.ui->spinBoxDay->setValue(2);
    f.ui->spinBoxHour->setValue(0);
    f.ui->spinBoxMin->setValue(30);
    f.ui->spinBoxSec->setValue(5);
    f.easyCounter(45, 2);
    f.ui->spinBoxBandwidth->setValue(32.3);
    f.ui->timeEditEvent->setTime(QTime(7, 5, 9));
    f.ui->timeEditWakeup->setTime(QTime(23, 59, 59));
    f.ui->lineEditFilePath->setText("/opt/run.sh -q");
    f.closeWindow();
    QCOMPARE(globalSettings->getString("event_time_full"), QString("2:0:30:5"));
    QCOMPARE(globalSettings->getString("event_time_easy"), QString("45|2"));
    QCOMPARE(globalSettings->getInt("event_mode"), int(scheduler::FullCounter));
    QCOMPARE(globalSettings->getInt("task_mode"), int(scheduler::LockComputer));
    // 32.3 × 1000 lies just below 32300 in double precision.
    QCOMPARE(globalSettings->getInt("bandwidth"), 32299);
    QCOMPARE(globalSettings->getString("event_time"), QString("07:05:09"));
    QCOMPARE(globalSettings->getString("wakeup_time"), QString("23:59:59"));
    QCOMPARE(globalSettings->getString("execute_file_path"), QString("/opt/run.sh -q"));
}

// A clock time that cannot be read leaves its editor alone, so it shows midnight and not the usual
// 22:00 or 06:00. The full counter is read part by part: the 3 is taken as days, and the
// unreadable "x" leaves the hour at 1.
void TestMainDialog::malformedTimesKeepTheEditors()
{
    Fixture f(
        { { "event_time", "25:00:00" }, { "wakeup_time", "soon" }, { "event_time_full", "3:x" } });
    // The form's own time stays.
    QCOMPARE(f.ui->timeEditEvent->time(), QTime(0, 0, 0));
    QCOMPARE(f.ui->timeEditWakeup->time(), QTime(0, 0, 0));
    QCOMPARE(f.ui->spinBoxDay->value(), 3);
    QCOMPARE(f.ui->spinBoxHour->value(), 1);
}

void TestMainDialog::firstExitShowsTheNoticeAndOpensTheDonationPage()
{
    Fixture f({ { "first_start", true } });
    QString title, status;
    bool windowUp = false;
    int openedMeanwhile = -1;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            status = f.ui->labelStatus->text();
            windowUp = f.window->isVisible();
            openedMeanwhile = int(f.fake.shell.opened.size());
            box->close();
        }
    });
    // The notice belongs to the close, while the event loop runs, not to the teardown.
    QVERIFY(f.window->close());
    QCOMPARE(title, QString("First start notice!"));
    QVERIFY(windowUp);
    // Nothing ran, so nothing was stopped.
    QCOMPARE(status, QString("Welcome !"));
    QCOMPARE(openedMeanwhile, 0);
    QCOMPARE(f.fake.shell.opened.size(), 1);
    QCOMPARE(f.fake.shell.opened.first().first, QString(VESPERON_DONATION_URL));
    QVERIFY(!globalSettings->getBool("first_start"));

    // Once only: neither the teardown nor a later close shows it again.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            box->close();
        }
    });
    title.clear();
    f.window->show();
    QVERIFY(f.window->close());
    f.closeWindow();
    QCOMPARE(title, QString());
    QCOMPARE(f.fake.shell.opened.size(), 1);
    QVERIFY(!globalSettings->getBool("first_start"));
}

void TestMainDialog::firstExitWithoutADonationPageAsksNothing()
{
    // A distribution's package may be built without the page.
    links::setDonationPage(QString());
    Fixture f({ { "first_start", true } });
    QString title;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            box->close();
        }
    });
    f.window->show();
    QVERIFY(f.window->close());
    f.closeWindow();
    links::setDonationPage(QStringLiteral(VESPERON_DONATION_URL));
    QCOMPARE(title, QString());
    QVERIFY(f.fake.shell.opened.isEmpty());
    // Nothing waits for a later start either.
    QVERIFY(!globalSettings->getBool("first_start"));
}

void TestMainDialog::firstExitDuringARunStopsItBehindTheNotice()
{
    Fixture f({ { "first_start", true } });
    f.choose(scheduler::FullCounter, scheduler::LockComputer);
    f.ui->spinBoxHour->setValue(0);
    f.ui->spinBoxSec->setValue(2);
    f.window->buttonStart();
    QString status;
    bool running = true;
    testsupport::ModalSteps modal;
    modal.then([](QWidget* question) {
        for (QPushButton* button : question->findChildren<QPushButton*>()) {
            if (button->text() == "Quit")
                button->click();
        }
    });
    modal.then([&](QWidget* notice) {
        status = f.ui->labelStatus->text();
        running = f.window->isRunning();
        // The time of the run goes by while the notice waits to be read.
        f.tick(5000);
        notice->close();
    });
    QVERIFY(f.window->close());
    QVERIFY(modal.unexpected.isEmpty());
    QCOMPARE(status, QString("Task has been stopped.."));
    QVERIFY(!running);
    QVERIFY(f.fake.power.calls.isEmpty());
}

void TestMainDialog::aSessionEndSavesAndTheNextStartSaysSo_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("locked");
    QTest::newRow("during a run") << true << false;
    QTest::newRow("during a run, locked") << true << true;
    QTest::newRow("idle") << false << false;
}

// The session manager's question (a logout, Windows ending its session) saves at once, and the
// close that follows asks nothing, locked or not; a run that was on is told of at the next start,
// once.
void TestMainDialog::aSessionEndSavesAndTheNextStartSaysSo()
{
    QFETCH(bool, running);
    QFETCH(bool, locked);
    QTemporaryDir keep;
    {
        Fixture f;
        f.choose(scheduler::EasyCounter, scheduler::Shutdown);
        // A choice the run changed, so that the session end has something to write.
        f.easyCounter(45, 1);
        if (running)
            f.window->buttonStart();
        f.window->engine()->setLocked(locked);
        f.window->saveForSessionEnd();
        QSettings saved(f.dir.path() + "/Vesperon.ini", QSettings::IniFormat);
        QCOMPARE(saved.value("Settings/event_time_easy").toString(), QString("45|1"));
        QCOMPARE(saved.value("Settings/run_ended_with_session").toString(),
            QString(running ? "true" : "false"));
        // Nobody answers a box here: a question would hold the test as it holds a logout.
        QVERIFY(f.window->close());
        QVERIFY(QFile::copy(f.dir.path() + "/Vesperon.ini", keep.path() + "/Vesperon.ini"));
    }
    // The next start reads the file the session end left.
    Fixture next;
    next.window.reset();
    delete globalSettings;
    QFile::remove(next.dir.path() + "/Vesperon.ini");
    QVERIFY(QFile::copy(keep.path() + "/Vesperon.ini", next.dir.path() + "/Vesperon.ini"));
    globalSettings = new SettingsStore(next.dir.path(), next.dir.path() + "/user");
    next.window = std::make_unique<testsupport::EngineWindow>(Qt::CustomizeWindowHint);
    const QString told = "The last run ended with the session, before its task was performed.";
    QCOMPARE(next.window->form()->labelStatus->text() == told, running);
    // Told once: any later save clears the note.
    next.window->saveNow();
    QSettings saved(next.dir.path() + "/Vesperon.ini", QSettings::IniFormat);
    QCOMPARE(saved.value("Settings/run_ended_with_session").toString(), QString("false"));
}

QTEST_MAIN(TestMainDialog)
void TestMainDialog::aProgramPickedFromTheListIsWaitedFor()
{
    Fixture f({}, [](FakePlatform& fake) {
        fake.processes.add(4242, "render", "render --out film.mkv");
        fake.processes.add(4243, "bash");
    });
    f.ui->comboBoxEvent->setCurrentIndex(
        f.ui->comboBoxEvent->findData(int(scheduler::ProgramExit)));
    f.ui->comboBoxTask->setCurrentIndex(f.ui->comboBoxTask->findData(int(scheduler::LockComputer)));
    auto* choose = f.window->findChild<QPushButton*>("buttonChooseProgram");
    QVERIFY(choose && choose->isVisibleTo(f.window.get()));

    // Nothing chosen yet: Start says so instead of waiting for nothing.
    f.ui->buttonStart->click();
    QVERIFY(!f.window->engine()->isRunning());
    QVERIFY2(f.ui->labelStatus->text().contains("no program is chosen"),
        qPrintable(f.ui->labelStatus->text()));

    testsupport::ModalSteps steps;
    QStringList rows;
    steps.then([&rows](QWidget* window) {
        auto* table = window->findChild<QTreeWidget*>("treeWidgetPrograms");
        QVERIFY(table);
        auto* search = window->findChild<QLineEdit*>("lineEditSearch");
        QTest::keyClicks(search, "film");
        for (int i = 0; i < table->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = table->topLevelItem(i);
            if (!item->isHidden())
                rows << item->text(0) + " " + item->text(1) + " " + item->text(3);
        }
        table->setCurrentItem(table->findItems("render", Qt::MatchExactly).value(0));
        window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    choose->click();
    QVERIFY(steps.finished());
    QVERIFY(steps.unexpected.isEmpty());
    QCOMPARE(rows, QStringList({ "render 4242 render --out film.mkv" }));

    f.ui->buttonStart->click();
    QVERIFY(f.window->engine()->isRunning());
    QCOMPARE(f.ui->labelStatus->text(), QString("Waiting for \"render\" (process 4242) to end.."));
    f.fake.processes.end(4242);
    QTRY_VERIFY(f.window->engine()->hasWarned());
}

void TestMainDialog::presetsAreSavedStartedAndDeletedFromTheMenu()
{
    Fixture f;
    f.ui->comboBoxEvent->setCurrentIndex(
        f.ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
    f.ui->comboBoxTask->setCurrentIndex(f.ui->comboBoxTask->findData(int(scheduler::LockComputer)));
    f.ui->spinBoxHour->setValue(2);
    f.ui->spinBoxMin->setValue(0);
    f.ui->spinBoxSec->setValue(0);
    f.ui->spinBoxDay->setValue(0);
    auto* button = f.window->findChild<QToolButton*>("toolButtonPresets");
    QVERIFY(button);
    QMenu* menu = button->menu();
    const auto entries = [menu] {
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QString("--") : action->text());
        return texts;
    };
    QCOMPARE(entries().first(), QString("No presets saved"));

    testsupport::ModalSteps steps;
    steps.answer("Long & lock", "ok");
    entries();
    menu->findChild<QAction*>("actionSavePreset")->trigger();
    QVERIFY(steps.finished());
    QCOMPARE(entries().first(), QString("Long && lock"));
    // Kept in the file at once, for --preset and the bus.
    SettingsStore reread(f.dir.path(), f.dir.path() + "/user");
    QCOMPARE(scheduler::presets(reread).value(0).run.value, QString("7200"));

    // The form changes; the preset still starts what was saved, shown as a run from outside.
    f.ui->spinBoxHour->setValue(0);
    f.ui->spinBoxMin->setValue(5);
    menu->actions().first()->trigger();
    QVERIFY(f.window->engine()->isRunning());
    QCOMPARE(f.window->engine()->run().seconds, 7200);
    QCOMPARE(f.window->engine()->run().task, int(scheduler::LockComputer));
    f.window->engine()->stop();
    QTRY_COMPARE(f.ui->spinBoxMin->value(), 5);

    // An unknown name is told, not silently ignored.
    QVERIFY(!f.window->startPreset("Gone"));
    QVERIFY2(f.ui->labelStatus->text().contains("\"Gone\""), qPrintable(f.ui->labelStatus->text()));

    entries();
    QMenu* remove = menu->findChild<QMenu*>("menuDeletePreset");
    QVERIFY(remove);
    remove->actions().first()->trigger();
    QCOMPARE(entries().first(), QString("No presets saved"));
    SettingsStore after(f.dir.path(), f.dir.path() + "/user");
    QVERIFY(scheduler::presets(after).isEmpty());
}

#include "tst_maindialog.moc"
