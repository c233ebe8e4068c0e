// The moments the wall clock is set and the machine wakes from sleep, as Linux tells them.
#include "platform/linux/linuxtimechanges.h"

#include <QSocketNotifier>

#include <cerrno>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform::linuxbackend {

LinuxTimeChanges::LinuxTimeChanges(std::function<QDBusConnection*()> bus)
    : systemBus(std::move(bus))
{
}

LinuxTimeChanges::~LinuxTimeChanges()
{
    delete clockNotifier;
    if (clockTimer >= 0)
        ::close(clockTimer);
}

void LinuxTimeChanges::watch(QObject* context, std::function<void()> changed)
{
    bool known = false;
    for (auto& watcher : watchers) {
        if (watcher.first == context) {
            watcher.second = changed;
            known = true;
        }
    }
    if (!known)
        watchers.append({ QPointer<QObject>(context), std::move(changed) });
    if (clockTimer < 0)
        armClockTimer();
    if (!subscribed && systemBus) {
        if (QDBusConnection* bus = systemBus(); bus && bus->isConnected())
            subscribed = bus->connect(QStringLiteral("org.freedesktop.login1"),
                QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                this, SLOT(prepareForSleep(bool)));
    }
}

void LinuxTimeChanges::armClockTimer()
{
    if (clockTimer < 0) {
        clockTimer = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (clockTimer < 0)
            return;
        clockNotifier = new QSocketNotifier(clockTimer, QSocketNotifier::Read);
        connect(
            clockNotifier, &QSocketNotifier::activated, this, &LinuxTimeChanges::clockTimerFired);
    }
    // As far ahead as the clock goes: it is not meant to expire, only to be cancelled.
    itimerspec far {};
    far.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
    timerfd_settime(clockTimer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
}

void LinuxTimeChanges::clockTimerFired()
{
    quint64 expirations = 0;
    // ECANCELED says the clock was set; the timer must be armed anew either way.
    if (::read(clockTimer, &expirations, sizeof expirations) < 0 && errno == EAGAIN)
        return;
    armClockTimer();
    tell();
}

void LinuxTimeChanges::prepareForSleep(bool starting)
{
    if (!starting)
        tell();
}

void LinuxTimeChanges::tell()
{
    watchers.removeIf([](const auto& watcher) { return watcher.first.isNull(); });
    const auto now = watchers;
    for (const auto& watcher : now)
        if (watcher.first)
            watcher.second();
}

} // namespace platform::linuxbackend
