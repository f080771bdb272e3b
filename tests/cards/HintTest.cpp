/*
 * Pins FindHint's single proposal, and the searchers it draws on, to fixed hands, then checks at
 * random that every proposal passes CheckPlay. The Hint fixture pads a hand into 22 places, parses
 * the last play with First and reads the proposal back as faces sorted by score, so expected
 * strings list faces lowest first. The property test deals 3000 seeded hands and cuts each last
 * play with RandomPlay from a part of the same deck the hand never reaches. It requires each
 * proposal to come from the hand and be accepted.
 */
#include "tests/cards/CardText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using cardtext::Cards;
using cardtext::Faces;

namespace {

struct HintCase {
    const char* hand;
    const char* last;
    const char* expected; // faces of the proposal, "" for none
};

class Hint : public LandlordRules, public testing::WithParamInterface<HintCase> {
protected:
    // The hand goes into a 22-place row padded with -1; FindHint must add at most one record, and
    // no record reads as "".
    std::string Propose(const std::string& hand, const std::string& last)
    {
        std::array<CardId, 22> places;
        places.fill(-1);
        const auto h = Cards(hand);
        std::copy(h.begin(), h.end(), places.begin());
        PatternResults out;
        logic.FindHint(places.data(), 22, First(last), out);
        EXPECT_LE(out.size(), 1u);
        return out.empty() ? "" : Faces(logic, out[0].cards);
    }
};

TEST_P(Hint, Proposal)
{
    const auto& c = GetParam();
    EXPECT_EQ(Propose(c.hand, c.last), c.expected) << c.hand << " against " << c.last;
}

// The cases rank where a proposal comes from: the lowest exact group that beats, then a bomb, then
// the rocket, then cards broken from larger groups. "9 9 9 9" is proposed against "8 8 8" rather
// than a broken triple, and a bomb alone against a four with two.
INSTANTIATE_TEST_SUITE_P(Landlord, Hint,
    testing::Values(
        // exact group first, lowest that beats
        HintCase { "3 10 10 K 2", "9", "K" }, HintCase { "4 4 7 7 Q Q", "5 5", "7 7" },
        HintCase { "3 3 3 8 8 8 K K K", "7 7 7", "8 8 8" },
        // then bombs, then the rocket
        HintCase { "10 10 J J J 3 3 4 4 4 4", "9", "4 4 4 4" },
        HintCase { "3 4 4 4 4 5 5", "2 2", "4 4 4 4" }, HintCase { "3 5 5 SJ BJ", "2 2", "SJ BJ" },
        HintCase { "6 6 6 SJ BJ", "5 5", "SJ BJ" }, HintCase { "7 7 7 7 SJ BJ", "9 9 9 9", "SJ BJ" },
        HintCase { "8 8 8 8 SJ BJ", "3 3 3 3", "8 8 8 8" },
        // then cards broken out of larger groups
        HintCase { "10 10 J J J 3 3", "9", "10" }, HintCase { "6 6 6 3", "5 5", "6 6" },
        HintCase { "9 9 9 9", "8 8 8", "9 9 9 9" }, HintCase { "3 3 2 2", "A", "2" },
        // kinds with kickers
        HintCase { "5 5 5 6 7 SJ BJ", "3 3 3 4", "5 5 5 6" }, HintCase { "5 5 5 SJ BJ", "3 3 3 4", "SJ BJ" },
        HintCase { "7 7 7 7 SJ BJ", "3 3 3 4", "7 7 7 7" },
        HintCase { "4 4 5 5 5 9 9 9", "6 6 6 3 3", "4 4 9 9 9" },
        HintCase { "5 5 5 8 8 8", "6 6 6 3 3", "5 5 8 8 8" },
        // without an exact pair only the second-lowest triple takes two of the lowest
        HintCase { "5 5 5 8 8 8", "4 4 4 3 3", "5 5 8 8 8" },
        HintCase { "5 5 5 8 8 8 J J J", "9 9 9 3 3", "" },
        HintCase { "3 4 4 4 5 5 5 6 9 9", "3 3 3 4 4 4 7 8", "3 4 4 4 5 5 5 6" },
        HintCase { "6 6 7 7 8 8 9 9", "3 3 4 4 5 5", "6 6 7 7 8 8" },
        HintCase { "5 5 5 6 6 6 8 8 9 9", "3 3 3 4 4 4 7 7 8 8", "5 5 5 6 6 6 8 8 9 9" },
        HintCase { "5 5 5 6 6 6 J", "3 3 3 4 4 4", "5 5 5 6 6 6" },
        HintCase { "9 9 9 9 3 4", "5 5 5 5 7 8", "9 9 9 9" },
        // runs of other lengths never beat
        HintCase { "4 5 6 7 8 9", "3 4 5 6 7", "4 5 6 7 8" }, HintCase { "4 5 6 7 8 9", "3 4 5 6 7 8 9", "" },
        HintCase { "3 4 5 6 7 8 9 10 J Q K A 2", "9 10 J Q K", "10 J Q K A" },
        // nothing beats the rocket
        HintCase { "2 2 2 2 A", "SJ BJ", "" }, HintCase { "3 4 5", "2", "" }));

TEST_F(LandlordRules, BrokenGroupsOnlyIntoAnEmptyArray)
{
    std::array<CardId, 22> hand;
    hand.fill(-1);
    const auto h = Cards("3 3 2 2");
    std::copy(h.begin(), h.end(), hand.begin());
    // The 2 split from 2 2 to beat an A is proposed only into an empty output; with one record
    // already held, nothing is added.
    for (std::size_t held : { 0u, 1u }) {
        PatternResults out(held, First("9"));
        logic.FindHint(hand.data(), 22, First("A"), out);
        EXPECT_EQ(out.size(), held == 0 ? 1u : held) << held;
    }
}

// The proposal's order reads lowest first; compare faces sorted by score.
TEST_F(LandlordRules, SearchersOnTheirOwn)
{
    // Calls one searcher through a member pointer on the bare card list, without padding, and
    // returns each result's faces.
    auto run = [&](auto searcher, const std::string& hand) {
        const auto cards = Cards(hand);
        PatternResults out;
        (logic.*searcher)(cards.data(), static_cast<int>(cards.size()), out);
        std::vector<std::string> faces;
        for (const auto& r : out)
            faces.push_back(Faces(logic, r.cards));
        return faces;
    };
    using V = std::vector<std::string>;
    // Groups come out singles first, then pairs, then triples.
    EXPECT_EQ(run(&CCardLogic::CollectGroupsBySize, "3 3 5 K K K"), (V { "5", "3 3", "K K K" }));
    // Without a pair, the lower triple gives two cards to the higher; with 9 9 present, only the
    // lowest triple takes it, as one result.
    EXPECT_EQ(run(&CCardLogic::FindTriplesWithPair, "5 5 5 8 8 8"), (V { "5 5 8 8 8" }));
    EXPECT_EQ(run(&CCardLogic::FindTriplesWithPair, "5 5 5 8 8 8 9 9"), (V { "5 5 5 9 9" }));
    // Each triple takes 9 9 in turn; of three triples and no pair, only the lowest two combine.
    EXPECT_EQ(run(&CCardLogic::FindEachTripleWithPair, "5 5 5 8 8 8 9 9"), (V { "5 5 5 9 9", "8 8 8 9 9" }));
    EXPECT_EQ(run(&CCardLogic::FindEachTripleWithPair, "5 5 5 8 8 8 J J J"), (V { "5 5 8 8 8" }));
    // A single kicker may be taken from a pair; with no spare card, the lower triple gives one
    // card to the higher.
    EXPECT_EQ(run(&CCardLogic::FindTriplesWithSingle, "5 5 5 8 8 8 9"), (V { "5 5 5 9", "8 8 8 9" }));
    EXPECT_EQ(run(&CCardLogic::FindTriplesWithSingle, "5 5 5 8 8 8 9 9"), (V { "5 5 5 9", "8 8 8 9" }));
    EXPECT_EQ(run(&CCardLogic::FindTriplesWithSingle, "5 5 5 8 8 8"), (V { "5 8 8 8" }));
    // Runs are listed by start, shorter first, each one the hand holds from five faces, or three
    // pairs, upward.
    EXPECT_EQ(
        run(&CCardLogic::FindStraights, "3 4 5 6 7 8"), (V { "3 4 5 6 7", "3 4 5 6 7 8", "4 5 6 7 8" }));
    EXPECT_EQ(run(&CCardLogic::FindPairRuns, "3 3 4 4 5 5 6 6"),
        (V { "3 3 4 4 5 5", "3 3 4 4 5 5 6 6", "4 4 5 5 6 6" }));
    // The four 4s feed runs that start at 3, but no run starting at 4 is expected.
    EXPECT_EQ(
        run(&CCardLogic::FindTripleRuns, "3 3 3 4 4 4 4 5 5 5"), (V { "3 3 3 4 4 4", "3 3 3 4 4 4 5 5 5" }));
    EXPECT_EQ(run(&CCardLogic::CollectRocket, "3 SJ BJ"), (V { "SJ BJ" }));
    EXPECT_EQ(run(&CCardLogic::CollectRocket, "3 SJ"), V {});
}

TEST_F(LandlordRules, SortByWeightDropsBlankRecords)
{
    PatternResults list(4);
    const int weights[] = { 10000, 1000, 0, 3000 };
    for (int i = 0; i < 4; ++i) {
        list[static_cast<std::size_t>(i)].kind = i == 2 ? PatternKind::None : PatternKind::Single;
        list[static_cast<std::size_t>(i)].weight = static_cast<std::int16_t>(weights[i]);
    }
    // Mode 1 orders by weight ascending and mode 2 by key text; both drop kind-None records,
    // shrinking the list from four to three.
    logic.SortPatternResults(list, 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].weight, 1000);
    EXPECT_EQ(list[1].weight, 3000);
    EXPECT_EQ(list[2].weight, 10000);

