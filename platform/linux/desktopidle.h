// The user's idle time: logind's idle hint where the session sets it, else the X screen saver
// extension of the display the program runs on.
#pragma once

#include "platform/platform.h"

#include <QDBusConnection>
#include <functional>
#include <memory>

class QObject;

namespace platform::linuxbackend {

class DesktopIdle : public IdleTime {
public:
    // `system` gives the bus of logind, asked on first use (after the application object is
    // there). `sessionPath`, when given, names the session's object; otherwise it is looked up.
    explicit DesktopIdle(
        std::function<QDBusConnection()> system, std::function<QString()> sessionPath = {});
    ~DesktopIdle() override;

    // Never waits for logind: its answers come through the event loop and count from then on,
    // so that a silent bus holds neither the window nor the run's tick.
    std::optional<qint64> idleMs() override;
    bool available(QString* why) override;

    // From logind's two properties: idle since `sinceUsec` (wall clock, microseconds since the
    // epoch) while `hint` is set, else not idle at all. Nothing when the session never set the
    // hint (`sinceUsec` 0), which says nothing about the user.
    static std::optional<qint64> fromHint(bool hint, quint64 sinceUsec, qint64 nowMs);

private:
    // Asks logind again unless a question is still out.
    void askLogind();
    void findSession();
    void readHint();
    std::optional<qint64> fromScreenSaver();

    std::function<QDBusConnection()> systemBus;
    std::optional<QDBusConnection> system;
    std::function<QString()> sessionPath;
    std::unique_ptr<QObject> context;
    QString path;
    bool lookedUp = false;
    bool asking = false;
    bool hint = false;
    quint64 sinceUsec = 0;
};

} // namespace platform::linuxbackend
