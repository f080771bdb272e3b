// The climbing table state: the seat to act after a pass, the point cards of
// a trick collected and credited once however often a play or trick end is
// handled, plays removing cards, seats that name no seat, and the texts of
// the result (rows, signs, summary) and of quick chat.
#include "games/climb/ClimbTable.h"
#include "tests/cards/CardText.h"

#include <gtest/gtest.h>

using namespace Climb;

namespace {

ClimbCardRow Row(const std::string& text)
{
    const auto cards = cardtext::Cards(text);
    return MakeClimbRow(cards);
}

// Puts a table in play with the given cards per seat (empty text: no cards).
void Deal(CClimbTable& t, const std::array<std::string, 4>& hands)
{
    t.m_Scene.m_byState = kStatePlaying;
    for (int s = 0; s < kSeats; ++s)
        t.m_Scene.m_Seats[std::size_t(s)].m_Hand
            = hands[std::size_t(s)].empty() ? EmptyClimbRow() : Row(hands[std::size_t(s)]);
}

} // namespace

TEST(ClimbTable, NextSeatAfterPassFollowsPlayOrderAndEndsTheTrick)
{
    struct Case {
        std::array<std::string, 4> hands;
        int seat, lastPlayer, next;
        bool over;
    };
    const Case cases[] = {
        // Play order 0, 3, 2, 1.
        { { "3", "4", "5", "6" }, 0, 2, 3, false },
        { { "3", "4", "5", "6" }, 3, 2, 2, true },
        // The seat after the passer is out: the next one with cards acts.
        { { "3", "4", "5", "" }, 0, 1, 2, false },
        // The standing player is out: the next seat with cards leads.
        { { "3", "4", "", "6" }, 3, 2, 1, true },
        // Nobody stands (the trick was just won): the walk never ends a trick.
        { { "3", "4", "5", "6" }, 1, -1, 0, false },
    };
    for (const Case& c : cases) {
        CClimbTable t;
        Deal(t, c.hands);
        bool over = false;
        EXPECT_EQ(t.NextSeatAfterPass(over, c.seat, c.lastPlayer), c.next) << c.seat << " " << c.lastPlayer;
        EXPECT_EQ(over, c.over) << c.seat << " " << c.lastPlayer;
    }
}

TEST(ClimbTable, NextSeatWithCardsAndOwner)
{
    CClimbTable t;
    Deal(t, { "3", "", "", "h3" });
    EXPECT_EQ(t.NextSeatWithCards(0), 3);
    EXPECT_EQ(t.NextSeatWithCards(3), 0);
    CClimbTable alone;
    Deal(alone, { "3", "", "", "" });
    EXPECT_EQ(alone.NextSeatWithCards(0), -1);
    EXPECT_EQ(t.NextSeatWithCards(-1), -1);
    EXPECT_EQ(t.FindCardOwner(t.m_Scene.m_Seats[3].m_Hand[0]), 3);
    EXPECT_EQ(t.FindCardOwner(-1), -1);
}

TEST(ClimbTable, APlayHandledTwiceCollectsAndCreditsItsPointsOnce)
{
    CClimbTable t;
    Deal(t, { "5 10 K 4", "3", "6", "7" });
    ClimbPlayBody play;
    play.seat = 0;
    play.nextSeat = 3;
    play.cards = MakeClimbRow(
        std::vector<CardId>(t.m_Scene.m_Seats[0].m_Hand.begin(), t.m_Scene.m_Seats[0].m_Hand.begin() + 3));

    // Applied locally, then the server's echo.
    t.ApplyPlay(play, 0);
    t.ApplyPlay(play, 0);
    EXPECT_EQ(CountClimbCards(t.m_Play.m_TrickPoints), 3);
    EXPECT_EQ(t.CountHandCards(0), 1) << "the echo finds the own cards gone and removes nothing";
    EXPECT_EQ(t.m_Play.m_nLastPlayer, 0);
    EXPECT_EQ(t.m_Play.m_nTrickSeat, 0);

    ClimbTrickOverBody over;
    over.leadSeat = 0;
    over.winnerSeat = 0;
    over.pointCards = t.m_Play.m_TrickPoints;
    t.ApplyTrickOver(over);
    t.ApplyTrickOver(over);
    EXPECT_EQ(t.m_Scene.m_Seats[0].m_nPoints, 25);
    EXPECT_EQ(CountClimbCards(t.m_Play.m_Taken[0].cards), 3);
    EXPECT_EQ(CountClimbCards(t.m_Play.m_TrickPoints), 0);
    EXPECT_EQ(t.m_Play.m_bFreeLead, 1);
}

