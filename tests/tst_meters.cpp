// The load meters' arithmetic over made-up readings: the processor meter's guard and mean, the
// network meter's keying, wrapping sums, removed interfaces and percentages.
#include "monitors/cpuusagemeter.h"
#include "monitors/networkusagemeter.h"
#include "platform/processorrecords.h"

#include <QtEndian>
#include <QtTest>

namespace {

// Time moves only when a test adds to ms, so gaps between samples are exact to the millisecond.
// The start value is arbitrary, except where a test sets its own.
class HandClock : public platform::Clock {
public:
    qint64 elapsedMs() const override { return ms; }
    QDateTime now() const override { return {}; }
    qint64 ms = 1000000;
};

// Busy and idle shares handed out one reading at a time.
class ScriptedTimes : public platform::ProcessorTimesReader {
public:
    platform::ProcessorTimes read() override
    {
        // The count lets a test tell a fresh sample from an answer the meter had kept, even when
        // both give the same percentage.
        ++reads;
        return times;
    }
    // The next interval has `percent` busy out of 1000 units.
    void load(int percent)
    {
        // Kernel time includes idle time, so the idle part goes into both fields and busy is user
        // + kernel - idle. load(70) adds 700 to user and 300 to both kernel and idle: 700 busy of
        // 1000.
        times.user += percent * 10;
        times.kernel += (100 - percent) * 10;
        times.idle += (100 - percent) * 10;
    }
    platform::ProcessorTimes times { 50000, 80000, 40000 };
    int reads = 0;
};

struct Link {
    quint64 identity;
    QByteArray address;
    quint32 received;
    quint32 sent;
    // traffic() compares whole tables with failedRead, which needs this operator for the elements.
    bool operator==(const Link& o) const
    {
        return identity == o.identity && address == o.address && received == o.received
            && sent == o.sent;
    }
};
using Table = QList<Link>;

class ScriptedTable : public platform::InterfaceTableReader {
public:
    bool read(QVector<platform::InterfaceCounters>& rows) override
    {
        // Rows are cleared before the failure check, so a failed read hands back an empty list as
        // well as false.
        rows.clear();
        if (!succeed)
            return false;
        for (const Link& link : table) {
            platform::InterfaceCounters row;
            row.identity = link.identity;
            row.addressLength = quint8(link.address.size());
            // The address must fit in row.address, as the length is not checked here. An empty
            // address copies no bytes and leaves addressLength at 0.
            std::memcpy(row.address, link.address.constData(), size_t(link.address.size()));
            row.received = link.received;
            row.sent = link.sent;
            rows.append(row);
        }
        return true;
    }
    // Tests move this by hand. It does not follow edits to the table, so a change of links can be
    // staged that the rows alone do not show.
    quint64 linkChanges() const override { return changes; }
    Table table;
    bool succeed = true;
    quint64 changes = 0;
};

// A table that says it failed to read.
const Table failedRead { { ~0ull, "failed", 0, 0 } };

const QByteArray eth0 = QByteArray::fromHex("001bfc0a2f11");
const QByteArray wlan0 = QByteArray::fromHex("02aabbccddee");
const QByteArray usb0 = QByteArray::fromHex("0250b6112233");

} // namespace

// QFETCH and addColumn carry QList<Table> through QVariant, which needs Table known as a metatype.
// The macro has to stand outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(Table)

class TestMeters : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs functions by name: X_data() fills the rows and X() then runs once per row.
    // Renaming one means renaming the other.
    void guard_data();
    void guard();
    void firstSampleOnlySetsTheBaseline();
    void tickCountWrap();
    void meanOfTheLastFive_data();
    void meanOfTheLastFive();
    void oddReadingsStayInRange();
    void withoutTimesEverythingIsZero();
    void perProcessorRecordsGiveTheLoadOfTheTotals();

    void addressKey_data();
    void addressKey();
    void traffic_data();
    void traffic();
    void usage_data();
    void usage();
    void interfaceThatCameAndWentUnseen();
    void usageOverTheInterval_data();
    void usageOverTheInterval();
    void inertWithoutATable();
};

