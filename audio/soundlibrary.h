// The sound library loaded at run time: where it is looked for, and its resolved entry points.
#pragma once

#include "audio/soundentries.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace audio {

// The library files tried, in order, for a program living in `appDir`. Never relative to the
// current folder: whoever controls that folder would otherwise choose the code we run.
QStringList soundLibraryCandidates(const QString& appDir);

// The name an entry is exported under on this platform.
QByteArray soundExportName(const SoundEntry& entry);

// A file name in the form the library's 8-bit calls can open.
QByteArray soundFileName(const QString& path);

class SoundLibrary {
public:
    // Loads `path` and resolves every entry of the table; null when the file is missing,
    // cannot be loaded or lacks any entry.
    static std::unique_ptr<SoundLibrary> load(const QString& path);
    // Unloads the library.
    ~SoundLibrary();

    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    QString fileName() const { return module.fileName(); }
    QFunctionPointer entry(SoundEntryIndex index) const { return entries[index]; }

    SoundInitFn init = nullptr;
    SoundCloseFn close = nullptr;
    SoundStreamOpenFn streamOpen = nullptr;
    SoundStreamPlayFn streamPlay = nullptr;
    SoundSetVolumeFn setVolume = nullptr;
    SoundStopSoundFn stopSound = nullptr;
    SoundIsPlayingFn isPlaying = nullptr;
    SoundStreamGetOpenStateFn streamGetOpenState = nullptr;
    SoundGetErrorFn getError = nullptr;

private:
    SoundLibrary() = default;

    QLibrary module;
    std::array<QFunctionPointer, soundEntryCount> entries {};
};

} // namespace audio
