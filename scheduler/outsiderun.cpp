// A run asked for from outside the window, as the engine runs it.
#include "scheduler/outsiderun.h"

namespace scheduler {

RunEngine::Run engineRun(
    const RunRequest& request, const RunEngine::UsageLevels& shown, const QDateTime& now)
{
    RunEngine::Run run;
    run.task = request.task;
    switch (request.event) {
    case OutsideEvent::In:
        // The full counter shows any length to the second.
        run.event = FullCounter;
        run.seconds = request.seconds;
        break;
    case OutsideEvent::At:
        run.event = TimeOfDay;
        run.timeOfDay = request.time;
        // A date makes it a moment on the wall clock; without one the engine takes the next
        // such time, by the same rule.
        if (request.date.isValid())
            run.deadline = requestDeadline(request, now);
        break;
    case OutsideEvent::WhenIdle:
        run.event = UsageCpuNetwork;
        run.seconds = request.seconds;
        run.usage = shown;
        if (request.cpuPercent || request.netPercent) {
            run.usage.cpuChecked = request.cpuPercent.has_value();
            run.usage.cpuLevel = request.cpuPercent.value_or(shown.cpuLevel);
            run.usage.netChecked = request.netPercent.has_value();
            run.usage.netLevel = request.netPercent.value_or(shown.netLevel);
        } else {
            run.usage.cpuChecked = true;
            run.usage.netChecked = true;
        }
        break;
    case OutsideEvent::WhenExits:
        run.event = ProgramExit;
        run.program.pid = request.pid;
        break;
    case OutsideEvent::WhenExitsName:
        run.event = ProgramExit;
        run.program.name = request.processName;
        break;
    case OutsideEvent::WhenAway:
        run.event = UserAway;
        run.seconds = request.seconds;
        break;
    }
    if (request.task == ExecuteFile) {
        run.details.executeFile = request.file;
        run.details.executeArguments = request.arguments;
        // What the window's Execute File line shows of it, in the form the line is split by.
        run.details.executeLine = request.file;
        if (!request.arguments.isEmpty())
            run.details.executeLine
                += QLatin1Char(' ') + platform::services().shell->parameterText(request.arguments);
    }
    if (request.task == PlayAudioFile)
        run.details.audioFile = request.file;
    return run;
}

QString outsideEventName(int eventMode)
{
    switch (eventMode) {
    case EasyCounter:
    case FullCounter:
        return eventName(OutsideEvent::In);
    case TimeOfDay:
        return eventName(OutsideEvent::At);
    case UsageCpuNetwork:
        return eventName(OutsideEvent::WhenIdle);
    case ProgramExit:
        return eventName(OutsideEvent::WhenExits);
    case UserAway:
        return eventName(OutsideEvent::WhenAway);
    default:
        return QString();
    }
}

QString outsideStateName(RunEngine::State state)
{
    switch (state) {
    case RunEngine::State::Idle:
        return QStringLiteral("idle");
    case RunEngine::State::Running:
        return QStringLiteral("running");
    case RunEngine::State::Paused:
        return QStringLiteral("paused");
    case RunEngine::State::Finished:
        return QStringLiteral("finished");
    case RunEngine::State::Performing:
        return QStringLiteral("performing");
    }
    return QString();
}

} // namespace scheduler
