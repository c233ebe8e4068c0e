// Tasks performed by the main window through the real Linux backend, against the fake logind
// of the private system bus: what logind is asked, and what the user sees when it says no.
#include "settings/settingsstore.h"
#include "platform/fake/fakeplatform.h"
#include "platform/linux/linuxshell.h"
#include "platform/linux/logindsession.h"
#include "platform/linux/rtcwaketimer.h"
#include "tests/support/enginewindow.h"
#include "ui/maindialog.h"
#include "scheduler/schedulerlogic.h"
#include "tests/support/dbusmock.h"
#include "tests/support/soundfixture.h"
#include "ui_maindialog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QResource>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Performs tasks in a real MainDialog whose requests travel over D-Bus to a fake logind that the
// tests script while it runs. init() installs a fake clock, the real logind and shell backends,
// and a wake timer that writes to an ordinary file. A test then changes the fake's answers, lets
// runImmediately() build the window and run the countdown out, and checks the status line, the
// recorded calls or the alarm file. The fake keeps its scripted methods from one test to the next,
// so changed answers have to be put back.
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

// Returns the reply as it came, errors included; a caller that depends on success has to look at
// its type.
QDBusMessage mock(const QString& path, const QString& method, const QVariantList& arguments)
{
    return testsupport::mockCall(QDBusConnection::systemBus(), kLogind, path, method, arguments);
}

// Replaces the manager's method of that name. in and out are D-Bus signatures, such as "b" for one
// boolean and "s" for one string, and code is the Python body, which answers through ret. A failed
// check here records the failure but returns only from this helper.
void setManagerMethod(
    const QString& name, const QString& in, const QString& out, const QString& code)
{
    const QDBusMessage reply
        = mock(kManagerPath, QStringLiteral("AddMethod"), { kManager, name, in, out, code });
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

// The names of the methods logind was asked for since the last reset.
QStringList managerCalls()
{
    QStringList names;
    // Keeps what stands before the first space of an entry, which drops the arguments after the
    // method name.
    for (const QString& call :
        testsupport::callsOn(QDBusConnection::systemBus(), kLogind, kManagerPath))
        names << call.section(QLatin1Char(' '), 0, 0);
    return names;
}

// A Python body that makes the method answer with a D-Bus error instead of a value.
const QString kDenied = QStringLiteral("raise dbus.exceptions.DBusException('denied', "
                                       "name='org.freedesktop.DBus.Error.AccessDenied')");

} // namespace

