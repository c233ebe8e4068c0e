// The program in a Wayland session, natively and through XWayland: the plugin it picks, its
// window and pin, dragging, and the screenshot through the desktop portal.
#include "platform/displaysession.h"
#include "platform/fake/fakeplatform.h"
#include "platform/linux/portalscreenshot.h"
#include "releasenames.h"
#include "scheduler/schedulerlogic.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "tests/support/enginewindow.h"
#include "tests/support/soundfixture.h"
#include "tests/support/windowfixture.h"
#include "ui/dialogwarning.h"
#include "ui/maindialog.h"
#include "ui/screenshot.h"
#include "ui/systemmove.h"
#include "ui_maindialog.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <memory>

using platform::fake::FakePlatform;

namespace {

bool throughXWayland()
{
    return qEnvironmentVariable("VESPERON_TEST_SESSION") == QLatin1String("xwayland");
}

bool portalOnTheBus()
{
    return qEnvironmentVariableIsSet("VESPERON_TEST_PORTAL_LOG");
}

QStringList portalCalls()
{
    QFile log(qEnvironmentVariable("VESPERON_TEST_PORTAL_LOG"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool setPortalMode(const QString& mode)
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.vesperon.test.FakePortal"), QStringLiteral("SetMode"));
    call << mode;
    return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
}

// The fake portal's pictures: 64 x 48 in one colour, unlike anything on a screen.
bool isPortalPicture(const QString& file)
{
    QImage picture;
    if (!picture.load(file, "png"))
        return false;
    return picture.size() == QSize(64, 48) && picture.pixel(10, 10) == qRgb(32, 96, 224)
        && picture.pixel(63, 47) == qRgb(32, 96, 224);
}

// Records each system move the window asks for, and hands it on to the platform.
struct MoveRecorder {
    static bool request(QWindow* window)
    {
        ++calls;
        answered = platformSystemMove(window);
        return answered;
    }
    static bool refuse(QWindow*)
    {
        ++calls;
        answered = false;
        return false;
    }
    static inline int calls = 0;
    static inline bool answered = false;
};

void sendMouse(QWidget* window, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(
        type, QPointF(local), QPointF(window->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

// Built before the window, gone after it.
struct PortalClient {
    platform::linuxbackend::PortalScreenshot portal;
};

// The shared window fixture, its screenshots through the real portal client.
struct Fixture : PortalClient, testsupport::WindowFixture {
    explicit Fixture(const QMap<QString, QVariant>& stored = {})
        : WindowFixture(stored, [this](FakePlatform&) { platform::services().picture = &portal; })
    {
    }
};

} // namespace

class TestWaylandSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pluginFollowsTheSession();
    void pinAndNoticeAsTheSessionAllows();
    void dragAsksTheWindowSystemFirst();
    void refusedSystemMoveMovesTheWindowItself();
    void screenshotComesFromThePortal_data();
    void screenshotComesFromThePortal();
    void portalThatNeverAnswersIsWaitedForOnlySoLong();
    void taskSavesThePortalPictureFirst();
};

void TestWaylandSession::initTestCase()
{
    const QString session = qEnvironmentVariable("VESPERON_TEST_SESSION");
    if (session != QLatin1String("wayland") && session != QLatin1String("xwayland"))
        QFAIL("run through tools/with-test-env.sh --wayland or --wayland-xwayland");
    QVERIFY(isWaylandSession(DisplayEnvironment::fromProcess()));
}

void TestWaylandSession::pluginFollowsTheSession()
{
    QCOMPARE(QGuiApplication::platformName(),
        throughXWayland() ? QStringLiteral("xcb") : QStringLiteral("wayland"));
    // Programs a task starts choose for themselves.
    QVERIFY(qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"));
}

void TestWaylandSession::pinAndNoticeAsTheSessionAllows()
{
    // Natively no client may keep its window on top; weston's window manager for XWayland
    // does not offer the "above" state either (those of the big desktops do).
    QCOMPARE(platform::stayOnTopSupport(),
        throughXWayland() ? platform::StayOnTop::NotByWindowManager
                          : platform::StayOnTop::NotOnWayland);
    const QString reason = throughXWayland() ? "window manager" : "on Wayland";

    Fixture f({ { "stay_on_top", true } });
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QVERIFY(!f.window->isPinAvailable());
    QVERIFY(!f.ui->buttonOnTop->isEnabled());
    QVERIFY(!f.ui->buttonOnTop->isChecked());
    QVERIFY(!f.window->isOnTop());
    QVERIFY(!(f.window->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY2(
        f.ui->buttonOnTop->toolTip().contains(reason), qPrintable(f.ui->buttonOnTop->toolTip()));

    // A pin pressed anyway changes nothing.
    f.window->buttonOnTop();
    QVERIFY(!f.window->isOnTop());
    QVERIFY(!f.ui->buttonOnTop->isChecked());
    QVERIFY(!(f.window->windowFlags() & Qt::WindowStaysOnTopHint));
    // A language change rewrites the form's tool tips; the reason stays.
    f.window->retranslateAll();
    QVERIFY(f.ui->buttonOnTop->toolTip().contains(reason));
    QVERIFY(!f.ui->buttonOnTop->isEnabled());

    // The last-minute notice comes up in either session.
    f.window->notice()->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(f.window->notice()));
    f.window->notice()->setVisible(false);

    // The choice made in a session where the pin works survives one where it does not.
    f.window->saveToSettings();
    QVERIFY(globalSettings->getBool(keys::stayOnTop));
}

void TestWaylandSession::dragAsksTheWindowSystemFirst()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    MoveRecorder::calls = 0;
    const SystemMoveRequest previous = setSystemMoveRequest(MoveRecorder::request);

    const QPoint before = f.window->pos();
    sendMouse(f.window.get(), QEvent::MouseButtonPress, QPoint(120, 12), Qt::LeftButton);
    QCOMPARE(MoveRecorder::calls, 1);
    // Weston's X11 window manager takes the move; the headless compositor has no pointer to
    // move a native window with, so there the window moves itself.
    QCOMPARE(MoveRecorder::answered, throughXWayland());
    sendMouse(f.window.get(), QEvent::MouseMove, QPoint(160, 42), Qt::LeftButton);
    sendMouse(f.window.get(), QEvent::MouseButtonRelease, QPoint(160, 42), Qt::NoButton);
    if (MoveRecorder::answered)
        QCOMPARE(f.window->pos(), before);
    else
        QCOMPARE(f.window->pos(), before + QPoint(40, 30));

    // Other buttons start no drag.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(120, 12),
        QPointF(f.window->mapToGlobal(QPoint(120, 12))), Qt::RightButton, Qt::RightButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(f.window.get(), &right);
    QCOMPARE(MoveRecorder::calls, 1);
    setSystemMoveRequest(previous);
}

void TestWaylandSession::refusedSystemMoveMovesTheWindowItself()
{
    if (!throughXWayland())
        QSKIP("a native Wayland window is placed by the compositor alone");
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // Weston's window manager frames the window after it is shown and does not always tell
    // the program in time; until it does, the frame reads as the window itself. Where the
    // window itself stands is known either way, so the move is measured on it.
    const QPoint before = f.window->geometry().topLeft();
    const SystemMoveRequest previous = setSystemMoveRequest(MoveRecorder::refuse);
    const QPoint grab(120, 12);
    sendMouse(f.window.get(), QEvent::MouseButtonPress, grab, Qt::LeftButton);
    sendMouse(f.window.get(), QEvent::MouseMove, grab + QPoint(70, 55), Qt::LeftButton);
    sendMouse(f.window.get(), QEvent::MouseButtonRelease, grab + QPoint(70, 55), Qt::NoButton);
    setSystemMoveRequest(previous);
    // The window followed the pointer by as much as the pointer moved.
    QTRY_COMPARE(f.window->geometry().topLeft(), before + QPoint(70, 55));
}

void TestWaylandSession::screenshotComesFromThePortal_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("saved");

    QTest::newRow("picture") << "picture" << true;
    QTest::newRow("cancelled") << "cancel" << false;
    QTest::newRow("failed") << "error" << false;
}

void TestWaylandSession::screenshotComesFromThePortal()
{
    QFETCH(QString, mode);
    QFETCH(bool, saved);

    FakePlatform fake;
    platform::linuxbackend::PortalScreenshot portal;
    platform::services().picture = &portal;
    QTemporaryDir dir;
    const QString file = dir.filePath("Screenshots/" + screenshotFileName(fake.clock.now()));

    if (!portalOnTheBus()) {
        // Nobody answers on this bus: nothing is saved, and nothing is waited for.
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!saveDesktopScreenshot(file));
        QVERIFY(waited.elapsed() < 3000);
        QVERIFY(!QFile::exists(file));
        return;
    }

    QVERIFY(setPortalMode(mode));
    const int before = portalCalls().size();
    QCOMPARE(saveDesktopScreenshot(file), saved);
    QCOMPARE(QFile::exists(file), saved);
    if (saved)
        QVERIFY(isPortalPicture(file));

    const QStringList calls = portalCalls();
    QCOMPARE(calls.size(), before + 1);
    // Asked without a dialog, from our own connection.
    QVERIFY2(calls.last().contains(" interactive=False"), qPrintable(calls.last()));
    QVERIFY2(calls.last().contains("sender=" + QDBusConnection::sessionBus().baseService() + " "),
        qPrintable(calls.last()));
    QVERIFY(setPortalMode("picture"));
}

void TestWaylandSession::portalThatNeverAnswersIsWaitedForOnlySoLong()
{
    if (!portalOnTheBus())
        QSKIP("needs the fake portal");
    FakePlatform fake;
    platform::linuxbackend::PortalScreenshot portal;
    platform::services().picture = &portal;
    QTemporaryDir dir;
    const QString file = dir.filePath("shot.png");

    QVERIFY(setPortalMode("silent"));
    // The program goes on meanwhile: its timers keep firing.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!saveDesktopScreenshot(file, 600));
    const qint64 elapsed = waited.elapsed();
    QVERIFY(setPortalMode("picture"));
    QVERIFY2(elapsed >= 550 && elapsed < 3000, qPrintable(QString::number(elapsed)));
    // Delivered again and again, though on a busy machine not every 50 ms.
    QVERIFY2(ticks >= 2, qPrintable(QString::number(ticks)));
    QVERIFY(!QFile::exists(file));

    // The next request is answered as usual.
    QVERIFY(saveDesktopScreenshot(file, 5000));
    QVERIFY(isPortalPicture(file));
}

void TestWaylandSession::taskSavesThePortalPictureFirst()
{
    Fixture f({ { "make_screenshot", true } });
    f.ui->comboBoxEvent->setCurrentIndex(
        f.ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
    f.ui->comboBoxTask->setCurrentIndex(f.ui->comboBoxTask->findData(int(scheduler::LockComputer)));
    f.ui->spinBoxHour->setValue(0);
    f.ui->spinBoxSec->setValue(1);
    f.window->buttonStart();
    for (int i = 0; i < 12 && f.window->isRunning(); ++i) {
        f.fake.clock.advance(100);
        f.window->update();
    }
    // Still the minute the run began in.
    const QString file = f.dir.path() + "/Screenshots/" + screenshotFileName(f.fake.clock.now());

    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    QCOMPARE(QFile::exists(file), portalOnTheBus());
    if (portalOnTheBus())
        QVERIFY(isPortalPicture(file));
}

int main(int argc, char** argv)
{
    // As the program itself does before it builds its application object.
    applyPlatformPluginChoice();
    QApplication application(argc, argv);
    TestWaylandSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_waylandsession.moc"
