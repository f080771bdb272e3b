/*
 * Free helpers of the card rules engine: packed face counts, card id arithmetic, face names,
 * shuffling, removing cards from places, and ordering and picking among pattern interpretations.
 * FaceCountList keeps key and count in one word, so counting is a linear scan with no allocation.
 * CountGroupSizes builds a second-level count from a first. Shuffle draws positions in a 270-entry
 * five-deck layout and turns each into deck * 100 + index.
 */
#include "cards/CardTypes.h"

#include <algorithm>

// The count is the high half, so adding 0x10000 adds one: key 5 seen twice gives 0x00020005. A
// negative key is stored by its 16-bit pattern, and PairKey restores the sign. When all 64 places
// are full, push_back drops a new key.
void FaceCountList::addOne(std::int16_t key)
{
    const std::uint32_t low = static_cast<std::uint16_t>(key);
    for (int i = 0; i < m_size; ++i) {
        auto& item = m_items[static_cast<std::size_t>(i)];
        if ((item & 0xFFFF) == low) {
            item += 0x10000;
            return;
        }
    }
    push_back(low | 0x10000);
}

short CardIndex(CardId id)
{
    if (id < 0)
        return -1;
    const int deck = id / 100;
    const int index = id % 100;
    if (deck > 5 || index > 53)
        return -1;
    return static_cast<short>(index);
}

short LinearCardIndex(CardId id)
{
    // Ids below 54, negatives included, come back unchanged; for decks 1 to 5, 203 gives 2 * 54 +
    // 3 = 111.
    if (id < 54)
        return id;
    const int deck = id / 100;
    const int index = id % 100;
    if (deck < 1 || deck > 5 || index > 53)
        return -1;
    return static_cast<short>(deck * 54 + index);
}

void CountGroupSizes(const FaceCountList& faces, FaceCountList& sizes)
{
    sizes.clear();
    // Each face's count becomes a key, so faces 3x3, 4x3, 5x1 give sizes 3->2, 1->1.
    for (std::uint32_t pair : faces)
        sizes.addOne(static_cast<std::int16_t>(PairCount(pair)));
}

int LookupFaceCount(const FaceCountList& list, std::int16_t key)
{
    for (std::uint32_t pair : list) {
        if (PairKey(pair) == key)
            return PairCount(pair);
    }
    return 0;
}

std::string FaceName(int face)
{
    switch (face) {
    // Face 1 and face 14 both name the ace.
    case 1:
    case 14:
        return "A";
    case 11:
        return "J";
    case 12:
        return "Q";
    case 13:
        return "K";
    case 15:
        return "小王";
    case 16:
        return "大王";
    default:
        if (face >= 2 && face <= 10)
            return std::to_string(face);
        return "无效值";
    }
}

int Shuffle(CardId* cards, int count, std::mt19937& random)
{
    if (!cards || count <= 0)
        return 1;
    // The cap keeps every position inside taken. Taken positions are drawn again, and position 110
    // becomes deck 2, index 2, id 202.
    count = std::min(count, kMaxTableEntries);
    std::array<bool, kMaxTableEntries> taken {};
    int written = 0;
    while (written < count) {
        const int p = static_cast<int>(random() % static_cast<unsigned>(count));
        if (taken[static_cast<std::size_t>(p)])
            continue;
        taken[static_cast<std::size_t>(p)] = true;
        cards[written++] = static_cast<CardId>((p / 54) * 100 + p % 54);
    }
    return 1;
}

int Shuffle(CardId* cards, int count, unsigned seed)
{
    std::mt19937 random(seed != 0 ? seed : std::random_device {}());
    return Shuffle(cards, count, random);
}

void RemoveCards(CardPlaces& places, const CardId* cards, int count)
{
    if (!cards)
        return;
    // Each card clears only the first place still holding it, so a card listed twice clears two
    // places.
    for (int i = 0; i < count; ++i) {
        if (cards[i] == -1)
            continue;
        auto it = std::find(places.begin(), places.end(), cards[i]);
        if (it != places.end())
            *it = -1;
    }
}

bool ComparePatternKeyDesc(const PatternResult& a, const PatternResult& b)
{
    // Records of different kinds order neither way, and keys compare as text, so "9" is above
    // "10".
    return a.kind == b.kind && a.key > b.key;
}

bool ComparePatternWeight(const PatternResult& a, const PatternResult& b)
{
    if (a.weight != b.weight)
        return a.weight < b.weight;
    return a.kind == b.kind && a.key < b.key;
}

bool ComparePatternKeyAsc(const PatternResult& a, const PatternResult& b)
{
    return a.kind == b.kind && a.key < b.key;
}

bool ComparePatternKeyGreater(const PatternResult& a, const PatternResult& b)
{
    return a.key > b.key;
}

void FindLowestOfKind(PatternResult& out, PatternKind kind, const PatternResults& results)
{
    const PatternResult* lowest = nullptr;
    for (const auto& r : results) {
        if (r.kind == kind && (!lowest || r.key < lowest->key))
            lowest = &r;
    }
    out = lowest ? *lowest : PatternResult {};
}

void GetHighestPattern(PatternResult& out, const PatternResults& results)
{
    const PatternResult* highest = nullptr;
    for (const auto& r : results) {
        // Only a strictly greater key replaces, so the first of equal keys wins.
        if (!highest || ComparePatternKeyGreater(r, *highest))
            highest = &r;
    }
    if (highest) {
        out = *highest;
        return;
    }
    // Nothing to choose from: a record of zeros, cards and given places
    // included.
    out = PatternResult {};
    out.cards.fill(0);
    out.given.fill(0);
}
