// Speed of the landlord rules: recognition, the play check, the hint and the
// collection of every beating reply.

#include "cards/CardLogic.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A dealt hand in a fixed 22-slot array; slots past count hold -1.
struct Hand {
    std::array<CardId, 22> cards;
    int count;
};

Hand DealHand(std::mt19937& random, int size)
{
    std::array<CardId, 54> deck;
    // OR-ing with 1 sets the seed's low bit, so the seed Shuffle gets is always odd.
    Shuffle(deck.data(), 54, static_cast<unsigned>(random() | 1));
    Hand hand;
    hand.cards.fill(-1);
    // The first size cards of the shuffled deck become the hand; the fill above leaves the rest as
    // -1.
    std::copy_n(deck.begin(), size, hand.cards.begin());
    hand.count = size;
    return hand;
}

// Every play the searchers find in a hand, plus a few random cuts of it that
// mostly form no pattern.
std::vector<CardPlaces> PlaysOf(CCardLogic& logic, const Hand& hand, std::mt19937& random)
{
    // Each searcher runs over all 22 slots, placeholders included, and appends its finds to the
    // same list.
    PatternResults found;
    logic.CollectAllSplitGroups(hand.cards.data(), 22, found);
    logic.FindStraights(hand.cards.data(), 22, found);
    logic.FindPairRuns(hand.cards.data(), 22, found);
    logic.FindTripleRunsWithPairs(hand.cards.data(), 22, found);
    logic.FindTripleRunsWithSingles(hand.cards.data(), 22, found);
    logic.FindTriplesWithSingle(hand.cards.data(), 22, found);
    logic.FindEachTripleWithPair(hand.cards.data(), 22, found);
    logic.CollectRocket(hand.cards.data(), 22, found);
    std::vector<CardPlaces> plays;
    for (const auto& r : found)
        plays.push_back(r.cards);
    for (int cut = 0; cut < 4; ++cut) {
        std::array<CardId, 22> shuffled = hand.cards;
        // Only the dealt cards are shuffled, and the cut takes 1 to 8 of them: random() % 8 of 4
        // gives a 5-card cut.
        std::shuffle(shuffled.begin(), shuffled.begin() + hand.count, random);
        CardPlaces play = EmptyPlaces();
        const int size = 1 + static_cast<int>(random() % 8);
        std::copy_n(shuffled.begin(), size, play.begin());
        plays.push_back(play);
    }
    return plays;
}

// One rule object is shared by every benchmark in the file.
CCardLogic& Rules()
{
    static CCardLogic logic;
    // The comma operator runs Setup once, inside the static's one-time initialisation, and stores
    // true.
    static const bool ready = (logic.Setup(3, 1, 3, 54), true);
    (void)ready;
    return logic;
}

