// Desktop notices against a fake notification service on a private session bus, and against
// buses that are missing or never answer.
#include "platform/linux/desktopnotifications.h"
#include "releasenames.h"
#include "tests/support/dbusmock.h"
#include "tests/support/silentsocket.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::Notice;
using platform::linuxbackend::DesktopNotifications;

namespace {

// Serves as the bus name and, in the AddMethod call further down, as the interface name too.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The test's own connection, used to watch and steer the mock. The object under test is given the
// bus address as text instead.
QDBusConnection sessionBus()
{
    return QDBusConnection::sessionBus();
}

// One Notify call as the service received it.
struct Received {
    QString appName;
    // 0 asks for a new notice; another value is the id of the notice to replace.
    uint replacesId = 0;
    QString icon;
    QString title;
    QString text;
    QStringList actions;
    QVariantMap hints;
    // -1 leaves the time on screen to the service.
    int expireMs = 0;
};

QList<Received> notifyCalls()
{
    const QDBusMessage reply
        = testsupport::mockCall(sessionBus(), kService, kPath, QStringLiteral("GetCalls"));
    QList<Received> calls;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return calls;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        qulonglong when = 0;
        QString name;
        QVariantList args;
        list.beginStructure();
        list >> when >> name;
        list.beginArray();
        while (!list.atEnd()) {
            QDBusVariant argument;
            list >> argument;
            args << argument.variant();
        }
        list.endArray();
        list.endStructure();
        if (name != QLatin1String("Notify") || args.size() != 8)
            continue;
        Received r;
        r.appName = args[0].toString();
        r.replacesId = args[1].toUInt();
        r.icon = args[2].toString();
        r.title = args[3].toString();
        r.text = args[4].toString();
        r.actions = qdbus_cast<QStringList>(args[5]);
        r.hints = qdbus_cast<QVariantMap>(args[6]);
        r.expireMs = args[7].toInt();
        calls << r;
    }
    list.endArray();
    return calls;
}

} // namespace

class TestNotifications : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QByteArray tmp = qgetenv("VESPERON_TEST_TMP");
        if (tmp.isEmpty() || !qgetenv("DBUS_SESSION_BUS_ADDRESS").contains(tmp))
            QFAIL("run through tools/with-test-env.sh --bus: the session bus must be private");
        QVERIFY(sessionBus().isConnected());
        QGuiApplication::setDesktopFileName(QStringLiteral(VESPERON_APP_ID));
    }
    void init() { startService(); }
    void cleanup() { stopService(); }

    void noticeNamesUsAndSaysHowUrgent_data();
    void noticeNamesUsAndSaysHowUrgent();
    void laterNoticesReplaceTheEarlierOne();
    void slowServiceHoldsNothingBack();
    void withoutServiceNothingWaits();
    void missingOrSilentBusIsLeftAlone_data();
    void missingOrSilentBusIsLeftAlone();
    void textIsNeverTakenForMarkup_data();
    void textIsNeverTakenForMarkup();
    void theLastNoticeGoesOutWithoutAnEventLoop();
    void theLastNoticeWaitsNoLongerThanAllowed();
    void theTrayIsServedWhereAStatusNotifierHostIs_data();
    void theTrayIsServedWhereAStatusNotifierHostIs();

private:
    // `capabilities`: what the service says it can do; empty for the template's own list,
    // which has "body-markup".
    void startService(const QString& capabilities = QString())
    {
        service.setProgram(QStringLiteral("/usr/bin/python3"));
        QStringList arguments { "-m", "dbusmock", "--template", "notification_daemon" };
        if (!capabilities.isEmpty())
            arguments << "-p" << QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities);
        service.setArguments(arguments);
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service.start();
        QVERIFY(service.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            sessionBus().interface()->isServiceRegistered(kService).value(), 10000);
    }
    void stopService()
    {
        if (service.state() == QProcess::NotRunning)
            return;
        service.terminate();
        service.waitForFinished();
        QTRY_VERIFY(!sessionBus().interface()->isServiceRegistered(kService).value());
    }
    static QByteArray sessionAddress() { return qgetenv("DBUS_SESSION_BUS_ADDRESS"); }

    QProcess service;
};

void TestNotifications::noticeNamesUsAndSaysHowUrgent_data()
{
    QTest::addColumn<bool>("critical");
    QTest::addColumn<uchar>("urgency");
    QTest::newRow("a warning: normal") << false << uchar(1);
    QTest::newRow("a refused task: critical") << true << uchar(2);
}

