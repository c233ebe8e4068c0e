// Reading and writing the settings file's one group of plain values.
#include "settings/inifile.h"

#include <QList>

namespace ini {

namespace {

#if defined(Q_OS_WIN)
// Turns the settings text into a map of keys and values, and such a map back into text. Reading
// joins and splits the lines first, then picks the wanted group, and only then decodes the part
// after the equals sign. Writing goes the other way, with escapes chosen so that the decoder
// restores the same text. The two value functions are a pair: a change to the escapes of one needs
// the matching change in the other.
const char* const kEol = "\r\n";
#else
const char* const kEol = "\n";
#endif

// Plain ASCII ranges, independent of the locale and defined for negative char values too. Reader
// and writer share it, so they agree on where a numeric escape ends.
bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// Joins lines ended by an unescaped backslash with the next, as the facility does, and splits
// the file into logical lines.
QList<QByteArray> logicalLines(const QByteArray& data)
{
    QList<QByteArray> lines;
    QByteArray current;
    qsizetype i = 0;
    const qsizetype n = data.size();
    while (i < n) {
        const char c = data.at(i);
        if (c == '\\' && i + 1 < n && (data.at(i + 1) == '\n' || data.at(i + 1) == '\r')) {
            i += 2;
            // A carriage return and line feed count as one break. Two equal characters are two
            // breaks, so the second is left to end the line.
            if (i < n && (data.at(i) == '\n' || data.at(i) == '\r') && data.at(i) != data.at(i - 1))
                ++i;
            continue;
        }
        // Both characters are copied together, so the second backslash of an escaped pair cannot
        // be taken for a line join. Decoding is left to unescapedValue.
        if (c == '\\' && i + 1 < n) {
            current += c;
            current += data.at(i + 1);
            i += 2;
            continue;
        }
        // A CR LF ending adds an extra empty line, which readGroup skips.
        if (c == '\n' || c == '\r') {
            lines.append(current);
            current.clear();
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

// The text of a value: quotes group, backslash escapes as the facility writes them, spaces
// outside quotes at either end dropped.
QString unescapedValue(const QByteArray& raw)
{
    QByteArray out;
    out.reserve(raw.size());
    bool quoted = false;
    // Length of `out` that must survive trimming at the end (inside quotes or escaped).
    qsizetype kept = 0;
    qsizetype i = 0;
    const qsizetype n = raw.size();
    while (i < n && (raw.at(i) == ' ' || raw.at(i) == '\t'))
        ++i;
    while (i < n) {
        const char c = raw.at(i);
        if (c == '"') {
            quoted = !quoted;
            // Marks everything up to the quote as fixed, so the spaces in "a " survive the
            // trimming below.
            kept = out.size();
            ++i;
            continue;
        }
        // A lone backslash at the very end has nothing to escape and stays as a character.
        if (c != '\\' || i + 1 >= n) {
            out += c;
            if (quoted)
                kept = out.size();
            ++i;
            continue;
        }
        const char e = raw.at(i + 1);
        i += 2;
        switch (e) {
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        // Up to four hex digits are taken: \x41 gives A. The code is stored as UTF-8 because the
        // whole buffer is decoded as UTF-8 at the end.
        case 'x': {
            uint code = 0;
            int digits = 0;
            while (i < n && isHexDigit(raw.at(i)) && digits < 4) {
                code = code * 16 + uint(QByteArray(1, raw.at(i)).toUInt(nullptr, 16));
                ++i;
                ++digits;
            }
            out += QString(QChar(char16_t(code))).toUtf8();
            break;
        }
        default:
            // The digit already read is the first of at most six: \101 is 64 + 1 = 65, the letter
            // A. Six digits can exceed 16 bits, hence the mask.
            if (isOctalDigit(e)) {
                uint code = uint(e - '0');
                int digits = 1;
                while (i < n && isOctalDigit(raw.at(i)) && digits < 6) {
                    code = code * 8 + uint(raw.at(i) - '0');
                    ++i;
                    ++digits;
                }
                out += QString(QChar(char16_t(code & 0xFFFF))).toUtf8();
            } else {
                // \" \\ \' \? and anything unknown stand for the character itself.
                out += e;
            }
        }
        // An escaped character is never trimmed, so a tab written as \t survives at the end.
        kept = out.size();
    }
    qsizetype end = out.size();
    while (end > kept && (out.at(end - 1) == ' ' || out.at(end - 1) == '\t'))
        --end;
    out.truncate(end);
    return QString::fromUtf8(out);
}

} // namespace

QMap<QString, QString> readGroup(const QByteArray& data, const QString& group)
{
    QMap<QString, QString> values;
    bool inGroup = false;
    for (const QByteArray& line : logicalLines(data)) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[')) {
            const qsizetype close = trimmed.indexOf(']');
            // For "[Settings]" the bracket is at 9 and the eight characters between are compared.
            // A header without a closing bracket ends the current group, and a repeated header
            // resumes it.
            inGroup = close > 0 && QString::fromUtf8(trimmed.mid(1, close - 1).trimmed()) == group;
            continue;
        }
        if (!inGroup)
            continue;
        // Only the first equals sign splits, so "a=b=c" gives the value "b=c". Lines without one,
        // or with nothing before it, are skipped.
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString key = QString::fromUtf8(line.left(eq).trimmed());
        if (key.isEmpty())
            continue;
        const QString text = unescapedValue(line.mid(eq + 1));
        if (text.startsWith(QLatin1String("@@"))) {
            // Drops the extra "@" that escapedValue put in front: "@@x" stands for "@x".
            values.insert(key, text.mid(1));
        } else if (text.startsWith(QLatin1Char('@'))) {
            // An object in the facility's own form: never ours.
            values.remove(key);
        } else {
            values.insert(key, text);
        }
    }
    return values;
}

QByteArray escapedValue(const QString& text)
{
    const QString source
        = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    QByteArray result;
    result.reserve(source.size() + 8);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar qch = source.at(i);
        const char16_t ch = qch.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // A digit right after a numeric escape would be read as part of it.
        if (escapeNextIfDigit && ch < 0x80 && isHexDigit(char(ch))) {
            // The flag stays set, because this escape is numeric too. U+0001 followed by "AB"
            // becomes \x1\x41\x42; without that the reader would take the letters as more digits.
            result += "\\x" + QByteArray::number(uint(ch), 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0': result += "\\0"; escapeNextIfDigit = true; break;
        case '\a': result += "\\a"; break;
        case '\b': result += "\\b"; break;
        case '\f': result += "\\f"; break;
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        case '\v': result += "\\v"; break;
        case '"':
        case '\\':
            result += '\\';
            result += char(ch);
            break;
        default:
            if (ch <= 0x1F) {
                result += "\\x" + QByteArray::number(uint(ch), 16);
                escapeNextIfDigit = true;
            } else if (qch.isHighSurrogate() && i + 1 < source.size()
                && source.at(i + 1).isLowSurrogate()) {
                // Half a surrogate pair has no UTF-8 form, so both halves are converted together
                // and the second is skipped.
                result += source.mid(i, 2).toUtf8();
                ++i;
            } else {
                result += QString(qch).toUtf8();
            }
        }
    }
    // Unquoted spaces at either end would be trimmed on reading. Tabs need no test, as they are
    // already escaped here.
    if (needsQuotes || (!result.isEmpty() && (result.front() == ' ' || result.back() == ' '))) {
        result.prepend('"');
        result.append('"');
    }
    return result;
}

QByteArray writeGroup(const QString& group, const QMap<QString, QString>& values)
{
    QByteArray out;
    out += '[';
    out += group.toUtf8();
    out += ']';
    out += kEol;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Keys go out unescaped, so a name must not contain an equals sign or line break, nor
        // begin with a semicolon, "#" or "[".
        out += it.key().toUtf8();
        out += '=';
        out += escapedValue(it.value());
        out += kEol;
    }
    return out;
}

} // namespace ini
