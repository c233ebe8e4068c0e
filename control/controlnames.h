// Where the running Vesperon answers on the session bus, and the errors it answers with.
#pragma once

#include <QString>

namespace control {

// The application id: one name per session, owned by the first Vesperon.
inline QString serviceName()
{
    return QStringLiteral(VESPERON_APP_ID);
}
inline QString objectPath()
{
    return QStringLiteral("/example/vesperon/Vesperon");
}
inline QString interfaceName()
{
    return QStringLiteral("example.vesperon.Vesperon1");
}

inline QString lockedError()
{
    return QStringLiteral("example.vesperon.Vesperon1.Error.Locked");
}
inline QString unavailableTaskError()
{
    return QStringLiteral("example.vesperon.Vesperon1.Error.UnavailableTask");
}
inline QString badValueError()
{
    return QStringLiteral("example.vesperon.Vesperon1.Error.BadValue");
}
inline QString notRunningError()
{
    return QStringLiteral("example.vesperon.Vesperon1.Error.NotRunning");
}
inline QString refusedError()
{
    return QStringLiteral("example.vesperon.Vesperon1.Error.Refused");
}

// Exit statuses of the command line.
enum ExitStatus {
    ExitDone = 0,
    // --status: no run is on; --cancel: there was none to stop.
    ExitIdle = 1,
    ExitRefused = 2,
    ExitLocked = 3,
    // No Vesperon runs in this session (or it does not answer).
    ExitNoInstance = 4,
};

} // namespace control
