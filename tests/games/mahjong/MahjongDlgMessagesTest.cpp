// The mahjong messages as the main dialog takes them: each at its exact
// size changes the table state or the table, a byte more or less changes
// nothing; seat bytes outside the table are dropped with a log line; the own
// discard is applied once despite the server's echo; the 2007 wait lets a
// message that arrives meanwhile wait its turn; nicknames stay plain text.
#include "tests/games/mahjong/MahjongTestTable.h"
#include "tests/support/SeatPanelChecks.h"

#include "layout/editor/LayoutEditor.h"

#include "tests/support/ModalQuestion.h"

using namespace MahjongTest;

namespace {

// Captures what a player can observe of the table: the encoded state bytes, every shown layout
// element as "name=text", and the chat text. The defaulted == compares all three parts, so a
// change in any one of them makes two snapshots unequal. The size test relies on that.
struct Snapshot {
    QByteArray state;
    QStringList shown;
    QString chat;
    bool operator==(const Snapshot&) const = default;
};

// Walks every index of the layout map and skips null, free and hidden elements. Name and text are
// decoded from GBK, so the comparison works on the strings a user would see.
Snapshot Take(MahjongTable& t)
{
    Snapshot s;
    s.state = t.State().Encode();
    for (int i = 0; i < t.Layout().Map().Count(); ++i) {
        const LayoutElement* e = t.Layout().Map().GetElement(i);
        if (e && !e->m_bFree && !e->m_bHidden)
            s.shown << Gbk::Decode(e->Name()) + QLatin1Char('=') + Gbk::Decode(e->Text());
    }
    // Sorting keeps the comparison from depending on the order of elements in the map. Two maps
    // that show the same elements in a different order give equal snapshots.
    s.shown.sort();
    s.chat = t.Chat();
    return s;
}

// The own hand of thirteen tiles shared by most tests. Tests below write a drawn tile into slot
// 13, so HandSlots holds at least fourteen slots.
const HandSlots kOwn = Hand({ Wan(1), Wan(2), Wan(3), Tiao(4), Tiao(5), Tiao(6), Tong(2), Tong(3), Tong(4),
    Tong(7), Tong(8), Tong(9), Wan(9) });

// Only seat `own` gets kOwn and every other seat gets Hidden(13). A body built from this leaves
// the own hand as it was dealt and changes only what the case sets on top.
Seats Dealt(int own)
{
    Seats s;
    for (int seat = 0; seat < kSeats; ++seat)
        s[std::size_t(seat)].hand = seat == own ? kOwn : Hidden(13);
    return s;
}

// One message under test. prepare brings a freshly started table to a state where the message
// applies and returns the body at its exact size. name is what SCOPED_TRACE reports.
struct MessageCase {
    const char* name;
    std::uint32_t id;
    std::function<QByteArray(MahjongTable&)> prepare;
};

// Returns fifteen cases: ids 2001 to 2014 plus the auto-play state message. Each body differs from
// the prepared table in at least one field, so applying it must show in a snapshot.
std::vector<MessageCase> Cases()
{
    // Deals kOwn and starts play. Every case except 2004, 2012 and 2013 starts from this point.
    auto playing = [](MahjongTable& t) { t.DealAndPlay(kOwn, 1); };
    return {
        { "2001 claim applied", MJM_ACTION,
            [=](MahjongTable& t) {
                playing(t);
                Seats s = Dealt(0);
                // -1 fills the unused fourth slot of the meld, the same empty marker countIn skips
                // below. Three copies of Wan(5) in seat 2's first meld make the applied claim
                // visible.
                s[2].melds[0].tiles = { Wan(5), Wan(5, 1), Wan(5, 2), -1 };
                return ActionApplied(s);
            } },
        { "2002 announced", MJM_ANNOUNCE,
            [=](MahjongTable& t) {
                playing(t);
                MahjongAnnounceBody b;
                b.seat = 2;
                b.action = kActPung;
                b.seats = Dealt(0);
                return b.Encode();
            } },
        { "2003 refresh", MJM_REFRESH,
            [=](MahjongTable& t) {
                playing(t);
                MahjongRefreshBody b;
                b.seats = Dealt(0);
                b.seats[3].discards[0] = Tong(1);
                b.wall = WallWithout(0, 60);
                return b.Encode();
            } },
        { "2004 new hand", MJM_NEW_HAND, [](MahjongTable&) { return NewHand(0, Dealt(0)).Encode(); } },
        { "2005 step", MJM_STEP,
            [=](MahjongTable& t) {
                playing(t);
                return Step(kStatePlaying, 0, 1, Tiao(9), -2000, WallWithout(0, 54));
            } },
        { "2006 three chows", MJM_THREE_CHOWS,
            [=](MahjongTable& t) {
                playing(t);
                MahjongThreeChowsBody b;
                b.currentSeat = 2;
                b.seats = Dealt(0);
                b.contractorSeat = 2;
                b.otherSeat = 1;
                // One flag per seat; seats 0 and 3 are marked as having a question pending.
                b.questionPending = { 1, 0, 0, 1 };
                return b.Encode();
            } },
        { "2007 discard with options", MJM_DISCARD,
            [=](MahjongTable& t) {
                playing(t);
                // Carries one pung option on Wan(2, 1), so the claim choice has something to show.
                return DiscardOptions(kStateChoice, 1, 1, Wan(2, 1), -1, { 1, 0, 0, 0 }, WallWithout(0, 54),
                    { Option(kActPung, { Wan(2), Wan(2, 1), Wan(2, 2) }, Wan(2, 1)) });
            } },
        { "2008 result", MJM_RESULT,
            [=](MahjongTable& t) {
                playing(t);
                MahjongResultBody b;
                b.result.winner = 2;
                b.result.huKind = { 0, 0, 1, 0 };
                b.result.amount = { -5, -5, 15, -5 };
                return b.Encode();
            } },
        { "2009 think time", MJM_THINK_TIME,
            [=](MahjongTable& t) {
                playing(t);
                MahjongThinkTimeBody b;
                // The think time alone leaves the snapshot unchanged. The test loop therefore
                // checks this id through the clock instead of the snapshot.
                b.seat = 1;
                b.seconds = 7;
                // The time shows on the next clock start.
                t.Dlg().onMessage = [&t](std::uint32_t id, const QByteArray&) {
                    if (id == MJM_THINK_TIME)
                        t.Dlg().onMessage = nullptr;
                };
                return b.Encode();
            } },
        { "2010 restore", MJM_RESTORE,
            [=](MahjongTable& t) {
                playing(t);
                MahjongRestoreBody b;
                b.state = t.State();
                // A base score of 99 differs from the running state, so applying the restore
                // changes the encoded state bytes.
                b.state.m_nBaseScore = 99;
                b.turn.thinkTime = { 20, 20, 20, 20 };
                return b.Encode();
            } },
        { "2011 draw", MJM_DRAW,
            [=](MahjongTable& t) {
                playing(t);
                return Draw(2, 1, -2000, WallWithout(0, 55));
            } },
        { "2012 suit declared", MJM_SUIT_DONE,
            [](MahjongTable& t) {
                // A suit declaration only applies while declaring, so this case delivers a new
                // hand and does not start play.
                t.Deliver(MJM_NEW_HAND, NewHand(0, Dealt(0)).Encode());
                MahjongSuitDoneBody b;
                b.seat = 2;
                return b.Encode();
            } },
        { "2013 play begins", MJM_PLAY_BEGIN,
            [](MahjongTable& t) {
                t.Deliver(MJM_NEW_HAND, NewHand(0, Dealt(0)).Encode());
                // Declaring is finished first, so the play-begin message arrives in the order it
                // would at a real table.
                t.FinishDeclaring();
                return PlayBegin(0, { 1, 2, 0, 1 });
            } },
        { "2014 hu", MJM_HU,
            [=](MahjongTable& t) {
                playing(t);
                return Hu(2, 1, Tong(5), kHuDiscard);
            } },
        { "560033 auto-play", MSG_AUTOPLAY_STATE,
            [=](MahjongTable& t) {
                playing(t);
                MahjongAutoPlayBody b;
                b.seat = 3;
                b.on = 1;
                return b.Encode();
            } },
    };
}

} // namespace

