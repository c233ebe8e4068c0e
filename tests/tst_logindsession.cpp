// The logind backend against a fake logind on a private system bus, and fake desktops on a
// private session bus.
#include "platform/linux/busprobe.h"
#include "platform/linux/linuxtimechanges.h"
#include "platform/linux/logindsession.h"
#include "scheduler/runengine.h"
#include "tests/support/dbusmock.h"
#include "tests/support/silentsocket.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <tuple>
#include <unistd.h>

using platform::Capability;
using platform::Failure;
using platform::SessionEnd;
using platform::linuxbackend::LogindSession;
using testsupport::callsOn;
using testsupport::mockCall;

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
// Ends in a slash, so that appending a session id gives the complete object path.
const QString kSessionPrefix = QStringLiteral("/org/freedesktop/login1/session/");

QDBusConnection systemBus()
{
    return QDBusConnection::systemBus();
}

QDBusConnection sessionBus()
{
    return QDBusConnection::sessionBus();
}

// Control calls to the mock go to the manager object, also those that add sessions or emit
// signals.
QDBusMessage logindMock(const QString& method, const QVariantList& arguments = {})
{
    return mockCall(systemBus(), kLogind, kManagerPath, method, arguments);
}

// Method code that refuses a call whose arguments do not have exactly the declared D-Bus types,
// which the mock would otherwise convert silently.
QString strictTypes(const QString& then = QString())
{
    // Python code that turns the received arguments into a signature, one letter per argument: a
    // Boolean gives 'b', three Int32 give 'iii', no arguments the empty string. A type outside the
    // table becomes '?', which matches none of the signatures used here. The text ends with a line
    // break, so that the code in `then` starts on a line of its own and runs only after the check
    // has passed.
    return QStringLiteral(
               "got = ''.join({'Boolean': 'b', 'UInt32': 'u', 'Int32': 'i', 'String': 's'}"
               ".get(type(a).__name__, '?') for a in m_args)\n"
               "if got != in_signature:\n"
               "    raise dbus.exceptions.DBusException('sent ' + got,"
               " name='org.freedesktop.DBus.Error.InvalidArgs')\n")
        + then;
}

// One Python statement that makes a mocked method answer with a D-Bus error instead of a reply. It
// serves for logind and for the desktops alike.
const QString kDenied = QStringLiteral("raise dbus.exceptions.DBusException('denied', "
                                       "name='org.freedesktop.DBus.Error.AccessDenied')");

// Adding a name again replaces the earlier definition. Tests rely on this to override the power
// requests that init() has installed.
void addLogindMethod(
    const QString& name, const QString& in, const QString& out, const QString& code)
{
    logindMock(QStringLiteral("AddMethod"), { kManager, name, in, out, code });
}

// Each entry is the method name followed by its arguments, such as "Reboot true". init() empties
// the log, so it covers the current test row only.
QStringList managerCalls()
{
    return callsOn(systemBus(), kLogind, kManagerPath);
}

QStringList sessionCalls(const QString& id)
{
    return callsOn(systemBus(), kLogind, kSessionPrefix + id);
}

// Only the requests that change something; probes and look-ups are left out.
QStringList actions(const QStringList& calls)
{
    // Logout is listed in both spellings because the comparison is case-sensitive and the desktops
    // do not agree on one.
    static const QStringList kinds = {
        QStringLiteral("Reboot"),
        QStringLiteral("PowerOff"),
        QStringLiteral("Suspend"),
        QStringLiteral("Hibernate"),
        QStringLiteral("Lock"),
        QStringLiteral("Terminate"),
        QStringLiteral("LockSession"),
        QStringLiteral("TerminateSession"),
        QStringLiteral("Logout"),
        QStringLiteral("logout"),
    };
    QStringList found;
    for (const QString& call : calls) {
        // Compares the whole first word: "Suspend true" is kept because of "Suspend", while
        // "CanSuspend" is dropped as a mere probe.
        if (kinds.contains(call.section(QLatin1Char(' '), 0, 0)))
            found << call;
    }
    return found;
}

// The uid decides whether the session counts as ours; the other values are the same for each
// session.
void addSession(const QString& id, uint uid)
{
    logindMock(QStringLiteral("AddSession"),
        { id, QStringLiteral("seat0"), uid, QStringLiteral("tester"), true });
}

// The fake knows a session for the pid of this test process only, and any other pid gets logind's
// own error. That way a backend asking for the wrong process is found out. With the id "c1" the
// answer is the object path ending in "/session/c1".
void findSessionByPid(const QString& id)
{
    addLogindMethod(QStringLiteral("GetSessionByPID"), QStringLiteral("u"), QStringLiteral("o"),
        QStringLiteral("if args[0] != %1:\n"
                       "    raise dbus.exceptions.DBusException('no session',"
                       " name='org.freedesktop.login1.NoSessionForPID')\n"
                       "ret = dbus.ObjectPath('%2%3')")
            .arg(::getpid())
            .arg(kSessionPrefix, id));
}

// Emits a logind signal from the fake logind itself, so that it comes from the name's owner.
void emitPrepareForSleep(bool starting)
{
    // The arguments of the signal travel as one list whose elements are variants, hence the double
    // wrapping of a single boolean. True announces the sleep, false the resume.
    logindMock(QStringLiteral("EmitSignal"),
        { kManager, QStringLiteral("PrepareForSleep"), QStringLiteral("b"),
            QVariant::fromValue(QVariantList { QVariant::fromValue(QDBusVariant(starting)) }) });
}

// Takes an inhibitor as some other program would. It lasts as long as the returned descriptor
// stays open, so the caller has to keep the result. A failed call gives an invalid descriptor.
QDBusUnixFileDescriptor inhibit(const QString& what, const QString& mode)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        kLogind, kManagerPath, kManager, QStringLiteral("Inhibit"));
    call << what << QStringLiteral("another program") << QStringLiteral("busy") << mode;
    const QDBusMessage reply = systemBus().call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QDBusUnixFileDescriptor();
    return reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
}

// Each inhibitor logind holds, as "what who why mode".
QStringList inhibitors()
{
    const QDBusMessage reply
        = systemBus().call(QDBusMessage::createMethodCall(
                               kLogind, kManagerPath, kManager, QStringLiteral("ListInhibitors")),
            QDBus::Block, 10000);
    QStringList held;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return held;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        held << QStringList { what, who, why, mode }.join(' ');
    }
    list.endArray();
    return held;
}

