// Pattern recognition: interpretations of a set of cards and their keys.

#include "cards/CardKeyText.h"
#include "cards/CardKindRules.h"

#include <algorithm>
#include <cstring>

namespace {

// Built once on first call; each entry pairs a kind with a number (10 for most kinds, 20 for the
// two bomb kinds) and a display name. InitRules copies it into m_vecPatterns, which decides the
// kinds Recognise lets the rules report.
const std::vector<PatternDef>& LandlordKinds()
{
    static const std::vector<PatternDef> kinds = {
        { PatternKind::Single, 10, "单张" },
        { PatternKind::Pair, 10, "对子" },
        { PatternKind::Triple, 10, "三张" },
        { PatternKind::PairRun, 10, "二连" },
        { PatternKind::TripleRun, 10, "三连" },
        { PatternKind::TripleWithSingle, 10, "三带一" },
        { PatternKind::TripleWithPair, 10, "三带二" },
        { PatternKind::FourWithTwo, 10, "四带二" },
        { PatternKind::Straight, 10, "顺子" },
        { PatternKind::TripleRunWithSingles, 10, "三带一连" },
        { PatternKind::TripleRunWithPairs, 10, "三带二连" },
        { PatternKind::FourOfAFace, 20, "4个头炸" },
        { PatternKind::Rocket, 20, "火箭" },
    };
    return kinds;
}

// Any id of zero or more is a card; -1 and other negative ids count as empty.
int ValidCount(const CardId* cards, int count)
{
    int valid = 0;
    for (int i = 0; i < count; ++i)
        valid += cards[i] >= 0 ? 1 : 0;
    return valid;
}

// Every place is set to -1 first, so places past count read as empty; a null source leaves all
// empty, and count is clamped to 0..kMaxCardPlaces.
void CopyPlaces(CardPlaces& to, const CardId* from, int count)
{
    to.fill(-1);
    if (from)
        std::copy_n(from, std::clamp(count, 0, kMaxCardPlaces), to.begin());
}

} // namespace

// Only row 1 of the sequence rows gets faces: face f goes to place f - 1, so faces 3 to 14 take
// places 2 to 13 and 3-4-5 sits at places 2, 3, 4. Every other place of every row keeps 255.
void CCardLogic::InitRules()
{
    m_byMinMax[kPairRunMin] = 3;
    m_byMinMax[kTripleRunMin] = 2;
    m_vecPatterns = LandlordKinds();
    for (auto& row : m_bySeqRows)
        row.fill(255);
    for (int face = 3; face <= 14; ++face)
        m_bySeqRows[1][static_cast<std::size_t>(face - 1)] = static_cast<std::uint8_t>(face);
    BuildCardTable();
}

