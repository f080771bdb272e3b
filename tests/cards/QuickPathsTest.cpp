// The counting recogniser against the general one, set by set, under rule
// settings the landlord rules leave off: every flag, every listed kind, other
// run rows, a table that scores the cards of a face apart, placeholders and
// ids the table does not hold.

#include "cards/CardLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// Quick paths are turned on in the constructor, before the tests call Setup; the general engine
// differs only in not doing this.
class CQuickRules : public CCardLogic {
public:
    CQuickRules() { AllowQuickPaths(); }
};

class CGeneralRules : public CCardLogic { };

// A named change applied to an engine after Setup. It must be applied to both engines alike, or
// their results are no longer comparable.
struct Variant {
    const char* name;
    void (*apply)(CCardLogic&);
};

// Replaces the listed kinds with every value from 1 to 127 as a kind, each with weight 10 and the
// name "k" followed by the number. This opens recognition to kinds the landlord list lacks.
void ListEveryKind(CCardLogic& logic)
{
    logic.m_vecPatterns.clear();
    for (int number = 1; number <= 127; ++number) {
        std::string name = "k";
        name += std::to_string(number);
        logic.m_vecPatterns.push_back({ static_cast<PatternKind>(number), 10, name });
    }
}

// The first entry changes nothing and so keeps the landlord setup. The second test picks entries
// 0, 1, 2 and 4 by index, so reordering this table changes what that test covers.
const Variant kVariants[] = {
    { "landlord", [](CCardLogic&) { } },
    { "every kind listed", ListEveryKind },
    { "kicker flags",
        [](CCardLogic& l) {
            l.m_bKeepSingleKicker = 1;
            l.m_bPairInTripleKey = 1;
            l.m_bTripleAbovePair = 1;
            l.m_bPairRunRequired = 1;
            l.m_bKeepPairKickers = 1;
            l.m_bTriplesAbovePairs = 1;
            l.m_bNoTripleTwoSingles = 1;
            l.m_bNoMixedTripleRun = 1;
        } },
    { "every kind, kicker flags",
        [](CCardLogic& l) {
            ListEveryKind(l);
            l.m_bPairInTripleKey = 1;
            l.m_bTriplesAbovePairs = 1;
            l.m_bKeepPairKickers = 1;
        } },
    { "ace-low row and a row holding a face twice",
        [](CCardLogic& l) {
            ListEveryKind(l);
            // Row 0 becomes ace-low: face 14 first, then faces 2 to 13 in the next twelve places,
            // and 255 everywhere after.
            auto& low = l.m_bySeqRows[0];
            low.fill(255);
            low[0] = 14;
            for (int face = 2; face <= 13; ++face)
                low[static_cast<std::size_t>(face - 1)] = static_cast<std::uint8_t>(face);
            // Row 2 holds 5 6 7 6 8 and then 255. Face 6 appears twice, so both recognisers must
            // treat a repeated face in a row the same way.
            auto& twice = l.m_bySeqRows[2];
            twice.fill(255);
            const std::uint8_t faces[] = { 5, 6, 7, 6, 8 };
            std::copy(std::begin(faces), std::end(faces), twice.begin());
            l.m_byMinMax[CCardLogic::kStraightMin] = 3;
            l.m_byMinMax[CCardLogic::kPairRunMin] = 2;
        } },
    { "suits scored apart, order bytes set",
        [](CCardLogic& l) {
            ListEveryKind(l);
            // Only ids of 0 and up are touched. A nine's score rises by (id % 100) / 13, so id 35
            // gains 2 while id 9 gains 0, which splits the cards of one face by score. Every known
            // card's order byte becomes face % 3.
            for (auto& e : l.m_pCardTable) {
                if (e.id >= 0 && e.face == 9)
                    e.score = static_cast<std::int16_t>(e.score + (e.id % 100) / 13);
                if (e.id >= 0)
                    e.order = static_cast<std::uint8_t>(e.face % 3);
            }
        } },
    { "clubs ten scored apart",
        [](CCardLogic& l) {
            // Matches ids ending in 21 in every deck. For a negative id the remainder is negative,
            // so placeholders never match.
            for (auto& e : l.m_pCardTable) {
                if (e.id % 100 == 21)
                    e.score = 99;
            }
        } },
};