TEST(MahjongDlgMessages, EachAtItsExactSizeChangesTheTableAndOneByteOffChangesNothing)
{
    // Each case runs on its own table, so no state carries over from the case before.
    for (const MessageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        MahjongTable t;
        ASSERT_TRUE(t.Start());
        const QByteArray body = c.prepare(t);
        const Snapshot before = Take(t);
        // Both wrong sizes are delivered before the exact one. If the exact body went first, the
        // table would already differ from `before` and the off-by-one checks would prove nothing.
        t.Deliver(c.id, body + '\0');
        EXPECT_EQ(Take(t), before) << "one byte more";
        t.Deliver(c.id, body.left(body.size() - 1));
        EXPECT_EQ(Take(t), before) << "one byte less";
        // For think time the exact body gives seat 1 seven seconds. A draw for seat 1 and one tick
        // of TIMER_DRAW then start the clock, and it must read 6, one less than 7.
        if (c.id == MJM_THINK_TIME) {
            t.Deliver(c.id, body);
            t.Deliver(MJM_DRAW, Draw(1, 0, -2000, WallWithout(0, 54)));
            t.View().OnTimer(CMahjongView::TIMER_DRAW);
            EXPECT_EQ(t.View().Clock().m_nSeconds, 6) << "the clock runs the seat's new time";
            continue;
        }
        // Reached only after both wrong sizes left the table as it was.
        t.Deliver(c.id, body);
        EXPECT_NE(Take(t), before) << "at its size";
    }
}

