/*
 * Checks the climbing rules object `logic` from the fixture. It covers how card ids map to deck,
 * suit and rank, which card groups are recognised and how their kinds rank against each other, the
 * play-check verdicts and texts, points and names, seat order, sorting, dealing and face runs.
 * Most tests are case tables run under SCOPED_TRACE, so a failing row names its input. Hands are
 * written as face text and turned into ids by fixture helpers such as Analyse, First and Hand. The
 * joker test builds its own copy of the card table and calls Recognise directly.
 */
#include "tests/games/climb/rules/ClimbRulesFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Joins n copies of face with single spaces, for example Repeat("9", 3) gives "9 9 9"; an n of
// zero or less gives an empty string.
std::string Repeat(const std::string& face, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? " " : "") + face;
    return text;
}
} // namespace

// Each row gives the suit, rank, in-deck index, linear index and card flag expected for one id.
// Deck d holds ids d*100 to d*100+51, so 133 is deck 1, index 33, suit 33/13 = 2, rank 33%13+1 = 8
// and linear index 52+33 = 85. Ids from 52 upward within a deck, and ids past the fourth deck,
// give -1, 0, -1, -2 and false. Negative ids keep their own value as index and linear index.
TEST(ClimbCardIds, HelpersReadOnlyTheFourDecks)
{
    struct Case {
        CardId id;
        short suit, rank, index, linear;
        bool card;
    };
    const Case cases[] = {
        { 0, 0, 1, 0, 0, true }, { 26, 2, 1, 26, 26, true }, // three of hearts
        { 51, 3, 13, 51, 51, true }, { 52, -1, 0, -1, -2, false }, // a joker index of the first deck
        { 133, 2, 8, 33, 85, true }, { 351, 3, 13, 51, 207, true }, { 352, -1, 0, -1, -2, false },
        { 400, -1, 0, -1, -2, false }, // a fifth deck
        { -1, -1, 0, -1, -1, false }, { -75, -1, 0, -75, -75, true }, // a placeholder: below 52
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ClimbCardSuit(c.id), c.suit);
        EXPECT_EQ(ClimbCardRank(c.id), c.rank);
        EXPECT_EQ(ClimbCardIndex(c.id), c.index);
        EXPECT_EQ(ClimbLinearIndex(c.id), c.linear);
        EXPECT_EQ(IsClimbCard(c.id), c.card);
    }
}

TEST_F(ClimbRules, TableHoldsFourDecksOfFiftyTwo)
{
    // 216 entries: four decks of 52 in linear order, then eight entries whose id is -1. Entry 52
    // is id 100, the first card of the second deck.
    ASSERT_EQ(logic.m_pCardTable.size(), 216u);
    EXPECT_EQ(logic.m_pCardTable[0].id, 0);
    EXPECT_EQ(logic.m_pCardTable[52].id, 100);
    EXPECT_EQ(logic.m_pCardTable[207].id, 351);
    for (std::size_t i = 208; i < 216; ++i)
        EXPECT_EQ(logic.m_pCardTable[i].id, -1);
    // The ace scores 60, the two 65 in every deck and suit.
    EXPECT_EQ(logic.ScoreOf(11), 60);
    // Id 312 is the fourth deck's index 12, rank 13, so face 2 with score 65.
    EXPECT_EQ(logic.ScoreOf(312), 65);
    EXPECT_EQ(logic.FaceOf(312), 2);
    EXPECT_EQ(logic.FaceOf(52), -1);
    EXPECT_EQ(logic.FaceOf(400), -1);
    EXPECT_FALSE(logic.IsSameOrder(cardtext::Cards("3 3").data(), 2));
    // Set-up twice builds the same rules.
    const auto table = logic.m_pCardTable;
    const auto kinds = logic.m_vecPatterns.size();
    // Reruns set-up after taking the snapshots above; the check below requires that no pattern
    // kinds are appended and that no entry's id, face or score changes.
    logic.InitRules();
    EXPECT_TRUE(std::equal(
        table.begin(), table.end(), logic.m_pCardTable.begin(), [](const CardEntry& a, const CardEntry& b) {
            return a.id == b.id && a.face == b.face && a.score == b.score;
        }));
    EXPECT_EQ(logic.m_vecPatterns.size(), kinds);
}