// Failure gives -1 and not 0, so that an unreachable logind is not mistaken for one without
// inhibitors.
int inhibitorCount()
{
    const QDBusMessage reply
        = systemBus().call(QDBusMessage::createMethodCall(
                               kLogind, kManagerPath, kManager, QStringLiteral("ListInhibitors")),
            QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    int count = 0;
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        // The entries can only be read in sequence, so the fields are taken out in their declared
        // order although nothing but the count is used.
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        ++count;
    }
    list.endArray();
    return count;
}

// A connection without an interface object, such as one that was never opened, counts as having no
// owner for the name.
bool nameHasOwner(const QDBusConnection& bus, const QString& name)
{
    return bus.interface() && bus.interface()->isServiceRegistered(name).value();
}

// A desktop's session manager on the private session bus: a second fake, driven like the first.
class FakeDesktop {
public:
    // Only starts the process. The service name appears on the bus some time later, so
    // waitUntilUp() has to succeed before addMethod() is called. Errors of the Python process are
    // passed through to the test's own output.
    FakeDesktop(const QString& service, const QString& path, const QString& interface)
        : service(service)
        , path(path)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                service, path, interface });
    }
    ~FakeDesktop()
    {
        // Asks the process to end and allows it 5 seconds before killing it. The second wait
        // returns at once when the process is already gone.
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
        // Waits up to 200 times 25 ms, or 5 seconds, for the bus to release the name. Several rows
        // use the same service, and the next one must not take the old owner for its own desktop.
        for (int i = 0; i < 200 && nameHasOwner(sessionBus(), service); ++i)
            QTest::qWait(25);
    }

    // Gives up after 400 times 25 ms, or 10 seconds. The name having an owner is the sign that the
    // mock can be called.
    bool waitUntilUp()
    {
        for (int i = 0; i < 400; ++i) {
            if (nameHasOwner(sessionBus(), service))
                return true;
            QTest::qWait(25);
        }
        return false;
    }
    // The output signature is left empty: none of the log-out methods returns a value.
    void addMethod(
        const QString& interface, const QString& name, const QString& in, const QString& code)
    {
        mockCall(sessionBus(), service, path, QStringLiteral("AddMethod"),
            { interface, name, in, QString(), code });
    }
    QStringList calls() { return callsOn(sessionBus(), service, path); }

    const QString service;
    const QString path;

private:
    QProcess process;
};

// Locks and waits for the answer, which comes through the event loop.
bool lockAndWait(LogindSession& power)
{
    QObject context;
    // Stays empty until the callback has run, which keeps "no answer yet" apart from "refused".
    std::optional<bool> answer;
    power.lockSession(&context, [&](bool locked) { answer = locked; });
    QElapsedTimer waited;
    waited.start();
    // qWait() runs the event loop that delivers the answer. The limit of 15 seconds is above the
    // 10 seconds of quickTimeouts(), so that the backend's own timeout is reached first.
    while (!answer && waited.elapsed() < 15000)
        QTest::qWait(10);
    // No answer in time counts as not locked.
    return answer.value_or(false);
}

// Asks everything at once and waits for the answers, which come through the event loop.
platform::SessionChecks checkAndWait(LogindSession& power)
{
    QObject context;
    std::optional<platform::SessionChecks> answers;
    power.checkSession(&context, [&](const platform::SessionChecks& got) { answers = got; });
    QElapsedTimer waited;
    waited.start();
    while (!answers && waited.elapsed() < 15000)
        QTest::qWait(10);
    return answers.value_or(platform::SessionChecks {});
}

// Points the default buses elsewhere for the lifetime of the object.
class BusAddresses {
public:
    // The initialisers save the old addresses before the body overwrites them. The object has to
    // exist before the code that reads the variables runs.
    BusAddresses(const QByteArray& system, const QByteArray& session)
        : oldSystem(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"))
        , oldSession(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", system);
        qputenv("DBUS_SESSION_BUS_ADDRESS", session);
    }
    ~BusAddresses()
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", oldSystem);
        qputenv("DBUS_SESSION_BUS_ADDRESS", oldSession);
    }

private:
    const QByteArray oldSystem;
    const QByteArray oldSession;
};

// Tests choose the start timeout to suit their question: a long one shows that a refusal does not
// wait for it, a short one that the wait really ends.
LogindSession::Timeouts quickTimeouts(int sleepStartMs = 10000)
{
    LogindSession::Timeouts t;
    t.probeMs = 3000;
    t.requestMs = 10000;
    t.sleepStartMs = sleepStartMs;
    return t;
}

} // namespace

class TestLogindSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void probes_data();
    void probes();
    void slowProbesAreAskedTogetherAndCountAsUnknown();
    void checksDoNotWaitForASlowLogind();
    void nothingWorksWithoutLogind();
    void busProbe_data();
    void busProbe();
    void silentBusIsNoLogindAndHoldsNothingBack();
    void lockDoesNotWaitForTheAnswer();

    void powerRequests_data();
    void powerRequests();
    void refusedRequestsReportFailure_data();
    void refusedRequestsReportFailure();
    void blockInhibitors_data();
    void blockInhibitors();
    void idleSleepHeldUntilLetGo();
    void resumeIsToldFromPrepareForSleep();

    void suspendReturnsAfterResume_data();
    void suspendReturnsAfterResume();
    void suspendGivesUpWhenSleepNeverStarts();

    void ownSession_data();
    void ownSession();

    void logOff_data();
    void logOff();
    void logOffIsPossibleWithDesktopAlone();

private:
    // Runs suspend() while the fake logind announces the sleep and the resume at the given times;
    // `resumeSent` tells whether the resume had gone out when suspend() returned.
    bool suspendWithSignals(LogindSession& power, bool hibernate, bool force, int startAtMs,
        int resumeAtMs, bool* resumeSent);

    // A member and not a local variable, so that cleanup() can release the inhibitor and wait for
    // it to go, even when a check ended the test early.
    std::unique_ptr<QDBusUnixFileDescriptor> heldInhibitor;
};

void TestLogindSession::initTestCase()
{
    // Everything here sends real power requests; they must only ever reach the fake.
    const QByteArray tmp = qgetenv("VESPERON_TEST_TMP");
    // The empty case is tested first because contains() is true for an empty string, and the check
    // of the two addresses would then prove nothing.
    if (tmp.isEmpty() || !qgetenv("DBUS_SYSTEM_BUS_ADDRESS").contains(tmp)
        || !qgetenv("DBUS_SESSION_BUS_ADDRESS").contains(tmp))
        QFAIL("run through tools/with-test-env.sh --bus: the buses must be private");
    QVERIFY(systemBus().isConnected());
    QVERIFY(sessionBus().isConnected());
    QVERIFY(nameHasOwner(systemBus(), kLogind));
    // Other tests pass the session bus in place of the system bus to get a bus that works but has
    // no logind.
    QVERIFY(!nameHasOwner(sessionBus(), kLogind));
}

