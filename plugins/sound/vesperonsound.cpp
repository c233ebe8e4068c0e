// Vesperon's sound library: the seven calls the program makes, played through SDL2_mixer.
#include "plugins/sound/soundstubs.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the device stays open after a stream was opened and nothing plays: the play that
// normally follows the open finds it ready, a mere probe releases it soon after.
constexpr auto idleGrace = std::chrono::milliseconds(1000);
constexpr int maxChannelLimit = 32;

// SDL opens files by UTF-8 names. On Windows the caller hands over the 8-bit (Latin-1) form of
// the name, whose bytes above 127 are not UTF-8; elsewhere the name already is the file system's
// own bytes.
std::string fileName(const char* source)
{
#if defined(_WIN32)
    std::string utf8;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(source); *c; ++c) {
        if (*c < 0x80) {
            utf8 += char(*c);
        } else {
            utf8 += char(0xC0 | (*c >> 6));
            utf8 += char(0x80 | (*c & 0x3F));
        }
    }
    return utf8;
#else
    return source;
#endif
}

// One opened sound. The encoded source stays where it is (a file, or memory the caller keeps);
// the decoded samples exist only while the device is open, since they are in its format.
struct Stream {
    std::string file;
    const void* data = nullptr;
    int size = 0;
    bool loop = false;
    Mix_Chunk* chunk = nullptr;
    int channel = -1;
};

// Everything runs under `lock`, from the caller's thread or from the reaper, which closes the
// device once nothing plays. SDL's audio thread only reports finished channels, through
// `reaperLock`, which is never held while `lock` or SDL's audio lock is taken: no lock order
// can close on itself.
class Engine {
public:
    ~Engine() { stopReaper(); }

    int init(int rate, int channels)
    {
        std::unique_lock<std::mutex> guard(lock);
        if (initialised)
            return 1;
        mixRate = rate > 0 ? rate : 44100;
        channelCount = std::clamp(channels, 1, maxChannelLimit);
        onChannel.assign(channelCount, nullptr);
        volumes.assign(channelCount, 255);
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_FLAC);
        // Ready means a device can be opened now; it is closed again at once, because an open
        // device keeps a mixing thread and a sound-server stream busy for nothing.
        const bool ready = openDevice();
        closeDevice();
        initialised = true;
        guard.unlock();
        startReaper();
        return ready ? 1 : 0;
    }

    void close()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (!initialised)
                return;
            while (!streams.empty())
                release(streams.back().get());
            closeDevice();
            initialised = false;
        }
        stopReaper();
        Mix_Quit();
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
        } else {
            if (!*source)
                return nullptr;
            stream->file = fileName(source);
        }
        stream->loop = (mode & audio::soundModeLoopNormal) != 0;

        // Only a decoder can tell whether the data is a sound, and it decodes for a device.
        if (!openDevice())
            return nullptr;
        stream->chunk = decode(*stream);
        if (!stream->chunk) {
            closeDeviceIfIdle();
            return nullptr;
        }
        // A stream opened and never played is given up when the next one is opened, so that
        // probing files again and again holds on to nothing.
        if (pending)
            release(pending);
        pending = stream.get();
        streams.push_back(std::move(stream));
        scheduleIdleClose();
        return pending;
    }

    int play(int channel, void* handle)
    {
        std::lock_guard<std::mutex> guard(lock);
        Stream* stream = find(handle);
        if (!initialised || !stream)
            return -1;
        if (stream->channel >= 0)
            halt(stream);
        if (channel == -1) {
            for (int c = 0; c < channelCount && channel == -1; ++c) {
                if (!onChannel[c])
                    channel = c;
            }
            if (channel == -1)
                return -1;
        } else if (!validChannel(channel)) {
            return -1;
        } else if (onChannel[channel]) {
            // The sound replaced is given up with its channel.
            release(onChannel[channel]);
        }
        if (!openDevice())
            return -1;
        if (!stream->chunk)
            stream->chunk = decode(*stream);
        if (!stream->chunk) {
            closeDeviceIfIdle();
            return -1;
        }
        Mix_Volume(channel, mixVolume(volumes[channel]));
        if (Mix_PlayChannel(channel, stream->chunk, stream->loop ? -1 : 0) != channel) {
            closeDeviceIfIdle();
            return -1;
        }
        if (pending == stream)
            pending = nullptr;
        stream->channel = channel;
        onChannel[channel] = stream;
        return channel;
    }

    int setVolume(int channel, int volume)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!initialised || !validChannel(channel))
            return 0;
        volumes[channel] = std::clamp(volume, 0, 255);
        if (deviceOpen)
            Mix_Volume(channel, mixVolume(volumes[channel]));
        return 1;
    }

    int stopSound(int channel)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!initialised || !validChannel(channel))
            return 0;
        if (onChannel[channel])
            release(onChannel[channel]);
        closeDeviceIfIdle();
        return 1;
    }

    int isPlaying(int channel)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!initialised || !validChannel(channel) || !onChannel[channel] || !deviceOpen)
            return 0;
        return Mix_Playing(channel) ? 1 : 0;
    }

    // Called by SDL_mixer, from its audio thread or from inside a halt.
    void channelFinished()
    {
        std::lock_guard<std::mutex> guard(reaperLock);
        soundEnded = true;
        reaperWake.notify_one();
    }

