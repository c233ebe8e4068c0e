// The running Vesperon on the session bus: the object behind the generated adaptor, which
// hands every call to the run engine, so that the bus gets the answers the window gets.
#pragma once

#include "scheduler/runengine.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

#include <functional>

class ControlService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_PROPERTY(QString State READ state)
    Q_PROPERTY(QString Task READ task)
    Q_PROPERTY(QString Event READ event)
    Q_PROPERTY(qlonglong RemainingSeconds READ remainingSeconds)
    Q_PROPERTY(QString Deadline READ deadline)

public:
    // `showWindow` brings the window to the front.
    ControlService(RunEngine* engine, std::function<void()> showWindow, QObject* parent = nullptr);

    // Puts the interface up on `bus`, whose name this process already owns. False when the bus
    // would not take it.
    bool exportOn(QDBusConnection bus);

    QString state() const;
    QString task() const;
    QString event() const;
    qlonglong remainingSeconds() const;
    QString deadline() const;

public slots:
    // The bus's methods, called through the adaptor; refusals answer with named errors.
    void Start(const QStringList& task, const QString& event, const QString& value);
    void Stop();
    void Pause();
    void Resume();
    void ShowWindow();

signals:
    // Relayed by the adaptor as the interface's signals.
    void RunStarted(const QString& task, const QString& event);
    void RunStopped(const QString& why);
    void TaskPerformed(const QString& task);
    void TaskRefused(const QString& task, const QString& message);

private:
    void stateChanged(RunEngine::State next);
    // Answers a refused call with its named error; true when `refusal` is none.
    bool answer(RunEngine::Refusal refusal);
    // Only the session's own user may change anything, whatever the bus lets through.
    bool callerAllowed();
    void announceProperties();

    RunEngine* engine;
    std::function<void()> showWindow;
    QDBusConnection bus;
    QString busPath;
    uint ownUid = 0;
    bool haveOwnUid = false;
    RunEngine::State shownState = RunEngine::State::Idle;
    bool performed = false;
    bool refused = false;
};
