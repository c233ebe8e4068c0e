// When the user is away: the engine on a hand-set idle time, and the Linux sources (logind's
// idle hint on the fake logind, the X screen saver extension on the test display).
#include "platform/fake/fakeplatform.h"
#include "platform/linux/desktopidle.h"
#include "scheduler/runengine.h"
#include "settings/settingsstore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <unistd.h>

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
    static RunEngine::Run away(qint64 seconds)
    {
        RunEngine::Run run;
        run.event = scheduler::UserAway;
        run.task = scheduler::LockComputer;
        run.seconds = seconds;
        return run;
    }
    // Time passes with the user away (idle grows) or not (input at its end).
    void pass(qint64 ms, bool input = false)
    {
        fake.clock.advance(ms);
        if (fake.idle.idle)
            *fake.idle.idle = input ? 0 : *fake.idle.idle + ms;
        engine->tick();
    }
    bool locked() const { return fake.power.calls.contains(QStringLiteral("lock")); }

    QTemporaryDir dir;
    FakePlatform fake;
    std::unique_ptr<RunEngine> engine;
};

} // namespace

class TestUserAway : public QObject {
    Q_OBJECT

private slots:
    void theTaskComesAfterTheIdleTime();
    void inputStartsTheIdleTimeAgain();
    void idleBeforeStartDoesNotCount();
    void aSilentSourceNeitherCountsNorResets();
    void withoutASourceTheEventIsRefused();
    void pausedTimeDoesNotCount();
    void hintFromLogind_data();
    void hintFromLogind();
    void logindSessionIdleHint();
    void screenSaverExtensionOnTheDisplay();
};

void TestUserAway::theTaskComesAfterTheIdleTime()
{
    Fixture f;
    QSignalSpy warnings(f.engine.get(), &RunEngine::warningIssued);
    QCOMPARE(f.engine->start(Fixture::away(120)), Refusal::None);
    QVERIFY(f.engine->ticker()->isActive());
    for (int second = 1; second < 120; ++second)
        f.pass(1000);
    QVERIFY(!f.locked());
    QCOMPARE(f.engine->remainingMs(), 1000);
    f.pass(1000);
    QVERIFY(f.locked());
    // Nobody is there to read a warning; any input would start the time again anyway.
    QVERIFY(warnings.isEmpty());
}

void TestUserAway::inputStartsTheIdleTimeAgain()
{
    Fixture f;
    QCOMPARE(f.engine->start(Fixture::away(60)), Refusal::None);
    f.pass(50000);
    QCOMPARE(f.engine->remainingMs(), 10000);
    f.pass(9000, true);
    QCOMPARE(f.engine->remainingMs(), 60000);
    f.pass(59000);
    QVERIFY(!f.locked());
    f.pass(1000);
    QVERIFY(f.locked());
}

void TestUserAway::idleBeforeStartDoesNotCount()
{
    Fixture f;
    // Started from a script while the user has been gone for an hour: the time starts now.
    *f.fake.idle.idle = 3600 * 1000;
    QCOMPARE(f.engine->start(Fixture::away(600)), Refusal::None);
    f.pass(1000);
    QCOMPARE(f.engine->remainingMs(), 599000);
    QVERIFY(!f.locked());
}

void TestUserAway::aSilentSourceNeitherCountsNorResets()
{
    Fixture f;
    QCOMPARE(f.engine->start(Fixture::away(60)), Refusal::None);
    f.pass(30000);
    f.fake.idle.idle.reset();
    f.pass(30000);
    QCOMPARE(f.engine->remainingMs(), 30000);
    QVERIFY(!f.locked());
    // Back, and the user was away all the while.
    f.fake.idle.idle = 60000;
    f.pass(0);
    QVERIFY(f.locked());
}

void TestUserAway::withoutASourceTheEventIsRefused()
{
    Fixture f;
    f.fake.idle.idle.reset();
    QString why;
    QVERIFY(!RunEngine::userAwayOffered(&why));
    QCOMPARE(f.engine->start(Fixture::away(60)), Refusal::EventNotOffered);
    QCOMPARE(RunEngine::refusalText(Refusal::EventNotOffered, Fixture::away(60)), why);
    QCOMPARE(f.engine->state(), State::Idle);
}

