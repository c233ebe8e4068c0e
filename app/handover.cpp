// One Vesperon per user: answering the command line without a window.
#include "app/handover.h"

#include "app/instancelock.h"
#include "platform/platform.h"
#include "releasenames.h"
#include "scheduler/outsiderun.h"
#include "scheduler/runengine.h"

#ifdef VESPERON_CONTROL_BUS
#include "control/controlclient.h"
#include "control/controlnames.h"
#include "control/controlservice.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#elif defined(VESPERON_CONTROL_PIPE)
#include "control/controlnames.h"
#include "control/pipeclient.h"
#include "control/pipeprotocol.h"
#include "control/pipeservice.h"
#endif

#include <cstdio>
#include <memory>

namespace {

void print(std::FILE* stream, const QString& text)
{
    platform::printText(stream, text);
}

#ifndef VESPERON_CONTROL_PIPE
// Held from the moment this process is the user's Vesperon until it ends. (The instance's
// local server keeps to one per user and session where that is the way.)
std::unique_ptr<InstanceLock> instanceLock;

// The user's one Vesperon, whatever the buses: nothing when this process may open its window,
// else the exit status. `onBus`: this process owns the session's name, so the other Vesperon
// is one that this session's bus does not reach.
std::optional<int> holdInstanceLock(bool onBus)
{
    instanceLock = std::make_unique<InstanceLock>();
    switch (instanceLock->tryHold()) {
    case InstanceLock::Result::Held:
        return std::nullopt;
    case InstanceLock::Result::Unavailable:
        // Better a second Vesperon than none.
        print(stderr,
            QStringLiteral("vesperon: %1 cannot be written, so nothing keeps a second Vesperon "
                           "from running beside this one\n")
                .arg(instanceLock->path()));
        return std::nullopt;
    case InstanceLock::Result::Taken:
        break;
    }
    const qint64 holder = instanceLock->holder();
    print(stderr,
        QStringLiteral("vesperon: a Vesperon already runs for this user%1, %2; nothing was "
                       "started\n")
            .arg(holder > 0 ? QStringLiteral(" (process %1)").arg(holder) : QString(),
                onBus ? QStringLiteral("where this session's bus does not reach it (in another "
                                       "session, or without a session bus)")
                      : QStringLiteral("and without a session bus nothing can be handed to it")));
    return 4;
}
#endif

#ifdef VESPERON_CONTROL_BUS
// The session's interface, from the moment this process owns the name until the window takes
// it over (serveSession).
ControlService* sessionService = nullptr;

// What a run from outside does while the start waits for somebody: the first-start dialog or a
// box is closed without an answer, and the start goes on as an unattended one.
void closeStartUpDialogs()
{
    for (int nested = 0; nested < 4; ++nested) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->done(QDialog::Rejected);
    }
}

// Puts the interface up and then asks for the name, so that whoever finds the name finds the
// interface answering: before the window, and while a start-up dialog waits.
control::Claim claim()
{
    auto service = std::make_unique<ControlService>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && !service->exportOn(bus))
        print(stderr,
            QStringLiteral("vesperon: the session bus did not take the control interface\n"));
    const control::Claim claimed = control::claimSessionName();
    if (claimed != control::Claim::Owner)
        return claimed;
    sessionService = service.release();
    QObject::connect(sessionService, &ControlService::runWaiting, closeStartUpDialogs);
    sessionService->setShowStarting([] {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            shown->raise();
            shown->activateWindow();
        }
    });
    return claimed;
}
#elif defined(VESPERON_CONTROL_PIPE)
// Set once this process holds the instance.
bool ownsSessionName = false;
#endif

