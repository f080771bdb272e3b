// The hint by counting. The general search gathers every candidate of the
// searchers into an array and proposes the first that beats the last play;
// for the kinds whose candidates are not sorted before that choice, this walks
// the same candidates in the same order, recognises each by counting, and
// stops at the first that beats, making a record of that one only.

#include "cards/CardQuick.h"

#include <algorithm>

namespace {

// A sorted hand by face: where each card of a face sits, in hand order.
struct QuickHand {
    int count = 0;
    // Read below count (places: below held) only, so left unset.
    std::array<CardId, kMaxCardPlaces> cards;
    std::array<std::int8_t, kMaxCardPlaces> face;
    std::array<std::uint8_t, 32> held {};
    std::array<std::array<std::uint8_t, kMaxCardPlaces>, 32> places;

    // Appends the first k cards of face to set at length.
    void AppendFirst(int f, int k, CardId* set, int& length) const
    {
        const auto fu = static_cast<std::size_t>(f);
        for (int j = 0; j < k && j < held[fu] && length < kMaxCardPlaces; ++j)
            set[length++] = cards[places[fu][static_cast<std::size_t>(j)]];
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
        break;
    default:
        return false;
    }

    // The hand sorted by score, lowest first, ties in hand order, as the
    // general search sorts it: each card's number (score, then place) is
    // unique, and its rank among the numbers is its place.
    QuickHand hand;
    std::array<std::uint32_t, kMaxCardPlaces> keys;
    std::array<CardId, kMaxCardPlaces> cards;
    std::array<std::int8_t, kMaxCardPlaces> faces;
    int valid = 0;
    for (int i = 0; i < count; ++i) {
        const CardId card = unsorted[i];
        if (card < 0)
            continue;
        const CardEntry* e = Lookup({}, card);
        const int face = e && e->face != 255 ? e->face : -1;
        if (face >= 32)
            return false;
        const int score = e ? e->score : -1;
        const auto v = static_cast<std::size_t>(valid);
        keys[v] = static_cast<std::uint32_t>(score + 32768) << 7 | static_cast<std::uint32_t>(valid);
        cards[v] = card;
        faces[v] = static_cast<std::int8_t>(face);
        ++valid;
    }
    hand.count = valid;
    for (int i = 0; i < valid; ++i) {
        const std::uint32_t key = keys[static_cast<std::size_t>(i)];
        int place = 0;
        for (int j = 0; j < valid; ++j)
            place += keys[static_cast<std::size_t>(j)] < key ? 1 : 0;
        hand.cards[static_cast<std::size_t>(place)] = cards[static_cast<std::size_t>(i)];
        hand.face[static_cast<std::size_t>(place)] = faces[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < valid; ++i) {
        const int face = hand.face[static_cast<std::size_t>(i)];
        if (face >= 0) {
            const auto f = static_cast<std::size_t>(face);
            hand.places[f][hand.held[f]++] = static_cast<std::uint8_t>(i);
        }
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
        out.emplace_back();
        QuickRecord(set, n, pattern, out.back());
        return kBeats;
    };
    // The groups of faces held exactly n times, in hand order.
    auto exactGroups = [&](int n) {
        std::uint32_t seen = 0;
        for (int i = 0; i < hand.count; ++i) {
            const int f = hand.face[static_cast<std::size_t>(i)];
            if (f < 0 || (seen & (1u << f)))
                continue;
            seen |= 1u << f;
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
    auto bombs = [&] {
        if (const int r = exactGroups(4); r != kNext)
            return r;
        CardId jokers[2];
        int found = 0;
        for (int i = 0; i < hand.count; ++i) {
            const int f = hand.face[static_cast<std::size_t>(i)];
            if (f == 15 || f == 16) {
                if (found < 2)
                    jokers[found] = hand.cards[static_cast<std::size_t>(i)];
                ++found;
            }
        }
        return found == 2 ? consider(jokers, 2, false, PatternKind::None, PatternKind::None)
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
            std::uint32_t started = 0;
            for (int i = 0; i < hand.count; ++i) {
                const int f = hand.face[static_cast<std::size_t>(i)];
                if (f < 0 || (started & (1u << f)))
                    continue;
                const int held = hand.held[static_cast<std::size_t>(f)];
                if (exactStart ? held != width : held < width)
                    continue;
                started |= 1u << f;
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

    int result = kNext;
    switch (last.kind) {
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
        // array holds no proposal yet.
        if (size == 1) {
            for (int i = 0; i < hand.count && result == kNext; ++i) {
                if (hand.face[static_cast<std::size_t>(i)] >= 0)
                    result = consider(&hand.cards[static_cast<std::size_t>(i)], 1, false, PatternKind::None,
                        PatternKind::None);
            }
        } else {
            for (int i = 0; i < hand.count && result == kNext; ++i) {
                const int f = hand.face[static_cast<std::size_t>(i)];
                if (f < 0 || hand.held[static_cast<std::size_t>(f)] < size)
                    continue;
                CardId set[kMaxCardPlaces];
                int length = 0;
                hand.AppendFirst(f, size, set, length);
                result = consider(set, length, false, PatternKind::None, PatternKind::None);
            }
        }
    }
    if (result == kGiveUp) {
        // Nothing was added before giving up: a record is made only on a beat.
        return false;
    }
    return true;
}
