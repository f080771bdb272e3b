#pragma once

// The card rules engine: the card table of one to five decks, shuffle and deal,
// pattern recognition, comparison, the play check, hint search, sorting and
// card attributes. Every rule that a game may change is a virtual operation; a
// game configures the engine with Setup and overrides what differs. The
// landlord rules are the base behaviour.

#include "cards/CardTypes.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

class CCardLogic {
public:
    // Byte places of m_byMinMax. The triple run (kind 10) keeps its maximum
    // first.
    enum LimitPlace : int {
        kTripleRunPairsMin = 0, // kind 15
        kTripleRunPairsMax = 1,
        kTripleRunWithPairsMin = 2, // kind 14
        kTripleRunWithPairsMax = 3,
        kStraightMin = 4, // kinds 17, 18 (m_nMinStraight)
        kStraightMax = 5,
        kPairRunMin = 6, // kind 5
        kPairRunMax = 7,
        kFlushPairRunMin = 8, // kind 6
        kFlushPairRunMax = 9,
        kTripleRunMax = 10, // kind 10, maximum first
        kTripleRunMin = 11,
        kFlushTripleRunMin = 12, // kind 9
        kFlushTripleRunMax = 13,
        kGroupRunMin = 14, // kinds 53..65
        kGroupRunMax = 15,
    };

    // The declared kind that CanBeatAs reads as "none".
    static constexpr PatternKind kNoDeclaredKind = static_cast<PatternKind>(-1);

    CCardLogic();
    virtual ~CCardLogic();
    CCardLogic(const CCardLogic&) = delete;
    CCardLogic& operator=(const CCardLogic&) = delete;

    // --- set-up, table and deal (non-virtual) ---
    void Setup(std::uint8_t players, std::uint8_t decks, std::uint8_t bottomCards, std::int32_t totalCards);
    int BuildCardTable();
    void ResetDealList();
    void ShuffleIntoDeal(std::vector<DealSlot>& deal, unsigned seed, std::int32_t totalCards);
    // Reseeds the generator behind every unseeded shuffle and deal, so deals
    // repeat for a given seed (tests, the game server).
    void SeedRandom(unsigned seed) { m_random.seed(seed); }
    CardTable OwnTable() const;
    int MinStraight() const { return m_byMinMax[kStraightMin]; }