// Null cards or a count of zero or less add nothing. Sets of up to kMaxCardPlaces places try the
// quick paths first; only a Declined answer falls through to general recognition.
void CCardLogic::Analyse(const CardId* cards, int count, PatternResults& out)
{
    if (!cards || count <= 0)
        return;
    if (count <= kMaxCardPlaces && QuickPathsApply()) {
        // Recognised in place, straight into the array. Callers hand over
        // rows of a few cards and many empty places: those at the end are
        // passed over four at a time.
        int n = count;
        std::uint64_t four;
        // Four empty places (-1 each) read as an all-ones word. Example: 64 places with cards only
        // in places 0 to 2 drop to n = 4 after fifteen steps here, then to 3 in the loop below.
        while (n >= 4 && (std::memcpy(&four, cards + n - 4, sizeof four), four == ~std::uint64_t { 0 }))
            n -= 4;
        while (n > 0 && cards[n - 1] == -1)
            --n;
        if (n == 0)
            return;
        // A copy: the cards may also lie in a record of out, which growing
        // it moves.
        CardPlaces local = EmptyPlaces();
        std::copy_n(cards, n, local.begin());
        // Any answer other than Declined means the quick path handled the set, whether or not it
        // appended.
        if (QuickAppend(local, n, out) != QuickAnswer::Declined)
            return;
    }
    CardPlaces set = EmptyPlaces();
    int n = 0;
    // Empty places anywhere are dropped and the cards packed to the front; a 65th card ends the
    // call with no result.
    if (count <= kMaxCardPlaces) {
        std::copy_n(cards, count, set.begin());
        n = count;
        // Searchers hand over 64-place sets holding a few cards: the empty
        // places at the end change no answer, so recognition skips them.
        while (n > 0 && set[static_cast<std::size_t>(n - 1)] == -1)
            --n;
    } else {
        // A longer list is accepted when its cards fit the 64 places.
        for (int i = 0; i < count; ++i) {
            if (cards[i] == -1)
                continue;
            if (n == kMaxCardPlaces)
                return;
            set[static_cast<std::size_t>(n++)] = cards[i];
        }
    }

    // Recognition runs once per card table: the game's table copied into tables[0], plus any
    // variant BuildVariantTables appends.
    if (m_bWildCards && CountJokers(set.data(), n) > 0) {
        std::vector<CardTableCopy> tables(1);
        tables[0].fill(CardEntry {});
        std::copy_n(m_pCardTable.begin(), std::min<std::size_t>(m_pCardTable.size(), kMaxTableEntries),
            tables[0].begin());
        BuildVariantTables(set.data(), n, tables);
        for (int i = 0; i < n; ++i) {
            const int face = FaceOf(set[static_cast<std::size_t>(i)]);
            if (set[static_cast<std::size_t>(i)] >= 0 && face != 15 && face != 16)
                return;
        }
        for (const auto& table : tables) {
            PatternResult r;
            // Each table that recognises the set adds its own record, so one set can yield several
            // results, each storing the packed set as its cards.
            if (Recognise(n, set.data(), CardTable(table), r, set.data(), n)) {
                r.cards = set;
                out.push_back(std::move(r));
            }
        }
        return;
    }

    // Only lists longer than kMaxCardPlaces reach the quick paths here; shorter ones tried them
    // before the copy.
    if (count > kMaxCardPlaces && QuickPathsApply() && QuickAppend(set, n, out) != QuickAnswer::Declined)
        return;
    PatternResult r;
    if (Recognise(n, set.data(), {}, r, set.data(), n))
        out.push_back(std::move(r));
}