void TestLogindSession::init()
{
    // Takes away the sessions and methods that an earlier row has added. The call log is emptied
    // separately, so that it starts with the test's own requests.
    QVERIFY(logindMock(QStringLiteral("Reset")).type() == QDBusMessage::ReplyMessage);
    logindMock(QStringLiteral("ClearCalls"));
    // The power requests check the argument types we send, which the fake does not by itself.
    for (const char* name : { "Reboot", "PowerOff", "Suspend", "Hibernate" })
        addLogindMethod(QLatin1String(name), QStringLiteral("b"), QString(), strictTypes());
    // The variable from the login of whoever runs the tests would otherwise take part in the
    // search for the own session.
    qunsetenv("XDG_SESSION_ID");
}

void TestLogindSession::cleanup()
{
    // Has to come before the count below, which can reach zero only after the descriptor is
    // closed.
    heldInhibitor.reset();
    // The fake drops an inhibitor when it sees the descriptor closed, which takes a moment.
    QTRY_COMPARE(inhibitorCount(), 0);
    qunsetenv("XDG_SESSION_ID");
}

void TestLogindSession::probes_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<bool>("allowed");
    // What a session end refused by the probe says of it, in the refusal's words.
    QTest::addColumn<QString>("reason");

    const QList<QPair<QString, QString>> probes = {
        { "CanPowerOff", "canShutdown" },
        { "CanSuspend", "canSuspend" },
        { "CanHibernate", "canHibernate" },
        { "CanReboot", "canEndSession(Restart)" },
        { "CanPowerOff", "canEndSession(Shutdown)" },
        { "CanPowerOff", "probeCapabilities shutdown" },
        { "CanSuspend", "probeCapabilities suspend" },
        { "CanHibernate", "probeCapabilities hibernate" },
        // What Start goes by: the same answers, asked without waiting.
        { "CanReboot", "checkSession restart" },
        { "CanPowerOff", "checkSession shutdown" },
        { "CanSuspend", "checkSession suspend" },
        { "CanHibernate", "checkSession hibernate" },
    };
    const QList<std::tuple<QString, bool, QString>> answers = {
        { "ret = 'yes'", true, "" },
        { "ret = 'challenge'", true, "" },
        { "ret = 'no'", false, "not permitted for this user" },
        { "ret = 'na'", false, "this machine does not support it" },
        { "ret = 'maybe'", false, "" },
        { kDenied, false, "denied" },
    };
    for (const auto& probe : probes) {
        for (const auto& [code, allowed, reason] : answers) {
            QTest::addRow("%s %s", qPrintable(probe.second), qPrintable(code))
                << probe.first << code << probe.second << allowed << reason;
        }
    }
}

void TestLogindSession::probes()
{
    QFETCH(QString, method);
    QFETCH(QString, code);
    QFETCH(QString, probe);
    QFETCH(bool, allowed);
    QFETCH(QString, reason);

    addLogindMethod(method, QString(), QStringLiteral("s"), code);
    LogindSession power(systemBus(), sessionBus(), quickTimeouts());

    bool answer = !allowed;
    if (probe == "canShutdown")
        answer = power.canShutdown();
    else if (probe == "canSuspend")
        answer = power.canSuspend();
    else if (probe == "canHibernate")
        answer = power.canHibernate();
    else if (probe == "canEndSession(Restart)")
        answer = power.canEndSession(SessionEnd::Restart);
    else if (probe == "canEndSession(Shutdown)")
        answer = power.canEndSession(SessionEnd::Shutdown);
    else if (probe.startsWith("probeCapabilities")) {
        const platform::Capabilities can = power.probeCapabilities();
        const Capability found = probe.endsWith("shutdown") ? can.shutdown
            : probe.endsWith("suspend")                     ? can.suspend
                                                            : can.hibernate;
        QCOMPARE(found, allowed ? Capability::Yes : Capability::No);
        answer = allowed;
    } else if (probe.startsWith("checkSession")) {
        const platform::SessionChecks checks = checkAndWait(power);
        const platform::SessionAnswer found = probe.endsWith("restart") ? checks.restart
            : probe.endsWith("shutdown")                                ? checks.shutdown
            : probe.endsWith("suspend")                                 ? checks.suspend
                                                                        : checks.hibernate;
        QCOMPARE(found.can, allowed ? Capability::Yes : Capability::No);
        answer = allowed;
        if (!allowed) {
            const int task = probe.endsWith("restart") ? scheduler::Restart
                : probe.endsWith("shutdown")           ? scheduler::Shutdown
                : probe.endsWith("suspend")            ? scheduler::Sleep
                                                       : scheduler::Hibernate;
            QString text = "The system refused the task: " + RunEngine::taskName(task);
            if (!reason.isEmpty())
                text += " (" + reason + ")";
            QCOMPARE(RunEngine::refusedText(task, found.why), text);
        }
    }
    QCOMPARE(answer, allowed);
    QVERIFY(managerCalls().contains(method));
    if (probe.startsWith("canEndSession") && !allowed) {
        const int task = probe.contains("Restart") ? scheduler::Restart : scheduler::Shutdown;
        QString text = "The system refused the task: " + RunEngine::taskName(task);
        if (!reason.isEmpty())
            text += " (" + reason + ")";
        QCOMPARE(RunEngine::refusedText(task, power.lastFailure()), text);
    }
}

