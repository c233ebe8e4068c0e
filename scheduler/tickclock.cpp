// The clock that measures the time between two ticks.
#include "scheduler/tickclock.h"

#include "platform/platform.h"

void TickClock::start()
{
    startedAt = platform::services().clock->elapsedMs();
    started = true;
}

qint64 TickClock::elapsed() const
{
    if (!started)
        return 0;
    const qint64 passed = platform::services().clock->elapsedMs() - startedAt;
    return passed > 0 ? passed : 0;
}

qint64 TickClock::restart()
{
    const qint64 now = platform::services().clock->elapsedMs();
    const qint64 elapsed = started ? now - startedAt : 0;
    startedAt = now;
    started = true;
    // The counting clock never runs backwards; a negative value could only come from a
    // replaced clock, and must not add time to the run.
    return elapsed > 0 ? elapsed : 0;
}
