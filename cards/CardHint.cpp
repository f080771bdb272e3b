// Hint search: candidate plays from a hand, lowest first.

#include "cards/CardQuick.h"

#include <algorithm>

// A hand with the face of every place, looked up once, and how many cards of
// each face it holds, counted once. Empty places after the last card are left
// out: no searcher takes anything from them.
class CCardLogic::HandFaces {
public:
    // Count is clamped to 0..kMaxCardPlaces, a null array gives 0 and trailing -1 places are
    // trimmed, so the loops below never read past the last card. The listed kinds are fetched once
    // here, when quick paths apply.
    HandFaces(CCardLogic& logic, const CardId* cards, int count)
        : m_count(std::clamp(count, 0, kMaxCardPlaces))
    {
        if (!cards)
            m_count = 0;
        while (m_count > 0 && cards[m_count - 1] == -1)
            --m_count;
        const bool quick = logic.QuickPathsApply();
        if (quick) {
            m_listed = logic.ListedKindBits();
            m_hasListed = true;
        }
        for (int i = 0; i < m_count; ++i) {
            const CardId card = cards[i];
            m_cards[static_cast<std::size_t>(i)] = card;
            // Interior -1 places keep face -1 and are not counted in m_held.
            const int face = card == -1 ? -1 : logic.SearchFaceOf(card, quick);
            m_faces[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(face);
            if (face >= 0 && face < static_cast<int>(m_held.size()))
                ++m_held[static_cast<std::size_t>(face)];
        }
    }
    HandFaces(const HandFaces&) = delete;
    HandFaces& operator=(const HandFaces&) = delete;
    int count() const { return m_count; }
    // The listed kinds, worked out once for every set of this hand that is
    // recognised; none when the general recogniser answers.
    const ListedKinds* listed() const { return m_hasListed ? &m_listed : nullptr; }
    CardId card(int i) const { return m_cards[static_cast<std::size_t>(i)]; }
    int face(int i) const { return m_faces[static_cast<std::size_t>(i)]; }
    // Faces outside 0..255 are counted by scanning, so held(-1) gives the number of interior empty
    // places.
    int held(int face) const
    {
        if (face >= 0 && face < static_cast<int>(m_held.size()))
            return m_held[static_cast<std::size_t>(face)];
        int n = 0;
        for (int i = 0; i < m_count; ++i)
            n += m_faces[static_cast<std::size_t>(i)] == face ? 1 : 0;
        return n;
    }
    // Appends the first k cards of face (list order) to set at length; from
    // may name a place before which the face is not held.
    void appendFirst(int face, int k, CardPlaces& set, int& length, int from = 0) const
    {
        // Once the set is full, further matches are skipped, so fewer than k cards may be
        // appended; from only lets the scan start later.
        for (int i = from; i < m_count && k > 0; ++i) {
            if (m_faces[static_cast<std::size_t>(i)] != face || length >= kMaxCardPlaces)
                continue;
            set[static_cast<std::size_t>(length++)] = m_cards[static_cast<std::size_t>(i)];
            --k;
        }
    }

private:
    ListedKinds m_listed {};
    bool m_hasListed = false;
    int m_count;
    // Only the first m_count entries of m_cards and m_faces are written by the constructor.
    std::array<CardId, kMaxCardPlaces> m_cards;
    std::array<std::int16_t, kMaxCardPlaces> m_faces;
    // Indexed by face; only faces 0..255 are counted here.
    std::array<std::uint8_t, 256> m_held {};
};

namespace {

// Copies non-empty cards in order, at most limit of them and never past the end of set. Example: a
// triple's cards with limit 2 give its first two cards.
void AppendCards(CardPlaces& set, int& length, const CardPlaces& cards, int limit = kMaxCardPlaces)
{
    for (CardId c : cards) {
        if (limit <= 0)
            break;
        if (c == -1 || length >= kMaxCardPlaces)
            continue;
        set[static_cast<std::size_t>(length++)] = c;
        --limit;
    }
}

int CardsIn(const CardPlaces& cards)
{
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), [](CardId c) { return c != -1; }));
}

