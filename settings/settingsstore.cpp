// Loading, saving and typed access of the settings file.
#include "settings/settingsstore.h"

#include "settings/inifile.h"
#include "settings/settingsfiles.h"
#include "settings/settingskeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>
#include <QStringList>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <iterator>

SettingsStore* globalSettings = nullptr;

namespace {

const char* const kFileName = "Vesperon.ini";

QString withSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// A settings file is a few kilobytes; anything far larger is not one of ours.
constexpr qint64 kLargestFile = 16 * 1024 * 1024;

// Start-up output goes to standard error before any window exists, and nothing else may show
// it: the settings are read before the application object is built.
void complain(const QString& text)
{
    std::fprintf(stderr, "Vesperon: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Where a save that failed is noted for the next start.
const char* const kNoteName = "Vesperon-unsaved.ini";
const char* const kNoteGroup = "UnsavedSettings";
constexpr qint64 kLargestNote = 64 * 1024;

// Less room than this on a disk is a full disk, whatever the last write needed.
constexpr qint64 kFullBelow = 64 * 1024;

// The reasons in the note, in the order of SaveFailure::Reason.
const char* const kReasonNames[] = { "folder-not-created", "folder-not-writable",
    "read-only-file-system", "disk-full", "not-a-file", "system" };
static_assert(std::size(kReasonNames) == size_t(SaveFailure::Reason::System) + 1);

// A file marked read-only by its mode (on Windows its attribute): the user's choice that the
// file keep its values. A read-only file system, or a folder that is not ours, is no such choice.
bool isMarkedReadOnly(const QString& path)
{
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(QFileInfo(path).permissions() & anyWrite);
}

// What the disk holding `folder` (or the nearest folder above it that exists) says of a failed
// write; `otherwise` when it says nothing.
SaveFailure classified(
    const QString& file, const QString& folder, SaveFailure::Reason otherwise, const QString& words)
{
    QString existing = folder;
    while (!QFileInfo(existing).isDir() && QFileInfo(existing).path() != existing)
        existing = QFileInfo(existing).path();
    const QStorageInfo storage(existing);
    if (storage.isValid() && storage.isReady()) {
        if (storage.isReadOnly())
            return SaveFailure { SaveFailure::Reason::ReadOnlyFileSystem, file, QString() };
        if (storage.bytesAvailable() < kFullBelow)
            return SaveFailure { SaveFailure::Reason::DiskFull, file, QString() };
    }
    return SaveFailure { otherwise, file, words };
}

// Every key of the tables with the text of its default.
QMap<QString, QString> defaultTexts()
{
    QMap<QString, QString> texts;
    for (const keys::KeyDefault& d : keys::boolDefaults)
        texts.insert(QLatin1String(d.key), QLatin1String(d.value));
    for (const keys::KeyDefault& d : keys::stringDefaults)
        texts.insert(QLatin1String(d.key), QLatin1String(d.value));
    for (const keys::KeyDefault& d : keys::intDefaults)
        texts.insert(QLatin1String(d.key), QLatin1String(d.value));
    return texts;
}

// The temporary file of an atomic save, named by Qt: the file's name, a dot and six random
// letters drawn from both cases. A name in one case only ("Vesperon.ini.backup") is more likely a
// copy the user made than a leftover, and is left alone.
bool isLeftoverName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^Vesperon\\.ini\\.[A-Za-z]{6}$"));
    if (!pattern.match(name).hasMatch())
        return false;
    const QString letters = name.right(6);
    return letters != letters.toLower() && letters != letters.toUpper();
}

// An installed copy: the executable in a prefix's bin folder beside the prefix's plugin folder
// (a portable copy keeps its plugins in plugins/ beside itself).
bool isInstalledLayout(const QString& appDir)
{
#ifdef VESPERON_PLUGIN_DIR_FROM_BIN
    const QString relative = QStringLiteral(VESPERON_PLUGIN_DIR_FROM_BIN);
    if (QDir::cleanPath(relative) == QLatin1String("plugins"))
        return false;
    return QFileInfo(QDir(appDir).filePath(relative)).isDir();
#else
    Q_UNUSED(appDir);
    return false;
#endif
}

} // namespace

QString userConfigDirectory()
{
    return settingsFiles().userConfigRoot() + QStringLiteral("/Vesperon");
}

bool SettingsStore::toBool(const QString& text)
{
    return !(text.isEmpty() || text == QLatin1String("0")
        || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

int SettingsStore::toInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QStringList SettingsStore::pathKeys()
{
    return { keys::audioFilePath, keys::executeFilePath };
}

QString SaveFailure::reasonText() const
{
    switch (reason) {
    case Reason::FolderNotCreated:
        return QCoreApplication::translate("SettingsStore", "its folder cannot be created");
    case Reason::FolderNotWritable:
        return QCoreApplication::translate("SettingsStore", "its folder cannot be written");
    case Reason::ReadOnlyFileSystem:
        return QCoreApplication::translate("SettingsStore", "the file system is read-only");
    case Reason::DiskFull:
        return QCoreApplication::translate("SettingsStore", "the disk is full");
    case Reason::NotAFile:
        return QCoreApplication::translate("SettingsStore", "it is not a regular file");
    case Reason::System:
        break;
    }
    return detail;
}

QString SaveFailure::text() const
{
    //: %1 is the settings file, %2 why it could not be written ("the disk is full")
    return QCoreApplication::translate(
        "SettingsStore", "The settings could not be saved to %1: %2.")
        .arg(QDir::toNativeSeparators(file), reasonText());
}

QString SaveFailure::laterText() const
{
    //: On the status line at the next start; %1 is the settings file, %2 why it could not be
    //: written ("the disk is full")
    return QCoreApplication::translate("SettingsStore",
        "When Vesperon last ended, its settings could not be saved to %1: %2. The changes made "
        "then are lost.")
        .arg(QDir::toNativeSeparators(file), reasonText());
}

SettingsStore::SettingsStore()
{
    QString dir;
    const QString exe = settingsFiles().executablePath();
    if (!exe.isEmpty())
        dir = QFileInfo(exe).path();
    else
        dir = QDir::currentPath();
    runtimeDir = settingsFiles().userRuntimeFolder();
    locate(dir, userConfigDirectory());
    load();
}

SettingsStore::SettingsStore(const QString& appDirectory, const QString& userConfigDirectory,
    const std::optional<QString>& runtimeDirectory)
{
    runtimeDir = runtimeDirectory ? *runtimeDirectory : settingsFiles().userRuntimeFolder();
    locate(appDirectory, userConfigDirectory);
    load();
}

SettingsStore::~SettingsStore()
{
    if (!saveCalled)
        (void)save();
    // The translator lives as long as the process may still show text; the application object
    // is gone by now, so nothing can be using it any more.
    delete translator;
    delete qtTranslator;
    delete qtCorrections;
}

void SettingsStore::locate(const QString& appDirectory, const QString& userConfigDirectory)
{
    appDir = withSlash(QDir::fromNativeSeparators(appDirectory));
    groupName = QStringLiteral("Settings");

    userDir = withSlash(QDir::fromNativeSeparators(userConfigDirectory));
    const QString besideExe = appDir + QLatin1String(kFileName);
    const QString perUser = userDir + QLatin1String(kFileName);
    // A folder of the system or of an installation is shared by every user of the machine; a
    // file there is never written, whoever runs the program (root included).
    const bool sharedFolder = settingsFiles().isSystemFolder(appDir) || isInstalledLayout(appDir);

    if (QFileInfo::exists(perUser)) {
        // Once a run had to keep the user's choices here, they are here, whatever the folder
        // beside the executable later allows: reading a file there again would bring back
        // choices the user has since changed.
        iniPath = perUser;
        savePath = perUser;
    } else if (QFileInfo::exists(besideExe)) {
        iniPath = besideExe;
        if (!sharedFolder && settingsFiles().isWritablePath(besideExe)
            && settingsFiles().isWritablePath(appDir)) {
            // The portable form: a file beside the executable, in a folder that takes the
            // temporary file of an atomic save.
            savePath = besideExe;
        } else if (!sharedFolder && isMarkedReadOnly(besideExe)
            && settingsFiles().isOwnedByUser(besideExe)) {
            // The user's own file, made read-only: its values are kept as they are.
            savePath.clear();
        } else {
            // Someone else's file, one on a read-only file system, or one that could only be
            // rewritten in place (where a kill or a full disk halfway through would leave it
            // empty or cut short): it is the starting point, and the run's changes go to the
            // per-user file, which every later start then reads.
            savePath = perUser;
        }
    } else if (!sharedFolder && settingsFiles().isWritablePath(appDir)
        && settingsFiles().isOwnedByUser(appDir)) {
        iniPath = besideExe;
        savePath = besideExe;
    } else {
        iniPath = perUser;
        savePath = perUser;
    }
}

void SettingsStore::load()
{
    translator = new QTranslator;
    qtTranslator = new QTranslator;
    qtCorrections = new QTranslator;

    QMap<QString, QString> stored;
    const QFileInfo info(iniPath);
    if (info.exists() || info.isSymLink()) {
        // A pipe or a device in the file's place would block the start before any window, and a
        // huge file is nobody's settings; neither is read, and neither is written over.
        if (!info.isFile() || info.size() > kLargestFile) {
            complain(QStringLiteral("%1 is not a settings file; starting with the defaults and "
                                    "saving nothing there.")
                         .arg(QDir::toNativeSeparators(iniPath)));
            if (savePath == iniPath)
                savePath.clear();
        } else {
            QFile file(iniPath);
            if (file.open(QIODevice::ReadOnly)) {
                stored = ini::readGroup(file.read(kLargestFile), groupName, pathKeys());
                loadedFromFile = true;
            }
        }
    }
    if (!savePath.isEmpty() && savePath != iniPath) {
        const QFileInfo target(savePath);
        if ((target.exists() || target.isSymLink()) && !target.isFile())
            savePath.clear();
    }

    const auto text = [&stored](const keys::KeyDefault& d) {
        const auto it = stored.constFind(QLatin1String(d.key));
        return it == stored.cend() ? QString(QLatin1String(d.value)) : it.value();
    };
    for (const keys::KeyDefault& d : keys::boolDefaults)
        boolValues.insert(QLatin1String(d.key), toBool(text(d)));
    for (const keys::KeyDefault& d : keys::stringDefaults)
        stringValues.insert(QLatin1String(d.key), text(d));
    for (const keys::KeyDefault& d : keys::intDefaults)
        intValues.insert(QLatin1String(d.key), toInt(text(d)));
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (isPresetKey(it.key()))
            presetValues.insert(it.key(), it.value());
    }
    loadedTexts = texts();
}

bool SettingsStore::isPresetKey(const QString& key)
{
    static const QRegularExpression form(
        QStringLiteral("^preset[1-9][0-9]{0,3}_[a-z]+[0-9]{0,3}$"));
    return form.match(key).hasMatch();
}

void SettingsStore::setPresetTexts(const QMap<QString, QString>& texts)
{
    presetValues.clear();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (isPresetKey(it.key()))
            presetValues.insert(it.key(), it.value());
    }
}

QMap<QString, QString> SettingsStore::texts() const
{
    QMap<QString, QString> values;
    for (auto it = stringValues.cbegin(); it != stringValues.cend(); ++it)
        values.insert(it.key(), it.value());
    for (auto it = intValues.cbegin(); it != intValues.cend(); ++it)
        values.insert(it.key(), QString::number(it.value()));
    for (auto it = boolValues.cbegin(); it != boolValues.cend(); ++it)
        values.insert(it.key(), it.value() ? QStringLiteral("true") : QStringLiteral("false"));
    for (auto it = presetValues.cbegin(); it != presetValues.cend(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

std::optional<SaveFailure> SettingsStore::save()
{
    saveCalled = true;
    if (savePath.isEmpty())
        return std::nullopt;
    const QFileInfo target(savePath);
    const bool targetThere = target.exists() || target.isSymLink();
    // A read-only file keeps its values: the user made it so.
    if (target.isFile() && isMarkedReadOnly(savePath))
        return std::nullopt;

    QMap<QString, QString> values = texts();
    QStringList changed;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const auto loaded = loadedTexts.constFind(it.key());
        if (loaded == loadedTexts.cend() || loaded.value() != it.value())
            changed << it.key();
    }
    // A preset taken away is a change too; its keys are gone from what is written.
    QStringList removed;
    for (auto it = loadedTexts.cbegin(); it != loadedTexts.cend(); ++it) {
        if (!values.contains(it.key()))
            removed << it.key();
    }
    // Someone may have edited the file while the program ran; an unchanged run leaves it to
    // them. Only a first start, with no file at all, writes the defaults.
    if (changed.isEmpty() && removed.isEmpty() && (loadedFromFile || targetThere))
        return std::nullopt;

    std::optional<SaveFailure> failure;
    if (targetThere && !target.isFile()) {
        failure = SaveFailure { SaveFailure::Reason::NotAFile, savePath, QString() };
    } else {
        if (target.isFile() && target.size() <= kLargestFile) {
            // The keys this run did not change keep what the file says now.
            QFile file(savePath);
            if (file.open(QIODevice::ReadOnly)) {
                const QMap<QString, QString> onDisk
                    = ini::readGroup(file.read(kLargestFile), groupName, pathKeys());
                // A key taken out of the file meanwhile is back to its default.
                const QMap<QString, QString> defaults = defaultTexts();
                for (auto it = values.begin(); it != values.end(); ++it) {
                    if (!changed.contains(it.key()))
                        it.value() = onDisk.value(it.key(), defaults.value(it.key(), it.value()));
                }
                // Presets saved by another Vesperon meanwhile stay, unless this run replaced
                // its own; the presets are one list, kept or replaced as a whole.
                const bool presetsChanged
                    = std::any_of(changed.cbegin(), changed.cend(), isPresetKey)
                    || std::any_of(removed.cbegin(), removed.cend(), isPresetKey);
                if (!presetsChanged) {
                    values.removeIf([](const auto& entry) { return isPresetKey(entry.key()); });
                    for (auto it = onDisk.cbegin(); it != onDisk.cend(); ++it) {
                        if (isPresetKey(it.key()))
                            values.insert(it.key(), it.value());
                    }
                }
            }
        }
        failure = write(ini::writeGroup(groupName, values));
    }
    if (failure) {
        complain(failure->text());
        noteForNextStart(*failure);
        return failure;
    }
    loadedTexts = texts();
    loadedFromFile = true;
    return std::nullopt;
}

std::optional<SaveFailure> SettingsStore::write(const QByteArray& content)
{
    const QString dir = QFileInfo(savePath).path();
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir))
        return classified(savePath, dir, SaveFailure::Reason::FolderNotCreated, QString());
    // Root may write anywhere; a folder whose mode forbids it is not written by root either, so
    // that the program behaves the same for every user.
    if (!settingsFiles().isWritablePath(dir))
        return classified(savePath, dir, SaveFailure::Reason::FolderNotWritable, QString());
    // Always through a temporary file and a rename, so that a crash or a full disk leaves the
    // previous file whole; a folder that cannot take the temporary file keeps the old file.
    QSaveFile file(savePath);
    // Unbuffered: a buffered write that fails only when the file is closed (a full disk) goes
    // unnoticed by the commit, which would then put the cut-short file in the old one's place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return classified(savePath, dir, SaveFailure::Reason::System, file.errorString());
    // The temporary file is the one a later start must not take for a leftover.
    settingsFiles().markBeingWritten(file.handle());
    if (file.write(content) != content.size() || !file.commit()) {
        const QString words = file.errorString();
        file.cancelWriting();
        return classified(savePath, dir, SaveFailure::Reason::System, words);
    }
    return std::nullopt;
}

QStringList SettingsStore::noteFolders() const
{
    // The runtime folder is in memory, so it takes the note when the disk that failed cannot;
    // it is gone after a restart, which the per-user folder, on some disk that may still be
    // written, outlasts.
    QStringList folders;
    for (const QString& folder : { runtimeDir, userDir }) {
        if (!folder.isEmpty() && !folders.contains(withSlash(folder)))
            folders << withSlash(folder);
    }
    return folders;
}

void SettingsStore::noteForNextStart(const SaveFailure& failure)
{
    const QMap<QString, QString> note { { QStringLiteral("reason"),
                                            QLatin1String(kReasonNames[int(failure.reason)]) },
        { QStringLiteral("file"), failure.file }, { QStringLiteral("detail"), failure.detail } };
    const QByteArray content = ini::writeGroup(QLatin1String(kNoteGroup), note);
    for (const QString& folder : noteFolders()) {
        if (!QFileInfo(folder).isDir())
            continue;
        QFile file(folder + QLatin1String(kNoteName));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
            && file.write(content) == content.size())
            continue;
        // A note cut short says nothing true.
        file.close();
        file.remove();
    }
}

