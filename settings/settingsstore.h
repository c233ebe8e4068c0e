// The program's one store of persistent settings, its translator and its title.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class QTranslator;

class SettingsStore {
public:
    // Locates the file from the running executable and loads it.
    SettingsStore();
    // Locates the file from `appDirectory` (the executable's folder) and `userConfigDirectory`
    // (where the file goes when the executable's folder cannot keep it), then loads it.
    SettingsStore(const QString& appDirectory, const QString& userConfigDirectory);
    // Saves (see save()).
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Writes the values changed since the file was read (or last saved) into the file as it is
    // on disk now, so that what someone else changed there meanwhile stays; leaves the file alone
    // when nothing changed. The destructor saves too; this is for a session that may end before
    // the program does.
    void save();

    bool getBool(const QString& key);
    void setBool(const QString& key, bool value);
    int getInt(const QString& key);
    void setInt(const QString& key, int value);
    QString& getString(const QString& key);
    void setString(const QString& key, const QString& value);

    // Stores the language, installs the matching catalogues (ours and Qt's own) and makes the
    // language's locale the default for numbers and clock times.
    void setLanguage(const QString& value);
    // "de", "fr" or "el" for a language value with a catalogue; empty for English and any
    // unknown value.
    static QString languageCode(const QString& language);

    // Text-to-value rules shared by loading and the integer defaults.
    static bool toBool(const QString& text);
    static int toInt(const QString& text);

    // The keys whose values are file names that people type by hand.
    static QStringList pathKeys();

    QString iniPath;
    QString appDir;
    QString groupName;
    QMap<QString, bool> boolValues;
    QMap<QString, int> intValues;
    QMap<QString, QString> stringValues;
    QString appTitle;
    QTranslator* translator = nullptr;
    // Qt's own texts in the chosen language; installed only when one was found.
    QTranslator* qtTranslator = nullptr;
    // Our corrections of a few of Qt's texts, over Qt's own; installed only where there are any.
    QTranslator* qtCorrections = nullptr;

private:
    void locate(const QString& appDirectory, const QString& userConfigDirectory);
    void load();
    // Every value in the file's text form.
    QMap<QString, QString> texts() const;

    // Where the run's changes go: usually iniPath, the per-user file when the file read must
    // not be rewritten, empty when nothing is saved (see locate()).
    QString savePath;
    // The values as loaded, in the file's text form: what a save compares with.
    QMap<QString, QString> loadedTexts;
    bool loadedFromFile = false;
};

// The one instance; created before main() and deleted by settingsCleanup().
extern SettingsStore* globalSettings;

// Deletes the store, which writes the file. Registered with qAddPostRoutine.
void settingsCleanup();

// The per-user configuration folder: $XDG_CONFIG_HOME/Vesperon or ~/.config/Vesperon on Linux,
// %APPDATA%\\Vesperon on Windows.
QString userConfigDirectory();
