// The tile model and the rules helper: kinds and suits of every value
// class, the tile table, the sorts, the loose-tile test and the discard
// rules, as tables of cases.
#include "games/mahjong/rules/MahjongRules.h"
#include "games/mahjong/rules/MahjongAutoPlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Kinds: 0..8 万, 9..17 条, 18..26 筒; copies add 27.
constexpr TileId W(int rank, int copy = 0)
{
    return TileId(copy * 27 + rank - 1);
}
constexpr TileId T(int rank, int copy = 0)
{
    return TileId(copy * 27 + 9 + rank - 1);
}
constexpr TileId B(int rank, int copy = 0)
{
    return TileId(copy * 27 + 18 + rank - 1);
}

HandSlots Hand(std::initializer_list<TileId> tiles)
{
    HandSlots h = EmptyHand();
    std::size_t i = 0;
    for (TileId t : tiles)
        h[i++] = t;
    return h;
}

struct MahjongRules : ::testing::Test {
    MahjongRules()
    {
        rules.Init(4, 108);
        rules.m_pState = &state;
    }
    void SetWild(TileId indicator)
    {
        state.m_nWildIndicator = indicator;
        rules.BuildTileTable(rules.WildKindOf(indicator));
    }
    MahjongTableState state;
    CMahjongRules rules;
};

TEST(MahjongTiles, KindsSuitsAndNamesOfEveryValueClass)
{
    struct Case {
        int value, kind, suit;
    };
    const Case cases[] = {
        { 0, 0, 0 },
        { 8, 8, 0 },
        { 9, 9, 1 },
        { 26, 26, 2 },
        { 27, 0, 0 },
        { 107, 26, 2 },
        { 1005, 5, 0 },
        { 2030, 3, 0 },
        { 1107, 26, 2 },
        { 3000 + 40, 13, 1 },
        { 108, 108, -1 },
        { 500, -1, -1 },
        { 1500, -1, -1 },
        { -1, -1, -1 },
        { -12, -1, -1 },
        { -2000, -1, -1 },
        { 32767, -1, -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileKind(c.value), c.kind) << c.value;
        EXPECT_EQ(TileSuit(c.value), c.suit) << c.value;
    }
    EXPECT_EQ(TileName(0), QStringLiteral("一万"));
    EXPECT_EQ(TileName(17), QStringLiteral("九条"));
    EXPECT_EQ(TileName(18), QStringLiteral("一筒"));
    EXPECT_EQ(TileName(31), QStringLiteral("红中"));
    EXPECT_EQ(TileName(41), QStringLiteral("菊"));
    EXPECT_EQ(TileName(-1), QStringLiteral("无效"));
    EXPECT_EQ(TileName(42), QStringLiteral("未知"));
    EXPECT_EQ(TileName(-2), QStringLiteral("未知"));
    const TileId places[] = { 3, -1, -2000, -1, 1004 };
    EXPECT_EQ(CountNonEmptySlots(places, 5), 3);
    EXPECT_EQ(CountNonEmptySlots(places, 0), 0);
}

TEST_F(MahjongRules, TileTableHas108TilesAndBlankRecordsWithKeysOfTheWildKind)
{
    SetWild(W(5)); // 五万 wild
    for (int i = 0; i < 108; ++i) {
        const TileRecord& r = rules.Record(i);
        EXPECT_EQ(r.id, i);
        EXPECT_EQ(r.kind, i % 27);
        EXPECT_EQ(r.suitKey, (TileSuit(i) + 1) * 1000 + i % 27);
        EXPECT_EQ(r.wildKey, i % 27 == 4 ? 4 : r.suitKey) << i;
    }
    for (int i = 108; i < 144; ++i) {
        const TileRecord& r = rules.Record(i);
        EXPECT_EQ(r.id, -1);
        EXPECT_EQ(r.kind, 255);
        EXPECT_EQ(r.suitKey, 255);
        EXPECT_EQ(r.wildKey, 255);
        EXPECT_EQ(r.suit, -1);
    }
    EXPECT_TRUE(rules.IsWildTile(W(5, 3)));
    EXPECT_TRUE(rules.IsWildTile(1000 + W(5, 1)));
    EXPECT_FALSE(rules.IsWildTile(W(6)));
    EXPECT_FALSE(rules.IsWildTile(-1));
    state.m_nWildIndicator = -1;
    EXPECT_FALSE(rules.IsWildTile(W(5)));
}

TEST_F(MahjongRules, NeighbourKindsStayInTheirRowAndMinusOneFindsNineWan)
{
    EXPECT_EQ(rules.NextKind(0), 1);
    EXPECT_EQ(rules.NextKind(8), -1);
    EXPECT_EQ(rules.PrevKind(9), -1);
    EXPECT_EQ(rules.PrevKind(26), 25);
    EXPECT_EQ(rules.PrevKind(-1), 8);
    EXPECT_EQ(rules.NextKind(108), -1);
    const TileId list[] = { W(1), W(1, 2), 1000 + W(1, 3), -1, -2000 };
    EXPECT_EQ(rules.CountKind(list, 5, 0), 3);
    EXPECT_EQ(rules.CountKind(list, 5, -1), 0);
    EXPECT_EQ(rules.CountKind(list, 0, 0), 0);
}

