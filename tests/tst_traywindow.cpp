// The main window on a real display with a system tray: tray tool tip during a run, the
// last-minute notice, and hiding to the tray.
#include "app/settingsstore.h"
#include "platform/fake/fakeplatform.h"
#include "scheduler/maindialog.h"
#include "scheduler/schedulerlogic.h"
#include "tests/support/soundfixture.h"
#include "ui/dialogwarning.h"
#include "ui_maindialog.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestTrayWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The tray host may still be registering its selection when we start.
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
        QSettings file(dir.path() + "/Vesperon.ini", QSettings::IniFormat);
        file.setValue("Settings/first_start", false);
        file.sync();
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
        globalSettings->appTitle = "Vesperon 1.2.0";
        testsupport::installSoundLibrary(dir.path());
        window = new MainDialog(Qt::CustomizeWindowHint);
        ui = window->form();
    }
    void cleanup()
    {
        delete window;
        delete globalSettings;
        globalSettings = nullptr;
    }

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
        fake.clock.advance(100);
        window->update();
        QCOMPARE(window->tray()->toolTip(), QString("Vesperon 1.2.0\nRemaining: 01 min : 09 sec"));
        QVERIFY(window->notice()->isHidden());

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
        window->iconActivated(QSystemTrayIcon::DoubleClick);
        QVERIFY(window->isHidden());
        window->iconActivated(QSystemTrayIcon::Trigger);
        QVERIFY(window->isVisible());
        QVERIFY(!window->tray()->isVisible());
    }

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

private:
    QTemporaryDir dir;
    platform::fake::FakePlatform fake;
    MainDialog* window = nullptr;
    Ui::MainDialog* ui = nullptr;
};

QTEST_MAIN(TestTrayWindow)
#include "tst_traywindow.moc"
