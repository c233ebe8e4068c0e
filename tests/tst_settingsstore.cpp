// The settings file: conversions, defaults, what a save keeps and where the file lives.
#include "app/resources.h"
#include "platform/platform.h"
#include "settings/inifile.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList kAllKeys = {
    "24h_clock",
    "acoustic_warning",
    "audio_file_path",
    "audio_volume",
    "auto_update",
    "bandwidth",
    "event_mode",
    "event_time",
    "event_time_easy",
    "event_time_full",
    "execute_file_path",
    "first_start",
    "force_tasks",
    "idle_time",
    "language",
    "last_update_check",
    "loop_audio",
    "make_screenshot",
    "no_balloon_warning",
    "no_overlay_warning",
    "no_trayicon",
    "opacity",
    "run_ended_with_session",
    "show_splashscreen",
    "stay_on_top",
    "task_mode",
    "threshold_cpu",
    "threshold_net",
    "time_of_day_date",
    "wakeup_time",
};

// Returns void because a failing QVERIFY leaves the function with a plain return. The file is
// closed, and so flushed, when f goes out of scope, so a store made afterwards sees the full
// content.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// An unopenable or absent file gives the same empty array as an empty one. whereTheFileLives()
// relies on this: with no file beside the program, the content before and after the run are both
// empty and compare equal.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Tells a replaced file from one rewritten in place: a rename over the old name brings a new
// inode, while writing into the existing file keeps the number.
ino_t inodeOf(const QString& path)
{
    struct stat st { };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

// What `action` writes to standard error, where the store reports what it cannot do.
QByteArray standardErrorOf(const std::function<void()>& action)
{
    // Removed from disk when the function returns, after its content has been copied into the
    // result.
    QTemporaryFile capture;
    if (!capture.open())
        return "no capture file";
    // Pushes out what is already buffered, so that earlier text goes to the real standard error
    // and not into the capture.
    std::fflush(stderr);
    // The duplicate keeps the real standard error open while descriptor 2 points at the capture
    // file, and is put back and closed afterwards. Switching the descriptor catches text however
    // it is written, through stdio or straight to the descriptor.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    // A store made inside the action must also be destroyed inside it, or the messages of its save
    // would come after the stream has been put back.
    action();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The duplicated descriptor shares one file offset with the capture file, and the writes have
    // moved it to the end; reading has to start from 0 again.
    capture.seek(0);
    return capture.readAll();
}

// The bytes of a value in the settings facility's escaped form, as it writes "@Variant(…)".
QByteArray facilityEscaped(const QByteArray& raw)
{
    QByteArray out;
    for (const char c : raw) {
        // The casts matter because char may be signed, which would make bytes from 0x80 up
        // negative. Bytes 00 09 41 come out as \0\x9A: hex is not padded, so a printable hex digit
        // straight after such an escape would be read as part of it. The inputs used below have a
        // zero byte or the closing bracket there.
        if (c == 0)
            out += "\\0";
        else if (uchar(c) < 0x20 || uchar(c) >= 0x7f)
            out += "\\x" + QByteArray::number(uchar(c), 16);
        else
            out += c;
    }
    return out;
}

// Only has to differ from the user running the tests. Giving a file or folder to this id with
// chown takes root.
constexpr uid_t kSomeoneElse = 65534;

// Mounts a memory file system of `options` at `folder`, seen by this process only (a mount
// namespace of its own, which ends with it). Empty on success, otherwise why it cannot be done.
QString mountPrivately(const QString& folder, const QByteArray& options)
{
    if (::geteuid() != 0)
        return "only root can mount a file system of its own here";
    static const bool ownNamespace = ::unshare(CLONE_NEWNS) == 0
        && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!ownNamespace)
        return QString("no mount namespace: %1").arg(qt_error_string(errno));
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData())
        != 0)
        return QString("no tmpfs: %1").arg(qt_error_string(errno));
    return QString();
}

void unmount(const QString& folder)
{
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

// The keys of the group "Settings" in a saved file.
qsizetype settingsKeyCount(const QByteArray& file)
{
    return ini::readGroup(file, "Settings").size();
}

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void conversions_data();
    void conversions();
    void keyNamesAreTheKeysTheStoreWrites();
    void freshFolderGivesDefaultsAndSavesAllKeys();
    void valuesFromFileAreConverted();
    void saveDropsForeignGroupsAndKeysButKeepsUnknownLanguage();
    void saveReplacesTheFileAtomically();
    void readOnlyFileIsLeftUnchanged();
    void unwritableFolderFallsBackToUserConfig();
    void fileBesideReadOnlyFolderIsNeverRewrittenInPlace();
    void gettersAddMissingKeys();
    void textsAreKeptAsWritten_data();
    void textsAreKeptAsWritten();
    void savedTextsReadBackTheSame_data();
    void savedTextsReadBackTheSame();
    void readerTakesHandEdits_data();
    void readerTakesHandEdits();
    void saveKeepsWhatChangedOnDisk_data();
    void saveKeepsWhatChangedOnDisk();
    void objectFormsAreBadValues();
    void notAFileIsNeitherReadNorWrittenOver_data();
    void notAFileIsNeitherReadNorWrittenOver();
    void whereTheFileLives_data();
    void whereTheFileLives();
    void systemFolders_data();
    void systemFolders();
    void failedSaveSaysWhy();
    void failedSaveIsToldAndNoted_data();
    void failedSaveIsToldAndNoted();
    void noteOutlivesTheRuntimeFolderAndIsOnlyOurs();
    void leftoversOfCutSavesAreRemoved_data();
    void leftoversOfCutSavesAreRemoved();

private slots:
    void initTestCase() { initResources(); }
};

// The two conversions follow different rules for the same text. A bool is false for an empty text,
// "0" and "false" in any letter case, and true for the other rows, even "no". An int needs the
// whole text to be a decimal number, so "12x" gives 0 and not 12.
void TestSettingsStore::conversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<int>("asInt");

    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("zero") << "0" << false << 0;
    QTest::newRow("false") << "false" << false << 0;
    QTest::newRow("FALSE") << "FALSE" << false << 0;
    QTest::newRow("FaLsE") << "FaLsE" << false << 0;
    QTest::newRow("true") << "true" << true << 0;
    QTest::newRow("no") << "no" << true << 0;
    QTest::newRow("one") << "1" << true << 1;
    QTest::newRow("negative") << "-12" << true << -12;
    QTest::newRow("decimal") << "2000" << true << 2000;
    QTest::newRow("letters") << "abc" << true << 0;
    QTest::newRow("trailing junk") << "12x" << true << 0;
    QTest::newRow("fraction") << "1.5" << true << 0;
    QTest::newRow("hex is not decimal") << "0x10" << true << 0;
    // Beyond 2147483647, the largest 32-bit int: the result is 0, not a clipped or wrapped number.
    // As a bool it is still true, like other non-empty text.
    QTest::newRow("too big") << "99999999999" << true << 0;
}

