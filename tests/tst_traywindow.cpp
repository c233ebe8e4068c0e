// The main window on a real display with a system tray: tray tool tip during a run, the
// last-minute notice, hiding to the tray, tray balloons and the tray menu's Quit.
#include "platform/fake/fakeplatform.h"
#include "releasenames.h"
#include "scheduler/schedulerlogic.h"
#include "settings/settingsstore.h"
#include "support/modalsteps.h"
#include "tests/support/balloons.h"
#include "tests/support/enginewindow.h"
#include "tests/support/soundfixture.h"
#include "tests/support/waits.h"
#include "ui/dialogwarning.h"
#include "ui/maindialog.h"
#include "ui_maindialog.h"

#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::balloonText;
using testsupport::balloons;

class TestTrayWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { build({}); }
    void cleanup()
    {
        // The tests share one settings file; a language one of them chose must not stay in it.
        if (globalSettings)
            globalSettings->setLanguage(QStringLiteral("english"));
        delete window;
        window = nullptr;
        delete globalSettings;
        globalSettings = nullptr;
        testsupport::closeBalloons();
    }

    void seventySecondRunReachesItsLastMinute()
    {
        QVERIFY(window->tray());
        QVERIFY(!globalSettings->getBool("no_trayicon"));
        QCOMPARE(window->tray()->toolTip(), QString("Vesperon " VESPERON_VERSION));

        ui->comboBoxEvent->setCurrentIndex(
            ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
        ui->comboBoxTask->setCurrentIndex(ui->comboBoxTask->findData(int(scheduler::LockComputer)));
        ui->spinBoxHour->setValue(0);
        ui->spinBoxMin->setValue(1);
        ui->spinBoxSec->setValue(10);
        window->buttonStart();
        fake.clock.advance(100);
        window->update();
        QCOMPARE(window->tray()->toolTip(),
            QString("Vesperon " VESPERON_VERSION "\nLock Computer at 12:01 \u2014 in 1 min"));
        QVERIFY(window->notice()->isHidden());

        fake.clock.advance(10000);
        window->update();
        fake.clock.advance(100);
        window->update();
        QVERIFY(window->notice()->isVisible());
        QVERIFY(window->notice()->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window->tray()->toolTip(),
            QString("Vesperon " VESPERON_VERSION "\nLock Computer at 12:01 \u2014 in 59 seconds"));

        window->buttonStop();
        QVERIFY(window->notice()->isHidden());
        QCOMPARE(window->tray()->toolTip(), QString("Vesperon " VESPERON_VERSION));
    }

    void minimizeHidesToTheTrayAndAClickBringsItBack()
    {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->buttonMinimize();
        QVERIFY(window->isHidden());
        QVERIFY(window->tray()->isVisible());
        // A double click must leave the window hidden; only the plain click, Trigger, brings it
        // back.
        window->iconActivated(QSystemTrayIcon::DoubleClick);
        QVERIFY(window->isHidden());
        window->iconActivated(QSystemTrayIcon::Trigger);
        QVERIFY(window->isVisible());
        // The icon is there only while the window is hidden, so it has to go when the window
        // returns.
        QVERIFY(!window->tray()->isVisible());
    }

    // The prefix "drag-" selects the drag by mouse and is cut off before `how` is used to restore.
    // `moved` matters only for rows without it.
    void theWindowKeepsItsPlaceThroughTheTray_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("moved");
        QTest::newRow("placed by the window manager, click on the icon") << "click" << false;
        QTest::newRow("placed by the window manager, menu Restore") << "restore" << false;
        QTest::newRow("moved, click on the icon") << "click" << true;
        QTest::newRow("moved, menu Restore") << "restore" << true;
        QTest::newRow("dragged, click on the icon") << "drag-click" << true;
        QTest::newRow("dragged, menu Restore") << "drag-restore" << true;
    }
    // Hides and restores the window three times and compares its place both as the X server
    // reports it and as Qt knows it. The two can differ, above all by the size of the window
    // frame.
    void theWindowKeepsItsPlaceThroughTheTray()
    {
        QFETCH(QString, how);
        QFETCH(bool, moved);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QPoint placed = xPosition(window);
        if (how.startsWith("drag-")) {
            // Dragged by its title as a user does, which the window manager carries out.
            const QPoint from = window->mapToGlobal(QPoint(60, 15));
            // Started detached, so that this process goes on handling events and can answer the
            // mouse press while the tool is still moving. Two moves of 40,30 with rests between
            // them make a drag of 80,60 in all.
            QProcess::startDetached("xdotool",
                { "mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown",
                    "1", "mousemove", QString::number(from.x() + 40),
                    QString::number(from.y() + 30), "sleep", "0.2", "mousemove",
                    QString::number(from.x() + 80), QString::number(from.y() + 60), "sleep", "0.2",
                    "mouseup", "1" });
            // "drag-" has five characters, so "drag-click" becomes "click".
            how = how.mid(5);
            QTRY_VERIFY_WITH_TIMEOUT(xPosition(window) != placed, 5000);
            // The wait above ends at the first change of place, when the second move and the
            // release may still be to come. Their pauses add up to about 0.4 s.
            QTest::qWait(800);
        } else if (moved) {
            window->move(310, 170);
            // The move goes through the window manager, so the new place is awaited rather than
            // assumed.
            QTRY_COMPARE(window->windowHandle()->framePosition(), QPoint(310, 170));
        }
        QTest::qWait(200);
        const QRect before = window->frameGeometry();
        const QPoint onScreen = xPosition(window);
        // Both views must agree before the rounds begin; otherwise a difference later on would say
        // nothing about the tray.
        QCOMPARE(onScreen, window->mapToGlobal(QPoint(0, 0)));
        // Every round is compared with the same starting place, so a small shift per round adds up
        // instead of becoming the new reference.
        for (int round = 0; round < 3; ++round) {
            window->buttonMinimize();
            QVERIFY(window->isHidden());
            QTest::qWait(100);
            if (how == "click")
                window->iconActivated(QSystemTrayIcon::Trigger);
            else
                menuAction("&Restore")->trigger();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // Where the window manager put it, not only where Qt believes it is.
            QTest::qWait(200);
            QCOMPARE(xPosition(window), onScreen);
            // Qt learns its frame geometry from events that may arrive after the window is on
            // screen, so this one is given time.
            QTRY_COMPARE(window->frameGeometry(), before);
        }
    }

    // Minimised through the task bar and brought back there by a window system that does not
    // report the restore (a Wayland compositor never does), the window is still minimised as
    // far as Qt knows. Hidden to the tray later, a click on the icon must bring it on screen,
    // not leave it minimised with the icon gone.
    void trayClickAfterATaskBarMinimiseShowsTheWindow()
    {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->showMinimized();
        // Exposure ends only when the window system has carried out the minimising. Going on
        // earlier would hide a window that was not yet minimised.
        QTRY_VERIFY(!window->windowHandle()->isExposed());
        window->buttonMinimize();
        QVERIFY(window->isHidden());
        QVERIFY(window->tray()->isVisible());
        // Hiding leaves the minimised state set. This is the precondition of the test: a plain
        // show() would bring the window back minimised.
        QVERIFY(window->isMinimized());

        window->iconActivated(QSystemTrayIcon::Trigger);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
        QVERIFY(!window->tray()->isVisible());
        // isVisible() is also true for a minimised window, so only exposure proves that it can be
        // seen.
        QTRY_VERIFY(window->windowHandle()->isExposed());
    }

    // With the main window hidden, the notice is the only window on screen. Closing it must not
    // count as closing the last window, because Qt ends the program on that signal by default.
    void closingTheNoticeWhileInTheTrayKeepsTheProgram()
    {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        window->buttonMinimize();
        window->notice()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window->notice()));
        window->notice()->close();
        QCoreApplication::processEvents();
        QCOMPARE(lastClosed.count(), 0);
    }

    // Wherever the window goes during the last minute, the notice ends up off its Start/Stop
    // row: each row brings the row to where the notice was.
    void theNoticeKeepsOffTheButtonsWhereverTheWindowGoes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("moved") << "move";
        QTest::newRow("dragged by the mouse") << "drag";
        QTest::newRow("to the tray and back by a click on the icon") << "click";
        QTest::newRow("to the tray and back by the menu's Restore") << "restore";
    }
    void theNoticeKeepsOffTheButtonsWhereverTheWindowGoes()
    {
        QFETCH(QString, how);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect screen = window->screen()->availableGeometry();
        DialogWarning* notice = window->notice();
        const bool viaTray = how == "click" || how == "restore";
        QPoint icon;
        QPoint at(100, 100);
        if (viaTray) {
            // The window stands in the tray's corner, where the notice goes while it is away.
            window->buttonMinimize();
            QTRY_VERIFY(!window->tray()->geometry().topLeft().isNull());
            icon = window->tray()->geometry().center();
            window->iconActivated(QSystemTrayIcon::Trigger);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QSize frame = window->frameGeometry().size();
            at = QPoint(
                icon.x() > screen.center().x() ? screen.right() + 1 - frame.width() : screen.left(),
                icon.y() > screen.center().y() ? screen.bottom() + 1 - frame.height()
                                               : screen.top());
        }
        window->move(at);
        QTRY_COMPARE(window->frameGeometry().topLeft(), at);
        reachLastMinute();
        QTRY_VERIFY(!notice->frameGeometry().intersects(buttonRow()));

        QRect before;
        if (viaTray) {
            const QRect row = buttonRow();
            window->buttonMinimize();
            QTRY_VERIFY2(inCorner(notice->frameGeometry(), screen, icon),
                qPrintable("notice " + text(notice->frameGeometry()) + ", tray icon at "
                    + QString("%1,%2").arg(icon.x()).arg(icon.y())));
            before = notice->frameGeometry();
            QVERIFY2(before.intersects(row),
                qPrintable("the tray's corner " + text(before) + " is off the buttons " + text(row)
                    + ": the row shows nothing"));
            QTest::qWait(100);
            if (how == "click")
                window->iconActivated(QSystemTrayIcon::Trigger);
            else
                menuAction("&Restore")->trigger();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QTRY_COMPARE(window->frameGeometry().topLeft(), at);
        } else {
            before = notice->frameGeometry();
            // The row's middle goes where the notice's middle was.
            const QPoint by = before.center() - buttonRow().center();
            const QPoint target = window->frameGeometry().topLeft() + by;
            if (how == "drag") {
                // Held by the top of the window as a user does, which the window manager
                // carries out.
                // The window manager takes over after the first motion; in steps, none is lost.
                const QPoint from = window->mapToGlobal(QPoint(60, 15));
                QStringList steps { "mousemove", QString::number(from.x()),
                    QString::number(from.y()), "mousedown", "1", "sleep", "0.2" };
                for (int step = 1; step <= 4; ++step) {
                    const QPoint to = from + by * step / 4;
                    steps << "mousemove" << QString::number(to.x()) << QString::number(to.y())
                          << "sleep"
                          << "0.2";
                }
                steps << "mouseup"
                      << "1";
                QProcess::startDetached("xdotool", steps);
            } else {
                window->move(target);
            }
            QTRY_VERIFY2_WITH_TIMEOUT(
                (window->frameGeometry().topLeft() - target).manhattanLength() <= 2,
                qPrintable("window at " + text(window->frameGeometry())), 10000);
            QVERIFY2(before.intersects(buttonRow()),
                qPrintable("the notice's first place " + text(before) + " is off the buttons "
                    + text(buttonRow()) + ": the row shows nothing"));
        }
        QTRY_VERIFY2(!notice->frameGeometry().intersects(buttonRow()),
            qPrintable("notice " + text(notice->frameGeometry()) + " over the buttons "
                + text(buttonRow())));
        QVERIFY(notice->isVisible());
        QVERIFY(screen.contains(notice->frameGeometry()));
        // Once placed it stays put while nothing moves: the seconds go on under the user's hands.
        const QRect placed = notice->frameGeometry();
        for (int i = 0; i < 3; ++i) {
            fake.clock.advance(1000);
            window->update();
        }
        QVERIFY(testsupport::holdsFor(400, [&] { return notice->frameGeometry() == placed; }));
        QCOMPARE(notice->frameGeometry(), placed);
    }

    // The task is named in the language the user switches to, the seconds go on counting.
    void theNoticeNamesItsTaskInANewLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("rightEdge");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("German, the notice left of the window")
            << "german" << true << "Herunterfahren in"
            << "58 Sekunden";
        QTest::newRow("French") << "french" << false << "Éteindre dans"
                                << "58 secondes";
        QTest::newRow("Greek, the notice left of the window") << "greek" << true << "Τερματισμός σε"
                                                              << "58 δευτερόλεπτα";
    }
    void theNoticeNamesItsTaskInANewLanguage()
    {
        QFETCH(QString, language);
        QFETCH(bool, rightEdge);
        QFETCH(QString, task);
        QFETCH(QString, seconds);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect screen = window->screen()->availableGeometry();
        const QPoint at(
            rightEdge ? screen.right() + 1 - window->frameGeometry().width() : 100, 100);
        window->move(at);
        QTRY_COMPARE(window->frameGeometry().topLeft(), at);
        reachLastMinute();
        DialogWarning* notice = window->notice();
        auto* label = notice->findChild<QLabel*>("label");
        auto* secondsLabel = notice->findChild<QLabel*>("labelSecs");
        QCOMPARE(label->text(), QString("Shutdown in"));
        QCOMPARE(secondsLabel->text(), QString("58 seconds"));

        globalSettings->setLanguage(language);
        QTRY_COMPARE(label->text(), task);
        QCOMPARE(secondsLabel->text(), seconds);
        // A longer text must not reach over the buttons either.
        QTRY_VERIFY2(!notice->frameGeometry().intersects(buttonRow()),
            qPrintable("notice " + text(notice->frameGeometry()) + " over the buttons "
                + text(buttonRow())));
        QVERIFY(screen.contains(notice->frameGeometry()));
        fake.clock.advance(1000);
        window->update();
        QVERIFY2(secondsLabel->text().startsWith("57 "), qPrintable(secondsLabel->text()));
        QCOMPARE(label->text(), task);
    }

    void trayQuitEndsTheProgramLikeTheCloseBox_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("unlocked: ends, settings saved") << false;
        QTest::newRow("locked: refused, window back") << true;
    }
    // Runs a real event loop and reads its return value: 0 means that Quit ended it, 1 that the
    // timer below had to. In the locked case the timer is the expected end.
    void trayQuitEndsTheProgramLikeTheCloseBox()
    {
        QFETCH(bool, locked);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        ui->comboBoxEvent->setCurrentIndex(
            ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
        testsupport::ModalSteps modal;
        if (locked) {
            modal.answer("secret", "ok");
            window->buttonLock();
            QVERIFY(window->isLocked());
            // Only queued here. It answers the locked notice that Quit brings up later, inside the
            // event loop.
            modal.acknowledge();
        }
        window->buttonMinimize();
        QVERIFY(window->isHidden());
        QAction* quit = menuAction("&Quit");
        QVERIFY(quit);

        // As main() runs it: the event loop ends, then the window goes and writes the settings.
        bool timedOut = false;
        // The trigger has to wait until exec() is running, since a quit before that would have no
        // loop to end.
        QTimer::singleShot(100, quit, &QAction::trigger);
        // A locked window must not end the loop, so 1.5 s are enough to see that it stays.
        // Unlocked, the 5 s are only a limit against hanging.
        QTimer::singleShot(locked ? 1500 : 5000, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        QCOMPARE(QCoreApplication::exec(), locked ? 1 : 0);
        QCOMPARE(timedOut, locked);
        if (locked) {
            QVERIFY(window->isVisible());
            QVERIFY(!window->tray()->isVisible());
            QCOMPARE(modal.messages.size(), 1);
            QVERIFY(modal.messages.first().contains("has been locked"));
            return;
        }
        QVERIFY(window->isHidden());
        // The settings are written when the window is destroyed, so the stored value can be
        // checked only after this. cleanup() then finds a null pointer.
        delete window;
        window = nullptr;
        QCOMPARE(globalSettings->getInt("event_mode"), int(scheduler::FullCounter));
    }

    void firstMinimizeBalloonPointsAtTheIcon()
    {
        // The window made by init() read its settings already, so both objects are replaced to
        // start with first_start set.
        delete window;
        delete globalSettings;
        build({ { "first_start", true } });
        // The donation notice at the end is not this test's business.
        globalSettings->setBool("first_start", false);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->buttonMinimize();
        QTRY_VERIFY_WITH_TIMEOUT(!balloons().isEmpty(), 3000);
        // Until the tray has placed the icon, its geometry begins at 0,0 and gives no useful
        // centre.
        QTRY_VERIFY(!window->tray()->geometry().topLeft().isNull());
        const QPoint icon = window->tray()->geometry().center();
        const QRect balloon = balloons().first()->geometry();
        // The balloon points at the icon without covering it, so 40 px are allowed on each side: a
        // balloon at 700,690 of 280 x 80 accepts an icon centre from 660,650 on, over 360 x 160.
        QVERIFY2(balloon.adjusted(-40, -40, 40, 40).contains(icon),
            qPrintable(QString("balloon at %1,%2 %3x%4, icon at %5,%6")
                           .arg(balloon.x())
                           .arg(balloon.y())
                           .arg(balloon.width())
                           .arg(balloon.height())
                           .arg(icon.x())
                           .arg(icon.y())));
    }

    void lastMinuteBalloonStaysLongEnoughToRead()
    {
        delete window;
        delete globalSettings;
        build({ { "no_balloon_warning", false } });
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->buttonMinimize();
        QTRY_VERIFY(!window->tray()->geometry().topLeft().isNull());
        ui->comboBoxEvent->setCurrentIndex(
            ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
        ui->comboBoxTask->setCurrentIndex(ui->comboBoxTask->findData(int(scheduler::LockComputer)));
        fullCounter(30);
        window->buttonStart();
        fake.clock.advance(100);
        window->update();
        QTRY_VERIFY_WITH_TIMEOUT(!balloons().isEmpty(), 3000);
        QVERIFY(balloonText().contains("Vesperon will perform task in less than: 29 seconds"));
        // Far more than the 29 ms the seconds would give as a display time.
        QVERIFY(testsupport::holdsFor(1500, [] { return !balloons().isEmpty(); }));
        window->buttonStop();
    }

    void refusalInTheTrayIsShownAndKept()
    {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        fake.power.succeed = false;
        ui->comboBoxEvent->setCurrentIndex(
            ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
        ui->comboBoxTask->setCurrentIndex(ui->comboBoxTask->findData(int(scheduler::LockComputer)));
        fullCounter(1);
        window->buttonMinimize();
        window->buttonStart();
        for (int i = 0; i < 12 && window->isRunning(); ++i) {
            fake.clock.advance(100);
            window->update();
        }
        QVERIFY(!window->isRunning());
        const QString refusal = "The system refused the task: Lock Computer";
        QCOMPARE(window->tray()->toolTip(), "Vesperon " VESPERON_VERSION "\n" + refusal);
        QTRY_VERIFY_WITH_TIMEOUT(!balloons().isEmpty(), 3000);
        QVERIFY2(balloonText().contains(refusal), qPrintable(balloonText()));
        // The balloon said it; the desktop's notices are for trays that cannot.
        QVERIFY(fake.notifications.shown.isEmpty());

        // Still there for whoever comes back later, until the next run begins.
        QVERIFY(testsupport::holdsFor(300, [&] {
            return window->tray()->toolTip() == "Vesperon " VESPERON_VERSION "\n" + refusal;
        }));
        window->iconActivated(QSystemTrayIcon::Trigger);
        QVERIFY(window->isVisible());
        QCOMPARE(window->tray()->toolTip(), "Vesperon " VESPERON_VERSION "\n" + refusal);
        window->buttonStart();
        QCOMPARE(window->tray()->toolTip(), QString("Vesperon " VESPERON_VERSION));
        fake.clock.advance(100);
        window->update();
        const QString tip = window->tray()->toolTip();
        QVERIFY2(
            tip.startsWith("Vesperon " VESPERON_VERSION "\nLock Computer at ") && tip.endsWith(" in 0 seconds"),
            qPrintable(tip));
    }

    // A lock refused only after the run has ended reaches the user the way every refusal does:
    // the tool tip, and the balloon of a window in the tray or a desktop notice otherwise.
    void lateLockRefusalTakesTheSamePath_data()
    {
        QTest::addColumn<bool>("inTray");
        QTest::newRow("window in the tray: balloon") << true;
        QTest::newRow("window on screen: desktop notice") << false;
    }
    void lateLockRefusalTakesTheSamePath()
    {
        QFETCH(bool, inTray);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        fake.power.holdLockAnswer = true;
        ui->comboBoxEvent->setCurrentIndex(
            ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
        ui->comboBoxTask->setCurrentIndex(ui->comboBoxTask->findData(int(scheduler::LockComputer)));
        fullCounter(0);
        if (inTray) {
            window->buttonMinimize();
            QTRY_VERIFY(!window->tray()->geometry().topLeft().isNull());
        }
        window->buttonStart();
        fake.clock.advance(100);
        window->update();
        QVERIFY(!window->isRunning());
        QCOMPARE(window->tray()->toolTip(), QString("Vesperon " VESPERON_VERSION));

        fake.power.answerLock(false);
        const QString refusal = "The system refused the task: Lock Computer";
        QCOMPARE(window->tray()->toolTip(), "Vesperon " VESPERON_VERSION "\n" + refusal);
        QCOMPARE(ui->labelStatus->text(), refusal);
        if (inTray) {
            QTRY_VERIFY_WITH_TIMEOUT(!balloons().isEmpty(), 3000);
            QVERIFY2(balloonText().contains(refusal), qPrintable(balloonText()));
            QVERIFY(fake.notifications.shown.isEmpty());
        } else {
            QCOMPARE(fake.notifications.texts(), QStringList { "Warning! | " + refusal + " (critical)" });
            QVERIFY(testsupport::holdsFor(300, [] { return balloons().isEmpty(); }));
        }
    }

private:
    void build(const QMap<QString, QVariant>& stored)
    {
        // The tray host may still be registering its selection when we start.
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
        QSettings file(dir.path() + "/Vesperon.ini", QSettings::IniFormat);
        file.setValue("Settings/first_start", false);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            file.setValue("Settings/" + it.key(), it.value());
        file.sync();
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
        globalSettings->appTitle = "Vesperon " VESPERON_VERSION;
        // As the start-up does: the stored language, English with its plural forms.
        globalSettings->setLanguage(globalSettings->getString(QStringLiteral("language")));
        testsupport::installSoundLibrary(dir.path());
        fake.notifications.shown.clear();
        fake.power.holdLockAnswer = false;
        fake.power.succeed = true;
        window = new testsupport::EngineWindow(Qt::CustomizeWindowHint);
        ui = window->form();
    }
    // The tests share one settings file, so every field is set.
    void fullCounter(int seconds)
    {
        ui->spinBoxDay->setValue(0);
        ui->spinBoxHour->setValue(0);
        ui->spinBoxMin->setValue(seconds / 60);
        ui->spinBoxSec->setValue(seconds % 60);
    }
    // A shutdown in its last minute, 58 seconds to go, with the notice on show.
    void reachLastMinute()
    {
        ui->comboBoxEvent->setCurrentIndex(
            ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
        ui->comboBoxTask->setCurrentIndex(ui->comboBoxTask->findData(int(scheduler::Shutdown)));
        fullCounter(70);
        window->buttonStart();
        for (int ms : { 10000, 1000, 1000 }) {
            fake.clock.advance(ms);
            window->update();
        }
        QVERIFY(window->notice()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window->notice()));
    }
    // The Start, Pause and Stop buttons, where the screen has them.
    QRect buttonRow() const
    {
        QRect row;
        for (QWidget* button : { static_cast<QWidget*>(ui->buttonStart),
                 static_cast<QWidget*>(ui->buttonPause), static_cast<QWidget*>(ui->buttonStop) })
            row |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        return row;
    }
    // In the screen's corner on the icon's sides: near both of its edges there.
    static bool inCorner(const QRect& place, const QRect& screen, const QPoint& icon)
    {
        const int near = 24;
        const bool right = icon.x() > screen.center().x();
        const bool bottom = icon.y() > screen.center().y();
        return (right ? screen.right() - place.right() : place.left() - screen.left()) <= near
            && (bottom ? screen.bottom() - place.bottom() : place.top() - screen.top()) <= near;
    }
    static QString text(const QRect& r)
    {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    QAction* menuAction(const QString& text) const
    {
        for (QAction* action : window->tray()->contextMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // The window's place as the X server has it.
    static QPoint xPosition(QWidget* widget)
    {
        QProcess info;
        info.start("xwininfo", { "-id", QString::number(widget->winId()) });
        if (!info.waitForFinished(5000))
            return QPoint(-1, -1);
        const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
        const auto value = [&](const char* key) {
            const QRegularExpression re(QString(key) + ":\\s*(-?\\d+)");
            return re.match(out).captured(1).toInt();
        };
        return QPoint(value("Absolute upper-left X"), value("Absolute upper-left Y"));
    }
    QTemporaryDir dir;
    platform::fake::FakePlatform fake;
    MainDialog* window = nullptr;
    Ui::MainDialog* ui = nullptr;
};

QTEST_MAIN(TestTrayWindow)
#include "tst_traywindow.moc"
