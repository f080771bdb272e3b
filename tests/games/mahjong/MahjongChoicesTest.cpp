// The own player's answers and automatic moves: the claim popup (at most ten
// rows, its height, the automatic answer, the pass after the countdown),
// the records 1001, 1003, 1004 and 1005 byte for byte, the ready and
// auto-play records (560030, 560032) as they reach the lobby, the automatic
// missing suit, the lying player's discard by timer 10, and the result
// sheet's texts and multiplier.
#include "tests/games/mahjong/MahjongTestTable.h"
#include "tests/support/RecordingSoundBackend.h"

#include "foundation/core/Clock.h"
#include "foundation/skin/WaitWithMessages.h"
#include "foundation/sound/SoundManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <functional>

using namespace MahjongTest;

namespace {

// Thirteen tiles, four 万, three 条 and six 筒, so the hand holds every suit; tests reuse it as seat
// 0's hand.
const HandSlots kOwn = Hand({ Wan(1), Wan(2), Wan(3), Tiao(4), Tiao(5), Tiao(6), Tong(2), Tong(3), Tong(4),
    Tong(7), Tong(8), Tong(9), Wan(9) });

// Counts up 万 1 to 9 and then into the next copy: n = 5 gives 万 1 to 5 of copy 0, and n = 10 ends
// with 万 1 of copy 1.
ChoiceOption WithTiles(std::uint8_t action, int n)
{
    ChoiceOption o;
    o.action = action;
    for (int i = 0; i < n; ++i)
        o.tiles[std::size_t(i)] = Wan(1 + i % 9, i / 9);
    return o;
}

} // namespace

TEST(MahjongChoices, PopupHeightsAndTheAutomaticAnswer)
{
    struct Case {
        std::vector<ChoiceOption> options;
        int height;
        int autoIndex;
    };
    // Heights are 70 plus 56 per row: one row 126, two 182, three 238. A six-tile chow and a
    // five-tile lie-down each take two rows, and twenty-two options stop at ten rows, 630. The
    // automatic answer takes the kong over a pung and the hu over an added kong; with only a chow
    // or a lie-down there is none (-1).
    const std::vector<Case> cases = {
        { { WithTiles(kActPung, 3) }, 126, 0 },
        { { WithTiles(kActPung, 3), WithTiles(kActChow, 6) }, 238, 0 },
        { { WithTiles(kActPung, 3), WithTiles(kActKong, 4) }, 182, 1 },
        { { WithTiles(kActChow, 3), WithTiles(kActHu, 1), WithTiles(kActAddedKong, 4) }, 238, 1 },
        { { WithTiles(kActChow, 3) }, 126, -1 },
        { { WithTiles(kActLieDown, 5) }, 182, -1 },
        { std::vector<ChoiceOption>(22, WithTiles(kActChow, 3)), 70 + 10 * 56, -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CActionChoiceDlg::HeightFor(c.options), c.height) << c.options.size();
        EXPECT_EQ(CActionChoiceDlg::AutoChoiceIndex(c.options), c.autoIndex) << c.options.size();
    }
}

TEST(MahjongChoices, ARestoreWithTwentyTwoOptionsShowsTenRowsAndClickingOneAnswersIt)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    MahjongRestoreBody b;
    b.state = t.State();
    b.state.m_byState = kStateChoice;
    b.turn.choicePending = { 1, 0, 0, 0 };
    // Every option is a chow except the first, a pung, so the answer sent can be told from the
    // rest.
    for (int i = 0; i < kRestoreOptions; ++i)
        b.options[std::size_t(i)] = Option(kActChow, { Wan(1), Wan(2), Wan(3) }, TileId(Wan(2)));
    b.options[0] = Option(kActPung, { Tong(3), Tong(3, 1), Tong(3, 2) }, Tong(3, 1));
    t.Deliver(MJM_RESTORE, b.Encode());
    CActionChoiceDlg* popup = t.View().ChoicePopup();
    ASSERT_NE(popup, nullptr);
    // Only ten options get rows, matching the ten-row cap in the height cases.
    EXPECT_EQ(popup->Options().size(), 10u);
    EXPECT_EQ(popup->height(), 70 + 10 * 56);
    popup->grab(); // paints the rows
    popup->Choose(0);
    const auto sent = t.Dlg().Bodies(MJM_C_CHOICE);
    ASSERT_EQ(sent.size(), 1u);
    MahjongChoiceBody expected;
    expected.seat = 0;
    expected.option = b.options[0];
    // The answer carries the chosen option unchanged in a 22-byte body, and the table state moves
    // to kStateChoiceSent.
    EXPECT_EQ(sent[0], expected.Encode());
    EXPECT_EQ(sent[0].size(), 22);
    EXPECT_EQ(t.State().m_byState, kStateChoiceSent);
}

