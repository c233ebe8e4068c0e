// The bus's and the pipe's one name for each refusal of the run engine.
#pragma once

#include "control/controlnames.h"
#include "scheduler/runengine.h"

namespace control {

inline QString errorName(RunEngine::Refusal refusal)
{
    switch (refusal) {
    case RunEngine::Refusal::Locked:
        return lockedError();
    case RunEngine::Refusal::TaskNotOffered:
        return unavailableTaskError();
    case RunEngine::Refusal::BadValue:
    case RunEngine::Refusal::TimePassed:
        return badValueError();
    case RunEngine::Refusal::NotActive:
        return notRunningError();
    default:
        return refusedError();
    }
}

} // namespace control
