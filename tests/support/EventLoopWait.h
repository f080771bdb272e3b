#pragma once
// Runs the event loop until a condition holds, for tests that drive sockets
// and timers through it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace TestSupport {
// False when the condition still does not hold after a generous guard, so a
// stuck test fails instead of hanging the suite.
inline bool PumpUntil(const std::function<bool()>& done, int guardMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > guardMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
} // namespace TestSupport
