// The wake-alarm helper, started as root through pkexec: sets or clears the RTC alarm.
#include "wakealarm.h"

#include <ctime>

int main(int argc, char** argv)
{
    // The only files this program writes; nothing the caller passes can change them.
    return wakealarm::run(
        argc, argv, "/sys/class/rtc/rtc0/wakealarm", VESPERON_WAKEALARM_RECORD, std::time(nullptr));
}
