// The wake-alarm helper as the tests run it: the alarm file comes from the environment. Never
// installed; the real helper has its file built in.
#include "wakealarm.h"

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    const char* alarmFile = std::getenv("VESPERON_TEST_ALARM_FILE");
    if (!alarmFile)
        return 99;
    return wakealarm::run(argc, argv, alarmFile, std::time(nullptr));
}
