// The pictures, sounds and catalogues compiled into the program library: reachable before any
// application object exists (the start-up code reads settings, catalogues and the splash that
// early), pictures at the sizes the layouts are built around, sounds in the one format the
// player takes straight out of the resource data.
#include "app/resources.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QtTest>

#include <iterator>
#include <optional>

namespace {

struct Picture {
    const char* path;
    int width;
    int height;
};

const Picture kPictures[] = {
    { ":/Vesperon/images/splashscreen.png", 440, 220 },
    { ":/Vesperon/images/window_icon.png", 48, 48 },
    { ":/Vesperon/images/titlebar-220x32.png", 220, 32 },
    { ":/Vesperon/images/pin_up-35x28.png", 35, 28 },
    { ":/Vesperon/images/pin_down-35x28.png", 35, 28 },
    { ":/Vesperon/images/minimize_box-35x28.png", 35, 28 },
    { ":/Vesperon/images/close_box-35x28.png", 35, 28 },
    { ":/Vesperon/images/options-24x24.png", 24, 24 },
    { ":/Vesperon/images/key-32x32.png", 32, 32 },
    { ":/Vesperon/images/lock-24x24.png", 24, 24 },
    { ":/Vesperon/images/info-24x24.png", 24, 24 },
    { ":/Vesperon/images/start-32x32.png", 32, 32 },
    { ":/Vesperon/images/pause-24x24.png", 32, 32 }, // the layouts go by the size, not the name
    { ":/Vesperon/images/stop-32x32.png", 32, 32 },
    { ":/Vesperon/images/directory.png", 24, 24 },
    { ":/Vesperon/images/close-16x16.png", 16, 16 },
    { ":/Vesperon/images/update-24x24.png", 29, 24 }, // likewise
    { ":/Vesperon/images/flag_en.png", 50, 50 },
    { ":/Vesperon/images/flag_de.png", 50, 50 },
    { ":/Vesperon/images/flag_fr.png", 50, 50 },
    { ":/Vesperon/images/greece_flag.png", 40, 40 },
};

// Channel-mode field of an MPEG audio frame header.
enum ChannelMode { Stereo = 0, JointStereo = 1, DualChannel = 2, Mono = 3 };

struct Sound {
    const char* path;
    ChannelMode mode;
};

const Sound kSounds[] = {
    { ":/Vesperon/sounds/alarm_clock.mp3", Mono },
    { ":/Vesperon/sounds/warning.mp3", JointStereo },
};

const char* const kCatalogues[] = {
    ":/Vesperon/vesperon_en.qm",
    ":/Vesperon/vesperon_de.qm",
    ":/Vesperon/vesperon_fr.qm",
    ":/Vesperon/vesperon_el.qm",
    ":/Vesperon/qtbase_el.qm",
    ":/Vesperon/qtfixes_en.qm",
    ":/Vesperon/qtfixes_de.qm",
    ":/Vesperon/qtfixes_fr.qm",
};

struct EarlyOpen {
    bool applicationExisted = false;
    QList<QPair<QString, bool>> opened; // path, whether QFile::open() succeeded
};

EarlyOpen openEverything()
{
    EarlyOpen result;
    result.applicationExisted = QCoreApplication::instance() != nullptr;
    initResources();
    const auto tryOpen = [&result](const char* path) {
        QFile file(QString::fromLatin1(path));
        result.opened.append({ file.fileName(), file.open(QIODevice::ReadOnly) });
    };
    for (const Picture& picture : kPictures)
        tryOpen(picture.path);
    for (const Sound& sound : kSounds)
        tryOpen(sound.path);
    for (const char* catalogue : kCatalogues)
        tryOpen(catalogue);
    return result;
}

// Dynamic initialisation of a global: this runs before main() and so before QTEST_MAIN creates
// the application, the same position the program's own pre-start code is in.
const EarlyOpen gEarlyOpen = openEverything();

struct FrameHeader {
    int versionBits; // 0b11 MPEG-1, 0b10 MPEG-2, 0b00 MPEG-2.5
    int layerBits; // 0b01 layer III
    int kbps;
    int sampleRate;
    int channelMode;
    int length; // bytes, header included
};

// Decodes the layer III frame header at data[pos], if there is one.
std::optional<FrameHeader> frameHeaderAt(const QByteArray& data, qsizetype pos)
{
    if (pos + 4 > data.size())
        return std::nullopt;
    const auto byte = [&](qsizetype i) { return quint32(uchar(data[pos + i])); };
    const quint32 h = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    if ((h >> 21) != 0x7ff)
        return std::nullopt;
    FrameHeader f {};
    f.versionBits = (h >> 19) & 3;
    f.layerBits = (h >> 17) & 3;
    const int bitrateIndex = (h >> 12) & 15;
    const int rateIndex = (h >> 10) & 3;
    const int padding = (h >> 9) & 1;
    f.channelMode = (h >> 6) & 3;
    if (f.versionBits == 0b01 || f.layerBits != 0b01 || bitrateIndex == 0 || bitrateIndex == 15
        || rateIndex == 3)
        return std::nullopt;
    static const int kbpsV1[]
        = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 };
    static const int kbpsV2[] = { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 };
    static const int rateV1[] = { 44100, 48000, 32000 };
    const bool mpeg1 = f.versionBits == 0b11;
    f.kbps = mpeg1 ? kbpsV1[bitrateIndex] : kbpsV2[bitrateIndex];
    f.sampleRate = rateV1[rateIndex] / (mpeg1 ? 1 : f.versionBits == 0b10 ? 2 : 4);
    // A layer III frame carries 1152 samples in MPEG-1 and 576 in the later versions.
    f.length = (mpeg1 ? 144 : 72) * f.kbps * 1000 / f.sampleRate + padding;
    return f;
}

