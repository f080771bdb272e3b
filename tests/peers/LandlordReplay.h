/*
 * One SeatReplay stands for one seat: it passes each message body through the matching Decode and
 * into a CLandlordGame that views that seat, checking the state before and after each Apply call.
 * The counters and the points history are public so a test can compare seats or hands once the run
 * is over. m_played and m_bombs last for one deal and are reset by each game-start message, so
 * messages must arrive in table order.
 */
#pragma once
// Follows a landlord table from one seat's messages, as a client would, and
// checks each step against the rules: every play beats the last play (or
// leads freely), nothing is played twice, the deal is 17 cards to each seat
// with 3 bottom cards, and the result sums to zero with the landlord
// winning or losing twice a farmer's share of the stake.
#include "games/landlord/rules/LandlordGame.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <set>

namespace LandlordTest {
class SeatReplay {
public:
    explicit SeatReplay(int seat)
        : m_seat(seat)
    {
        m_game.SetViewer(seat, false);
    }

    // A failed ASSERT returns from this call before the Apply step, so from that message on the
    // replay's game no longer follows the table.
    void OnMessage(std::uint32_t id, const QByteArray& body)
    {
        using namespace Landlord;
        const char* d = body.constData();
        const qsizetype n = body.size();
        switch (id) {
        case LLM_GAME_START: {
            const auto b = GameStartBody::Decode(d, n);
            ASSERT_TRUE(b);
            ++deals;
            m_game.ApplyGameStart(*b);
            // A deal nobody bids on is dealt again, so the played set and bomb count start over at
            // each game start rather than at each result.
            m_played.clear();
            m_bombs = 0;
            for (int s = 0; s < kSeats; ++s)
                EXPECT_EQ(m_game.CardCount(s), 17);
            for (CardId c : m_game.State().m_Hands[std::size_t(m_seat)].cards) {
                if (c != -1) {
                    EXPECT_TRUE(c >= 0 && c <= 53) << c;
                }
            }
            for (CardId c : b->bottom)
                EXPECT_LE(c, -10); // not shown before the landlord takes them
            break;
        }
        case LLM_BID_STATE: {
            const auto b = BidStateBody::Decode(d, n);
            ASSERT_TRUE(b);
            EXPECT_EQ(m_game.State().m_byPhase, kPhaseBidding);
            m_game.ApplyBidState(*b);
            break;
        }
        case LLM_LANDLORD: {
            const auto b = LandlordChosenBody::Decode(d, n);
            ASSERT_TRUE(b);
            ASSERT_TRUE(IsSeat(b->landlordSeat));
            EXPECT_GT(m_game.State().m_Bids.highestBid, 0);
            m_game.ApplyLandlordChosen(*b);
            EXPECT_EQ(m_game.CardCount(b->landlordSeat), 20);
            for (CardId c : b->bottom)
                EXPECT_TRUE(c >= 0 && c <= 53) << c;
            break;
        }
        case LLM_PLAY: {
            const auto b = PlayBody::Decode(d, n);
            ASSERT_TRUE(b);
            ASSERT_EQ(m_game.State().m_byPhase, kPhasePlaying);
            // IsTurnOf and CheckCandidate run before ApplyPlay, so they judge the play against the
            // table as it stood when the play was made.
            EXPECT_TRUE(m_game.IsTurnOf(b->seat)) << "play out of turn";
            EXPECT_EQ(m_game.CheckCandidate(b->cards).status, 0) << "a play that may not follow";
            for (CardId c : b->cards) {
                if (c == -1)
                    continue;
                EXPECT_TRUE(c >= 0 && c <= 53);
                EXPECT_TRUE(m_played.insert(c).second) << "card " << c << " played twice";
            }
            const int before = m_game.CardCount(b->seat);
            // The bomb is counted before the check, so the multiplier sent with a bomb already
            // includes it: the second bomb of a hand must come with 4.
            if (m_game.IsBombOrRocket(b->cards))
                ++m_bombs;
            EXPECT_EQ(int(b->multiplier), 1 << m_bombs);
            m_game.ApplyPlay(*b);
            EXPECT_EQ(m_game.CardCount(b->seat), before - CountCards(b->cards));
            ++plays;
            break;
        }
        case LLM_PASS: {
            const auto b = PassBody::Decode(d, n);
            ASSERT_TRUE(b);
            EXPECT_FALSE(m_game.State().m_bFreeLead) << "a pass on a free lead";
            m_game.ApplyPass(*b);
            break;
        }
        case LLM_NEW_ROUND: {
            const auto b = NewRoundBody::Decode(d, n);
            ASSERT_TRUE(b);
            // The new round must name the seat that played last.
            EXPECT_EQ(b->seat, m_game.State().m_nLastPlayer);
            m_game.ApplyNewRound(*b);
            break;
        }
        case LLM_GAME_OVER: {
            const auto b = GameOverBody::Decode(d, n);
            ASSERT_TRUE(b);
            // The result is checked against the game before ApplyGameOver changes it.
            CheckResult(*b);
            m_game.ApplyGameOver(*b);
            ++results;
            break;
        }
        case LLM_RESTORE:
            ++restores;
            break;
        default:
            break;
        }
    }

