// Vesperon's sound library: the calls the program makes, played through SDL2_mixer.
#include "plugins/sound/buscheck.h"
#include "plugins/sound/soundfile.h"
#include "plugins/sound/soundstubs.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a caller waits at most. Opening a file may hang on a network mount; starting SDL's
// audio may hang on a system bus that takes connections and never answers (SDL registers on it
// before any device is opened). Past these bounds the caller goes on without the answer.
constexpr milliseconds fileBound(1000);
constexpr milliseconds deviceCheckBound(500);
constexpr int busCheckMs = 200;
constexpr milliseconds startBound(3000);
// Closing lets two buffers drain (SDL's own wait), some 0.8 s with the buffer below.
constexpr milliseconds closeBound(3000);

// Frames per mixing buffer, 0.37 s at 44.1 kHz. A warning or an alarm needs no low latency, and
// a sound server asks for data several times per buffer: with this size the audio thread wakes
// about 7 times a second through PulseAudio (41 with 4096 frames, 210 with 1024) and 3 times
// through SDL's file output. The price: a volume change or a stop is heard up to a buffer late.
constexpr int mixFrames = 16384;
// The device opened only to see that it opens is closed again at once; a small buffer keeps its
// drain short.
constexpr int checkFrames = 1024;
constexpr int maxChannelLimit = 32;
// A sound up to this long is decoded once, at the device's rate and in its format, and played
// from memory: a warning looping for a minute would otherwise be decoded and resampled again on
// every pass. Longer ones (an alarm may be a whole album) stream, and at most this much of
// decoded sound (some 3.8 MB at 48 kHz) is held.
constexpr double decodeWholeSeconds = 20.0;
// The mixer channel of a sound decoded whole.
constexpr int chunkChannel = 0;

// A thread of ours that could not be waited for may still run library code at exit: the
// library then stays mapped, whatever the program unloads.
void keepLoaded()
{
#if defined(_WIN32)
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
        reinterpret_cast<LPCWSTR>(&keepLoaded), &self);
#else
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&keepLoaded), &info) && info.dli_fname)
        dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

std::atomic<bool> threadLeftBehind { false };

// Opens `name` as a sound file on a thread of its own and waits for it at most `fileBound`; a
// late answer is dropped by that thread. Null when it cannot, `error` saying why.
std::unique_ptr<sound::File> openFile(const std::string& name, sound::Format* format, int* error)
{
    struct Job {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        bool opened = false;
        std::unique_ptr<sound::File> file;
        sound::Format format = sound::Format::None;
    };
    auto job = std::make_shared<Job>();
    std::thread opener([job, name] {
        std::unique_ptr<sound::File> file = sound::File::open(name);
        const bool opened = file != nullptr;
        const sound::Format kind = file ? sound::recognise(*file) : sound::Format::None;
        if (kind == sound::Format::None)
            file.reset();
        std::lock_guard<std::mutex> guard(job->lock);
        job->opened = opened;
        job->file = std::move(file);
        job->format = kind;
        job->finished = true;
        job->done.notify_one();
    });
    std::unique_lock<std::mutex> guard(job->lock);
    if (!job->done.wait_for(guard, fileBound, [&] { return job->finished; })) {
        guard.unlock();
        opener.detach();
        threadLeftBehind = true;
        *error = audio::soundErrorFile;
        return nullptr;
    }
    guard.unlock();
    opener.join();
    *format = job->format;
    *error = job->file ? audio::soundErrorNone
        : job->opened  ? audio::soundErrorFormat
                       : audio::soundErrorFile;
    return std::move(job->file);
}

Mix_MusicType musicType(sound::Format format)
{
    switch (format) {
    case sound::Format::Wav:
        return MUS_WAV;
    case sound::Format::Ogg:
        return MUS_OGG;
    case sound::Format::Opus:
        return MUS_OPUS;
    case sound::Format::Flac:
        return MUS_FLAC;
    case sound::Format::Mp3:
        return MUS_MP3;
    case sound::Format::None:
        break;
    }
    return MUS_NONE;
}

int mixVolume(int volume)
{
    return (std::clamp(volume, 0, 255) * MIX_MAX_VOLUME + 127) / 255;
}

