// The update checker against a server of the test's own on the loopback address: the request,
// the replies and their message boxes, the once-a-day rule, failures and the download address.
#include "settings/settingsstore.h"
#include "app/startup.h"
#include "dialogs/dialogoptions.h"
#include "dialogs/startdialog.h"
#include "platform/fake/fakeplatform.h"
#include "ui_dialogoptions.h"
#include "ui_startdialog.h"
#include "ui/updateboxes.h"
#include "update/languageid.h"
#include "update/update.h"
#include "update/updaterules.h"
#include "releasenames.h"
#include "tests/support/updateserver.h"

#include <QApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QScrollArea>
#include <QNetworkReply>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSplashScreen>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using platform::fake::FakePlatform;

namespace {

// This build's version as the update server names it, and the next one; the number the check
// sends for it is its digits.
const QByteArray kSameVersion = VESPERON_VERSION ".0";
const QByteArray kNewerVersion = VESPERON_VERSION ".1";

// How the server answers one request.
struct Answer {
    // Raw: `body` is the whole response, sent as it stands. The endless kinds send as fast as
    // the client takes it, for as long as the client keeps the connection.
    enum Kind {
        Reply,
        Hang,
        Close,
        Trickle,
        Raw,
        // Order matters from here on: answer() hands each kind from this one upwards to endless(),
        // so a kind with an end of its own belongs above this line.
        EndlessChunks,
        HugeLength,
        EndlessHeaderLine,
        EndlessHeaderLines
    };
    Kind kind = Reply;
    int status = 200;
    QByteArray body;
};

// The status stays 0 because answer() never reads it for Raw; the status line is part of the given
// bytes.
Answer raw(const QByteArray& response)
{
    return Answer { Answer::Raw, 0, response };
}

Answer replyWith(const QByteArray& body, int status = 200)
{
    return Answer { Answer::Reply, status, body };
}

// An HTTP server on 127.0.0.1 that records each request and answers from a script.
class FakeUpdateServer : public QObject {
public:
    // Takes ownership of a given listener by making it a child, so a caller may pass a QSslServer
    // made with new and forget it. Without one it makes a plain QTcpServer. The rest of the class
    // sees only the QTcpServer interface, so http and https share one script.
    explicit FakeUpdateServer(QTcpServer* listener = nullptr)
        : server(listener ? listener : new QTcpServer(this))
    {
        server->setParent(this);
        // This signal comes once a connection lies in the pending queue, which for a QSslServer is
        // after the handshake; newConnection may come earlier, with nothing to fetch yet. The loop
        // drains the queue, since several connections may be waiting.
        connect(server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server->nextPendingConnection())
                serve(socket);
        });
        // Port 0 lets the system pick a free port, so several servers can live side by side, as in
        // redirectIsNotFollowed(). url() reads the chosen port back.
        QVERIFY(server->listen(QHostAddress::LocalHost, 0));
    }

    QUrl url(const QString& scheme = "http") const
    {
        return QUrl(QString("%1://127.0.0.1:%2").arg(scheme).arg(server->serverPort()));
    }

    QList<Answer> answers; // taken in order; `fallback` once they run out
    Answer fallback = replyWith("version|" + kSameVersion + "#\n");
    QList<QByteArray> requests; // request line and headers of each request
    qint64 bytesSent = 0; // what the kernel took from the server, all connections together
    int closedByClient = 0; // connections the client ended before the server did