void TestMeters::guard_data()
{
    QTest::addColumn<qint64>("gap");
    QTest::addColumn<bool>("samples");
    QTest::newRow("100 ms") << 100LL << false;
    QTest::newRow("200 ms") << 200LL << false;
    // The limit is exclusive: exactly 200 ms still gives the old answer, and 201 ms is the
    // shortest gap that samples.
    QTest::newRow("201 ms") << 201LL << true;
    QTest::newRow("one day") << 86400000LL << true;
}

void TestMeters::guard()
{
    QFETCH(qint64, gap);
    QFETCH(bool, samples);
    HandClock clock;
    ScriptedTimes times;
    CpuUsageMeter meter(&times, &clock);

    // Right after construction.
    clock.ms += gap;
    // The answer is 0 in both cases, either because no sample was taken or because the first one
    // has nothing to compare with. Only the read count tells them apart.
    QCOMPARE(meter.usage(), 0);
    QCOMPARE(times.reads, samples ? 1 : 0);

    // And after a sample: the gap counts from the end of the last one.
    clock.ms += 500;
    // 500 ms is past the guard whatever the row's gap was, so this call samples and the gap below
    // starts from a known point.
    meter.usage();
    const int before = times.reads;
    times.load(70);
    clock.ms += gap;
    meter.usage();
    QCOMPARE(times.reads, before + (samples ? 1 : 0));
}

void TestMeters::firstSampleOnlySetsTheBaseline()
{
    HandClock clock;
    ScriptedTimes times;
    CpuUsageMeter meter(&times, &clock);
    clock.ms += 300;
    // This load falls before the first reading, so it must not show up: the first answer is 0 and
    // the next is 40, not a mix with 90.
    times.load(90);
    QCOMPARE(meter.usage(), 0);
    times.load(40);
    clock.ms += 300;
    QCOMPARE(meter.usage(), 40);
    // Two calls 100 ms apart: one sample, one answer.
    times.load(80);
    clock.ms += 100;
    QCOMPARE(meter.usage(), 40);
    QCOMPARE(times.reads, 2);
}

void TestMeters::tickCountWrap()
{
    HandClock clock;
    // The clock starts 150 ms short of 0xffffffff, so the 250 ms step crosses 2^32. The gap must
    // still come out as 250 and not as a jump backwards.
    clock.ms = 0xffffffffLL - 150;
    ScriptedTimes times;
    CpuUsageMeter meter(&times, &clock);
    clock.ms += 250; // past 2^32
    meter.usage();
    QCOMPARE(times.reads, 1);
    times.load(60);
    clock.ms += 100;
    meter.usage();
    QCOMPARE(times.reads, 1);
    // The call 100 ms after the sample was refused and must not restart the gap. 100 + 150 = 250
    // ms since the last real sample, so this one reads again.
    clock.ms += 150;
    QCOMPARE(meter.usage(), 60);
    QCOMPARE(times.reads, 2);
}

