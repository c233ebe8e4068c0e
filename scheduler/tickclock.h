// The clock that measures the time between two ticks.
#pragma once

#include <QtGlobal>

// Measures the time between two ticks on the platform's counting clock, which keeps running
// through a suspend but not through a change of the wall clock.
class TickClock {
public:
    bool isNull() const { return !started; }
    void start();
    // Milliseconds since the previous start, and starts again.
    qint64 restart();
    // Milliseconds since the previous start, without starting again.
    qint64 elapsed() const;

private:
    qint64 startedAt = 0;
    bool started = false;
};
