// The sound library binding: the one table against the library's exports, where the library is
// looked for, which files are refused, and the calls the binding makes for each operation.
#include "audio/audioengine.h"
#include "audio/audiotext.h"
#include "tests/support/soundfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::SoundLibraryKind;
using testsupport::SoundRecorder;

namespace {

// The functions `library` exports, as its dynamic symbol table lists them.
QStringList exportedFunctions(const QString& library)
{
    // Returns an empty list when nm fails. Each caller expects names from the table, so a missing
    // or failing nm shows up as a failed test and not as a pass.
    QProcess nm;
    // The path goes to nm as one argument without a shell, so spaces in it do no harm.
    // --defined-only drops the symbols the library merely imports, such as those of the C library,
    // which would otherwise count as exports.
    nm.start(
        QStringLiteral("nm"), { QStringLiteral("-D"), QStringLiteral("--defined-only"), library });
    if (!nm.waitForFinished(10000) || nm.exitCode() != 0)
        return {};
    QStringList names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        // A defined symbol gives address, type and name, as in "0000000000001139 T FSOUND_Init".
        // The empty piece after the last newline gives a single field and is passed over by the
        // size check.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // T is a global function, W a weak one and i an indirect one. Exported data has other
        // letters and is left out, since the table holds functions.
        if (fields.size() == 3 && (fields[1] == "T" || fields[1] == "W" || fields[1] == "i"))
            names << QString::fromLatin1(fields[2]);
    }
    return names;
}

// Keeps the table's order and any duplicates: tableHoldsEveryEntryOnce relies on both. Tests that
// compare with nm's order must sort a copy.
QStringList tableNames()
{
    QStringList names;
    for (const audio::SoundEntry& entry : audio::soundEntries)
        names << QString::fromLatin1(entry.name);
    return names;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row. There is no shared state: each test makes its own
// engine and, where it needs one, its own folder and library.
class TestSoundBinding : public QObject {
    Q_OBJECT

private slots:
    void tableHoldsEveryEntryOnce();
    void tableFamiliesHaveTheirSizes_data();
    void tableFamiliesHaveTheirSizes();
    void libraryExportsExactlyTheTable();
    void fixturesExportTheTableOrLackOne();
    void exportNamesAreBareOnElf();
    void candidatesLieBesideTheProgram();
    void candidatesNeedAnAbsoluteFolder_data();
    void candidatesNeedAnAbsoluteFolder();
    void loaderRefuses_data();
    void loaderRefuses();
    void lowerCaseFolderIsTriedFirst();
    void capitalFolderIsTriedWhenTheOtherIsMissing();
    void failedInitialisationKeepsTheLibraryBound();
    void withoutLibraryEverythingIsSilent();
    void playCallsAndModes_data();
    void playCallsAndModes();
    void refusedStreamLeavesTheChannel();
    void stopTurnsDownAndStopsTheLastChannel();
    void volumeReachesTheSoundPlaying();
    void isPlayingFollowsTheChannel();
    void shutdownClosesOnce();
    void fileNamesKeepTheirBytes_data();
    void fileNamesKeepTheirBytes();
    void buttonText_data();
    void buttonText();
};

void TestSoundBinding::tableHoldsEveryEntryOnce()
{
    const QStringList names = tableNames();
    QCOMPARE(names.size(), 226);
    // A set drops repeats, so an equal size proves the names distinct. The count above alone would
    // pass if one name stood twice and another were lacking.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 226);
    // The loader resolves in the library's own order: set-up first, FMUSIC last.
    QCOMPARE(names.first(), QString("FSOUND_SetOutput"));
    QCOMPARE(names.last(), QString("FMUSIC_GetUserData"));
    // Sizes are whole four-byte slots, at most thirteen of them (13 * 4 = 52). The entry's name is
    // the failure message, so a wrong row can be found.
    for (const audio::SoundEntry& entry : audio::soundEntries)
        QVERIFY2(entry.argumentBytes % 4 == 0 && entry.argumentBytes <= 52, entry.name);
}

void TestSoundBinding::tableFamiliesHaveTheirSizes_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("count");
    // The rows overlap: the 6 Stream_Net names also count among the 39 of Stream, and every FSOUND
    // family counts in the last row. The two libraries' totals, 183 and 43, must add up to the 226
    // of tableHoldsEveryEntryOnce, so a new entry means changing several numbers.
    QTest::newRow("FSOUND_File") << "FSOUND_File_" << 1;
    QTest::newRow("FSOUND_Sample") << "FSOUND_Sample_" << 20;
    QTest::newRow("FSOUND_3D") << "FSOUND_3D_" << 10;
    QTest::newRow("FSOUND_FX") << "FSOUND_FX_" << 11;
    QTest::newRow("FSOUND_Stream") << "FSOUND_Stream_" << 39;
    QTest::newRow("FSOUND_Stream_Net") << "FSOUND_Stream_Net_" << 6;
    QTest::newRow("FSOUND_CD") << "FSOUND_CD_" << 13;
    QTest::newRow("FSOUND_DSP") << "FSOUND_DSP_" << 16;
    QTest::newRow("FSOUND_Reverb") << "FSOUND_Reverb_" << 4;
    QTest::newRow("FSOUND_Record") << "FSOUND_Record_" << 7;
    QTest::newRow("FMUSIC") << "FMUSIC_" << 43;
    QTest::newRow("FSOUND, all") << "FSOUND_" << 183;
}