void TestMeters::meanOfTheLastFive_data()
{
    QTest::addColumn<int>("spacingMs");
    QTest::addColumn<QList<int>>("loads");
    QTest::addColumn<QList<int>>("answers");
    // At 201 ms the mean holds up to five samples. The sixth answer drops the 10: (20 + 30 + 40 +
    // 50 + 60) / 5 = 40.
    QTest::newRow("filling, then sliding")
        << 201 << QList<int> { 10, 20, 30, 40, 50, 60 } << QList<int> { 10, 15, 20, 25, 30, 40 };
    // (33 + 34) / 2 is 33.5 and the answer is 33: the mean is cut, not rounded.
    QTest::newRow("truncation") << 201 << QList<int> { 33, 34 } << QList<int> { 33, 33 };
    // The third answer is 200 / 3, cut to 66. From the sixth on the window slides: 0, 100, 0, 100,
    // 100 gives 60, then 100, 0, 100, 100, 100 gives 80.
    QTest::newRow("extremes") << 201 << QList<int> { 100, 0, 100, 0, 100, 100, 100 }
                              << QList<int> { 100, 50, 66, 50, 60, 60, 80 };
    // No time passed for the system between two readings.
    QTest::newRow("equal readings") << 201 << QList<int> { -1, 50, -1 } << QList<int> { 0, 25, 16 };
    // Sampled less often, the mean still covers about a second, not five samples.
    QTest::newRow("once a second")
        << 1000 << QList<int> { 10, 20, 30, 90 } << QList<int> { 10, 20, 30, 90 };
    // At 500 ms two samples make up the second, so the third answer is (20 + 30) / 2 = 25 and the
    // fourth (30 + 90) / 2 = 60.
    QTest::newRow("twice a second")
        << 500 << QList<int> { 10, 20, 30, 90 } << QList<int> { 10, 15, 25, 60 };
}

void TestMeters::meanOfTheLastFive()
{
    QFETCH(int, spacingMs);
    QFETCH(QList<int>, loads);
    QFETCH(QList<int>, answers);
    HandClock clock;
    ScriptedTimes times;
    CpuUsageMeter meter(&times, &clock);
    clock.ms += spacingMs;
    // This call uses up the baseline sample, so that the answers collected below line up one to
    // one with the loads.
    QCOMPARE(meter.usage(), 0);
    QList<int> got;
    for (int load : loads) {
        // A load of -1 leaves the times untouched. The interval then has a total of 0, which must
        // count as a 0 % sample and not be divided by.
        if (load >= 0)
            times.load(load);
        clock.ms += spacingMs;
        got << meter.usage();
    }
    QCOMPARE(got, answers);
}

void TestMeters::oddReadingsStayInRange()
{
    // A reading that failed (zeros) between two good ones, and idle running ahead of the total.
    HandClock clock;
    ScriptedTimes times;
    CpuUsageMeter meter(&times, &clock);
    clock.ms += 201;
    meter.usage();
    const platform::ProcessorTimes good = times.times;
    times.times = {};
    clock.ms += 201;
    QCOMPARE(meter.usage(), 0);
    times.times = good;
    // Against the last good reading idle grows by 5000, while kernel, which should contain it,
    // grows by 100. Busy would be 100 - 5000 = -4900, so an unclamped share would be far below 0.
    // Only the range is checked, not a particular value.
    times.times.idle += 5000;
    times.times.kernel += 100;
    clock.ms += 201;
    const int answer = meter.usage();
    QVERIFY2(answer >= 0 && answer <= 100, qPrintable(QString::number(answer)));
}

void TestMeters::withoutTimesEverythingIsZero()
{
    HandClock clock;
    CpuUsageMeter meter(nullptr, &clock);
    // The calls are 300 ms apart, so the guard does not hide a use of the null reader.
    for (int i = 0; i < 10; ++i) {
        clock.ms += 300;
        QCOMPARE(meter.usage(), 0);
    }
}

