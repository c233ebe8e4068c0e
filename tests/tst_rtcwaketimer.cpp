// The wake alarm, written into stand-ins for the kernel's wakealarm file.
#include "platform/linux/rtcwaketimer.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::linuxbackend::installedHelperPath;
using platform::linuxbackend::RtcWakeTimer;

namespace {

// A pipe in place of the file shows every value written, in order, where a plain file would
// keep only the last one.
class AlarmPipe {
public:
    // If the pipe cannot be made or opened, fd stays -1 and isOpen() reports it.
    explicit AlarmPipe(const QString& path)
        : path(path)
    {
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
            // Held open for reading, so that the writer never waits for a reader.
            fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    }
    ~AlarmPipe()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool isOpen() const { return fd >= 0; }

    // Everything written since the last call, one value a line.
    QStringList values()
    {
        QByteArray all;
        char buffer[256];
        ssize_t n;
        // The descriptor does not block: read() gives 0 when no writer has the pipe open and -1
        // when one does but has written nothing. Both end the loop.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            all.append(buffer, int(n));
        // For example, "0\n1700000000\n" becomes two values.
        return QString::fromLatin1(all).split(
            QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }

    const QString path;

private:
    int fd = -1;
};

// A stand-in for pkexec, alone on PATH, that records each call's arguments as one line of
// framed words and exits with the status it is given. Shell built-ins only: PATH holds nothing
// else.
class FakePkexec {
public:
    explicit FakePkexec(bool onPath)
        : oldPath(qgetenv("PATH"))
    {
        QFile script(dir.filePath(QStringLiteral("pkexec")));
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\n"
                         "d=${0%/*}\n"
                         "for a in \"$@\"; do printf '[%s]' \"$a\"; done >> \"$d/calls\"\n"
                         "echo >> \"$d/calls\"\n"
                         "[ -f \"$d/delay\" ] && read t < \"$d/delay\" && /bin/sleep \"$t\"\n"
                         "s=0; [ -f \"$d/status\" ] && read s < \"$d/status\"\n"
                         "echo >> \"$d/answered\"\n"
                         "exit $s\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QString empty = dir.filePath(QStringLiteral("empty"));
        QDir().mkpath(empty);
        qputenv("PATH", QFile::encodeName(onPath ? dir.path() : empty));
    }
    ~FakePkexec() { qputenv("PATH", oldPath); }