void TestLogindSession::slowProbesAreAskedTogetherAndCountAsUnknown()
{
    // The fake logind answers one call after the other, each after a second and a half.
    for (const char* name : { "CanPowerOff", "CanSuspend", "CanHibernate", "CanReboot" })
        addLogindMethod(QLatin1String(name), QString(), QStringLiteral("s"),
            QStringLiteral("import time\ntime.sleep(1.5)\nret = 'yes'"));
    LogindSession::Timeouts t = quickTimeouts();
    t.probeMs = 500;
    LogindSession power(systemBus(), sessionBus(), t);

    QElapsedTimer clock;
    clock.start();
    const platform::Capabilities can = power.probeCapabilities();
    // One bound for all three, not one each (and far from the fake's 4.5 s).
    QVERIFY2(clock.elapsed() < 1400, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(can.shutdown, Capability::Unknown);
    QCOMPARE(can.suspend, Capability::Unknown);
    QCOMPARE(can.hibernate, Capability::Unknown);
    // Not knowing is not a refusal: the request is tried, and logind has the last word.
    QVERIFY(power.canEndSession(SessionEnd::Restart));
    // The next test talks to the fake once it has answered these.
    QVERIFY(testsupport::waitUntilCaughtUp(systemBus(), kLogind, kManagerPath));
}

void TestLogindSession::checksDoNotWaitForASlowLogind()
{
    addSession(QStringLiteral("auto"), uint(::getuid()));
    // Each answer takes a second; the fake gives them one after the other.
    for (const char* name : { "CanPowerOff", "CanSuspend", "CanHibernate" })
        addLogindMethod(QLatin1String(name), QString(), QStringLiteral("s"),
            QStringLiteral("import time\ntime.sleep(1)\nret = 'yes'"));
    addLogindMethod(QStringLiteral("CanReboot"), QString(), QStringLiteral("s"),
        QStringLiteral("import time\ntime.sleep(1)\nret = 'no'"));
    LogindSession power(systemBus(), sessionBus(), quickTimeouts());
    QObject context;
    std::optional<platform::SessionChecks> answers;
    bool dueMeanwhile = false;
    QElapsedTimer clock;
    clock.start();
    power.checkSession(&context, [&](const platform::SessionChecks& got) { answers = got; });
    QVERIFY2(clock.elapsed() < 300, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!answers);
    // The event loop goes on while logind is busy with the questions.
    QTimer::singleShot(200, [&] { dueMeanwhile = !answers; });
    QTRY_VERIFY_WITH_TIMEOUT(answers.has_value(), 15000);
    QVERIFY(dueMeanwhile);
    QVERIFY2(clock.elapsed() >= 3000, qPrintable(QString::number(clock.elapsed())));
    // Late, but answered: the answers are logind's, not "unknown".
    QCOMPARE(answers->shutdown.can, Capability::Yes);
    QCOMPARE(answers->suspend.can, Capability::Yes);
    QCOMPARE(answers->hibernate.can, Capability::Yes);
    QCOMPARE(answers->restart.can, Capability::No);
    QCOMPARE(answers->restart.why.reason, platform::Failure::Reason::NotPermitted);
    QCOMPARE(answers->lock.can, Capability::Yes);
    QCOMPARE(answers->logOff.can, Capability::Yes);
    QVERIFY(actions(managerCalls()).isEmpty());

    // Nobody left to tell: nothing is called once the asker has gone.
    bool called = false;
    {
        QObject gone;
        power.checkSession(&gone, [&](const platform::SessionChecks&) { called = true; });
    }
    // Every answer in, and handed to the event loop.
    QVERIFY(testsupport::waitUntilCaughtUp(systemBus(), kLogind, kManagerPath));
    QTest::qWait(50);
    QVERIFY(!called);
}

// Goes through the whole interface twice, once with a bus that works but lacks logind and once
// with no bus at all. Each call has to report failure instead of hanging.
void TestLogindSession::nothingWorksWithoutLogind()
{
    // Nobody owns logind's name on the session bus; a connection that never opened stands for a
    // machine without any system bus.
    const QList<QDBusConnection> buses
        = { sessionBus(), QDBusConnection(QStringLiteral("never-opened")) };
    for (const QDBusConnection& bus : buses) {
        // The session bus argument is a dead connection too, so that no desktop can step in for
        // the log-off.
        LogindSession power(bus, QDBusConnection(QStringLiteral("never-opened")), quickTimeouts());
        QVERIFY(!power.canShutdown());
        QVERIFY(!power.canSuspend());
        QVERIFY(!power.canHibernate());
        QVERIFY(!power.canEndSession(SessionEnd::Restart));
        QVERIFY(!power.canEndSession(SessionEnd::Shutdown));
        QVERIFY(!power.canEndSession(SessionEnd::LogOff));
        QVERIFY(!power.endSession(SessionEnd::Restart, false));
        QVERIFY(!power.endSession(SessionEnd::Shutdown, true));
        QVERIFY(!power.endSession(SessionEnd::LogOff, false));
        QVERIFY(!lockAndWait(power));
        QElapsedTimer clock;
        clock.start();
        // The start timeout is 10 seconds here. Returning within 5 shows that the wait for the
        // sleep does not begin when the request could not be sent.
        QVERIFY(!power.suspend(false, false));
        QVERIFY(clock.elapsed() < 5000);
    }
    // The fake on the real test bus must not have received anything: the backend has to keep to
    // the connections it was given.
    QVERIFY(actions(managerCalls()).isEmpty());
}

void TestLogindSession::busProbe_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("answers");

    const QString tmp = qEnvironmentVariable("VESPERON_TEST_TMP");
    QTest::newRow("the private bus") << qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS") << true;
    QTest::newRow("nothing there") << "unix:path=" + tmp + "/nobody-here" << false;
    QTest::newRow("silent") << "unix:path=" + tmp + "/silent" << false;
    // Connecting to the silent socket succeeds, so the search ends there and the working address
    // behind it is not tried.
    QTest::newRow("silent before a working one")
        << "unix:path=" + tmp + "/silent;" + qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS")
        << false;
    // Here the first connection fails outright, and the probe moves on to the next address in the
    // list.
    QTest::newRow("missing before a working one")
        << "unix:path=" + tmp + "/nobody-here;" + qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS")
        << true;
    // Escapes each slash and then restores the first one: "unix:path=/tmp/bus" becomes
    // "unix:path=/tmp%2fbus". The probe has to decode the path before it can connect.
    QTest::newRow("escaped path") << qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS")
                                         .replace("/", "%2f")
                                         .replace("unix:path=%2f", "unix:path=/")
                                  << true;
    // Expected to pass without regard to whether anything listens on that port: the probe holds
    // back only local sockets that do not answer.
    QTest::newRow("not a local socket") << "tcp:host=localhost,port=1" << true;
}

void TestLogindSession::busProbe()
{
    QFETCH(QString, address);
    QFETCH(bool, answers);
    testsupport::SilentSocket silent(qEnvironmentVariable("VESPERON_TEST_TMP") + "/silent");
    QVERIFY(silent.listening);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(platform::linuxbackend::busAnswers(address.toUtf8(), 300), answers);
    QVERIFY(clock.elapsed() < 1000);
    QFile::remove(qEnvironmentVariable("VESPERON_TEST_TMP") + "/silent");
}

void TestLogindSession::silentBusIsNoLogindAndHoldsNothingBack()
{
    const QString path = qEnvironmentVariable("VESPERON_TEST_TMP") + "/silent-bus";
    testsupport::SilentSocket silent(path);
    QVERIFY(silent.listening);
    const QByteArray address = "unix:path=" + QFile::encodeName(path);
    BusAddresses buses(address, address);

    // The buses of the machine, as the program uses them.
    LogindSession power;
    QElapsedTimer clock;
    clock.start();
    const platform::Capabilities can = power.probeCapabilities();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(can.shutdown, Capability::No);
    QCOMPARE(can.suspend, Capability::No);
    QCOMPARE(can.hibernate, Capability::No);
    QVERIFY(!power.canEndSession(SessionEnd::Shutdown));
    QVERIFY(!power.canEndSession(SessionEnd::LogOff));
    QVERIFY(!lockAndWait(power));
    QVERIFY(!power.suspend(false, false));
    QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
    QFile::remove(path);
}

