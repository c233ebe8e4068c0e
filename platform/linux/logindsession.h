// Power management and the user's session through systemd-logind, with the desktop's own
// log-out where one is running.
#pragma once

#include "platform/platform.h"

#include <QDBusConnection>
#include <QString>

class QDBusMessage;

namespace platform::linuxbackend {

class LogindSession : public PowerSession {
public:
    struct Timeouts {
        // Capability probes and look-ups; logind answers these at once when it runs at all.
        int probeMs = 5000;
        // Requests logind may hold back while polkit asks the user for a password.
        int requestMs = 180000;
        // How long suspend() waits for the sleep to begin once logind accepted the request.
        int sleepStartMs = 30000;
    };

    // The machine's system bus and the user's session bus, attached on first use so that the
    // object may be created before the application object exists.
    LogindSession();
    LogindSession(const QDBusConnection& systemBus, const QDBusConnection& sessionBus,
        const Timeouts& timeouts);

    bool canShutdown() override;
    bool canSuspend() override;
    bool canHibernate() override;
    bool canEndSession(SessionEnd what) override;
    bool endSession(SessionEnd what, bool force) override;
    bool lockSession() override;
    bool suspend(bool hibernate, bool force) override;

    // The object path of the user's own logind session; empty when logind knows none.
    QString ownSessionPath();

private:
    void attachDefaultBuses();
    bool probe(const char* method);
    bool blockedByOthers(const QString& what);
    bool requestPower(const char* method);
    bool desktopLogOut(bool* answered);
    bool sessionCall(const char* method);

    QDBusConnection system;
    QDBusConnection session;
    Timeouts timeouts;
    bool defaultBuses = false;
};

} // namespace platform::linuxbackend
