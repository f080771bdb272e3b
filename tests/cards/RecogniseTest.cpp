/*
 * Checks Analyse and its helpers under the landlord rules fixture. A parameter table maps card
 * texts to exactly one kind and key, or to no result. Further tests cover order independence,
 * which cards a result stores, refusal of unknown ids and oversized lists, configured run limits,
 * pattern names, run rows, flush tests, duplicate removal and wild cards. Card texts become ids
 * through cardtext::Cards. The fixture LandlordRules provides logic and the text helpers Analyse
 * and First used here.
 */
#include "tests/cards/CardText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using cardtext::Cards;

namespace {

struct RecogniseCase {
    const char* cards;
    // With None the text must give no result, and key is not read.
    PatternKind kind; // None: no interpretation
    const char* key;
};

class Recognition : public LandlordRules, public testing::WithParamInterface<RecogniseCase> { };

TEST_P(Recognition, KindAndKey)
{
    const auto& c = GetParam();
    const auto results = Analyse(c.cards);
    if (c.kind == PatternKind::None) {
        // The message after << is only built when the expectation fails, so front() is read only
        // on a non-empty list.
        EXPECT_TRUE(results.empty()) << c.cards << " -> kind " << results.front().kind;
        return;
    }
    // Exactly one interpretation is required; a second reading of the same cards fails here.
    ASSERT_EQ(results.size(), 1u) << c.cards;
    EXPECT_EQ(results[0].kind, c.kind) << c.cards;
    EXPECT_EQ(results[0].key, c.key) << c.cards;
}

// Cards in a different order share a key: "3 3 3 4" and "4 3 3 3" both give "000500050005", the
// triple's key without its kicker, and "7 3 6 4 5" matches "3 4 5 6 7". The refused rows show
// four-card straights, a 2 inside a straight, two pairs, mixed triple runs, and a run wrapping
// from K through 2.
INSTANTIATE_TEST_SUITE_P(LandlordKinds, Recognition,
    testing::Values(RecogniseCase { "s5", PatternKind::Single, "0015" },
        RecogniseCase { "BJ", PatternKind::Single, "0077" },
        RecogniseCase { "2 2", PatternKind::Pair, "00650065" },
        RecogniseCase { "3 3 3", PatternKind::Triple, "000500050005" },
        RecogniseCase { "5 5 5 5", PatternKind::FourOfAFace, "0015001500150015" },
        RecogniseCase { "3 3 3 4", PatternKind::TripleWithSingle, "000500050005" },
        RecogniseCase { "4 3 3 3", PatternKind::TripleWithSingle, "000500050005" },
        RecogniseCase { "3 3 3 BJ", PatternKind::TripleWithSingle, "000500050005" },
        RecogniseCase { "3 3 3 4 4", PatternKind::TripleWithPair, "000500050005" },
        RecogniseCase { "2 2 2 A A", PatternKind::TripleWithPair, "006500650065" },
        RecogniseCase { "3 3 4 4 5 5", PatternKind::PairRun, "040004000300030002000200" },
        RecogniseCase { "3 3 3 4 4 4", PatternKind::TripleRun, "030003000300020002000200" },
        RecogniseCase { "3 3 3 4 4 4 5 6", PatternKind::TripleRunWithSingles, "030003000300020002000200" },
        RecogniseCase { "3 3 3 4 4 4 SJ BJ", PatternKind::TripleRunWithSingles, "030003000300020002000200" },
        RecogniseCase { "3 3 3 4 4 4 5 5 6 6", PatternKind::TripleRunWithPairs, "030003000300020002000200" },
        RecogniseCase { "3 4 5 6 7", PatternKind::Straight, "06000500040003000200" },
        RecogniseCase { "7 3 6 4 5", PatternKind::Straight, "06000500040003000200" },
        RecogniseCase { "10 J Q K A", PatternKind::Straight, "13001200110010000900" },
        RecogniseCase { "5 5 5 5 8 9", PatternKind::FourWithTwo, "0015001500150015" },
        RecogniseCase { "5 5 5 5 8 8 9 9", PatternKind::FourWithTwo, "0015001500150015" },
        RecogniseCase { "5 5 5 5 SJ BJ", PatternKind::FourWithTwo, "0015001500150015" },
        RecogniseCase { "SJ BJ", PatternKind::Rocket, "00770076" },
        RecogniseCase { "BJ SJ", PatternKind::Rocket, "00770076" },
        // No interpretation.
        RecogniseCase { "", PatternKind::None, "" }, RecogniseCase { "3 4 5 6", PatternKind::None, "" },
        RecogniseCase { "J Q K A 2", PatternKind::None, "" },
        RecogniseCase { "3 3 4 4", PatternKind::None, "" },
        RecogniseCase { "3 3 3 4 4 4 5 5", PatternKind::None, "" },
        RecogniseCase { "A A A 2 2 2", PatternKind::None, "" },
        RecogniseCase { "5 5 5 5 8 8", PatternKind::None, "" },
        RecogniseCase { "5 5 5 5 8 8 8 8", PatternKind::None, "" },
        RecogniseCase { "3 3 3 3 4", PatternKind::None, "" },
        RecogniseCase { "3 3 3 5 5 5", PatternKind::None, "" },
        RecogniseCase { "3 5", PatternKind::None, "" }, RecogniseCase { "2 SJ", PatternKind::None, "" },
        RecogniseCase { "3 3 3 4 5", PatternKind::None, "" },
        RecogniseCase { "K A 2 3 4", PatternKind::None, "" }));

TEST_F(LandlordRules, KeyDoesNotDependOnOrder)
{
    // Each text is shuffled 20 times. Every order must give one result with the kind and key of
    // the unshuffled text.
    std::mt19937 random(7);
    for (const char* text : { "3 3 3 4 4 4 5 6", "5 5 5 5 8 8 9 9", "3 3 4 4 5 5 6 6", "9 10 J Q K A" }) {
        auto cards = Cards(text);
        const auto expected = First(text);
        for (int round = 0; round < 20; ++round) {
            std::shuffle(cards.begin(), cards.end(), random);
            PatternResults results;
            logic.Analyse(cards.data(), static_cast<int>(cards.size()), results);
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0].kind, expected.kind);
            EXPECT_EQ(results[0].key, expected.key);
        }
    }
}

