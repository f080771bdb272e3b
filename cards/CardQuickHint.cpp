// The hint by counting. The general search gathers every candidate of the
// searchers into an array and proposes the first that beats the last play;
// for the kinds whose candidates are not sorted before that choice, this walks
// the same candidates in the same order, recognises each by counting, and
// stops at the first that beats, making a record of that one only.

#include "cards/CardQuick.h"

#include <algorithm>
#include <bit>

namespace {

// A hand by face. Sorting a hand by score leaves the cards of a face together
// and in hand order when every card of a face scores the same and no two faces
// score the same, so the sorted hand is its faces by score, each with its
// cards.
struct QuickHand {
    int faces = 0;
    std::array<std::uint8_t, 32> order; // faces held, lowest score first
    std::array<std::uint8_t, 32> held {};
    std::array<std::int16_t, 32> score;
    std::array<std::array<CardId, kMaxCardPlaces>, 32> cards; // read below held only

    // Appends the first k cards of face to set at length.
    void AppendFirst(int f, int k, CardId* set, int& length) const
    {
        const auto fu = static_cast<std::size_t>(f);
        for (int j = 0; j < k && j < held[fu] && length < kMaxCardPlaces; ++j)
            set[length++] = cards[fu][static_cast<std::size_t>(j)];
    }
};

} // namespace

