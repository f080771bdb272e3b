// Arbitrary card lists (unknown ids, placeholders, empty places, long lists)
// run through every entry point a peer's data can reach; the sanitizers of the
// test build catch any read out of bounds.

#include "tests/cards/CardText.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// -1 one time in six, -11 down to -310 one in six, any 16-bit value one in six, and deck 0 to 5
// with index 0 to 59 one in six. Plain ids 0 to 53 make up the remaining two in six.
CardId RandomId(std::mt19937& random)
{
    switch (random() % 6) {
    case 0:
        return -1;
    case 1:
        return static_cast<CardId>(-11 - static_cast<int>(random() % 300));
    case 2:
        return static_cast<CardId>(static_cast<std::int16_t>(random()));
    case 3:
        return static_cast<CardId>((random() % 6) * 100 + random() % 60);
    default:
        return static_cast<CardId>(random() % 54);
    }
}

std::vector<CardId> RandomList(std::mt19937& random)
{
    // Zero to 99 entries, so empty lists occur as well.
    std::vector<CardId> list(random() % 100);
    for (auto& c : list)
        c = RandomId(random);
    return list;
}

TEST(CardRobustness, ArbitraryListsNeverBreakTheEngine)
{
    std::mt19937 random(99);
    // One, four and five decks, with the last Setup argument set to 54 ids per deck.
    for (int decks : { 1, 4, 5 }) {
        CCardLogic logic;
        logic.Setup(
            static_cast<std::uint8_t>(decks == 1 ? 3 : 4), static_cast<std::uint8_t>(decks), 3, decks * 54);
        for (int round = 0; round < 400; ++round) {
            auto a = RandomList(random);
            auto b = RandomList(random);
            const int na = static_cast<int>(a.size());
            const int nb = static_cast<int>(b.size());

            PatternResults results;
            logic.Analyse(a.data(), na, results);
            const CheckResult check = logic.CheckPlay(a.data(), na, b.data(), nb, random() % 2);
            // Whatever the lists hold, CheckPlay may only answer with status 0 or 2.
            EXPECT_TRUE(check.status == 0 || check.status == 2);
            // Most return values below go unchecked; a round passes by running to its end.
            logic.CanBeatAs(a.data(), na, b.data(), nb, static_cast<PatternKind>(random() % 130), 1, 1);

            // The last play is the first result or a default record. One time in four its kind is
            // replaced with any value from 0 to 129.
            PatternResult last = results.empty() ? PatternResult {} : results.front();
            if (random() % 4 == 0)
                last.kind = static_cast<PatternKind>(random() % 130);
            PatternResults hint;
            logic.FindHint(b.data(), nb, last, hint);
            // FindHint adds at most one hint to an empty list.
            EXPECT_LE(hint.size(), 1u);

            PatternResults groups;
            logic.CollectGroupsBySize(a.data(), na, groups);
            // This call gets at most 30 places of the list.
            logic.CollectAllSplitGroups(a.data(), std::min(na, 30), groups);
            logic.FindStraights(a.data(), na, groups);
            logic.FindTripleRunsWithPairs(a.data(), na, groups);
            logic.FindTripleRunsWithSingles(a.data(), na, groups);
            logic.FindTriplesWithPair(a.data(), na, groups);
            logic.FindTriplesWithSingle(a.data(), na, groups);
            logic.SortPatternResults(groups, static_cast<int>(random() % 4));
            PatternResult highest;
            GetHighestPattern(highest, groups);
            PatternResult found;
            logic.FindBeatingByClass(a.data(), na, b.data(), nb, found);

            std::string key;
            logic.BuildKey(a.data(), na, {}, key, random() % 2);
            logic.SortCards(a.data(), na, {}, static_cast<int>(random() % 7));
            logic.SortBySuitScore(b.data(), nb, static_cast<int>(random() % 6));
            logic.FindHighestCard(a.data(), na);
            logic.FindLowestCard(a.data(), na);
            logic.HasTopCombination(a.data(), na);
            logic.NormalizeCards(b.data(), nb);
            for (CardId c : b)
                logic.CardName(c);
        }
    }
}

} // namespace
