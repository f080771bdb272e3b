// Pattern recognition: interpretations of a set of cards and their keys.

#include "cards/CardKeyText.h"
#include "cards/CardLogic.h"

#include <algorithm>
#include <cstring>

namespace {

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

int ValidCount(const CardId* cards, int count)
{
    int valid = 0;
    for (int i = 0; i < count; ++i)
        valid += cards[i] >= 0 ? 1 : 0;
    return valid;
}

void CopyPlaces(CardPlaces& to, const CardId* from, int count)
{
    to.fill(-1);
    if (from)
        std::copy_n(from, std::clamp(count, 0, kMaxCardPlaces), to.begin());
}

} // namespace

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
        if (QuickAppend(local, n, out) != QuickAnswer::Declined)
            return;
    }
    CardPlaces set = EmptyPlaces();
    int n = 0;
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
            if (Recognise(n, set.data(), CardTable(table), r, set.data(), n)) {
                r.cards = set;
                out.push_back(std::move(r));
            }
        }
        return;
    }

    if (count > kMaxCardPlaces && QuickPathsApply() && QuickAppend(set, n, out) != QuickAnswer::Declined)
        return;
    PatternResult r;
    if (Recognise(n, set.data(), {}, r, set.data(), n))
        out.push_back(std::move(r));
}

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
    for (const auto& def : m_vecPatterns) {
        const auto number = static_cast<std::uint16_t>(def.id);
        if (number < enabled.size())
            enabled[number] = true;
    }
    auto listed = [&](PatternKind kind) {
        const auto number = static_cast<std::uint16_t>(kind);
        return number != 0 && number < enabled.size() && enabled[number];
    };

    const int special = FindSpecialPattern(cards, count, table, result, given, givenCount);
    if (special == -1)
        return 0;
    if (special != 0)
        return 1;

    HandShape shape = ShapeOf(cards, count, table);
    CardPlaces& work = shape.work;
    const FaceCountList& faces = shape.faces;
    const FaceCountList& sizes = shape.sizes;
    const int f = shape.f, s1 = shape.s1, s2 = shape.s2, s3 = shape.s3;
    const bool big = shape.big;

    auto finish = [&](PatternKind kind, bool sequence) {
        BuildKey(work.data(), count, table, result.key, sequence);
        result.kind = kind;
        return static_cast<int>(kind);
    };
    auto within = [&](int minPlace, int maxPlace, int value) {
        return value >= m_byMinMax[static_cast<std::size_t>(minPlace)]
            && value <= m_byMinMax[static_cast<std::size_t>(maxPlace)];
    };
    auto runs = [&](int n) { return IsSequenceOfCount(n, work.data(), count, table); };
    auto flush = [&] { return IsFlush(work.data(), count); };
    auto drop = [&](int n) { ReplaceGroupsOfCount(n, work.data(), count, table, -1); };

    if (m_bWildCards) {
        const int jokers = CountJokers(work.data(), count, table);
        if (jokers == valid)
            return finish(BombKindOfCount(jokers), false);
    }

    // a-c: one face held once, twice or three times.
    if (f == 1 && s1 == 1 && listed(PatternKind::Single))
        return finish(PatternKind::Single, false);
    if (f == 1 && s2 == 1 && (listed(PatternKind::Pair) || listed(PatternKind::FlushPair))) {
        if (listed(PatternKind::FlushPair) && flush())
            return finish(PatternKind::FlushPair, false);
        if (listed(PatternKind::Pair))
            return finish(PatternKind::Pair, false);
    }
    if (f == 1 && s3 == 1 && (listed(PatternKind::Triple) || listed(PatternKind::FlushTriple))) {
        if (listed(PatternKind::FlushTriple) && flush())
            return finish(PatternKind::FlushTriple, false);
        if (listed(PatternKind::Triple))
            return finish(PatternKind::Triple, false);
    }
    // d: four or more of one face.
    if (f == 1 && valid >= 4 && listed(BombKindOfCount(valid))) {
        if (valid == 4 && listed(PatternKind::FlushFour) && flush())
            return finish(PatternKind::FlushFour, false);
        if (valid == 5 && listed(PatternKind::FlushFive) && flush())
            return finish(PatternKind::FlushFive, false);
        return finish(BombKindOfCount(valid), false);
    }
    // e: four with one single.
    if (listed(PatternKind::FourWithSingle) && f == 2 && big && valid == 5 && s1 == 1) {
        drop(1);
        return finish(PatternKind::FourWithSingle, false);
    }
    // f: run of one-suit triples.
    if (listed(PatternKind::FlushTripleRun) && f >= 2 && within(kFlushTripleRunMin, kFlushTripleRunMax, s3)
        && s2 == 0 && s1 == 0 && 3 * s3 == valid && runs(3)
        && GroupsOfCountAreFlush(3, work.data(), count, table))
        return finish(PatternKind::FlushTripleRun, true);
    // g: runs of faces each held N times.
    if (f >= 2) {
        for (int n = 4; n <= 16; ++n) {
            const PatternKind kind = SequenceKindOfLength(n);
            if (!listed(kind))
                continue;
            const int groups = LookupFaceCount(sizes, static_cast<std::int16_t>(n));
            if (valid == n * groups && within(kGroupRunMin, kGroupRunMax, groups) && runs(n))
                return finish(kind, true);
        }
    }
    // h: triple with a pair.
    if (listed(PatternKind::TripleWithPair) && f == 2 && !big && s3 == 1 && s1 == 0 && s2 == 1) {
        bool ok = true;
        if (m_bPairInTripleKey) {
            if (m_bTripleAbovePair) {
                const int tripleFace = PairKey(static_cast<std::uint32_t>(FindGroupByCount(faces, 3)));
                const int pairFace = PairKey(static_cast<std::uint32_t>(FindGroupByCount(faces, 2)));
                ok = ScoreOfFace(pairFace) < ScoreOfFace(tripleFace);
            }
        } else {
            drop(2);
        }
        if (ok)
            return finish(PatternKind::TripleWithPair, false);
    }
    // i: triple with two singles.
    if (listed(PatternKind::TripleWithTwoSingles) && f >= 3 && !big && s3 == 1 && s1 == 2 && s2 == 0
        && !m_bNoTripleTwoSingles) {
        drop(1);
        return finish(PatternKind::TripleWithTwoSingles, false);
    }
    // j, k: runs of pairs.
    if (listed(PatternKind::FlushPairRun) && within(kFlushPairRunMin, kFlushPairRunMax, s2) && s1 == 0 && !big
        && s3 == 0 && flush() && runs(2))
        return finish(PatternKind::FlushPairRun, true);
    if (listed(PatternKind::PairRun) && within(kPairRunMin, kPairRunMax, s2) && s1 == 0 && !big && s3 == 0
        && runs(2))
        return finish(PatternKind::PairRun, true);
    // l: run of triples with one pair each.
    if (listed(PatternKind::TripleRunWithPairs) && within(kTripleRunWithPairsMin, kTripleRunWithPairsMax, s3)
        && s2 == s3 && s1 == 0 && !big && runs(3)) {
        bool ok = true;
        if (m_bTriplesAbovePairs) {
            int lowestTriple = 1 << 20;
            int highestPair = -(1 << 20);
            for (std::uint32_t pair : faces) {
                if (PairCount(pair) == 3)
                    lowestTriple = std::min(lowestTriple, ScoreOfFace(PairKey(pair)));
                else if (PairCount(pair) == 2)
                    highestPair = std::max(highestPair, ScoreOfFace(PairKey(pair)));
            }
            ok = lowestTriple > highestPair;
        }
        if (ok) {
            if (m_bPairRunRequired && !runs(2))
                return 0;
            if (!m_bKeepPairKickers)
                drop(2);
            return finish(PatternKind::TripleRunWithPairs, true);
        }
    }
    // m: run of triples with two kickers each, not all pairs.
    if (listed(PatternKind::TripleRunWithTwoKickers) && within(kTripleRunPairsMin, kTripleRunPairsMax, s3)
        && s1 + 2 * s2 == 2 * s3 && !big && s2 != s3 && runs(3) && !m_bNoMixedTripleRun) {
        drop(2);
        drop(1);
        return finish(PatternKind::TripleRunWithTwoKickers, true);
    }
    // n: triple with one single.
    if (listed(PatternKind::TripleWithSingle) && s3 == 1 && s1 == 1 && s2 == 0 && !big) {
        if (!m_bKeepSingleKicker)
            drop(1);
        return finish(PatternKind::TripleWithSingle, false);
    }
    // o: run of triples with one single each.
    if (listed(PatternKind::TripleRunWithSingles) && s3 >= 2 && s1 == s3 && s2 == 0 && !big && runs(3)) {
        drop(1);
        return finish(PatternKind::TripleRunWithSingles, true);
    }
    // p: run of triples.
    if (listed(PatternKind::TripleRun) && within(kTripleRunMin, kTripleRunMax, s3) && s2 == 0 && s1 == 0
        && 3 * s3 == valid && runs(3))
        return finish(PatternKind::TripleRun, true);
    // q: straights.
    if ((listed(PatternKind::Straight) || listed(PatternKind::FlushStraight))
        && within(kStraightMin, kStraightMax, f) && f == s1 && runs(1)) {
        if (listed(PatternKind::FlushStraight) && flush())
            return finish(PatternKind::FlushStraight, true);
        if (listed(PatternKind::Straight))
            return finish(PatternKind::Straight, true);
    }
    // r: any other set.
    if (listed(PatternKind::OrderFlushSet) || listed(PatternKind::OrderSet) || listed(PatternKind::FlushSet)
        || listed(PatternKind::LooseSet)) {
        const bool isFlush = flush();
        if (IsSameOrder(work.data(), count))
            return finish(isFlush ? PatternKind::OrderFlushSet : PatternKind::OrderSet, false);
        return finish(isFlush ? PatternKind::FlushSet : PatternKind::LooseSet, false);
    }
    return 0;
}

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
    // Every card of one key shares the run row, so it is looked up once.
    const int row = RunRowOf(work.data(), count);
    for (int i = 0; i < count; ++i) {
        const CardId card = work[static_cast<std::size_t>(i)];
        if (card < 0)
            continue;
        int place = 255;
        if (row >= 0) {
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

int CCardLogic::ScoreOfFace(int face)
{
    for (const auto& e : m_pCardTable) {
        if (e.id >= 0 && e.face == face)
            return e.score;
    }
    return -1;
}