void TestSoundBinding::tableFamiliesHaveTheirSizes()
{
    QFETCH(QString, prefix);
    QFETCH(int, count);
    // The ^ ties the match to the start of the name; without it a prefix could also match further
    // in. The prefixes hold no characters special to a regular expression, so they need no
    // escaping.
    QCOMPARE(tableNames().filter(QRegularExpression("^" + prefix)).size(), count);
}

void TestSoundBinding::libraryExportsExactlyTheTable()
{
    QStringList exported
        = exportedFunctions(testsupport::soundLibraryBuildFile(SoundLibraryKind::Real));
    QStringList wanted = tableNames();
    // nm's order is not the table's, so both are sorted. Comparing whole lists then catches an
    // export too many as well as one too few.
    exported.sort();
    wanted.sort();
    QCOMPARE(exported, wanted);
}

void TestSoundBinding::fixturesExportTheTableOrLackOne()
{
    QStringList recording
        = exportedFunctions(testsupport::soundLibraryBuildFile(SoundLibraryKind::Recording));
    // Checked one way: the recording library must have the whole table but may export more.
    for (const QString& name : tableNames())
        QVERIFY2(recording.contains(name), qPrintable(name));
    const QStringList broken
        = exportedFunctions(testsupport::soundLibraryBuildFile(SoundLibraryKind::Broken));
    QStringList missing;
    for (const QString& name : tableNames()) {
        if (!broken.contains(name))
            missing << name;
    }
    // The one lacking is the table's last entry, so a loader that goes through the table in order
    // finds 225 functions before it has to refuse the library.
    QCOMPARE(missing, QStringList { "FMUSIC_GetUserData" });
}

void TestSoundBinding::exportNamesAreBareOnElf()
{
    const audio::SoundEntry init = audio::soundEntries[audio::entry_FSOUND_Init];
    // Three arguments of four bytes, matching the three numbers the recorder logs for Init.
    QCOMPARE(init.argumentBytes, 12);
    // A 32-bit Windows stdcall export would carry the argument size in its name, as in
    // _FSOUND_Init@12. On ELF the size must leave no trace in the name looked up.
    QCOMPARE(audio::soundExportName(init), QByteArray("FSOUND_Init"));
}

