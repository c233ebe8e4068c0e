// The main window's sounds, through the recording library: the boxes of a missing or silent
// library, the warning sound of the last minute, the alarm of Play Audio File, and choosing the
// alarm file.
#include "audio/audioengine.h"
#include "audio/audiotext.h"
#include "platform/fake/fakeplatform.h"
#include "scheduler/schedulerlogic.h"
#include "settings/settingsstore.h"
#include "tests/support/enginewindow.h"
#include "ui/maindialog.h"
#include "ui_maindialog.h"

#include "releasenames.h"
#include "tests/support/modalsteps.h"
#include "tests/support/soundfixture.h"
#include "tests/support/windowfixture.h"

#include <QResource>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using testsupport::SoundLibraryKind;
using testsupport::SoundRecorder;
using testsupport::WindowFixture;

namespace {

// Gives 0 for a resource that does not exist; initTestCase() rules that out before the expected
// lines are built from it.
qint64 resourceSize(const char* path)
{
    return QResource(QString::fromLatin1(path)).size();
}

// Builds the line the recording library notes when the warning sound is opened from memory. The
// size in it identifies the sound, and the flags differ between looped and played once. Looping is
// the default because the warning sound loops whatever the settings say.
QString warningOpen(bool loop = true)
{
    return QStringLiteral("Open memory %1 %2")
        .arg(resourceSize(":/Vesperon/sounds/warning.mp3"))
        .arg(loop ? "0x8002" : "0x8130");
}

// Has no default for "loop", since the alarm follows the setting "loop_audio".
QString alarmOpen(bool loop)
{
    return QStringLiteral("Open memory %1 %2")
        .arg(resourceSize(":/Vesperon/sounds/alarm_clock.mp3"))
        .arg(loop ? "0x8002" : "0x8130");
}

QString recordingLibrary(const WindowFixture& f)
{
    return f.dir.filePath(QStringLiteral("plugins/libvesperon-sound.so"));
}

// Returns the path so that a call can stand directly as an argument. The default content only has
// to be non-empty, because the recording library refuses an empty file.
QString writeFile(const QString& path, const QByteArray& bytes = "ring")
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A window whose program folder holds `kind` of library, or none; the boxes it shows at start
// are acknowledged and noted.
struct BindingFixture {
    explicit BindingFixture(std::optional<SoundLibraryKind> kind, int initResult = 1,
        const QMap<QString, QVariant>& stored = {})
    {
        QSettings file(dir.filePath("Vesperon.ini"), QSettings::IniFormat);
        file.setValue("Settings/first_start", false);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            file.setValue("Settings/" + it.key(), it.value());
        file.sync();
        globalSettings = new SettingsStore(dir.path(), dir.path() + "/user");
        globalSettings->appTitle = "Vesperon " VESPERON_VERSION;
        if (kind) {
            const QString path = testsupport::installSoundLibrary(dir.path(), *kind);
            if (*kind == SoundLibraryKind::Recording) {
                recorder = std::make_unique<SoundRecorder>(path);
                recorder->setInitResult(initResult);
            }
        }
        steps.acknowledge();
        window = std::make_unique<testsupport::EngineWindow>(Qt::CustomizeWindowHint);
        ui = window->form();
    }
    ~BindingFixture()
    {
        window.reset();
        delete globalSettings;
        globalSettings = nullptr;
    }

