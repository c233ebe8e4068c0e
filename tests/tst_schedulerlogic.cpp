// The scheduler's plain rules: task lists, run lengths, progress, texts and parsing.
#include "scheduler/schedulerlogic.h"

#include <QTimeZone>
#include <QTranslator>
#include <QtTest>

#include <time.h>

using namespace scheduler;

// The tables for offered tasks and for scans have a QList<int> column, and addColumn and QFETCH
// handle such values through Qt's meta-type system.
Q_DECLARE_METATYPE(QList<int>)

class TestSchedulerLogic : public QObject {
    Q_OBJECT

private slots:
    void offeredTasksFollowTheProbes_data();
    void offeredTasksFollowTheProbes();
    void runLengths_data();
    void runLengths();
    void timeOfDay_data();
    void timeOfDay();
    void usageIdle_data();
    void usageIdle();
    void usageStateWithAnIncompleteSample_data();
    void usageStateWithAnIncompleteSample();
    void tickDecisions_data();
    void tickDecisions();
    void timeOfDayDeadlines_data();
    void timeOfDayDeadlines();
    void pickedDayIsAheadUntilItsMoment_data();
    void pickedDayIsAheadUntilItsMoment();
    void timeOfDayAroundDaylightSavingChanges_data();
    void timeOfDayAroundDaylightSavingChanges();
    void progress_data();
    void progress();
    void remainingText_data();
    void remainingText();
    void trayText_data();
    void trayText();
    void durationInTheLanguage_data();
    void durationInTheLanguage();
    void executeSplit_data();
    void executeSplit();
    void executeTakesAnExistingFileWhole_data();
    void executeTakesAnExistingFileWhole();
    void scans_data();
    void scans();
    void otherProgramsWords_data();
    void otherProgramsWords();
};

// The three flags stand for what the computer allows. Restart, locking, logging off, running a
// file and playing a sound stay in the list whatever the flags say; only shutdown, sleep and
// hibernation come and go, each with its own flag.
void TestSchedulerLogic::offeredTasksFollowTheProbes_data()
{
    QTest::addColumn<bool>("shutdown");
    QTest::addColumn<bool>("suspend");
    QTest::addColumn<bool>("hibernate");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("everything") << true << true << true
                                << QList<int> { scheduler::Restart, scheduler::Shutdown,
                                       scheduler::Sleep, scheduler::Hibernate,
                                       scheduler::LockComputer, scheduler::LogOff,
                                       scheduler::ExecuteFile, scheduler::PlayAudioFile };
    QTest::newRow("no hibernation")
        << true << true << false
        << QList<int> { scheduler::Restart, scheduler::Shutdown, scheduler::Sleep,
               scheduler::LockComputer, scheduler::LogOff, scheduler::ExecuteFile,
               scheduler::PlayAudioFile };
    QTest::newRow("nothing allowed")
        << false << false << false
        << QList<int> { scheduler::Restart, scheduler::LockComputer, scheduler::LogOff,
               scheduler::ExecuteFile, scheduler::PlayAudioFile };
    // Hibernation does not depend on sleep being allowed. With both other flags false it moves up
    // to the second place, straight after Restart.
    QTest::newRow("only hibernation")
        << false << false << true
        << QList<int> { scheduler::Restart, scheduler::Hibernate, scheduler::LockComputer,
               scheduler::LogOff, scheduler::ExecuteFile, scheduler::PlayAudioFile };
}

void TestSchedulerLogic::offeredTasksFollowTheProbes()
{
    QFETCH(bool, shutdown);
    QFETCH(bool, suspend);
    QFETCH(bool, hibernate);
    QFETCH(QList<int>, expected);
    // The kinds are turned into plain numbers so that they can be compared with the QList<int>
    // from the table. The comparison covers order as well as content, so a changed order of the
    // offered tasks fails here.
    QList<int> got;
    for (scheduler::TaskKind kind : offeredTasks(shutdown, suspend, hibernate))
        got << int(kind);
    QCOMPARE(got, expected);
}