// No exit code from here on means: open the window.
std::optional<int> handOver(const CommandLine& command)
{
#ifdef VESPERON_CONTROL_BUS
    using Action = CommandLine::Action;
    if (command.action == Action::Status)
        return control::requestStatus();
    if (command.action == Action::Cancel)
        return control::requestCancel();
    switch (claim()) {
    case control::Claim::Owner:
        return holdInstanceLock(true);
    case control::Claim::NoBus:
        return holdInstanceLock(false);
    case control::Claim::Taken:
        break;
    }
    int status = control::ExitDone;
    if (command.action == Action::Run)
        status = control::requestStart(command.run, command.replace);
    else if (!command.hidden)
        status = control::requestShowWindow();
    // The Vesperon that owned the name may have ended between our claim and our call: then
    // this one is the session's.
    if (status == control::ExitNoInstance && claim() == control::Claim::Owner)
        return holdInstanceLock(true);
    return status;
#elif defined(VESPERON_CONTROL_PIPE)
    // The same hand-over as over the bus, through the instance's local server.
    using Action = CommandLine::Action;
    namespace pipe = control::pipe;
    if (command.action == Action::Status)
        return pipe::requestStatus();
    if (command.action == Action::Cancel)
        return pipe::requestCancel();
    if (pipe::claimInstance() == pipe::Claim::Owner) {
        ownsSessionName = true;
        return std::nullopt;
    }
    const int status = command.action == Action::Run
        ? pipe::requestStart(command.run, command.replace)
        : command.hidden ? int(control::ExitDone)
                         : pipe::requestShowWindow();
    // The Vesperon that held the instance may have ended meanwhile: then this one is it.
    if (status == control::ExitNoInstance && pipe::claimInstance() == pipe::Claim::Owner) {
        ownsSessionName = true;
        return std::nullopt;
    }
    return status;
#else
    // Without a session bus the command line cannot reach another instance.
    if (command.action == CommandLine::Action::Status
        || command.action == CommandLine::Action::Cancel) {
        print(stderr, QStringLiteral("vesperon: --status and --cancel need a session bus\n"));
        return 4;
    }
    return holdInstanceLock(false);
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
        // One line of what is wrong and where the rest is told; a page of usage would bury it.
        print(stderr, QStringLiteral("vesperon: %1\nsee vesperon --help\n").arg(command.error));
        return 2;
    default:
        return handOver(command);
    }
}

bool outsideRunWaiting()
{
#ifdef VESPERON_CONTROL_BUS
    return sessionService && sessionService->startsWaiting();
#else
    return false;
#endif
}

void serveSession(RunEngine& engine, std::function<void()> showWindow, std::function<void()> quit)
{
#ifdef VESPERON_CONTROL_BUS
    if (!sessionService)
        return;
    sessionService->setParent(&engine);
    sessionService->attach(&engine, std::move(showWindow));
    sessionService->setQuit(std::move(quit));
    sessionService = nullptr;
#elif defined(VESPERON_CONTROL_PIPE)
    if (!ownsSessionName)
        return;
    (void)quit;
    auto* service = new PipeService(&engine, std::move(showWindow), &engine);
    if (!service->listen(control::pipe::serverName()))
        print(stderr, QStringLiteral("vesperon: the control server could not be set up\n"));
#else
    (void)engine;
    (void)showWindow;
    (void)quit;
#endif
}

int startCommandLineRun(RunEngine& engine, const scheduler::RunRequest& request, bool replace)
{
    const RunEngine::Run run
        = scheduler::engineRun(request, engine.usageLevels(), platform::services().clock->now());
    const RunEngine::Refusal refusal = replace ? engine.replace(run, RunEngine::Caller::CommandLine)
                                               : engine.start(run, RunEngine::Caller::CommandLine);
    if (refusal == RunEngine::Refusal::None) {
        // Started before the system's answers for it were in: a no among them is told here as
        // a refusal at once would be. Listened to only while this run is on.
        auto* watch = new QObject(&engine);
        QObject::connect(&engine, &RunEngine::startRefused, watch, [](int, const QString& text) {
            print(stderr, QStringLiteral("vesperon: %1\n").arg(text));
        });
        QObject::connect(&engine, &RunEngine::stateChanged, watch, [watch](RunEngine::State state) {
            if (state != RunEngine::State::Running && state != RunEngine::State::Paused)
                watch->deleteLater();
        });
        return 0;
    }
    // The other front ends heard it from the engine; the caller's terminal hears it here.
    print(stderr, QStringLiteral("vesperon: %1\n").arg(engine.lastRefusalText()));
    // The statuses of a hand-over's refusal.
    return refusal == RunEngine::Refusal::Locked ? 3 : 2;
}
