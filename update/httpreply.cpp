// Reads one HTTP/1.1 response as its bytes arrive, within fixed bounds for its head and body.
#include "update/httpreply.h"

#include <QList>

namespace updatecheck {

namespace {

// The longest chunk size the reader accepts, in hexadecimal digits: more than any body it keeps.
constexpr qsizetype kMaxChunkSizeDigits = 15;

} // namespace

// Runs a small state machine: feed looks at the current part, consumes what it can of the bytes
// and moves on to the next part. Line-shaped parts go through takeLine, which joins a line split
// over several calls; headLine interprets it, and the blank line after the fields lets startBody
// choose how the body is read. Chunks cycle through size, data and end until a size of zero leads
// to the trailer. One reader serves one reply, and endOfStream comes after the last bytes were
// fed.
HttpReplyReader::HttpReplyReader(qsizetype maxHeadBytes, qsizetype maxBodyBytes)
    : maxHead(maxHeadBytes)
    , maxBody(maxBodyBytes)
{
}

// Drops the partial body, so body() is empty after a failure; the status code stays. Returning the
// state lets callers fail and return in one step.
HttpReplyReader::State HttpReplyReader::fail()
{
    current = State::Failed;
    pending.clear();
    content.clear();
    return current;
}

// Collects bytes up to a line feed; the line and its line feed count against the head's bound.
bool HttpReplyReader::takeLine(QByteArrayView& bytes, QByteArray& line)
{
    const qsizetype feed = bytes.indexOf('\n');
    const qsizetype take = feed < 0 ? bytes.size() : feed + 1;
    headBytes += take;
    // Checked before the bytes are appended, so the pending line cannot outgrow the bound.
    if (headBytes > maxHead) {
        fail();
        return false;
    }
    pending.append(bytes.first(take));
    bytes = bytes.sliced(take);
    // False means either an unfinished line or a failure. Callers just leave the switch, and
    // feed's loop ends because the bytes are used up or the state is Failed.
    if (feed < 0)
        return false;
    line = pending;
    pending.clear();
    line.chop(1);
    // The carriage return is optional: "a\r\n" and "a\n" both give "a".
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

bool HttpReplyReader::headLine(const QByteArray& line)
{
    if (part == Part::StatusLine) {
        // "HTTP/1.x 200 Reason"
        if (!line.startsWith("HTTP/1."))
            return false;
        const QList<QByteArray> words = line.split(' ');
        // "HTTP/1.1 404 Not Found" gives "404" as its second word. The reason may be missing or
        // contain spaces.
        if (words.size() < 2 || words[1].size() != 3)
            return false;
        bool ok = false;
        statusCode = words[1].toInt(&ok);
        if (!ok || statusCode < 100)
            return false;
        // Each status line starts afresh, so fields of an interim answer do not carry over to the
        // final one.
        contentLength = -1;
        chunked = false;
        part = Part::Header;
        return true;
    }
    const qsizetype colon = line.indexOf(':');
    // Rejects a line without a colon as well as one with an empty name.
    if (colon <= 0)
        return false;
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "content-length") {
        bool ok = false;
        const qint64 length = value.toLongLong(&ok);
        // A repeated length is accepted only if it agrees: 10 and 10 pass, 10 and 12 fail. The -1
        // means none was seen yet.
        if (!ok || length < 0 || (contentLength >= 0 && contentLength != length))
            return false;
        contentLength = length;
    } else if (name == "transfer-encoding") {
        // Only chunked is spoken here; a reply packed in any other way is not ours to read.
        if (value.toLower() != "chunked")
            return false;
        chunked = true;
    }
    return true;
}

bool HttpReplyReader::startBody()
{
    // headBytes is not reset here, so all interim answers and the final head share one bound.
    if (statusCode < 200) {
        // An interim answer; the real one follows.
        part = Part::StatusLine;
        return true;
    }
    // These two have no body by definition, whatever length their fields name.
    if (statusCode == 204 || statusCode == 304) {
        current = State::Done;
        return true;
    }
    // Tested before the length, so a chunked reply ignores any Content-Length.
    if (chunked) {
        part = Part::ChunkSize;
        return true;
    }
    if (contentLength > maxBody)
        return false; // not read at all: it could never be a reply of ours
    part = Part::Body;
    // An empty body has to finish here: feed enters the Body part only when more bytes arrive, and
    // none may come.
    if (contentLength == 0)
        current = State::Done;
    return true;
}

HttpReplyReader::State HttpReplyReader::feed(QByteArrayView bytes)
{
    while (current == State::Reading && !bytes.isEmpty()) {
        switch (part) {
        case Part::StatusLine:
        case Part::Header: {
            QByteArray line;
            if (!takeLine(bytes, line))
                break;
            if (part == Part::Header && line.isEmpty()) {
                if (!startBody())
                    return fail();
            } else if (!headLine(line)) {
                return fail();
            }
            break;
        }
        case Part::Body: {
            qsizetype take = bytes.size();
            // With a length of 10 and 4 bytes held, at most 6 more are taken; anything after them
            // stays unread.
            if (contentLength >= 0)
                take = qMin<qint64>(take, contentLength - content.size());
            // Matters for a body without a length, as startBody has already checked a stated one.
            if (content.size() + take > maxBody)
                return fail();
            content.append(bytes.first(take));
            bytes = bytes.sliced(take);
            if (contentLength >= 0 && content.size() == contentLength)
                current = State::Done;
            break;
        }
        case Part::ChunkSize: {
            QByteArray line;
            if (!takeLine(bytes, line))
                break;
            const qsizetype extension = line.indexOf(';');
            // Chunk extensions are dropped: "1a;name=x" leaves "1a", which is 26 bytes.
            const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
            bool ok = false;
            chunkLeft = digits.toLongLong(&ok, 16);
            if (!ok || digits.isEmpty() || digits.size() > kMaxChunkSizeDigits || chunkLeft < 0)
                return fail();
            // The whole chunk is checked before its data is read, so ChunkData needs no bound of
            // its own. The digit limit keeps this sum from overflowing.
            if (content.size() + chunkLeft > maxBody)
                return fail();
            part = chunkLeft == 0 ? Part::Trailer : Part::ChunkData;
            break;
        }
        case Part::ChunkData: {
            // A chunk may span several calls: of 26 bytes, 10 arriving now leave 16 for the next.
            const qsizetype take = qMin<qint64>(bytes.size(), chunkLeft);
            content.append(bytes.first(take));
            bytes = bytes.sliced(take);
            chunkLeft -= take;
            if (chunkLeft == 0)
                part = Part::ChunkEnd;
            break;
        }
        case Part::ChunkEnd: {
            QByteArray line;
            if (!takeLine(bytes, line))
                break;
            if (!line.isEmpty())
                return fail();
            part = Part::ChunkSize;
            break;
        }
        case Part::Trailer: {
            QByteArray line;
            if (!takeLine(bytes, line))
                break;
            // Trailer fields are read and discarded; the blank line completes the reply.
            if (line.isEmpty())
                current = State::Done;
            break;
        }
        }
    }
    return current;
}

HttpReplyReader::State HttpReplyReader::endOfStream()
{
    if (current != State::Reading)
        return current;
    // Only a body without a length or chunks ends with the connection.
    if (part == Part::Body && contentLength < 0 && !chunked) {
        // This holds for an empty body too, if the connection closes right after the head.
        current = State::Done;
        return current;
    }
    return fail();
}

} // namespace updatecheck