bool CCardLogic::QuickHint(const CardId* unsorted, int count, const PatternResult& last, PatternResults& out)
{
    int size = 0;
    switch (last.kind) {
    case PatternKind::Single:
        size = 1;
        break;
    case PatternKind::Pair:
        size = 2;
        break;
    case PatternKind::Triple:
        size = 3;
        break;
    case PatternKind::FourWithTwo:
    case PatternKind::FourOfAFace:
    case PatternKind::PairRun:
    case PatternKind::TripleRun:
    case PatternKind::Straight:
    case PatternKind::TripleWithPair:
    case PatternKind::TripleWithSingle:
        break;
    default:
        return false;
    }

    QuickHand hand;
    std::uint32_t present = 0;
    for (int i = 0; i < count; ++i) {
        const CardId card = unsorted[i];
        if (card < 0)
            continue;
        // A card the table does not hold is never part of a candidate.
        const CardEntry* e = Lookup({}, card);
        if (!e)
            continue;
        if (e->face >= 32)
            return false;
        const auto f = static_cast<std::size_t>(e->face);
        if (!(present & (1u << f))) {
            present |= 1u << f;
            hand.score[f] = e->score;
        } else if (hand.score[f] != e->score) {
            return false;
        }
        hand.cards[f][hand.held[f]++] = card;
    }
    for (std::uint32_t m = present; m; m &= m - 1) {
        const auto face = static_cast<std::uint8_t>(std::countr_zero(m));
        int j = hand.faces++;
        for (; j > 0; --j) {
            const std::uint8_t other = hand.order[static_cast<std::size_t>(j - 1)];
            if (hand.score[other] == hand.score[face])
                return false;
            if (hand.score[other] < hand.score[face])
                break;
            hand.order[static_cast<std::size_t>(j)] = other;
        }
        hand.order[static_cast<std::size_t>(j)] = face;
    }

    const std::array<std::uint64_t, 2> listed = ListedKindBits();
    // Each candidate is recognised; the first that beats the last play is the
    // proposal. A set the counting recogniser declines hands the whole search
    // back.
    enum { kNext, kBeats, kGiveUp };
    auto consider = [&](const CardId* set, int n, bool filtered, PatternKind a, PatternKind b) -> int {
        QuickPattern pattern;
        const QuickAnswer answer = QuickClassify(set, n, pattern, &listed);
        if (answer == QuickAnswer::Declined)
            return kGiveUp;
        if (answer == QuickAnswer::None || (filtered && pattern.kind != a && pattern.kind != b))
            return kNext;
        if (CompareKindKey(pattern.kind, pattern.Key(), last.kind, last.key) != 1)
            return kNext;
        CardPlaces places = EmptyPlaces();
        std::copy_n(set, n, places.begin());
        QuickRecord(places, n, pattern, out);
        return kBeats;
    };
    // The groups of faces held exactly n times, in hand order.
    auto exactGroups = [&](int n) {
        for (int k = 0; k < hand.faces; ++k) {
            const int f = hand.order[static_cast<std::size_t>(k)];
            if (hand.held[static_cast<std::size_t>(f)] != n)
                continue;
            CardId set[kMaxCardPlaces];
            int length = 0;
            hand.AppendFirst(f, n, set, length);
            if (const int r = consider(set, length, false, PatternKind::None, PatternKind::None); r != kNext)
                return r;
        }
        return static_cast<int>(kNext);
    };
    // The jokers in hand order: the first two into jokers, how many in all.
    auto collectJokers = [&](CardId (&jokers)[2]) {
        int found = 0;
        for (int k = 0; k < hand.faces; ++k) {
            const int f = hand.order[static_cast<std::size_t>(k)];
            if (f != 15 && f != 16)
                continue;
            for (int j = 0; j < hand.held[static_cast<std::size_t>(f)]; ++j) {
                if (found < 2)
                    jokers[found] = hand.cards[static_cast<std::size_t>(f)][static_cast<std::size_t>(j)];
                ++found;
            }
        }
        return found;
    };
    auto bombs = [&] {
        if (const int r = exactGroups(4); r != kNext)
            return r;
        CardId jokers[2];
        return collectJokers(jokers) == 2 ? consider(jokers, 2, false, PatternKind::None, PatternKind::None)
                          : static_cast<int>(kNext);
    };
    // Runs along the sequence rows, each start face and each length, as the
    // run searcher makes them. Run keys take four or five characters a card,
    // so a run can beat only at a length that fits the last play's key.
    auto runs = [&](int width, bool exactStart, int minLength, PatternKind a, PatternKind b) {
        const RowIndex& rows = SequenceRowIndex();
        const int keyLength = static_cast<int>(last.key.size());
        auto candidate = [&](const CardId* set, int n) {
            if (4 * n > keyLength || 5 * n < keyLength)
                return static_cast<int>(kNext);
            return consider(set, n, true, a, b);
        };
        for (std::size_t r = 0; r < 3; ++r) {
            for (int k = 0; k < hand.faces; ++k) {
                const int f = hand.order[static_cast<std::size_t>(k)];
                const int held = hand.held[static_cast<std::size_t>(f)];
                if (exactStart ? held != width : held < width)
                    continue;
                CardId set[kMaxCardPlaces];
                int length = 0;
                hand.AppendFirst(f, width, set, length);
                int groups = 1;
                if (groups >= minLength) {
                    if (const int v = candidate(set, length); v != kNext)
                        return v;
                }
                int current = f;
                for (int step = 0; step < 13; ++step) {
                    if (!(rows.faces[r] & (1u << current)))
                        break;
                    const int place = rows.place[r][static_cast<std::size_t>(current)];
                    if (place + 1 >= kSeqRowLength)
                        break;
                    const int next = rows.rows[r][static_cast<std::size_t>(place + 1)];
                    if (next == 255 || next >= 32 || hand.held[static_cast<std::size_t>(next)] < width)
                        break;
                    hand.AppendFirst(next, width, set, length);
                    current = next;
                    if (++groups >= minLength) {
                        if (const int v = candidate(set, length); v != kNext)
                            return v;
                    }
                }
            }
        }
        return static_cast<int>(kNext);
    };

    auto record = [&](const CardId* set, int n, const QuickPattern& pattern, std::int16_t weight = 0) {
        CardPlaces places = EmptyPlaces();
        std::copy_n(set, n, places.begin());
        QuickRecord(places, n, pattern, out);
        out.back().weight = weight;
        return static_cast<int>(kBeats);
    };
    // The first face held n times (of those in faces), or -1.
    auto firstHeld = [&](int n, std::uint32_t faces) {
        for (int k = 0; k < hand.faces; ++k) {
            const int f = hand.order[static_cast<std::size_t>(k)];
            if ((faces & (1u << f)) && hand.held[static_cast<std::size_t>(f)] == n)
                return f;
        }
        return -1;
    };

    // Each triple with the lowest pair; without a pair, the one proposal of
    // the plain search: the first triple that makes one with two cards of the
    // lowest triple.
    auto triplesWithPair = [&] {
        const int pair = firstHeld(2, present);
        const int lowestTriple = firstHeld(3, present);
        for (int k = 0; k < hand.faces; ++k) {
            const int f = hand.order[static_cast<std::size_t>(k)];
            if (hand.held[static_cast<std::size_t>(f)] != 3)
                continue;
            CardId set[kMaxCardPlaces];
            int length = 0;
            hand.AppendFirst(f, 3, set, length);
            hand.AppendFirst(pair >= 0 ? pair : lowestTriple, 2, set, length);
            if (pair >= 0) {
                if (const int r = consider(set, length, true, PatternKind::TripleWithPair, PatternKind::TripleWithPair);
                    r != kNext)
                    return r;
                continue;
            }
            QuickPattern pattern;
            const QuickAnswer answer = QuickClassify(set, length, pattern, &listed);
            if (answer == QuickAnswer::Declined)
                return static_cast<int>(kGiveUp);
            if (answer == QuickAnswer::Found && pattern.kind == PatternKind::TripleWithPair)
                return CompareKindKey(pattern.kind, pattern.Key(), last.kind, last.key) == 1
                    ? record(set, length, pattern)
                    : static_cast<int>(kNext);
        }
        return static_cast<int>(kNext);
    };

    // The candidates against a triple with a single are weighed and sorted
    // before the choice: replies of that kind by key, then fours by key, then
    // the rocket, then anything else. The rocket's jokers are kept together,
    // never spent as kickers.
    auto triplesWithSingle = [&] {
        CardId jokers[2];
        const bool rocket = collectJokers(jokers) == 2;
        const std::uint32_t rest = rocket ? present & ~((1u << 15) | (1u << 16)) : present;

        struct Best {
            CardId set[kMaxCardPlaces];
            int length = 0;
            QuickPattern pattern;
            bool held = false;
        };
        Best best;
        auto offer = [&](const CardId* set, int length, const QuickPattern& pattern) {
            if (best.held && pattern.Key() >= best.pattern.Key())
                return;
            std::copy_n(set, length, best.set);
            best.length = length;
            best.pattern = pattern;
            best.held = true;
        };
        const int single = firstHeld(1, rest);
        const int pair = firstHeld(2, rest);
        const int lowestTriple = firstHeld(3, rest);
        for (int k = 0; k < hand.faces; ++k) {
            const int f = hand.order[static_cast<std::size_t>(k)];
            if (!(rest & (1u << f)) || hand.held[static_cast<std::size_t>(f)] != 3)
                continue;
            CardId set[kMaxCardPlaces];
            int length = 0;
            hand.AppendFirst(f, 3, set, length);
            for (const int kicker : { single, pair, lowestTriple }) {
                if (kicker < 0)
                    continue;
                hand.AppendFirst(kicker, 1, set, length);
                QuickPattern pattern;
                const QuickAnswer answer = QuickClassify(set, length, pattern, &listed);
                if (answer == QuickAnswer::Declined)
                    return static_cast<int>(kGiveUp);
                if (answer == QuickAnswer::Found && pattern.kind == PatternKind::TripleWithSingle
                    && CompareKindKey(pattern.kind, pattern.Key(), last.kind, last.key) == 1)
                    offer(set, length, pattern);
            }
        }
        // The weights the sort gave stay on the proposal.
        if (best.held)
            return record(best.set, best.length, best.pattern, 1000);
        bool others = false;
        for (int k = 0; k < hand.faces; ++k) {
            const int f = hand.order[static_cast<std::size_t>(k)];
            if (!(rest & (1u << f)) || hand.held[static_cast<std::size_t>(f)] != 4)
                continue;
            CardId set[kMaxCardPlaces];
            int length = 0;
            hand.AppendFirst(f, 4, set, length);
            QuickPattern pattern;
            const QuickAnswer answer = QuickClassify(set, length, pattern, &listed);
            if (answer == QuickAnswer::Declined)
                return static_cast<int>(kGiveUp);
            if (answer != QuickAnswer::Found)
                continue;
            if (pattern.kind != PatternKind::FourOfAFace) {
                others = true;
                continue;
            }
            if (CompareKindKey(pattern.kind, pattern.Key(), last.kind, last.key) == 1)
                offer(set, length, pattern);
        }
        if (best.held)
            return record(best.set, best.length, best.pattern, 3000);
        if (rocket) {
            QuickPattern pattern;
            const QuickAnswer answer = QuickClassify(jokers, 2, pattern, &listed);
            if (answer == QuickAnswer::Declined)
                return static_cast<int>(kGiveUp);
            if (answer == QuickAnswer::Found && pattern.kind != PatternKind::Rocket)
                return static_cast<int>(kGiveUp);
            if (answer == QuickAnswer::Found
                && CompareKindKey(pattern.kind, pattern.Key(), last.kind, last.key) == 1)
                return record(jokers, 2, pattern, 5000);
        }
        // Whatever else there is comes in an order only the general search
        // keeps.
        return others ? static_cast<int>(kGiveUp) : static_cast<int>(kNext);
    };

    int result = kNext;
    switch (last.kind) {
    case PatternKind::TripleWithSingle:
        result = triplesWithSingle();
        return result != kGiveUp;
    case PatternKind::TripleWithPair:
        result = triplesWithPair();
        break;
    case PatternKind::Straight:
        result = runs(1, false, m_byMinMax[kStraightMin], PatternKind::Straight, PatternKind::FlushStraight);
        break;
    case PatternKind::PairRun:
        result = runs(2, false, m_byMinMax[kPairRunMin], PatternKind::PairRun, PatternKind::FlushPairRun);
        break;
    case PatternKind::TripleRun:
        result = runs(3, true, m_byMinMax[kTripleRunMin], PatternKind::TripleRun, PatternKind::TripleRun);
        break;
    default:
        if (size > 0)
            result = exactGroups(size);
        break;
    }
    if (result == kNext)
        result = bombs();
    if (result == kNext && size > 0 && out.empty()) {
        // Cards broken out of larger groups, offered only to a caller whose
        // array holds no proposal yet. Every card of a face brings the same
        // group (for singles, the same kind and key), so only the first of
        // each face can be the first to beat.
        for (int k = 0; k < hand.faces && result == kNext; ++k) {
            const int f = hand.order[static_cast<std::size_t>(k)];
            if (hand.held[static_cast<std::size_t>(f)] < size)
                continue;
            CardId set[kMaxCardPlaces];
            int length = 0;
            hand.AppendFirst(f, size, set, length);
            result = consider(set, length, false, PatternKind::None, PatternKind::None);
        }
    }
    if (result == kGiveUp) {
        // Nothing was added before giving up: a record is made only on a beat.
        return false;
    }
    return true;
}