// SDL_mixer, and with it the decoders and what they link (a synthesizer, JACK, GLib among
// them), is loaded when a sound first plays: a program that only looked for an output at its
// start, and may never play a sound, keeps none of it mapped.
// clang-format off
#define VESPERON_MIXER_CALLS(X) \
    X(Init) \
    X(Quit) \
    X(OpenAudioDevice) \
    X(CloseAudio) \
    X(LoadMUSType_RW) \
    X(FreeMusic) \
    X(MusicDuration) \
    X(LoadWAV_RW) \
    X(FreeChunk) \
    X(PlayChannelTimed) \
    X(PlayMusic) \
    X(HaltMusic) \
    X(HaltChannel) \
    X(VolumeMusic) \
    X(Volume) \
    X(PlayingMusic) \
    X(Playing) \
    X(HookMusicFinished) \
    X(ChannelFinished)
// clang-format on

struct Mixer {
#define VESPERON_MIXER_POINTER(name) decltype(&::Mix_##name) name = nullptr;
    VESPERON_MIXER_CALLS(VESPERON_MIXER_POINTER)
#undef VESPERON_MIXER_POINTER

    // Whether every call is there; tried once, from the voice's thread.
    bool load()
    {
        if (tried)
            return loaded;
        tried = true;
#if defined(_WIN32)
#define VESPERON_MIXER_TAKE(name) name = &::Mix_##name;
        VESPERON_MIXER_CALLS(VESPERON_MIXER_TAKE)
#undef VESPERON_MIXER_TAKE
        loaded = true;
#else
        // Never unloaded: its threads and callbacks may outlive any moment chosen for it.
        void* library = dlopen(VESPERON_SDL_MIXER_SONAME, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!library) {
            std::fprintf(stderr, "No sound: %s\n", dlerror());
            return false;
        }
        loaded = true;
#define VESPERON_MIXER_FIND(name)                                                                  \
    name = reinterpret_cast<decltype(name)>(dlsym(library, "Mix_" #name));                         \
    loaded = loaded && name != nullptr;
        VESPERON_MIXER_CALLS(VESPERON_MIXER_FIND)
#undef VESPERON_MIXER_FIND
#endif
        return loaded;
    }

    bool tried = false;
    bool loaded = false;
};

Mixer mixer;

// What one play asks for: encoded data in memory the caller keeps, or an opened file.
struct Sound {
    const void* data = nullptr;
    int size = 0;
    std::unique_ptr<sound::File> file;
    sound::Format format = sound::Format::None;
    bool loop = false;
};

// The one streaming voice. The warning sound and the alarm never sound together, so one decoder
// and one device serve both; SDL runs only on this voice's thread. Callers hand over what should
// sound and return at once: stopping never waits for the device to close, and a device that
// takes long to open (or never opens) holds nobody but this thread.
class Voice {
public:
    ~Voice() { finish(); }

    void start(int rate)
    {
        std::lock_guard<std::mutex> guard(lock);
        // A thread left behind may yet wake up in SDL; a second one would share its state.
        if (thread.joinable() || leftBehind)
            return;
        mixRate = rate;
        quit = finished = false;
        deviceAnswer = -1;
        thread = std::thread([this] { run(); });
    }

    // Whether a device opens now: 1 or 0 (also when SDL cannot be started without freezing on a
    // silent bus); -1 when the answer did not come in time.
    int checkDevice()
    {
        std::unique_lock<std::mutex> guard(lock);
        if (!thread.joinable())
            return -1;
        deviceAnswer = -1;
        checkWanted = true;
        wake.notify_all();
        answered.wait_for(guard, deviceCheckBound, [this] { return deviceAnswer >= 0; });
        return deviceAnswer;
    }

    // The serial of the sound now wanted.
    unsigned play(Sound sound, int volume)
    {
        std::lock_guard<std::mutex> guard(lock);
        wanted = std::make_unique<Sound>(std::move(sound));
        wantedSerial = ++lastSerial;
        wantedVolume = volume;
        wantedAt = Clock::now();
        wake.notify_all();
        return wantedSerial;
    }

    void stop(unsigned serial)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (serial == 0 || serial != wantedSerial)
            return;
        wanted.reset();
        wantedSerial = 0;
        wake.notify_all();
    }

    void setVolume(unsigned serial, int volume)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (serial == 0 || serial != wantedSerial)
            return;
        wantedVolume = volume;
        wake.notify_all();
    }

