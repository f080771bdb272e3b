// Runs along the sequence rows, flushes, duplicate interpretations and the
// variant tables of wild-card analysis.

#include "cards/CardLogic.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// Faces of a card list: a fixed buffer for the engine's own lists, the heap
// only for longer lists a caller passes.
class FaceBuffer {
public:
    // Up to kMaxCardPlaces entries use the inline array m_data points at by default; longer counts
    // switch it to the vector.
    explicit FaceBuffer(int count)
    {
        if (count > kMaxCardPlaces) {
            m_heap.resize(static_cast<std::size_t>(count));
            m_data = m_heap.data();
        }
    }
    int* data() { return m_data; }
    int& operator[](int i) { return m_data[i]; }

private:
    std::array<int, kMaxCardPlaces> m_local {};
    std::vector<int> m_heap;
    int* m_data = m_local.data();
};

} // namespace

// A run needs every wanted face in the row, at least two cards, and the occupied places forming
// one unbroken block. Duplicate faces pass: 5 5 6 on row 1 counts three cards in places 4 and 5.
bool CCardLogic::IsConsecutiveInRow(const std::uint8_t* row, int rowLength, const int* faces, int count)
{
    if (!row || !faces || count <= 0)
        return false;
    rowLength = std::clamp(rowLength, 0, kSeqRowLength);
    // Each place holding a wanted face counts once per card of that face.
    std::array<std::uint8_t, 256> held {};
    // wanted counts every non-empty face, also ones outside 0 to 255 that held cannot record;
    // those make found fall short.
    int wanted = 0;
    for (int i = 0; i < count; ++i) {
        if (faces[i] == -1)
            continue;
        ++wanted;
        if (faces[i] >= 0 && faces[i] <= 255 && held[static_cast<std::size_t>(faces[i])] < 255)
            ++held[static_cast<std::size_t>(faces[i])];
    }
    int found = 0;
    std::uint32_t occupied = 0;
    for (int p = 0; p < rowLength; ++p) {
        if (held[row[p]] == 0)
            continue;
        found += held[row[p]];
        occupied |= 1u << p;
    }
    if (found != wanted || found < 2)
        return false;
    // Sorted places step by 0 or 1 exactly when the occupied places form one
    // block.
    const std::uint32_t block = occupied >> std::countr_zero(occupied);
    return (block & (block + 1)) == 0;
}

bool CCardLogic::IsSequence(const CardId* cards, int count)
{
    if (!cards || count <= 0)
        return false;
    // Faces come from FaceOf, not a passed table; -1 stays -1 so IsConsecutiveInRow skips it.
    FaceBuffer faces(count);
    for (int i = 0; i < count; ++i)
        faces[i] = cards[i] == -1 ? -1 : FaceOf(cards[i]);
    for (const auto& row : m_bySeqRows) {
        if (IsConsecutiveInRow(row.data(), kSeqRowLength, faces.data(), count))
            return true;
    }
    return false;
}

// Keeps only cards whose face is held exactly n times and asks IsSequence about them. Example:
// 3334445 with n = 3 keeps 333444, a run; with n = 4 nothing is kept and the answer is false.
bool CCardLogic::IsSequenceOfCount(int n, const CardId* cards, int count, CardTable table)
{
    if (!cards || count <= 0)
        return false;
    FaceCountList counts;
    CountFaces(counts, count, cards, table);
    std::vector<CardId> heap;
    std::array<CardId, kMaxCardPlaces> local;
    CardId* chosen = local.data();
    if (count > kMaxCardPlaces) {
        heap.resize(static_cast<std::size_t>(count));
        chosen = heap.data();
    }
    int k = 0;
    for (int i = 0; i < count; ++i) {
        if (cards[i] == -1)
            continue;
        if (LookupFaceCount(counts, static_cast<std::int16_t>(FaceOfIn(table, cards[i]))) == n)
            chosen[k++] = cards[i];
    }
    return IsSequence(chosen, k);
}

// Only the first three rows are tried, in order; the first that holds the faces as a run answers,
// else -1.
int CCardLogic::RunRowOf(const CardId* cards, int count)
{
    if (!cards || count <= 0)
        return -1;
    FaceBuffer faces(count);
    for (int i = 0; i < count; ++i)
        faces[i] = cards[i] == -1 ? -1 : FaceOf(cards[i]);
    for (int r = 0; r < 3; ++r) {
        if (IsConsecutiveInRow(
                m_bySeqRows[static_cast<std::size_t>(r)].data(), kSeqRowLength, faces.data(), count))
            return r;
    }
    return -1;
}

// 255 for an empty card, a list with no run row, or a face absent from that row.
std::uint8_t CCardLogic::GetSequencePos(CardId card, const CardId* cards, int count)
{
    if (card == -1)
        return 255;
    const int row = RunRowOf(cards, count);
    if (row < 0)
        return 255;
    const int face = FaceOf(card);
    const auto& seq = m_bySeqRows[static_cast<std::size_t>(row)];
    for (int p = 0; p < kSeqRowLength; ++p) {
        if (seq[static_cast<std::size_t>(p)] == face)
            return static_cast<std::uint8_t>(p);
    }
    return 255;
}