// The functions under test are called while the table is being filled; the test slot only compares
// two finished numbers. A crash in one of them would therefore come before any row is run.
void TestSchedulerLogic::runLengths_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("expected");

    QTest::newRow("easy 30 s") << easyCounterSeconds(30, 0) << 30;
    QTest::newRow("easy 30 min") << easyCounterSeconds(30, 1) << 1800;
    QTest::newRow("easy 2 h") << easyCounterSeconds(2, 2) << 7200;
    // The second argument picks the unit: 0 seconds, 1 minutes, 2 hours, 3 days. Here 60 * 86400 =
    // 5184000.
    QTest::newRow("easy 60 d") << easyCounterSeconds(60, 3) << 5184000;
    // A unit outside 0 to 3 gives a run length of 0 rather than falling back to some default unit;
    // the next row checks the same for -1.
    QTest::newRow("easy unknown unit") << easyCounterSeconds(10, 4) << 0;
    QTest::newRow("easy no unit") << easyCounterSeconds(10, -1) << 0;
    QTest::newRow("full 1 h") << fullCounterSeconds(0, 1, 0, 0) << 3600;
    // The arguments are days, hours, minutes and seconds: 2 * 86400 + 0 + 30 * 60 + 5 = 174605.
    QTest::newRow("full mixed") << fullCounterSeconds(2, 0, 30, 5) << 174605;
    QTest::newRow("full zero") << fullCounterSeconds(0, 0, 0, 0) << 0;
    // Fields are not limited to clock ranges, so 99 hours or 99 minutes simply add up: 8553600 +
    // 356400 + 5940 + 99 = 8916039. That fits an int in seconds, but the same length in
    // milliseconds would not fit 32 bits.
    QTest::newRow("full maximum") << fullCounterSeconds(99, 99, 99, 99) << 8916039;
}

void TestSchedulerLogic::runLengths()
{
    QFETCH(int, seconds);
    QFETCH(int, expected);
    QCOMPARE(seconds, expected);
}

void TestSchedulerLogic::timeOfDay_data()
{
    QTest::addColumn<QTime>("target");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("expected");

    QTest::newRow("later today") << QTime(22, 0, 0) << QTime(21, 0, 0) << 3600;
    // A target that has passed today means tomorrow: the difference of -1 second gets a whole day
    // added, 86400 - 1 = 86399.
    QTest::newRow("one second ago") << QTime(11, 59, 59) << QTime(12, 0, 0) << 86399;
    // Both times are compared in whole seconds, so a target within the current second is due at
    // once and does not wait for the next day.
    QTest::newRow("this second") << QTime(12, 0, 0) << QTime(12, 0, 0, 900) << 0;
    // The 999 milliseconds of the current time are dropped, which leaves a full second although
    // only one millisecond really remains.
    QTest::newRow("milliseconds ignored") << QTime(12, 0, 1) << QTime(12, 0, 0, 999) << 1;
    // 00:30 is 1800 seconds into the day and 23:30 is 84600, so the difference is -82800 and a day
    // on top of it makes 3600.
    QTest::newRow("after midnight") << QTime(0, 30, 0) << QTime(23, 30, 0) << 3600;
}

void TestSchedulerLogic::timeOfDay()
{
    QFETCH(QTime, target);
    QFETCH(QTime, now);
    QFETCH(int, expected);
    QCOMPARE(timeOfDaySeconds(target, now), expected);
}

// A load counts only when its check is on, and every load that is checked must be below its level
// for the computer to be idle.
void TestSchedulerLogic::usageIdle_data()
{
    QTest::addColumn<bool>("cpuChecked");
    QTest::addColumn<int>("cpuLoad");
    QTest::addColumn<bool>("netChecked");
    QTest::addColumn<int>("netLoad");
    QTest::addColumn<bool>("idle");
    // Both levels are 25 %.
    QTest::newRow("neither checked, busy") << false << 100 << false << 100 << true;
    QTest::newRow("cpu below level") << true << 24 << false << 100 << true;
    // The level itself already counts as busy: 25 is not below 25, while 24 in the row above is.
    QTest::newRow("cpu at level") << true << 25 << false << 0 << false;
    QTest::newRow("network at level") << false << 0 << true << 25 << false;
    QTest::newRow("both below") << true << 10 << true << 10 << true;
    QTest::newRow("cpu busy, network quiet") << true << 90 << true << 0 << false;
    QTest::newRow("cpu quiet, network busy") << true << 0 << true << 90 << false;
}

void TestSchedulerLogic::usageIdle()
{
    QFETCH(bool, cpuChecked);
    QFETCH(int, cpuLoad);
    QFETCH(bool, netChecked);
    QFETCH(int, netLoad);
    QFETCH(bool, idle);
    // The two fixed 25s are the processor level and the network level; the rows are chosen around
    // them, so changing either one here means changing the table too.
    QCOMPARE(usageIsIdle(cpuChecked, cpuLoad, 25, netChecked, netLoad, 25), idle);
}

