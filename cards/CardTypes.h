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

// Sort record of one card (plain data: sorts build many of them on the stack).
struct CardGroup {
    CardId card;
    std::uint8_t face;
    std::int16_t score;
    std::uint8_t count;
    std::uint8_t order;
    std::uint8_t rank;
    std::uint8_t spare;
};

// Pattern kinds, by the numbers the rules have always used: games list them,
// compare them in ranges and build some from counts, so no number moves. The
// gaps (4, 66 to 101, 103, 105 and above) name no kind of these rules; a
// game's own rules may return such numbers, and any 16-bit value is a valid
// PatternKind.
enum class PatternKind : std::int16_t {
    None = 0, // a blanked record
    Single = 1,
    Pair = 2,
    FlushPair = 3, // both cards of one suit
    PairRun = 5,
    FlushPairRun = 6,
    Triple = 7,
    FlushTriple = 8,
    FlushTripleRun = 9, // each triple of one suit
    TripleRun = 10,
    TripleWithPair = 11,
    TripleWithTwoSingles = 12,
    TripleWithSingle = 13,
    TripleRunWithPairs = 14,
    TripleRunWithTwoKickers = 15, // two kicker cards per triple, not all pairs
    TripleRunWithSingles = 16,
    Straight = 17,
    FlushStraight = 18,
    // Any other set: same order byte and one suit, same order byte, one suit,
    // neither.
    OrderFlushSet = 19,
    OrderSet = 20,
    FlushSet = 21,
    LooseSet = 22,
    FourOfAFace = 23,
    FourWithSingle = 24,
    FlushFour = 25,
    FlushFive = 26,
    // N of a face for N = 5 to 30 is 22 + N (BombKindOfCount).
    FiveOfAFace = 27,
    TwelveOfAFace = 34,
    ThirtyOfAFace = 52,
    // A run of faces each held N times, N = 4 to 16, is 49 + N
    // (SequenceKindOfLength).
    GroupRunOfFours = 53,
    GroupRunOfSixteens = 65,
    Rocket = 102, // the two jokers
    FourWithTwo = 104, // four of a face with two singles or two pairs
};

struct PatternDef {
    PatternKind id = PatternKind::None;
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
    PatternResult() = default;
    // A record of kind for cards, given as played, made without first
    // emptying the places it fills.
    PatternResult(PatternKind k, const CardPlaces& playedCards, const CardPlaces& givenCards)
        : kind(k)
        , cards(playedCards)
        , given(givenCards)
    {
    }

    PatternKind kind = PatternKind::None; // None marks a blanked record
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
    std::array<std::uint32_t, kMaxCardPlaces> m_items; // read below m_size only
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

// The kind of count cards of one face (None for counts outside 1 to 30), and
// of a run of faces each held groupSize times (None outside 4 to 16).
inline PatternKind BombKindOfCount(int count)
{
    switch (count) {
    case 1:
        return PatternKind::Single;
    case 2:
        return PatternKind::Pair;
    case 3:
        return PatternKind::Triple;
    case 4:
        return PatternKind::FourOfAFace;
    default:
        return count >= 5 && count <= 30 ? static_cast<PatternKind>(22 + count) : PatternKind::None;
    }
}

inline PatternKind SequenceKindOfLength(int groupSize)
{
    return groupSize >= 4 && groupSize <= 16 ? static_cast<PatternKind>(49 + groupSize) : PatternKind::None;
}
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

// Sort predicates on sort records (mode 0..5 of SortGroups), inline so the
// sorts compare without a call per step.
namespace cardsort {

// Bytes of sort records compare as signed bytes.
inline int SignedByte(std::uint8_t b)
{
    return static_cast<std::int8_t>(b);
}

} // namespace cardsort

inline bool CompareGroupsByScoreDesc(const CardGroup& a, const CardGroup& b)
{
    return a.score > b.score;
}

inline bool CompareGroupsByScoreAsc(const CardGroup& a, const CardGroup& b)
{
    return a.score < b.score;
}

inline bool CompareGroupsByCountDesc(const CardGroup& a, const CardGroup& b)
{
    if (a.count != b.count)
        return cardsort::SignedByte(a.count) > cardsort::SignedByte(b.count);
    return a.score > b.score;
}

inline bool CompareGroupsByCountRankDesc(const CardGroup& a, const CardGroup& b)
{
    if (a.count != b.count)
        return cardsort::SignedByte(a.count) > cardsort::SignedByte(b.count);
    if (a.rank != b.rank)
        return cardsort::SignedByte(a.rank) > cardsort::SignedByte(b.rank);
    return a.score > b.score;
}

inline bool CompareGroupsByOrderDesc(const CardGroup& a, const CardGroup& b)
{
    if (a.order != b.order)
        return cardsort::SignedByte(a.order) > cardsort::SignedByte(b.order);
    return a.score > b.score;
}

inline bool CompareGroupsByOrderAsc(const CardGroup& a, const CardGroup& b)
{
    if (a.order != b.order)
        return cardsort::SignedByte(a.order) < cardsort::SignedByte(b.order);
    return a.score < b.score;
}

// Predicates on interpretations (candidate list sorts).
bool ComparePatternKeyDesc(const PatternResult& a, const PatternResult& b);
bool ComparePatternWeight(const PatternResult& a, const PatternResult& b);
bool ComparePatternKeyAsc(const PatternResult& a, const PatternResult& b);
bool ComparePatternKeyGreater(const PatternResult& a, const PatternResult& b);

// The record of kind with the smallest key; an empty record when none.
void FindLowestOfKind(PatternResult& out, PatternKind kind, const PatternResults& results);
// The record with the greatest key of any kind (the first on ties); when the
// array is empty, a record of zeros: no kind, no key, and every card and
// given place 0 (not the -1 of an empty place).
void GetHighestPattern(PatternResult& out, const PatternResults& results);
