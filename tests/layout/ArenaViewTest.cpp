// The arena edition of the table view: its buttons and the start command,
// the voice clips' five-second rule, clearing the other seats, and the seat
// panels with level, ready sign, coins and health bars.
#include "foundation/core/Helpers.h"
#include "foundation/skin/DlgItem.h"
#include "layout/ViewCommands.h"
#include "tests/layout/ViewFixtures.h"

#include <QAbstractButton>
#include <QDir>
#include <QMenu>
#include <gtest/gtest.h>

using namespace ViewFixtures;

namespace {

// Each override returns or records a field the tests set, so a test can steer the view and then
// read back the chat lines, ready requests and sounds it produced.
class ArenaFrame : public FakeFrame {
public:
    bool IsLooker() const override { return looker; }
    QStringList VoiceFiles() const override { return clips; }
    bool SendChatText(const QString& text) override
    {
        sentChat << text;
        return true;
    }
    void AddChatLine(const QString& text) override { chat << text; }
    bool IsFreeArenaPanel() const override { return freePanel; }
    std::int64_t MaxHealth() const override { return maxHealth; }
    // Counts every ready request and answers with readyResult, so the start-button cases can tell
    // a refused request from a granted one.
    bool SendReady() override
    {
        ++readies;
        return readyResult;
    }
    void PlaySound(const QString& file) override { sounds << file; }
    // Fixed at 1.0, the same fold the level check passes to GetLevelByScore, so the expected level
    // text matches the view's.
    float RankFold() const override { return 1.0f; }

    bool looker = false;
    bool freePanel = false;
    std::int64_t maxHealth = 100;
    bool readyResult = true;
    int readies = 0;
    QStringList clips, sentChat, chat, sounds;
};

// Counts ResetTable calls so ClearOtherSeats can be seen to reset the table, or not.
class ArenaView : public CGameView {
public:
    void ResetTable() override { ++resets; }
    int resets = 0;
};

// Element text is stored GBK-encoded, so it is decoded before it is compared with Unicode
// literals.
QString Text(const LayoutElement* e)
{
    return Gbk::Decode(e->Text());
}

class ArenaViewTest : public ::testing::Test {
protected:
    // For each view position v (0 to 2), one hidden element per group is named "group-0v": columns
    // are 200 px apart and rows 25 px apart in Row order. "等级-01", for example, sits at x 220, y
    // 45. A 67 x 12 bar position element sits at y 145.
    void SetUp() override
    {
        m_view.UseArenaEdition();
        m_view.SetFrame(&m_frame);
        m_view.resize(640, 480);
        for (int v = 0; v < 3; ++v) {
            for (const char* group : { "名字", "等级", "准备", "金币文字", "血条文字" })
                Plain(QStringLiteral("%1-%2").arg(QString::fromUtf8(group)).arg(v, 2, 10, QLatin1Char('0')),
                    Rect::FromXYWH(20 + v * 200, 20 + 25 * Row(group), 120, 20));
            Plain(QStringLiteral("血条位置-%1").arg(v, 2, 10, QLatin1Char('0')),
                Rect::FromXYWH(20 + v * 200, 145, 67, 12));
        }
        // The bar's back and fill: templates, hidden, elsewhere.
        AddPictureElement(m_view, "血条-00", Rect::FromXYWH(0, 400, 67, 12), Solid(67, 12, 0xFF202020))
            ->m_bHidden
            = true;
        AddPictureElement(m_view, "血条-01", Rect::FromXYWH(0, 420, 63, 8), Solid(63, 8, 0xFFD02020))
            ->m_bHidden
            = true;
        // gold doubles as the seat's health, and status 9 shows no ready sign, as the status cases
        // confirm.
        SeatUser u;
        u.nickname = QStringLiteral("甲");
        u.points = 0;
        u.gold = 50;
        u.status = 9;
        m_frame.users[0] = u; // view position 0 (own seat 2 of 3)
    }
    // Any group not matched earlier, here only "血条文字", falls to row 4.
    static int Row(const char* group)
    {
        const QByteArray g(group);
        return g == "名字" ? 0 : g == "等级" ? 1 : g == "准备" ? 2 : g == "金币文字" ? 3 : 4;
    }
    // Names are GBK-encoded on the way in, so every lookup must go through the same encoding.
    LayoutElement* Plain(const QString& name, const Rect& r)
    {
        LayoutElement* e = m_view.Layout().AddElement(nullptr, Gbk::Encode(name));
        e->m_rcPos = r;
        e->m_bHidden = true;
        return e;
    }
    // The name goes in as an argument to "%s", so a name is never read as a format string.
    LayoutElement* Find(const char* name) { return m_view.Layout().FindElement("%s", name); }
    QAbstractButton* Button(int id) { return m_view.ArenaButton(id); }

