// The user's processes from /proc, and waiting for one to end through a pidfd.
#pragma once

#include "platform/platform.h"

namespace platform::linuxbackend {

// Which way a watch learns that its process ended.
enum class WatchMethod {
    // A pidfd, which the kernel ties to the process itself (Linux 5.3 and later).
    Pidfd,
    // The process's start time in /proc, read again every second: a reused number starts
    // later, so it is not taken for the process either.
    StartTime,
};

class ProcProcesses : public Processes {
public:
    // `root` is the proc file system; tests hand a fixture tree. `uid` is the user whose
    // processes list() shows; `self` the process left out. Pidfds are used only on the real
    // /proc, where the numbers are those of the running system.
    explicit ProcProcesses(
        const QString& root = QStringLiteral("/proc"), int uid = -1, qint64 self = -1);

    QList<ProcessInfo> list() override;
    std::unique_ptr<ProcessWatch> watch(
        qint64 pid, quint64 startTime, QObject* context, std::function<void()> ended) override;

    // Tests force the fallback even where the kernel has pidfds.
    void setMethod(WatchMethod method) { forced = method; }
    WatchMethod method() const;

    // The process's start time (the 22nd field of its stat file), or 0 when it does not run or
    // has ended and waits to be reaped.
    static quint64 startTimeOf(const QString& root, qint64 pid);
    // The command line of a cmdline file's contents: its arguments joined by spaces.
    static QString commandLineText(const QByteArray& cmdline);

private:
    QString root;
    int uid;
    qint64 self;
    std::optional<WatchMethod> forced;
};

} // namespace platform::linuxbackend
