// The user's idle time: logind's idle hint where the session sets it, else the X screen saver
// extension of the display the program runs on.
#pragma once

#include "platform/platform.h"

#include <QDBusConnection>
#include <functional>

namespace platform::linuxbackend {

class DesktopIdle : public IdleTime {
public:
    // `sessionPath` finds the user's logind session (empty: none) on the bus `system` gives;
    // both are asked on first use, after the application object is there.
    DesktopIdle(std::function<QDBusConnection()> system, std::function<QString()> sessionPath);

    std::optional<qint64> idleMs() override;
    bool available(QString* why) override;

    // From logind's two properties: idle since `sinceUsec` (wall clock, microseconds since the
    // epoch) while `hint` is set, else not idle at all. Nothing when the session never set the
    // hint (`sinceUsec` 0), which says nothing about the user.
    static std::optional<qint64> fromHint(bool hint, quint64 sinceUsec, qint64 nowMs);

private:
    std::optional<qint64> fromLogind();
    std::optional<qint64> fromScreenSaver();

    std::function<QDBusConnection()> systemBus;
    std::optional<QDBusConnection> system;
    std::function<QString()> sessionPath;
    QString path;
    bool pathAsked = false;
};

} // namespace platform::linuxbackend
