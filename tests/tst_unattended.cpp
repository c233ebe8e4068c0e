// Runs nobody watches: a start by "-auto" that no box may hold, a missing tray that is no
// choice of the user's, and the last word of a refused session end.
#include "app/startup.h"
#include "platform/fake/fakeplatform.h"
#include "releasenames.h"
#include "scheduler/runengine.h"
#include "scheduler/schedulerlogic.h"
#include "settings/settingsstore.h"
#include "tests/support/enginewindow.h"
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
    // `before` runs once the file is there, before the program's start.
    Fixture(bool unattended, Sound sound, const QMap<QString, QVariant>& stored = {},
        const std::function<void(const QString& folder)>& before = {})
    {
        QSettings file(iniPath(), QSettings::IniFormat);
        file.setValue("Settings/first_start", false);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            file.setValue("Settings/" + it.key(), it.value());
        file.sync();
        if (before)
            before(dir.path());
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
        globalSettings->appTitle = "Vesperon " VESPERON_VERSION;
        if (sound == Sound::Missing) {
            testsupport::installSoundLibrary(dir.path(), SoundLibraryKind::Broken);
        } else {
            recorder = std::make_unique<testsupport::SoundRecorder>(
                testsupport::installSoundLibrary(dir.path(), SoundLibraryKind::Recording));
            recorder->setInitResult(sound == Sound::Silent ? 0 : 1);
        }
        window = std::make_unique<testsupport::EngineWindow>(Qt::CustomizeWindowHint, unattended);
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

constexpr QFile::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

class TestUnattended : public QObject {
    Q_OBJECT

private slots:
    void soundProblemHoldsNoUnattendedRun_data();
    void soundProblemHoldsNoUnattendedRun();
    void unattendedFirstStartLeavesTheNoticeForLater();
    void missingTrayIsNoPreference();
    void refusedSessionEndIsToldInTheUsersLanguage();
    void failedSaveAtTheEndIsToldAtOnce_data();
    void failedSaveAtTheEndIsToldAtOnce();
    void lostSettingsAreToldAtTheNextStart_data();
    void lostSettingsAreToldAtTheNextStart();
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

void TestUnattended::failedSaveAtTheEndIsToldAtOnce_data()
{
    QTest::addColumn<bool>("sessionEnd");
    QTest::newRow("the window closed") << false;
    QTest::newRow("a shutdown") << true;
}

void TestUnattended::failedSaveAtTheEndIsToldAtOnce()
{
    QFETCH(bool, sessionEnd);
    QTemporaryDir dir;
    platform::fake::FakePlatform fake;
    ModalSteps modal;
    globalSettings = new SettingsStore(dir.path(), dir.path() + "/user", dir.path() + "/run");
    globalSettings->setLanguage("german");
    globalSettings->setInt("opacity", 3);
    QVERIFY(QFile::setPermissions(dir.path(), kReadOnlyFolder));
    const QString told = SaveFailure {
        SaveFailure::Reason::FolderNotWritable, dir.path() + "/Vesperon.ini", {}
    }.text();
    QVERIFY2(told.startsWith("Die Einstellungen konnten nicht"), qPrintable(told));
    if (sessionEnd) {
        QVERIFY(endSessionAfterSaving(platform::SessionEnd::Shutdown, false));
        // The machine goes down all the same: the choices are lost, not the task.
        QCOMPARE(fake.power.calls, QStringList { "endSession Shutdown" });
    } else {
        saveSettingsAndTell();
        globalSettings->setLanguage("english");
        settingsCleanup();
    }
    QFile::setPermissions(dir.path(), kOwnFolder);
    QVERIFY(!globalSettings);
    QVERIFY(!QFile::exists(dir.path() + "/Vesperon.ini"));
    // No box: nobody may be there; the desktop keeps the notice until it is seen, and the end of
    // the program waited for it to go out.
    QVERIFY(modal.unexpected.isEmpty());
    QCOMPARE(fake.notifications.texts(), QStringList { "Vesperon | " + told + " (critical)" });
    QCOMPARE(fake.notifications.finishWaits, 1);
}

void TestUnattended::lostSettingsAreToldAtTheNextStart_data()
{
    QTest::addColumn<bool>("unattended");
    QTest::newRow("started by hand") << false;
    QTest::newRow("-auto") << true;
}

void TestUnattended::lostSettingsAreToldAtTheNextStart()
{
    QFETCH(bool, unattended);
    QString told;
    // The end of the earlier run could not write the folder.
    Fixture f(unattended, Sound::Ready, {}, [&told](const QString& folder) {
        SettingsStore earlier(folder, folder + "/user");
        earlier.setInt("opacity", 3);
        QFile::setPermissions(folder, kReadOnlyFolder);
        const std::optional<SaveFailure> failure = earlier.save();
        QFile::setPermissions(folder, kOwnFolder);
        if (failure)
            told = failure->laterText();
    });
    QVERIFY(!told.isEmpty());
    QVERIFY2(told.contains("could not be saved to " + f.iniPath()), qPrintable(told));
    const QString status = f.ui->labelStatus->text();
    // Told once: the note is gone.
    QVERIFY(!globalSettings->takeEarlierFailure());
    if (!unattended) {
        // In place of the welcome, for the user who is there; the next run's status follows it.
        QCOMPARE(status, scheduler::withWrapChances(told));
        f.ui->comboBoxEvent->setCurrentIndex(
            f.ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
        f.ui->comboBoxTask->setCurrentIndex(
            f.ui->comboBoxTask->findData(int(scheduler::LockComputer)));
        f.window->buttonStart();
        QVERIFY(f.window->isRunning());
        f.fake.clock.advance(100);
        f.window->engine()->tick();
        QVERIFY2(f.ui->labelStatus->text().startsWith("Remaining:"),
            qPrintable(f.ui->labelStatus->text()));
        QVERIFY(!f.ui->labelStatus->text().contains("could not be saved"));
        return;
    }
    // A run that starts by itself says at once what it does: the loss stays under it.
    QCOMPARE(status, "Welcome !\n" + scheduler::withWrapChances(told));
    f.ui->comboBoxEvent->setCurrentIndex(
        f.ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
    f.ui->comboBoxTask->setCurrentIndex(f.ui->comboBoxTask->findData(int(scheduler::LockComputer)));
    f.window->startAuto();
    QVERIFY(f.window->isRunning());
    f.fake.clock.advance(100);
    f.window->engine()->tick();
    QVERIFY2(
        f.ui->labelStatus->text().startsWith("Remaining:"), qPrintable(f.ui->labelStatus->text()));
    QVERIFY2(f.ui->labelStatus->text().endsWith("\n" + scheduler::withWrapChances(told)),
        qPrintable(f.ui->labelStatus->text()));
}

QTEST_MAIN(TestUnattended)
#include "tst_unattended.moc"
