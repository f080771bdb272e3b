/*
 * Decodes and rates the cards of the climbing game. A card id is deck × 100 plus its index in the
 * deck, with suit index / 13 and rank index % 13 + 1; the free functions decode that.
 * CClimbCardLogic builds on CCardLogic. InitRules fills the card table with faces and scores and
 * the pattern list. Recognise names a play as one of a few special sets or a group of one face,
 * and Compare orders two plays through LadderRank. Deal shuffles the decks and hands them out four
 * cards a pass.
 */
#include "games/climb/rules/ClimbCardLogic.h"

#include <algorithm>
#include <array>
#include <vector>

// Answers -1 for a negative id, a deck at or past kDecks or an index at or past kCardsPerDeck. For
// example, id 127 (deck 1, index 27) gives suit 27 / 13 = 2 when both are in range.
short ClimbCardSuit(CardId id)
{
    if (id < 0)
        return -1;
    const int deck = id / 100;
    const int index = id % 100;
    if (deck >= Climb::kDecks || index >= Climb::kCardsPerDeck)
        return -1;
    return static_cast<short>(index / 13);
}

// 1 to 13 for a valid id, 0 when the suit check fails; id 127 gives 27 % 13 + 1 = 2.
short ClimbCardRank(CardId id)
{
    return ClimbCardSuit(id) < 0 ? 0 : static_cast<short>(id % 100 % 13 + 1);
}

// Any id below kCardsPerDeck, negatives included, comes back as it is. A higher id needs deck 1 or
// more; an id of deck 0 past kCardsPerDeck gives -1.
short ClimbCardIndex(CardId id)
{
    if (id < Climb::kCardsPerDeck)
        return id;
    const int deck = id / 100;
    const int index = id % 100;
    if (deck < 1 || deck >= Climb::kDecks || index >= Climb::kCardsPerDeck)
        return -1;
    return static_cast<short>(index);
}

// Numbers all decks' cards in one run: id 127 becomes kCardsPerDeck + 27. An id out of range gives
// -2, which keeps it apart from the -1 of an empty place.
short ClimbLinearIndex(CardId id)
{
    if (id < Climb::kCardsPerDeck)
        return id;
    const int deck = id / 100;
    const int index = id % 100;
    if (deck < 1 || deck >= Climb::kDecks || index >= Climb::kCardsPerDeck)
        return -2;
    return static_cast<short>(deck * Climb::kCardsPerDeck + index);
}

bool IsClimbCard(CardId id)
{
    if (id == -1)
        return false;
    return id < Climb::kCardsPerDeck || ClimbCardSuit(id) >= 0;
}

namespace Climb {
// The kind's 1-based place on kLadder, so kind 23 ranks 1 and kind 121 ranks 35. Any kind not on
// the list, such as a single or a pair, ranks 0, and Compare lets every ladder kind beat it.
int LadderRank(PatternKind kind)
{
    // Lowest first: four of a face, then the sets between the face bombs
    // they outrank.
    // The joker sets (122 to 129) and the sets of twelve and more (117 to
    // 121) never come from a climbing deal; they still take one place each,
    // so that any two bombs compare one way only: two jokers just above four
    // of a face, each further joker about one face card higher.
    static constexpr std::int16_t kLadder[]
        = { 23, 122, 108, 27, 123, 28, 109, 124, 29, 110, 125, 30, 126, 31, 111, 32, 127, 112, 33, 128, 113,
              34, 129, 114, 35, 115, 36, 116, 37, 117, 38, 118, 119, 120, 121 };
    const auto number = static_cast<std::int16_t>(kind);
    for (std::size_t i = 0; i < std::size(kLadder); ++i) {
        if (kLadder[i] == number)
            return static_cast<int>(i) + 1;
    }
    return 0;
}
} // namespace Climb

namespace {
// Built once, on first use: single, pair, triple, four of a face, then one kind for each count
// from 5 to 16, named with its count. That makes 16 entries.
const std::vector<PatternDef>& ClimbKinds()
{
    static const std::vector<PatternDef> kinds = [] {
        std::vector<PatternDef> list = {
            { PatternKind::Single, 10, "单张" },
            { PatternKind::Pair, 10, "对子" },
            { PatternKind::Triple, 10, "三张" },
            { PatternKind::FourOfAFace, 10, "4个头炸" },
        };
        for (int n = 5; n <= 16; ++n)
            list.push_back({ BombKindOfCount(n), 10, std::to_string(n) + "个头炸" });
        return list;
    }();
    return kinds;
}

int ValidCount(const CardId* cards, int count)
{
    int valid = 0;
    for (int i = 0; i < count; ++i)
        valid += cards[i] >= 0 ? 1 : 0;
    return valid;
}

// Every place starts at -1, and at most kMaxCardPlaces cards are copied. A null source or a count
// of 0 or less leaves all places empty.
void CopyPlaces(CardPlaces& to, const CardId* from, int count)
{
    to.fill(-1);
    if (from)
        std::copy_n(from, std::clamp(count, 0, kMaxCardPlaces), to.begin());
}
} // namespace

