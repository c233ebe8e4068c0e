// The real sound library, measured: what reaches SDL's file output when the binding plays, loops,
// turns down and stops the embedded sounds, and that no device stays open while nothing plays.
#include "app/resources.h"
#include "audio/audioengine.h"
#include "tests/support/soundfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QResource>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRate = 44100; // frames per second of the library's output, two channels of s16
constexpr int kBuffer = 16384; // frames the library mixes at a time

struct Output {
    QVector<qint16> left; // one channel is enough: the clips are mono, played on both
    double seconds(int frames) const { return double(frames) / kRate; }
};

Output readOutput()
{
    Output out;
    QFile file(qEnvironmentVariable("SDL_DISKAUDIOFILE"));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QByteArray bytes = file.readAll();
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    const int frames = int(bytes.size() / 4);
    out.left.resize(frames);
    for (int i = 0; i < frames; ++i)
        out.left[i] = samples[2 * i];
    return out;
}

qint64 outputSize()
{
    return QFileInfo(qEnvironmentVariable("SDL_DISKAUDIOFILE")).size();
}

// First and one-past-last frame that is not silence; -1, -1 when all is silence.
QPair<int, int> soundSpan(const Output& out, int threshold = 64)
{
    int first = -1, last = -1;
    for (int i = 0; i < out.left.size(); ++i) {
        if (std::abs(out.left[i]) > threshold) {
            if (first < 0)
                first = i;
            last = i + 1;
        }
    }
    return { first, last };
}

double rms(const Output& out, int from, int to)
{
    double sum = 0;
    to = std::min(to, int(out.left.size()));
    for (int i = from; i < to; ++i)
        sum += double(out.left[i]) * out.left[i];
    return to > from ? std::sqrt(sum / (to - from)) : 0;
}

// The lag in [minFrames, maxFrames] at which the signal best repeats itself, by normalised
// correlation over `length` frames from `from`; the correlation found goes to `score`.
int repeatLag(const Output& out, int from, int length, int minFrames, int maxFrames, double* score)
{
    int best = -1;
    *score = -1;
    for (int lag = minFrames; lag <= maxFrames; ++lag) {
        if (from + lag + length > out.left.size())
            break;
        double xy = 0, xx = 0, yy = 0;
        for (int i = 0; i < length; i += 2) {
            const double x = out.left[from + i], y = out.left[from + lag + i];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        const double c = (xx > 0 && yy > 0) ? xy / std::sqrt(xx * yy) : 0;
        if (c > *score) {
            *score = c;
            best = lag;
        }
    }
    return best;
}

// Threads SDL runs while its audio device is open ("SDLAudioP1" and the like). A thread that
// has been joined may still be listed for a moment, so a count of none is waited for.
// Waits until the output holds `seconds` of sound since the device opened; the output is
// written at the pace it would be heard, later on a loaded machine.
bool outputReaches(double seconds)
{
    const qint64 bytes = qint64(seconds * kRate) * 2 * qint64(sizeof(qint16));
    QElapsedTimer waited;
    waited.start();
    while (outputSize() < bytes && waited.elapsed() < 10000 + qint64(seconds * 1000))
        QTest::qWait(20);
    return outputSize() >= bytes;
}

// Fails as soon as the output grows; a closed device adds nothing, however long one watches.
bool outputStaysAt(qint64 size)
{
    for (int i = 0; i < 15; ++i) {
        if (outputSize() != size)
            return false;
        QTest::qWait(20);
    }
    return outputSize() == size;
}

int audioThreads()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("SDLAudio"))
            ++count;
    }
    return count;
}

// Whether a library whose file name starts with `name` is mapped into this process.
bool mapped(const QByteArray& name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.mid(line.lastIndexOf('/') + 1).startsWith(name))
            return true;
    return false;
}

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

