// When a program ends: the engine waiting on the fake backend's processes, the grammar of the
// command line and the bus, and the Linux backend against a /proc fixture and real processes.
#include "platform/fake/fakeplatform.h"
#include "scheduler/outsiderun.h"
#include "scheduler/runengine.h"
#include "scheduler/runrequest.h"
#include "settings/settingsstore.h"

#ifdef Q_OS_LINUX
#include "platform/linux/procprocesses.h"

#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using platform::fake::FakePlatform;
using Refusal = RunEngine::Refusal;
using State = RunEngine::State;

namespace {

struct Fixture {
    Fixture()
    {
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
        engine = std::make_unique<RunEngine>();
        engine->setSessionEnder([] { return true; });
    }
    ~Fixture()
    {
        engine.reset();
        delete globalSettings;
        globalSettings = nullptr;
    }
    static RunEngine::Run waitFor(qint64 pid, const QString& name = QString())
    {
        RunEngine::Run run;
        run.event = scheduler::ProgramExit;
        run.task = scheduler::LockComputer;
        run.program.pid = pid;
        run.program.name = name;
        return run;
    }
    void tick(qint64 ms)
    {
        fake.clock.advance(ms);
        engine->tick();
    }
    bool locked() const { return fake.power.calls.contains(QStringLiteral("lock")); }

    QTemporaryDir dir;
    FakePlatform fake;
    std::unique_ptr<RunEngine> engine;
};

} // namespace

Q_DECLARE_METATYPE(RunEngine::Refusal)

class TestProgramExit : public QObject {
    Q_OBJECT

private slots:
    void theTaskComesAMinuteAfterTheProgramEnds();
    void aProgramNotRunningIsRefusedWithItsReason_data();
    void aProgramNotRunningIsRefusedWithItsReason();
    void byNameEveryOneOfThemMustEnd();
    void anEndDuringThePauseIsNoticedOnResume();
    void stopLetsGoOfTheProgram();
    void withoutProcessesTheEventIsRefused();
    void outsideGrammar_data();
    void outsideGrammar();
    void busFormRoundTrips_data();
    void busFormRoundTrips();
#ifdef Q_OS_LINUX
    void procListShowsTheUsersRunningPrograms();
    void startTimeReadsPastParenthesesAndSeesZombies();
    void aReusedNumberIsNotTheProgramPicked();
    void watchesARealProgramToItsEnd_data();
    void watchesARealProgramToItsEnd();
#endif
};

void TestProgramExit::theTaskComesAMinuteAfterTheProgramEnds()
{
    Fixture f;
    f.fake.processes.add(4242, QStringLiteral("render"));
    QSignalSpy warnings(f.engine.get(), &RunEngine::warningIssued);
    QSignalSpy tips(f.engine.get(), &RunEngine::remainingTextChanged);
    QCOMPARE(f.engine->start(Fixture::waitFor(4242)), Refusal::None);

    // Hours go by while it runs: nothing is counted and nothing warns.
    f.tick(5 * 3600 * 1000);
    QCOMPARE(f.engine->state(), State::Running);
    QVERIFY(warnings.isEmpty());
    QVERIFY(!f.engine->deadline().isValid());
    QVERIFY2(f.engine->statusText().contains(QLatin1String("\"render\" (process 4242)")),
        qPrintable(f.engine->statusText()));
    QVERIFY(!tips.isEmpty());
    QCOMPARE(tips.last().at(0).toString(), f.engine->statusText());
    QVERIFY(!f.engine->ticker()->isActive() && !f.engine->lastTicker()->isActive());

    // Its end wakes the engine by itself, and the warning minute starts.
    f.fake.processes.end(4242);
    QTRY_COMPARE(warnings.size(), 1);
    QVERIFY(f.engine->deadline().isValid());
    f.tick(59000);
    QVERIFY(!f.locked());
    f.tick(1000);
    QVERIFY(f.locked());
}

void TestProgramExit::aProgramNotRunningIsRefusedWithItsReason_data()
{
    QTest::addColumn<RunEngine::Run>("run");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such number") << Fixture::waitFor(77) << "process number 77";
    // Picked from the list, then ended, and the number went to another program.
    RunEngine::Run reused = Fixture::waitFor(4242);
    reused.program.startTime = 1;
    QTest::newRow("number reused") << reused << "process number 4242";
    QTest::newRow("no such name") << Fixture::waitFor(0, QStringLiteral("backup"))
                                  << "named \"backup\"";
    QTest::newRow("nothing chosen") << Fixture::waitFor(0) << "no program is chosen";
}