// The netKnown flag tells whether the network sample is complete. It matters only if the network
// is watched and nothing measured so far is busy; in that case the answer is Unknown instead of
// Idle.
void TestSchedulerLogic::usageStateWithAnIncompleteSample_data()
{
    QTest::addColumn<bool>("cpuChecked");
    QTest::addColumn<int>("cpuLoad");
    QTest::addColumn<bool>("netChecked");
    QTest::addColumn<int>("netLoad");
    QTest::addColumn<bool>("netKnown");
    QTest::addColumn<int>("state");
    // The states travel through the table as int, so UsageState needs no meta-type declaration for
    // a column of its own.
    const int idle = int(UsageState::Idle), busy = int(UsageState::Busy),
              unknown = int(UsageState::Unknown);
    // Both levels are 25 %.
    QTest::newRow("quiet and known") << true << 10 << true << 10 << true << idle;
    QTest::newRow("quiet, interfaces changed") << true << 10 << true << 10 << false << unknown;
    // An incomplete sample can still prove activity: the measured 30 is over the level of 25, so
    // the state is Busy and not Unknown.
    QTest::newRow("the rest busy across the change") << true << 10 << true << 30 << false << busy;
    // The processor alone settles this row, so the gap in the network sample makes no difference.
    QTest::newRow("processor busy across the change") << true << 60 << true << 0 << false << busy;
    // With the network check off, neither its load of 90 nor the missing sample counts, and the
    // quiet processor gives Idle.
    QTest::newRow("network not watched") << true << 10 << false << 90 << false << idle;
    QTest::newRow("nothing watched") << false << 90 << false << 90 << false << idle;
    QTest::newRow("only the network, changed") << false << 90 << true << 0 << false << unknown;
}

void TestSchedulerLogic::usageStateWithAnIncompleteSample()
{
    QFETCH(bool, cpuChecked);
    QFETCH(int, cpuLoad);
    QFETCH(bool, netChecked);
    QFETCH(int, netLoad);
    QFETCH(bool, netKnown);
    QFETCH(int, state);
    QCOMPARE(int(usageState(cpuChecked, cpuLoad, 25, netChecked, netLoad, 25, netKnown)), state);
}

// Each row takes one remaining time in milliseconds through four separate decisions: give the
// warning, show seconds in the notice, hide the notice, and end the run. The rows sit on both
// sides of the limits at 60000, 2000 and 0.
void TestSchedulerLogic::tickDecisions_data()
{
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("warn");
    QTest::addColumn<bool>("seconds");
    QTest::addColumn<bool>("hide");
    QTest::addColumn<bool>("up");
    // Exactly 60000 is still outside the last minute; one millisecond less, in the next row,
    // starts both the warning and the seconds.
    QTest::newRow("a minute left")
        << qint64(60000) << false << int(FullCounter) << false << false << false << false;
    QTest::newRow("last minute begins")
        << qint64(59999) << false << int(FullCounter) << true << true << false << false;
    QTest::newRow("warned already")
        << qint64(30000) << true << int(EasyCounter) << false << true << false << false;
    // In this mode no warning is due even though none has been given, yet the notice still counts
    // the seconds.
    QTest::newRow("usage never warns")
        << qint64(30000) << false << int(UsageCpuNetwork) << false << true << false << false;
    // At exactly 2000 the notice has stopped showing seconds but does not hide yet; hiding starts
    // at 1999.
    QTest::newRow("two seconds left")
        << qint64(2000) << true << int(TimeOfDay) << false << false << false << false;
    QTest::newRow("notice hides") << qint64(1999) << true << int(TimeOfDay) << false << false
                                  << true << false;
    QTest::newRow("time up at zero")
        << qint64(0) << true << int(FullCounter) << false << false << true << true;
    // A tick can arrive late, so a negative remaining time must count as time up just as zero
    // does.
    QTest::newRow("time up past zero")
        << qint64(-40) << true << int(FullCounter) << false << false << true << true;
}

void TestSchedulerLogic::tickDecisions()
{
    QFETCH(qint64, remaining);
    QFETCH(bool, warned);
    QFETCH(int, mode);
    QFETCH(bool, warn);
    QFETCH(bool, seconds);
    QFETCH(bool, hide);
    QFETCH(bool, up);
    // Only the warning depends on the mode and on an earlier warning; the other three decisions
    // follow from the remaining time alone.
    QCOMPARE(warningDue(remaining, warned, mode), warn);
    QCOMPARE(noticeShowsSeconds(remaining), seconds);
    QCOMPARE(noticeHides(remaining), hide);
    QCOMPARE(timeIsUp(remaining), up);
}