CClimbCardLogic::CClimbCardLogic()
{
    m_nDeckStride = Climb::kCardsPerDeck;
}

void CClimbCardLogic::SetupClimbing()
{
    Setup(Climb::kSeats, Climb::kDecks, 0, Climb::kTotalCards);
}

void CClimbCardLogic::InitRules()
{
    m_bWildCards = 0;
    // The eighth row begins with an identity lookup. The value is used as the column, and the
    // result is the id. For example, id 11 (rank 12) gets face 14 and score 60, and id 12 (rank
    // 13) gets face 2 and score 65, the highest. Runs use faces 3 to 14 in row 0 and 3 to 13 in
    // row 1; every other slot holds 255. An id that fails the suit or rank check keeps an empty
    // entry.
    m_byMinMax = { 3, 99, 3, 99, 5, 99, 2, 99, 3, 99, 99, 2, 2, 99, 3, 99 };
    m_vecPatterns = ClimbKinds();
    for (auto& row : m_bySeqRows)
        row.fill(255);
    for (int face = 3; face <= 14; ++face)
        m_bySeqRows[0][static_cast<std::size_t>(face - 1)] = static_cast<std::uint8_t>(face);
    for (int face = 3; face <= 13; ++face)
        m_bySeqRows[1][static_cast<std::size_t>(face - 1)] = static_cast<std::uint8_t>(face);

    std::fill(m_pCardTable.begin(), m_pCardTable.end(), CardEntry {});
    const int cards = std::min<int>(m_nDecks * Climb::kCardsPerDeck, static_cast<int>(m_pCardTable.size()));
    for (int i = 0; i < cards; ++i) {
        CardEntry& e = m_pCardTable[static_cast<std::size_t>(i)];
        e.id = static_cast<CardId>(i / Climb::kCardsPerDeck * 100 + i % Climb::kCardsPerDeck);
        const int suit = ClimbCardSuit(e.id);
        const int r = ClimbCardRank(e.id);
        if (suit < 0 || r == 0)
            continue;
        // With m_bSuitTieBreak the suit index is added to the score, so equal ranks order by suit.
        e.face = static_cast<std::uint8_t>(r <= 12 ? r + 2 : 2);
        e.score = static_cast<std::int16_t>(r <= 12 ? 5 * r : 65);
        if (m_bSuitTieBreak)
            e.score = static_cast<std::int16_t>(e.score + suit);
    }
}

// Answers the kind number found, or 0. Exactly two jokers give 122 when one is of each face and
// 123 when both share a face. Three to eight jokers give 121 plus their count. The sets need j
// fives, j tens and j kings with no other card, for j from 3 to 11: nine cards, three of each,
// give 108.
int CClimbCardLogic::FindSpecialPattern(
    const CardId* cards, int count, CardTable table, PatternResult& result, const CardId*, int)
{
    // The joker sets need jokers, which no climbing deck holds; a table
    // that has them (faces 15 and 16) gets them all the same.
    if (!cards)
        return 0;
    count = std::clamp(count, 0, kMaxCardPlaces);
    const int valid = ValidCount(cards, count);
    int fives = 0, tens = 0, kings = 0, small = 0, big = 0;
    for (int i = 0; i < count; ++i) {
        if (cards[i] < 0)
            continue;
        const int face = FaceOfIn(table, cards[i]);
        fives += face == 5 ? 1 : 0;
        tens += face == 10 ? 1 : 0;
        kings += face == 13 ? 1 : 0;
        small += face == 15 ? 1 : 0;
        big += face == 16 ? 1 : 0;
    }
    auto found = [&](int kind) {
        result.kind = static_cast<PatternKind>(kind);
        BuildKey(cards, count, table, result.key, false);
        return kind;
    };
    if (valid == 2 && small + big == 2)
        return found(small == 1 ? 122 : 123);
    // Three to eight jokers, whatever else the cards hold.
    if (small + big >= 3 && small + big <= 8)
        return found(121 + small + big);
    for (int j = 3; j <= 11; ++j) {
        if (valid == 3 * j && fives == j && tens == j && kings == j)
            return found(105 + j);
    }
    return 0;
}