std::optional<SaveFailure> SettingsStore::takeEarlierFailure()
{
    std::optional<SaveFailure> found;
    for (const QString& folder : noteFolders()) {
        const QString path = folder + QLatin1String(kNoteName);
        const QFileInfo info(path);
        if (!info.isFile() || info.size() > kLargestNote)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QMap<QString, QString> note
            = ini::readGroup(file.read(kLargestNote), QLatin1String(kNoteGroup));
        file.close();
        const QString failed = note.value(QStringLiteral("file"));
        // Another copy of the program, with a settings file of its own, tells its own.
        if (failed.isEmpty() || (failed != savePath && failed != iniPath))
            continue;
        file.remove();
        if (found)
            continue;
        SaveFailure failure { SaveFailure::Reason::System, failed,
            note.value(QStringLiteral("detail")) };
        const QString reason = note.value(QStringLiteral("reason"));
        for (int i = 0; i < int(std::size(kReasonNames)); ++i) {
            if (reason == QLatin1String(kReasonNames[i]))
                failure.reason = SaveFailure::Reason(i);
        }
        found = failure;
    }
    return found;
}

void SettingsStore::removeSaveLeftovers()
{
    // Only where this program saves: a leftover elsewhere is not known to be ours.
    if (savePath.isEmpty())
        return;
    const QDir folder(QFileInfo(savePath).path());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList candidates = folder.entryInfoList(
        { QStringLiteral("Vesperon.ini.??????") }, QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo& info : candidates) {
        if (!isLeftoverName(info.fileName()) || info.isSymLink() || !info.isFile()
            || !settingsFiles().isOwnedByUser(info.filePath()))
            continue;
        // A save takes a moment from creating its file to marking it; a file that young may be
        // one on its way.
        if (info.lastModified().toUTC().msecsTo(now) < 2000)
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Empty (cut short before the first byte) or the start of what the program writes.
        const QByteArray start = file.read(groupName.size() + 2);
        file.close();
        if (!start.isEmpty() && start != '[' + groupName.toUtf8() + ']')
            continue;
        if (settingsFiles().isBeingWritten(info.filePath()))
            continue;
        QFile::remove(info.filePath());
    }
}