    PatternResults keys { First("9"), First("3"), PatternResult {}, First("5") };
    logic.SortPatternResults(keys, 2);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].key, "0005");
    EXPECT_EQ(keys[1].key, "0015");
    EXPECT_EQ(keys[2].key, "0035");
}

// A random last play cut from a hand: one of its groups, runs or kicker plays.
PatternResult RandomPlay(CCardLogic& logic, const CardId* hand, int count, std::mt19937& random)
{
    // Every searcher appends to the same list, and Analyse below appends as well.
    PatternResults plays;
    logic.CollectAllSplitGroups(hand, count, plays);
    logic.FindStraights(hand, count, plays);
    logic.FindPairRuns(hand, count, plays);
    logic.FindTripleRunsWithPairs(hand, count, plays);
    logic.FindTripleRunsWithSingles(hand, count, plays);
    logic.FindTriplesWithSingle(hand, count, plays);
    logic.FindEachTripleWithPair(hand, count, plays);
    logic.CollectRocket(hand, count, plays);
    // 四带二 from a four and the two lowest other cards.
    PatternResults fours;
    logic.CollectExactGroups(4, hand, count, fours);
    // Each four takes as kickers the first two cards, in hand order, whose face differs from the
    // four's. They go into places 4 and 5, after the four's own places 0 to 3.
    for (const auto& four : fours) {
        CardPlaces set = four.cards;
        int added = 0;
        for (int i = 0; i < count && added < 2; ++i) {
            if (hand[i] != -1 && logic.FaceOf(hand[i]) != logic.FaceOf(four.cards[0])) {
                set[static_cast<std::size_t>(4 + added++)] = hand[i];
            }
        }
        logic.Analyse(set.data(), kMaxCardPlaces, plays);
    }
    // Kind-None records are removed before the draw; with nothing left, an empty record is
    // returned and the caller's assert fails.
    std::erase_if(plays, [](const PatternResult& r) { return r.kind == PatternKind::None; });
    if (plays.empty())
        return {};
    return plays[random() % plays.size()];
}