void TestNotifications::noticeNamesUsAndSaysHowUrgent()
{
    QFETCH(bool, critical);
    QFETCH(uchar, urgency);
    DesktopNotifications notifications(sessionAddress());
    QVERIFY(
        notifications.show(Notice { "Warning!", "The system refused the task: Sleep", critical }));
    QTRY_COMPARE(notifyCalls().size(), 1);
    const Received r = notifyCalls().constFirst();
    QCOMPARE(r.appName, QString("Vesperon"));
    QCOMPARE(r.replacesId, 0u);
    // The installed icon and menu entry.
    QCOMPARE(r.icon, QString(VESPERON_ICON_NAME));
    QCOMPARE(r.hints.value("desktop-entry").toString(), QString(VESPERON_APP_ID));
    QCOMPARE(r.hints.value("urgency").userType(), int(QMetaType::UChar));
    QCOMPARE(r.hints.value("urgency").value<uchar>(), urgency);
    QCOMPARE(r.title, QString("Warning!"));
    QCOMPARE(r.text, QString("The system refused the task: Sleep"));
    QVERIFY(r.actions.isEmpty());
    QCOMPARE(r.expireMs, -1);
    QTRY_VERIFY(notifications.lastId() != 0);
}

void TestNotifications::laterNoticesReplaceTheEarlierOne()
{
    DesktopNotifications notifications(sessionAddress());
    notifications.show(Notice { "Warning!", "first", false });
    QTRY_VERIFY(notifications.lastId() != 0);
    const uint first = notifications.lastId();

    // Three at once: the first goes out, the last waits for its answer, the middle one is
    // overtaken before it was ever sent.
    notifications.show(Notice { "Warning!", "second", false });
    notifications.show(Notice { "Warning!", "third", false });
    notifications.show(Notice { "Warning!", "fourth", true });
    QTRY_COMPARE(notifyCalls().size(), 3);
    // Everything answered: nothing more can go out.
    notifications.finishSending(5000);
    const QList<Received> calls = notifyCalls();
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0].text, QString("first"));
    QCOMPARE(calls[0].replacesId, 0u);
    QCOMPARE(calls[1].text, QString("second"));
    QCOMPARE(calls[1].replacesId, first);
    QCOMPARE(calls[2].text, QString("fourth"));
    QCOMPARE(calls[2].replacesId, first);
    QCOMPARE(calls[2].hints.value("urgency").value<uchar>(), uchar(2));
}

void TestNotifications::slowServiceHoldsNothingBack()
{
    // The service takes a second and a half for every notice; we wait 300 ms.
    testsupport::mockCall(sessionBus(), kService, kPath, QStringLiteral("AddMethod"),
        { kService, QStringLiteral("Notify"), QStringLiteral("susssasa{sv}i"), QStringLiteral("u"),
            QStringLiteral("import time; time.sleep(1.5); ret = 7") });
    DesktopNotifications notifications(sessionAddress(), 300);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(notifications.show(Notice { "Warning!", "first", false }));
    QVERIFY(notifications.show(Notice { "Warning!", "second", false }));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // The second goes once the first was given up, without waiting for the service.
    QTRY_VERIFY_WITH_TIMEOUT(notifyCalls().size() == 2, 8000);
    QCOMPARE(notifyCalls().at(1).text, QString("second"));
}

void TestNotifications::withoutServiceNothingWaits()
{
    stopService();
    DesktopNotifications notifications(sessionAddress());
    QElapsedTimer clock;
    clock.start();
    // The bus is there, so the notice is handed on; nobody takes it.
    QVERIFY(notifications.show(Notice { "Warning!", "lost", false }));
    QVERIFY(notifications.show(Notice { "Warning!", "also lost", false }));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // Both given up before a service comes, however slowly the bus tells it has none.
    notifications.finishSending(10000);
    QCOMPARE(notifications.lastId(), 0u);

    // A service that comes later gets the next notice.
    startService();
    notifications.show(Notice { "Warning!", "found", false });
    QTRY_COMPARE(notifyCalls().size(), 1);
    QCOMPARE(notifyCalls().constFirst().text, QString("found"));
}

void TestNotifications::missingOrSilentBusIsLeftAlone_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("no bus") << false;
    QTest::newRow("a bus that never answers") << true;
}

