// The sound library's probe set beside the decoders it guards: each file the probe passes must
// play in SDL_mixer as Debian ships it, each one it refuses must not, and a file the decoders
// would read beyond their buffers is refused without being handed to them.
#include "plugins/sound/soundfile.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <SDL.h>
#include <SDL_mixer.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(sound::Format)

namespace {

QByteArray bytesOf(std::initializer_list<char> list)
{
    return QByteArray(list.begin(), int(list.size()));
}
QByteArray le16(quint16 v)
{
    return bytesOf({ char(v), char(v >> 8) });
}
QByteArray le32(quint32 v)
{
    return le16(quint16(v)) + le16(quint16(v >> 16));
}
QByteArray be16(quint16 v)
{
    return bytesOf({ char(v >> 8), char(v) });
}
QByteArray be32(quint32 v)
{
    return be16(quint16(v >> 16)) + be16(quint16(v));
}
QByteArray be24(quint32 v)
{
    return bytesOf({ char(v >> 16), char(v >> 8), char(v) });
}

// --- WAV and AIFF ---------------------------------------------------------------------------

QByteArray riffChunk(const char* id, const QByteArray& body)
{
    return id + le32(body.size()) + body;
}

QByteArray wav(const QList<QByteArray>& chunks)
{
    QByteArray body = "WAVE";
    for (const QByteArray& chunk : chunks)
        body += chunk;
    return "RIFF" + le32(body.size()) + body;
}

// A "fmt " chunk; `subFormat` >= 0 makes it the extensible form of that coding.
QByteArray fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int subFormat = -1)
{
    const quint16 align = quint16(channels * std::max(1, bits / 8));
    QByteArray body = le16(subFormat >= 0 ? 0xFFFE : tag) + le16(channels) + le32(rate)
        + le32(rate * align) + le16(align) + le16(bits);
    if (subFormat >= 0)
        body += le16(22) + le16(bits) + le32(0) + le32(quint32(subFormat))
            + QByteArray::fromHex("000000001000800000aa00389b71").left(12);
    return riffChunk("fmt ", body);
}

// Half a second of a loud square wave in samples of `bytes` bytes, `channels` channels.
QByteArray squareWave(int bytes, int channels, int rate, bool bigEndian = false)
{
    QByteArray out;
    const int frames = rate / 2;
    for (int i = 0; i < frames; ++i) {
        const bool high = (i / 40) % 2;
        for (int c = 0; c < channels; ++c) {
            for (int b = 0; b < bytes; ++b) {
                const bool top = bigEndian ? b == 0 : b == bytes - 1;
                out += char(top ? (high ? 0x40 : 0xC0) : 0);
            }
        }
    }
    return out;
}

QByteArray pcmWav(const QList<QByteArray>& extra = {})
{
    QList<QByteArray> chunks { fmt(1, 1, 22050, 16) };
    chunks += extra;
    chunks += riffChunk("data", squareWave(2, 1, 22050));
    return wav(chunks);
}

// An INFO list holding one field.
QByteArray infoList(const char* id, const QByteArray& field)
{
    return riffChunk("LIST", "INFO" + QByteArray(id) + le32(field.size()) + field);
}

// The 80-bit extended float of an AIFF sample rate.
QByteArray extended(quint32 rate)
{
    int exponent = 31;
    while (!(rate & 0x80000000u)) {
        rate <<= 1;
        --exponent;
    }
    return be16(quint16(16383 + exponent)) + be32(rate) + be32(0);
}

QByteArray iffChunk(const char* id, const QByteArray& body)
{
    QByteArray chunk = id + be32(body.size()) + body;
    if (body.size() % 2)
        chunk += '\0';
    return chunk;
}

// AIFF, or AIFF-C when `compression` is given, of `bits` per sample; 0 frames claims none.
QByteArray aiff(
    int bits, const QByteArray& compression = {}, bool version = true, int claimedFrames = -1)
{
    const bool compressed = !compression.isEmpty();
    const int bytes = (bits + 7) / 8;
    const QByteArray samples = squareWave(bytes, 1, 22050, compression != "sowt");
    const int frames = claimedFrames >= 0 ? claimedFrames : samples.size() / bytes;
    QByteArray comm = be16(1) + be32(quint32(frames)) + be16(quint16(bits)) + extended(22050);
    if (compressed)
        comm += compression + QByteArray("\x00\x00", 2);
    QByteArray body = compressed ? "AIFC" : "AIFF";
    if (compressed && version)
        body += iffChunk("FVER", be32(0xA2805140));
    body += iffChunk("COMM", comm);
    body += iffChunk("SSND", be32(0) + be32(0) + samples);
    return "FORM" + be32(body.size()) + body;
}

