// Runs nobody watches: a start by "-auto" that no box may hold, a missing tray that is no
// choice of the user's, and the last word of a refused session end.
#include "settings/settingsstore.h"
#include "app/startup.h"
#include "platform/fake/fakeplatform.h"
#include "scheduler/runengine.h"
#include "scheduler/schedulerlogic.h"
#include "tests/support/modalsteps.h"
#include "tests/support/soundfixture.h"
#include "ui/maindialog.h"
#include "ui_maindialog.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using testsupport::ModalSteps;
using testsupport::SoundLibraryKind;

namespace {

enum class Sound { Ready, Missing, Silent };

// A window built as main() builds it, on the fake backend, with its settings in a temporary
// folder and the given sound library (or none); every box it shows is noted and closed.
struct Fixture {
    Fixture(bool unattended, Sound sound, const QMap<QString, QVariant>& stored = {})
    {
        QSettings file(iniPath(), QSettings::IniFormat);
        file.setValue("Settings/first_start", false);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            file.setValue("Settings/" + it.key(), it.value());
        file.sync();
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
        globalSettings->appTitle = "Vesperon 1.2.0";
        if (sound == Sound::Missing) {
            testsupport::installSoundLibrary(dir.path(), SoundLibraryKind::Broken);
        } else {
            recorder = std::make_unique<testsupport::SoundRecorder>(
                testsupport::installSoundLibrary(dir.path(), SoundLibraryKind::Recording));
            recorder->setInitResult(sound == Sound::Silent ? 0 : 1);
        }
        window = std::make_unique<MainDialog>(Qt::CustomizeWindowHint, unattended);
        ui = window->form();
    }
    ~Fixture()
    {
        window.reset();
        delete globalSettings;
        globalSettings = nullptr;
    }
    QString iniPath() const { return dir.path() + "/Vesperon.ini"; }
    // Ends the program as main() does; the file as it was written.
    QByteArray finish()
    {
        window.reset();
        delete globalSettings;
        globalSettings = nullptr;
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    platform::fake::FakePlatform fake;
    // Created first, so that it sees the boxes of the constructor.
    ModalSteps modal;
    std::unique_ptr<testsupport::SoundRecorder> recorder;
    std::unique_ptr<MainDialog> window;
    Ui::MainDialog* ui = nullptr;
};

const QString kMissingTitle = "Could not find module: audio.dll";
const QString kSilentTitle = "Could not initialize audio engine";
const QString kNoSound = "Audio output will not be available!";

} // namespace

class TestUnattended : public QObject {
    Q_OBJECT

private slots:
    void soundProblemHoldsNoUnattendedRun_data();
    void soundProblemHoldsNoUnattendedRun();
    void unattendedFirstStartLeavesTheNoticeForLater();
    void missingTrayIsNoPreference();
    void refusedSessionEndIsToldInTheUsersLanguage();
};

void TestUnattended::soundProblemHoldsNoUnattendedRun_data()
{
    QTest::addColumn<bool>("unattended");
    QTest::addColumn<int>("sound");
    QTest::addColumn<QString>("title");
    QTest::newRow("by hand, no library: the box") << false << int(Sound::Missing) << kMissingTitle;
    QTest::newRow("by hand, no output: the box") << false << int(Sound::Silent) << kSilentTitle;
    QTest::newRow("-auto, no library") << true << int(Sound::Missing) << kMissingTitle;
    QTest::newRow("-auto, no output") << true << int(Sound::Silent) << kSilentTitle;
    QTest::newRow("-auto, sound ready") << true << int(Sound::Ready) << QString();
}

void TestUnattended::soundProblemHoldsNoUnattendedRun()
{
    QFETCH(bool, unattended);
    QFETCH(int, sound);
    QFETCH(QString, title);
    // A box that shows is noted and closed; in the program it would wait for ever.
    Fixture fixture(unattended, Sound(sound));
    Fixture* f = &fixture;
    const QStringList boxes = f->modal.unexpected;
    if (!unattended) {
        // The box is titled with the program's name; the problem is its text.
        QCOMPARE(boxes, QStringList { globalSettings->appTitle });
        QVERIFY(f->fake.notifications.shown.isEmpty());
        return;
    }
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    if (title.isEmpty()) {
        QCOMPARE(f->ui->labelStatus->text(), QString("Welcome !"));
        QVERIFY(f->fake.notifications.shown.isEmpty());
    } else {
        // Said where the user looks, and where the desktop keeps it.
        QCOMPARE(f->ui->labelStatus->text(), title + "\n" + kNoSound);
        QCOMPARE(f->fake.notifications.texts(), QStringList { title + " | " + kNoSound });
    }
    // The run starts at once, silent or not.
    f->ui->comboBoxEvent->setCurrentIndex(
        f->ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
    f->ui->comboBoxTask->setCurrentIndex(
        f->ui->comboBoxTask->findData(int(scheduler::LockComputer)));
    f->window->startAuto();
    QVERIFY(f->window->isRunning());
    QVERIFY(!QApplication::activeModalWidget());
    // The run's own texts come with the reminder that it is silent.
    f->fake.clock.advance(100);
    f->window->engine()->tick();
    const QString remaining = f->ui->labelStatus->text().section('\n', 0, 0);
    QVERIFY2(remaining.startsWith("Remaining:"), qPrintable(f->ui->labelStatus->text()));
    QCOMPARE(f->ui->labelStatus->text(),
        title.isEmpty() ? remaining : remaining + "\n" + kNoSound);
}

void TestUnattended::unattendedFirstStartLeavesTheNoticeForLater()
{
    Fixture f(true, Sound::Ready, { { "first_start", true } });
    QVERIFY(f.window->close());
    QCoreApplication::processEvents();
    // No donation notice, no page: nobody saw the first-start dialog either.
    QVERIFY2(f.modal.unexpected.isEmpty(), qPrintable(f.modal.unexpected.join(" | ")));
    QVERIFY(f.fake.shell.opened.isEmpty());
    QVERIFY(f.finish().contains("first_start=true"));
}

void TestUnattended::missingTrayIsNoPreference()
{
    // Offscreen there is no tray, as at a login where the panel comes after the program.
    Fixture f(false, Sound::Ready);
    QVERIFY(!f.window->tray());
    // This run minimises to the task bar.
    f.window->buttonMinimize();
    QVERIFY(f.window->isMinimized());
    f.window->showNormal();
    // The options dialog, closed untouched, keeps the choice as stored.
    f.modal.then([](QWidget* dialog) { dialog->close(); });
    f.window->buttonOptions();
    QVERIFY(f.modal.finished());
    QVERIFY(!globalSettings->getBool("no_trayicon"));
    const QByteArray saved = f.finish();
    QVERIFY2(!saved.contains("no_trayicon=true"), saved.constData());
    QVERIFY(!SettingsStore(f.dir.path(), f.dir.path() + "/user").getBool("no_trayicon"));
}

void TestUnattended::refusedSessionEndIsToldInTheUsersLanguage()
{
    QTemporaryDir dir;
    platform::fake::FakePlatform fake;
    fake.power.succeed = false;
    globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
    globalSettings->setLanguage("german");
    ModalSteps modal;
    modal.acknowledge();
    QVERIFY(!endSessionAfterSaving(platform::SessionEnd::Shutdown, false));
    // The settings were written first, and the store is gone.
    QVERIFY(!globalSettings);
    QVERIFY(QFile::exists(dir.path() + "/Vesperon.ini"));
    QCOMPARE(fake.power.calls, QStringList { "endSession Shutdown" });
    const QString refused = "Das System hat das Beenden der Sitzung abgelehnt.";
    QCOMPARE(modal.messages, QStringList { "Vesperon | " + refused });
    QCOMPARE(fake.notifications.texts(), QStringList { "Vesperon | " + refused + " (critical)" });
}

QTEST_MAIN(TestUnattended)
#include "tst_unattended.moc"
