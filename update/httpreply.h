// Reads one HTTP/1.1 response as its bytes arrive, within fixed bounds for its head and body.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace updatecheck {

// Fed the bytes of a connection as they come, it takes the status line and header fields (and
// skips interim 1xx answers), then the body by its Content-Length, in chunks, or up to the end
// of the connection. Everything that is not body counts against the head's bound, trailers and
// chunk-size lines included, so no kind of reply keeps it reading without limit; a body larger
// than its bound, a truncated reply or a malformed one ends it as failed.
class HttpReplyReader {
public:
    enum class State { Reading, Done, Failed };

    HttpReplyReader(qsizetype maxHeadBytes, qsizetype maxBodyBytes);

    // Takes the next bytes; once Done or Failed, further bytes are ignored.
    State feed(QByteArrayView bytes);
    // The server closed the connection: a body read to the end of the connection is complete,
    // anything else still missing makes the reply a failure.
    State endOfStream();

    State state() const { return current; }
    // The status code of the final answer; 0 before its status line.
    int status() const { return statusCode; }
    const QByteArray& body() const { return content; }

private:
    enum class Part { StatusLine, Header, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };

    bool takeLine(QByteArrayView& bytes, QByteArray& line);
    bool headLine(const QByteArray& line);
    bool startBody();
    State fail();

    const qsizetype maxHead;
    const qsizetype maxBody;
    State current = State::Reading;
    Part part = Part::StatusLine;
    QByteArray pending; // the line read so far
    qsizetype headBytes = 0;
    int statusCode = 0;
    qint64 contentLength = -1;
    bool chunked = false;
    qint64 chunkLeft = 0;
    QByteArray content;
};

} // namespace updatecheck