// --- FLAC -----------------------------------------------------------------------------------

class Bits {
public:
    void put(quint64 value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            current = quint8(current << 1 | ((value >> i) & 1));
            if (++filled == 8) {
                bytes += char(current);
                current = 0;
                filled = 0;
            }
        }
    }
    QByteArray take()
    {
        if (filled)
            put(0, 8 - filled);
        return bytes;
    }

private:
    QByteArray bytes;
    quint8 current = 0;
    int filled = 0;
};

quint8 crc8(const QByteArray& data)
{
    quint8 crc = 0;
    for (char c : data) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = quint8(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

quint16 crc16(const QByteArray& data)
{
    quint16 crc = 0;
    for (char c : data) {
        crc ^= quint16(quint8(c) << 8);
        for (int i = 0; i < 8; ++i)
            crc = quint16(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    return crc;
}

constexpr int flacRate = 44100;
constexpr int flacBlock = 4608;

QByteArray streamInfo(int bits)
{
    Bits b;
    b.put(flacBlock, 16);
    b.put(flacBlock, 16);
    b.put(0, 24);
    b.put(0, 24);
    b.put(flacRate, 20);
    b.put(0, 3); // one channel
    b.put(quint64(bits - 1), 5);
    b.put(0, 36); // total samples unknown
    return b.take() + QByteArray(16, '\0');
}

// Frames of one constant subframe each, a tenth of a second apiece: sound enough to be playing
// when asked.
QByteArray flacFrames(int bits, int count = 10)
{
    QByteArray out;
    for (int n = 0; n < count; ++n) {
        Bits header;
        header.put(0x3FFE, 14);
        header.put(0, 1);
        header.put(0, 1); // fixed block size
        header.put(5, 4); // 4608 samples
        header.put(0, 4); // rate from STREAMINFO
        header.put(0, 4); // mono
        header.put(0, 3); // sample size from STREAMINFO
        header.put(0, 1);
        header.put(quint64(n), 8); // frame number, below 128
        QByteArray frame = header.take();
        frame += char(crc8(frame));
        Bits sub;
        sub.put(0, 1);
        sub.put(0, 6); // CONSTANT
        sub.put(0, 1);
        sub.put(quint64(n % 2 ? 1 << (bits - 3) : 3 << (bits - 3)), bits);
        frame += sub.take();
        const quint16 crc = crc16(frame);
        out += frame + be16(crc);
    }
    return out;
}

struct Block {
    int type;
    QByteArray body;
};

// "fLaC", STREAMINFO, the blocks, the last one marked, then frames.
QByteArray flac(const QList<Block>& blocks = {}, int bits = 16, bool frames = true)
{
    QList<Block> all { { 0, streamInfo(bits) } };
    all += blocks;
    QByteArray out = "fLaC";
    for (int i = 0; i < all.size(); ++i) {
        const bool last = i == all.size() - 1;
        out += char((last ? 0x80 : 0) | all[i].type) + be24(quint32(all[i].body.size()))
            + all[i].body;
    }
    return frames ? out + flacFrames(bits) : out;
}

QByteArray comments(const QList<QByteArray>& entries, const QByteArray& vendor = "Vesperon")
{
    QByteArray body = le32(vendor.size()) + vendor + le32(entries.size());
    for (const QByteArray& entry : entries)
        body += le32(entry.size()) + entry;
    return body;
}

// The reproducer as it was found: STREAMINFO and a comment block whose only comment is empty,
// then a byte; 59 bytes in all.
QByteArray emptyCommentFlac()
{
    QByteArray out = flac({ { 4, le32(0) + le32(1) + le32(0) } }, 16, false);
    return out + '\xFF';
}

// An Ogg page whose first packet is `packet`.
QByteArray oggPage(const QByteArray& packet)
{
    return "OggS" + QByteArray(1, '\0') + QByteArray(1, '\x02') + QByteArray(20, '\0')
        + QByteArray(1, '\x01') + QByteArray(1, char(packet.size())) + packet;
}

// --- the decoders ---------------------------------------------------------------------------

Mix_MusicType musicType(const QString& kind)
{
    if (kind == QLatin1String("wav"))
        return MUS_WAV;
    if (kind == QLatin1String("flac"))
        return MUS_FLAC;
    if (kind == QLatin1String("ogg"))
        return MUS_OGG;
    if (kind == QLatin1String("opus"))
        return MUS_OPUS;
    return MUS_MP3;
}

// Whether SDL_mixer plays `path` as `kind`: loads it, starts it and still plays a moment later.
// It runs in a child process of its own, so that a decoder's fault ends only the child.
enum class Decoded { Plays, Refuses, Crashes };

Decoded decode(const QString& path, const QString& kind)
{
    const QByteArray name = QFile::encodeName(path);
    const Mix_MusicType type = musicType(kind);
    const pid_t child = fork();
    if (child == 0) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_AUDIO) != 0)
            _exit(10);
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_OPUS);
        if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0)
            _exit(11);
        std::unique_ptr<sound::File> file = sound::File::open(name.toStdString());
        if (!file)
            _exit(12);
        Mix_Music* music = Mix_LoadMUSType_RW(sound::File::toRWops(std::move(file)), type, 1);
        if (!music)
            _exit(1);
        if (Mix_PlayMusic(music, 1) != 0)
            _exit(2);
        SDL_Delay(150);
        _exit(Mix_PlayingMusic() ? 0 : 3);
    }
    int status = 0;
    QElapsedTimer waited;
    waited.start();
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (waited.elapsed() > 20000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return Decoded::Crashes;
        }
        QTest::qSleep(10);
    }
    if (WIFSIGNALED(status))
        return Decoded::Crashes;
    const int code = WEXITSTATUS(status);
    if (code >= 10)
        qFatal("the decoder's child could not start: %d", code);
    return code == 0 ? Decoded::Plays : Decoded::Refuses;
}

