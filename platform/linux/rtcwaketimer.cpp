// The kernel's wakealarm file: seconds since the epoch, or 0 to clear.
#include "platform/linux/rtcwaketimer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace platform::linuxbackend {

RtcWakeTimer::RtcWakeTimer(const QString& alarmFile)
    : alarmFile(alarmFile)
{
}

RtcWakeTimer::~RtcWakeTimer()
{
    cancel();
}

bool RtcWakeTimer::canArm()
{
    // Only root (or a group the file was given to) may write it on most systems.
    const QFileInfo info(alarmFile);
    return info.exists() && !info.isDir()
        && ::access(QFile::encodeName(alarmFile).constData(), W_OK) == 0;
}

// One open and one write per value: the kernel takes each write as a whole command.
bool RtcWakeTimer::write(const QByteArray& text)
{
    QFile file(alarmFile);
    // ExistingOnly: a missing alarm file must not be created as a plain file that wakes nobody.
    // Unbuffered: the kernel's refusal comes back from write() itself.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly
            | QIODevice::Unbuffered))
        return false;
    return file.write(text) == text.size();
}

bool RtcWakeTimer::arm(qint64 secondsFromNow)
{
    armed = false;
    // The kernel refuses a new alarm while another one is still set.
    if (!write("0\n"))
        return false;
    const qint64 when = QDateTime::currentSecsSinceEpoch() + qMax<qint64>(secondsFromNow, 0);
    if (!write(QByteArray::number(when) + '\n'))
        return false;
    armed = true;
    return true;
}

void RtcWakeTimer::cancel()
{
    if (!armed)
        return;
    write("0\n");
    armed = false;
}

} // namespace platform::linuxbackend