// Answers 0 when no pattern fits, and also when any card has no face in the table. A special set
// answers 1, with its kind left in result.kind. Otherwise all held cards must share one face and
// number at most 16; the answer is then BombKindOfCount(held) as an int. The cards and the given
// cards are copied into result before any check, so they stay there even when the answer is 0.
int CClimbCardLogic::Recognise(int count, const CardId* cards, CardTable table, PatternResult& result,
    const CardId* given, int givenCount)
{
    if (!cards)
        return 0;
    count = std::clamp(count, 0, kMaxCardPlaces);
    if (ValidCount(cards, count) == 0)
        return 0;
    // An id without a place in the climbing table is no card of this game.
    int face = -1;
    bool oneFace = true;
    int held = 0;
    for (int i = 0; i < count; ++i) {
        if (cards[i] < 0)
            continue;
        const int f = FaceOfIn(table, cards[i]);
        if (f < 0)
            return 0;
        if (held++ == 0)
            face = f;
        else if (f != face)
            oneFace = false;
    }
    CopyPlaces(result.cards, cards, count);
    CopyPlaces(result.given, given, givenCount);
    if (FindSpecialPattern(cards, count, table, result, given, givenCount) != 0)
        return 1;
    if (!oneFace || held > 16)
        return 0;
    result.kind = BombKindOfCount(held);
    BuildKey(cards, count, table, result.key, false);
    return static_cast<int>(result.kind);
}

// Fives score 5, tens and kings 10, and the face-3 card of suit index 2 (named 红心 by CardName)
// scores 100. Every other card scores 0.
int CClimbCardLogic::CardPoints(CardId card)
{
    switch (FaceOf(card)) {
    case 5:
        return 5;
    case 10:
    case 13:
        return 10;
    case 3:
        return ClimbCardSuit(card) == 2 ? 100 : 0;
    default:
        return 0;
    }
}

// Answers 1 when play beats last, -1 when it does not, -2 for kinds that cannot meet, and 0 for an
// even pair of keys. A higher ladder place always wins, so four of a face (rank 1) beats a pair
// (rank 0). Below that, a set or joker set on the table refuses everything. Plays of the same kind
// compare their keys only when the keys have the same length.
int CClimbCardLogic::Compare(const PatternResult& play, const PatternResult& last)
{
    const int playRank = Climb::LadderRank(play.kind);
    const int lastRank = Climb::LadderRank(last.kind);
    if (playRank > lastRank)
        return 1; // a bomb over an ordinary play, or higher on the ladder
    // A set, and a joker set, is never beaten by its own kind nor by
    // anything below it.
    if (Climb::IsSetKind(last.kind) || Climb::IsJokerKind(last.kind))
        return -1;
    if (play.kind != last.kind)
        return -2;
    if (play.key.size() != last.key.size())
        return -1;
    const int order = play.key.compare(last.key);
    return order > 0 ? 1 : (order < 0 ? -1 : 0);
}

void CClimbCardLogic::Deal(CardId& startCard, std::uint8_t& startSeat)
{
    startCard = -1;
    startSeat = 255;
    ClearDeal();
    // The count is clamped to the decks' cards, and no deal happens when it is 0. startCard and
    // startSeat stay at -1 and 255.
    const int total
        = std::clamp(m_nTotalCards, 0, static_cast<int>(m_nDecks) * static_cast<int>(Climb::kCardsPerDeck));
    if (total == 0)
        return;
    std::vector<CardId> deck(static_cast<std::size_t>(total));
    for (int p = 0; p < total; ++p)
        deck[static_cast<std::size_t>(p)]
            = static_cast<CardId>(p / Climb::kCardsPerDeck * 100 + p % Climb::kCardsPerDeck);
    // A Fisher–Yates shuffle: each slot from the top down swaps with a random slot at or below it.
    for (int i = total - 1; i > 0; --i) {
        const auto j = static_cast<std::size_t>(m_random() % static_cast<unsigned>(i + 1));
        std::swap(deck[static_cast<std::size_t>(i)], deck[j]);
    }
    if (m_arrDeal.size() < static_cast<std::size_t>(total))
        m_arrDeal.resize(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) {
        DealSlot& slot = m_arrDeal[static_cast<std::size_t>(i)];
        slot = DealSlot {};
        slot.position = static_cast<std::int16_t>(i);
        slot.card = deck[static_cast<std::size_t>(i)];
        slot.state = 0;
    }
    // Four cards a pass whatever the number of players: the seats take
    // their cards in the order 0, 3, 2, 1.
    const int toDeal = std::max(0, total - m_nBottomCards);
    // The passes are rounded up, so 10 cards to deal make 3 passes. The last pass gives its 2
    // cards to seats 0 and 3, because the seat restarts at 0 on every pass.
    const int passes = toDeal / 4 + (toDeal % 4 ? 1 : 0);
    int c = 0;
    for (int pass = 0; pass < passes; ++pass) {
        std::uint8_t seat = 0;
        for (int k = 0; k < 4 && c < toDeal; ++k, ++c) {
            DealSlot& slot = m_arrDeal[static_cast<std::size_t>(c % total)];
            slot.state = 1;
            slot.seat = seat;
            slot.flag = 0;
            seat = static_cast<std::uint8_t>((seat + 3) % 4);
        }
    }
    // The cards left after the dealt ones become bottom cards (state 2) with seat 255.
    for (int b = 0; b < m_nBottomCards; ++b, ++c) {
        DealSlot& slot = m_arrDeal[static_cast<std::size_t>(c % total)];
        slot.state = 2;
        slot.seat = 255;
    }
}