TEST(MahjongChoices, TheCountdownPassesAfterElevenTicksAndTheQuestionIsAnsweredWith1003)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    t.Deliver(MJM_DISCARD,
        DiscardOptions(kStateChoice, 1, 1, Wan(2, 1), -1, { 1, 0, 0, 0 }, WallWithout(0, 54),
            { Option(kActPung, { Wan(2), Wan(2, 1), Wan(2, 2) }, Wan(2, 1)) }));
    CActionChoiceDlg* popup = t.View().ChoicePopup();
    ASSERT_NE(popup, nullptr);
    // Ten ticks leave the popup waiting; the eleventh sends the pass.
    for (int i = 0; i < 10; ++i)
        popup->OnCountdownTick();
    EXPECT_TRUE(t.Dlg().Bodies(MJM_C_CHOICE).empty());
    popup->OnCountdownTick();
    const auto passes = t.Dlg().Bodies(MJM_C_CHOICE);
    ASSERT_EQ(passes.size(), 1u);
    // The pass uses the same 22-byte body as a choice: 00 00 ff then nineteen zeros.
    EXPECT_EQ(passes[0], QByteArray::fromHex("0000ff") + QByteArray(19, '\0'));

    // A three-chows question: insisting sends the question option on 1003.
    MahjongThreeChowsBody q;
    q.currentSeat = 2;
    q.contractorSeat = 2;
    q.otherSeat = 1;
    q.questionPending = { 1, 0, 0, 0 };
    // Only seat 0 sees its tiles; the other seats get thirteen hidden ones.
    for (int s = 0; s < kSeats; ++s)
        q.seats[std::size_t(s)].hand = s == 0 ? kOwn : Hidden(13);
    t.Deliver(MJM_THREE_CHOWS, q.Encode());
    ASSERT_NE(t.View().ChoicePopup(), nullptr);
    EXPECT_TRUE(t.Chat().contains(QStringLiteral("吃三摊，问其它两家是否坚持")));
    t.View().ChoicePopup()->grab();
    t.View().ChoicePopup()->Choose(0);
    const auto insist = t.Dlg().Bodies(MJM_C_INSIST);
    ASSERT_EQ(insist.size(), 1u);
    // The insist answer has the choice's 22-byte shape, with 09 in the third byte, and goes out on
    // MJM_C_INSIST.
    EXPECT_EQ(insist[0], QByteArray::fromHex("000009") + QByteArray(19, '\0'));
}

TEST(MahjongChoices, AnAnswerOutsideAChoiceIsRefusedWithAChatLine)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    // Outside a choice state SendChoice returns false, sends nothing and writes a chat line
    // instead.
    EXPECT_FALSE(t.Dlg().SendChoice(0, ChoiceOption::Pass(), false));
    EXPECT_TRUE(t.Dlg().sent.empty());
    EXPECT_TRUE(t.Chat().contains(QStringLiteral("当前不是选择状态")));
}

TEST(MahjongChoices, TheAutomaticMissingSuitSends1005ForTheSuitWithFewestTiles)
{
    struct Case {
        int wan, tiao, tong;
        std::int16_t suit;
    };
    // The suit with fewest tiles is chosen and ties go to the lower suit: 3, 3, 5 picks 万 (0), 4,
    // 3, 3 picks 条 (1), and 5, 4, 3 picks 筒 (2).
    for (const Case& c : { Case { 3, 3, 5, 0 }, Case { 4, 3, 3, 1 }, Case { 5, 4, 3, 2 } }) {
        MahjongTable t;
        ASSERT_TRUE(t.Start());
        HandSlots own = EmptyHand();
        int n = 0;
        for (int i = 0; i < c.wan; ++i)
            own[std::size_t(n++)] = Wan(1 + i);
        for (int i = 0; i < c.tiao; ++i)
            own[std::size_t(n++)] = Tiao(1 + i);
        for (int i = 0; i < c.tong; ++i)
            own[std::size_t(n++)] = Tong(1 + i);
        Seats seats;
        for (int s = 0; s < kSeats; ++s)
            seats[std::size_t(s)].hand = s == 0 ? own : Hidden(13);
        t.Deliver(MJM_NEW_HAND, NewHand(1, seats).Encode());
        t.FinishDeclaring();
        // The missing-suit buttons must be showing before the automatic choice is made.
        ASSERT_TRUE(t.View().Button(CMahjongView::IDC_WAN)->isVisibleTo(&t.View()));
        t.Dlg().AutoChooseMissingSuit();
        MahjongMissingSuitBody expected;
        expected.seat = 0;
        expected.suit = c.suit;
        const auto sent = t.Dlg().Bodies(MJM_C_MISSING_SUIT);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], expected.Encode());
        // The missing-suit body is four bytes.
        EXPECT_EQ(sent[0].size(), 4);
        EXPECT_TRUE(t.IsShown(QStringLiteral("静止文字-00"))) << "waiting for the others";
    }
}

