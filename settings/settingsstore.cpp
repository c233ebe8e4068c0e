// Loading, saving and typed access of the settings file.
#include "settings/settingsstore.h"

#include "platform/platform.h"
#include "settings/inifile.h"
#include "settings/settingskeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>
#include <QTranslator>

#include <cstdio>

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
    return platform::userConfigRoot() + QStringLiteral("/Vesperon");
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

SettingsStore::SettingsStore()
{
    QString dir;
    const QString exe = platform::executablePath();
    if (!exe.isEmpty())
        dir = QFileInfo(exe).path();
    else
        dir = QDir::currentPath();
    locate(dir, userConfigDirectory());
    load();
}

SettingsStore::SettingsStore(const QString& appDirectory, const QString& userConfigDirectory)
{
    locate(appDirectory, userConfigDirectory);
    load();
}

SettingsStore::~SettingsStore()
{
    save();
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

    const QString besideExe = appDir + QLatin1String(kFileName);
    const QString perUser = withSlash(userConfigDirectory) + QLatin1String(kFileName);
    // A folder of the system or of an installation is shared by every user of the machine; a
    // file there is never written, whoever runs the program (root included).
    const bool sharedFolder = platform::isSystemFolder(appDir) || isInstalledLayout(appDir);

    if (QFileInfo::exists(perUser)) {
        // Once a run had to keep the user's choices here, they are here, whatever the folder
        // beside the executable later allows: reading a file there again would bring back
        // choices the user has since changed.
        iniPath = perUser;
        savePath = perUser;
    } else if (QFileInfo::exists(besideExe)) {
        iniPath = besideExe;
        if (!sharedFolder && platform::isWritablePath(besideExe)
            && platform::isWritablePath(appDir)) {
            // The portable form: a file beside the executable, in a folder that takes the
            // temporary file of an atomic save.
            savePath = besideExe;
        } else if (!sharedFolder && !platform::isWritablePath(besideExe)
            && platform::isOwnedByUser(besideExe)) {
            // The user's own file, made read-only: its values are kept as they are.
            savePath.clear();
        } else {
            // Someone else's file, or one that could only be rewritten in place (where a kill or
            // a full disk halfway through would leave it empty or cut short): it is the starting
            // point, and the run's changes go to the per-user file, which every later start
            // then reads.
            savePath = perUser;
        }
    } else if (!sharedFolder && platform::isWritablePath(appDir)
        && platform::isOwnedByUser(appDir)) {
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
    loadedTexts = texts();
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
    return values;
}

void SettingsStore::save()
{
    if (savePath.isEmpty())
        return;
    // A read-only file keeps its values: the user made it so.
    if (QFileInfo::exists(savePath) && !platform::isWritablePath(savePath))
        return;

    const QFileInfo target(savePath);
    QMap<QString, QString> values = texts();
    QStringList changed;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const auto loaded = loadedTexts.constFind(it.key());
        if (loaded == loadedTexts.cend() || loaded.value() != it.value())
            changed << it.key();
    }
    // Someone may have edited the file while the program ran; an unchanged run leaves it to
    // them. Only a first start, with no file at all, writes the defaults.
    if (changed.isEmpty() && (loadedFromFile || target.exists() || target.isSymLink()))
        return;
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
        }
    }

    const QString dir = QFileInfo(savePath).path();
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir)) {
        complain(QStringLiteral("the settings could not be saved: the folder %1 cannot be "
                                "created.")
                     .arg(QDir::toNativeSeparators(dir)));
        return;
    }
    // Always through a temporary file and a rename, so that a crash or a full disk leaves the
    // previous file whole; a folder that cannot take the temporary file keeps the old file.
    QSaveFile file(savePath);
    // Unbuffered: a buffered write that fails only when the file is closed (a full disk) goes
    // unnoticed by the commit, which would then put the cut-short file in the old one's place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        complain(QStringLiteral("the settings could not be saved to %1: %2")
                     .arg(QDir::toNativeSeparators(savePath), file.errorString()));
        return;
    }
    const QByteArray content = ini::writeGroup(groupName, values);
    if (file.write(content) != content.size() || !file.commit()) {
        complain(QStringLiteral("the settings could not be saved to %1: %2")
                     .arg(QDir::toNativeSeparators(savePath), file.errorString()));
        file.cancelWriting();
        return;
    }
    loadedTexts = texts();
    loadedFromFile = true;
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