    // --- the virtual operations, in declaration order ---
    virtual void InitRules();
    // Reserved places of the operation table that a game's rules may fill;
    // they do nothing here.
    virtual void ReservedA(int) { }
    virtual void NormalizeCards(CardId* cards, int count);
    virtual int FindSpecialPattern(const CardId* cards, int count, CardTable table, PatternResult& result,
        const CardId* given, int givenCount);
    virtual int CardPoints(CardId card);
    virtual int Compare(const PatternResult& play, const PatternResult& last);
    virtual void Analyse(const CardId* cards, int count, PatternResults& out);
    // Reports a random dealt card and its seat; -1 and 255 when no card was
    // dealt.
    virtual void Deal(CardId& startCard, std::uint8_t& startSeat);
    virtual int GetSeatCards(std::uint8_t seat, CardId* out, int count, bool hidden);
    virtual std::int32_t FindGroupByCount(const FaceCountList& faces, int n);
    virtual void ReservedB() { }
    virtual int PatternClass(PatternKind kind);
    virtual bool IsBomb(PatternKind kind);
    virtual void SortGroups(CardGroup* groups, int count, int mode);
    virtual void SortCards(CardId* cards, int count, CardTable table, int mode);
    virtual CardId FindCardOfFace(const CardId* cards, int count, int face, int suit);
    virtual bool IsSequenceOfCount(int n, const CardId* cards, int count, CardTable table);
    virtual bool IsSequence(const CardId* cards, int count);
    virtual bool IsConsecutiveInRow(const std::uint8_t* row, int rowLength, const int* faces, int count);
    virtual std::uint8_t GetRankOrder(CardId card, CardTable table = {});
    virtual std::uint8_t GetSequencePos(CardId card, const CardId* cards, int count);
    virtual int SubstituteJokers(CardId* cards, int count, CardTable table, int n, int face);
    virtual int SubstituteJokers2(CardId* cards, int count, int n, int face);
    virtual bool CollectBeatingPatterns(
        const PatternResults& last, const PatternResults& play, PatternResults& out);
    // Without a declared kind (kNoDeclaredKind), or when a is -1 or differs
    // from b, this is CanBeat.
    virtual bool CanBeatAs(const CardId* last, int lastCount, const CardId* play, int playCount,
        PatternKind declaredKind, int a, int b);
    virtual bool AnyBeats(const PatternResults& last, const PatternResults& play, bool all);
    virtual bool CanBeat(const CardId* last, int lastCount, const CardId* play, int playCount);
    virtual bool FindBeatingByClass(
        const CardId* last, int lastCount, const CardId* hand, int handCount, PatternResult& out);
    virtual int ReturnZero(int, int) { return 0; }
    virtual bool HasPattern(const CardId* cards, int count);
    virtual void RemoveDuplicatePatterns(PatternResults& results, bool byCards);
    virtual void PromoteSmallJokers(CardId* cards, int count);
    virtual void CountFaces(FaceCountList& out, int count, const CardId* cards, CardTable table);
    virtual void BuildVariantTables(const CardId* cards, int count, std::vector<CardTableCopy>& tables);
    virtual void ReservedC(int, int, int, int, int, int, int) { }
    virtual void ReplaceGroupsOfCount(int n, CardId* cards, int count, CardTable table, CardId value);
    virtual void ReplaceFace(CardId* cards, int count, CardTable table, int fromFace, int toFace);
    virtual bool HasTopCombination(const CardId* cards, int count);
    virtual bool HasPatternKind(const CardId* cards, PatternKind kind, int ignored);
    virtual bool IsPatternKind(PatternKind kind, const CardId* cards, int count);
    virtual std::uint8_t GetOrderByte(CardId card);
    virtual int CountNonJokers(const CardId* cards, int count);
    virtual int FaceOf(CardId card);
    virtual int FaceOfIn(CardTable table, CardId card);
    virtual CardId FindCard(int face, int suit, int copy);
    virtual CardId CardOfFace(CardTable table, int face);
    virtual CardId FindCardIn(CardTable table, int face, int suit, int copy);
    virtual int CountDistinctFaces(const CardId* cards, int count, CardTable table);
    virtual int CountFace(const CardId* cards, int count, int face);
    virtual int CountFaceIn(const CardId* cards, int count, CardTable table, int face);
    virtual int CountFaceSuit(const CardId* cards, int count, int face, int suit);
    virtual int CollectFace(const CardId* cards, int count, int face, CardId* out);
    virtual void BuildKey(const CardId* cards, int count, CardTable table, std::string& key, bool sequence);
    virtual int CountJokers(const CardId* cards, int count, CardTable table = {});
    virtual int CountFacesWithCount(const CardId* cards, int count, CardTable table, int n, bool skipJokers);
    virtual int GroupCountOf(const FaceCountList& faces, int face);
    virtual int ScoreOf(CardId card, CardTable table = {});
    virtual const CardEntry* EntryOf(CardId card, CardTable table = {});
    virtual int Recognise(int count, const CardId* cards, CardTable table, PatternResult& result,
        const CardId* given, int givenCount);
    virtual PatternKind BestPatternKind(const PatternResults& results);
    virtual bool GroupsOfCountAreFlush(int n, const CardId* cards, int count, CardTable table);
    virtual bool IsFlush(const CardId* cards, int count);
    virtual bool IsSameOrder(const CardId* cards, int count);
    virtual int MaxPatternClass(const PatternResults& results);
    virtual std::string CardName(CardId card);
    virtual CardId FindHighestCard(const CardId* cards, int count);
    virtual CardId FindLowestCard(const CardId* cards, int count);
    virtual PatternKind PatternIdByName(const std::string& name);