void TestUserAway::pausedTimeDoesNotCount()
{
    Fixture f;
    QCOMPARE(f.engine->start(Fixture::away(60)), Refusal::None);
    f.pass(20000);
    QCOMPARE(f.engine->pause(), Refusal::None);
    QVERIFY(!f.engine->ticker()->isActive());
    f.pass(600000);
    QCOMPARE(f.engine->resume(), Refusal::None);
    f.pass(1000);
    QCOMPARE(f.engine->remainingMs(), 59000);
}

void TestUserAway::hintFromLogind_data()
{
    QTest::addColumn<bool>("hint");
    QTest::addColumn<quint64>("sinceUsec");
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<qint64>("idle");
    QTest::newRow("never set") << true << quint64(0) << 5000LL << -1LL;
    QTest::newRow("idle") << true << quint64(2000000) << 5000LL << 3000LL;
    QTest::newRow("in use") << false << quint64(2000000) << 5000LL << 0LL;
    // The wall clock set back: not a negative idle time.
    QTest::newRow("clock set back") << true << quint64(9000000) << 5000LL << 0LL;
}

void TestUserAway::hintFromLogind()
{
    QFETCH(bool, hint);
    QFETCH(quint64, sinceUsec);
    QFETCH(qint64, nowMs);
    QFETCH(qint64, idle);
    const std::optional<qint64> got
        = platform::linuxbackend::DesktopIdle::fromHint(hint, sinceUsec, nowMs);
    QCOMPARE(got.value_or(-1), idle);
}

namespace {

void setSessionProperty(const QString& path, const QString& name, const QVariant& value)
{
    QDBusMessage set = QDBusMessage::createMethodCall(
        "org.freedesktop.login1", path, "org.freedesktop.DBus.Properties", "Set");
    set << QString("org.freedesktop.login1.Session") << name
        << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = QDBusConnection::systemBus().call(set);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

} // namespace

void TestUserAway::logindSessionIdleHint()
{
    QDBusConnection system = QDBusConnection::systemBus();
    QVERIFY(system.isConnected());
    QDBusMessage add = QDBusMessage::createMethodCall("org.freedesktop.login1",
        "/org/freedesktop/login1", "org.freedesktop.DBus.Mock", "AddSession");
    add << QString("c9") << QString("seat0") << uint(getuid()) << QString("tester") << true;
    const QDBusMessage added = system.call(add);
    QVERIFY2(added.type() == QDBusMessage::ReplyMessage, qPrintable(added.errorMessage()));
    const QString path = "/org/freedesktop/login1/session/c9";

    platform::linuxbackend::DesktopIdle idle(
        [] { return QDBusConnection::systemBus(); }, [path] { return path; });
    // A hint never set tells nothing; what answers then is the display, if any.
    if (QGuiApplication::platformName() != "xcb") {
        QString why;
        QVERIFY(!idle.available(&why));
        QVERIFY(!why.isEmpty());
    }

    const quint64 now = quint64(QDateTime::currentMSecsSinceEpoch()) * 1000;
    setSessionProperty(path, "IdleSinceHint", QVariant::fromValue(now - 90 * 1000000ULL));
    setSessionProperty(path, "IdleHint", false);
    // The session's word wins over the display's, which has seen no input for a while. Its
    // answers come through the event loop.
    QTRY_COMPARE(idle.idleMs().value_or(-1), 0);
    setSessionProperty(path, "IdleHint", true);
    QTRY_VERIFY(idle.idleMs().value_or(-1) >= 90000);
    const qint64 away = idle.idleMs().value_or(-1);
    QVERIFY2(away >= 90000 && away < 100000, qPrintable(QString::number(away)));
    QVERIFY(idle.available(nullptr));
}

void TestUserAway::screenSaverExtensionOnTheDisplay()
{
    if (QGuiApplication::platformName() != "xcb")
        QSKIP("needs the X11 display of the test environment");
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    QVERIFY2(!xdotool.isEmpty(), "xdotool is part of the test environment");
    platform::linuxbackend::DesktopIdle idle({}, {});
    QVERIFY(idle.available(nullptr));
    QCOMPARE(QProcess::execute(xdotool, { "mousemove", "10", "10" }), 0);
    QTRY_VERIFY(idle.idleMs().value_or(-1) >= 300);
    const qint64 before = *idle.idleMs();
    // Input: the server's idle time starts again.
    QCOMPARE(QProcess::execute(xdotool, { "mousemove", "200", "150" }), 0);
    QTRY_VERIFY(idle.idleMs().value_or(before) < before);
}

QTEST_MAIN(TestUserAway)
#include "tst_useraway.moc"
