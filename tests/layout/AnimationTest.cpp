// Animations stepped by hand with an injected clock: speeds, track ends,
// loops, the types with rules of their own, completion callbacks, the
// ticker that runs only while something moves, and waiting for an end.
#include "foundation/core/Clock.h"
#include "foundation/core/Log.h"
#include "layout/AnimationMap.h"
#include "tests/layout/ViewFixtures.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ViewFixtures;

namespace {

struct ItemSetup {
    const char* name;
    int type;
    int speed;
    float f1 = 0, f2 = 0, f3 = 0, f4 = 0;
    bool loop = false;
    bool keepShown = false;
};

class Animated : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_view.resize(200, 200);
        m_e = AddPictureElement(m_view, "牌-00", { 0, 50, 10, 60 }, Solid(10, 10, qRgb(1, 2, 3)));
    }
    AnimationItem* Item(const ItemSetup& s)
    {
        AnimationItem* item = m_view.Layout().Animations().AddItem();
        item->SetName(s.name);
        item->anitype = std::uint8_t(s.type);
        item->anispeed = s.speed;
        item->fparm[0] = s.f1;
        item->fparm[1] = s.f2;
        item->fparm[2] = s.f3;
        item->fparm[3] = s.f4;
        item->aniseries = s.loop;
        item->aniendframeshow = s.keepShown;
        return item;
    }
    void Play(const char* name, Point from, Point to)
    {
        m_view.PlayAnimation(m_e, name, from.x, from.y, to.x, to.y, [this](LayoutElement* e, int value) {
            EXPECT_EQ(e, m_e);
            EXPECT_EQ(value, 0);
            ++m_done;
        });
    }
    // Advances the clock and ticks once.
    void TickAt(std::int64_t ms)
    {
        m_clock.Set(ms);
        m_view.OnAnimationTickMsg();
    }

    Clock::ScopedFake m_clock { 1000 };
    CGameView m_view;
    LayoutElement* m_e = nullptr;
    int m_done = 0;
};

} // namespace

TEST_F(Animated, StepsAtItsSpeedAndCompletesOnce)
{
    Item({ "move", 1, 24, 3 });
    Play("move", { 0, 50 }, { 20, 50 });
    EXPECT_TRUE(m_e->m_bAnimating);
    EXPECT_FALSE(m_e->m_bHidden); // it already stands at its start point
    struct {
        std::int64_t at;
        int left;
        bool animating;
    } steps[] = {
        { 1000, 0, true }, // the first tick steps at once
        { 1010, 0, true }, // too early
        { 1023, 0, true },
        { 1024, 10, true },
        { 1048, 20, true },
        { 1072, 20, false }, // the track has run out: done
        { 1200, 20, false },
    };
    for (const auto& s : steps) {
        TickAt(s.at);
        EXPECT_EQ(m_e->m_rcPos.left, s.left) << s.at;
        EXPECT_EQ(m_e->m_bAnimating, s.animating) << s.at;
    }
    EXPECT_EQ(m_done, 1);
    EXPECT_TRUE(m_e->m_bHidden); // not kept shown at the end
    EXPECT_EQ(m_e->m_rcPos.Width(), 10);
}

TEST_F(Animated, LoopCompletesEveryCycleAndBlinkAlternates)
{
    Item({ "loop", 1, 0, 2, 0, 0, 0, true, true });
    Play("loop", { 0, 50 }, { 10, 50 });
    for (int i = 0; i < 9; ++i)
        TickAt(1000 + i);
    EXPECT_EQ(m_done, 3); // three steps per cycle: two moves and the end
    EXPECT_TRUE(m_e->m_bAnimating);
    // Restarted away from its start point: hidden until its first step.
    EXPECT_TRUE(m_e->m_bHidden);
    TickAt(1009);
    EXPECT_FALSE(m_e->m_bHidden);

    Item({ "blink", 7, 0 });
    Play("blink", { 0, 50 }, { 0, 50 });
    std::vector<bool> hidden;
    for (int i = 0; i < 4; ++i) {
        TickAt(2000 + i);
        hidden.push_back(m_e->m_bHidden);
    }
    EXPECT_EQ(hidden, (std::vector<bool> { false, true, false, true }));
}

TEST_F(Animated, TimeStopEndsAfterItsDelay)
{
    // A delay of one second from now, on the program's own clock.
    Item({ "wait", 9, 0, float(Clock::NowMs() + 1000), 0 });
    Play("wait", { 0, 50 }, { 0, 50 });
    TickAt(1500);
    EXPECT_TRUE(m_e->m_bAnimating);
    TickAt(1999);
    EXPECT_TRUE(m_e->m_bAnimating);
    TickAt(2000);
    EXPECT_FALSE(m_e->m_bAnimating);
    EXPECT_TRUE(m_e->m_bHidden);
    EXPECT_EQ(m_done, 1);
}

