// The update check's plain rules: request path, reply records, versions, dates, addresses,
// language numbers, and a fuzz run of the reply parser.
#include "update/httpreply.h"
#include "update/languageid.h"
#include "update/updaterules.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

using namespace updatecheck;

namespace {

// The record rule as written down, cutting each record off the front; the parser must agree
// with it on every input.
QMap<QString, QString> referenceRecords(QString text)
{
    // Keys are unique in the map, so two "#\n" at the start of a text leave a single entry with
    // empty key and empty value.
    QMap<QString, QString> records;
    while (!text.isEmpty()) {
        // The end of a record is the pair "#\n". A lone # is part of the value, as in "changes|#1
        // fix#\n", which gives "#1 fix".
        const qsizetype end = text.indexOf(QStringLiteral("#\n"));
        const QString record = end < 0 ? text : text.left(end);
        const qsizetype bar = record.indexOf(QLatin1Char('|'));
        // A record without a bar serves as both key and value: "version#\n" yields version =
        // "version". With several bars the first one splits, so "url|a|b" yields url = "a|b".
        const QString key = bar < 0 ? record : record.left(bar);
        const QString value = bar < 0 ? record : record.mid(bar + 1);
        // insert replaces an earlier value under the same key, so the last record of a name wins.
        records.insert(key, value);
        // The 2 covers the "#\n" after the record. For a last record without that end the count
        // runs past the text; remove clips it, the text becomes empty and the loop stops. Even an
        // empty record takes two characters away, so each pass makes progress.
        text.remove(0, record.size() + 2);
    }
    return records;
}

using Records = QMap<QString, QString>;

} // namespace

// QtTest runs every private slot as a test, except that a slot ending in _data fills the table for
// the slot named before the suffix. That slot then runs once per row, and its QFETCH names and
// types must match the columns added there.
class TestUpdateRules : public QObject {
    Q_OBJECT

private slots:
    void requestPathCarriesVersionAndLanguage()
    {
        QCOMPARE(
            requestPath(1200, 1031), QString("/latest.php?id=vesperon&version=1200&lang=1031"));
        // The expected text spells out 1200, so a new programVersionNumber needs a change here,
        // and the newer column in versions_data is set around the same number. 65535 is the
        // largest 16-bit value and must come out unsigned.
        QCOMPARE(requestPath(programVersionNumber, 65535),
            QString("/latest.php?id=vesperon&version=1200&lang=65535"));
    }