struct Clip {
    QByteArray data;
};

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A RIFF WAVE header for 16-bit stereo at 44.1 kHz whose data chunk claims `dataBytes`.
QByteArray wavHeader(quint32 dataBytes, quint16 formatTag = 1)
{
    QByteArray h;
    auto u32 = [&h](quint32 v) {
        for (int i = 0; i < 4; ++i)
            h.append(char(v >> (8 * i)));
    };
    auto u16 = [&h](quint16 v) {
        h.append(char(v));
        h.append(char(v >> 8));
    };
    h += "RIFF";
    u32(dataBytes + 36);
    h += "WAVEfmt ";
    u32(16);
    u16(formatTag);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    h += "data";
    u32(dataBytes);
    return h;
}

// A loud square wave of 16-bit stereo frames.
QByteArray squareFrames(int frames)
{
    QByteArray data(frames * 4, Qt::Uninitialized);
    auto* samples = reinterpret_cast<qint16*>(data.data());
    for (int i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] = (i / 50) % 2 ? 12000 : -12000;
    return data;
}

Clip clip(const char* resource)
{
    const QResource r(QString::fromLatin1(resource));
    return { r.uncompressedData() };
}

} // namespace

class TestSoundOutput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void initialisingOpensNoDevice();
    void theDecodersComeWithTheFirstSound();
    void alarmPlayedOnceIsAThirdOfASecondThenTheDeviceCloses();
    void loopedAlarmRepeatsThreeTimesASecondUntilStop();
    void volumeScalesTheLevel();
    void volumeChangeReachesTheSoundPlaying();
    void textFileNamedMp3IsRefusedAndChangesNothing();
    void fileWithNonAsciiNamePlays();
    void repeatedSoundsLeaveNothingBehind();
    void eachKindStreams_data();
    void eachKindStreams();
    void keepsItsPitchAtEveryRateAndLength_data();
    void keepsItsPitchAtEveryRateAndLength();
    void refusedAtOnce_data();
    void refusedAtOnce();
    void wavClaimingMoreThanItHoldsPlaysWhatItHolds();
    void withoutADeviceFilesAreStillProbed();
    void aStartIsToldOnceItIsKnown_data();
    void aStartIsToldOnceItIsKnown();
    void aSecondSoundTakesTheOtherChannelAndEndsTheFirst();

private:
    void bindReal();

    std::unique_ptr<AudioEngine> engine;
    QTemporaryDir dir;
    Clip alarm;
    Clip warning;
};

void TestSoundOutput::initTestCase()
{
    initResources();
    alarm = clip(":/Vesperon/sounds/alarm_clock.mp3");
    warning = clip(":/Vesperon/sounds/warning.mp3");
    QVERIFY(!alarm.data.isEmpty());
    QVERIFY(!warning.data.isEmpty());
    QCOMPARE(qgetenv("SDL_AUDIODRIVER"), QByteArray("disk"));
}

void TestSoundOutput::init()
{
    engine = std::make_unique<AudioEngine>();
    QCOMPARE(
        engine->bind({ testsupport::soundLibraryBuildFile(testsupport::SoundLibraryKind::Real) }),
        AudioEngine::Binding::Bound);
}

void TestSoundOutput::cleanup()
{
    engine.reset();
    // A joined thread may still be listed for a moment after it ended.
    QTRY_COMPARE(audioThreads(), 0);
}

void TestSoundOutput::initialisingOpensNoDevice()
{
    // Initialising tried the device and let it go again.
    QVERIFY(QFileInfo::exists(qEnvironmentVariable("SDL_DISKAUDIOFILE")));
    QTRY_COMPARE(audioThreads(), 0);
    QVERIFY(!engine->isPlaying());
    QCOMPARE(engine->currentChannel(), -1);
}