TEST_F(Animated, LongTimeStopOutlastsItsStepCountAndEndsOnce)
{
    // Ten minutes at one step a tick: more ticks than the wait has steps.
    Item({ "wait", 9, 0, float(Clock::NowMs()), 600000 });
    Play("wait", { 0, 50 }, { 0, 50 });
    TickAt(1001);
    m_view.Pictures().GetSprite(m_e->m_nId)->m_Track.m_nStep = 99990;
    for (int i = 0; i < 30; ++i)
        TickAt(2000 + i);
    EXPECT_TRUE(m_e->m_bAnimating);
    EXPECT_EQ(m_done, 0);
    TickAt(1000 + 600000);
    TickAt(1000 + 600001);
    EXPECT_FALSE(m_e->m_bAnimating);
    EXPECT_EQ(m_done, 1);
}

TEST_F(Animated, FloatThenVanishReturnsHome)
{
    const Rect home = m_e->m_rcHome;
    Item({ "float", 8, 0, 3 });
    Play("float", { 0, 50 }, { 0, 40 });
    int ticks = 0;
    while (m_e->m_bAnimating && ticks < 100)
        TickAt(1000 + ++ticks);
    EXPECT_LT(ticks, 100);
    EXPECT_EQ(m_done, 1);
    EXPECT_EQ(m_e->m_rcPos, home);
    EXPECT_TRUE(m_e->m_bHidden);
}

TEST_F(Animated, FloatThenVanishShrinksByItsSpeedUntilNothingIsLeft)
{
    // Standing at its end point, the element only vanishes: its bottom edge
    // rises by the speed each step, a fraction truncated per step.
    const Rect home = m_e->m_rcHome;
    struct {
        const char* name;
        float speed;
        std::vector<int> heights; // while it vanishes, then it ends
    } cases[] = {
        { "v3", 3, { 7, 4, 1 } },
        { "v2.5", 2.5f, { 7, 4, 1 } },
        { "v4", 4, { 6, 2 } },
        { "v10", 10, {} },
    };
    std::int64_t now = 1000;
    for (const auto& c : cases) {
        m_e->m_rcPos = home;
        m_done = 0;
        Item({ c.name, 8, 0, c.speed });
        Play(c.name, { 0, 50 }, { 0, 50 });
        std::vector<int> heights;
        while (m_e->m_bAnimating && heights.size() < 20) {
            TickAt(++now);
            if (m_e->m_bAnimating) {
                heights.push_back(m_e->m_rcPos.Height());
                EXPECT_EQ(m_e->m_rcPos.top, 50) << c.name;
            }
        }
        EXPECT_EQ(heights, c.heights) << c.name;
        EXPECT_EQ(m_done, 1) << c.name;
        EXPECT_EQ(m_e->m_rcPos, home) << c.name;
    }
}

TEST_F(Animated, VanishingElementsLeaveNothingOnScreen)
{
    // Both end hidden by their own rules: what they showed is repainted.
    struct {
        ItemSetup item;
        Point to;
    } cases[] = {
        { { "float", 8, 0, 4 }, { 0, 50 } },
        { { "wait", 9, 0, float(Clock::NowMs() + 5), 0 }, { 0, 50 } },
    };
    std::int64_t now = 1000;
    for (const auto& c : cases) {
        m_e->m_rcPos = m_e->m_rcHome;
        Item(c.item);
        Play(c.item.name, { 0, 50 }, c.to);
        TickAt(++now);
        ASSERT_FALSE(m_view.Screen().isNull());
        while (m_e->m_bAnimating && now < 1100)
            TickAt(++now);
        EXPECT_FALSE(m_e->m_bAnimating) << c.item.name;
        for (int y = 50; y < 60; ++y)
            EXPECT_NE(m_view.Screen().pixel(5, y), qRgb(1, 2, 3)) << c.item.name << " y " << y;
    }
}