    void replyTextStopsAtNul_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("version|1.2.0.1#\n") << QString("version|1.2.0.1#\n");
        // The length is given because a QByteArray built from a bare literal would stop at the
        // NUL. 17 bytes of record, 1 NUL and 15 bytes after it make 33.
        QTest::newRow("nul") << QByteArray("version|1.2.0.1#\n\0version|9.9.9.9", 33)
                             << QString("version|1.2.0.1#\n");
        QTest::newRow("nul first") << QByteArray("\0abc", 4) << QString();
        // The literal is split before the e because a hex escape takes every hex digit that
        // follows, and \xdfe would be one oversized character. The bytes fc and df must be read as
        // Latin-1, ü and ß; they are not valid UTF-8.
        QTest::newRow("latin-1") << QByteArray("changes|Gr\xfc\xdf"
                                               "e")
                                 << QString("changes|Grüße");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void replyTextStopsAtNul()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QCOMPARE(replyText(body), text);
    }

    void records_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Records>("expected");
        QTest::newRow("full reply") << QString(
            "version|1.2.0.1#\nchanges|Faster#\nprevious|Smaller#\nurl|https://x.example/d#\n")
                                    << Records { { "version", "1.2.0.1" }, { "changes", "Faster" },
                                           { "previous", "Smaller" },
                                           { "url", "https://x.example/d" } };
        QTest::newRow("last without end")
            << QString("changes|a#\nversion|1.2.0.1")
            << Records { { "changes", "a" }, { "version", "1.2.0.1" } };
        QTest::newRow("no bar") << QString("version#\nurl|u")
                                << Records { { "version", "version" }, { "url", "u" } };
        QTest::newRow("later wins") << QString("version|1.0.0.0#\nversion|1.3.0.0#\n")
                                    << Records { { "version", "1.3.0.0" } };
        QTest::newRow("first bar splits") << QString("url|a|b#\n") << Records { { "url", "a|b" } };
        QTest::newRow("hash without line feed")
            << QString("changes|#1 fix#\n") << Records { { "changes", "#1 fix" } };
        // A carriage return before the # is not trimmed, so this version value is eight characters
        // long instead of seven.
        QTest::newRow("crlf stays in value")
            << QString("version|1.2.0.1\r#\n") << Records { { "version", "1.2.0.1\r" } };
        QTest::newRow("empty records")
            << QString("#\n#\nversion|1.2.0.0") << Records { { "", "" }, { "version", "1.2.0.0" } };
        // Without the line feed the closing # is no record end, so it stays in the value.
        QTest::newRow("lone end char")
            << QString("version|1.2.0.1#") << Records { { "version", "1.2.0.1#" } };
        QTest::newRow("empty") << QString() << Records {};
    }
    void records()
    {
        QFETCH(QString, text);
        QFETCH(Records, expected);
        QCOMPARE(parseRecords(text), expected);
        // The reference is held to the same hand-written results as the parser. That gives the
        // fuzz run, which has no expected values of its own, something to lean on.
        QCOMPARE(referenceRecords(text), expected);
    }

    void versions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("lengthOk");
        QTest::addColumn<int>("number"); // -1: not a number
        QTest::addColumn<bool>("newer");
        QTest::newRow("1.2.0.1") << "1.2.0.1" << true << 1201 << true;
        QTest::newRow("1.2.0.0") << "1.2.0.0" << true << 1200 << false;
        QTest::newRow("1.1.9.9") << "1.1.9.9" << true << 1199 << false;
        // Length and number are separate checks. This text has eight characters and fails the
        // length rule, yet it still parses to 11000, which is above 1200.
        QTest::newRow("1.10.0.0") << "1.10.0.0" << false << 11000 << true;
        // Dropping the dots makes short versions small: 2.0 becomes 20, which is below 1200 and so
        // not newer.
        QTest::newRow("2.0") << "2.0" << false << 20 << false;
        QTest::newRow("empty") << "" << false << -1 << false;
        // Seven characters are enough for the length rule, whatever they are. This row and the
        // next two pass it and are stopped by versionNumber instead.
        QTest::newRow("letters") << "1.2.0.x" << true << -1 << false;
        QTest::newRow("the word") << "version" << true << -1 << false;
        QTest::newRow("dots only") << "......." << true << -1 << false;
        // Without the dot this is 999999999990, which does not fit an int, so there is no number
        // rather than a wrapped one.
        QTest::newRow("too big") << "99999999999.0" << false << -1 << false;
        QTest::newRow("negative") << "-1.2.0.0" << false << -1200 << false;
    }
    void versions()
    {
        QFETCH(QString, version);
        QFETCH(bool, lengthOk);
        QFETCH(int, number);
        QFETCH(bool, newer);
        QCOMPARE(hasVersionLength(version), lengthOk);
        const std::optional<int> parsed = versionNumber(version);
        QCOMPARE(parsed.has_value(), number != -1);
        // isNewer needs a number, so the newer column is not looked at in rows where number is -1.
        if (parsed) {
            QCOMPARE(*parsed, number);
            QCOMPARE(isNewer(*parsed), newer);
        }
    }

    void onceADay_data()
    {
        QTest::addColumn<QString>("lastCheck");
        QTest::addColumn<bool>("due");
        // Today is 14 March 2026.
        QTest::newRow("today") << "14.03.2026" << false;
        QTest::newRow("yesterday") << "13.03.2026" << true;
        // A stored date after today also counts as checked. A check is due when the date lies
        // before today or cannot be read.
        QTest::newRow("tomorrow") << "15.03.2026" << false;
        QTest::newRow("default") << "01.01.2009" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("garbage") << "soon" << true;
        // Text that is not a real date in the two-digit day.month.year pattern makes the check
        // due, so a damaged setting does not silence it.
        QTest::newRow("no such day") << "31.02.2026" << true;
        QTest::newRow("other pattern") << "2026-03-14" << true;
        QTest::newRow("single digits") << "14.3.2026" << true;
    }
    void onceADay()
    {
        QFETCH(QString, lastCheck);
        QFETCH(bool, due);
        // Today is passed in as a fixed date, which keeps the rows independent of the clock.
        QCOMPARE(silentCheckDue(lastCheck, QDate(2026, 3, 14)), due);
    }

    void dateText()
    {
        QCOMPARE(checkDateText(QDate(2026, 3, 4)), QString("04.03.2026"));
        // The written text must be readable by silentCheckDue. If the two patterns drifted apart,
        // the stored date would count as unreadable and the check would be due again on the same
        // day.
        QVERIFY(!silentCheckDue(checkDateText(QDate(2026, 12, 31)), QDate(2026, 12, 31)));
    }

    void downloadAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://vesperon.example.org/download" << true;
        QTest::newRow("http") << "http://vesperon.example.org/v.tar.gz" << true;
        // The scheme is compared without regard to case.
        QTest::newRow("upper-case scheme") << "HTTPS://vesperon.example.org/" << true;
        QTest::newRow("ftp") << "ftp://vesperon.example.org/v" << false;
        QTest::newRow("file") << "file:///usr/bin/xterm" << false;
        QTest::newRow("plain path") << "/usr/bin/xterm" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        // Three slashes leave the host empty, so the right scheme alone is not enough.
        QTest::newRow("no host") << "http:///etc/passwd" << false;
        QTest::newRow("scheme only") << "https:" << false;
        QTest::newRow("empty") << "" << false;
        // The space is refused, not quietly encoded as %20.
        QTest::newRow("space inside") << "https://vesperon.example.org/a b" << false;
    }
    void downloadAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        QCOMPARE(isDownloadAddress(address), accepted);
    }

    void languageIds_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("id");
        QTest::newRow("de_DE") << "de_DE" << 1031;
        // A Windows language number holds the language in its low ten bits and the regional
        // variant above them: 3079 is 0x0c07, variant 3 of language 7, while de_DE is 0x0407,
        // variant 1.
        QTest::newRow("de_AT") << "de_AT" << 3079;
        QTest::newRow("de_CH") << "de_CH" << 2055;
        QTest::newRow("en_US") << "en_US" << 1033;
        QTest::newRow("en_GB") << "en_GB" << 2057;
        QTest::newRow("fr_FR") << "fr_FR" << 1036;
        QTest::newRow("fr_CA") << "fr_CA" << 3084;
        QTest::newRow("fr_BE") << "fr_BE" << 2060;
        QTest::newRow("el_GR") << "el_GR" << 1032;
        // From here to ja_JP the expected number is the bare language without a variant: de_BE
        // gives 0x07, where de_DE gives 0x0407.
        QTest::newRow("el_CY") << "el_CY" << 0x08;
        QTest::newRow("de_BE") << "de_BE" << 0x07;
        QTest::newRow("es_ES") << "es_ES" << 0x0a;
        QTest::newRow("it_IT") << "it_IT" << 0x10;
        QTest::newRow("pt_BR") << "pt_BR" << 0x16;
        QTest::newRow("nb_NO") << "nb_NO" << 0x14;
        QTest::newRow("sr_RS") << "sr_RS" << 0x1a;
        QTest::newRow("ja_JP") << "ja_JP" << 0x11;
        // The C locale and a language without an entry get 1033, the same number as en_US.
        QTest::newRow("C") << "C" << 1033;
        QTest::newRow("unlisted language") << "yo_NG" << 1033;
    }
    void languageIds()
    {
        QFETCH(QString, locale);
        QFETCH(int, id);
        QCOMPARE(int(windowsLanguageId(QLocale(locale))), id);
    }

    // Random and mutated replies: the parser ends, agrees with the rule as written, and the
    // version rules take whatever it yields. VESPERON_FUZZ_SECONDS runs it longer by hand.
    void shownTexts()
    {
        // The limit counts kept characters. Text of exactly that length stays as it is; a longer
        // one is cut there and gets an ellipsis on top, so "abcd" with limit 3 comes back four
        // characters long.
        QCOMPARE(shownText("abc", 3), QString("abc"));
        QCOMPARE(shownText("abcd", 3), QString("abc") + QChar(0x2026));
        QCOMPARE(shownText(QString(), 3), QString());
    }

    // One reply fed whole and fed a byte at a time: the reader must end the same way both times.
    void httpReplies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closed"); // the server closes after the bytes
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        const int done = int(HttpReplyReader::State::Done);
        const int failed = int(HttpReplyReader::State::Failed);
        const int reading = int(HttpReplyReader::State::Reading);
        const QByteArray records = "version|1.2.0.1#\n";

        // The 17 is the size of records, here and in the other rows that announce it. Change that
        // text and these lengths must follow. The body ends by its length, without the server
        // closing.
        QTest::newRow("length") << "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n" + records
                                << false << done << 200 << records;
        // Bytes after the announced length are dropped and do not turn a finished reply into a
        // failed one. The header name is matched in lower case too.
        QTest::newRow("length, more than it says")
            << QByteArray("HTTP/1.1 200 OK\r\ncontent-length: 3\r\n\r\nabcdef") << false << done << 200
            << QByteArray("abc");
        QTest::newRow("length, cut short")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 30\r\n\r\nabc") << true << failed
            << 200 << QByteArray();
        // The same bytes as the row before, but with the connection still open: the reader waits,
        // and body already shows what has arrived.
        QTest::newRow("length, still coming")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 30\r\n\r\nabc") << false << reading
            << 200 << QByteArray("abc");
        QTest::newRow("bare line feeds")
            << "HTTP/1.0 200 OK\nContent-Length: 17\n\n" + records << false << done << 200
            << records;
        // With neither a length nor chunks the close is the only end mark, so this reply becomes
        // Done through endOfStream.
        QTest::newRow("to the end of the connection")
            << "HTTP/1.0 200 OK\r\n\r\n" + records << true << done << 200 << records;
        // The chunks carry 8 and 9 bytes, together the 17 of records. The text after the semicolon
        // and the trailer line must not reach the body.
        QTest::newRow("chunked")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\nversion|\r\n"
                          "9;name=x\r\n1.2.0.1#\n\r\n0\r\nX-Trailer: 1\r\n\r\n")
            << false << done << 200 << records;
        QTest::newRow("chunked, empty")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
            << false << done << 200 << QByteArray();
        QTest::newRow("chunked, cut short")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\nver")
            << true << failed << 200 << QByteArray();
        QTest::newRow("chunked, bad size")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << false
            << failed << 200 << QByteArray();
        QTest::newRow("chunked, no line end after data")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n")
            << false << failed << 200 << QByteArray();
        // Chunk sizes are hexadecimal: 10001 is 65537 bytes. The size line alone is enough to
        // fail, before any data comes.
        QTest::newRow("chunk larger than any reply")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10001\r\n") << false
            << failed << 200 << QByteArray();
        // Three chunks of 0x8000, or 32768, bytes make 98304, so the bound has to hold for the sum
        // of the chunks.
        QTest::newRow("chunks beyond the bound")
            << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                + QByteArray("8000\r\n" + QByteArray(0x8000, 'x') + "\r\n").repeated(3)
            << false << failed << 200 << QByteArray();
        QTest::newRow("packed in another way")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n") << false << failed
            << 200 << QByteArray();
        QTest::newRow("two lengths")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n")
            << false << failed << 200 << QByteArray();
        // The 100 answer is skipped with its blank line, and status reports the 200 that follows.
        QTest::newRow("interim answer first")
            << "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n"
                + records
            << false << done << 200 << records;
        // A 204 has no body, so the reply is complete at the blank line, with no length given and
        // no close.
        QTest::newRow("no content")
            << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << done << 204 << QByteArray();
        // Done means the reply arrived whole, not that it succeeded. Code using the reader has to
        // look at the status as well.
        QTest::newRow("error page")
            << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope") << false << done
            << 404 << QByteArray("nope");
        QTest::newRow("redirect") << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\n"
                                                "Content-Length: 0\r\n\r\n")
                                  << false << done << 302 << QByteArray();
        QTest::newRow("not http") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n") << false << failed << 0
                                  << QByteArray();
        // The length is more than 32 bits can hold, and it must be refused from the header without
        // waiting for the data.
        QTest::newRow("length beyond the bound, before any body")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10000000000\r\n\r\n") << false
            << failed << 200 << QByteArray();
        QTest::newRow("body beyond the bound")
            << "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(maxReplyBytes + 1, 'x') << false << failed
            << 200 << QByteArray();
        // The bound is inclusive: maxReplyBytes bytes pass, while one more fails in the row above
        // even before the connection closes.
        QTest::newRow("body at the bound")
            << "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(maxReplyBytes, 'x') << true << done << 200
            << QByteArray(maxReplyBytes, 'x');
        // No line end ever comes, so the head limit must also count a line that is still
        // unfinished.
        QTest::newRow("one endless header line")
            << "HTTP/1.1 200 OK\r\nX-Long: " + QByteArray(maxReplyHeadBytes, 'a') << false
            << failed << 200 << QByteArray();
        // Each line is 8 bytes, so the repeats come to about the limit and the 17 bytes of the
        // status line push the head over it.
        QTest::newRow("header lines without end")
            << "HTTP/1.1 200 OK\r\n" + QByteArray("X-A: b\r\n").repeated(maxReplyHeadBytes / 8)
            << false << failed << 200 << QByteArray();
        // Each answer is 25 bytes but the divisor is 20, giving about a quarter more than the
        // limit. The count must therefore carry on from one interim answer to the next.
        QTest::newRow("interim answers without end")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(maxReplyHeadBytes / 20) << false
            << failed << 100 << QByteArray();
        // Trailer lines count against the head limit too; otherwise a reply could go on after its
        // last chunk without end.
        QTest::newRow("trailers without end")
            << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n"
                + QByteArray("X-A: b\r\n").repeated(maxReplyHeadBytes / 8)
            << false << failed << 200 << QByteArray();
    }
    void httpReplies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closed);
        QFETCH(int, state);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // Each way of feeding gets a fresh reader. Single bytes put a break at every possible
        // place, such as between \r and \n or inside a chunk size, where a reader that expects
        // whole lines would go wrong.
        for (const bool byteByByte : { false, true }) {
            HttpReplyReader reader(maxReplyHeadBytes, maxReplyBytes);
            if (byteByByte) {
                // Feeding goes on after the reader has reached Done or Failed, so later bytes must
                // leave that state alone.
                for (qsizetype i = 0; i < bytes.size(); ++i)
                    reader.feed(QByteArrayView(bytes).sliced(i, 1));
            } else {
                reader.feed(bytes);
            }
            if (closed)
                reader.endOfStream();
            QCOMPARE(int(reader.state()), state);
            // After a failure only the state counts; the status and body columns of those rows are
            // not compared.
            if (state != int(HttpReplyReader::State::Failed)) {
                QCOMPARE(reader.status(), status);
                QCOMPARE(reader.body(), body);
            }
        }
    }

    // Each round builds a reply body, parses it and compares the result with referenceRecords,
    // then passes the version and url values to the rules that would read them.
    void fuzzReplies()
    {
        // Text that is not a number reads as 0 seconds; then no round runs and the check on rounds
        // at the end fails.
        const double seconds = qEnvironmentVariableIsSet("VESPERON_FUZZ_SECONDS")
            ? qEnvironmentVariable("VESPERON_FUZZ_SECONDS").toDouble()
            : 2.0;
        const quint32 seed = qEnvironmentVariableIsSet("VESPERON_FUZZ_SEED")
            ? qEnvironmentVariable("VESPERON_FUZZ_SEED").toUInt()
            : QRandomGenerator::global()->generate();
        // Logged so that a failing run can be repeated: the same VESPERON_FUZZ_SEED gives the same
        // sequence of bodies, provided the run lasts long enough to reach the bad one.
        qInfo("fuzz seed %u", seed);
        QRandomGenerator random(seed);
        const QByteArray seeds[] = {
            "version|1.2.0.1#\nchanges|Faster#\nprevious|Smaller#\nurl|https://x.example/d#\n",
            "version|1.10.0.0#\n",
            "<html><body>404</body></html>",
            QByteArray("version|1.2.0.0#\n\0url|x", 24),
        };
        // Mostly characters that mean something to the parser or the version rules. Evenly spread
        // bytes would seldom put # and \n side by side.
        const char alphabet[] = { '#', '\n', '|', '.', '0', '1', '2', '\0', 'v', '\xff', '\r' };

        QElapsedTimer timer;
        timer.start();
        qint64 rounds = 0;
        while (timer.elapsed() < seconds * 1000) {
            QByteArray body;
            // Half of the rounds are built from nothing, 0 to 511 bytes with about two thirds
            // drawn from the alphabet. The other half make 1 to 8 edits to a seed, which keeps
            // most of its structure.
            if (random.bounded(2) == 0) {
                body.resize(random.bounded(512));
                for (char& c : body)
                    c = random.bounded(3) == 0 ? char(random.bounded(256))
                                               : alphabet[random.bounded(int(sizeof alphabet))];
            } else {
                body = seeds[random.bounded(int(std::size(seeds)))];
                const int edits = 1 + random.bounded(8);
                for (int i = 0; i < edits; ++i) {
                    // Earlier removals can leave the body empty. Position 0 is still good for an
                    // insert, while the other two edits are skipped.
                    const int at = body.isEmpty() ? 0 : random.bounded(int(body.size()));
                    const char c = alphabet[random.bounded(int(sizeof alphabet))];
                    switch (random.bounded(3)) {
                    case 0:
                        body.insert(at, c);
                        break;
                    case 1:
                        if (!body.isEmpty())
                            body.remove(at, 1 + random.bounded(4));
                        break;
                    default:
                        if (!body.isEmpty())
                            body[at] = c;
                    }
                }
            }
            const QString text = replyText(body);
            // parseRecords is given text that replyText has already cut at the first NUL, so this
            // must hold before the two parsers are compared.
            QVERIFY(!text.contains(QChar(0)));
            const Records records = parseRecords(text);
            // The failing body is printed percent-encoded, so control and non-ASCII bytes survive
            // in the log and the input can be rebuilt.
            if (records != referenceRecords(text))
                QFAIL(qPrintable("parser disagrees on " + body.toPercentEncoding()));
            // A missing key gives an empty string, so the rules also meet empty input here. Their
            // answers are thrown away: with random text there is no expected result, and the point
            // is that the calls return.
            const QString version = records.value("version");
            (void)hasVersionLength(version);
            if (const auto number = versionNumber(version))
                (void)isNewer(*number);
            (void)isDownloadAddress(records.value("url"));
            ++rounds;
        }
        qInfo("%lld replies", rounds);
        // Guards against a run that passes without having tried a single reply.
        QVERIFY(rounds > 0);
    }
};

// The guiless main sets up a QCoreApplication, so the tests run without a display. The moc file
// has to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestUpdateRules)
#include "tst_updaterules.moc"
