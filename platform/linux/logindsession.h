// Power management and the user's session through systemd-logind, with the desktop's own
// log-out where one is running.
#pragma once

#include "platform/platform.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <memory>

class QDBusMessage;
class QDeadlineTimer;

namespace platform::linuxbackend {

class LogindSession : public PowerSession {
public:
    struct Timeouts {
        // The first reply of a bus: a local daemon gives it at once when it runs at all.
        int connectMs = 500;
        // The task list's probes, asked together; logind answers them at once when it runs at
        // all, and one not answered by then counts as unknown, not as forbidden.
        int probeMs = 500;
        // The look-ups before a request, such as finding our own session, all together. The
        // window waits for them, so they get a few seconds and no more.
        int lookupMs = 2000;
        // Requests logind may hold back while polkit asks the user for a password.
        int requestMs = 180000;
        // How long suspend() waits for the sleep to begin once logind accepted the request.
        int sleepStartMs = 30000;
        // The questions checkSession() asks, which nobody waits for: an answer late by this
        // much counts as none.
        int checkMs = 25000;
    };

    // The machine's system bus and the user's session bus, attached on first use so that the
    // object may be created before the application object exists.
    LogindSession();
    LogindSession(const QDBusConnection& systemBus, const QDBusConnection& sessionBus,
        const Timeouts& timeouts);
    ~LogindSession() override;

    bool canShutdown() override;
    bool canSuspend() override;
    bool canHibernate() override;
    Capabilities probeCapabilities() override;
    bool canEndSession(SessionEnd what) override;
    bool endSession(SessionEnd what, bool force) override;
    bool canLockSession() override;
    // Asks logind, and the session bus for a desktop's own log-out, through the event loop.
    void checkSession(QObject* context, std::function<void(const SessionChecks&)> done) override;
    // The answer reaches `done` only while this object lives, as the backend does for the whole
    // process.
    void lockSession(QObject* context, std::function<void(bool)> done) override;
    bool suspend(bool hibernate, bool force) override;
    // A logind "idle" inhibitor in block mode, asked for without waiting; what comes back after
    // it was let go or replaced is let go at once.
    void holdIdleSleep(const QString& why) override;
    Failure lastFailure() const override { return failure; }

    // The object path of the user's own logind session; empty when logind knows none.
    QString ownSessionPath();
    // The system bus as it was found when last asked (not connected when it did not answer),
    // asked now only if nobody asked before: for others who must not wait on a silent bus.
    QDBusConnection systemBusAsFound() { return systemConnectionAsFound(); }
    // The system bus once it has been found to answer; null before it was asked or while it
    // does not answer. Asks nothing.
    QDBusConnection* answeringSystemBus();

private:
    // The buses, attached on first use once they have shown that they answer.
    QDBusConnection& systemConnection();
    QDBusConnection& sessionConnection();
    // The same, but a bus already asked whether it answers is taken as it was found: asking
    // again may take a while, which the questions that nobody waits for must not.
    QDBusConnection& systemConnectionAsFound();
    QDBusConnection& sessionConnectionAsFound();
    Capability probe(const char* method, Failure* why = nullptr);
    bool blockedByOthers(const QString& what);
    bool requestPower(const char* method, const char* probeMethod);
    // The failure a refused request's error says; when it says nothing, what logind's own probe
    // for the request answers now.
    Failure failureOf(const QDBusMessage& error, const char* probeMethod);
    bool desktopLogOut(bool* answered);
    bool sessionCall(const char* method);
    QString ownSessionPath(const QDeadlineTimer& deadline);
    // The same through the event loop: `found` gets the path, empty when logind knows none,
    // and whether every question was answered; it is not called once `context` is gone.
    void findOwnSession(QObject* context, std::function<void(const QString&, bool)> found);
    // Our own session's path, with NoSession as the failure when logind knows none.
    QString ownSessionOrFailure();

    QDBusConnection system;
    QDBusConnection session;
    Timeouts timeouts;
    bool defaultBuses = false;
    bool systemAsked = false;
    bool sessionAsked = false;
    Failure failure;
    // The idle inhibitor's descriptor while held, and the count of requests for one, so that an
    // answer is kept only by the request that is still wanted.
    int idleHold = -1;
    quint64 idleRequests = 0;
    // Owns the pending inhibitor answers; gone with this object, and they with it.
    std::unique_ptr<QObject> idleAnswers;
};

} // namespace platform::linuxbackend
