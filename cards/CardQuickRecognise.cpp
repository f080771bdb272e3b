// Recognition by counting. The general recogniser sorts copies of a set and
// asks the card table about every card again at each step; when every card of
// a face has the same score and order byte, the faces of a set carry all
// it needs, so this one looks each card up once, counts faces, and reads every
// test off the counts. A set it cannot reduce so is declined, and the general
// recogniser answers it.

#include "cards/CardKindRules.h"
#include "cards/CardQuick.h"

#include <algorithm>
#include <bit>
#include <typeinfo>

namespace {

constexpr int kQuickFaces = 32;
// What the kind rules answer for a set the counting recogniser declines: no
// kind has this number.
constexpr int kDeclined = -(1 << 20);

// A set reduced to its faces. Faces are numbered below 32, so a set of faces is
// a bit mask.
struct FaceTally {
    std::array<std::uint8_t, kQuickFaces> held {};
    // Read for present faces only, so left unset.
    std::array<std::int16_t, kQuickFaces> score;
    std::array<std::uint8_t, kQuickFaces> order;
    std::array<std::uint8_t, kQuickFaces> suits {}; // bit per suit
    std::uint32_t present = 0;
    std::uint32_t allSuits = 0;
    int valid = 0;
    int redTens = 0;
    // Faces in the order the count-then-score sort leaves their cards.
    std::array<std::uint8_t, kQuickFaces> byCount;
    int faces = 0;
    // How many faces are held exactly n times; no test asks for more than 19,
    // so larger counts share the last place.
    std::array<std::uint8_t, 24> sizeCount {};

    // The faces held exactly n times.
    std::uint32_t OfSize(int n) const
    {
        std::uint32_t mask = 0;
        for (std::uint32_t m = present; m; m &= m - 1) {
            const int face = std::countr_zero(m);
            mask |= held[static_cast<std::size_t>(face)] == n ? 1u << face : 0;
        }
        return mask;
    }

    int CardsOf(std::uint32_t mask) const
    {
        int n = 0;
        for (std::uint32_t m = mask; m; m &= m - 1)
            n += held[static_cast<std::size_t>(std::countr_zero(m))];
        return n;
    }
};

} // namespace

void CCardLogic::DecideQuickPaths()
{
    // Decided on first use: the dynamic type is not known in the constructor.
    m_nQuickPaths = typeid(*this) == typeid(CCardLogic) ? kQuickYes : kQuickNo;
}

const CCardLogic::RowIndex& CCardLogic::SequenceRowIndex()
{
    // The rows are open to the game's rules at any time: the index follows
    // them.
    if (m_rowIndex.built && m_rowIndex.rows == m_bySeqRows)
        return m_rowIndex;
    RowIndex index;
    index.rows = m_bySeqRows;
    for (std::size_t r = 0; r < 3; ++r) {
        for (int p = 0; p < kSeqRowLength; ++p) {
            const int face = index.rows[r][static_cast<std::size_t>(p)];
            if (face >= kQuickFaces)
                continue;
            const std::uint32_t bit = 1u << face;
            const auto f = static_cast<std::size_t>(face);
            index.places[r][f] |= 1u << p;
            ++index.times[r][f];
            if (index.faces[r] & bit) {
                index.doubled[r] |= bit;
                continue;
            }
            index.faces[r] |= bit;
            index.place[r][f] = static_cast<std::uint8_t>(p);
        }
    }
    index.built = true;
    m_rowIndex = index;
    return m_rowIndex;
}

std::array<std::uint64_t, 2> CCardLogic::ListedKindBits()
{
    // The list is open to the game's rules at any time; the bits are kept
    // with a copy of the kinds they were made from, which is cheaper to
    // compare than the bits are to make.
    ListedCache& cache = m_listedCache;
    const PatternDef* defs = m_vecPatterns.data();
    const std::size_t size = m_vecPatterns.size();
    if (cache.size == size && size <= cache.kinds.size()) {
        const PatternKind* kinds = cache.kinds.data();
        std::size_t i = 0;
        while (i < size && kinds[i] == defs[i].id)
            ++i;
        if (i == size)
            return cache.bits;
    }
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    for (const auto& def : m_vecPatterns) {
        const auto number = static_cast<std::uint16_t>(def.id);
        const std::uint64_t bit = std::uint64_t { 1 } << (number % 64);
        low |= number < 64 ? bit : 0;
        high |= number >= 64 && number < 128 ? bit : 0;
    }
    if (size <= cache.kinds.size()) {
        cache.size = size;
        for (std::size_t i = 0; i < size; ++i)
            cache.kinds[i] = m_vecPatterns[i].id;
        cache.bits = { low, high };
    } else {
        cache.size = static_cast<std::size_t>(-1);
    }
    return { low, high };
}