// Both functions are static and need neither a store nor a file.
void TestSettingsStore::conversions()
{
    QFETCH(QString, text);
    QFETCH(bool, asBool);
    QFETCH(int, asInt);
    QCOMPARE(SettingsStore::toBool(text), asBool);
    QCOMPARE(SettingsStore::toInt(text), asInt);
}

void TestSettingsStore::keyNamesAreTheKeysTheStoreWrites()
{
    // The file's key list below is checked against what a save writes; the code names its keys
    // only through these tables, so a key missing or misspelt here could never be read back.
    QStringList named;
    // Each default table stands for one value type, so a key's place in a table also decides which
    // getter serves it. Together the three must name every key once.
    for (const auto& d : keys::boolDefaults)
        named << d.key;
    for (const auto& d : keys::stringDefaults)
        named << d.key;
    for (const auto& d : keys::intDefaults)
        named << d.key;
    // Compared before the lists, so that a key entered in two tables or in none shows up as a
    // plain difference in number.
    QCOMPARE(named.size(), int(kAllKeys.size()));
    // The tables are grouped by type, so the joined list is not in the order of kAllKeys until it
    // is sorted.
    named.sort();
    QCOMPARE(named, kAllKeys);
}

void TestSettingsStore::freshFolderGivesDefaultsAndSavesAllKeys()
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Vesperon.ini";
    {
        SettingsStore store(dir.path(), dir.path() + "/user");
        QCOMPARE(store.iniPath, ini);
        QCOMPARE(store.appDir, dir.path() + "/");
        QVERIFY(store.getBool("first_start"));
        QVERIFY(store.getBool("auto_update"));
        QVERIFY(!store.getBool("force_tasks"));
        QVERIFY(store.getBool("no_balloon_warning"));
        QCOMPARE(store.getString("language"), QString("english"));
        QCOMPARE(store.getString("last_update_check"), QString("01.01.2009"));
        QCOMPARE(store.getString("audio_file_path"), QString("default"));
        QCOMPARE(store.getString("execute_file_path"), QString());
        QCOMPARE(store.getString("wakeup_time"), QString("06:00:00"));
        QCOMPARE(store.getString("event_time"), QString("22:00:00"));
        QCOMPARE(store.getString("event_time_full"), QString("0:1:0:0"));
        QCOMPARE(store.getString("event_time_easy"), QString("30|1"));
        QCOMPARE(store.getInt("audio_volume"), 255);
        QCOMPARE(store.getInt("task_mode"), 1);
        QCOMPARE(store.getInt("bandwidth"), 2000);
        QCOMPARE(store.getInt("opacity"), 4);
        QCOMPARE(store.boolValues.size() + store.intValues.size() + store.stringValues.size(),
            int(kAllKeys.size()));
        QVERIFY(!QFile::exists(ini));
    }
    QVERIFY(QFile::exists(ini));
    QSettings saved(ini, QSettings::IniFormat);
    QCOMPARE(saved.childGroups(), QStringList { "Settings" });
    saved.beginGroup("Settings");
    QStringList keys = saved.childKeys();
    keys.sort();
    QCOMPARE(keys, kAllKeys);
    QCOMPARE(saved.value("event_time_easy").toString(), QString("30|1"));
    QCOMPARE(saved.value("first_start").toString(), QString("true"));
    QCOMPARE(saved.value("bandwidth").toString(), QString("2000"));
}

void TestSettingsStore::valuesFromFileAreConverted()
{
    QTemporaryDir dir;
    // Each line is a case of its own: a word where a number belongs, false in capitals, 0 as a
    // bool, "no" as a bool, a plain number and a path with an unquoted space.
    writeFile(dir.path() + "/Vesperon.ini",
        "[Settings]\nopacity=abc\nfirst_start=FALSE\nauto_update=0\nforce_tasks=no\n"
        "audio_volume=17\nexecute_file_path=/opt/tool run\n");
    SettingsStore store(dir.path(), dir.path() + "/user");
    // The key is present, so its text is converted: "abc" is no number and gives 0, not the
    // default 4. The default is for keys that are absent or hold a bad value, as in
    // objectFormsAreBadValues().
    QCOMPARE(store.getInt("opacity"), 0);
    QVERIFY(!store.getBool("first_start"));
    QVERIFY(!store.getBool("auto_update"));
    // "no" is neither empty, "0" nor "false", so it counts as true, although the default of this
    // key is false.
    QVERIFY(store.getBool("force_tasks"));
    QCOMPARE(store.getInt("audio_volume"), 17);
    QCOMPARE(store.getString("execute_file_path"), QString("/opt/tool run"));
    // Keys missing from the file keep their defaults.
    QCOMPARE(store.getInt("threshold_cpu"), 25);
}

void TestSettingsStore::saveDropsForeignGroupsAndKeysButKeepsUnknownLanguage()
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Vesperon.ini";
    writeFile(ini, "[Other]\nkept=maybe\n\n[Settings]\nlanguage=spanish\nmystery=42\n");
    {
        SettingsStore store(dir.path(), dir.path() + "/user");
        QCOMPARE(store.getString("language"), QString("spanish"));
        QVERIFY(!store.intValues.contains("mystery"));
        QVERIFY(!store.stringValues.contains("mystery"));
        // A run that changes something rewrites the file in its one-group form.
        store.setInt("opacity", 2);
    }
    QSettings saved(ini, QSettings::IniFormat);
    QCOMPARE(saved.childGroups(), QStringList { "Settings" });
    QVERIFY(!saved.contains("Settings/mystery"));
    QCOMPARE(saved.value("Settings/language").toString(), QString("spanish"));
    QCOMPARE(saved.allKeys().size(), kAllKeys.size());
}

