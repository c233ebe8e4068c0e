// Reads and parses the first line of /proc/stat.
#include "platform/linux/procstatreader.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform::linuxbackend {

bool parseProcStatCpuLine(const char* text, qsizetype length, ProcessorTimes& times)
{
    if (length < 4 || text[0] != 'c' || text[1] != 'p' || text[2] != 'u' || text[3] != ' ')
        return false;
    // user nice system idle iowait irq softirq steal guest guest_nice; older kernels stop early.
    qint64 field[8] = {};
    int fields = 0;
    qsizetype i = 4;
    while (fields < 8) {
        while (i < length && text[i] == ' ')
            ++i;
        if (i >= length || text[i] < '0' || text[i] > '9')
            break;
        qint64 value = 0;
        while (i < length && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            ++i;
        }
        field[fields++] = value;
    }
    // The line must have ended inside the text, or a number may have been cut short.
    qsizetype end = i;
    while (end < length && text[end] != '\n')
        ++end;
    if (fields < 4 || end >= length)
        return false;
    const qint64 idle = field[3] + field[4];
    times.idle = idle;
    times.user = field[0] + field[1];
    times.kernel = field[2] + field[5] + field[6] + field[7] + idle;
    return true;
}

ProcStatReader::ProcStatReader(const QString& root)
    : path(QFile::encodeName(root + QStringLiteral("/proc/stat")))
{
}

ProcStatReader::~ProcStatReader()
{
    if (fd >= 0)
        ::close(fd);
}

ProcessorTimes ProcStatReader::read()
{
    ProcessorTimes times;
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return times;
    // The "cpu" line is at most ten 20-digit numbers long.
    char buffer[512];
    ssize_t length;
    do {
        length = ::pread(fd, buffer, sizeof buffer, 0);
    } while (length < 0 && errno == EINTR);
    if (length <= 0) {
        ::close(fd);
        fd = -1;
        return times;
    }
    if (!parseProcStatCpuLine(buffer, length, times))
        times = ProcessorTimes {};
    return times;
}

} // namespace platform::linuxbackend
