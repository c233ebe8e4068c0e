// The update checker: asks the update server for the newest version and tells the user.
#include "update/update.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "platform/languageid.h"
#include "platform/platform.h"
#include "update/httpreply.h"
#include "update/languageid.h"
#include "update/updaterules.h"
#include "releasenames.h"

#include <QBuffer>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace {

const char kHomePage[] = VESPERON_HOMEPAGE_URL;

// What the socket holds before the reply's reader takes it: with this bound set before the
// connection opens, a server sending without end fills the kernel's buffers, not ours.
constexpr qint64 kReadBufferBytes = 16 * 1024;

std::optional<QUrl>& serverOverride()
{
    static std::optional<QUrl> url;
    return url;
}

bool& loopbackOnly()
{
    static bool only = false;
    return only;
}

quint16 languageId()
{
    if (const auto id = platform::systemLanguageId())
        return *id;
    return updatecheck::windowsLanguageId(QLocale::system());
}

QDate today()
{
    return platform::services().clock->now().date();
}

// The request as the server expects it: a POST without a body, asking to keep the connection.
QByteArray requestBytes(const QUrl& server, const QUrl& path)
{
    QByteArray target = path.path(QUrl::FullyEncoded).toLatin1();
    if (path.hasQuery())
        target += '?' + path.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray host = server.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    return "POST " + target + " HTTP/1.1\r\n"
        + "Host: " + host + "\r\n"
        + "Connection: Keep-Alive\r\n"
          "Content-Type: application/x-www-form-urlencoded\r\n"
          "Content-Length: 0\r\n"
          "\r\n";
}

// The informative part of a box shows the server's words: as plain text, so that no reply can
// put a link, a picture or markup before the user, and in a scroll area no taller than half the
// screen, so that a long one keeps the box and its buttons on the screen. The box's own label,
// which would take rich text and links, stays hidden; it still holds the text. It is found by
// what it shows, not by Qt's name for it.
void showInformationAsPlainText(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    int row = 1, column = 1, rowSpan = 1, columnSpan = 1;
    for (QLabel* own : box.findChildren<QLabel*>()) {
        if (own->text() != box.informativeText())
            continue;
        const int index = grid ? grid->indexOf(own) : -1;
        if (index >= 0) {
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            grid->removeWidget(own);
        }
        own->hide();
    }
    if (grid == nullptr)
        return;
    auto* words = new QLabel(box.informativeText());
    words->setObjectName(QStringLiteral("labelInformation"));
    words->setTextFormat(Qt::PlainText);
    words->setWordWrap(true);
    words->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    words->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("scrollAreaInformation"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(words);
    const QRect screen = box.screen()->availableGeometry();
    area->setMinimumWidth(qMin(460, screen.width() * 2 / 3));
    area->setMaximumHeight(screen.height() / 2);
    grid->addWidget(area, row, column, rowSpan, columnSpan);
}

} // namespace

Update::Update(QObject* parent)
    : QObject(parent)
    , serverUrl(defaultServerUrl())
{
    setObjectName(QStringLiteral("updater"));
}

Update::~Update()
{
    cancelPending();
}

QUrl Update::defaultServerUrl()
{
    if (serverOverride())
        return *serverOverride();
    return QUrl(QStringLiteral(VESPERON_UPDATE_URL));
}

void Update::setDefaultServerUrl(const QUrl& url)
{
    serverOverride() = url;
}

bool Update::serverBuiltIn()
{
    return !defaultServerUrl().isEmpty();
}

void Update::setLoopbackOnly(bool only)
{
    loopbackOnly() = only;
}

