// Finding, loading and checking the sound library.
#include "audio/soundlibrary.h"

#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace audio {

// The library's file name, its export names and the encoding of the file names it takes are its
// contract on each system, which plugins/sound (built without the platform layer, on SDL alone)
// spells the same way when it is compiled. They are fixed by the build, not asked of the running
// system, so they stay beside the entry table instead of behind the platform.

QStringList soundLibraryCandidates(const QString& appDir)
{
    if (appDir.isEmpty() || !QDir::isAbsolutePath(appDir))
        return {};
#if defined(Q_OS_WIN)
    const QString file = QStringLiteral("sound.dll");
#else
    const QString file = QStringLiteral("libvesperon-sound.so");
#endif
    const QDir dir(appDir);
    QStringList candidates { dir.filePath(QStringLiteral("plugins/") + file),
        dir.filePath(QStringLiteral("Plugins/") + file) };
#ifdef VESPERON_PLUGIN_DIR_FROM_BIN
    // Where an installation keeps it, also relative to the program.
    const QString installed
        = QDir::cleanPath(dir.filePath(QStringLiteral(VESPERON_PLUGIN_DIR_FROM_BIN "/") + file));
    if (!candidates.contains(installed))
        candidates << installed;
#endif
    return candidates;
}

QByteArray soundExportName(const SoundEntry& entry)
{
#if defined(Q_OS_WIN)
    return '_' + QByteArray(entry.name) + '@' + QByteArray::number(entry.argumentBytes);
#else
    return QByteArray(entry.name);
#endif
}

QByteArray soundFileName(const QString& path)
{
#if defined(Q_OS_WIN)
    // UTF-8, which spells every path; the library opens it through the wide-character calls.
    return path.toUtf8();
#else
    // Names are bytes in the file system's own encoding (UTF-8), which Latin-1 cannot spell.
    return QFile::encodeName(path);
#endif
}

std::unique_ptr<SoundLibrary> SoundLibrary::load(const QString& path)
{
    // Only the file named: QLibrary would otherwise try other names and folders as well.
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile())
        return nullptr;
    if (!platform::libraryFileIsWhole(info.absoluteFilePath()))
        return nullptr;
    std::unique_ptr<SoundLibrary> library(new SoundLibrary);
    library->module.setFileName(info.absoluteFilePath());
    if (!library->module.load())
        return nullptr;
    for (int i = 0; i < soundEntryCount; ++i) {
        library->entries[i] = library->module.resolve(soundExportName(soundEntries[i]).constData());
        if (!library->entries[i]) {
            library->module.unload();
            return nullptr;
        }
    }
    library->init = reinterpret_cast<SoundInitFn>(library->entries[entry_FSOUND_Init]);
    library->close = reinterpret_cast<SoundCloseFn>(library->entries[entry_FSOUND_Close]);
    library->streamOpen
        = reinterpret_cast<SoundStreamOpenFn>(library->entries[entry_FSOUND_Stream_Open]);
    library->streamPlay
        = reinterpret_cast<SoundStreamPlayFn>(library->entries[entry_FSOUND_Stream_Play]);
    library->setVolume
        = reinterpret_cast<SoundSetVolumeFn>(library->entries[entry_FSOUND_SetVolume]);
    library->stopSound
        = reinterpret_cast<SoundStopSoundFn>(library->entries[entry_FSOUND_StopSound]);
    library->isPlaying
        = reinterpret_cast<SoundIsPlayingFn>(library->entries[entry_FSOUND_IsPlaying]);
    library->streamGetOpenState = reinterpret_cast<SoundStreamGetOpenStateFn>(
        library->entries[entry_FSOUND_Stream_GetOpenState]);
    library->getError = reinterpret_cast<SoundGetErrorFn>(library->entries[entry_FSOUND_GetError]);
    return library;
}

SoundLibrary::~SoundLibrary()
{
    if (module.isLoaded())
        module.unload();
}

} // namespace audio