void CClimbCardLogic::ClearDeal()
{
    ResetDealList();
}

int CClimbCardLogic::PatternClass(PatternKind kind)
{
    return kind == PatternKind::Rocket ? 1 : CCardLogic::PatternClass(kind);
}

// Only mode 2, with at least two groups, sorts here. Groups scoring over 1000 sort first, by
// score; SortBySuitScore adds 1000 for faces 15 and 16. The rest order by
// CompareGroupsByCountDesc, and the stable sort keeps ties in their order.
void CClimbCardLogic::SortGroups(CardGroup* groups, int count, int mode)
{
    if (mode != 2 || !groups || count < 2) {
        CCardLogic::SortGroups(groups, count, mode);
        return;
    }
    std::stable_sort(groups, groups + count, [](const CardGroup& a, const CardGroup& b) {
        if (a.score > 1000 || b.score > 1000)
            return a.score > b.score;
        return CompareGroupsByCountDesc(a, b);
    });
}

// True when the faces run consecutively in either row. Only row 0 reaches face 14, so face 2 (a
// rank-13 card) joins no run.
bool CClimbCardLogic::IsSequenceInAnyRow(const int* faces, int count)
{
    for (const auto& row : m_bySeqRows) {
        if (IsConsecutiveInRow(row.data(), kSeqRowLength, faces, count))
            return true;
    }
    return false;
}

std::string CClimbCardLogic::CardName(CardId card)
{
    static const char* const kSuits[] = { "方块", "梅花", "红心", "黑桃" };
    const int suit = ClimbCardSuit(card);
    const std::string name = suit >= 0 ? kSuits[suit] : "无效花色";
    return name + FaceName(FaceOf(card));
}

// Sorts with a copy of the card table, so m_pCardTable keeps its scores. In the copy each score
// gains the suit index, and faces 15 and 16 gain 1000 and are flagged in spare2.
void CClimbCardLogic::SortBySuitScore(CardId* cards, int count, int mode, int)
{
    CardTableCopy table;
    table.fill(CardEntry {});
    const std::size_t entries = std::min<std::size_t>(m_pCardTable.size(), kMaxTableEntries);
    std::copy_n(m_pCardTable.begin(), entries, table.begin());
    for (std::size_t i = 0; i < entries; ++i) {
        CardEntry& e = table[i];
        e.spare2 = 0;
        if (e.id >= 0)
            e.score = static_cast<std::int16_t>(e.score + std::max<int>(ClimbCardSuit(e.id), 0));
        if (e.face == 15 || e.face == 16) {
            e.score = static_cast<std::int16_t>(e.score + 1000);
            e.spare2 = 1;
        }
    }
    SortCards(cards, count, CardTable(table.data(), entries), mode);
}

// The seat before, wrapping: with 4 players, seat 0 gives 3. With no players the answer is 0,
// which avoids a modulo by zero.
std::uint8_t CClimbCardLogic::PrevSeat(std::uint8_t seat) const
{
    if (m_nPlayers == 0)
        return 0;
    return static_cast<std::uint8_t>((seat + m_nPlayers - 1) % m_nPlayers);
}

// The last argument is dropped; the base class checks the play.
CheckResult CClimbCardLogic::CheckPlay(
    const CardId* last, int lastCount, const CardId* play, int playCount, bool freeLead, int)
{
    return CCardLogic::CheckPlay(last, lastCount, play, playCount, freeLead);
}
