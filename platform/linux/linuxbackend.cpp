// Assembles the Linux services.
#include "platform/linux/linuxbackend.h"

#include "platform/linux/linuxclock.h"
#include "platform/linux/linuxshell.h"
#include "platform/linux/logindsession.h"
#include "platform/linux/rtcwaketimer.h"

#include <QFile>

#include <limits.h>
#include <unistd.h>

namespace platform::linuxbackend {

Services defaultServices()
{
    static LinuxClock clock;
    static LogindSession power;
    static RtcWakeTimer wake;
    static LinuxShell shell;
    return Services { &clock, &power, &wake, &shell };
}

QString executablePath()
{
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (length <= 0)
        return QString();
    return QFile::decodeName(QByteArray(buffer, int(length)));
}

} // namespace platform::linuxbackend
