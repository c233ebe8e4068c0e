// The session's kind and the platform plugin chosen for it.
#include "platform/displaysession.h"

#include <QCoreApplication>

namespace {

// Set while the plugin list in QT_QPA_PLATFORM is ours rather than the user's.
bool choiceInEnvironment = false;

void forgetChoice()
{
    if (!choiceInEnvironment)
        return;
    qunsetenv("QT_QPA_PLATFORM");
    choiceInEnvironment = false;
}

// Runs once the application object has loaded its plugin.
Q_COREAPP_STARTUP_FUNCTION(forgetChoice)

} // namespace

DisplayEnvironment DisplayEnvironment::fromProcess()
{
    return DisplayEnvironment {
        qEnvironmentVariable("QT_QPA_PLATFORM"),
        qEnvironmentVariable("WAYLAND_DISPLAY"),
        qEnvironmentVariable("XDG_SESSION_TYPE"),
        qEnvironmentVariable("DISPLAY"),
    };
}

bool isWaylandSession(const DisplayEnvironment& environment)
{
    return !environment.waylandDisplay.isEmpty()
        || environment.sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

QString choosePlatformPlugin(const DisplayEnvironment& environment)
{
    if (!environment.qpaPlatform.isEmpty() || !isWaylandSession(environment))
        return QString();
    // Qt tries the entries in order, so a DISPLAY left over without a running XWayland still
    // ends on the native plugin instead of no window at all.
    if (!environment.x11Display.isEmpty())
        return QStringLiteral("xcb;wayland");
    return QStringLiteral("wayland");
}

void applyPlatformPluginChoice()
{
    const QString plugin = choosePlatformPlugin(DisplayEnvironment::fromProcess());
    if (plugin.isEmpty())
        return;
    qputenv("QT_QPA_PLATFORM", plugin.toLatin1());
    choiceInEnvironment = true;
}