private:
    void serve(QTcpSocket* socket)
    {
        // The buffer lives on the heap because the readyRead lambda goes on using it after serve()
        // has returned; it goes when the socket is destroyed.
        auto* received = new QByteArray;
        connect(socket, &QObject::destroyed, this, [received] { delete received; });
        connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 n) { bytesSent += n; });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (!socket->property("closing").toBool())
                ++closedByClient;
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
            received->append(socket->readAll());
            // TCP may deliver a request in pieces, so nothing happens until the blank line after
            // the headers has arrived. The checker's POST has an empty body, so that blank line is
            // also the end of the request.
            const qsizetype end = received->indexOf("\r\n\r\n");
            if (end < 0 || received->isEmpty())
                return;
            // Recorded before answering, so that a request which gets no answer is counted as
            // well. The buffer is then emptied, so a further request on the same connection starts
            // afresh.
            requests.append(received->left(end));
            received->clear();
            answer(socket, answers.isEmpty() ? fallback : answers.takeFirst());
        });
    }

    static void answer(QTcpSocket* socket, const Answer& answer)
    {
        if (answer.kind == Answer::Hang)
            return;
        // disconnectFromHost() first sends what is still queued, so the whole response leaves
        // before the connection closes. A reply without a length needs this close, as it is the
        // only sign of its end.
        if (answer.kind == Answer::Raw) {
            socket->setProperty("closing", true);
            socket->write(answer.body);
            socket->disconnectFromHost();
            return;
        }
        if (answer.kind >= Answer::EndlessChunks) {
            endless(socket, answer.kind);
            return;
        }
        if (answer.kind == Answer::Trickle) {
            // Headers at once, then a byte every 50 ms: never idle, never done.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
            // The timer is a child of the socket and stops with it. At 20 bytes a second the
            // promised 100000 bytes would take 5000 seconds, and since the line is never quiet for
            // long, only a limit on the whole transfer can end it in time.
            auto* drip = new QTimer(socket);
            QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write("#"); });
            drip->start(50);
            return;
        }
        if (answer.kind == Answer::Close) {
            // Promises 500 bytes, sends the 11 of "version|1.2" and hangs up, so the client holds
            // the start of a plausible record from a reply that never became complete.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\nversion|1.2");
            socket->disconnectFromHost();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
        head += answer.status == 200 ? "Content-Type: text/plain\r\n"
                                     : "Content-Type: text/html\r\n";
        // The length is that of the body given, so an empty body becomes a complete reply of
        // length 0 and not a broken one.
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head + answer.body);
        socket->disconnectFromHost();
    }

    // Keeps a quarter of a megabyte queued: the server sends as fast as the client reads.
    static void endless(QTcpSocket* socket, Answer::Kind kind)
    {
        // Each kind gets an opening that a client accepts and a piece that can be repeated for
        // ever without breaking the syntax. The client therefore has to stop because of its own
        // bounds, not because of a parse error.
        QByteArray head = "HTTP/1.1 200 OK\r\n";
        QByteArray more;
        switch (kind) {
        case Answer::EndlessChunks:
            head += "Transfer-Encoding: chunked\r\n\r\n";
            // Chunk sizes are written in hexadecimal, so "1000" must match the 0x1000 (4096) bytes
            // that follow. Change both together, or the stream becomes malformed.
            more = "1000\r\n" + QByteArray(0x1000, 'x') + "\r\n";
            break;
        case Answer::HugeLength:
            head += "Content-Length: 10000000000\r\n\r\n";
            more = QByteArray(0x1000, 'x');
            break;
        // The piece holds no line end, so this single header line never finishes and the client
        // never gets to a body.
        case Answer::EndlessHeaderLine:
            head += "X-Long: ";
            more = QByteArray(0x1000, 'a');
            break;
        default:
            // Eight bytes times 512 gives 4096, the same piece size as above. Each line is a
            // complete header, but the blank line that would end the headers never comes.
            more = QByteArray("X-A: b\r\n").repeated(512);
            break;
        }
        socket->write(head);
        // Tops the queue up to 256 KiB, about 64 pieces, and stops there. The cap also keeps the
        // server's own memory small, which counts: boundedInTruth() measures this process, and the
        // server runs in it beside the client.
        const auto pump = [socket, more] {
            while (socket->state() == QAbstractSocket::ConnectedState
                && socket->bytesToWrite() < 256 * 1024)
                socket->write(more);
        };
        // Each time the kernel takes some bytes the queue is refilled. The call below is needed to
        // start the cycle.
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        pump();
    }

    QTcpServer* server;
};

// The process's resident memory in KiB: now, or at its peak since resetPeakMemory().
qint64 memoryKiB(const char* field)
{
    // A line such as "VmRSS:     51200 kB" gives 51200: the field name is cut off, the blanks
    // trimmed and the first word read. The caller passes the name with its colon. Without the file
    // or the field the result is -1.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Writing 5 to this Linux file sets the peak, VmHWM, back to the present resident size. Without it
// the peak would include whatever earlier tests had used. False means that the file could not be
// opened or written.
bool resetPeakMemory()
{
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// What one message box showed.
struct Shown {
    // The texts are copied while the box is still open, because the tests read them after check()
    // has returned and the box is closed.
    QString title;
    QString text;
    QString informative;
    QMessageBox* box;
};

// Closes every message box as it comes up, answering the offer of a download with `answer`.
class BoxCloser : public QObject {
public:
    // A message box blocks its caller in an event loop of its own, so a timer that also runs in
    // that loop has to close it. Create the closer before the check starts; otherwise a box would
    // stay open with nobody to click.
    explicit BoxCloser(QMessageBox::StandardButton answer = QMessageBox::No)
        : answer(answer)
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            // The cast gives null for a modal window of another class, and then this tick does
            // nothing. The next one comes 10 ms later.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            shown.append(Shown { box->windowTitle(), box->text(), box->informativeText(), box });
            if (inspect)
                inspect(box);
            // Boxes that only inform lack the Yes and No of the offer, so they are closed by Ok.
            // One closer can thus handle a warning followed by an offer in the same check.
            QAbstractButton* button = box->button(this->answer);
            if (button == nullptr)
                button = box->button(QMessageBox::Ok);
            QVERIFY(button != nullptr);
            // The click hides the box before it returns, so the next tick does not record the same
            // box a second time.
            button->click();
        });
        timer.start(10);
    }

    // In the order of appearance and with repeats, so comparing with a list also checks how many
    // boxes came up.
    QStringList titles() const
    {
        QStringList list;
        for (const Shown& s : shown)
            list << s.title;
        return list;
    }

    QMessageBox::StandardButton answer;
    // Runs while the box is still on the screen, before the click. A failed check inside it leaves
    // only this function, not the test, which is why the tests set a flag as its last step and
    // verify that flag afterwards.
    std::function<void(QMessageBox*)> inspect;
    QList<Shown> shown;

private:
    QTimer timer;
};

const QDate kToday(2026, 3, 14);

// A settings store in a temporary folder, the fake backend with a known day, a server and a
// checker pointed at it.
struct Fixture {
    explicit Fixture(const QString& lastCheck = "01.01.2009")
    {
        QSettings file(dir.path() + "/Vesperon.ini", QSettings::IniFormat);
        file.setValue("Settings/first_start", false);
        file.setValue("Settings/last_update_check", lastCheck);
        file.sync();
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
        fake.clock.wall = QDateTime(kToday, QTime(9, 30));
        updater = std::make_unique<Update>(qApp);
        updater->serverUrl = server.url();
        boxes = std::make_unique<UpdateBoxes>(updater.get());
    }
    ~Fixture()
    {
        boxes.reset();
        updater.reset();
        delete globalSettings;
        globalSettings = nullptr;
    }

