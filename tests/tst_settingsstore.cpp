// The settings file: conversions, defaults, what a save keeps and where the file lives.
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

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
    "show_splashscreen",
    "stay_on_top",
    "task_mode",
    "threshold_cpu",
    "threshold_net",
    "wakeup_time",
};

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

ino_t inodeOf(const QString& path)
{
    struct stat st { };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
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
};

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
    QTest::newRow("too big") << "99999999999" << true << 0;
}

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
    for (const auto& d : keys::boolDefaults)
        named << d.key;
    for (const auto& d : keys::stringDefaults)
        named << d.key;
    for (const auto& d : keys::intDefaults)
        named << d.key;
    QCOMPARE(named.size(), int(kAllKeys.size()));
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
        QCOMPARE(store.boolValues.size() + store.intValues.size() + store.stringValues.size(), 28);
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
    writeFile(dir.path() + "/Vesperon.ini",
        "[Settings]\nopacity=abc\nfirst_start=FALSE\nauto_update=0\nforce_tasks=no\n"
        "audio_volume=17\nexecute_file_path=/opt/tool run\n");
    SettingsStore store(dir.path(), dir.path() + "/user");
    QCOMPARE(store.getInt("opacity"), 0);
    QVERIFY(!store.getBool("first_start"));
    QVERIFY(!store.getBool("auto_update"));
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
    }
    QSettings saved(ini, QSettings::IniFormat);
    QCOMPARE(saved.childGroups(), QStringList { "Settings" });
    QVERIFY(!saved.contains("Settings/mystery"));
    QCOMPARE(saved.value("Settings/language").toString(), QString("spanish"));
    QCOMPARE(saved.allKeys().size(), 28);
}

void TestSettingsStore::saveReplacesTheFileAtomically()
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Vesperon.ini";
    writeFile(ini, "[Settings]\nopacity=2\n");
    const ino_t before = inodeOf(ini);
    {
        SettingsStore store(dir.path(), dir.path() + "/user");
        store.setInt("opacity", 3);
    }
    // A new file took the old one's place in one rename; writing in place would keep the inode
    // and leave a half-written file behind after a crash.
    QVERIFY(inodeOf(ini) != before);
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value("Settings/opacity").toInt(), 3);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "Vesperon.ini" });
}

void TestSettingsStore::readOnlyFileIsLeftUnchanged()
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Vesperon.ini";
    const QByteArray content = "[Settings]\nopacity=2\nlanguage=greek\n";
    writeFile(ini, content);
    QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        SettingsStore store(dir.path(), dir.path() + "/user");
        QCOMPARE(store.iniPath, ini);
        QCOMPARE(store.getInt("opacity"), 2);
        store.setInt("opacity", 3);
    }
    QCOMPARE(readFile(ini), content);
    QVERIFY(!QFile::exists(dir.path() + "/user/Vesperon.ini"));
}

void TestSettingsStore::unwritableFolderFallsBackToUserConfig()
{
    QTemporaryDir dir;
    const QString appDir = dir.path() + "/usr-bin";
    const QString userDir = dir.path() + "/config/Vesperon";
    QVERIFY(QDir().mkpath(appDir));
    QVERIFY(QFile::setPermissions(
        appDir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    {
        SettingsStore store(appDir, userDir);
        QCOMPARE(store.iniPath, userDir + "/Vesperon.ini");
        QCOMPARE(store.appDir, appDir + "/");
        store.setString("language", "french");
    }
    QFile::setPermissions(appDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!QFile::exists(appDir + "/Vesperon.ini"));
    QCOMPARE(QSettings(userDir + "/Vesperon.ini", QSettings::IniFormat)
                 .value("Settings/language")
                 .toString(),
        QString("french"));
    {
        // The next start finds it again.
        QFile::setPermissions(appDir, QFile::ReadOwner | QFile::ExeOwner);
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
    QVERIFY(QFile::setPermissions(appDir, QFile::ReadOwner | QFile::ExeOwner));
    {
        SettingsStore store(appDir, userDir);
        QCOMPARE(store.iniPath, beside);
        QCOMPARE(store.getString("language"), QString("german"));
        store.setString("language", "greek");
    }
    // The file could only have been rewritten in place, where a kill or a full disk midway
    // leaves it empty or cut short; it stays as it was, and the run's changes are kept whole
    // in the per-user file.
    QCOMPARE(readFile(beside), content);
    QSettings saved(userDir + "/Vesperon.ini", QSettings::IniFormat);
    QCOMPARE(saved.value("Settings/language").toString(), QString("greek"));
    QCOMPARE(saved.value("Settings/opacity").toInt(), 2);
    QCOMPARE(saved.allKeys().size(), kAllKeys.size());
    {
        // From then on the per-user file is the one.
        SettingsStore store(appDir, userDir);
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
        QDir(userDir).removeRecursively();
        QVERIFY(QFile::setPermissions(beside, QFile::ReadOwner));
        QVERIFY(QFile::setPermissions(appDir, QFile::ReadOwner | QFile::ExeOwner));
        SettingsStore store(appDir, userDir);
        QCOMPARE(store.getString("language"), QString("german"));
        store.setString("language", "greek");
    }
    QVERIFY(!QFile::exists(userDir + "/Vesperon.ini"));
    QFile::setPermissions(appDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(beside, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(readFile(beside), content);
}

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

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
