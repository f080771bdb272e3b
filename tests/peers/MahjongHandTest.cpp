// The server's win test: four sets and a pair, the wild kind standing in
// for any tile, no tile of the missing suit, melds counted as sets.
#include "peers/mahjong/MahjongHand.h"

#include <gtest/gtest.h>

namespace {
// Kinds by suit letter and rank: w 万, t 条, b 筒; "w123" is 一万 二万 三万.
// Copies are taken in turn so that a kind may appear four times.
std::vector<TileId> Tiles(const char* text)
{
    std::vector<TileId> out;
    std::array<int, 27> used {};
    int suit = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == 'w' || *p == 't' || *p == 'b')
            suit = *p == 'w' ? 0 : *p == 't' ? 1 : 2;
        else if (*p >= '1' && *p <= '9') {
            const int kind = suit * 9 + (*p - '1');
            out.push_back(TileId(used[std::size_t(kind)]++ * 27 + kind));
        }
    }
    return out;
}

TEST(MahjongHand, WinsWaitsAndItems)
{
    struct Case {
        const char* tiles;
        const char* pung; // one pung meld, or ""
        int wild; // wild kind, -1 none
        int missing;
        bool wins, pungs, oneSuit;
    };
    const Case cases[] = {
        { "w123 w456 w789 t111 t22", "", -1, 2, true, false, false },
        { "w111 w222 w333 w444 w55", "", -1, 2, true, true, true },
        { "w123 w456 w789 t111 t23", "", -1, 2, true, false, false },
        { "w123 w456 w789 t111 t24", "", -1, 2, false, false, false },
        // A tile of the missing suit spoils any hand.
        { "w123 w456 w789 t111 b22", "", -1, 2, false, false, false },
        // The wild kind (九筒, 26) stands in for the missing 二条 and pair.
        { "w123 w456 w789 t13 b9 t55", "", 26, -1, true, false, false },
        { "w123 w456 w789 t11 b999", "", 26, 2, false, false, false },
        { "w123 w456 w789 t11 b999", "", 26, -1, true, false, false },
        { "b9 w123 w456 w78 t555 t11", "", 26, -1, true, false, false },
        // A wild tile of the missing suit is a tile of that suit all the same.
        { "b9 w123 w456 w78 t555 t11", "", 26, 2, false, false, false },
        { "b9 w111 w444 t555 t1", "t777", 26, -1, true, true, false },
        // A meld is one set: eleven tiles in hand.
        { "w123 w456 t789 b55", "t111", -1, -1, true, false, false },
        { "w123 w456 t789 b5", "t111", -1, -1, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiles);
        std::array<Meld, Mahjong::kMeldSlots> melds {};
        if (*c.pung) {
            const auto m = Tiles(c.pung);
            std::copy(m.begin(), m.end(), melds[0].tiles.begin());
            melds[0].type = Mahjong::kMeldPung;
        }
        MahjongHandView v { Tiles(c.tiles), &melds, c.wild, c.missing };
        EXPECT_EQ(MahjongHand::IsWinning(v), c.wins);
        if (c.wins) {
            EXPECT_EQ(MahjongHand::IsAllPungs(v), c.pungs);
            EXPECT_EQ(MahjongHand::IsOneSuit(v), c.oneSuit);
            // Without any one tile it waits for that tile again.
            v.tiles.erase(v.tiles.begin());
            EXPECT_TRUE(MahjongHand::IsWaiting(v));
        }
    }
    MahjongHandView roots { Tiles("w1111 w234 b5555 b66"), nullptr, -1, 1 };
    EXPECT_EQ(MahjongHand::FourOfAKindCount(roots), 2);
    MahjongHandView none { Tiles("w147 t258 b369 w9 t9 b1 b2"), nullptr, -1, -1 };
    EXPECT_FALSE(MahjongHand::IsWaiting(none));
}
} // namespace