TEST_F(ClimbRules, RecognisesOneFaceGroupsAndSets)
{
    struct Case {
        std::string cards;
        int kind; // 0: no interpretation
        std::string key; // empty: not checked
    };
    // Keys join each card's score as four digits: a three scores 5, a five 15 and a seven 25, so
    // "7 7 7" gives 0025 three times. In these cases four of a face is kind 23, and from five up n
    // of a face is 22+n (27 for five, 34 for twelve, 38 for sixteen). Equal counts of fives, tens
    // and kings give 105+n (108 for three each, 116 for eleven). Runs, pairs of pairs and uneven
    // sets have no interpretation.
    const Case cases[] = {
        { "3", 1, "0005" },
        { "2", 1, "0065" },
        { "5 5", 2, "00150015" },
        { "7 7 7", 7, "002500250025" },
        { "9 9 9 9", 23, "" },
        { "9 9 9 9 9", 27, "" },
        { Repeat("9", 16), 38, "" },
        { Repeat("A", 12), 34, "" },
        { "3 4 5 6 7", 0, "" },
        { "3 3 4 4 5 5", 0, "" },
        { "3 3 3 4 4", 0, "" },
        { "3 3 3 4 4 4", 0, "" },
        { "5 5 5 10 10 10 K K K", 108, "" },
        { "5 K 10 5 K 10 10 K 5", 108, "" },
        { "5 5 5 5 10 10 10 10 K K K K", 109, "" },
        { Repeat("5", 11) + " " + Repeat("10", 11) + " " + Repeat("K", 11), 116, "" },
        { "5 10 K", 0, "" },
        { "5 5 10 10 K K", 0, "" },
        { "5 5 5 10 10 10 K K", 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        const PatternResults results = Analyse(c.cards);
        if (c.kind == 0) {
            EXPECT_TRUE(results.empty());
            continue;
        }
        // Every recognised hand must yield exactly one interpretation, so a second reading fails
        // here.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(static_cast<int>(results.front().kind), c.kind);
        if (!c.key.empty()) {
            EXPECT_EQ(results.front().key, c.key);
        }
    }
    // The fifth nine of 27 is the second deck's nine of diamonds.
    EXPECT_EQ(cardtext::Cards("9 9 9 9 9").back(), 106);
}

TEST_F(ClimbRules, CardsOutsideTheDecksAreNoPlay)
{
    // Ids 52 and 53 lie after a deck's 52 cards, 400 is past the fourth deck and -75 is negative.
    // Each is analysed alone and must yield nothing, even though IsClimbCard accepts -75.
    for (CardId id : { CardId(52), CardId(53), CardId(400), CardId(-75) }) {
        const CardId cards[] = { id };
        PatternResults results;
        logic.Analyse(cards, 1, results);
        EXPECT_TRUE(results.empty()) << id;
    }
}

TEST_F(ClimbRules, ComparesOnTheLadder)
{
    struct Case {
        std::string play, last;
        int expected;
    };
    const std::string set3 = "5 5 5 10 10 10 K K K";
    const std::string set4 = "5 5 5 5 10 10 10 10 K K K K";
    // Compare gives 1 when play beats last, -1 when it does not, 0 for an equal play of the same
    // kind and -2 when the kinds cannot meet. Six threes beat five nines. A set of three each
    // beats four aces but loses to five threes. A set of four each beats six threes but loses to
    // seven.
    const Case cases[] = {
        { "4", "3", 1 },
        { "3", "4", -1 },
        { "2", "A", 1 },
        { "9 9", "9 9", 0 },
        { "9 9", "9", -2 }, // a pair never follows a single
        { "9", "9 9", -2 },
        { "3 3 3 3", "8 8", 1 },
        { "3 3 3 3", "2", 1 },
        { "3 3 3 3 3 3", "9 9 9 9 9", 1 },
        { "9 9 9 9 9", "3 3 3 3 3 3", -2 },
        { set3, "A A A A", 1 },
        { "3 3 3 3 3", set3, 1 },
        { set3, "3 3 3 3 3", -2 },
        { set3, set3, -1 }, // a set is never beaten by its own size
        { "A A A A", set3, -1 },
        { "2", set3, -1 },
        { set4, "3 3 3 3 3 3", 1 },
        { "3 3 3 3 3 3 3", set4, 1 },
        { set4, set3, 1 },
        { set3, set4, -1 },
        { Repeat("3", 16), Repeat("A", 15), 1 },
        { Repeat("9", 16), Repeat("3", 16), 1 },
        { "9 9 9 9", "9 9 9 9", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play + " on " + c.last);
        const PatternResult play = First(c.play);
        const PatternResult last = First(c.last);
        // Both sides must have an interpretation, otherwise the row would compare empty results.
        ASSERT_NE(play.kind, PatternKind::None);
        ASSERT_NE(last.kind, PatternKind::None);
        EXPECT_EQ(logic.Compare(play, last), c.expected);
    }
}

// No climbing deck holds a joker: these hands are made up on a table whose
// first eight cards of the second deck (ids 100 to 107) stand in for four
// small jokers (face 15) and four big ones (face 16).
TEST_F(ClimbRules, JokerSetsOnAMadeUpTable)
{
    // A mutable copy of the fixture's table, so the real rules keep their faces and scores.
    CardTableCopy table {};
    std::copy(logic.m_pCardTable.begin(), logic.m_pCardTable.end(), table.begin());
    // Table positions 52 to 59 are ids 100 to 107. The first four become face 15 scoring 70, and
    // the next four face 16 scoring 75.
    for (int i = 0; i < 8; ++i) {
        CardEntry& e = table[static_cast<std::size_t>(52 + i)];
        e.face = static_cast<std::uint8_t>(i < 4 ? 15 : 16);
        e.score = static_cast<std::int16_t>(i < 4 ? 70 : 75);
    }
    // A view over the copy with the real table's length, handed to Recognise in place of the
    // fixture's table.
    const CardTable jokers(table.data(), logic.m_pCardTable.size());
    struct Case {
        std::vector<CardId> cards;
        int kind; // 0: no interpretation
        std::string key; // empty: not checked
    };
    // In these cases a small and a big joker give 122 and two of one joker kind give 123. Three
    // jokers give 124, and each further joker adds one, up to 129 for all eight. The key is each
    // card's score as four digits.
    const Case cases[] = {
        { { 100, 104 }, 122, "00700075" }, { { 104, 100 }, 122, "00750070" }, // the key keeps the order given
        { { 100, 101 }, 123, "" }, { { 104, 105 }, 123, "" }, { { 100, 101, 104 }, 124, "" },
        { { 100, 101, 102, 103 }, 125, "" }, { { 100, 101, 102, 104, 105 }, 126, "" },
        { { 100, 101, 102, 103, 104, 105 }, 127, "" }, { { 100, 101, 102, 103, 104, 105, 106 }, 128, "" },
        { { 100, 101, 102, 103, 104, 105, 106, 107 }, 129, "" },
        { { 100, 101, 104, 0, 13 }, 124, "" }, // three jokers, whatever else
        { { 100, 0 }, 0, "" }, // one joker and a three
        { { 100, -1, 104 }, 122, "" }, // empty places do not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.cards));
        PatternResult result;
        // Recognise returns how many interpretations it found and writes the found one into
        // result; the last two arguments are passed as null and 0.
        const int found
            = logic.Recognise(static_cast<int>(c.cards.size()), c.cards.data(), jokers, result, nullptr, 0);
        if (c.kind == 0) {
            EXPECT_EQ(found, 0);
            continue;
        }
        EXPECT_EQ(found, 1);
        EXPECT_EQ(static_cast<int>(result.kind), c.kind);
        if (!c.key.empty()) {
            EXPECT_EQ(result.key, c.key);
        }
    }
}

TEST_F(ClimbRules, JokerSetsRankOnTheLadder)
{
    // Builds a result of the given kind with a fixed key, so only the kinds decide each comparison
    // below.
    auto of = [](int kind) {
        PatternResult r;
        r.kind = static_cast<PatternKind>(kind);
        r.key = "0070";
        return r;
    };
    struct Case {
        int play, last, expected;
    };
    // A joker pair (122) beats four of a face but loses to five. Two of one joker kind (123) beat
    // five but lose to six. Three jokers (124) beat six and a set of four each but lose to seven.
    // All eight (129) beat twelve of a face and kind 113 but lose to thirteen and to kind 114.
    const Case cases[] = {
        { 122, 1, 1 },
        { 122, 7, 1 },
        { 122, 23, 1 }, // above every plain play and four of a face
        { 23, 122, -1 }, // a joker set that stands is not beaten from below
        { 27, 122, 1 },
        { 108, 122, 1 },
        { 124, 122, 1 },
        { 123, 27, 1 },
        { 27, 123, -1 },
        { 28, 123, 1 },
        { 124, 28, 1 },
        { 124, 109, 1 },
        { 29, 124, 1 },
        { 129, 34, 1 },
        { 129, 113, 1 },
        { 114, 129, 1 },
        { 35, 129, 1 },
        { 124, 124, -1 }, // never beaten by its own kind
        { 27, 27, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.play) + " on " + std::to_string(c.last));
        EXPECT_EQ(logic.Compare(of(c.play), of(c.last)), c.expected);
    }
    // Any two different bombs: exactly one beats the other.
    std::vector<int> bombs { 23 };
    // The bombs are four of a face (23), five to sixteen of a face (27 to 38) and every kind from
    // 108 to 129. For each ordered pair exactly one direction may return 1, which rules out ties
    // and two-way wins between different kinds.
    for (int k = 27; k <= 38; ++k)
        bombs.push_back(k);
    for (int k = 108; k <= 129; ++k)
        bombs.push_back(k);
    for (int a : bombs) {
        for (int b : bombs) {
            if (a == b)
                continue;
            const bool aOverB = logic.Compare(of(a), of(b)) == 1;
            const bool bOverA = logic.Compare(of(b), of(a)) == 1;
            EXPECT_NE(aOverB, bOverA) << a << " and " << b;
        }
    }
}

