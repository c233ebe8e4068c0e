// The smoothed processor load of the whole machine, in percent.
#pragma once

#include "platform/platform.h"

class CpuUsageMeter {
public:
    // Either pointer may be null: without times every answer is 0, without a clock every call
    // samples. Neither is owned; both must outlive the meter.
    CpuUsageMeter(platform::ProcessorTimesReader* reader, const platform::Clock* clock);

    CpuUsageMeter(const CpuUsageMeter&) = delete;
    CpuUsageMeter& operator=(const CpuUsageMeter&) = delete;

    // The mean busy share of the last samples (at most five, those of the last second or so),
    // 0..100. Reads the system at most once per 200 ms; inside that guard it answers the
    // previous value at the cost of one clock read, so the tick may ask as often as it likes.
    int usage();

    // Samples closer together than this are not taken.
    static constexpr quint32 guardMs = 200;
    static constexpr int historyLength = 5;
    // The newest samples that cover this much time make the mean; five at the closest spacing.
    static constexpr quint32 smoothingMs = historyLength * guardMs;

private:
    // Milliseconds as an unsigned 32-bit count that wraps, the unit of the guard.
    quint32 tickCount() const;

    platform::ProcessorTimesReader* reader;
    const platform::Clock* clock;

    quint32 lastSampleTick = 0;
    bool haveBaseline = false;
    qint64 previousIdle = 0;
    qint64 previousKernel = 0;
    qint64 previousUser = 0;
    int history[historyLength] = {};
    // The milliseconds each sample of `history` covered.
    quint32 intervals[historyLength] = {};
    int historyNext = 0;
    int historyCount = 0;
    int lastUsage = 0;
};