void TestSchedulerLogic::timeOfDayDeadlines_data()
{
    QTest::addColumn<QTime>("target");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qint64>("expectedMs");

    const QDate may(2026, 5, 4);
    QTest::newRow("later today") << QTime(22, 0, 0, 700) << QDateTime(may, QTime(21, 0, 0, 250))
                                 << 3600 * 1000LL - 250;
    QTest::newRow("this second is due now")
        << QTime(12, 0, 0) << QDateTime(may, QTime(12, 0, 0, 900)) << 0LL;
    QTest::newRow("one second ago is tomorrow")
        << QTime(11, 59, 59) << QDateTime(may, QTime(12, 0, 0)) << 86399 * 1000LL;
    QTest::newRow("after midnight")
        << QTime(0, 30, 0) << QDateTime(may, QTime(23, 30, 0)) << 3600 * 1000LL;
    // In Central Europe the clock goes from 02:00 to 03:00 on 29 March 2026.
    const QTimeZone berlin("Europe/Berlin");
    QTest::newRow("across summer time")
        << QTime(6, 0) << QDateTime(QDate(2026, 3, 29), QTime(1, 0), berlin) << 4 * 3600 * 1000LL;
    QTest::newRow("skipped clock time is due at the jump")
        << QTime(2, 30) << QDateTime(QDate(2026, 3, 29), QTime(1, 0), berlin) << 60 * 60 * 1000LL;
    QTest::newRow("in universal time")
        << QTime(6, 0) << QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC) << 5 * 3600 * 1000LL;
}

void TestSchedulerLogic::timeOfDayDeadlines()
{
    QFETCH(QTime, target);
    QFETCH(QDateTime, now);
    QFETCH(qint64, expectedMs);
    const QDateTime deadline = timeOfDayDeadline(target, now);
    // An invalid deadline would make the time differences below meaningless, so it is ruled out
    // first.
    QVERIFY(deadline.isValid());
    QCOMPARE(msecsUntil(now, deadline), expectedMs);
    // Past the deadline nothing is left, rather than less than nothing.
    QCOMPARE(msecsUntil(deadline.addSecs(5), deadline), 0LL);
}

void TestSchedulerLogic::pickedDayIsAheadUntilItsMoment_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("target");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("ahead");

    const QDate friday(2026, 3, 20);
    const QTime six(18, 0);
    QTest::newRow("days ahead") << friday << six << QDateTime(friday.addDays(-6), QTime(12, 0))
                                << true;
    QTest::newRow("its second is still due")
        << friday << six << QDateTime(friday, QTime(18, 0, 0, 999)) << true;
    QTest::newRow("a second after") << friday << six << QDateTime(friday, QTime(18, 0, 1)) << false;
    // The day's own time is gone, though the clock shows it again tomorrow.
    QTest::newRow("the day after, before the time")
        << friday << six << QDateTime(friday.addDays(1), QTime(9, 0)) << false;
    QTest::newRow("a week later") << friday << six << QDateTime(friday.addDays(7), QTime(20, 0))
                                  << false;
    QTest::newRow("no day") << QDate() << six << QDateTime(friday, QTime(9, 0)) << false;
    // In Berlin 02:30 is skipped on 29 March 2026 and is due at the jump, 03:00 CEST.
    const QTimeZone berlin("Europe/Berlin");
    QTest::newRow("skipped time, before the jump")
        << QDate(2026, 3, 29) << QTime(2, 30) << QDateTime(QDate(2026, 3, 29), QTime(1, 59), berlin)
        << true;
    QTest::newRow("skipped time, after the jump")
        << QDate(2026, 3, 29) << QTime(2, 30) << QDateTime(QDate(2026, 3, 29), QTime(3, 1), berlin)
        << false;
    // 02:10 on 25 October 2026 comes twice; the second one is still ahead at 02:30 CEST.
    QTest::newRow("repeated hour, between the two")
        << QDate(2026, 10, 25) << QTime(2, 10)
        << QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC).toTimeZone(berlin) << true;
}

void TestSchedulerLogic::pickedDayIsAheadUntilItsMoment()
{
    QFETCH(QDate, day);
    QFETCH(QTime, target);
    QFETCH(QDateTime, now);
    QFETCH(bool, ahead);
    QCOMPARE(pickedDayAhead(day, target, now), ahead);
}

