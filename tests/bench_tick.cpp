// Cost of one tick of the main window: idle, and with a countdown running; and what a repaint
// of the progress bar costs in wake-ups of other threads, drawn from cached frames and, as the
// control, by the style itself. With VESPERON_BENCH_SHOTS set to a folder, the two bars are
// saved there as pictures at a few values, side by side.
#include "platform/fake/fakeplatform.h"
#include "scheduler/schedulerlogic.h"
#include "settings/settingsstore.h"
#include "tests/support/enginewindow.h"
#include "tests/support/soundfixture.h"
#include "ui/maindialog.h"
#include "ui_maindialog.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProgressBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// Voluntary context switches (one per wake-up) of every thread but this one, by thread name.
QMap<QString, long> otherThreadsWakeUps()
{
    QMap<QString, long> wakeUps;
    const QString self = QString::number(gettid());
    for (const QString& task :
        QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == self)
            continue;
        QFile status("/proc/self/task/" + task + "/status");
        QFile comm("/proc/self/task/" + task + "/comm");
        if (!status.open(QIODevice::ReadOnly) || !comm.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromLatin1(comm.readAll().trimmed());
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                wakeUps[name] += line.mid(24).trimmed().toLong();
        }
    }
    return wakeUps;
}

long total(const QMap<QString, long>& wakeUps)
{
    long sum = 0;
    for (long n : wakeUps)
        sum += n;
    return sum;
}

} // namespace

class BenchTick : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
        globalSettings->setBool("first_start", false);
        testsupport::installSoundLibrary(dir.path());
        window = new testsupport::EngineWindow(Qt::CustomizeWindowHint);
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

    void progressBarRepaint_data()
    {
        QTest::addColumn<bool>("ownStyle");
        QTest::newRow("cached frames") << false;
        QTest::newRow("control: drawn by the style") << true;
    }

    void progressBarRepaint()
    {
        QFETCH(bool, ownStyle);
        QProgressBar* bar = showBar(ownStyle);
        QBENCHMARK
        {
            bar->setValue(bar->value() % 100 + 1);
            bar->repaint();
        }
    }

    void progressBarWakeUps_data() { progressBarRepaint_data(); }

    void progressBarWakeUps()
    {
        QFETCH(bool, ownStyle);
        QProgressBar* bar = showBar(ownStyle);
        const QMap<QString, long> before = otherThreadsWakeUps();
        const int repaints = 300;
        for (int i = 0; i < repaints; ++i) {
            bar->setValue(i % 100 + 1);
            bar->repaint();
        }
        const QMap<QString, long> after = otherThreadsWakeUps();
        QStringList byThread;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const long n = it.value() - before.value(it.key());
            if (n > 0)
                byThread << QString("%1 %2").arg(it.key()).arg(n);
        }
        qInfo("%.2f wake-ups of other threads per repaint (%s)",
            double(total(after) - total(before)) / repaints, qPrintable(byThread.join(", ")));

        const QString shots = qEnvironmentVariable("VESPERON_BENCH_SHOTS");
        if (!shots.isEmpty()) {
            // Each row one value, the bar as the window draws it, at twice the size.
            const QList<int> values { 0, 1, 2, 37, 99, 100 };
            QImage sheet(bar->width() * 2, bar->height() * 2 * values.size(), QImage::Format_RGB32);
            QPainter p(&sheet);
            for (int i = 0; i < values.size(); ++i) {
                bar->setValue(values[i]);
                p.drawImage(QRect(0, i * bar->height() * 2, bar->width() * 2, bar->height() * 2),
                    bar->grab().toImage());
            }
            p.end();
            QVERIFY(sheet.save(shots + (ownStyle ? "/bar-before.png" : "/bar-after.png")));
        }
    }

private:
    // The window's progress bar on screen, drawn by its own style or by the plain one.
    QProgressBar* showBar(bool plainStyle)
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QProgressBar* bar = window->form()->progressBar;
        if (plainStyle) {
            plain.reset(QStyleFactory::create("Fusion"));
            bar->setStyle(plain.get());
        }
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("the window was not exposed");
        for (int i = 0; i < 3; ++i) {
            bar->setValue(i);
            bar->repaint();
        }
        return bar;
    }

    std::unique_ptr<QStyle> plain;
    QTemporaryDir dir;
    platform::fake::FakePlatform fake;
    MainDialog* window = nullptr;
};

QTEST_MAIN(BenchTick)
#include "bench_tick.moc"
