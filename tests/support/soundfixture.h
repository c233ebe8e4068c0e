// Sound libraries for tests: placing one beside a test's program folder, reading its records.
#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

namespace testsupport {

enum class SoundLibraryKind {
    Recording, // plays nothing, writes down every call
    Broken, // lacks one entry point
    Real, // the program's own library, on SDL2_mixer
    Truncated, // the program's own library cut to 20,000 bytes, as an interrupted copy leaves it
};

// Where the build put the library of `kind`.
QString soundLibraryBuildFile(SoundLibraryKind kind);

// Copies the library of `kind` into `appDir`/`folder` under the name the program looks for;
// returns the copy's path.
QString installSoundLibrary(const QString& appDir,
    SoundLibraryKind kind = SoundLibraryKind::Recording,
    const QString& folder = QStringLiteral("plugins"));

// What a recording library, loaded from `path`, has been asked.
class SoundRecorder {
public:
    explicit SoundRecorder(const QString& path);
    ~SoundRecorder();

    // One line per call since the last reset, e.g. "Open memory 2716 0x8002", "Play -1 -> 0 loop".
    QStringList calls();
    void reset();
    void setInitResult(int result);
    // Sounds that do not loop come to their end.
    void finishSounds();
    // What the library says from now on of a sound's start (audio::soundState…), and why one
    // failed (audio::soundError…).
    void setStart(int state, int error = 0);

private:
    QFunctionPointer control(const char* name);

    QLibrary library;
};

} // namespace testsupport
