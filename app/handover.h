// One Vesperon per session: what the command line asks that needs no window of this process.
#pragma once

#include "app/commandline.h"

#include <optional>

// Answers help, version and mistakes, and hands everything else to the Vesperon already running
// in the session: returns the exit status. Returns nothing when this process is to open the
// window itself; it then owns the session's name (where there is a session bus).
// Called before any application object exists.
std::optional<int> answerWithoutWindow(const CommandLine& command);

class MainDialog;

// Puts the session's interface up for `window`, when this process owns the session's name. The
// interface lives as long as the window.
void serveSession(MainDialog& window);

// Starts the run the command line gave, as the bus's Start does; a refusal is shown in the
// window and said on standard error.
void startCommandLineRun(MainDialog& window, const scheduler::RunRequest& request);
