// The update check's rules that need no network: request, reply records, versions, dates.
#include "update/updaterules.h"

#include <QUrl>

namespace updatecheck {

namespace {

// Shared by checkDateText() and silentCheckDue(): a date stored under another pattern no longer
// parses, and the check then counts as due.
const QString kDatePattern = QStringLiteral("dd.MM.yyyy");

} // namespace

QString requestPath(int version, quint16 languageId)
{
    return QStringLiteral("/latest.php?id=vesperon&version=%1&lang=%2")
        .arg(version)
        .arg(static_cast<uint>(languageId));
}

QString replyText(const QByteArray& body)
{
    const qsizetype nul = body.indexOf('\0');
    // Without a NUL, indexOf() gives -1 and the whole body is converted.
    return QString::fromLatin1(body.constData(), nul < 0 ? body.size() : nul);
}

QMap<QString, QString> parseRecords(const QString& text)
{
    static const QString kEnd = QStringLiteral("#\n");
    QMap<QString, QString> records;
    // Walking an index instead of cutting the front off keeps a reply of many tiny records
    // linear.
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype end = text.indexOf(kEnd, pos);
        const qsizetype recordEnd = end < 0 ? text.size() : end;
        const QStringView record = QStringView(text).mid(pos, recordEnd - pos);
        // Only the first bar splits, so a value may itself contain bars: "a|b|c" gives key "a" and
        // value "b|c".
        const qsizetype bar = record.indexOf(QLatin1Char('|'));
        if (bar < 0)
            records.insert(record.toString(), record.toString());
        else
            records.insert(record.left(bar).toString(), record.mid(bar + 1).toString());
        // After an unterminated last record this lands two past the end, which is why the loop
        // tests with "<".
        pos = recordEnd + kEnd.size();
    }
    return records;
}

bool hasVersionLength(const QString& version)
{
    return version.size() == 7;
}

std::optional<int> versionNumber(const QString& version)
{
    QString digits = version;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const int number = digits.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

QString shownText(const QString& text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    // A cut text is one character longer than `maxChars`, because of the ellipsis.
    return text.left(maxChars) + QChar(0x2026);
}

bool isNewer(int versionNumber)
{
    // Strictly greater, so 1200 itself is no news.
    return versionNumber > programVersionNumber;
}

QString checkDateText(const QDate& date)
{
    return date.toString(kDatePattern);
}

bool silentCheckDue(const QString& lastCheck, const QDate& today)
{
    const QDate last = QDate::fromString(lastCheck, kDatePattern);
    // Empty or unreadable text gives an invalid date, so the check is due.
    return !(last.isValid() && last >= today);
}

bool isDownloadAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace updatecheck