void TestSoundOutput::theDecodersComeWithTheFirstSound()
{
    // The start's check needs SDL alone: the mixer and its decoders come with the first sound
    // (nothing before this test plays one).
    QVERIFY(mapped("libSDL2-2.0"));
    QVERIFY(!mapped("libSDL2_mixer"));
    QVERIFY(!mapped("libfluidsynth"));
    QVERIFY(engine->playData(alarm.data.constData(), int(alarm.data.size()), false));
    QTRY_COMPARE_WITH_TIMEOUT(engine->startState(), AudioEngine::Start::Sounding, 5000);
    QVERIFY(mapped("libSDL2_mixer"));
}

void TestSoundOutput::alarmPlayedOnceIsAThirdOfASecondThenTheDeviceCloses()
{
    QVERIFY(engine->playData(alarm.data.constData(), int(alarm.data.size()), false));
    QVERIFY(engine->isPlaying());
    // SDL's mixing thread names itself once it runs.
    QTRY_COMPARE(audioThreads(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!engine->isPlaying(), 3000);
    // Once the sound is over, nothing is mixed any more: the device is closed.
    QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, 3000);
    QVERIFY(outputStaysAt(outputSize()));

    const Output out = readOutput();
    const auto [first, last] = soundSpan(out);
    QVERIFY(first >= 0);
    const double length = out.seconds(last - first);
    QVERIFY2(length > 0.28 && length < 0.40, qPrintable(QString::number(length)));
    // The device closed within a buffer or two of the end.
    QVERIFY2(out.left.size() - last < 2 * kBuffer,
        qPrintable(QString::number(out.left.size() - last)));
    QVERIFY(rms(out, first, last) > 500);
}

void TestSoundOutput::loopedAlarmRepeatsThreeTimesASecondUntilStop()
{
    QVERIFY(engine->playData(alarm.data.constData(), int(alarm.data.size()), true));
    QTRY_COMPARE(audioThreads(), 1);
    QVERIFY(outputReaches(1.5));
    QVERIFY(engine->isPlaying());
    engine->stop();
    // Stopped at once for the caller; the device closes behind it.
    QVERIFY(!engine->isPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, 3000);
    QVERIFY(outputStaysAt(outputSize()));

    const Output out = readOutput();
    const auto [first, last] = soundSpan(out);
    QVERIFY(first >= 0);
    // It played until stop, far beyond one clip, without a gap.
    const double length = out.seconds(last - first);
    QVERIFY2(length > 1.2, qPrintable(QString::number(length)));
    for (int from = first; from + kRate / 10 < last; from += kRate / 10)
        QVERIFY2(rms(out, from, from + kRate / 10) > 200, qPrintable(QString::number(from)));
    // And what it played is one clip over and over.
    double score = 0;
    const int lag = repeatLag(out, first, kRate / 5, kRate / 4, kRate * 45 / 100, &score);
    QVERIFY2(score > 0.98, qPrintable(QString::number(score)));
    const double perSecond = double(kRate) / lag;
    QVERIFY2(perSecond > 2.5 && perSecond < 3.6, qPrintable(QString::number(perSecond)));
}

void TestSoundOutput::volumeScalesTheLevel()
{
    QList<double> levels;
    for (int volume : { 255, 64 }) {
        engine->setVolume(volume);
        QVERIFY(engine->playData(alarm.data.constData(), int(alarm.data.size()), false));
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isPlaying(), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, 3000);
        const Output out = readOutput();
        const auto [first, last] = soundSpan(out, 16);
        QVERIFY(first >= 0);
        levels << rms(out, first, last);
    }
    const double factor = levels[0] / levels[1];
    QVERIFY2(std::abs(factor - 4.0) < 0.2, qPrintable(QString::number(factor)));
}