    CLandlordGame& Game() { return m_game; }

    int deals = 0;
    int plays = 0;
    int results = 0;
    int restores = 0;
    std::vector<std::array<std::int32_t, 3>> points;

private:
    // An ASSERT in this void helper returns only from the helper; OnMessage still applies the
    // result afterwards.
    void CheckResult(const GameOverBody& b)
    {
        const LandlordState& s = m_game.State();
        const int landlord = s.m_nLandlordSeat;
        ASSERT_TRUE(Landlord::IsSeat(landlord));
        const int winner = m_game.Winner();
        ASSERT_TRUE(Landlord::IsSeat(winner)) << "a result while every seat holds cards";
        // The face-up hands hold the cards this seat saw as placeholders.
        for (int seat = 0; seat < Landlord::kSeats; ++seat)
            EXPECT_EQ(CountCards(b.hands[std::size_t(seat)].cards), m_game.CardCount(seat));
        EXPECT_EQ(MakeRow(b.hands[std::size_t(m_seat)].cards), MakeRow(s.m_Hands[std::size_t(m_seat)].cards));
        // The stake is the winning bid doubled for each bomb or rocket. A bid of 2 with one bomb
        // gives 4, so a winning landlord gets +8 and each farmer -4, and the sum is 0.
        const int stake = s.m_Bids.highestBid * (1 << m_bombs);
        const bool landlordWon = winner == landlord;
        int sum = 0;
        for (int seat = 0; seat < Landlord::kSeats; ++seat) {
            const bool isLandlord = seat == landlord;
            const int want = (isLandlord ? 2 : 1) * stake * (isLandlord == landlordWon ? 1 : -1);
            EXPECT_EQ(b.points[std::size_t(seat)], want);
            EXPECT_EQ(b.hands[std::size_t(seat)].won != 0, isLandlord == landlordWon);
            sum += b.points[std::size_t(seat)];
        }
        EXPECT_EQ(sum, 0);
        // Every card of the deck is somewhere: played or still in a hand.
        std::set<CardId> all = m_played;
        for (const HandRecord& h : b.hands) {
            for (CardId c : h.cards) {
                if (c != -1) {
                    EXPECT_TRUE(all.insert(c).second) << "card " << c << " twice";
                }
            }
        }
        EXPECT_EQ(all.size(), 54u);
        points.push_back(b.points);
    }

    // The seat whose view the game takes; its own hand is checked against the face-up hands at the
    // end.
    int m_seat;
    CLandlordGame m_game;
    std::set<CardId> m_played;
    int m_bombs = 0;
};
} // namespace LandlordTest