void TestMeters::perProcessorRecordsGiveTheLoadOfTheTotals()
{
    // Four processors with different loads; the records carry 24 bytes the meter skips.
    const qint64 idle[2][4] = { { 100, 200, 300, 400 }, { 180, 230, 390, 401 } };
    const qint64 kernel[2][4] = { { 500, 600, 700, 800 }, { 600, 650, 800, 830 } };
    const qint64 user[2][4] = { { 50, 60, 70, 80 }, { 70, 110, 80, 150 } };
    class Records : public platform::ProcessorTimesReader {
    public:
        platform::ProcessorTimes read() override
        {
            return platform::averageProcessorRecords(
                reinterpret_cast<const uchar*>(bytes.constData()), quint32(bytes.size()));
        }
        QByteArray bytes;
    } records;
    ScriptedTimes totals;
    HandClock clock;
    CpuUsageMeter fromRecords(&records, &clock);
    CpuUsageMeter fromTotals(&totals, &clock);

    for (int reading = 0; reading < 2; ++reading) {
        QByteArray bytes(4 * 48 + 17, '\x5a'); // a partial record at the end is not read
        totals.times = {};
        for (int p = 0; p < 4; ++p) {
            auto* record = reinterpret_cast<uchar*>(bytes.data()) + p * 48;
            qToLittleEndian(idle[reading][p], record);
            qToLittleEndian(kernel[reading][p], record + 8);
            qToLittleEndian(user[reading][p], record + 16);
            totals.times.idle += idle[reading][p];
            totals.times.kernel += kernel[reading][p];
            totals.times.user += user[reading][p];
        }
        records.bytes = bytes;
        clock.ms += 201;
        QCOMPARE(fromRecords.usage(), fromTotals.usage());
    }
    // busy 229 of 430 in the interval
    QCOMPARE(fromTotals.usage(), 53);
    const platform::ProcessorTimes none = platform::averageProcessorRecords(nullptr, 0);
    QCOMPARE(none.kernel, 0);
}

void TestMeters::addressKey_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("key");
    // The key is the bytes in decimal, without padding or separators: 00 1b fc 0a 2f 11 becomes 0,
    // 27, 252, 10, 47, 17.
    QTest::newRow("ethernet") << eth0 << QByteArray("027252104717");
    QTest::newRow("none") << QByteArray() << QByteArray("none");
    // Without separators different addresses can share a key: bytes 1 and 23 give the same text as
    // 12 and 3 in the next row. The traffic test relies on this too.
    QTest::newRow("1,23") << QByteArray("\x01\x17", 2) << QByteArray("123");
    QTest::newRow("12,3") << QByteArray("\x0c\x03", 2) << QByteArray("123");
    // The explicit length matters, since a zero byte would otherwise end the array at once.
    QTest::newRow("zero and max") << QByteArray("\x00\xff", 2) << QByteArray("0255");
    // Eight bytes of three digits each make 24 characters, the longest key tested.
    QTest::newRow("longest") << QByteArray::fromHex("ffffffffffffffff")
                             << QByteArray("255255255255255255255255");
}

void TestMeters::addressKey()
{
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, key);
    const monitors::AddressKey got = monitors::addressKey(
        reinterpret_cast<const quint8*>(address.constData()), int(address.size()));
    // The text is taken by its length, so the test does not depend on a terminating zero.
    QCOMPARE(QByteArray(got.text, got.length), key);
}

