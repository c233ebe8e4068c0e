// The wake-alarm helper's argument checks and what it writes, against a stand-in alarm file.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The helper's exit status, or -1 when it did not end by itself.
int startHelper(
    const QString& alarmFile, const QStringList& arguments, const QString& recordFile = QString())
{
    QTemporaryDir scratch;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VESPERON_TEST_ALARM_FILE"), alarmFile);
    environment.insert(QStringLiteral("VESPERON_TEST_ALARM_RECORD"),
        recordFile.isEmpty() ? scratch.filePath(QStringLiteral("record")) : recordFile);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VESPERON_TEST_WAKEALARM_HELPER), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

// A file's content; a null array when there is no such file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray content = file.readAll();
    return content.isNull() ? QByteArray("") : content;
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
    if (!writeFile(alarmFile, before))
        return outcome;
    outcome.status = startHelper(alarmFile, arguments);
    outcome.file = readFile(alarmFile);
    return outcome;
}

} // namespace

class TestWakeAlarmHelper : public QObject {
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void missingAlarmFileIsNotCreated();
    void onlyOurAlarmIsReplacedOrCleared_data();
    void onlyOurAlarmIsReplacedOrCleared();
    void recordOthersCouldWriteIsNotTrusted_data();
    void recordOthersCouldWriteIsNotTrusted();
    void recordThatCannotBeWrittenChangesNothing();
};

// The statuses: 0 done, 2 bad arguments, 3 no alarm file, 4 refused. The file starts out as a
// cleared one ("0"), so that nothing it holds is another program's alarm.
void TestWakeAlarmHelper::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // What the file holds afterwards.
    QTest::addColumn<QByteArray>("file");

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString inAnHour = QString::number(now + 3600);
    const QString inADay = QString::number(now + 86400);

    QTest::newRow("an hour ahead") << QStringList { inAnHour } << 0 << (inAnHour + '\n').toLatin1();
    QTest::newRow("a day ahead") << QStringList { inADay } << 0 << (inADay + '\n').toLatin1();
    QTest::newRow("a month ahead") << QStringList { QString::number(now + 31 * 86400 - 60) } << 0
                                   << (QString::number(now + 31 * 86400 - 60) + '\n').toLatin1();
    QTest::newRow("just now") << QStringList { QString::number(now) } << 0
                              << (QString::number(now) + '\n').toLatin1();
    QTest::newRow("clear") << QStringList { "clear" } << 0 << QByteArray("0\n");

    QTest::newRow("no argument") << QStringList {} << 2 << QByteArray("0\n");
    QTest::newRow("empty") << QStringList { "" } << 2 << QByteArray("0\n");
    QTest::newRow("two arguments") << QStringList { inAnHour, inAnHour } << 2 << QByteArray("0\n");
    QTest::newRow("clear and more") << QStringList { "clear", "now" } << 2 << QByteArray("0\n");
    QTest::newRow("negative") << QStringList { "-" + inAnHour } << 2 << QByteArray("0\n");
    QTest::newRow("relative") << QStringList { "+60" } << 2 << QByteArray("0\n");
    QTest::newRow("zero") << QStringList { "0" } << 2 << QByteArray("0\n");
    QTest::newRow("leading zero") << QStringList { "0" + inAnHour } << 2 << QByteArray("0\n");
    QTest::newRow("hours ago") << QStringList { QString::number(now - 7200) } << 2
                               << QByteArray("0\n");
    QTest::newRow("too far ahead")
        << QStringList { QString::number(now + 32 * 86400) } << 2 << QByteArray("0\n");
    QTest::newRow("too large") << QStringList { "99999999999999999999999" } << 2
                               << QByteArray("0\n");
    QTest::newRow("letters") << QStringList { "tomorrow" } << 2 << QByteArray("0\n");
    QTest::newRow("trailing letters") << QStringList { inAnHour + "x" } << 2 << QByteArray("0\n");
    QTest::newRow("blank inside") << QStringList { inAnHour + " " } << 2 << QByteArray("0\n");
    QTest::newRow("newline inside") << QStringList { inAnHour + "\n0" } << 2 << QByteArray("0\n");
    QTest::newRow("hexadecimal") << QStringList { "0x70000000" } << 2 << QByteArray("0\n");
    QTest::newRow("a path") << QStringList { "/etc/passwd" } << 2 << QByteArray("0\n");
    QTest::newRow("clear in capitals") << QStringList { "CLEAR" } << 2 << QByteArray("0\n");
}

void TestWakeAlarmHelper::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    const Outcome outcome = runHelper(dir.filePath(QStringLiteral("wakealarm")), "0\n", arguments);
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

