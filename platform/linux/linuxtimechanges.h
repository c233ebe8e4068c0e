// The moments the wall clock is set and the machine wakes from sleep, as Linux tells them.
#pragma once

#include "platform/platform.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class QSocketNotifier;

namespace platform::linuxbackend {

// A timer on the wall clock that the kernel cancels when the clock is set (and, on a resume,
// when the clock has jumped over the sleep), and logind's PrepareForSleep on the system bus.
class LinuxTimeChanges : public QObject, public TimeChanges {
    Q_OBJECT

public:
    // `systemBus` gives logind's bus once it has shown that it answers, else null: a silent bus
    // is not waited for here.
    explicit LinuxTimeChanges(std::function<QDBusConnection*()> systemBus);
    ~LinuxTimeChanges() override;

    // The clock's timer starts with the first watcher; logind's signal is subscribed to as soon
    // as its bus answers, asked again on each call.
    void watch(QObject* context, std::function<void()> changed) override;

private slots:
    void prepareForSleep(bool starting);

private:
    void armClockTimer();
    void clockTimerFired();
    void tell();

    std::function<QDBusConnection*()> systemBus;
    bool subscribed = false;
    int clockTimer = -1;
    QSocketNotifier* clockNotifier = nullptr;
    QList<QPair<QPointer<QObject>, std::function<void()>>> watchers;
};

} // namespace platform::linuxbackend
