// Where the running Vesperon answers on the session bus, and the errors it answers with.
#pragma once

#include "releasenames.h"

#include <QString>

namespace control {

// One name per session, owned by the first Vesperon.
inline QString serviceName()
{
    return QStringLiteral(VESPERON_BUS_NAME);
}
inline QString objectPath()
{
    return QStringLiteral(VESPERON_BUS_PATH);
}
inline QString interfaceName()
{
    return QStringLiteral(VESPERON_BUS_INTERFACE);
}

inline QString lockedError()
{
    return QStringLiteral(VESPERON_BUS_INTERFACE ".Error.Locked");
}
inline QString unavailableTaskError()
{
    return QStringLiteral(VESPERON_BUS_INTERFACE ".Error.UnavailableTask");
}
inline QString badValueError()
{
    return QStringLiteral(VESPERON_BUS_INTERFACE ".Error.BadValue");
}
inline QString notRunningError()
{
    return QStringLiteral(VESPERON_BUS_INTERFACE ".Error.NotRunning");
}
inline QString refusedError()
{
    return QStringLiteral(VESPERON_BUS_INTERFACE ".Error.Refused");
}

// Whether --status finds a run on, by the state's outside name: counting down, paused, or its
// task under way. A finished run (its sound still playing) is over.
inline bool runIsOn(const QString& state)
{
    return state == QLatin1String("running") || state == QLatin1String("paused")
        || state == QLatin1String("performing");
}

// Exit statuses of the command line.
enum ExitStatus {
    ExitDone = 0,
    // --status: no run is on; --cancel: there was none to stop.
    ExitIdle = 1,
    ExitRefused = 2,
    ExitLocked = 3,
    // No Vesperon runs in this session (or it does not answer, or cannot be reached).
    ExitNoInstance = 4,
    // The session's name belongs to a program of another user: nothing was handed to it.
    ExitForeignOwner = 5,
};

} // namespace control
