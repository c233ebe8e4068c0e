// The update checker: asks the update server for the newest version and reports what it found.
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
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace {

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

} // namespace

Update::Update(QObject* parent)
    : QObject(parent)
    , serverUrl(defaultServerUrl())
{
    setObjectName(QStringLiteral("updater"));
    qRegisterMetaType<UpdateFinding>();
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
    report(failed);
}

void Update::report(bool error)
{
    UpdateFinding finding;
    finding.userRequested = userRequested;
    finding.onItsOwn = !userRequested && unattendedRun;
    userRequested = false;

    if (error) {
        qDebug("Update failed with an error");
        emit found(finding);
        return;
    }

    replyBuffer->seek(0);
    const QByteArray body = replyBuffer->readAll();
    replyBuffer->close();
    const QString text = updatecheck::replyText(body);
    if (text.isEmpty()) {
        // An empty answer tells nothing.
        emit found(finding);
        return;
    }

    const QMap<QString, QString> records = updatecheck::parseRecords(text);
    finding.version = records.value(QStringLiteral("version"));
    finding.malformedVersion = !updatecheck::hasVersionLength(finding.version);
    const std::optional<int> number = updatecheck::versionNumber(finding.version);
    if (!number) {
        finding.outcome = UpdateFinding::Outcome::NoVersion;
        emit found(finding);
        return;
    }

    finding.outcome = updatecheck::isNewer(*number) ? UpdateFinding::Outcome::Newer
                                                    : UpdateFinding::Outcome::Current;
    finding.changes = records.value(QStringLiteral("changes"));
    finding.previous = records.value(QStringLiteral("previous"));
    const QString address = records.value(QStringLiteral("url"));
    if (updatecheck::isDownloadAddress(address))
        finding.downloadAddress = address;

    const auto storeDate = [] {
        globalSettings->setString(keys::lastUpdateCheck, updatecheck::checkDateText(today()));
    };
    // A message left on its own may still stand when the run ends the session.
    if (finding.onItsOwn)
        storeDate();
    emit found(finding);
    if (!finding.onItsOwn)
        storeDate();
}
