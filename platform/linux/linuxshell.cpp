// Programs start directly; everything else goes to the desktop's handler.
#include "platform/linux/linuxshell.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::linuxbackend {

namespace {

// "https://…", "mailto:…", "file:///…". A single letter before the colon is taken for a
// drive name written the other platform's way, not for a scheme.
bool isAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;
}

// The system's own words for `error`, in the language the process runs in.
Failure systemFailure(int error)
{
    char buffer[256];
    // GNU strerror_r returns the text, which need not be in the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return Failure { Failure::Reason::SystemMessage, QString::fromLocal8Bit(text), {} };
}

// What a shell reads as a binary file when the system cannot start it: a zero byte before
// the end of the first line. Such a file is never handed to /bin/sh.
bool looksBinary(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = file.read(256);
    const qsizetype zero = head.indexOf('\0');
    const qsizetype newline = head.indexOf('\n');
    return zero >= 0 && (newline < 0 || zero < newline);
}

// Starts `argv` in `folder` in a session of its own, with the signals as a fresh process has
// them; the errno of the start, 0 when the program runs.
int spawnApart(
    const QByteArray& path, const std::vector<QByteArray>& argv, const QByteArray& folder)
{
    std::vector<char*> pointers;
    for (const QByteArray& argument : argv)
        pointers.push_back(const_cast<char*>(argument.constData()));
    pointers.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());

    pid_t pid = 0;
    const int error
        = ::posix_spawn(&pid, path.constData(), &actions, &attributes, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error == 0) {
        // The program outlives nothing of ours, but its end must not leave a zombie behind.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        }).detach();
    }
    return error;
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
    failure = Failure {};
    if (file.isEmpty())
        return false;

    const QFileInfo info(file);
    // An existing file wins over an address reading of the same text ("notes:todo.txt").
    if (!info.exists()) {
        if (isAddress(file))
            return QDesktopServices::openUrl(QUrl(file, QUrl::StrictMode));
        failure = systemFailure(ENOENT);
        return false;
    }

    const QString path = info.absoluteFilePath();
    if (!info.isFile() || !info.isExecutable())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));

    const QByteArray program = QFile::encodeName(path);
    std::vector<QByteArray> argv { program };
    for (const QString& argument : arguments)
        argv.push_back(argument.toLocal8Bit());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    int error = spawnApart(program, argv, folder);
    if (error == ENOEXEC && !looksBinary(path)) {
        argv.insert(argv.begin(), QByteArrayLiteral("sh"));
        error = spawnApart(QByteArrayLiteral("/bin/sh"), argv, folder);
    }
    if (error == 0)
        return true;
    failure = systemFailure(error);
    return false;
}

bool LinuxShell::openAddress(const QUrl& address)
{
    if (!address.isValid() || address.isLocalFile())
        return false;
    return QDesktopServices::openUrl(address);
}

} // namespace platform::linuxbackend