TEST_F(ClimbRules, PlayCheckTexts)
{
    struct Case {
        std::string last, play;
        bool freeLead;
        int status;
        std::string text;
    };
    // Status 0 accepts the play and 2 refuses it, each with its expected text. A free lead is
    // judged alone; otherwise the play is checked against the last play.
    const Case cases[] = {
        { "", "3 3 3 4 4", true, 2, "牌形不正确" },
        { "", "3 4 5 6 7", true, 2, "牌形不正确" },
        { "", "7 7 7", true, 0, "三张" },
        { "", "5 5 5 10 10 10 K K K", true, 0, "无此牌形" },
        { "", "9 9 9 9 9 9", true, 0, "6个头炸" },
        { "3", "4", false, 0, "单张" },
        { "4", "3", false, 2, "比不过" },
        { "4", "5 5", false, 2, "比不过" },
        { "2 2", "9 9 9 9", false, 0, "4个头炸" },
        { "5 5 5 10 10 10 K K K", "Q Q Q Q", false, 2, "比不过" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play + " on " + c.last);
        const auto last = Hand(c.last);
        const auto play = Hand(c.play);
        // Both hands are passed as full rows of kHandPlaces places. The final argument is 52 here
        // and -7 below, and both calls must agree.
        const CheckResult r = logic.CheckPlay(
            last.data(), Climb::kHandPlaces, play.data(), Climb::kHandPlaces, c.freeLead, 52);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.text, c.text);
        // The hand count is not read.
        const CheckResult other = logic.CheckPlay(
            last.data(), Climb::kHandPlaces, play.data(), Climb::kHandPlaces, c.freeLead, -7);
        EXPECT_EQ(other.status, r.status);
        EXPECT_EQ(other.text, r.text);
    }
}