bool SettingsStore::getBool(const QString& key)
{
    return boolValues[key];
}

void SettingsStore::setBool(const QString& key, bool value)
{
    boolValues[key] = value;
}

int SettingsStore::getInt(const QString& key)
{
    return intValues[key];
}

void SettingsStore::setInt(const QString& key, int value)
{
    intValues[key] = value;
}

QString& SettingsStore::getString(const QString& key)
{
    return stringValues[key];
}

void SettingsStore::setString(const QString& key, const QString& value)
{
    stringValues[key] = value;
}

QString SettingsStore::languageCode(const QString& language)
{
    if (language == QLatin1String("german"))
        return QStringLiteral("de");
    if (language == QLatin1String("french"))
        return QStringLiteral("fr");
    if (language == QLatin1String("greek"))
        return QStringLiteral("el");
    return QString();
}

void SettingsStore::setLanguage(const QString& value)
{
    // Copy first: callers pass the stored string itself.
    const QString language = value;
    setString(keys::language, language);
    QCoreApplication::removeTranslator(translator);
    QCoreApplication::removeTranslator(qtTranslator);
    QCoreApplication::removeTranslator(qtCorrections);

    const QString code = languageCode(language);
    // Numbers and clock times follow the language shown; English keeps the desktop's own
    // conventions, and so does a desktop already set to a variant of the language (de_AT, fr_CA).
    QLocale locale = QLocale::system();
    if (!code.isEmpty() && locale.language() != QLocale(code).language())
        locale = QLocale(code);
    if (locale != QLocale()) {
        QLocale::setDefault(locale);
        // Open windows take the new default only when told (QApplication passes it on).
        if (QCoreApplication::instance()) {
            QEvent change(QEvent::LocaleChange);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
        }
    }

    // English is the source language, but "1 second" and "2 seconds" need its plural forms.
    // A catalogue that does not load leaves an empty translator, which changes no text.
    const QString catalogue = QStringLiteral(":/Vesperon/vesperon_%1.qm")
                                  .arg(code.isEmpty() ? QStringLiteral("en") : code);
    (void)translator->load(catalogue);
    QCoreApplication::installTranslator(translator);

    // Qt's own texts (the file chooser, standard buttons, context menus): the copies beside the
    // executable (the Windows folder), then Qt's installed ones, then our own for a language Qt
    // does not translate.
    if (!code.isEmpty()) {
        const QString qtName = QStringLiteral("qtbase_") + code;
        const QStringList folders = { appDir + QLatin1String("translations"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(":/Vesperon") };
        for (const QString& folder : folders) {
            if (qtTranslator->load(qtName, folder)) {
                QCoreApplication::installTranslator(qtTranslator);
                break;
            }
        }
    }
    // Some menus join the texts of two of Qt's contexts, whose shortcut letters Qt and its
    // catalogues choose one context at a time: where two meet, ours give one of them another
    // letter, in English too. The translator installed last is asked first.
    if (qtCorrections->load(
            QStringLiteral(":/Vesperon/qtfixes_") + (code.isEmpty() ? QStringLiteral("en") : code)))
        QCoreApplication::installTranslator(qtCorrections);
}

void settingsCleanup()
{
    delete globalSettings;
    globalSettings = nullptr;
}
