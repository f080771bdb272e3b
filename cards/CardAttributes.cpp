// Card sorting, attributes, counting, replacing and names.

#include "cards/CardLogic.h"

#include <algorithm>

namespace {

// Equal records keep their order at every length.
template <typename Less> void StableSortGroups(CardGroup* groups, int count, Less less)
{
    // Up to 32 records use insertion sort; a record moves only past strictly greater ones, so
    // equal records keep their order. Longer lists use std::stable_sort.
    if (count <= 32) {
        for (int i = 1; i < count; ++i) {
            const CardGroup moving = groups[i];
            int j = i;
            for (; j > 0 && less(moving, groups[j - 1]); --j)
                groups[j] = groups[j - 1];
            groups[j] = moving;
        }
        return;
    }
    std::stable_sort(groups, groups + count, less);
}

} // namespace

// A null array or fewer than two records is left alone, and an unknown mode leaves the order as it
// is.
void CCardLogic::SortGroups(CardGroup* groups, int count, int mode)
{
    if (!groups || count < 2)
        return;
    // Each mode gets its own sort so the predicate is compared inline.
    switch (mode) {
    case 0:
        StableSortGroups(groups, count,
            [](const CardGroup& a, const CardGroup& b) { return CompareGroupsByScoreDesc(a, b); });
        break;
    case 1:
        StableSortGroups(groups, count,
            [](const CardGroup& a, const CardGroup& b) { return CompareGroupsByScoreAsc(a, b); });
        break;
    case 2:
        StableSortGroups(groups, count,
            [](const CardGroup& a, const CardGroup& b) { return CompareGroupsByCountDesc(a, b); });
        break;
    case 3:
        StableSortGroups(groups, count,
            [](const CardGroup& a, const CardGroup& b) { return CompareGroupsByCountRankDesc(a, b); });
        break;
    case 4:
        StableSortGroups(groups, count,
            [](const CardGroup& a, const CardGroup& b) { return CompareGroupsByOrderDesc(a, b); });
        break;
    case 5:
        StableSortGroups(groups, count,
            [](const CardGroup& a, const CardGroup& b) { return CompareGroupsByOrderAsc(a, b); });
        break;
    default:
        break;
    }
}

// Negative ids are dropped. Each card becomes a record with its table face, score and order, and
// the sorted ids are written back to the front of the array.
void CCardLogic::SortCards(CardId* cards, int count, CardTable table, int mode)
{
    if (!cards || count <= 0)
        return;
    std::array<CardGroup, kMaxCardPlaces> local;
    std::vector<CardGroup> heap;
    CardGroup* groups = local.data();
    // A stack array serves up to kMaxCardPlaces cards; longer inputs use the vector.
    if (count > kMaxCardPlaces) {
        heap.resize(static_cast<std::size_t>(count));
        groups = heap.data();
    }
    int valid = 0;
    for (int i = 0; i < count; ++i) {
        if (cards[i] < 0)
            continue;
        // These defaults stay for any id the table does not hold.
        CardGroup g { cards[i], 255, -1, 0, 255, 255, 255 };
        if (const CardEntry* e = Lookup(table, cards[i])) {
            g.face = e->face;
            g.score = e->score;
            g.order = e->order;
        }
        groups[valid++] = g;
    }
    if (valid == 0)
        return;
    // The number-key path serves only modes 0 and 1 and only while OwnSortsAndKeys() is true;
    // other cases fall through to the group sort.
    if ((mode == 0 || mode == 1) && valid <= kMaxCardPlaces && OwnSortsAndKeys()) {
        // By score alone: each record becomes one number, score first and
        // place last, so a plain sort of numbers is the stable sort.
        std::array<std::uint32_t, kMaxCardPlaces> keys;
        for (int i = 0; i < valid; ++i) {
            // Mode 1 adds 32768 for ascending and mode 0 subtracts from 32767 for descending: in
            // mode 0, scores 9 and 5 give 32758 and 32762, so the 9 comes first.
            const int score = mode == 1 ? groups[i].score + 32768 : 32767 - groups[i].score;
            keys[static_cast<std::size_t>(i)]
                = static_cast<std::uint32_t>(score) << 7 | static_cast<std::uint32_t>(i);
        }
        // The numbers differ, so each card's place is how many numbers are
        // smaller than its own: counted without a branch to mispredict.
        CardPlaces ordered;
        // Each key is compared with all keys, n squared steps; no two keys tie, since the low bits
        // hold the place.
        for (int i = 0; i < valid; ++i) {
            const std::uint32_t key = keys[static_cast<std::size_t>(i)];
            int place = 0;
            for (int j = 0; j < valid; ++j)
                place += keys[static_cast<std::size_t>(j)] < key ? 1 : 0;
            ordered[static_cast<std::size_t>(place)] = groups[i].card;
        }
        // The whole array is cleared first, so the sorted cards sit at the front and -1 fills the
        // rest.
        std::fill(cards, cards + count, CardId(-1));
        std::copy_n(ordered.begin(), valid, cards);
        return;
    }
    // Counts per face stop at 255; each record then carries how many cards share its face, for the
    // count modes.
    std::array<std::uint8_t, 256> held {};
    for (int i = 0; i < valid; ++i) {
        if (held[groups[i].face] < 255)
            ++held[groups[i].face];
    }
    for (int i = 0; i < valid; ++i)
        groups[i].count = held[groups[i].face];
    SortGroups(groups, valid, mode);
    std::fill(cards, cards + count, CardId(-1));
    for (int i = 0; i < valid; ++i)
        cards[i] = groups[i].card;
}