    // Declared first and so destroyed last, after everything that may still use files in the
    // folder.
    QTemporaryDir dir;
    platform::fake::FakePlatform fake;
    testsupport::ModalSteps steps;
    std::unique_ptr<SoundRecorder> recorder;
    std::unique_ptr<MainDialog> window;
    Ui::MainDialog* ui = nullptr;
};

// The box's title is the program's; its text says both sentences.
const QString kMissing = "Vesperon " VESPERON_VERSION
                         " | Could not find module: audio.dll\nAudio output will not be available!";
const QString kSilent = "Vesperon " VESPERON_VERSION
                        " | Could not initialize audio engine\nAudio output will not be available!";

// Runs a 30-second Easy Counter with `kind` to its end; returns the calls of the last minute and
// of time-up separately.
struct RunCalls {
    QStringList lastMinute;
    QStringList timeUp;
};

RunCalls runToTheEnd(WindowFixture& f, SoundRecorder& recorder, int kind)
{
    f.choose(scheduler::EasyCounter, kind);
    // Thirty seconds lie wholly within the last minute, so the warnings are due right at the start
    // of the run.
    f.ui->sliderTime->setValue(30);
    f.ui->comboBoxUnit->setCurrentIndex(0);
    recorder.reset();
    f.window->buttonStart();
    // Stops just short of the end, so that what the library has noted so far belongs to the
    // warning and not to the task.
    for (int i = 0; i < 299; ++i)
        f.tick();
    RunCalls calls;
    calls.lastMinute = recorder.calls();
    recorder.reset();
    // Goes on only until the run ends. The limit of three keeps a run that fails to finish from
    // looping forever; callers see it through isRunning().
    for (int i = 0; i < 3 && f.window->isRunning(); ++i)
        f.tick();
    calls.timeUp = recorder.calls();
    return calls;
}

} // namespace

class TestSound : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void bindingBoxes_data();
    void bindingBoxes();
    void withoutLibraryNothingSoundsAndNoFileIsTaken();
    void volumeFromTheSettingsAtStart();
    void warningSoundLoopsThroughTheLastMinute_data();
    void warningSoundLoopsThroughTheLastMinute();
    void noWarningSoundForPlayAudioFile();
    void playAudioFilePlaysTheAlarm_data();
    void playAudioFilePlaysTheAlarm();
    void pauseAndStopEndTheWarningSound();
    void choosingAFile_data();
    void choosingAFile();
    void refusedFileKeepsTheChoice();
    void defaultButtonReturnsToTheBuiltInAlarm();
    void restoredFileOrDefault_data();
    void restoredFileOrDefault();
    void missingFileGivesWayToTheBuiltInAlarm_data();
    void missingFileGivesWayToTheBuiltInAlarm();
    void closingStopsTheSoundThenShutsTheLibraryDown();
};

// Qt Test runs this first and skips the other tests if it fails. Missing sounds would otherwise go
// unnoticed, with a size of 0 in the expected lines.
void TestSound::initTestCase()
{
    QVERIFY(resourceSize(":/Vesperon/sounds/warning.mp3") > 0);
    QVERIFY(resourceSize(":/Vesperon/sounds/alarm_clock.mp3") > 0);
}

// A library that is absent, lacks an entry or is cut short leads to the same box and leaves the
// engine unbound. If only the initialisation fails, the box is a different one and the engine
// still counts as bound.
void TestSound::bindingBoxes_data()
{
    QTest::addColumn<int>("kind"); // -1: no library at all
    QTest::addColumn<int>("initResult");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("bound");
    QTest::newRow("no library") << -1 << 1 << QStringList { kMissing } << false;
    QTest::newRow("library lacking an entry")
        << int(SoundLibraryKind::Broken) << 1 << QStringList { kMissing } << false;
    QTest::newRow("library cut short")
        << int(SoundLibraryKind::Truncated) << 1 << QStringList { kMissing } << false;
    QTest::newRow("initialisation fails")
        << int(SoundLibraryKind::Recording) << 0 << QStringList { kSilent } << true;
    QTest::newRow("ready") << int(SoundLibraryKind::Recording) << 1 << QStringList {} << true;
}

void TestSound::bindingBoxes()
{
    QFETCH(int, kind);
    QFETCH(int, initResult);
    QFETCH(QStringList, messages);
    QFETCH(bool, bound);
    std::optional<SoundLibraryKind> library;
    // With -1 the optional stays empty and the fixture installs no library.
    if (kind >= 0)
        library = SoundLibraryKind(kind);
    BindingFixture f(library, initResult);
    QCOMPARE(f.steps.messages, messages);
    QVERIFY(f.steps.unexpected.isEmpty());
    // The trouble with the library is reported but does not keep the window from opening.
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.window->audioEngine()->isBound(), bound);
}