// Locking is asynchronous: lockSession() sends the request and returns, and the callback reports
// the result later from the event loop.
void TestLogindSession::lockDoesNotWaitForTheAnswer()
{
    // Neither the process nor the environment leads to a session here, so the backend ends up at
    // "auto", and the slow Lock method is installed there.
    addSession(QStringLiteral("auto"), uint(::getuid()));
    mockCall(systemBus(), kLogind, kSessionPrefix + "auto", QStringLiteral("AddMethod"),
        { QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), QString(),
            QString(), QStringLiteral("import time\ntime.sleep(2)") });
    LogindSession power(systemBus(), sessionBus(), quickTimeouts());
    QObject context;
    std::optional<bool> answer;
    QElapsedTimer clock;
    clock.start();
    power.lockSession(&context, [&](bool locked) { answer = locked; });
    // The fake needs 2 seconds to answer. A return within 1.5 seconds can therefore not have
    // waited for it.
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    // The event loop has not run since the request, so the callback must not have been called yet.
    QVERIFY(!answer.has_value());
    // Runs the event loop until the callback has delivered the answer.
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 10000);
    QVERIFY(*answer);
    QCOMPARE(actions(sessionCalls("auto")), QStringList { "Lock" });
}

// As long as nothing inhibits the request, force makes no difference: the same method is called
// with the same argument.
void TestLogindSession::powerRequests_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("expected");

    QTest::newRow("restart") << int(SessionEnd::Restart) << false << "Reboot true";
    QTest::newRow("restart forced") << int(SessionEnd::Restart) << true << "Reboot true";
    QTest::newRow("shutdown") << int(SessionEnd::Shutdown) << false << "PowerOff true";
    QTest::newRow("shutdown forced") << int(SessionEnd::Shutdown) << true << "PowerOff true";
}

void TestLogindSession::powerRequests()
{
    QFETCH(int, what);
    QFETCH(bool, force);
    QFETCH(QString, expected);

    LogindSession power(systemBus(), sessionBus(), quickTimeouts());
    QVERIFY(power.endSession(SessionEnd(what), force));
    // Compares the complete list, so a second request or a different one would show up as well.
    QCOMPARE(actions(managerCalls()), QStringList { expected });
}

void TestLogindSession::refusedRequestsReportFailure_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("code"); // what the request does at logind or the desktop
    QTest::addColumn<QString>("probe"); // what logind's probe for it answers afterwards, or empty
    QTest::addColumn<QString>("reason"); // shown after the task's name, or empty

    const QString denied = QStringLiteral(
        "raise dbus.exceptions.DBusException('Access denied by the rules of this seat', "
        "name='org.freedesktop.DBus.Error.AccessDenied')");
    // A refusal without words of its own.
    const QString wordless = QStringLiteral(
        "raise dbus.exceptions.DBusException(name='org.freedesktop.DBus.Error.AccessDenied')");
    const QString seat = "Access denied by the rules of this seat";
    QTest::newRow("restart") << "Reboot"
                             << "restart" << denied << "" << seat;
    QTest::newRow("shutdown") << "PowerOff"
                              << "shutdown" << denied << "" << seat;
    QTest::newRow("suspend") << "Suspend"
                             << "suspend" << denied << "" << seat;
    QTest::newRow("hibernate") << "Hibernate"
                               << "hibernate" << denied << "" << seat;
    QTest::newRow("lock") << "Lock"
                          << "lock" << denied << "" << seat;
    QTest::newRow("log off") << "Terminate"
                             << "logoff" << denied << "" << seat;
    QTest::newRow("desktop log-out") << "Logout"
                                     << "desktop" << denied << "" << seat;

    // Without words, logind's probe says why where it can.
    QTest::newRow("shutdown, polkit asked") << "PowerOff"
                                            << "shutdown" << wordless << "challenge"
                                            << "authorization was not granted";
    QTest::newRow("restart, forbidden meanwhile") << "Reboot"
                                                  << "restart" << wordless << "no"
                                                  << "not permitted for this user";
    QTest::newRow("hibernate, not possible") << "Hibernate"
                                             << "hibernate" << wordless << "na"
                                             << "this machine does not support it";
    QTest::newRow("suspend, probe says yes") << "Suspend"
                                             << "suspend" << wordless << "yes"
                                             << "";
    QTest::newRow("lock, no words") << "Lock"
                                    << "lock" << wordless << ""
                                    << "";
    QTest::newRow("lock, no answer in time") << "Lock"
                                             << "lock"
                                             << "import time\ntime.sleep(1.5)"
                                             << ""
                                             << "no answer in time";
}

void TestLogindSession::refusedRequestsReportFailure()
{
    QFETCH(QString, method);
    QFETCH(QString, request);
    QFETCH(QString, code);
    QFETCH(QString, probe);
    QFETCH(QString, reason);

    addSession(QStringLiteral("auto"), uint(::getuid()));
    std::unique_ptr<FakeDesktop> desktop;
    if (request == "desktop") {
        desktop = std::make_unique<FakeDesktop>(QStringLiteral("org.gnome.SessionManager"),
            QStringLiteral("/org/gnome/SessionManager"),
            QStringLiteral("org.gnome.SessionManager"));
        QVERIFY(desktop->waitUntilUp());
        desktop->addMethod(
            QStringLiteral("org.gnome.SessionManager"), method, QStringLiteral("u"), code);
    } else if (method == "Lock" || method == "Terminate") {
        mockCall(systemBus(), kLogind, kSessionPrefix + "auto", QStringLiteral("AddMethod"),
            { QStringLiteral("org.freedesktop.login1.Session"), method, QString(), QString(),
                code });
    } else {
        addLogindMethod(method, QStringLiteral("b"), QString(), code);
    }
    if (!probe.isEmpty()) {
        const QString probeMethod = method == "Reboot" ? "CanReboot"
            : method == "PowerOff"                     ? "CanPowerOff"
            : method == "Suspend"                      ? "CanSuspend"
                                                       : "CanHibernate";
        addLogindMethod(probeMethod, QString(), QStringLiteral("s"), "ret = '" + probe + "'");
    }

    // A long start timeout: a refused suspend must return at once, not after waiting.
    LogindSession::Timeouts timeouts = quickTimeouts(60000);
    if (code.contains("sleep"))
        timeouts.requestMs = 300;
    LogindSession power(systemBus(), sessionBus(), timeouts);
    QElapsedTimer clock;
    clock.start();
    bool result = true;
    int task = scheduler::LogOff;
    Failure why;
    if (request == "restart") {
        result = power.endSession(SessionEnd::Restart, false);
        task = scheduler::Restart;
    } else if (request == "shutdown") {
        result = power.endSession(SessionEnd::Shutdown, true);
        task = scheduler::Shutdown;
    } else if (request == "suspend") {
        result = power.suspend(false, false);
        task = scheduler::Sleep;
    } else if (request == "hibernate") {
        result = power.suspend(true, true);
        task = scheduler::Hibernate;
    } else if (request == "lock") {
        // Read where the engine reads it: when the answer comes.
        QObject context;
        std::optional<bool> answer;
        power.lockSession(&context, [&](bool locked) {
            answer = locked;
            why = power.lastFailure();
        });
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 15000);
        result = *answer;
        task = scheduler::LockComputer;
    } else {
        result = power.endSession(SessionEnd::LogOff, false);
    }
    if (request != "lock")
        why = power.lastFailure();
    QVERIFY(!result);
    QVERIFY(clock.elapsed() < 5000);

    // logind's own words reach the refusal as they were given.
    QString text = "The system refused the task: " + RunEngine::taskName(task);
    if (!reason.isEmpty())
        text += " (" + reason + ")";
    QCOMPARE(RunEngine::refusedText(task, why), text);
    if (code.contains("sleep"))
        QVERIFY(testsupport::waitUntilCaughtUp(systemBus(), kLogind, kManagerPath));
}