void TestSoundOutput::volumeChangeReachesTheSoundPlaying()
{
    engine->setVolume(255);
    QVERIFY(engine->playData(warning.data.constData(), int(warning.data.size()), true));
    QTRY_COMPARE(audioThreads(), 1);
    QVERIFY(outputReaches(1.5));
    const int changedAt = int(outputSize() / 4);
    engine->setVolume(64);
    QVERIFY(outputReaches(double(changedAt) / kRate + 2.5));
    engine->stop();
    QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, 3000);

    const Output out = readOutput();
    const auto [first, last] = soundSpan(out, 16);
    QVERIFY(first >= 0 && first < changedAt);
    // The loudest sample on either side, away from the moment of the change: each side holds
    // several repetitions of the clip, whatever part of one the buffers cut.
    auto peak = [&out](int from, int to) {
        int loudest = 0;
        for (int i = from; i < to; ++i)
            loudest = std::max(loudest, std::abs(int(out.left[i])));
        return double(loudest);
    };
    const double before = peak(first, changedAt - kRate / 10);
    // A change is heard a mixing buffer (0.37 s) or two late: what was mixed before it is
    // still on its way out.
    const double after = peak(changedAt + kRate, last);
    QVERIFY(after > 0);
    const double factor = before / after;
    QVERIFY2(std::abs(factor - 4.0) < 0.4, qPrintable(QString::number(factor)));
}

void TestSoundOutput::textFileNamedMp3IsRefusedAndChangesNothing()
{
    const QString text = dir.filePath(QStringLiteral("notes.mp3"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("This is a shopping list, not a sound.\nMilk\nBread\n");
    file.close();

    QVERIFY(engine->playData(alarm.data.constData(), int(alarm.data.size()), true));
    // The device is opened behind the call.
    QTRY_COMPARE(audioThreads(), 1);
    const int channel = engine->currentChannel();
    QVERIFY(!engine->probeFile(QFile::encodeName(text).constData()));
    QVERIFY(!engine->playFile(QFile::encodeName(text).constData(), false));
    QCOMPARE(engine->currentChannel(), channel);
    QVERIFY(engine->isPlaying());
    engine->stop();
    QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, 3000);

    // Nor does a probe open a device when nothing else plays.
    QVERIFY(!engine->probeFile(QFile::encodeName(text).constData()));
    QTRY_COMPARE(audioThreads(), 0);
}

void TestSoundOutput::fileWithNonAsciiNamePlays()
{
    for (const QString& name :
        { QStringLiteral("Wecker-Müller.mp3"), QStringLiteral("ξυπνητήρι.mp3") }) {
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(alarm.data);
        file.close();

        QVERIFY2(engine->probeFile(audio::soundFileName(path).constData()), qPrintable(name));
        // A probe reads the file's header and needs no device.
        QTRY_COMPARE(audioThreads(), 0);
        QVERIFY(engine->playFile(audio::soundFileName(path).constData(), false));
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isPlaying(), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, 3000);
        const Output out = readOutput();
        const auto [first, last] = soundSpan(out);
        QVERIFY(first >= 0);
        QVERIFY(out.seconds(last - first) > 0.28);
        // The Latin-1 form names another file, or none.
        QVERIFY(!engine->probeFile(path.toLatin1().constData()));
    }
}

