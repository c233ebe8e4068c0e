// Playing, stopping and probing sounds through the bound sound library.
#include "audio/audioengine.h"

using namespace audio;

// A library that loaded but failed to initialise is closed here too, since bind() keeps it.
AudioEngine::~AudioEngine()
{
    if (library)
        library->close();
}

std::unique_ptr<SoundLibrary> AudioEngine::loadSoundLibrary(const QString& path)
{
    return SoundLibrary::load(path);
}

// Keeps the first candidate that loads; if its initialisation fails, the later ones are not tried.
AudioEngine::Binding AudioEngine::bind(const QStringList& candidates)
{
    if (library)
        return Binding::Bound;
    for (const QString& path : candidates) {
        library = loadSoundLibrary(path);
        if (library)
            break;
    }
    if (!library)
        return Binding::Missing;
    return library->init(44100, maxChannels, 0) != 0 ? Binding::Bound : Binding::InitFailed;
}

bool AudioEngine::play(const char* source, unsigned int mode, int length)
{
    if (!library)
        return false;
    started = nullptr;
    void* stream = library->streamOpen(source, mode, 0, length);
    if (!stream)
        return false;
    channel = library->streamPlay(-1, stream);
    library->setVolume(channel, volume);
    if (channel == -1)
        return false;
    started = stream;
    return true;
}

bool AudioEngine::playData(const void* data, int size, bool loop)
{
    const unsigned int mode = soundModeMemory | (loop ? soundModeLoopNormal : soundModeOnce);
    return play(static_cast<const char*>(data), mode, size);
}

bool AudioEngine::playFile(const char* path, bool loop)
{
    return play(path, loop ? soundModeLoopNormal : soundModeOnce, 0);
}

void AudioEngine::stop()
{
    if (!library)
        return;
    // Turned down first, so that a sound cut off mid-way does not end in a click.
    library->setVolume(channel, 1);
    library->stopSound(channel);
}

void AudioEngine::setVolume(int v)
{
    // Stored even without a library, so that the next play() uses it.
    volume = v;
    if (library)
        library->setVolume(channel, v);
}

bool AudioEngine::isPlaying() const
{
    return library && library->isPlaying(channel) > 0;
}

// Tests a file by opening it as a stream; nothing is played and `channel` stays as it was.
bool AudioEngine::probeFile(const char* path)
{
    return library && library->streamOpen(path, soundModeOnce, 0, 0) != nullptr;
}

AudioEngine::Start AudioEngine::startState()
{
    if (!library || !started)
        return Start::Unknown;
    switch (library->streamGetOpenState(started)) {
    case soundStateStarting:
        return Start::Starting;
    case soundStateSounding:
        return Start::Sounding;
    case soundStateFailed:
        return Start::Failed;
    default:
        return Start::Unknown;
    }
}

int AudioEngine::lastError() const
{
    if (!library)
        return soundErrorNone;
    const int error = library->getError();
    return error >= soundErrorNone && error <= soundErrorNoAnswer ? error : soundErrorNone;
}