sound::Format probe(const QByteArray& bytes)
{
    sound::MemorySource source(bytes.constData(), bytes.size());
    return sound::recognise(source);
}

} // namespace

class TestSoundProbe : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void probeAgreesWithTheDecoder_data();
    void probeAgreesWithTheDecoder();
    void filesMadeBySox_data();
    void filesMadeBySox();
    void theFileFromTheCrashIsRefused();
    void readsNoMoreThanTheFileHolds();

private:
    void compareWithTheDecoder(
        const QByteArray& bytes, const QString& kind, sound::Format wanted, bool compared);

    QTemporaryDir dir;
};

void TestSoundProbe::initTestCase()
{
    QCOMPARE(qgetenv("SDL_AUDIODRIVER"), QByteArray("disk"));
    QVERIFY(dir.isValid());
}

void TestSoundProbe::compareWithTheDecoder(
    const QByteArray& bytes, const QString& kind, sound::Format wanted, bool compared)
{
    QCOMPARE(probe(bytes), wanted);
    if (!compared)
        return;
    const QString path = dir.filePath(QStringLiteral("sound.") + kind);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QCOMPARE(decode(path, kind), wanted == sound::Format::None ? Decoded::Refuses : Decoded::Plays);
}

void TestSoundProbe::probeAgreesWithTheDecoder_data()
{
    using sound::Format;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Format>("format");
    // Whether the file is also handed to the decoder. Not where the decoder would read beyond
    // what it holds, or where it forgives a chain of blocks that the probe refuses as malformed.
    QTest::addColumn<bool>("compared");

    const QByteArray tone8 = squareWave(1, 1, 22050), tone16 = squareWave(2, 1, 22050);
    const QByteArray tone24 = squareWave(3, 1, 22050), tone32 = squareWave(4, 1, 22050);
    const QByteArray data16 = riffChunk("data", tone16);
    QTest::newRow("WAV 16-bit") << pcmWav() << "wav" << Format::Wav << true;
    QTest::newRow("WAV 8-bit") << wav({ fmt(1, 1, 22050, 8), riffChunk("data", tone8) }) << "wav"
                               << Format::Wav << true;
    QTest::newRow("WAV 24-bit") << wav({ fmt(1, 1, 22050, 24), riffChunk("data", tone24) }) << "wav"
                                << Format::Wav << true;
    QTest::newRow("WAV 32-bit float")
        << wav({ fmt(3, 1, 22050, 32), riffChunk("data", tone32) }) << "wav" << Format::Wav << true;
    QTest::newRow("WAV extensible 16-bit")
        << wav({ fmt(1, 1, 22050, 16, 1), data16 }) << "wav" << Format::Wav << true;
    QTest::newRow("WAV 8-bit mu-law")
        << wav({ fmt(7, 1, 22050, 8), riffChunk("data", tone8) }) << "wav" << Format::Wav << true;
    QTest::newRow("WAV with a fact chunk and a title")
        << pcmWav({ riffChunk("fact", le32(11025)), infoList("INAM", QByteArray("Bell\0", 6)) })
        << "wav" << Format::Wav << true;
    QTest::newRow("WAV MS-ADPCM") << wav({ fmt(2, 1, 22050, 4), riffChunk("data", tone16) })
                                  << "wav" << Format::None << true;
    QTest::newRow("WAV IMA-ADPCM") << wav({ fmt(0x11, 1, 22050, 4), riffChunk("data", tone16) })
                                   << "wav" << Format::None << true;
    QTest::newRow("WAV extensible MS-ADPCM")
        << wav({ fmt(1, 1, 22050, 16, 2), data16 }) << "wav" << Format::None << true;
    QTest::newRow("WAV 16-bit A-law")
        << wav({ fmt(6, 1, 22050, 16), data16 }) << "wav" << Format::None << true;
    QTest::newRow("WAV 12-bit") << wav({ fmt(1, 1, 22050, 12), data16 }) << "wav" << Format::None
                                << true;
    QTest::newRow("WAV of nine channels")
        << wav({ fmt(1, 9, 22050, 16), data16 }) << "wav" << Format::None << true;
    QTest::newRow("WAV extensible with a short format")
        << wav({ riffChunk("fmt ", fmt(1, 1, 22050, 16, 1).mid(8, 18)), data16 }) << "wav"
        << Format::None << true;
    // The decoder ends its walk at a chunk of length 0.
    QTest::newRow("WAV with an empty chunk before the sound")
        << wav({ fmt(1, 1, 22050, 16), riffChunk("junk", {}), data16 }) << "wav" << Format::None
        << true;
    // The decoder does not skip a pad byte, and loses its way after an odd chunk.
    QTest::newRow("WAV with an odd chunk before the format")
        << wav({ riffChunk("junk", "abc") + '\0', fmt(1, 1, 22050, 16), data16 }) << "wav"
        << Format::None << true;
    QTest::newRow("WAV whose data claims more than it holds")
        << wav({ fmt(1, 1, 22050, 16), "data" + le32(0x7FFFFFF0) + tone16 }) << "wav" << Format::Wav
        << true;
    QTest::newRow("WAV title running past its list")
        << pcmWav({ riffChunk("LIST", "INFOINAM" + le32(2) + "Bell") }) << "wav" << Format::None
        << false;
    QTest::newRow("WAV title length cut off")
        << pcmWav({ riffChunk("LIST", "INFOxINAM" + QByteArray(3, 'x')) }) << "wav" << Format::None
        << false;
    QTest::newRow("WAV list of two bytes")
        << pcmWav({ riffChunk("LIST", "IN") }) << "wav" << Format::None << false;
    QTest::newRow("WAV loop table past its chunk")
        << pcmWav({ riffChunk("smpl", QByteArray(28, '\0') + le32(1000) + le32(0)) }) << "wav"
        << Format::None << false;
    QTest::newRow("WAV list past the end of the file")
        << wav({ fmt(1, 1, 22050, 16), data16, "LIST" + le32(4096) + "INFO" }) << "wav"
        << Format::None << true;

    QTest::newRow("AIFF 16-bit") << aiff(16) << "wav" << Format::Wav << true;
    QTest::newRow("AIFF 8-bit") << aiff(8) << "wav" << Format::Wav << true;
    QTest::newRow("AIFF-C 16-bit") << aiff(16, "NONE") << "wav" << Format::Wav << true;
    QTest::newRow("AIFF-C 16-bit little-endian")
        << aiff(16, "sowt") << "wav" << Format::Wav << true;
    QTest::newRow("AIFF-C 8-bit signed") << aiff(8, "sowt") << "wav" << Format::Wav << true;
    QTest::newRow("AIFF-C 8-bit") << aiff(8, "NONE") << "wav" << Format::None << true;
    QTest::newRow("AIFF-C 24-bit A-law") << aiff(24, "alaw") << "wav" << Format::None << true;
    QTest::newRow("AIFF-C without its version")
        << aiff(16, "NONE", false) << "wav" << Format::None << true;
    QTest::newRow("AIFF claiming no frames")
        << aiff(16, {}, true, 0) << "wav" << Format::None << true;

    QTest::newRow("FLAC 16-bit") << flac() << "flac" << Format::Flac << true;
    QTest::newRow("FLAC 24-bit") << flac({}, 24) << "flac" << Format::Flac << true;
    QTest::newRow("FLAC 20-bit") << flac({}, 20) << "flac" << Format::Flac << true;
    QTest::newRow("FLAC 8-bit") << flac({}, 8) << "flac" << Format::None << true;
    QTest::newRow("FLAC with comments, padding and a seek table") << flac(
        { { 4, comments({ "TITLE=Bell", "ARTIST=Vesperon" }) }, { 1, QByteArray(64, 0) },
            { 3, QByteArray(18, 0) } }) << "flac" << Format::Flac << true;
    QTest::newRow("FLAC with an empty vendor")
        << flac({ { 4, comments({ "TITLE=Bell" }, "") } }) << "flac" << Format::Flac << true;
    QTest::newRow("FLAC with an empty comment")
        << flac({ { 4, comments({ "TITLE=Bell", "" }) } }) << "flac" << Format::None << false;
    QTest::newRow("FLAC comment past its block")
        << flac({ { 4, comments({ "TITLE=Bell" }).chopped(3) } }) << "flac" << Format::None
        << false;
    QTest::newRow("FLAC vendor past its block")
        << flac({ { 4, le32(4000) + "Vesperon" + le32(0) } }) << "flac" << Format::None << true;
    QTest::newRow("FLAC claiming more comments than fit")
        << flac({ { 4, le32(0) + le32(0x40000000) } }) << "flac" << Format::None << true;
    QTest::newRow("FLAC block past the end") << flac({}, 16, false) + "\x81\xFF\xFF\xFF"
                                             << "flac" << Format::None << true;
    QTest::newRow("FLAC without a last block")
        << QByteArray(flac({}, 16, false)).replace(4, 1, "\x00", 1) << "flac" << Format::None
        << true;
    QTest::newRow("FLAC with a second STREAMINFO")
        << flac({ { 0, streamInfo(16) } }) << "flac" << Format::None << false;
    QTest::newRow("FLAC without frames") << flac({}, 16, false) << "flac" << Format::None << true;
    QTest::newRow("FLAC behind an ID3 tag")
        << QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) + QByteArray(10, '\0') + flac()
        << "flac" << Format::Flac << true;
    QTest::newRow("FLAC in Ogg") << oggPage("\x7F"
                                            "FLAC\x01\x00\x00\x01"
        + flac({}, 16, false).mid(0, 42))
                                 << "flac" << Format::None << true;
}

