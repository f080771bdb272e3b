#pragma once
// Helpers for tests that drive sockets through the event loop.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace NetTest {
// Runs the event loop until the condition holds; false when it still does not
// after a generous guard (a stuck test must not hang the suite).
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
} // namespace NetTest