void TestLogindSession::idleSleepHeldUntilLetGo()
{
    LogindSession power(systemBus(), sessionBus(), quickTimeouts());
    power.holdIdleSleep(QStringLiteral("Shutdown at 23:30"));
    QTRY_COMPARE(inhibitors(), QStringList { "idle Vesperon Shutdown at 23:30 block" });
    // A new reason takes the old one's place, never beside it.
    power.holdIdleSleep(QStringLiteral("Shutdown at 23:45"));
    QTRY_COMPARE(inhibitors(), QStringList { "idle Vesperon Shutdown at 23:45 block" });
    power.holdIdleSleep(QString());
    QTRY_COMPARE(inhibitorCount(), 0);
    // Let go before the answer came: what comes is not kept.
    power.holdIdleSleep(QStringLiteral("Restart at 07:00"));
    power.holdIdleSleep(QString());
    QTest::qWait(200);
    QTRY_COMPARE(inhibitorCount(), 0);
}

void TestLogindSession::resumeIsToldFromPrepareForSleep()
{
    LogindSession power(systemBus(), sessionBus(), quickTimeouts());
    platform::linuxbackend::LinuxTimeChanges changes(
        [&power] { return power.answeringSystemBus(); });
    QObject context;
    int told = 0;
    changes.watch(&context, [&told] { ++told; });
    // The signal is subscribed to once logind's bus has answered; the same watcher is kept once.
    changes.watch(&context, [&told] { ++told; });
    emitPrepareForSleep(true);
    QTest::qWait(200);
    QCOMPARE(told, 0);
    emitPrepareForSleep(false);
    QTRY_COMPARE(told, 1);
}

// A request is held back only if three things come together: the inhibitor blocks and does not
// merely delay, its kinds include the one that fits the request, and force is not set. Restart and
// shutdown go with "shutdown", suspend and hibernate with "sleep".
void TestLogindSession::blockInhibitors_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("expected"); // the request sent, or empty when refused

    QTest::newRow("shutdown block, restart") << "shutdown"
                                             << "block"
                                             << "restart" << false << "";
    QTest::newRow("shutdown block, restart forced") << "shutdown"
                                                    << "block"
                                                    << "restart" << true << "Reboot true";
    QTest::newRow("shutdown block, shutdown") << "shutdown"
                                              << "block"
                                              << "shutdown" << false << "";
    QTest::newRow("shutdown block, shutdown forced") << "shutdown"
                                                     << "block"
                                                     << "shutdown" << true << "PowerOff true";
    QTest::newRow("sleep block, suspend") << "sleep"
                                          << "block"
                                          << "suspend" << false << "";
    QTest::newRow("sleep block, suspend forced") << "sleep"
                                                 << "block"
                                                 << "suspend" << true << "Suspend true";
    QTest::newRow("sleep block, hibernate") << "sleep"
                                            << "block"
                                            << "hibernate" << false << "";
    // The kinds come as one string separated by colons, and "shutdown" has to be found in the
    // middle of it.
    QTest::newRow("several kinds, shutdown") << "idle:shutdown:handle-power-key"
                                             << "block"
                                             << "shutdown" << false << "";
    // A delay inhibitor only asks for time, so the request is sent as usual.
    QTest::newRow("shutdown delay, restart") << "shutdown"
                                             << "delay"
                                             << "restart" << false << "Reboot true";
    // The last two rows cross kind and request: a block on sleep does not stop a restart, and a
    // block on shutdown does not stop a suspend.
    QTest::newRow("sleep block, restart") << "sleep"
                                          << "block"
                                          << "restart" << false << "Reboot true";
    QTest::newRow("shutdown block, suspend") << "shutdown"
                                             << "block"
                                             << "suspend" << false << "Suspend true";
}

void TestLogindSession::blockInhibitors()
{
    QFETCH(QString, what);
    QFETCH(QString, mode);
    QFETCH(QString, request);
    QFETCH(bool, force);
    QFETCH(QString, expected);

    heldInhibitor = std::make_unique<QDBusUnixFileDescriptor>(inhibit(what, mode));
    QVERIFY(heldInhibitor->isValid());
    QCOMPARE(inhibitorCount(), 1);

    LogindSession power(systemBus(), sessionBus(), quickTimeouts());
    bool result = false;
    if (request == "restart") {
        result = power.endSession(SessionEnd::Restart, force);
    } else if (request == "shutdown") {
        result = power.endSession(SessionEnd::Shutdown, force);
    } else {
        bool resumeSent = false;
        result = suspendWithSignals(power, request == "hibernate", force, 50, 150, &resumeSent);
    }
    QCOMPARE(result, !expected.isEmpty());
    QCOMPARE(
        actions(managerCalls()), expected.isEmpty() ? QStringList() : QStringList { expected });
    // The program holding it back is named, with the reason it gave logind.
    if (expected.isEmpty())
        QCOMPARE(power.lastFailure(),
            (Failure { Failure::Reason::HeldBack, "another program", "busy" }));
}

