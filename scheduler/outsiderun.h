// A run asked for from outside the window, as the engine runs it.
#pragma once

#include "scheduler/runengine.h"
#include "scheduler/runrequest.h"

namespace scheduler {

// The engine's run for `request`. The idle event counts the loads the request names, or, when
// it names neither, both at the levels the window shows (`shown`).
RunEngine::Run engineRun(
    const RunRequest& request, const RunEngine::UsageLevels& shown, const QDateTime& now);

// The names the command line and the bus give an engine run's event ("in", "at", "when-idle").
QString outsideEventName(int eventMode);

// The names the command line and the bus give the engine's states ("idle", "running", …).
QString outsideStateName(RunEngine::State state);

} // namespace scheduler
