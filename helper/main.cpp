// The wake-alarm helper, started as root through pkexec: sets or clears the RTC alarm.
#include "wakealarm.h"

#include <ctime>

int main(int argc, char** argv)
{
    // The one file this program writes; nothing the caller passes can change it.
    return wakealarm::run(argc, argv, "/sys/class/rtc/rtc0/wakealarm", std::time(nullptr));
}
