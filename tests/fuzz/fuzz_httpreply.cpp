// The update check's reply reader and record parser over any bytes a server may send: the reader
// ends the same way however the bytes are cut into reads, keeps within its bounds, and the
// records and version rules take whatever body it yields.
#include "tests/fuzz/fuzzcheck.h"
#include "update/httpreply.h"
#include "update/updaterules.h"

#include <QHash>

#include <cstddef>
#include <cstdint>

using updatecheck::HttpReplyReader;

namespace {

struct Outcome {
    HttpReplyReader::State state;
    int status;
    QByteArray body;
};

// Pieces of 1 to 17 bytes, as a slow connection delivers them, cut the same way for the same
// input.
Outcome read(QByteArrayView bytes, qsizetype maxHead, qsizetype maxBody, bool inPieces, bool closed)
{
    HttpReplyReader reader(maxHead, maxBody);
    if (inPieces) {
        quint32 cut = quint32(qHash(bytes));
        while (!bytes.isEmpty()) {
            cut = cut * 1103515245u + 12345u;
            const qsizetype take = qMin<qsizetype>(bytes.size(), 1 + (cut >> 16) % 17);
            reader.feed(bytes.first(take));
            bytes = bytes.sliced(take);
        }
    } else {
        reader.feed(bytes);
    }
    if (closed)
        reader.endOfStream();
    const Outcome outcome { reader.state(), reader.status(), reader.body() };
    FUZZ_CHECK(outcome.body.size() <= maxBody);
    FUZZ_CHECK(outcome.state != HttpReplyReader::State::Failed || outcome.body.isEmpty());
    if (closed)
        FUZZ_CHECK(outcome.state != HttpReplyReader::State::Reading);
    return outcome;
}

bool sameOutcome(const Outcome& a, const Outcome& b)
{
    if (a.state != b.state)
        return false;
    return a.state == HttpReplyReader::State::Failed || (a.status == b.status && a.body == b.body);
}

void checkRecords(const QByteArray& body)
{
    const QString text = updatecheck::replyText(body);
    FUZZ_CHECK(!text.contains(QChar(0)));
    const QMap<QString, QString> records = updatecheck::parseRecords(text);
    const QString version = records.value(QStringLiteral("version"));
    (void)updatecheck::hasVersionLength(version);
    if (const std::optional<int> number = updatecheck::versionNumber(version))
        (void)updatecheck::isNewer(*number);
    for (const QString& key : { QStringLiteral("changes"), QStringLiteral("previous") }) {
        const QString shown
            = updatecheck::shownText(records.value(key), updatecheck::maxShownNewsChars);
        FUZZ_CHECK(shown.size() <= updatecheck::maxShownNewsChars + 1);
    }
    const QString address = records.value(QStringLiteral("url"));
    if (updatecheck::isDownloadAddress(address))
        FUZZ_CHECK(address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
            || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    // The program's bounds, and bounds small enough for short inputs to reach them.
    const qsizetype bounds[][2]
        = { { updatecheck::maxReplyHeadBytes, updatecheck::maxReplyBytes }, { 96, 48 } };
    for (const auto& [maxHead, maxBody] : bounds) {
        for (const bool closed : { false, true }) {
            const Outcome whole = read(bytes, maxHead, maxBody, false, closed);
            FUZZ_CHECK(sameOutcome(whole, read(bytes, maxHead, maxBody, true, closed)));
            if (whole.state == HttpReplyReader::State::Done && maxBody == updatecheck::maxReplyBytes
                && closed)
                checkRecords(whole.body);
        }
    }
    // The records of any body, whatever the head around it.
    checkRecords(bytes.toByteArray());
    return 0;
}
