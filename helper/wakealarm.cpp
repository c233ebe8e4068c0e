// Argument checking and alarm-file writing of the wake-alarm helper.
#include "wakealarm.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wakealarm {

namespace {

const char* const kUsage = "usage: vesperon-wakealarm SECONDS-SINCE-EPOCH | clear\n";

// Plain decimal digits only: no sign, no blanks, no leading zero, no "+" (which the kernel
// would read as relative). Twelve digits are far beyond any allowed time and cannot overflow.
bool parseEpoch(const char* text, std::size_t length, long long* value)
{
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

// What a file holds, up to a line: at most `size - 1` bytes, without the newline. False when it
// cannot be opened or read. Non-blocking, so that a pipe without a writer reads as empty.
bool readLine(int fd, char* buffer, std::size_t size, std::size_t* length)
{
    std::size_t used = 0;
    while (used < size - 1) {
        const ssize_t n = ::read(fd, buffer + used, size - 1 - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        if (n <= 0)
            break;
        used += std::size_t(n);
    }
    while (used > 0 && buffer[used - 1] == '\n')
        --used;
    buffer[used] = '\0';
    *length = used;
    return true;
}

enum class Armed { Unreadable, NotArmed, At };

// The kernel shows an armed alarm as its epoch time and shows nothing once it is cleared or has
// gone off; a cleared stand-in file holds the "0" last written.
Armed readAlarm(const char* alarmFile, long long* when, Status* failure)
{
    const int fd = ::open(alarmFile, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        std::fprintf(
            stderr, "vesperon-wakealarm: cannot open %s: %s\n", alarmFile, std::strerror(errno));
        *failure = NoAlarmFile;
        return Armed::Unreadable;
    }
    char text[32];
    std::size_t length = 0;
    const bool read = readLine(fd, text, sizeof text, &length);
    ::close(fd);
    if (read && (length == 0 || std::strcmp(text, "0") == 0))
        return Armed::NotArmed;
    if (read && parseEpoch(text, length, when))
        return Armed::At;
    std::fprintf(stderr, "vesperon-wakealarm: %s does not tell what alarm is set\n", alarmFile);
    *failure = Refused;
    return Armed::Unreadable;
}

// The time this helper last set, when its record is one that only root (the helper's own user)
// can have written: a regular file of ours, not a link, writable by nobody else.
bool readRecord(const char* recordFile, long long* when)
{
    const int fd = ::open(recordFile, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info { };
    char text[32];
    std::size_t length = 0;
    const bool trusted = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    const bool read = trusted && readLine(fd, text, sizeof text, &length);
    ::close(fd);
    return read && parseEpoch(text, length, when);
}

// Makes the record's folder and any missing one above it, readable by all, writable by root.
bool makeFolders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Written whole beside it and renamed over it, so that a crash leaves the old record or the new.
bool writeRecord(const char* recordFile, long long when)
{
    const std::string path = recordFile;
    const std::string temporary = path + ".new";
    if (!makeFolders(path))
        return false;
    ::unlink(temporary.c_str());
    const int fd = ::open(
        temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    char value[32];
    const int length = std::snprintf(value, sizeof value, "%lld\n", when);
    const bool written = ::write(fd, value, std::size_t(length)) == length && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), recordFile) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void forgetRecord(const char* recordFile)
{
    ::unlink(recordFile);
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

Status otherAlarm(const char* alarmFile, long long armedAt)
{
    std::fprintf(stderr,
        "vesperon-wakealarm: %s holds an alarm for %lld that this helper did not set: left as "
        "it is\n",
        alarmFile, armedAt);
    return OtherAlarm;
}

} // namespace

int run(int argc, const char* const* argv, const char* alarmFile, const char* recordFile,
    std::time_t now)
{
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return BadArguments;
    }
    const char* argument = argv[1];
    const bool clear = std::strcmp(argument, "clear") == 0;
    long long when = 0;
    if (!clear) {
        if (!parseEpoch(argument, std::strlen(argument), &when)) {
            std::fputs(kUsage, stderr);
            return BadArguments;
        }
        if (when < (long long)now - kMaxBehind || when > (long long)now + kMaxAhead) {
            std::fprintf(stderr, "vesperon-wakealarm: %s is not within the next %lld days\n",
                argument, (long long)kMaxAhead / 86400);
            return BadArguments;
        }
    }

    // The clock has one alarm for the whole machine: another program's (a backup, a recorder)
    // is never cleared, only the one this helper set and recorded.
    long long armedAt = 0;
    Status failure = Done;
    const Armed armed = readAlarm(alarmFile, &armedAt, &failure);
    if (armed == Armed::Unreadable)
        return failure;
    long long recorded = 0;
    const bool ours
        = armed == Armed::At && readRecord(recordFile, &recorded) && recorded == armedAt;
    if (armed == Armed::At && !ours)
        return otherAlarm(alarmFile, armedAt);

    if (clear) {
        const Status cleared = ours ? writeValue(alarmFile, "0\n") : Done;
        if (cleared == Done)
            forgetRecord(recordFile);
        return cleared;
    }

    // The kernel refuses a new alarm while another one is still set.
    if (ours) {
        const Status cleared = writeValue(alarmFile, "0\n");
        if (cleared != Done)
            return cleared;
    }
    // Recorded first: an alarm set without its record would later count as another program's.
    if (!writeRecord(recordFile, when)) {
        std::fprintf(stderr, "vesperon-wakealarm: cannot record the alarm in %s: %s\n", recordFile,
            std::strerror(errno));
        return NoRecord;
    }
    char value[32];
    std::snprintf(value, sizeof value, "%lld\n", when);
    const Status set = writeValue(alarmFile, value);
    if (set != Done) {
        forgetRecord(recordFile);
        return set;
    }
    // A clock may keep the time in its own steps; what it shows is what we must recognise.
    long long shown = 0;
    if (readAlarm(alarmFile, &shown, &failure) == Armed::At && shown != when)
        writeRecord(recordFile, shown);
    return Done;
}

} // namespace wakealarm
