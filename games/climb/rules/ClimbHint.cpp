// The climbing hint search and the can-beat test.

#include "games/climb/rules/ClimbCardLogic.h"

#include <algorithm>

namespace {
constexpr int kLargestCollected = 15; // sixteen of a face is never proposed

int HeldCards(const CardId* cards, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += cards[i] >= 0 ? 1 : 0;
    return n;
}
} // namespace

void CClimbCardLogic::AnalyseLoneRedTen(const CardId* cards, int count, PatternResults& out)
{
    if (!cards)
        return;
    CardId ten = -1;
    int found = 0;
    for (int i = 0; i < count; ++i) {
        if (cards[i] < 0 || FaceOf(cards[i]) != 10)
            continue;
        const int suit = ClimbCardSuit(cards[i]);
        if (suit == 2 || suit == 0) {
            ten = cards[i];
            ++found;
        }
    }
    if (found != 1)
        return;
    CardPlaces alone = EmptyPlaces();
    alone[0] = ten;
    Analyse(alone.data(), kMaxCardPlaces, out);
}

void CClimbCardLogic::FindHint(const CardId* hand, int count, const PatternResult& last, PatternResults& out)
{
    if (!hand)
        return;
    count = std::clamp(count, 0, kMaxCardPlaces);
    CardPlaces sorted = EmptyPlaces();
    std::copy_n(hand, count, sorted.begin());
    SortCards(sorted.data(), count, {}, 1);
    const CardId* cards = sorted.data();

    // The candidate list is walked collector by collector: the first
    // candidate that beats the last play is the proposal, so nothing after
    // it needs collecting.
    PatternResults candidates;
    auto beats = [&](const PatternResults& list) {
        for (const auto& c : list) {
            if (Compare(c, last) == 1) {
                out.push_back(c);
                return true;
            }
        }
        return false;
    };
    auto exact = [&](int n) {
        candidates.clear();
        CollectExactGroups(n, cards, count, candidates);
        return beats(candidates);
    };
    auto exactFrom = [&](int first) {
        for (int n = first; n <= kLargestCollected; ++n) {
            if (exact(n))
                return true;
        }
        candidates.clear();
        CollectRocket(cards, count, candidates);
        return beats(candidates);
    };

    const int lastKind = static_cast<int>(last.kind);
    switch (last.kind) {
    case PatternKind::Single:
        if (exact(1))
            return;
        candidates.clear();
        AnalyseLoneRedTen(cards, count, candidates);
        if (beats(candidates) || exactFrom(3))
            return;
        break;
    case PatternKind::Pair:
        if (exactFrom(2))
            return;
        break;
    case PatternKind::Triple:
        if (exactFrom(3))
            return;
        break;
    case PatternKind::Straight:
        candidates.clear();
        FindStraights(cards, count, candidates);
        if (!beats(candidates))
            exactFrom(4);
        return;
    default:
        // The bombs and sets, and the kinds that no climbing play has
        // (101, 104, 117 to 129), are answered with bombs alone.
        if (Climb::IsFaceBombKind(last.kind) || Climb::IsSetKind(last.kind) || lastKind == 101
            || lastKind == 104 || (lastKind >= 117 && lastKind <= 129))
            exactFrom(4);
        return;
    }

    // Singles, pairs and triples: finally cards broken out of larger groups.
    candidates.clear();
    if (last.kind == PatternKind::Single) {
        for (int i = 0; i < Climb::kHandPlaces && i < kMaxCardPlaces; ++i) {
            Analyse(&sorted[static_cast<std::size_t>(i)], 1, candidates);
            if (beats(candidates))
                return;
            candidates.clear();
        }
        return;
    }
    CollectSplitGroups(last.kind == PatternKind::Pair ? 2 : 3, cards, count, candidates);
    beats(candidates);
}

bool CClimbCardLogic::CanBeatLast(const CardId* hand, int handCount, const CardId* last, int lastCount)
{
    if (!hand || !last)
        return true;
    handCount = std::clamp(handCount, 0, kMaxCardPlaces);
    lastCount = std::clamp(lastCount, 0, kMaxCardPlaces);
    if (HeldCards(hand, handCount) > HeldCards(last, lastCount))
        return true;
    PatternResults lastList;
    Analyse(last, lastCount, lastList);
    if (lastList.empty())
        return true;
    PatternResults hint;
    FindHint(hand, handCount, lastList.front(), hint);
    if (!hint.empty())
        return true;
    // The hint never proposes sixteen of a face, yet it may be the one play
    // that beats (sixteen of a higher face): the player must not be passed for.
    PatternResults sixteens;
    CollectExactGroups(16, hand, handCount, sixteens);
    return std::any_of(sixteens.begin(), sixteens.end(),
        [&](const PatternResult& r) { return Compare(r, lastList.front()) == 1; });
}
