// Opening sound files without waiting on anything but the file, and telling their kind from the
// header alone.
#include "plugins/sound/soundfile.h"

#include <SDL_rwops.h>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#include <share.h>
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

unsigned le16(const unsigned char* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }

// A short read at the end of the source and a failed read (-1) look the same to the callers: the
// header is not there.
bool readExactly(Source& source, int64_t offset, void* buffer, int64_t size)
{
    return offset >= 0 && source.readAt(offset, buffer, size) == size;
}

// RIFF WAVE and AIFF: a format chunk the decoder can play, then sound data inside the file.
// The data's claimed length does not matter: the decoder streams what is there.
Format recogniseChunks(Source& source, bool bigEndian)
{
    bool formatKnown = false;
    // Past the container's tag, its size field and its type, four bytes each.
    int64_t pos = 12;
    // The limit of 64 chunks bounds the work on a file made of countless tiny ones.
    for (int chunk = 0; chunk < 64 && pos + 8 <= source.size(); ++chunk) {
        unsigned char header[8];
        if (!readExactly(source, pos, header, 8))
            return Format::None;
        const uint32_t length = bigEndian ? be32(header + 4) : le32(header + 4);
        const int64_t body = pos + 8;
        if (!bigEndian && std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (length < 16 || !readExactly(source, body, fmt, 16))
                return Format::None;
            const unsigned tag = le16(fmt), channels = le16(fmt + 2), bits = le16(fmt + 14);
            const uint32_t rate = le32(fmt + 4);
            // PCM, MS and IMA ADPCM, IEEE float, A-law, mu-law, and the extensible form of them.
            const bool knownTag = tag == 1 || tag == 2 || tag == 3 || tag == 6 || tag == 7
                || tag == 0x11 || tag == 0xFFFE;
            if (!knownTag || channels < 1 || channels > 8 || rate < 1 || rate > 768000
                || bits > 64)
                return Format::None;
            formatKnown = true;
        } else if (bigEndian && std::memcmp(header, "COMM", 4) == 0) {
            unsigned char comm[8];
            if (length < 18 || !readExactly(source, body, comm, 8))
                return Format::None;
            const unsigned channels = unsigned(comm[0]) << 8 | comm[1];
            if (channels < 1 || channels > 8)
                return Format::None;
            formatKnown = true;
        } else if (std::memcmp(header, bigEndian ? "SSND" : "data", 4) == 0) {
            // The first sound chunk decides, so a format chunk that comes only after it is too
            // late. AIFF is reported as Wav too.
            return formatKnown && body < source.size() ? Format::Wav : Format::None;
        }
        // Chunks are padded to an even length: a body at 20 with length 17 puts the next header at
        // 38. The 64-bit sum keeps a length near 4 GiB from wrapping back into the file.
        pos = body + int64_t(length) + (length & 1);
    }
    return Format::None;
}

// The first page of an Ogg stream and the identification packet it begins with.
Format recogniseOgg(Source& source)
{
    // The fixed page header, the longest possible segment table and the 19 packet bytes that the
    // checks below may look at.
    unsigned char page[27 + 255 + 19];
    const int64_t got = source.readAt(0, page, sizeof page);
    if (got < 28 || page[4] != 0 || !(page[5] & 0x02))
        return Format::None;
    const int segments = page[26];
    const unsigned char* packet = page + 27 + segments;
    // The packet starts after a table of varying length: with one segment it begins at byte 28, so
    // 47 bytes must have been read before it is examined.
    if (got < 27 + segments + 19)
        return Format::None;
    if (std::memcmp(packet, "\x01vorbis", 7) == 0)
        return le32(packet + 7) == 0 && packet[11] > 0 && le32(packet + 12) > 0 ? Format::Ogg
                                                                                : Format::None;
#if !defined(_WIN32)
    // The Windows build carries no Opus decoder.
    if (std::memcmp(packet, "OpusHead", 8) == 0)
        return (packet[8] >> 4) == 0 && packet[9] > 0 ? Format::Opus : Format::None;
#endif
    // The literal is split because F is a hex digit and would otherwise be taken into the \x
    // escape.
    if (std::memcmp(packet, "\x7F" "FLAC", 5) == 0)
        return Format::Flac;
    return Format::None;
}

