// The Windows backend: power management, the session, waitable timers and the shell.
#pragma once

#include "platform/platform.h"

namespace platform::windows {

// The services of a Windows session; created once and kept for the whole process.
Services defaultServices();

// From the module file name, which works before main().
QString executablePath();
bool isWritablePath(const QString& path);

} // namespace platform::windows
