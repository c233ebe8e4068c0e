// Cost of the load meters on this machine: a processor reading inside the guard, a real
// processor sample, a real network sample, one among ten thousand interfaces (in a network
// namespace of its own, where the right to make one is given), and whether sampling allocates
// once warmed up.
#include "monitors/cpuusagemeter.h"
#include "monitors/networkusagemeter.h"
#include "platform/linux/linuxclock.h"
#include "platform/linux/netlinkinterfaces.h"
#include "platform/linux/procstatreader.h"

#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <sched.h>

// Every allocation of the process, Qt's and the C library's included, passes through these.
namespace {
std::atomic<long> allocations { 0 };
}
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* malloc(size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}

namespace {

// Never moves: every call lands inside the guard, or, stepped by hand, outside it.
class StepClock : public platform::Clock {
public:
    qint64 elapsedMs() const override { return ms; }
    QDateTime now() const override { return {}; }
    qint64 ms = 1000000;
};

} // namespace

class BenchMeters : public QObject {
    Q_OBJECT

private slots:
    void usageInsideTheGuard()
    {
        platform::linuxbackend::LinuxClock clock;
        platform::linuxbackend::ProcStatReader reader;
        CpuUsageMeter meter(&reader, &clock);
        // The guard counts on the real clock here, so a sample every 200 ms is part of the figure.
        QBENCHMARK
        {
            meter.usage();
        }
    }

    void processorSample()
    {
        StepClock clock;
        platform::linuxbackend::ProcStatReader reader;
        CpuUsageMeter meter(&reader, &clock);
        QBENCHMARK
        {
            clock.ms += 201;
            meter.usage();
        }
    }

    void networkSample()
    {
        platform::linuxbackend::NetlinkInterfaceTable table;
        NetworkUsageMeter meter(&table);
        // The first sample reads the addresses as well; that is once per program run.
        meter.sample();
        QBENCHMARK
        {
            meter.sample();
        }
    }

    // Last: the process stays in the namespace it makes.
    void networkSampleOfTenThousandInterfaces()
    {
        if (::unshare(CLONE_NEWNET) != 0)
            QSKIP("no network namespace may be made here (needs CAP_SYS_ADMIN): not measured");
        // Macvlans on one veth: quick to make and, unlike bridges, quick for the kernel to tear
        // down with the namespace (ten thousand bridges would hold its link lock for minutes).
        QTemporaryFile batch;
        QVERIFY(batch.open());
        batch.write("link add p0 type veth peer name p1\n");
        for (int i = 0; i < 9998; ++i)
            batch.write("link add m" + QByteArray::number(i) + " link p0 type macvlan\n");
        batch.close();
        if (QProcess::execute("ip", { "-batch", batch.fileName() }) != 0)
            QSKIP("ip could not make the interfaces: not measured");
        platform::linuxbackend::NetlinkInterfaceTable table;
        QVector<platform::InterfaceCounters> rows;
        QVERIFY(table.read(rows));
        QCOMPARE(rows.size(), 10001);
        NetworkUsageMeter meter(&table);
        meter.sample();
        QBENCHMARK
        {
            meter.sample();
        }
    }

    void samplingAllocatesNothing()
    {
        StepClock clock;
        platform::linuxbackend::ProcStatReader reader;
        CpuUsageMeter cpu(&reader, &clock);
        platform::linuxbackend::NetlinkInterfaceTable table;
        NetworkUsageMeter net(&table);
        for (int i = 0; i < 3; ++i) {
            clock.ms += 201;
            cpu.usage();
            net.sample();
        }
        // The count must see what Qt allocates, or a zero below proves nothing.
        const long probe = allocations.load();
        QByteArray probeBytes(4096, 'x');
        QVERIFY(allocations.load() > probe);

        const long before = allocations.load();
        for (int i = 0; i < 1000; ++i) {
            clock.ms += 201;
            cpu.usage();
            net.sample();
            net.usage(0.25f);
        }
        const long made = allocations.load() - before;
        qInfo("allocations in 1000 processor and network samples: %ld", made);
        QCOMPARE(made, 0L);
    }
};

QTEST_GUILESS_MAIN(BenchMeters)
#include "bench_meters.moc"
