// The wake-alarm helper as the tests run it: the alarm file and the record of our alarm come
// from the environment. Never installed; the real helper has its files built in.
#include "wakealarm.h"

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    const char* alarmFile = std::getenv("VESPERON_TEST_ALARM_FILE");
    const char* recordFile = std::getenv("VESPERON_TEST_ALARM_RECORD");
    if (!alarmFile || !recordFile)
        return 99;
    return wakealarm::run(argc, argv, alarmFile, recordFile, std::time(nullptr));
}