    // Starts a check and waits until it has come to its end.
    bool check(bool userRequested)
    {
        QSignalSpy done(boxes.get(), &UpdateBoxes::signalCheckDone);
        updater->startCheck(userRequested);
        return done.wait(10000);
    }
    QString lastCheck() const { return globalSettings->getString("last_update_check"); }
    bool requestPending() const { return !updater->findChildren<QNetworkReply*>().isEmpty(); }

    QTemporaryDir dir;
    FakePlatform fake;
    FakeUpdateServer server;
    std::unique_ptr<Update> updater;
    std::unique_ptr<UpdateBoxes> boxes;
};

// kToday in the format of the settings file: a check that got a usable version leaves this date,
// while one that failed leaves the fixture's default, kUnchanged.
const QString kStored = "14.03.2026";
const QString kUnchanged = "01.01.2009";

QString connectionErrorText()
{
    return "Could not connect to server!\nPlease check your internet/firewall settings or look "
           "for yourself at: " VESPERON_HOMEPAGE_URL " for an update.";
}

} // namespace

class TestUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(Update::defaultServerUrl(), QUrl(VESPERON_UPDATE_URL));
        useStandInUpdateServer();
    }

    void foundByItsNameAmongTheApplicationsChildren()
    {
        Update updater(qApp);
        QCOMPARE(updater.objectName(), QString("updater"));
        QCOMPARE(qApp->findChild<Update*>("updater", Qt::FindDirectChildrenOnly), &updater);
    }

    void requestLineQueryAndHeaders()
    {
        Fixture f;
        BoxCloser closer;
        QVERIFY(f.check(true));
        QCOMPARE(f.server.requests.size(), 1);
        const QList<QByteArray> lines = f.server.requests.first().split('\n');
        const QByteArray lang
            = QByteArray::number(updatecheck::windowsLanguageId(QLocale::system()));
        QCOMPARE(lines.first().trimmed(),
            "POST /latest.php?id=vesperon&version=" + QByteArray(kSameVersion).replace(".", "")
                + "&lang=" + lang + " HTTP/1.1");
        QStringList headers;
        for (const QByteArray& line : lines.mid(1))
            headers << QString::fromLatin1(line.trimmed()).toLower();
        QVERIFY2(headers.contains("connection: keep-alive"), qPrintable(headers.join('|')));
        QVERIFY2(headers.contains("content-length: 0"), qPrintable(headers.join('|')));
        QVERIFY(headers.contains("host: 127.0.0.1:" + QString::number(f.server.url().port())));
    }

    // The checker alone reports what it found and opens no window: telling the user is the
    // window's part.
    void findingsWithoutAWindow_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("malformed");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("stored");
        using O = UpdateFinding::Outcome;
        QTest::newRow("newer with its address")
            << QByteArray("version|1.2.0.1#\nchanges|Faster#\nurl|https://dl.example/v#\n") << 200
            << int(O::Newer) << false << QString("https://dl.example/v") << kStored;
        QTest::newRow("newer, address no download")
            << QByteArray("version|1.2.0.1#\nurl|file:///etc/passwd#\n") << 200 << int(O::Newer)
            << false << QString() << kStored;
        QTest::newRow("same") << QByteArray("version|1.2.0.0#\n") << 200 << int(O::Current) << false
                              << QString() << kStored;
        QTest::newRow("2.0: malformed, still compared")
            << QByteArray("version|2.0#\n") << 200 << int(O::Current) << true << QString()
            << kStored;
        QTest::newRow("no version") << QByteArray("version#\n") << 200 << int(O::NoVersion) << false
                                    << QString() << kUnchanged;
        QTest::newRow("error page: no version, none of the right length")
            << QByteArray("<html></html>") << 404 << int(O::NoVersion) << true << QString()
            << kUnchanged;
        QTest::newRow("empty reply")
            << QByteArray() << 200 << int(O::NoAnswer) << false << QString() << kUnchanged;
    }
    void findingsWithoutAWindow()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, outcome);
        QFETCH(bool, malformed);
        QFETCH(QString, address);
        QFETCH(QString, stored);
        Fixture f;
        f.boxes.reset();
        f.server.fallback = replyWith(body, status);
        QSignalSpy found(f.updater.get(), &Update::found);
        f.updater->startCheck(true);
        QVERIFY(found.wait(10000));
        QCOMPARE(found.size(), 1);
        const auto finding = found.first().first().value<UpdateFinding>();
        QCOMPARE(int(finding.outcome), outcome);
        QCOMPARE(finding.malformedVersion, malformed);
        QCOMPARE(finding.downloadAddress, address);
        QVERIFY(finding.userRequested);
        QVERIFY(!finding.onItsOwn);
        QCOMPARE(f.lastCheck(), stored);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("userRequested");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("stored");

        const QByteArray newer
            = "version|" + kNewerVersion + "#\nchanges|Faster#\nprevious|Smaller#\n";
        QTest::newRow("newer, asked")
            << newer << 200 << true << QStringList { "Good News!" } << kStored;
        QTest::newRow("newer, silent")
            << newer << 200 << false << QStringList { "Good News!" } << kStored;
        QTest::newRow("same, asked") << QByteArray("version|" + kSameVersion + "#\n") << 200 << true
                                     << QStringList { "Update-Check" } << kStored;
        QTest::newRow("same, silent") << QByteArray("version|" + kSameVersion + "#\n") << 200
                                      << false << QStringList {} << kStored;
        QTest::newRow("1.10.0.0: warning, then newer")
            << QByteArray("version|1.10.0.0#\n") << 200 << false
            << QStringList { "Software-Update", "Good News!" } << kStored;
        QTest::newRow("2.0: warning, counts as 20, asked")
            << QByteArray("version|2.0#\n") << 200 << true
            << QStringList { "Software-Update", "Update-Check" } << kStored;
        QTest::newRow("2.0: warning, counts as 20, silent")
            << QByteArray("version|2.0#\n") << 200 << false << QStringList { "Software-Update" }
            << kStored;
        QTest::newRow("last record without end")
            << QByteArray("changes|x#\nversion|" + kNewerVersion) << 200 << false
            << QStringList { "Good News!" } << kStored;
        // "version" is its own value: seven letters, no number; asked, the check still answers.
        QTest::newRow("record without bar is its own value")
            << QByteArray("version#\n") << 200 << true << QStringList { "Software-Update" }
            << kUnchanged;
        QTest::newRow("record without bar, silent")
            << QByteArray("version#\n") << 200 << false << QStringList {} << kUnchanged;
        QTest::newRow("nul ends the reply")
            << "version|" + kSameVersion + QByteArray("#\n\0version|9.9.9.9#\n", 20) << 200 << true
            << QStringList { "Update-Check" } << kStored;
        QTest::newRow("error page, asked")
            << QByteArray("<html><body><h1>Not Found</h1></body></html>") << 404 << true
            << QStringList { "Software-Update" } << kUnchanged;
        QTest::newRow("error page, silent")
            << QByteArray("<html><body><h1>Server Error</h1></body></html>") << 500 << false
            << QStringList { "Software-Update" } << kUnchanged;
        // Asked, an empty answer still gets one: the failed connection's.
        QTest::newRow("empty reply, asked")
            << QByteArray() << 200 << true << QStringList { "Software-Update" } << kUnchanged;
        QTest::newRow("empty reply, silent")
            << QByteArray() << 200 << false << QStringList {} << kUnchanged;
        QTest::newRow("version not a number, asked")
            << QByteArray("version|1.2.0.x#\n") << 200 << true << QStringList { "Software-Update" }
            << kUnchanged;
        QTest::newRow("version not a number, silent")
            << QByteArray("version|1.2.0.x#\n") << 200 << false << QStringList {} << kUnchanged;
        QTest::newRow("short version, not a number, asked: one warning")
            << QByteArray("version|x#\n") << 200 << true << QStringList { "Software-Update" }
            << kUnchanged;
    }
    void replies()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, userRequested);
        QFETCH(QStringList, boxes);
        QFETCH(QString, stored);

        Fixture f;
        f.server.fallback = replyWith(body, status);
        BoxCloser closer(QMessageBox::No);
        QVERIFY(f.check(userRequested));
        QCOMPARE(closer.titles(), boxes);
        QCOMPARE(f.lastCheck(), stored);
        for (const Shown& shown : closer.shown) {
            if (shown.title == "Software-Update")
                QCOMPARE(shown.text, connectionErrorText());
        }
        QVERIFY(f.fake.shell.addresses.isEmpty());
    }

    void goodNewsBox()
    {
        Fixture f;
        f.server.fallback = replyWith("version|" + kNewerVersion
            + "#\nchanges|Faster start#\nprevious|Smaller "
              "window#\nurl|https://dl.example/v#\n");
        BoxCloser closer(QMessageBox::No);
        bool checked = false;
        closer.inspect = [&](QMessageBox* box) {
            QCOMPARE(box->icon(), QMessageBox::NoIcon);
            QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
            QVERIFY(!box->windowIcon().isNull());
            QCOMPARE(box->button(QMessageBox::Yes)->text(), QString("Yes!"));
            QCOMPARE(box->button(QMessageBox::No)->text(), QString("Maybe later.."));
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
            QVERIFY(box->parent() == nullptr);
            checked = true;
        };
        QVERIFY(f.check(false));
        QVERIFY(checked);
        QCOMPARE(closer.shown.size(), 1);
        QCOMPARE(closer.shown[0].text,
            QString("New version available: <b>Vesperon " + kNewerVersion + "</b>\n"));
        QCOMPARE(closer.shown[0].informative,
            QString("Changes since last version: Faster start\nSmaller window\n\nDo you want to "
                    "download the newest version from the official "
                    "website?\n>> " VESPERON_HOMEPAGE_URL));
    }

    void noNewsBox()
    {
        Fixture f;
        BoxCloser closer;
        QVERIFY(f.check(true));
        QCOMPARE(closer.shown.size(), 1);
        QCOMPARE(closer.shown[0].text,
            QString("There is no new version available yet.\nPlease try again later or enable "
                    "automatic update check."));
    }

    void downloadAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("opened");
        QTest::newRow("yes, https")
            << "https://dl.example/v-1.2.0.1.tar.gz" << int(QMessageBox::Yes)
            << "https://dl.example/v-1.2.0.1.tar.gz";
        QTest::newRow("yes, http")
            << "http://dl.example/v" << int(QMessageBox::Yes) << "http://dl.example/v";
        QTest::newRow("maybe later") << "https://dl.example/v" << int(QMessageBox::No) << "";
        QTest::newRow("yes, a local program")
            << "file:///usr/bin/xterm" << int(QMessageBox::Yes) << "";
        QTest::newRow("yes, a path") << "/usr/bin/xterm" << int(QMessageBox::Yes) << "";
        QTest::newRow("yes, ftp") << "ftp://dl.example/v" << int(QMessageBox::Yes) << "";
        QTest::newRow("yes, no address") << "" << int(QMessageBox::Yes) << "";
    }
    void downloadAddress()
    {
        QFETCH(QString, url);
        QFETCH(int, answer);
        QFETCH(QString, opened);
        Fixture f;
        f.server.fallback
            = replyWith("version|" + kNewerVersion + "#\nurl|" + url.toLatin1() + "#\n");
        BoxCloser closer { QMessageBox::StandardButton(answer) };
        QVERIFY(f.check(false));
        QCOMPARE(closer.titles(), QStringList { "Good News!" });
        if (opened.isEmpty())
            QVERIFY(f.fake.shell.addresses.isEmpty());
        else
            QCOMPARE(f.fake.shell.addresses, QList<QUrl> { QUrl(opened) });
        QVERIFY(f.fake.shell.opened.isEmpty());
        // The answer does not matter for the date.
        QCOMPARE(f.lastCheck(), kStored);
    }

    void onceADay_data()
    {
        QTest::addColumn<QString>("lastCheck");
        QTest::addColumn<bool>("userRequested");
        QTest::addColumn<bool>("asks");
        QTest::newRow("today, silent") << kStored << false << false;
        // A date in the future counts as already checked, so a silent check waits until that day
        // has passed.
        QTest::newRow("tomorrow, silent") << "15.03.2026" << false << false;
        QTest::newRow("today, asked") << kStored << true << true;
        QTest::newRow("yesterday, silent") << "13.03.2026" << false << true;
        // A date that cannot be read must not switch the silent check off for good: it counts as
        // due, and the check then stores a proper date.
        QTest::newRow("unparsable, silent") << "soon" << false << true;
        QTest::newRow("empty, silent") << "" << false << true;
    }
    void onceADay()
    {
        QFETCH(QString, lastCheck);
        QFETCH(bool, userRequested);
        QFETCH(bool, asks);
        Fixture f(lastCheck);
        BoxCloser closer;
        // Here no end signal is expected, so check() would only run into its timeout. Instead the
        // test looks for a pending reply at once and then gives a stray request 100 ms to reach
        // the server.
        if (!asks) {
            f.updater->startCheck(userRequested);
            QVERIFY(!f.requestPending());
            QTest::qWait(100);
            QVERIFY(f.server.requests.isEmpty());
            QCOMPARE(f.lastCheck(), lastCheck);
            return;
        }
        QVERIFY(f.check(userRequested));
        QCOMPARE(f.server.requests.size(), 1);
        QCOMPARE(f.lastCheck(), kStored);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("userRequested");
        for (const char* failure :
            { "refused port", "no answer", "trickling answer", "too large", "broken exchange" }) {
            QTest::addRow("%s, asked", failure) << QString(failure) << true;
            QTest::addRow("%s, silent", failure) << QString(failure) << false;
        }
    }
    void failures()
    {
        QFETCH(QString, failure);
        QFETCH(bool, userRequested);
        Fixture f;
        f.updater->transferTimeoutMs = 500;
        if (failure == "refused port") {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            f.updater->serverUrl = QUrl(QString("http://127.0.0.1:%1").arg(closed.serverPort()));
            closed.close();
        } else if (failure == "no answer") {
            f.server.fallback = Answer { Answer::Hang, 0, {} };
        } else if (failure == "trickling answer") {
            f.server.fallback = Answer { Answer::Trickle, 0, {} };
        } else if (failure == "too large") {
            f.server.fallback
                = replyWith("version|" + kNewerVersion + "#\n" + QByteArray(100 * 1024, 'x'));
        } else {
            f.server.fallback = Answer { Answer::Close, 0, {} };
        }
        BoxCloser closer(QMessageBox::Yes);
        QTest::ignoreMessage(QtDebugMsg, "Update failed with an error");
        QVERIFY(f.check(userRequested));
        QCOMPARE(
            closer.titles(), userRequested ? QStringList { "Software-Update" } : QStringList {});
        if (userRequested)
            QCOMPARE(closer.shown[0].text, connectionErrorText());
        QCOMPARE(f.lastCheck(), kUnchanged);
        QVERIFY(f.fake.shell.addresses.isEmpty());
        // At the deadline the client ends the connection itself.
        if (failure == "no answer" || failure == "trickling answer")
            QTRY_COMPARE(f.server.closedByClient, 1);
    }

    // Whatever form an empty answer takes, the user who asked gets one; a silent check says
    // nothing and stores nothing.
    void emptyAnswers_data()
    {
        QTest::addColumn<QByteArray>("response");
        // clang-format off
        QTest::newRow("204") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n");
        QTest::newRow("200, length 0") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        // With neither a length nor chunks, only the end of the connection tells the client that
        // the reply is complete and empty.
        QTest::newRow("200, until closed") << QByteArray("HTTP/1.0 200 OK\r\n\r\n");
        QTest::newRow("chunked, no chunks")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n");
        QTest::newRow("chunked, empty chunk extensions")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0;a=b\r\nX: y\r\n\r\n");
        // The size is given so that the nul stays in the array. One byte does arrive here, but a
        // nul ends the reply, so nothing remains to be read.
        QTest::newRow("only a nul") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n\0", 40);
        // clang-format on
    }
    void emptyAnswers()
    {
        QFETCH(QByteArray, response);
        // Each pass builds a new Fixture, so the silent check starts from the old date and an
        // empty list of boxes.
        for (const bool asked : { true, false }) {
            Fixture f;
            f.server.fallback = raw(response);
            BoxCloser closer;
            QVERIFY(f.check(asked));
            QCOMPARE(closer.titles(), asked ? QStringList { "Software-Update" } : QStringList {});
            if (asked)
                QCOMPARE(closer.shown[0].text, connectionErrorText());
            QCOMPARE(f.lastCheck(), kUnchanged);
        }
    }

    // A chunked reply is read like any other.
    void chunkedReply()
    {
        Fixture f;
        f.server.fallback = raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                "9\r\nversion|1\r\n8\r\n.2.0.1#\n\r\n0\r\n\r\n");
        BoxCloser closer;
        QVERIFY(f.check(false));
        QCOMPARE(closer.titles(), QStringList { "Good News!" });
    }

    // A redirect is an answer of its own: no request goes where it points.
    void redirectIsNotFollowed()
    {
        Fixture f;
        // A full server with a valid reply of its own, so a followed redirect would show up in its
        // list of requests.
        FakeUpdateServer elsewhere;
        f.server.fallback = raw("HTTP/1.1 302 Found\r\nLocation: " + elsewhere.url().toEncoded()
            + "/latest.php\r\nContent-Length: 0\r\n\r\n");
        BoxCloser closer;
        QVERIFY(f.check(true));
        // A second request would come after the first check had ended, so it gets time to arrive
        // before the lists are read.
        QTest::qWait(200);
        QCOMPARE(f.server.requests.size(), 1);
        QVERIFY(elsewhere.requests.isEmpty());
        QCOMPARE(closer.titles(), QStringList { "Software-Update" });
    }

    // In a test build every connection must reach this machine: one to another address of it,
    // standing in for the world, is dropped before the request.
    void loopbackOnlyDropsOtherAddresses()
    {
        QHostAddress outside;
        for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                outside = address;
        }
        if (outside.isNull())
            QSKIP("this machine has no address but loopback");
        QTcpServer listener;
        QVERIFY(listener.listen(outside, 0));
        int connections = 0;
        connect(&listener, &QTcpServer::newConnection, [&] { ++connections; });
        Fixture f;
        f.updater->serverUrl
            = QUrl(QString("http://%1:%2").arg(outside.toString()).arg(listener.serverPort()));
        // The switch is static and would stay on for the tests that follow. The guard puts it back
        // on every way out, including the early return of a failed check.
        Update::setLoopbackOnly(true);
        auto restore = qScopeGuard([] { Update::setLoopbackOnly(false); });
        BoxCloser closer;
        QTest::ignoreMessage(QtDebugMsg, "Update failed with an error");
        QVERIFY(f.check(true));
        QCOMPARE(closer.titles(), QStringList { "Software-Update" });
        // The kernel accepts connections for a listening socket by itself, so one may be counted
        // although the client dropped it at once. Both 0 and 1 are right; what matters is that no
        // byte of a request comes through it.
        QTRY_VERIFY(connections <= 1);
        // Whatever the kernel accepted, no request reached it.
        QTcpSocket* accepted = listener.nextPendingConnection();
        if (accepted != nullptr) {
            QTest::qWait(100);
            QVERIFY(accepted->readAll().isEmpty());
        }
    }

    // A server that never stops sending: the client ends the connection itself at its bounds,
    // long before the deadline, and neither the bytes the server got rid of nor the memory of
    // this process grow with what the server offers.
    void boundedInTruth_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("endless chunks") << int(Answer::EndlessChunks);
        QTest::newRow("10 GB Content-Length") << int(Answer::HugeLength);
        QTest::newRow("endless header line") << int(Answer::EndlessHeaderLine);
        QTest::newRow("endless header lines") << int(Answer::EndlessHeaderLines);
    }
    void boundedInTruth()
    {
        QFETCH(int, kind);
        for (const bool asked : { true, false }) {
            Fixture f;
            f.updater->transferTimeoutMs = 20000;
            f.server.fallback = Answer { Answer::Kind(kind), 200, {} };
            BoxCloser closer;
            const qint64 before = memoryKiB("VmRSS:");
            if (!resetPeakMemory())
                QSKIP("this process may not reset its peak memory (/proc/self/clear_refs)");
            QElapsedTimer clock;
            clock.start();
            QTest::ignoreMessage(QtDebugMsg, "Update failed with an error");
            QVERIFY(f.check(asked));
            const qint64 elapsed = clock.elapsed();
            QTRY_COMPARE(f.server.closedByClient, 1);
            const qint64 peak = memoryKiB("VmHWM:");
            qInfo("sent %lld bytes, ended after %lld ms, peak %lld KiB above the start",
                f.server.bytesSent, elapsed, peak - before);
            QVERIFY2(elapsed < 5000, qPrintable(QString::number(elapsed)));
            QVERIFY2(f.server.bytesSent < 16 * 1024 * 1024, qPrintable(QString::number(f.server.bytesSent)));
            QVERIFY2(peak - before < 16 * 1024, qPrintable(QString::number(peak - before)));
            QCOMPARE(closer.titles(), asked ? QStringList { "Software-Update" } : QStringList {});
            QCOMPARE(f.lastCheck(), kUnchanged);
        }
    }

    // The server's words stand in the offer as plain text: no link to click, no picture, no
    // markup; a long text is cut and scrolls, and the box with its buttons stays on the screen.
    void newsAsPlainTextWithinTheScreen()
    {
        Fixture f;
        const QByteArray markup = "<a href='file:///usr/bin/xterm'>Read me</a><img src='/tmp/x.png'>";
        QByteArray flood;
        while (flood.size() < 60 * 1024)
            flood += "Many changes in this release. ";
        f.server.fallback = replyWith("version|" + kNewerVersion + "#\nchanges|" + markup + flood
            + "#\nprevious|<b>bold</b>#\n");
        BoxCloser closer;
        bool checked = false;
        closer.inspect = [&](QMessageBox* box) {
            // The box's own label, which takes links, is hidden; a plain one shows the text.
            auto* own = box->findChild<QLabel*>("qt_msgbox_informativelabel");
            QVERIFY(own == nullptr || !own->isVisible());
            auto* label = box->findChild<QLabel*>("labelInformation");
            QVERIFY(label != nullptr && label->isVisible());
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(!label->openExternalLinks());
            // Wrapped within the area, not cut off at its right edge.
            auto* area = box->findChild<QScrollArea*>();
            QVERIFY(area != nullptr);
            QVERIFY2(label->width() <= area->viewport()->width(),
                qPrintable(QString("%1 > %2").arg(label->width()).arg(area->viewport()->width())));
            QVERIFY(label->text().startsWith("Changes since last version: " + markup));
            QVERIFY(label->text().contains("\n<b>bold</b>\n"));
            QVERIFY(label->text().size() < 2 * updatecheck::maxShownNewsChars + 400);
            QVERIFY(box->findChild<QScrollArea*>() != nullptr);
            const QRect screen = box->screen()->availableGeometry();
            QVERIFY2(box->height() <= screen.height(),
                qPrintable(QString("%1 > %2").arg(box->height()).arg(screen.height())));
            QVERIFY(box->width() <= screen.width());
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            const QRect button(yes->mapTo(box, QPoint(0, 0)), yes->size());
            QVERIFY(box->rect().contains(button));
            checked = true;
        };
        QVERIFY(f.check(false));
        QVERIFY(checked);
        QCOMPARE(closer.titles(), QStringList { "Good News!" });
    }

    // A reply of exactly the largest size is still read.
    void replyAtTheCap()
    {
        Fixture f;
        QByteArray body = "version|" + kNewerVersion + "#\nchanges|";
        body += QByteArray(updatecheck::maxReplyBytes - body.size(), 'x');
        f.server.fallback = replyWith(body);
        BoxCloser closer;
        QVERIFY(f.check(false));
        QCOMPARE(closer.titles(), QStringList { "Good News!" });
    }

    void certificateThatDoesNotVerify()
    {
        const QString data = QFINDTESTDATA("data/update-selfsigned.crt");
        QVERIFY(!data.isEmpty());
        QFile certFile(data);
        QFile keyFile(QFileInfo(data).path() + "/update-selfsigned.key");
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        const QSslCertificate certificate(&certFile, QSsl::Pem);
        const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
        QVERIFY(!certificate.isNull() && !key.isNull());

        // No parent and no delete here: the FakeUpdateServer made below takes it over. The
        // certificate and key must be set before it listens.
        auto* tls = new QSslServer;
        QSslConfiguration serverConfig = QSslConfiguration::defaultConfiguration();
        serverConfig.setLocalCertificate(certificate);
        serverConfig.setPrivateKey(key);
        tls->setSslConfiguration(serverConfig);
        int handshakes = 0;
        connect(tls, &QSslServer::startedEncryptionHandshake, [&] { ++handshakes; });

        Fixture f;
        FakeUpdateServer server(tls);
        f.updater->serverUrl = server.url("https");

        // The server itself works for a client that trusts its certificate.
        QSslSocket trusting;
        QSslConfiguration trust = QSslConfiguration::defaultConfiguration();
        // A self-signed certificate is its own authority, so naming it as the only one makes this
        // client accept it. The encrypted signal then shows that certificate, key and address fit
        // together, and a refusal by the checker is not due to a broken server.
        trust.setCaCertificates({ certificate });
        trusting.setSslConfiguration(trust);
        QSignalSpy encrypted(&trusting, &QSslSocket::encrypted);
        trusting.connectToHostEncrypted("127.0.0.1", server.url().port());
        QVERIFY2(encrypted.wait(5000), qPrintable(trusting.errorString()));
        trusting.disconnectFromHost();

        BoxCloser closer(QMessageBox::Yes);
        QTest::ignoreMessage(QtDebugMsg, "Update failed with an error");
        QVERIFY(f.check(true));
        // One handshake by the trusting client and one by the checker. The second shows that the
        // checker did reach the server and gave up over the certificate, not for want of a
        // connection.
        QCOMPARE(handshakes, 2);
        QVERIFY(server.requests.isEmpty());
        QCOMPARE(closer.titles(), QStringList { "Software-Update" });
        QCOMPARE(f.lastCheck(), kUnchanged);
    }

    // The user asks while the silent check still waits: the earlier one ends without a word.
    void secondCheckCancelsThePendingOne()
    {
        Fixture f;
        f.server.answers = { Answer { Answer::Hang, 0, {} } };
        f.server.fallback = replyWith("version|" + kSameVersion + "#\n");
        BoxCloser closer;
        QSignalSpy done(f.boxes.get(), &UpdateBoxes::signalCheckDone);
        f.updater->startCheck(false);
        QTRY_COMPARE(f.server.requests.size(), 1);
        f.updater->startCheck(true);
        QVERIFY(done.wait(10000));
        QTest::qWait(200);
        QCOMPARE(done.size(), 1);
        QCOMPARE(f.server.requests.size(), 2);
        QCOMPARE(closer.titles(), QStringList { "Update-Check" });
        QCOMPARE(f.lastCheck(), kStored);
    }

    // The boxes speak the chosen language, from the catalogue built into the program.
    void boxesInTheChosenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("german") << "german" << QString("Update-Prüfung");
        QTest::newRow("french") << "french" << QString("Vérification des mises à jour");
        QTest::newRow("greek") << "greek" << QString("Έλεγχος ενημερώσεων");
    }
    void boxesInTheChosenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        Fixture f;
        globalSettings->setLanguage(language);
        BoxCloser closer;
        QVERIFY(f.check(true));
        // Set back before the comparison, which leaves the function when it fails; the tests that
        // follow expect English texts.
        globalSettings->setLanguage("english");
        QCOMPARE(closer.titles(), QStringList { title });
    }

    // "Check now" finds this checker by its name and asks at once, whatever day the last check
    // was; the options dialog stays open meanwhile.
    void checkNowInTheOptionsDialog()
    {
        Fixture f(kStored);
        f.server.fallback = replyWith("version|" + kNewerVersion + "#\n");
        DialogOptions dialog(nullptr, Qt::WindowFlags());
        dialog.show();
        BoxCloser closer;
        QSignalSpy done(f.boxes.get(), &UpdateBoxes::signalCheckDone);
        QTest::mouseClick(dialog.form()->buttonUpdate, Qt::LeftButton);
        QVERIFY(done.wait(10000));
        QCOMPARE(f.server.requests.size(), 1);
        QCOMPARE(closer.titles(), QStringList { "Good News!" });
        QVERIFY(dialog.isVisible());
    }

    // A build without an update server never asks: no start-up check, no splash message, and
    // the update controls of both dialogs disabled, saying why in their tool tips.
    void buildWithoutAnUpdateServer()
    {
        Fixture f;
        globalSettings->setBool("auto_update", true);
        const QUrl before = Update::defaultServerUrl();
        auto restore = qScopeGuard([&] { Update::setDefaultServerUrl(before); });
        Update::setDefaultServerUrl(QUrl());
        QVERIFY(!Update::serverBuiltIn());
        Update updater(nullptr);
        QVERIFY(updater.serverUrl.isEmpty());
        QSignalSpy done(&updater, &Update::found);
        updater.startCheck(true);
        updater.startCheck(false);
        QVERIFY(updater.findChildren<QNetworkReply*>().isEmpty());

        QPixmap picture(440, 220);
        picture.fill(Qt::black);
        QSplashScreen splash(picture);
        splash.showMessage("loading skin");
        checkForUpdatesAtStart(splash, *f.updater, 0);
        QCOMPARE(splash.message(), QString("loading skin"));

        const QString why = "This installation is updated through the system's software updates.";
        {
            DialogOptions dialog(nullptr, Qt::WindowFlags());
            QVERIFY(!dialog.form()->buttonUpdate->isEnabled());
            QVERIFY(!dialog.form()->checkBoxUpdate->isEnabled());
            QVERIFY(!dialog.form()->checkBoxUpdate->isChecked());
            QCOMPARE(dialog.form()->buttonUpdate->toolTip(), why);
            QCOMPARE(dialog.form()->checkBoxUpdate->toolTip(), why);
            // The tool tip follows the language.
            globalSettings->setLanguage("german");
            QTRY_VERIFY(dialog.form()->buttonUpdate->toolTip() != why);
            QVERIFY(!dialog.form()->buttonUpdate->toolTip().isEmpty());
            globalSettings->setLanguage("english");
            QTRY_COMPARE(dialog.form()->buttonUpdate->toolTip(), why);
        }
        // The stored choice stays for a build that has a server.
        QVERIFY(globalSettings->getBool("auto_update"));
        StartDialog start { Qt::WindowFlags() };
        QVERIFY(!start.form()->checkBox->isEnabled());
        QVERIFY(!start.isAutoUpdate());
        QCOMPARE(start.form()->checkBox->toolTip(), why);

        QTest::qWait(100);
        QVERIFY(f.server.requests.isEmpty());
        QVERIFY(done.isEmpty());
    }

    // Start-up step: only with "auto_update" on, with its splash message.
    void startUpCheck_data()
    {
        QTest::addColumn<bool>("autoUpdate");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void startUpCheck()
    {
        QFETCH(bool, autoUpdate);
        Fixture f;
        globalSettings->setBool("auto_update", autoUpdate);
        QPixmap picture(440, 220);
        picture.fill(Qt::black);
        QSplashScreen splash(picture);
        splash.showMessage("loading skin");
        QSignalSpy done(f.boxes.get(), &UpdateBoxes::signalCheckDone);
        checkForUpdatesAtStart(splash, *f.updater, 0);
        if (!autoUpdate) {
            QCOMPARE(splash.message(), QString("loading skin"));
            QVERIFY(!f.requestPending());
            return;
        }
        QCOMPARE(splash.message(), QString("checking for updates"));
        QVERIFY(done.wait(10000));
        QCOMPARE(f.server.requests.size(), 1);
        QCOMPARE(f.lastCheck(), kStored);
    }
};

// Creates the application object before the tests run; the fixtures need it as the checker's
// parent and the boxes need it to be shown.
QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