TEST_F(MahjongRules, SortsAreStableAndKeepFaceDownTilesBehind)
{
    SetWild(T(2)); // 二条 wild
    struct Case {
        std::vector<TileId> in;
        int mode;
        std::vector<TileId> out;
    };
    const Case cases[] = {
        // Wild first, then 万 条 筒 by rank; equal kinds keep their order.
        { { B(1), T(2), W(9), W(3, 1), W(3, 0), T(1) }, 0, { T(2), W(3, 1), W(3, 0), W(9), T(1), B(1) } },
        // A drawn tile has no keys: first ascending, last descending.
        { { W(2), 1000 + W(1), B(4) }, 0, { 1000 + W(1), W(2), B(4) } },
        { { W(2), 1000 + W(1), B(4), T(2, 3) }, 1, { B(4), W(2), T(2, 3), 1000 + W(1) } },
        // Mode 3 goes by suit whatever the wild kind: 九万 (1008) before 一条 (2009).
        { { T(1), T(2), W(9) }, 3, { W(9), T(1), T(2) } },
        // Mode 2 keeps the order and packs the tiles; face-down ones follow.
        { { -1, B(3), -12, W(1), -1 }, 2, { B(3), W(1), -12, -1, -1 } },
        { { -1, -11, B(3), -2000, W(1) }, 0, { W(1), B(3), -11, -2000, -1 } },
        // Nothing to sort: untouched.
        { { -1, -11, -2000 }, 0, { -1, -11, -2000 } },
    };
    for (const Case& c : cases) {
        std::vector<TileId> v = c.in;
        rules.SortTiles(v.data(), int(v.size()), c.mode);
        EXPECT_EQ(v, c.out) << "mode " << c.mode;
    }
}

TEST_F(MahjongRules, LooseTilesAndTheHintInTheMissingSuit)
{
    const HandSlots run = Hand({ W(3), W(4), W(5), W(9) });
    for (TileId t : { W(3), W(4), W(5) })
        EXPECT_FALSE(rules.IsLooseTile(t, run.data(), 18)) << t;
    EXPECT_TRUE(rules.IsLooseTile(W(9), run.data(), 18));
    const HandSlots pairOfNeighbours = Hand({ W(3), W(4), W(9) });
    for (TileId t : { W(3), W(4), W(9) })
        EXPECT_TRUE(rules.IsLooseTile(t, pairOfNeighbours.data(), 18)) << t;
    const HandSlots pair = Hand({ B(7), B(7, 1) });
    EXPECT_FALSE(rules.IsLooseTile(B(7), pair.data(), 18));
    // An empty slot passes unless 八万 and 九万 are held.
    EXPECT_TRUE(rules.IsLooseTile(-1, run.data(), 18));
    const HandSlots eightNine = Hand({ W(8), W(9) });
    EXPECT_FALSE(rules.IsLooseTile(-1, eightNine.data(), 18));
    SetWild(B(7));
    EXPECT_FALSE(rules.IsLooseTile(B(7, 2), run.data(), 18));

    // The hint: the first loose tile of the suit in hand order, else the first.
    const HandSlots hand = Hand({ T(5), W(9), W(5), W(4), W(3), B(1) });
    EXPECT_EQ(rules.HintInSuit(hand.data(), 18, 0), W(9));
    const HandSlots noLoose = Hand({ T(5), W(5), W(4), W(3) });
    EXPECT_EQ(rules.HintInSuit(noLoose.data(), 18, 0), W(5));
    EXPECT_EQ(rules.HintInSuit(noLoose.data(), 18, 2), -1);
}

