// Argument checking and alarm-file writing of the wake-alarm helper.
#include "wakealarm.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace wakealarm {

namespace {

const char* const kUsage = "usage: vesperon-wakealarm SECONDS-SINCE-EPOCH | clear\n";

// Plain decimal digits only: no sign, no blanks, no leading zero, no "+" (which the kernel
// would read as relative). Twelve digits are far beyond any allowed time and cannot overflow.
bool parseEpoch(const char* text, long long* value)
{
    const std::size_t length = std::strlen(text);
    if (length == 0 || length > 12 || text[0] == '0')
        return false;
    long long result = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        result = result * 10 + (text[i] - '0');
    }
    *value = result;
    return true;
}

// One open and one write per value: the kernel takes each write as a whole command.
Status writeValue(const char* alarmFile, const char* value)
{
    // No O_CREAT: a missing alarm file means the machine has no such clock.
    const int fd = ::open(alarmFile, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) {
        std::fprintf(
            stderr, "vesperon-wakealarm: cannot open %s: %s\n", alarmFile, std::strerror(errno));
        return NoAlarmFile;
    }
    const std::size_t length = std::strlen(value);
    const ssize_t written = ::write(fd, value, length);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (written != ssize_t(length) || !closed) {
        std::fprintf(stderr, "vesperon-wakealarm: %s refused %.*s: %s\n", alarmFile,
            int(length) - 1, value, std::strerror(written < 0 ? writeError : errno));
        return Refused;
    }
    return Done;
}

} // namespace

int run(int argc, const char* const* argv, const char* alarmFile, std::time_t now)
{
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return BadArguments;
    }
    const char* argument = argv[1];
    if (std::strcmp(argument, "clear") == 0)
        return writeValue(alarmFile, "0\n");

    long long when = 0;
    if (!parseEpoch(argument, &when)) {
        std::fputs(kUsage, stderr);
        return BadArguments;
    }
    if (when < (long long)now - kMaxBehind || when > (long long)now + kMaxAhead) {
        std::fprintf(stderr, "vesperon-wakealarm: %s is not within the next %lld days\n", argument,
            (long long)kMaxAhead / 86400);
        return BadArguments;
    }

    // The kernel refuses a new alarm while another one is still set.
    const Status cleared = writeValue(alarmFile, "0\n");
    if (cleared != Done)
        return cleared;
    char value[32];
    std::snprintf(value, sizeof value, "%lld\n", when);
    return writeValue(alarmFile, value);
}

} // namespace wakealarm