// Cards of one face in a single, a pair and a triple; 0 for other kinds.
int GroupSize(PatternKind kind)
{
    // Gives the first n from 1 to 3 for which BombKindOfCount(n) is kind, or 0 when there is none.
    for (int n = 1; n <= 3; ++n) {
        if (BombKindOfCount(n) == kind)
            return n;
    }
    return 0;
}

// The strict predicate moves a record only past records it is less than, so equal records keep
// their arrival order.
template <typename Less> void InsertionSort(PatternResults& results, Less less)
{
    for (std::size_t i = 1; i < results.size(); ++i) {
        PatternResult moving = std::move(results[i]);
        std::size_t j = i;
        for (; j > 0 && less(moving, results[j - 1]); --j)
            results[j] = std::move(results[j - 1]);
        results[j] = std::move(moving);
    }
}

} // namespace

// Acts only while a hint search is running on this very list: the first new record from first on
// that beats the last play sets done, and the searchers stop at their next check.
void CCardLogic::NoteCandidates(const PatternResults& out, std::size_t first)
{
    if (&out != m_hintSearch.list || m_hintSearch.done)
        return;
    for (std::size_t i = first; i < out.size(); ++i) {
        if (Compare(out[i], *m_hintSearch.last) == 1) {
            m_hintSearch.done = true;
            return;
        }
    }
}

// The general recogniser is given the whole kMaxCardPlaces array, so the places after length are
// part of its input.
void CCardLogic::AnalyseSet(const CardPlaces& set, int length, PatternResults& out, const ListedKinds* listed)
{
    const std::size_t first = out.size();
    if (QuickPathsApply()) {
        if (QuickAppend(set, length, out, listed) == QuickAnswer::Declined)
            Analyse(set.data(), kMaxCardPlaces, out);
    } else {
        Analyse(set.data(), kMaxCardPlaces, out);
    }
    NoteCandidates(out, first);
}

void CCardLogic::AnalyseKinds(const CardPlaces& set, int length, PatternKind kindA, PatternKind kindB,
    PatternResults& out, const ListedKinds* listed)
{
    // Analysed in place; what is of neither kind is taken out again, so the
    // candidate check sees only what stays.
    const std::size_t first = out.size();
    // The search is suspended while the unfiltered records sit in out; otherwise a record of
    // another kind that is erased below could end the search.
    const HintSearch search = m_hintSearch;
    m_hintSearch.list = nullptr;
    AnalyseSet(set, length, out, listed);
    m_hintSearch = search;
    // Stable compaction keeps the order of the surviving records; only those are then offered to
    // NoteCandidates.
    std::size_t kept = first;
    for (std::size_t i = first; i < out.size(); ++i) {
        if (out[i].kind != kindA && out[i].kind != kindB)
            continue;
        if (kept != i)
            out[kept] = std::move(out[i]);
        ++kept;
    }
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(kept), out.end());
    NoteCandidates(out, first);
}

// Each face is tried once, at the first place where it appears, and only when it is held exactly n
// times. Faces outside 0..255 are skipped.
void CCardLogic::CollectExactGroupsInto(int n, const CardId* cards, int count, PatternResults& out)
{
    const HandFaces hand(*this, cards, count);
    std::array<std::uint64_t, 4> done {};
    for (int i = 0; i < hand.count(); ++i) {
        if (m_hintSearch.done)
            return;
        const int face = hand.face(i);
        if (face < 0 || face > 255)
            continue;
        // The 256 faces are split into four 64-bit words: face 70 goes to word 1, bit 6.
        const std::uint64_t bit = std::uint64_t { 1 } << (face % 64);
        if (done[static_cast<std::size_t>(face / 64)] & bit)
            continue;
        done[static_cast<std::size_t>(face / 64)] |= bit;
        if (hand.held(face) != n)
            continue;
        CardPlaces group = EmptyPlaces();
        int length = 0;
        // Starting at place i is enough, because the face is not held at any earlier place.
        hand.appendFirst(face, n, group, length, i);
        AnalyseSet(group, length, out, hand.listed());
    }
}