void Update::startCheck(bool userRequested)
{
    if (serverUrl.isEmpty())
        return;
    if (!userRequested
        && !updatecheck::silentCheckDue(globalSettings->getString(keys::lastUpdateCheck), today()))
        return;

    cancelPending();
    this->userRequested = userRequested;

    replyBuffer = new QBuffer(this);
    replyBuffer->open(QIODevice::ReadWrite);
    reader = std::make_unique<updatecheck::HttpReplyReader>(
        updatecheck::maxReplyHeadBytes, updatecheck::maxReplyBytes);
    if (deadline == nullptr) {
        deadline = new QTimer(this);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this] { finished(true); });
    }

    const bool tls = serverUrl.scheme() == QLatin1String("https");
    if (!tls && serverUrl.scheme() != QLatin1String("http")) {
        // Nothing to connect to; the answer still comes through the event loop.
        QTimer::singleShot(0, this, [this] { finished(true); });
        return;
    }
    QSslSocket* secure = tls ? new QSslSocket(this) : nullptr;
    httpClient = secure ? secure : new QTcpSocket(this);
    httpClient->setReadBufferSize(kReadBufferBytes);
    connect(httpClient, &QTcpSocket::readyRead, this, &Update::readReply);
    connect(httpClient, &QTcpSocket::disconnected, this, &Update::connectionClosed);
    connect(httpClient, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            connectionClosed();
        else
            finished(true);
    });
    const QString host = serverUrl.host();
    if (secure) {
        connect(secure, &QSslSocket::encrypted, this, &Update::sendRequest);
        secure->connectToHostEncrypted(host, quint16(serverUrl.port(443)));
    } else {
        connect(httpClient, &QTcpSocket::connected, this, &Update::sendRequest);
        httpClient->connectToHost(host, quint16(serverUrl.port(80)));
    }
    deadline->start(transferTimeoutMs);
}

void Update::sendRequest()
{
    if (httpClient == nullptr)
        return;
    if (loopbackOnly() && !httpClient->peerAddress().isLoopback()) {
        finished(true);
        return;
    }
    const QUrl path(updatecheck::requestPath(updatecheck::programVersionNumber, languageId()));
    httpClient->write(requestBytes(serverUrl, path));
}

void Update::readReply()
{
    while (httpClient != nullptr && httpClient->bytesAvailable() > 0) {
        const QByteArray bytes = httpClient->read(kReadBufferBytes);
        if (reader->feed(bytes) != updatecheck::HttpReplyReader::State::Reading) {
            finished(false);
            return;
        }
    }
}

void Update::connectionClosed()
{
    if (httpClient == nullptr)
        return;
    readReply();
    if (httpClient == nullptr)
        return;
    reader->endOfStream();
    finished(false);
}

void Update::cancelPending()
{
    if (httpClient != nullptr) {
        QTcpSocket* pending = httpClient;
        httpClient = nullptr;
        pending->disconnect(this);
        pending->abort();
        pending->deleteLater();
    }
    if (deadline != nullptr)
        deadline->stop();
    reader.reset();
    delete replyBuffer;
    replyBuffer = nullptr;
}

void Update::finished(bool failed)
{
    if (reader == nullptr)
        return;
    deadline->stop();
    if (httpClient != nullptr) {
        // The connection ends here, whatever the server still means to send.
        QTcpSocket* done = httpClient;
        httpClient = nullptr;
        done->disconnect(this);
        done->abort();
        done->deleteLater();
    }
    failed = failed || reader->state() != updatecheck::HttpReplyReader::State::Done;
    if (!failed)
        replyBuffer->write(reader->body());
    reader.reset();

    openBoxes = 0;
    showing = true;
    showResult(failed);
    showing = false;
    if (openBoxes == 0)
        emit signalCheckDone();
}

void Update::present(QMessageBox* box, std::function<void(int)> answered)
{
    if (userRequested || !unattendedRun) {
        answered(box->exec());
        delete box;
        return;
    }
    // Nobody may be there to answer: the box waits on its own and the run goes on.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    ++openBoxes;
    connect(box, &QMessageBox::finished, this, [this, answered = std::move(answered)](int result) {
        answered(result);
        if (--openBoxes == 0 && !showing)
            emit signalCheckDone();
    });
    box->show();
}

