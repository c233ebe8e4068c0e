// The command line's grammar and the bus form of a run: what is accepted, what it means, and the
// one line a refusal gives.
#include "app/commandline.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using scheduler::OutsideEvent;
using Action = CommandLine::Action;

// Lets the enum travel in the QVariant cells of a test table, which the action column of
// actions_data needs. The macro belongs at global scope, ahead of its first use.
Q_DECLARE_METATYPE(CommandLine::Action)
Q_DECLARE_METATYPE(scheduler::OutsideEvent)

namespace {

// 18 December 2026, 20:00:00.400 in Berlin; the clock goes forward on 28 March 2027.
QDateTime now()
{
    // The 400 milliseconds matter: 20:00:00 typed in this second already lies a little in the
    // past, and the clock time rows expect it to be accepted all the same.
    return QDateTime(QDate(2026, 12, 18), QTime(20, 0, 0, 400), QTimeZone("Europe/Berlin"));
}

CommandLine parse(const QStringList& arguments)
{
    // The program's path goes in front because the parser gets the whole argument list, as main
    // would. The fixed clock keeps results such as "tomorrow" or "more than a year ahead" the same
    // on whatever day the tests run.
    return parseCommandLine(QStringList { "/usr/bin/vesperon" } + arguments, now());
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs before the other tests. It leaves exactly one file, chime.ogg, in the folder; rows
        // that need an existing file name this one, and "gone.ogg" must stay absent for its
        // refusal row.
        QVERIFY(files.isValid());
        QFile sound(files.filePath("chime.ogg"));
        // Opening for writing is what creates the file. It stays empty, since the tests need it to
        // exist and not to play.
        QVERIFY(sound.open(QIODevice::WriteOnly));
        // Relative names such as "chime.ogg" and "." are looked up from the current folder, so
        // without this step they would depend on where the test was started.
        QVERIFY(QDir::setCurrent(files.path()));
    }

    void actions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("replace");