void TestProgramExit::aProgramNotRunningIsRefusedWithItsReason()
{
    QFETCH(RunEngine::Run, run);
    QFETCH(QString, reason);
    Fixture f;
    f.fake.processes.add(4242, QStringLiteral("render"));
    QCOMPARE(f.engine->start(run), Refusal::ProgramGone);
    QCOMPARE(f.engine->state(), State::Idle);
    const QString text = RunEngine::refusalText(Refusal::ProgramGone, f.engine->refusedRun(), {});
    QVERIFY2(
        text.startsWith(QLatin1String("Not started:")) && text.contains(reason), qPrintable(text));
    QCOMPARE(f.fake.processes.watching(), 0);
}

void TestProgramExit::byNameEveryOneOfThemMustEnd()
{
    Fixture f;
    f.fake.processes.add(10, QStringLiteral("ffmpeg"));
    f.fake.processes.add(11, QStringLiteral("bash"));
    f.fake.processes.add(12, QStringLiteral("ffmpeg"));
    QSignalSpy warnings(f.engine.get(), &RunEngine::warningIssued);
    QCOMPARE(f.engine->start(Fixture::waitFor(0, QStringLiteral("ffmpeg"))), Refusal::None);
    QCOMPARE(f.fake.processes.watching(), 2);
    f.fake.processes.end(10);
    f.fake.processes.end(11);
    QTest::qWait(50);
    f.tick(120000);
    QVERIFY(warnings.isEmpty());
    QVERIFY(!f.locked());
    f.fake.processes.end(12);
    QTRY_COMPARE(warnings.size(), 1);
    f.tick(60000);
    QVERIFY(f.locked());
}

void TestProgramExit::anEndDuringThePauseIsNoticedOnResume()
{
    Fixture f;
    f.fake.processes.add(4242, QStringLiteral("render"));
    QSignalSpy warnings(f.engine.get(), &RunEngine::warningIssued);
    QCOMPARE(f.engine->start(Fixture::waitFor(4242)), Refusal::None);
    QCOMPARE(f.engine->pause(), Refusal::None);
    f.fake.processes.end(4242);
    QTest::qWait(50);
    // The paused time does not count towards the warning minute either.
    f.tick(600000);
    QVERIFY(warnings.isEmpty());
    QCOMPARE(f.engine->state(), State::Paused);
    QCOMPARE(f.engine->resume(), Refusal::None);
    QCOMPARE(warnings.size(), 1);
    f.tick(59000);
    QVERIFY(!f.locked());
    f.tick(1000);
    QVERIFY(f.locked());
}

void TestProgramExit::stopLetsGoOfTheProgram()
{
    Fixture f;
    f.fake.processes.add(4242, QStringLiteral("render"));
    QCOMPARE(f.engine->start(Fixture::waitFor(4242)), Refusal::None);
    QCOMPARE(f.fake.processes.watching(), 1);
    QCOMPARE(f.engine->stop(), Refusal::None);
    QCOMPARE(f.fake.processes.watching(), 0);
    f.fake.processes.end(4242);
    QTest::qWait(50);
    QCOMPARE(f.engine->state(), State::Idle);
    QVERIFY(!f.locked());
}

void TestProgramExit::withoutProcessesTheEventIsRefused()
{
    Fixture f;
    f.fake.processes.add(4242, QStringLiteral("render"));
    platform::Services services = platform::services();
    services.processes = nullptr;
    const platform::Services previous = platform::setServices(services);
    QVERIFY(!RunEngine::programExitOffered());
    QCOMPARE(f.engine->start(Fixture::waitFor(4242)), Refusal::EventNotOffered);
    QVERIFY(!RunEngine::refusalText(Refusal::EventNotOffered, scheduler::Shutdown).isEmpty());
    platform::setServices(previous);
}

