// Loading, saving and typed access of the settings file.
#include "settings/settingsstore.h"

#include "settings/settingskeys.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QTranslator>

SettingsStore* globalSettings = nullptr;

namespace {

const char* const kFileName = "Vesperon.ini";

QString withSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// QSettings turns an unquoted value with a comma into a list; the program only knows texts.
QString valueText(const QVariant& value)
{
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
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
}

void SettingsStore::locate(const QString& appDirectory, const QString& userConfigDirectory)
{
    appDir = withSlash(QDir::fromNativeSeparators(appDirectory));
    groupName = QStringLiteral("Settings");

    // A portable copy keeps its file beside the executable; an installed copy whose folder the
    // user cannot write keeps it in the user's configuration folder instead.
    const QString besideExe = appDir + QLatin1String(kFileName);
    const QString perUser = withSlash(userConfigDirectory) + QLatin1String(kFileName);
    if (platform::isWritablePath(appDir)) {
        iniPath = besideExe;
        savePath = besideExe;
    } else if (QFileInfo::exists(perUser)) {
        // Written by an earlier run because the folder beside the executable could not take
        // it: newer than any file there.
        iniPath = perUser;
        savePath = perUser;
    } else if (QFileInfo::exists(besideExe)) {
        // A file the user may write in a folder the user may not: it could only be rewritten
        // in place, and a kill or a full disk halfway through would leave it empty or cut
        // short. It is read, never written; the run's changes go to the per-user file, which
        // every later start then reads. A read-only file keeps its values and nothing is saved.
        iniPath = besideExe;
        savePath = platform::isWritablePath(besideExe) ? perUser : QString();
    } else {
        iniPath = perUser;
        savePath = perUser;
    }

    saveAllowed = !savePath.isEmpty()
        && (!QFileInfo::exists(savePath) || platform::isWritablePath(savePath));
}

void SettingsStore::load()
{
    translator = new QTranslator;
    qtTranslator = new QTranslator;

    QSettings file(iniPath, QSettings::IniFormat);
    file.beginGroup(groupName);
    for (const keys::KeyDefault& d : keys::boolDefaults) {
        const QString key = d.key;
        boolValues.insert(key, toBool(valueText(file.value(key, QLatin1String(d.value)))));
    }
    for (const keys::KeyDefault& d : keys::stringDefaults) {
        const QString key = d.key;
        stringValues.insert(key, valueText(file.value(key, QLatin1String(d.value))));
    }
    for (const keys::KeyDefault& d : keys::intDefaults) {
        const QString key = d.key;
        intValues.insert(key, toInt(valueText(file.value(key, QLatin1String(d.value)))));
    }
    file.endGroup();
}

void SettingsStore::save()
{
    if (!saveAllowed)
        return;

    const QString dir = QFileInfo(savePath).path();
    if (!QFileInfo::exists(dir))
        QDir().mkpath(dir);

    QSettings file(savePath, QSettings::IniFormat);
    // Always through a temporary file and a rename, so that a crash or a full disk leaves the
    // previous file whole; a folder that cannot take the temporary file keeps the old file.
    file.setAtomicSyncRequired(true);
    file.clear();
    file.beginGroup(groupName);
    for (auto it = stringValues.cbegin(); it != stringValues.cend(); ++it)
        file.setValue(it.key(), it.value());
    for (auto it = intValues.cbegin(); it != intValues.cend(); ++it)
        file.setValue(it.key(), it.value());
    for (auto it = boolValues.cbegin(); it != boolValues.cend(); ++it)
        file.setValue(it.key(), it.value());
    file.endGroup();
    file.sync();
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
    if (code.isEmpty())
        return;

    // Qt's own texts (the file chooser, standard buttons, context menus): the copies beside the
    // executable (the Windows folder), then Qt's installed ones, then our own for a language Qt
    // does not translate.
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

void settingsCleanup()
{
    delete globalSettings;
    globalSettings = nullptr;
}