// Returns 0 for no pattern, 1 when FindSpecialPattern filled result, otherwise the kind number,
// with result.kind and result.key set. result.cards and result.given are written once the cards
// pass the checks, before any kind is tried.
int CCardLogic::Recognise(int count, const CardId* cards, CardTable table, PatternResult& result,
    const CardId* given, int givenCount)
{
    if (!cards)
        return 0;
    count = std::clamp(count, 0, kMaxCardPlaces);
    const int valid = ValidCount(cards, count);
    if (valid == 0)
        return 0;
    // A card the table does not hold is no card of this game: refusing it
    // keeps unknown ids from passing as a low single.
    for (int i = 0; i < count; ++i) {
        if (cards[i] >= 0 && !Lookup(table, cards[i]))
            return 0;
    }
    CopyPlaces(result.cards, cards, count);
    CopyPlaces(result.given, given, givenCount);

    // Kinds 1 to 127 by number; a negative kind reads as a large unsigned
    // number and falls outside with the rest.
    std::array<bool, 128> enabled {};
    // A kind is enabled only when m_vecPatterns lists it; the rules ask Listed before reporting.
    for (const auto& def : m_vecPatterns) {
        const auto number = static_cast<std::uint16_t>(def.id);
        if (number < enabled.size())
            enabled[number] = true;
    }

    // -1 ends recognition with nothing; any other non-zero value means result is already complete.
    const int special = FindSpecialPattern(cards, count, table, result, given, givenCount);
    if (special == -1)
        return 0;
    if (special != 0)
        return 1;

    HandShape shape = ShapeOf(cards, count, table);
    CardPlaces& work = shape.work;

    // A set made only of jokers is a bomb sized by the joker count and keyed by plain scores; the
    // rules are not consulted.
    if (m_bWildCards) {
        const int jokers = CountJokers(work.data(), count, table);
        if (jokers == valid) {
            BuildKey(work.data(), count, table, result.key, false);
            result.kind = BombKindOfCount(jokers);
            return static_cast<int>(result.kind);
        }
    }

    // The set as the kind rules read it: its sorted copy, asked through the
    // operations a game's rules may change.
    struct GeneralSet {
        CCardLogic& logic;
        HandShape& shape;
        CardTable table;
        int count;
        PatternResult& result;
        const std::array<bool, 128>& enabled;
        // f is the number of distinct faces, s1 to s3 the size-list entries for faces held once,
        // twice and three times, big whether some face is held 4 to 19 times.
        int f, s1, s2, s3, valid;
        bool big;

        bool Listed(PatternKind kind) const
        {
            const auto number = static_cast<std::uint16_t>(kind);
            // Kind 0 is never listed, so it cannot be reported through the rules.
            return number != 0 && number < enabled.size() && enabled[number];
        }
        bool ListedAny(PatternKind first, PatternKind last) const
        {
            for (int number = static_cast<int>(first); number <= static_cast<int>(last); ++number) {
                if (Listed(static_cast<PatternKind>(number)))
                    return true;
            }
            return false;
        }
        int SizeCount(int n) const { return LookupFaceCount(shape.sizes, static_cast<std::int16_t>(n)); }
        bool Runs(int n) { return logic.IsSequenceOfCount(n, shape.work.data(), count, table); }
        bool Flush() { return logic.IsFlush(shape.work.data(), count); }
        bool TriplesFlush() { return logic.GroupsOfCountAreFlush(3, shape.work.data(), count, table); }
        bool SameOrder() { return logic.IsSameOrder(shape.work.data(), count); }
        int TripleFace()
        {
            return PairKey(static_cast<std::uint32_t>(logic.FindGroupByCount(shape.faces, 3)));
        }
        int PairFace() { return PairKey(static_cast<std::uint32_t>(logic.FindGroupByCount(shape.faces, 2))); }
        // Returns 1 << 20 when no face is held n times; a face missing from m_pCardTable scores
        // -1.
        int LowestScoreOfSize(int n)
        {
            int lowest = 1 << 20;
            for (std::uint32_t pair : shape.faces) {
                if (PairCount(pair) == n)
                    lowest = std::min(lowest, logic.ScoreOfFace(PairKey(pair)));
            }
            return lowest;
        }
        int HighestScoreOfSize(int n)
        {
            int highest = -(1 << 20);
            for (std::uint32_t pair : shape.faces) {
                if (PairCount(pair) == n)
                    highest = std::max(highest, logic.ScoreOfFace(PairKey(pair)));
            }
            return highest;
        }
        // Drops empty the pairs, then the singles, in the sorted work copy so the key holds only
        // the main groups; result.cards keeps the full set. Later reads of shape.work see the
        // kickers gone.
        int Finish(PatternKind kind, int drops, bool sequence)
        {
            if (drops & kDropPairs)
                logic.ReplaceGroupsOfCount(2, shape.work.data(), count, table, -1);
            if (drops & kDropSingles)
                logic.ReplaceGroupsOfCount(1, shape.work.data(), count, table, -1);
            logic.BuildKey(shape.work.data(), count, table, result.key, sequence);
            result.kind = kind;
            return static_cast<int>(kind);
        }
    };
    GeneralSet set { *this, shape, table, count, result, enabled, shape.f, shape.s1, shape.s2, shape.s3,
        valid, shape.big };
    return ApplyKindRules(set);
}

// Faces and sizes come from the unsorted copy and don't depend on order, so the mode-2 sort
// changes only work. Example: 7 7 7 7 K 3 gives f = 3, big set, s1 = 2.
CCardLogic::HandShape CCardLogic::ShapeOf(const CardId* cards, int count, CardTable table)
{
    HandShape h;
    CopyPlaces(h.work, cards, count);
    CountFaces(h.faces, count, h.work.data(), table);
    h.f = h.faces.size();
    SortCards(h.work.data(), count, table, 2);
    CountGroupSizes(h.faces, h.sizes);
    h.s1 = LookupFaceCount(h.sizes, 1);
    h.s2 = LookupFaceCount(h.sizes, 2);
    h.s3 = LookupFaceCount(h.sizes, 3);
    for (std::uint32_t pair : h.faces)
        h.big = h.big || (PairCount(pair) >= 4 && PairCount(pair) <= 19);
    return h;
}