// For FourWithTwo the stored cards are sorted, so cards[0] is a 5 even though the text starts with
// 8. For a triple with a single, both cards and given keep the 4 first, as typed.
TEST_F(LandlordRules, SpecialKindsStoreSortedCardsAndOthersKeepTheGivenOrder)
{
    const auto four = First("8 5 9 5 5 5");
    EXPECT_EQ(four.kind, PatternKind::FourWithTwo);
    EXPECT_EQ(four.cards[0], Cards("5")[0]);
    EXPECT_EQ(cardtext::Faces(logic, four.cards), "5 5 5 5 8 9");
    const auto triple = First("4 3 3 3");
    EXPECT_EQ(triple.cards[0], Cards("4")[0]);
    EXPECT_EQ(triple.given[0], Cards("4")[0]);
}

TEST_F(LandlordRules, UnknownIdsAndPlaceholdersAreNoCards)
{
    // Lone unknown ids and lone placeholders give nothing. A known 3 beside 999 or -11 is also
    // refused as a whole. A null list with count 5 gives nothing.
    for (std::vector<CardId> cards : { std::vector<CardId> { 999 }, std::vector<CardId> { 153 },
             std::vector<CardId> { -11 }, std::vector<CardId> { -1, -1 }, std::vector<CardId> { 3, 999 },
             std::vector<CardId> { 3, -11 } }) {
        PatternResults results;
        logic.Analyse(cards.data(), static_cast<int>(cards.size()), results);
        EXPECT_TRUE(results.empty()) << cards[0];
    }
    PatternResults none;
    logic.Analyse(nullptr, 5, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(LandlordRules, LongListsAreCompactedOrRefused)
{
    // 100 places holding a straight and padding: recognised.
    std::vector<CardId> places(100, -1);
    // 95 of the 100 places are -1; the straight sits at places 70 to 74 and is still found.
    const auto straight = Cards("3 4 5 6 7");
    std::copy(straight.begin(), straight.end(), places.begin() + 70);
    PatternResults results;
    logic.Analyse(places.data(), static_cast<int>(places.size()), results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].kind, PatternKind::Straight);

    // More cards than a record can hold: nothing.
    std::vector<CardId> many(80, 3);
    results.clear();
    logic.Analyse(many.data(), static_cast<int>(many.size()), results);
    EXPECT_TRUE(results.empty());
}

TEST(RecogniseLimits, KeysGrowPastTheOldFixedLength)
{
    CCardLogic logic;
    // The LooseSet kind is listed so the full list of kMaxCardPlaces places has some reading. The
    // ids run deck by deck, with i / 54 as the hundreds and i % 54 as the index.
    logic.Setup(4, 5, 0, 270);
    logic.m_vecPatterns.push_back({ PatternKind::LooseSet, 10, "杂牌" });
    CardPlaces cards;
    for (int i = 0; i < kMaxCardPlaces; ++i)
        cards[static_cast<std::size_t>(i)] = static_cast<CardId>((i / 54) * 100 + i % 54);
    PatternResults results;
    logic.Analyse(cards.data(), kMaxCardPlaces, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].kind, PatternKind::LooseSet);
    EXPECT_EQ(results[0].key.size(), 256u);
}

