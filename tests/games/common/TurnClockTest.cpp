// The turn clock on a small table: what a start draws (digits above the
// played cards, the arrow of the position, the frame below the digits), how
// the view's timer counts it down, the times it can show, what a missing
// element leaves out, and that hiding and restarting leave nothing behind on
// the screen.
#include "games/common/TurnClock.h"
#include "foundation/core/GbkCodec.h"
#include "layout/ElementPictures.h"
#include "layout/GameView.h"

#include <QDir>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kFelt = qRgb(0, 90, 40);
constexpr int kDigitW = 10;
constexpr int kDigitH = 16;

QRgb DigitColour(int d)
{
    return qRgb(200, 20 * d, 255 - 20 * d);
}
QRgb ArrowColour(int pos)
{
    return qRgb(40 + 50 * pos, 40, 200);
}
constexpr QRgb kFrameColour = qRgb(240, 240, 200);

// A view whose timer ticks the clock, as the table views do.
class ClockView : public CGameView {
public:
    ClockView()
        : clock(this)
    {
    }
    CTurnClock clock;
    std::vector<int> ticks; // what each tick returned

protected:
    void OnTimer(unsigned id) override
    {
        if (int(id) == clock.m_nTimerId)
            ticks.push_back(clock.Tick());
    }
};

class TurnClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("pic"));
        ElementPictures::SetProgramFolder(m_dir.path());
        view.resize(320, 200);
        Picture("平铺-00", { 0, 0, 320, 200 }, kFelt, -1000);
        for (int d = 0; d < 10; ++d)
            Hidden(
                Picture(QString::asprintf("时间-%02d", d), { 0, 0, kDigitW, kDigitH }, DigitColour(d), 50));
        Place(QStringLiteral("时间位置-00"), { 100, 40, 120, 56 });
        // The arrows stand apart from the frame, so only the clock's own
        // repaint can clear them.
        const Rect arrows[] = { { 20, 40, 36, 56 }, { 250, 40, 266, 56 }, { 100, 120, 116, 136 } };
        for (int p = 0; p < 3; ++p)
            Hidden(Picture(QString::asprintf("时间方向-%02d", p), arrows[p], ArrowColour(p), 40));
        Hidden(Picture(QStringLiteral("时间外框-00"), { 90, 30, 130, 66 }, kFrameColour, 40));
        Picture(QStringLiteral("时间等待-00"), { 140, 40, 150, 50 }, qRgb(1, 2, 3), 40);
        Picture(QStringLiteral("new_出_0"), { 0, 150, 10, 160 }, qRgb(9, 9, 9), 500);
        view.PaintAll();
    }
    void TearDown() override { ElementPictures::SetProgramFolder(QString()); }

    LayoutElement* Picture(const QString& name, const Rect& pos, QRgb colour, int order)
    {
        static int n = 0;
        const QString file = QStringLiteral("pic/p%1.bmp").arg(n++);
        QImage img(pos.Width(), pos.Height(), QImage::Format_RGB32);
        img.fill(colour);
        EXPECT_TRUE(img.save(m_dir.filePath(file), "BMP"));
        LayoutElement* e = view.Layout().AddElement(nullptr, Gbk::Encode(name));
        e->SetPicture(Gbk::Encode(QString(file).replace('/', '\\')));
        e->m_rcPos = pos;
        e->m_nOrder = order;
        view.LoadElementPicture(e, {});
        e->m_rcPicOrig = e->m_rcPic;
        return e;
    }
    LayoutElement* Place(const QString& name, const Rect& pos)
    {
        LayoutElement* e = view.Layout().AddElement(nullptr, Gbk::Encode(name));
        e->m_rcPos = pos;
        e->m_bHidden = true;
        return e;
    }
    static void Hidden(LayoutElement* e) { e->m_bHidden = true; }

    LayoutElement* Find(const QString& name) { return view.Layout().FindElementByName(name); }
    bool Visible(const QString& name)
    {
        const LayoutElement* e = Find(name);
        return e && !e->m_bHidden;
    }
    // The run-time digit names in index order, visible or not.
    QStringList DigitNames()
    {
        std::vector<LayoutElement*> found;
        view.Layout().CollectElementsByName(QStringLiteral("new_时间"), found, -1);
        QStringList names;
        for (const LayoutElement* e : found)
            names << Gbk::Decode(e->Name());
        names.sort();
        return names;
    }
    QRgb ScreenAt(int x, int y) const { return view.Screen().pixel(x, y) | 0xFF000000u; }

    QTemporaryDir m_dir;
    ClockView view;
};

} // namespace

