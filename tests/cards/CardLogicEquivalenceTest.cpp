// Holds the rules engine to the answers it gave before its searchers were
// rewritten for speed. A seeded set of situations (landlord hands of 17 and 20
// cards against last plays of every kind and free leads, and 52-card hands of
// four jokerless decks) is run through every observable operation; the answers
// of each block of situations are hashed and compared with the recorded file.
// CARDS_WRITE_GOLDEN=1 rewrites the file from the engine as it stands.

#include "cards/CardLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLandlordSituations = 6144;
constexpr int kClimbingSituations = 1024;
constexpr int kBlock = 256;
const char* const kGoldenFile = GAME_TEST_DATA_DIR "/card_logic_answers.txt";

// Four decks laid out 52 to a deck: the jokers are not part of the table.
class CJokerlessRules : public CCardLogic {
public:
    explicit CJokerlessRules(bool quick)
    {
        Setup(4, 4, 0, 208);
        std::vector<CardEntry> table;
        for (int deck = 0; deck < 4; ++deck) {
            for (int index = 0; index < 52; ++index)
                table.push_back(m_pCardTable[static_cast<std::size_t>(deck * 54 + index)]);
        }
        m_pCardTable = table;
        m_nDeckStride = 52;
        if (quick)
            AllowQuickPaths();
    }
};

// The landlord rules through the general recogniser only: the engine keeps its
// counting paths for its own class.
class CGeneralRules : public CCardLogic { };

// Answers are written as text and hashed (FNV-1a, 64 bits).
class CDigest {
public:
    void Add(long long v)
    {
        Text(std::to_string(v));
        Byte(',');
    }
    void Text(const std::string& s)
    {
        for (char c : s)
            Byte(static_cast<unsigned char>(c));
        Byte(';');
    }
    void Places(const CardPlaces& p)
    {
        for (CardId c : p) {
            if (c != -1)
                Add(c);
        }
        Byte('|');
    }
    void Result(const PatternResult& r)
    {
        Add(static_cast<int>(r.kind));
        Text(r.key);
        Places(r.cards);
        Places(r.given);
        Add(r.weight);
        Add(r.marked);
    }
    void Results(const PatternResults& rs)
    {
        Add(static_cast<long long>(rs.size()));
        for (const auto& r : rs)
            Result(r);
    }
    std::uint64_t Value() const { return m_hash; }

private:
    void Byte(unsigned char b)
    {
        m_hash ^= b;
        m_hash *= 1099511628211ULL;
    }
    std::uint64_t m_hash = 14695981039346656037ULL;
};

CardPlaces Deal(std::mt19937& random, int deckCards, int size, bool jokerless)
{
    std::array<CardId, 270> deck;
    Shuffle(deck.data(), deckCards, static_cast<unsigned>(random() | 1));
    CardPlaces hand = EmptyPlaces();
    int held = 0;
    for (int i = 0; i < 270 && held < size; ++i) {
        if (jokerless && deck[static_cast<std::size_t>(i)] % 100 >= 52)
            continue;
        hand[static_cast<std::size_t>(held++)] = deck[static_cast<std::size_t>(i)];
    }
    return hand;
}

// Every play the searchers find in a hand, plus random cuts of it.
std::vector<CardPlaces> PlaysOf(CCardLogic& logic, const CardPlaces& hand, int size, std::mt19937& random)
{
    PatternResults found;
    const CardId* h = hand.data();
    logic.CollectAllSplitGroups(h, kMaxCardPlaces, found);
    logic.CollectGroupsBySize(h, kMaxCardPlaces, found);
    logic.FindStraights(h, kMaxCardPlaces, found);
    logic.FindPairRuns(h, kMaxCardPlaces, found);
    logic.FindTripleRuns(h, kMaxCardPlaces, found);
    logic.FindTripleRunsWithPairs(h, kMaxCardPlaces, found);
    logic.FindTripleRunsWithSingles(h, kMaxCardPlaces, found);
    logic.FindTriplesWithSingle(h, kMaxCardPlaces, found);
    logic.FindTriplesWithPair(h, kMaxCardPlaces, found);
    logic.FindEachTripleWithPair(h, kMaxCardPlaces, found);
    logic.CollectRocket(h, kMaxCardPlaces, found);
    std::vector<CardPlaces> plays;
    for (const auto& r : found)
        plays.push_back(r.cards);
    for (int cut = 0; cut < 6; ++cut) {
        CardPlaces shuffled = hand;
        std::shuffle(shuffled.begin(), shuffled.begin() + size, random);
        CardPlaces play = EmptyPlaces();
        const int n = 1 + static_cast<int>(random() % 10);
        std::copy_n(shuffled.begin(), n, play.begin());
        plays.push_back(play);
    }
    return plays;
}

const PatternKind kLastKinds[] = { PatternKind::Single, PatternKind::Pair, PatternKind::Triple,
    PatternKind::TripleWithSingle, PatternKind::TripleWithPair, PatternKind::Straight, PatternKind::PairRun,
    PatternKind::TripleRun, PatternKind::TripleRunWithSingles, PatternKind::TripleRunWithPairs,
    PatternKind::FourOfAFace, PatternKind::FourWithTwo, PatternKind::Rocket };

