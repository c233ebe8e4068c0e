// The wake-alarm helper's argument checks and what it writes, against a stand-in alarm file.
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The helper's exit status, or -1 when it did not end by itself.
int startHelper(const QString& alarmFile, const QStringList& arguments)
{
    QProcess process;
    // The child gets the whole environment of the test plus one variable. Starting from an empty
    // environment would drop things such as library search paths that the helper may need to load.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VESPERON_TEST_ALARM_FILE"), alarmFile);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VESPERON_TEST_WAKEALARM_HELPER), arguments);
    // `waitForFinished` also returns false when the program could not be started, so a wrong
    // helper path, a hang of ten seconds and a crash all come back as -1, which no test expects.
    // The exit code is only meaningful after a normal exit, hence the order.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// The defaults match no row of the table: each row expects a status of 0 or more and a file that
// is not empty. A run whose setup failed therefore fails its test.
struct Outcome {
    int status = -1;
    QByteArray file;
};

// Runs the helper with `arguments` against `alarmFile`, which starts out holding `before`.
Outcome runHelper(const QString& alarmFile, const QByteArray& before, const QStringList& arguments)
{
    Outcome outcome;
    {
        // The inner block closes the file before the helper starts. Without it `before` could
        // still sit in the buffer of QFile and reach the disk after the helper's own write.
        QFile file(alarmFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return outcome;
        file.write(before);
    }
    outcome.status = startHelper(alarmFile, arguments);
    QFile file(alarmFile);
    if (file.open(QIODevice::ReadOnly))
        outcome.file = file.readAll();
    return outcome;
}

} // namespace

class TestWakeAlarmHelper : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the two by name: `arguments_data` is called once, then `arguments` runs for
    // each row.
    void arguments_data();
    void arguments();
    void missingAlarmFileIsNotCreated();
    void clearsBeforeSetting();
};

// The statuses: 0 done, 2 bad arguments, 3 no alarm file, 4 refused.
void TestWakeAlarmHelper::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // What the file holds afterwards; "old" marks an untouched file.
    QTest::addColumn<QByteArray>("file");

    // Read once for the whole table, so the helper runs a little later than `now`. The rows leave
    // room for that delay.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString inAnHour = QString::number(now + 3600);
    const QString inADay = QString::number(now + 86400);

    QTest::newRow("an hour ahead") << QStringList { inAnHour } << 0 << (inAnHour + '\n').toLatin1();
    QTest::newRow("a day ahead") << QStringList { inADay } << 0 << (inADay + '\n').toLatin1();
    // 31 days less a minute is 2678340 seconds ahead and accepted; the row "too far ahead" is
    // 2764800 seconds ahead and refused. The limit is pinned down only to somewhere between the
    // two.
    QTest::newRow("a month ahead") << QStringList { QString::number(now + 31 * 86400 - 60) } << 0
                                   << (QString::number(now + 31 * 86400 - 60) + '\n').toLatin1();
    // Already slightly past when the helper sees it, and still accepted, while two hours ago is
    // refused.
    QTest::newRow("just now") << QStringList { QString::number(now) } << 0
                              << (QString::number(now) + '\n').toLatin1();
    QTest::newRow("clear") << QStringList { "clear" } << 0 << QByteArray("0\n");

    // From here on each row is refused, and "old" must survive: a helper that opened the file with
    // truncation before checking its arguments would fail here.
    QTest::newRow("no argument") << QStringList {} << 2 << QByteArray("old");
    QTest::newRow("empty") << QStringList { "" } << 2 << QByteArray("old");
    QTest::newRow("two arguments") << QStringList { inAnHour, inAnHour } << 2 << QByteArray("old");
    QTest::newRow("clear and more") << QStringList { "clear", "now" } << 2 << QByteArray("old");
    QTest::newRow("negative") << QStringList { "-" + inAnHour } << 2 << QByteArray("old");
    QTest::newRow("relative") << QStringList { "+60" } << 2 << QByteArray("old");
    QTest::newRow("zero") << QStringList { "0" } << 2 << QByteArray("old");
    // The digits would give a valid time, so only the spelling can be the reason to refuse. The
    // rows with trailing characters work the same way: a parser that stops at the first non-digit
    // would accept them.
    QTest::newRow("leading zero") << QStringList { "0" + inAnHour } << 2 << QByteArray("old");
    QTest::newRow("hours ago") << QStringList { QString::number(now - 7200) } << 2
                               << QByteArray("old");
    QTest::newRow("too far ahead")
        << QStringList { QString::number(now + 32 * 86400) } << 2 << QByteArray("old");
    QTest::newRow("too large") << QStringList { "99999999999999999999999" } << 2
                               << QByteArray("old");
    QTest::newRow("letters") << QStringList { "tomorrow" } << 2 << QByteArray("old");
    QTest::newRow("trailing letters") << QStringList { inAnHour + "x" } << 2 << QByteArray("old");
    QTest::newRow("blank inside") << QStringList { inAnHour + " " } << 2 << QByteArray("old");
    QTest::newRow("newline inside") << QStringList { inAnHour + "\n0" } << 2 << QByteArray("old");
    QTest::newRow("hexadecimal") << QStringList { "0x70000000" } << 2 << QByteArray("old");
    QTest::newRow("a path") << QStringList { "/etc/passwd" } << 2 << QByteArray("old");
    QTest::newRow("clear in capitals") << QStringList { "CLEAR" } << 2 << QByteArray("old");
}