void TestMeters::traffic_data()
{
    QTest::addColumn<QList<Table>>("samples");
    QTest::addColumn<QList<quint32>>("traffic");
    // Whether the traffic is all there was; a sample that is not known neither counts as quiet
    // nor as busy unless the interfaces seen both times were busy. The first reads as quiet.
    QTest::addColumn<QList<bool>>("known");

    QTest::newRow("first sample has nothing to compare with")
        << QList<Table> { { { 1, eth0, 5000, 700 } }, { { 1, eth0, 6000, 900 } } }
        << QList<quint32> { 0, 1200 } << QList<bool> { true, true };
    // Differences are taken modulo 2^32: 0x100 - 0xffffff00 gives 0x200, and the sent side adds
    // 10.
    QTest::newRow("counter wraps past 2^32")
        << QList<Table> { { { 1, eth0, 0xffffff00u, 10 } }, { { 1, eth0, 0x100, 20 } } }
        << QList<quint32> { 0, 0x200 + 10 } << QList<bool> { true, true };
    QTest::newRow("wrap of one of two interfaces")
        << QList<Table> { { { 1, eth0, 0xfffff000u, 0 }, { 2, wlan0, 5000, 5000 } },
               { { 1, eth0, 0x1000, 0 }, { 2, wlan0, 5100, 5000 } } }
        << QList<quint32> { 0, 0x2000 + 100 } << QList<bool> { true, true };
    // Without usb0 in the third sample, eth0 alone gives 1000 + 500 = 1500. Subtracting plain
    // totals would instead take off usb0's old 1700000 and wrap.
    QTest::newRow("removed interface: the rest still counts, the sample is not known")
        << QList<Table> { { { 1, eth0, 100000, 50000 }, { 2, usb0, 900000, 800000 } },
               { { 1, eth0, 101000, 50500 }, { 2, usb0, 900000, 800000 } },
               { { 1, eth0, 102000, 51000 } }, { { 1, eth0, 102300, 51100 } } }
        << QList<quint32> { 0, 1500, 1500, 400 } << QList<bool> { true, true, false, true };
    QTest::newRow("removed interface while the rest was busy")
        << QList<Table> { { { 1, eth0, 100000, 50000 }, { 2, usb0, 10, 10 } },
               { { 1, eth0, 110000, 60000 } }, { { 1, eth0, 110100, 60000 } } }
        << QList<quint32> { 0, 20000, 100 } << QList<bool> { true, false, true };
    // usb0 appears with 7000000 each way, which is its history and not traffic of this interval.
    // It starts to count one sample later, with the 50 bytes sent.
    QTest::newRow("new interface brings its counters, not traffic")
        << QList<Table> { { { 1, eth0, 100000, 50000 } },
               { { 1, eth0, 100100, 50000 }, { 2, usb0, 7000000, 7000000 } },
               { { 1, eth0, 100200, 50000 }, { 2, usb0, 7000000, 7000050 } } }
        << QList<quint32> { 0, 100, 150 } << QList<bool> { true, false, true };
    // Rows with the same address share a key and the last one stands for it. When row 7 goes, row
    // 1 takes its place, and 900200 - 1100 would look like a huge burst. The identity differs, so
    // that sample counts 0.
    QTest::newRow("removed row behind a shared address")
        << QList<Table> { { { 1, eth0, 900000, 900000 }, { 7, eth0, 1000, 1000 } },
               { { 1, eth0, 900100, 900100 }, { 7, eth0, 1100, 1100 } },
               { { 1, eth0, 900200, 900200 } }, { { 1, eth0, 900300, 900300 } } }
        << QList<quint32> { 0, 200, 0, 200 } << QList<bool> { true, true, false, true };
    // The step from a sum of 0 to 100 is not counted and the earlier traffic stays. Counting
    // resumes with 150 - 100 = 50.
    QTest::newRow("previous sum exactly 0 keeps the count")
        << QList<Table> { { { 1, eth0, 0, 0 } }, { { 1, eth0, 100, 0 } }, { { 1, eth0, 150, 0 } } }
        << QList<quint32> { 0, 0, 50 } << QList<bool> { true, true, true };
    // An empty table keeps the last traffic and the last counters: the next good sample is
    // measured against 300, giving 100.
    QTest::newRow("table without rows changes nothing") << QList<Table> {
        { { 1, eth0, 100, 100 } }, { { 1, eth0, 300, 100 } }, {}, { { 1, eth0, 400, 100 } }
    } << QList<quint32> { 0, 200, 200, 100 } << QList<bool> { true, true, false, true };
    // The good sample after the failure covers both intervals: 700 - 300 = 400.
    QTest::newRow("failed read skips the sample") << QList<Table> {
        { { 1, eth0, 100, 100 } }, { { 1, eth0, 300, 100 } }, failedRead, { { 1, eth0, 700, 100 } }
    } << QList<quint32> { 0, 200, 200, 400 } << QList<bool> { true, true, false, true };
    // Only the second row counts: 5030 - 5000 = 30. The 8000 bytes of the first are left out.
    QTest::newRow("same address counts once, by its last row")
        << QList<Table> { { { 1, eth0, 1000, 0 }, { 2, eth0, 5000, 0 } },
               { { 1, eth0, 9000, 0 }, { 2, eth0, 5030, 0 } } }
        << QList<quint32> { 0, 30 } << QList<bool> { true, true };
    QTest::newRow("addresses 1,23 and 12,3 share a key") << QList<Table> {
        { { 1, QByteArray("\x01\x17", 2), 1000, 0 }, { 2, QByteArray("\x0c\x03", 2), 2000, 0 } },
        { { 1, QByteArray("\x01\x17", 2), 1500, 0 }, { 2, QByteArray("\x0c\x03", 2), 2040, 0 } }
    } << QList<quint32> { 0, 40 } << QList<bool> { true, true };
    // Rows 1 and 2 both get the key "none" although eth0 stands between them. The last gives 5 + 5
    // and eth0 gives 10, so 20 in all.
    QTest::newRow("rows without an address count as one")
        << QList<Table> { { { 1, {}, 1000, 1000 }, { 3, eth0, 10, 10 }, { 2, {}, 70, 70 } },
               { { 1, {}, 9000, 9000 }, { 3, eth0, 20, 10 }, { 2, {}, 75, 75 } } }
        << QList<quint32> { 0, 20 } << QList<bool> { true, true };
}