TEST_F(Animated, ShrinkAndEnlargeEndAtTheirFinalZoom)
{
    struct {
        ItemSetup item;
        std::vector<float> zooms; // after each tick; the last tick ends it
    } cases[] = {
        { { "shrink", 5, 0, 1.0f, 0.25f, 0.5f, 5 }, { 1.0f, 0.75f, 0.5f, 0.5f } },
        { { "shrink-clamped", 5, 0, 1.0f, 0.4f, 0.5f, 5 }, { 1.0f, 0.6f, 0.5f, 0.5f } },
        { { "enlarge", 6, 0, 0.5f, 0.25f, 1.0f, 5 }, { 0.5f, 0.75f, 1.0f, 1.0f } },
        { { "enlarge-clamped", 6, 0, 0.5f, 0.4f, 1.0f, 5 }, { 0.5f, 0.9f, 1.0f, 1.0f } },
    };
    std::int64_t now = 1000;
    for (const auto& c : cases) {
        m_done = 0;
        m_e->m_rcPos = m_e->m_rcHome;
        Item(c.item);
        Play(c.item.name, { 0, 50 }, { 50, 50 });
        std::vector<float> zooms;
        while (m_e->m_bAnimating && zooms.size() < 20) {
            TickAt(++now);
            zooms.push_back(m_e->m_fZoom);
        }
        EXPECT_EQ(zooms, c.zooms) << c.item.name;
        EXPECT_EQ(m_done, 1) << c.item.name;
        EXPECT_TRUE(m_e->m_bHidden) << c.item.name; // not kept shown
    }
}

TEST_F(Animated, RotationTurnsInItsGrownSquareAndShrinksBack)
{
    // A 10 x 10 picture turns in a 14 x 14 square (its diagonal); one turn
    // at 90 degrees a step takes four steps. The turns are truncated first.
    for (float turns : { 1.0f, 1.5f }) {
        m_done = 0;
        m_e->m_rcPos = m_e->m_rcHome;
        m_e->m_nRotate = 0;
        const QByteArray name = "turn" + QByteArray::number(turns);
        Item({ name.constData(), 2, 0, turns, 90, 0, 0, false, true });
        Play(name.constData(), { 0, 50 }, { 0, 50 });
        EXPECT_FALSE(m_e->m_bHidden); // it stands at its start point
        EXPECT_EQ(m_e->m_rcPos, (Rect { -2, 48, 12, 62 }));
        std::vector<int> angles;
        for (int i = 0; i < 6 && m_e->m_bAnimating; ++i) {
            TickAt(1000 + i);
            if (m_e->m_bAnimating) {
                angles.push_back(m_e->m_nRotate);
                EXPECT_EQ(m_e->m_rcPos, (Rect { -2, 48, 12, 62 }));
            }
        }
        EXPECT_EQ(angles, (std::vector<int> { 90, 180, 270, 360 })) << turns;
        EXPECT_EQ(m_done, 1);
        EXPECT_EQ(m_e->m_rcPos, m_e->m_rcHome);
        EXPECT_FALSE(m_e->m_bHidden);
    }
}

TEST_F(Animated, FrameStripsStepTheirSourceFrameByFrame)
{
    // A strip of four 10 x 10 frames, starting 5 pixels into the picture.
    struct {
        const char* name;
        int type;
        Point at; // start and end point
        std::vector<Point> origins;
        Point placed; // where the element stands while it plays
    } cases[] = {
        { "across", 3, { 0, 50 }, { { 5, 2 }, { 15, 2 }, { 25, 2 }, { 35, 2 } }, { 0, 50 } },
        { "down", 4, { 0, 50 }, { { 5, 2 }, { 5, 12 }, { 5, 22 }, { 5, 32 } }, { 0, 50 } },
        // Down the strip without a move: the element is not placed.
        { "down-still", 4, { 20, 50 }, { { 5, 2 }, { 5, 12 }, { 5, 22 }, { 5, 32 } }, { 0, 50 } },
        { "across-moved", 3, { 20, 50 }, { { 5, 2 }, { 15, 2 }, { 25, 2 }, { 35, 2 } }, { 20, 50 } },
    };
    std::int64_t now = 1000;
    for (const auto& c : cases) {
        m_done = 0;
        m_e->m_rcPos = m_e->m_rcHome;
        m_e->m_rcPicOrig = { 5, 2, 15, 12 };
        m_e->m_rcPic = m_e->m_rcPicOrig;
        Item({ c.name, c.type, 0, 4, 0, 0, 0, false, true });
        Play(c.name, c.at, c.at);
        std::vector<Point> origins;
        while (m_e->m_bAnimating && origins.size() < 8) {
            TickAt(++now);
            if (!m_e->m_bAnimating)
                break;
            origins.push_back(m_e->m_rcPic.TopLeft());
            EXPECT_EQ(m_e->m_rcPic.Width(), 10) << c.name;
            EXPECT_EQ(m_e->m_rcPos, Rect::FromXYWH(c.placed.x, c.placed.y, 10, 10)) << c.name;
        }
        EXPECT_EQ(origins, c.origins) << c.name;
        EXPECT_EQ(m_done, 1) << c.name;
    }
}

