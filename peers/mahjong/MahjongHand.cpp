/*
 * Decides wins, waits and score items by counting a seat's tiles per kind and searching for a
 * split into sets. SplitHand turns the view into per-kind counts, a wild count and a missing-suit
 * flag. Complete checks the tile total against the melds, then hands the counts to Decomposes,
 * which backtracks from the lowest kind still held. IsWaiting repeats that search once for each
 * possible extra tile. The remaining counters read the tiles and melds directly.
 */
#include "peers/mahjong/MahjongHand.h"

#include "games/mahjong/rules/MahjongTiles.h"

namespace {
using Counts = std::array<std::int8_t, Mahjong::kKinds>;

// Sets of three (and a pair when asked) from the counts, wild tiles filling
// the gaps.
bool Decomposes(Counts& c, int wilds, bool needPair, bool runs)
{
    // The search always starts from the lowest kind still held, so each split is tried in one
    // order, and a run only ever needs to look at the two kinds above.
    int i = 0;
    while (i < Mahjong::kKinds && c[std::size_t(i)] == 0)
        ++i;
    if (i == Mahjong::kKinds)
        return needPair ? wilds >= 2 && (wilds - 2) % 3 == 0 : wilds % 3 == 0;
    const auto at = std::size_t(i);
    const int have = c[at];
    // The first kind left goes into a pung ...
    const int pung = have >= 3 ? 3 : have;
    if (3 - pung <= wilds) {
        c[at] = std::int8_t(have - pung);
        const bool ok = Decomposes(c, wilds - (3 - pung), needPair, runs);
        // The count is restored after every try, so a failed branch leaves the caller's array
        // exactly as it was.
        c[at] = std::int8_t(have);
        if (ok)
            return true;
    }
    // ... or into the pair ...
    if (needPair) {
        // The pair is tried only while it is still needed. The recursion below passes false, so a
        // hand gets at most one pair.
        const int pair = have >= 2 ? 2 : have;
        if (2 - pair <= wilds) {
            c[at] = std::int8_t(have - pair);
            const bool ok = Decomposes(c, wilds - (2 - pair), false, runs);
            c[at] = std::int8_t(have);
            if (ok)
                return true;
        }
    }
    // ... or starts a run inside its suit.
    if (runs && i % 9 <= 6) {
        // Kinds at positions 7 and 8 of a suit of nine cannot start a run. A missing kind in the
        // run is filled by a wild, so holding a 3 and a 5 plus one wild makes 3-4-5.
        bool taken[3] = { false, false, false };
        int missing = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            taken[k] = c[at + k] > 0;
            missing += taken[k] ? 0 : 1;
        }
        if (missing <= wilds) {
            for (std::size_t k = 0; k < 3; ++k)
                c[at + k] = std::int8_t(c[at + k] - (taken[k] ? 1 : 0));
            const bool ok = Decomposes(c, wilds - missing, needPair, runs);
            for (std::size_t k = 0; k < 3; ++k)
                c[at + k] = std::int8_t(c[at + k] + (taken[k] ? 1 : 0));
            if (ok)
                return true;
        }
    }
    return false;
}

struct Split {
    Counts counts {};
    int wilds = 0;
    int tiles = 0;
    bool missingSuitHeld = false;
};

Split SplitHand(const MahjongHandView& hand)
{
    Split s;
    for (TileId t : hand.tiles) {
        const int kind = TileKind(t);
        if (kind < 0 || kind >= Mahjong::kKinds)
            continue;
        ++s.tiles;
        // The missing-suit check runs before the wild check, so a wild tile of the missing suit
        // also spoils the hand.
        if (kind / 9 == hand.missingSuit)
            s.missingSuitHeld = true;
        if (kind == hand.wildKind)
            ++s.wilds;
        else
            ++s.counts[std::size_t(kind)];
    }
    if (hand.melds)
        for (const Meld& m : *hand.melds)
            for (TileId t : m.tiles)
                if (t != -1 && TileSuit(t) == hand.missingSuit)
                    s.missingSuitHeld = true;
    return s;
}