qsizetype id3v2Length(const QByteArray& data)
{
    if (data.size() < 10 || !data.startsWith("ID3"))
        return 0;
    const auto syncsafe = [&](int i) { return qsizetype(uchar(data[i]) & 0x7f); };
    const qsizetype body = syncsafe(6) << 21 | syncsafe(7) << 14 | syncsafe(8) << 7 | syncsafe(9);
    const bool footer = uchar(data[5]) & 0x10;
    return 10 + body + (footer ? 10 : 0);
}

} // namespace

class TestResources : public QObject {
    Q_OBJECT

private slots:
    void everythingOpensBeforeTheApplication();
    void pictureSize_data();
    void pictureSize();
    void splashIsOpaqueWithDarkStatusLine();
    void soundFormat_data();
    void soundFormat();
    void catalogueIsCompiled_data();
    void catalogueIsCompiled();
};

void TestResources::everythingOpensBeforeTheApplication()
{
    QVERIFY2(!gEarlyOpen.applicationExisted, "the early check ran after the application existed");
    QCOMPARE(gEarlyOpen.opened.size(),
        qsizetype(std::size(kPictures) + std::size(kSounds) + std::size(kCatalogues)));
    QStringList failed;
    for (const auto& [path, ok] : gEarlyOpen.opened) {
        if (!ok)
            failed << path;
    }
    QVERIFY2(failed.isEmpty(), qPrintable("could not be opened: " + failed.join(", ")));
}

void TestResources::pictureSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const Picture& picture : kPictures)
        QTest::newRow(picture.path)
            << QString::fromLatin1(picture.path) << QSize(picture.width, picture.height);
}

void TestResources::pictureSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    QVERIFY2(!image.isNull(), "does not decode");
    QCOMPARE(image.size(), size);
}

void TestResources::splashIsOpaqueWithDarkStatusLine()
{
    const QImage splash
        = QImage(":/Vesperon/images/splashscreen.png").convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!splash.isNull());
    for (int y = 0; y < splash.height(); ++y) {
        for (int x = 0; x < splash.width(); ++x) {
            if (qAlpha(splash.pixel(x, y)) != 255)
                QFAIL(qPrintable(QString("see-through pixel at %1,%2").arg(x).arg(y)));
        }
    }
    // The start-up progress is written in white across the bottom left.
    const QRect band(0, splash.height() - 30, splash.width() / 2, 30);
    qint64 sum = 0;
    int brightest = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            const int grey = qGray(splash.pixel(x, y));
            sum += grey;
            brightest = qMax(brightest, grey);
        }
    }
    const qint64 mean = sum / (band.width() * band.height());
    QVERIFY2(mean < 70, qPrintable(QString("status band mean grey %1").arg(mean)));
    QVERIFY2(brightest < 140, qPrintable(QString("status band has grey %1").arg(brightest)));
}

void TestResources::soundFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("channelMode");
    for (const Sound& sound : kSounds)
        QTest::newRow(sound.path) << QString::fromLatin1(sound.path) << int(sound.mode);
}

void TestResources::soundFormat()
{
    QFETCH(QString, path);
    QFETCH(int, channelMode);

    const QResource resource(path);
    QVERIFY(resource.isValid());
    // The player is given the bytes where they lie, so they must not be packed.
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
    const QByteArray data
        = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());

    qsizetype pos = id3v2Length(data);
    qsizetype end = data.size();
    if (end - pos >= 128 && data.mid(end - 128, 3) == "TAG")
        end -= 128; // ID3v1 trailer
    int frames = 0;
    while (pos < end) {
        const std::optional<FrameHeader> frame = frameHeaderAt(data, pos);
        QVERIFY2(frame, qPrintable(QString("no layer III frame at byte %1").arg(pos)));
        QCOMPARE(frame->versionBits, 0b10);
        QCOMPARE(frame->layerBits, 0b01);
        QCOMPARE(frame->kbps, 64);
        QCOMPARE(frame->sampleRate, 22050);
        QCOMPARE(frame->channelMode, channelMode);
        pos += frame->length;
        ++frames;
    }
    QCOMPARE(pos, end); // nothing but whole frames between the tags
    // Short enough to loop as a ring or a beep, long enough to be heard.
    const double seconds = frames * 576.0 / 22050;
    QVERIFY2(seconds > 0.2 && seconds < 0.6, qPrintable(QString("%1 s").arg(seconds)));
}

void TestResources::catalogueIsCompiled_data()
{
    QTest::addColumn<QString>("path");
    for (const char* catalogue : kCatalogues)
        QTest::newRow(catalogue) << QString::fromLatin1(catalogue);
}

void TestResources::catalogueIsCompiled()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // What lrelease writes first; a .ts file embedded by mistake would start with "<?xml".
    static const uchar qmMagic[16] = { 0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95, 0xcd, 0x21,
        0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd };
    QCOMPARE(file.read(16), QByteArray(reinterpret_cast<const char*>(qmMagic), 16));
}

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