TEST_F(TurnClockTest, StartDrawsDigitsArrowAndFrameAndRunsTheViewTimer)
{
    view.clock.Start(1, 15, 2);

    EXPECT_EQ(DigitNames(), (QStringList { "new_时间_0_1", "new_时间_1_5" }));
    const LayoutElement* first = Find(QStringLiteral("new_时间_0_1"));
    const LayoutElement* second = Find(QStringLiteral("new_时间_1_5"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_rcPos, (Rect { 100, 40, 110, 56 }));
    EXPECT_EQ(second->m_rcPos, (Rect { 110, 40, 120, 56 }));
    EXPECT_FALSE(first->m_bHidden);
    EXPECT_EQ(first->m_nOrder, 501); // above the played cards
    EXPECT_EQ(Find(QStringLiteral("时间外框-00"))->m_nOrder, 500); // just below the digits

    EXPECT_TRUE(Visible(QStringLiteral("时间方向-01")));
    EXPECT_FALSE(Visible(QStringLiteral("时间方向-00")));
    EXPECT_FALSE(Visible(QStringLiteral("时间方向-02")));
    EXPECT_TRUE(Visible(QStringLiteral("时间外框-00")));
    EXPECT_FALSE(Visible(QStringLiteral("时间等待-00"))); // decorations are only hidden

    EXPECT_EQ(ScreenAt(105, 48), DigitColour(1));
    EXPECT_EQ(ScreenAt(115, 48), DigitColour(5));
    EXPECT_EQ(ScreenAt(255, 48), ArrowColour(1));
    EXPECT_EQ(ScreenAt(92, 32), kFrameColour);

    EXPECT_EQ(view.Timers().Period(2), 1000);
    EXPECT_EQ(view.clock.m_nSeconds, 14);
    EXPECT_EQ(view.clock.m_nViewPos, 1);
    EXPECT_EQ(view.clock.m_nTimerId, 2);
}

TEST_F(TurnClockTest, TicksCountDownToZeroThenTellTheOwnerOnce)
{
    view.clock.Start(2, 99, 7000);
    EXPECT_EQ(DigitNames(), (QStringList { "new_时间_0_9", "new_时间_1_9" }));
    for (int i = 0; i < 99; ++i)
        ASSERT_TRUE(view.Timers().Fire(7000));
    ASSERT_EQ(view.ticks.size(), 99u);
    EXPECT_EQ(view.ticks.front(), 98);
    EXPECT_EQ(view.ticks.back(), 0);
    EXPECT_EQ(DigitNames(), (QStringList { "new_时间_0_0", "new_时间_1_0" }));
    EXPECT_EQ(ScreenAt(105, 48), DigitColour(0));

    // The tick after 0 is the owner's cue; the digits stay at 00.
    view.Timers().Fire(7000);
    EXPECT_EQ(view.ticks.back(), -1);
    EXPECT_EQ(DigitNames(), (QStringList { "new_时间_0_0", "new_时间_1_0" }));
}

TEST_F(TurnClockTest, AStartWithNoTimeLeftDrawsZeroAndRunsNoTimer)
{
    for (int seconds : { 0, -1, -30 }) {
        SCOPED_TRACE(seconds);
        view.clock.Start(0, seconds, 2);
        EXPECT_EQ(DigitNames(), (QStringList { "new_时间_0_0", "new_时间_1_0" }));
        EXPECT_FALSE(view.Timers().IsTimerActive(2));
        EXPECT_FALSE(view.clock.IsRunning());
    }
}

TEST_F(TurnClockTest, ShowsTwoDigitsOrMoreAndNoMinusSign)
{
    struct {
        int seconds;
        const char* shown;
    } cases[] = { { 7, "07" }, { 42, "42" }, { 99, "99" }, { 100, "100" }, { 250, "250" }, { 32767, "32767" },
        { -5, "00" }, { INT_MIN, "00" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const QString s = QString::fromLatin1(c.shown);
        EXPECT_EQ(CTurnClock::DigitsOf(c.seconds), s);
        view.clock.Draw(0, c.seconds);
        QStringList names;
        for (int i = 0; i < s.size(); ++i)
            names << QStringLiteral("new_时间_%1_%2").arg(i).arg(s.at(i));
        names.sort();
        EXPECT_EQ(DigitNames(), names);
    }
    // A third digit stands right of the second, a digit picture's width on.
    view.clock.Draw(0, 123);
    const LayoutElement* third = Find(QStringLiteral("new_时间_2_3"));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->m_rcPos, (Rect { 120, 40, 130, 56 }));
    // A long turn from the server counts down through three digits to two.
    view.clock.Start(0, 101, 2);
    view.Timers().Fire(2);
    EXPECT_EQ(view.ticks.back(), 100);
    EXPECT_EQ(DigitNames(), (QStringList { "new_时间_0_1", "new_时间_1_0", "new_时间_2_0" }));
    view.Timers().Fire(2);
    EXPECT_EQ(view.ticks.back(), 99);
    EXPECT_EQ(DigitNames(), (QStringList { "new_时间_0_9", "new_时间_1_9" }));
}

TEST_F(TurnClockTest, MissingElementsLeaveOnlyTheirOwnPartOut)
{
    // The fourth place of a four-seat table has no arrow here.
    view.clock.Start(3, 8, 2);
    EXPECT_EQ(DigitNames(), (QStringList { "new_时间_0_0", "new_时间_1_8" }));
    EXPECT_TRUE(Visible(QStringLiteral("时间外框-00")));
    EXPECT_EQ(view.Timers().Period(2), 1000);

    // Without the digits' place: arrow and frame only.
    view.Layout().RemoveElements(QStringLiteral("时间位置"), false);
    view.clock.Start(0, 8, 2);
    EXPECT_TRUE(DigitNames().isEmpty());
    EXPECT_TRUE(Visible(QStringLiteral("时间方向-00")));
    EXPECT_TRUE(Visible(QStringLiteral("时间外框-00")));

    // Position -1 draws nothing at all.
    view.clock.Hide(false, true);
    view.clock.Draw(-1, 8);
    EXPECT_FALSE(Visible(QStringLiteral("时间外框-00")));
}

TEST_F(TurnClockTest, ADrawRepaintsTheThreeArrowsAndAFourthPlacesOnlyWhenItIsShown)
{
    // A four-seat table's fourth arrow apart from the other three, and a
    // picture under it that changed without a repaint: only a repaint of the
    // fourth arrow's place shows it.
    Hidden(Picture(QStringLiteral("时间方向-03"), { 280, 160, 296, 176 }, ArrowColour(3), 40));
    Picture(QStringLiteral("标记-00"), { 280, 160, 296, 176 }, qRgb(7, 7, 7), 30)->m_bHidden = true;
    view.PaintAll();
    Find(QStringLiteral("标记-00"))->m_bHidden = false;

    view.clock.Start(1, 15, 2);
    EXPECT_EQ(ScreenAt(255, 48), ArrowColour(1));
    EXPECT_EQ(ScreenAt(285, 165), kFelt) << "the hidden fourth arrow's place is left alone";

    view.clock.Start(3, 15, 2);
    EXPECT_EQ(ScreenAt(285, 165), ArrowColour(3)) << "the fourth place's arrow is shown";
    EXPECT_EQ(ScreenAt(255, 48), kFelt);

    view.clock.Start(0, 15, 2);
    EXPECT_EQ(ScreenAt(25, 48), ArrowColour(0));
    EXPECT_EQ(ScreenAt(285, 165), qRgb(7, 7, 7)) << "the fourth arrow went from the screen";
}

TEST_F(TurnClockTest, HidingClearsDigitsAndEveryArrowFromTheScreen)
{
    view.clock.Start(0, 12, 2);
    Find(QStringLiteral("时间方向-02"))->m_bHidden = false; // shown by someone else
    view.PaintAll();
    view.clock.Hide(true, true);

    EXPECT_TRUE(DigitNames().isEmpty());
    for (int p = 0; p < 3; ++p)
        EXPECT_FALSE(Visible(QString::asprintf("时间方向-%02d", p))) << p;
    EXPECT_FALSE(Visible(QStringLiteral("时间外框-00")));
    EXPECT_FALSE(view.Timers().IsTimerActive(2));
    EXPECT_EQ(ScreenAt(105, 48), kFelt);
    EXPECT_EQ(ScreenAt(25, 48), kFelt);
    EXPECT_EQ(ScreenAt(105, 125), kFelt);

    // Hiding without kill leaves a running timer alone.
    view.clock.Start(0, 12, 2);
    view.clock.Hide(false, false);
    EXPECT_TRUE(view.Timers().IsTimerActive(2));
}

TEST_F(TurnClockTest, ARestartReplacesTheRunAndRepaintsWhatItShowedBefore)
{
    view.clock.Start(0, 12, 2);
    EXPECT_EQ(ScreenAt(25, 48), ArrowColour(0));

    // Without a frame, the old digits are repainted with the new ones, and
    // the old arrow goes from the screen too.
    view.Layout().RemoveElements(QStringLiteral("时间外框"), false);
    view.clock.Start(2, 3, 7000);
    EXPECT_FALSE(view.Timers().IsTimerActive(2));
    EXPECT_EQ(view.Timers().Period(7000), 1000);
    EXPECT_EQ(DigitNames(), (QStringList { "new_时间_0_0", "new_时间_1_3" }));
    EXPECT_EQ(ScreenAt(105, 48), DigitColour(0));
    EXPECT_EQ(ScreenAt(115, 48), DigitColour(3));
    EXPECT_EQ(ScreenAt(25, 48), kFelt);
    EXPECT_EQ(ScreenAt(105, 125), ArrowColour(2));
}

TEST_F(TurnClockTest, TheWaitingFaceShowsTheFrameAndTheWaitSignOnly)
{
    LayoutElement* wait = Picture(QStringLiteral("时间等-00"), { 95, 35, 125, 61 }, qRgb(250, 250, 0), 10);
    wait->m_bHidden = true;
    view.clock.Start(1, 15, 2);
    view.clock.ShowWaiting();

    EXPECT_TRUE(DigitNames().isEmpty());
    EXPECT_FALSE(view.Timers().IsTimerActive(2));
    for (int p = 0; p < 3; ++p)
        EXPECT_FALSE(Visible(QString::asprintf("时间方向-%02d", p))) << p;
    EXPECT_TRUE(Visible(QStringLiteral("时间外框-00")));
    EXPECT_TRUE(Visible(QStringLiteral("时间等-00")));
    EXPECT_EQ(wait->m_nOrder, Find(QStringLiteral("时间外框-00"))->m_nOrder + 1) << "just above the frame";
    // On the screen: the sign over the frame, no digit, no arrow.
    EXPECT_EQ(ScreenAt(105, 48), qRgb(250, 250, 0));
    EXPECT_EQ(ScreenAt(92, 32), kFrameColour);
    EXPECT_EQ(ScreenAt(255, 48), kFelt);

    // A start afterwards hides the sign again.
    view.clock.Start(0, 5, 2);
    EXPECT_FALSE(Visible(QStringLiteral("时间等-00")));
}