// Duplicates are removed after all groups are collected, with the flag set to true.
void CCardLogic::CollectExactGroups(int n, const CardId* cards, int count, PatternResults& out)
{
    CollectExactGroupsInto(n, cards, count, out);
    RemoveDuplicatePatterns(out, true);
}

void CCardLogic::CollectGroupsBySize(const CardId* cards, int count, PatternResults& out)
{
    // Exact group sizes 1 to 19 all go into one list, and duplicates are removed once at the end.
    for (int n = 1; n <= 19; ++n)
        CollectExactGroupsInto(n, cards, count, out);
    RemoveDuplicatePatterns(out, true);
}

// Every place whose face is held at least n times yields the first n cards of that face, so a face
// held three times is tried three times. Example: with n 2, a face held three times gives one
// recognition and two copies of its record on the quick path.
void CCardLogic::CollectSplitGroups(int n, const CardId* cards, int count, PatternResults& out)
{
    const HandFaces hand(*this, cards, count);
    // Every card of a face brings the same group again. The engine's own
    // recognition answers a set the same each time, so the first answer is
    // copied rather than worked out anew.
    const bool quick = QuickPathsApply();
    // In this table, -1 means the face has not been recognised yet, -2 means its recognition did
    // not give exactly one record, and any other value is the index in out of that single record.
    std::array<std::int16_t, 256> answered;
    if (quick)
        answered.fill(-1);
    for (int i = 0; i < hand.count(); ++i) {
        if (m_hintSearch.done)
            return;
        const int face = hand.face(i);
        if (face < 0 || hand.held(face) < n)
            continue;
        const std::size_t first = out.size();
        const auto f = static_cast<std::size_t>(face);
        if (quick && answered[f] != -1) {
            if (answered[f] >= 0) {
                out.push_back(out[static_cast<std::size_t>(answered[f])]);
                NoteCandidates(out, first);
            }
            continue;
        }
        CardPlaces group = EmptyPlaces();
        int length = 0;
        hand.appendFirst(face, n, group, length);
        AnalyseSet(group, length, out, hand.listed());
        // Only a single record whose index fits in int16 is reused; other answers are stored as
        // -2, and that face is then skipped without a copy.
        if (quick && face <= 255)
            answered[f] = out.size() == first + 1 && first < 32767 ? static_cast<std::int16_t>(first) : -2;
    }
}

void CCardLogic::CollectAllSplitGroups(const CardId* cards, int count, PatternResults& out)
{
    for (int n = 1; n <= 19; ++n)
        CollectSplitGroups(n, cards, count, out);
}

// Only when exactly two places hold face 15 or 16 are those two cards analysed together; one, or
// three or more, adds nothing.
void CCardLogic::CollectRocket(const CardId* cards, int count, PatternResults& out)
{
    const HandFaces hand(*this, cards, count);
    CardPlaces jokers = EmptyPlaces();
    int found = 0;
    for (int i = 0; i < hand.count(); ++i) {
        if (m_hintSearch.done)
            return;
        if (hand.face(i) == 15 || hand.face(i) == 16) {
            if (found < kMaxCardPlaces)
                jokers[static_cast<std::size_t>(found)] = hand.card(i);
            ++found;
        }
    }
    if (found == 2)
        AnalyseSet(jokers, 2, out, hand.listed());
}

