// The user's idle time: logind's idle hint where the session sets it, else the X screen saver
// extension of the display the program runs on.
#include "platform/linux/desktopidle.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace platform::linuxbackend {

namespace {

// logind's answers are read once a second at most: the run's tick asks no more often.
const QString kLogind = QStringLiteral("org.freedesktop.login1");

} // namespace

DesktopIdle::DesktopIdle(
    std::function<QDBusConnection()> system, std::function<QString()> sessionPath)
    : systemBus(std::move(system))
    , sessionPath(std::move(sessionPath))
{
}

DesktopIdle::~DesktopIdle() = default;

std::optional<qint64> DesktopIdle::fromHint(bool hint, quint64 sinceUsec, qint64 nowMs)
{
    if (sinceUsec == 0)
        return std::nullopt;
    if (!hint)
        return 0;
    return qMax<qint64>(0, nowMs - qint64(sinceUsec / 1000));
}

void DesktopIdle::askLogind()
{
    if (asking || !QCoreApplication::instance())
        return;
    if (!context) {
        context = std::make_unique<QObject>();
        if (systemBus)
            system = systemBus();
    }
    if (!system || !system->isConnected())
        return;
    if (!lookedUp) {
        lookedUp = true;
        if (sessionPath)
            path = sessionPath();
        if (path.isEmpty()) {
            findSession();
            return;
        }
    }
    if (!path.isEmpty())
        readHint();
}

void DesktopIdle::findSession()
{
    // The session of this process, else the one the login named.
    QDBusMessage byPid
        = QDBusMessage::createMethodCall(kLogind, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"));
    byPid << uint(QCoreApplication::applicationPid());
    asking = true;
    auto* watcher = new QDBusPendingCallWatcher(system->asyncCall(byPid), context.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context.get(),
        [this](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *call;
            if (reply.isValid()) {
                path = reply.value().path();
                asking = false;
                readHint();
                return;
            }
            const QString id = QString::fromLocal8Bit(qgetenv("XDG_SESSION_ID"));
            if (id.isEmpty()) {
                asking = false;
                return;
            }
            QDBusMessage byId
                = QDBusMessage::createMethodCall(kLogind, QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSession"));
            byId << id;
            auto* next = new QDBusPendingCallWatcher(system->asyncCall(byId), context.get());
            QObject::connect(next, &QDBusPendingCallWatcher::finished, context.get(),
                [this](QDBusPendingCallWatcher* second) {
                    second->deleteLater();
                    const QDBusPendingReply<QDBusObjectPath> found = *second;
                    asking = false;
                    if (found.isValid()) {
                        path = found.value().path();
                        readHint();
                    }
                });
        });
}

void DesktopIdle::readHint()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        kLogind, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    get << QStringLiteral("org.freedesktop.login1.Session");
    asking = true;
    auto* watcher = new QDBusPendingCallWatcher(system->asyncCall(get), context.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context.get(),
        [this](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            asking = false;
            const QDBusPendingReply<QVariantMap> reply = *call;
            if (!reply.isValid())
                return;
            const QVariantMap properties = reply.value();
            hint = properties.value(QStringLiteral("IdleHint")).toBool();
            sinceUsec = properties.value(QStringLiteral("IdleSinceHint")).toULongLong();
        });
}

std::optional<qint64> DesktopIdle::fromScreenSaver()
{
    const auto* x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    int event = 0, error = 0;
    if (!XScreenSaverQueryExtension(display, &event, &error))
        return std::nullopt;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return std::nullopt;
    std::optional<qint64> idle;
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
        idle = qint64(info->idle);
    XFree(info);
    return idle;
}

std::optional<qint64> DesktopIdle::idleMs()
{
    askLogind();
    // The session's own word first: on Wayland the display server alone sees the input.
    if (const std::optional<qint64> idle
        = fromHint(hint, sinceUsec, QDateTime::currentMSecsSinceEpoch()))
        return idle;
    return fromScreenSaver();
}

bool DesktopIdle::available(QString* why)
{
    if (idleMs())
        return true;
    if (why)
        *why = QCoreApplication::translate("MainDialog",
            "When the user is away: neither the session nor the display tells Vesperon how long "
            "nobody has used the computer.");
    return false;
}

} // namespace platform::linuxbackend