void TestProgramExit::outsideGrammar_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("name");
    QTest::newRow("pid") << "when-exits"
                         << "4242" << true << 4242LL << "";
    QTest::newRow("pid zero") << "when-exits"
                              << "0" << false << 0LL << "";
    QTest::newRow("pid negative") << "when-exits"
                                  << "-5" << false << 0LL << "";
    QTest::newRow("pid signed") << "when-exits"
                                << "+5" << false << 0LL << "";
    QTest::newRow("pid blank") << "when-exits"
                               << " 5" << false << 0LL << "";
    QTest::newRow("pid hex") << "when-exits"
                             << "0x10" << false << 0LL << "";
    QTest::newRow("pid beyond int") << "when-exits"
                                    << "4294967296" << false << 0LL << "";
    QTest::newRow("pid arabic digits") << "when-exits"
                                       << "\u0661\u0662" << false << 0LL << "";
    QTest::newRow("name") << "when-exits-name"
                          << "ffmpeg" << true << 0LL << "ffmpeg";
    QTest::newRow("name with space") << "when-exits-name"
                                     << "Web Content" << true << 0LL << "Web Content";
    QTest::newRow("name empty") << "when-exits-name"
                                << "" << false << 0LL << "";
    QTest::newRow("name a path") << "when-exits-name"
                                 << "/usr/bin/ffmpeg" << false << 0LL << "";
    QTest::newRow("name two lines") << "when-exits-name"
                                    << "a\nb" << false << 0LL << "";
}

void TestProgramExit::outsideGrammar()
{
    QFETCH(QString, event);
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(qint64, pid);
    QFETCH(QString, name);
    const QDateTime now = QDateTime::currentDateTime();
    scheduler::RunRequest request;
    QString error;
    const scheduler::RequestError answer = scheduler::fromBusArguments(
        { { QStringLiteral("sleep") }, event, value }, now, &request, &error);
    QCOMPARE(answer == scheduler::RequestError::None, valid);
    if (!valid) {
        QVERIFY(!error.isEmpty());
        return;
    }
    const RunEngine::Run run = scheduler::engineRun(request, {}, now);
    QCOMPARE(run.event, int(scheduler::ProgramExit));
    QCOMPARE(run.task, int(scheduler::Sleep));
    QCOMPARE(run.program.pid, pid);
    QCOMPARE(run.program.name, name);
}

void TestProgramExit::busFormRoundTrips_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("name");
    QTest::newRow("pid") << int(scheduler::OutsideEvent::WhenExits) << 31337LL << QString();
    QTest::newRow("name") << int(scheduler::OutsideEvent::WhenExitsName) << 0LL
                          << QStringLiteral("Web Content");
}

void TestProgramExit::busFormRoundTrips()
{
    QFETCH(int, event);
    QFETCH(qint64, pid);
    QFETCH(QString, name);
    scheduler::RunRequest request;
    request.task = scheduler::Hibernate;
    request.event = scheduler::OutsideEvent(event);
    request.pid = pid;
    request.processName = name;
    scheduler::RunRequest back;
    QString error;
    QCOMPARE(scheduler::fromBusArguments(
                 scheduler::toBusArguments(request), QDateTime::currentDateTime(), &back, &error),
        scheduler::RequestError::None);
    QCOMPARE(int(back.event), event);
    QCOMPARE(back.pid, pid);
    QCOMPARE(back.processName, name);
}

#ifdef Q_OS_LINUX

namespace {

// One process folder of a /proc fixture.
void addProcess(const QString& root, qint64 pid, const QByteArray& comm, const QByteArray& state,
    quint64 start, const QByteArray& cmdline)
{
    const QString folder = QStringLiteral("%1/%2").arg(root).arg(pid);
    QVERIFY(QDir().mkpath(folder));
    QFile stat(folder + "/stat");
    QVERIFY(stat.open(QIODevice::WriteOnly));
    // Fields 3 to 21 between the name and the start time.
    QByteArray line = QByteArray::number(pid) + " (" + comm + ") " + state;
    for (int field = 4; field <= 21; ++field)
        line += " " + QByteArray::number(field);
    line += " " + QByteArray::number(start) + " 23 24\n";
    stat.write(line);
    QFile name(folder + "/comm");
    QVERIFY(name.open(QIODevice::WriteOnly));
    name.write(comm + "\n");
    QFile command(folder + "/cmdline");
    QVERIFY(command.open(QIODevice::WriteOnly));
    command.write(cmdline);
}

} // namespace