TEST(MahjongDlgMessages, SeatBytesOutsideTheTableAreDroppedWithALogLine)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    // Play is running, so each message below would change the table if its seat bytes were
    // accepted.
    t.DealAndPlay(kOwn, 1);
    struct Bad {
        std::uint32_t id;
        QByteArray body;
    };
    MahjongAutoPlayBody autoPlay;
    autoPlay.seat = 4;
    autoPlay.on = 1;
    // Seat values 4, 7 and 9 all lie outside 0..3. The second and third arguments of Step are both
    // seat bytes, so either position is checked on its own.
    const std::vector<Bad> bad = {
        { MJM_STEP, Step(kStatePlaying, 0, 4, Tiao(9), -1, WallWithout()) },
        { MJM_STEP, Step(kStatePlaying, 7, 1, Tiao(9), -1, WallWithout()) },
        { MJM_DRAW, Draw(9, 1, -2000, WallWithout()) },
        { MJM_HU, Hu(4, 1, Tong(5), 1) },
        { MSG_AUTOPLAY_STATE, autoPlay.Encode() },
    };
    // A single snapshot taken before any bad message. Every message must match it, so a partial
    // change made before a message is dropped would show.
    const Snapshot before = Take(t);
    for (const Bad& b : bad) {
        t.Deliver(b.id, b.body);
        EXPECT_EQ(Take(t), before) << b.id;
    }
    // One matching log line is enough, because all five bodies share the same reason for being
    // dropped.
    EXPECT_TRUE(t.LogText().contains(QStringLiteral("not a seat of the table")));
}