    // --- non-virtual operations ---
    std::string PatternName(PatternKind kind) const;
    int ScoreOfFace(int face);
    CheckResult CheckPlay(
        const CardId* last, int lastCount, const CardId* play, int playCount, bool freeLead);
    void SortBySuitScore(CardId* cards, int count, int mode, int ignored = 0);

    // Hint search and its searchers; each appends to the array it is given.
    void FindHint(const CardId* hand, int count, const PatternResult& last, PatternResults& out);
    void CollectExactGroups(int n, const CardId* cards, int count, PatternResults& out);
    void CollectGroupsBySize(const CardId* cards, int count, PatternResults& out);
    void CollectSplitGroups(int n, const CardId* cards, int count, PatternResults& out);
    void CollectAllSplitGroups(const CardId* cards, int count, PatternResults& out);
    void CollectRocket(const CardId* cards, int count, PatternResults& out);
    void FindStraights(const CardId* hand, int count, PatternResults& out);
    void FindPairRuns(const CardId* hand, int count, PatternResults& out);
    void FindTripleRuns(const CardId* hand, int count, PatternResults& out);
    void FindTripleRunsWithPairs(const CardId* hand, int count, PatternResults& out);
    void FindTripleRunsWithSingles(const CardId* hand, int count, PatternResults& out);
    void FindTriplesWithPair(const CardId* hand, int count, PatternResults& out);
    // Every exact triple (ascending) with the lowest exact pair: the hint
    // against a triple with a pair must see every triple, not only the lowest
    // one. A hand without an exact pair gets FindTriplesWithPair's proposal.
    void FindEachTripleWithPair(const CardId* hand, int count, PatternResults& out);
    void FindTriplesWithSingle(const CardId* hand, int count, PatternResults& out);
    void SortPatternResults(PatternResults& results, int mode);

    // --- data ---
    std::uint8_t m_nPlayers = 0;
    std::uint8_t m_nLastSeat = 0;
    std::uint8_t m_nDecks = 0;
    std::uint8_t m_nBottomCards = 0;
    std::int32_t m_nTotalCards = 0;
    std::vector<CardEntry> m_pCardTable; // decks * 54 entries once set up

    std::uint8_t m_bKeepSingleKicker = 0;
    std::uint8_t m_bPairInTripleKey = 0;
    std::uint8_t m_bTripleAbovePair = 0;
    std::uint8_t m_bPairRunRequired = 0;
    std::uint8_t m_bKeepPairKickers = 0;
    std::uint8_t m_bTriplesAbovePairs = 0;
    std::uint8_t m_bNoTripleTwoSingles = 0;
    std::uint8_t m_bNoMixedTripleRun = 0;
    std::uint8_t m_bWildCards = 0;
    std::uint8_t m_bSuitTieBreak = 0;
    std::uint8_t m_bSpareFlag = 0;

    std::array<std::uint8_t, 16> m_byMinMax {};
    std::vector<PatternDef> m_vecPatterns;
    std::array<std::array<std::uint8_t, kSeqRowLength>, 3> m_bySeqRows {};
    std::vector<DealSlot> m_arrDeal;

protected:
    // Cards per deck in the table layout: 54 (with jokers); a game whose decks
    // carry no jokers lays its table out with 52 and sets this accordingly.
    std::uint8_t m_nDeckStride = 54;

    // The entry of card in table (own table when empty), found by its linear
    // place; none for negative ids, places outside the table, or a place
    // holding another id.
    const CardEntry* Lookup(CardTable table, CardId card) const;
    // Suit 0..3 (4 for jokers) by the card's index within its deck; -1 for ids
    // without an index.
    int SuitOfCard(CardId card) const;
    bool IsListed(PatternKind kind) const;
    // The first sequence row holding all faces of cards as a run, or -1.
    int RunRowOf(const CardId* cards, int count);
    std::mt19937 m_random;