TEST(HintProperty, EveryProposalPassesThePlayCheck)
{
    CCardLogic logic;
    logic.Setup(3, 1, 3, 54);
    std::mt19937 random(20261214);
    std::array<int, 128> kindsSeen {};
    int proposals = 0;
    for (int round = 0; round < 3000; ++round) {
        std::array<CardId, 54> deck;
        Shuffle(deck.data(), 54, static_cast<unsigned>(random() | 1));
        const int handSize = random() % 2 ? 17 : 20;
        std::array<CardId, 22> hand;
        hand.fill(-1);
        std::copy_n(deck.begin(), handSize, hand.begin());
        // The last play is cut from deck places 20 to 36, past any hand of 17 or 20, so it never
        // shares a card with the hand.
        const PatternResult last = RandomPlay(logic, deck.data() + 20, 17, random);
        ASSERT_NE(last.kind, PatternKind::None);
        // kindsSeen is indexed by the kind's number, which must stay below 128.
        ++kindsSeen[static_cast<std::size_t>(last.kind)];

        PatternResults out;
        logic.FindHint(hand.data(), 22, last, out);
        ASSERT_LE(out.size(), 1u);
        if (out.empty())
            continue;
        ++proposals;
        // Every proposed card comes from the hand.
        for (CardId c : out[0].cards) {
            if (c != -1) {
                ASSERT_NE(std::find(hand.begin(), hand.end(), c), hand.end());
            }
        }
        // The proposal must beat the last play as a plain play, with no free lead.
        const CheckResult check
            = logic.CheckPlay(last.cards.data(), kMaxCardPlaces, out[0].cards.data(), kMaxCardPlaces, false);
        ASSERT_EQ(check.status, 0) << "hand " << Faces(logic, hand.data(), 22) << " last "
                                   << Faces(logic, last.cards) << " proposal " << Faces(logic, out[0].cards)
                                   << ": " << check.text;
    }
    // More than 1000 proposals, and every listed kind drawn as a last play, show the rounds
    // exercised the search; the rocket is not required.
    EXPECT_GT(proposals, 1000);
    for (PatternKind kind :
        { PatternKind::Single, PatternKind::Pair, PatternKind::Triple, PatternKind::PairRun,
            PatternKind::TripleRun, PatternKind::TripleWithPair, PatternKind::TripleWithSingle,
            PatternKind::TripleRunWithPairs, PatternKind::TripleRunWithSingles, PatternKind::Straight,
            PatternKind::FourOfAFace, PatternKind::FourWithTwo })
        EXPECT_GT(kindsSeen[static_cast<std::size_t>(kind)], 0) << "kind " << kind << " never drawn";
}

} // namespace
