// The update check's rules that need no network: request, reply records, versions, dates.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>
#include <optional>

namespace updatecheck {

// The program's version 1.2.0 as the server and the comparison know it: 1.2.0.0 without dots.
inline constexpr int programVersionNumber = 1200;

// Replies larger than this are not update records; reading stops there.
inline constexpr qint64 maxReplyBytes = 64 * 1024;
// The status line and header fields of a reply, with any interim answers, chunk-size lines and
// trailers: a server sending more is not one to listen to.
inline constexpr qint64 maxReplyHeadBytes = 16 * 1024;
// How much of the reply's "changes" and "previous" texts the offer of a new version shows, and
// of its version text: release notes fit, a flood does not.
inline constexpr qsizetype maxShownNewsChars = 2000;
inline constexpr qsizetype maxShownVersionChars = 32;

// Path and query of the request for `version` and the Windows language id `languageId`.
QString requestPath(int version, quint16 languageId);

// The body as Latin-1 text, up to the first NUL byte.
QString replyText(const QByteArray& body);

// The records "key|value#\n" of `text`; a later key replaces an earlier one, a record without
// "|" is its own key and value, and the last record needs no "#\n".
QMap<QString, QString> parseRecords(const QString& text);

// Whether `version` has the seven characters of a dotted version such as "1.2.0.0".
bool hasVersionLength(const QString& version);

// The version with its dots removed, read as a decimal number; nothing when that is no number.
std::optional<int> versionNumber(const QString& version);

// `text` cut to `maxChars` characters, the cut marked with an ellipsis.
QString shownText(const QString& text, qsizetype maxChars);

// Whether a version number announces a release newer than this program.
bool isNewer(int versionNumber);

// The date text of "last_update_check".
QString checkDateText(const QDate& date);

// Whether a silent check may ask the server today, given "last_update_check": not when it
// holds a valid date of today or later.
bool silentCheckDue(const QString& lastCheck, const QDate& today);

// Whether `address` is an http or https address with a host, the only kind the user is sent to.
bool isDownloadAddress(const QString& address);

} // namespace updatecheck
