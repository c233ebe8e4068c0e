// The Linux readers behind the load meters: /proc/stat from a fixture tree and from the machine,
// and the netlink link dump from a recorded answer (tests/data/make-link-dump.sh) and live.
#include "platform/linux/netlinkinterfaces.h"
#include "platform/linux/procstatreader.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

using namespace platform;
using namespace platform::linuxbackend;

namespace {

QString dataDir()
{
    return qEnvironmentVariable("VESPERON_SOURCE_DIR") + "/tests/data";
}

QByteArray recordedDump()
{
    QFile file(dataDir() + "/link-dump.bin");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The sequence number the recording asked with.
constexpr quint32 recordedSequence = 7;

QString describe(const InterfaceCounters& row)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(row.identity)
        .arg(QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(row.address), row.addressLength).toHex(':')))
        .arg(row.received)
        .arg(row.sent);
}

} // namespace

class TestLinuxMeters : public QObject {
    Q_OBJECT

private slots:
    void cpuLine_data();
    void cpuLine();
    void procStatFromAFixtureTree();
    void procStatOfThisMachine();
    void recordedLinkDump();
    void linkDumpFailures();
    void linksOfThisMachine();
};

void TestLinuxMeters::cpuLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("idle");
    QTest::addColumn<qint64>("kernel");
    QTest::addColumn<qint64>("user");
    // user nice system idle iowait irq softirq steal guest guest_nice
    QTest::newRow("current kernel") << QByteArray("cpu  1000 20 300 5000 400 6 7 80 90 3\ncpu0 1\n")
                                    << true << 5400LL << 5793LL << 1020LL;
    QTest::newRow("four fields") << QByteArray("cpu 10 2 30 400\n") << true << 400LL << 430LL
                                 << 12LL;
    QTest::newRow("large counters") << QByteArray("cpu  123456789012 0 1 2 0 0 0 0 0 0\n") << true
                                    << 2LL << 3LL << 123456789012LL;
    QTest::newRow("one processor only")
        << QByteArray("cpu0 10 2 30 400\n") << false << 0LL << 0LL << 0LL;
    QTest::newRow("too few fields") << QByteArray("cpu 10 2 30\n") << false << 0LL << 0LL << 0LL;
    QTest::newRow("cut short") << QByteArray("cpu  1000 20 300 50") << false << 0LL << 0LL << 0LL;
    QTest::newRow("empty") << QByteArray() << false << 0LL << 0LL << 0LL;
}

void TestLinuxMeters::cpuLine()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    ProcessorTimes times;
    QCOMPARE(parseProcStatCpuLine(text.constData(), text.size(), times), ok);
    if (!ok)
        return;
    QFETCH(qint64, idle);
    QFETCH(qint64, kernel);
    QFETCH(qint64, user);
    QCOMPARE(times.idle, idle);
    QCOMPARE(times.kernel, kernel);
    QCOMPARE(times.user, user);
}

void TestLinuxMeters::procStatFromAFixtureTree()
{
    ProcStatReader reader(dataDir() + "/root");
    for (int i = 0; i < 2; ++i) {
        const ProcessorTimes times = reader.read();
        QCOMPARE(times.idle, 5400);
        QCOMPARE(times.kernel, 5793);
        QCOMPARE(times.user, 1020);
    }
    ProcStatReader missing(dataDir() + "/no-such-root");
    QCOMPARE(missing.read().kernel, 0);
}

void TestLinuxMeters::procStatOfThisMachine()
{
    ProcStatReader reader;
    const ProcessorTimes first = reader.read();
    QVERIFY(first.idle > 0);
    QVERIFY(first.kernel >= first.idle);
    QVERIFY(first.user > 0);
    QTest::qWait(50);
    const ProcessorTimes second = reader.read();
    QVERIFY(second.kernel + second.user >= first.kernel + first.user);
}

void TestLinuxMeters::recordedLinkDump()
{
    const QByteArray dump = recordedDump();
    QVERIFY(!dump.isEmpty());
    QVector<InterfaceCounters> rows;
    QCOMPARE(
        parseLinkDump(dump.constData(), dump.size(), recordedSequence, rows), LinkDumpPart::Done);
    QStringList got;
    for (const InterfaceCounters& row : rows)
        got << describe(row);
    got.sort();
    // What the recording script printed; loopback has an all-zero address, vc repeats va's.
    const QStringList expected { "1  1604 1604", "2 02:00:00:00:00:02 300 0",
        "3 02:00:00:00:00:01 0 300", "4 00:1b:fc:0a:2f:11 0 0", "5 02:00:00:00:00:01 0 0" };
    QCOMPARE(got, expected);

    // Answers to an earlier request are not this dump.
    rows.clear();
    QCOMPARE(parseLinkDump(dump.constData(), dump.size(), recordedSequence + 1, rows),
        LinkDumpPart::More);
    QVERIFY(rows.isEmpty());
}

void TestLinuxMeters::linkDumpFailures()
{
    QVector<InterfaceCounters> rows;
    // An error reply: header (16 bytes) with type NLMSG_ERROR, then the error and the request.
    QByteArray error(36, '\0');
    qToLittleEndian<quint32>(36, error.data());
    qToLittleEndian<quint16>(2, error.data() + 4);
    qToLittleEndian<quint32>(recordedSequence, error.data() + 8);
    qToLittleEndian<qint32>(-1, error.data() + 16);
    QCOMPARE(parseLinkDump(error.constData(), error.size(), recordedSequence, rows),
        LinkDumpPart::Failed);

    // A dump the kernel marked as interrupted by a change of the links.
    QByteArray interrupted = recordedDump();
    QVERIFY(!interrupted.isEmpty());
    const quint16 flags = qFromLittleEndian<quint16>(interrupted.constData() + 6);
    qToLittleEndian<quint16>(flags | 0x10, interrupted.data() + 6);
    QCOMPARE(parseLinkDump(interrupted.constData(), interrupted.size(), recordedSequence, rows),
        LinkDumpPart::Failed);

    // A message cut off in the middle is not read.
    rows.clear();
    const QByteArray cut = recordedDump().left(40);
    QCOMPARE(
        parseLinkDump(cut.constData(), cut.size(), recordedSequence, rows), LinkDumpPart::More);
    QVERIFY(rows.isEmpty());
}

void TestLinuxMeters::linksOfThisMachine()
{
    NetlinkInterfaceTable table;
    QVector<InterfaceCounters> rows;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(table.read(rows));
        QVERIFY(!rows.isEmpty());
        bool loopback = false;
        for (const InterfaceCounters& row : rows)
            loopback = loopback || (row.identity == 1 && row.addressLength == 0);
        QVERIFY2(loopback, "loopback with no address");
    }
}

QTEST_GUILESS_MAIN(TestLinuxMeters)
#include "tst_linuxmeters.moc"