// Every face held exactly n times must pass IsFlush; with no face held n times the answer is true.
bool CCardLogic::GroupsOfCountAreFlush(int n, const CardId* cards, int count, CardTable table)
{
    if (count < 1 || !cards)
        return false;
    FaceCountList counts;
    CountFaces(counts, count, cards, table);
    for (std::uint32_t pair : counts) {
        if (PairCount(pair) != n)
            continue;
        std::vector<CardId> group;
        for (int i = 0; i < count; ++i) {
            if (cards[i] != -1 && FaceOfIn(table, cards[i]) == PairKey(pair))
                group.push_back(cards[i]);
        }
        if (!IsFlush(group.data(), static_cast<int>(group.size())))
            return false;
    }
    return true;
}

// Cards whose suit is negative are skipped; at least two suited cards are needed, all sharing one
// suit.
bool CCardLogic::IsFlush(const CardId* cards, int count)
{
    if (!cards)
        return false;
    int seen = 0;
    int lowest = 99;
    int highest = -1;
    for (int i = 0; i < count; ++i) {
        const int suit = SuitOfCard(cards[i]);
        if (suit < 0)
            continue;
        ++seen;
        lowest = std::min(lowest, suit);
        highest = std::max(highest, suit);
    }
    return seen >= 2 && lowest == highest;
}

// Cards with no suit or an order byte of 255 are skipped; at least two remaining cards must share
// one order.
bool CCardLogic::IsSameOrder(const CardId* cards, int count)
{
    if (!cards)
        return false;
    int seen = 0;
    int first = -1;
    for (int i = 0; i < count; ++i) {
        if (SuitOfCard(cards[i]) < 0)
            continue;
        const std::uint8_t order = GetOrderByte(cards[i]);
        if (order == 255)
            continue;
        if (seen == 0)
            first = order;
        else if (order != first)
            return false;
        ++seen;
    }
    return seen >= 2;
}

namespace {

// The number, the sum and a sum of mixed card ids: records that differ in
// any of them hold different cards, which rules most pairs out before any
// sort.
struct CardPrint {
    int n = 0;
    int sum = 0;
    std::uint32_t mix = 0;
    bool operator==(const CardPrint&) const = default;
};

// Eight places at a time (the compilers' vector types). A print only sorts
// records out, so its sums are kept modulo 2^16, which leaves them the same
// whatever places the cards sit in.
using PlaceLanes = std::uint16_t __attribute__((vector_size(16)));

CardPrint PrintOf(const PatternResult& r)
{
    static_assert(sizeof(CardPlaces) % sizeof(PlaceLanes) == 0);
    PlaceLanes held = {};
    PlaceLanes sum = {};
    PlaceLanes mix = {};
    // Eight 16-bit places per pass; an empty place, -1, reads as 0xFFFF and the mask zeroes its
    // lane in all three sums.
    for (std::size_t w = 0; w < sizeof(CardPlaces) / sizeof(PlaceLanes); ++w) {
        PlaceLanes lanes;
        std::memcpy(&lanes, r.cards.data() + w * 8, sizeof lanes);
        const auto used = reinterpret_cast<PlaceLanes>(lanes != 0xFFFF); // all ones where a card is
        held += used & 1;
        sum += lanes & used;
        // Adding one first keeps id 0 from mixing to zero and vanishing from mix.
        const PlaceLanes mixed = (lanes + 1) * 0x9E37;
        mix += (mixed ^ (mixed >> 7)) & used;
    }
    CardPrint p;
    std::uint16_t total = 0;
    std::uint16_t mixes = 0;
    // Adding the lanes together keeps every sum independent of the place a card sat in.
    for (int k = 0; k < 8; ++k) {
        p.n += held[k];
        total = static_cast<std::uint16_t>(total + sum[k]);
        mixes = static_cast<std::uint16_t>(mixes + mix[k]);
    }
    p.sum = total;
    p.mix = mixes * 0x9E3779B1u;
    return p;
}

// Holds a and b the same cards, in any order?
bool SameCards(const PatternResult& a, const PatternResult& b)
{
    // Copies made by the searchers hold them in the same places.
    if (a.cards == b.cards)
        return true;
    // Only the first n places of out are written and compared.
    auto compact = [](const CardPlaces& places, CardPlaces& out) {
        int n = 0;
        for (CardId c : places) {
            if (c != -1)
                out[static_cast<std::size_t>(n++)] = c;
        }
        std::sort(out.begin(), out.begin() + n);
        return n;
    };
    CardPlaces x;
    CardPlaces y;
    const int n = compact(a.cards, x);
    if (n != compact(b.cards, y))
        return false;
    return std::equal(x.begin(), x.begin() + n, y.begin());
}

} // namespace