TEST(MahjongDlgMessages, TheOwnDiscardIsAppliedOnceAndTheEchoTakesNoSecondTile)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    HandSlots own = kOwn;
    // The drawn tile carries +1000 on top of its tile id. The own hand now holds fourteen tiles.
    own[13] = TileId(Tong(5) + 1000);
    t.DealAndPlay(own, 0);
    const TileId drawn = TileId(Tong(5) + 1000);
    // The discard that SendDiscard sends is the tile raised here.
    t.View().RaiseHandTiles(3, &drawn, 1, true, false, 0);
    t.Dlg().SendDiscard();
    const auto sent = t.Dlg().Bodies(MJM_C_DISCARD);
    ASSERT_EQ(sent.size(), 1u);
    // Own seat, padding, the tile with its +1000.
    EXPECT_EQ(sent[0], QByteArray::fromHex("0000fe03"));
    // Counts the slots of a row that are not the empty marker -1.
    auto countIn = [](const auto& row) {
        return int(std::count_if(row.begin(), row.end(), [](TileId v) { return v != -1; }));
    };
    const SeatTiles& mine = t.State().m_Seats[0].tiles;
    // Fourteen tiles less the discard leaves 13. The discard row stores Tong(5) without the +1000.
    EXPECT_EQ(countIn(mine.hand), 13);
    EXPECT_EQ(mine.discards[0], Tong(5));
    // From seat 0 the next lower seat wraps around to 3.
    EXPECT_EQ(t.State().m_nCurrentSeat, 3) << "play passes to the next lower seat";
    // The server's own copy of the discard.
    t.Deliver(MJM_STEP, Step(kStatePlaying, 3, 0, Tong(5), -2000, WallWithout(0, 54)));
    EXPECT_EQ(countIn(t.State().m_Seats[0].tiles.hand), 13);
    EXPECT_EQ(countIn(t.State().m_Seats[0].tiles.discards), 1);
}

TEST(MahjongDlgMessages, TakingADiscardClearsAPlaceholderElseTheLowestFaceDownTile)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    // A reference into the table state, so the checks below see every change that TakeDiscard
    // makes.
    HandSlots& opponent = t.State().m_Seats[2].tiles.hand;
    opponent = Hidden(13);
    // -2000 marks the slot of a drawn tile, the same value Step and Draw bodies pass for a draw.
    opponent[13] = -2000;
    // First take: the placeholder in slot 13 is cleared. The face-down entry -22 in slot 12 must
    // stay.
    t.Dlg().TakeDiscard(2, Wan(7), true);
    EXPECT_EQ(opponent[13], -1) << "the placeholder of the draw goes first";
    EXPECT_EQ(opponent[12], -22);
    // Second take, with no placeholder left: slot 12, the face-down entry the test expects,
    // becomes -1.
    t.Dlg().TakeDiscard(2, Wan(8), true);
    EXPECT_EQ(opponent[12], -1) << "then the lowest face-down entry";
    // Wan(8) is already in the row, so slot 11 keeps -21.
    t.Dlg().TakeDiscard(2, Wan(8), true);
    EXPECT_EQ(opponent[11], -21) << "a discard the row holds takes nothing more";
}

TEST(MahjongDlgMessages, AMessageArrivingDuringTheClaimWaitIsHandledAfterIt)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    const Wall drawWall = WallWithout(0, 56);
    // The flag makes the injection happen once, even if the view waits for 300 ms again while the
    // draw is handled.
    bool injected = false;
    t.View().SetWaitForTests([&](int ms) {
        if (ms != 300 || injected)
            return;
        injected = true;
        t.DeliverByLobby(MJM_DRAW, Draw(2, 1, -2000, drawWall));
    });
    // Cleared so only the discard and the injected draw are counted.
    t.Dlg().handled.clear();
    t.DeliverByLobby(MJM_DISCARD,
        DiscardOptions(kStatePlaying, 1, 1, Wan(2, 1), -1, { 0, 0, 0, 0 }, WallWithout(0, 54), {}));
    // Without this, the order check below would pass vacuously.
    ASSERT_TRUE(injected);
    EXPECT_EQ(t.Dlg().handled, (std::vector<std::uint32_t> { MJM_DISCARD, MJM_DRAW }));
    // The draw is handled after the discard, so its wall overwrites the claim's wall and seat 2
    // becomes current.
    EXPECT_EQ(t.State().m_Wall, drawWall) << "the draw's wall stands, not the claim's";
    EXPECT_EQ(t.State().m_nCurrentSeat, 2);
}

