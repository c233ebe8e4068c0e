// The Windows backend: power, session, wake timers, the shell and the policy registry value.
#pragma once

#include "platform/platform.h"

#include <cstdio>

namespace platform::windows {

// The services of a Windows session; created once and kept for the whole process.
Services defaultServices();

// Attaches to the console of the program that started this one, where there is one, and points
// the standard streams that were not redirected at it.
void useParentConsole();
// Writes `text` through the console's wide-character call when `stream` is a console; false
// when it is not one (a file, a pipe).
bool printToConsole(std::FILE* stream, const QString& text);

// The wide command line, split by the system as Qt splits it for QCoreApplication.
QStringList programArguments();

// From the module file name, which works before main().
QString executablePath();
bool isWritablePath(const QString& path);
QString userConfigRoot();
bool isSystemFolder(const QString& path);

// The user's security identifier and the session's number: one instance per user and session.
QString instanceName();
// A named mutex in the session's namespace, held until the process ends.
bool claimInstance(const QString& name);
// Whether the process at the other end of the pipe `handle` runs as this process's user.
bool peerIsOwnUser(qintptr handle);
// Grants the server at the other end of the pipe `handle` the right to take the foreground.
void letPeerTakeForeground(qintptr handle);

// The system's own text for an error code (as GetLastError() gives it), on one line; empty
// when the system has no text for it.
QString systemErrorText(unsigned long code);

} // namespace platform::windows
