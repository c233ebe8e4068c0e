// Notices through the desktop's notification service, sent without waiting for its answer.
#include "platform/linux/desktopnotifications.h"

#include "platform/linux/busprobe.h"
#include "releasenames.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QVariantMap>

namespace platform::linuxbackend {

namespace {

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
// A local daemon answers the handshake at once when it runs at all.
constexpr int kAttachMs = 500;
// A bus that did not answer is not asked again before this; each try may take kAttachMs.
constexpr qint64 kReattachMs = 60000;

// The urgency levels of the notification protocol.
constexpr uchar kNormal = 1;
constexpr uchar kCritical = 2;

} // namespace

DesktopNotifications::DesktopNotifications()
    : bus(QString())
    , defaultBus(true)
{
}

DesktopNotifications::DesktopNotifications(const QByteArray& address, int replyMs)
    : bus(QString())
    , busAddress(address)
    , replyMs(replyMs)
{
}

DesktopNotifications::~DesktopNotifications()
{
    if (!defaultBus && bus.isConnected())
        QDBusConnection::disconnectFromBus(bus.name());
}

QDBusConnection& DesktopNotifications::connection()
{
    if (bus.isConnected() || (lastAttach.isValid() && !lastAttach.hasExpired(kReattachMs)))
        return bus;
    lastAttach.start();
    const QByteArray address = defaultBus ? sessionBusAddress() : busAddress;
    if (address.isEmpty() || !busAnswers(address, kAttachMs))
        return bus;
    if (defaultBus) {
        bus = QDBusConnection::sessionBus();
    } else {
        const QString name = QStringLiteral("vesperon-notifications-%1").arg(quintptr(this), 0, 16);
        bus = QDBusConnection::connectToBus(QString::fromUtf8(address), name);
    }
    return bus;
}

bool DesktopNotifications::show(const Notice& notice)
{
    if (!connection().isConnected())
        return false;
    if (sending) {
        waiting = notice;
        return true;
    }
    send(notice);
    return true;
}

void DesktopNotifications::finishSending(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while ((sending || waiting) && !deadline.hasExpired()) {
        // A short loop at a time: the answer that ends the wait comes through the event loop.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

bool DesktopNotifications::servesTray()
{
    if (trayServed)
        return *trayServed;
    // Qt's rule for its tray: a StatusNotifierItem watcher on the bus with a host registered.
    // Its icon then sends its messages to this service itself.
    trayServed = false;
    if (!connection().isConnected())
        return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask << QStringLiteral("org.kde.StatusNotifierWatcher")
        << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage answer = bus.call(ask, QDBus::Block, kAttachMs);
    if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
        trayServed = answer.arguments().constFirst().value<QDBusVariant>().variant().toBool();
    return *trayServed;
}

void DesktopNotifications::send(const Notice& notice)
{
    sending = true;
    if (bodyMarkup) {
        notify(notice);
        return;
    }
    const QDBusMessage ask = QDBusMessage::createMethodCall(QLatin1String(kService),
        QLatin1String(kPath), QLatin1String(kService), QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask, replyMs), &context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context,
        [this, notice](QDBusPendingCallWatcher* done) {
            const QDBusPendingReply<QStringList> reply = *done;
            done->deleteLater();
            // Without an answer the service is asked again with the next notice; this one goes
            // as plain text, which every service shows.
            if (reply.isValid())
                bodyMarkup = reply.value().contains(QLatin1String("body-markup"));
            notify(notice);
        });
}

void DesktopNotifications::notify(const Notice& notice)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService),
        QLatin1String(kPath), QLatin1String(kService), QStringLiteral("Notify"));
    // The desktop finds our name, icon and settings through the menu entry the window names.
    const QString entry = QGuiApplication::desktopFileName();
    QVariantMap hints;
    hints.insert(
        QStringLiteral("urgency"), QVariant::fromValue(notice.critical ? kCritical : kNormal));
    if (!entry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), entry);
    // Our texts are plain, whatever characters a file name or another program's words bring.
    const QString text = bodyMarkup.value_or(false) ? notice.text.toHtmlEscaped() : notice.text;
    call << QStringLiteral("Vesperon") << shownId << QStringLiteral(VESPERON_ICON_NAME)
         << notice.title << text << QStringList() << hints << qint32(-1);

    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, replyMs), &context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context,
        [this](QDBusPendingCallWatcher* done) {
            const QDBusPendingReply<uint> reply = *done;
            done->deleteLater();
            answered(reply.isValid() ? std::optional<uint>(reply.value()) : std::nullopt);
        });
}

void DesktopNotifications::answered(std::optional<uint> id)
{
    sending = false;
    // Without an answer the earlier notice is the one to replace: a service that does not know
    // the id any more shows the next notice as a new one.
    if (id)
        shownId = *id;
    if (waiting) {
        const Notice next = *waiting;
        waiting.reset();
        if (connection().isConnected())
            send(next);
    }
}

} // namespace platform::linuxbackend