void TestSoundProbe::probeAgreesWithTheDecoder()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(sound::Format, format);
    QFETCH(bool, compared);
    compareWithTheDecoder(bytes, kind, format, compared);
}

void TestSoundProbe::filesMadeBySox_data()
{
    using sound::Format;
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<Format>("format");
    QTest::newRow("WAV") << "wav" << QStringList() << Format::Wav;
    QTest::newRow("WAV 24-bit") << "wav" << QStringList { "-b", "24" } << Format::Wav;
    QTest::newRow("WAV 64-bit float")
        << "wav" << QStringList { "-e", "floating-point", "-b", "64" } << Format::Wav;
    QTest::newRow("WAV A-law") << "wav" << QStringList { "-e", "a-law" } << Format::Wav;
    QTest::newRow("WAV MS-ADPCM") << "wav" << QStringList { "-e", "ms-adpcm" } << Format::None;
    QTest::newRow("WAV IMA-ADPCM") << "wav" << QStringList { "-e", "ima-adpcm" } << Format::None;
    QTest::newRow("WAV GSM") << "wav" << QStringList { "-e", "gsm-full-rate" } << Format::None;
    QTest::newRow("AIFF") << "aiff" << QStringList() << Format::Wav;
    QTest::newRow("AIFF-C") << "aifc" << QStringList() << Format::Wav;
    QTest::newRow("AIFF-C 32-bit float")
        << "aifc" << QStringList { "-e", "floating-point", "-b", "32" } << Format::Wav;
    QTest::newRow("AIFF-C 8-bit") << "aifc" << QStringList { "-b", "8" } << Format::None;
    QTest::newRow("Ogg Vorbis") << "ogg" << QStringList() << Format::Ogg;
    QTest::newRow("FLAC") << "flac" << QStringList() << Format::Flac;
    QTest::newRow("FLAC 8-bit") << "flac" << QStringList { "-b", "8" } << Format::None;
    QTest::newRow("MP3") << "mp3" << QStringList() << Format::Mp3;
}