    // A sound counts as playing from the moment it is asked for until it ends, fails or is
    // replaced; one that has not started within `startBound` is given up.
    bool playing(unsigned serial)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (serial == 0 || serial != wantedSerial || serial == endedSerial)
            return false;
        if (serial == startedSerial)
            return true;
        if (Clock::now() - wantedAt < startBound)
            return true;
        giveUp(serial);
        return false;
    }

    // How the start of the sound `serial` went: soundStateSounding once it started (also after
    // it ended), Starting until then, Failed with `why` when it could not start or did not within
    // `startBound`; Unknown once it was stopped or replaced before either.
    int startState(unsigned serial, int* why)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (serial == 0)
            return audio::soundStateUnknown;
        // Given up, it may still have started late, and been ended at once.
        if (serial == failedSerial) {
            *why = failure;
            return audio::soundStateFailed;
        }
        if (serial == startedSerial)
            return audio::soundStateSounding;
        if (serial != wantedSerial)
            return audio::soundStateUnknown;
        if (Clock::now() - wantedAt < startBound)
            return audio::soundStateStarting;
        giveUp(serial);
        *why = failure;
        return audio::soundStateFailed;
    }

    // A sound the device has not started in time; with the lock held.
    void giveUp(unsigned serial)
    {
        failedSerial = serial;
        failure = audio::soundErrorNoAnswer;
        wanted.reset();
        wantedSerial = 0;
        wake.notify_all();
    }

    // Ends the thread, waiting for it at most `closeBound`.
    void finish()
    {
        std::unique_lock<std::mutex> guard(lock);
        if (!thread.joinable())
            return;
        quit = true;
        wanted.reset();
        wantedSerial = 0;
        wake.notify_all();
        const bool ended = answered.wait_for(guard, closeBound, [this] { return finished; });
        guard.unlock();
        if (ended) {
            thread.join();
        } else {
            thread.detach();
            leftBehind = true;
            threadLeftBehind = true;
        }
    }

    // From SDL_mixer, on the audio thread or inside a halt.
    void musicFinished()
    {
        std::lock_guard<std::mutex> guard(lock);
        musicEnded = true;
        wake.notify_all();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> guard(lock);
        while (!quit) {
            wake.wait(guard, [this] {
                return quit || checkWanted || musicEnded || wantedSerial != actedSerial
                    || (sounding() && wantedVolume != appliedVolume);
            });
            if (quit)
                break;
            if (wantedSerial != actedSerial) {
                // A new sound, or none: whatever played ends first.
                actedSerial = wantedSerial;
                std::unique_ptr<Sound> sound = std::move(wanted);
                const unsigned serial = actedSerial;
                const int volume = wantedVolume;
                guard.unlock();
                halt();
                const int why = sound ? begin(*sound, volume) : audio::soundErrorNone;
                const bool started = sound && why == audio::soundErrorNone;
                if (!started)
                    closeDevice();
                guard.lock();
                if (started) {
                    startedSerial = serial;
                    appliedVolume = volume;
                } else {
                    endedSerial = serial;
                    // One given up meanwhile keeps that reason.
                    if (sound && failedSerial != serial) {
                        failedSerial = serial;
                        failure = why;
                    }
                }
                continue;
            }
            if (sounding() && wantedVolume != appliedVolume) {
                appliedVolume = wantedVolume;
                const int volume = appliedVolume;
                guard.unlock();
                applyVolume(volume);
                guard.lock();
            }
            if (musicEnded) {
                musicEnded = false;
                guard.unlock();
                const bool over
                    = (music && !mixer.PlayingMusic()) || (chunk && !mixer.Playing(chunkChannel));
                if (over) {
                    halt();
                    closeDevice();
                }
                guard.lock();
                if (over)
                    endedSerial = actedSerial;
            }
            if (checkWanted) {
                checkWanted = false;
                guard.unlock();
                // Answered once the device is closed again, so that the caller finds none open.
                const bool ok = deviceOpen || checkDevice(checkFrames);
                guard.lock();
                deviceAnswer = ok ? 1 : 0;
                answered.notify_all();
            }
        }
        guard.unlock();
        halt();
        closeDevice();
        if (mixerStarted)
            mixer.Quit();
        mixerStarted = false;
        guard.lock();
        finished = true;
        answered.notify_all();
    }

    // Starts `sound`: soundErrorNone, or why it could not.
    int begin(Sound& sound, int volume)
    {
        if (!openDevice(mixFrames))
            return audio::soundErrorOutput;
        SDL_RWops* source = sound.file ? sound::File::toRWops(std::move(sound.file))
                                       : SDL_RWFromConstMem(sound.data, sound.size);
        if (!source)
            return audio::soundErrorFile;
        // The decoder reads headers now and the rest while it plays.
        music = mixer.LoadMUSType_RW(source, musicType(sound.format), 0);
        if (!music) {
            SDL_RWclose(source);
            return audio::soundErrorFormat;
        }
        const double seconds = mixer.MusicDuration(music);
        if (seconds > 0 && seconds <= decodeWholeSeconds) {
            mixer.FreeMusic(music);
            music = nullptr;
            if (SDL_RWseek(source, 0, RW_SEEK_SET) == 0)
                chunk = mixer.LoadWAV_RW(source, 1);
            else
                SDL_RWclose(source);
            if (!chunk)
                return audio::soundErrorFormat;
            applyVolume(volume);
            if (mixer.PlayChannelTimed(chunkChannel, chunk, sound.loop ? -1 : 0, -1)
                != chunkChannel) {
                halt();
                return audio::soundErrorFormat;
            }
            return audio::soundErrorNone;
        }
        // The music keeps reading its source while it plays, and frees it with itself.
        mixer.FreeMusic(music);
        music = nullptr;
        if (SDL_RWseek(source, 0, RW_SEEK_SET) != 0) {
            SDL_RWclose(source);
            return audio::soundErrorFile;
        }
        music = mixer.LoadMUSType_RW(source, musicType(sound.format), 1);
        if (!music)
            return audio::soundErrorFormat;
        applyVolume(volume);
        // Where the first frames cannot be decoded.
        if (mixer.PlayMusic(music, sound.loop ? -1 : 1) != 0) {
            halt();
            return audio::soundErrorFormat;
        }
        return audio::soundErrorNone;
    }

    bool sounding() const { return music || chunk; }

    void applyVolume(int volume)
    {
        if (music)
            mixer.VolumeMusic(mixVolume(volume));
        if (chunk)
            mixer.Volume(chunkChannel, mixVolume(volume));
    }

    void halt()
    {
        if (music) {
            mixer.HaltMusic();
            mixer.FreeMusic(music);
            music = nullptr;
        }
        if (chunk) {
            mixer.HaltChannel(chunkChannel);
            mixer.FreeChunk(chunk);
            chunk = nullptr;
        }
    }

    // SDL's audio, started once the buses have answered; false when it cannot start.
    bool startSdl()
    {
        // SDL would otherwise take over SIGINT and SIGTERM and turn them into events that
        // nobody reads: the program could then no longer be ended by a signal.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_APP_NAME, "Vesperon");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Alarm");
        // Once SDL is on the buses it stays there; until then a silent bus keeps it off, and
        // with it the sound, rather than freezing every bus in the program.
        if (!sdlStarted && !sound::busesAnswer(busCheckMs)) {
            if (!busesSilent)
                std::fprintf(
                    stderr, "No sound: a D-Bus bus takes connections and never answers.\n");
            busesSilent = true;
            return false;
        }
        busesSilent = false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        sdlStarted = true;
        return true;
    }

    // Whether an output opens, asked of SDL alone and closed again at once: the check needs
    // none of the mixer.
    bool checkDevice(int frames)
    {
        if (!startSdl())
            return false;
        SDL_AudioSpec want {}, have {};
        want.freq = outputRate();
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = Uint16(frames);
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device != 0)
            SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return device != 0;
    }

    bool openDevice(int frames)
    {
        if (deviceOpen)
            return true;
        if (!mixer.load())
            return false;
        if (!startSdl())
            return false;
        if (!mixerStarted) {
            mixer.Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_OPUS);
            mixerStarted = true;
        }
        // Opened at the output's own rate, so that neither SDL nor the sound server resamples
        // what plays; the caller's rate where the output does not say.
        if (mixer.OpenAudioDevice(outputRate(), AUDIO_S16SYS, 2, frames, nullptr, 0) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        mixer.HookMusicFinished(&Voice::onMusicFinished);
        mixer.ChannelFinished(&Voice::onChannelFinished);
        deviceOpen = true;
        return true;
    }

    void closeDevice()
    {
        if (!deviceOpen)
            return;
        halt();
        mixer.HookMusicFinished(nullptr);
        mixer.ChannelFinished(nullptr);
        mixer.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
    }

    int outputRate() const
    {
#if SDL_VERSION_ATLEAST(2, 24, 0)
        char* name = nullptr;
        SDL_AudioSpec output;
        if (SDL_GetDefaultAudioInfo(&name, &output, 0) == 0) {
            SDL_free(name);
            if (output.freq >= 8000 && output.freq <= 384000)
                return output.freq;
        }
#endif
        return mixRate;
    }

    static void SDLCALL onMusicFinished();
    static void SDLCALL onChannelFinished(int channel);

    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable answered;
    bool quit = false;
    bool finished = false;
    bool leftBehind = false;
    bool checkWanted = false;
    int deviceAnswer = -1;
    bool musicEnded = false;

    std::unique_ptr<Sound> wanted;
    unsigned wantedSerial = 0;
    int wantedVolume = 255;
    Clock::time_point wantedAt;
    unsigned lastSerial = 0;
    unsigned actedSerial = 0;
    unsigned startedSerial = 0;
    unsigned endedSerial = 0;
    unsigned failedSerial = 0;
    int failure = audio::soundErrorNone;
    int appliedVolume = -1;

    // The voice thread's own.
    int mixRate = 44100;
    bool sdlStarted = false;
    bool busesSilent = false;
    bool deviceOpen = false;
    bool mixerStarted = false;
    Mix_Music* music = nullptr;
    Mix_Chunk* chunk = nullptr;
};

