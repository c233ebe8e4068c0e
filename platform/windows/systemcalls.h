// The Windows calls whose effects reach past the process (ending the session, sleeping, keeping
// the machine awake) and the power capabilities they depend on, behind one table, so that a
// test can record what the backend asks without the machine acting on it.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
// windows.h declares the types powrprof.h uses, so it comes first, on its own.
#include <windows.h>

#include <powrprof.h>

namespace platform::windows {

struct SystemCalls {
    BOOL(WINAPI* exitWindowsEx)(UINT flags, DWORD reason);
    BOOLEAN(WINAPI* setSuspendState)(BOOLEAN hibernate, BOOLEAN force, BOOLEAN noWakeEvents);
    BOOLEAN(WINAPI* getPwrCapabilities)(PSYSTEM_POWER_CAPABILITIES capabilities);
    EXECUTION_STATE(WINAPI* setThreadExecutionState)(EXECUTION_STATE state);
};

// The table the backend calls through; the system's own functions unless a test replaced them.
SystemCalls& systemCalls();

// Enables the shutdown privilege in the process token, which ending the session for all users
// (restart, shut down) and sleeping need. Returns ERROR_SUCCESS or the system's error code
// (ERROR_NOT_ALL_ASSIGNED when the token does not hold the privilege at all).
DWORD enableShutdownPrivilege();

} // namespace platform::windows