void TestSoundProbe::filesMadeBySox()
{
    QFETCH(QString, suffix);
    QFETCH(QStringList, options);
    QFETCH(sound::Format, format);
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        QSKIP("sox is needed to make the files");
    const QString path = dir.filePath(QStringLiteral("made.") + suffix);
    QFile::remove(path);
    QProcess sox;
    const bool telephone = options.contains("a-law") || options.contains("gsm-full-rate");
    sox.start(QStringLiteral("sox"),
        QStringList { "-n", "-r", telephone ? "8000" : "22050", "-c", "1" } + options
            + QStringList { path, "synth", "0.5", "sine", "440", "vol", "0.5" });
    QVERIFY(sox.waitForFinished(20000));
    QCOMPARE(sox.exitCode(), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString kind = suffix.startsWith("ai") ? QStringLiteral("wav") : suffix;
    QCOMPARE(probe(bytes), format);
    QCOMPARE(decode(path, kind), format == sound::Format::None ? Decoded::Refuses : Decoded::Plays);
}

void TestSoundProbe::theFileFromTheCrashIsRefused()
{
    const QByteArray bytes = emptyCommentFlac();
    QCOMPARE(bytes.size(), 59);
    QCOMPARE(probe(bytes), sound::Format::None);
    // The same comment in a file that would otherwise play: the comment alone is the reason.
    QCOMPARE(probe(flac({ { 4, le32(0) + le32(1) + le32(0) } })), sound::Format::None);
    QCOMPARE(probe(flac({ { 4, le32(0) + le32(1) + le32(1) + "x" } })), sound::Format::Flac);
}

// A source that counts what is read from it and claims a size it does not hold.
class CountingSource final : public sound::Source {
public:
    explicit CountingSource(const QByteArray& bytes)
        : bytes(bytes)
    {
    }
    int64_t size() const override { return bytes.size(); }
    int64_t readAt(int64_t offset, void* buffer, int64_t size) override
    {
        if (offset < 0 || size < 0)
            return -1;
        const int64_t count = std::max<int64_t>(0, std::min<int64_t>(size, bytes.size() - offset));
        std::memcpy(buffer, bytes.constData() + offset, size_t(count));
        read += count;
        return count;
    }
    QByteArray bytes;
    int64_t read = 0;
};

void TestSoundProbe::readsNoMoreThanTheFileHolds()
{
    // A comment block of many comments is walked through a small buffer, each byte once.
    QList<QByteArray> many;
    for (int i = 0; i < 20000; ++i)
        many << "TAG=" + QByteArray::number(i);
    CountingSource tagged(flac({ { 4, comments(many) } }));
    QCOMPARE(sound::recognise(tagged), sound::Format::Flac);
    QVERIFY2(tagged.read < tagged.size() + 8192, qPrintable(QString::number(tagged.read)));

    // Lengths that claim gigabytes cost nothing.
    CountingSource claims(wav(
        { fmt(1, 1, 22050, 16), "LIST" + le32(0xFFFFFFF0) + "INFO", "data" + le32(0xFFFFFFF0) }));
    QCOMPARE(sound::recognise(claims), sound::Format::None);
    QVERIFY(claims.read < 4096);
}

QTEST_GUILESS_MAIN(TestSoundProbe)
#include "tst_soundprobe.moc"