    // Lets a game whose rules override none of the operations that
    // recognition and the searchers call (the card queries, sorts, keys and
    // special patterns) keep the counting paths that answer the same as the
    // general ones. The engine itself takes them only when it is exactly this
    // class: an override it cannot see must not be bypassed.
    void AllowQuickPaths() { m_nQuickPaths = kQuickYes; }

private:
    enum QuickState : std::uint8_t { kQuickUndecided, kQuickYes, kQuickNo };
    // What the counting recogniser made of a set: no pattern, a pattern, or a
    // set it does not handle (the general recogniser answers then).
    enum class QuickAnswer { None, Found, Declined };
    struct RowIndex {
        std::array<std::array<std::uint8_t, kSeqRowLength>, 3> rows {};
        std::array<std::uint32_t, 3> faces {}; // faces below 32 held in the row
        std::array<std::uint32_t, 3> doubled {}; // faces the row holds more than once
        std::array<std::array<std::uint8_t, 32>, 3> place {}; // first place of a face
        std::array<std::array<std::uint32_t, 32>, 3> places {}; // every place of a face
        std::array<std::array<std::uint8_t, 32>, 3> times {}; // how many places
        bool built = false;
    };
    std::uint8_t m_nQuickPaths = kQuickUndecided;
    RowIndex m_rowIndex;

    // What FindHint is looking for while its searchers run: once a candidate
    // of its list beats the last play, nothing after it can become the
    // proposal, so the searchers stop early. Unused for hints whose
    // candidates are sorted before the choice.
    struct HintSearch {
        const PatternResults* list = nullptr;
        const PatternResult* last = nullptr;
        bool done = false;
    };
    HintSearch m_hintSearch;
    // The hint's candidate array, kept from call to call so that its room is
    // not made anew each time.
    PatternResults m_hintScratch;
    class HandFaces;

    void DecideQuickPaths();
    bool QuickPathsApply()
    {
        if (m_nQuickPaths == kQuickUndecided)
            DecideQuickPaths();
        return m_nQuickPaths == kQuickYes && !m_bWildCards && !m_bSuitTieBreak;
    }
    // The engine's own sorts and keys answer for the rules: no override of
    // SortGroups or GetSequencePos can be bypassed by a shortcut.
    bool OwnSortsAndKeys()
    {
        if (m_nQuickPaths == kQuickUndecided)
            DecideQuickPaths();
        return m_nQuickPaths == kQuickYes;
    }
    // The face of a card as FaceOf answers it, without the call when the
    // engine is its own class.
    int SearchFaceOf(CardId card, bool quick)
    {
        if (!quick)
            return FaceOf(card);
        const CardEntry* e = Lookup({}, card);
        return e && e->face != 255 ? e->face : -1;
    }
    // Analyses a set the searchers built (its length cards first, then empty
    // places) into out, and notes a hint candidate that beats the last play.
    // The kinds 1 to 127 the rules list, a bit each (ListedKindBits).
    using ListedKinds = std::array<std::uint64_t, 2>;
    // listed, when given, holds ListedKindBits(): a searcher works it out
    // once for all its sets and hands it down; nothing of a query is kept in
    // the engine, so queries of several tables may share it.
    void AnalyseSet(
        const CardPlaces& set, int length, PatternResults& out, const ListedKinds* listed = nullptr);
    void NoteCandidates(const PatternResults& out, std::size_t first);
    const RowIndex& SequenceRowIndex();
    // A pattern as the counting recogniser finds it, before it becomes a
    // record: its kind, its key, and whether the record keeps the cards sorted.
    struct QuickPattern;
    // Recognises count (at most 64) places of cards as Recognise does with the
    // engine's own table; listed, when given, holds ListedKindBits().
    QuickAnswer QuickClassify(const CardId* cards, int count, QuickPattern& pattern,
        const std::array<std::uint64_t, 2>* listed = nullptr);
    // The kinds 1 to 127 the rules list, a bit each.
    std::array<std::uint64_t, 2> ListedKindBits();
    struct ListedCache {
        std::size_t size = static_cast<std::size_t>(-1);
        std::array<PatternKind, 32> kinds {};
        std::array<std::uint64_t, 2> bits {};
    };
    ListedCache m_listedCache;
    // Appends the record of a pattern recognised in the first count of
    // places (the rest empty).
    void QuickRecord(const CardPlaces& places, int count, const QuickPattern& pattern, PatternResults& out);
    QuickAnswer QuickAppend(const CardPlaces& places, int count, PatternResults& out,
        const std::array<std::uint64_t, 2>* listed = nullptr);
    // FindHint's answer by counting, for the kinds whose candidates need no
    // sorting; false (out untouched) when the general search must answer.
    bool QuickHint(const CardId* hand, int count, const PatternResult& last, PatternResults& out);
    // CheckPlay by counting; false when the general check must answer.
    bool QuickCheckPlay(const CardId* last, int lastCount, const CardId* play, int playCount, bool freeLead,
        CheckResult& result);