// A random set of up to twelve cards of two decks, sometimes with a hidden
// placeholder, an id outside the table or gaps.
std::vector<CardId> RandomSet(std::mt19937& random)
{
    std::vector<CardId> set;
    // One to twelve cards; low picks the first of five neighbouring indices the cards are drawn
    // from.
    const int size = 1 + static_cast<int>(random() % 12);
    // Few faces, so that groups and runs come up often.
    const int low = static_cast<int>(random() % 10);
    // Deck 0 or 1 becomes the hundreds. One time in eight the index is 52 or 53. Otherwise it is a
    // suit times 13 plus one of five neighbouring indices, wrapping past 12: low 9 with offset 4
    // gives (9 + 4) % 13 = 0.
    for (int i = 0; i < size; ++i) {
        const int deck = static_cast<int>(random() % 2);
        int index;
        if (random() % 8 == 0)
            index = 52 + static_cast<int>(random() % 2);
        else
            index = static_cast<int>(random() % 4) * 13 + (low + static_cast<int>(random() % 5)) % 13;
        set.push_back(static_cast<CardId>(deck * 100 + index));
    }
    // One set in 24 gets -11 appended, one in 24 gets 260 appended, and one in 24 gets -1 inserted
    // at a random place. The set is never empty here, so the modulo has a nonzero divisor.
    switch (random() % 24) {
    case 0:
        set.push_back(-11);
        break;
    case 1:
        set.push_back(260);
        break;
    case 2:
        set.insert(set.begin() + static_cast<std::ptrdiff_t>(random() % set.size()), CardId(-1));
        break;
    default:
        break;
    }
    return set;
}

// Skips -1 places in both cards and given, so results that differ only in padding read the same.
// Results are written in list order, so the two engines must also agree on order.
std::string Describe(const PatternResults& results)
{
    std::string text;
    for (const auto& r : results) {
        text += std::to_string(static_cast<int>(r.kind)) + " [" + r.key + "] weight " + std::to_string(r.weight)
            + " marked " + std::to_string(r.marked) + " cards";
        auto addCards = [&text](const auto& cards) {
            for (CardId c : cards) {
                if (c == -1)
                    continue;
                text += ' ';
                text += std::to_string(c);
            }
        };
        addCards(r.cards);
        text += " given";
        addCards(r.given);
        text += "; ";
    }
    return text;
}

std::string Ids(const std::vector<CardId>& set)
{
    std::string text;
    for (CardId c : set)
        text += std::to_string(c) + " ";
    return text;
}

TEST(QuickPaths, RecognitionMatchesTheGeneralRecogniser)
{
    for (const Variant& variant : kVariants) {
        CQuickRules quick;
        CGeneralRules general;
        quick.Setup(3, 2, 3, 108);
        general.Setup(3, 2, 3, 108);
        variant.apply(quick);
        variant.apply(general);
        // Each variant reseeds with 7, and both engines analyse the same set in each round.
        std::mt19937 random(7);
        int found = 0;
        for (int round = 0; round < 20000; ++round) {
            const auto set = RandomSet(random);
            PatternResults a;
            PatternResults b;
            quick.Analyse(set.data(), static_cast<int>(set.size()), a);
            general.Analyse(set.data(), static_cast<int>(set.size()), b);
            // Counts the sets the quick engine accepted.
            found += a.empty() ? 0 : 1;
            ASSERT_EQ(Describe(a), Describe(b)) << variant.name << ", set " << Ids(set);
        }
        // The sets are not all refused.
        EXPECT_GT(found, 2000) << variant.name;
    }
}

