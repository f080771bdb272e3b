/*
 * Plays the landlord table for the computer. HandStrength scores a hand by its jokers, twos, aces
 * and fours of a face. ChooseBid turns that score into a bid the game still allows. ChoosePlay
 * takes the first non-empty hint the game builds; on a free lead with no hint, it takes the first
 * card of the sorted hand.
 */
#include "peers/landlord/LandlordBot.h"

#include <algorithm>

namespace LandlordBot {
namespace {
// Face numbers as rules.FaceOf gives them. Faces outside 0 to 16 are skipped below.
constexpr int kFaceTwo = 2;
constexpr int kFaceAce = 14;
constexpr int kFaceSmallJoker = 15;
constexpr int kFaceBigJoker = 16;
} // namespace

int HandStrength(CCardLogic& rules, const CardRow& hand)
{
    std::array<int, 17> perFace {};
    int strength = 0;
    for (CardId c : hand) {
        const int face = rules.FaceOf(c);
        if (face < 0 || face >= int(perFace.size()))
            continue;
        ++perFace[std::size_t(face)];
        // Example: both jokers and four twos score 4 + 3 + 2*4, plus 4 for the four of a face,
        // which makes 19.
        if (face == kFaceBigJoker)
            strength += 4;
        else if (face == kFaceSmallJoker)
            strength += 3;
        else if (face == kFaceTwo)
            strength += 2;
        else if (face == kFaceAce)
            strength += 1;
    }
    // Only exactly four of a face adds the extra 4.
    for (int n : perFace)
        if (n == 4)
            strength += 4;
    return strength;
}

int ChooseBid(CLandlordGame& game, int seat)
{
    if (!Landlord::IsSeat(seat))
        return 0;
    const int strength = HandStrength(game.Rules(), game.State().m_Hands[std::size_t(seat)].cards);
    // Example: strength 7 wants a bid of 2. If the game does not allow that bid, the answer is 0;
    // no lower bid is tried.
    const int wanted = strength >= 8 ? 3 : strength >= 6 ? 2 : strength >= 4 ? 1 : 0;
    return wanted > 0 && game.BidAllowed(wanted) ? wanted : 0;
}

std::optional<CardRow> ChoosePlay(CLandlordGame& game, int seat)
{
    if (!Landlord::IsSeat(seat))
        return std::nullopt;
    PatternResults hints;
    game.BuildHints(seat, hints);
    // Hints of kind None or with no cards are skipped.
    for (const PatternResult& h : hints) {
        if (h.kind == PatternKind::None)
            continue;
        CardRow row = MakeRow(h.cards);
        if (CountCards(row) > 0)
            return row;
    }
    const LandlordState& s = game.State();
    // With no usable hint and a play standing, the answer is to pass.
    if (!s.m_bFreeLead)
        return std::nullopt;
    // A free lead may not pass: the lowest card always makes a play.
    CardRow hand = s.m_Hands[std::size_t(seat)].cards;
    game.Rules().SortCards(hand.data(), Landlord::kRowSlots, game.Rules().OwnTable(), 1);
    // After sorting, -1 in the first slot means the seat holds no card.
    if (hand[0] == -1)
        return std::nullopt;
    CardRow single = EmptyRow();
    single[0] = hand[0];
    return single;
}
} // namespace LandlordBot
