// The program's sound output: a small binding around the run-time-loaded sound library.
#pragma once

#include "audio/soundlibrary.h"

#include <QString>
#include <QStringList>
#include <memory>

class AudioEngine {
public:
    // How binding ended, for the window to tell the user.
    enum class Binding { Bound, Missing, InitFailed };

    AudioEngine() = default;
    // Shuts the sound system down and unloads the library.
    ~AudioEngine();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    static std::unique_ptr<audio::SoundLibrary> loadSoundLibrary(const QString& path);

    // How the sound started last is faring. A sound starts behind the call that asks for it:
    // Starting until the library knows, for a few seconds at most.
    enum class Start {
        // The library does not say (or no sound was started): whether it plays is all there is.
        Unknown,
        Starting,
        // It sounds, or it has played to its end.
        Sounding,
        // It could not start; lastError() says why.
        Failed,
    };

    // Binds the first of `candidates` that loads completely and initialises it. A library whose
    // initialisation fails stays bound; its calls then fail inside it. Binding happens once.
    Binding bind(const QStringList& candidates);
    bool isBound() const { return library != nullptr; }
    const audio::SoundLibrary* boundLibrary() const { return library.get(); }

    // Encoded sound data that stays in place while it plays.
    bool playData(const void* data, int size, bool loop);
    // `path` as soundFileName() gives it.
    bool playFile(const char* path, bool loop);
    void stop();
    // 0..255; applies to the sound playing now and to every sound started later.
    void setVolume(int v);
    bool isPlaying() const;
    // Whether the library can open the file as a sound; nothing plays.
    bool probeFile(const char* path);
    Start startState();
    // Why the last sound failed to open or start: one of audio::soundError…, soundErrorNone
    // when the library does not say.
    int lastError() const;

    int currentChannel() const { return channel; }
    int currentVolume() const { return volume; }

private:
    bool play(const char* source, unsigned int mode, int length);

    int maxChannels = 2;
    int channel = -1;
    int volume = 255;
    // The stream started last, for asking after its start; the library checks the handle.
    void* started = nullptr;
    std::unique_ptr<audio::SoundLibrary> library;
};