void BM_Analyse_Landlord(benchmark::State& state)
{
    CCardLogic& logic = Rules();
    std::mt19937 random(1);
    std::vector<CardPlaces> plays;
    // Keeps dealing 17- or 20-card hands until at least 4096 plays are gathered, so the last batch
    // may go past 4096.
    while (plays.size() < 4096) {
        const Hand hand = DealHand(random, random() % 2 ? 17 : 20);
        auto more = PlaysOf(logic, hand, random);
        plays.insert(plays.end(), more.begin(), more.end());
    }
    // Mixing the plays keeps successive iterations from analysing related cuts of the same hand.
    std::shuffle(plays.begin(), plays.end(), random);
    PatternResults results;
    std::size_t i = 0;
    for (auto _ : state) {
        results.clear();
        // The index wraps, so runs longer than the list start over from its front.
        const auto& play = plays[i++ % plays.size()];
        logic.Analyse(play.data(), 22, results);
        benchmark::DoNotOptimize(results.data());
    }
    // One item per iteration makes the reported rate Analyse calls per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Analyse_Landlord);

struct Situation {
    Hand hand;
    CardPlaces lastCards;
    PatternResult last;
};

// A hand against a last play from another hand that the hand can beat.
std::vector<Situation> BeatableSituations(CCardLogic& logic, std::size_t count)
{
    // A fixed seed gives every benchmark that calls this the same situations.
    std::mt19937 random(2);
    std::vector<Situation> out;
    while (out.size() < count) {
        const Hand hand = DealHand(random, random() % 2 ? 17 : 20);
        const Hand other = DealHand(random, 17);
        PatternResults plays;
        for (const auto& cards : PlaysOf(logic, other, random))
            logic.Analyse(cards.data(), kMaxCardPlaces, plays);
        // A hand whose plays none analyse to a pattern cannot give a last play, so a new pair is
        // dealt.
        if (plays.empty())
            continue;
        const PatternResult& last = plays[random() % plays.size()];
        PatternResults hint;
        logic.FindHint(hand.cards.data(), 22, last, hint);
        // Only situations where the hand has a hinted reply are kept.
        if (hint.empty())
            continue;
        out.push_back({ hand, last.cards, last });
    }
    return out;
}

void BM_CheckPlay_Landlord(benchmark::State& state)
{
    CCardLogic& logic = Rules();
    auto situations = BeatableSituations(logic, 1024);
    std::vector<std::pair<CardPlaces, CardPlaces>> checks;
    for (const auto& s : situations) {
        PatternResults hint;
        logic.FindHint(s.hand.cards.data(), 22, s.last, hint);
        // The same FindHint call with the same arguments found a reply in BeatableSituations, so
        // front() has an element; the pairs are built before timing.
        checks.emplace_back(s.lastCards, hint.front().cards);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [last, play] = checks[i++ % checks.size()];
        // Only CheckPlay is timed, with the last play against the first hinted reply.
        const CheckResult r = logic.CheckPlay(last.data(), 22, play.data(), 22, false);
        benchmark::DoNotOptimize(r.status);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckPlay_Landlord);

void BM_FindHint_Landlord(benchmark::State& state)
{
    CCardLogic& logic = Rules();
    const auto situations = BeatableSituations(logic, 1024);
    PatternResults out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        const auto& s = situations[i++ % situations.size()];
        logic.FindHint(s.hand.cards.data(), 22, s.last, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindHint_Landlord);

// Every reply in the hand of the last play's kind, plus its bombs and the
// rocket, gathered by the searchers and kept by CollectBeatingPatterns where
// it beats the last play.
void BM_CollectBeating_Landlord(benchmark::State& state)
{
    CCardLogic& logic = Rules();
    const auto situations = BeatableSituations(logic, 1024);
    std::vector<PatternResults> lasts;
    for (const auto& s : situations)
        lasts.push_back(PatternResults { s.last });
    PatternResults replies;
    PatternResults out;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t at = i++ % situations.size();
        const auto& s = situations[at];
        const CardId* cards = s.hand.cards.data();
        replies.clear();
        out.clear();
        // The searchers for the last play's kind gather candidate replies; a Single, Pair or
        // Triple uses group size 1, 2 or 3.
        switch (s.last.kind) {
        case PatternKind::Single:
        case PatternKind::Pair:
        case PatternKind::Triple: {
            const int size = s.last.kind == PatternKind::Single ? 1
                : s.last.kind == PatternKind::Pair              ? 2
                                                                : 3;
            logic.CollectExactGroups(size, cards, 22, replies);
            logic.CollectSplitGroups(size, cards, 22, replies);
            break;
        }
        case PatternKind::TripleWithSingle:
            logic.FindTriplesWithSingle(cards, 22, replies);
            break;
        case PatternKind::TripleWithPair:
            logic.FindEachTripleWithPair(cards, 22, replies);
            break;
        case PatternKind::Straight:
            logic.FindStraights(cards, 22, replies);
            break;
        case PatternKind::PairRun:
            logic.FindPairRuns(cards, 22, replies);
            break;
        case PatternKind::TripleRun:
            logic.FindTripleRuns(cards, 22, replies);
            break;
        case PatternKind::TripleRunWithSingles:
            logic.FindTripleRunsWithSingles(cards, 22, replies);
            break;
        case PatternKind::TripleRunWithPairs:
            logic.FindTripleRunsWithPairs(cards, 22, replies);
            break;
        // Other kinds gather nothing of their own kind and rely on the groups of four and the
        // rocket added below.
        default:
            break;
        }
        // Groups of four and the rocket are added whatever the kind.
        logic.CollectExactGroups(4, cards, 22, replies);
        logic.CollectRocket(cards, 22, replies);
        // The one-element lists were built before the loop, so their building is not timed.
        benchmark::DoNotOptimize(logic.CollectBeatingPatterns(lasts[at], replies, out));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CollectBeating_Landlord);

} // namespace

BENCHMARK_MAIN();