void TestSettingsStore::saveReplacesTheFileAtomically()
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Vesperon.ini";
    writeFile(ini, "[Settings]\nopacity=2\n");
    // Taken after the test's own write and before the store exists, so a difference later can only
    // come from the save.
    const ino_t before = inodeOf(ini);
    {
        SettingsStore store(dir.path(), dir.path() + "/user");
        store.setInt("opacity", 3);
    }
    // A new file took the old one's place in one rename; writing in place would keep the inode
    // and leave a half-written file behind after a crash.
    QVERIFY(inodeOf(ini) != before);
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value("Settings/opacity").toInt(), 3);
    // The settings file stands alone: the new content was not left lying under a second name as
    // well.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "Vesperon.ini" });
}

// Here the file is protected but its folder is not. Replacing a file by rename needs rights on the
// folder only, so the store has to look at the file's own permissions to leave it alone.
void TestSettingsStore::readOnlyFileIsLeftUnchanged()
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Vesperon.ini";
    const QByteArray content = "[Settings]\nopacity=2\nlanguage=greek\n";
    writeFile(ini, content);
    // Done after the content is written. Permission bits do not hold back root, so in a run as
    // root the file stays unchanged only if the store itself heeds them.
    QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        SettingsStore store(dir.path(), dir.path() + "/user");
        QCOMPARE(store.iniPath, ini);
        QCOMPARE(store.getInt("opacity"), 2);
        store.setInt("opacity", 3);
    }
    QCOMPARE(readFile(ini), content);
    // The change to 3 is dropped for good: a read-only settings file does not send the save to the
    // per-user folder.
    QVERIFY(!QFile::exists(dir.path() + "/user/Vesperon.ini"));
}