TEST_F(MahjongRules, DiscardRules)
{
    const HandSlots withTiao = Hand({ W(1), T(3), B(5) });
    const HandSlots noTiao = Hand({ W(1), B(5) });
    struct Case {
        const HandSlots* hand;
        int missing;
        TileId tile;
        bool can;
    };
    const Case cases[] = {
        { &withTiao, 1, T(3), true },
        { &withTiao, 1, W(1), false },
        { &withTiao, 1, 1000 + T(3), true },
        { &noTiao, 1, W(1), true },
        { &noTiao, 1, B(5), true },
        // Without a declared suit (or with a value no suit has) nothing is
        // held back: the seat can always discard.
        { &withTiao, -1, T(3), true },
        { &noTiao, -1, W(1), true },
        { &withTiao, 5, W(1), true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules.CanDiscard(c.hand->data(), 18, c.missing, c.tile), c.can)
            << c.tile << " " << c.missing;
    EXPECT_TRUE(rules.HasNoTileOfSuit(noTiao.data(), 18, 1));
    EXPECT_FALSE(rules.HasNoTileOfSuit(noTiao.data(), 18, 3));

    state.m_byStatus[2] = Mahjong::kStatusGaveUp;
    state.m_nMissingSuit[2] = 1;
    state.m_Seats[2].tiles.hand = Hand({ W(4), B(5), TileId(1000 + W(6)) });
    const TileId plain[] = { W(4) };
    const TileId drawn[] = { TileId(1000 + W(6)) };
    const TileId two[] = { W(4), W(5) };
    EXPECT_EQ(rules.CheckDiscard(2, plain, 1).refused, 1);
    EXPECT_EQ(rules.CheckDiscard(2, plain, 1).text, QStringLiteral("您是放弃方，只能摸一张打一张"));
    EXPECT_EQ(rules.CheckDiscard(2, drawn, 1).refused, 0);
    EXPECT_TRUE(rules.CheckDiscard(2, drawn, 1).text.isEmpty());
    EXPECT_EQ(rules.CheckDiscard(1, plain, 1).refused, 0);
    EXPECT_EQ(rules.CheckDiscard(1, two, 2).text, QStringLiteral("只能出一张"));
}

TEST_F(MahjongRules, ASeatThatGaveUpHasExactlyTheLegalDiscards)
{
    // The one rule the client, its automatic discard and the server share:
    // while the hand holds the missing suit only that suit goes; otherwise
    // a seat that gave up sends its drawn tile, or any tile without one.
    struct Case {
        const char* what;
        HandSlots hand;
        int missing;
        std::vector<TileId> legal;
        int automatic;
    };
    const TileId drawnB7 = TileId(1000 + B(7));
    const TileId drawnT8 = TileId(1000 + T(8));
    const Case cases[] = {
        { "holding the missing suit, drawing another", Hand({ W(2), T(3), B(5), drawnB7 }), 1, { T(3) }, T(3) },
        { "drawing the missing suit", Hand({ W(2), T(3), B(5), drawnT8 }), 1, { T(3), drawnT8 }, T(3) },
        { "no missing suit left", Hand({ W(2), W(3), B(5), drawnB7 }), 1, { drawnB7 }, drawnB7 },
        { "no drawn tile (after a claim)", Hand({ W(2), W(9), B(5) }), 1, { W(2), W(9), B(5) }, B(5) },
        { "no suit declared", Hand({ W(2), T(3), drawnB7 }), -1, { drawnB7 }, drawnB7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.m_byStatus[1] = Mahjong::kStatusGaveUp;
        state.m_nMissingSuit[1] = std::int16_t(c.missing);
        state.m_Seats[1].tiles.hand = c.hand;
        std::vector<TileId> legal;
        for (TileId t : c.hand)
            if (t != -1 && rules.IsLegalDiscard(1, t))
                legal.push_back(t);
        EXPECT_EQ(legal, c.legal);
        const int automatic = MahjongAutoPlay::ChooseAutoDiscard(rules, c.hand, c.missing, Mahjong::kStatusGaveUp);
        EXPECT_EQ(automatic, c.automatic);
        EXPECT_TRUE(rules.IsLegalDiscard(1, automatic)) << "the automatic discard is always legal";
    }
}

TEST_F(MahjongRules, AutomaticDiscardAndMissingSuit)
{
    SetWild(B(9));
    struct Case {
        HandSlots hand;
        int missing;
        int status;
        int want;
    };
    const Case cases[] = {
        // The missing suit first: the highest loose tile of it.
        { Hand({ W(1), W(2), W(3), T(2), T(7), B(5) }), 1, 0, T(7) },
        // No missing suit left: the highest loose tile.
        { Hand({ W(1), W(2), W(3), B(5), B(1), 1000 + W(9) }), 1, 0, B(5) },
        // Only a wild tile is loose: the first other tile instead.
        { Hand({ W(1), W(2), W(3), B(9) }), 1, 0, W(3) },
        // Nothing but wild tiles and empty slots: a wild tile, never a slot.
        { Hand({ B(9), B(9, 1) }), 1, 0, B(9) },
        // A seat that gave up sends its drawn tile.
        { Hand({ W(1), W(5), B(2), 1000 + W(7) }), 1, Mahjong::kStatusGaveUp, 1000 + W(7) },
        { EmptyHand(), 1, 0, -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MahjongAutoPlay::ChooseAutoDiscard(rules, c.hand, c.missing, c.status), c.want) << c.want;

    struct SuitCase {
        int wan, tiao, tong, want;
    };
    const SuitCase suits[]
        = { { 3, 3, 5, 0 }, { 4, 3, 3, 1 }, { 5, 4, 3, 2 }, { 3, 3, 3, 0 }, { 0, 0, 0, 0 }, { 2, 5, 2, 0 } };
    for (const SuitCase& s : suits) {
        std::vector<TileId> hand;
        for (int i = 0; i < s.wan; ++i)
            hand.push_back(W(1 + i % 9, i / 9));
        for (int i = 0; i < s.tiao; ++i)
            hand.push_back(TileId(1000 + T(1 + i % 9, i / 9)));
        for (int i = 0; i < s.tong; ++i)
            hand.push_back(B(1 + i % 9, i / 9));
        hand.push_back(-1);
        EXPECT_EQ(MahjongAutoPlay::ChooseMissingSuit(hand.data(), int(hand.size())), s.want);
    }
}
} // namespace
