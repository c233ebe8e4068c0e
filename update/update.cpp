// The update checker: asks the update server for the newest version and tells the user.
#include "update/update.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "platform/languageid.h"
#include "platform/platform.h"
#include "update/languageid.h"
#include "update/updaterules.h"

#include <QBuffer>
#include <QIcon>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace {

const char kHomePage[] = VESPERON_HOMEPAGE_URL;

std::optional<QUrl>& serverOverride()
{
    static std::optional<QUrl> url;
    return url;
}

// The server's answer to a request it could not serve (an error page with an HTTP error
// status) is a reply to read like any other; only a failed exchange is a failure.
bool isTransportFailure(const QNetworkReply& reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return false;
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return true;
    switch (error) {
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return false;
    default:
        return true;
    }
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

} // namespace

Update::Update(QObject* parent)
    : QObject(parent)
    , serverUrl(defaultServerUrl())
{
    setObjectName(QStringLiteral("updater"));
}

QUrl Update::defaultServerUrl()
{
    if (serverOverride())
        return *serverOverride();
    return QUrl(QStringLiteral(VESPERON_UPDATE_URL));
}

bool Update::serverBuiltIn()
{
    return !defaultServerUrl().isEmpty();
}

void Update::setDefaultServerUrl(const QUrl& url)
{
    serverOverride() = url;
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
    replyTooLarge = false;
    if (httpClient == nullptr) {
        httpClient = new QNetworkAccessManager(this);
        deadline = new QTimer(this);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this] {
            if (reply != nullptr)
                reply->abort();
        });
    }

    const QUrl path(updatecheck::requestPath(updatecheck::programVersionNumber, languageId()));
    QUrl url = serverUrl;
    url.setPath(path.path());
    url.setQuery(path.query());

    QNetworkRequest request(url);
    request.setRawHeader("Connection", "Keep-Alive");
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    reply = httpClient->post(request, QByteArray());
    // Bounds what the client holds before readReply() takes it.
    reply->setReadBufferSize(updatecheck::maxReplyBytes);
    connect(reply, &QIODevice::readyRead, this, &Update::readReply);
    connect(reply, &QNetworkReply::finished, this, &Update::finished);
    deadline->start(transferTimeoutMs);
}

void Update::cancelPending()
{
    if (reply != nullptr) {
        QNetworkReply* pending = reply;
        reply = nullptr;
        pending->disconnect(this);
        pending->abort();
        pending->deleteLater();
    }
    delete replyBuffer;
    replyBuffer = nullptr;
}

void Update::readReply()
{
    if (reply == nullptr || replyTooLarge)
        return;
    while (reply->bytesAvailable() > 0) {
        const qint64 room = updatecheck::maxReplyBytes - replyBuffer->size();
        if (room <= 0) {
            // Not a reply of ours. Aborting from the event loop keeps the client out of its own
            // signal handler.
            replyTooLarge = true;
            QTimer::singleShot(0, reply, &QNetworkReply::abort);
            return;
        }
        replyBuffer->write(reply->read(room));
    }
}

void Update::finished()
{
    auto* done = qobject_cast<QNetworkReply*>(sender());
    if (done == nullptr || done != reply)
        return;
    deadline->stop();
    readReply();
    const bool failed = replyTooLarge || isTransportFailure(*done);
    reply = nullptr;
    done->disconnect(this);
    done->deleteLater();
    report(failed);
}

void Update::report(bool error)
{
    showResult(error);
    emit signalCheckDone();
}

void Update::showResult(bool error)
{
    const QString connectionError = tr("Could not connect to server!") + QLatin1Char('\n')
        + tr("Please check your internet/firewall settings or look for yourself at: %1 for an "
             "update.")
              .arg(QLatin1String(kHomePage));

    if (error) {
        qDebug("Update failed with an error");
        if (userRequested)
            QMessageBox::warning(nullptr, tr("Software-Update"), connectionError);
        userRequested = false;
        return;
    }

    replyBuffer->seek(0);
    const QByteArray body = replyBuffer->readAll();
    replyBuffer->close();
    const QString text = updatecheck::replyText(body);
    if (text.isEmpty())
        return;

    const QMap<QString, QString> records = updatecheck::parseRecords(text);
    const QString version = records.value(QStringLiteral("version"));
    if (!updatecheck::hasVersionLength(version))
        QMessageBox::warning(nullptr, tr("Software-Update"), connectionError);

    const std::optional<int> number = updatecheck::versionNumber(version);
    if (!number)
        return;

    QMessageBox box;
    box.setWindowIcon(QIcon(QStringLiteral(":/Vesperon/images/update-24x24.png")));
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.setIcon(QMessageBox::NoIcon);

    if (updatecheck::isNewer(*number)) {
        box.setWindowTitle(tr("Good News!"));
        box.setText(tr("New version available:") + QStringLiteral(" <b>Vesperon ") + version
            + QStringLiteral("</b>\n"));
        box.setInformativeText(tr("Changes since last version: ")
            + records.value(QStringLiteral("changes")) + QLatin1Char('\n')
            + records.value(QStringLiteral("previous")) + QStringLiteral("\n\n")
            + tr("Do you want to download the newest version from the official website?")
            + QStringLiteral("\n>> ") + QLatin1String(kHomePage));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(tr("Yes!"));
        box.button(QMessageBox::No)->setText(tr("Maybe later.."));
        box.setDefaultButton(QMessageBox::Yes);
        const QString address = records.value(QStringLiteral("url"));
        if (box.exec() == QMessageBox::Yes && updatecheck::isDownloadAddress(address))
            (void)platform::services().shell->openAddress(QUrl(address, QUrl::StrictMode));
    } else if (userRequested) {
        box.setWindowTitle(tr("Update-Check"));
        box.setText(tr("There is no new version available yet.") + QLatin1Char('\n')
            + tr("Please try again later or enable automatic update check."));
        box.exec();
        userRequested = false;
    }

    globalSettings->setString(keys::lastUpdateCheck, updatecheck::checkDateText(today()));
}
