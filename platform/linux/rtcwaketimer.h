// Waking from sleep through the real-time clock's alarm.
#pragma once

#include "platform/platform.h"

#include <QString>

namespace platform::linuxbackend {

class RtcWakeTimer : public WakeTimer {
public:
    explicit RtcWakeTimer(
        const QString& alarmFile = QStringLiteral("/sys/class/rtc/rtc0/wakealarm"));
    // An alarm left behind would wake the machine long after the program is gone.
    ~RtcWakeTimer() override;

    RtcWakeTimer(const RtcWakeTimer&) = delete;
    RtcWakeTimer& operator=(const RtcWakeTimer&) = delete;

    bool canArm() override;
    bool arm(qint64 secondsFromNow) override;
    void cancel() override;

private:
    bool write(const QByteArray& text);

    QString alarmFile;
    bool armed = false;
};

} // namespace platform::linuxbackend
