// Placing the test sound libraries and reading what the recording one was asked.
#include "tests/support/soundfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace testsupport {

QString soundLibraryBuildFile(SoundLibraryKind kind)
{
    // Real and Truncated share one build file: the switch leaves both to the last return, and
    // installSoundLibrary does the cutting on its copy.
    switch (kind) {
    case SoundLibraryKind::Recording:
        return QStringLiteral(VESPERON_RECORDING_SOUND_LIBRARY);
    case SoundLibraryKind::Broken:
        return QStringLiteral(VESPERON_BROKEN_SOUND_LIBRARY);
    case SoundLibraryKind::Real:
    case SoundLibraryKind::Truncated:
        break;
    }
    return QStringLiteral(VESPERON_SOUND_LIBRARY);
}

QString installSoundLibrary(const QString& appDir, SoundLibraryKind kind, const QString& folder)
{
    QDir dir(appDir);
    dir.mkpath(folder);
    const QString target = dir.filePath(folder + QStringLiteral("/libvesperon-sound.so"));
    // QFile::copy does not overwrite, so a library left by an earlier call has to go first, or the
    // test would run with the old kind. With nothing there, the failed removal does no harm.
    QFile::remove(target);
    if (!QFile::copy(soundLibraryBuildFile(kind), target))
        qWarning("could not place the sound library at %s", qPrintable(target));
    // The cut is made to the copy, so the build's own library stays whole for other tests.
    if (kind == SoundLibraryKind::Truncated && !QFile::resize(target, 20000))
        qWarning("could not cut the sound library at %s", qPrintable(target));
    return target;
}

SoundRecorder::SoundRecorder(const QString& path)
{
    // Loaded under a name of its own, the library stays loaded when the program unloads it,
    // and its records outlive the window.
    const QFileInfo info(path);
    // The added "/./" changes the name but not the file: "plugins/libvesperon-sound.so" becomes
    // "plugins/./libvesperon-sound.so".
    library.setFileName(info.path() + QStringLiteral("/./") + info.fileName());
    if (!library.load())
        qWarning(
            "could not load the recording sound library: %s", qPrintable(library.errorString()));
}

SoundRecorder::~SoundRecorder()
{
    library.unload();
}

QFunctionPointer SoundRecorder::control(const char* name)
{
    // Null when the library has no such symbol; the callers check for that before they cast and
    // call.
    QFunctionPointer function = library.resolve(name);
    if (!function)
        qWarning("the recording sound library lacks %s", name);
    return function;
}

QStringList SoundRecorder::calls()
{
    auto log = reinterpret_cast<const char* (*)()>(control("vesperonTestLog"));
    // The log is one text with a line per call. Skipping empty parts keeps its final line break
    // from adding an empty entry.
    return log ? QString::fromUtf8(log()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
               : QStringList();
}

void SoundRecorder::reset()
{
    // The local variable hides the method of the same name, so the call below goes to the library
    // and does not recurse.
    if (auto reset = reinterpret_cast<void (*)()>(control("vesperonTestReset")))
        reset();
}

void SoundRecorder::setInitResult(int result)
{
    if (auto set = reinterpret_cast<void (*)(int)>(control("vesperonTestSetInitResult")))
        set(result);
}

void SoundRecorder::finishSounds()
{
    if (auto finish = reinterpret_cast<void (*)()>(control("vesperonTestFinishSounds")))
        finish();
}

void SoundRecorder::setStart(int state, int error)
{
    if (auto set = reinterpret_cast<void (*)(int, int)>(control("vesperonTestSetStart")))
        set(state, error);
}

} // namespace testsupport