TEST(MahjongDlgMessages, NicknamesInChatLinesStayPlainText)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    MahjongAutoPlayBody b;
    b.seat = 3;
    b.on = 1;
    t.Deliver(MSG_AUTOPLAY_STATE, b.Encode());
    const QString chat = t.Chat();
    // The expected text holds ＜c=255> exactly as it stands, so nothing in the line is taken as
    // formatting.
    EXPECT_TRUE(chat.contains(QStringLiteral("北家＜c=255>阿强 已托管"))) << qPrintable(chat);
    MahjongSuitDoneBody d;
    d.seat = 3;
    // The suit-declared line names the same seat, so it must keep the text as it stands too.
    t.Deliver(MJM_SUIT_DONE, d.Encode());
    EXPECT_TRUE(t.Chat().contains(QStringLiteral("北家＜c=255>阿强")));
}

TEST(MahjongDlgMessages, ResultChatListsTheSeatAfterTheOwnFirstAndTheOwnLast)
{
    TableOptions o;
    // With own seat 2 the listing starts at the seat after it and ends with the own seat.
    o.ownSeat = 2;
    MahjongTable t(o);
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    MahjongResultBody b;
    b.result.amount = { 10, 11, 12, 13 };
    b.result.total = { 20, 21, 22, 23 };
    t.Deliver(MJM_RESULT, b.Encode());
    const QString chat = t.Chat();
    const qsizetype first = chat.indexOf(QStringLiteral("南家小红"));
    const qsizetype last = chat.indexOf(QStringLiteral("我自己"));
    ASSERT_GE(first, 0);
    ASSERT_GE(last, 0);
    EXPECT_LT(first, chat.indexOf(QStringLiteral("东家阿明")));
    EXPECT_LT(chat.indexOf(QStringLiteral("北家")), last);
    // The amount 11 of seat 1 appears, not its total of 21.
    EXPECT_TRUE(chat.contains(QStringLiteral(" 11"))) << "coins in game type 1";
}

TEST(MahjongDlgMessages, ADiscardIsAnnouncedOnceTheOwnAtOnceAnotherWhenFirstShown)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    HandSlots own = kOwn;
    own[13] = TileId(Tong(5) + 1000);
    t.DealAndPlay(own, 0);
    // Counts the knock sound and the voice for Tong(5) among the sounds played so far.
    auto knocks = [&] { return int(t.app.sounds.filter(QStringLiteral("打牌.wav")).size()); };
    auto voices = [&] { return int(t.app.sounds.filter(QStringLiteral("五筒.wav")).size()); };
    const TileId drawn = TileId(Tong(5) + 1000);
    t.View().RaiseHandTiles(3, &drawn, 1, true, false, 0);
    t.Dlg().SendDiscard();
    // The own discard is announced when it is sent, before any echo arrives.
    EXPECT_EQ(knocks(), 1);
    EXPECT_EQ(voices(), 1);
    t.Deliver(MJM_STEP, Step(kStatePlaying, 3, 0, Tong(5), -2000, WallWithout(0, 54)));
    EXPECT_EQ(knocks(), 1) << "the server's echo is not announced again";
    EXPECT_EQ(voices(), 1);

    // Another seat's discard shown with its claims, then again with the
    // next draw once the claims were passed: one announcement.
    t.Deliver(MJM_DISCARD,
        DiscardOptions(kStateChoice, 2, 3, Wan(6, 2), -1, { 0, 1, 0, 0 }, WallWithout(0, 54), {}));
    // Another seat's discard is announced when it first appears with its claims.
    EXPECT_EQ(knocks(), 2);
    // The same seat and tile arriving again after the claims were passed must not knock a second
    // time. The voice for Wan(6) plays once in all.
    t.Deliver(MJM_STEP, Step(kStatePlaying, 2, 3, Wan(6, 2), -2000, WallWithout(0, 55)));
    EXPECT_EQ(knocks(), 2);
    EXPECT_EQ(int(t.app.sounds.filter(QStringLiteral("六万.wav")).size()), 1);
}

TEST(MahjongDlgMessages, AStepNamingATileTheOwnHandDoesNotHoldRemovesNothing)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    // Guards the assumption the rest of the test builds on.
    ASSERT_EQ(Wan(1), 0) << "一万 is tile id 0";
    t.DealAndPlay(kOwn, 0);
    const HandSlots before = t.State().m_Seats[0].tiles.hand;
    // Seat 0 discards Tiao(1, 3), which kOwn does not hold, so no hand slot matches it.
    t.Deliver(MJM_STEP, Step(kStatePlaying, 3, 0, Tiao(1, 3), -2000, WallWithout(0, 54)));
    EXPECT_EQ(t.State().m_Seats[0].tiles.hand, before);
    EXPECT_EQ(t.State().m_Seats[0].tiles.discards[0], Tiao(1, 3)) << "the row still gets the discard";
}

