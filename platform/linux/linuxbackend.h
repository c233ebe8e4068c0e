// The Linux desktop backend: systemd-logind, the RTC wake alarm, the desktop's file handlers.
#pragma once

#include "platform/platform.h"

namespace platform::linuxbackend {

// The services of a Linux desktop session; created once and kept for the whole process.
Services defaultServices();

// Read from /proc/self/exe, which works before main().
QString executablePath();
bool isWritablePath(const QString& path);
QString userConfigRoot();

} // namespace platform::linuxbackend