void TestProgramExit::procListShowsTheUsersRunningPrograms()
{
    QTemporaryDir root;
    const QString proc = root.path();
    addProcess(proc, 100, "render", "S", 5000, QByteArray("/usr/bin/render\0-q\0out.mkv\0", 27));
    // The kernel keeps 15 bytes of a name; the program file tells the rest.
    addProcess(
        proc, 101, "long-programme-", "R", 5001, QByteArray("/opt/long-programme-name\0", 25));
    addProcess(proc, 102, "kthreadd", "S", 2, QByteArray());
    addProcess(proc, 103, "defunct", "Z", 5002, QByteArray("defunct\0", 8));
    addProcess(proc, 104, "vesperon", "S", 5003, QByteArray("vesperon\0", 9));
    QVERIFY(QDir().mkpath(proc + "/self"));
    QVERIFY(QDir().mkpath(proc + "/sys"));

    platform::linuxbackend::ProcProcesses processes(proc, -1, 104);
    const QList<platform::ProcessInfo> list = processes.list();
    QStringList seen;
    for (const platform::ProcessInfo& process : list)
        seen << QStringLiteral("%1 %2 %3 [%4]")
                    .arg(process.pid)
                    .arg(process.name, QString::number(process.startTime), process.commandLine);
    QCOMPARE(seen,
        QStringList({ "100 render 5000 [/usr/bin/render -q out.mkv]",
            "101 long-programme-name 5001 [/opt/long-programme-name]" }));
    QVERIFY(!list.first().owner.isEmpty());

    // Another user's processes are not listed.
    platform::linuxbackend::ProcProcesses others(proc, int(::getuid()) + 1, 104);
    QVERIFY(others.list().isEmpty());
}

void TestProgramExit::startTimeReadsPastParenthesesAndSeesZombies()
{
    QTemporaryDir root;
    addProcess(root.path(), 7, "a) (b", "S", 987654321, QByteArray("x\0", 2));
    addProcess(root.path(), 8, "gone", "Z", 42, QByteArray());
    using platform::linuxbackend::ProcProcesses;
    QCOMPARE(ProcProcesses::startTimeOf(root.path(), 7), 987654321ULL);
    QCOMPARE(ProcProcesses::startTimeOf(root.path(), 8), 0ULL);
    QCOMPARE(ProcProcesses::startTimeOf(root.path(), 9), 0ULL);
}

void TestProgramExit::aReusedNumberIsNotTheProgramPicked()
{
    QTemporaryDir root;
    addProcess(root.path(), 100, "render", "S", 5000, QByteArray("render\0", 7));
    platform::linuxbackend::ProcProcesses processes(root.path(), -1, 1);
    QObject context;
    int ended = 0;
    QVERIFY(!processes.watch(100, 4999, &context, [&] { ++ended; }));
    auto watch = processes.watch(100, 5000, &context, [&] { ++ended; });
    QVERIFY(watch);
    QCOMPARE(watch->name(), QStringLiteral("render"));
    QVERIFY(!watch->hasEnded());
    // It ends and its number goes to a later process: not the one watched.
    QVERIFY(QDir(root.path() + "/100").removeRecursively());
    addProcess(root.path(), 100, "other", "S", 9000, QByteArray("other\0", 6));
    QVERIFY(watch->hasEnded());
    QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 5000);
}

void TestProgramExit::watchesARealProgramToItsEnd_data()
{
    QTest::addColumn<int>("method");
    QTest::newRow("pidfd") << int(platform::linuxbackend::WatchMethod::Pidfd);
    QTest::newRow("start time") << int(platform::linuxbackend::WatchMethod::StartTime);
}

void TestProgramExit::watchesARealProgramToItsEnd()
{
    QFETCH(int, method);
    platform::linuxbackend::ProcProcesses processes;
    if (method == int(platform::linuxbackend::WatchMethod::Pidfd)
        && processes.method() != platform::linuxbackend::WatchMethod::Pidfd)
        QSKIP("this kernel has no pidfd_open");
    processes.setMethod(platform::linuxbackend::WatchMethod(method));

    QProcess child;
    child.start(QStringLiteral("sleep"), { QStringLiteral("600") });
    QVERIFY(child.waitForStarted());
    const qint64 pid = child.processId();
    const auto listed = [&] {
        const QList<platform::ProcessInfo> list = processes.list();
        return std::any_of(list.cbegin(), list.cend(),
            [pid](const platform::ProcessInfo& p) { return p.pid == pid && p.name == "sleep"; });
    };
    QTRY_VERIFY(listed());

    QObject context;
    int ended = 0;
    auto watch = processes.watch(pid, 0, &context, [&] { ++ended; });
    QVERIFY(watch);
    QCOMPARE(watch->pid(), pid);
    QVERIFY(!watch->hasEnded());
    child.kill();
    QVERIFY(child.waitForFinished());
    QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 5000);
    QVERIFY(watch->hasEnded());
    // Gone: nothing is left to watch.
    QVERIFY(!processes.watch(pid, 0, &context, [] {}));
}

#endif

QTEST_GUILESS_MAIN(TestProgramExit)
#include "tst_programexit.moc"