void TestSoundBinding::candidatesLieBesideTheProgram()
{
    const QStringList candidates = audio::soundLibraryCandidates("/opt/vesperon/bin/");
    // Guards the two indexes below: a failed QVERIFY leaves the test. Further candidates may
    // follow, and these may lie beside bin, as long as they stay under /opt/vesperon/.
    QVERIFY(candidates.size() >= 2);
    QCOMPARE(candidates[0], QString("/opt/vesperon/bin/plugins/libvesperon-sound.so"));
    QCOMPARE(candidates[1], QString("/opt/vesperon/bin/Plugins/libvesperon-sound.so"));
    for (const QString& path : candidates)
        QVERIFY2(path.startsWith("/opt/vesperon/"), qPrintable(path));
    // A trailing slash on the program's folder makes no difference to the list.
    QCOMPARE(audio::soundLibraryCandidates("/opt/vesperon/bin"), candidates);
}

void TestSoundBinding::candidatesNeedAnAbsoluteFolder_data()
{
    QTest::addColumn<QString>("appDir");
    // From such folders the candidates would depend on the directory the program was started in,
    // or on the root for the empty one. The answer is an empty list, which bind() reports as
    // Missing.
    QTest::newRow("empty") << "";
    QTest::newRow("current folder") << ".";
    QTest::newRow("relative") << "bin/";
}

void TestSoundBinding::candidatesNeedAnAbsoluteFolder()
{
    QFETCH(QString, appDir);
    QVERIFY(audio::soundLibraryCandidates(appDir).isEmpty());
}

void TestSoundBinding::loaderRefuses_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("relative name") << "relative";
    QTest::newRow("not a library") << "text";
    QTest::newRow("one entry lacking") << "broken";
    QTest::newRow("library cut short") << "truncated";
}

void TestSoundBinding::loaderRefuses()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    // The "missing" row uses this path as it is: the temporary folder starts out empty, without
    // even a plugins folder.
    QString path = dir.filePath("plugins/libvesperon-sound.so");
    if (what == "relative") {
        path = "plugins/libvesperon-sound.so";
    } else if (what == "text") {
        // QFile creates no folders, so opening the file would fail without this.
        QDir(dir.path()).mkpath("plugins");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile is local to this branch: its destructor writes the text out and closes the
        // file before the loader sees it.
        file.write("not a library\n");
    } else if (what == "broken") {
        path = testsupport::installSoundLibrary(dir.path(), SoundLibraryKind::Broken);
    } else if (what == "truncated") {
        // Loading it would end in SIGBUS.
        path = testsupport::installSoundLibrary(dir.path(), SoundLibraryKind::Truncated);
    }
    QVERIFY(!AudioEngine::loadSoundLibrary(path));
    AudioEngine engine;
    // The same path again through the engine: a file that exists but is refused gives the same
    // Missing as no file at all, and leaves nothing bound.
    QCOMPARE(engine.bind({ path }), AudioEngine::Binding::Missing);
    QVERIFY(!engine.isBound());
}

void TestSoundBinding::lowerCaseFolderIsTriedFirst()
{
    QTemporaryDir dir;
    const QString lower = testsupport::installSoundLibrary(dir.path(), SoundLibraryKind::Recording);
    // The two folders differ only in case, so the temporary folder has to be on a file system that
    // tells them apart.
    const QString upper = testsupport::installSoundLibrary(
        dir.path(), SoundLibraryKind::Recording, QStringLiteral("Plugins"));
    // The recorders are made before bind(), because bind() itself calls Init and that call is part
    // of what is compared.
    SoundRecorder lowerCalls(lower);
    SoundRecorder upperCalls(upper);
    AudioEngine engine;
    QCOMPARE(engine.bind(audio::soundLibraryCandidates(dir.path())), AudioEngine::Binding::Bound);
    QCOMPARE(engine.boundLibrary()->fileName(), lower);
    QCOMPARE(lowerCalls.calls(), QStringList { "Init 44100 2 0" });
    // No Init here: once one candidate is bound, the later ones are not initialised.
    QVERIFY(upperCalls.calls().isEmpty());
}

