// One Vesperon per session: what the command line asks that needs no window of this process.
#pragma once

#include "app/commandline.h"

#include <optional>

// Answers help, version and mistakes, and hands everything else to the Vesperon already running
// in the session: returns the exit status. Returns nothing when this process is to open the
// window itself; it then owns the session's name (where there is a session bus).
// Called before any application object exists.
std::optional<int> answerWithoutWindow(const CommandLine& command);