void TestSettingsStore::unwritableFolderFallsBackToUserConfig()
{
    QTemporaryDir dir;
    const QString appDir = dir.path() + "/usr-bin";
    const QString userDir = dir.path() + "/config/Vesperon";
    QVERIFY(QDir().mkpath(appDir));
    // Without the write bit no file can be created in the folder. The execute bit stays, because
    // on a folder it is what allows reaching the files inside.
    QVERIFY(QFile::setPermissions(
        appDir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    {
        SettingsStore store(appDir, userDir);
        // Neither config nor config/Vesperon exists at this point, so the save has to create both
        // levels. appDir still names the program folder, whichever file is in use.
        QCOMPARE(store.iniPath, userDir + "/Vesperon.ini");
        QCOMPARE(store.appDir, appDir + "/");
        store.setString("language", "french");
    }
    // Restored before the checks, since a failing check returns at once and would leave the folder
    // read-only.
    QFile::setPermissions(appDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!QFile::exists(appDir + "/Vesperon.ini"));
    QCOMPARE(QSettings(userDir + "/Vesperon.ini", QSettings::IniFormat)
                 .value("Settings/language")
                 .toString(),
        QString("french"));
    {
        // The next start finds it again.
        QFile::setPermissions(appDir, QFile::ReadOwner | QFile::ExeOwner);
        // A fresh store with the same folders has only the files on disk to go by, so "french"
        // must come from the per-user file.
        SettingsStore store(appDir, userDir);
        QCOMPARE(store.getString("language"), QString("french"));
    }
    QFile::setPermissions(appDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestSettingsStore::fileBesideReadOnlyFolderIsNeverRewrittenInPlace()
{
    QTemporaryDir dir;
    const QString appDir = dir.path() + "/stick";
    const QString userDir = dir.path() + "/user";
    const QString beside = appDir + "/Vesperon.ini";
    const QByteArray content = "[Settings]\nlanguage=german\nopacity=2\n";
    QVERIFY(QDir().mkpath(appDir));
    writeFile(beside, content);
    // Only the folder is locked; the file in it stays writable. Its content could thus be
    // overwritten, but no new file can be put beside it and renamed into place.
    QVERIFY(QFile::setPermissions(appDir, QFile::ReadOwner | QFile::ExeOwner));
    {
        SettingsStore store(appDir, userDir);
        // While the store runs, iniPath names the file that was read, even though the save will go
        // elsewhere.
        QCOMPARE(store.iniPath, beside);
        QCOMPARE(store.getString("language"), QString("german"));
        store.setString("language", "greek");
    }
    // The file could only have been rewritten in place, where a kill or a full disk midway
    // leaves it empty or cut short; it stays as it was, and the run's changes are kept whole
    // in the per-user file.
    QCOMPARE(readFile(beside), content);
    QSettings saved(userDir + "/Vesperon.ini", QSettings::IniFormat);
    // The per-user file is complete, not just a list of changes: "greek" is from this run, opacity
    // 2 was carried over from the file beside the program, and the other keys are defaults.
    QCOMPARE(saved.value("Settings/language").toString(), QString("greek"));
    QCOMPARE(saved.value("Settings/opacity").toInt(), 2);
    QCOMPARE(saved.allKeys().size(), kAllKeys.size());
    {
        // From then on the per-user file is the one.
        SettingsStore store(appDir, userDir);
        // Two files exist now, "german" beside the program and "greek" per user. The per-user one
        // has to win, or the choice of the last run would be lost.
        QCOMPARE(store.iniPath, userDir + "/Vesperon.ini");
        QCOMPARE(store.getString("language"), QString("greek"));
        store.setString("language", "french");
    }
    QCOMPARE(readFile(beside), content);
    QCOMPARE(QSettings(userDir + "/Vesperon.ini", QSettings::IniFormat)
                 .value("Settings/language")
                 .toString(),
        QString("french"));
    {
        // A read-only file there is read, and nothing is saved anywhere.
        QFile::setPermissions(appDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Must go first: a per-user file would be preferred again and the file beside the program
        // would not be read.
        QDir(userDir).removeRecursively();
        // With the file itself read-only too, the outcome changes: above, the save moved to the
        // per-user folder; here it is dropped.
        QVERIFY(QFile::setPermissions(beside, QFile::ReadOwner));
        QVERIFY(QFile::setPermissions(appDir, QFile::ReadOwner | QFile::ExeOwner));
        SettingsStore store(appDir, userDir);
        QCOMPARE(store.getString("language"), QString("german"));
        store.setString("language", "greek");
    }
    QVERIFY(!QFile::exists(userDir + "/Vesperon.ini"));
    // Deleting a file takes write access to its folder, so this lets the temporary folder be
    // cleared away when the test ends.
    QFile::setPermissions(appDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(beside, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(readFile(beside), content);
}

// A getter asked for an unknown key returns false, 0 or an empty text and also enters the key into
// the store. The read alone is enough to bring it into the saved file, with no setter called.
void TestSettingsStore::gettersAddMissingKeys()
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Vesperon.ini";
    {
        SettingsStore store(dir.path(), dir.path() + "/user");
        QCOMPARE(store.getBool("new_flag"), false);
        QCOMPARE(store.getInt("new_number"), 0);
        QCOMPARE(store.getString("new_text"), QString());
    }
    QSettings saved(ini, QSettings::IniFormat);
    QVERIFY(saved.contains("Settings/new_flag"));
    QVERIFY(saved.contains("Settings/new_number"));
    QVERIFY(saved.contains("Settings/new_text"));
}

void TestSettingsStore::textsAreKeptAsWritten_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("comma in a folder name")
        << QByteArray("/home/user/a,b/run.sh") << "/home/user/a,b/run.sh";
    QTest::newRow("comma and space")
        << QByteArray("/home/user/a, b/run.sh") << "/home/user/a, b/run.sh";
    QTest::newRow("quoted") << QByteArray("\"/srv/x,y\"") << "/srv/x,y";
    QTest::newRow("spaces around") << QByteArray("   /opt/tool run  ") << "/opt/tool run";
    QTest::newRow("quoted spaces") << QByteArray("\"  kept  \"") << "  kept  ";
    QTest::newRow("semicolon") << QByteArray("a;b") << "a;b";
    QTest::newRow("escaped backslashes")
        << QByteArray("C:\\\\Tools\\\\run.exe") << "C:\\Tools\\run.exe";
    QTest::newRow("escaped quote") << QByteArray("say \\\"hi\\\"") << "say \"hi\"";
    QTest::newRow("at sign doubled") << QByteArray("@@home") << "@home";
    QTest::newRow("UTF-8") << QByteArray("/home/\xce\xb5\xce\xbb/\xf0\x9f\x94\x94.wav")
                           << QString::fromUtf8("/home/\xce\xb5\xce\xbb/\xf0\x9f\x94\x94.wav");
}

void TestSettingsStore::textsAreKeptAsWritten()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Vesperon.ini";
    writeFile(ini, "[Settings]\nexecute_file_path=" + line + "\n");
    {
        SettingsStore store(dir.path(), dir.path() + "/user");
        QCOMPARE(store.getString("execute_file_path"), text);
        store.setInt("opacity", 2);
    }
    // Saved, with another key changed, so that the next start, and the settings facility, read
    // the same text.
    SettingsStore again(dir.path(), dir.path() + "/user");
    QCOMPARE(again.getString("execute_file_path"), text);
    QCOMPARE(
        QSettings(ini, QSettings::IniFormat).value("Settings/execute_file_path").toString(), text);
}

void TestSettingsStore::savedTextsReadBackTheSame_data()
{
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("empty") << QString();
    QTest::newRow("list-like") << "a,b;c=d";
    QTest::newRow("quotes and backslashes") << "\"C:\\x\\\" \\\\";
    QTest::newRow("edge spaces") << " both ";
    QTest::newRow("controls before digits") << QString("\t1\n2\r3") + QChar(1) + "4" + QChar(0) + "5";
    QTest::newRow("leading at") << "@Variant(not an object)";
    QTest::newRow("two ats") << "@@";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Fran\xc3\xa7" "ais \xce\x95\xce\xbb \xf0\x9f\x8e\xb5");
    QTest::newRow("Windows path") << "C:\\Users\\me\\run.bat";
    QTest::newRow("network path") << "\\\\server\\share\\new\\tool.exe";
    QTest::newRow("folder's trailing backslash") << "C:\\temp\\";
    QTest::newRow("what looks like an escape") << "C:\\x0009\\n\\041";
    QTest::newRow("control then hex digits") << QString("a\tbeef\x01") + "0";
    // clang-format on
}

void TestSettingsStore::savedTextsReadBackTheSame()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Vesperon.ini";
    {
        SettingsStore store(dir.path(), dir.path() + "/user");
        store.setString("execute_file_path", text);
    }
    SettingsStore again(dir.path(), dir.path() + "/user");
    QCOMPARE(again.getString("execute_file_path"), text);
    // The file stays in the facility's own format, which other tools and older copies read.
    QCOMPARE(
        QSettings(ini, QSettings::IniFormat).value("Settings/execute_file_path").toString(), text);
    // Whether or not the key holds a file name.
    const QByteArray written = ini::writeGroup("Settings", { { "k", text } });
    QCOMPARE(ini::readGroup(written, "Settings").value("k"), text);
    QCOMPARE(ini::readGroup(written, "Settings", { "k" }).value("k"), text);
}

void TestSettingsStore::readerTakesHandEdits_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    // Null: the key is left out, so it keeps its default.
    QTest::addColumn<QString>("text");
    // The settings facility reads the same text.
    QTest::addColumn<bool>("asFacility");

    const QByteArray g = "[Settings]\n";
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Settings]\nlanguage=german\n") << "language"
        << "german" << true;
    QTest::newRow("byte-order mark, CRLF")
        << QByteArray("\xEF\xBB\xBF[Settings]\r\nopacity=2\r\nlanguage=german\r\n") << "language"
        << "german" << true;
    QTest::newRow("typed Windows path") << g + "execute_file_path=C:\\Users\\me\\run.bat"
                                        << "execute_file_path"
                                        << "C:\\Users\\me\\run.bat" << false;
    QTest::newRow("typed path of known escapes") << g + "audio_file_path=C:\\temp\\new\\alarm.wav"
                                                 << "audio_file_path"
                                                 << "C:\\temp\\new\\alarm.wav" << false;
    QTest::newRow("typed path, hex-like folders")
        << g + "execute_file_path=D:\\x64\\x64da\\0ld\\tool.exe"
        << "execute_file_path"
        << "D:\\x64\\x64da\\0ld\\tool.exe" << false;
    QTest::newRow("typed network path") << g + "execute_file_path=\\\\server\\share\\run.bat"
                                        << "execute_file_path"
                                        << "\\\\server\\share\\run.bat" << false;
    QTest::newRow("typed path in quotes")
        << g + "execute_file_path=\"C:\\Program Files\\Tool\\run.bat\""
        << "execute_file_path"
        << "C:\\Program Files\\Tool\\run.bat" << false;
    QTest::newRow("path as the facility writes it")
        << g + "execute_file_path=C:\\\\Users\\\\me\\\\run.bat"
        << "execute_file_path"
        << "C:\\Users\\me\\run.bat" << true;
    QTest::newRow("path with a control character as written")
        << g + "execute_file_path=/tmp/a\\x0009\\x0062\\x000a"
        << "execute_file_path"
        << "/tmp/a\tb\n"
        << true;
    QTest::newRow("control escape in another key") << g + "language=a\\tb"
                                                   << "language"
                                                   << "a\tb" << true;
    QTest::newRow("unknown escape in another key") << g + "language=ger\\qman"
                                                   << "language"
                                                   << "ger\\qman" << false;
    QTest::newRow("\\x without a digit") << g + "language=a\\xyz"
                                         << "language"
                                         << "a\\xyz" << false;
    QTest::newRow("single at") << g + "audio_file_path=@home/bell.wav"
                               << "audio_file_path"
                               << "@home/bell.wav" << true;
    QTest::newRow("lone at") << g + "language=@"
                             << "language"
                             << "@" << true;
    QTest::newRow("at, parenthesis not closed") << g + "language=@Rect(1 2 3 4"
                                                << "language"
                                                << "@Rect(1 2 3 4" << true;
    QTest::newRow("at, closed but no object") << g + "language=@home (work)"
                                              << "language"
                                              << "@home (work)" << true;
    QTest::newRow("doubled at") << g + "language=@@home"
                                << "language"
                                << "@home" << true;
    for (const char* form : { "@Rect(1 2 3 4)", "@Size(1 2)", "@Point(1 2)", "@String(x)",
             "@ByteArray(x)", "@DateTime(\\0)", "@Invalid()", "@Variant(\\0\\0\\0\\x2)" })
        QTest::newRow(form) << g + "language=" + form << "language" << QString() << false;
}

void TestSettingsStore::readerTakesHandEdits()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(bool, asFacility);
    const QMap<QString, QString> values
        = ini::readGroup(file, "Settings", SettingsStore::pathKeys());
    QCOMPARE(values.contains(key), !text.isNull());
    QCOMPARE(values.value(key), text);
    if (asFacility) {
        QTemporaryDir dir;
        writeFile(dir.path() + "/t.ini", file);
        QCOMPARE(QSettings(dir.path() + "/t.ini", QSettings::IniFormat)
                     .value("Settings/" + key)
                     .toString(),
            text);
    }
    // The store reads the same, and keeps it through a save that changes another key.
    QTemporaryDir dir;
    writeFile(dir.path() + "/Vesperon.ini", file);
    {
        SettingsStore store(dir.path(), dir.path() + "/user");
        if (!text.isNull())
            QCOMPARE(store.getString(key), text);
        store.setInt("bandwidth", 1000);
    }
    if (!text.isNull()) {
        SettingsStore again(dir.path(), dir.path() + "/user");
        QCOMPARE(again.getString(key), text);
        QCOMPARE(again.getInt("bandwidth"), 1000);
    }
}