TEST(ClimbTable, ThreeOfHeartsIsAHundredPointCard)
{
    CClimbTable t;
    const ClimbCardRow cards = Row("h3 d3 4");
    EXPECT_EQ(t.CollectTrickPoints(1, cards.data(), kHandPlaces), 100);
    EXPECT_EQ(t.CaptureTrickPoints(1), 100);
    EXPECT_EQ(t.m_Scene.m_Seats[1].m_nPoints, 100);
}

TEST(ClimbTable, OtherSeatsLosePlaceholdersAndNoSeatIndexesNothing)
{
    CClimbTable t;
    ClimbCardRow placeholders = EmptyClimbRow();
    for (int i = 0; i < 5; ++i)
        placeholders[std::size_t(i)] = CardId(-10);
    t.m_Scene.m_Seats[1].m_Hand = placeholders;
    ClimbPlayBody play;
    play.seat = 1;
    play.nextSeat = 0;
    play.cards = Row("8 8");
    t.ApplyPlay(play, 0);
    EXPECT_EQ(t.CountHandCards(1), 3);

    const ClimbPlayState playBefore = t.m_Play;
    const ClimbScene sceneBefore = t.m_Scene;
    play.seat = -1;
    t.ApplyPlay(play, 0);
    EXPECT_EQ(t.m_Play, playBefore);
    EXPECT_EQ(t.m_Scene, sceneBefore);

    // A trick won by nobody credits nobody and still empties the trick.
    t.m_Play.m_TrickPoints = Row("K");
    EXPECT_EQ(t.CaptureTrickPoints(255), 0);
    EXPECT_EQ(CountClimbCards(t.m_Play.m_TrickPoints), 0);
    for (const ClimbSeat& seat : t.m_Scene.m_Seats)
        EXPECT_EQ(seat.m_nPoints, 0);
}

TEST(ClimbTable, LocalPassEndsTheTrickWhenTheTurnComesBack)
{
    CClimbTable t;
    Deal(t, { "3", "4", "5", "6" });
    t.m_Scene.m_nActSeat = 3;
    t.m_Play.m_nLastPlayer = 2;
    t.m_Play.m_nTrickSeat = 2;
    t.m_Play.m_TrickPoints = Row("10");
    auto local = t.MakeLocalPass();
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->trickOver);
    EXPECT_EQ(local->over.leadSeat, 2);
    EXPECT_EQ(local->over.winnerSeat, 2);
    t.ApplyTrickOver(local->over);
    EXPECT_EQ(t.m_Scene.m_Seats[2].m_nPoints, 10);
    EXPECT_EQ(t.ActSeat(), 2);
    EXPECT_EQ(t.m_Play.m_bFreeLead, 1);

    t.m_Scene.m_nActSeat = 0;
    local = t.MakeLocalPass();
    ASSERT_TRUE(local);
    EXPECT_FALSE(local->trickOver);
    EXPECT_EQ(local->pass.nextSeat, 3);

    t.m_Scene.m_nActSeat = 255;
    EXPECT_FALSE(t.MakeLocalPass());
}