class TestTaskLogind : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here keeps the test functions from running at all.
        // lockAsksLogindForOurSession() later opens the file this variable names.
        QVERIFY2(qEnvironmentVariableIsSet("VESPERON_TEST_LOGIND_LOG"),
            "run inside the test environment with its fake logind");
        // The fake logind does not know which session a process belongs to; name ours.
        qputenv("XDG_SESSION_ID", "c3");
        // The id has to equal XDG_SESSION_ID, and its object path is the one used for Lock further
        // down.
        const QDBusMessage added = mock(kManagerPath, QStringLiteral("AddSession"),
            { QStringLiteral("c3"), QStringLiteral("seat0"), uint(::getuid()),
                QStringLiteral("tester"), true });
        QVERIFY2(added.type() == QDBusMessage::ReplyMessage, qPrintable(added.errorMessage()));
    }

    void init()
    {
        // Forgets the calls of the previous test, so that managerCalls() reports this one alone.
        mock(kManagerPath, QStringLiteral("ClearCalls"), {});
        alarmFile = dir.path() + "/wakealarm";
        QFile f(alarmFile);
        // Opening for writing creates the file or empties it, which removes an alarm left by an
        // earlier test.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        wake = new platform::linuxbackend::RtcWakeTimer(alarmFile);
        // The set points at members of this object and at wake; the former set is kept for
        // cleanup().
        previous = platform::setServices({ &clock, &power, wake, &shell });

        QSettings file(dir.path() + "/Vesperon.ini", QSettings::IniFormat);
        file.setValue("Settings/first_start", false);
        file.sync();
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
        testsupport::installSoundLibrary(dir.path());
    }

    void cleanup()
    {
        // Takes things down in the reverse order of their creation: window, settings, services,
        // then the wake timer the services pointed to. Deleting a null window is harmless if a
        // test stopped before building one.
        delete window;
        window = nullptr;
        delete globalSettings;
        globalSettings = nullptr;
        platform::setServices(previous);
        delete wake;
        // Puts back the methods that tests leave changed. An empty body makes Suspend and Lock
        // succeed without doing anything.
        setManagerMethod("Suspend", "b", "", "");
        setManagerMethod("CanReboot", "", "s", "ret = 'yes'");
        mock("/org/freedesktop/login1/session/c3", "AddMethod",
            { QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), QString(),
                QString(), QString() });
    }

    void refusalsShowInTheStatusLine_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("restart not allowed") << int(scheduler::Restart) << "Restart";
        QTest::newRow("lock denied") << int(scheduler::LockComputer) << "Lock Computer";
        QTest::newRow("sleep denied") << int(scheduler::Sleep) << "Sleep";
    }

    void refusalsShowInTheStatusLine()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        // The three refusals are set for every row, and kind decides which one is met. Restart is
        // turned down by the query beforehand, while sleep and lock fail in the call itself.
        setManagerMethod("CanReboot", "", "s", "ret = 'na'");
        setManagerMethod("Suspend", "b", "", kDenied);
        mock("/org/freedesktop/login1/session/c3", "AddMethod",
            { QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), QString(),
                QString(), kDenied });

        runImmediately(kind);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isRunning());
        QVERIFY(!window->pendingSessionEnd().has_value());
        // The lock's answer comes through the event loop.
        QTRY_VERIFY2(window->form()->labelStatus->text().contains(name),
            qPrintable(window->form()->labelStatus->text()));
        QVERIFY(window->form()->buttonStart->isEnabled());
        // After the answer "na" the restart must not even be attempted.
        QVERIFY(!managerCalls().contains("Reboot"));
    }

    void slowLogindDoesNotHoldTheWindowBack()
    {
        for (const char* name : { "CanPowerOff", "CanSuspend", "CanHibernate" })
            setManagerMethod(name, "", "s", "import time\ntime.sleep(2)\nret = 'yes'");
        QElapsedTimer clock;
        clock.start();
        window = new testsupport::EngineWindow(Qt::CustomizeWindowHint);
        const qint64 built = clock.elapsed();
        // All three probes wait together, and for a short while only; not 3 × 2 s.
        QVERIFY2(built < 1500, qPrintable(QString::number(built)));
        // Unanswered is not forbidden: every task is still offered.
        QCOMPARE(window->form()->comboBoxTask->count(), 8);
        // The fake answers one call after the other; the next test talks to it once it has.
        QVERIFY(
            testsupport::waitUntilCaughtUp(QDBusConnection::systemBus(), kLogind, kManagerPath));
        for (const char* name : { "CanPowerOff", "CanSuspend", "CanHibernate" })
            setManagerMethod(name, "", "s", "ret = 'yes'");
    }

    void lockAsksLogindForOurSession()
    {
        runImmediately(scheduler::LockComputer);
        QCOMPARE(window->form()->labelStatus->text(), QString("Task performed.."));
        // managerCalls() covers only the manager object, whereas Lock goes to the session object;
        // the fake's log shows that path.
        QFile log(qEnvironmentVariable("VESPERON_TEST_LOGIND_LOG"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("/org/freedesktop/login1/session/c3"));
    }

    void sleepArmsTheAlarmUntilResume()
    {
        // The fake logind sleeps at once and notes what the alarm said meanwhile.
        const QString seen = dir.path() + "/alarm-while-asleep";
        // Copies the alarm file at the moment of Suspend, because it is cleared again by the time
        // the test can look. The two signals then announce the sleep (True) and the resume
        // (False).
        setManagerMethod("Suspend", "b", "",
            QString("import shutil; shutil.copyfile('%1', '%2')\n"
                    "self.EmitSignal('org.freedesktop.login1.Manager', 'PrepareForSleep', 'b', "
                    "[True])\n"
                    "self.EmitSignal('org.freedesktop.login1.Manager', 'PrepareForSleep', 'b', "
                    "[False])")
                .arg(alarmFile, seen));
        clock.wall = QDateTime::currentDateTime();
        // One hour ahead of the fake clock. The field below holds only a time of day: at 23:30 it
        // reads 00:30, which has to be understood as tomorrow.
        const qint64 expected = clock.wall.toSecsSinceEpoch() + 3600;
        runImmediately(scheduler::Sleep, [&] {
            window->form()->checkBoxWakeup->setChecked(true);
            window->form()->timeEditWakeup->setTime(clock.wall.time().addSecs(3600));
        });
        QVERIFY(managerCalls().contains("Suspend"));
        QFile alarm(seen);
        QVERIFY(alarm.open(QIODevice::ReadOnly));
        const qint64 armedAt = alarm.readAll().trimmed().toLongLong();
        QVERIFY2(qAbs(armedAt - expected) <= 2, qPrintable(QString::number(armedAt - expected)));
        QFile after(alarmFile);
        QVERIFY(after.open(QIODevice::ReadOnly));
        // After the resume the alarm must be cleared, which shows as a 0 in the file.
        QCOMPARE(after.readAll().trimmed(), QByteArray("0"));
        QCOMPARE(window->form()->labelStatus->text(), QString("Task performed.."));
    }

    void alarmRingsAfterTheSleep()
    {
        setManagerMethod("Suspend", "b", "",
            "self.EmitSignal('org.freedesktop.login1.Manager', 'PrepareForSleep', 'b', [True])\n"
            "self.EmitSignal('org.freedesktop.login1.Manager', 'PrepareForSleep', 'b', [False])");
        // Uses the sound library that init() installed in this directory.
        testsupport::SoundRecorder recorder(dir.path() + "/plugins/libvesperon-sound.so");
        runImmediately(scheduler::Sleep, [&] {
            window->form()->checkBoxAudio->setChecked(true);
            // Drops the calls made while the window was being set up, so the list starts with the
            // task.
            recorder.reset();
        });
        QVERIFY(managerCalls().contains("Suspend"));
        const QStringList calls = recorder.calls();
        // The record gives the length of the data, so the size tells which sound was opened.
        const qint64 alarmSize = QResource(":/Vesperon/sounds/alarm_clock.mp3").size();
        QVERIFY2(calls.contains(QString("Open memory %1 0x8002").arg(alarmSize)),
            qPrintable(calls.join(", ")));
        QVERIFY(calls.contains("Play -1 -> 0 loop"));
        // The machine is awake and ringing: only Stop ends it.
        QCOMPARE(window->form()->labelStatus->text(), QString("Task performed.."));
        QVERIFY(!window->form()->buttonPause->isEnabled());
        recorder.reset();
        window->buttonStop();
        // The exact list demands that the volume is set before the stop, both on the 0 that Play
        // returned.
        QCOMPARE(recorder.calls(), QStringList({ "SetVolume 0 1", "Stop 0" }));
    }

private:
    void runImmediately(int kind, const std::function<void()>& prepare = {})
    {
        window = new testsupport::EngineWindow(Qt::CustomizeWindowHint);
        Ui::MainDialog* ui = window->form();
        ui->comboBoxEvent->setCurrentIndex(
            ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
        ui->comboBoxTask->setCurrentIndex(ui->comboBoxTask->findData(kind));
        QCOMPARE(ui->comboBoxTask->currentData().toInt(), kind);
        ui->spinBoxHour->setValue(0);
        if (prepare)
            prepare();
        window->buttonStart();
        clock.advance(100);
        window->update();
    }

    QTemporaryDir dir;
    QString alarmFile;
    platform::fake::FakeClock clock;
    // Built together with the test object, hence before initTestCase() sets XDG_SESSION_ID.
    platform::linuxbackend::LogindSession power;
    platform::linuxbackend::LinuxShell shell;
    platform::linuxbackend::RtcWakeTimer* wake = nullptr;
    platform::Services previous;
    MainDialog* window = nullptr;
};

QTEST_MAIN(TestTaskLogind)
#include "tst_tasklogind.moc"
