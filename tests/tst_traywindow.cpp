// The main window on a real display with a system tray: tray tool tip during a run, the
// last-minute notice, hiding to the tray, tray balloons and the tray menu's Quit.
#include "settings/settingsstore.h"
#include "platform/fake/fakeplatform.h"
#include "ui/maindialog.h"
#include "scheduler/schedulerlogic.h"
#include "support/modalsteps.h"
#include "tests/support/soundfixture.h"
#include "ui/dialogwarning.h"
#include "ui_maindialog.h"

#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// init() gives each test and data row a new window and settings object, and cleanup() removes
// them. A test that needs other stored settings deletes both and calls build() again. The settings
// file and the fake platform live as long as the class, so build() has to put back what a test may
// have changed.
class TestTrayWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { build({}); }
    void cleanup()
    {
        // The window goes first because it writes its settings while being destroyed and needs the
        // global object for that. Setting the pointers to null keeps a later delete harmless when
        // a test has already removed one.
        delete window;
        window = nullptr;
        delete globalSettings;
        globalSettings = nullptr;
        // Balloons outlive their window by design; one test's must not confuse the next.
        for (QWidget* balloon : balloons())
            balloon->close();
    }

    // Follows one run from before its last minute into it, and through Stop. The tool tip, the
    // notice and the cleared state afterwards are checked at each stage.
    void seventySecondRunReachesItsLastMinute()
    {
        QVERIFY(window->tray());
        QVERIFY(!globalSettings->getBool("no_trayicon"));
        QCOMPARE(window->tray()->toolTip(), QString("Vesperon 1.2.0"));

        ui->comboBoxEvent->setCurrentIndex(
            ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
        ui->comboBoxTask->setCurrentIndex(ui->comboBoxTask->findData(int(scheduler::LockComputer)));
        ui->spinBoxHour->setValue(0);
        ui->spinBoxMin->setValue(1);
        ui->spinBoxSec->setValue(10);
        window->buttonStart();
        // Time moves only when the fake clock is advanced, and the window takes notice of it in
        // update(). The two calls therefore belong together, in this order.
        fake.clock.advance(100);
        window->update();
        // 69.9 s are left and the display rounds down, hence 1 min 9 s and not 10. The notice is
        // not due yet.
        QCOMPARE(window->tray()->toolTip(), QString("Vesperon 1.2.0\nRemaining: 01 min : 09 sec"));
        QVERIFY(window->notice()->isHidden());

        // Leaves 59.9 s, and the next step 59.8, which is shown as 59 seconds. Under a minute the
        // tool tip changes to its short form.
        fake.clock.advance(10000);
        window->update();
        fake.clock.advance(100);
        window->update();
        QVERIFY(window->notice()->isVisible());
        QVERIFY(window->notice()->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window->tray()->toolTip(), QString("Vesperon 1.2.0\nRemaining: 59 seconds"));

        window->buttonStop();
        QVERIFY(window->notice()->isHidden());
        QCOMPARE(window->tray()->toolTip(), QString("Vesperon 1.2.0"));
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

    // A balloon takes its display time in milliseconds. The test makes sure that it outlasts a
    // short reading time and does not vanish with the number of seconds it reports.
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
        // Below a minute from the start, so the warning is due on the first update. 29.9 s are
        // then left, shown as 29.
        fullCounter(30);
        window->buttonStart();
        fake.clock.advance(100);
        window->update();
        QTRY_VERIFY_WITH_TIMEOUT(!balloons().isEmpty(), 3000);
        QVERIFY(balloonText().contains("Vesperon will perform task in less than: 29 seconds"));
        // Far more than the 29 ms the seconds would give as a display time.
        QTest::qWait(1500);
        QVERIFY(!balloons().isEmpty());
        window->buttonStop();
    }

    // The refusal must be said twice: at once in a balloon, and lastingly in the tool tip for
    // someone who was away. It gives way only to the next run.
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
        // Twelve steps of 100 ms pass the one second of the run. The fixed number keeps a run that
        // never ends from hanging the test.
        for (int i = 0; i < 12 && window->isRunning(); ++i) {
            fake.clock.advance(100);
            window->update();
        }
        QVERIFY(!window->isRunning());
        const QString refusal = "The system refused the task: Lock Computer";
        QCOMPARE(window->tray()->toolTip(), "Vesperon 1.2.0\n" + refusal);
        QTRY_VERIFY_WITH_TIMEOUT(!balloons().isEmpty(), 3000);
        QVERIFY2(balloonText().contains(refusal), qPrintable(balloonText()));
        // The balloon said it; the desktop's notices are for trays that cannot.
        QVERIFY(fake.notifications.shown.isEmpty());

        // Still there for whoever comes back later, until the next run begins.
        QTest::qWait(300);
        window->iconActivated(QSystemTrayIcon::Trigger);
        QVERIFY(window->isVisible());
        QCOMPARE(window->tray()->toolTip(), "Vesperon 1.2.0\n" + refusal);
        // The old refusal has to go at the very start of the run, before the first update writes
        // the remaining time.
        window->buttonStart();
        QCOMPARE(window->tray()->toolTip(), QString("Vesperon 1.2.0"));
        fake.clock.advance(100);
        window->update();
        // 900 ms are left and rounded down to 0 seconds, while the run is still going.
        QCOMPARE(window->tray()->toolTip(), QString("Vesperon 1.2.0\nRemaining: 0 seconds"));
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
        // The fake keeps back its answer to the lock, so that the run can end before success or
        // failure is known.
        fake.power.holdLockAnswer = true;
        ui->comboBoxEvent->setCurrentIndex(
            ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
        ui->comboBoxTask->setCurrentIndex(ui->comboBoxTask->findData(int(scheduler::LockComputer)));
        // A run of zero seconds ends at the first update.
        fullCounter(0);
        if (inTray) {
            window->buttonMinimize();
            QTRY_VERIFY(!window->tray()->geometry().topLeft().isNull());
        }
        window->buttonStart();
        fake.clock.advance(100);
        window->update();
        QVERIFY(!window->isRunning());
        // With the answer still open, nothing may be reported yet; the tool tip is back to the
        // plain title.
        QCOMPARE(window->tray()->toolTip(), QString("Vesperon 1.2.0"));

        fake.power.answerLock(false);
        const QString refusal = "The system refused the task: Lock Computer";
        QCOMPARE(window->tray()->toolTip(), "Vesperon 1.2.0\n" + refusal);
        QCOMPARE(ui->labelStatus->text(), refusal);
        if (inTray) {
            QTRY_VERIFY_WITH_TIMEOUT(!balloons().isEmpty(), 3000);
            QVERIFY2(balloonText().contains(refusal), qPrintable(balloonText()));
            QVERIFY(fake.notifications.shown.isEmpty());
        } else {
            // The list holds one entry, so this also shows that the notice was sent only once.
            // Title, text and urgency are checked together.
            QCOMPARE(fake.notifications.texts(), QStringList { "Warning! | " + refusal + " (critical)" });
            // A balloon would come with a delay, so its absence means something only after a wait.
            QTest::qWait(300);
            QVERIFY(balloons().isEmpty());
        }
    }

private:
    // Writes the settings file first and then creates the objects that read it. The old window and
    // settings object must already be deleted, because both pointers are simply overwritten here.
    void build(const QMap<QString, QVariant>& stored)
    {
        // The tray host may still be registering its selection when we start.
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
        QSettings file(dir.path() + "/Vesperon.ini", QSettings::IniFormat);
        // Set before the loop, so that a test can still pass its own first_start and override it.
        file.setValue("Settings/first_start", false);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            file.setValue("Settings/" + it.key(), it.value());
        // Puts the values on disk now; the settings object below opens the same folder and would
        // otherwise miss them.
        file.sync();
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
        globalSettings->appTitle = "Vesperon 1.2.0";
        // As the start-up does: the stored language, English with its plural forms.
        globalSettings->setLanguage(globalSettings->getString(QStringLiteral("language")));
        testsupport::installSoundLibrary(dir.path());
        // The fake outlives each test, so notices and refusals left by the one before are cleared
        // before the new window exists.
        fake.notifications.shown.clear();
        fake.power.holdLockAnswer = false;
        fake.power.succeed = true;
        window = new MainDialog(Qt::CustomizeWindowHint);
        // The form belongs to the window, so this pointer is valid only until that window is
        // deleted and is fetched again for each new one.
        ui = window->form();
    }
    // The tests share one settings file, so every field is set.
    void fullCounter(int seconds)
    {
        ui->spinBoxDay->setValue(0);
        ui->spinBoxHour->setValue(0);
        ui->spinBoxMin->setValue(0);
        ui->spinBoxSec->setValue(seconds);
    }
    // Compares the full text with its "&", in English. Gives null when nothing matches, so check
    // the result wherever an entry may be missing.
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
        // A tool that is missing or hangs gives -1,-1, which then fails the comparison with a real
        // place.
        if (!info.waitForFinished(5000))
            return QPoint(-1, -1);
        const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
        // Takes the number after the key: "Absolute upper-left X:  310" gives 310, and the
        // optional minus covers places off the screen. A missing line gives 0, since an empty
        // match converts to that.
        const auto value = [&](const char* key) {
            const QRegularExpression re(QString(key) + ":\\s*(-?\\d+)");
            return re.match(out).captured(1).toInt();
        };
        return QPoint(value("Absolute upper-left X"), value("Absolute upper-left Y"));
    }
    // Qt draws tray balloons itself where no notification service answers.
    static QList<QWidget*> balloons()
    {
        // The class is private to Qt, so it can be recognised only by its name. Hidden balloons
        // are left out, as they may still exist after closing.
        QList<QWidget*> shown;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && QByteArray(top->metaObject()->className()) == "QBalloonTip")
                shown << top;
        return shown;
    }
    // A balloon holds its title and message in separate labels, so all are joined and callers look
    // for a part of the result.
    static QString balloonText()
    {
        QStringList texts;
        for (QWidget* balloon : balloons())
            for (QLabel* label : balloon->findChildren<QLabel*>())
                texts << label->text();
        return texts.join(" | ");
    }

    // Removed with all its files when the test object goes. Until then, values stored by one test
    // are still there for the next unless build() sets them again.
    QTemporaryDir dir;
    platform::fake::FakePlatform fake;
    MainDialog* window = nullptr;
    Ui::MainDialog* ui = nullptr;
};

QTEST_MAIN(TestTrayWindow)
#include "tst_traywindow.moc"