    ArenaFrame m_frame;
    ArenaView m_view;
};

} // namespace

// The fill is 63 px wide at full health and is scaled down by health over maximum, truncated. For
// example, 50 of 100 gives 63 * 50 / 100 = 31.5, so 31. It is held between 1 and 63. A zero
// maximum and the int32 extremes still land in that range.
TEST_F(ArenaViewTest, HealthBarFillIsHeldInsideTheBar)
{
    struct {
        std::int64_t health, maximum;
        int width;
    } cases[] = { { 50, 100, 31 }, { 1, 100, 1 }, { 0, 100, 1 }, { 50, 0, 1 }, { 100, 100, 63 },
        { 150, 100, 63 }, { -5, 100, 1 }, { 2147483647, 1, 63 }, { -2147483647 - 1, 1, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << "/" << c.maximum);
        EXPECT_EQ(CGameView::HealthFillWidth(c.health, c.maximum), c.width);
        // gold is the health the panel shows, and maxHealth is the scale the fill is measured
        // against.
        m_frame.users[0].gold = c.health;
        m_frame.maxHealth = c.maximum;
        m_view.UpdateSeatPanel(0);
        const LayoutElement* back = Find("new_血条0-0");
        const LayoutElement* fill = Find("new_血条1-0");
        ASSERT_TRUE(back && fill);
        EXPECT_FALSE(back->m_bHidden || fill->m_bHidden);
        EXPECT_EQ(fill->m_rcPic.Width(), c.width);
        EXPECT_TRUE(fill->m_bPlainDraw);
        // The bar keeps its own size at the position element, the fill 2 px in.
        EXPECT_EQ(back->m_rcPos, Rect::FromXYWH(20, 145, 67, 12));
        EXPECT_EQ(fill->m_rcPos, Rect::FromXYWH(22, 147, 63, 8));
        EXPECT_EQ(Text(Find("血条文字-00")), QString::number(c.health));
    }
}

