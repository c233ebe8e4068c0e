// The update checker: asks the update server for the newest version and tells the user.
#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class QBuffer;
class QMessageBox;
class QTcpSocket;
class QTimer;

namespace updatecheck {
class HttpReplyReader;
}

class Update : public QObject {
    Q_OBJECT

public:
    // Named "updater", the name the options dialog looks for among the application's children.
    explicit Update(QObject* parent);
    ~Update() override;

    // The update server of this build: scheme, host and port, without a path.
    static QUrl defaultServerUrl();
    // Replaces the server for every checker created afterwards; for test builds only. An empty
    // address stands for a build without an update server.
    static void setDefaultServerUrl(const QUrl& url);
    // False in a build made without an update server (an empty VESPERON_UPDATE_URL), as a
    // distribution makes it: its updates come with the system, so nothing here ever asks.
    static bool serverBuiltIn();
    // For test builds: every connection must end at an address of this machine, or it is
    // dropped as failed before a byte is sent.
    static void setLoopbackOnly(bool only);

    // Where this checker sends its requests; defaultServerUrl() at construction.
    QUrl serverUrl;
    // How long one exchange may take in all, from the request to the last byte of the reply,
    // before it counts as a failed connection; a server that trickles its answer gets no more.
    int transferTimeoutMs = 30000;
    // Set while a run started by itself ("-auto") is under way: a silent check's boxes then open
    // beside the window instead of holding everything until someone answers them.
    bool unattendedRun = false;

signals:
    // Sent when a check has come to its end, after any message box it showed has closed;
    // not sent for a check skipped by the once-a-day rule or cancelled by a newer one.
    void signalCheckDone();

public slots:
    // Starts a check and returns at once. A check the user did not ask for is skipped when one
    // already completed today, and keeps quiet about failures and about there being no news.
    // A check still waiting for its reply is cancelled by the next one.
    void startCheck(bool userRequested);

private:
    void sendRequest();
    void readReply();
    void connectionClosed();
    void finished(bool failed);
    void cancelPending();
    void showResult(bool error);
    // Shows `box` modally, or, in an unattended run's silent check, on its own; `answered`
    // gets the button either way.
    void present(QMessageBox* box, std::function<void(int)> answered);

    bool userRequested = false;
    QBuffer* replyBuffer = nullptr;
    // The connection of the check in progress: plain or over TLS, after the address's scheme.
    QTcpSocket* httpClient = nullptr;
    std::unique_ptr<updatecheck::HttpReplyReader> reader;
    QTimer* deadline = nullptr;
    // Boxes of this check that are still open on their own.
    int openBoxes = 0;
    // True while showResult() runs, so that a box closed meanwhile does not end the check early.
    bool showing = false;
};
