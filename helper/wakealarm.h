// The wake-alarm helper's one job: check its single argument and write the RTC alarm file.
#pragma once

#include <ctime>

namespace wakealarm {

// Exit statuses, also the helper's whole reply to its caller.
enum Status {
    Done = 0,
    BadArguments = 2, // not exactly one argument, or not an epoch time in range nor "clear"
    NoAlarmFile = 3, // the alarm file could not be opened
    Refused = 4, // the kernel (or the file) refused a value, or gave one that is no time
    OtherAlarm = 5, // an alarm this helper did not set is armed: left as it is
    NoRecord = 6, // the record of our alarm could not be written: nothing was changed
};

// How far ahead an alarm may be set. The program sets at most one day ahead; a month leaves
// room without letting anybody park the machine's wake-up years away.
constexpr std::time_t kMaxAhead = 31 * 24 * 3600;
// How far behind "now" a time may lie: an authentication prompt can delay the helper.
constexpr std::time_t kMaxBehind = 300;

// Runs the helper on main()'s arguments; `alarmFile` is the one alarm it may write, `recordFile`
// where it keeps the time it set there (its folder is made when missing), `now` the current
// time. Messages go to stderr.
int run(int argc, const char* const* argv, const char* alarmFile, const char* recordFile,
    std::time_t now);

} // namespace wakealarm