// Statuses 8 and 14 show the ready sign, while 9 and 12 do not.
TEST_F(ArenaViewTest, PanelShowsNameLevelAndReadySignByStatus)
{
    struct {
        std::uint8_t status;
        bool ready;
    } cases[] = { { 9, false }, { 8, true }, { 14, true }, { 12, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        // The sign is hidden again before each case, so a sign left shown by the case before
        // cannot pass the check.
        Find("准备-00")->m_bHidden = true;
        m_frame.users[0].status = c.status;
        m_view.UpdateSeatPanel(0);
        EXPECT_EQ(!Find("准备-00")->m_bHidden, c.ready);
    }
    EXPECT_FALSE(Find("名字-00")->m_bHidden);
    EXPECT_EQ(Text(Find("名字-00")), QStringLiteral("甲"));
    // The level text ends in a space, and the panel draws at the seat-panel order.
    m_frame.users[0].points = 5000;
    m_view.UpdateSeatPanel(0);
    EXPECT_EQ(
        Text(Find("等级-00")), QStringLiteral("等级:%1 ").arg(GetLevelByScore(1.0f, 5000, nullptr, nullptr)));
    EXPECT_EQ(Find("等级-00")->m_nOrder, LAYOUT_ORDER_SEAT_PANEL);
    EXPECT_TRUE(Find("金币文字-00")->Text().isEmpty()) << "no coins outside the free arena";

    // The user leaves: the name goes, the bars hide, the health text empties.
    m_frame.users.erase(0);
    m_view.UpdateSeatPanel(0);
    EXPECT_TRUE(Find("名字-00")->m_bHidden);
    EXPECT_TRUE(Find("new_血条0-0")->m_bHidden);
    EXPECT_TRUE(Find("new_血条1-0")->m_bHidden);
    EXPECT_TRUE(Find("血条文字-00")->Text().isEmpty());
}

// In the free arena the gold shows as coins with a "￥" prefix, and the bar templates are never
// cloned, so no "new_血条0-0" exists.
TEST_F(ArenaViewTest, FreeArenaShowsCoinsAndNoHealthBar)
{
    m_frame.freePanel = true;
    m_frame.users[0].gold = 1234;
    m_view.UpdateSeatPanel(0);
    EXPECT_EQ(Text(Find("金币文字-00")), QStringLiteral("￥1234"));
    EXPECT_FALSE(Find("金币文字-00")->m_bHidden);
    EXPECT_EQ(Find("new_血条0-0"), nullptr);
    m_frame.users.erase(0);
    m_view.UpdateSeatPanel(0);
    EXPECT_TRUE(Find("金币文字-00")->Text().isEmpty());
}

// Clearing hides the bars as well as the text elements and empties the health text.
TEST_F(ArenaViewTest, ClearingASeatHidesItsPanelAndItsBars)
{
    m_frame.users[0].status = 8;
    m_view.UpdateSeatPanel(0);
    m_view.ClearSeatPanel(0);
    for (const char* name : { "名字-00", "等级-00", "准备-00", "new_血条0-0", "new_血条1-0" })
        EXPECT_TRUE(Find(name)->m_bHidden) << name;
    EXPECT_TRUE(Find("血条文字-00")->Text().isEmpty());
}

// While a game is in progress ClearOtherSeats leaves the panels and the table alone. Once it has
// ended, both seats are hidden and ResetTable runs exactly once.
TEST_F(ArenaViewTest, ClearOtherSeatsWaitsForTheGameToEnd)
{
    m_frame.users[1] = m_frame.users[0];
    m_view.UpdateSeatPanel(0);
    m_view.UpdateSeatPanel(1);
    m_frame.playing = true;
    m_view.ClearOtherSeats();
    EXPECT_FALSE(Find("名字-00")->m_bHidden);
    EXPECT_EQ(m_view.resets, 0);

    m_frame.playing = false;
    m_view.ClearOtherSeats();
    EXPECT_TRUE(Find("名字-00")->m_bHidden);
    EXPECT_TRUE(Find("名字-01")->m_bHidden);
    EXPECT_EQ(m_view.resets, 1);
    // The arena's refresh command does nothing.
    m_view.OnCommand(ViewCommand::kRefreshTable);
    EXPECT_EQ(m_view.resets, 1);
}

// 500000 and 500001 toggle the match information, and 500006 is the start button, which
// FindDlgItem also reaches.
TEST_F(ArenaViewTest, ButtonsAndTheStartCommand)
{
    ASSERT_TRUE(Button(500000) && Button(500001) && Button(500006));
    EXPECT_EQ(FindDlgItem(&m_view, 500006), Button(500006));
    EXPECT_FALSE(Button(500000)->isHidden());
    EXPECT_TRUE(Button(500001)->isHidden());
    EXPECT_TRUE(Button(500006)->isHidden());

    // Showing the match information swaps the two.
    Button(500000)->click();
    EXPECT_TRUE(Button(500000)->isHidden());
    EXPECT_FALSE(Button(500001)->isHidden());

    // Placed on their elements when the view is sized.
    Plain(QStringLiteral("按钮开始-00"), Rect::FromXYWH(300, 300, 100, 40));
    Button(500006)->resize(100, 40);
    m_view.show(); // a hidden view gets its size events only when shown
    m_view.resize(641, 480);
    EXPECT_EQ(Button(500006)->pos(), QPoint(300, 300));

    // A looker's click sends no ready request and leaves the button shown. A refused request also
    // keeps it shown, and only a granted one hides it.
    struct {
        bool looker, result;
        int readies;
        bool hiddenAfter;
    } cases[] = { { true, true, 0, false }, { false, false, 1, false }, { false, true, 1, true } };
    for (const auto& c : cases) {
        m_frame.looker = c.looker;
        m_frame.readyResult = c.result;
        m_frame.readies = 0;
        m_view.ShowStartButton(true);
        Button(500006)->click(); // arrives as command 41254
        EXPECT_EQ(m_frame.readies, c.readies);
        EXPECT_EQ(Button(500006)->isHidden(), c.hiddenAfter);
    }
    // Only the two clicks that sent a ready request played Hit.wav, so three clicks give two
    // sounds.
    EXPECT_EQ(m_frame.sounds, QStringList({ "Hit.wav", "Hit.wav" }));
}

// The voice clock and the last clip time are injected so the test can step time by hand. It starts
// at 1000 with no earlier clip.
TEST_F(ArenaViewTest, VoiceClipsWithinFiveSecondsAreRefusedAndNothingIsSent)
{
    std::int64_t now = 1000;
    ViewCommand::SetVoiceClock([&] { return now; });
    ViewCommand::SetLastVoiceClipTime(0);
    // The dialect clips carry a number; the menu shows the phrase alone, as
    // the chat line does.
    m_frame.clips = { QStringLiteral("01_你好.wav"), QStringLiteral("02_快点.ogg") };
    Plain(QStringLiteral("按钮本土话-00"), Rect::FromXYWH(10, 400, 30, 30));
    std::vector<QString> items;
    // The runner stands in for a popup menu: it records each action's id and text and returns 1001
    // as the chosen id. Ids start at 1000, one per clip, and the text drops the number prefix and
    // the extension.
    CGameView::SetMenuRunner([&](QMenu& menu, const QPoint&) {
        for (const QAction* a : menu.actions())
            items.push_back(QStringLiteral("%1 %2").arg(a->data().toInt()).arg(a->text()));
        return 1001;
    });
    m_view.OnCommand(ViewCommand::kVoiceButton);
    EXPECT_EQ(items, (std::vector<QString> { "1000 你好", "1001 快点" }));
    EXPECT_TRUE(m_frame.chat.isEmpty());

    // Four units after the menu choice a clip is refused with one warning line. One unit later a
    // second try adds no further line, and no chat text is sent in either case.
    now += 4;
    m_view.OnCommand(1000);
    EXPECT_EQ(m_frame.chat, QStringList { "<c=255>请爱护聊天环境，您的说话速度太快了！" });
    now += 1;
    m_view.OnCommand(1000);
    EXPECT_EQ(m_frame.chat.size(), 1);
    EXPECT_TRUE(m_frame.sentChat.isEmpty());

    // A looker gets no menu.
    items.clear();
    m_frame.looker = true;
    m_view.OnCommand(ViewCommand::kVoiceButton);
    EXPECT_TRUE(items.empty());
    CGameView::SetMenuRunner(nullptr);
    ViewCommand::SetVoiceClock(nullptr);
}

// The first clone copies the template and shows it. Asking again for the same target name returns
// that same element and shows it again. With no source, a blank element without a picture is made.
TEST_F(ArenaViewTest, CloneElementByNameCopiesOnceAndMakesBlanksWithoutSource)
{
    LayoutElement* first = m_view.CloneElementByName(QStringLiteral("血条-01"), "new_x-%d", 1);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->m_bHidden);
    EXPECT_EQ(first->m_rcPos.Width(), 63);
    first->m_bHidden = true;
    EXPECT_EQ(m_view.CloneElementByName(QStringLiteral("血条-01"), "new_x-%d", 1), first);
    EXPECT_FALSE(first->m_bHidden);
    LayoutElement* blank = m_view.CloneElementByName(QStringLiteral("没有"), "new_y-%d", 1);
    ASSERT_NE(blank, nullptr);
    EXPECT_FALSE(blank->m_bHasPicture);
}