bool TestLogindSession::suspendWithSignals(LogindSession& power, bool hibernate, bool force,
    int startAtMs, int resumeAtMs, bool* resumeSent)
{
    *resumeSent = false;
    // The timers fire inside suspend()'s own wait; those still due when it returned early go
    // with `context`, so none is left behind for the next test.
    QObject context;
    if (startAtMs >= 0)
        QTimer::singleShot(startAtMs, &context, [] { emitPrepareForSleep(true); });
    QTimer::singleShot(resumeAtMs, &context, [resumeSent] {
        *resumeSent = true;
        emitPrepareForSleep(false);
    });
    return power.suspend(hibernate, force);
}

void TestLogindSession::suspendReturnsAfterResume_data()
{
    QTest::addColumn<bool>("hibernate");
    QTest::addColumn<bool>("announcedInReply");
    QTest::addColumn<bool>("spoofed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("suspend") << false << false << false << "Suspend true";
    QTest::newRow("hibernate") << true << false << false << "Hibernate true";
    // Real logind announces the sleep before it answers the request.
    QTest::newRow("announced before the answer") << false << true << false << "Suspend true";
    QTest::newRow("resume signal from another program") << false << false << true << "Suspend true";
}

// suspend() must return after the machine is awake again, not when the request is accepted or the
// sleep begins. `resumeSent` tells the difference: it is true only if the resume had gone out
// before the return.
void TestLogindSession::suspendReturnsAfterResume()
{
    QFETCH(bool, hibernate);
    QFETCH(bool, announcedInReply);
    QFETCH(bool, spoofed);
    QFETCH(QString, expected);

    const QString method = hibernate ? QStringLiteral("Hibernate") : QStringLiteral("Suspend");
    if (announcedInReply) {
        // The mocked method emits the signal in its body and therefore before its reply. The
        // backend has to be listening before it sends the request, or it would miss the
        // announcement and give up after the start timeout.
        addLogindMethod(method, QStringLiteral("b"), QString(),
            strictTypes(QStringLiteral("self.EmitSignal('org.freedesktop.login1.Manager', "
                                       "'PrepareForSleep', 'b', [True])")));
    }

    // The resume comes long after the start timeout would have run out, had the sleep not begun.
    LogindSession power(systemBus(), sessionBus(), quickTimeouts(1000));

    if (spoofed) {
        // Anybody on the bus may send a signal under logind's path and interface.
        QTimer::singleShot(300, [] {
            // dbus-send is a process of its own, so its signal has a different sender than logind.
            // It arrives at about 300 ms, between the start at 50 ms and the true resume at 1400
            // ms. A backend that accepted it would return with `resumeSent` still false.
            QProcess::execute(QStringLiteral("dbus-send"),
                { QStringLiteral("--system"), QStringLiteral("--type=signal"), kManagerPath,
                    kManager + QStringLiteral(".PrepareForSleep"),
                    QStringLiteral("boolean:false") });
        });
    }

    bool resumeSent = false;
    QElapsedTimer clock;
    clock.start();
    // The resume at 1400 ms lies beyond the start timeout of 1000 ms. A timeout that kept running
    // after the sleep had begun would make the call fail. With -1 the announcement is left to the
    // mocked method.
    const bool result = suspendWithSignals(
        power, hibernate, false, announcedInReply ? -1 : 50, 1400, &resumeSent);
    QVERIFY(result);
    QVERIFY(resumeSent);
    QVERIFY(clock.elapsed() < 8000);
    QCOMPARE(actions(managerCalls()), QStringList { expected });
}

// logind accepts the request here but no signal follows. suspend() has to report failure once the
// start timeout is over, instead of waiting for a resume that does not come.
void TestLogindSession::suspendGivesUpWhenSleepNeverStarts()
{
    LogindSession power(systemBus(), sessionBus(), quickTimeouts(400));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!power.suspend(false, false));
    // The lower bound shows that the backend did wait for the sleep. It is a little below the 400
    // ms of the timeout, since timers may fire slightly early.
    QVERIFY2(clock.elapsed() >= 350, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    // Giving up must not send the request a second time.
    QCOMPARE(actions(managerCalls()), QStringList { "Suspend true" });
}

// The rows fix the order of the search: first the session that logind knows for our process, then
// the one named in the environment, last the one behind "auto". A later source counts only when
// the earlier ones yield nothing.
void TestLogindSession::ownSession_data()
{
    QTest::addColumn<QString>("byPid"); // the session GetSessionByPID knows for us
    QTest::addColumn<QString>("envId"); // XDG_SESSION_ID
    QTest::addColumn<bool>("envIsOurs"); // whether that session belongs to our user
    QTest::addColumn<bool>("autoExists"); // whether logind resolves ".../session/auto"
    QTest::addColumn<QString>("expected"); // the session that gets locked, or empty

    QTest::newRow("by process") << "c1"
                                << "c2" << true << true << "c1";
    QTest::newRow("from the environment") << ""
                                          << "c2" << true << true << "c2";
    // A session of another user is passed over even though the environment names it, and the
    // search goes on to "auto".
    QTest::newRow("environment names a foreign session") << ""
                                                         << "c2" << false << true << "auto";
    QTest::newRow("environment names no session") << ""
                                                  << "c9" << true << true << "auto";
    QTest::newRow("resolved by logind") << ""
                                        << "" << true << true << "auto";
    QTest::newRow("none") << ""
                          << "" << true << false << "";
}

void TestLogindSession::ownSession()
{
    QFETCH(QString, byPid);
    QFETCH(QString, envId);
    QFETCH(bool, envIsOurs);
    QFETCH(bool, autoExists);
    QFETCH(QString, expected);

    const uint uid = uint(::getuid());
    if (!byPid.isEmpty()) {
        addSession(byPid, uid);
        findSessionByPid(byPid);
    }
    if (!envId.isEmpty()) {
        if (envId != "c9")
            addSession(envId, envIsOurs ? uid : uid + 1);
        qputenv("XDG_SESSION_ID", envId.toUtf8());
    }
    if (autoExists)
        addSession(QStringLiteral("auto"), uid);

    LogindSession power(systemBus(), sessionBus(), quickTimeouts());
    QCOMPARE(power.ownSessionPath(), expected.isEmpty() ? QString() : kSessionPrefix + expected);
    QCOMPARE(power.canLockSession(), !expected.isEmpty());
    QCOMPARE(lockAndWait(power), !expected.isEmpty());
    QCOMPARE(power.canEndSession(SessionEnd::LogOff), !expected.isEmpty());
    // Without a session there is nothing to lock or end, and that is the reason given.
    if (expected.isEmpty())
        QCOMPARE(power.lastFailure().reason, platform::Failure::Reason::NoSession);
    // Asked without waiting, the answers are the same.
    const platform::SessionChecks checks = checkAndWait(power);
    const Capability can = expected.isEmpty() ? Capability::No : Capability::Yes;
    QCOMPARE(checks.lock.can, can);
    QCOMPARE(checks.logOff.can, can);
    if (expected.isEmpty())
        QCOMPARE(checks.lock.why.reason, platform::Failure::Reason::NoSession);

    for (const QString& id : QStringList { "c1", "c2", "auto" }) {
        const bool exists = (id == byPid) || (id == envId) || (id == "auto" && autoExists);
        if (!exists)
            continue;
        QCOMPARE(
            actions(sessionCalls(id)), id == expected ? QStringList { "Lock" } : QStringList());
    }
    if (!byPid.isEmpty())
        QVERIFY(managerCalls().contains(QStringLiteral("GetSessionByPID %1").arg(::getpid())));
}

// An ordinary log-off goes to the desktop, so that it can end the session in its own way, and to
// logind only when no desktop offers one. A forced one skips the desktop and terminates the
// session through logind. The service, method and arguments differ from desktop to desktop, which
// the rows spell out.
void TestLogindSession::logOff_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("desktopCall"); // expected on the desktop, or empty
    QTest::addColumn<bool>("terminated"); // whether logind ended our session

    const QString gnome = "org.gnome.SessionManager";
    QTest::newRow("no desktop") << ""
                                << ""
                                << ""
                                << ""
                                << ""
                                << "" << false << true << "" << true;
    QTest::newRow("no desktop, forced") << ""
                                        << ""
                                        << ""
                                        << ""
                                        << ""
                                        << "" << true << true << "" << true;
    QTest::newRow("gnome") << gnome << "/org/gnome/SessionManager" << gnome << "Logout"
                           << "u"
                           << "" << false << true << "Logout 1" << false;
    QTest::newRow("gnome, forced") << gnome << "/org/gnome/SessionManager" << gnome << "Logout"
                                   << "u"
                                   << "" << true << true << "" << true;
    // A refusal by the desktop is final: the call fails, and the session is not terminated behind
    // the desktop's back.
    QTest::newRow("gnome refuses") << gnome << "/org/gnome/SessionManager" << gnome << "Logout"
                                   << "u" << kDenied << false << false << "Logout 1" << false;
    QTest::newRow("plasma") << "org.kde.Shutdown"
                            << "/Shutdown"
                            << "org.kde.Shutdown"
                            << "logout"
                            << ""
                            << "" << false << true << "logout" << false;
    // The signature "iii" makes the fake reject anything but three Int32, so the zeros have to be
    // sent with exactly that type.
    QTest::newRow("older plasma") << "org.kde.ksmserver"
                                  << "/KSMServer"
                                  << "org.kde.KSMServerInterface"
                                  << "logout"
                                  << "iii"
                                  << "" << false << true << "logout 0 0 0" << false;
    QTest::newRow("xfce") << "org.xfce.SessionManager"
                          << "/org/xfce/SessionManager"
                          << "org.xfce.Session.Manager"
                          << "Logout"
                          << "bb"
                          << "" << false << true << "Logout false true" << false;
    QTest::newRow("lxqt") << "org.lxqt.session"
                          << "/LXQtSession"
                          << "org.lxqt.session"
                          << "logout"
                          << ""
                          << "" << false << true << "logout" << false;
    // Owns the name but offers no log-out: as good as no desktop.
    QTest::newRow("desktop without log-out") << gnome << "/org/gnome/SessionManager" << gnome << ""
                                             << ""
                                             << "" << false << true << "" << true;
}