void TestSoundBinding::capitalFolderIsTriedWhenTheOtherIsMissing()
{
    QTemporaryDir dir;
    // A library in plugins/ that lacks an entry counts as missing.
    testsupport::installSoundLibrary(dir.path(), SoundLibraryKind::Broken);
    const QString upper = testsupport::installSoundLibrary(
        dir.path(), SoundLibraryKind::Recording, QStringLiteral("Plugins"));
    AudioEngine engine;
    QCOMPARE(engine.bind(audio::soundLibraryCandidates(dir.path())), AudioEngine::Binding::Bound);
    QCOMPARE(engine.boundLibrary()->fileName(), upper);
}

void TestSoundBinding::failedInitialisationKeepsTheLibraryBound()
{
    QTemporaryDir dir;
    const QString path = testsupport::installSoundLibrary(dir.path());
    SoundRecorder recorder(path);
    // Has to come before bind(), which makes the Init call; 0 is the result the engine takes as
    // failure.
    recorder.setInitResult(0);
    AudioEngine engine;
    // InitFailed is kept apart from Missing: the functions are resolved and can still be called.
    QCOMPARE(engine.bind({ path }), AudioEngine::Binding::InitFailed);
    QVERIFY(engine.isBound());
    // Its calls go on, and fail inside the library.
    engine.setVolume(200);
    QCOMPARE(recorder.calls(), QStringList({ "Init 44100 2 0", "SetVolume -1 200" }));
}

void TestSoundBinding::withoutLibraryEverythingIsSilent()
{
    AudioEngine engine;
    // No candidates at all, so every call below runs on an engine without functions to call and
    // has to answer by itself.
    QCOMPARE(engine.bind({}), AudioEngine::Binding::Missing);
    const char data[] = "ID3";
    QVERIFY(!engine.playData(data, 3, true));
    QVERIFY(!engine.playFile("/tmp/alarm.mp3", false));
    QVERIFY(!engine.probeFile("/tmp/alarm.mp3"));
    QVERIFY(!engine.isPlaying());
    engine.setVolume(17);
    // The volume is held by the engine and not read back from the library, so it survives without
    // one.
    QCOMPARE(engine.currentVolume(), 17);
    engine.stop();
    QCOMPARE(engine.currentChannel(), -1);
}

void TestSoundBinding::playCallsAndModes_data()
{
    QTest::addColumn<bool>("memory");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("play");
    // The expected strings are the recorder's log lines. Memory adds 0x8000 to the mode, and
    // looping puts 0x0002 in place of 0x0130: once from memory is 0x8130, looped from memory
    // 0x8002. "Play -1 -> 0" means that channel -1 was asked for and channel 0 was given.
    QTest::newRow("data once") << true << false << "Open memory 5 0x8130"
                               << "Play -1 -> 0 once";
    QTest::newRow("data looped") << true << true << "Open memory 5 0x8002"
                                 << "Play -1 -> 0 loop";
    QTest::newRow("file once") << false << false << "Open file %1 0x0130"
                               << "Play -1 -> 0 once";
    QTest::newRow("file looped") << false << true << "Open file %1 0x0002"
                                 << "Play -1 -> 0 loop";
}

void TestSoundBinding::playCallsAndModes()
{
    QFETCH(bool, memory);
    QFETCH(bool, loop);
    QFETCH(QString, open);
    QFETCH(QString, play);
    QTemporaryDir dir;
    const QString path = testsupport::installSoundLibrary(dir.path());
    const QString sound = dir.filePath("ring.mp3");
    QFile file(sound);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ring");
    // Closed here so that the bytes are on disk when the library opens the file by name.
    file.close();
    SoundRecorder recorder(path);
    AudioEngine engine;
    engine.bind({ path });
    engine.setVolume(180);
    // Drops Init and the volume call made before any sound, leaving the calls of the one play to
    // compare.
    recorder.reset();

    const bool played = memory ? engine.playData("12345", 5, loop)
                               : engine.playFile(QFile::encodeName(sound).constData(), loop);
    QVERIFY(played);
    QCOMPARE(engine.currentChannel(), 0);
    // The volume comes after Play because it needs the channel that Play returned; it is the 180
    // set before there was a sound. In the memory rows open has no %1, so arg() leaves the text as
    // it is and prints a warning.
    QCOMPARE(recorder.calls(), QStringList({ open.arg(sound), play, "SetVolume 0 180" }));
}