TEST_F(ArenaViewTest, ScreenshotOfThreeSeatsWithHealthBars)
{
    // The desk picture is placed at order -10 so it lies behind the panels.
    AddPictureElement(m_view, "桌面", Rect::FromXYWH(0, 0, 640, 480), Solid(640, 480, 0xFF206030), -10);
    for (const char* group : { "名字", "等级", "准备", "血条文字" }) {
        for (int v = 0; v < 3; ++v) {
            LayoutElement* e = m_view.Layout().FindElement("%s-%02d", group, v);
            e->SetFont(Gbk::Encode(QStringLiteral("-16,0,0,0,700,0,0,0,134,3,2,1,2,宋体,16777215")));
            if (QByteArray(group) == "准备")
                e->SetText(QStringLiteral("准备"));
        }
    }
    // Seat 0 has 80 of 100 health, so its fill is 63 * 80 / 100 = 50.4, truncated to 50 px.
    // Starting at x 22, the red runs to x 71, so x 32 is red while x 74 shows the bar's back.
    const std::int64_t health[3] = { 80, 25, 0 };
    const char* names[3] = { "左家", "右家", "自己" };
    for (int seat = 0; seat < 3; ++seat) {
        SeatUser u;
        u.nickname = QString::fromUtf8(names[seat]);
        u.gold = health[seat];
        u.points = 300 * seat;
        u.status = seat == 1 ? 8 : 9;
        m_frame.users[seat] = u;
    }
    for (int seat = 0; seat < 3; ++seat)
        m_view.UpdateSeatPanel(std::uint8_t(seat));
    m_view.PaintAll();
    const QImage& shot = m_view.Screen();
    const QString out
        = QDir::cleanPath(QStringLiteral(GAME_STAGE_DIR "/../test-output/arena-seat-panels.png"));
    QDir().mkpath(QFileInfo(out).path());
    ASSERT_TRUE(shot.save(out, "PNG"));
    // Seat 0 sits at view 0 (x 20): 80 of 100 fills 50 px red, then the back.
    EXPECT_EQ(shot.pixel(22 + 10, 150) & 0xFFFFFF, 0xD02020u);
    EXPECT_EQ(shot.pixel(22 + 52, 150) & 0xFFFFFF, 0x202020u);
}

// A plain table view ticks every 3 ms, and the arena edition every 1 ms.
TEST(ArenaEdition, AnimationsTickEveryMillisecondWhereOtherTablesTickEveryThree)
{
    CGameView table;
    CGameView arena;
    arena.UseArenaEdition();
    EXPECT_EQ(table.Animation().Ticker().Interval(), 3);
    EXPECT_EQ(arena.Animation().Ticker().Interval(), 1);
}
