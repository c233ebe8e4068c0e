// The command line's side of the per-user local server, where there is no session bus
// (Windows): claiming the instance, and asking the Vesperon that holds it. Needs no application
// object and no display.
#pragma once

#include "scheduler/runrequest.h"

namespace control::pipe {

enum class Claim {
    // This process holds the instance now: it is the session's Vesperon.
    Owner,
    // Another Vesperon holds it.
    Taken,
};
Claim claimInstance();

// As the bus client's: each prints what the user needs to read (the status on standard output,
// a refusal on standard error) and returns the exit status.
int requestStatus();
int requestCancel();
int requestStart(const scheduler::RunRequest& request, bool replace = false);
int requestShowWindow();

} // namespace control::pipe