    // The script reads this file at each call, so the status may be changed between calls.
    void setStatus(int status)
    {
        QFile file(dir.filePath(QStringLiteral("status")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(status) + '\n');
    }

    // Each call takes this long, as one waiting for a password does.
    void setDelay(const QByteArray& seconds)
    {
        QFile file(dir.filePath(QStringLiteral("delay")));
        if (file.open(QIODevice::WriteOnly))
            file.write(seconds + '\n');
    }

    // How many calls have given their answer (their exit status) so far.
    int answered() const
    {
        QFile file(dir.filePath(QStringLiteral("answered")));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    // The calls since the last look; `forget` false leaves them for the next look.
    QStringList calls(bool forget = true)
    {
        QFile file(dir.filePath(QStringLiteral("calls")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines
            = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (forget)
            file.remove();
        return lines;
    }

    QTemporaryDir dir;

private:
    const QByteArray oldPath;
};

} // namespace

class TestRtcWakeTimer : public QObject {
    Q_OBJECT

private slots:
    void armClearsFirstThenWritesTheAbsoluteTime_data();
    void armClearsFirstThenWritesTheAbsoluteTime();
    void cancelClearsOnlyAnArmedAlarm();
    void unusableFileGivesFalse_data();
    void unusableFileGivesFalse();
    void canArmFollowsTheFile();
    void fileOrHelper_data();
    void fileOrHelper();
    void helperFoundBesideTheProgram();
    void theHelperIsNotWaitedFor_data();
    void theHelperIsNotWaitedFor();
};

void TestRtcWakeTimer::armClearsFirstThenWritesTheAbsoluteTime_data()
{
    QTest::addColumn<qint64>("seconds");

    QTest::newRow("now") << qint64(0);
    QTest::newRow("one minute") << qint64(60);
    // One second short of 24 hours: 24 * 3600 - 1.
    QTest::newRow("nearly a day") << qint64(86399);
}

void TestRtcWakeTimer::armClearsFirstThenWritesTheAbsoluteTime()
{
    QFETCH(qint64, seconds);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AlarmPipe pipe(dir.filePath(QStringLiteral("wakealarm")));
    QVERIFY(pipe.isOpen());

    RtcWakeTimer timer(pipe.path);
    // The timer reads the clock somewhere between these two readings. With 60 seconds, before =
    // 1000 and after = 1001, both 1060 and 1061 are right.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QVERIFY(timer.arm(seconds));
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    const QStringList written = pipe.values();
    // The kernel refuses a new alarm while another is pending, and a 0 clears it; hence two writes
    // for one alarm.
    QCOMPARE(written.size(), 2);
    QCOMPARE(written.at(0), QStringLiteral("0"));
    bool number = false;
    // toLongLong() gives 0 for text that is no number, so the flag is checked before the value.
    const qint64 when = written.at(1).toLongLong(&number);
    QVERIFY(number);
    QVERIFY2(when >= before + seconds && when <= after + seconds,
        qPrintable(QStringLiteral("%1 not in [%2, %3]")
                       .arg(when)
                       .arg(before + seconds)
                       .arg(after + seconds)));

    // Arming again replaces the alarm, clearing it first once more.
    QVERIFY(timer.arm(seconds + 10));
    const QStringList again = pipe.values();
    QCOMPARE(again.size(), 2);
    QCOMPARE(again.at(0), QStringLiteral("0"));
    // The clock is read anew for the second alarm. A second may have ticked over in between, which
    // puts it 11 rather than 10 seconds after the first.
    QVERIFY(qAbs(again.at(1).toLongLong() - (when + 10)) <= 1);
}

void TestRtcWakeTimer::cancelClearsOnlyAnArmedAlarm()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AlarmPipe pipe(dir.filePath(QStringLiteral("wakealarm")));
    QVERIFY(pipe.isOpen());

    {
        // The scope ends the timer's life while the pipe is still open, so what its destructor
        // writes can be read below.
        RtcWakeTimer timer(pipe.path);
        timer.cancel();
        // With nothing armed, nothing is written, so an alarm set by another program stays in
        // place.
        QCOMPARE(pipe.values(), QStringList());

        QVERIFY(timer.arm(30));
        // values() also drains the pipe, so the next look shows only what cancel() wrote.
        QCOMPARE(pipe.values().size(), 2);
        timer.cancel();
        QCOMPARE(pipe.values(), QStringList { "0" });
        timer.cancel();
        QCOMPARE(pipe.values(), QStringList());

        // An alarm still set when the program ends is cleared on the way out.
        QVERIFY(timer.arm(30));
        QCOMPARE(pipe.values().size(), 2);
    }
    QCOMPARE(pipe.values(), QStringList { "0" });

    // Without a kernel behind it, a plain file just keeps the last value.
    const QString plain = dir.filePath(QStringLiteral("plain"));
    // The file has to exist beforehand, since arm() does not create it.
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    RtcWakeTimer timer(plain);
    QVERIFY(timer.arm(5));
    timer.cancel();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().trimmed(), QByteArray("0"));
}

void TestRtcWakeTimer::unusableFileGivesFalse_data()
{
    QTest::addColumn<QString>("path");

    // The machine has no such clock: the file must not be made up.
    QTest::newRow("missing") << "missing/wakealarm";
    QTest::newRow("missing in an existing folder") << "wakealarm";
    QTest::newRow("a folder") << ".";
    // Opens, but every write fails, as a kernel that refuses the value does.
    QTest::newRow("write fails") << "/dev/full";
}

void TestRtcWakeTimer::unusableFileGivesFalse()
{
    QFETCH(QString, path);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Relative names land in the temporary folder, and "." becomes that folder itself; only
    // /dev/full is used as given.
    const QString file = path.startsWith(QLatin1Char('/')) ? path : dir.filePath(path);
    if (file == QLatin1String("/dev/full") && !QFile::exists(file))
        QSKIP("no /dev/full here");

    RtcWakeTimer timer(file);
    QVERIFY(!timer.arm(60));
    // After a failed arm() there is nothing to clear, and this call must not create the file
    // either.
    timer.cancel();
    // isFile() is false both for a missing path and for a folder, so one check serves those three
    // rows.
    if (!file.startsWith(QLatin1String("/dev/")))
        QVERIFY(!QFileInfo(file).isFile());
}

void TestRtcWakeTimer::canArmFollowsTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("wakealarm"));
    QVERIFY(!RtcWakeTimer(path).canArm());
    QVERIFY(!RtcWakeTimer(dir.path()).canArm());

    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // An empty file is enough: its content does not matter.
    QVERIFY(RtcWakeTimer(path).canArm());
}

// A writable file is used directly, even with a helper at hand. Otherwise the file must exist, the
// helper must be executable and pkexec must be on PATH; if one of these is lacking, canArm() is
// false and nothing is called.
void TestRtcWakeTimer::fileOrHelper_data()
{
    QTest::addColumn<QString>("alarm"); // "writable", "read-only" or "missing"
    QTest::addColumn<QString>("helper"); // "executable", "not executable" or "none"
    QTest::addColumn<bool>("pkexecOnPath");
    QTest::addColumn<int>("pkexecStatus");
    QTest::addColumn<bool>("canArm");
    // Kept apart from canArm: a refusal only shows once pkexec has been called, so canArm() can be
    // true and arm() still fail.
    QTest::addColumn<bool>("armed");
    // pkexec's calls for arm() and then cancel(); WHEN stands for the alarm time.
    QTest::addColumn<QStringList>("armCalls");
    QTest::addColumn<QStringList>("cancelCalls");

    const QStringList none;
    QTest::newRow("writable file: written directly, no helper")
        << "writable"
        << "executable" << true << 0 << true << true << none << none;
    QTest::newRow("read-only file: through the helper")
        << "read-only"
        << "executable" << true << 0 << true << true << QStringList { "[HELPER][WHEN]" }
        << QStringList { "[HELPER][clear]" };
    // pkexec exits with 126 when the user dismisses the password dialog. As arm() failed, cancel()
    // has nothing to clear and asks for no second authorisation.
    QTest::newRow("authorisation refused")
        << "read-only"
        << "executable" << true << 126 << true << false << QStringList { "[HELPER][WHEN]" } << none;
    // pkexec passes on the exit status of the program it ran, so a failing helper looks like this.
    QTest::newRow("helper fails") << "read-only"
                                  << "executable" << true << 4 << true << false
                                  << QStringList { "[HELPER][WHEN]" } << none;
    QTest::newRow("no pkexec") << "read-only"
                               << "executable" << false << 0 << false << false << none << none;
    QTest::newRow("no helper") << "read-only"
                               << "none" << true << 0 << false << false << none << none;
    QTest::newRow("helper not executable")
        << "read-only"
        << "not executable" << true << 0 << false << false << none << none;
    QTest::newRow("no clock at all") << "missing"
                                     << "executable" << true << 0 << false << false << none << none;
}

void TestRtcWakeTimer::fileOrHelper()
{
    QFETCH(QString, alarm);
    QFETCH(QString, helper);
    QFETCH(bool, pkexecOnPath);
    QFETCH(int, pkexecStatus);
    QFETCH(bool, canArm);
    QFETCH(bool, armed);
    QFETCH(QStringList, armCalls);
    QFETCH(QStringList, cancelCalls);

    FakePkexec pkexec(pkexecOnPath);
    QVERIFY(pkexec.dir.isValid());
    pkexec.setStatus(pkexecStatus);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    const QString alarmFile = dir.filePath(QStringLiteral("wakealarm"));
    if (alarm != QLatin1String("missing")) {
        QFile file(alarmFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old\n");
        file.close();
        // Read-only even for root, who may write anything: the mode bits are what counts.
        if (alarm == QLatin1String("read-only"))
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    QString helperPath;
    if (helper != QLatin1String("none")) {
        helperPath = dir.filePath(QStringLiteral("vesperon-wakealarm"));
        QFile file(helperPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
        if (helper == QLatin1String("executable"))
            mode |= QFile::ExeOwner;
        QVERIFY(file.setPermissions(mode));
    }

    RtcWakeTimer timer(alarmFile, helperPath);
    QCOMPARE(timer.canArm(), canArm);
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(timer.arm(600), armed);
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    QStringList calls = pkexec.calls();
    QCOMPARE(calls.size(), armCalls.size());
    for (int i = 0; i < calls.size(); ++i) {
        // The alarm time is absolute: now plus the ten minutes asked for.
        const QRegularExpression time(QStringLiteral("\\[(\\d+)\\]$"));
        const QRegularExpressionMatch match = time.match(calls.at(i));
        QVERIFY2(match.hasMatch(), qPrintable(calls.at(i)));
        const qint64 when = match.captured(1).toLongLong();
        QVERIFY(when >= before + 600 && when <= after + 600);
        QString expected = armCalls.at(i);
        expected.replace(QLatin1String("HELPER"), helperPath);
        expected.replace(QLatin1String("WHEN"), match.captured(1));
        QCOMPARE(calls.at(i), expected);
    }

    // The clear is not waited for.
    timer.cancel();
    for (QString& expected : cancelCalls)
        expected.replace(QLatin1String("HELPER"), helperPath);
    QTRY_COMPARE(pkexec.calls(false), cancelCalls);
    pkexec.calls();

    // The file itself is only written when the program may write it.
    if (alarm != QLatin1String("missing")) {
        QFile file(alarmFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
            alarm == QLatin1String("writable") ? QByteArray("0\n") : QByteArray("old\n"));
    } else {
        QVERIFY(!QFile::exists(alarmFile));
    }
}

void TestRtcWakeTimer::helperFoundBesideTheProgram()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The layout of an installation: the program in usr/bin, and the helper reached from there by
    // "../libexec".
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("usr/bin")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("usr/libexec")));
    const QString bin = dir.filePath(QStringLiteral("usr/bin"));

    // The folder exists but holds no helper yet, which gives an empty path.
    QCOMPARE(installedHelperPath(bin, QStringLiteral("../libexec")), QString());

    QFile helper(dir.filePath(QStringLiteral("usr/libexec/vesperon-wakealarm")));
    // Empty and without the execute bit, yet found below: this search only asks whether the file
    // exists. Whether it can be run is canArm()'s concern.
    QVERIFY(helper.open(QIODevice::WriteOnly));
    helper.close();
    // polkit compares the path as written, so no "..", no symbolic link may remain in it.
    const QString canonical = QFileInfo(helper.fileName()).canonicalFilePath();
    QCOMPARE(installedHelperPath(bin, QStringLiteral("../libexec")), canonical);
    // A link to usr/bin from one level higher. Shortening "bin/../libexec" as mere text would give
    // a "libexec" beside the link, which does not exist; the link has to be followed before the
    // ".." is applied.
    QVERIFY(QFile::link(bin, dir.filePath(QStringLiteral("bin"))));
    QCOMPARE(installedHelperPath(dir.filePath(QStringLiteral("bin")), QStringLiteral("../libexec")),
        canonical);
    // Without a program folder the relative part must not be looked up from the current directory.
    QCOMPARE(installedHelperPath(QString(), QStringLiteral("../libexec")), QString());
}

void TestRtcWakeTimer::theHelperIsNotWaitedFor_data()
{
    QTest::addColumn<int>("pkexecStatus");
    QTest::addColumn<bool>("contextStays");
    QTest::addColumn<bool>("armed");
    QTest::newRow("authorised") << 0 << true << true;
    QTest::newRow("authorisation refused") << 126 << true << false;
    // The run that asked has gone: nobody is told, but the alarm is still cleared at the end.
    QTest::newRow("the asker gone") << 0 << false << true;
}

void TestRtcWakeTimer::theHelperIsNotWaitedFor()
{
    QFETCH(int, pkexecStatus);
    QFETCH(bool, contextStays);
    QFETCH(bool, armed);

    FakePkexec pkexec(true);
    QVERIFY(pkexec.dir.isValid());
    pkexec.setStatus(pkexecStatus);
    pkexec.setDelay("1");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString alarmFile = dir.filePath(QStringLiteral("wakealarm"));
    QFile alarm(alarmFile);
    QVERIFY(alarm.open(QIODevice::WriteOnly));
    alarm.close();
    QVERIFY(alarm.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString helperPath = dir.filePath(QStringLiteral("vesperon-wakealarm"));
    QFile helper(helperPath);
    QVERIFY(helper.open(QIODevice::WriteOnly));
    helper.close();
    QVERIFY(helper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString armCall = QStringLiteral("[%1][").arg(helperPath);
    const QString clearCall = QStringLiteral("[%1][clear]").arg(helperPath);

    {
        RtcWakeTimer timer(alarmFile, helperPath);
        auto context = std::make_unique<QObject>();
        int answers = 0;
        bool answer = false;
        QElapsedTimer clock;
        clock.start();
        timer.armAsync(600, context.get(), [&](bool set) {
            ++answers;
            answer = set;
        });
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(answers, 0);
        // The event loop goes on while pkexec runs: a timer comes due before its answer.
        bool dueBefore = false;
        QTimer::singleShot(100, [&] { dueBefore = answers == 0; });
        if (!contextStays)
            context.reset();
        QTRY_COMPARE_WITH_TIMEOUT(pkexec.calls(false).size(), 1, 10000);
        QVERIFY(pkexec.calls(false).first().startsWith(armCall));
        if (contextStays) {
            QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 10000);
            QCOMPARE(answer, armed);
        } else {
            // Answered, and the answer handed to the event loop, with nobody left to tell.
            QTRY_COMPARE_WITH_TIMEOUT(pkexec.answered(), 1, 10000);
            QTest::qWait(100);
            QCOMPARE(answers, 0);
        }
        QVERIFY(dueBefore);

        if (contextStays) {
            // A clear asked for goes out without a wait, after the alarm it clears.
            clock.restart();
            timer.cancel();
            QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
            const int expected = armed ? 2 : 1;
            QTRY_COMPARE_WITH_TIMEOUT(pkexec.calls(false).size(), expected, 10000);
            if (armed)
                QCOMPARE(pkexec.calls(false).last(), clearCall);
        }
    }
    // An alarm nobody cleared is cleared when the timer goes, waiting for the helper then.
    const QStringList calls = pkexec.calls();
    if (!contextStays) {
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.last(), clearCall);
    }
}

// Creates a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(TestRtcWakeTimer)
#include "tst_rtcwaketimer.moc"
