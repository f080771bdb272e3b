// The chat summary of a hand by game type, and the settings the table
// reads ("GameSet" in "ClientConfig.ini") and reacts to.
#include "games/landlord/LandlordSummary.h"
#include "tests/games/landlord/LandlordTestTable.h"

#include <QAbstractButton>

using namespace LandlordTest;
using namespace Landlord;

namespace {

// Each column gets its own scale (coins 40, points 4, match points 400), so a returned value shows
// which column a game type picked; seat 0 gains and the other two each lose half, so every column
// sums to zero.
GameOverBody Result()
{
    GameOverBody g;
    g.coins = { 40, -20, -20 };
    g.points = { 4, -2, -2 };
    g.matchPoints = { 400, -200, -200 };
    return g;
}

} // namespace

// The cases map types 0, 4 and 8 to points, 3, 6 and 9 to match points, and 1, 5 and 7 to coins;
// types 2, 10 and 255 have no value, and neither do seats 3 and -1.
TEST(LandlordSummary, TheValueByGameType)
{
    struct Case {
        int gameType;
        std::optional<std::int32_t> seat0;
    };
    const Case cases[] = { { 0, 4 }, { 4, 4 }, { 8, 4 }, { 3, 400 }, { 6, 400 }, { 9, 400 }, { 1, 40 },
        { 5, 40 }, { 7, 40 }, { 2, std::nullopt }, { 10, std::nullopt }, { 255, std::nullopt } };
    for (const Case& c : cases)
        EXPECT_EQ(LandlordSummary::ValueOf(Result(), c.gameType, 0), c.seat0) << c.gameType;
    EXPECT_EQ(LandlordSummary::ValueOf(Result(), 1, 3), std::nullopt);
    EXPECT_EQ(LandlordSummary::ValueOf(Result(), 1, -1), std::nullopt);
}

// The column narrows with the panel width: the same " 东方" gets fewer blanks at width 180 than at
// 227, and an empty name is padded entirely with blanks.
TEST(LandlordSummary, LinesPadTheBlankAndTheNameTogetherByTheirWireWidth)
{
    struct Case {
        const char* name;
        std::int32_t value;
        int panelWidth;
        const char* line;
    } cases[] = {
        // " abc" takes 4 of the 20 places; 16 blanks fill the column.
        { "abc", -15, 227, " abc                 -15" },
        { "东方", 20, 227, " 东方                 20" },
        { "东方", 0, 180, " 东方           0" },
        { "", 7, 227, "                      7" },
        // A name as wide as the column leaves no blank; a longer one is not cut.
        { "abcdefghijklmnopqrs", 1, 227, " abcdefghijklmnopqrs  1" },
        { "abcdefghijklmnopqrstu", 1, 227, " abcdefghijklmnopqrstu  1" },
    };
    // SCOPED_TRACE names the failing case by its name, since several cases share a value or a
    // width.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LandlordSummary::Line(QString::fromUtf8(c.name), c.value, c.panelWidth),
            QString::fromUtf8(c.line));
    }
    // A name's mark-up is shown, not obeyed.
    EXPECT_EQ(LandlordSummary::Line(QStringLiteral("<c=1>x/:05"), 1, 227).left(11),
        QStringLiteral(" ＜c=1>x／:05"));
}

// Type 2 has no score column, so the chat gets only the heading; type 1 writes one coin line per
// seat.
TEST(LandlordSummary, TheChatGetsTheHeadingAndOneLinePerSeatInItsOrder)
{
    for (int gameType : { 1, 2 }) {
        TableOptions o;
        o.gameType = gameType;
        o.ownSeat = 1;
        LandlordTable t(o);
        // Start names the own user "我自己" and the others "玩家" plus their seat, so indexOf can find
        // each seat's line.
        ASSERT_TRUE(t.Start());
        t.Dlg().WriteResultSummary(Result());
        const QString chat = t.Dlg().ChatText();
        EXPECT_TRUE(chat.contains(QStringLiteral("本局游戏结果："))) << gameType;
        if (gameType == 2) {
            EXPECT_FALSE(chat.contains(QStringLiteral("玩家"))) << "no lines after the heading";
            continue;
        }
        // Own seat 1: first the seat before it (0), then 2, then the own.
        const qsizetype first = chat.indexOf(QStringLiteral("玩家0"));
        const qsizetype second = chat.indexOf(QStringLiteral("玩家2"));
        const qsizetype own = chat.indexOf(QStringLiteral("我自己"));
        // first > 0 also requires something before the first line, which is where the heading
        // stands.
        EXPECT_TRUE(first > 0 && second > first && own > second) << chat.toStdString();
        // Seat 0's 40 coins appear with the padding in front of them; the other two seats show
        // -20.
        EXPECT_TRUE(chat.contains(QStringLiteral("  40"))) << chat.toStdString();
        EXPECT_TRUE(chat.contains(QStringLiteral("-20")));
    }
}

TEST(LandlordSettings, TheTableReadsGameSetAtCreation)
{
    {
        // With no gameSet option, the settings file has no [GameSet] section.
        LandlordTable t;
        ASSERT_TRUE(t.Start());
        CGameSetDlg* set = t.View().SetDlg();
        ASSERT_NE(set, nullptr);
        EXPECT_TRUE(set->m_bBackSound) << "no section: everything on";
        // g_bLargeTable is a global; the table sets it to true in both its constructor and its
        // destructor, so each block starts from true.
        EXPECT_TRUE(g_bLargeTable);
        EXPECT_TRUE(t.app.m_bSoundOn);
    }
    {
        TableOptions o;
        o.gameSet = "sound=0\r\nbacksound=0\r\nlarge=0\r\n";
        LandlordTable t(o);
        ASSERT_TRUE(t.Start());
        CGameSetDlg* set = t.View().SetDlg();
        EXPECT_FALSE(set->m_bBackSound);
        EXPECT_FALSE(set->IsChecked(CGameSetDlg::IDC_BACKSOUND));
        EXPECT_FALSE(g_bLargeTable);
        EXPECT_FALSE(t.app.m_bSoundOn);
        // With the music off a hand starts none, but the piece is kept.
        t.Deliver(LLM_GAME_START, t.Deal(OwnHand(), 0).Encode());
        EXPECT_FALSE(t.View().MusicFile().isEmpty());
    }
}

// At 1140×840 with large cards on, the card scale is 1.5; accepting the dialog with large cards
// unchecked redraws the running hand at scale 1.0.
TEST(LandlordSettings, SwitchingLargeOffDuringAHandRedrawsAtScaleOne)
{
    TableOptions o;
    o.viewSize = QSize(1140, 840);
    LandlordTable t(o);
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(OwnHand(), 0, { C(4, 1), C(5, 1), C(6, 1) });
    ASSERT_DOUBLE_EQ(t.View().GetCardScale(), 1.5);
    CGameSetDlg* set = t.View().SetDlg();
    set->SetChecked(CGameSetDlg::IDC_LARGE, false);
    set->accept();
    EXPECT_DOUBLE_EQ(t.View().GetCardScale(), 1.0);
    // Accepting writes every [GameSet] key back to the settings file, so the untouched keys appear
    // with the value 1.
    QFile ini(t.app.GetConfigIniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("large=0")) << text.constData();
    EXPECT_TRUE(text.contains("backsound=1"));
    EXPECT_TRUE(text.contains("sound=1"));
}
