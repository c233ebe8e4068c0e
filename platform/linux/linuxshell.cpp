// Programs start directly; everything else goes to the desktop's handler.
#include "platform/linux/linuxshell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <algorithm>

namespace platform::linuxbackend {

namespace {

// "https://…", "mailto:…", "file:///…". A single letter before the colon is taken for a
// drive name written the other platform's way, not for a scheme.
bool isAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;
}

} // namespace

QStringList splitArguments(const QString& text)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    enum { Plain, Single, Double } quote = Plain;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (quote) {
        case Single:
            if (c == QLatin1Char('\''))
                quote = Plain;
            else
                current += c;
            break;
        case Double:
            if (c == QLatin1Char('"')) {
                quote = Plain;
            } else if (c == QLatin1Char('\\') && i + 1 < text.size()
                && (text.at(i + 1) == QLatin1Char('"') || text.at(i + 1) == QLatin1Char('\\'))) {
                current += text.at(++i);
            } else {
                current += c;
            }
            break;
        case Plain:
            if (c.isSpace()) {
                if (inArgument)
                    arguments << current;
                current.clear();
                inArgument = false;
                break;
            }
            inArgument = true;
            if (c == QLatin1Char('\''))
                quote = Single;
            else if (c == QLatin1Char('"'))
                quote = Double;
            else if (c == QLatin1Char('\\') && i + 1 < text.size())
                current += text.at(++i);
            else
                current += c;
            break;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

QString joinArguments(const QStringList& arguments)
{
    static const QString harmless = QStringLiteral("@%+=:,./_-");
    QStringList quoted;
    for (const QString& argument : arguments) {
        const bool plain
            = !argument.isEmpty() && std::all_of(argument.begin(), argument.end(), [](QChar c) {
                  return (c.unicode() < 0x80 && c.isLetterOrNumber()) || harmless.contains(c);
              });
        if (plain) {
            quoted << argument;
            continue;
        }
        // Nothing is special inside '…' but the closing quote itself.
        QString escaped = argument;
        escaped.replace(QLatin1String("'"), QLatin1String("'\\''"));
        quoted << QLatin1Char('\'') + escaped + QLatin1Char('\'');
    }
    return quoted.join(QLatin1Char(' '));
}

bool LinuxShell::open(const QString& file, const QString& parameters)
{
    // The parameter text only ever becomes arguments; quotes group, nothing is expanded.
    return openWithArguments(file, splitArguments(parameters));
}

QString LinuxShell::parameterText(const QStringList& arguments) const
{
    return joinArguments(arguments);
}

bool LinuxShell::openWithArguments(const QString& file, const QStringList& arguments)
{
    if (file.isEmpty())
        return false;

    const QFileInfo info(file);
    // An existing file wins over an address reading of the same text ("notes:todo.txt").
    if (!info.exists()) {
        if (isAddress(file))
            return QDesktopServices::openUrl(QUrl(file, QUrl::StrictMode));
        return false;
    }

    const QString path = info.absoluteFilePath();
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(path, arguments, info.absolutePath());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool LinuxShell::openAddress(const QUrl& address)
{
    if (!address.isValid() || address.isLocalFile())
        return false;
    return QDesktopServices::openUrl(address);
}

} // namespace platform::linuxbackend