void TestSoundOutput::repeatedSoundsLeaveNothingBehind()
{
    const QString path = dir.filePath(QStringLiteral("alarm.mp3"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(alarm.data);
    file.close();
    const QByteArray name = QFile::encodeName(path);

    // Warm up, so that the decoders and the device have been loaded once.
    QVERIFY(engine->playData(warning.data.constData(), int(warning.data.size()), true));
    QVERIFY(engine->probeFile(name.constData()));
    engine->stop();
    const qint64 before = residentKiB();
    // Each decoded clip is some 60 KiB: kept, these 300 would be 18 MiB.
    for (int i = 0; i < 100; ++i) {
        QVERIFY(engine->probeFile(name.constData()));
        QVERIFY(engine->playData(warning.data.constData(), int(warning.data.size()), true));
        engine->stop();
        QVERIFY(engine->playData(alarm.data.constData(), int(alarm.data.size()), false));
        engine->stop();
    }
    const qint64 grown = residentKiB() - before;
    QVERIFY2(grown < 6 * 1024, qPrintable(QString::number(grown)));
    QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, 3000);
}

void TestSoundOutput::eachKindStreams_data()
{
    QTest::addColumn<QString>("suffix");
    for (const char* suffix : { "wav", "ogg", "flac", "mp3" })
        QTest::newRow(suffix) << QString::fromLatin1(suffix);
}

void TestSoundOutput::eachKindStreams()
{
    QFETCH(QString, suffix);
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        QSKIP("sox is needed to make the files");
    const QString path = dir.filePath(QStringLiteral("tone.") + suffix);
    QProcess sox;
    sox.start(QStringLiteral("sox"),
        { "-n", "-r", "44100", "-c", "2", path, "synth", "0.5", "sine", "440", "vol", "0.5" });
    QVERIFY(sox.waitForFinished(20000));
    QCOMPARE(sox.exitCode(), 0);

    const QByteArray name = QFile::encodeName(path);
    QVERIFY(engine->probeFile(name.constData()));
    QVERIFY(engine->playFile(name.constData(), false));
    QTRY_VERIFY_WITH_TIMEOUT(!engine->isPlaying(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, 3000);
    const Output out = readOutput();
    const auto [first, last] = soundSpan(out);
    QVERIFY(first >= 0);
    const double length = out.seconds(last - first);
    QVERIFY2(length > 0.45 && length < 0.6, qPrintable(QString::number(length)));
    QVERIFY(rms(out, first, last) > 3000);
}

// Sign changes per second of the output's left channel over [from, to).
double crossingsPerSecond(const Output& out, int from, int to)
{
    int crossings = 0;
    for (int i = from + 1; i < to; ++i)
        crossings += (out.left[i - 1] < 0) != (out.left[i] < 0);
    return crossings * double(kRate) / (to - from);
}

void TestSoundOutput::keepsItsPitchAtEveryRateAndLength_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("loop");
    // A short clip is decoded once and converted to the output's rate, a long one streams; at a
    // rate other than the output's, each must come out at its own pitch, a looped clip on every
    // pass.
    QTest::newRow("short, 22.05 kHz, looped") << "short.wav" << 22050 << 0.3 << true;
    QTest::newRow("short, 48 kHz") << "short48.ogg" << 48000 << 0.5 << false;
    QTest::newRow("long, 22.05 kHz") << "long.ogg" << 22050 << 30.0 << false;
}

void TestSoundOutput::keepsItsPitchAtEveryRateAndLength()
{
    QFETCH(QString, name);
    QFETCH(int, rate);
    QFETCH(double, seconds);
    QFETCH(bool, loop);
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        QSKIP("sox is needed to make the files");
    const QString path = dir.filePath(name);
    QCOMPARE(QProcess::execute(QStringLiteral("sox"),
                 { "-n", "-r", QString::number(rate), "-c", "1", path, "synth",
                     QString::number(seconds), "sine", "440", "vol", "0.5" }),
        0);
    const QByteArray file = QFile::encodeName(path);
    QVERIFY(engine->playFile(file.constData(), loop));
    if (seconds > 1 || loop) {
        QTRY_COMPARE_WITH_TIMEOUT(engine->startState(), AudioEngine::Start::Sounding, 5000);
        // Past a loop's end a few times, or well into a long file.
        QTRY_VERIFY_WITH_TIMEOUT(outputSize() >= 4LL * kRate * 3 / 2, 5000);
        QVERIFY(engine->isPlaying());
        engine->stop();
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isPlaying(), 3000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, 3000);
    const Output out = readOutput();
    const auto [first, last] = soundSpan(out);
    QVERIFY(first >= 0);
    const double length = out.seconds(last - first);
    if (seconds > 1 || loop)
        QVERIFY2(length > 1.0, qPrintable(QString::number(length)));
    else
        QVERIFY2(
            length > seconds - 0.05 && length < seconds + 0.1, qPrintable(QString::number(length)));
    // 440 Hz crosses zero 880 times a second, in every tenth of a second that sounds.
    for (int from = first; from + kRate / 10 <= last - kRate / 50; from += kRate / 10) {
        const double crossings = crossingsPerSecond(out, from, from + kRate / 10);
        QVERIFY2(crossings > 850 && crossings < 910,
            qPrintable(QString("%1 at frame %2").arg(crossings).arg(from)));
    }
}

void TestSoundOutput::refusedAtOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "<fifo>", "<folder>" for those kinds of file
    // clang-format off
    QTest::newRow("FIFO named .mp3") << "stream.mp3" << QByteArray("<fifo>");
    QTest::newRow("folder named .wav") << "album.wav" << QByteArray("<folder>");
    QTest::newRow("empty file") << "empty.mp3" << QByteArray();
    QTest::newRow("text named .ogg") << "notes.ogg" << QByteArray("OggS? no, a shopping list\n");
    QTest::newRow("tag claiming 200 MB in 1 KB")
        << "tagged.mp3" << (QByteArray("ID3\x04\x00\x00\x60\x00\x00\x00", 10) + QByteArray(1014, 'x'));
    QTest::newRow("WAV without data") << "nodata.wav" << wavHeader(0).left(36);
    QTest::newRow("WAV of an unknown coding") << "coded.wav" << wavHeader(64, 0x55) + QByteArray(64, 1);
    // clang-format on
}