// Sorts with a copy of the own table in which each score has the card's suit added, a negative
// suit counting as 0: score 10 with suit 2 becomes 12. Faces 15 and 16 get fixed scores 70 and 71.
// The last parameter is not used.
void CCardLogic::SortBySuitScore(CardId* cards, int count, int mode, int)
{
    CardTableCopy table;
    table.fill(CardEntry {});
    std::copy_n(
        m_pCardTable.begin(), std::min<std::size_t>(m_pCardTable.size(), kMaxTableEntries), table.begin());
    for (auto& e : table) {
        if (e.id < 0)
            continue;
        const int suit = SuitOfCard(e.id);
        e.score = static_cast<std::int16_t>(e.score + std::max(suit, 0));
        if (e.face == 15)
            e.score = 70;
        else if (e.face == 16)
            e.score = 71;
    }
    SortCards(cards, count, CardTable(table.data(), m_pCardTable.size()), mode);
}

const CardEntry* CCardLogic::EntryOf(CardId card, CardTable table)
{
    return Lookup(table, card);
}

int CCardLogic::FaceOf(CardId card)
{
    return FaceOfIn({}, card);
}

int CCardLogic::FaceOfIn(CardTable table, CardId card)
{
    const CardEntry* e = Lookup(table, card);
    // An entry with face 255 counts as no face, as does a missing one; both give -1.
    return e && e->face != 255 ? e->face : -1;
}

int CCardLogic::ScoreOf(CardId card, CardTable table)
{
    const CardEntry* e = Lookup(table, card);
    return e ? e->score : -1;
}

std::uint8_t CCardLogic::GetOrderByte(CardId card)
{
    const CardEntry* e = Lookup({}, card);
    return e ? e->order : 255;
}

std::uint8_t CCardLogic::GetRankOrder(CardId card, CardTable table)
{
    const CardEntry* e = Lookup(table, card);
    return e ? e->rank : 255;
}

// An empty table means the own table; the first entry with a non-negative id and the face wins.
CardId CCardLogic::CardOfFace(CardTable table, int face)
{
    if (face == -1)
        return -1;
    if (table.empty())
        table = OwnTable();
    for (const auto& e : table) {
        if (e.id >= 0 && e.face == face)
            return e.id;
    }
    return -1;
}

CardId CCardLogic::FindCardIn(CardTable table, int face, int suit, int copy)
{
    // Copies 1 to 6 are allowed; each further copy adds 100 to the id, so copy 3 gives id + 200.
    if (copy < 1 || copy > 6)
        return -1;
    if (table.empty())
        table = OwnTable();
    for (const auto& e : table) {
        if (e.id < 0 || e.face != face)
            continue;
        const int entrySuit = SuitOfCard(e.id);
        // An entry whose suit is 4 matches any asked suit.
        if (entrySuit == suit || entrySuit == 4)
            return static_cast<CardId>(e.id + 100 * (copy - 1));
    }
    return -1;
}

