#pragma once
// The climbing rules on the card rules engine: four decks of 52 cards (no
// jokers), plays of one face (a single up to sixteen of a face) and 5-10-K
// sets, one ladder on which the bombs and the sets rank, and the point cards
// (fives, tens, kings and the three of hearts) that the trick winner takes.
// Everything the base engine does the same way stays the base's; only the
// operations whose climbing rule differs are overridden. The engine keeps
// its general paths: the climbing recogniser, sort and comparison replace
// operations that the counting paths would bypass.
#include "cards/CardLogic.h"

#include <cstdint>
#include <string>

// Card ids of the climbing decks: deck * 100 + suit * 13 + k, deck 0 to 3,
// k 0 to 12 for the faces 3 to K, A, 2.
short ClimbCardSuit(CardId id); // 0..3; -1 for any other id
short ClimbCardRank(CardId id); // k + 1 (1..13); 0 for any other id
short ClimbCardIndex(CardId id); // index within the deck; ids below 52 unchanged; -1 otherwise
short ClimbLinearIndex(CardId id); // deck * 52 + index; ids below 52 unchanged; -2 otherwise
bool IsClimbCard(CardId id); // false for -1 and for ids of 52 and above outside the four decks

namespace Climb {
constexpr int kSeats = 4;
constexpr int kDecks = 4;
constexpr int kCardsPerDeck = 52;
constexpr int kTotalCards = kDecks * kCardsPerDeck; // 208
constexpr int kHandPlaces = 52; // every card list of the game has this many places

// The 5-10-K sets: three to eleven each of fives, tens and kings.
constexpr PatternKind kFirstSetKind = static_cast<PatternKind>(108);
constexpr PatternKind kLastSetKind = static_cast<PatternKind>(116);
// Sixteen of a face: the top of the ladder.
constexpr PatternKind kSixteenOfAFace = static_cast<PatternKind>(38);
// The joker sets: 122 a small and a big joker, 123 two alike, 124 to 129
// three to eight jokers. No climbing deck holds a joker.
constexpr PatternKind kFirstJokerKind = static_cast<PatternKind>(122);
constexpr PatternKind kLastJokerKind = static_cast<PatternKind>(129);

inline bool IsSetKind(PatternKind kind)
{
    return kind >= kFirstSetKind && kind <= kLastSetKind;
}
inline bool IsJokerKind(PatternKind kind)
{
    return kind >= kFirstJokerKind && kind <= kLastJokerKind;
}
// Four to sixteen of a face.
inline bool IsFaceBombKind(PatternKind kind)
{
    return kind == PatternKind::FourOfAFace || (kind >= PatternKind::FiveOfAFace && kind <= kSixteenOfAFace);
}
// A place on the ladder of bombs and sets, lowest 1; 0 for any other kind.
int LadderRank(PatternKind kind);
} // namespace Climb

class CClimbCardLogic : public CCardLogic {
public:
    CClimbCardLogic();

    // The engine as the climbing table uses it: Setup(4, 4, 0, 208).
    void SetupClimbing();

    void InitRules() override;
    int FindSpecialPattern(const CardId* cards, int count, CardTable table, PatternResult& result,
        const CardId* given, int givenCount) override;
    int CardPoints(CardId card) override;
    int Compare(const PatternResult& play, const PatternResult& last) override;
    // Shuffles the four decks with the engine's generator (SeedRandom makes
    // it repeat) and deals all 208 cards, 52 a seat, in the order 0, 3, 2, 1;
    // no start card (the arguments come back -1 and 255).
    void Deal(CardId& startCard, std::uint8_t& startSeat) override;
    virtual void ClearDeal();
    int PatternClass(PatternKind kind) override;
    void SortGroups(CardGroup* groups, int count, int mode) override;
    virtual bool IsSequenceInAnyRow(const int* faces, int count);
    int Recognise(int count, const CardId* cards, CardTable table, PatternResult& result, const CardId* given,
        int givenCount) override;
    std::string CardName(CardId card) override;

    // Sorts cards by score with the suit added, so cards of one face order
    // diamonds, clubs, hearts, spades upward. The fourth argument is not read.
    void SortBySuitScore(CardId* cards, int count, int mode, int ignored = 0);
    // The seat numbered one below: the climbing play order 0, 3, 2, 1.
    std::uint8_t PrevSeat(std::uint8_t seat) const;
    // The play check; handCount (the cards left in the own hand) is not read.
    CheckResult CheckPlay(
        const CardId* last, int lastCount, const CardId* play, int playCount, bool freeLead, int handCount);

    // The first play of the hand that beats last: groups of last's size, then
    // bombs from four of a face up to fifteen, then (for singles, pairs and
    // triples) cards broken out of larger groups. Appends at most one record.
    void FindHint(const CardId* hand, int count, const PatternResult& last, PatternResults& out);
    // Whether anything in the hand may beat the last play.
    bool CanBeatLast(const CardId* hand, int handCount, const CardId* last, int lastCount);
    // Exactly one red ten (hearts or diamonds) among the cards: that ten alone.
    void AnalyseLoneRedTen(const CardId* cards, int count, PatternResults& out);
};
