// The wake alarm, written into stand-ins for the kernel's wakealarm file.
#include "platform/linux/rtcwaketimer.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::linuxbackend::RtcWakeTimer;

namespace {

// A pipe in place of the file shows every value written, in order, where a plain file would
// keep only the last one.
class AlarmPipe {
public:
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
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            all.append(buffer, int(n));
        return QString::fromLatin1(all).split(
            QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }

    const QString path;

private:
    int fd = -1;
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
};

void TestRtcWakeTimer::armClearsFirstThenWritesTheAbsoluteTime_data()
{
    QTest::addColumn<qint64>("seconds");

    QTest::newRow("now") << qint64(0);
    QTest::newRow("one minute") << qint64(60);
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
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QVERIFY(timer.arm(seconds));
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    const QStringList written = pipe.values();
    QCOMPARE(written.size(), 2);
    QCOMPARE(written.at(0), QStringLiteral("0"));
    bool number = false;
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
    QVERIFY(qAbs(again.at(1).toLongLong() - (when + 10)) <= 1);
}

void TestRtcWakeTimer::cancelClearsOnlyAnArmedAlarm()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AlarmPipe pipe(dir.filePath(QStringLiteral("wakealarm")));
    QVERIFY(pipe.isOpen());

    {
        RtcWakeTimer timer(pipe.path);
        timer.cancel();
        QCOMPARE(pipe.values(), QStringList());

        QVERIFY(timer.arm(30));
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
    const QString file = path.startsWith(QLatin1Char('/')) ? path : dir.filePath(path);
    if (file == QLatin1String("/dev/full") && !QFile::exists(file))
        QSKIP("no /dev/full here");

    RtcWakeTimer timer(file);
    QVERIFY(!timer.arm(60));
    timer.cancel();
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
    QVERIFY(RtcWakeTimer(path).canArm());
}

QTEST_GUILESS_MAIN(TestRtcWakeTimer)
#include "tst_rtcwaketimer.moc"