void TestSchedulerLogic::timeOfDayAroundDaylightSavingChanges_data()
{
    QTest::addColumn<bool>("localTime");
    QTest::addColumn<QDateTime>("nowUtc");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("target");
    QTest::addColumn<QDateTime>("dueUtc");

    // In Berlin the clock goes from 02:00 to 03:00 at 01:00 UTC on 29 March 2026, and from
    // 03:00 back to 02:00 at 01:00 UTC on 25 October 2026. Moments are written in UTC, as the
    // local time of the repeated hour would not say which one it is.
    const auto utc = [](int month, int day, int hour, int minute, int second = 0) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), Qt::UTC);
    };
    struct Case {
        const char* name;
        QDateTime now;
        QDate day;
        QTime target;
        QDateTime due;
    };
    const Case cases[] = {
        // 02:58 CEST; the clock shows 02:01 again at 02:01 CET.
        { "repeated hour: the time comes round again", utc(10, 25, 0, 58), QDate(), QTime(2, 1),
            utc(10, 25, 1, 1) },
        { "repeated hour: still ahead the first time", utc(10, 25, 0, 10), QDate(), QTime(2, 30),
            utc(10, 25, 0, 30) },
        // 02:30 CET: 02:10 went by twice.
        { "repeated hour: gone by twice is tomorrow", utc(10, 25, 1, 30), QDate(), QTime(2, 10),
            utc(10, 26, 1, 10) },
        { "repeated hour: ahead the second time", utc(10, 25, 1, 30), QDate(), QTime(2, 45),
            utc(10, 25, 1, 45) },
        { "the evening before: the first of the two", utc(10, 24, 20, 0), QDate(), QTime(2, 30),
            utc(10, 25, 0, 30) },
        { "across the end of summer time", utc(10, 24, 23, 0), QDate(), QTime(4, 0),
            utc(10, 25, 3, 0) },
        { "after the change: tomorrow", utc(10, 25, 2, 30), QDate(), QTime(2, 30),
            utc(10, 26, 1, 30) },
        { "date in the repeated hour: the first", utc(10, 24, 12, 0), QDate(2026, 10, 25),
            QTime(2, 1), utc(10, 25, 0, 1) },
        { "date in the repeated hour: the second once the first went by", utc(10, 25, 0, 58),
            QDate(2026, 10, 25), QTime(2, 1), utc(10, 25, 1, 1) },
        // 01:00 CET; the clock never shows 02:30 that night.
        { "skipped time: due at the jump", utc(3, 29, 0, 0), QDate(), QTime(2, 30),
            utc(3, 29, 1, 0) },
        { "skipped time: one second before the jump", utc(3, 29, 0, 59, 59), QDate(), QTime(2, 0),
            utc(3, 29, 1, 0) },
        { "skipped time: the evening before", utc(3, 28, 21, 0), QDate(), QTime(2, 30),
            utc(3, 29, 1, 0) },
        // 03:10 CEST: the jump is past, tomorrow shows 02:30.
        { "skipped time: after the jump, tomorrow", utc(3, 29, 1, 10), QDate(), QTime(2, 30),
            utc(3, 30, 0, 30) },
        { "across the start of summer time", utc(3, 29, 0, 0), QDate(), QTime(6, 0),
            utc(3, 29, 4, 0) },
        { "date with a skipped time", utc(3, 1, 12, 0), QDate(2026, 3, 29), QTime(2, 30),
            utc(3, 29, 1, 0) },
    };
    for (const bool localTime : { true, false }) {
        for (const Case& c : cases)
            QTest::addRow("%s, %s", localTime ? "local time" : "zone", c.name)
                << localTime << c.now << c.day << c.target << c.due;
    }
}