void TestSoundBinding::refusedStreamLeavesTheChannel()
{
    QTemporaryDir dir;
    const QString path = testsupport::installSoundLibrary(dir.path());
    SoundRecorder recorder(path);
    AudioEngine engine;
    engine.bind({ path });
    // A looping sound occupies channel 0, so the failures below have a channel they could wrongly
    // replace.
    QVERIFY(engine.playData("12345", 5, true));
    recorder.reset();
    const QString missing = dir.filePath("gone.mp3");
    QVERIFY(!engine.playFile(QFile::encodeName(missing).constData(), false));
    QVERIFY(!engine.probeFile(QFile::encodeName(missing).constData()));
    // Still the looping sound's channel, so a later stop() or setVolume() reaches it.
    QCOMPARE(engine.currentChannel(), 0);
    // Nothing is played or turned for a stream that did not open.
    QCOMPARE(recorder.calls(),
        QStringList({ "Open file " + missing + " 0x0130", "Open file " + missing + " 0x0130" }));
}

void TestSoundBinding::stopTurnsDownAndStopsTheLastChannel()
{
    QTemporaryDir dir;
    const QString path = testsupport::installSoundLibrary(dir.path());
    SoundRecorder recorder(path);
    AudioEngine engine;
    engine.bind({ path });
    recorder.reset();
    // Before any sound, the calls go to channel -1 and fail in the library.
    engine.stop();
    QVERIFY(engine.playData("12345", 5, false));
    // Clears the calls to channel -1 and those of starting the sound; what follows is stop()
    // alone.
    recorder.reset();
    engine.stop();
    QCOMPARE(recorder.calls(), QStringList({ "SetVolume 0 1", "Stop 0" }));
    // stop() keeps the channel number, so a channel of 0 or more does not mean that something
    // plays. isPlaying() is the way to find out.
    QCOMPARE(engine.currentChannel(), 0);
    QVERIFY(!engine.isPlaying());
}

void TestSoundBinding::volumeReachesTheSoundPlaying()
{
    QTemporaryDir dir;
    const QString path = testsupport::installSoundLibrary(dir.path());
    SoundRecorder recorder(path);
    AudioEngine engine;
    engine.bind({ path });
    engine.setVolume(255);
    QVERIFY(engine.playData("12345", 5, true));
    recorder.reset();
    // As the options dialog does when it closes.
    engine.setVolume(64);
    // One call on the running channel: the stream is neither opened nor started again.
    QCOMPARE(recorder.calls(), QStringList { "SetVolume 0 64" });
    QCOMPARE(engine.currentVolume(), 64);
    // And the next sound starts with it.
    engine.stop();
    recorder.reset();
    QVERIFY(engine.playData("12345", 5, false));
    // stop() sends level 1 to the channel but must not store it as the engine's volume, or this
    // sound would start at 1 instead of 64.
    QCOMPARE(recorder.calls().last(), QString("SetVolume 0 64"));
}

void TestSoundBinding::isPlayingFollowsTheChannel()
{
    QTemporaryDir dir;
    const QString path = testsupport::installSoundLibrary(dir.path());
    SoundRecorder recorder(path);
    AudioEngine engine;
    engine.bind({ path });
    recorder.reset();
    QVERIFY(!engine.isPlaying());
    // Even before the first sound the engine asks the library, with channel -1, and passes on its
    // answer.
    QCOMPARE(recorder.calls(), QStringList { "IsPlaying -1" });
    QVERIFY(engine.playData("12345", 5, false));
    QVERIFY(engine.isPlaying());
    // Ends the sound on the library's side without telling the engine, so the change to false
    // below can only come from asking again.
    recorder.finishSounds();
    QVERIFY(!engine.isPlaying());
}