CardId CCardLogic::FindCard(int face, int suit, int copy)
{
    return FindCardIn({}, face, suit, copy);
}

CardId CCardLogic::FindCardOfFace(const CardId* cards, int count, int face, int suit)
{
    if (!cards)
        return -1;
    for (int i = 0; i < count; ++i) {
        if (cards[i] == -1 || FaceOf(cards[i]) != face)
            continue;
        // A suit of 255 matches any suit.
        if (suit == 255 || SuitOfCard(cards[i]) == suit)
            return cards[i];
    }
    return -1;
}

int CCardLogic::CountFaceIn(const CardId* cards, int count, CardTable table, int face)
{
    // A null array, face -1 or an empty count gives 0.
    if (!cards || face == -1 || count < 1)
        return 0;
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += cards[i] != -1 && FaceOfIn(table, cards[i]) == face ? 1 : 0;
    return n;
}

int CCardLogic::CountFace(const CardId* cards, int count, int face)
{
    return CountFaceIn(cards, count, {}, face);
}

int CCardLogic::CountFaceSuit(const CardId* cards, int count, int face, int suit)
{
    if (!cards || face == -1 || count < 1)
        return 0;
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += cards[i] != -1 && FaceOf(cards[i]) == face && SuitOfCard(cards[i]) == suit ? 1 : 0;
    return n;
}

int CCardLogic::CountJokers(const CardId* cards, int count, CardTable table)
{
    if (!cards)
        return 0;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        // Placeholders give face -1, so they are never counted.
        const int face = cards[i] == -1 ? -1 : FaceOfIn(table, cards[i]);
        n += face == 15 || face == 16 ? 1 : 0;
    }
    return n;
}

int CCardLogic::CountNonJokers(const CardId* cards, int count)
{
    if (!cards)
        return 0;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (cards[i] == -1)
            continue;
        const int face = FaceOf(cards[i]);
        n += face != 15 && face != 16 ? 1 : 0;
    }
    return n;
}

int CCardLogic::CountDistinctFaces(const CardId* cards, int count, CardTable table)
{
    if (!cards)
        return 0;
    std::array<bool, 256> seen {};
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (cards[i] == -1)
            continue;
        const int face = FaceOfIn(table, cards[i]);
        // Unknown faces and faces 15 and 16 are left out of the distinct count.
        if (face == -1 || face == 15 || face == 16 || seen[static_cast<std::size_t>(face)])
            continue;
        seen[static_cast<std::size_t>(face)] = true;
        ++n;
    }
    return n;
}

// Counts the faces held exactly n times: two 3s and three 5s with n = 2 give 1. Faces outside 1 to
// 16 are ignored.
int CCardLogic::CountFacesWithCount(const CardId* cards, int count, CardTable table, int n, bool skipJokers)
{
    if (!cards)
        return 0;
    std::array<int, 17> held {};
    for (int i = 0; i < count; ++i) {
        if (cards[i] == -1)
            continue;
        const int face = FaceOfIn(table, cards[i]);
        if (face >= 1 && face <= 16)
            ++held[static_cast<std::size_t>(face)];
    }
    int faces = 0;
    for (int face = 1; face <= 16; ++face) {
        if (skipJokers && (face == 15 || face == 16))
            continue;
        faces += held[static_cast<std::size_t>(face)] == n ? 1 : 0;
    }
    return faces;
}

// out needs room for up to count cards; the return is how many were written.
int CCardLogic::CollectFace(const CardId* cards, int count, int face, CardId* out)
{
    if (!cards || !out || face == -1)
        return 0;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (cards[i] != -1 && FaceOf(cards[i]) == face)
            out[n++] = cards[i];
    }
    return n;
}

int CCardLogic::GroupCountOf(const FaceCountList& faces, int face)
{
    if (face == -1)
        return -1;
    return LookupFaceCount(faces, static_cast<std::int16_t>(face));
}

// The packed face-and-count pair itself is returned, or -1 when no face has count n.
std::int32_t CCardLogic::FindGroupByCount(const FaceCountList& faces, int n)
{
    for (std::uint32_t pair : faces) {
        if (PairCount(pair) == n)
            return static_cast<std::int32_t>(pair);
    }
    return -1;
}