void TestSoundOutput::refusedAtOnce()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = dir.filePath(name);
    if (content == "<fifo>") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (content == "<folder>") {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else {
        writeFile(path, content);
    }
    QVERIFY(!engine->probeFile(QFile::encodeName(path).constData()));
    QVERIFY(!engine->playFile(QFile::encodeName(path).constData(), false));
    QVERIFY(!engine->isPlaying());
    QTRY_COMPARE(audioThreads(), 0);
    if (content == "<fifo>") {
        // Nobody is left reading it: a writer finds no reader.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        QCOMPARE(fd, -1);
        QCOMPARE(errno, ENXIO);
    }
}

void TestSoundOutput::wavClaimingMoreThanItHoldsPlaysWhatItHolds()
{
    // 1 KiB on disk whose header claims 4 GiB: streamed, nothing is set aside for the claim.
    const QByteArray frames = squareFrames((1024 - 44) / 4);
    const QString path = writeFile(dir.filePath(QStringLiteral("huge.wav")),
        wavHeader(0xFFFFFFF0u) + frames);
    QCOMPARE(QFileInfo(path).size(), 1024);
    const QByteArray name = QFile::encodeName(path);
    const qint64 before = residentKiB();
    QVERIFY(engine->probeFile(name.constData()));
    QVERIFY(engine->playFile(name.constData(), false));
    QTRY_VERIFY_WITH_TIMEOUT(!engine->isPlaying(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, 3000);
    QVERIFY2(residentKiB() - before < 8 * 1024, qPrintable(QString::number(residentKiB() - before)));
    const Output out = readOutput();
    const auto [first, last] = soundSpan(out);
    QVERIFY(first >= 0);
    QVERIFY2(last - first <= frames.size() / 4 + 64, qPrintable(QString::number(last - first)));
}

void TestSoundOutput::withoutADeviceFilesAreStillProbed()
{
    const QString path = writeFile(dir.filePath(QStringLiteral("bell.mp3")), alarm.data);
    const QByteArray name = QFile::encodeName(path);
    engine.reset();
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "no-such-output");
    engine = std::make_unique<AudioEngine>();
    const AudioEngine::Binding binding = engine->bind(
        { testsupport::soundLibraryBuildFile(testsupport::SoundLibraryKind::Real) });
    // Choosing the file needs no device; playing it does.
    const bool probed = engine->probeFile(name.constData());
    const bool missingProbed = engine->probeFile(QByteArray(name + ".gone").constData());
    engine->playFile(name.constData(), false);
    QTRY_VERIFY_WITH_TIMEOUT(!engine->isPlaying(), 5000);
    qputenv("SDL_AUDIODRIVER", driver);
    QCOMPARE(binding, AudioEngine::Binding::InitFailed);
    QVERIFY(probed);
    QVERIFY(!missingProbed);
}

