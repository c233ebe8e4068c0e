// One Vesperon per session: answering the command line without a window.
#include "app/handover.h"

#ifdef VESPERON_CONTROL_BUS
#include "control/controlclient.h"
#include "control/controlnames.h"
#endif

#include <cstdio>

namespace {

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// No exit code from here on means: open the window.
std::optional<int> handOver(const CommandLine& command)
{
#ifdef VESPERON_CONTROL_BUS
    using Action = CommandLine::Action;
    if (command.action == Action::Status)
        return control::requestStatus();
    if (command.action == Action::Cancel)
        return control::requestCancel();
    // Until the window serves the session's name, a run from the command line cannot start.
    if (command.action == Action::Run) {
        print(stderr, QStringLiteral("vesperon: starting a run from the command line is not available in this build\n"));
        return control::ExitRefused;
    }
    return std::nullopt;
    // Two attempts: the Vesperon that owned the name may end between our claim and our call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (control::claimSessionName()) {
        case control::Claim::Owner:
        case control::Claim::NoBus:
            return std::nullopt;
        case control::Claim::Taken:
            break;
        }
        int status = control::ExitDone;
        if (command.action == Action::Run)
            status = control::requestStart(command.run);
        else if (!command.hidden)
            status = control::requestShowWindow();
        if (status != control::ExitNoInstance)
            return status;
    }
    return control::ExitNoInstance;
#else
    // Without a session bus the command line cannot reach another instance.
    if (command.action == CommandLine::Action::Status
        || command.action == CommandLine::Action::Cancel) {
        print(stderr, QStringLiteral("vesperon: --status and --cancel need a session bus\n"));
        return 4;
    }
    return std::nullopt;
#endif
}

} // namespace

std::optional<int> answerWithoutWindow(const CommandLine& command)
{
    switch (command.action) {
    case CommandLine::Action::Help:
        print(stdout, usageText());
        return 0;
    case CommandLine::Action::Version:
        print(stdout, QStringLiteral("vesperon %1\n").arg(QStringLiteral(VESPERON_VERSION)));
        return 0;
    case CommandLine::Action::Invalid:
        print(stderr, QStringLiteral("vesperon: %1\n").arg(command.error));
        if (command.showUsage)
            print(stderr, usageText());
        return 2;
    default:
        return handOver(command);
    }
}