TEST(MahjongDlgMessages, TheClaimPopupClosesWhenTheServerLeavesTheChoice)
{
    struct Case {
        const char* what;
        std::uint32_t id;
        QByteArray body;
    };
    const Case cases[] = {
        { "2005 in state 2", MJM_STEP, Step(kStatePlaying, 0, 1, Wan(2, 1), -2000, WallWithout(0, 55)) },
        { "2013 in state 2", MJM_PLAY_BEGIN, PlayBegin(0, { 2, 2, 2, 2 }) },
        { "2007 offering only others", MJM_DISCARD,
            DiscardOptions(kStateChoice, 3, 0, Wan(9), -1, { 0, 0, 1, 0 }, WallWithout(0, 55), {}) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MahjongTable t;
        ASSERT_TRUE(t.Start());
        // A fresh table per case; the popup is opened below by a discard that offers the own seat
        // a pung.
        t.DealAndPlay(kOwn, 1);
        t.Deliver(MJM_DISCARD,
            DiscardOptions(kStateChoice, 0, 1, Wan(2, 1), -1, { 1, 0, 0, 0 }, WallWithout(0, 54),
                { Option(kActPung, { Wan(2), Wan(2, 1), Wan(2, 2) }, Wan(2, 1)) }));
        ASSERT_NE(t.View().ChoicePopup(), nullptr);
        // Each of these bodies takes the table out of the choice state or offers claims only to
        // other seats. The popup must close without a chat line that says it is not a choice
        // state.
        t.Deliver(c.id, c.body);
        EXPECT_EQ(t.View().ChoicePopup(), nullptr);
        EXPECT_FALSE(t.Chat().contains(QStringLiteral("当前不是选择状态")));
    }
}

TEST(MahjongDlgMessages, TheSuitClockRunsOnlyWhileDeclaring)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    // The current seat is 1 while suits are still being declared.
    t.Deliver(MJM_NEW_HAND, NewHand(1, Dealt(0)).Encode());
    // Every seat declared before the dice chain ended: play has begun.
    t.Deliver(MJM_PLAY_BEGIN, PlayBegin(1, { 2, 2, 2, 2 }));
    // The view position of seat 1. The clock must be there before declaring ends and still be
    // there after.
    const int pos = t.View().PosOf(1);
    ASSERT_EQ(t.View().Clock().m_nViewPos, pos);
    t.FinishDeclaring();
    EXPECT_EQ(t.View().Clock().m_nViewPos, pos) << "the current seat's clock stays";
    // After declaring only the play clock runs. The suit timer stops and the IDC_WAN button is
    // hidden.
    EXPECT_TRUE(t.View().Timers().IsTimerActive(CMahjongView::TIMER_CLOCK));
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CMahjongView::TIMER_SUIT));
    EXPECT_FALSE(t.View().Button(CMahjongView::IDC_WAN)->isVisibleTo(&t.View()));
}

TEST(MahjongDlgMessages, ADiscardMadeBeforeTheDiceChainEndsStaysOnTheTable)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.Deliver(MJM_NEW_HAND, NewHand(1, Dealt(0)).Encode());
    t.Deliver(MJM_PLAY_BEGIN, PlayBegin(1, { 2, 2, 2, 2 }));
    // Seat 1 discards during the dice chain and seat 2 becomes current.
    t.Deliver(MJM_STEP, Step(kStatePlaying, 2, 1, Wan(5, 3), -1, WallWithout(0, 54)));
    const QStringList shown = t.Shown(QStringLiteral("new_出_"));
    ASSERT_EQ(shown.size(), 1);
    t.FinishDeclaring();
    // Ending the dice chain must not clear the discard already shown.
    EXPECT_EQ(t.Shown(QStringLiteral("new_出_")), shown);
    EXPECT_EQ(t.View().Clock().m_nViewPos, t.View().PosOf(2)) << "the current seat's clock stays";
}

