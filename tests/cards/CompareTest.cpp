/*
 * Pins the landlord engine's Compare, CheckPlay and result-list helpers to fixed cases written as
 * card text. Each case is parsed by the fixture's First, which keeps only the first recognised
 * pattern, so a case means what it says only when that first reading is the intended kind. The
 * plain tests build their lists by hand and check the class, beating, lowest and highest helpers
 * and red-ten normalising.
 */
#include "tests/cards/CardText.h"

#include <algorithm>
#include <gtest/gtest.h>

using cardtext::Cards;

namespace {

// One Compare case; the cases below expect 1 when the play ranks higher, -1 when lower (runs of
// another length included), 0 for equal faces in other suits, and -2 when the kinds do not meet,
// as a single against a pair or a bomb against the rocket.
struct CompareCase {
    const char* play;
    const char* last;
    int expected;
};

class Comparison : public LandlordRules, public testing::WithParamInterface<CompareCase> { };

TEST_P(Comparison, Ladder)
{
    const auto& c = GetParam();
    const auto play = First(c.play);
    const auto last = First(c.last);
    // Text that parses to nothing leaves a kind-None record, so these asserts stop the case before
    // Compare sees it.
    ASSERT_NE(play.kind, PatternKind::None) << c.play;
    ASSERT_NE(last.kind, PatternKind::None) << c.last;
    EXPECT_EQ(logic.Compare(play, last), c.expected) << c.play << " against " << c.last;
}

// A bomb beats every non-bomb kind listed here, even the triple with single "2 2 2 SJ", and the
// rocket beats bombs.
INSTANTIATE_TEST_SUITE_P(Landlord, Comparison,
    testing::Values(CompareCase { "4 4", "3 3", 1 }, CompareCase { "3 3", "4 4", -1 },
        CompareCase { "d3 c3", "h3 s3", 0 }, CompareCase { "2", "A", 1 }, CompareCase { "BJ", "SJ", 1 },
        CompareCase { "4 4 4 4", "3 3", 1 }, CompareCase { "4 4 4 4", "2 2 2 SJ", 1 },
        CompareCase { "4 4 4 4", "3 4 5 6 7", 1 }, CompareCase { "3 3 3 3", "4 4 4 4", -1 },
        CompareCase { "5 5 5 5", "4 4 4 4", 1 }, CompareCase { "SJ BJ", "2 2 2 2", 1 },
        CompareCase { "SJ BJ", "3 3 3 3 8 9", 1 }, CompareCase { "4 4 4 4", "3 3 3 3 8 9", 1 },
        CompareCase { "2 2 2 2", "SJ BJ", -2 }, CompareCase { "4 5 6 7 8 9", "3 4 5 6 7", -1 },
        CompareCase { "4 5 6 7 8", "3 4 5 6 7", 1 }, CompareCase { "4 4 4 5 5", "3 3 3 4", -2 },
        CompareCase { "6 6 6 6 7 7 9 9", "5 5 5 5 8 9", 1 }, CompareCase { "4 4 4 3", "3 3 3 2", 1 },
        CompareCase { "5", "3 3", -2 }, CompareCase { "4 4 4 5 5 5 6 6 7 7", "3 3 3 4 4 4 5 5 6 6", 1 },
        CompareCase { "4 4 4 5 5 5 6 6 6", "3 3 3 4 4 4", -1 }));

// One CheckPlay case: status 0 accepts the play and 2 rejects it; accepted plays carry a text that
// differs by kind.
struct CheckCase {
    const char* last;
    const char* play;
    bool freeLead;
    int status;
    const char* text;
};

class PlayCheck : public LandlordRules, public testing::WithParamInterface<CheckCase> { };

TEST_P(PlayCheck, StatusAndText)
{
    const auto& c = GetParam();
    // The table passes fixed rows of 22 places padded with -1.
    std::array<CardId, 22> last;
    std::array<CardId, 22> play;
    last.fill(-1);
    play.fill(-1);
    const auto l = Cards(c.last);
    const auto p = Cards(c.play);
    std::copy(l.begin(), l.end(), last.begin());
    std::copy(p.begin(), p.end(), play.begin());
    const CheckResult r = logic.CheckPlay(last.data(), 22, play.data(), 22, c.freeLead);
    EXPECT_EQ(r.status, c.status) << c.play << " after " << c.last;
    EXPECT_EQ(r.text, c.text) << c.play << " after " << c.last;
}

// A free lead ignores the last play, so "3" passes after "2 2". Without one, an empty last play
// rejects even a single with the same text as a losing play. An empty play or a four-card run
// fails with the text for a shape that is not recognised.
INSTANTIATE_TEST_SUITE_P(Landlord, PlayCheck,
    testing::Values(CheckCase { "3", "", false, 2, "牌形不正确" },
        CheckCase { "", "", true, 2, "牌形不正确" }, CheckCase { "", "3 4 5 6", true, 2, "牌形不正确" },
        CheckCase { "", "3 4 5 6 7", true, 0, "顺子" }, CheckCase { "2 2", "3", true, 0, "单张" },
        CheckCase { "5 5", "2 2", false, 0, "对子" }, CheckCase { "2 2", "5 5", false, 2, "比不过" },
        CheckCase { "3 3", "4 4 4 4", false, 0, "4个头炸" },
        CheckCase { "4 4 4 4", "3 3 3 3", false, 2, "比不过" },
        CheckCase { "4 4 4 4", "SJ BJ", false, 0, "火箭" },
        CheckCase { "SJ BJ", "2 2 2 2", false, 2, "比不过" },
        CheckCase { "3 4 5 6 7", "4 5 6 7 8 9", false, 2, "比不过" },
        CheckCase { "3 4 5 6 7", "4 5 6 7 8", false, 0, "顺子" },
        CheckCase { "5 5 5 5 8 9", "6 6 6 6 7 7 9 9", false, 0, "四带二" },
        CheckCase { "3 3 3 4", "4 4 4 5 5", false, 2, "比不过" },
        CheckCase { "d3 c3", "h3 s3", false, 2, "比不过" }, CheckCase { "", "5", false, 2, "比不过" },
        CheckCase { "3 3 3 4 4 4 5 6", "5 5 5 6 6 6 3 4", false, 0, "三带一连" },
        CheckCase { "3 3 4 4 5 5", "4 4 5 5 6 6", false, 0, "二连" },
        CheckCase { "3 3 3 4 4", "5 5 5 6 6", false, 0, "三带二" },
        CheckCase { "3 3 3", "9 9 9", false, 0, "三张" },
        CheckCase { "3 3 3 4 4 4", "9 9 9 10 10 10", false, 0, "三连" },
        CheckCase { "3 3 3 4 4 4 5 5 6 6", "9 9 9 10 10 10 J J Q Q", false, 0, "三带二连" }));

TEST_F(LandlordRules, ClassesOfResultLists)
{
    EXPECT_EQ(logic.MaxPatternClass({}), -1);
    // These records have only a kind set; the class of this list stays 0 and no best kind is
    // found.
    PatternResults odd(3);
    odd[0].kind = PatternKind::TripleRunWithSingles;
    odd[1].kind = PatternKind::Rocket;
    odd[2].kind = PatternKind::FourWithTwo;
    EXPECT_EQ(logic.MaxPatternClass(odd), 0);
    EXPECT_EQ(logic.BestPatternKind(odd), PatternKind::None);
    odd.push_back(First("3 3 3 3"));
    odd.push_back(First("4 4"));
    // A parsed four and pair lift the class to 2 and make the four the best kind. Yet IsBomb is
    // false for the rocket, which beats bombs in Compare.
    EXPECT_EQ(logic.MaxPatternClass(odd), 2);
    EXPECT_EQ(logic.BestPatternKind(odd), PatternKind::FourOfAFace);
    EXPECT_TRUE(logic.IsBomb(PatternKind::FourOfAFace));
    EXPECT_FALSE(logic.IsBomb(PatternKind::Rocket));
}

TEST_F(LandlordRules, BeatingPatternsAndDeclaredKinds)
{
    const PatternResults last { First("5 5") };
    const PatternResults play { First("3 3"), First("9 9"), First("4 4 4 4") };
    PatternResults out;
    // Only plays that beat 5 5 are copied, in list order, so 3 3 is dropped; an empty last list
    // gives false.
    EXPECT_TRUE(logic.CollectBeatingPatterns(last, play, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, PatternKind::Pair);
    EXPECT_EQ(out[1].kind, PatternKind::FourOfAFace);
    EXPECT_FALSE(logic.CollectBeatingPatterns({}, play, out));

    const auto l = Cards("5 5");
    const auto p = Cards("9 9");
    const auto low = Cards("3 3");
    // Declared as a pair, 9 9 beats 5 5 and 3 3 does not; kNoDeclaredKind with zeros in the last
    // two arguments still judges 9 9 as beating.
    EXPECT_TRUE(logic.CanBeatAs(l.data(), 2, p.data(), 2, PatternKind::Pair, 1, 1));
    EXPECT_FALSE(logic.CanBeatAs(l.data(), 2, low.data(), 2, PatternKind::Pair, 1, 1));
    EXPECT_TRUE(logic.CanBeatAs(l.data(), 2, p.data(), 2, CCardLogic::kNoDeclaredKind, 0, 0));

    PatternResult lowest;
    // The lowest pair in the list is 3 3, keyed "00050005"; a kind the list lacks yields a
    // kind-None record.
    FindLowestOfKind(lowest, PatternKind::Pair, play);
    EXPECT_EQ(lowest.key, "00050005");
    FindLowestOfKind(lowest, PatternKind::Straight, play);
    EXPECT_EQ(lowest.kind, PatternKind::None);
    PatternResult highest;
    GetHighestPattern(highest, play); // by key text alone, whatever the kind
    // 9 9 wins over the four of 4s even though the four beats it in Compare.
    EXPECT_EQ(highest.key, "00350035");
    // Nothing to choose from: every field of the record is zero, the card
    // places too, whatever the record held before.
    GetHighestPattern(highest, {});
    EXPECT_EQ(highest.kind, PatternKind::None);
    EXPECT_TRUE(highest.key.empty());
    EXPECT_EQ(highest.weight, 0);
    EXPECT_EQ(highest.marked, 0);
    for (const CardPlaces* places : { &highest.cards, &highest.given })
        EXPECT_TRUE(std::all_of(places->begin(), places->end(), [](CardId c) { return c == 0; }));
}

// Ids follow CardText's layout, deck*100 + suit*13 + face step, with suits d, c, h, s and 10 at
// step 7: 7 is diamonds, 20 clubs, 33 hearts.
TEST_F(LandlordRules, RedTensCollapseToTheTenOfClubs)
{
    const CardId heartsTen = 2 * 13 + 7;
    const CardId diamondsTen = 7;
    const CardId clubsTen = 20;
    std::array<CardId, 3> mixed { heartsTen, diamondsTen, 8 };
    // Beside another card (8, the jack of diamonds) both red tens become the clubs ten and the
    // jack is untouched.
    logic.NormalizeCards(mixed.data(), 3);
    EXPECT_EQ(mixed[0], clubsTen);
    EXPECT_EQ(mixed[1], clubsTen);
    EXPECT_EQ(mixed[2], 8);
    std::array<CardId, 2> onlyRed { heartsTen, diamondsTen };
    // With only red tens, or a red ten beside a -1 blank, the hearts ten is left as it is.
    logic.NormalizeCards(onlyRed.data(), 2);
    EXPECT_EQ(onlyRed[0], heartsTen);
    std::array<CardId, 2> alone { heartsTen, -1 };
    logic.NormalizeCards(alone.data(), 2);
    EXPECT_EQ(alone[0], heartsTen);
}

} // namespace
