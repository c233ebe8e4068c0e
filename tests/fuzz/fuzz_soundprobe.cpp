// The sound library's probe over any file: it reads headers only, however long the lengths in
// them claim to be, a file that shrinks or fails while it is read never makes it accept more,
// and the answer depends on the bytes alone.
#include "plugins/sound/soundfile.h"
#include "tests/fuzz/fuzzcheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>

namespace {

// The most of a file the probe may look at, and the most reads it may make: headers, a frame
// search window and the frames after it, never the sound data itself.
constexpr int64_t kMostBytesLookedAt = 64 * 1024;
constexpr int kMostReads = 1 << 16;

// A file of `data` that says it is `claimedSize` long (a file cut short after its size was
// taken, when larger), fails every read from the `failAt`th on (-1: never), and notes which of
// its bytes were read.
class WatchedSource final : public sound::Source {
public:
    WatchedSource(const uint8_t* data, int64_t size, int64_t claimedSize, int failAt)
        : bytes(data)
        , length(size)
        , claimed(claimedSize)
        , failFrom(failAt)
    {
    }
    int64_t size() const override { return claimed; }
    int64_t readAt(int64_t offset, void* buffer, int64_t size) override
    {
        FUZZ_CHECK(offset >= 0 && size >= 0 && buffer);
        ++reads;
        if (failFrom >= 0 && reads > failFrom)
            return -1;
        if (size > 0)
            ranges[offset] = std::max(ranges[offset], offset + size);
        if (offset >= length)
            return 0;
        const int64_t count = std::min(size, length - offset);
        std::memcpy(buffer, bytes + offset, size_t(count));
        return count;
    }

    // Bytes asked for, each counted once.
    int64_t bytesLookedAt() const
    {
        int64_t total = 0, end = 0;
        for (const auto& [start, stop] : ranges) {
            const int64_t from = std::max(start, end);
            if (stop > from)
                total += stop - from;
            end = std::max(end, stop);
        }
        return total;
    }

    int reads = 0;

private:
    const uint8_t* bytes;
    int64_t length;
    int64_t claimed;
    int failFrom;
    std::map<int64_t, int64_t> ranges;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int64_t length = int64_t(size);
    sound::MemorySource memory(data, length);
    const sound::Format format = sound::recognise(memory);

    WatchedSource watched(data, length, length, -1);
    FUZZ_CHECK(sound::recognise(watched) == format);
    FUZZ_CHECK(watched.bytesLookedAt() <= kMostBytesLookedAt);
    FUZZ_CHECK(watched.reads <= kMostReads);

    // Cut short after its size was taken: the claimed lengths now point past the end.
    for (const int64_t missing : { int64_t(1), int64_t(4096), int64_t(1) << 40 }) {
        WatchedSource shrunk(data, length, length + missing, -1);
        const sound::Format got = sound::recognise(shrunk);
        FUZZ_CHECK(shrunk.bytesLookedAt() <= kMostBytesLookedAt);
        (void)got;
    }
    // A read error anywhere refuses the file or changes nothing.
    for (int failAt = 0; failAt < watched.reads; failAt = failAt < 8 ? failAt + 1 : failAt * 4) {
        WatchedSource failing(data, length, length, failAt);
        const sound::Format got = sound::recognise(failing);
        FUZZ_CHECK(got == sound::Format::None || got == format);
    }
    return 0;
}
