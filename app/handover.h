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

#include <functional>

class RunEngine;

// Hands the session's interface to `engine`, when this process owns the session's name; the
// runs that waited start once the event loop runs. `showWindow` brings the window to the
// front, `quit` ends the program as the tray's Quit does (the bus's Quit). The interface lives
// as long as the engine.
void serveSession(RunEngine& engine, std::function<void()> showWindow, std::function<void()> quit);

// Starts the run the command line gave (in the place of the one that is on, with `replace`),
// as the bus's Start and Replace do. A refusal is said on standard error; the engine tells
// the other front ends, and the window shows it where a user who was not watching finds it.
// Returns the exit status a second vesperon would give.
int startCommandLineRun(RunEngine& engine, const scheduler::RunRequest& request, bool replace);
