/*
 * Checks card ordering and the card helpers under the landlord rules. A parameter table covers the
 * SortCards modes. A subclass overriding SortGroups and GetSequencePos shows that SortCards and
 * BuildKey call through those overrides. Further tests cover dropping placeholders, suit order for
 * display, finding cards, names, lowest and highest cards, counting, top combinations and in-place
 * replacing. FaceList renders ids as face text, so expectations read as faces and not ids.
 */
#include "tests/cards/CardText.h"

#include <gtest/gtest.h>

using cardtext::Cards;
using cardtext::Faces;

namespace {

struct SortCase {
    const char* cards;
    int mode;
    const char* expected;
};

class Sorting : public LandlordRules, public testing::WithParamInterface<SortCase> { };

std::string FaceList(CCardLogic& logic, const std::vector<CardId>& cards)
{
    std::string text;
    for (CardId c : cards) {
        if (!text.empty())
            text += ' ';
        const int face = logic.FaceOf(c);
        // A -1 place is shown as "-", faces 15 and 16 as SJ and BJ, and every other face through
        // FaceName.
        text += c == -1 ? "-" : face == 15 ? "SJ" : face == 16 ? "BJ" : FaceName(face);
    }
    return text;
}

TEST_P(Sorting, Modes)
{
    const auto& c = GetParam();
    auto cards = Cards(c.cards);
    logic.SortCards(cards.data(), static_cast<int>(cards.size()), {}, c.mode);
    EXPECT_EQ(FaceList(logic, cards), c.expected) << c.cards << " mode " << c.mode;
}

// Modes 0, 2 and 3 give the largest groups first and mode 1 gives them smallest first. Mode 2 puts
// 2 2 2 A A SJ 3. Mode 4 puts BJ SJ first and mode 5 reverses that order. Mode 9 leaves the input
// as it was.
INSTANTIATE_TEST_SUITE_P(Landlord, Sorting,
    testing::Values(SortCase { "9 K 9 3 K K", 0, "K K K 9 9 3" },
        SortCase { "9 K 9 3 K K", 1, "3 9 9 K K K" }, SortCase { "9 K 9 3 K K", 2, "K K K 9 9 3" },
        SortCase { "9 K 9 3 K K", 3, "K K K 9 9 3" }, SortCase { "3 A A 2 SJ 2 2", 2, "2 2 2 A A SJ 3" },
        SortCase { "5 BJ 2 SJ", 4, "BJ SJ 2 5" }, SortCase { "5 BJ 2 SJ", 5, "5 2 SJ BJ" },
        SortCase { "5 BJ 2 SJ", 9, "5 BJ 2 SJ" }));

// A game's rules that sort by score the other way round and number the run
// places from 10: the engine must go through both overrides.
class COverridingRules : public CCardLogic {
public:
    // Swaps modes 0 and 1 and passes every other mode unchanged.
    void SortGroups(CardGroup* groups, int count, int mode) override
    {
        CCardLogic::SortGroups(groups, count, mode == 0 ? 1 : mode == 1 ? 0 : mode);
    }
    // Every place except 255 is raised by 10; 255 passes through unchanged.
    std::uint8_t GetSequencePos(CardId card, const CardId* cards, int count) override
    {
        const std::uint8_t place = CCardLogic::GetSequencePos(card, cards, count);
        return place == 255 ? place : static_cast<std::uint8_t>(place + 10);
    }
};

TEST(RulesOverrides, SortsAndSequenceKeysGoThroughTheGamesOperations)
{
    COverridingRules rules;
    rules.Setup(3, 1, 3, 54);
    CCardLogic plain;
    plain.Setup(3, 1, 3, 54);

    struct {
        int mode;
        const char* expected;
    } sorts[] = { { 0, "3 9 9 K K K" }, { 1, "K K K 9 9 3" }, { 2, "K K K 9 9 3" } };
    for (const auto& c : sorts) {
        auto cards = Cards("9 K 9 3 K K");
        rules.SortCards(cards.data(), static_cast<int>(cards.size()), {}, c.mode);
        EXPECT_EQ(FaceList(rules, cards), c.expected) << "mode " << c.mode;
    }

    struct {
        const char* cards;
        const char* plainKey;
        const char* rulesKey;
    } keys[] = {
        { "3 4 5 6 7", "06000500040003000200", "16001500140013001200" },
        { "5 5 6 6 7 7", "060006000500050004000400", "160016001500150014001400" },
        { "3 9", "2550025500", "2550025500" }, // no run: no place in either
    };
    for (const auto& c : keys) {
        auto cards = Cards(c.cards);
        // A trailing -1 place is appended; the expected keys have no entry for it.
        cards.push_back(-1);
        std::string key;
        plain.BuildKey(cards.data(), static_cast<int>(cards.size()), {}, key, true);
        EXPECT_EQ(key, c.plainKey) << c.cards;
        rules.BuildKey(cards.data(), static_cast<int>(cards.size()), {}, key, true);
        EXPECT_EQ(key, c.rulesKey) << c.cards;
    }
}

TEST_F(LandlordRules, SortDropsEmptyAndHiddenPlaces)
{
    // Known ids are sorted ascending and both -11 and -1 end as -1 at the back. A list of
    // placeholders alone stays as given, -11 included.
    std::vector<CardId> cards { 2, -1, 0, -11, 4 };
    logic.SortCards(cards.data(), 5, {}, 1);
    EXPECT_EQ(cards, (std::vector<CardId> { 0, 2, 4, -1, -1 }));
    std::vector<CardId> none { -1, -11 };
    logic.SortCards(none.data(), 2, {}, 1);
    EXPECT_EQ(none, (std::vector<CardId> { -1, -11 }));
}

TEST_F(LandlordRules, SuitOrderForDisplay)
{
    const CardId spadesFive = 41;
    const CardId diamondsFive = 2;
    std::vector<CardId> cards { spadesFive, 53, 12, diamondsFive, 52, 25 };
    // Mode 1 puts id 2 ahead of id 41, then 12, 25, 52 and 53.
    logic.SortBySuitScore(cards.data(), 6, 1);
    EXPECT_EQ(cards, (std::vector<CardId> { diamondsFive, spadesFive, 12, 25, 52, 53 }));
}

TEST_F(LandlordRules, FindingCards)
{
    // Face 10 in suit 1 is id 20, and in deck 2 it is 120, the deck adding 100. Decks 7 and 0 give
    // -1.
    EXPECT_EQ(logic.FindCard(10, 1, 1), 20);
    EXPECT_EQ(logic.FindCard(10, 1, 2), 120);
    EXPECT_EQ(logic.FindCard(10, 1, 7), -1);
    EXPECT_EQ(logic.FindCard(10, 1, 0), -1);
    EXPECT_EQ(logic.FindCard(16, 2, 1), 53); // a joker answers any suit
    EXPECT_EQ(logic.CardOfFace({}, 14), 11);
    EXPECT_EQ(logic.CardOfFace({}, -1), -1);
    const auto hand = Cards("d9 s9 h9 K");
    // Suit 255 matches the first card of the face, suit 2 picks the third card, and suit 1 finds
    // none.
    EXPECT_EQ(logic.FindCardOfFace(hand.data(), 4, 9, 255), hand[0]);
    EXPECT_EQ(logic.FindCardOfFace(hand.data(), 4, 9, 2), hand[2]);
    EXPECT_EQ(logic.FindCardOfFace(hand.data(), 4, 9, 1), -1);
}

TEST_F(LandlordRules, NamesAndExtremes)
{
    EXPECT_EQ(logic.CardName(52), "小王");
    EXPECT_EQ(logic.CardName(53), "大王");
    EXPECT_EQ(logic.CardName(11), "方块A");
    EXPECT_EQ(logic.CardName(2 * 13 + 9), "红心Q");
    EXPECT_EQ(logic.CardName(-1), "无效花色无效值");
    EXPECT_EQ(FaceName(1), "A");
    EXPECT_EQ(FaceName(10), "10");
    EXPECT_EQ(FaceName(17), "无效值");

    const auto low = Cards("2 3 SJ");
    // In "2 3 SJ" the 3 is the lowest and SJ the highest. The unknown ids 999 and 60 are passed
    // over, so 41 is the lowest.
    EXPECT_EQ(logic.FindLowestCard(low.data(), 3), low[1]);
    EXPECT_EQ(logic.FindHighestCard(low.data(), 3), low[2]);
    EXPECT_EQ(logic.FindLowestCard(nullptr, 0), -1);
    const CardId empty[] = { -1, -11, 999 };
    EXPECT_EQ(logic.FindLowestCard(empty, 3), -1);
    EXPECT_EQ(logic.FindHighestCard(empty, 3), -1);
    const CardId unknown[] = { 999, 60, 41 };
    EXPECT_EQ(logic.FindLowestCard(unknown, 3), 41);
}

TEST_F(LandlordRules, Counting)
{
    const auto a = Cards("3 3 4 SJ BJ");
    // For "3 3 4 SJ BJ" the expected numbers are: two distinct faces, two jokers, three others and
    // two threes.
    EXPECT_EQ(logic.CountDistinctFaces(a.data(), 5, {}), 2);
    EXPECT_EQ(logic.CountJokers(a.data(), 5), 2);
    EXPECT_EQ(logic.CountNonJokers(a.data(), 5), 3);
    EXPECT_EQ(logic.CountFace(a.data(), 5, 3), 2);
    EXPECT_EQ(logic.CountFacesWithCount(a.data(), 5, {}, 1, false), 3);
    EXPECT_EQ(logic.CountFacesWithCount(a.data(), 5, {}, 1, true), 1);
    EXPECT_EQ(logic.CountFaceSuit(a.data(), 5, 3, 0), 1);
    std::array<CardId, 5> out;
    EXPECT_EQ(logic.CollectFace(a.data(), 5, 3, out.data()), 2);

    FaceCountList faces;
    logic.CountFaces(faces, 5, a.data(), {});
    EXPECT_EQ(faces.size(), 4);
    // Face 3 is held twice, an absent face gives 0, and -1 gives -1. The group held twice is the 3
    // when read through PairKey, and no face is held three times.
    EXPECT_EQ(logic.GroupCountOf(faces, 3), 2);
    EXPECT_EQ(logic.GroupCountOf(faces, 9), 0);
    EXPECT_EQ(logic.GroupCountOf(faces, -1), -1);
    EXPECT_EQ(PairKey(static_cast<std::uint32_t>(logic.FindGroupByCount(faces, 2))), 3);
    EXPECT_EQ(logic.FindGroupByCount(faces, 3), -1);
    EXPECT_FALSE(logic.HasTopCombination(a.data(), 5));
}

TEST(CardAttributes, TopCombinationAndReplacing)
{
    CCardLogic logic;
    // Eight sevens and two pairs of jokers both count as top combinations.
    logic.Setup(4, 4, 0, 216);
    const auto eight = Cards("7 7 7 7 7 7 7 7");
    EXPECT_TRUE(logic.HasTopCombination(eight.data(), 8));
    const auto jokers = Cards("SJ SJ BJ BJ");
    EXPECT_TRUE(logic.HasTopCombination(jokers.data(), 4));

    auto cards = Cards("3 SJ 5 BJ 5");
    // One joker becomes face 9 and the BJ keeps face 16. Then the two fives become -1, and the 3
    // turns into a 4.
    EXPECT_EQ(logic.SubstituteJokers2(cards.data(), 5, 1, 9), 1);
    EXPECT_EQ(logic.FaceOf(cards[1]), 9);
    EXPECT_EQ(logic.FaceOf(cards[3]), 16);
    logic.ReplaceGroupsOfCount(2, cards.data(), 5, {}, -1);
    EXPECT_EQ(cards[2], -1);
    EXPECT_EQ(cards[4], -1);
    logic.ReplaceFace(cards.data(), 5, {}, 3, 4);
    EXPECT_EQ(logic.FaceOf(cards[0]), 4);
    auto small = Cards("SJ 3");
    // The SJ at index 0 becomes id 53.
    logic.PromoteSmallJokers(small.data(), 2);
    EXPECT_EQ(small[0], 53);
}

} // namespace
