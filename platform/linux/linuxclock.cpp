// Boot-time and wall clocks of Linux.
#include "platform/linux/linuxclock.h"

#include <time.h>

namespace platform::linuxbackend {

qint64 LinuxClock::elapsedMs() const
{
    timespec ts {};
    // The fallback clock still never runs backwards, but it leaves out time spent suspended.
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        clock_gettime(CLOCK_MONOTONIC, &ts);
    // Part milliseconds are dropped: 2 s and 1999999 ns give 2001.
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

qint64 LinuxClock::sleptMs() const
{
    timespec boot {}, monotonic {};
    if (clock_gettime(CLOCK_BOOTTIME, &boot) != 0
        || clock_gettime(CLOCK_MONOTONIC, &monotonic) != 0)
        return 0;
    return (qint64(boot.tv_sec) - monotonic.tv_sec) * 1000
        + (qint64(boot.tv_nsec) - monotonic.tv_nsec) / 1000000;
}

QDateTime LinuxClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace platform::linuxbackend
