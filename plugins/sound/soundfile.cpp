// Opening sound files without waiting on anything but the file, and telling their kind from the
// header alone.
#include "plugins/sound/soundfile.h"

#include <SDL_rwops.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#include <share.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace sound {

namespace {

// Tells a sound file's kind from a few header fields and supplies the byte sources those fields
// are read from. Recognition starts from the signature at the front, steps over leading tags where
// there are any, and hands over to a check for the one format that fits. All reads name their own
// offset, so the checks share no read position and can run in any order. Memory blocks and opened
// files both serve as sources, and an opened file can afterwards be handed to SDL as a read-only
// stream that owns it.
uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t be32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

unsigned le16(const unsigned char* p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

// A short read at the end of the source and a failed read (-1) look the same to the callers: the
// header is not there.
bool readExactly(Source& source, int64_t offset, void* buffer, int64_t size)
{
    return offset >= 0 && source.readAt(offset, buffer, size) == size;
}

// What the walks below allow at most: real files hold a handful of chunks or blocks.
constexpr int maxChunks = 256;
// The decoder holds a WAV file's INFO list whole; real ones hold a few short texts.
constexpr uint32_t maxInfoList = 16 * 1024;
constexpr uint32_t maxRate = 768000;

bool sameTag(const unsigned char* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

// Whether the decoder turns a WAV "fmt " chunk of `length` bytes at `body` into sound: plain PCM
// of 8, 16, 24 or 32 bits, IEEE float of 32 or 64, 8-bit A-law and mu-law, and the extensible
// form of these. It refuses ADPCM and every other coding.
bool wavFormatPlays(Source& source, int64_t body, uint32_t length)
{
    unsigned char fmt[40];
    if (length < 16)
        return false;
    const int64_t size = length >= 40 ? 40 : 16;
    if (!readExactly(source, body, fmt, size))
        return false;
    unsigned tag = le16(fmt);
    if (tag == 0xFFFE) {
        if (size < 40)
            return false;
        tag = le16(fmt + 24);
    }
    const unsigned channels = le16(fmt + 2), bits = le16(fmt + 14);
    const uint32_t rate = le32(fmt + 4);
    enum : unsigned { pcm = 1, ieeeFloat = 3, aLaw = 6, muLaw = 7 };
    bool coded = false;
    switch (bits) {
    case 8:
        coded = tag == pcm || tag == aLaw || tag == muLaw;
        break;
    case 16:
    case 24:
        coded = tag == pcm;
        break;
    case 32:
        coded = tag == pcm || tag == ieeeFloat;
        break;
    case 64:
        coded = tag == ieeeFloat;
        break;
    default:
        break;
    }
    return coded && channels >= 1 && channels <= 8 && rate >= 1 && rate <= maxRate;
}

// A "smpl" chunk: the decoder reads its loop table without looking at the chunk's length.
bool wavLoopsInside(Source& source, int64_t body, uint32_t length)
{
    unsigned char count[4];
    if (length < 32 || !readExactly(source, body + 28, count, 4))
        return false;
    const uint32_t loops = le32(count);
    return loops == 0 || (length >= 36 && loops <= (length - 36) / 24);
}

// A "LIST" chunk: the decoder copies the title, artist, album and copyright of an INFO list as
// C strings, trusting the lengths inside it and reading on to the next zero byte.
bool wavListInside(Source& source, int64_t body, uint32_t length)
{
    unsigned char kind[4];
    if (length < 4 || !readExactly(source, body, kind, 4))
        return false;
    if (!sameTag(kind, "INFO"))
        return true;
    if (length > maxInfoList)
        return false;
    std::vector<unsigned char> list(length);
    if (!readExactly(source, body, list.data(), length))
        return false;
    for (uint32_t i = 4; i < length - 4;) {
        const unsigned char* id = list.data() + i;
        if (!sameTag(id, "INAM") && !sameTag(id, "IART") && !sameTag(id, "IALB")
            && !sameTag(id, "BCPR")) {
            ++i;
            continue;
        }
        i += 4;
        if (length - i < 4)
            return false;
        const uint32_t field = le32(list.data() + i);
        if (field > length)
            continue;
        i += 4;
        if (std::memchr(list.data() + i, 0, length - i) == nullptr)
            return false;
        if (field > length - i)
            break;
        i += field;
    }
    return true;
}

// RIFF WAVE, walked as the decoder walks it: chunk after chunk without padding, up to a chunk of
// length 0 or the end of the file. Every chunk it reads must lie inside the file, and the sound
// data must hold something.
Format recogniseWav(Source& source)
{
    bool format = false, data = false;
    int64_t pos = 12;
    for (int chunk = 0; chunk < maxChunks; ++chunk) {
        unsigned char header[8] = {};
        const int64_t got = source.readAt(pos, header, 8);
        if (got < 0)
            return Format::None;
        if (got < 8) {
            // The decoder's length then holds the bytes that are there: none ends its walk.
            if (got > 4 && (header[4] | header[5] | header[6]) != 0)
                return Format::None;
            break;
        }
        const uint32_t length = le32(header + 4);
        if (length == 0)
            break;
        const int64_t body = pos + 8;
        const bool inside = body + int64_t(length) <= source.size();
        if (sameTag(header, "fmt ")) {
            if (!wavFormatPlays(source, body, length))
                return Format::None;
            format = true;
        } else if (sameTag(header, "data")) {
            // The claimed length does not matter: the decoder streams what is there.
            data = body < source.size();
        } else if (sameTag(header, "smpl")) {
            if (!inside || !wavLoopsInside(source, body, length))
                return Format::None;
        } else if (sameTag(header, "LIST")) {
            if (!inside || !wavListInside(source, body, length))
                return Format::None;
        } else if (sameTag(header, "id3 ")) {
            if (!inside)
                return Format::None;
        }
        pos = body + int64_t(length);
    }
    return format && data ? Format::Wav : Format::None;
}

// The sample rate of an AIFF COMM chunk, an 80-bit extended float, in whole hertz as the
// decoder reckons it.
uint32_t aiffRate(const unsigned char* sane)
{
    if (sane[0] & 0x80)
        return 0;
    if (sane[0] <= 0x3F)
        return 1;
    if (sane[0] > 0x40 || sane[1] > 0x1C)
        return maxRate + 1;
    return ((uint32_t(sane[2]) << 23) | (uint32_t(sane[3]) << 15) | (uint32_t(sane[4]) << 7)
               | (sane[5] >> 1))
        >> (29 - sane[1]);
}

// Whether the decoder plays samples of `bits` in AIFF, or in AIFF-C with the `compression`.
bool aiffCodingPlays(unsigned bits, bool compressed, const unsigned char* compression)
{
    if (!compressed)
        return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const auto is = [compression](const char* tag) { return sameTag(compression, tag); };
    switch (bits) {
    case 8:
        // Not "NONE": the decoder knows 8-bit samples only signed or unsigned by name.
        return is("raw ") || is("sowt") || is("ulaw") || is("alaw");
    case 16:
        return is("NONE") || is("sowt") || is("ULAW") || is("ALAW");
    case 24:
        return is("NONE") || is("sowt");
    case 32:
        return is("NONE") || is("sowt") || is("fl32") || is("FL32");
    case 64:
        return is("fl64");
    default:
        return false;
    }
}

// AIFF and AIFF-C, walked as the decoder walks them: the last COMM chunk says what the samples
// are, SSND where they start; AIFF-C needs its FVER chunk.
Format recogniseAiff(Source& source, bool compressed)
{
    bool common = false, version = false, sound = false;
    unsigned char comm[22] = {};
    int64_t soundAt = 0;
    int64_t pos = 12;
    for (int chunk = 0; chunk < maxChunks && pos < source.size(); ++chunk) {
        unsigned char header[8];
        const int64_t got = source.readAt(pos, header, 8);
        // A file that cannot be read through is not judged by the part that could.
        if (got < 0)
            return Format::None;
        if (got < 8) {
            // A few bytes at the end are no chunk the decoder reads.
            pos = source.size();
            break;
        }
        const uint32_t length = be32(header + 4);
        const int64_t body = pos + 8;
        const bool inside = body + int64_t(length) <= source.size();
        if (sameTag(header, "COMM")) {
            const int64_t need = compressed ? 22 : 18;
            if (length < need || !readExactly(source, body, comm, need))
                return Format::None;
            common = true;
        } else if (sameTag(header, "SSND")) {
            unsigned char offset[4];
            if (length < 8 || !readExactly(source, body, offset, 4))
                return Format::None;
            soundAt = body + 8 + int64_t(be32(offset));
            sound = true;
        } else if (sameTag(header, "FVER")) {
            version = true;
        } else if (sameTag(header, "ID3 ") || sameTag(header, "NAME") || sameTag(header, "AUTH")
            || sameTag(header, "(c) ")) {
            // Read whole by the decoder.
            if (!inside)
                return Format::None;
        }
        pos = body + int64_t(length) + (length & 1);
    }
    if (pos < source.size() || !common || !sound || (compressed && !version))
        return Format::None;
    const unsigned channels = unsigned(comm[0]) << 8 | comm[1];
    const uint32_t frames = be32(comm + 2);
    const unsigned bits = unsigned(comm[6]) << 8 | comm[7];
    const uint32_t rate = aiffRate(comm + 8);
    if (channels < 1 || channels > 8 || frames == 0 || rate < 1 || rate > maxRate
        || !aiffCodingPlays(bits, compressed, comm + 18) || soundAt >= source.size())
        return Format::None;
    return Format::Wav;
}

// The first page of an Ogg stream and the identification packet it begins with: Vorbis or
// Opus. FLAC in Ogg is left out: the FLAC decoder reads native FLAC streams only.
Format recogniseOgg(Source& source)
{
    unsigned char page[27 + 255 + 19];
    const int64_t got = source.readAt(0, page, sizeof page);
    if (got < 28 || page[4] != 0 || !(page[5] & 0x02))
        return Format::None;
    const int segments = page[26];
    const unsigned char* packet = page + 27 + segments;
    if (got < 27 + segments + 19)
        return Format::None;
    // The mixer converts from at most eight channels.
    if (std::memcmp(packet, "\x01vorbis", 7) == 0)
        return le32(packet + 7) == 0 && packet[11] > 0 && packet[11] <= 8 && le32(packet + 12) > 0
            ? Format::Ogg
            : Format::None;
#if !defined(_WIN32)
    // The Windows build carries no Opus decoder.
    if (std::memcmp(packet, "OpusHead", 8) == 0)
        return (packet[8] >> 4) == 0 && packet[9] > 0 && packet[9] <= 8 ? Format::Opus
                                                                        : Format::None;
#endif
    return Format::None;
}

// Reads a run of little-endian lengths and skips what they count, through a small buffer.
class LengthReader {
public:
    LengthReader(Source& source, int64_t from, int64_t to)
        : source(source)
        , pos(from)
        , end(to)
    {
    }
    int64_t left() const { return end - pos; }
    bool skip(int64_t count)
    {
        if (count < 0 || count > left())
            return false;
        pos += count;
        return true;
    }
    bool next32(uint32_t* value)
    {
        if (left() < 4)
            return false;
        if (pos < bufferAt || pos + 4 > bufferAt + buffered) {
            bufferAt = pos;
            buffered = source.readAt(pos, buffer, std::min<int64_t>(sizeof buffer, left()));
            if (buffered < 4)
                return false;
        }
        *value = le32(buffer + (pos - bufferAt));
        pos += 4;
        return true;
    }

private:
    Source& source;
    int64_t pos;
    int64_t end;
    unsigned char buffer[4096];
    int64_t bufferAt = 0;
    int64_t buffered = 0;
};

// A VORBIS_COMMENT block: the vendor and each comment inside the block, none of them empty.
// The decoder copies every comment as a C string, and the FLAC library hands an empty one over
// as a null pointer.
bool flacCommentsSound(Source& source, int64_t body, uint32_t length)
{
    LengthReader block(source, body, body + length);
    uint32_t vendor = 0, count = 0;
    if (!block.next32(&vendor) || !block.skip(vendor) || !block.next32(&count)
        || count > block.left() / 4)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t comment = 0;
        if (!block.next32(&comment) || comment == 0 || !block.skip(comment))
            return false;
    }
    return true;
}

// Native FLAC from its "fLaC" at `at`: the chain of metadata blocks, STREAMINFO first and the
// last one marked, each inside the file, then the first audio frame. The decoder plays 16, 20
// and 24 bits per sample.
Format recogniseFlac(Source& source, int64_t at)
{
    int64_t pos = at + 4;
    for (int block = 0; block < maxChunks; ++block) {
        unsigned char header[4];
        if (!readExactly(source, pos, header, 4))
            return Format::None;
        const bool last = header[0] & 0x80;
        const unsigned type = header[0] & 0x7F;
        const uint32_t length = uint32_t(header[1]) << 16 | uint32_t(header[2]) << 8 | header[3];
        const int64_t body = pos + 4;
        if (body + int64_t(length) > source.size())
            return Format::None;
        enum : unsigned { streamInfo = 0, application = 2, vorbisComment = 4, invalid = 127 };
        if (block == 0) {
            unsigned char info[34];
            if (type != streamInfo || length != 34 || !readExactly(source, body, info, 34))
                return Format::None;
            const uint32_t rate
                = uint32_t(info[10]) << 12 | uint32_t(info[11]) << 4 | info[12] >> 4;
            const unsigned bits = ((info[12] & 1u) << 4 | info[13] >> 4) + 1;
            if (rate == 0 || rate > maxRate || (bits != 16 && bits != 20 && bits != 24))
                return Format::None;
        } else if (type == streamInfo || type == invalid) {
            return Format::None;
        } else if (type == application && length < 4) {
            return Format::None;
        } else if (type == vorbisComment && !flacCommentsSound(source, body, length)) {
            return Format::None;
        }
        pos = body + int64_t(length);
        if (last) {
            // Frames begin with their sync code.
            unsigned char sync[2];
            return readExactly(source, pos, sync, 2) && sync[0] == 0xFF && (sync[1] & 0xFE) == 0xF8
                ? Format::Flac
                : Format::None;
        }
    }
    return Format::None;
}

// An MPEG audio layer III frame header: its length in bytes, or 0 when `h` is none.
int mp3FrameLength(uint32_t h)
{
    static const int bitratesV1[16]
        = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 };
    static const int bitratesV2[16]
        = { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 };
    static const int ratesV1[4] = { 44100, 48000, 32000, 0 };
    if ((h >> 21) != 0x7FF)
        return 0;
    const unsigned version = (h >> 19) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5, 1 reserved
    const unsigned layer = (h >> 17) & 3; // 1 is layer III
    const unsigned bitrateIndex = (h >> 12) & 15, rateIndex = (h >> 10) & 3;
    if (version == 1 || layer != 1 || rateIndex == 3)
        return 0;
    const int bitrate = (version == 3 ? bitratesV1 : bitratesV2)[bitrateIndex] * 1000;
    const int rate = ratesV1[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    if (bitrate == 0)
        return 0;
    const int padding = (h >> 9) & 1;
    return (version == 3 ? 144 : 72) * bitrate / rate + padding;
}

// Frames of layer III audio at or a little after `at`: two in a row, or one that ends the file.
Format recogniseMp3(Source& source, int64_t at)
{
    unsigned char window[8192];
    const int64_t got = source.readAt(at, window, sizeof window);
    // Tries every byte position in the window, as stray bytes may precede the first frame. A
    // failed read gives -1 and the loop does not run.
    for (int64_t i = 0; i + 4 <= got; ++i) {
        const int length = mp3FrameLength(be32(window + i));
        if (length == 0)
            continue;
        const int64_t next = at + i + length;
        // There is no room for a second header, so this frame is accepted if it fits in the file;
        // up to three bytes may trail it.
        if (next + 4 > source.size())
            return next <= source.size() ? Format::Mp3 : Format::None;
        unsigned char following[4];
        if (!readExactly(source, next, following, 4))
            return Format::None;
        // The mask leaves out bitrate and padding, which may change from frame to frame, so
        // variable bitrate files pass.
        const uint32_t a = be32(window + i), b = be32(following);
        // Same version, layer and rate.
        if (mp3FrameLength(b) != 0 && (a & 0xFFFE0C00) == (b & 0xFFFE0C00))
            return Format::Mp3;
    }
    return Format::None;
}

} // namespace

Format recognise(Source& source)
{
    unsigned char head[12];
    if (!readExactly(source, 0, head, sizeof head))
        return Format::None;
    if (sameTag(head, "RIFF") && sameTag(head + 8, "WAVE"))
        return recogniseWav(source);
    if (sameTag(head, "FORM") && (sameTag(head + 8, "AIFF") || sameTag(head + 8, "AIFC")))
        return recogniseAiff(source, sameTag(head + 8, "AIFC"));
    if (std::memcmp(head, "OggS", 4) == 0)
        return recogniseOgg(source);
    // ID3v2 tags come before MP3 frames, and now and then before FLAC; a file may hold several.
    int64_t at = 0;
    for (int tag = 0; tag < 4; ++tag) {
        unsigned char id3[10];
        if (!readExactly(source, at, id3, 10) || std::memcmp(id3, "ID3", 3) != 0)
            break;
        if (id3[3] == 0xFF || id3[4] == 0xFF || ((id3[6] | id3[7] | id3[8] | id3[9]) & 0x80))
            return Format::None;
        const int64_t size
            = int64_t(id3[6]) << 21 | int64_t(id3[7]) << 14 | int64_t(id3[8]) << 7 | id3[9];
        at += 10 + size + ((id3[5] & 0x10) ? 10 : 0);
        if (at >= source.size())
            return Format::None;
    }
    unsigned char magic[4];
    if (!readExactly(source, at, magic, 4))
        return Format::None;
    if (std::memcmp(magic, "fLaC", 4) == 0)
        return recogniseFlac(source, at);
    return recogniseMp3(source, at);
}

// Gives what is left when less than `size` remains, 0 at or past the end, and -1 for a negative
// argument.
int64_t MemorySource::readAt(int64_t offset, void* buffer, int64_t size)
{
    if (offset < 0 || size < 0)
        return -1;
    if (offset >= length)
        return 0;
    const int64_t count = std::min(size, length - offset);
    std::memcpy(buffer, bytes + offset, size_t(count));
    return count;
}

#if defined(_WIN32)

std::unique_ptr<File> File::open(const std::string& name)
{
    // UTF-8, which spells every path; bytes that are not UTF-8 are read in the ANSI code page,
    // as the 8-bit calls of Windows read them, for a caller that passes such a name.
    std::wstring wide;
    for (const UINT codePage : { UINT(CP_UTF8), UINT(CP_ACP) }) {
        const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        const int length
            = MultiByteToWideChar(codePage, flags, name.data(), int(name.size()), nullptr, 0);
        if (length <= 0)
            continue;
        wide.resize(size_t(length));
        MultiByteToWideChar(codePage, flags, name.data(), int(name.size()), wide.data(), length);
        break;
    }
    struct _stat64 info;
    if (wide.empty() || _wstat64(wide.c_str(), &info) != 0 || !(info.st_mode & _S_IFREG))
        return nullptr;
    int fd = -1;
    if (_wsopen_s(&fd, wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0) != 0)
        return nullptr;
    if (_fstat64(fd, &info) != 0 || !(info.st_mode & _S_IFREG)) {
        _close(fd);
        return nullptr;
    }
    return std::unique_ptr<File>(new File(fd, info.st_size));
}

File::~File()
{
    _close(fd);
}

// Seeks before reading, so the result does not depend on where an earlier call left the
// descriptor.
int64_t File::readAt(int64_t offset, void* buffer, int64_t size)
{
    if (offset < 0 || size < 0 || _lseeki64(fd, offset, SEEK_SET) < 0)
        return -1;
    int64_t done = 0;
    while (done < size) {
        // At most 1 MiB at a time, which keeps the count within the int that _read returns.
        const int chunk = int(std::min<int64_t>(size - done, 1 << 20));
        const int got = _read(fd, static_cast<char*>(buffer) + done, unsigned(chunk));
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

#else

std::unique_ptr<File> File::open(const std::string& name)
{
    if (name.empty())
        return nullptr;
    // Not blocking, so that a FIFO is not waited on; then only a regular file is kept.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat info;
    // The check is on the descriptor, so it concerns the very file that was opened, whatever
    // happens to the name.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::unique_ptr<File>(new File(fd, int64_t(info.st_size)));
}

File::~File()
{
    ::close(fd);
}

// pread leaves the descriptor's own offset alone. It may deliver less than asked, hence the loop;
// an error midway gives -1 even if some bytes had arrived.
int64_t File::readAt(int64_t offset, void* buffer, int64_t size)
{
    if (offset < 0 || size < 0)
        return -1;
    int64_t done = 0;
    while (done < size) {
        const ssize_t got
            = pread(fd, static_cast<char*>(buffer) + done, size_t(size - done), offset + done);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

#endif

SDL_RWops* File::toRWops(std::unique_ptr<File> file)
{
    // If this fails, `file` still owns the File and closes it on return.
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops)
        return nullptr;
    ops->type = SDL_RWOPS_UNKNOWN;
    // From here the stream owns the File, and only its close callback deletes it.
    ops->hidden.unknown.data1 = file.release();
    ops->size = [](SDL_RWops* context) -> Sint64 {
        return static_cast<File*>(context->hidden.unknown.data1)->length;
    };
    ops->seek = [](SDL_RWops* context, Sint64 offset, int whence) -> Sint64 {
        File* f = static_cast<File*>(context->hidden.unknown.data1);
        const int64_t base = whence == RW_SEEK_SET ? 0
            : whence == RW_SEEK_CUR                ? f->position
                                                   : f->length;
        // Only positions before the start are refused. One past the end is kept, and reading there
        // gives nothing.
        if (base + offset < 0)
            return SDL_SetError("seek before the start");
        f->position = base + offset;
        return f->position;
    };
    ops->read = [](SDL_RWops* context, void* ptr, size_t size, size_t count) -> size_t {
        File* f = static_cast<File*>(context->hidden.unknown.data1);
        if (size == 0 || count == 0)
            return 0;
        const int64_t got = f->readAt(f->position, ptr, int64_t(size * count));
        if (got <= 0)
            return 0;
        f->position += got;
        // Counts whole items only: with 30 bytes left, ten items of 4 give 7, though the position
        // moves on by all 30.
        return size_t(got) / size;
    };
    ops->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    ops->close = [](SDL_RWops* context) -> int {
        // Deleting the File closes the descriptor; the stream structure is freed separately.
        delete static_cast<File*>(context->hidden.unknown.data1);
        SDL_FreeRW(context);
        return 0;
    };
    return ops;
}

} // namespace sound
