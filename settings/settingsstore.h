// The program's one store of persistent settings, its translator and its title.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class QTranslator;

// Why the settings could not be saved; worded in the language installed when a text is asked for.
struct SaveFailure {
    enum class Reason {
        FolderNotCreated,
        FolderNotWritable,
        ReadOnlyFileSystem,
        DiskFull,
        // Something other than a regular file stands in the file's place.
        NotAFile,
        // `detail` holds the system's own words.
        System,
    };
    Reason reason = Reason::System;
    // The settings file that was to be written.
    QString file;
    QString detail;

    // "the disk is full", …
    QString reasonText() const;
    // For the moment it happens.
    QString text() const;
    // For a later start, when the changes of the run that failed are gone.
    QString laterText() const;

    bool operator==(const SaveFailure& other) const
    {
        return reason == other.reason && file == other.file && detail == other.detail;
    }
};

class SettingsStore {
public:
    // Locates the file from the running executable and loads it.
    SettingsStore();
    // Locates the file from `appDirectory` (the executable's folder) and `userConfigDirectory`
    // (where the file goes when the executable's folder cannot keep it), then loads it. A failed
    // save is noted for the next start there and in `runtimeDirectory` (by default the user's
    // runtime folder).
    SettingsStore(const QString& appDirectory, const QString& userConfigDirectory,
        const std::optional<QString>& runtimeDirectory = std::nullopt);
    // Saves, unless save() was called already.
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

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

    // Writes the values changed since the file was read into the file as it is on disk now, so
    // that what someone else changed there meanwhile stays; leaves the file alone when nothing
    // changed. A failure is said on standard error, noted for the next start (see
    // takeEarlierFailure()) and returned. Once called, the destructor does not save again: the
    // program saves at its end itself, and a session may end before the program does.
    std::optional<SaveFailure> save();
    // The failure of the last save of this settings file in an earlier run, if it was noted;
    // told once, so the note is removed.
    std::optional<SaveFailure> takeEarlierFailure();
    // Removes the temporary files that saves cut short (a kill, a power cut) left beside the
    // file, except one that another process is writing now.
    void removeSaveLeftovers();

    // The saved choices (presets): their keys as the file has them ("preset1_name", …), each
    // with its text. A file without them has none.
    QMap<QString, QString> presetTexts() const { return presetValues; }
    // Replaces every preset key with `texts`; keys without the preset form are ignored.
    void setPresetTexts(const QMap<QString, QString>& texts);
    // Whether `key` has the form of a preset's key: "preset", a number from 1, "_", a word.
    static bool isPresetKey(const QString& key);

    // The keys whose values are file names that people type by hand.
    static QStringList pathKeys();

    QString iniPath;
    QString appDir;
    QString groupName;
    QMap<QString, bool> boolValues;
    QMap<QString, int> intValues;
    QMap<QString, QString> stringValues;
    QMap<QString, QString> presetValues;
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
    std::optional<SaveFailure> write(const QByteArray& content);
    void noteForNextStart(const SaveFailure& failure);
    QStringList noteFolders() const;

    // Where the run's changes go: usually iniPath, the per-user file when the file read must
    // not be rewritten, empty when nothing is saved (see locate()).
    QString savePath;
    QString userDir;
    QString runtimeDir;
    // The values as loaded, in the file's text form: what a save compares with.
    QMap<QString, QString> loadedTexts;
    bool loadedFromFile = false;
    bool saveCalled = false;
};

// The one instance; created before main() and deleted by settingsCleanup().
extern SettingsStore* globalSettings;

// Deletes the store, which writes the file. Registered with qAddPostRoutine.
void settingsCleanup();

// The per-user configuration folder: $XDG_CONFIG_HOME/Vesperon or ~/.config/Vesperon on Linux,
// %APPDATA%\\Vesperon on Windows.
QString userConfigDirectory();