void TestLogindSession::logOff()
{
    QFETCH(QString, service);
    QFETCH(QString, path);
    QFETCH(QString, interface);
    QFETCH(QString, method);
    QFETCH(QString, signature);
    QFETCH(QString, code);
    QFETCH(bool, force);
    QFETCH(bool, succeeds);
    QFETCH(QString, desktopCall);
    QFETCH(bool, terminated);

    const QString own = QStringLiteral("c1");
    addSession(own, uint(::getuid()));
    findSessionByPid(own);
    // Somebody else's session, which must never be touched.
    addSession(QStringLiteral("auto"), uint(::getuid()) + 1);

    // Created only for rows that name a service. Its destructor runs at the end of the row and
    // frees the name for the next one.
    std::unique_ptr<FakeDesktop> desktop;
    if (!service.isEmpty()) {
        desktop = std::make_unique<FakeDesktop>(service, path, interface);
        QVERIFY(desktop->waitUntilUp());
        // Without a method the fake owns the service name and nothing else, as the last row needs
        // it.
        if (!method.isEmpty())
            desktop->addMethod(interface, method, signature, strictTypes(code));
    }

    LogindSession power(systemBus(), sessionBus(), quickTimeouts());
    QVERIFY(power.canEndSession(SessionEnd::LogOff));
    QCOMPARE(power.endSession(SessionEnd::LogOff, force), succeeds);

    // For a forced log-off this also checks that the desktop was left alone.
    if (desktop)
        QCOMPARE(actions(desktop->calls()),
            desktopCall.isEmpty() ? QStringList() : QStringList { desktopCall });
    QCOMPARE(actions(sessionCalls(own)), terminated ? QStringList { "Terminate" } : QStringList());
    QVERIFY(actions(sessionCalls(QStringLiteral("auto"))).isEmpty());
    // Ending the session has to go through the session object, so requests such as
    // TerminateSession on the manager count as wrong here.
    QVERIFY(actions(managerCalls()).isEmpty());
}

void TestLogindSession::logOffIsPossibleWithDesktopAlone()
{
    FakeDesktop desktop(QStringLiteral("org.gnome.SessionManager"),
        QStringLiteral("/org/gnome/SessionManager"), QStringLiteral("org.gnome.SessionManager"));
    QVERIFY(desktop.waitUntilUp());
    desktop.addMethod(QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Logout"),
        QStringLiteral("u"), strictTypes());

    // No logind at all: the session bus stands in for a system bus without it.
    LogindSession power(sessionBus(), sessionBus(), quickTimeouts());
    QVERIFY(power.canEndSession(SessionEnd::LogOff));
    const platform::SessionChecks checks = checkAndWait(power);
    QCOMPARE(checks.logOff.can, Capability::Yes);
    QCOMPARE(checks.lock.can, Capability::No);
    QVERIFY(power.endSession(SessionEnd::LogOff, false));
    QCOMPARE(actions(desktop.calls()), QStringList { "Logout 1" });
    // Forced, the log-off needs logind, which is not there.
    QVERIFY(!power.endSession(SessionEnd::LogOff, true));
}

// Runs with a QCoreApplication, which provides the event loop that D-Bus needs without requiring a
// display.
QTEST_GUILESS_MAIN(TestLogindSession)
#include "tst_logindsession.moc"