// True when some face is held 8 times, or faces 15 and 16 are each held exactly twice.
bool CCardLogic::HasTopCombination(const CardId* cards, int count)
{
    if (!cards)
        return false;
    FaceCountList faces;
    CountFaces(faces, count, cards, {});
    for (std::uint32_t pair : faces) {
        if (PairKey(pair) != -1 && PairCount(pair) == 8)
            return true;
    }
    return LookupFaceCount(faces, 15) == 2 && LookupFaceCount(faces, 16) == 2;
}

void CCardLogic::ReplaceGroupsOfCount(int n, CardId* cards, int count, CardTable table, CardId value)
{
    if (!cards || count <= 0)
        return;
    FaceCountList faces;
    // Counts are taken before any change, so the replacements cannot affect which faces match n.
    CountFaces(faces, count, cards, table);
    for (int i = 0; i < count; ++i) {
        if (cards[i] != -1
            && LookupFaceCount(faces, static_cast<std::int16_t>(FaceOfIn(table, cards[i]))) == n)
            cards[i] = value;
    }
}

void CCardLogic::ReplaceFace(CardId* cards, int count, CardTable table, int fromFace, int toFace)
{
    if (!cards)
        return;
    // The replacement is looked up once; with no card of toFace it is -1, so matching cards become
    // placeholders.
    const CardId replacement = CardOfFace(table, toFace);
    for (int i = 0; i < count; ++i) {
        if (cards[i] != -1 && FaceOfIn(table, cards[i]) == fromFace)
            cards[i] = replacement;
    }
}

int CCardLogic::SubstituteJokers(CardId* cards, int count, CardTable table, int n, int face)
{
    if (!cards)
        return 0;
    const CardId replacement = CardOfFace(table, face);
    int replaced = 0;
    // Replaces from the front and stops after n cards; the return may be under n when fewer are
    // held.
    for (int i = 0; i < count && replaced < n; ++i) {
        if (cards[i] == -1)
            continue;
        const int f = FaceOfIn(table, cards[i]);
        if (f == 15 || f == 16) {
            cards[i] = replacement;
            ++replaced;
        }
    }
    return replaced;
}

int CCardLogic::SubstituteJokers2(CardId* cards, int count, int n, int face)
{
    return SubstituteJokers(cards, count, {}, n, face);
}

void CCardLogic::PromoteSmallJokers(CardId* cards, int count)
{
    if (!cards)
        return;
    // The face-16 card comes from the own table and is used for every face-15 card.
    const CardId big = CardOfFace({}, 16);
    for (int i = 0; i < count; ++i) {
        if (cards[i] != -1 && FaceOf(cards[i]) == 15)
            cards[i] = big;
    }
}

std::string CCardLogic::CardName(CardId card)
{
    static const char* const kSuits[] = { "方块", "梅花", "红心", "黑桃", "" };
    const int suit = SuitOfCard(card);
    // Suit 4 gives an empty suit part, and any suit outside 0 to 4 gives the fixed invalid-suit
    // text.
    std::string name = suit >= 0 && suit <= 4 ? kSuits[suit] : "无效花色";
    return name + FaceName(FaceOf(card));
}

CardId CCardLogic::FindHighestCard(const CardId* cards, int count)
{
    if (!cards)
        return -1;
    CardId best = -1;
    std::string bestKey;
    std::string key;
    for (int i = 0; i < count; ++i) {
        // Placeholders and ids the table does not hold are no cards.
        if (!Lookup({}, cards[i]))
            continue;
        BuildKey(&cards[i], 1, {}, key, false);
        // Keys compare as strings; with strict greater-than, the first of equal highest cards is
        // kept.
        if (best == -1 || key > bestKey) {
            best = cards[i];
            bestKey = key;
        }
    }
    return best;
}

CardId CCardLogic::FindLowestCard(const CardId* cards, int count)
{
    if (!cards)
        return -1;
    CardId best = -1;
    // Any key that compares below this start text replaces it; when no card is found, -1 is
    // returned.
    std::string bestKey = "9999";
    std::string key;
    for (int i = 0; i < count; ++i) {
        if (!Lookup({}, cards[i]))
            continue;
        BuildKey(&cards[i], 1, {}, key, false);
        if (key < bestKey) {
            best = cards[i];
            bestKey = key;
        }
    }
    return best;
}