// Runs one situation through every operation and adds its answers to digest.
void RunSituation(CCardLogic& logic, int index, std::mt19937& random, int deckCards, int handSize,
    bool jokerless, CDigest& digest)
{
    const CardPlaces hand = Deal(random, deckCards, handSize, jokerless);
    const CardPlaces other = Deal(random, deckCards, jokerless ? handSize : 17, jokerless);

    // The last play: one of a kind chosen in turn when the other hand has one,
    // any of its plays otherwise; every eighth situation is a free lead.
    PatternResults lastChoices;
    for (const auto& cards : PlaysOf(logic, other, jokerless ? handSize : 17, random))
        logic.Analyse(cards.data(), kMaxCardPlaces, lastChoices);
    PatternResult last;
    const bool freeLead = index % 8 == 7 || lastChoices.empty();
    if (!freeLead) {
        const PatternKind wanted = kLastKinds[static_cast<std::size_t>(index) % std::size(kLastKinds)];
        std::vector<std::size_t> ofKind;
        for (std::size_t i = 0; i < lastChoices.size(); ++i) {
            if (lastChoices[i].kind == wanted)
                ofKind.push_back(i);
        }
        last = ofKind.empty() ? lastChoices[random() % lastChoices.size()]
                              : lastChoices[ofKind[random() % ofKind.size()]];
    }
    digest.Result(last);

    // The hint, into an empty array and into one holding a proposal.
    PatternResults hint;
    logic.FindHint(hand.data(), kMaxCardPlaces, last, hint);
    digest.Results(hint);
    PatternResults held(1, last);
    logic.FindHint(hand.data(), kMaxCardPlaces, last, held);
    digest.Results(held);
    PatternResults shortHint;
    logic.FindHint(hand.data(), handSize, last, shortHint);
    digest.Results(shortHint);

    // Recognition, comparison and the play check of the hand's plays.
    const auto plays = PlaysOf(logic, hand, handSize, random);
    PatternResults lastList;
    logic.Analyse(last.cards.data(), kMaxCardPlaces, lastList);
    digest.Results(lastList);
    PatternResults playList;
    for (std::size_t i = 0; i < plays.size(); ++i) {
        PatternResults one;
        logic.Analyse(plays[i].data(), kMaxCardPlaces, one);
        digest.Results(one);
        for (const auto& r : one) {
            digest.Add(logic.Compare(r, last));
            playList.push_back(r);
        }
        // The play check is slow enough under the sanitizers to sample it.
        if (i % 3 == 0 || i + 6 >= plays.size()) {
            const CheckResult check = logic.CheckPlay(
                last.cards.data(), kMaxCardPlaces, plays[i].data(), kMaxCardPlaces, freeLead);
            digest.Add(check.status);
            digest.Text(check.text);
        }
    }
    if (!hint.empty()) {
        const CheckResult check = logic.CheckPlay(
            last.cards.data(), kMaxCardPlaces, hint.front().cards.data(), kMaxCardPlaces, false);
        digest.Add(check.status);
        digest.Text(check.text);
    }

    PatternResults beating;
    digest.Add(logic.CollectBeatingPatterns(lastList, playList, beating));
    digest.Results(beating);

    // The sorts.
    for (int mode = 0; mode < 6; ++mode) {
        CardPlaces sorted = hand;
        logic.SortCards(sorted.data(), kMaxCardPlaces, {}, mode);
        digest.Places(sorted);
        CardPlaces bySuit = hand;
        logic.SortBySuitScore(bySuit.data(), kMaxCardPlaces, mode);
        digest.Places(bySuit);
    }
    for (int mode = 0; mode < 4; ++mode) {
        PatternResults sorted = playList;
        logic.SortPatternResults(sorted, mode);
        digest.Results(sorted);
    }
}

// The answers of the landlord and the climbing-sized situations, a line per
// block.
std::vector<std::string> Answers(CCardLogic& landlord, CCardLogic& climbing)
{
    std::vector<std::string> lines;
    auto run = [&](CCardLogic& logic, const char* name, int situations, unsigned seed, bool jokerless) {
        std::mt19937 random(seed);
        for (int block = 0; block < situations / kBlock; ++block) {
            CDigest digest;
            for (int i = 0; i < kBlock; ++i) {
                const int index = block * kBlock + i;
                const int size = jokerless ? 52 : (index % 2 ? 20 : 17);
                RunSituation(logic, index, random, jokerless ? 208 : 54, size, jokerless, digest);
            }
            std::ostringstream line;
            line << name << ' ' << block << ' ' << std::hex << digest.Value();
            lines.push_back(line.str());
        }
    };
    run(landlord, "landlord", kLandlordSituations, 20261214u, false);
    run(climbing, "climbing", kClimbingSituations, 52u, true);
    return lines;
}

std::vector<std::string> RecordedAnswers()
{
    std::ifstream in(kGoldenFile);
    std::vector<std::string> recorded;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            recorded.push_back(line);
    }
    return recorded;
}

void ExpectRecorded(const std::vector<std::string>& current)
{
    const auto recorded = RecordedAnswers();
    ASSERT_EQ(recorded.size(), current.size()) << kGoldenFile;
    for (std::size_t i = 0; i < current.size(); ++i)
        EXPECT_EQ(current[i], recorded[i]) << "answers differ in block " << i;
}

TEST(CardLogicEquivalence, AnswersMatchTheRecordedOnes)
{
    CCardLogic landlord;
    landlord.Setup(3, 1, 3, 54);
    CJokerlessRules climbing(true);
    const auto current = Answers(landlord, climbing);
    const char* write = std::getenv("CARDS_WRITE_GOLDEN");
    if (write && std::string(write) == "1") {
        std::ofstream out(kGoldenFile);
        for (const auto& line : current)
            out << line << '\n';
        GTEST_SKIP() << "wrote " << kGoldenFile;
    }
    ExpectRecorded(current);
}

// The general recogniser and searchers, which a game's own rules run through,
// give the recorded answers too.
TEST(CardLogicEquivalence, GeneralPathsMatchTheRecordedOnes)
{
    CGeneralRules landlord;
    landlord.Setup(3, 1, 3, 54);
    CJokerlessRules climbing(false);
    ExpectRecorded(Answers(landlord, climbing));
}

} // namespace
