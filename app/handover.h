// One Vesperon per user: what the command line asks that needs no window of this process.
#pragma once

#include "app/commandline.h"

#include <optional>

// Answers help, version and mistakes, and hands everything else to the Vesperon already running
// in the session: returns the exit status. Returns nothing when this process is to open the
// window itself; it then owns the session's name (where there is a session bus).
// Called before any application object exists.
std::optional<int> answerWithoutWindow(const CommandLine& command);

// A run handed over by another vesperon waits for the window: nobody need be there for the
// rest of the start. The interface answers from the moment the name is owned; a start-up dialog
// that waits for an answer meanwhile is closed when such a run comes.
bool outsideRunWaiting();

class MainDialog;

// Hands the session's interface to `window`'s engine, when this process owns the session's
// name; the runs that waited start once the event loop runs. The interface lives as long as
// the window.
void serveSession(MainDialog& window);

// Starts the run the command line gave, as the bus's Start does; a refusal is shown in the
// window and said on standard error.
void startCommandLineRun(MainDialog& window, const scheduler::RunRequest& request);