// A stream as the caller names it: where the sound comes from and how it plays. It holds no
// file open, so a probe keeps nothing busy.
struct Stream {
    std::string file;
    const void* data = nullptr;
    int size = 0;
    bool loop = false;
    sound::Format format = sound::Format::None;
};

// The calls of the program, from its GUI thread. The program asks for two channels; the one voice
// plays the sound of the channel played last, and a sound replaced on the voice ends on its
// channel, so a channel's sound plays until it ends, is stopped or another sound starts.
class Engine {
public:
    int init(int rate, int channels)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (initialised)
            return 1;
        channelCount = std::clamp(channels, 1, maxChannelLimit);
        onChannel.assign(channelCount, 0);
        volumes.assign(channelCount, 255);
        channelStreams.assign(channelCount, nullptr);
        voice.start(rate > 0 ? rate : 44100);
        initialised = true;
        // Ready means a device opens now; it is closed again at once, since an open device keeps
        // a mixing thread and a sound-server stream busy for nothing. No answer in time is no
        // reason to give up sound: a sound that cannot start later reports itself not playing.
        return voice.checkDevice() == 0 ? 0 : 1;
    }

    void close()
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!initialised)
            return;
        voice.finish();
        streams.clear();
        channelStreams.clear();
        pending = nullptr;
        initialised = false;
        if (threadLeftBehind)
            keepLoaded();
    }

    Stream* open(const char* source, unsigned int mode, int offset, int length)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!initialised || !source || offset != 0)
            return nullptr;
        auto stream = std::make_unique<Stream>();
        if (mode & audio::soundModeMemory) {
            if (length <= 0)
                return nullptr;
            stream->data = source;
            stream->size = length;
            sound::MemorySource memory(source, length);
            stream->format = sound::recognise(memory);
            if (stream->format == sound::Format::None)
                lastError = audio::soundErrorFormat;
        } else {
            stream->file = source;
            if (openFile(stream->file, &stream->format, &lastError) == nullptr)
                stream->format = sound::Format::None;
        }
        if (stream->format == sound::Format::None)
            return nullptr;
        stream->loop = (mode & audio::soundModeLoopNormal) != 0;
        // A stream opened and never played is given up when the next one is opened, so that
        // probing files again and again holds on to nothing.
        release(pending);
        pending = stream.get();
        streams.push_back(std::move(stream));
        return pending;
    }

    int play(int channel, void* handle)
    {
        std::lock_guard<std::mutex> guard(lock);
        Stream* stream = find(handle);
        if (!initialised || !stream)
            return -1;
        if (channel == -1) {
            for (int c = 0; c < channelCount && channel == -1; ++c) {
                if (!voice.playing(onChannel[c]))
                    channel = c;
            }
            if (channel == -1)
                return -1;
        } else if (!validChannel(channel)) {
            return -1;
        }
        Sound sound;
        sound.loop = stream->loop;
        sound.format = stream->format;
        if (stream->data) {
            sound.data = stream->data;
            sound.size = stream->size;
        } else {
            // Opened anew: the file may have changed or gone since it was probed.
            sound.file = openFile(stream->file, &sound.format, &lastError);
            if (!sound.file)
                return -1;
        }
        if (pending == stream)
            pending = nullptr;
        // The channel takes the stream over; what it held before is given up.
        Stream* before = channelStreams[channel];
        channelStreams[channel] = stream;
        if (before != stream)
            release(before);
        onChannel[channel] = voice.play(std::move(sound), volumes[channel]);
        return channel;
    }

    int setVolume(int channel, int volume)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!initialised || !validChannel(channel))
            return 0;
        volumes[channel] = std::clamp(volume, 0, 255);
        voice.setVolume(onChannel[channel], volumes[channel]);
        return 1;
    }

    int stopSound(int channel)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!initialised || !validChannel(channel))
            return 0;
        voice.stop(onChannel[channel]);
        onChannel[channel] = 0;
        release(channelStreams[channel]);
        return 1;
    }

    int isPlaying(int channel)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!initialised || !validChannel(channel))
            return 0;
        return voice.playing(onChannel[channel]) ? 1 : 0;
    }

    int startState(void* handle)
    {
        std::lock_guard<std::mutex> guard(lock);
        Stream* stream = find(handle);
        if (!initialised || !stream)
            return audio::soundStateUnknown;
        for (int c = 0; c < channelCount; ++c) {
            if (channelStreams[c] != stream)
                continue;
            int why = audio::soundErrorNone;
            const int state = voice.startState(onChannel[c], &why);
            if (state == audio::soundStateFailed)
                lastError = why;
            return state;
        }
        return audio::soundStateUnknown;
    }

    int error()
    {
        std::lock_guard<std::mutex> guard(lock);
        return lastError;
    }

    Voice voice;

