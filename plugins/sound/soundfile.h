// Sound files as the library meets them: opened only when they are regular files, recognised by
// their first bytes, and read by the decoders through an SDL_RWops.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_RWops;

namespace sound {

// The kinds the decoders take, each told apart by its header.
enum class Format { None, Wav, Ogg, Opus, Flac, Mp3 };

// Reads up to `size` bytes at `offset`; the count read, fewer at the end, -1 on an error.
class Source {
public:
    virtual ~Source() = default;
    virtual int64_t size() const = 0;
    virtual int64_t readAt(int64_t offset, void* buffer, int64_t size) = 0;
};

// What the headers of `source` make it; None for anything the decoders would refuse or could not
// read safely: a file passes only in a form the decoder of its kind plays, with every part the
// decoder reads lying inside the file. A pure function of the bytes. Reads the headers, the
// lengths in a FLAC file's comment blocks and a WAV file's INFO list (16 KiB at most), never
// more than the file holds, whatever lengths the headers claim.
Format recognise(Source& source);

class MemorySource final : public Source {
public:
    MemorySource(const void* data, int64_t size)
        : bytes(static_cast<const unsigned char*>(data))
        , length(size)
    {
    }
    int64_t size() const override { return length; }
    int64_t readAt(int64_t offset, void* buffer, int64_t size) override;

private:
    const unsigned char* bytes;
    int64_t length;
};

// An open regular file.
class File final : public Source {
public:
    // Null unless `name` (the file system's bytes; Latin-1 on Windows) is a regular file that can
    // be read. A FIFO, a device or a directory is never opened for reading, so nothing waits for
    // a writer that never comes.
    static std::unique_ptr<File> open(const std::string& name);
    ~File() override;

    File(const File&) = delete;
    File& operator=(const File&) = delete;

    int64_t size() const override { return length; }
    int64_t readAt(int64_t offset, void* buffer, int64_t size) override;

    // Hands the file over to an SDL_RWops, which closes it when the decoder is done with it.
    static SDL_RWops* toRWops(std::unique_ptr<File> file);

private:
    File(int descriptor, int64_t size)
        : fd(descriptor)
        , length(size)
    {
    }

    int fd;
    int64_t length;
    int64_t position = 0; // for the decoders' sequential reads
};

} // namespace sound