void CCardLogic::FindRuns(const CardId* cards, int count, int width, bool exactStart, int minLength,
    PatternKind kindA, PatternKind kindB, PatternResults& out)
{
    const HandFaces hand(*this, cards, count);
    // Each row of m_bySeqRows is searched on its own, and started is reset for each row, so one
    // face may start a run in several rows.
    for (const auto& row : m_bySeqRows) {
        std::array<bool, 256> started {};
        for (int i = 0; i < hand.count(); ++i) {
            if (m_hintSearch.done)
                return;
            const int face = hand.face(i);
            if (face < 0 || face > 255 || started[static_cast<std::size_t>(face)])
                continue;
            const int held = hand.held(face);
            // With exactStart the starting face must be held exactly width times; the faces that
            // extend the run only need at least width.
            if (exactStart ? held != width : held < width)
                continue;
            started[static_cast<std::size_t>(face)] = true;
            CardPlaces set = EmptyPlaces();
            int length = 0;
            hand.appendFirst(face, width, set, length);
            int groups = 1;
            if (groups >= minLength)
                AnalyseKinds(set, length, kindA, kindB, out, hand.listed());
            int current = face;
            // Follows the row from the current face to the next one for at most 13 steps, ending
            // at the row's end, at a 255 entry, or at a face held fewer than width times. Example:
            // width 2, minLength 3 and faces 3 to 6 each held twice give 3-4-5 and 3-4-5-6 from
            // face 3, then 4-5-6 from face 4.
            for (int step = 0; step < 13; ++step) {
                const auto place = std::find(row.begin(), row.end(), current);
                if (place == row.end() || place + 1 == row.end() || *(place + 1) == 255)
                    break;
                const int next = *(place + 1);
                if (hand.held(next) < width)
                    break;
                hand.appendFirst(next, width, set, length);
                current = next;
                if (++groups >= minLength)
                    AnalyseKinds(set, length, kindA, kindB, out, hand.listed());
                if (m_hintSearch.done)
                    return;
            }
        }
    }
}

void CCardLogic::FindStraights(const CardId* hand, int count, PatternResults& out)
{
    FindRuns(hand, count, 1, false, m_byMinMax[kStraightMin], PatternKind::Straight,
        PatternKind::FlushStraight, out);
}

void CCardLogic::FindPairRuns(const CardId* hand, int count, PatternResults& out)
{
    FindRuns(
        hand, count, 2, false, m_byMinMax[kPairRunMin], PatternKind::PairRun, PatternKind::FlushPairRun, out);
}

void CCardLogic::FindTripleRuns(const CardId* hand, int count, PatternResults& out)
{
    // Triple runs must start from a face held exactly three times, and both kind arguments are
    // TripleRun.
    FindRuns(
        hand, count, 3, true, m_byMinMax[kTripleRunMin], PatternKind::TripleRun, PatternKind::TripleRun, out);
}

// Each run gets one kicker group per triple, taken from the hand's exact groups of kickerWidth
// cards in collected order. When there are too few, kickerWidth cards are taken from each larger
// group of the rest of the hand. The result is kept only if it is recognised as kind. Example: a
// two-triple run with kickerWidth 1 and one exact single takes a second card from a pair.
void CCardLogic::FindTripleRunsWithKickers(const PatternResults& runs, const CardId* hand, int count,
    int kickerWidth, PatternKind kind, PatternResults& out)
{
    if (runs.empty())
        return;
    PatternResults kickers;
    CollectExactGroups(kickerWidth, hand, count, kickers);
    for (const auto& run : runs) {
        if (m_hintSearch.done)
            return;
        // A run's triple count is its card count divided by 3, so a run of 6 cards needs 2 kicker
        // groups.
        const int triples = CardsIn(run.cards) / 3;
        CardPlaces set = EmptyPlaces();
        int length = 0;
        AppendCards(set, length, run.cards);
        const int exact = std::min<int>(triples, static_cast<int>(kickers.size()));
        for (int k = 0; k < exact; ++k)
            AppendCards(set, length, kickers[static_cast<std::size_t>(k)].cards);
        if (exact < triples) {
            // Short of exact kickers: break them out of what the run leaves,
            // smaller groups first.
            CardPlaces rest = EmptyPlaces();
            std::copy_n(hand, std::clamp(count, 0, kMaxCardPlaces), rest.begin());
            RemoveCards(rest, run.cards.data(), kMaxCardPlaces);
            PatternResults larger;
            for (int size = kickerWidth + 1; size <= 3; ++size)
                CollectExactGroups(size, rest.data(), kMaxCardPlaces, larger);
            const int broken = std::min<int>(triples - exact, static_cast<int>(larger.size()));
            for (int k = 0; k < broken; ++k)
                AppendCards(set, length, larger[static_cast<std::size_t>(k)].cards, kickerWidth);
        }
        AnalyseKinds(set, length, kind, kind, out);
    }
}