private:
    bool validChannel(int channel) const { return channel >= 0 && channel < channelCount; }

    Stream* find(void* handle) const
    {
        for (const auto& stream : streams) {
            if (stream.get() == handle)
                return stream.get();
        }
        return nullptr;
    }

    void release(Stream* stream)
    {
        if (!stream)
            return;
        if (pending == stream)
            pending = nullptr;
        std::replace(channelStreams.begin(), channelStreams.end(), stream, (Stream*)nullptr);
        streams.erase(std::remove_if(streams.begin(), streams.end(),
                          [stream](const std::unique_ptr<Stream>& s) { return s.get() == stream; }),
            streams.end());
    }

    std::mutex lock;
    bool initialised = false;
    int channelCount = 2;
    std::vector<unsigned> onChannel; // the voice's serial of each channel's sound
    std::vector<int> volumes;
    std::vector<std::unique_ptr<Stream>> streams;
    std::vector<Stream*> channelStreams; // the stream each channel played last
    Stream* pending = nullptr;
    int lastError = audio::soundErrorNone;
};

Engine engine;

void SDLCALL Voice::onMusicFinished()
{
    engine.voice.musicFinished();
}

void SDLCALL Voice::onChannelFinished(int channel)
{
    if (channel == chunkChannel)
        engine.voice.musicFinished();
}

} // namespace

