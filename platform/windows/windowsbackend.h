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
// The same: main()'s own arguments are in the local code page and are not read.
QStringList programArguments(int argc, char** argv);

// From the module file name, which works before main().
QString executablePath();
bool isWritablePath(const QString& path);
QString userConfigRoot();
bool isSystemFolder(const QString& path);
// Windows has no owner of a file in this sense: true.
bool isOwnedByUser(const QString& path);
// The user's own temporary folder: Windows has no folder per login.
QString userRuntimeFolder();
// A file open for writing cannot be removed by another process there: nothing to mark, and
// nothing is ever found marked.
void markBeingWritten(int handle);
bool isBeingWritten(const QString& path);
// The system gives large blocks back by itself.
void returnLargeBlocks();
// Any window may stay on top.
StayOnTop stayOnTopSupport();
OperatingSystem operatingSystem();
// A program of the Windows subsystem gets no termination signals: nothing to watch.
void watchTerminationSignals(QObject* context, std::function<void()> ended);
// Windows refuses a cut library itself: true.
bool libraryFileIsWhole(const QString& path);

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

// Nothing to do here: the session bus and its runtime folder are Linux's, a program of the
// Windows subsystem holds no console to free, and the installer chooses the start with the
// session (/AUTOSTART).
void findUserSessionBus();
std::optional<int> startApartFromTerminal(char** argv);
void takeAnswerChannel();
void answerStarter(int status);
std::optional<bool> startsWithSession();
bool setStartsWithSession(bool on);

} // namespace platform::windows