// Returns 0 when the set is not special, else the kind number with result filled; the given cards
// are not read.
int CCardLogic::FindSpecialPattern(
    const CardId* cards, int count, CardTable table, PatternResult& result, const CardId*, int)
{
    if (!cards)
        return 0;
    count = std::clamp(count, 0, kMaxCardPlaces);
    const int valid = ValidCount(cards, count);
    // Only sets of two, six or eight cards can be special.
    if (valid != 2 && valid != 6 && valid != 8)
        return 0;
    HandShape shape = ShapeOf(cards, count, table);
    CardPlaces& work = shape.work;
    const int f = shape.f, s1 = shape.s1, s2 = shape.s2;
    const bool big = shape.big;

    auto finish = [&](PatternKind kind) {
        result.cards = work;
        BuildKey(work.data(), count, table, result.key, false);
        result.kind = kind;
        return static_cast<int>(kind);
    };
    // A face held four or more times plus exactly two kicker faces: two singles among six cards,
    // two pairs among eight. Example: 7777 K 3 qualifies; 7777 33 has s1 = 0 and returns 0,
    // leaving it to the general rules.
    if ((f == 2 || f == 3) && big && (valid == 6 || valid == 8)) {
        if ((valid == 6 && s1 != 2) || (valid == 8 && s2 != 2))
            return 0;
        // The stored cards keep the kickers; only the key leaves them out.
        CardPlaces keyCards = work;
        ReplaceGroupsOfCount(1, keyCards.data(), count, table, -1);
        ReplaceGroupsOfCount(2, keyCards.data(), count, table, -1);
        result.cards = work;
        BuildKey(keyCards.data(), count, table, result.key, false);
        result.kind = PatternKind::FourWithTwo;
        return static_cast<int>(PatternKind::FourWithTwo);
    }
    // Two cards whose table faces are each 15 or 16 make the rocket.
    if (valid == 2) {
        int jokers = 0;
        for (int i = 0; i < count; ++i) {
            const int face = FaceOfIn(table, cards[i]);
            jokers += (face == 15 || face == 16) ? 1 : 0;
        }
        if (jokers == 2)
            return finish(PatternKind::Rocket);
    }
    return 0;
}

// Plain keys give each card's score padded to width 4, in the places' order. Run keys sort with
// mode 3, then give each card its place in the run row and its score (0 when m_bSuitTieBreak is
// off), each padded to width 2. Empty places add nothing.
void CCardLogic::BuildKey(const CardId* cards, int count, CardTable table, std::string& key, bool sequence)
{
    key.clear();
    if (!cards)
        return;
    count = std::clamp(count, 0, kMaxCardPlaces);
    CardPlaces work;
    CopyPlaces(work, cards, count);
    NormalizeCards(work.data(), count);
    if (!sequence) {
        for (int i = 0; i < count; ++i) {
            if (work[static_cast<std::size_t>(i)] != -1)
                cardkey::AppendPadded(key, ScoreOf(work[static_cast<std::size_t>(i)], table), 4);
        }
        return;
    }
    SortCards(work.data(), count, table, 3);
    const bool own = OwnSortsAndKeys();
    // Every card of one key shares the run row, so the engine's own rules
    // look it up once; rules of a game give each place themselves.
    const int row = own ? RunRowOf(work.data(), count) : -1;
    for (int i = 0; i < count; ++i) {
        const CardId card = work[static_cast<std::size_t>(i)];
        if (card < 0)
            continue;
        // A face absent from the row, or a set with no run row, keeps place 255.
        int place = 255;
        if (!own) {
            // The count passed is kMaxCardPlaces, so the row is found over the whole work copy,
            // padding included.
            place = GetSequencePos(card, work.data(), kMaxCardPlaces);
        } else if (row >= 0) {
            const int face = FaceOf(card);
            const auto& seq = m_bySeqRows[static_cast<std::size_t>(row)];
            for (int p = 0; p < kSeqRowLength; ++p) {
                if (seq[static_cast<std::size_t>(p)] == face) {
                    place = p;
                    break;
                }
            }
        }
        cardkey::AppendPadded(key, place, 2);
        cardkey::AppendPadded(key, m_bSuitTieBreak ? ScoreOf(card, table) : 0, 2);
    }
}

// Cleared first, so a null list yields an empty count; each card adds one to its face as the table
// reads it.
void CCardLogic::CountFaces(FaceCountList& out, int count, const CardId* cards, CardTable table)
{
    out.clear();
    if (!cards)
        return;
    for (int i = 0; i < count; ++i) {
        if (cards[i] != -1)
            out.addOne(static_cast<std::int16_t>(FaceOfIn(table, cards[i])));
    }
}

// Reads m_pCardTable, not a passed table: the score of the first entry with this face, or -1.
int CCardLogic::ScoreOfFace(int face)
{
    for (const auto& e : m_pCardTable) {
        if (e.id >= 0 && e.face == face)
            return e.score;
    }
    return -1;
}