int MeldsOf(const MahjongHandView& hand)
{
    return hand.melds ? MahjongHand::MeldCount(*hand.melds) : 0;
}

bool Complete(const MahjongHandView& hand, bool runs)
{
    Split s = SplitHand(hand);
    // Each meld stands for three tiles: with two melds, 8 tiles in hand make the 14.
    if (s.missingSuitHeld || s.tiles + 3 * MeldsOf(hand) != 14)
        return false;
    return Decomposes(s.counts, s.wilds, true, runs);
}
} // namespace

namespace MahjongHand {
int MeldCount(const std::array<Meld, Mahjong::kMeldSlots>& melds)
{
    int n = 0;
    for (const Meld& m : melds)
        if (!m.IsEmpty())
            ++n;
    return n;
}

bool IsWinning(const MahjongHandView& hand)
{
    return Complete(hand, true);
}

bool IsWaiting(const MahjongHandView& hand)
{
    const Split s = SplitHand(hand);
    // A waiting hand is one tile short of complete, so the same count must come to 13.
    if (s.missingSuitHeld || s.tiles + 3 * MeldsOf(hand) != 13)
        return false;
    for (int kind = 0; kind < Mahjong::kKinds; ++kind) {
        if (kind / 9 == hand.missingSuit)
            continue;
        // Each kind outside the missing suit is tried as the extra tile on a copy of the counts.
        // The wild kind adds a wild instead of a count.
        Split probe = s;
        // A probe that would make a fifth tile of one kind is skipped.
        if (kind == hand.wildKind)
            ++probe.wilds;
        else if (++probe.counts[std::size_t(kind)] > 4)
            continue;
        if (Decomposes(probe.counts, probe.wilds, true, true))
            return true;
    }
    return false;
}

bool IsAllPungs(const MahjongHandView& hand)
{
    if (hand.melds)
        for (const Meld& m : *hand.melds)
            if (m.type == Mahjong::kMeldChow)
                return false;
    // With runs turned off, only pungs and the pair may make up the split.
    return Complete(hand, false);
}

bool IsOneSuit(const MahjongHandView& hand)
{
    // A tile with a negative suit never decides the result. The first suited tile fixes the suit,
    // and every later one must match it.
    int suit = -1;
    auto same = [&suit](TileId t) {
        const int s = TileSuit(t);
        if (s < 0)
            return true;
        if (suit == -1)
            suit = s;
        return s == suit;
    };
    for (TileId t : hand.tiles)
        if (!same(t))
            return false;
    if (hand.melds)
        for (const Meld& m : *hand.melds)
            for (TileId t : m.tiles)
                if (t != -1 && !same(t))
                    return false;
    return true;
}

int FourOfAKindCount(const MahjongHandView& hand)
{
    Counts c {};
    auto add = [&](TileId t) {
        const int kind = TileKind(t);
        // The wild kind is left out, so four wilds never count as a set of four.
        if (kind >= 0 && kind < Mahjong::kKinds && kind != hand.wildKind)
            ++c[std::size_t(kind)];
    };
    for (TileId t : hand.tiles)
        add(t);
    if (hand.melds)
        for (const Meld& m : *hand.melds)
            for (TileId t : m.tiles)
                if (t != -1)
                    add(t);
    int n = 0;
    for (std::int8_t k : c)
        n += k >= 4 ? 1 : 0;
    return n;
}

int WildCount(const MahjongHandView& hand)
{
    // Counts only the tiles in hand, not those in melds. With no wild kind (-1), the result is 0.
    int n = 0;
    for (TileId t : hand.tiles)
        n += TileKind(t) == hand.wildKind && hand.wildKind >= 0 ? 1 : 0;
    return n;
}
} // namespace MahjongHand
