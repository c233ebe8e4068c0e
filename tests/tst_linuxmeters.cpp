// The Linux readers behind the load meters: /proc/stat from a fixture tree and from the machine,
// and the netlink link dump from a recorded answer (tests/data/make-link-dump.sh) and live, and
// the live table following links that come, change their address and go, in a network
// namespace of its own.
#include "platform/linux/netlinkinterfaces.h"
#include "platform/linux/procstatreader.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <QtTest>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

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
    // Last: the process stays in the namespace it makes.
    void tableFollowsLinksThatComeAndGo();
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

namespace {

bool ip(const QString& command)
{
    return QProcess::execute("ip", command.split(' ')) == 0;
}

// The address of the link named `name` in `rows`, as "aa:bb:...", or "missing".
QString addressOf(const QVector<InterfaceCounters>& rows, const QString& name)
{
    const unsigned index = if_nametoindex(name.toLatin1().constData());
    for (const InterfaceCounters& row : rows) {
        if (index != 0 && row.identity == index)
            return QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(row.address), row.addressLength)
                    .toHex(':'));
    }
    return "missing";
}

} // namespace

void TestLinuxMeters::tableFollowsLinksThatComeAndGo()
{
    if (::unshare(CLONE_NEWNET) != 0)
        QSKIP("no network namespace may be made here (needs CAP_SYS_ADMIN)");
    NetlinkInterfaceTable table;
    QVector<InterfaceCounters> rows;
    QVERIFY(table.read(rows));
    QCOMPARE(rows.size(), 1);

    // Made after the addresses were first read.
    QVERIFY(ip("link add va address 02:00:00:00:00:0a type veth peer name vb address "
               "02:00:00:00:00:0b"));
    QVERIFY(table.read(rows));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(addressOf(rows, "va"), QString("02:00:00:00:00:0a"));
    QCOMPARE(addressOf(rows, "vb"), QString("02:00:00:00:00:0b"));

    // A changed address is taken up at the next read, as a bridge takes its port's.
    QVERIFY(ip("link set va address 02:00:00:00:00:0b"));
    QVERIFY(table.read(rows));
    QCOMPARE(addressOf(rows, "va"), QString("02:00:00:00:00:0b"));

    // Counters come with the rows: traffic over loopback shows on it.
    QVERIFY(ip("link set lo up"));
    QVERIFY(table.read(rows));
    quint32 before = 0;
    for (const InterfaceCounters& row : rows)
        before = row.identity == 1 ? row.sent : before;
    {
        const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
        QVERIFY(udp >= 0);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(9);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const QByteArray data(1000, 'x');
        for (int i = 0; i < 3; ++i)
            ::sendto(
                udp, data.constData(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        ::close(udp);
    }
    QVERIFY(table.read(rows));
    for (const InterfaceCounters& row : rows) {
        if (row.identity == 1)
            QVERIFY2(row.sent - before >= 3000, qPrintable(QString::number(row.sent - before)));
    }

    quint64 changes = table.linkChanges();
    QVERIFY(ip("link del va"));
    QVERIFY(table.read(rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(addressOf(rows, "va"), QString("missing"));
    QVERIFY(table.linkChanges() > changes);

    // A link that comes and goes between two reads leaves the list as it was, but not the count.
    changes = table.linkChanges();
    QVERIFY(ip("link add brief type bridge"));
    QVERIFY(ip("link del brief"));
    QVERIFY(table.read(rows));
    QCOMPARE(rows.size(), 1);
    QVERIFY(table.linkChanges() >= changes + 2);
    changes = table.linkChanges();
    QVERIFY(table.read(rows));
    QCOMPARE(table.linkChanges(), changes);

    // Many at once: more than are worth asking for one by one.
    QTemporaryFile batch;
    QVERIFY(batch.open());
    for (int i = 0; i < 100; ++i)
        batch.write(QByteArray("link add w") + QByteArray::number(i)
            + " address 02:00:00:00:01:" + QByteArray::number(i, 16).rightJustified(2, '0')
            + " type veth peer name x" + QByteArray::number(i) + "\n");
    batch.close();
    QVERIFY(ip("-batch " + batch.fileName()));
    QVERIFY(table.read(rows));
    QCOMPARE(rows.size(), 201);
    QCOMPARE(addressOf(rows, "w99"), QString("02:00:00:00:01:63"));
}

QTEST_GUILESS_MAIN(TestLinuxMeters)
#include "tst_linuxmeters.moc"
