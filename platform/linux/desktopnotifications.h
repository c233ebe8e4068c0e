// Notices through the desktop's notification service (org.freedesktop.Notifications).
#pragma once

#include "platform/platform.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <optional>

namespace platform::linuxbackend {

class DesktopNotifications : public Notifications {
public:
    // The user's session bus, attached on first use (a bus that does not answer its handshake
    // is left alone, and asked again a minute later).
    DesktopNotifications();
    // The bus at `address`, attached the same way; `replyMs` bounds the wait for each answer.
    explicit DesktopNotifications(const QByteArray& address, int replyMs = kReplyMs);
    ~DesktopNotifications() override;

    bool show(const Notice& notice) override;
    void finishSending(int timeoutMs) override;
    bool servesTray() override;

    // The service's id of the notice on screen; 0 before the first answer.
    uint lastId() const { return shownId; }

    static constexpr int kReplyMs = 5000;

private:
    QDBusConnection& connection();
    void send(const Notice& notice);
    void notify(const Notice& notice);
    void answered(std::optional<uint> id);

    QDBusConnection bus;
    QByteArray busAddress;
    bool defaultBus = false;
    int replyMs = kReplyMs;
    QElapsedTimer lastAttach;
    // Receives the answers; gone with this object, so no answer lands on a dead one.
    QObject context;
    uint shownId = 0;
    // One request at a time: a notice that comes while one is on its way waits for its id, so
    // that it replaces that notice instead of standing beside it. Only the newest one waits.
    bool sending = false;
    std::optional<Notice> waiting;
    // Whether the service reads markup in a notice's text, asked before the first notice. A
    // service that does would take "<" and "&" in a file name for markup.
    std::optional<bool> bodyMarkup;
    std::optional<bool> trayServed;
};

} // namespace platform::linuxbackend
