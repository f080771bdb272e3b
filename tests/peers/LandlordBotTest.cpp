/*
 * Checks the bot's two choices on hands written straight into a game's state. The strength score
 * sets the bid, which must top the highest bid so far or else be zero. The play it picks is the
 * first hint, or a pass when nothing beats the last play.
 */
#include "peers/landlord/LandlordBot.h"

#include <gtest/gtest.h>

using namespace Landlord;

namespace {
CardRow Row(std::initializer_list<CardId> cards)
{
    return MakeRow(std::span<const CardId>(cards.begin(), cards.size()));
}

// Steps 0..12 are 3..2 (11 the ace, 12 the two); suit * 13 + step.
constexpr CardId Card(int suit, int step)
{
    return CardId(suit * 13 + step);
}
constexpr CardId kSmallJoker = 52, kBigJoker = 53;
} // namespace

TEST(LandlordBot, BidsByHandStrengthAboveTheHighestOnly)
{
    struct BidCase {
        const char* hand;
        CardRow cards;
        int strength;
        std::int16_t highest;
        int bid;
    };
    const CardRow rockets = Row({ kSmallJoker, kBigJoker, Card(0, 12), Card(1, 12), Card(0, 0) });
    const CardRow twos = Row({ Card(0, 12), Card(1, 12), Card(2, 11), Card(0, 3), Card(1, 4) });
    const CardRow bombAndAce
        = Row({ Card(0, 5), Card(1, 5), Card(2, 5), Card(3, 5), Card(0, 11), Card(1, 0) });
    const CardRow weak = Row({ Card(0, 0), Card(1, 2), Card(2, 4), Card(0, 11), Card(3, 7) });
    // The bomb-and-ace hand scores 5 both times but bids 1 only while the highest bid is 0; over a
    // highest of 1 it bids 0, and even the strength-11 rocket hand bids 0 once a three stands.
    for (const BidCase& c : { BidCase { "both jokers and two twos", rockets, 11, 0, 3 },
             BidCase { "two twos and an ace", twos, 5, 0, 1 },
             BidCase { "a bomb and an ace", bombAndAce, 5, 1, 0 },
             BidCase { "a bomb and an ace, nobody bid", bombAndAce, 5, 0, 1 },
             BidCase { "one ace", weak, 1, 0, 0 }, BidCase { "jokers after a three", rockets, 11, 3, 0 } }) {
        SCOPED_TRACE(c.hand);
        CLandlordGame game;
        game.State().m_Hands[0].cards = c.cards;
        game.State().m_Bids.highestBid = c.highest;
        EXPECT_EQ(LandlordBot::HandStrength(game.Rules(), c.cards), c.strength);
        EXPECT_EQ(LandlordBot::ChooseBid(game, 0), c.bid);
    }
}

TEST(LandlordBot, PlaysTheFirstHintOrPasses)
{
    CLandlordGame game;
    LandlordState& s = game.State();
    s.m_byPhase = kPhasePlaying;
    s.m_nActSeat = 0;
    s.m_Hands[0].cards = Row({ Card(0, 9), Card(1, 9), Card(0, 2), Card(2, 6) });

    // A free lead plays; nothing to beat yet.
    s.m_bFreeLead = 1;
    s.m_nLastPlayer = 0;
    const auto lead = LandlordBot::ChoosePlay(game, 0);
    ASSERT_TRUE(lead);
    EXPECT_EQ(game.CheckCandidate(*lead).status, 0);

    // Against a single 8 the lowest single above it.
    s.m_bFreeLead = 0;
    s.m_nLastPlayer = 1;
    s.m_Played[1] = Row({ Card(3, 5) });
    // Card(3, 5) is an 8 and Card(2, 6) a 9, the lowest single in a hand of two queens, a 5 and a
    // 9.
    EXPECT_EQ(LandlordBot::ChoosePlay(game, 0), Row({ Card(2, 6) }));
    // Against a pair of aces nothing: pass.
    s.m_Played[1] = Row({ Card(2, 11), Card(3, 11) });
    EXPECT_FALSE(LandlordBot::ChoosePlay(game, 0));
    // Against a pair of jacks the pair of queens.
    s.m_Played[1] = Row({ Card(2, 8), Card(3, 8) });
    // Card(2, 8) is a jack; the queens at step 9 are the only pair in the hand that beats it.
    EXPECT_EQ(LandlordBot::ChoosePlay(game, 0), Row({ Card(0, 9), Card(1, 9) }));
}