TEST(MahjongChoices, TheOwnClockAsksForTimeAtFiveAndSwitchesAutoPlayOnWhenItRunsOut)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 0);
    CTurnClock& clock = t.View().Clock();
    // Setting the seconds directly and firing the clock timer once stands in for the countdown
    // reaching that value.
    clock.m_nSeconds = 5;
    t.View().OnTimer(CMahjongView::TIMER_CLOCK);
    const auto low = t.Dlg().Bodies(MJM_C_TIME_LOW);
    ASSERT_EQ(low.size(), 1u);
    // At five seconds the time-low request goes out with an empty body.
    EXPECT_TRUE(low[0].isEmpty());
    clock.m_nSeconds = 0;
    t.View().OnTimer(CMahjongView::TIMER_CLOCK);
    // At zero the seat switches to auto-play, reports 1 through autoPlays, and a discard goes out
    // on the same tick.
    EXPECT_TRUE(t.View().IsAutoPlay(0));
    EXPECT_EQ(t.Dlg().autoPlays, (std::vector<int> { 1 }));
    EXPECT_EQ(t.Dlg().Bodies(MJM_C_DISCARD).size(), 1u) << "the expiry discards at once";
}

TEST(MahjongChoices, TheOwnTurnRunsOutOnTheTickThatShowsZero)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 0);
    // m_nThinkTime holds each seat's turn length; the clock starts one below it, so a 15-second
    // turn starts at 14.
    const int turn = t.Dlg().m_nThinkTime[0];
    ASSERT_GT(turn, 1);
    ASSERT_EQ(t.View().Clock().m_nSeconds, turn - 1) << "the start drew the whole turn";
    // For a 15-second turn the first 14 ticks send nothing, and the 15th discards, turns auto-play
    // on and stops TIMER_CLOCK.
    for (int tick = 1; tick < turn; ++tick) {
        t.View().Timers().Fire(CMahjongView::TIMER_CLOCK);
        ASSERT_TRUE(t.Dlg().Bodies(MJM_C_DISCARD).empty()) << "tick " << tick;
    }
    t.View().Timers().Fire(CMahjongView::TIMER_CLOCK);
    EXPECT_EQ(t.Dlg().Bodies(MJM_C_DISCARD).size(), 1u) << "the tick that shows 00 discards";
    EXPECT_TRUE(t.View().IsAutoPlay(0));
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CMahjongView::TIMER_CLOCK));
}

TEST(MahjongChoices, ReadyAndAutoPlayReachTheLobbyByteForByte)
{
    MahjongTable t;
    ASSERT_TRUE(t.StartWith({ QStringLiteral("/GameType:1"), QStringLiteral("/UserID:11"),
                                QStringLiteral("/RoomType:3"), QStringLiteral("/MatchID:260") },
        false));
    t.SeatUser(0, 11, QStringLiteral("我自己"), 1);
    t.Dlg().live = true;
    t.Dlg().holdLobby = true;
    // Collects what was sent toward the lobby as "id:hex" and empties the list, so each check sees
    // only the messages since the last one.
    auto lobby = [&] {
        QStringList out;
        for (const Sent& s : t.Dlg().lobby)
            out << QString::number(s.id) + QLatin1Char(':') + QString::fromLatin1(s.body.toHex());
        t.Dlg().lobby.clear();
        return out;
    };

    // The start button: 560030 {room type, match id}, nothing of the game's.
    CSkinButton* start = t.View().Button(CMahjongView::IDC_START);
    ASSERT_NE(start, nullptr);
    start->click();
    // Room type 3 and match id 260 = 0x104 go out as two little-endian 32-bit values.
    EXPECT_EQ(lobby(), QStringList { QStringLiteral("560030:0300000004010000") });

    // Asking for auto-play: a "no" sends nothing, a "yes" 560032 {1}.
    t.answer = IDNO;
    t.View().OnAutoPlayCommand();
    EXPECT_EQ(lobby(), QStringList {});
    t.answer = IDYES;
    t.View().OnAutoPlayCommand();
    EXPECT_EQ(lobby(), QStringList { QStringLiteral("560032:01000000") });

    // The own clock running out switches it on at once; the button then
    // switches it off with 560032 {0}.
    t.DealAndPlay(kOwn, 0);
    // Empties the lobby list of what dealing sent.
    lobby();
    t.View().Clock().m_nSeconds = 0;
    t.View().OnTimer(CMahjongView::TIMER_CLOCK);
    const QStringList expiry = lobby();
    ASSERT_FALSE(expiry.isEmpty());
    // The expiry's first lobby message is the auto-play switch; more may follow it.
    EXPECT_EQ(expiry.first(), QStringLiteral("560032:01000000"));
    ASSERT_TRUE(t.View().IsAutoPlay(0));
    t.View().OnAutoPlayCommand();
    EXPECT_EQ(lobby(), QStringList { QStringLiteral("560032:00000000") });
    EXPECT_FALSE(t.View().IsAutoPlay(0));
}

