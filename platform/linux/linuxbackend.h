// The Linux desktop backend: systemd-logind, the RTC wake alarm, the desktop's file handlers,
// the desktop portal's screenshots.
#pragma once

#include "platform/platform.h"

namespace platform::linuxbackend {

// The services of a Linux desktop session; created once and kept for the whole process.
Services defaultServices();

// From the platform plugin in use and, on X11, the window manager's list of what it supports.
StayOnTop stayOnTopSupport();
void keepOutOfTaskbar(QWindow* window);

// Read from /proc/self/exe, which works before main().
QString executablePath();
bool isWritablePath(const QString& path);
QString userConfigRoot();
bool isSystemFolder(const QString& path);
bool isOwnedByUser(const QString& path);
QString userRuntimeFolder();
// An advisory lock on the open file, which ends with the process at the latest.
void markBeingWritten(int handle);
bool isBeingWritten(const QString& path);
void returnLargeBlocks();

// The rest of the free functions of platform.h, in the form this system gives them.
void useParentConsole();
bool printToConsole(std::FILE* stream, const QString& text);
QStringList programArguments(int argc, char** argv);
QString instanceName();
bool claimInstance(const QString& name);
bool peerIsOwnUser(qintptr descriptor);
void letPeerTakeForeground(qintptr descriptor);
OperatingSystem operatingSystem();
// A socket pair that the signal handler writes one byte into, read by the event loop.
void watchTerminationSignals(QObject* context, std::function<void()> ended);
// Every loadable segment inside the file (see elffile.h).
bool libraryFileIsWhole(const QString& path);
// The user's bus socket under /run/user (busprobe.h), the start apart from a terminal
// (terminalapart.h), the session's autostart entry (autostartentry.h).
void findUserSessionBus();
std::optional<int> startApartFromTerminal(char** argv);
void takeAnswerChannel();
void answerStarter(int status);
std::optional<bool> startsWithSession();
bool setStartsWithSession(bool on);

} // namespace platform::linuxbackend