void CCardLogic::FindTripleRunsWithPairs(const CardId* hand, int count, PatternResults& out)
{
    // The plain runs stay in the output ahead of their kicker plays.
    const std::size_t first = out.size();
    // The runs are copied after they are appended, so out keeps each plain run and then receives
    // the kicker plays built on it.
    FindTripleRuns(hand, count, out);
    const PatternResults runs(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    FindTripleRunsWithKickers(runs, hand, count, 2, PatternKind::TripleRunWithPairs, out);
}

void CCardLogic::FindTripleRunsWithSingles(const CardId* hand, int count, PatternResults& out)
{
    PatternResults runs;
    // The runs go into a local list, so only the kicker plays reach out.
    FindTripleRuns(hand, count, runs);
    FindTripleRunsWithKickers(runs, hand, count, 1, PatternKind::TripleRunWithSingles, out);
}

void CCardLogic::FindTriplesWithPair(const CardId* hand, int count, PatternResults& out)
{
    PatternResults triples;
    CollectExactGroups(3, hand, count, triples);
    PatternResults pairs;
    CollectExactGroups(2, hand, count, pairs);
    // Returns after the first triple that yields a play, so at most one record is appended.
    for (const auto& triple : triples) {
        if (m_hintSearch.done)
            return;
        CardPlaces set = EmptyPlaces();
        int length = 0;
        AppendCards(set, length, triple.cards);
        PatternResults found;
        if (!pairs.empty()) {
            AppendCards(set, length, pairs.front().cards);
            AnalyseKinds(set, length, PatternKind::TripleWithPair, PatternKind::TripleWithPair, found);
        }
        if (found.empty()) {
            AppendCards(set, length, triples.front().cards, 2);
            AnalyseKinds(set, length, PatternKind::TripleWithPair, PatternKind::TripleWithPair, found);
        }
        if (!found.empty()) {
            out.push_back(std::move(found.front()));
            return;
        }
    }
}

void CCardLogic::FindEachTripleWithPair(const CardId* hand, int count, PatternResults& out)
{
    PatternResults pairs;
    CollectExactGroups(2, hand, count, pairs);
    // With no exact pair, the single proposal of FindTriplesWithPair is used. Otherwise every
    // exact triple is joined with the first exact pair and appended straight to out, so
    // NoteCandidates can end the search there.
    if (pairs.empty()) {
        // Kickers broken out of another triple stay the single proposal of
        // the plain search.
        FindTriplesWithPair(hand, count, out);
        return;
    }
    PatternResults triples;
    CollectExactGroups(3, hand, count, triples);
    for (const auto& triple : triples) {
        if (m_hintSearch.done)
            return;
        CardPlaces set = EmptyPlaces();
        int length = 0;
        AppendCards(set, length, triple.cards);
        AppendCards(set, length, pairs.front().cards);
        AnalyseKinds(set, length, PatternKind::TripleWithPair, PatternKind::TripleWithPair, out);
    }
}

void CCardLogic::FindTriplesWithSingle(const CardId* hand, int count, PatternResults& out)
{
    PatternResults triples;
    CollectExactGroups(3, hand, count, triples);
    if (triples.empty())
        return;
    PatternResults singles;
    CollectExactGroups(1, hand, count, singles);
    PatternResults pairs;
    CollectExactGroups(2, hand, count, pairs);
    // Kicker cards are tried from singles, then pairs, then triples, one card from the front of
    // each list that is not empty.
    const PatternResults* sources[] = { &singles, &pairs, &triples };
    for (const auto& triple : triples) {
        if (m_hintSearch.done)
            return;
        CardPlaces set = EmptyPlaces();
        int length = 0;
        AppendCards(set, length, triple.cards);
        for (const PatternResults* source : sources) {
            if (source->empty())
                continue;
            AppendCards(set, length, source->front().cards, 1);
            PatternResults found;
            AnalyseKinds(set, length, PatternKind::TripleWithSingle, PatternKind::TripleWithSingle, found);
            if (!found.empty())
                out.push_back(std::move(found.front()));
        }
    }
}

void CCardLogic::SortPatternResults(PatternResults& results, int mode)
{
    // Records of kind None are dropped in every mode; a mode other than 0, 1 or 2 does only that.
    PatternResults kept;
    kept.reserve(results.size());
    for (auto& r : results) {
        if (r.kind != PatternKind::None)
            kept.push_back(std::move(r));
    }
    // Insertion keeps the order of records the predicate does not separate
    // (the predicates leave records of different kinds unordered).
    switch (mode) {
    case 0:
        InsertionSort(kept, ComparePatternKeyDesc);
        break;
    case 1:
        InsertionSort(kept, ComparePatternWeight);
        break;
    case 2:
        InsertionSort(kept, ComparePatternKeyAsc);
        break;
    default:
        break;
    }
    results = std::move(kept);
}

void CCardLogic::FindHint(const CardId* hand, int count, const PatternResult& last, PatternResults& out)
{
    if (!hand)
        return;
    // The count is clamped so that the copy into the fixed-size array below stays in range.
    count = std::clamp(count, 0, kMaxCardPlaces);
    // A quick hint that answers ends the call before any general searcher runs.
    if (QuickPathsApply() && QuickHint(hand, count, last, out))
        return;
    CardPlaces sorted = EmptyPlaces();
    std::copy_n(hand, count, sorted.begin());
    // The searchers work on a sorted copy, so the caller's hand is never reordered.
    SortCards(sorted.data(), count, {}, 1);
    const CardId* cards = sorted.data();

    // The array is kept between calls, and reserved: growing it moves every
    // record held so far.
    PatternResults candidates = std::move(m_hintScratch);
    candidates.clear();
    candidates.reserve(32);
    // Unless the candidates are weighed and sorted, the first that beats the
    // last play is the proposal, and the searchers may stop there.
    const bool weighed = last.kind == PatternKind::TripleWithSingle || last.kind == PatternKind::TripleRunWithSingles;
    // The search state is reset first, so a weighed search, or one run without quick paths, never
    // ends early.
    m_hintSearch = HintSearch {};
    if (!weighed && QuickPathsApply())
        m_hintSearch = HintSearch { &candidates, &last, false };
    // On every return, including the default case below, the destructor ends the search and hands
    // the array back for the next call.
    struct Restore {
        CCardLogic& logic;
        PatternResults& candidates;
        ~Restore()
        {
            logic.m_hintSearch = HintSearch {};
            logic.m_hintScratch = std::move(candidates);
        }
    } restore { *this, candidates };
    auto bombs = [&] {
        CollectExactGroups(4, cards, count, candidates);
        CollectRocket(cards, count, candidates);
    };
    // Candidates of the last play's kind weigh 1000, fours of a face 3000, the rocket 5000 and all
    // other kinds 10000; the list is then ordered by ComparePatternWeight.
    auto weigh = [&] {
        for (auto& c : candidates) {
            if (c.kind == last.kind)
                c.weight = 1000;
            else if (c.kind == PatternKind::FourOfAFace)
                c.weight = 3000;
            else if (c.kind == PatternKind::Rocket)
                c.weight = 5000;
            else
                c.weight = 10000;
        }
        SortPatternResults(candidates, 1);
    };
    switch (last.kind) {
    case PatternKind::Single:
    case PatternKind::Pair:
    case PatternKind::Triple:
        // GroupSize turns the last kind into 1, 2 or 3, so only faces held exactly that many times
        // are offered here.
        CollectExactGroups(GroupSize(last.kind), cards, count, candidates);
        bombs();
        break;
    case PatternKind::TripleWithPair:
        FindEachTripleWithPair(cards, count, candidates);
        bombs();
        break;
    case PatternKind::TripleWithSingle: {
        // The jokers of a rocket are kept together, never spent as kickers.
        CardPlaces rest = sorted;
        CollectRocket(rest.data(), count, candidates);
        // Candidates is empty before this point, so its front is the rocket when one was found.
        if (!candidates.empty())
            RemoveCards(rest, candidates.front().cards.data(), kMaxCardPlaces);
        FindTriplesWithSingle(rest.data(), count, candidates);
        CollectExactGroups(4, rest.data(), count, candidates);
        weigh();
        break;
    }
    // Against these kinds, only fours of a face and the rocket are searched.
    case PatternKind::FourWithTwo:
    case PatternKind::FourOfAFace:
        bombs();
        break;
    case PatternKind::PairRun:
        FindPairRuns(cards, count, candidates);
        bombs();
        break;
    case PatternKind::TripleRun:
        FindTripleRuns(cards, count, candidates);
        bombs();
        break;
    case PatternKind::TripleRunWithPairs:
        FindTripleRunsWithPairs(cards, count, candidates);
        bombs();
        break;
    case PatternKind::TripleRunWithSingles:
        FindTripleRunsWithSingles(cards, count, candidates);
        bombs();
        weigh();
        break;
    case PatternKind::Straight:
        FindStraights(cards, count, candidates);
        bombs();
        break;
    // Any other last kind ends the call with out unchanged.
    default:
        return;
    }
    // Appends the first candidate, in list order, that beats the last play, and reports whether
    // there was one.
    auto firstBeating = [&](const PatternResults& list) {
        for (const auto& c : list) {
            if (Compare(c, last) == 1) {
                out.push_back(c);
                return true;
            }
        }
        return false;
    };
    if (firstBeating(candidates))
        return;
    // The search is ended so that the broken-group candidates below are all collected.
    m_hintSearch = HintSearch {};
    // Cards broken out of larger groups are offered only to a caller whose
    // array holds no proposal yet.
    const int size = GroupSize(last.kind);
    if (size == 0 || !out.empty())
        return;
    PatternResults broken;
    if (size == 1) {
        // Each sorted place is analysed on its own, so a single can come out of any group.
        for (int i = 0; i < count; ++i)
            Analyse(&sorted[static_cast<std::size_t>(i)], 1, broken);
    } else {
        CollectSplitGroups(size, cards, count, broken);
    }
    firstBeating(broken);
}

bool CCardLogic::FindBeatingByClass(
    const CardId* last, int lastCount, const CardId* hand, int handCount, PatternResult& out)
{
    PatternResults lastList;
    Analyse(last, lastCount, lastList);
    RemoveDuplicatePatterns(lastList, false);
    if (lastList.empty())
        return false;
    const int lastClass = MaxPatternClass(lastList);
    for (auto& r : lastList)
        r.marked = PatternClass(r.kind) == lastClass ? 1 : 0;

    // The first 50 entries hold 10, 20, ... 500 and the last ten are 0; the walk starts at the
    // entry equal to the last play's top class, or at the first entry when none is equal.
    std::array<int, 60> ladder {};
    for (int i = 0; i < 50; ++i)
        ladder[static_cast<std::size_t>(i)] = 10 * (i + 1);
    const auto at = std::find(ladder.begin(), ladder.end(), lastClass);
    const std::size_t start = at == ladder.end() ? 0 : static_cast<std::size_t>(at - ladder.begin());

    // For each ladder value from start on, groups are scanned from the back; after the
    // key-descending sort, this tries the lowest key first. The first group that beats the last
    // play on its own is returned.
    auto walk = [&](const PatternResults& groups) {
        for (std::size_t l = start; l < ladder.size(); ++l) {
            for (std::size_t g = groups.size(); g-- > 0;) {
                if (PatternClass(groups[g].kind) != ladder[l])
                    continue;
                PatternResults single { groups[g] };
                single.front().marked = 1;
                if (AnyBeats(lastList, single, false)) {
                    out = groups[g];
                    return true;
                }
            }
        }
        return false;
    };
    // Whole groups are tried before groups broken out of larger ones, and the second list is built
    // only when no whole group beats.
    PatternResults groups;
    CollectGroupsBySize(hand, handCount, groups);
    SortPatternResults(groups, 0);
    if (walk(groups))
        return true;
    PatternResults split;
    CollectAllSplitGroups(hand, handCount, split);
    SortPatternResults(split, 0);
    return walk(split);
}
