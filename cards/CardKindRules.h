#pragma once

// Internal to the card rules engine: what a set must be to be each kind,
// tried in order, the first that fits giving the set its kind. Both
// recognisers run these rules: the general one on sorted copies of the set,
// the counting one on the count of each face. A set description provides:
//   f, s1, s2, s3, valid, big: faces held, faces held once, twice and three
//       times, cards, and whether a face is held four to nineteen times;
//   Listed(kind), ListedAny(first, last) (a kind numbered first to last),
//       SizeCount(n) (faces held exactly n times), Runs(n) (the
//       faces held n times run along a sequence row), Flush(),
//       TriplesFlush() (each face held three times is of one suit),
//       SameOrder(), TripleFace(), PairFace(), and the lowest and highest
//       score of the faces held n times, LowestScoreOfSize(n) and
//       HighestScoreOfSize(n);
//   Finish(kind, drops, sequence): the key of the set less the dropped
//       groups, the kind, and what the recogniser answers for it.

#include "cards/CardLogic.h"

template <typename Set> int CCardLogic::ApplyKindRules(Set& s)
{
    const int f = s.f, s1 = s.s1, s2 = s.s2, s3 = s.s3, valid = s.valid;
    const bool big = s.big;
    auto listed = [&](PatternKind kind) { return s.Listed(kind); };
    auto within = [&](int minPlace, int maxPlace, int value) {
        return value >= m_byMinMax[static_cast<std::size_t>(minPlace)]
            && value <= m_byMinMax[static_cast<std::size_t>(maxPlace)];
    };

    // a-c: one face held once, twice or three times.
    if (f == 1 && s1 == 1 && listed(PatternKind::Single))
        return s.Finish(PatternKind::Single, 0, false);
    if (f == 1 && s2 == 1 && (listed(PatternKind::Pair) || listed(PatternKind::FlushPair))) {
        if (listed(PatternKind::FlushPair) && s.Flush())
            return s.Finish(PatternKind::FlushPair, 0, false);
        if (listed(PatternKind::Pair))
            return s.Finish(PatternKind::Pair, 0, false);
    }
    if (f == 1 && s3 == 1 && (listed(PatternKind::Triple) || listed(PatternKind::FlushTriple))) {
        if (listed(PatternKind::FlushTriple) && s.Flush())
            return s.Finish(PatternKind::FlushTriple, 0, false);
        if (listed(PatternKind::Triple))
            return s.Finish(PatternKind::Triple, 0, false);
    }
    // d: four or more of one face.
    if (f == 1 && valid >= 4 && listed(BombKindOfCount(valid))) {
        if (valid == 4 && listed(PatternKind::FlushFour) && s.Flush())
            return s.Finish(PatternKind::FlushFour, 0, false);
        if (valid == 5 && listed(PatternKind::FlushFive) && s.Flush())
            return s.Finish(PatternKind::FlushFive, 0, false);
        return s.Finish(BombKindOfCount(valid), 0, false);
    }
    // e: four with one single.
    if (listed(PatternKind::FourWithSingle) && f == 2 && big && valid == 5 && s1 == 1)
        return s.Finish(PatternKind::FourWithSingle, kDropSingles, false);
    // f: run of one-suit triples.
    if (listed(PatternKind::FlushTripleRun) && f >= 2 && within(kFlushTripleRunMin, kFlushTripleRunMax, s3)
        && s2 == 0 && s1 == 0 && 3 * s3 == valid && s.Runs(3) && s.TriplesFlush())
        return s.Finish(PatternKind::FlushTripleRun, 0, true);
    // g: runs of faces each held N times.
    if (f >= 2 && s.ListedAny(SequenceKindOfLength(4), SequenceKindOfLength(16))) {
        for (int n = 4; n <= 16; ++n) {
            const PatternKind kind = SequenceKindOfLength(n);
            if (!listed(kind))
                continue;
            const int groups = s.SizeCount(n);
            if (valid == n * groups && within(kGroupRunMin, kGroupRunMax, groups) && s.Runs(n))
                return s.Finish(kind, 0, true);
        }
    }
    // h: triple with a pair.
    if (listed(PatternKind::TripleWithPair) && f == 2 && !big && s3 == 1 && s1 == 0 && s2 == 1) {
        bool ok = true;
        int drops = 0;
        if (m_bPairInTripleKey) {
            if (m_bTripleAbovePair)
                ok = ScoreOfFace(s.PairFace()) < ScoreOfFace(s.TripleFace());
        } else {
            drops = kDropPairs;
        }
        if (ok)
            return s.Finish(PatternKind::TripleWithPair, drops, false);
    }
    // i: triple with two singles.
    if (listed(PatternKind::TripleWithTwoSingles) && f >= 3 && !big && s3 == 1 && s1 == 2 && s2 == 0
        && !m_bNoTripleTwoSingles)
        return s.Finish(PatternKind::TripleWithTwoSingles, kDropSingles, false);
    // j, k: runs of pairs.
    if (listed(PatternKind::FlushPairRun) && within(kFlushPairRunMin, kFlushPairRunMax, s2) && s1 == 0 && !big
        && s3 == 0 && s.Flush() && s.Runs(2))
        return s.Finish(PatternKind::FlushPairRun, 0, true);
    if (listed(PatternKind::PairRun) && within(kPairRunMin, kPairRunMax, s2) && s1 == 0 && !big && s3 == 0
        && s.Runs(2))
        return s.Finish(PatternKind::PairRun, 0, true);
    // l: run of triples with one pair each.
    if (listed(PatternKind::TripleRunWithPairs) && within(kTripleRunWithPairsMin, kTripleRunWithPairsMax, s3)
        && s2 == s3 && s1 == 0 && !big && s.Runs(3)) {
        bool ok = true;
        if (m_bTriplesAbovePairs)
            ok = s.LowestScoreOfSize(3) > s.HighestScoreOfSize(2);
        if (ok) {
            if (m_bPairRunRequired && !s.Runs(2))
                return 0;
            return s.Finish(PatternKind::TripleRunWithPairs, m_bKeepPairKickers ? 0 : kDropPairs, true);
        }
    }
    // m: run of triples with two kickers each, not all pairs.
    if (listed(PatternKind::TripleRunWithTwoKickers) && within(kTripleRunPairsMin, kTripleRunPairsMax, s3)
        && s1 + 2 * s2 == 2 * s3 && !big && s2 != s3 && s.Runs(3) && !m_bNoMixedTripleRun)
        return s.Finish(PatternKind::TripleRunWithTwoKickers, kDropPairs | kDropSingles, true);
    // n: triple with one single.
    if (listed(PatternKind::TripleWithSingle) && s3 == 1 && s1 == 1 && s2 == 0 && !big)
        return s.Finish(PatternKind::TripleWithSingle, m_bKeepSingleKicker ? 0 : kDropSingles, false);
    // o: run of triples with one single each.
    if (listed(PatternKind::TripleRunWithSingles) && s3 >= 2 && s1 == s3 && s2 == 0 && !big && s.Runs(3))
        return s.Finish(PatternKind::TripleRunWithSingles, kDropSingles, true);
    // p: run of triples.
    if (listed(PatternKind::TripleRun) && within(kTripleRunMin, kTripleRunMax, s3) && s2 == 0 && s1 == 0
        && 3 * s3 == valid && s.Runs(3))
        return s.Finish(PatternKind::TripleRun, 0, true);
    // q: straights.
    if ((listed(PatternKind::Straight) || listed(PatternKind::FlushStraight))
        && within(kStraightMin, kStraightMax, f) && f == s1 && s.Runs(1)) {
        if (listed(PatternKind::FlushStraight) && s.Flush())
            return s.Finish(PatternKind::FlushStraight, 0, true);
        if (listed(PatternKind::Straight))
            return s.Finish(PatternKind::Straight, 0, true);
    }
    // r: any other set.
    if (listed(PatternKind::OrderFlushSet) || listed(PatternKind::OrderSet) || listed(PatternKind::FlushSet)
        || listed(PatternKind::LooseSet)) {
        const bool isFlush = s.Flush();
        if (s.SameOrder())
            return s.Finish(isFlush ? PatternKind::OrderFlushSet : PatternKind::OrderSet, 0, false);
        return s.Finish(isFlush ? PatternKind::FlushSet : PatternKind::LooseSet, 0, false);
    }
    return 0;
}
