// Processor times from the aggregate "cpu" line of /proc/stat.
#pragma once

#include "platform/platform.h"

#include <QByteArray>

namespace platform::linuxbackend {

// The times of the "cpu" line at the start of `text`, in clock ticks (USER_HZ): idle is idle plus
// iowait, user is user plus nice, and kernel is everything else plus idle (system, irq, softirq,
// steal), so a stolen tick counts as busy. Guest time is already part of user and nice. False
// when the text does not start with that line.
bool parseProcStatCpuLine(const char* text, qsizetype length, ProcessorTimes& times);

class ProcStatReader : public ProcessorTimesReader {
public:
    // `root` is the folder that holds "proc"; tests hand in a fixture tree.
    explicit ProcStatReader(const QString& root = QStringLiteral("/"));
    ~ProcStatReader() override;

    ProcStatReader(const ProcStatReader&) = delete;
    ProcStatReader& operator=(const ProcStatReader&) = delete;

    ProcessorTimes read() override;

private:
    QByteArray path;
    // Kept open: the kernel writes the file afresh on every read from its start, and an open per
    // sample would cost as much again.
    int fd = -1;
};

} // namespace platform::linuxbackend
