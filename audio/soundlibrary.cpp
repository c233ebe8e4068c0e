// Finding, loading and checking the sound library.
#include "audio/soundlibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace audio {

namespace {

#if !defined(Q_OS_WIN)
quint64 elfField(const uchar* p, int size, bool bigEndian)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value |= quint64(p[bigEndian ? size - 1 - i : i]) << (8 * i);
    return value;
}

// Whether every segment the dynamic loader maps lies inside the file. The loader maps segments
// without comparing them with the file's size, and touching a page past the end of a cut file
// kills the program with SIGBUS, before any window could say what is wrong.
bool segmentsInsideFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray header = file.read(64);
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    if (header.size() < 52
        || !header.startsWith("\x7f"
                              "ELF"))
        return false;
    const bool wide = h[4] == 2, bigEndian = h[5] == 2;
    if ((h[4] != 1 && !wide) || (wide && header.size() < 64))
        return false;
    const quint64 tableAt = wide ? elfField(h + 32, 8, bigEndian) : elfField(h + 28, 4, bigEndian);
    const quint64 entrySize
        = wide ? elfField(h + 54, 2, bigEndian) : elfField(h + 42, 2, bigEndian);
    const quint64 entries = wide ? elfField(h + 56, 2, bigEndian) : elfField(h + 44, 2, bigEndian);
    if (entrySize < (wide ? 56u : 32u) || tableAt > quint64(size)
        || entries * entrySize > quint64(size) - tableAt || !file.seek(qint64(tableAt)))
        return false;
    const QByteArray table = file.read(qint64(entries * entrySize));
    if (quint64(table.size()) != entries * entrySize)
        return false;
    for (quint64 i = 0; i < entries; ++i) {
        const auto* e = reinterpret_cast<const uchar*>(table.constData()) + i * entrySize;
        constexpr quint64 loadable = 1;
        if (elfField(e, 4, bigEndian) != loadable)
            continue;
        const quint64 offset = wide ? elfField(e + 8, 8, bigEndian) : elfField(e + 4, 4, bigEndian);
        const quint64 length
            = wide ? elfField(e + 32, 8, bigEndian) : elfField(e + 16, 4, bigEndian);
        if (offset > quint64(size) || length > quint64(size) - offset)
            return false;
    }
    return true;
}
#endif

} // namespace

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
#if !defined(Q_OS_WIN)
    // Windows refuses a cut file itself.
    if (!segmentsInsideFile(info.absoluteFilePath()))
        return nullptr;
#endif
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