void TestSchedulerLogic::timeOfDayAroundDaylightSavingChanges()
{
    QFETCH(bool, localTime);
    QFETCH(QDateTime, nowUtc);
    QFETCH(QDate, day);
    QFETCH(QTime, target);
    QFETCH(QDateTime, dueUtc);

    QDateTime now;
    if (localTime) {
#ifdef Q_OS_WIN
        QSKIP("the local time zone is not chosen through TZ here");
#endif
        // The program's clock answers in local time; the zone is the process's own.
        const QByteArray zone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        now = nowUtc.toLocalTime();
        // A local time is read in the zone of the moment: taken in UTC before the zone goes.
        const QDateTime due
            = (day.isValid() ? timeOfDayDeadline(day, target, now) : timeOfDayDeadline(target, now))
                  .toUTC();
        if (hadZone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
        QCOMPARE(due, dueUtc);
        return;
    }
    now = nowUtc.toTimeZone(QTimeZone("Europe/Berlin"));
    const QDateTime due
        = day.isValid() ? timeOfDayDeadline(day, target, now) : timeOfDayDeadline(target, now);
    QCOMPARE(due.toUTC(), dueUtc);
    QCOMPARE(due.timeSpec(), Qt::TimeZone);
}

// The expected values match 100 minus the remaining share, with that share cut to a whole percent.
// The progress shown is therefore rounded up.
void TestSchedulerLogic::progress_data()
{
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("expected");

    QTest::newRow("start") << qint64(1800000) << qint64(1800000) << 0;
    // 1200000 * 100 / 1800000 is 66 after the cut, and 100 - 66 = 34, not 33.
    QTest::newRow("a third") << qint64(1200000) << qint64(1800000) << 34;
    QTest::newRow("truncated") << qint64(999) << qint64(1000) << 1;
    QTest::newRow("done") << qint64(0) << qint64(1800000) << 100;
    // Without a limit a remaining time of -400 out of 1000 would give 140 percent; the result
    // stays at 100.
    QTest::newRow("overshoot") << qint64(-400) << qint64(1000) << 100;
    // 99 days in milliseconds times 100 overflows 32 bits.
    QTest::newRow("long run") << qint64(4276800000) << qint64(8553600000) << 50;
    // A total of zero must not be used as a divisor. It gives 0, while the row "done" with the
    // same remaining time gives 100.
    QTest::newRow("empty run") << qint64(0) << qint64(0) << 0;
}

void TestSchedulerLogic::progress()
{
    QFETCH(qint64, remaining);
    QFETCH(qint64, total);
    QFETCH(int, expected);
    QCOMPARE(progressPercent(remaining, total), expected);
}

void TestSchedulerLogic::remainingText_data()
{
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<QString>("expected");

    // One form from a minute up: each unit down to the seconds, the larger ones only once they
    // count.
    QTest::newRow("days") << qint64((86400 + 2 * 3600 + 3 * 60 + 4) * 1000LL)
                          << "01 d : 02 h : 03 min : 04 sec";
    QTest::newRow("whole day") << qint64(86400000) << "01 d : 00 h : 00 min : 00 sec";
    QTest::newRow("a year") << qint64(366LL * 86400 * 1000 + 59999)
                            << "366 d : 00 h : 00 min : 59 sec";
    QTest::newRow("hours") << qint64((3600 + 5) * 1000LL) << "01 h : 00 min : 05 sec";
    QTest::newRow("a second below a day") << qint64(86399999) << "23 h : 59 min : 59 sec";
    QTest::newRow("minutes") << qint64(245000) << "04 min : 05 sec";
    QTest::newRow("a minute") << qint64(60000) << "01 min : 00 sec";
    QTest::newRow("a second below an hour") << qint64(3599999) << "59 min : 59 sec";
    // Without a catalogue the source texts show; each language's forms are tried with its own.
    QTest::newRow("seconds") << qint64(59999) << "59 second(s)";
    QTest::newRow("one second") << qint64(1999) << "1 second(s)";
    QTest::newRow("below one second") << qint64(999) << "0 second(s)";
    QTest::newRow("zero") << qint64(0) << "0 second(s)";
    QTest::newRow("overshoot") << qint64(-2500) << "0 second(s)";
}

void TestSchedulerLogic::remainingText()
{
    QFETCH(qint64, remaining);
    QFETCH(QString, expected);
    QCOMPARE(remainingTimeText(remaining), expected);
}

void TestSchedulerLogic::trayText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("deadline");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<QString>("expected");
    const QDateTime at2330(QDate(2027, 1, 3), QTime(23, 30));
    // To the minute, the seconds cut off as the status line cuts them: a minute is shown as gone
    // only once it is.
    QTest::newRow("hours") << "C" << at2330 << qint64((3600 + 29 * 60 + 30) * 1000LL)
                           << "Shutdown at 23:30 \u2014 in 1 h 29 min";
    QTest::newRow("minutes") << "C" << at2330 << qint64(29 * 60000 + 59999)
                             << "Shutdown at 23:30 \u2014 in 29 min";
    QTest::newRow("last whole minute")
        << "C" << at2330 << qint64(60000) << "Shutdown at 23:30 \u2014 in 1 min";
    // The last minute in seconds.
    QTest::newRow("last minute") << "C" << at2330 << qint64(59999)
                                 << "Shutdown at 23:30 \u2014 in 59 second(s)";
    QTest::newRow("overshoot") << "C" << at2330 << qint64(-20)
                               << "Shutdown at 23:30 \u2014 in 0 second(s)";
    // Another day is named; the days count too.
    QTest::newRow("days") << "C" << QDateTime(QDate(2027, 1, 5), QTime(7, 5))
                          << qint64((2 * 86400 + 3 * 3600 + 4 * 60) * 1000LL)
                          << "Shutdown at 5 Jan 2027 07:05 \u2014 in 2 d 3 h 4 min";
    // A language's own clock, still without seconds.
    QTest::newRow("English, 12-hour clock")
        << "en_US" << at2330 << qint64(300000) << "Shutdown at 11:30 PM \u2014 in 5 min";
    QTest::newRow("German") << "de_DE" << at2330 << qint64(300000)
                            << "Shutdown at 23:30 \u2014 in 5 min";
}

void TestSchedulerLogic::trayText()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, deadline);
    QFETCH(qint64, remaining);
    QFETCH(QString, expected);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QString text = trayRunText(
        "Shutdown", deadline, QDateTime(QDate(2027, 1, 3), QTime(22, 0, 30)), remaining);
    QLocale::setDefault(before);
    QCOMPARE(text, expected);
}

