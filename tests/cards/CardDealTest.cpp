/*
 * Checks how CCardLogic builds its card table and deals the cards. Setup sizes the table for
 * players, decks, bottom cards and a total, writes ids and faces, then calls the virtual
 * InitRules, which fills in scores and ranks. Deal fills m_arrDeal slot by slot and reports a
 * start card and its seat; GetSeatCards then reads one seat's cards, face up or hidden. The seeded
 * shuffle makes deals repeatable: the same seed gives the same hands.
 */
#include "tests/cards/CardText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using cardtext::Cards;

namespace {

TEST(CardIds, IndexAndLinearPlace)
{
    // Card 153 maps to index 53 and to linear place 107, the place the two-deck table below gives
    // id 153; 54 and 653 have no index.
    EXPECT_EQ(CardIndex(153), 53);
    EXPECT_EQ(LinearCardIndex(153), 107);
    EXPECT_EQ(CardIndex(553), 53);
    EXPECT_EQ(CardIndex(54), -1);
    EXPECT_EQ(CardIndex(653), -1);
    EXPECT_EQ(CardIndex(-11), -1);
    EXPECT_EQ(LinearCardIndex(-11), -11);
    EXPECT_LT(LinearCardIndex(160), 0);
}

TEST_F(LandlordRules, TableEntries)
{
    // A one-deck table has 54 entries, one for each id from 0 to 53.
    ASSERT_EQ(logic.m_pCardTable.size(), 54u);
    struct Row {
        CardId card;
        int face, score, rank;
    } rows[] = { { 0, 3, 5, 3 }, { 11, 14, 60, 14 }, { 12, 2, 65, 2 }, { 41, 5, 15, 5 }, { 52, 15, 76, 16 },
        { 53, 16, 77, 17 } };
    for (const auto& r : rows) {
        EXPECT_EQ(logic.FaceOf(r.card), r.face) << r.card;
        EXPECT_EQ(logic.ScoreOf(r.card), r.score) << r.card;
        EXPECT_EQ(logic.GetRankOrder(r.card), r.rank) << r.card;
        // No rule here sets an order byte, so every entry keeps 255.
        EXPECT_EQ(logic.GetOrderByte(r.card), 255) << r.card;
    }
    // Ids without an entry in a one-deck table.
    for (CardId card : { CardId(-1), CardId(-11), CardId(-75), CardId(153), CardId(54), CardId(999) }) {
        // Ids outside the table answer -1 for face and score, null for the entry and 255 for the
        // rank.
        EXPECT_EQ(logic.FaceOf(card), -1) << card;
        EXPECT_EQ(logic.ScoreOf(card), -1) << card;
        EXPECT_EQ(logic.EntryOf(card), nullptr) << card;
        EXPECT_EQ(logic.GetRankOrder(card), 255) << card;
    }
    const CardId hidden[] = { -11, -75, -1 };
    // Hidden ids never count, not even when the face asked for is -1.
    EXPECT_EQ(logic.CountFace(hidden, 3, -1), 0);
    EXPECT_EQ(logic.CountJokers(hidden, 3), 0);
}

TEST(CardTable, SuitTieBreakAddsTheSuit)
{
    CCardLogic logic;
    logic.m_bSuitTieBreak = 1;
    logic.Setup(3, 1, 3, 54);
    // Without the tie-break, card 41 scores 15 and card 53 scores 77 (see TableEntries); with it
    // they score 18 and 81.
    EXPECT_EQ(logic.ScoreOf(41), 18); // the five of spades
    EXPECT_EQ(logic.ScoreOf(53), 81);
}

// Rules that keep the table Setup made: what Setup itself writes shows.
class CSetupOnlyRules : public CCardLogic {
public:
    int initRuns = 0;
    // Counts the calls and writes nothing, so the table shows only what Setup itself wrote.
    void InitRules() override { ++initRuns; }
};

TEST(CardTable, SetupWritesIdsAndFacesAndLeavesTheRestToTheRules)
{
    CSetupOnlyRules logic;
    logic.Setup(4, 2, 0, 108);
    EXPECT_EQ(logic.initRuns, 1);
    // The last seat is the number of players less one: 4 players give seat 3.
    EXPECT_EQ(logic.m_nLastSeat, 3);
    ASSERT_EQ(logic.m_pCardTable.size(), 108u);
    struct Row {
        std::size_t place;
        CardId id;
        int face;
    } rows[] = { { 0, 0, 3 }, { 11, 11, 14 }, { 12, 12, 2 }, { 52, 52, 15 }, { 53, 53, 16 }, { 54, 100, 3 },
        { 107, 153, 16 } };
    for (const auto& r : rows) {
        const CardEntry& e = logic.m_pCardTable[r.place];
        EXPECT_EQ(e.id, r.id) << r.place;
        EXPECT_EQ(e.face, r.face) << r.place;
        // Scores and ranks are the rules' to give.
        EXPECT_EQ(e.score, -1) << r.place;
        EXPECT_EQ(e.rank, 255) << r.place;
        EXPECT_EQ(e.count, 255) << r.place;
        EXPECT_EQ(e.order, 255) << r.place;
    }

    // A later call keeps the table and runs the rules again.
    logic.m_pCardTable[0].score = 123;
    logic.Setup(4, 2, 0, 108);
    EXPECT_EQ(logic.initRuns, 2);
    // The 123 survives the second Setup, which shows the table is kept rather than rebuilt.
    EXPECT_EQ(logic.m_pCardTable[0].score, 123);
}

TEST(CardTable, ATableWithoutPlayersHasNoLastSeat)
{
    CCardLogic logic;
    logic.Setup(0, 1, 3, 54);
    EXPECT_EQ(logic.m_nPlayers, 0);
    // With no players the last seat is 255, not the players less one.
    EXPECT_EQ(logic.m_nLastSeat, 255);
    logic.Setup(3, 1, 3, 54);
    EXPECT_EQ(logic.m_nLastSeat, 2);
}

TEST(Shuffle, SeedRepeatsAndPermutes)
{
    std::array<CardId, 108> a;
    std::array<CardId, 108> b;
    // Shuffle fills the array itself, so a and b need no starting values.
    Shuffle(a.data(), 108, 42u);
    Shuffle(b.data(), 108, 42u);
    EXPECT_EQ(a, b);
    std::set<CardId> ids(a.begin(), a.end());
    EXPECT_EQ(ids.size(), 108u);
    EXPECT_EQ(*ids.begin(), 0);
    // The 108 distinct ids run from 0 to 153, the two decks' ids.
    EXPECT_EQ(*ids.rbegin(), 153);
    Shuffle(b.data(), 108, 43u);
    EXPECT_NE(a, b);
}

TEST_F(LandlordRules, LandlordDeal)
{
    logic.SeedRandom(5);
    CardId start = -1;
    std::uint8_t seat = 255;
    logic.Deal(start, seat);
    ASSERT_EQ(logic.m_arrDeal.size(), 54u);
    std::set<CardId> all;
    for (std::size_t i = 0; i < 54; ++i) {
        const auto& slot = logic.m_arrDeal[i];
        all.insert(slot.card);
        EXPECT_EQ(slot.position, static_cast<int>(i));
        if (i >= 51) {
            // The last three slots, 51 to 53, are the bottom cards, with state 2 and no seat.
            EXPECT_EQ(slot.state, 2) << i;
            EXPECT_EQ(slot.seat, 255) << i;
        } else {
            EXPECT_EQ(slot.state, 1) << i;
            // The seats go 0, 2, 1 in turn: i = 1 gives (3 − 1) % 3 = 2, and i = 2 gives 1.
            EXPECT_EQ(slot.seat, (3 - i % 3) % 3) << i; // 0, 2, 1, 0, 2, 1, ...
        }
    }
    EXPECT_EQ(all.size(), 54u);
    std::array<CardId, 20> hand;
    for (std::uint8_t s = 0; s < 3; ++s)
        EXPECT_EQ(logic.GetSeatCards(s, hand.data(), 20, false), 17);
    ASSERT_NE(seat, 255);
    const int place = static_cast<int>(std::find_if(logic.m_arrDeal.begin(), logic.m_arrDeal.end(),
                                           [&](const DealSlot& d) { return d.card == start; })
        - logic.m_arrDeal.begin());
    // The start card comes from a dealt hand, never from the bottom, and the reported seat is the
    // one it was dealt to.
    EXPECT_LT(place, 51);
    EXPECT_EQ(logic.m_arrDeal[static_cast<std::size_t>(place)].seat, seat);

    // The same seed deals the same hands.
    CCardLogic again;
    // Set up with the same counts and seeded with the same seed, this table must deal exactly the
    // same hands and start card.
    again.Setup(3, 1, 3, 54);
    again.SeedRandom(5);
    CardId start2 = -1;
    std::uint8_t seat2 = 255;
    again.Deal(start2, seat2);
    std::array<CardId, 20> other;
    for (std::uint8_t s = 0; s < 3; ++s) {
        logic.GetSeatCards(s, hand.data(), 20, false);
        again.GetSeatCards(s, other.data(), 20, false);
        EXPECT_EQ(hand, other);
    }
    EXPECT_EQ(start, start2);
}

TEST_F(LandlordRules, HiddenSeatCards)
{
    logic.SeedRandom(1);
    CardId start;
    std::uint8_t seat;
    logic.Deal(start, seat);
    std::array<CardId, 20> hand;
    ASSERT_EQ(logic.GetSeatCards(1, hand.data(), 20, true), 17);
    // Hidden, seat 1 reads as the ids -75 to -91 in turn; hand was not initialised, so the -1 at
    // place 17 was written by the call.
    EXPECT_EQ(hand[0], -75);
    EXPECT_EQ(hand[1], -76);
    EXPECT_EQ(hand[16], -91);
    EXPECT_EQ(hand[17], -1);
    // Never more than the caller's places.
    std::array<CardId, 5> few;
    EXPECT_EQ(logic.GetSeatCards(0, few.data(), 5, false), 5);
    // A null buffer gets no cards and the call returns 0.
    EXPECT_EQ(logic.GetSeatCards(0, nullptr, 5, false), 0);

    logic.ResetDealList();
    EXPECT_EQ(logic.GetSeatCards(0, hand.data(), 20, false), 0);
    // After a reset, no slot belongs to a seat; each slot's state is 4 and its position stays as
    // it was.
    EXPECT_EQ(logic.m_arrDeal[3].state, 4);
    EXPECT_EQ(logic.m_arrDeal[3].position, 3);
}

TEST(CardDeal, FourDecksFourSeats)
{
    CCardLogic logic;
    logic.Setup(4, 4, 0, 208);
    CardId start;
    std::uint8_t seat;
    logic.Deal(start, seat);
    // Four decks make 208 cards; with no bottom, each of the four seats gets 52.
    std::array<CardId, 60> hand;
    for (std::uint8_t s = 0; s < 4; ++s)
        EXPECT_EQ(logic.GetSeatCards(s, hand.data(), 60, false), 52);
}

TEST(CardDeal, NothingToDealReportsNoStartCard)
{
    struct Config {
        std::uint8_t players, bottom;
        std::int32_t total;
    } configs[] = { { 3, 3, 3 }, { 3, 0, 0 }, { 0, 3, 54 }, { 3, 60, 54 } };
    for (const auto& c : configs) {
        CCardLogic logic;
        logic.Setup(c.players, 1, c.bottom, c.total);
        // Starting from 7 shows that Deal itself writes -1 and 255 when there is nothing to deal.
        CardId start = 7;
        std::uint8_t seat = 7;
        logic.Deal(start, seat);
        EXPECT_EQ(start, -1);
        EXPECT_EQ(seat, 255);
    }
}

} // namespace