void TestSettingsStore::saveKeepsWhatChangedOnDisk_data()
{
    QTest::addColumn<QByteArray>("edited");
    QTest::addColumn<QString>("changeKey");
    QTest::addColumn<QString>("changeValue");
    // "key=value" lines the file holds afterwards; empty when it must be exactly as edited.
    QTest::addColumn<QStringList>("expected");

    // Read at the start: opacity 2, German, forced tasks on (as "no").
    QTest::newRow("nothing changed, the user edited")
        << QByteArray("; mine\n[Settings]\nopacity=3\nlanguage=german\n[Other]\nx=1\n") << QString()
        << QString() << QStringList();
    QTest::newRow("nothing changed, the file gone")
        << QByteArray() << QString() << QString() << QStringList();
    QTest::newRow("one key each")
        << QByteArray("[Settings]\nopacity=3\nlanguage=german\nforce_tasks=no\n") << "language"
        << "french" << QStringList { "opacity=3", "language=french", "force_tasks=no" };
    QTest::newRow("the same key: the program's is later")
        << QByteArray("[Settings]\nopacity=3\nlanguage=german\n") << "opacity"
        << "1" << QStringList { "opacity=1", "language=german" };
    QTest::newRow("a key taken out: its default")
        << QByteArray("[Settings]\nlanguage=german\n") << "task_mode"
        << "3"
        << QStringList { "opacity=4", "language=german", "task_mode=3", "force_tasks=false" };
    QTest::newRow("a bad value put in: its default")
        << QByteArray("[Settings]\nopacity=@Rect(1 2 3 4)\nlanguage=german\n") << "task_mode"
        << "3" << QStringList { "opacity=4", "task_mode=3" };
    QTest::newRow("the file gone: made again")
        << QByteArray() << "task_mode"
        << "3" << QStringList { "opacity=2", "language=german", "task_mode=3", "force_tasks=true" };
    QTest::newRow("a hand-typed path kept")
        << QByteArray("[Settings]\nopacity=2\nexecute_file_path=C:\\tools\\run.bat\n")
        << "task_mode"
        << "7" << QStringList { "execute_file_path=C:\\\\tools\\\\run.bat", "task_mode=7" };
}

void TestSettingsStore::saveKeepsWhatChangedOnDisk()
{
    QFETCH(QByteArray, edited);
    QFETCH(QString, changeKey);
    QFETCH(QString, changeValue);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Vesperon.ini";
    writeFile(ini, "[Settings]\nopacity=2\nlanguage=german\nforce_tasks=no\n");
    {
        SettingsStore store(dir.path(), dir.path() + "/user");
        // While the program runs, someone edits the file or takes it away.
        if (edited.isEmpty())
            QVERIFY(QFile::remove(ini));
        else
            writeFile(ini, edited);
        // The window writes back what it shows, changed or not.
        store.setInt("opacity", store.getInt("opacity"));
        store.setLanguage(store.getString("language"));
        if (store.intValues.contains(changeKey))
            store.setInt(changeKey, changeValue.toInt());
        else if (!changeKey.isEmpty())
            store.setString(changeKey, changeValue);
    }
    if (expected.isEmpty()) {
        if (edited.isEmpty())
            QVERIFY(!QFile::exists(ini));
        else
            QCOMPARE(readFile(ini), edited);
        return;
    }
    const QByteArray saved = readFile(ini);
    for (const QString& line : expected)
        QVERIFY2(saved.contains("\n" + line.toUtf8() + "\n"), saved.constData());
    QCOMPARE(settingsKeyCount(saved), kAllKeys.size());
}

