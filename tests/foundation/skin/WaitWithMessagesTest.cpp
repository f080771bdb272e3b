/*
 * Checks WaitWithMessages and GetCursorRect. WaitWithMessages(ms, window) runs the event loop
 * until Clock reaches the start plus ms. During the wait it drops left-button events aimed at the
 * window or its children, unless a control is marked with kKeepsClicksInWaits, in which case that
 * control and its children keep them. A nested wait moves the outer wait's end. Each wait test
 * runs under Clock::ScopedFake and queues zero-time timers that post events and then advance the
 * clock, because nothing else would end the wait. GetCursorRect gives a 100-pixel square at the
 * cursor, in window or screen coordinates.
 */
#include "foundation/skin/WaitWithMessages.h"
#include "foundation/core/Clock.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Counts presses and releases per button: any button other than left counts as right, so one full
// left click adds 2 to left.
class ClickCounter : public QWidget {
public:
    using QWidget::QWidget;
    int left = 0;
    int right = 0;

protected:
    // QWidget's default double-click handler calls mousePressEvent, so an undropped
    // MouseButtonDblClick also counts here.
    void mousePressEvent(QMouseEvent* e) override { (e->button() == Qt::LeftButton ? left : right)++; }
    void mouseReleaseEvent(QMouseEvent* e) override { (e->button() == Qt::LeftButton ? left : right)++; }
};

// Posts the event rather than sending it, so it waits in the queue until an event loop, here the
// wait's, delivers it; the queue takes ownership of the new event.
void PostClick(QWidget* w, QEvent::Type type, Qt::MouseButton button)
{
    QCoreApplication::postEvent(w,
        new QMouseEvent(type, QPointF(1, 1), QPointF(1, 1), QPointF(1, 1), button, button, Qt::NoModifier));
}
} // namespace

TEST(WaitWithMessages, DropsLeftClicksAimedAtTheWindowOnly)
{
    // The 500 ms wait started at 1000 can only end once the queued timer below moves the clock to
    // 1500.
    Clock::ScopedFake clock(1000);
    ClickCounter window;
    ClickCounter child(&window);
    ClickCounter other;
    bool ticked = false;
    // Runs only once WaitWithMessages spins the loop, so every click is delivered inside the wait.
    QTimer::singleShot(0, [&] {
        PostClick(&child, QEvent::MouseButtonPress, Qt::LeftButton);
        PostClick(&child, QEvent::MouseButtonRelease, Qt::LeftButton);
        PostClick(&child, QEvent::MouseButtonPress, Qt::RightButton);
        PostClick(&window, QEvent::MouseButtonDblClick, Qt::LeftButton);
        PostClick(&other, QEvent::MouseButtonPress, Qt::LeftButton);
        // ticked proves this second queued callback ran inside the wait before the clock release
        // let it end.
        QTimer::singleShot(0, [&] {
            ticked = true;
            clock.Advance(500);
        });
    });
    WaitWithMessages(500, &window);
    EXPECT_TRUE(ticked);
    // Of the five posted events, only the right press on the child and the left press on the
    // unrelated widget get through.
    EXPECT_EQ(child.left, 0);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(child.right, 1);
    EXPECT_EQ(other.left, 1);

    // Outside a wait nothing is dropped.
    PostClick(&child, QEvent::MouseButtonPress, Qt::LeftButton);
    // With no wait running, the same left press reaches the child.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(child.left, 1);
}

TEST(WaitWithMessages, AControlThatKeepsItsClicksGetsThemInsideTheWait)
{
    Clock::ScopedFake clock(1000);
    ClickCounter window;
    ClickCounter keeper(&window);
    // The mark exempts keeper and its child inner; the unmarked sibling plain still loses both
    // events.
    keeper.setProperty(kKeepsClicksInWaits, true);
    ClickCounter inner(&keeper);
    ClickCounter plain(&window);
    int seenInside = -1;
    QTimer::singleShot(0, [&] {
        for (ClickCounter* w : { &keeper, &inner, &plain }) {
            PostClick(w, QEvent::MouseButtonPress, Qt::LeftButton);
            PostClick(w, QEvent::MouseButtonRelease, Qt::LeftButton);
        }
        QTimer::singleShot(0, [&] {
            seenInside = keeper.left;
            clock.Advance(500);
        });
    });
    WaitWithMessages(500, &window);
    // Read inside the wait, before the clock moves, so it cannot count clicks delivered
    // afterwards.
    EXPECT_EQ(seenInside, 2) << "press and release reach the control during the wait";
    EXPECT_EQ(inner.left, 2);
    EXPECT_EQ(plain.left, 0);
}

TEST(WaitWithMessages, NestedWaitMovesTheOuterEnd)
{
    Clock::ScopedFake clock(1000);
    QTimer outerTick;
    QTimer innerTick;
    bool nested = false;
    QObject::connect(&innerTick, &QTimer::timeout, [&] { clock.Advance(100); });
    QObject::connect(&outerTick, &QTimer::timeout, [&] {
        clock.Advance(100);
        // Each outer tick adds 100: 1100, 1200, then at 1300 a single nested wait starts, and
        // innerTick drives it to 1400.
        if (clock.Now() == 1300 && !nested) {
            nested = true;
            innerTick.start(0);
            WaitWithMessages(100, nullptr); // starts at 1300, ends at 1400
            innerTick.stop();
        }
    });
    outerTick.start(0);
    WaitWithMessages(500, nullptr);
    outerTick.stop();
    EXPECT_TRUE(nested);
    // The outer wait now ends at the inner start plus its own 500 ms.
    EXPECT_EQ(clock.Now(), 1800);

    // A wait of no time returns at once; one under a clock nobody moves ends
    // after the same real time.
    WaitWithMessages(0, nullptr);
    // A negative time returns at once, like zero.
    WaitWithMessages(-5, nullptr);
    WaitWithMessages(20, nullptr);
    // None of the three waits moved the fake clock, so it still reads 1800.
    EXPECT_EQ(clock.Now(), 1800);
}

TEST(GetCursorRect, HundredSquareAtTheCursorInWindowCoordinates)
{
    // Some platforms ignore setPos; the test is skipped there rather than failing.
    QCursor::setPos(100, 200);
    if (QCursor::pos() != QPoint(100, 200))
        GTEST_SKIP() << "the platform does not move the cursor";
    QWidget window;
    window.move(10, 20);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    // mapToGlobal gives the window's real screen origin, which may differ from the move()
    // position.
    EXPECT_EQ(GetCursorRect(&window), Rect::FromXYWH(100 - origin.x(), 200 - origin.y(), 100, 100));
    // With no window the square stays in screen coordinates, with corners 100,200 and 200,300.
    EXPECT_EQ(GetCursorRect(nullptr), (Rect { 100, 200, 200, 300 }));
}