TEST(RecogniseLimits, TripleRunLimitsAreReadMaximumFirst)
{
    CCardLogic logic;
    logic.Setup(3, 1, 3, 54);
    // Minimum and maximum both 3 admit only a run of exactly three triples: the two-triple and
    // four-triple texts are refused.
    logic.m_byMinMax[CCardLogic::kTripleRunMin] = 3;
    logic.m_byMinMax[CCardLogic::kTripleRunMax] = 3;
    for (auto [text, kind] : { std::pair { "3 3 3 4 4 4", PatternKind::None },
             std::pair { "3 3 3 4 4 4 5 5 5", PatternKind::TripleRun },
             std::pair { "3 3 3 4 4 4 5 5 5 6 6 6", PatternKind::None } }) {
        const auto cards = Cards(text);
        PatternResults results;
        logic.Analyse(cards.data(), static_cast<int>(cards.size()), results);
        EXPECT_EQ(results.empty() ? PatternKind::None : results[0].kind, kind) << text;
    }
}

TEST_F(LandlordRules, PatternNamesAndIds)
{
    // FlushPair is not in the landlord list and gets the fallback name. An unlisted name maps to
    // None.
    EXPECT_EQ(logic.PatternName(PatternKind::FourOfAFace), "4个头炸");
    EXPECT_EQ(logic.PatternName(PatternKind::FlushPair), "无此牌形");
    EXPECT_EQ(logic.PatternIdByName("顺子"), PatternKind::Straight);
    EXPECT_EQ(logic.PatternIdByName("火箭"), PatternKind::Rocket);
    EXPECT_EQ(logic.PatternIdByName("没有"), PatternKind::None);
}

TEST_F(LandlordRules, RunsAlongTheRows)
{
    // In row 1 a single card is not a run, 3 3 4 4 5 5 is a run, and 3 5 has a gap. 13 14 2 is
    // refused because 2 does not follow 14 in this row.
    const auto& row = logic.m_bySeqRows[1];
    const int single[] = { 5 };
    const int pairs[] = { 3, 3, 4, 4, 5, 5 };
    const int gap[] = { 3, 5 };
    const int two[] = { 13, 14, 2 };
    EXPECT_FALSE(logic.IsConsecutiveInRow(row.data(), kSeqRowLength, single, 1));
    EXPECT_TRUE(logic.IsConsecutiveInRow(row.data(), kSeqRowLength, pairs, 6));
    EXPECT_FALSE(logic.IsConsecutiveInRow(row.data(), kSeqRowLength, gap, 2));
    EXPECT_FALSE(logic.IsConsecutiveInRow(row.data(), kSeqRowLength, two, 3));
    const auto run = Cards("3 4 5");
    // The middle card of 3 4 5 is at place 3. A placeholder gets 255.
    EXPECT_EQ(logic.GetSequencePos(run[1], run.data(), 3), 3);
    EXPECT_EQ(logic.GetSequencePos(-1, run.data(), 3), 255);
}