namespace {

// Writes durations as French does, and nothing else.
class FrenchDurations : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(
        const char* context, const char* source, const char* = nullptr, int n = -1) const override
    {
        if (qstrcmp(context, "MainDialog") != 0)
            return QString();
        const QByteArray text(source);
        if (text == "%n second(s)")
            return n > 1 ? QStringLiteral("%n secondes") : QStringLiteral("%n seconde");
        if (text == "%1 min : %2 sec")
            return QStringLiteral("%1 min %2 s");
        if (text == "%1 h : %2 min : %3 sec")
            return QStringLiteral("%1 h %2 min %3 s");
        if (text == "%1 d : %2 h : %3 min : %4 sec")
            return QStringLiteral("%1 j %2 h %3 min %4 s");
        return QString();
    }
};

} // namespace

void TestSchedulerLogic::durationInTheLanguage_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("days") << qint64(2 * 86400 + 3 * 3600 + 5 * 60 + 1) << "02 j 03 h 05 min 01 s";
    QTest::newRow("hours") << qint64(3600 + 29 * 60 + 51) << "01 h 29 min 51 s";
    QTest::newRow("minutes") << qint64(59 * 60 + 59) << "59 min 59 s";
    QTest::newRow("seconds") << qint64(53) << "53 secondes";
    QTest::newRow("one second") << qint64(1) << "1 seconde";
}

// Every unit and every form comes from the catalogue: the language does not change at the hour.
void TestSchedulerLogic::durationInTheLanguage()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, expected);
    FrenchDurations french;
    QCoreApplication::installTranslator(&french);
    const QString text = durationText(seconds);
    QCoreApplication::removeTranslator(&french);
    QCOMPARE(text, expected);
}

// The file ends at the first space that follows the first dot; the rest, with its leading space,
// is the parameters. File and parameters joined give the text back in every row.
void TestSchedulerLogic::executeSplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("parameters");

    QTest::newRow("parameters") << "C:/Tools/run.bat -q now"
                                << "C:/Tools/run.bat"
                                << " -q now";
    QTest::newRow("dotted folder") << "C:/My.Folder/app.exe"
                                   << "C:/My.Folder/app.exe"
                                   << "";
    // A file name with a space after its first dot is split in the middle when nothing tells the
    // function which files exist. The overload tried in the next test handles that case.
    QTest::newRow("space after the first dot") << "C:/a.b c.exe"
                                               << "C:/a.b"
                                               << " c.exe";
    // Without a dot no end of the file can be found, so even "-x" stays part of it.
    QTest::newRow("no dot") << "/usr/bin/my tool -x"
                            << "/usr/bin/my tool -x"
                            << "";
    QTest::newRow("linux script") << "/home/ann/backup.sh --all --quiet"
                                  << "/home/ann/backup.sh"
                                  << " --all --quiet";
    // Only the trailing parameters go: the same text earlier in the path is part of the file.
    QTest::newRow("parameters also in a folder name") << "/t/dir b/x.sh b"
                                                      << "/t/dir b/x.sh"
                                                      << " b";
    // Removing " -q" wherever it occurs would leave "/srv/x/run.sh", a different path.
    QTest::newRow("option also in a folder name") << "/srv/x -q/run.sh -q"
                                                  << "/srv/x -q/run.sh"
                                                  << " -q";
    QTest::newRow("relative") << "notes.txt"
                              << "notes.txt"
                              << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestSchedulerLogic::executeSplit()
{
    QFETCH(QString, text);
    QFETCH(QString, file);
    QFETCH(QString, parameters);
    const ExecuteCommand command = splitExecuteText(text);
    QCOMPARE(command.file, file);
    QCOMPARE(command.parameters, parameters);
}

// The files column stands in for the disk, so these rows need no real files. The whole text is
// tried as a path before it is split.
void TestSchedulerLogic::executeTakesAnExistingFileWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("parameters");
    // clang-format off
    QTest::newRow("the whole text is a file, its first part too")
        << "/t/w1.2 final.sh" << QStringList { "/t/w1.2 final.sh", "/t/w1.2" }
        << "/t/w1.2 final.sh" << "";
    QTest::newRow("the whole text is a file, nothing else")
        << "/t/v1.2 final.sh" << QStringList { "/t/v1.2 final.sh" } << "/t/v1.2 final.sh" << "";
    QTest::newRow("no such file: split as before")
        << "/t/run.sh -q now" << QStringList { "/t/run.sh" } << "/t/run.sh" << " -q now";
    // The split does not ask whether the shorter path exists; it is returned even if no file is
    // there.
    QTest::newRow("nothing exists: split as before")
        << "/t/a.b c.exe" << QStringList() << "/t/a.b" << " c.exe";
    QTest::newRow("empty") << "" << QStringList { "" } << "" << "";
    // clang-format on
}