void TestSound::withoutLibraryNothingSoundsAndNoFileIsTaken()
{
    BindingFixture f(std::nullopt);
    const QString file = writeFile(f.dir.filePath("alarm.mp3"));
    QVERIFY(!f.window->setAudioFile(file));
    QCOMPARE(f.ui->buttonPathAudio->text(), QString("default"));

    // Play Audio File runs, plays nothing, and says why.
    f.ui->comboBoxEvent->setCurrentIndex(
        f.ui->comboBoxEvent->findData(int(scheduler::FullCounter)));
    f.ui->comboBoxTask->setCurrentIndex(
        f.ui->comboBoxTask->findData(int(scheduler::PlayAudioFile)));
    f.ui->spinBoxHour->setValue(0);
    f.window->buttonStart();
    f.fake.clock.advance(100);
    f.window->update();
    QVERIFY(!f.window->isRunning());
    QCOMPARE(f.ui->labelStatus->text(),
        QString("The sound could not be played: no sound output could be opened."));
    QVERIFY(f.ui->buttonStart->isEnabled());
}

void TestSound::volumeFromTheSettingsAtStart()
{
    BindingFixture f(SoundLibraryKind::Recording, 1, { { "audio_volume", 120 } });
    const QStringList calls = f.recorder->calls();
    QVERIFY(calls.size() >= 2);
    // Only the first two calls are compared: the stored volume 120 must be set right after the
    // initialisation, before any sound is opened.
    QCOMPARE(calls.mid(0, 2), QStringList({ "Init 44100 2 0", "SetVolume -1 120" }));
}

void TestSound::warningSoundLoopsThroughTheLastMinute_data()
{
    // "loop_audio" belongs to the alarm. It is varied here to show that it has no influence on the
    // warning sound.
    QTest::addColumn<bool>("loopAudio");
    QTest::addColumn<bool>("acousticWarning");
    QTest::newRow("alarm loops") << true << true;
    QTest::newRow("alarm plays once") << false << true;
    QTest::newRow("warning sound off") << false << false;
}

void TestSound::warningSoundLoopsThroughTheLastMinute()
{
    QFETCH(bool, loopAudio);
    QFETCH(bool, acousticWarning);
    WindowFixture f({ { "loop_audio", loopAudio }, { "acoustic_warning", acousticWarning } });
    SoundRecorder recorder(recordingLibrary(f));
    const RunCalls calls = runToTheEnd(f, recorder, scheduler::LockComputer);

    // Started once, looping whatever "loop_audio" says, and left alone through the minute.
    if (acousticWarning)
        QCOMPARE(calls.lastMinute,
            QStringList({ warningOpen(), "Play -1 -> 0 loop", "SetVolume 0 255" }));
    else
        QVERIFY(calls.lastMinute.isEmpty());
    // The task stops it before anything else, and nothing plays afterwards.
    QVERIFY(calls.timeUp.size() >= 2);
    // Playing returned channel 0, as in "Play -1 -> 0"; if nothing was played the engine still
    // holds -1. The stop is sent in both cases.
    const QString channel = acousticWarning ? "0" : "-1";
    QCOMPARE(
        calls.timeUp.mid(0, 2), QStringList({ "SetVolume " + channel + " 1", "Stop " + channel }));
    QVERIFY(!calls.timeUp.join('\n').contains("Open"));
    // The fake platform noted exactly one lock, so the task was carried out once and the computer
    // running the test was not locked.
    QCOMPARE(f.fake.power.calls, QStringList { "lock" });
    QVERIFY(!f.window->isRunning());
    QCOMPARE(f.ui->labelStatus->text(), QString("Task performed.."));
}