TEST_F(LandlordRules, FlushTests)
{
    struct Case {
        // The first two cases compare suits. "3 3 4" passes with n 3 because no face is held three
        // times. A count of 0 gives false in both modes.
        int n; // 0: IsFlush of the cards; else GroupsOfCountAreFlush with n
        const char* cards;
        int count; // -1: every card
        bool expected;
    } cases[] = {
        { 0, "d3 d5", -1, true },
        { 0, "d3 c5", -1, false },
        { 0, "d3", -1, false },
        { 0, "SJ BJ", -1, true },
        { 3, "3 3 3", -1, false },
        { 3, "3 3 4", -1, true }, // no face held three times
        { 3, "d5 d6", 0, false }, // an empty list
        { 0, "d5 d6", 0, false },
    };
    for (const auto& c : cases) {
        const auto cards = Cards(c.cards);
        const int count = c.count < 0 ? static_cast<int>(cards.size()) : c.count;
        const bool got = c.n == 0 ? logic.IsFlush(cards.data(), count)
                                  : logic.GroupsOfCountAreFlush(c.n, cards.data(), count, {});
        EXPECT_EQ(got, c.expected) << c.n << ": " << c.cards << " / " << count;
    }
}

TEST_F(LandlordRules, DuplicateRemoval)
{
    // Without erasing, the list keeps four entries and only entries 0 and 3 are set to None; the
    // pair and the "0030" single stay.
    PatternResults results(4);
    results[0].kind = PatternKind::Single;
    results[0].key = "0010";
    results[1].kind = PatternKind::Single;
    results[1].key = "0030";
    results[2].kind = PatternKind::Pair;
    results[2].key = "00050005";
    results[3].kind = PatternKind::Single;
    results[3].key = "0020";
    logic.RemoveDuplicatePatterns(results, false);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].kind, PatternKind::None);
    EXPECT_EQ(results[1].kind, PatternKind::Single);
    EXPECT_EQ(results[2].kind, PatternKind::Pair);
    EXPECT_EQ(results[3].kind, PatternKind::None);

    PatternResults same;
    const auto a = Cards("3 3");
    logic.Analyse(a.data(), 2, same);
    const CardId reversed[] = { a[1], a[0] };
    // The same pair analysed twice, once reversed, collapses to one entry when erasing is on.
    logic.Analyse(reversed, 2, same);
    logic.RemoveDuplicatePatterns(same, true);
    EXPECT_EQ(same.size(), 1u);

    // The cards decide, whatever the keys say.
    PatternResults edited { First("5"), First("5") };
    // The second 5 keeps its cards but gets a different key; it is still removed, while the 6
    // stays.
    edited[1].key = "0001";
    edited.push_back(First("6"));
    logic.RemoveDuplicatePatterns(edited, true);
    ASSERT_EQ(edited.size(), 2u);
    EXPECT_EQ(edited[0].key, "0015");
    EXPECT_EQ(edited[1].key, "0020");
}

} // namespace

namespace {

TEST(RecogniseWildCards, OnlyJokerSetsAreReadOnEveryTable)
{
    CCardLogic logic;
    // With wild cards on, "SJ BJ" and "SJ SJ SJ" each give two results of one kind. Jokers mixed
    // with other faces give nothing, and "5 5" gives a single Pair. Every result stores the first
    // input card first.
    logic.Setup(4, 3, 0, 162);
    logic.m_bWildCards = 1;
    struct Case {
        const char* cards;
        std::vector<PatternKind> kinds;
    } cases[] = { { "SJ BJ", { PatternKind::Rocket, PatternKind::Rocket } },
        { "SJ SJ SJ", { PatternKind::Triple, PatternKind::Triple } }, { "SJ 5", {} },
        { "5 5", { PatternKind::Pair } }, { "A SJ SJ", {} } };
    for (const auto& c : cases) {
        const auto cards = cardtext::Cards(c.cards);
        PatternResults results;
        logic.Analyse(cards.data(), static_cast<int>(cards.size()), results);
        std::vector<PatternKind> kinds;
        for (const auto& r : results) {
            kinds.push_back(r.kind);
            EXPECT_EQ(r.cards[0], cards[0]) << c.cards;
        }
        EXPECT_EQ(kinds, c.kinds) << c.cards;
    }
}

} // namespace