void TestSchedulerLogic::executeTakesAnExistingFileWhole()
{
    QFETCH(QString, text);
    QFETCH(QStringList, files);
    QFETCH(QString, file);
    QFETCH(QString, parameters);
    const ExecuteCommand command
        = splitExecuteText(text, [&](const QString& path) { return files.contains(path); });
    QCOMPARE(command.file, file);
    QCOMPARE(command.parameters, parameters);
}

// Numbers are read from the left until the wanted count is reached or the text no longer fits.
// What was read up to then is kept and its count returned.
void TestSchedulerLogic::scans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("full") << "2:0:30:5"
                          << ":" << 4 << QList<int> { 2, 0, 30, 5 };
    QTest::newRow("full default") << "0:1:0:0"
                                  << ":" << 4 << QList<int> { 0, 1, 0, 0 };
    QTest::newRow("easy") << "45|2"
                          << "|" << 2 << QList<int> { 45, 2 };
    // Spaces before a number and a leading plus or minus are accepted.
    QTest::newRow("spaces and signs") << " 3: -4:+5:6"
                                      << ":" << 4 << QList<int> { 3, -4, 5, 6 };
    // After 2 a separator is due but a minus follows, so reading ends with two values even though
    // more numbers come later.
    QTest::newRow("stops at a mismatch") << "1:2-3:4"
                                         << ":" << 4 << QList<int> { 1, 2 };
    QTest::newRow("trailing text ignored") << "45|2x"
                                           << "|" << 2 << QList<int> { 45, 2 };
    QTest::newRow("nothing") << "abc"
                             << "|" << 2 << QList<int> {};
    // Spaces are skipped before a number but not before a separator, so only the 1 is read.
    QTest::newRow("space before separator") << "1 :2"
                                            << ":" << 2 << QList<int> { 1 };
    // A number too large for int becomes the largest int, 2147483647, and reading goes on to the
    // next field.
    QTest::newRow("huge") << "99999999999|1"
                          << "|" << 2 << QList<int> { 2147483647, 1 };
}

void TestSchedulerLogic::scans()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(int, count);
    QFETCH(QList<int>, expected);
    // -7 marks places that were not written; no row expects it as a value. The four places match
    // the largest count in the table, so a larger count needs a larger array.
    int values[4] = { -7, -7, -7, -7 };
    const int read = scanIntegers(text, separator.at(0), count, values);
    // Checking the count first keeps the loop below within the expected list, because QCOMPARE
    // leaves the function when it fails.
    QCOMPARE(read, int(expected.size()));
    for (int i = 0; i < read; ++i)
        QCOMPARE(values[i], expected.at(i));
    // Places after the last number read must be left as they were, so a caller can set defaults
    // beforehand.
    for (int i = read; i < 4; ++i)
        QCOMPARE(values[i], -7);
}

void TestSchedulerLogic::otherProgramsWords_data()
{
    // "|" stands for a chance to wrap.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("brief"); // at most 20 characters
    QTest::addColumn<QString>("wrappable"); // runs of at most 8

    QTest::newRow("short") << "Access denied"
                           << "Access denied"
                           << "Access denied";
    QTest::newRow("on several lines") << "Failed to\n  go.\n"
                                      << "Failed to go."
                                      << "Failed to\n  go.\n";
    QTest::newRow("just fits") << "Sleep is not allowed"
                               << "Sleep is not allowed"
                               << "Sleep is not allowed";
    QTest::newRow("cut after a word") << "Interactive authentication required."
                                      << "Interactive…"
                                      << "Interact|ive authenti|cation required|.";
    QTest::newRow("one long name") << "org.freedesktop.login1.NoSuchSession"
                                   << "org.freedesktop.log…"
                                   << "org.|freedesk|top.|login1.|NoSuchSe|ssion";
    QTest::newRow("a path") << "/run/systemd/x"
                            << "/run/systemd/x"
                            << "/run/|systemd/|x";
    QTest::newRow("chances already there") << QString("abcdefg") + QChar(0x200B) + "hijklmn"
                                           << QString("abcdefg") + QChar(0x200B) + "hijklmn"
                                           << "abcdefg|hijklmn";
}

void TestSchedulerLogic::otherProgramsWords()
{
    QFETCH(QString, message);
    QFETCH(QString, brief);
    QFETCH(QString, wrappable);
    const QString cut = briefMessage(message, 20);
    QCOMPARE(cut, brief);
    QVERIFY(cut.size() <= 20);
    const QString wrapped = withWrapChances(message, 8);
    QCOMPARE(QString(wrapped).replace(QChar(0x200B), '|'), wrappable);
    // Nothing but the chances is added.
    QCOMPARE(QString(wrapped).remove(QChar(0x200B)), QString(message).remove(QChar(0x200B)));
}

// This main creates only a core application, so the test runs without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSchedulerLogic)
#include "tst_schedulerlogic.moc"