    // What both recognisers first learn of a set: its places sorted by face,
    // the count of each face, how many faces are held once, twice, three
    // times, and whether any face is held four to nineteen times.
    struct HandShape {
        CardPlaces work;
        FaceCountList faces;
        FaceCountList sizes;
        int f = 0;
        int s1 = 0, s2 = 0, s3 = 0;
        bool big = false;
    };
    HandShape ShapeOf(const CardId* cards, int count, CardTable table);
    // The kind rules both recognisers follow (cards/CardKindRules.h); what a
    // kind leaves out of its key.
    static constexpr int kDropSingles = 1;
    static constexpr int kDropPairs = 2;
    template <typename Set> int ApplyKindRules(Set& set);
    void CollectExactGroupsInto(int n, const CardId* cards, int count, PatternResults& out);
    // Analyses a set (its length cards first) and appends its interpretations
    // of kind a or b.
    void AnalyseKinds(const CardPlaces& set, int length, PatternKind kindA, PatternKind kindB,
        PatternResults& out, const ListedKinds* listed = nullptr);
    void FindRuns(const CardId* hand, int count, int width, bool exactStart, int minLength, PatternKind kindA,
        PatternKind kindB, PatternResults& out);
    // Each triple run of runs with one kicker of kickerWidth cards per triple,
    // appended when the set is of kind. Kickers are the hand's exact groups of
    // that width, lowest first; when they run short, the first kickerWidth
    // cards of the exact groups of each larger size up to three in what the
    // run leaves of the hand.
    void FindTripleRunsWithKickers(const PatternResults& runs, const CardId* hand, int count, int kickerWidth,
        PatternKind kind, PatternResults& out);
};

inline int CCardLogic::SuitOfCard(CardId card) const
{
    if (card < 0)
        return -1;
    // The first deck's cards are their own index.
    if (card < 100)
        return card < m_nDeckStride ? card / 13 : -1;
    const int deck = card / 100;
    const int index = card % 100;
    if (deck > 5 || index >= m_nDeckStride)
        return -1;
    return index / 13;
}

// Every card query passes here: kept inline for the searchers' inner loops.
inline const CardEntry* CCardLogic::Lookup(CardTable table, CardId card) const
{
    if (card < 0)
        return nullptr;
    if (table.empty())
        table = CardTable(m_pCardTable.data(), m_pCardTable.size());
    int place;
    if (card < m_nDeckStride) {
        place = card;
    } else {
        const int deck = card / 100;
        const int index = card % 100;
        if (deck > 5 || index >= m_nDeckStride)
            return nullptr;
        place = deck * m_nDeckStride + index;
    }
    if (place >= static_cast<int>(table.size()))
        return nullptr;
    const CardEntry& e = table[static_cast<std::size_t>(place)];
    return e.id == card ? &e : nullptr;
}
