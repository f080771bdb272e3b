#pragma once

// Plain records and free helpers of the card rules engine. Card ids are
// deck * 100 + index (0..53), -1 for an empty place and -64 * seat - 11 - i
// for the i-th hidden card of a seat. Texts are UTF-8.

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

using CardId = std::int16_t;

// Every card list the engine builds itself has this many places.
inline constexpr int kMaxCardPlaces = 64;
// Entries of a full table copy (five decks of 54).
inline constexpr int kMaxTableEntries = 270;
inline constexpr int kSeqRowLength = 20;

struct CardEntry {
    std::int16_t id = -1;
    std::uint8_t face = 255;
    std::uint8_t spare1 = 255;
    std::int16_t score = -1;
    std::uint8_t count = 255;
    std::uint8_t order = 255;
    std::uint8_t rank = 255;
    std::uint8_t spare2 = 255;
};

// A table argument; an empty span stands for "none" (the engine's own table).
using CardTable = std::span<const CardEntry>;
using CardTableCopy = std::array<CardEntry, kMaxTableEntries>;

// Sort record of one card.
struct CardGroup {
    CardId card = -1;
    std::uint8_t face = 255;
    std::int16_t score = -1;
    std::uint8_t count = 0;
    std::uint8_t order = 255;
    std::uint8_t rank = 255;
    std::uint8_t spare = 255;
};

struct PatternDef {
    std::int16_t id = 0;
    std::int16_t weight = 0;
    std::string name;
};

struct DealSlot {
    std::int16_t position = 0;
    CardId card = -1;
    std::uint8_t state = 4; // 0 shuffled, 1 dealt, 2 bottom card, 4 empty
    std::uint8_t seat = 255;
    std::uint8_t flag = 0;
    std::uint8_t spare = 0;
};

using CardPlaces = std::array<CardId, kMaxCardPlaces>;

inline CardPlaces EmptyPlaces()
{
    CardPlaces p;
    p.fill(-1);
    return p;
}

// One interpretation of a set of cards.
struct PatternResult {
    std::int16_t kind = 0; // 0 marks a blanked record
    std::string key; // comparison key, compared as text
    CardPlaces cards = EmptyPlaces();
    CardPlaces given = EmptyPlaces();
    std::int16_t weight = 0;
    std::uint8_t marked = 0;
    std::uint8_t spare = 0;
};

using PatternResults = std::vector<PatternResult>;

struct CheckResult {
    std::uint8_t status = 0; // 0 may be played, 2 refused
    std::string text;
};

// Packed (face or size in the low 16 bits, count in the high 16 bits) pairs in
// order of first appearance. Fixed capacity: a list of 64 cards has at most 64
// different faces, so recognition needs no allocation.
class FaceCountList {
public:
    void clear() { m_size = 0; }
    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::uint32_t operator[](int i) const { return m_items[static_cast<std::size_t>(i)]; }
    const std::uint32_t* begin() const { return m_items.data(); }
    const std::uint32_t* end() const { return m_items.data() + m_size; }
    void push_back(std::uint32_t v)
    {
        if (m_size < static_cast<int>(m_items.size()))
            m_items[static_cast<std::size_t>(m_size++)] = v;
    }
    // Adds one to the count of key, appending it when new.
    void addOne(std::int16_t key);

private:
    std::array<std::uint32_t, kMaxCardPlaces> m_items {};
    int m_size = 0;
};

inline std::int16_t PairKey(std::uint32_t packed)
{
    return static_cast<std::int16_t>(packed & 0xFFFF);
}
inline int PairCount(std::uint32_t packed)
{
    return static_cast<int>(packed >> 16);
}

// Card id helpers.
short CardIndex(CardId id);
short LinearCardIndex(CardId id);

int BombKindOfCount(int count);
int SequenceKindOfLength(int groupSize);
void CountGroupSizes(const FaceCountList& faces, FaceCountList& sizes);
int LookupFaceCount(const FaceCountList& list, std::int16_t key);

// "A", "2".."10", "J", "Q", "K", "小王", "大王"; "无效值" otherwise.
std::string FaceName(int face);

// Writes a random permutation of the first count cards of five decks into
// cards (at most 270). Seed 0 draws a seed from the system's entropy source.
int Shuffle(CardId* cards, int count, unsigned seed);
int Shuffle(CardId* cards, int count, std::mt19937& random);

// For each card other than -1, the first place of places holding it becomes -1.
void RemoveCards(CardPlaces& places, const CardId* cards, int count);

// Sort predicates on sort records (mode 0..5 of SortGroups).
bool CompareGroupsByScoreDesc(const CardGroup& a, const CardGroup& b);
bool CompareGroupsByScoreAsc(const CardGroup& a, const CardGroup& b);
bool CompareGroupsByCountDesc(const CardGroup& a, const CardGroup& b);
bool CompareGroupsByCountRankDesc(const CardGroup& a, const CardGroup& b);
bool CompareGroupsByOrderDesc(const CardGroup& a, const CardGroup& b);
bool CompareGroupsByOrderAsc(const CardGroup& a, const CardGroup& b);

// Predicates on interpretations (candidate list sorts).
bool ComparePatternKeyDesc(const PatternResult& a, const PatternResult& b);
bool ComparePatternWeight(const PatternResult& a, const PatternResult& b);
bool ComparePatternKeyAsc(const PatternResult& a, const PatternResult& b);
bool ComparePatternKeyGreater(const PatternResult& a, const PatternResult& b);

// The record of kind with the smallest key; an empty record when none.
void FindLowestOfKind(PatternResult& out, int kind, const PatternResults& results);
// The record with the greatest key of any kind (the first on ties); an empty
// record when the array is empty.
void GetHighestPattern(PatternResult& out, const PatternResults& results);