// Adding 1000 marks a tile as drawn; whichever side carries the mark, the discard sends the tile
// as it sits in the hand.
TEST(MahjongChoices, ALyingPlayerDiscardsTheLieTileWithOrWithoutItsDrawnMark)
{
    struct Case {
        TileId inHand;
        TileId lieTile;
    };
    for (const Case& c :
        { Case { TileId(Tong(9) + 1000), Tong(9) }, Case { Tong(9), TileId(Tong(9) + 1000) } }) {
        MahjongTable t;
        ASSERT_TRUE(t.Start());
        HandSlots own = kOwn;
        // Slot 11 holds 筒 9 in kOwn; each case puts its own form of that tile there.
        own[11] = c.inHand;
        t.DealAndPlay(own, 1);
        MahjongActionBody b;
        b.state = kStatePlaying;
        b.currentSeat = 0;
        b.actingSeat = 0;
        b.action = kActLieDown;
        b.newLieTile = c.lieTile;
        b.lying = { 1, 0, 0, 0 };
        for (int s = 0; s < kSeats; ++s)
            b.seats[std::size_t(s)].hand = s == 0 ? own : Hidden(13);
        t.Deliver(MJM_ACTION, b.Encode());
        // The lie action starts TIMER_LIE, and firing it sends the discard.
        ASSERT_TRUE(t.View().Timers().IsTimerActive(CMahjongView::TIMER_LIE));
        t.View().OnTimer(CMahjongView::TIMER_LIE);
        const auto sent = t.Dlg().Bodies(MJM_C_DISCARD);
        ASSERT_EQ(sent.size(), 1u) << c.inHand;
        MahjongDiscardBody expected;
        expected.seat = 0;
        expected.tile = c.inHand;
        EXPECT_EQ(sent[0], expected.Encode());
    }
}

TEST(MahjongChoices, ADrawToALyingSeatNamesTheLieTile)
{
    const struct {
        int current;
        std::array<std::uint8_t, 4> lying;
        TileId expected;
    } cases[] = {
        { 0, { 1, 0, 0, 0 }, Tong(5, 1) },
        { 2, { 0, 0, 1, 0 }, Tong(5, 1) },
        { 3, { 0, 0, 1, 0 }, -1 },
    };
    // LieTile names the step's drawn tile only when the seat to draw is lying: seats 0 and 2 in
    // the first two cases, while seat 3, not lying, gives -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        MahjongTable t;
        ASSERT_TRUE(t.Start());
        t.DealAndPlay(kOwn, 1);
        t.State().m_bLying = c.lying;
        t.Deliver(MJM_STEP, Step(kStatePlaying, c.current, 1, Wan(9, 3), Tong(5, 1), WallWithout(0, 54)));
        EXPECT_EQ(t.Dlg().LieTile(), c.expected);
    }
}