        QTest::newRow("nothing") << QStringList {} << Action::Window << false << false << false;
        QTest::newRow("-auto") << QStringList { "-auto" } << Action::Window << true << false
                               << false;
        QTest::newRow("-AUTO hidden")
            << QStringList { "-AUTO", "--hidden" } << Action::Window << true << true << false;
        QTest::newRow("help") << QStringList { "--help" } << Action::Help << false << false
                              << false;
        QTest::newRow("-h after a run") << QStringList { "--in", "5", "--lock", "-h" }
                                        << Action::Help << false << false << false;
        QTest::newRow("version") << QStringList { "--version" } << Action::Version << false << false
                                 << false;
        QTest::newRow("status") << QStringList { "--status" } << Action::Status << false << false
                                << false;
        QTest::newRow("cancel") << QStringList { "--cancel" } << Action::Cancel << false << false
                                << false;
        QTest::newRow("Qt's options pass") << QStringList { "-platform", "xcb", "-style=fusion",
            "-reverse", "--in", "5", "--lock" }
                                           << Action::Run << false << false << false;
        QTest::newRow("run hidden") << QStringList { "--hidden", "--at", "23:00", "--sleep" }
                                    << Action::Run << false << true << false;
        QTest::newRow("replace") << QStringList { "--replace", "--in", "10m", "--shutdown" }
                                 << Action::Run << false << false << true;
        QTest::newRow("replace after the run")
            << QStringList { "--in", "10m", "--shutdown", "--replace" } << Action::Run << false
            << false << true;
        // Everything after the file is the program's own.
        QTest::newRow("replace as the program's argument")
            << QStringList { "--in", "10m", "--execute", "/bin/true", "--replace" } << Action::Run
            << false << false << false;
    }
    void actions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        const CommandLine command = parse(arguments);
        QVERIFY2(command.action == action, qPrintable(command.error));
        QTEST(command.autoStart, "autoStart");
        QTEST(command.hidden, "hidden");
        QTEST(command.replace, "replace");
    }

    void durations_data()
    {
        QTest::addColumn<QString>("text");
        // Zero can stand for a refusal because a duration of zero is itself refused, so no
        // accepted row needs the value.
        QTest::addColumn<qint64>("seconds"); // 0: refused

        // The LL suffix is needed: Qt Test checks the type of each cell against its column, and a
        // plain int does not match qint64.
        QTest::newRow("bare seconds") << "90" << 90LL;
        QTest::newRow("seconds") << "90s" << 90LL;
        QTest::newRow("minutes") << "45m" << 2700LL;
        QTest::newRow("hours and minutes") << "1h30m" << 5400LL;
        // 1 day, 2 hours, 3 minutes and 4 seconds are 86400 + 7200 + 180 + 4 = 93784 seconds.
        QTest::newRow("every unit") << "1d2h3m4s" << 93784LL;
        QTest::newRow("capitals") << "2H" << 7200LL;
        QTest::newRow("clock form") << "01:30:00" << 5400LL;
        // The hours of the clock form are not held to a day or to two digits: 100 hours and 1
        // second are 360000 + 1.
        QTest::newRow("long clock form") << "100:00:01" << 360001LL;
        // The longest duration allowed, 31,536,000 seconds. The limit itself is accepted, and the
        // row "over a year" is one second past it.
        QTest::newRow("exactly a year") << "365d" << 365 * 86400LL;
        QTest::newRow("zero") << "0" << 0LL;
        QTest::newRow("zero with units") << "0h0m" << 0LL;
        QTest::newRow("over a year") << "365d1s" << 0LL;
        // Twenty-one digits do not fit in 64 bits, so this must be refused as a number that cannot
        // be read and must not wrap round to some shorter duration.
        QTest::newRow("huge number") << "999999999999999999999" << 0LL;
        QTest::newRow("units out of order") << "30m1h" << 0LL;
        QTest::newRow("minutes over 59 in clock form") << "1:60:00" << 0LL;
        // The clock form needs its three fields; with two it could mean hours and minutes or
        // minutes and seconds.
        QTest::newRow("two-field clock form") << "1:30" << 0LL;
        // The value starts with a dash but still counts as the value of --in: the test expects the
        // error to begin with "--in: " and not to speak of an unknown option.
        QTest::newRow("negative") << "-5" << 0LL;
        QTest::newRow("empty") << "" << 0LL;
        QTest::newRow("words") << "soon" << 0LL;
    }
    void durations()
    {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        // With a task given, the run is complete except for the duration, so a refusal can only
        // come from the text under test.
        const CommandLine command = parse({ "--in", text, "--shutdown" });
        if (seconds == 0) {
            QCOMPARE(command.action, Action::Invalid);
            QVERIFY2(command.error.startsWith("--in: "), qPrintable(command.error));
            QVERIFY(!command.error.contains('\n'));
            return;
        }
        QVERIFY2(command.action == Action::Run, qPrintable(command.error));
        QCOMPARE(command.run.event, OutsideEvent::In);
        QCOMPARE(command.run.task, scheduler::Shutdown);
        QCOMPARE(command.run.seconds, seconds);
    }

    void clockTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("deadline"); // invalid: refused

        const QTimeZone berlin("Europe/Berlin");
        QTest::newRow("later today")
            << "22:30" << QDateTime(QDate(2026, 12, 18), QTime(22, 30), berlin);
        QTest::newRow("earlier: tomorrow")
            << "07:15:30" << QDateTime(QDate(2026, 12, 19), QTime(7, 15, 30), berlin);
        QTest::newRow("this second is due now")
            << "20:00:00" << QDateTime(QDate(2026, 12, 18), QTime(20, 0), berlin);
        QTest::newRow("date") << "2027-01-05 06:00"
                              << QDateTime(QDate(2027, 1, 5), QTime(6, 0), berlin);
        QTest::newRow("date with T and seconds")
            << "2027-01-05T06:00:30" << QDateTime(QDate(2027, 1, 5), QTime(6, 0, 30), berlin);
        QTest::newRow("date, this second")
            << "2026-12-18 20:00:00" << QDateTime(QDate(2026, 12, 18), QTime(20, 0), berlin);
        // The clock jumps from 02:00 to 03:00: a time it skips is due at the jump.
        QTest::newRow("skipped by summer time")
            << "2027-03-28 02:30" << QDateTime(QDate(2027, 3, 28), QTime(3, 0), berlin);
        QTest::newRow("a year ahead")
            << "2027-12-18 20:00" << QDateTime(QDate(2027, 12, 18), QTime(20, 0), berlin);
        QTest::newRow("more than a year ahead") << "2027-12-18 20:00:01" << QDateTime();
        QTest::newRow("a second ago") << "2026-12-18 19:59:59" << QDateTime();
        QTest::newRow("yesterday") << "2026-12-17 21:00" << QDateTime();
        QTest::newRow("no such day") << "2027-02-29 10:00" << QDateTime();
        QTest::newRow("no such hour") << "24:00" << QDateTime();
        QTest::newRow("no such minute") << "12:60" << QDateTime();
        QTest::newRow("date alone") << "2027-01-05" << QDateTime();
        QTest::newRow("words") << "tonight" << QDateTime();
    }
    void clockTimes()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, deadline);
        const CommandLine command = parse({ "--lock", "--at", text });
        if (!deadline.isValid()) {
            QCOMPARE(command.action, Action::Invalid);
            QVERIFY2(command.error.startsWith("--at: "), qPrintable(command.error));
            return;
        }
        QVERIFY2(command.action == Action::Run, qPrintable(command.error));
        QCOMPARE(command.run.event, OutsideEvent::At);
        QCOMPARE(scheduler::requestDeadline(command.run, now()), deadline);
    }

    void idle_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<qint64>("seconds");
        // The rows use -1 for a level that was not given; it lies outside the accepted levels, so
        // it cannot be mistaken for one.
        QTest::addColumn<int>("cpu"); // -1: not given
        QTest::addColumn<int>("net");

        QTest::newRow("duration alone")
            << QStringList { "--when-idle", "10m" } << 600LL << -1 << -1;
        QTest::newRow("processor")
            << QStringList { "--when-idle", "5m", "--cpu", "15" } << 300LL << 15 << -1;
        // Covers several freedoms at once: levels ahead of the event, values joined with "=", a
        // percent sign that is dropped (5% gives 5), and 99 as the highest level. The refusal rows
        // hold 100.
        QTest::newRow("both, inline values")
            << QStringList { "--net=5%", "--when-idle=90", "--cpu=99" } << 90LL << 99 << 5;
    }
    void idle()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, cpu);
        QFETCH(int, net);
        // The rows carry only the event and its levels; the task added here completes the run.
        const CommandLine command = parse(arguments + QStringList { "--hibernate" });
        QVERIFY2(command.action == Action::Run, qPrintable(command.error));
        QCOMPARE(command.run.event, OutsideEvent::WhenIdle);
        QTEST(command.run.seconds, "seconds");
        // An absent level becomes -1 to match the table, so a level that was set without being
        // asked for fails the test as well.
        QCOMPARE(command.run.cpuPercent.value_or(-1), cpu);
        QCOMPARE(command.run.netPercent.value_or(-1), net);
    }

    void tasks_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("file"); // relative to the test folder, or a PATH program
        QTest::addColumn<QStringList>("programArguments");

        QTest::newRow("shutdown") << QStringList { "--shutdown" } << int(scheduler::Shutdown)
                                  << QString() << QStringList();
        QTest::newRow("restart") << QStringList { "--restart" } << int(scheduler::Restart)
                                 << QString() << QStringList();
        QTest::newRow("sleep") << QStringList { "--sleep" } << int(scheduler::Sleep) << QString()
                               << QStringList();
        QTest::newRow("hibernate") << QStringList { "--hibernate" } << int(scheduler::Hibernate)
                                   << QString() << QStringList();
        QTest::newRow("lock") << QStringList { "--lock" } << int(scheduler::LockComputer)
                              << QString() << QStringList();
        QTest::newRow("log off") << QStringList { "--logoff" } << int(scheduler::LogOff)
                                 << QString() << QStringList();
        QTest::newRow("play, relative name made absolute")
            << QStringList { "--play", "chime.ogg" } << int(scheduler::PlayAudioFile) << "chime.ogg"
            << QStringList();
        // Everything after the program is its own, options of ours included.
        QTest::newRow("execute with arguments")
            << QStringList { "--execute", "./chime.ogg", "--in", "two words" }
            << int(scheduler::ExecuteFile) << "chime.ogg" << QStringList { "--in", "two words" };
        QTest::newRow("execute a program on PATH")
            << QStringList { "--execute", "sh" } << int(scheduler::ExecuteFile)
            << QStandardPaths::findExecutable("sh") << QStringList();
        QTest::newRow("execute with an empty argument")
            << QStringList { "--execute", "sh", "", "x" } << int(scheduler::ExecuteFile)
            << QStandardPaths::findExecutable("sh") << QStringList { "", "x" };
    }
    void tasks()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        // The event first: --execute takes all that follows it.
        const CommandLine command = parse(QStringList { "--in", "1m" } + arguments);
        QVERIFY2(command.action == Action::Run, qPrintable(command.error));
        QTEST(int(command.run.task), "task");
        QCOMPARE(command.run.file,
            file.isEmpty() || QDir::isAbsolutePath(file) ? file : files.filePath(file));
        QTEST(command.run.arguments, "programArguments");
    }

    // Every refusal is one line that names the option at fault; nothing is started.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");

        QTest::newRow("unknown option")
            << QStringList { "--shutdwn", "--in", "5" } << "unknown option --shutdwn";
        QTest::newRow("stray word") << QStringList { "now" } << "unexpected argument \"now\"";
        QTest::newRow("no event") << QStringList { "--sleep" } << "--sleep needs an event";
        QTest::newRow("replace without a run")
            << QStringList { "--replace" } << "--replace needs the task and the event";
        QTest::newRow("replace with cancel")
            << QStringList { "--cancel", "--replace" } << "--cancel takes no other options";
        QTest::newRow("no task") << QStringList { "--at", "22:00" } << "--at needs a task";
        QTest::newRow("two tasks")
            << QStringList { "--in", "5", "--sleep", "--lock" } << "only one task";
        QTest::newRow("two events")
            << QStringList { "--in", "5", "--at", "22:00", "--lock" } << "only one event";
        QTest::newRow("missing value")
            << QStringList { "--lock", "--in" } << "--in needs a duration";
        QTest::newRow("missing file") << QStringList { "--in", "5", "--play", "gone.ogg" }
                                      << "--play: there is no file \"gone.ogg\"";
        QTest::newRow("folder to play")
            << QStringList { "--in", "5", "--play", "." } << "is not a file";
        QTest::newRow("load level without idle") << QStringList { "--in", "5", "--cpu", "10",
            "--lock" } << "--cpu and --net belong to --when-idle";
        QTest::newRow("load level of 0")
            << QStringList { "--when-idle", "5", "--cpu", "0", "--lock" } << "--cpu: \"0\"";
        QTest::newRow("load level of 100")
            << QStringList { "--when-idle", "5", "--net", "100", "--lock" } << "--net: \"100\"";
        QTest::newRow("-auto with a run")
            << QStringList { "-auto", "--in", "5", "--lock" } << "-auto";
        QTest::newRow("status with a run") << QStringList { "--status", "--in", "5", "--lock" }
                                           << "--status takes no other options";
        QTest::newRow("status and cancel")
            << QStringList { "--status", "--cancel" } << "takes no other options";
        QTest::newRow("value for a flag")
            << QStringList { "--lock=yes", "--in", "5" } << "--lock takes no value";
        QTest::newRow("load level twice") << QStringList { "--when-idle", "5m", "--cpu", "10",
            "--cpu", "20", "--lock" } << "--cpu can only be given once";
        // Too long to be anything: refused before it is read, and not repeated whole.
        QTest::newRow("megabyte duration") << QStringList { "--in", QString(1 << 20, '1'),
            "--lock" } << "--in: the value is longer than 64 bytes";
        QTest::newRow("megabyte inline level")
            << QStringList { "--when-idle=5m", "--net=" + QString(1 << 20, '5'), "--lock" }
            << "--net: the value is longer than 64 bytes";
        QTest::newRow("file name over the system's limit") << QStringList { "--in", "5", "--play",
            "/" + QString(4096, 'a') } << "--play: the file name is longer than 4096 bytes";
        QTest::newRow("file name over the limit in UTF-8")
            << QStringList { "--in", "5", "--play", "/" + QString(2048, QChar(0x00e9)) }
            << "--play: the file name is longer than 4096 bytes";
        QTest::newRow("257 program arguments")
            << (QStringList { "--in", "5", "--execute", "sh" } + QStringList(257, "-v"))
            << "--execute: a program can be given at most 256 arguments, not 257";
        QTest::newRow("program argument over the limit")
            << QStringList { "--in", "5", "--execute", "sh", QString(4097, 'x') }
            << "--execute: an argument of the program is longer than 4096 bytes";
        QTest::newRow("no process number")
            << QStringList { "--lock", "--when-exits" } << "--when-exits needs a process number";
        QTest::newRow("process number as a name")
            << QStringList { "--lock", "--when-exits", "ffmpeg" } << "is not a process number";
        QTest::newRow("no program name") << QStringList { "--lock", "--when-exits-name" }
                                         << "--when-exits-name needs a program name";
        QTest::newRow("preset with a task")
            << QStringList { "--preset", "Night", "--lock" } << "--preset is a whole run";
        QTest::newRow("preset and status")
            << QStringList { "--preset", "Night", "--status" } << "--preset is a whole run";
        QTest::newRow("preset twice") << QStringList { "--preset", "a", "--preset", "b" }
                                      << "--preset can only be given once";
        QTest::newRow("preset without a name")
            << QStringList { "--preset" } << "--preset needs a preset's name";
        QTest::newRow("megabyte unknown option")
            << QStringList { "--" + QString(1 << 20, 'x') } << "unknown option \"--xxx";
        QTest::newRow("megabyte stray word")
            << QStringList { QString(1 << 20, 'w') } << "(1048576 characters)";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const CommandLine command = parse(arguments);
        QCOMPARE(command.action, Action::Invalid);
        QVERIFY2(command.error.contains(says), qPrintable(command.error));
        QVERIFY(!command.error.contains('\n'));
        QVERIFY2(command.error.size() < 200, qPrintable(command.error.left(300)));
    }

    // What the command line hands to the running Vesperon reads back as the same run.
    void busFormRoundTrip_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("in") << QStringList { "--in", "1h30m", "--restart" };
        QTest::newRow("at") << QStringList { "--at", "06:05", "--sleep" };
        QTest::newRow("at with a date")
            << QStringList { "--at", "2027-03-28 02:30:15", "--logoff" };
        QTest::newRow("when idle") << QStringList { "--when-idle", "2m", "--net", "7", "--lock" };
        QTest::newRow("execute") << QStringList { "--in", "5", "--execute", "chime.ogg", "-q",
            "a \"b\" c" };
        QTest::newRow("execute with what quoting forms mean") << QStringList { "--in", "5",
            "--execute", "chime.ogg", "don't", "C:\\dir\\x", "a\"b", "", " ", "it's", "last" };
    }
    void busFormRoundTrip()
    {
        QFETCH(QStringList, arguments);
        const CommandLine command = parse(arguments);
        QVERIFY2(command.action == Action::Run, qPrintable(command.error));
        scheduler::RunRequest back;
        QString error;
        QCOMPARE(scheduler::fromBusArguments(
                     scheduler::toBusArguments(command.run), now(), &back, &error),
            scheduler::RequestError::None);
        QCOMPARE(back.task, command.run.task);
        QCOMPARE(back.file, command.run.file);
        QCOMPARE(back.arguments, command.run.arguments);
        QCOMPARE(back.event, command.run.event);
        QCOMPARE(back.seconds, command.run.seconds);
        QCOMPARE(back.time, command.run.time);
        QCOMPARE(back.date, command.run.date);
        QCOMPARE(back.cpuPercent, command.run.cpuPercent);
        QCOMPARE(back.netPercent, command.run.netPercent);
    }

    void busFormRefusals_data()
    {
        QTest::addColumn<QStringList>("task");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("value");
        QTest::addColumn<scheduler::RequestError>("error");

        using E = scheduler::RequestError;
        QTest::newRow("unknown task") << QStringList { "reboot" } << "in"
                                      << "5" << E::UnknownTask;
        QTest::newRow("no task") << QStringList {} << "in"
                                 << "5" << E::UnknownTask;
        QTest::newRow("relative file") << QStringList { "play", "chime.ogg" } << "in"
                                       << "5" << E::BadValue;
        QTest::newRow("file for shutdown") << QStringList { "shutdown", "/bin/sh" } << "in"
                                           << "5" << E::BadValue;
        QTest::newRow("execute without file") << QStringList { "execute" } << "in"
                                              << "5" << E::BadValue;
        QTest::newRow("unknown event") << QStringList { "lock" } << "after"
                                       << "5" << E::BadValue;
        QTest::newRow("bad duration") << QStringList { "lock" } << "in"
                                      << "0" << E::BadValue;
        QTest::newRow("date in the past") << QStringList { "lock" } << "at"
                                          << "2026-01-01 10:00" << E::BadValue;
        QTest::newRow("bad load word") << QStringList { "lock" } << "when-idle"
                                       << "5m disk=3" << E::BadValue;
        QTest::newRow("load given twice") << QStringList { "lock" } << "when-idle"
                                          << "5m cpu=3 cpu=4" << E::BadValue;
        QTest::newRow("idle without duration") << QStringList { "lock" } << "when-idle"
                                               << "" << E::BadValue;
        QTest::newRow("megabyte task name") << QStringList { QString(1 << 20, 't') } << "in"
                                            << "5" << E::BadValue;
        QTest::newRow("megabyte file name")
            << QStringList { "play", "/" + QString(1 << 20, 'f') } << "in"
            << "5" << E::BadValue;
        QTest::newRow("megabyte program argument")
            << QStringList { "execute", "/bin/sh", QString(1 << 20, 'a') } << "in"
            << "5" << E::BadValue;
        QTest::newRow("257 program arguments")
            << (QStringList { "execute", "/bin/sh" } + QStringList(257, "-v")) << "in"
            << "5" << E::BadValue;
        QTest::newRow("megabyte event name")
            << QStringList { "lock" } << QString(1 << 20, 'e') << "5" << E::BadValue;
        QTest::newRow("megabyte value")
            << QStringList { "lock" } << "in" << QString(1 << 20, '9') << E::BadValue;
    }
    void busFormRefusals()
    {
        QFETCH(QStringList, task);
        QFETCH(QString, event);
        QFETCH(QString, value);
        scheduler::RunRequest run;
        QString error;
        QTEST(scheduler::fromBusArguments({ task, event, value }, now(), &run, &error), "error");
        QVERIFY(!error.isEmpty());
        // The reply repeats nothing whole that it was sent.
        QVERIFY2(error.size() < 200, qPrintable(error.left(300)));
    }

    // The command line and the bus read one grammar: a run given either way is the same run,
    // or refused by both. Each row is written once and sent both ways: `task` is the task's name
    // with its file and arguments, `levels` the idle event's loads ("cpu=15"), which the command
    // line gives as --cpu 15 and the bus after the duration.
    void oneGrammarOnBothPaths_data()
    {
        QTest::addColumn<QStringList>("task");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<bool>("accepted");

        const QString chime = files.filePath("chime.ogg");
        const QStringList lock { "lock" };
        const QStringList none;
        QTest::newRow("countdown") << lock << "in"
                                   << "90" << none << true;
        QTest::newRow("clock form") << QStringList { "restart" } << "in"
                                    << "01:30:00" << none << true;
        QTest::newRow("zero") << lock << "in"
                              << "0" << none << false;
        QTest::newRow("over a year") << lock << "in"
                                     << "366d" << none << false;
        QTest::newRow("clock time") << lock << "at"
                                    << "22:30" << none << true;
        QTest::newRow("date") << lock << "at"
                              << "2027-01-05 06:00" << none << true;
        QTest::newRow("date gone") << lock << "at"
                                   << "2026-12-17 21:00" << none << false;
        QTest::newRow("no such hour") << lock << "at"
                                      << "24:00" << none << false;
        QTest::newRow("idle") << QStringList { "sleep" } << "when-idle"
                              << "10m" << none << true;
        QTest::newRow("idle, both loads") << lock << "when-idle"
                                          << "5m" << QStringList { "cpu=15", "net=5%" } << true;
        QTest::newRow("load level twice") << lock << "when-idle"
                                          << "5m" << QStringList { "cpu=3", "cpu=4" } << false;
        QTest::newRow("network level twice")
            << lock << "when-idle"
            << "5m" << QStringList { "net=3", "cpu=9", "net=3" } << false;
        QTest::newRow("load level of 0") << lock << "when-idle"
                                         << "5m" << QStringList { "cpu=0" } << false;
        QTest::newRow("load level of 100") << lock << "when-idle"
                                           << "5m" << QStringList { "net=100" } << false;
        QTest::newRow("empty load level") << lock << "when-idle"
                                          << "5m" << QStringList { "cpu=" } << false;
        QTest::newRow("load level for a countdown") << lock << "in"
                                                    << "5m" << QStringList { "cpu=10" } << false;
        QTest::newRow("unknown event") << lock << "after"
                                       << "5m" << none << false;
        QTest::newRow("unknown task") << QStringList { "reboot" } << "in"
                                      << "5" << none << false;
        QTest::newRow("file for a task without one") << QStringList { "shutdown", chime } << "in"
                                                     << "5" << none << false;
        QTest::newRow("play") << QStringList { "play", chime } << "in"
                              << "5" << none << true;
        QTest::newRow("play two files") << QStringList { "play", chime, chime } << "in"
                                        << "5" << none << false;
        QTest::newRow("play a folder") << QStringList { "play", files.path() } << "in"
                                       << "5" << none << false;
        QTest::newRow("play a missing file")
            << QStringList { "play", files.filePath("gone.ogg") } << "in"
            << "5" << none << false;
        QTest::newRow("execute without a file") << QStringList { "execute" } << "in"
                                                << "5" << none << false;
        QTest::newRow("execute with arguments")
            << QStringList { "execute", chime, "-q", "two words", "--in" } << "in"
            << "5" << none << true;
        QTest::newRow("empty program argument") << QStringList { "execute", chime, "" } << "in"
                                                << "5" << none << true;
        QTest::newRow("256 program arguments")
            << (QStringList { "execute", chime } + QStringList(256, "-v")) << "in"
            << "5" << none << true;
        QTest::newRow("257 program arguments")
            << (QStringList { "execute", chime } + QStringList(257, "-v")) << "in"
            << "5" << none << false;
        QTest::newRow("program argument at the limit")
            << QStringList { "execute", chime, QString(4096, 'x') } << "in"
            << "5" << none << true;
        QTest::newRow("program argument over the limit")
            << QStringList { "execute", chime, QString(4097, 'x') } << "in"
            << "5" << none << false;
        QTest::newRow("file name over the limit")
            << QStringList { "play", "/" + QString(4096, 'a') } << "in"
            << "5" << none << false;
        QTest::newRow("value at the limit")
            << lock << "in" << QString(62, ' ') + "90" << none << true;
        QTest::newRow("value over the limit")
            << lock << "in" << QString(63, ' ') + "90" << none << false;
    }
    void oneGrammarOnBothPaths()
    {
        QFETCH(QStringList, task);
        QFETCH(QString, event);
        QFETCH(QString, value);
        QFETCH(QStringList, levels);
        QFETCH(bool, accepted);

        QStringList arguments { "--" + event, value };
        QString busValue = value;
        for (const QString& level : levels) {
            arguments << "--" + level.section('=', 0, 0) << level.section('=', 1);
            busValue += ' ' + level;
        }
        // The task last: everything after Execute File's file is the program's own.
        arguments << "--" + task.value(0) << task.mid(1);
        const CommandLine command = parse(arguments);
        scheduler::RunRequest bus;
        QString busError;
        const bool busAccepted
            = scheduler::fromBusArguments({ task, event, busValue }, now(), &bus, &busError)
            == scheduler::RequestError::None;

        QVERIFY2((command.action == Action::Run) == accepted, qPrintable(command.error.left(200)));
        QVERIFY2(busAccepted == accepted, qPrintable(busError.left(200)));
        if (!accepted)
            return;
        const scheduler::RunRequest& line = command.run;
        QCOMPARE(bus.task, line.task);
        QCOMPARE(bus.file, line.file);
        QCOMPARE(bus.arguments, line.arguments);
        QCOMPARE(bus.event, line.event);
        QCOMPARE(bus.seconds, line.seconds);
        QCOMPARE(bus.time, line.time);
        QCOMPARE(bus.date, line.date);
        QCOMPARE(bus.cpuPercent, line.cpuPercent);
        QCOMPARE(bus.netPercent, line.netPercent);
    }

    void helpNamesEveryOption()
    {
        const QString help = usageText();
        for (const char* option : { "--shutdown", "--restart", "--sleep", "--hibernate", "--lock",
                 "--logoff", "--execute", "--play", "--in", "--at", "--when-idle", "--cpu", "--net",
                 "--hidden", "--replace", "--status", "--cancel", "-auto", "--help", "--version" })
            QVERIFY2(help.contains(QLatin1String(option)), option);
#ifndef Q_OS_WIN
        // Where the rest is told, and where a job of cron finds the running Vesperon.
        QVERIFY(help.contains("man vesperon"));
        QVERIFY(help.contains("/run/user/UID/bus"));
#endif
    }

private:
    // The folder and its contents are deleted with the test object, so it lasts through the whole
    // run of tests.
    QTemporaryDir files;
};

// Starts a core application without a GUI, so the test needs no display. Options such as -platform
// in the rows are only data for the parser and do not reach Qt.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