void TestMeters::traffic()
{
    QFETCH(QList<Table>, samples);
    QFETCH(QList<quint32>, traffic);
    QFETCH(QList<bool>, known);
    ScriptedTable table;
    NetworkUsageMeter meter(&table);
    QList<quint32> got;
    QList<bool> gotKnown;
    for (const Table& t : samples) {
        // An empty table is not equal to failedRead, so it stays a successful read without rows, a
        // separate case.
        table.succeed = t != failedRead;
        table.table = t;
        meter.sample();
        got << meter.traffic();
        gotKnown << meter.known();
    }
    QCOMPARE(got, traffic);
    QCOMPARE(gotKnown, known);
}

void TestMeters::usage_data()
{
    QTest::addColumn<float>("megabytesPerSecond");
    QTest::addColumn<quint32>("received");
    QTest::addColumn<quint32>("sent");
    QTest::addColumn<int>("percent");
    // Bandwidth 2.0 Mbit/s: a divisor of 262144.
    QTest::newRow("1000 bytes") << 0.25f << 600u << 400u << 3;
    // Without a clock the traffic counts as that of 100 ms, so the percentage is bytes * 1000 /
    // 262144: 13108 gives 50.003, cut to 50.
    QTest::newRow("13108 bytes") << 0.25f << 13108u << 0u << 50;
    // 26214 bytes give 99.998, cut to 99. One byte more, in the next row, reaches 100.
    QTest::newRow("26214 bytes") << 0.25f << 0u << 26214u << 99;
    QTest::newRow("26215 bytes") << 0.25f << 26000u << 215u << 100;
    // Here bytes * 1000 is 4294968000, just past 2^32. In 32 bits it would wrap to 704 and read as
    // 0 %, so the product needs more room and the result a cap at 100.
    QTest::newRow("4294968 bytes") << 0.25f << 4294968u << 0u << 100;
    // The two directions add up to 6000000000, more than 32 bits hold. Even the wrapped sum,
    // 1705032704, is far over the bandwidth.
    QTest::newRow("4 GB in and out") << 0.25f << 3000000000u << 3000000000u << 100;
    QTest::newRow("no traffic") << 0.25f << 0u << 0u << 0;
    // The smallest bandwidth of the form, 0.1 Mbit/s: a divisor of 13107.
    QTest::newRow("smallest bandwidth") << float(0.1 * 0.125) << 655u << 0u << 49;
    // Too small to count in bytes: any traffic fills it.
    QTest::newRow("tiny bandwidth, traffic") << 1e-9f << 1u << 0u << 100;
    // The divisor is cut to 0 here, so there can be no division, and quiet must still read as 0.
    QTest::newRow("tiny bandwidth, quiet") << 1e-9f << 0u << 0u << 0;
    // This bandwidth is about 1e18 bytes a second, far beyond 32 bits. A divisor that overflowed
    // could turn the 0 into a wrong share.
    QTest::newRow("huge bandwidth") << 1e12f << 1000000u << 0u << 0;
}