CCardLogic::QuickAnswer CCardLogic::QuickClassify(
    const CardId* cards, int count, QuickPattern& result, const std::array<std::uint64_t, 2>* listedKinds)
{
    result.kind = PatternKind::None;
    result.sortedCards = false;
    result.key.clear();
    FaceTally t;
    for (int i = 0; i < count; ++i) {
        const CardId card = cards[i];
        if (card == -1)
            continue;
        // Hidden placeholders count as a face of their own in the general
        // recogniser.
        if (card < 0)
            return QuickAnswer::Declined;
        const CardEntry* e = Lookup({}, card);
        if (!e)
            return QuickAnswer::None;
        const int face = e->face;
        if (face >= kQuickFaces)
            return QuickAnswer::Declined;
        const auto f = static_cast<std::size_t>(face);
        const std::uint32_t bit = 1u << face;
        if (!(t.present & bit)) {
            t.present |= bit;
            t.score[f] = e->score;
            t.order[f] = e->order;
        } else if (t.score[f] != e->score || t.order[f] != e->order) {
            return QuickAnswer::Declined;
        }
        const int suit = SuitOfCard(card);
        ++t.held[f];
        t.suits[f] = static_cast<std::uint8_t>(t.suits[f] | (1u << suit));
        t.allSuits |= 1u << suit;
        t.redTens += face == 10 && (suit == 0 || suit == 2) ? 1 : 0;
        ++t.valid;
    }
    if (t.valid == 0)
        return QuickAnswer::None;

    // Faces by count, then score, both descending. Two faces that tie on both
    // would have their cards interleaved by the sort: declined.
    for (std::uint32_t m = t.present; m; m &= m - 1) {
        const auto face = static_cast<std::uint8_t>(std::countr_zero(m));
        int j = t.faces++;
        for (; j > 0; --j) {
            const std::uint8_t other = t.byCount[static_cast<std::size_t>(j - 1)];
            if (t.held[other] != t.held[face]) {
                if (t.held[other] > t.held[face])
                    break;
            } else if (t.score[other] == t.score[face]) {
                return QuickAnswer::Declined;
            } else if (t.score[other] > t.score[face]) {
                break;
            }
            t.byCount[static_cast<std::size_t>(j)] = other;
        }
        t.byCount[static_cast<std::size_t>(j)] = face;
        ++t.sizeCount[std::min<std::size_t>(t.held[face], 20)];
    }
    const int valid = t.valid;
    const int f = t.faces;
    const int s1 = t.sizeCount[1], s2 = t.sizeCount[2], s3 = t.sizeCount[3];
    bool big = false;
    for (std::uint32_t m = t.present; m; m &= m - 1) {
        const int held = t.held[static_cast<std::size_t>(std::countr_zero(m))];
        big = big || (held >= 4 && held <= 19);
    }

    const RowIndex* rowIndex = nullptr;
    // The first row holding the faces of mask as one unbroken run, or -1. A
    // face the row holds twice counts its cards twice, as the general test
    // does.
    auto runRow = [&](std::uint32_t mask) {
        const int wanted = t.CardsOf(mask);
        if (wanted < 2)
            return -1;
        if (!rowIndex)
            rowIndex = &SequenceRowIndex();
        const RowIndex& rows = *rowIndex;
        for (int r = 0; r < 3; ++r) {
            const auto ru = static_cast<std::size_t>(r);
            const std::uint32_t inRow = mask & rows.faces[ru];
            if (inRow != mask && (inRow & rows.doubled[ru]) == 0)
                continue;
            int found = 0;
            std::uint32_t occupied = 0;
            for (std::uint32_t m = inRow; m; m &= m - 1) {
                const auto face = static_cast<std::size_t>(std::countr_zero(m));
                found += t.held[face] * rows.times[ru][face];
                occupied |= rows.places[ru][face];
            }
            if (found != wanted)
                continue;
            const std::uint32_t block = occupied >> std::countr_zero(occupied);
            if ((block & (block + 1)) == 0)
                return r;
        }
        return -1;
    };

    // Keys of the cards of the faces in keep. Red tens among other cards are
    // read as the clubs ten: that changes the key only when the table scores
    // them apart, which is left to the general recogniser.
    auto buildKey = [&](std::uint32_t keep, bool sequence) {
        const int kept = t.CardsOf(keep);
        if (kept > 1 && (keep & (1u << 10)) && t.redTens > 0 && t.redTens != kept) {
            const CardEntry* clubs = Lookup({}, FindCard(10, 1, 1));
            if (!clubs || clubs->face != 10 || clubs->score != t.score[10])
                return false;
        }
        auto& key = result.key;
        key.clear();
        if (!sequence) {
            for (int k = 0; k < f; ++k) {
                const auto face = t.byCount[static_cast<std::size_t>(k)];
                if (!(keep & (1u << face)))
                    continue;
                // Every card of a face writes the same field.
                cardkey::Field field;
                cardkey::AppendPadded(field, t.score[face], 4);
                for (int c = 0; c < t.held[face]; ++c)
                    key.append(field.data(), field.size());
            }
            return true;
        }
        const int row = runRow(keep);
        if (!rowIndex)
            rowIndex = &SequenceRowIndex();
        const RowIndex& rows = *rowIndex;
        // The sort of the general recogniser leaves the cards as before: by
        // count, then score.
        for (int k = 0; k < f; ++k) {
            const auto face = t.byCount[static_cast<std::size_t>(k)];
            if (!(keep & (1u << face)))
                continue;
            const auto r = static_cast<std::size_t>(row);
            const int place = row >= 0 && (rows.faces[r] & (1u << face)) ? rows.place[r][face] : 255;
            cardkey::Field field;
            cardkey::AppendPadded(field, place, 2);
            field.append("00", 2);
            for (int c = 0; c < t.held[face]; ++c)
                key.append(field.data(), field.size());
        }
        return true;
    };
    // Two, six and eight cards may be a special pattern, which stores its
    // cards sorted.
    auto special = [&](PatternKind kind, std::uint32_t keep) {
        if (!buildKey(keep, false))
            return QuickAnswer::Declined;
        result.kind = kind;
        result.sortedCards = true;
        return QuickAnswer::Found;
    };
    if ((f == 2 || f == 3) && big && (valid == 6 || valid == 8)
        && !((valid == 6 && s1 != 2) || (valid == 8 && s2 != 2)))
        return special(PatternKind::FourWithTwo, t.present & ~t.OfSize(1) & ~t.OfSize(2));
    if (valid == 2 && t.held[15] + t.held[16] == 2)
        return special(PatternKind::Rocket, t.present);

    const std::array<std::uint64_t, 2> listedBits = listedKinds ? *listedKinds : ListedKindBits();
    // The set as the kind rules read it: its counts.
    struct CountedSet {
        const FaceTally& t;
        decltype(runRow)& rowOf;
        decltype(buildKey)& keyOf;
        QuickPattern& result;
        CCardLogic& logic;
        const std::array<std::uint64_t, 2>& listed;
        int f, s1, s2, s3, valid;
        bool big;

        bool Listed(PatternKind kind) const
        {
            const auto number = static_cast<std::uint16_t>(kind);
            return number != 0 && number < 128 && ((listed[number / 64] >> (number % 64)) & 1) != 0;
        }
        bool ListedAny(PatternKind first, PatternKind last) const
        {
            // Kinds within 1 to 127: a range of bits in the two words.
            const int low = std::max(static_cast<int>(first), 1);
            const int high = std::min(static_cast<int>(last), 127);
            for (int word = 0; word < 2; ++word) {
                const int from = std::max(low, 64 * word);
                const int to = std::min(high, 64 * word + 63);
                if (from > to)
                    continue;
                const int width = to - from + 1;
                const std::uint64_t mask = width == 64 ? ~std::uint64_t { 0 } : ((std::uint64_t { 1 } << width) - 1);
                if ((listed[static_cast<std::size_t>(word)] >> (from - 64 * word)) & mask)
                    return true;
            }
            return false;
        }
        int SizeCount(int n) const { return t.sizeCount[static_cast<std::size_t>(std::min(n, 20))]; }
        bool Runs(int n) { return rowOf(t.OfSize(n)) >= 0; }
        bool Flush() const { return valid >= 2 && std::popcount(t.allSuits) == 1; }
        bool TriplesFlush() const
        {
            for (std::uint32_t m = t.OfSize(3); m; m &= m - 1) {
                if (std::popcount(t.suits[static_cast<std::size_t>(std::countr_zero(m))]) != 1)
                    return false;
            }
            return true;
        }
        bool SameOrder() const
        {
            // Cards whose order byte is unset take no part.
            int seen = 0;
            int first = -1;
            for (std::uint32_t m = t.present; m; m &= m - 1) {
                const auto face = static_cast<std::size_t>(std::countr_zero(m));
                if (t.order[face] == 255)
                    continue;
                if (seen == 0)
                    first = t.order[face];
                else if (t.order[face] != first)
                    return false;
                seen += t.held[face];
            }
            return seen >= 2;
        }
        int TripleFace() const { return std::countr_zero(t.OfSize(3)); }
        int PairFace() const { return std::countr_zero(t.OfSize(2)); }
        int LowestScoreOfSize(int n) const
        {
            int lowest = 1 << 20;
            for (std::uint32_t m = t.OfSize(n); m; m &= m - 1)
                lowest = std::min(lowest, logic.ScoreOfFace(std::countr_zero(m)));
            return lowest;
        }
        int HighestScoreOfSize(int n) const
        {
            int highest = -(1 << 20);
            for (std::uint32_t m = t.OfSize(n); m; m &= m - 1)
                highest = std::max(highest, logic.ScoreOfFace(std::countr_zero(m)));
            return highest;
        }
        int Finish(PatternKind kind, int drops, bool sequence)
        {
            std::uint32_t keep = t.present;
            if (drops & kDropSingles)
                keep &= ~t.OfSize(1);
            if (drops & kDropPairs)
                keep &= ~t.OfSize(2);
            if (!keyOf(keep, sequence))
                return kDeclined;
            result.kind = kind;
            return static_cast<int>(kind);
        }
    };
    CountedSet set { t, runRow, buildKey, result, *this, listedBits, f, s1, s2, s3, valid, big };
    const int kind = ApplyKindRules(set);
    if (kind == kDeclined)
        return QuickAnswer::Declined;
    return kind == 0 ? QuickAnswer::None : QuickAnswer::Found;
}