void TestSettingsStore::objectFormsAreBadValues()
{
    // Objects the settings facility would build while reading: a picture (which needs a GUI
    // application that does not exist before main()), a list nested far deeper than any stack.
    const QByteArray pixmap
        = "@Variant(" + facilityEscaped(QByteArray("\0\0\0\x41\0\0\0\0", 8)) + ")";
    QByteArray nested;
    const QByteArray listOfOne("\0\0\0\x09\0\0\0\x01", 8);
    for (int i = 0; i < 200000; ++i)
        nested += listOfOne;
    nested = "@Variant(" + facilityEscaped(nested) + ")";
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Vesperon.ini";
    writeFile(ini,
        "[Settings]\nopacity=" + pixmap + "\nlanguage=" + nested
            + "\naudio_file_path=@ByteArray(/tmp/x.wav)\nfirst_start=@Invalid()\n"
              "threshold_cpu=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0\\x63)\nidle_time=30\n");
    {
        SettingsStore store(dir.path(), dir.path() + "/user");
        // Bad values take their defaults (not 0, as a text that is no number would).
        QCOMPARE(store.getInt("opacity"), 4);
        QCOMPARE(store.getString("language"), QString("english"));
        QCOMPARE(store.getString("audio_file_path"), QString("default"));
        QVERIFY(store.getBool("first_start"));
        QCOMPARE(store.getInt("threshold_cpu"), 25);
        QCOMPARE(store.getInt("idle_time"), 30);
        store.setInt("task_mode", 3);
    }
    // The next save puts the defaults in their place.
    QVERIFY(!readFile(ini).contains("@Variant"));
    QVERIFY(!readFile(ini).contains("@ByteArray"));
    QVERIFY(readFile(ini).contains("\nopacity=4\n"));
}

void TestSettingsStore::notAFileIsNeitherReadNorWrittenOver_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("perUser");
    QTest::newRow("pipe beside the program") << "fifo" << false;
    QTest::newRow("folder beside the program") << "dir" << false;
    QTest::newRow("pipe in the user's folder") << "fifo" << true;
    QTest::newRow("link to a pipe") << "link" << false;
}

void TestSettingsStore::notAFileIsNeitherReadNorWrittenOver()
{
    QFETCH(QString, kind);
    QFETCH(bool, perUser);
    QTemporaryDir dir;
    const QString userDir = dir.path() + "/user";
    QVERIFY(QDir().mkpath(userDir));
    const QString path = (perUser ? userDir : dir.path()) + "/Vesperon.ini";
    if (kind == "fifo") {
        // A pipe has a name in the folder like a file, but opening it for reading blocks until
        // somebody opens it for writing.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    } else if (kind == "dir") {
        QVERIFY(QDir().mkpath(path));
    } else {
        const QString pipe = dir.path() + "/pipe";
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        // The first argument is the target and the second the new link. The store therefore has to
        // judge what the link leads to and not the link itself.
        QVERIFY(QFile::link(pipe, path));
    }
    QByteArray said;
    // The store lives and dies inside the lambda, so the messages of both reading and saving are
    // captured.
    said = standardErrorOf([&] {
        // Opening a pipe for reading would wait here for a writer that never comes.
        SettingsStore store(dir.path(), userDir);
        QCOMPARE(store.getInt("opacity"), 4);
        QCOMPARE(store.getString("language"), QString("english"));
        store.setString("language", "german");
    });
    QVERIFY2(said.contains("is not a settings file"), said.constData());
    const QFileInfo after(path);
    if (kind == "dir")
        QVERIFY(after.isDir());
    else
        QVERIFY(!after.isFile() && after.exists());
    // Checks both places, so the change to "german" was not saved in the other folder either.
    // isFile() follows links and is false for a pipe or a folder.
    QVERIFY(!QFileInfo(dir.path() + "/Vesperon.ini").isFile());
    QVERIFY(!QFileInfo(userDir + "/Vesperon.ini").isFile());
}

void TestSettingsStore::whereTheFileLives_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("readLanguage");
    QTest::addColumn<bool>("savedBeside");
    // The program is run as its owner (root in the test) in each case.
    // clang-format off
    QTest::newRow("own folder: portable") << "own" << "english" << true;
    QTest::newRow("installed copy, folder writable (root)") << "installed" << "english" << false;
    QTest::newRow("installed copy with a file left there") << "installed+file" << "german" << false;
    QTest::newRow("someone else's folder") << "foreign folder" << "english" << false;
    QTest::newRow("someone else's read-only file") << "foreign file" << "german" << false;
    QTest::newRow("per-user file outlives a folder made writable") << "stale" << "greek" << false;
    // A stick mounted read-only: not the user's choice to keep the values, as a file marked
    // read-only is.
    QTest::newRow("a file on a read-only file system") << "read-only file system"
                                                       << "german" << false;
    // clang-format on
}

