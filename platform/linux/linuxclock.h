// Boot-time and wall clocks of Linux.
#pragma once

#include "platform/platform.h"

namespace platform::linuxbackend {

class LinuxClock : public Clock {
public:
    // CLOCK_BOOTTIME: counts through suspend, unaffected by settimeofday and time zones.
    qint64 elapsedMs() const override;
    QDateTime now() const override;
    // CLOCK_BOOTTIME less CLOCK_MONOTONIC, which stops while the machine sleeps.
    qint64 sleptMs() const override;
};

} // namespace platform::linuxbackend
