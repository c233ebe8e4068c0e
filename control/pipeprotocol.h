// The requests of the session bus's interface, as one line of JSON each way over the per-user
// local server of a platform without a session bus (Windows).
//
//   request  {"method": "Start", "task": ["shutdown"], "event": "in", "value": "30m"}
//            {"method": "Stop"} {"method": "Pause"} {"method": "Resume"} {"method": "ShowWindow"}
//            {"method": "GetAll"}
//   answer   {} when done; {"error": NAME, "message": TEXT} when refused, NAME being one of the
//            bus's error names (controlnames.h); GetAll answers the bus's properties by name.
#pragma once

#include <QString>

namespace control::pipe {

// The local server's name: one per user and session.
QString serverName();

// At most this much of one line is read; a longer one is refused.
constexpr qint64 kLineLimit = 64 * 1024;

inline QString accessDeniedError()
{
    return QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
}
inline QString unknownMethodError()
{
    return QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
}

} // namespace control::pipe