void TestWakeAlarmHelper::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // A fresh folder for each row keeps one row's file from reaching the next.
    const Outcome outcome = runHelper(dir.filePath(QStringLiteral("wakealarm")), "old", arguments);
    QCOMPARE(outcome.status, status);
    QCOMPARE(outcome.file, file);
}

void TestWakeAlarmHelper::missingAlarmFileIsNotCreated()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Here the folder is missing too, so even a helper that creates files could not make this one.
    // The second call below names a file in an existing folder, where a creating open would
    // succeed.
    const QString missing = dir.filePath(QStringLiteral("rtc0/wakealarm"));
    QCOMPARE(startHelper(missing, { QStringLiteral("clear") }), 3);
    QVERIFY(!QFile::exists(missing));
    const QString inAMinute = QString::number(QDateTime::currentSecsSinceEpoch() + 60);
    QCOMPARE(startHelper(dir.filePath(QStringLiteral("wakealarm")), { inAMinute }), 3);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("wakealarm"))));

    // A file that takes no value, as a kernel that refuses the time.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    // The device opens normally but fails each write for lack of space, so 4 comes from the write
    // and 3 from the open.
    QCOMPARE(startHelper(QStringLiteral("/dev/full"), { inAMinute }), 4);
}

// A pipe in place of the file shows every value written, in order: the old alarm is cleared
// first, because the kernel refuses a new one while another is set.
void TestWakeAlarmHelper::clearsBeforeSetting()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("wakealarm"));
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    // Held open for reading, so that the helper never waits for a reader.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(fd >= 0);

    const QString when = QString::number(QDateTime::currentSecsSinceEpoch() + 600);
    // The helper ends before anything is read. Its few bytes wait in the pipe, which holds them as
    // long as `fd` stays open.
    const int status = startHelper(path, { when });
    QByteArray written(256, '\0');
    const ssize_t n = ::read(fd, written.data(), written.size());
    ::close(fd);
    // Compared only after `fd` is closed, because a failing QCOMPARE returns from the function at
    // once. A failed read gives -1, which is taken as nothing written and so fails the comparison.
    QCOMPARE(status, 0);
    QCOMPARE(written.left(int(qMax<ssize_t>(n, 0))), ("0\n" + when + '\n').toLatin1());
}

QTEST_GUILESS_MAIN(TestWakeAlarmHelper)
#include "tst_wakealarmhelper.moc"