void TestSound::noWarningSoundForPlayAudioFile()
{
    WindowFixture f({ { "acoustic_warning", true } });
    SoundRecorder recorder(recordingLibrary(f));
    const RunCalls calls = runToTheEnd(f, recorder, scheduler::PlayAudioFile);
    QVERIFY(calls.lastMinute.isEmpty());
    // The warning stage was reached, so the empty list means that the sound was left out and not
    // that the warning never came due.
    QVERIFY(f.window->hasWarned());
}

void TestSound::playAudioFilePlaysTheAlarm_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("loop");
    QTest::newRow("built-in, looped") << false << true;
    QTest::newRow("built-in, once") << false << false;
    QTest::newRow("chosen file, looped") << true << true;
    QTest::newRow("chosen file, once") << true << false;
}

void TestSound::playAudioFilePlaysTheAlarm()
{
    QFETCH(bool, chosen);
    QFETCH(bool, loop);
    WindowFixture f({ { "loop_audio", loop } });
    SoundRecorder recorder(recordingLibrary(f));
    const QString file = writeFile(f.dir.filePath("Wecker-Müller.mp3"));
    if (chosen)
        QVERIFY(f.window->setAudioFile(file));
    const RunCalls calls = runToTheEnd(f, recorder, scheduler::PlayAudioFile);

    const QString open = chosen
        ? QStringLiteral("Open file %1 %2").arg(file, loop ? "0x0002" : "0x0130")
        : alarmOpen(loop);
    // The alarm stops whatever played, then starts.
    QCOMPARE(calls.timeUp,
        QStringList({ "SetVolume -1 1", "Stop -1", open,
            QStringLiteral("Play -1 -> 0 ") + (loop ? "loop" : "once"), "SetVolume 0 255",
            "OpenState", "IsPlaying 0" }));
    // Finished, sound still playing: only Stop ends it.
    QVERIFY(!f.window->isRunning());
    QCOMPARE(f.ui->labelStatus->text(), QString("Task performed.."));
    QVERIFY(!f.ui->buttonPause->isEnabled());
    QVERIFY(f.ui->buttonStop->isEnabled());
    QCOMPARE(f.ui->progressBar->value(), 100);

    recorder.reset();
    f.window->buttonStop();
    QCOMPARE(recorder.calls(), QStringList({ "SetVolume 0 1", "Stop 0" }));
    QCOMPARE(f.ui->labelStatus->text(), QString("Task has been stopped.."));
    QVERIFY(f.ui->buttonStart->isEnabled());
}

void TestSound::pauseAndStopEndTheWarningSound()
{
    WindowFixture f;
    SoundRecorder recorder(recordingLibrary(f));
    f.choose(scheduler::EasyCounter, scheduler::LockComputer);
    f.ui->sliderTime->setValue(30);
    f.ui->comboBoxUnit->setCurrentIndex(0);
    f.window->buttonStart();
    // One tick is enough: a 30-second run begins inside the last minute, so the warning sound
    // starts at once.
    f.tick();
    QVERIFY(recorder.calls().contains("Play -1 -> 0 loop"));
    recorder.reset();
    f.window->buttonPause();
    QCOMPARE(recorder.calls(), QStringList({ "SetVolume 0 1", "Stop 0" }));
    // Going on does not start it again: the warnings come once per run.
    recorder.reset();
    f.window->buttonStart();
    for (int i = 0; i < 10; ++i)
        f.tick();
    QVERIFY(recorder.calls().isEmpty());
    f.window->buttonStop();
    // The same pair is sent as for the pause, although the sound has been silent since then:
    // stopping does not depend on something still playing.
    QCOMPARE(recorder.calls(), QStringList({ "SetVolume 0 1", "Stop 0" }));
}

void TestSound::choosingAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "bell.mp3";
    QTest::newRow("German") << "Wecker-Müller.mp3";
    QTest::newRow("Greek") << "ξυπνητήρι.ogg";
    QTest::newRow("long")
        << "a-rather-long-name-for-an-alarm-that-wakes-the-whole-house-at-six.mp3";
}