private:
    static int mixVolume(int volume) { return (volume * MIX_MAX_VOLUME + 127) / 255; }

    bool validChannel(int channel) const { return channel >= 0 && channel < channelCount; }

    Stream* find(void* handle) const
    {
        for (const auto& stream : streams) {
            if (stream.get() == handle)
                return stream.get();
        }
        return nullptr;
    }

    Mix_Chunk* decode(const Stream& stream) const
    {
        SDL_RWops* source = stream.data ? SDL_RWFromConstMem(stream.data, stream.size)
                                        : SDL_RWFromFile(stream.file.c_str(), "rb");
        if (!source)
            return nullptr;
        return Mix_LoadWAV_RW(source, 1);
    }

    bool openDevice()
    {
        if (deviceOpen)
            return true;
        // SDL would otherwise take over SIGINT and SIGTERM and turn them into events that
        // nobody reads: the program could then no longer be ended by a signal.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_APP_NAME, "Vesperon");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Alarm");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        // The mixer converts to whatever the device wants; our samples keep one format.
        if (Mix_OpenAudioDevice(mixRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(channelCount);
        Mix_ChannelFinished(&Engine::onChannelFinished);
        deviceOpen = true;
        return true;
    }

    void closeDevice()
    {
        if (!deviceOpen)
            return;
        for (int c = 0; c < channelCount; ++c) {
            if (onChannel[c])
                release(onChannel[c]);
        }
        for (const auto& stream : streams) {
            if (stream->chunk) {
                Mix_FreeChunk(stream->chunk);
                stream->chunk = nullptr;
            }
        }
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
    }

    void closeDeviceIfIdle()
    {
        if (std::none_of(onChannel.begin(), onChannel.end(), [](Stream* s) { return s; }))
            closeDevice();
    }

    void halt(Stream* stream)
    {
        const int channel = stream->channel;
        if (channel < 0)
            return;
        onChannel[channel] = nullptr;
        stream->channel = -1;
        if (deviceOpen)
            Mix_HaltChannel(channel);
    }

    void release(Stream* stream)
    {
        halt(stream);
        if (stream->chunk)
            Mix_FreeChunk(stream->chunk);
        if (pending == stream)
            pending = nullptr;
        streams.erase(std::find_if(streams.begin(), streams.end(),
            [stream](const std::unique_ptr<Stream>& s) { return s.get() == stream; }));
    }

    // Gives up the sounds that have ended, and the device when nothing is left to play.
    void reap(bool graceOver)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!deviceOpen)
            return;
        for (int c = 0; c < channelCount; ++c) {
            if (onChannel[c] && !Mix_Playing(c))
                release(onChannel[c]);
        }
        if (graceOver || !pending)
            closeDeviceIfIdle();
    }

    void scheduleIdleClose()
    {
        std::lock_guard<std::mutex> guard(reaperLock);
        idleCloseAt = Clock::now() + idleGrace;
        deadlineChanged = true;
        reaperWake.notify_one();
    }

    void startReaper()
    {
        std::lock_guard<std::mutex> guard(reaperLock);
        if (reaper.joinable())
            return;
        quit = false;
        reaper = std::thread([this] { reaperLoop(); });
    }

    void stopReaper()
    {
        {
            std::lock_guard<std::mutex> guard(reaperLock);
            quit = true;
            reaperWake.notify_one();
        }
        if (reaper.joinable())
            reaper.join();
    }

    // Sleeps without a timeout whenever the device is closed, so an idle program is never
    // woken by this thread.
    void reaperLoop()
    {
        std::unique_lock<std::mutex> guard(reaperLock);
        while (!quit) {
            const auto woken = [this] { return quit || soundEnded || deadlineChanged; };
            bool graceOver = false;
            if (idleCloseAt) {
                if (!reaperWake.wait_until(guard, *idleCloseAt, woken)) {
                    idleCloseAt.reset();
                    graceOver = true;
                }
            } else {
                reaperWake.wait(guard, woken);
            }
            if (quit)
                break;
            if (deadlineChanged && !soundEnded && !graceOver) {
                deadlineChanged = false;
                continue;
            }
            deadlineChanged = false;
            soundEnded = false;
            guard.unlock();
            reap(graceOver);
            guard.lock();
        }
    }

    static void onChannelFinished(int channel);

    std::mutex lock;
    bool initialised = false;
    bool deviceOpen = false;
    int mixRate = 44100;
    int channelCount = 2;
    std::vector<std::unique_ptr<Stream>> streams;
    std::vector<Stream*> onChannel;
    std::vector<int> volumes;
    Stream* pending = nullptr;

    std::thread reaper;
    std::mutex reaperLock;
    std::condition_variable reaperWake;
    bool quit = false;
    bool soundEnded = false;
    bool deadlineChanged = false;
    std::optional<Clock::time_point> idleCloseAt;
};

Engine engine;

void Engine::onChannelFinished(int)
{
    engine.channelFinished();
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

VESPERON_SOUND_ENTRIES(VESPERON_SOUND_STUB_UNLESS_OWN)