void Update::showResult(bool error)
{
    const QString connectionError = tr("Could not connect to server!") + QLatin1Char('\n')
        + tr("Please check your internet/firewall settings or look for yourself at: %1 for an "
             "update.")
              .arg(QLatin1String(kHomePage));
    const auto warn = [&] {
        auto* box = new QMessageBox(QMessageBox::Warning, tr("Software-Update"), connectionError,
            QMessageBox::Ok);
        present(box, [](int) {});
    };

    if (error) {
        qDebug("Update failed with an error");
        if (userRequested)
            warn();
        userRequested = false;
        return;
    }

    replyBuffer->seek(0);
    const QByteArray body = replyBuffer->readAll();
    replyBuffer->close();
    const QString text = updatecheck::replyText(body);
    if (text.isEmpty()) {
        // An empty answer tells nothing; the user who asked still gets one.
        if (userRequested)
            warn();
        userRequested = false;
        return;
    }

    const QMap<QString, QString> records = updatecheck::parseRecords(text);
    const QString version = records.value(QStringLiteral("version"));
    const bool warned = !updatecheck::hasVersionLength(version);
    if (warned)
        warn();

    const std::optional<int> number = updatecheck::versionNumber(version);
    if (!number) {
        // Nothing to compare; the user who asked still hears that the check came to nothing.
        if (userRequested && !warned)
            warn();
        userRequested = false;
        return;
    }

    const auto storeDate = [] {
        globalSettings->setString(keys::lastUpdateCheck, updatecheck::checkDateText(today()));
    };
    const bool onItsOwn = !userRequested && unattendedRun;
    // A box left on its own may still stand when the run ends the session.
    if (onItsOwn)
        storeDate();

    auto* box = new QMessageBox;
    box->setWindowIcon(QIcon(QStringLiteral(":/Vesperon/images/update-24x24.png")));
    box->setWindowFlags(box->windowFlags() | Qt::WindowStaysOnTopHint);
    box->setIcon(QMessageBox::NoIcon);

    if (updatecheck::isNewer(*number)) {
        box->setWindowTitle(tr("Good News!"));
        box->setText(tr("New version available:").toHtmlEscaped() + QStringLiteral(" <b>Vesperon ")
            + updatecheck::shownText(version, updatecheck::maxShownVersionChars).toHtmlEscaped()
            + QStringLiteral("</b>\n"));
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->button(QMessageBox::Yes)->setText(tr("Yes!"));
        box->button(QMessageBox::No)->setText(tr("Maybe later.."));
        box->setDefaultButton(QMessageBox::Yes);
        box->setInformativeText(tr("Changes since last version: ")
            + updatecheck::shownText(records.value(QStringLiteral("changes")),
                updatecheck::maxShownNewsChars)
            + QLatin1Char('\n')
            + updatecheck::shownText(records.value(QStringLiteral("previous")),
                updatecheck::maxShownNewsChars)
            + QStringLiteral("\n\n")
            + tr("Do you want to download the newest version from the official website?")
            + QStringLiteral("\n>> ") + QLatin1String(kHomePage));
        showInformationAsPlainText(*box);
        const QString address = records.value(QStringLiteral("url"));
        present(box, [address](int answer) {
            if (answer == QMessageBox::Yes && updatecheck::isDownloadAddress(address))
                (void)platform::services().shell->openAddress(QUrl(address, QUrl::StrictMode));
        });
    } else if (userRequested) {
        box->setWindowTitle(tr("Update-Check"));
        box->setText(tr("There is no new version available yet.") + QLatin1Char('\n')
            + tr("Please try again later or enable automatic update check."));
        present(box, [](int) {});
        userRequested = false;
    } else {
        delete box;
    }

    if (!onItsOwn)
        storeDate();
}