// The STREAMINFO block that must come first.
Format recogniseFlac(Source& source, int64_t at)
{
    // The four signature bytes, the four-byte block header and the 34 bytes of STREAMINFO.
    unsigned char head[8 + 34];
    if (!readExactly(source, at, head, sizeof head))
        return Format::None;
    const uint32_t blockLength = uint32_t(head[5]) << 16 | uint32_t(head[6]) << 8 | head[7];
    // The top bit only marks the last metadata block, so it is masked off; the remaining type must
    // be 0, STREAMINFO.
    if ((head[4] & 0x7F) != 0 || blockLength != 34)
        return Format::None;
    const unsigned char* info = head + 8;
    // The rate is 20 bits wide, across two and a half bytes: 0A C4 4x gives 40960 + 3136 + 4 =
    // 44100.
    const uint32_t rate = uint32_t(info[10]) << 12 | uint32_t(info[11]) << 4 | info[12] >> 4;
    return rate > 0 ? Format::Flac : Format::None;
}

// An MPEG audio layer III frame header: its length in bytes, or 0 when `h` is none.
int mp3FrameLength(uint32_t h)
{
    static const int bitratesV1[16] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224,
        256, 320, 0 };
    static const int bitratesV2[16] = { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144,
        160, 0 };
    static const int ratesV1[4] = { 44100, 48000, 32000, 0 };
    if ((h >> 21) != 0x7FF)
        return 0;
    const unsigned version = (h >> 19) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5, 1 reserved
    const unsigned layer = (h >> 17) & 3; // 1 is layer III
    const unsigned bitrateIndex = (h >> 12) & 15, rateIndex = (h >> 10) & 3;
    // Rate index 3 must be turned away here, since its table entry is 0 and the rate is a divisor
    // below.
    if (version == 1 || layer != 1 || rateIndex == 3)
        return 0;
    const int bitrate = (version == 3 ? bitratesV1 : bitratesV2)[bitrateIndex] * 1000;
    // MPEG-2 halves the MPEG-1 rates and MPEG-2.5 quarters them: 44100 becomes 22050 or 11025.
    const int rate = ratesV1[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    // Catches index 0, a free-format stream whose frame length the header does not give, and the
    // invalid index 15.
    if (bitrate == 0)
        return 0;
    const int padding = (h >> 9) & 1;
    // MPEG-1 at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with
    // padding.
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

// Clear signatures are tried first and MP3 last, because a frame header is only a few bits that
// other data can match by chance. A source shorter than 12 bytes is None.
Format recognise(Source& source)
{
    unsigned char head[12];
    if (!readExactly(source, 0, head, sizeof head))
        return Format::None;
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return recogniseChunks(source, false);
    if (std::memcmp(head, "FORM", 4) == 0
        && (std::memcmp(head + 8, "AIFF", 4) == 0 || std::memcmp(head + 8, "AIFC", 4) == 0))
        return recogniseChunks(source, true);
    if (std::memcmp(head, "OggS", 4) == 0)
        return recogniseOgg(source);
    // ID3v2 tags come before MP3 frames, and now and then before FLAC; a file may hold several.
    int64_t at = 0;
    for (int tag = 0; tag < 4; ++tag) {
        unsigned char id3[10];
        if (!readExactly(source, at, id3, 10) || std::memcmp(id3, "ID3", 3) != 0)
            break;
        // Each size byte carries seven bits, so a set top bit means this is no valid tag.
        if (id3[3] == 0xFF || id3[4] == 0xFF || ((id3[6] | id3[7] | id3[8] | id3[9]) & 0x80))
            return Format::None;
        // Size bytes 00 00 02 01 mean 2 * 128 + 1 = 257. With the 10-byte header the next item is
        // 267 bytes on, or 277 when the flag announces a footer.
        const int64_t size = int64_t(id3[6]) << 21 | int64_t(id3[7]) << 14 | int64_t(id3[8]) << 7
            | id3[9];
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
    // The caller's bytes are Latin-1, which maps one to one onto the first 256 code points.
    std::wstring wide;
    // Taken as unsigned char, since a signed one would turn E9 into a negative value and so a
    // different character.
    for (unsigned char c : name)
        wide += wchar_t(c);
    struct _stat64 info;
    // Looked at before opening, so that a folder or device is not opened at all.
    if (wide.empty() || _wstat64(wide.c_str(), &info) != 0 || !(info.st_mode & _S_IFREG))
        return nullptr;
    int fd = -1;
    // Binary mode, because text mode would translate line ends and stop at a Ctrl-Z byte.
    if (_wsopen_s(&fd, wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0) != 0)
        return nullptr;
    // Asked again of the open descriptor, as the name may have come to mean something else since
    // the first look.
    if (_fstat64(fd, &info) != 0 || !(info.st_mode & _S_IFREG)) {
        _close(fd);
        return nullptr;
    }
    return std::unique_ptr<File>(new File(fd, info.st_size));
}

File::~File() { _close(fd); }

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

File::~File() { ::close(fd); }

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
