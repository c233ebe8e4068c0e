// The user's idle time: logind's idle hint where the session sets it, else the X screen saver
// extension of the display the program runs on.
#include "platform/linux/desktopidle.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDateTime>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace platform::linuxbackend {

namespace {

// Asked once a second while a run waits: a logind that does not answer at once is taken as
// telling nothing this time.
constexpr int kAnswerMs = 250;

std::optional<QVariant> sessionProperty(QDBusConnection& bus, const QString& path, const char* name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.login1.Session") << QLatin1String(name);
    const QDBusMessage reply = bus.call(get, QDBus::Block, kAnswerMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().first().value<QDBusVariant>().variant();
}

} // namespace

DesktopIdle::DesktopIdle(
    std::function<QDBusConnection()> system, std::function<QString()> sessionPath)
    : systemBus(std::move(system))
    , sessionPath(std::move(sessionPath))
{
}

std::optional<qint64> DesktopIdle::fromHint(bool hint, quint64 sinceUsec, qint64 nowMs)
{
    if (sinceUsec == 0)
        return std::nullopt;
    if (!hint)
        return 0;
    return qMax<qint64>(0, nowMs - qint64(sinceUsec / 1000));
}

std::optional<qint64> DesktopIdle::fromLogind()
{
    if (!pathAsked) {
        pathAsked = true;
        if (sessionPath)
            path = sessionPath();
        if (systemBus)
            system = systemBus();
    }
    if (path.isEmpty() || !system || !system->isConnected())
        return std::nullopt;
    const std::optional<QVariant> since = sessionProperty(*system, path, "IdleSinceHint");
    const std::optional<QVariant> hint = sessionProperty(*system, path, "IdleHint");
    if (!since || !hint)
        return std::nullopt;
    return fromHint(hint->toBool(), since->toULongLong(), QDateTime::currentMSecsSinceEpoch());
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
    // The session's own word first: on Wayland the display server alone sees the input.
    if (const std::optional<qint64> idle = fromLogind())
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