TEST(MahjongDlgMessages, ResultChatPadsBlankAndNicknameTogetherAndNeedsAnOwnSeat)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    MahjongResultBody b;
    b.result.amount = { 10, 11, 12, 13 };
    t.Deliver(MJM_RESULT, b.Encode());
    // " 南家小红" takes 9 bytes: five blanks fill it to 14, one parts it
    // from the amount.
    const QString chat = t.Chat();
    EXPECT_TRUE(chat.contains(QStringLiteral(" 南家小红      11"))) << qPrintable(chat);
    // Six blanks would mean the nickname was padded on its own, without the leading blank.
    EXPECT_FALSE(chat.contains(QStringLiteral("小红       11")));

    MahjongTable watcher;
    // Start(false) gives a table with no own seat; seat 1 is filled by SeatUser alone.
    ASSERT_TRUE(watcher.Start(false));
    watcher.SeatUser(1, 21, QStringLiteral("南家小红"), 0);
    watcher.Deliver(MJM_RESULT, b.Encode());
    EXPECT_TRUE(watcher.Chat().contains(QStringLiteral("本局游戏结果：")));
    // The header still appears, but no per-seat lines are written without an own seat.
    EXPECT_FALSE(watcher.Chat().contains(QStringLiteral("南家小红"))) << "no seat lines without an own seat";
}

TEST(MahjongDlgMessages, TheTurnGroupKeepsEveryByteOfTheRestore)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    MahjongRestoreBody b;
    b.state = t.State();
    // Every field of the turn group gets a distinct nonzero value, so a dropped or swapped byte
    // breaks the equality below.
    b.turn.reserved4 = 5;
    b.turn.reserved1 = 7;
    b.turn.lastDiscardSeat = 2;
    b.turn.reserved3 = 9;
    b.turn.thinkTime = { 11, 12, 13, 14 };
    b.turn.reserved12 = { 1, 2, 3, 4 };
    t.Deliver(MJM_RESTORE, b.Encode());
    EXPECT_TRUE(t.Dlg().TurnGroup() == b.turn);
}

TEST(MahjongDlgMessages, TheResultSheetIsAChildOfTheFrameWindow)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    t.Deliver(MJM_RESULT, MahjongResultBody {}.Encode());
    ASSERT_NE(t.Dlg().ResultDlg(), nullptr);
    // The sheet's parent must be the dialog itself.
    EXPECT_EQ(t.Dlg().ResultDlg()->parentWidget(), static_cast<QWidget*>(&t.Dlg()));
}

TEST(MahjongDlgMessages, ClaimArrowsStandAtTheirFixedPlacesFromTheMarkedTile)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    MahjongRefreshBody b;
    b.seats = Dealt(0);
    b.wall = WallWithout(0, 60);
    // Every seat a pung of its own kind, claimed from the seat before it.
    for (int s = 0; s < kSeats; ++s) {
        Meld& m = b.seats[std::size_t(s)].melds[0];
        m.tiles = { Tong(1 + s), Tong(1 + s, 1), Tong(1 + s, 2), -1 };
        m.fromSeat = std::int16_t((s + 1) % 4);
        m.claimedTile = Tong(1 + s, 1);
    }
    t.Deliver(MJM_REFRESH, b.Encode());
    // Offsets are indexed by view position, not by seat. For view position 0 the arrow sits 53 to
    // the right of and 7 below its tile.
    const QPoint offsets[4] = { { 53, 7 }, { 14, 25 }, { 0, 5 }, { 14, 0 } };
    for (int s = 0; s < kSeats; ++s) {
        const int v = t.View().PosOf(s);
        SCOPED_TRACE(v);
        // The pung's arrow is measured from its middle tile.
        const LayoutElement* tile = t.Element(QStringLiteral("new_碰%1_0%2").arg(v).arg(Tong(1 + s, 1)));
        const QStringList arrows = t.Shown(QStringLiteral("new_碰方向%1").arg(v));
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(arrows.size(), 1);
        const LayoutElement* arrow = t.Element(arrows[0]);
        EXPECT_EQ(arrow->m_rcPos.left, tile->m_rcPos.left + offsets[v].x());
        EXPECT_EQ(arrow->m_rcPos.top, tile->m_rcPos.top + offsets[v].y());
    }
}

