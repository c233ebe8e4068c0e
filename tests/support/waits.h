// Waiting in tests for what must not happen, as QTRY_VERIFY waits for what must.
#pragma once

#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace testsupport {

// Whether `holds` stays true for `ms`, looked at every 20 ms with the event loop running. False
// at the first look that finds it broken: a fault shows at once, only a pass takes the full time.
inline bool holdsFor(int ms, const std::function<bool()>& holds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (!holds())
            return false;
        QTest::qWait(20);
    }
    return holds();
}

} // namespace testsupport