void TestSettingsStore::whereTheFileLives()
{
    QFETCH(QString, setup);
    QFETCH(QString, readLanguage);
    QFETCH(bool, savedBeside);
    QTemporaryDir dir;
    const QString appDir = dir.path() + "/prefix/bin";
    const QString userDir = dir.path() + "/config/Vesperon";
    const QString beside = appDir + "/Vesperon.ini";
    const QString perUser = userDir + "/Vesperon.ini";
    QVERIFY(QDir().mkpath(appDir));
    const QByteArray german = "[Settings]\nlanguage=german\n";
    if (setup.startsWith("installed"))
        QVERIFY(QDir().mkpath(QDir(appDir).filePath(VESPERON_PLUGIN_DIR_FROM_BIN)));
    if (setup == "installed+file" || setup == "foreign file")
        writeFile(beside, german);
    // Handing a folder or a file to another user takes root; a package build runs as a user.
    if (setup.startsWith("foreign") && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    if (setup == "foreign folder") {
        QCOMPARE(::chown(QFile::encodeName(appDir).constData(), kSomeoneElse, kSomeoneElse), 0);
        QCOMPARE(::chmod(QFile::encodeName(appDir).constData(), 0777), 0);
    }
    if (setup == "foreign file") {
        QCOMPARE(::chown(QFile::encodeName(beside).constData(), kSomeoneElse, kSomeoneElse), 0);
        QCOMPARE(::chmod(QFile::encodeName(beside).constData(), 0444), 0);
    }
    if (setup == "read-only file system") {
        const QString why = mountPrivately(appDir, "size=64k,mode=0755");
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        writeFile(beside, german);
        QCOMPARE(::mount(nullptr, QFile::encodeName(appDir).constData(), nullptr,
                     MS_REMOUNT | MS_RDONLY, nullptr),
            0);
    }
    if (setup == "stale") {
        // An earlier run could not write beside the program and kept the choices per user.
        writeFile(beside, german);
        QVERIFY(QDir().mkpath(userDir));
        writeFile(perUser, "[Settings]\nlanguage=greek\n");
    }
    const QByteArray besideBefore = readFile(beside);
    {
        SettingsStore store(appDir, userDir);
        QCOMPARE(store.getString("language"), readLanguage);
        store.setString("language", "french");
    }
    const QString savedTo = savedBeside ? beside : perUser;
    QCOMPARE(QSettings(savedTo, QSettings::IniFormat).value("Settings/language").toString(),
        QString("french"));
    if (!savedBeside) {
        QCOMPARE(readFile(beside), besideBefore);
        // Chosen the same way on the next start: the user's file, with the user's choice.
        SettingsStore next(appDir, userDir);
        QCOMPARE(next.iniPath, perUser);
        QCOMPARE(next.getString("language"), QString("french"));
    }
    if (setup == "read-only file system")
        unmount(appDir);
}

void TestSettingsStore::systemFolders_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("system");
    QTest::newRow("/usr/bin") << "/usr/bin/" << true;
    QTest::newRow("/usr/local/bin") << "/usr/local/bin" << true;
    QTest::newRow("/opt") << "/opt/vesperon/bin/" << true;
    QTest::newRow("root") << "/" << true;
    QTest::newRow("home") << "/home/user/bin/" << false;
    QTest::newRow("temporary") << "/tmp/stick/Vesperon/" << false;
    // Shares its first letters with /usr but is a different folder, so the comparison has to be by
    // whole path parts and not by leading text.
    QTest::newRow("lookalike") << "/usrx/bin" << false;
    // Resolves to /home/user, so the dots must be worked out before the path is judged.
    QTest::newRow("climbing out") << "/usr/../home/user" << false;
    QTest::newRow("media") << "/media/user/STICK/Vesperon" << false;
}

void TestSettingsStore::systemFolders()
{
    QFETCH(QString, path);
    QFETCH(bool, system);
    QCOMPARE(platform::isSystemFolder(path), system);
}

void TestSettingsStore::failedSaveSaysWhy()
{
    QTemporaryDir dir;
    const QString appDir = dir.path() + "/bin";
    QVERIFY(QDir().mkpath(appDir));
    QVERIFY(QFile::setPermissions(appDir, QFile::ReadOwner | QFile::ExeOwner));
    // The per-user folder cannot be made: a file stands where its parent should be.
    writeFile(dir.path() + "/config", "not a folder");
    // The program folder is read-only and the per-user folder cannot be created, even by root,
    // because its parent is a plain file. The save at the end of the lambda has nowhere left to
    // go.
    const QByteArray said = standardErrorOf([&] {
        SettingsStore store(appDir, dir.path() + "/config/Vesperon");
        store.setString("language", "greek");
    });
    QFile::setPermissions(appDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(said.contains("settings could not be saved"), said.constData());
    // The message must also name the folder that was tried, so the user can find the cause.
    QVERIFY2(said.contains("config/Vesperon"), said.constData());
}

void TestSettingsStore::failedSaveIsToldAndNoted_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("language");
    QTest::newRow("a folder its mode keeps from being written")
        << "read-only folder" << int(SaveFailure::Reason::FolderNotWritable) << "english";
    QTest::newRow("a read-only file system")
        << "read-only file system" << int(SaveFailure::Reason::ReadOnlyFileSystem) << "english";
    QTest::newRow("a full disk") << "full disk" << int(SaveFailure::Reason::DiskFull) << "english";
    QTest::newRow("a full disk, in German")
        << "full disk" << int(SaveFailure::Reason::DiskFull) << "german";
    QTest::newRow("a folder in the file's place")
        << "folder in place" << int(SaveFailure::Reason::NotAFile) << "english";
}

