// The running Vesperon on its per-user local server, where there is no session bus (Windows):
// the bus interface's requests, handed to the run engine, so that every caller gets the answers
// the window gets.
#pragma once

#include "scheduler/runengine.h"

#include <QJsonObject>
#include <QObject>

#include <functional>

class QLocalServer;
class QLocalSocket;

class PipeService : public QObject {
    Q_OBJECT

public:
    // `showWindow` brings the window to the front.
    PipeService(RunEngine* engine, std::function<void()> showWindow, QObject* parent = nullptr);

    // Starts serving under `name`, which this process has claimed. False when the server could
    // not be set up.
    bool listen(const QString& name);

    // The answer to one request line.
    QJsonObject answer(const QByteArray& line, bool fromOwnUser);

private:
    void serve(QLocalSocket* socket);
    QJsonObject refusal(RunEngine::Refusal refusal) const;
    QJsonObject properties() const;

    RunEngine* engine;
    std::function<void()> showWindow;
    QLocalServer* server = nullptr;
};
