// The running Vesperon on the session bus: one object that reads every message sent to it and
// hands the calls to the run engine, so that the bus gets the answers the window gets.
#pragma once

#include "scheduler/runengine.h"
#include "scheduler/runrequest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimer>

#include <functional>

// It answers every message itself, rather than through a generated adaptor, for two reasons: the
// bus library answers an adaptor's property reads without telling it who asks, so another user's
// reads could not be refused as its calls are; and it can answer from the moment the name is
// owned, before the window and its engine exist, when the start may still wait for a first-start
// dialog or a box.
class ControlService : public QDBusVirtualObject {
    Q_OBJECT

public:
    // Serves without an engine: a Start waits for attach() (runWaiting() tells), and the state
    // reads as idle.
    explicit ControlService(QObject* parent = nullptr);
    // Serves `engine` from the start; `showWindow` brings the window to the front.
    ControlService(RunEngine* engine, std::function<void()> showWindow, QObject* parent = nullptr);
    ~ControlService() override;

    // Puts the object up on `bus`; done before the name is asked for, so that whoever finds the
    // name finds the interface too. False when the bus would not take it.
    bool exportOn(QDBusConnection bus);

    // From now on the calls go to `engine`. The starts that waited are carried out in their
    // order, and answered, once the event loop runs: after a run the program started itself.
    void attach(RunEngine* engine, std::function<void()> showWindow);
    // What ShowWindow brings to the front before attach() (a first-start dialog, a box).
    void setShowStarting(std::function<void()> show);
    // What Quit does once the run is stopped: end the program as the tray's Quit does, with no
    // question asked. Refused (as Stop is while the window is locked) before it is set.
    void setQuit(std::function<void()> quit);
    // A Start waits for the engine.
    bool startsWaiting() const { return !waiting.isEmpty(); }

    // The properties, as the bus reads them.
    QString state() const;
    QString task() const;
    QString event() const;
    qlonglong remainingSeconds() const;
    QString deadline() const;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // How long a Start waits for the engine at most: a client gives up after ten seconds, and
    // must hear before that whether its run was taken.
    static constexpr int kLongestWaitMs = 8000;

signals:
    // The first Start that has to wait for the engine: whatever holds the start up (a dialog
    // waiting for an answer) need not wait for anybody now.
    void runWaiting();

private:
    struct WaitingStart {
        QDBusMessage call;
        QDBusConnection connection;
        scheduler::RunRequest request;
        bool replace = false;
    };

    // Only the user who runs this Vesperon may read or change anything, whatever the bus lets
    // through.
    bool callerAllowed(const QDBusMessage& call, const QDBusConnection& connection);
    // The answer to a call of the interface's own methods; an invalid message when the answer
    // comes later.
    QDBusMessage methodReply(const QDBusMessage& call, const QDBusConnection& connection);
    QDBusMessage propertiesReply(const QDBusMessage& call) const;
    // Start, or with `replace` Replace.
    QDBusMessage start(const QDBusMessage& call, const QDBusConnection& connection, bool replace);
    // StartPreset(name): the preset's run, by the same grammar and path as Start.
    QDBusMessage startPreset(const QDBusMessage& call, const QDBusConnection& connection);
    QDBusMessage startArguments(const QDBusMessage& call, const QDBusConnection& connection,
        const scheduler::BusRunArguments& arguments, bool replace);
    QDBusMessage startOnEngine(
        const QDBusMessage& call, const scheduler::RunRequest& request, bool replace);
    QDBusMessage stop(const QDBusMessage& call);
    QDBusMessage quit(const QDBusMessage& call);
    // The named error for a refused call, or the plain reply when `refusal` is none.
    QDBusMessage answer(const QDBusMessage& call, RunEngine::Refusal refusal) const;
    QVariant property(const QString& name) const;
    void startWaiting();
    // Answers the starts that still wait with `error`, and forgets them.
    void refuseWaiting(const QString& error, const QString& text);
    void stateChanged(RunEngine::State next);
    void announceProperties();
    void sendSignal(const QString& name, const QVariantList& arguments);

    RunEngine* engine = nullptr;
    std::function<void()> showWindow;
    std::function<void()> showStarting;
    std::function<void()> quitProgram;
    QDBusConnection bus;
    QString busPath;
    uint ownUid = 0;
    bool haveOwnUid = false;
    // The users of the callers seen, by their unique names (which the bus never gives again).
    QHash<QString, uint> callerUids;
    QList<WaitingStart> waiting;
    QTimer waitLimit;
    RunEngine::State shownState = RunEngine::State::Idle;
    bool performed = false;
    bool refused = false;
};