TEST_F(Animated, MinimisedStepsGoOnWithoutRedraws)
{
    FakeFrame frame;
    frame.minimised = true;
    m_view.SetFrame(&frame);
    Item({ "move", 1, 0, 3, 0, 0, 0, false, true });
    Play("move", { 0, 50 }, { 20, 50 });
    TickAt(1000);
    TickAt(1001);
    EXPECT_EQ(m_e->m_rcPos.left, 10);
    EXPECT_TRUE(m_view.Screen().isNull()); // nothing was painted
    frame.minimised = false;
    TickAt(1002);
    EXPECT_EQ(m_e->m_rcPos.left, 20);
    ASSERT_FALSE(m_view.Screen().isNull());
    EXPECT_EQ(m_view.Screen().pixel(25, 55), qRgb(1, 2, 3));
    m_view.SetFrame(nullptr);
}

TEST_F(Animated, UnknownItemStartsNothing)
{
    Play("nothing", { 0, 0 }, { 10, 10 });
    EXPECT_FALSE(m_e->m_bAnimating);
    TickAt(2000);
    EXPECT_EQ(m_done, 0);
}

TEST_F(Animated, TickerRunsOnlyWhileSomethingMoves)
{
    CAnimationTicker& ticker = m_view.Animation().Ticker();
    m_view.StartTicker();
    EXPECT_FALSE(ticker.IsTicking());
    Item({ "move", 1, 0, 2 });
    Play("move", { 0, 50 }, { 10, 50 });
    EXPECT_TRUE(ticker.IsTicking());
    for (int i = 0; i < 3; ++i)
        TickAt(1000 + i);
    EXPECT_EQ(m_done, 1);
    EXPECT_FALSE(ticker.IsTicking());
}

namespace {

// A game view that sets up the motion itself, without the base's start.
class OwnStartView : public CGameView {
public:
    void StartAnimation(LayoutElement* e, int itemId) override
    {
        ++starts;
        e->m_nAnimItem = std::int16_t(itemId);
        e->m_bAnimating = true;
        CFaceDraw* s = Pictures().GetSprite(e->m_nId);
        s->InitTrackBySteps(0, e->m_ptAnimFrom, e->m_ptAnimTo, 2);
        s->m_dwLastStep = 0;
    }
    int starts = 0;
};

} // namespace

TEST(AnimationStart, AViewsOwnStartWakesTheTicker)
{
    OwnStartView view;
    view.resize(100, 100);
    view.StartTicker();
    CAnimationTicker& ticker = view.Animation().Ticker();
    LayoutElement* e = AddPictureElement(view, "牌-00", { 0, 0, 10, 10 }, Solid(10, 10, qRgb(9, 9, 9)));
    AnimationItem* item = view.Layout().Animations().AddItem();
    item->SetName("move");
    item->anitype = 1;
    item->aniendframeshow = true;

    // Through a game's play and through the editor's preview alike.
    view.PlayAnimation(e, "move", 0, 0, 20, 0);
    EXPECT_EQ(view.starts, 1);
    ASSERT_TRUE(ticker.IsTicking()); // else the wait below never ends
    view.WaitForAnimation(e, false);
    EXPECT_FALSE(e->m_bAnimating);
    EXPECT_EQ(e->m_rcPos.left, 20);
    EXPECT_FALSE(ticker.IsTicking());

    e->m_ptAnimFrom = { 20, 0 };
    e->m_ptAnimTo = { 0, 0 };
    view.Layout().StartElementAnimation(e, item->id);
    EXPECT_EQ(view.starts, 2);
    ASSERT_TRUE(ticker.IsTicking());
    view.WaitForAnimation(e, false);
    EXPECT_EQ(e->m_rcPos.left, 0);
}

namespace {

// A running ticker, one element and a "move" item of the given step count.
LayoutElement* SetUpMover(CGameView& view, int steps)
{
    view.resize(100, 100);
    view.StartTicker();
    LayoutElement* e = AddPictureElement(view, "牌-00", { 0, 0, 10, 10 }, Solid(10, 10, qRgb(9, 9, 9)));
    AnimationItem* item = view.Layout().Animations().AddItem();
    item->SetName("move");
    item->anitype = 1;
    item->anispeed = 0;
    item->fparm[0] = float(steps);
    return e;
}

} // namespace