void TestSoundOutput::aStartIsToldOnceItIsKnown_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("error"); // audio::soundError…, None for a sound that starts
    QTest::newRow("a sound") << "alarm" << audio::soundErrorNone;
    QTest::newRow("no output") << "no output" << audio::soundErrorOutput;
    // Its first page is all the probe reads; the decoder finds no stream behind it.
    QTest::newRow("a file the decoder refuses") << "broken ogg" << audio::soundErrorFormat;
}

void TestSoundOutput::aStartIsToldOnceItIsKnown()
{
    QFETCH(QString, what);
    QFETCH(int, error);
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    if (what == "no output") {
        engine.reset();
        qputenv("SDL_AUDIODRIVER", "no-such-output");
        engine = std::make_unique<AudioEngine>();
        engine->bind({ testsupport::soundLibraryBuildFile(testsupport::SoundLibraryKind::Real) });
    }
    bool asked = false;
    if (what == "broken ogg") {
        if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
            QSKIP("sox is needed to make the file");
        const QString path = dir.filePath(QStringLiteral("broken.ogg"));
        QVERIFY(QProcess::execute(QStringLiteral("sox"),
                    { "-n", "-r", "22050", "-c", "1", path, "synth", "0.5", "sine", "440" })
            == 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const int firstPage = 27 + quint8(bytes[26]) + quint8(bytes[27]);
        bytes.replace(firstPage, bytes.size() - firstPage, QByteArray(bytes.size() - firstPage, 0));
        file.seek(0);
        file.write(bytes);
        file.close();
        QVERIFY(engine->probeFile(QFile::encodeName(path).constData()));
        asked = engine->playFile(QFile::encodeName(path).constData(), false);
    } else {
        asked = engine->playData(alarm.data.constData(), int(alarm.data.size()), true);
    }
    // Asked for, it starts behind the call.
    QVERIFY(asked);
    const AudioEngine::Start expected = error == audio::soundErrorNone
        ? AudioEngine::Start::Sounding
        : AudioEngine::Start::Failed;
    QTRY_COMPARE_WITH_TIMEOUT(engine->startState(), expected, 5000);
    QCOMPARE(engine->lastError(), error);
    if (expected == AudioEngine::Start::Sounding) {
        QVERIFY(engine->isPlaying());
        engine->stop();
        // A sound stopped is none to ask after.
        QCOMPARE(engine->startState(), AudioEngine::Start::Unknown);
    } else {
        QVERIFY(!engine->isPlaying());
    }
    qputenv("SDL_AUDIODRIVER", driver);
}

void TestSoundOutput::aSecondSoundTakesTheOtherChannelAndEndsTheFirst()
{
    QVERIFY(engine->playData(warning.data.constData(), int(warning.data.size()), true));
    const int first = engine->currentChannel();
    QCOMPARE(first, 0);
    QVERIFY(engine->playData(alarm.data.constData(), int(alarm.data.size()), true));
    QCOMPARE(engine->currentChannel(), 1);
    // One voice: the warning ended when the alarm took over.
    QCOMPARE(engine->boundLibrary()->isPlaying(first), 0);
    QVERIFY(engine->isPlaying());
    engine->stop();
    QVERIFY(!engine->isPlaying());
    // The first channel is free again.
    QVERIFY(engine->playData(warning.data.constData(), int(warning.data.size()), false));
    QCOMPARE(engine->currentChannel(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!engine->isPlaying(), 3000);
}

QTEST_GUILESS_MAIN(TestSoundOutput)
#include "tst_soundoutput.moc"