// The clock has one alarm for the whole machine. The helper replaces or clears only the one it
// set itself, which it recognises by its record; another program's alarm stays as it is.
void TestWakeAlarmHelper::onlyOurAlarmIsReplacedOrCleared_data()
{
    QTest::addColumn<QByteArray>("before"); // the alarm file, as the kernel shows it
    QTest::addColumn<QByteArray>("recordBefore"); // null: no record
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("recordAfter");

    const QByteArray none;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray ours = QByteArray::number(now + 600) + '\n';
    const QByteArray theirs = QByteArray::number(now + 900) + '\n';
    const QByteArray fresh = QByteArray::number(now + 3600) + '\n';
    const QString set = QString::fromLatin1(fresh.trimmed());

    QTest::newRow("nothing armed: set and recorded")
        << QByteArray("") << none << set << 0 << fresh << fresh;
    QTest::newRow("ours armed: replaced") << ours << ours << set << 0 << fresh << fresh;
    QTest::newRow("another's armed: left") << theirs << none << set << 5 << theirs << none;
    QTest::newRow("another's armed after ours went off: left")
        << theirs << ours << set << 5 << theirs << ours;
    QTest::newRow("clear ours") << ours << ours << "clear" << 0 << QByteArray("0\n") << none;
    QTest::newRow("clear with another's armed: left")
        << theirs << none << "clear" << 5 << theirs << none;
    QTest::newRow("clear after ours went off and another's was set: left")
        << theirs << ours << "clear" << 5 << theirs << ours;
    QTest::newRow("clear after ours went off: record forgotten")
        << QByteArray("") << ours << "clear" << 0 << QByteArray("") << none;
    QTest::newRow("unreadable alarm: refused, untouched")
        << QByteArray("soon") << ours << set << 4 << QByteArray("soon") << ours;
}

void TestWakeAlarmHelper::onlyOurAlarmIsReplacedOrCleared()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, recordBefore);
    QFETCH(QString, argument);
    QFETCH(int, status);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, recordAfter);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString alarm = dir.filePath(QStringLiteral("wakealarm"));
    // The record's folder does not exist yet unless a record is there: the helper makes it.
    const QString record = dir.filePath(QStringLiteral("var/lib/vesperon/wakealarm"));
    QVERIFY(writeFile(alarm, before));
    if (!recordBefore.isNull()) {
        QVERIFY(QDir().mkpath(QFileInfo(record).path()));
        QVERIFY(writeFile(record, recordBefore));
    }
    QCOMPARE(startHelper(alarm, { argument }, record), status);
    QCOMPARE(readFile(alarm), after);
    QCOMPARE(readFile(record), recordAfter);
}

// A record that someone else could have written proves nothing: the alarm counts as another's.
void TestWakeAlarmHelper::recordOthersCouldWriteIsNotTrusted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("writable by all") << "world-writable";
    QTest::newRow("writable by the group") << "group-writable";
    QTest::newRow("a link to the alarm's time") << "link";
}

void TestWakeAlarmHelper::recordOthersCouldWriteIsNotTrusted()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString alarm = dir.filePath(QStringLiteral("wakealarm"));
    const QString record = dir.filePath(QStringLiteral("record"));
    const QByteArray armed = QByteArray::number(QDateTime::currentSecsSinceEpoch() + 600) + '\n';
    QVERIFY(writeFile(alarm, armed));
    if (kind == "link") {
        QVERIFY(writeFile(dir.filePath(QStringLiteral("elsewhere")), armed));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), record));
    } else {
        QVERIFY(writeFile(record, armed));
        QVERIFY(
            ::chmod(QFile::encodeName(record).constData(), kind == "world-writable" ? 0666 : 0664)
            == 0);
    }
    QCOMPARE(startHelper(alarm, { QStringLiteral("clear") }, record), 5);
    QCOMPARE(readFile(alarm), armed);
}

// Without a record a later clear would not know the alarm as ours, so none is set.
void TestWakeAlarmHelper::recordThatCannotBeWrittenChangesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString alarm = dir.filePath(QStringLiteral("wakealarm"));
    QVERIFY(writeFile(alarm, ""));
    // A plain file where the record's folder should be.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("state")), "x"));
    const QString when = QString::number(QDateTime::currentSecsSinceEpoch() + 600);
    QCOMPARE(startHelper(alarm, { when }, dir.filePath(QStringLiteral("state/wakealarm"))), 6);
    QCOMPARE(readFile(alarm), QByteArray(""));
}

QTEST_GUILESS_MAIN(TestWakeAlarmHelper)
#include "tst_wakealarmhelper.moc"
