// Seat panels: names, ready signs, money texts by game type and edition,
// clearing, and the show decorations read from the show archives.
#include "foundation/pictures/ArchivePasswords.h"
#include "tests/layout/ViewFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ViewFixtures;

namespace {

// Records the seat of each clear and update hook, in call order, and counts table resets, so the
// tests can check which calls reach the hooks.
class CountingView : public CGameView {
public:
    void OnSeatPanelCleared(std::uint8_t seat) override { cleared.push_back(seat); }
    void OnSeatPanelUpdated(std::uint8_t seat) override { updated.push_back(seat); }
    void ResetTable() override { ++resets; }
    std::vector<int> cleared, updated;
    int resets = 0;
};

QString Text(const LayoutElement* e)
{
    // Element texts are stored as GBK bytes, so they are decoded for comparison with Qt strings.
    return Gbk::Decode(e->Text());
}

class SeatPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_view.resize(400, 300);
        m_view.SetFrame(&m_frame);
        // Makes hidden name, ready and money elements for view positions 00 to 02, each group 100
        // pixels further right per position; seat 0 is then given a user.
        for (int v = 0; v < 3; ++v) {
            for (const char* group : { "名字", "准备", "金币文字" }) {
                LayoutElement* e = m_view.Layout().AddElement(nullptr,
                    Gbk::Encode(QStringLiteral("%1-%2")
                                    .arg(QString::fromUtf8(group))
                                    .arg(v, 2, 10, QLatin1Char('0'))));
                e->m_rcPos = Rect::FromXYWH(10 + v * 100, 10, 80, 20);
                e->m_bHidden = true;
            }
        }
        SeatUser u;
        u.nickname = QStringLiteral("甲");
        u.gold = 1234;
        u.points = 55;
        u.matchPoints = 77;
        u.status = 8;
        m_frame.users[0] = u;
    }
    // FindElement takes a printf-style format, so the name is passed through "%s" rather than as
    // the format itself.
    LayoutElement* Find(const char* name) { return m_view.Layout().FindElement("%s", name); }

    FakeFrame m_frame;
    CountingView m_view;
};

} // namespace

TEST_F(SeatPanels, ReadySignFollowsTheStatus)
{
    // Seat 0 sits at view position 0 when the own seat is 2 of 3.
    struct {
        std::uint8_t status;
        bool startHidden;
        bool hidden;
    } cases[] = { { 8, true, false }, { 14, true, false }, { 12, false, true }, { 3, true, true },
        { 3, false, false } };
    // Status 8 and 14 show the ready sign, status 12 hides it, and status 3 leaves whatever
    // visibility it had; the name is shown and filled each time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        m_frame.users[0].status = c.status;
        LayoutElement* ready = Find("准备-00");
        ready->m_bHidden = c.startHidden;
        m_view.UpdateSeatPanel(0);
        EXPECT_EQ(ready->m_bHidden, c.hidden);
        EXPECT_FALSE(Find("名字-00")->m_bHidden);
        EXPECT_EQ(Text(Find("名字-00")), QStringLiteral("甲"));
    }
    EXPECT_EQ(Find("准备-00")->m_nOrder, LAYOUT_ORDER_SEAT_PANEL);
    // Each of the five updates fires the update hook once for seat 0.
    EXPECT_EQ(m_view.updated, (std::vector<int> { 0, 0, 0, 0, 0 }));
}

TEST_F(SeatPanels, MoneyTextByGameTypeAndEdition)
{
    struct {
        int type;
        bool gold7;
        const char* seat; // UpdateSeatPanel
        const char* own; // UpdateUserPanel
    } cases[] = {
        { 1, true, "￥1234", "￥55" },
        { 5, true, "￥1234", "￥1234" },
        { 7, true, "￥1234", "￥1234" },
        { 7, false, "积分：55", "￥55" },
        { 3, true, "赛分：77", "￥55" },
        { 6, true, "赛分：77", "￥55" },
        { 2, true, "积分：55", "￥55" },
    };
    // The seat panel shows gold for types 1 and 5, and for 7 only with the type-7 switch on; types
    // 3 and 6 show match points, and the rest show points. The own panel at position 02 shows gold
    // for 5 and for 7 with the switch on, and otherwise points after the same currency sign.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        m_frame.gameType = c.type;
        m_view.SetGoldForGameType7(c.gold7);
        m_view.UpdateSeatPanel(0);
        EXPECT_EQ(Text(Find("金币文字-00")), QString::fromUtf8(c.seat));
        EXPECT_FALSE(Find("金币文字-00")->m_bHidden);
        m_view.UpdateUserPanel(&m_frame.users[0]);
        EXPECT_EQ(Text(Find("金币文字-02")), QString::fromUtf8(c.own));
    }
}

TEST_F(SeatPanels, EmptySeatAndClearing)
{
    m_view.UpdateSeatPanel(0);
    // With the user gone, the update hides the name and empties the money text.
    m_frame.users.erase(0);
    m_view.UpdateSeatPanel(0);
    EXPECT_TRUE(Find("名字-00")->m_bHidden);
    EXPECT_TRUE(Text(Find("金币文字-00")).isEmpty());
    EXPECT_FALSE(Find("金币文字-00")->m_bHidden); // visibility left as it was

    m_view.UpdateSeatPanel(255);
    // Clearing hides all three elements of the position and fires the clear hook once.
    m_view.ClearSeatPanel(0);
    EXPECT_TRUE(Find("名字-00")->m_bHidden);
    EXPECT_TRUE(Find("准备-00")->m_bHidden);
    EXPECT_TRUE(Find("金币文字-00")->m_bHidden);
    EXPECT_EQ(m_view.cleared, (std::vector<int> { 0 }));

    // A layout without the name element of that position: nothing, no hook.
    m_frame.seats = 8;
    m_frame.mySeat = 0;
    m_view.ClearSeatPanel(5);
    EXPECT_EQ(m_view.cleared, (std::vector<int> { 0 }));
}