TEST(MahjongDlgMessages, TheHandsStayFaceUpUnderTheResultSheetWhenTheOwnRecordChanges)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(kOwn, 1);
    MahjongResultBody b;
    b.result.seats[0].tiles.hand = kOwn;
    for (int s = 1; s < kSeats; ++s)
        b.result.seats[std::size_t(s)].tiles.hand = Hand({ Tiao(1, s), Tiao(2, s), Tiao(3, s) });
    t.Deliver(MJM_RESULT, b.Encode());
    ASSERT_NE(t.Dlg().ResultDlg(), nullptr);
    // The result shows the hands face up under the sheet.
    const QStringList shown = t.Shown(QStringLiteral("new_发"));
    ASSERT_FALSE(shown.isEmpty());
    // The coins of the hand reach the own user's record: the frame
    // refreshes the table.
    t.View().RefreshTable();
    EXPECT_EQ(t.Shown(QStringLiteral("new_发")), shown) << "every hand stays shown";
    EXPECT_TRUE(t.View().Timers().IsTimerActive(CMahjongView::TIMER_READY)) << "the ready clock runs on";
}

TEST(MahjongResultSheet, ContinueTakesTheClickWhenTheHandEndsUnderTheAutoPlayQuestion)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    // The dialog is given a size, presumably so the sheet's continue button lies where a click
    // through the window can reach it.
    t.Dlg().holdLobby = true;
    t.Dlg().resize(1024, 768);
    t.DealAndPlay(kOwn, 1);
    CSkinButton* autoPlay = t.View().Button(CMahjongView::IDC_AUTOPLAY);
    ASSERT_TRUE(autoPlay && autoPlay->isVisible());
    // The player's own question runs as it does for a person: nobody
    // answers it.
    SetModalBoxHook(nullptr);
    bool sheetClicked = false;
    // Starts at -1, so a lambda that never ran fails the check below.
    int readies = -1;
    TestSupport::WhileTheBoxOfTheClickStands(*autoPlay, [&] {
        // The hand ends while the question stands; 继续 is pressed as soon
        // as the sheet is there.
        t.DeliverByLobby(MJM_RESULT, MahjongResultBody {}.Encode());
        if (CMahjongResultDlg* sheet = t.Dlg().ResultDlg(); sheet && sheet->isVisible()) {
            TestSupport::ClickThroughTheWindow(sheet->ContinueButton());
            sheetClicked = true;
        }
        readies = t.Dlg().readies;
    });
    ASSERT_TRUE(sheetClicked);
    // Exactly one ready was sent. The button is then disabled, and no auto-play was sent for a
    // hand that is over.
    EXPECT_EQ(readies, 1) << "继续 went unheard under the question of a hand that is over";
    EXPECT_FALSE(t.Dlg().ResultDlg()->ContinueButton().isEnabled());
    EXPECT_EQ(t.Dlg().autoPlays, std::vector<std::int32_t> {}) << "no 托管 for a hand that is over";
}

TEST(MahjongDlgMessages, TheLayoutEditorOfThisEditionLogsNoSaveOrOpen)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    const auto* editor = dynamic_cast<const CLayoutEditor*>(t.View().Layout().Editor());
    ASSERT_NE(editor, nullptr);
    // The editor must not log file save or open steps.
    EXPECT_FALSE(editor->LogsFileSteps());
}

TEST(MahjongPanels, GameTypeSevenShowsPointsAndLoadingWritesNoLogLine)
{
    // Delegates to the shared panel check, run with the mahjong table and its options.
    TestSupport::ExpectGameTypeSevenShowsPointsAndLoadsQuietly<MahjongTable, TableOptions>();
}