void CCardLogic::QuickRecord(
    const CardPlaces& places, int count, const QuickPattern& pattern, PatternResults& out)
{
    // Made in place: building a record aside and moving it in costs a second
    // copy of its places.
    PatternResult& result = out.emplace_back(pattern.kind, places, places);
    result.key.assign(pattern.key.data(), pattern.key.size());
    if (!pattern.sortedCards)
        return;
    // Special patterns keep their cards as the count sort leaves them: by
    // count, then score, both descending; the cards of a face in their order.
    std::array<std::uint8_t, kQuickFaces> held {};
    // Read for present faces only, so left unset.
    std::array<std::int16_t, kQuickFaces> score;
    std::uint32_t present = 0;
    for (int i = 0; i < count; ++i) {
        if (places[static_cast<std::size_t>(i)] < 0)
            continue;
        const CardEntry* e = Lookup({}, places[static_cast<std::size_t>(i)]);
        ++held[e->face];
        score[e->face] = e->score;
        present |= 1u << e->face;
    }
    CardPlaces& sorted = result.cards;
    sorted = EmptyPlaces();
    int length = 0;
    while (present) {
        int best = std::countr_zero(present);
        for (std::uint32_t m = present; m; m &= m - 1) {
            const int face = std::countr_zero(m);
            if (held[static_cast<std::size_t>(face)] > held[static_cast<std::size_t>(best)]
                || (held[static_cast<std::size_t>(face)] == held[static_cast<std::size_t>(best)]
                    && score[static_cast<std::size_t>(face)] > score[static_cast<std::size_t>(best)]))
                best = face;
        }
        present &= ~(1u << best);
        for (int i = 0; i < count; ++i) {
            const CardId card = places[static_cast<std::size_t>(i)];
            if (card >= 0 && Lookup({}, card)->face == best)
                sorted[static_cast<std::size_t>(length++)] = card;
        }
    }
}

CCardLogic::QuickAnswer CCardLogic::QuickAppend(
    const CardPlaces& places, int count, PatternResults& out, const std::array<std::uint64_t, 2>* listed)
{
    QuickPattern pattern;
    const QuickAnswer answer = QuickClassify(places.data(), count, pattern, listed);
    if (answer == QuickAnswer::Found)
        QuickRecord(places, count, pattern, out);
    return answer;
}
