// Assembles the Linux services.
#include "platform/linux/linuxbackend.h"

#include "platform/linux/linuxclock.h"
#include "platform/linux/linuxshell.h"
#include "platform/linux/logindsession.h"
#include "platform/linux/policyfile.h"
#include "platform/linux/rtcwaketimer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits.h>
#include <unistd.h>

namespace platform::linuxbackend {

namespace {

QString executableDir()
{
    const QString exe = executablePath();
    return exe.isEmpty() ? QString() : QFileInfo(exe).path();
}

} // namespace

Services defaultServices()
{
    static LinuxClock clock;
    static LogindSession power;
    // An installed program finds its helper relative to itself, whatever the prefix.
    static RtcWakeTimer wake(QStringLiteral("/sys/class/rtc/rtc0/wakealarm"),
        installedHelperPath(executableDir(), QStringLiteral(VESPERON_HELPER_DIR_FROM_BIN)));
    static LinuxShell shell;
    static PolicyFile shutdownTracker(PolicyFile::defaultShutdownTrackerPath());
    return Services { &clock, &power, &wake, &shell, &shutdownTracker };
}

QString executablePath()
{
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (length <= 0)
        return QString();
    return QFile::decodeName(QByteArray(buffer, int(length)));
}

QString userConfigRoot()
{
    // The base directory specification: a relative value is invalid and must be ignored.
    QString base = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base;
}

bool isWritablePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // The mode bits only: the "user" flags report the process's own access, which root has
    // everywhere.
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!(info.permissions() & anyWrite))
        return false;
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace platform::linuxbackend
