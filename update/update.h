// The update checker: asks the update server for the newest version and tells the user.
#pragma once

#include <QObject>
#include <QUrl>

class QBuffer;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

class Update : public QObject {
    Q_OBJECT

public:
    // Named "updater", the name the options dialog looks for among the application's children.
    explicit Update(QObject* parent);

    // The update server of this build: scheme, host and port, without a path.
    static QUrl defaultServerUrl();
    // Replaces the server for every checker created afterwards; for test builds only. An empty
    // address stands for a build without an update server.
    static void setDefaultServerUrl(const QUrl& url);
    // False in a build made without an update server (an empty VESPERON_UPDATE_URL), as a
    // distribution makes it: its updates come with the system, so nothing here ever asks.
    static bool serverBuiltIn();

    // Where this checker sends its requests; defaultServerUrl() at construction.
    QUrl serverUrl;
    // How long one exchange may take in all, from the request to the last byte of the reply,
    // before it counts as a failed connection; a server that trickles its answer gets no more.
    int transferTimeoutMs = 30000;

signals:
    // Sent when a check has come to its end, after any message box it showed has closed;
    // not sent for a check skipped by the once-a-day rule or cancelled by a newer one.
    void signalCheckDone();

public slots:
    // Starts a check and returns at once. A check the user did not ask for is skipped when one
    // already completed today, and keeps quiet about failures and about there being no news.
    // A check still waiting for its reply is cancelled by the next one.
    void startCheck(bool userRequested);

private slots:
    void readReply();
    void finished();

private:
    void report(bool error);
    void showResult(bool error);
    void cancelPending();

    bool userRequested = false;
    QBuffer* replyBuffer = nullptr;
    QNetworkAccessManager* httpClient = nullptr;
    QNetworkReply* reply = nullptr;
    QTimer* deadline = nullptr;
    bool replyTooLarge = false;
};
