/*
 * Picks the computer seat's moves from the hand's public state: a declaration whenever the hand
 * allows one, and otherwise a play or a pass. On a free lead it collects every held card sharing
 * the face of its lowest-scoring card. When following, it passes if the partner's play stands;
 * otherwise it analyses the standing play and takes the first hint the rules offer against it.
 */
#include "peers/climb/ClimbBot.h"

using namespace Climb;

namespace ClimbBot {
bool ChooseDeclare(const CClimbHand& hand, int seat)
{
    return hand.MayDeclare(seat);
}

std::optional<ClimbCardRow> ChoosePlay(const CClimbHand& hand, int seat)
{
    // An invalid seat or an empty hand passes.
    if (!IsSeat(seat) || hand.CardCount(seat) == 0)
        return std::nullopt;
    CClimbCardLogic& rules = hand.Rules();
    const ClimbCardRow& cards = hand.Hand(seat);
    if (hand.FreeLead()) {
        CardId lowest = -1;
        for (CardId c : cards)
            if (c >= 0 && (lowest < 0 || rules.ScoreOf(c) < rules.ScoreOf(lowest)))
                lowest = c;
        // Every place empty (-1 or below) leaves nothing to lead.
        if (lowest < 0)
            return std::nullopt;
        const int face = rules.FaceOf(lowest);
        ClimbCardRow group = EmptyClimbRow();
        std::size_t n = 0;
        for (CardId c : cards)
            if (c >= 0 && rules.FaceOf(c) == face)
                group[n++] = c;
        return group;
    }
    if (hand.LastPlayer() == PartnerOf(seat))
        return std::nullopt;
    PatternResults last;
    const ClimbCardRow standing = hand.StandingPlay();
    rules.Analyse(standing.data(), kHandPlaces, last);
    // A standing play the rules cannot read, or no hint, or a hint with no cards, all mean a pass.
    if (last.empty())
        return std::nullopt;
    PatternResults hint;
    rules.FindHint(cards.data(), kHandPlaces, last.front(), hint);
    if (hint.empty())
        return std::nullopt;
    const ClimbCardRow play = MakeClimbRow(hint.front().cards);
    return CountClimbCards(play) > 0 ? std::optional(play) : std::nullopt;
}
} // namespace ClimbBot
