#include "tests/games/climb/rules/ClimbRulesFixture.h"

namespace {
std::string Repeat(const std::string& face, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? " " : "") + face;
    return text;
}

const std::string kTwelve = "3 5 5 7 9 9 9 h10 c10 Q A 2";
const std::string kTwelveMore = kTwelve + " 9 6 6 6 6 6";
const std::string kSet3 = "5 5 5 10 10 10 K K K";
} // namespace

TEST_F(ClimbRules, HintProposesTheLowestBeatingGroup)
{
    struct Case {
        std::string hand, last;
        std::string proposal; // faces ascending; empty: nothing proposed
    };
    const Case cases[] = {
        { kTwelve, "4", "7" },
        { kTwelve, "10", "Q" },
        { kTwelve, "A", "2" },
        { kTwelve, "2", "" },
        { kTwelve, "4 4", "5 5" },
        { kTwelve, "9 9", "10 10" },
        { kTwelve, "3 3 3", "9 9 9" },
        { kTwelve, "3 3 3 3", "" },
        { kTwelveMore, "2", "9 9 9 9" },
        { kTwelveMore, "3 3 3 3", "9 9 9 9" },
        { kTwelveMore, "K K K K", "6 6 6 6 6" },
        { kTwelveMore, "3 3 3 3 3", "6 6 6 6 6" },
        { kTwelveMore, "2 2", "9 9 9 9" },
        { "3 3 2 2", "A", "2" }, // broken out of the pair
        { "9 9 9 4", "8 8", "9 9" },
        { "9 9 9 9", "8 8 8", "9 9 9 9" },
        { "9 9 9 9 4 4 4 4 4", kSet3, "4 4 4 4 4" },
        { Repeat("9", 16), "3 3 3 3", "" }, // sixteen of a face is never collected
        { Repeat("9", 16), "3", "9" },
        { kSet3 + " 3", "3 3 3 3", "" }, // nor is a 5-10-K set
        { "h8 s8", "8 8", "" },
        // No pair against a single: the lone red ten comes first, then
        // triples and bombs, before a single is broken out of a pair.
        { "4 4 h10 c10 c10", "9", "10" },
        { "4 4 J J J", "9", "J" },
        { "Q Q 3", "J", "Q" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand + " against " + c.last);
        const auto hand = Hand(c.hand);
        PatternResults out;
        logic.FindHint(hand.data(), Climb::kHandPlaces, First(c.last), out);
        if (c.proposal.empty()) {
            EXPECT_TRUE(out.empty()) << cardtext::Faces(logic, out.front().cards);
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(cardtext::Faces(logic, out.front().cards), c.proposal);
    }
}

TEST_F(ClimbRules, LoneRedTenIsTheOnlyRedTen)
{
    struct Case {
        std::string cards;
        CardId ten; // -1: nothing
    };
    const Case cases[] = {
        { "h10 c10 3", 33 },
        { "d10 s10", 7 },
        { "h10 d10", -1 },
        { "c10 s10", -1 },
        { "3 4", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        const auto cards = Hand(c.cards);
        PatternResults out;
        logic.AnalyseLoneRedTen(cards.data(), Climb::kHandPlaces, out);
        if (c.ten == -1) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out.front().kind, PatternKind::Single);
        EXPECT_EQ(out.front().cards[0], c.ten);
    }
}

TEST_F(ClimbRules, CanBeatLast)
{
    struct Case {
        std::string hand, last;
        bool expected;
    };
    const Case cases[] = {
        { "h8 s8", "8 8", false },
        { "h8 s8 3", "8 8", true }, // more cards than the last play: no search
        { "3", "4", false },
        { "5", "4", true },
        { "3 4", "5 5 5 10 10 10 K K K", false },
        { "3 4", "3 4", true }, // a last play without interpretation
        // The hint never proposes sixteen of a face; it still beats.
        { Repeat("9", 16), Repeat("3", 16), true },
        { Repeat("3", 16), Repeat("9", 16), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand + " against " + c.last);
        const auto hand = Hand(c.hand);
        const auto last = Hand(c.last);
        EXPECT_EQ(
            logic.CanBeatLast(hand.data(), Climb::kHandPlaces, last.data(), Climb::kHandPlaces), c.expected);
    }
    // The hint itself stays as it is: no proposal for the sixteen nines.
    const auto hand = Hand(Repeat("9", 16));
    PatternResults out;
    logic.FindHint(hand.data(), Climb::kHandPlaces, First(Repeat("3", 16)), out);
    EXPECT_TRUE(out.empty());
}