TEST(AnimationWait, ReturnsWhenTheAnimationEnds)
{
    CGameView view;
    LayoutElement* e = SetUpMover(view, 4);
    view.Layout().Animations().FindItemByName("move")->aniendframeshow = true;
    int done = 0;
    view.PlayAnimation(e, "move", 0, 0, 30, 0, [&](LayoutElement*, int) { ++done; });
    view.WaitForAnimation(e, true);
    EXPECT_FALSE(e->m_bAnimating);
    EXPECT_EQ(e->m_rcPos.left, 30);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(view.AreTimersSuspended());
    // Waiting on an element that does not move returns at once.
    view.WaitForAnimation(e, false);
}

namespace {

class TimedView : public CGameView {
public:
    std::vector<unsigned> fired;

protected:
    void OnTimer(unsigned id) override { fired.push_back(id); }
};

} // namespace

TEST(AnimationWait, DropsTheViewsTimersOnlyWhenAsked)
{
    for (bool drop : { true, false }) {
        TimedView view;
        LayoutElement* e = SetUpMover(view, 3);
        view.SetTimer(7, 100000);
        view.PlayAnimation(e, "move", 0, 0, 20, 0, [&](LayoutElement*, int) { view.Timers().Fire(7); });
        // An expiry while the element still moves, and one at its end.
        QTimer::singleShot(0, &view, [&] { view.Timers().Fire(7); });
        view.WaitForAnimation(e, drop);
        EXPECT_EQ(view.fired.size(), drop ? 0u : 2u) << drop;
        EXPECT_FALSE(view.AreTimersSuspended());
        view.Timers().Fire(7);
        EXPECT_EQ(view.fired.back(), 7u);
    }
}

TEST(AnimationMessages, UnknownElementIdsAreIgnored)
{
    QTemporaryDir logs;
    LogFile::SetFolder(logs.path());
    CGameView view;
    LayoutElement* e = view.Layout().AddElement(nullptr, "x");
    int calls = 0;
    e->m_pfnAnimEnd = [&](LayoutElement*, int) { ++calls; };
    view.OnAnimationDoneMsg(e->m_nId + 5, 0);
    view.OnAnimationDoneMsg(-1, 0);
    view.OnElementEventMsg(99, 1);
    EXPECT_EQ(calls, 0);
    view.OnAnimationDoneMsg(e->m_nId, 0);
    EXPECT_EQ(calls, 1);
    LogFile::SetFolder(QString());
}

TEST(AnimationDirty, OverlappingAreasMergeIntoOne)
{
    struct Case {
        std::vector<Rect> in;
        std::vector<Rect> out;
    } cases[] = {
        { { { 0, 0, 10, 10 }, { 20, 0, 30, 10 } }, { { 0, 0, 10, 10 }, { 20, 0, 30, 10 } } },
        { { { 0, 0, 10, 10 }, { 5, 5, 15, 15 } }, { { 0, 0, 15, 15 } } },
        // A meets B, B meets C, A does not meet C: still one.
        { { { 0, 0, 10, 10 }, { 8, 0, 18, 10 }, { 16, 0, 26, 10 } }, { { 0, 0, 26, 10 } } },
        // The union of the first two reaches the third.
        { { { 0, 0, 10, 10 }, { 9, 9, 20, 20 }, { 0, 15, 5, 20 } }, { { 0, 0, 20, 20 } } },
        { {}, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAnimationEngine::MergeDirty(c.in), c.out);
}

TEST_F(Animated, ParametersBeyondTheIntRangeCountAsTheLargestThatFits)
{
    // As the editor may take them: more steps than an int holds run on
    // rather than end at once, and a sinking float-then-vanish stops at a
    // height that still fits.
    const struct {
        ItemSetup item;
        Point to;
    } cases[] = {
        { { "steps", 1, 0, 3e9f }, { 20, 50 } },
        { { "turns", 2, 0, 1e9f, 1.0f }, { 0, 50 } },
        { { "frames", 3, 0, 3e9f }, { 0, 50 } },
        { { "sink", 8, 0, -3e9f }, { 0, 50 } },
    };
    std::int64_t now = 2000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.name);
        Item(c.item);
        Play(c.item.name, { 0, 50 }, c.to);
        for (int i = 0; i < 5; ++i)
            TickAt(now++);
        EXPECT_TRUE(m_e->m_bAnimating);
        EXPECT_EQ(m_done, 0);
        EXPECT_GE(m_e->m_rcPos.Height(), 0);
        m_e->m_bAnimating = false;
        m_e->m_rcPos = m_e->m_rcHome;
        m_e->m_nRotate = 0;
    }
}
