// Reading and writing the settings file's one group of plain values.
#include "settings/inifile.h"

#include <QList>

namespace ini {

namespace {

// The file's lines end as the system's own text files do, so that its editor shows them. That is
// the file format on each system, fixed by the build; the settings sit below the platform layer
// and the fuzz harness builds this reader on Qt Core alone, so the compiler decides it here.
#if defined(Q_OS_WIN)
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

// Whether a file name's value holds only the escapes that a writer makes of a file name: "\\",
// "\"" and a control character (or a hex digit right after one) as "\x" with four digits. A
// Windows path typed by hand has other backslashes ("C:\Users", "\temp", "\x64\"), and a writer
// never leaves a backslash alone.
bool isWrittenFileName(const QByteArray& raw)
{
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (raw.at(i) != '\\')
            continue;
        if (i + 1 >= n)
            return false;
        const char e = raw.at(i + 1);
        if (e == '\\' || e == '"') {
            ++i;
            continue;
        }
        if (e != 'x' || i + 5 >= n)
            return false;
        uint code = 0;
        for (qsizetype d = i + 2; d < i + 6; ++d) {
            if (!isHexDigit(raw.at(d)))
                return false;
            code = code * 16 + uint(QByteArray(1, raw.at(d)).toUInt(nullptr, 16));
        }
        // A fifth digit would be read as part of the number by the settings facility.
        if (i + 6 < n && isHexDigit(raw.at(i + 6)))
            return false;
        if (code >= 0x20 && !(code < 0x80 && isHexDigit(char(code))))
            return false;
        i += 5;
    }
    return true;
}

// The text of a value: quotes group, backslash escapes as the facility writes them (or, with
// `literal`, backslashes as typed), spaces outside quotes at either end dropped.
QString unescapedValue(const QByteArray& raw, bool literal)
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
            kept = out.size();
            ++i;
            continue;
        }
        if (c != '\\' || literal || i + 1 >= n) {
            out += c;
            if (quoted)
                kept = out.size();
            ++i;
            continue;
        }
        const char e = raw.at(i + 1);
        i += 2;
        switch (e) {
        // clang-format off
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        // clang-format on
        case '"':
        case '\\':
        case '\'':
        case '?':
            out += e;
            break;
        case 'x': {
            uint code = 0;
            int digits = 0;
            while (i < n && isHexDigit(raw.at(i)) && digits < 4) {
                code = code * 16 + uint(QByteArray(1, raw.at(i)).toUInt(nullptr, 16));
                ++i;
                ++digits;
            }
            // Without a digit it is no number, and as typed like any other unknown escape.
            if (digits == 0)
                out += "\\x";
            else
                out += QString(QChar(char16_t(code))).toUtf8();
            break;
        }
        default:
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
                // No writer makes this escape, so someone typed the backslash itself; the
                // facility would drop both characters.
                out += '\\';
                out += e;
            }
        }
        kept = out.size();
    }
    qsizetype end = out.size();
    while (end > kept && (out.at(end - 1) == ' ' || out.at(end - 1) == '\t'))
        --end;
    out.truncate(end);
    return QString::fromUtf8(out);
}

// The forms in which the settings facility builds an object instead of reading a text.
bool isObjectForm(const QString& text)
{
    if (text == QLatin1String("@Invalid()"))
        return true;
    if (!text.endsWith(QLatin1Char(')')))
        return false;
    static const char* const prefixes[]
        = { "@ByteArray(", "@String(", "@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point(" };
    for (const char* prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

} // namespace

QMap<QString, QString> readGroup(
    const QByteArray& data, const QString& group, const QStringList& pathKeys)
{
    QMap<QString, QString> values;
    bool inGroup = false;
    // Editors on Windows start a UTF-8 file with a byte-order mark, which would hide the group
    // header of the first line.
    const QByteArray text = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
    for (const QByteArray& line : logicalLines(text)) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[')) {
            const qsizetype close = trimmed.indexOf(']');
            inGroup = close > 0 && QString::fromUtf8(trimmed.mid(1, close - 1).trimmed()) == group;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString key = QString::fromUtf8(line.left(eq).trimmed());
        if (key.isEmpty())
            continue;
        const QByteArray raw = line.mid(eq + 1);
        const QString value
            = unescapedValue(raw, pathKeys.contains(key) && !isWrittenFileName(raw));
        if (value.startsWith(QLatin1String("@@"))) {
            values.insert(key, value.mid(1));
        } else if (isObjectForm(value)) {
            // An object in the facility's own form: never ours.
            values.remove(key);
        } else {
            values.insert(key, value);
        }
    }
    return values;
}

QByteArray escapedValue(const QString& text)
{
    const QString source = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    QByteArray result;
    result.reserve(source.size() + 8);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar qch = source.at(i);
        const char16_t ch = qch.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // A control character is a four-digit number, the one escape of a control character that
        // both the facility and the reader of file names take; a hex digit right after one would
        // be read as part of the number, so it is a number too.
        if (ch <= 0x1F || (escapeNextIfDigit && ch < 0x80 && isHexDigit(char(ch)))) {
            result += "\\x" + QByteArray::number(uint(ch), 16).rightJustified(4, '0');
            escapeNextIfDigit = true;
            continue;
        }
        escapeNextIfDigit = false;
        if (ch == '"' || ch == '\\') {
            result += '\\';
            result += char(ch);
        } else if (qch.isHighSurrogate() && i + 1 < source.size()
            && source.at(i + 1).isLowSurrogate()) {
            result += source.mid(i, 2).toUtf8();
            ++i;
        } else {
            result += QString(qch).toUtf8();
        }
    }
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
