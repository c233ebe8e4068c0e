// The user's processes from /proc, and waiting for one to end through a pidfd.
#include "platform/linux/procprocesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <climits>

#include <poll.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef SYS_pidfd_open
#define SYS_pidfd_open 434
#endif

namespace platform::linuxbackend {

namespace {

constexpr int kStartTimePollMs = 1000;

QByteArray readSmall(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QByteArray();
    return file.read(64 * 1024);
}

QString ownerName(uint uid)
{
    static QHash<uint, QString> names;
    auto found = names.constFind(uid);
    if (found != names.constEnd())
        return *found;
    const passwd* entry = ::getpwuid(uid);
    const QString name = entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
    names.insert(uid, name);
    return name;
}

QString processName(const QString& root, qint64 pid)
{
    return QString::fromLocal8Bit(readSmall(QStringLiteral("%1/%2/comm").arg(root).arg(pid)))
        .trimmed();
}

int pidfdOpen(qint64 pid)
{
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
}

bool pidfdsWork()
{
    // Asked of our own process: ENOSYS on kernels before 5.3 (or a seccomp filter that says so).
    static const bool works = [] {
        const int fd = pidfdOpen(::getpid());
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }();
    return works;
}

class PidfdWatch : public ProcessWatch {
public:
    PidfdWatch(int fd, qint64 pid, QString name, QObject* context, std::function<void()> ended)
        : fd(fd)
        , number(pid)
        , program(std::move(name))
        , notifier(new QSocketNotifier(fd, QSocketNotifier::Read, context))
    {
        QObject::connect(
            notifier, &QSocketNotifier::activated, notifier, [this, ended = std::move(ended)] {
                // Readable once, for good: the process has ended.
                notifier->setEnabled(false);
                ended();
            });
    }
    ~PidfdWatch() override
    {
        delete notifier.data();
        ::close(fd);
    }
    bool hasEnded() override
    {
        pollfd entry { fd, POLLIN, 0 };
        return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR));
    }
    QString name() const override { return program; }
    qint64 pid() const override { return number; }

private:
    int fd;
    qint64 number;
    QString program;
    QPointer<QSocketNotifier> notifier;
};

class StartTimeWatch : public ProcessWatch {
public:
    StartTimeWatch(QString root, qint64 pid, quint64 started, QString name, QObject* context,
        std::function<void()> ended)
        : root(std::move(root))
        , number(pid)
        , started(started)
        , program(std::move(name))
        , timer(new QTimer(context))
    {
        timer->setInterval(kStartTimePollMs);
        QObject::connect(timer, &QTimer::timeout, timer, [this, ended = std::move(ended)] {
            if (!hasEnded())
                return;
            timer->stop();
            ended();
        });
        timer->start();
    }
    ~StartTimeWatch() override { delete timer.data(); }
    bool hasEnded() override { return ProcProcesses::startTimeOf(root, number) != started; }
    QString name() const override { return program; }
    qint64 pid() const override { return number; }

private:
    QString root;
    qint64 number;
    quint64 started;
    QString program;
    QPointer<QTimer> timer;
};

} // namespace

ProcProcesses::ProcProcesses(const QString& root, int uid, qint64 self)
    : root(root)
    , uid(uid < 0 ? int(::geteuid()) : uid)
    , self(self < 0 ? qint64(::getpid()) : self)
{
}

WatchMethod ProcProcesses::method() const
{
    if (forced)
        return *forced;
    return root == QLatin1String("/proc") && pidfdsWork() ? WatchMethod::Pidfd
                                                          : WatchMethod::StartTime;
}

quint64 ProcProcesses::startTimeOf(const QString& root, qint64 pid)
{
    const QByteArray stat = readSmall(QStringLiteral("%1/%2/stat").arg(root).arg(pid));
    // The name in parentheses may hold spaces and parentheses of its own: the fields start
    // after the last ')'.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // State is field 3 and the start time field 22 of the whole line.
    if (fields.size() < 20)
        return 0;
    // A zombie has ended; only its parent has yet to hear of it.
    if (fields.at(0) == "Z" || fields.at(0) == "X")
        return 0;
    bool ok = false;
    const quint64 start = fields.at(19).toULongLong(&ok);
    return ok ? start : 0;
}

QString ProcProcesses::commandLineText(const QByteArray& cmdline)
{
    QByteArray text = cmdline;
    while (text.endsWith('\0'))
        text.chop(1);
    text.replace('\0', ' ');
    return QString::fromLocal8Bit(text);
}

QList<ProcessInfo> ProcProcesses::list()
{
    QList<ProcessInfo> found;
    const QStringList entries = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || pid <= 0 || pid == self)
            continue;
        const QString folder = root + QLatin1Char('/') + entry;
        const QFileInfo info(folder);
        if (int(info.ownerId()) != uid)
            continue;
        const quint64 started = startTimeOf(root, pid);
        // Kernel threads have no command line; a zombie no longer runs.
        const QByteArray cmdline = readSmall(folder + QStringLiteral("/cmdline"));
        if (started == 0 || cmdline.isEmpty())
            continue;
        ProcessInfo process;
        process.pid = pid;
        process.startTime = started;
        process.name = processName(root, pid);
        // The kernel keeps 15 bytes of the name; the program file's own name is whole.
        const QString program
            = QFileInfo(QString::fromLocal8Bit(cmdline.left(cmdline.indexOf('\0')))).fileName();
        if (process.name.toLocal8Bit().size() == 15 && program.startsWith(process.name))
            process.name = program;
        process.commandLine = commandLineText(cmdline);
        process.owner = ownerName(info.ownerId());
        found << process;
    }
    std::sort(found.begin(), found.end(),
        [](const ProcessInfo& a, const ProcessInfo& b) { return a.pid < b.pid; });
    return found;
}

std::unique_ptr<ProcessWatch> ProcProcesses::watch(
    qint64 pid, quint64 startTime, QObject* context, std::function<void()> ended)
{
    if (pid <= 0 || pid > INT_MAX)
        return nullptr;
    const QString name = processName(root, pid);
    if (method() == WatchMethod::Pidfd) {
        const int fd = pidfdOpen(pid);
        if (fd < 0)
            return nullptr;
        // Checked once the pidfd holds the process: the number picked from a list may have
        // passed to another process since, and a zombie has ended already.
        const quint64 now = startTimeOf(root, pid);
        if (now == 0 || (startTime != 0 && now != startTime)) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<PidfdWatch>(fd, pid, name, context, std::move(ended));
    }
    const quint64 now = startTimeOf(root, pid);
    if (now == 0 || (startTime != 0 && now != startTime))
        return nullptr;
    return std::make_unique<StartTimeWatch>(root, pid, now, name, context, std::move(ended));
}

} // namespace platform::linuxbackend