void TestSettingsStore::failedSaveIsToldAndNoted()
{
    QFETCH(QString, setup);
    QFETCH(int, reason);
    QFETCH(QString, language);
    QTemporaryDir dir;
    // The installed form: nothing beside the program, the choices in the per-user file.
    const QString appDir = dir.path() + "/bin";
    const QString userDir = dir.path() + "/config/Vesperon";
    const QString runtimeDir = dir.path() + "/run";
    const QString ini = userDir + "/Vesperon.ini";
    QVERIFY(QDir().mkpath(appDir));
    QVERIFY(QDir().mkpath(userDir));
    QVERIFY(QDir().mkpath(runtimeDir));
    QVERIFY(QFile::setPermissions(appDir, QFile::ReadOwner | QFile::ExeOwner));
    const bool mounted = setup == "read-only file system" || setup == "full disk";
    if (mounted) {
        const QString why = mountPrivately(userDir, "size=256k,mode=0755");
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    const QByteArray before = "[Settings]\nlanguage=" + language.toUtf8() + "\nopacity=2\n";
    writeFile(ini, before);

    std::optional<SaveFailure> failure;
    QString told;
    const QByteArray said = standardErrorOf([&] {
        SettingsStore store(appDir, userDir, runtimeDir);
        QCOMPARE(store.iniPath, ini);
        store.setLanguage(language);
        store.setInt("opacity", 3);
        if (setup == "read-only folder") {
            QVERIFY(QFile::setPermissions(userDir, QFile::ReadOwner | QFile::ExeOwner));
        } else if (setup == "read-only file system") {
            QCOMPARE(::mount(nullptr, QFile::encodeName(userDir).constData(), nullptr,
                         MS_REMOUNT | MS_RDONLY, nullptr),
                0);
        } else if (setup == "full disk") {
            QFile filler(userDir + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) { }
        } else if (setup == "folder in place") {
            QVERIFY(QFile::remove(ini));
            QVERIFY(QDir().mkpath(ini));
        }
        failure = store.save();
        if (failure)
            told = failure->text();
        store.setLanguage("english");
        // The store does not try again on its way out.
    });
    QFile::setPermissions(userDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(failure);
    QCOMPARE(int(failure->reason), reason);
    QCOMPARE(failure->file, ini);
    // Once, in one language, with the file's name.
    QCOMPARE(QString::fromLocal8Bit(said), "Vesperon: " + told + "\n");
    QVERIFY(told.contains(ini));
    if (language == "german")
        QVERIFY2(told.startsWith("Die Einstellungen") && !told.contains("disk"), qPrintable(told));
    else
        QVERIFY2(told.startsWith("The settings could not be saved to"), qPrintable(told));
    // The file that was there is whole, and nothing half-written lies beside it.
    if (setup != "folder in place") {
        QCOMPARE(readFile(ini), before);
        QStringList left = QDir(userDir).entryList(QDir::Files | QDir::Hidden);
        left.removeAll("filler");
        left.removeAll("Vesperon-unsaved.ini");
        QCOMPARE(left, QStringList { "Vesperon.ini" });
    }
    if (mounted)
        unmount(userDir);

    // The next start learns of it, once.
    SettingsStore next(appDir, userDir, runtimeDir);
    QCOMPARE(next.takeEarlierFailure(), failure);
    QVERIFY(!next.takeEarlierFailure());
    QFile::setPermissions(appDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestSettingsStore::noteOutlivesTheRuntimeFolderAndIsOnlyOurs()
{
    QTemporaryDir dir;
    // A portable copy whose folder can no longer be written when it ends.
    const QString appDir = dir.path() + "/stick";
    const QString userDir = dir.path() + "/config/Vesperon";
    const QString runtimeDir = dir.path() + "/run";
    QVERIFY(QDir().mkpath(appDir));
    QVERIFY(QDir().mkpath(userDir));
    QVERIFY(QDir().mkpath(runtimeDir));
    writeFile(appDir + "/Vesperon.ini", "[Settings]\nopacity=2\n");
    std::optional<SaveFailure> failure;
    standardErrorOf([&] {
        SettingsStore store(appDir, userDir, runtimeDir);
        QCOMPARE(store.iniPath, appDir + "/Vesperon.ini");
        store.setInt("opacity", 3);
        QVERIFY(QFile::setPermissions(appDir, QFile::ReadOwner | QFile::ExeOwner));
        failure = store.save();
    });
    QFile::setPermissions(appDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(failure);
    QCOMPARE(failure->reason, SaveFailure::Reason::FolderNotWritable);

    // A restart empties the runtime folder; the per-user folder still has the note.
    QVERIFY(QDir(runtimeDir).removeRecursively());
    QVERIFY(QDir().mkpath(runtimeDir));
    {
        // Another copy of the program, with a file of its own, does not take it.
        const QString otherDir = dir.path() + "/other";
        QVERIFY(QDir().mkpath(otherDir));
        SettingsStore other(otherDir, userDir, runtimeDir);
        QVERIFY(!other.takeEarlierFailure());
    }
    SettingsStore next(appDir, userDir, runtimeDir);
    QCOMPARE(next.takeEarlierFailure(), failure);
    QVERIFY(!next.takeEarlierFailure());
    QVERIFY(!QFile::exists(userDir + "/Vesperon-unsaved.ini"));
}

void TestSettingsStore::leftoversOfCutSavesAreRemoved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");
    const QByteArray whole = ini::writeGroup("Settings", { { "opacity", "3" } });
    QTest::newRow("cut short") << "Vesperon.ini.AbCdEf" << whole.left(14) << 60 << "file" << true;
    QTest::newRow("empty") << "Vesperon.ini.qWeRtY" << QByteArray() << 60 << "file" << true;
    QTest::newRow("whole, never renamed")
        << "Vesperon.ini.ZzTopQ" << whole << 3600 << "file" << true;
    QTest::newRow("just made") << "Vesperon.ini.XyZabc" << whole << 0 << "file" << false;
    QTest::newRow("being written") << "Vesperon.ini.WrItEs" << whole << 60 << "locked" << false;
    QTest::newRow("the user's copy") << "Vesperon.ini.backup" << whole << 60 << "file" << false;
    QTest::newRow("the user's copy, capitals")
        << "Vesperon.ini.BACKUP" << whole << 60 << "file" << false;
    QTest::newRow("a digit") << "Vesperon.ini.AbCd3f" << whole << 60 << "file" << false;
    QTest::newRow("seven letters") << "Vesperon.ini.AbCdEfG" << whole << 60 << "file" << false;
    QTest::newRow("something else inside")
        << "Vesperon.ini.MyNote" << QByteArray("hello") << 60 << "file" << false;
    QTest::newRow("another file's") << "Settings.ini.AbCdEf" << whole << 60 << "file" << false;
    QTest::newRow("a link") << "Vesperon.ini.LiNkEd" << whole << 60 << "link" << false;
    QTest::newRow("someone else's") << "Vesperon.ini.OtHeRs" << whole << 60 << "foreign" << false;
    QTest::newRow("beside the program, not where it saves")
        << "Vesperon.ini.AbCdEf" << whole << 60 << "elsewhere" << false;
}

void TestSettingsStore::leftoversOfCutSavesAreRemoved()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, ageSeconds);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    if (kind == "foreign" && ::geteuid() != 0)
        QSKIP("only root can give a file to someone else");
    QTemporaryDir dir;
    // The program saves in the per-user folder; the folder beside it is read-only.
    const QString appDir = dir.path() + "/bin";
    const QString userDir = dir.path() + "/config/Vesperon";
    QVERIFY(QDir().mkpath(appDir));
    QVERIFY(QDir().mkpath(userDir));
    writeFile(userDir + "/Vesperon.ini", "[Settings]\nopacity=2\n");
    const QString path = (kind == "elsewhere" ? appDir : userDir) + "/" + name;
    if (kind == "link") {
        writeFile(dir.path() + "/target", content);
        QVERIFY(QFile::link(dir.path() + "/target", path));
    } else {
        writeFile(path, content);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(
            QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }
    if (kind == "foreign")
        QCOMPARE(::chown(QFile::encodeName(path).constData(), kSomeoneElse, kSomeoneElse), 0);
    QVERIFY(QFile::setPermissions(appDir, QFile::ReadOwner | QFile::ExeOwner));
    // A save of another instance holds its file open, marked, while it writes.
    QFile writing(path);
    if (kind == "locked") {
        QVERIFY(writing.open(QIODevice::ReadWrite));
        platform::markBeingWritten(writing.handle());
    }
    SettingsStore store(appDir, userDir, dir.path() + "/run");
    QCOMPARE(store.iniPath, userDir + "/Vesperon.ini");
    store.removeSaveLeftovers();
    QFile::setPermissions(appDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink(), removed);
    QVERIFY(QFile::exists(userDir + "/Vesperon.ini"));
    if (kind == "link")
        QVERIFY(QFile::exists(dir.path() + "/target"));
}

// Starts without a GUI application, which the store has to manage with, as it is also used before
// one exists.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
