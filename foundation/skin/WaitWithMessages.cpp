/*
 * Runs nested event processing until a wait's time is up on the program clock or on the real
 * steady clock, whichever ends first. Meanwhile an application-wide event filter drops left clicks
 * aimed at the chosen window. The start times are globals that each call resets, which is how a
 * nested wait moves an outer wait's end. A single-shot precise timer wakes the blocking
 * processEvents call when the remaining time runs out.
 */
#include "foundation/skin/WaitWithMessages.h"

#include "foundation/core/Clock.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>

namespace {

// The program-wide start of the current wait and the last time read.
std::uint32_t g_waitStart = 0;
std::uint32_t g_waitLast = 0;
// The same start on the real clock. With the real program clock both agree;
// under a test clock that nobody advances the wait still ends.
std::chrono::steady_clock::time_point g_realStart;

class LeftClickFilter : public QObject {
public:
    // A null window drops clicks on every widget. If a given window is destroyed, the QPointer
    // becomes null and its clicks pass again.
    explicit LeftClickFilter(QWidget* window)
        : m_window(window)
        , m_anyWidget(window == nullptr)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease
            && t != QEvent::MouseButtonDblClick)
            return false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        auto* target = qobject_cast<QWidget*>(watched);
        if (!target)
            return false;
        // A marked widget anywhere up the parent chain keeps the click.
        for (const QWidget* w = target; w; w = w->parentWidget())
            if (w->property(kKeepsClicksInWaits).toBool())
                return false;
        if (m_anyWidget)
            return true;
        return m_window && (target == m_window || m_window->isAncestorOf(target));
    }

private:
    QPointer<QWidget> m_window;
    bool m_anyWidget;
};

} // namespace

void WaitWithMessages(int ms, QWidget* window)
{
    // The start is reset even for a zero or negative wait, so such a call still moves the end of
    // an enclosing wait.
    g_waitStart = Clock::TimeGetTime();
    g_waitLast = g_waitStart;
    g_realStart = std::chrono::steady_clock::now();
    if (ms <= 0 || !QCoreApplication::instance())
        return;

    LeftClickFilter filter(window);
    QCoreApplication::instance()->installEventFilter(&filter);
    // Wakes the event wait when nothing else arrives before the end.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (;;) {
        g_waitLast = Clock::TimeGetTime();
        // Subtracting as unsigned and then casting to signed survives the clock wrapping: with
        // start 4294967290, ms 100 and last 4294967295, (94 - 4294967295) mod 2^32 gives 95 ms
        // left.
        const auto left = static_cast<std::int32_t>(g_waitStart + std::uint32_t(ms) - g_waitLast);
        const auto realLeft = ms
            - std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - g_realStart)
                  .count();
        if (left <= 0 || realLeft <= 0)
            break;
        // The timer is armed for the shorter of the two remainders, so the event wait returns no
        // later than the earlier end.
        wake.start(int(std::min<std::int64_t>(left, realLeft)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // The filter lives on this stack frame, so it has to be removed before the function returns.
    QCoreApplication::instance()->removeEventFilter(&filter);
}

Rect GetCursorRect(QWidget* window)
{
    QPoint p = QCursor::pos();
    if (window)
        p = window->mapFromGlobal(p);
    return Rect::FromXYWH(p.x(), p.y(), 100, 100);
}