void TestSoundBinding::shutdownClosesOnce()
{
    QTemporaryDir dir;
    const QString path = testsupport::installSoundLibrary(dir.path());
    SoundRecorder recorder(path);
    {
        // The inner scope destroys the engine while the recorder is still there to read the call
        // its destructor makes.
        AudioEngine engine;
        engine.bind({ path });
        recorder.reset();
    }
    QCOMPARE(recorder.calls(), QStringList { "Close" });
}

void TestSoundBinding::fileNamesKeepTheirBytes_data()
{
    QTest::addColumn<QString>("name");
    // The three names separate the encodings: the first has the same bytes in Latin-1 and UTF-8,
    // the ü of the second is one byte in the former and two in the latter, and the Greek letters
    // have no Latin-1 form.
    QTest::newRow("ascii") << "alarm.mp3";
    QTest::newRow("German") << "Wecker-Müller.mp3";
    QTest::newRow("Greek") << "ξυπνητήρι.mp3";
}

void TestSoundBinding::fileNamesKeepTheirBytes()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString sound = dir.filePath(name);
    QFile file(sound);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ring");
    file.close();
    QCOMPARE(audio::soundFileName(sound), sound.toUtf8());
    const QString path = testsupport::installSoundLibrary(dir.path());
    AudioEngine engine;
    engine.bind({ path });
    // No recorder is needed: the stream opens only if the bytes passed name the file written
    // above.
    QVERIFY(engine.probeFile(audio::soundFileName(sound).constData()));
}

void TestSoundBinding::buttonText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("shown");
    const QString forty = "/home/anna/Music/alarms/morning-bell.mp3";
    // The rows below depend on these lengths, so a changed path fails here and not as a puzzling
    // wrong text.
    QCOMPARE(forty.size(), 40);
    const QString twentyFive = "/home/anna/Music/bell.mp3";
    QCOMPARE(twentyFive.size(), 25);
    // The room in characters is width over point size: 225 / 9 = 25. The path's 40 do not fit, so
    // two dots and its last 23 characters fill the 25.
    QTest::newRow("40 on a button for 25") << forty << 225 << 9 << ".." + forty.right(23);
    QTest::newRow("25 on a button for 25") << twentyFive << 225 << 9 << twentyFive;
    // One character over the limit is enough to cut: of 26 characters the last 23 are shown behind
    // the dots.
    QTest::newRow("26 on a button for 25")
        << twentyFive + "x" << 225 << 9 << ".." + (twentyFive + "x").right(23);
    QTest::newRow("room for two") << forty << 18 << 9 << "..";
    // The dots are the least that is shown, even where there is room for one character or none.
    QTest::newRow("room for one") << forty << 9 << 9 << "..";
    QTest::newRow("room for none") << forty << 0 << 9 << "..";
    // 27 / 9 = 3 leaves one character after the dots, the 3 of "mp3".
    QTest::newRow("room for three") << forty << 27 << 9 << "..3";
    // QFont::pointSize() gives -1 for a font sized in pixels. Neither that nor 0 can serve as a
    // divisor for the room, so the dots alone are shown.
    QTest::newRow("font without point size") << forty << 225 << -1 << "..";
    QTest::newRow("font of size 0") << forty << 225 << 0 << "..";
}

void TestSoundBinding::buttonText()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(int, pointSize);
    QFETCH(QString, shown);
    QCOMPARE(audio::audioButtonText(path, width, pointSize), shown);
}

// Runs under a QCoreApplication, so no display is needed. Tests added here cannot use widgets or
// fonts; buttonText passes the width and point size as plain numbers.
QTEST_GUILESS_MAIN(TestSoundBinding)
#include "tst_soundbinding.moc"
