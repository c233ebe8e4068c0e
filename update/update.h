// The update checker: asks the update server for the newest version and reports what it found.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QBuffer;
class QTcpSocket;
class QTimer;

namespace updatecheck {
class HttpReplyReader;
}

// What one check came to; the window tells the user (UpdateBoxes).
struct UpdateFinding {
    enum class Outcome {
        // No connection, no complete reply, or a reply without text.
        NoAnswer,
        // A reply without a version that can be compared.
        NoVersion,
        // The newest version is this one or older.
        Current,
        Newer,
    };
    Outcome outcome = Outcome::NoAnswer;
    // The user asked for this check: failures and "nothing new" are told too.
    bool userRequested = false;
    // The check belongs to a run started by itself ("-auto") and nobody asked for it: its
    // messages must not wait for an answer.
    bool onItsOwn = false;
    // The server's version has not the form of one; told even when nobody asked.
    bool malformedVersion = false;
    // The server's texts as it sent them; the window cuts them for showing.
    QString version;
    QString changes;
    QString previous;
    // Where the new version can be downloaded; empty unless it is an address fit for that.
    QString downloadAddress;
};
Q_DECLARE_METATYPE(UpdateFinding)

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
    // Set while a run started by itself ("-auto") is under way: a silent check's findings are
    // then reported as on their own, and its day is noted before anybody has seen them.
    bool unattendedRun = false;

signals:
    // Sent when a check has come to its end; not sent for a check skipped by the once-a-day rule
    // or cancelled by a newer one. A receiver may show modal boxes: the day of a check that is
    // not on its own is noted only once they are closed.
    void found(const UpdateFinding& finding);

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
    void report(bool error);

    bool userRequested = false;
    QBuffer* replyBuffer = nullptr;
    // The connection of the check in progress: plain or over TLS, after the address's scheme.
    QTcpSocket* httpClient = nullptr;
    std::unique_ptr<updatecheck::HttpReplyReader> reader;
    QTimer* deadline = nullptr;
};
