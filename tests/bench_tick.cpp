// Cost of one tick of the main window: idle, and with a countdown running.
#include "settings/settingsstore.h"
#include "platform/fake/fakeplatform.h"
#include "ui/maindialog.h"
#include "scheduler/schedulerlogic.h"
#include "tests/support/soundfixture.h"
#include "ui_maindialog.h"

#include <QTemporaryDir>
#include <QtTest>

class BenchTick : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
        globalSettings->setBool("first_start", false);
        testsupport::installSoundLibrary(dir.path());
        window = new MainDialog(Qt::CustomizeWindowHint);
    }
    void cleanup()
    {
        delete window;
        delete globalSettings;
        globalSettings = nullptr;
    }

    // Only the counting clock moves: wall-clock arithmetic of the fake would cost more than the
    // tick itself and the tick does not read the wall clock.
    void idleTick()
    {
        QBENCHMARK
        {
            fake.clock.elapsed += 100;
            window->update();
        }
    }

    void runningTick()
    {
        Ui::MainDialog* ui = window->form();
        ui->comboBoxEvent->setCurrentIndex(
            ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
        ui->spinBoxDay->setValue(99);
        window->buttonStart();
        QBENCHMARK
        {
            fake.clock.elapsed += 100;
            window->update();
        }
        QVERIFY(window->isRunning());
    }

private:
    QTemporaryDir dir;
    platform::fake::FakePlatform fake;
    MainDialog* window = nullptr;
};

QTEST_MAIN(BenchTick)
#include "bench_tick.moc"