TEST(ClimbText, ResultRowsSignsAndSummary)
{
    EXPECT_EQ(ClimbText::RowsFromSeat(2), (std::array<int, 4> { 2, 1, 0, 3 }));
    EXPECT_EQ(ClimbText::SignedChange(20), QStringLiteral("+ 20"));
    EXPECT_EQ(ClimbText::SignedChange(-15), QStringLiteral("- 15"));
    EXPECT_EQ(ClimbText::SignedChange(0), QStringLiteral(" 0"));

    ClimbResult r;
    r.coins = { 5, -15, 0, 10 };
    r.scores = { 15, -15, 0, 0 };
    const std::array<QString, 4> names { QStringLiteral("甲"), QStringLiteral("乙"), QString(),
        QStringLiteral("丁") };
    const QStringList coins = ClimbText::SummaryLines(r, 0, true, names, false);
    ASSERT_EQ(coins.size(), 4);
    // The name padded to 20 characters, a space, then " 10" or "-15".
    const auto line = [](const char* name, int pad, const char* value) {
        return QString::fromUtf8(name) + QString(pad, u' ') + QStringLiteral(" ") + QString::fromUtf8(value)
            + QStringLiteral("\r\n");
    };
    EXPECT_EQ(coins[0], line(" 丁", 18, " 10"));
    EXPECT_EQ(coins[1], line(" ", 19, " 0"));
    EXPECT_EQ(coins[2], line(" 乙", 18, "-15"));
    const QStringList scores = ClimbText::SummaryLines(r, 0, false, names, true);
    ASSERT_EQ(scores.size(), 2);
    EXPECT_EQ(scores[0], line(" 乙", 12, "-15"));
    EXPECT_EQ(scores[1], line(" 甲", 12, " 15"));
}

TEST(ClimbText, OnlyBareVoiceNamesArePlayed)
{
    const std::pair<const char*, bool> cases[] = { { "hello.wav", true }, { "/:05good.wav", false },
        { "..\\..\\x.wav", false }, { "a\\b.wav", false }, { "c:x.wav", false }, { "..", false },
        { "", false }, { "你好.mp3", true } };
    for (const auto& [phrase, ok] : cases)
        EXPECT_EQ(ClimbText::IsBareVoiceName(QString::fromUtf8(phrase)), ok) << phrase;
    EXPECT_EQ(ClimbText::VoiceDisplayText(QStringLiteral("Hello.MP3")), QStringLiteral("hello"));
    EXPECT_EQ(ClimbText::VoiceDisplayText(QStringLiteral("/:05good.wav")), QStringLiteral("/:05good"));
}

TEST(ClimbTable, AWatchedSeatLosesItsLastPlacesAndAPlayersOwnHandNothing)
{
    CClimbTable table;
    table.m_Scene.m_byState = kStatePlaying;
    for (int s = 0; s < kSeats; ++s)
        for (int i = 0; i < 5; ++i)
            table.m_Scene.m_Seats[std::size_t(s)].m_Hand[std::size_t(i)] = CardId(-10 - i);
    ClimbPlayBody play;
    play.nextSeat = 3;
    play.cards = EmptyClimbRow();
    play.cards[0] = 5;
    play.cards[1] = 105;
    // Seat 0 watched by a looker: the last two places go.
    play.seat = 0;
    table.ApplyPlay(play, 0, true);
    const ClimbCardRow& watched = table.m_Scene.m_Seats[0].m_Hand;
    EXPECT_EQ(watched[0], -10);
    EXPECT_EQ(watched[2], -12);
    EXPECT_EQ(watched[3], -1);
    EXPECT_EQ(watched[4], -1);
    // Another seat: its first places.
    play.seat = 1;
    table.ApplyPlay(play, 0, true);
    EXPECT_EQ(table.m_Scene.m_Seats[1].m_Hand[0], -1);
    EXPECT_EQ(table.m_Scene.m_Seats[1].m_Hand[1], -1);
    EXPECT_EQ(table.m_Scene.m_Seats[1].m_Hand[2], -12);
    // A player's own seat without the cards: nothing.
    play.seat = 2;
    table.ApplyPlay(play, 2, false);
    EXPECT_EQ(table.CountHandCards(2), 5);
}