void TestNotifications::missingOrSilentBusIsLeftAlone()
{
    QFETCH(bool, silent);
    const QString path = qEnvironmentVariable("VESPERON_TEST_TMP") + "/notification-bus";
    QFile::remove(path);
    std::unique_ptr<testsupport::SilentSocket> socket;
    if (silent) {
        socket = std::make_unique<testsupport::SilentSocket>(path);
        QVERIFY(socket->listening);
    }
    DesktopNotifications notifications("unix:path=" + QFile::encodeName(path));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!notifications.show(Notice { "Warning!", "nowhere", false }));
    // A bus that did not answer is not asked again at once, so a second notice costs nothing.
    QVERIFY(!notifications.show(Notice { "Warning!", "nowhere", false }));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    socket.reset();
    QFile::remove(path);
}

void TestNotifications::textIsNeverTakenForMarkup_data()
{
    QTest::addColumn<QString>("capabilities");
    QTest::addColumn<QString>("sent");
    const QString text = "Not started: the file \"/home/me/R&D/<b>notes</b>.sh\" does not exist.";
    QTest::newRow("a service that reads markup")
        << "body body-markup"
        << "Not started: the file &quot;/home/me/R&amp;D/&lt;b&gt;notes&lt;/b&gt;.sh&quot; does "
           "not exist.";
    QTest::newRow("a service that shows text as it is") << "body" << text;
}

void TestNotifications::textIsNeverTakenForMarkup()
{
    QFETCH(QString, capabilities);
    QFETCH(QString, sent);
    stopService();
    startService(capabilities);
    DesktopNotifications notifications(sessionAddress());
    const QString text = "Not started: the file \"/home/me/R&D/<b>notes</b>.sh\" does not exist.";
    QVERIFY(notifications.show(Notice { "Warning!", text, true }));
    QTRY_COMPARE(notifyCalls().size(), 1);
    QCOMPARE(notifyCalls().constFirst().text, sent);
    // The title is ours and holds no markup characters; it goes as it is.
    QCOMPARE(notifyCalls().constFirst().title, QString("Warning!"));
}

void TestNotifications::theLastNoticeGoesOutWithoutAnEventLoop()
{
    // As at the end of the program: the event loop is over, and the notice must still be sent.
    DesktopNotifications notifications(sessionAddress());
    QVERIFY(notifications.show(Notice { "Vesperon", "The settings could not be saved", true }));
    notifications.finishSending(5000);
    const QList<Received> calls = notifyCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.constFirst().text, QString("The settings could not be saved"));
    QVERIFY(notifications.lastId() != 0);
}

void TestNotifications::theLastNoticeWaitsNoLongerThanAllowed()
{
    testsupport::mockCall(sessionBus(), kService, kPath, QStringLiteral("AddMethod"),
        { kService, QStringLiteral("Notify"), QStringLiteral("susssasa{sv}i"), QStringLiteral("u"),
            QStringLiteral("import time; time.sleep(3); ret = 7") });
    DesktopNotifications notifications(sessionAddress());
    QVERIFY(notifications.show(Notice { "Vesperon", "slow", true }));
    QElapsedTimer clock;
    clock.start();
    notifications.finishSending(300);
    QVERIFY2(clock.elapsed() >= 300 && clock.elapsed() < 2000,
        qPrintable(QString::number(clock.elapsed())));
}

void TestNotifications::theTrayIsServedWhereAStatusNotifierHostIs_data()
{
    // What the StatusNotifierItem watcher says; empty: no watcher on the bus.
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("served");
    QTest::newRow("no watcher: an XEmbed tray draws its own balloons") << QString() << false;
    QTest::newRow("a watcher without a host") << "false" << false;
    QTest::newRow("a watcher with a host: Qt's balloons would come here") << "true" << true;
}

void TestNotifications::theTrayIsServedWhereAStatusNotifierHostIs()
{
    QFETCH(QString, host);
    QFETCH(bool, served);
    const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
    QProcess watcher;
    if (!host.isEmpty()) {
        watcher.start(QStringLiteral("/usr/bin/python3"),
            { "-m", "dbusmock", watcherName, "/StatusNotifierWatcher", watcherName });
        QVERIFY(watcher.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            sessionBus().interface()->isServiceRegistered(watcherName).value(), 10000);
        testsupport::mockCall(sessionBus(), watcherName, "/StatusNotifierWatcher",
            QStringLiteral("AddProperty"),
            { watcherName, QStringLiteral("IsStatusNotifierHostRegistered"),
                QVariant::fromValue(QDBusVariant(host == QLatin1String("true"))) });
    }
    DesktopNotifications notifications(sessionAddress());
    QCOMPARE(notifications.servesTray(), served);
    // Asked once: the toolkit, too, chooses its tray once.
    watcher.terminate();
    watcher.waitForFinished();
    QCOMPARE(notifications.servesTray(), served);
}

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