TEST_F(ClimbRules, PointsAndNames)
{
    struct Case {
        CardId id;
        int points;
        std::string name;
    };
    // Fives score 5 points, tens and kings 10, the three of suit 2 (index 26) 100 in every deck,
    // and other cards 0. Ids that are not cards give 0 and the invalid name.
    const Case cases[] = {
        { 2, 5, "方块5" },
        { 115, 5, "梅花5" },
        { 33, 10, "红心10" },
        { 346, 10, "黑桃10" },
        { 10, 10, "方块K" },
        { 26, 100, "红心3" },
        { 126, 100, "红心3" },
        { 326, 100, "红心3" },
        { 39, 0, "黑桃3" },
        { 11, 0, "方块A" },
        { 12, 0, "方块2" },
        { -1, 0, "无效花色无效值" },
        { 400, 0, "无效花色无效值" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(logic.CardPoints(c.id), c.points);
        EXPECT_EQ(logic.CardName(c.id), c.name);
    }
    // i/52*100 + i%52 maps a linear index to its id, for example 60 to 108. Each deck holds four
    // fives (20), four tens (40), four kings (40) and one three of suit 2 (100), which is 200 a
    // deck and 800 for four decks.
    int total = 0;
    for (int i = 0; i < Climb::kTotalCards; ++i)
        total += logic.CardPoints(static_cast<CardId>(i / 52 * 100 + i % 52));
    EXPECT_EQ(total, 800);
}

TEST_F(ClimbRules, PlayOrderRunsDownward)
{
    // The previous seat is (seat+3)%4, so play runs 0, 3, 2, 1.
    const std::uint8_t expected[] = { 3, 0, 1, 2 };
    for (std::uint8_t seat = 0; seat < 4; ++seat)
        EXPECT_EQ(logic.PrevSeat(seat), expected[seat]) << int(seat);
}

TEST_F(ClimbRules, SortBySuitScoreOrdersSuitsWithinAFace)
{
    // Hearts 9, diamonds 9 of deck 2, spades 3, clubs 9, a two.
    CardId cards[] = { 32, 206, 39, 19, 12, -1 };
    // Mode 1 sorts ascending by face and, within a face, by suit number 0, 1, 2. Mode 0 gives the
    // exact reverse. The two sorts above the nines, and the -1 place stays last in both
    // directions.
    logic.SortBySuitScore(cards, 6, 1, 0);
    const CardId ascending[] = { 39, 206, 19, 32, 12, -1 };
    EXPECT_TRUE(std::equal(std::begin(cards), std::end(cards), std::begin(ascending)));
    logic.SortBySuitScore(cards, 6, 0, 0);
    const CardId descending[] = { 12, 32, 19, 206, 39, -1 };
    EXPECT_TRUE(std::equal(std::begin(cards), std::end(cards), std::begin(descending)));
    // Mode 2: the faces held most often first.
    CardId grouped[] = { 12, 3, 16, 29, 11 };
    // Ids 3, 16 and 29 are sixes of suits 0, 1 and 2, so they fill places 0 to 2. The two (id 12)
    // must come right after them, ahead of the ace (id 11).
    logic.SortBySuitScore(grouped, 5, 2, 0);
    EXPECT_EQ(logic.FaceOf(grouped[0]), 6);
    EXPECT_EQ(logic.FaceOf(grouped[2]), 6);
    EXPECT_EQ(grouped[3], 12);
}

TEST_F(ClimbRules, DealGivesEachSeatFiftyTwoInOrderZeroThreeTwoOne)
{
    // A fixed seed makes the shuffle repeatable, which the second deal below relies on.
    logic.SeedRandom(7);
    CardId start = 0;
    std::uint8_t seat = 0;
    logic.Deal(start, seat);
    // After this deal the two out-parameters come back as -1 and 255.
    EXPECT_EQ(start, -1);
    EXPECT_EQ(seat, 255);
    ASSERT_GE(logic.m_arrDeal.size(), 208u);
    std::array<int, 4> perSeat {};
    std::vector<CardId> seen;
    // Each of the first 208 slots must be dealt (state 1) to a seat below 4. Sorting the ids and
    // calling adjacent_find then reveals any card dealt twice.
    for (int i = 0; i < 208; ++i) {
        const DealSlot& slot = logic.m_arrDeal[static_cast<std::size_t>(i)];
        ASSERT_EQ(slot.state, 1);
        ASSERT_LT(slot.seat, 4);
        ++perSeat[slot.seat];
        seen.push_back(slot.card);
    }
    EXPECT_EQ(perSeat, (std::array<int, 4> { 52, 52, 52, 52 }));
    // Slots go to seats 0, 3, 2, 1 in turn, the same downward order PrevSeat gives.
    EXPECT_EQ(logic.m_arrDeal[0].seat, 0);
    EXPECT_EQ(logic.m_arrDeal[1].seat, 3);
    EXPECT_EQ(logic.m_arrDeal[2].seat, 2);
    EXPECT_EQ(logic.m_arrDeal[3].seat, 1);
    std::sort(seen.begin(), seen.end());
    EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), IsClimbCard));
    // The same seed deals the same hands.
    std::vector<CardId> first;
    for (int i = 0; i < 208; ++i)
        first.push_back(logic.m_arrDeal[static_cast<std::size_t>(i)].card);
    logic.SeedRandom(7);
    logic.Deal(start, seat);
    for (int i = 0; i < 208; ++i)
        EXPECT_EQ(logic.m_arrDeal[static_cast<std::size_t>(i)].card, first[static_cast<std::size_t>(i)]);
    // ClearDeal leaves the first slot in state 4, distinct from the dealt state 1.
    logic.ClearDeal();
    EXPECT_EQ(logic.m_arrDeal[0].state, 4);
}

TEST_F(ClimbRules, SequenceRowsRunFromThreeToTheAce)
{
    struct Case {
        std::vector<int> faces;
        bool run;
    };
    // Faces run from 3 to 14 with the ace as 14, and input order does not matter. A gap breaks the
    // run, a single face is no run, and face 2 fits no row.
    const Case cases[] = {
        { { 3, 4, 5 }, true },
        { { 12, 13, 14 }, true },
        { { 14, 12, 13 }, true },
        { { 13, 14, 2 }, false }, // the two stands in no row
        { { 5, 7 }, false },
        { { 9 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(logic.IsSequenceInAnyRow(c.faces.data(), static_cast<int>(c.faces.size())), c.run)
            << c.faces[0];
}
