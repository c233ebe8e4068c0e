// The processor load meter: a guarded sample of the busy share, averaged over the last five.
#include "monitors/cpuusagemeter.h"

CpuUsageMeter::CpuUsageMeter(platform::ProcessorTimesReader* reader, const platform::Clock* clock)
    : reader(reader)
    , clock(clock)
{
    lastSampleTick = tickCount();
}

quint32 CpuUsageMeter::tickCount() const
{
    return clock ? quint32(clock->elapsedMs()) : 0;
}

int CpuUsageMeter::usage()
{
    // Only the low 31 bits count, so the difference stays right across the 32-bit wrap.
    const quint32 elapsed = (tickCount() - lastSampleTick) & 0x7fffffffu;
    if (clock && elapsed <= guardMs)
        return lastUsage;

    const platform::ProcessorTimes now = reader ? reader->read() : platform::ProcessorTimes {};

    if (!haveBaseline) {
        previousIdle = now.idle;
        previousKernel = now.kernel;
        previousUser = now.user;
        haveBaseline = true;
        lastUsage = 0;
        lastSampleTick = tickCount();
        return 0;
    }

    const qint64 total = (now.kernel + now.user) - (previousKernel + previousUser);
    const qint64 idle = now.idle - previousIdle;
    int sample = 0;
    if (total > 0) {
        // Counters that ran backwards or a reading that failed half-way would leave the range;
        // a load outside 0..100 means nothing.
        sample = int(qBound(qint64(0), (total - idle) * 100 / total, qint64(100)));
    }
    previousIdle = now.idle;
    previousKernel = now.kernel;
    previousUser = now.user;

    history[historyNext] = sample;
    intervals[historyNext] = elapsed;
    historyNext = (historyNext + 1) % historyLength;
    historyCount = qMin(historyCount + 1, historyLength);

    // The mean of the newest samples that together cover the smoothing time (or of all there
    // are): about a second of load, whether the samples come every 200 ms or once a second.
    int sum = 0;
    int used = 0;
    quint32 covered = 0;
    while (used < historyCount && (used == 0 || covered < smoothingMs || !clock)) {
        const int i = (historyNext - 1 - used + historyLength) % historyLength;
        sum += history[i];
        covered += intervals[i];
        ++used;
    }
    lastUsage = sum / used;
    lastSampleTick = tickCount();
    return lastUsage;
}