void TestSound::choosingAFile()
{
    QFETCH(QString, name);
    WindowFixture f;
    SoundRecorder recorder(recordingLibrary(f));
    const QString file = writeFile(f.dir.filePath(name));
    // Drops the calls made while the window started, so that only the probe of the file is left to
    // compare.
    recorder.reset();
    QVERIFY(f.window->setAudioFile(file));
    // Probed by its own bytes, not played.
    QCOMPARE(recorder.calls(), QStringList { "Open file " + file + " 0x0130" });
    QPushButton* button = f.ui->buttonPathAudio;
    // The expected text is worked out from the button's own width and font size, so the test holds
    // with any style. A long name may be shortened on the button, which is why the tooltip carries
    // the full path.
    QCOMPARE(
        button->text(), audio::audioButtonText(file, button->width(), button->font().pointSize()));
    QCOMPARE(button->toolTip(), file);
    // Saved as chosen.
    f.finish();
    QSettings saved(f.iniPath(), QSettings::IniFormat);
    QCOMPARE(saved.value("Settings/audio_file_path").toString(), file);
}

void TestSound::refusedFileKeepsTheChoice()
{
    WindowFixture f;
    SoundRecorder recorder(recordingLibrary(f));
    const QString good = writeFile(f.dir.filePath("bell.mp3"));
    QVERIFY(f.window->setAudioFile(good));
    const QString text = f.ui->buttonPathAudio->text();
    // The recording library cannot open an empty file, nor a missing one.
    for (const QString& bad :
        { writeFile(f.dir.filePath("empty.mp3"), ""), f.dir.filePath("gone.mp3") }) {
        // A refusal is reported through the return value, and both text and tooltip must still
        // belong to the earlier good file.
        QVERIFY(!f.window->setAudioFile(bad));
        QCOMPARE(f.ui->buttonPathAudio->text(), text);
        QCOMPARE(f.ui->buttonPathAudio->toolTip(), good);
    }
}

void TestSound::defaultButtonReturnsToTheBuiltInAlarm()
{
    WindowFixture f;
    QVERIFY(f.window->setAudioFile(writeFile(f.dir.filePath("bell.mp3"))));
    QTest::mouseClick(f.ui->buttonDefaultAlarm, Qt::LeftButton);
    QCOMPARE(f.ui->buttonPathAudio->text(), QString("default"));
    QCOMPARE(
        f.ui->buttonPathAudio->toolTip(), QString("click here to choose your own audio signal"));
    f.finish();
    // Back where it started, so the file may be left as it was: the next start reads the default.
    QSettings saved(f.iniPath(), QSettings::IniFormat);
    QCOMPARE(saved.value("Settings/audio_file_path", "default").toString(), QString("default"));
}

void TestSound::restoredFileOrDefault_data()
{
    QTest::addColumn<QString>("stored"); // "%1" is the test's folder
    QTest::addColumn<bool>("library");
    QTest::addColumn<QString>("shown"); // the path, "default", or "missing"
    QTest::newRow("file that opens") << "%1/bell.mp3" << true << "path";
    // On a drive not mounted yet, say: it stays the choice, and the built-in alarm stands in.
    QTest::newRow("file gone") << "%1/gone.mp3" << true << "missing";
    QTest::newRow("file gone, no library") << "%1/gone.mp3" << false << "missing";
    // Nothing can read it: it waits for a start with a library.
    QTest::newRow("file there, no library") << "%1/bell.mp3" << false << "path";
    // The library read it and says it is no sound.
    QTest::newRow("file that is no sound") << "%1/empty.mp3" << true << "default";
    QTest::newRow("default") << "default" << true << "default";
}