// With byCards, a later record of the same kind holding the same cards as an earlier one is
// removed, survivors keep their order, and None records are skipped. Without it, records are only
// marked None: each kind keeps the greatest key, the earliest among equals.
void CCardLogic::RemoveDuplicatePatterns(PatternResults& results, bool byCards)
{
    if (byCards) {
        // The first record of each kind and set of cards stays. Records are
        // found again through a small hash table of the ones kept; later
        // copies are marked and dropped in one pass at the end (erasing each
        // from the middle moved every record after it).
        const std::size_t size = results.size();
        // Up to 64 records use stack arrays and 128 slots; more use the heap with slots a power of
        // two at least twice the count, so the table is at most half full and every probe meets an
        // empty slot.
        constexpr std::size_t kLocal = 64;
        std::array<CardPrint, kLocal> localPrints;
        std::array<unsigned char, kLocal> localDropped {};
        std::array<std::uint16_t, 2 * kLocal> localTable {};
        std::vector<CardPrint> heapPrints;
        std::vector<unsigned char> heapDropped;
        std::vector<std::uint32_t> heapTable;
        CardPrint* prints = localPrints.data();
        unsigned char* dropped = localDropped.data();
        std::size_t slots = 2 * kLocal;
        if (size > kLocal) {
            heapPrints.resize(size);
            heapDropped.assign(size, 0);
            slots = std::bit_ceil(2 * size);
            heapTable.assign(slots, 0);
            prints = heapPrints.data();
            dropped = heapDropped.data();
        }
        // Slots hold record index + 1, so 0 marks an empty slot.
        auto slot = [&](std::size_t at) -> std::uint32_t {
            return heapTable.empty() ? localTable[at] : heapTable[at];
        };
        auto fill = [&](std::size_t at, std::size_t index) {
            if (heapTable.empty())
                localTable[at] = static_cast<std::uint16_t>(index + 1);
            else
                heapTable[at] = static_cast<std::uint32_t>(index + 1);
        };
        bool any = false;
        for (std::size_t i = 0; i < size; ++i) {
            if (results[i].kind == PatternKind::None)
                continue;
            prints[i] = PrintOf(results[i]);
            const std::uint32_t hash = prints[i].mix ^ (static_cast<std::uint32_t>(static_cast<std::uint16_t>(results[i].kind)) * 0x85EBCA6Bu);
            std::size_t at = static_cast<std::size_t>(hash ^ (hash >> 16)) & (slots - 1);
            // Linear probing: a record matching in kind, print and cards marks i dropped and i is
            // not inserted.
            for (;; at = (at + 1) & (slots - 1)) {
                const std::uint32_t held = slot(at);
                if (held == 0) {
                    fill(at, i);
                    break;
                }
                const std::size_t j = held - 1;
                if (results[j].kind == results[i].kind && prints[j] == prints[i] && SameCards(results[j], results[i])) {
                    dropped[i] = 1;
                    any = true;
                    break;
                }
            }
        }
        if (!any)
            return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (dropped[i])
                continue;
            if (kept != i)
                results[kept] = std::move(results[i]);
            ++kept;
        }
        results.erase(results.begin() + static_cast<std::ptrdiff_t>(kept), results.end());
        return;
    }
    // Trace, one kind with keys "1", "3", "2": i = 0 loses to "3" and is marked None; i = 1 then
    // marks "2" None, so "3" alone keeps the kind.
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].kind == PatternKind::None)
            continue;
        for (std::size_t j = i + 1; j < results.size(); ++j) {
            if (results[j].kind != results[i].kind)
                continue;
            if (results[i].key < results[j].key) {
                results[i].kind = PatternKind::None;
                break;
            }
            results[j].kind = PatternKind::None;
        }
    }
}

// Adds at most one table: only for a set with a joker and no face 1 or 14, a copy of m_pCardTable
// whose first face-14 entry reads as face 1, score 1.
void CCardLogic::BuildVariantTables(const CardId* cards, int count, std::vector<CardTableCopy>& tables)
{
    if (!cards)
        return;
    bool hasAce = false;
    bool hasJoker = false;
    for (int i = 0; i < count; ++i) {
        if (cards[i] == -1)
            continue;
        const int face = FaceOf(cards[i]);
        hasAce = hasAce || face == 14 || face == 1;
        hasJoker = hasJoker || face == 15 || face == 16;
    }
    if (hasAce || !hasJoker)
        return;
    CardTableCopy variant;
    variant.fill(CardEntry {});
    std::copy_n(
        m_pCardTable.begin(), std::min<std::size_t>(m_pCardTable.size(), kMaxTableEntries), variant.begin());
    for (auto& e : variant) {
        if (e.id >= 0 && e.face == 14) {
            e.face = 1;
            e.score = 1;
            break;
        }
    }
    tables.push_back(variant);
}