TEST(MahjongChoices, TheReadyCountdownRunningOutLeavesTheTableAndSaysWhy)
{
    // The 开始 countdown of a seated player and the 继续 countdown under the
    // result sheet.
    const struct {
        const char* road;
        std::function<void(MahjongTable&)> start;
    } cases[] = {
        { "开始",
            [](MahjongTable& t) {
                UserRecord me = t.Dlg().m_Users[0];
                me.status = UserStatusCode::Seated;
                t.Dlg().OnUserSeated(&me);
            } },
        { "继续",
            [](MahjongTable& t) {
                t.DealAndPlay(kOwn, 1);
                t.Deliver(MJM_RESULT, MahjongResultBody {}.Encode());
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        MahjongTable t;
        ASSERT_TRUE(t.Start());
        c.start(t);
        ASSERT_TRUE(t.View().Timers().IsTimerActive(CMahjongView::TIMER_READY));
        // Thirty ticks leave the player at the table with no end reason; the thirty-first leaves
        // once and records why.
        for (int i = 0; i < 30; ++i)
            t.View().Timers().Fire(CMahjongView::TIMER_READY);
        EXPECT_EQ(t.Dlg().leaves, 0);
        EXPECT_TRUE(t.Dlg().EndReason().isEmpty());
        t.View().Timers().Fire(CMahjongView::TIMER_READY);
        EXPECT_EQ(t.Dlg().leaves, 1);
        EXPECT_TRUE(t.Dlg().EndReason().contains(QStringLiteral("ready countdown ran out")))
            << qPrintable(t.Dlg().EndReason());
    }
}

TEST(MahjongChoices, AFailedStartUpMakesNoWindowAndTheApplicationGoesOn)
{
    // The application goes on whatever the start-up said; without a main
    // window the program ends.
    const struct {
        const char* what;
        QStringList switches;
        bool failFactory;
        const char* box;
    } cases[] = {
        { "no lobby command line", {}, false, "请从游戏大厅启动!" },
        { "no main window", { QStringLiteral("/UserID:11") }, true, "游戏主窗口创建失败" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MahjongTable t;
        t.app.failFactory = c.failFactory;
        // InitInstance returns true in both cases, yet no game dialog exists and exactly one
        // system box explains why.
        EXPECT_TRUE(t.app.InitInstance(QStringList { t.name } + c.switches));
        EXPECT_EQ(t.app.GetGameDlg(), nullptr);
        ASSERT_EQ(t.systemBoxes.size(), 1);
        EXPECT_TRUE(t.systemBoxes[0].contains(QString::fromUtf8(c.box))) << qPrintable(t.systemBoxes[0]);
    }
}

TEST(MahjongChoices, ResultTextsAndTheMultiplier)
{
    // The multiplier doubles per step from 1: 1 gives 1, 3 gives 4, 31 gives 1 << 30, and anything
    // larger stays at 1 << 30; 0 gives 0.
    EXPECT_EQ(MahjongResultText::Multiplier(0), 0);
    EXPECT_EQ(MahjongResultText::Multiplier(1), 1);
    EXPECT_EQ(MahjongResultText::Multiplier(3), 4);
    EXPECT_EQ(MahjongResultText::Multiplier(31), 1 << 30);
    EXPECT_EQ(MahjongResultText::Multiplier(32000), 1 << 30) << "held at the largest power an int holds";

    MahjongResult r;
    r.scoreItems[0].items[0] = Item("清一色", 2);
    r.scoreItems[0].items[1] = Item("翻倍", 5);
    r.scoreItems[0].items[2] = Item("花猪", 3);
    r.scoreItems[0].items[3] = Item("杠钱", 0);
    r.scoreItems[0].items[4] = Item("自摸加番", 1);
    r.huKind[0] = kHuSelfDrawn;
    EXPECT_EQ(MahjongResultText::SumScoreItems(r, 0), 3);
    using L = MahjongResultText::Line;
    // The second field steps by 20 per line; 花猪 and the total, the only line flagged true, stand
    // apart at 120, after the 共x4(自摸) line at 80.
    EXPECT_EQ(MahjongResultText::ItemLines(r, 0),
        (std::vector<L> { { QStringLiteral("清一色"), 0, false }, { QStringLiteral("翻倍"), 20, false },
            { QStringLiteral("杠钱"), 40, false }, { QStringLiteral("自摸加番"), 60, false },
            { QStringLiteral("共x4(自摸)"), 80, false }, { QStringLiteral("花猪"), 120, false },
            { QStringLiteral("3"), 120, true } }));
    r.supplier[1] = 2;
    r.huKind[1] = kHuDiscard;
    r.scoreItems[1].items[0] = Item("放炮", 0);
    // For seat 1, a discard hu supplied by seat 2, the total line comes first at 0 and 放炮 follows
    // at 40.
    EXPECT_EQ(MahjongResultText::ItemLines(r, 1),
        (std::vector<L> {
            { QStringLiteral("共x0(接炮)"), 0, false }, { QStringLiteral("放炮"), 40, false } }));
}

TEST(MahjongChoices, SettingsShowTheLoadedValuesBothWaysAndADialectClickIsSavedAtOnce)
{
    struct Case {
        QByteArray gameSet;
        bool sound;
        bool mandarin;
        bool dialect;
    };
    // Place=1 ticks dialect, Place=0 mandarin and Place=2 neither; sound=0 clears the sound box,
    // and an empty file leaves sound and mandarin ticked.
    for (const Case& c : { Case { "sound=0\r\nbacksound=0\r\nPlace=1\r\n", false, false, true },
             Case { "sound=1\r\nPlace=0\r\n", true, true, false }, Case { "Place=2\r\n", true, false, false },
             Case { QByteArray(), true, true, false } }) {
        TableOptions o;
        o.gameSet = c.gameSet;
        MahjongTable t(o);
        ASSERT_TRUE(t.Start());
        CMahjongSetDlg* set = t.View().SetDlg();
        ASSERT_NE(set, nullptr);
        // Boxes ticked the other way first: loading must set them both ways.
        set->SetChecked(CGameSetDlg::IDC_SOUND, !c.sound);
        set->SetChecked(CMahjongSetDlg::IDC_MANDARIN, !c.mandarin);
        set->SetChecked(CMahjongSetDlg::IDC_DIALECT, !c.dialect);
        set->LoadSettings();
        EXPECT_EQ(set->IsChecked(CGameSetDlg::IDC_SOUND), c.sound) << c.gameSet.constData();
        EXPECT_EQ(set->IsChecked(CMahjongSetDlg::IDC_MANDARIN), c.mandarin) << c.gameSet.constData();
        EXPECT_EQ(set->IsChecked(CMahjongSetDlg::IDC_DIALECT), c.dialect) << c.gameSet.constData();
    }
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    CMahjongSetDlg* set = t.View().SetDlg();
    // A click on the dialect box sets m_nPlace to 1 and writes Place=1 to ClientConfig.ini at
    // once, with no OK needed.
    set->Control(CMahjongSetDlg::IDC_DIALECT)->click();
    EXPECT_EQ(set->m_nPlace, 1);
    EXPECT_TRUE(t.Dlg().Bodies(0).empty());
    QFile ini(t.root.path() + QStringLiteral("/mahjong-client/ClientConfig.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Place=1"));
}

namespace {
// The centre of the own hand's picture of the tile (as stored).
QPoint OwnTileCentre(MahjongTable& t, TileId tile)
{
    std::vector<LayoutElement*> list;
    t.Layout().CollectElementsByName(QStringLiteral("new_发3"), list, 1);
    for (const LayoutElement* e : list)
        if (e->m_nTag == tile)
            return QPoint(e->m_rcPos.left + e->m_rcPos.Width() / 2, e->m_rcPos.top + e->m_rcPos.Height() / 2);
    return QPoint(-1, -1);
}

// Announces that the seat gave up, copying every seat's current tiles from the table state so the
// hands stay as they were.
void GiveUp(MahjongTable& t, int seat)
{
    MahjongAnnounceBody b;
    b.seat = std::uint8_t(seat);
    b.action = kActGiveUp;
    for (int s = 0; s < kSeats; ++s)
        b.seats[std::size_t(s)] = t.State().m_Seats[std::size_t(s)].tiles;
    t.Deliver(MJM_ANNOUNCE, b.Encode());
}
} // namespace

TEST(MahjongChoices, ASeatThatGaveUpDiscardsItsMissingSuitFirstThenItsDrawByClickAndByAutoPlay)
{
    // The drawn tile carries the 1000 mark.
    const TileId drawn = TileId(Tong(6) + 1000);
    struct Case {
        const char* what;
        TileId kept; // the 13th tile
        TileId expected; // the one legal discard the automatic play sends
        TileId refused; // a click on it sends nothing
    };
    const Case cases[] = {
        { "holding its missing suit 条", Tiao(9), Tiao(9), drawn },
        { "without its missing suit", Wan(8), drawn, Wan(8) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool byClick : { false, true }) {
            MahjongTable t;
            ASSERT_TRUE(t.Start());
            HandSlots own = Hand({ Wan(1), Wan(2), Wan(3), Wan(5), Wan(6), Wan(7), Tong(2), Tong(3), Tong(4),
                Tong(7), Tong(8), Tong(9), c.kept, drawn });
            // { 1, 1, 1, 1 } gives every seat 条 as its missing suit.
            t.DealAndPlay(own, 0, { 1, 1, 1, 1 });
            GiveUp(t, 0);
            ASSERT_EQ(t.State().m_byStatus[0], kStatusGaveUp);
            if (byClick) {
                const QPoint bad = OwnTileCentre(t, c.refused);
                ASSERT_GE(bad.x(), 0);
                // The refused click must send nothing before the allowed one is tried.
                t.View().OnLButtonDown(bad.x(), bad.y());
                EXPECT_TRUE(t.Dlg().Bodies(MJM_C_DISCARD).empty());
                t.View().OnMouseMove(0, 0);
                const QPoint good = OwnTileCentre(t, c.expected);
                ASSERT_GE(good.x(), 0);
                t.View().OnLButtonDown(good.x(), good.y());
            } else {
                // Auto-play path: switch it on, then fire the auto-play and auto-discard timers in
                // that order.
                t.View().AutoPlayOn(0, false);
                t.View().OnTimer(CMahjongView::TIMER_AUTOPLAY);
                t.View().OnTimer(CMahjongView::TIMER_AUTO_DISCARD);
            }
            const auto sent = t.Dlg().Bodies(MJM_C_DISCARD);
            ASSERT_EQ(sent.size(), 1u) << (byClick ? "click" : "auto-play") << " " << qPrintable(t.Chat());
            MahjongDiscardBody expected;
            expected.seat = 0;
            expected.tile = c.expected;
            EXPECT_EQ(sent[0], expected.Encode());
        }
    }
}

TEST(MahjongChoices, AMissingSuitOutsideTheSuitsIsNoneDeclaredLoggedAndDimsNothing)
{
    // Play begins with the value, or a restore after a reconnection brings
    // it inside the table state.
    const struct {
        const char* road;
        std::function<void(MahjongTable&)> deliver;
    } cases[] = {
        { "2013 play begins",
            [](MahjongTable& t) {
                t.DealAndPlay(kOwn, 0, { 7, 1, 1, 1 });
            } },
        { "2010 restore",
            [](MahjongTable& t) {
                t.DealAndPlay(kOwn, 0, { 0, 1, 1, 1 });
                MahjongRestoreBody b;
                b.state = t.State();
                b.state.m_nMissingSuit = { 7, 1, 1, 1 };
                b.turn.thinkTime = { 15, 15, 15, 15 };
                t.Deliver(MJM_RESTORE, b.Encode());
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        MahjongTable t;
        ASSERT_TRUE(t.Start());
        c.deliver(t);
        // 7 lies outside the suits, so seat 0 is stored as kSuitNone and the value is logged.
        EXPECT_EQ(t.State().m_nMissingSuit[0], kSuitNone);
        EXPECT_TRUE(t.LogText().contains(QStringLiteral("missing suit 7 of seat 0")))
            << qPrintable(t.LogText());
        EXPECT_TRUE(std::none_of(t.View().m_DimmedSet.begin(), t.View().m_DimmedSet.end(),
            [](const auto& e) { return e.second != 0; }));
        const QPoint at = OwnTileCentre(t, Tong(9));
        ASSERT_GE(at.x(), 0);
        // With nothing dimmed, a click on 筒 9 is a legal discard.
        t.View().OnLButtonDown(at.x(), at.y());
        EXPECT_EQ(t.Dlg().Bodies(MJM_C_DISCARD).size(), 1u)
            << "the seat can discard: " << qPrintable(t.Chat());
    }
}

TEST(MahjongChoices, DimmingOutsideASuitLeavesTheHandBrightWhenItHoldsNoneOfThatSuit)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    auto dimmed = [&t] {
        return std::count_if(t.View().m_DimmedSet.begin(), t.View().m_DimmedSet.end(),
            [](const auto& e) { return e.second != 0; });
    };
    // The hand holds no tile of suit -1, 3 or 7, so nothing dims.
    for (int suit : { -1, 3, 7 }) {
        t.View().DimTilesOutsideSuit(true, suit, false);
        EXPECT_EQ(dimmed(), 0) << "suit " << suit;
    }
    t.View().DimTilesOutsideSuit(true, 0, false);
    EXPECT_GT(dimmed(), 0) << "the hand holds 万: the other suits dim";
}

TEST(MahjongChoices, ThePopupDragsItsWordsStandByTheirRowsAndTheArrowMarksARealChow)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    auto offer = [&](const ChoiceOption& o) {
        t.Deliver(MJM_DISCARD,
            DiscardOptions(kStateChoice, 0, 1, o.claimedTile, -1, { 1, 0, 0, 0 }, WallWithout(0, 54), { o }));
        CActionChoiceDlg* popup = t.View().ChoicePopup();
        return popup ? popup->grab().toImage() : QImage();
    };

    // A row of five tiles: its word stands 15 pixels above the second row's
    // top, beside the tiles.
    QImage img = offer(Option(kActLieDown, { Wan(1), Wan(2), Wan(3), Tiao(4), Tiao(5) }, -1));
    ASSERT_FALSE(img.isNull());
    ASSERT_TRUE(t.View().ChoicePopup()->CanDrag()) << "dragged aside it shows the hand beneath";
    // The fill colour is sampled at the popup's top centre.
    const QRgb fill = img.pixel(img.width() / 2, 16);
    // The word is sampled 32 pixels in from the right edge: at y 24 + 34 − 15 + 2 it differs from
    // the fill, and 24 pixels lower it matches it.
    const int wordX = img.width() - 10 - 22;
    EXPECT_NE(img.pixel(wordX, 24 + 34 - 15 + 2), fill) << "the word's top";
    EXPECT_EQ(img.pixel(wordX, 24 + 34 - 15 + 24 + 3), fill) << "below the word";

    // The arrow stands on the claimed tile of a chow, centred; tiles that
    // make a pung get none whatever the code says.
    const QPoint claimed(33 + 24 + 12, 24 + 2 + 17);
    img = offer(Option(kActChow, { Wan(3), Wan(4), Wan(5) }, Wan(4)));
    EXPECT_EQ(QColor(img.pixel(claimed)), QColor(255, 200, 40));
    // Three copies of 万 4 form a pung even under kActChow, so no arrow is drawn.
    img = offer(Option(kActChow, { Wan(4), Wan(4, 1), Wan(4, 2) }, Wan(4, 1)));
    EXPECT_NE(QColor(img.pixel(claimed)), QColor(255, 200, 40));
}

TEST(MahjongChoices, TheMusicSwitchStartsAndStopsTheSkinsBackgroundPiece)
{
    // The sound manager is the program's: start it on a recording backend.
    GetSoundManager()->Shutdown();
    RecordingSoundBackend* backend = nullptr;
    // The factory keeps the backend it makes so the test can read its loads and plays.
    CSoundManager::SetBackendFactory([&](const QString&) {
        auto b = std::make_unique<RecordingSoundBackend>();
        backend = b.get();
        return std::unique_ptr<ISoundBackend>(std::move(b));
    });
    {
        MahjongTable t;
        ASSERT_TRUE(t.Start());
        // Init runs only when the manager did not load during the table's start.
        if (!GetSoundManager()->IsLoaded())
            GetSoundManager()->Init(QStringLiteral("sound"));
        ASSERT_NE(backend, nullptr);
        const QString music = t.View().MusicFile();
        EXPECT_TRUE(music.endsWith(QStringLiteral("/Sound/背景音乐.ogg"))) << qPrintable(music);
        EXPECT_TRUE(QFile::exists(music)) << "the default skin ships the piece";
        CMahjongSetDlg* set = t.View().SetDlg();
        auto switchTo = [&](bool on) {
            set->SetChecked(CGameSetDlg::IDC_BACKSOUND, on);
            set->SaveSettings();
        };
        // Between hands the switch plays nothing.
        switchTo(false);
        switchTo(true);
        EXPECT_TRUE(backend->loads.filter(QStringLiteral("背景音乐")).isEmpty());
        t.DealAndPlay(kOwn, 1);
        switchTo(false);
        switchTo(true);
        // During a hand the switch loads the piece once and plays it at kMusicVolume; switching
        // off leaves no active play of that sample.
        ASSERT_EQ(backend->loads.filter(QStringLiteral("背景音乐")).size(), 1);
        ASSERT_FALSE(backend->plays.empty());
        const RecordingSoundBackend::Play& play = backend->plays.back();
        EXPECT_EQ(play.path, music);
        EXPECT_EQ(play.volume, CMahjongView::kMusicVolume);
        EXPECT_EQ(backend->ActivePlays(play.sample), 1);
        switchTo(false);
        EXPECT_EQ(backend->ActivePlays(play.sample), 0) << "switched off, the piece stops";
    }
    // Shutting down and clearing the factory keeps later tests off the recording backend.
    GetSoundManager()->Shutdown();
    CSoundManager::SetBackendFactory(nullptr);
}

TEST(MahjongChoices, APressOnTheAutoPlayButtonDuringAHandlersWaitStillEndsAutoPlay)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    t.View().AutoPlayOn(0, true);
    CSkinButton* button = t.View().Button(CMahjongView::IDC_AUTOPLAY);
    ASSERT_NE(button, nullptr);
    button->show();
    button->resize(72, 24);
    ASSERT_EQ(button->text(), QStringLiteral("取消托管"));
    // The claim wait of 2007 drops the table's clicks; the button's press
    // and release arrive inside it. They wait first in the queue, so the
    // wait's first turn takes them however slowly the machine runs (the
    // wait also ends on real time).
    Clock::ScopedFake clock(1000);
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease })
        QCoreApplication::postEvent(button,
            new QMouseEvent(type, QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    // The zero-delay shot runs after the queued mouse events and moves the fake clock 300 ms,
    // which ends the wait.
    QTimer::singleShot(0, &t.View(), [&] { clock.Advance(300); });
    WaitWithMessages(300, &t.View());
    EXPECT_FALSE(t.View().IsAutoPlay(0));
    // Auto-play ends, 0 is reported, and the button text returns to 托 管.
    EXPECT_EQ(t.Dlg().autoPlays, (std::vector<int> { 0 }));
    EXPECT_EQ(button->text(), QStringLiteral("托 管"));
}

TEST(MahjongChoices, OkWritesTheThreeKeysAndCloses)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    CMahjongSetDlg* set = t.View().SetDlg();
    t.Dlg().ShowSettings();
    ASSERT_TRUE(set->isVisible());
    int saves = 0;
    // Counts the backSoundSaved signal, emitted once per settings write.
    QObject::connect(set, &CGameSetDlg::backSoundSaved, [&](bool, bool) { ++saves; });
    set->SetChecked(CGameSetDlg::IDC_SOUND, false);
    set->SetChecked(CMahjongSetDlg::IDC_MANDARIN, false);
    set->SetChecked(CMahjongSetDlg::IDC_DIALECT, true);
    set->Control(CGameSetDlg::IDOK)->click();
    EXPECT_FALSE(set->isVisible());
    EXPECT_EQ(saves, 2) << "the OK command and the dialog's OK each write";
    QFile ini(t.root.path() + QStringLiteral("/mahjong-client/ClientConfig.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    const qsizetype back = text.indexOf("backsound=1"), sound = text.indexOf("sound=0\r"),
                    place = text.indexOf("Place=1");
    EXPECT_GE(back, 0);
    EXPECT_GT(sound, back) << qPrintable(QString::fromLatin1(text));
    EXPECT_GT(place, sound);
}
