// The command line's side of the session bus: owning the session's name, and asking the
// Vesperon that owns it. Needs no application object and no display.
#pragma once

#include "scheduler/runrequest.h"

namespace control {

enum class Claim {
    // This process owns the name now: it is the session's Vesperon.
    Owner,
    // Another Vesperon owns it.
    Taken,
    // There is no session bus to ask; nothing can be handed over.
    NoBus,
};
Claim claimSessionName();

// Each prints what the user needs to read (the status on standard output, a refusal on
// standard error) and returns the exit status.
int requestStatus();
int requestCancel();
// `replace`: the run takes the place of the one that is on (the bus's Replace).
int requestStart(const scheduler::RunRequest& request, bool replace = false);
int requestShowWindow();

} // namespace control