TEST_F(SeatPanels, ClearOtherSeatsWaitsForTheGameToEnd)
{
    m_frame.playing = true;
    // While a game is in play, no seat is cleared and the table is not reset.
    m_view.ClearOtherSeats();
    EXPECT_TRUE(m_view.cleared.empty());
    EXPECT_EQ(m_view.resets, 0);
    m_frame.playing = false;
    m_view.ClearOtherSeats();
    // Seats 0 to 7 but the own (2): only 0 and 1 have panels here.
    EXPECT_EQ(m_view.cleared, (std::vector<int> { 0, 1 }));
    EXPECT_EQ(m_view.resets, 1);
}

TEST_F(SeatPanels, ShowDecorationsFromTheShowArchives)
{
    QTemporaryDir root;
    const QDir show(root.filePath("Pic/Show"));
    QDir().mkpath(show.path());
    ASSERT_TRUE(Solid(10, 8, qRgb(1, 200, 1)).save(show.filePath("d.bmp"), "BMP"));
    // Five show archives, each holding the same 10 by 8 bitmap and protected with the show
    // password.
    for (const char* name :
        { "Show_101_1.zip", "Show_102_1.zip", "Show_201_1.zip", "Show_202_1.zip", "Show_203_1.zip" })
        ASSERT_TRUE(Zip(show.path(), name, { "d.bmp" }, ArchivePasswords::Show()));
    QDir().mkpath(root.filePath("landlord-client"));
    // The program folder sits beside Pic, so the picture path is stored relative to it as
    // "..\Pic\Show\...".
    ElementPictures::SetProgramFolder(root.filePath("landlord-client"));
    m_frame.root = root.path();
    m_frame.users[0].sex = 0;
    m_frame.users[0].worn[3] = 101;
    m_frame.users[0].worn[5] = 102; // men only: neither drawn nor covering its kind
    m_frame.shop = {
        { 101, QStringLiteral("高级秀"), 4, 0 }, { 102, QStringLiteral("高级秀"), 5, 1 },
        { 201, QStringLiteral("基本秀"), 2, 0 }, // its kind is covered by the worn kind 4
        { 202, QStringLiteral("基本秀"), 5, 0 }, { 203, QStringLiteral("基本秀"), 6, 1 }, // men only
    };
    // The centre element spans 100 to 140 on each axis. A placement's x offset counts from its mid
    // line at 120 and its y offset from its bottom at 140, so +30, 0 gives (150, 140) and -40, 10
    // gives (80, 150). The placement's last field, 5, becomes the draw order.
    m_frame.placements = { { 101, 1, 30, 0, 5 }, { 102, 1, 0, 0, 5 }, { 201, 1, 0, 0, 5 },
        { 202, 1, -40, 10, 6 }, { 203, 1, 0, 0, 7 } };
    LayoutElement* centre = m_view.Layout().AddElement(nullptr, Gbk::Encode(QStringLiteral("秀圆心-00")));
    centre->m_rcPos = { 100, 100, 140, 140 };

    m_view.UpdateSeatPanel(0);
    LayoutElement* worn = Find("秀_0_101_1-00");
    LayoutElement* basic = Find("秀_0_202_1-00");
    ASSERT_NE(worn, nullptr);
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(Find("秀_0_201_1-00"), nullptr);
    EXPECT_EQ(Find("秀_0_203_1-00"), nullptr);
    EXPECT_EQ(Find("秀_0_102_1-00"), nullptr);
    EXPECT_TRUE(worn->m_bHasPicture);
    EXPECT_EQ(Gbk::Decode(worn->Picture()), QStringLiteral("..\\Pic\\Show\\Show_101_1.zip"));
    EXPECT_EQ(worn->m_rcPos, Rect::FromXYWH(150, 140, 10, 8));
    EXPECT_EQ(basic->m_rcPos, Rect::FromXYWH(80, 150, 10, 8));
    EXPECT_EQ(worn->m_nOrder, 5);

    // Mirrored about the centre's vertical line: +30 lands as far left.
    centre->m_byMirror = 1;
    m_view.UpdateSeatPanel(0);
    worn = Find("秀_0_101_1-00");
    ASSERT_NE(worn, nullptr);
    // Mirrored, the decoration ends 30 left of the mid line: 120 - 30 - 10 = 80.
    EXPECT_EQ(worn->m_rcPos, Rect::FromXYWH(80, 140, 10, 8));
    EXPECT_EQ(worn->m_byMirror, 1);

    // Clearing removes every decoration of the position.
    m_view.ClearSeatPanel(0);
    EXPECT_EQ(Find("秀_0_101_1-00"), nullptr);
    EXPECT_EQ(Find("秀_0_202_1-00"), nullptr);
    // The program folder is global, so it is reset to keep other tests unaffected.
    ElementPictures::SetProgramFolder(QString());
}