VESPERON_SOUND_EXPORT int VESPERON_SOUND_CALL FSOUND_Init(
    int mixRate, int maxChannels, unsigned int flags)
{
    (void)flags;
    return engine.init(mixRate, maxChannels);
}

VESPERON_SOUND_EXPORT void VESPERON_SOUND_CALL FSOUND_Close()
{
    engine.close();
}

VESPERON_SOUND_EXPORT void* VESPERON_SOUND_CALL FSOUND_Stream_Open(
    const char* source, unsigned int mode, int offset, int length)
{
    return engine.open(source, mode, offset, length);
}

VESPERON_SOUND_EXPORT int VESPERON_SOUND_CALL FSOUND_Stream_Play(int channel, void* stream)
{
    return engine.play(channel, stream);
}

VESPERON_SOUND_EXPORT int VESPERON_SOUND_CALL FSOUND_SetVolume(int channel, int volume)
{
    return engine.setVolume(channel, volume);
}

VESPERON_SOUND_EXPORT int VESPERON_SOUND_CALL FSOUND_StopSound(int channel)
{
    return engine.stopSound(channel);
}

VESPERON_SOUND_EXPORT int VESPERON_SOUND_CALL FSOUND_IsPlaying(int channel)
{
    return engine.isPlaying(channel);
}

VESPERON_SOUND_EXPORT int VESPERON_SOUND_CALL FSOUND_Stream_GetOpenState(void* stream)
{
    return engine.startState(stream);
}

VESPERON_SOUND_EXPORT int VESPERON_SOUND_CALL FSOUND_GetError()
{
    return engine.error();
}

VESPERON_SOUND_ENTRIES(VESPERON_SOUND_STUB_UNLESS_OWN)