// Hints and play checks for random hands against last plays of every kind
// found in another hand, under the landlord rules and with every kind listed.
TEST(QuickPaths, HintsAndChecksMatchTheGeneralSearch)
{
    // Indices into kVariants: landlord, every kind listed, kicker flags, and suits scored apart.
    const Variant* variants[] = { &kVariants[0], &kVariants[1], &kVariants[2], &kVariants[4] };
    for (const Variant* variant : variants) {
        CQuickRules quick;
        CGeneralRules general;
        quick.Setup(3, 1, 3, 54);
        general.Setup(3, 1, 3, 54);
        variant->apply(quick);
        variant->apply(general);
        std::mt19937 random(11);
        for (int round = 0; round < 1500; ++round) {
            std::array<CardId, 54> deck;
            // The seed is forced odd by the | 1.
            Shuffle(deck.data(), 54, static_cast<unsigned>(random() | 1));
            CardPlaces hand = EmptyPlaces();
            // The hand takes 5 to 20 cards from the top of the deck and the other hand takes the
            // next 17. At most 37 cards are used, which stays inside the 54.
            const int size = 5 + static_cast<int>(random() % 16);
            std::copy_n(deck.begin(), size, hand.begin());
            CardPlaces other = EmptyPlaces();
            std::copy_n(deck.begin() + size, 17, other.begin());
            PatternResults plays;
            // The last plays come only from the general engine, so both engines are judged against
            // the same plays.
            general.CollectAllSplitGroups(other.data(), kMaxCardPlaces, plays);
            general.FindStraights(other.data(), kMaxCardPlaces, plays);
            general.FindPairRuns(other.data(), kMaxCardPlaces, plays);
            general.FindTripleRunsWithPairs(other.data(), kMaxCardPlaces, plays);
            general.FindTriplesWithSingle(other.data(), kMaxCardPlaces, plays);
            general.FindEachTripleWithPair(other.data(), kMaxCardPlaces, plays);
            general.CollectRocket(other.data(), kMaxCardPlaces, plays);
            if (plays.empty())
                continue;
            // Every kind in turn, where the other hand has one.
            const PatternKind kinds[] = { PatternKind::Single, PatternKind::Pair, PatternKind::Triple,
                PatternKind::TripleWithSingle, PatternKind::TripleWithPair, PatternKind::Straight,
                PatternKind::PairRun, PatternKind::TripleRun, PatternKind::TripleRunWithPairs,
                PatternKind::FourOfAFace, PatternKind::Rocket };
            std::vector<const PatternResult*> ofKind;
            for (const auto& r : plays) {
                // The round number modulo the 11 kinds cycles the wanted kind. When the other hand
                // has none of it, a random play of any kind is used instead.
                if (r.kind == kinds[static_cast<std::size_t>(round) % std::size(kinds)])
                    ofKind.push_back(&r);
            }
            const PatternResult& last
                = ofKind.empty() ? plays[random() % plays.size()] : *ofKind[random() % ofKind.size()];
            // The result lists start empty or already holding one copy of last, so both engines
            // must treat an existing entry alike.
            for (int held = 0; held < 2; ++held) {
                PatternResults a(static_cast<std::size_t>(held), last);
                PatternResults b(static_cast<std::size_t>(held), last);
                quick.FindHint(hand.data(), kMaxCardPlaces, last, a);
                general.FindHint(hand.data(), kMaxCardPlaces, last, b);
                ASSERT_EQ(Describe(a), Describe(b)) << variant->name << ", last " << Describe({ last }) << ", hand "
                                                    << Ids({ hand.begin(), hand.begin() + size });
            }
            PatternResults hint;
            general.FindHint(hand.data(), kMaxCardPlaces, last, hint);
            // Plays the general engine's first hint, or the whole hand when there is none.
            const CardPlaces& play = hint.empty() ? hand : hint.front().cards;
            // Each play is checked both without and with a free lead.
            for (bool freeLead : { false, true }) {
                const CheckResult x = quick.CheckPlay(last.cards.data(), kMaxCardPlaces, play.data(), kMaxCardPlaces, freeLead);
                const CheckResult y = general.CheckPlay(last.cards.data(), kMaxCardPlaces, play.data(), kMaxCardPlaces, freeLead);
                ASSERT_EQ(x.status, y.status) << variant->name;
                ASSERT_EQ(x.text, y.text) << variant->name;
            }
        }
    }
}

} // namespace