void TestMeters::usage()
{
    QFETCH(float, megabytesPerSecond);
    QFETCH(quint32, received);
    QFETCH(quint32, sent);
    QFETCH(int, percent);
    ScriptedTable table;
    NetworkUsageMeter meter(&table);
    table.table = { { 1, eth0, 1000, 1000 } };
    meter.sample();
    table.table = { { 1, eth0, 1000 + received, 1000 + sent } };
    meter.sample();
    QCOMPARE(meter.usage(megabytesPerSecond), percent);
}

void TestMeters::interfaceThatCameAndWentUnseen()
{
    ScriptedTable table;
    NetworkUsageMeter meter(&table);
    table.table = { { 1, eth0, 1000, 1000 } };
    meter.sample();
    table.table = { { 1, eth0, 1100, 1000 } };
    meter.sample();
    QVERIFY(meter.known());
    // The same list as before, but a bridge was made and removed in between.
    table.changes += 2;
    table.table = { { 1, eth0, 1300, 1000 } };
    meter.sample();
    // The interface seen both times still counts, 1300 - 1100 = 200, but the sample is marked as
    // not known.
    QCOMPARE(meter.traffic(), 200u);
    QVERIFY(!meter.known());
    // The change count stays as it was, so only one sample is affected and this one is known
    // again.
    table.table = { { 1, eth0, 1400, 1000 } };
    meter.sample();
    QCOMPARE(meter.traffic(), 100u);
    QVERIFY(meter.known());
}

void TestMeters::usageOverTheInterval_data()
{
    QTest::addColumn<qint64>("intervalMs");
    QTest::addColumn<quint32>("octets");
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("megabits");
    // Bandwidth 2.0 Mbit/s, 262144 bytes a second.
    QTest::newRow("100 ms, as the ticks were") << qint64(100) << 13108u << 50 << 1.0000610;
    // 131072 bytes in a second are half of 262144, and 131072 * 8 / 1048576 is 1.0 Mbit/s: a
    // megabit is 2^20 bits here.
    QTest::newRow("a second") << qint64(1000) << 131072u << 50 << 1.0;
    QTest::newRow("a second, full") << qint64(1000) << 262144u << 100 << 2.0;
    QTest::newRow("a second, 100 ms worth") << qint64(1000) << 13108u << 5 << 0.1000061;
    // The same bytes in half the time are twice the rate, so 50 % becomes 100 %.
    QTest::newRow("half a second") << qint64(500) << 131072u << 100 << 2.0;
}

void TestMeters::usageOverTheInterval()
{
    QFETCH(qint64, intervalMs);
    QFETCH(quint32, octets);
    QFETCH(int, percent);
    QFETCH(double, megabits);
    HandClock clock;
    ScriptedTable table;
    // With a clock the meter divides by the measured interval between its samples instead of a
    // fixed 100 ms.
    NetworkUsageMeter meter(&table, &clock);
    table.table = { { 1, eth0, 1000, 1000 } };
    meter.sample();
    clock.ms += intervalMs;
    table.table = { { 1, eth0, 1000 + octets, 1000 } };
    meter.sample();
    QCOMPARE(meter.intervalMs(), intervalMs);
    QCOMPARE(meter.usage(0.25f), percent);
    // The expected values are rounded to seven decimals, so an exact comparison would fail.
    QVERIFY2(qAbs(meter.megabitsPerSecond() - megabits) < 1e-6,
        qPrintable(QString::number(meter.megabitsPerSecond(), 'g', 10)));
}

void TestMeters::inertWithoutATable()
{
    NetworkUsageMeter meter(nullptr);
    // Two samples, because the first gives 0 even with a working table; the second shows that a
    // null table stays harmless.
    meter.sample();
    meter.sample();
    QCOMPARE(meter.traffic(), 0u);
    QCOMPARE(meter.usage(0.25f), 0);
}

// The guiless main starts a QCoreApplication only, so the tests run without a display. The moc
// include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestMeters)
#include "tst_meters.moc"
