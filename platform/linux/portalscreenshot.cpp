// The screenshot request of the desktop portal: one method call answered by a signal of the
// request object it names.
#include "platform/linux/portalscreenshot.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

namespace platform::linuxbackend {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// Where the portal publishes the request for `token`: known before the call, so that the answer
// cannot arrive before we listen for it.
QString requestPath(const QDBusConnection& bus, const QString& token)
{
    QString sender = bus.baseService();
    sender.remove(0, 1); // the leading ':'
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPath + QLatin1String("/request/") + sender + QLatin1Char('/') + token;
}

// Collects the one answer of a request; QtDBus delivers signals to slots only.
class ResponseWatch : public QObject {
    Q_OBJECT

public:
    bool answered = false;
    QString file;

signals:
    void done();

public slots:
    void response(uint code, const QVariantMap& results)
    {
        if (answered)
            return;
        answered = true;
        // 0 is success; 1 the user cancelled, 2 anything else.
        if (code == 0) {
            const QUrl uri(results.value(QStringLiteral("uri")).toString());
            // A picture is a local file; anything else is not one we could read.
            if (uri.isLocalFile() && QFileInfo(uri.toLocalFile()).isFile())
                file = uri.toLocalFile();
        }
        emit done();
    }
};

} // namespace

PortalScreenshot::PortalScreenshot()
    : bus(QString())
    , defaultBus(true)
{
}

PortalScreenshot::PortalScreenshot(const QDBusConnection& sessionBus)
    : bus(sessionBus)
{
}

QString PortalScreenshot::request(int timeoutMs)
{
    if (defaultBus) {
        defaultBus = false;
        bus = QDBusConnection::sessionBus();
    }
    if (!bus.isConnected())
        return QString();

    const QString token
        = QStringLiteral("vesperon%1_%2").arg(QCoreApplication::applicationPid()).arg(++requests);
    QString path = requestPath(bus, token);

    ResponseWatch watch;
    QEventLoop loop;
    QObject::connect(&watch, &ResponseWatch::done, &loop, &QEventLoop::quit);
    // Only the portal's own answers count: the service name binds the signal to its owner.
    const auto listen = [&](const QString& at) {
        return bus.connect(kService, at, kRequest, QStringLiteral("Response"), &watch,
            SLOT(response(uint, QVariantMap)));
    };
    const auto stopListening = [&](const QString& at) {
        bus.disconnect(kService, at, kRequest, QStringLiteral("Response"), &watch,
            SLOT(response(uint, QVariantMap)));
    };
    if (!listen(path))
        return QString();

    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, kScreenshot, QStringLiteral("Screenshot"));
    const QVariantMap options {
        { QStringLiteral("handle_token"), token },
        // An unattended run has nobody to pick an area or confirm a dialog.
        { QStringLiteral("interactive"), false },
        { QStringLiteral("modal"), false },
    };
    call << QString() << options;
    QDBusPendingCallWatcher pending(bus.asyncCall(call, timeoutMs));
    QObject::connect(&pending, &QDBusPendingCallWatcher::finished, &loop, [&] {
        const QDBusPendingReply<QDBusObjectPath> reply = pending;
        if (reply.isError()) {
            loop.quit();
            return;
        }
        // Portals older than the request tokens pick the path themselves.
        const QString given = reply.value().path();
        if (given != path && !watch.answered) {
            stopListening(path);
            path = given;
            if (!listen(path))
                loop.quit();
        }
    });

    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    // Clicks wait until the picture is taken: the task it precedes is already under way.
    if (!watch.answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    stopListening(path);

    if (!watch.answered) {
        // Nobody waits for the picture any more; a portal showing a dialog may drop it.
        QDBusMessage close
            = QDBusMessage::createMethodCall(kService, path, kRequest, QStringLiteral("Close"));
        close.setAutoStartService(false);
        bus.send(close);
    }
    return watch.file;
}

} // namespace platform::linuxbackend

#include "portalscreenshot.moc"