void TestSound::restoredFileOrDefault()
{
    QFETCH(QString, stored);
    QFETCH(bool, library);
    QFETCH(QString, shown);
    QTemporaryDir files;
    writeFile(files.filePath("bell.mp3"));
    writeFile(files.filePath("empty.mp3"), "");
    const QString path = stored.arg(files.path());
    std::unique_ptr<BindingFixture> f = std::make_unique<BindingFixture>(
        library ? std::optional(SoundLibraryKind::Recording) : std::nullopt, 1,
        QMap<QString, QVariant> { { "audio_file_path", path } });
    QPushButton* button = f->ui->buttonPathAudio;
    const QString missing = QString("The sound file \"%1\" is not there now: it stays chosen, and "
                                    "the built-in alarm plays while it is missing.")
                                .arg(path);
    if (shown == "default") {
        QCOMPARE(button->text(), QString("default"));
        QCOMPARE(button->toolTip(), QString("click here to choose your own audio signal"));
    } else {
        QCOMPARE(button->text(),
            audio::audioButtonText(path, button->width(), button->font().pointSize()));
        QCOMPARE(button->toolTip(), shown == "missing" ? missing : path);
    }
    // Said where the user looks: the status line and a notice.
    const QStringList notices = f->fake.notifications.texts();
    if (shown == "missing") {
        QCOMPARE(f->ui->labelStatus->text().remove(QChar(0x200B)), missing);
        QVERIFY2(notices.filter(missing).size() == 1, qPrintable(notices.join(", ")));
    } else {
        QVERIFY(notices.filter("not there now").isEmpty());
    }
    f->window.reset();
    delete globalSettings;
    globalSettings = nullptr;
    QSettings saved(f->dir.filePath("Vesperon.ini"), QSettings::IniFormat);
    QCOMPARE(
        saved.value("Settings/audio_file_path").toString(), shown == "default" ? "default" : path);
}

void TestSound::missingFileGivesWayToTheBuiltInAlarm_data()
{
    QTest::addColumn<bool>("back"); // the file is there again by the task's time
    QTest::newRow("still missing") << false;
    QTest::newRow("back before the task") << true;
}

void TestSound::missingFileGivesWayToTheBuiltInAlarm()
{
    QFETCH(bool, back);
    QTemporaryDir drive;
    const QString path = drive.filePath("Wecker.mp3");
    WindowFixture f({ { "audio_file_path", path }, { "loop_audio", false } });
    SoundRecorder recorder(recordingLibrary(f));
    // A Start with it missing is no refusal: the run goes on.
    f.choose(scheduler::EasyCounter, scheduler::PlayAudioFile);
    f.ui->sliderTime->setValue(30);
    f.ui->comboBoxUnit->setCurrentIndex(0);
    f.window->buttonStart();
    QVERIFY(f.window->isRunning());
    if (back)
        writeFile(path);
    recorder.reset();
    for (int i = 0; i < 302 && f.window->isRunning(); ++i)
        f.tick();
    const QStringList calls = recorder.calls();
    if (back) {
        QVERIFY2(calls.contains("Open file " + path + " 0x0130"), qPrintable(calls.join(", ")));
        QCOMPARE(f.ui->labelStatus->text(), QString("Task performed.."));
    } else {
        QVERIFY2(calls.contains(alarmOpen(false)), qPrintable(calls.join(", ")));
        QVERIFY(calls.filter("Open file").isEmpty());
        QCOMPARE(f.ui->labelStatus->text().remove(QChar(0x200B)),
            QString("Task performed.. The sound file \"%1\" was not found: the built-in alarm "
                    "played instead.")
                .arg(path));
    }
    // The choice itself is what the settings keep.
    f.finish();
    QSettings saved(f.iniPath(), QSettings::IniFormat);
    QCOMPARE(saved.value("Settings/audio_file_path").toString(), path);
}

void TestSound::closingStopsTheSoundThenShutsTheLibraryDown()
{
    WindowFixture f({ { "loop_audio", true } });
    SoundRecorder recorder(recordingLibrary(f));
    f.window->playAlarm();
    recorder.reset();
    f.finish();
    // The order is the point: the channel is silenced and stopped while the library is still up,
    // and the library is closed last and only once.
    QCOMPARE(recorder.calls(), QStringList({ "SetVolume 0 1", "Stop 0", "Close" }));
}

// Needs a full application with widgets, because the tests build the real main window.
QTEST_MAIN(TestSound)
#include "tst_sound.moc"
