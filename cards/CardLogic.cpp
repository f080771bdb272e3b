/*
 * Sets up the engine's card table, shuffles and deals, and looks up pattern names. Setup records
 * the table size and, when no table exists yet, lays out decks times 54 entries holding only ids
 * and faces, then calls InitRules; BuildCardTable rewrites every entry with ranks and scores.
 * ShuffleIntoDeal fills the deal list with shuffled ids. Deal then marks each slot as dealt to a
 * seat or kept as a bottom card, and GetSeatCards reads those marks. Pattern names and listings
 * come from m_vecPatterns.
 */
#include "cards/CardLogic.h"

#include <algorithm>

CCardLogic::CCardLogic()
    : m_random(std::random_device {}())
{
    // Even places are minimums and odd places maxima, so this and the loop give each kind 2 to 99
    // groups.
    m_byMinMax.fill(2);
    for (int i = 1; i < 16; i += 2)
        m_byMinMax[static_cast<std::size_t>(i)] = 99;
    m_byMinMax[kStraightMin] = 5;
    // The triple run keeps its pair maximum first.
    m_byMinMax[kTripleRunMax] = 99;
    // The loop set place 11 to 99 as if it were a maximum; this puts the minimum back.
    m_byMinMax[kTripleRunMin] = 2;
    for (auto& row : m_bySeqRows)
        row.fill(255);
}

CCardLogic::~CCardLogic() = default;

CardTable CCardLogic::OwnTable() const
{
    return CardTable(m_pCardTable.data(), m_pCardTable.size());
}

namespace {

// What BuildCardTable writes for the entry at a linear place.
struct EntryRule {
    CardId id;
    int suit;
    std::uint8_t face;
    std::uint8_t rank;
    std::int16_t score;
};

EntryRule RuleOfEntry(int place)
{
    EntryRule rule {};
    // Place p of deck d gets id d*100 plus its index in the deck: place 113 is index 5 of deck 2,
    // so id 205, while the first deck's ids are 0 to 53.
    rule.id = static_cast<CardId>(place % 54 + (place / 54) * 100);
    const int index = CardIndex(rule.id);
    rule.suit = index / 13;
    if (rule.suit < 4) {
        const int r = index % 13 + 1;
        // With r from 1 to 13, faces run 3 to 14 and r 13 becomes face 2, which scores highest:
        // index 0 gives face 3 and score 5, index 12 gives face 2 and score 65.
        rule.face = static_cast<std::uint8_t>(r <= 12 ? r + 2 : 2);
        rule.score = static_cast<std::int16_t>(r <= 12 ? 5 * r : 65);
        rule.rank = rule.face;
    } else {
        // Index 52 gives face 15, rank 16 and score 76; any other joker gives 16, 17 and 77.
        const int r = index == 52 ? 1 : 2;
        rule.face = static_cast<std::uint8_t>(r + 14);
        rule.rank = static_cast<std::uint8_t>(r + 15);
        rule.score = static_cast<std::int16_t>(r + 75);
    }
    return rule;
}

} // namespace

void CCardLogic::Setup(
    std::uint8_t players, std::uint8_t decks, std::uint8_t bottomCards, std::int32_t totalCards)
{
    m_nPlayers = players;
    // A table without players has no last seat: the byte wraps to 255, the
    // engine's "no seat".
    m_nLastSeat = static_cast<std::uint8_t>(players - 1);
    // Table copies hold five decks; more cannot be represented.
    m_nDecks = std::min<std::uint8_t>(decks, 5);
    m_nBottomCards = bottomCards;
    m_nTotalCards = totalCards;
    // A later Setup keeps a table that is already laid out, even if its deck count differs.
    if (m_pCardTable.empty() && m_nDecks > 0) {
        // Ids and faces only: scores, ranks and the rest are the rules'
        // to give, which InitRules does (the landlord rules rebuild the
        // whole table).
        m_pCardTable.assign(static_cast<std::size_t>(m_nDecks) * 54, CardEntry {});
        for (std::size_t i = 0; i < m_pCardTable.size(); ++i) {
            const EntryRule rule = RuleOfEntry(static_cast<int>(i));
            m_pCardTable[i].id = rule.id;
            m_pCardTable[i].face = rule.face;
        }
    }
    InitRules();
}

int CCardLogic::BuildCardTable()
{
    // Clearing first leaves every field not written below at its default.
    std::fill(m_pCardTable.begin(), m_pCardTable.end(), CardEntry {});
    const int entries = static_cast<int>(m_pCardTable.size());
    for (int i = 0; i < entries; ++i) {
        auto& e = m_pCardTable[static_cast<std::size_t>(i)];
        const EntryRule rule = RuleOfEntry(i);
        e.id = rule.id;
        e.face = rule.face;
        e.rank = rule.rank;
        e.score = rule.score;
        // Scores step by 5, so the added suit (0 to 4) never reaches the next face: face 3 of suit
        // 3 scores 8, which is below face 4's 10.
        if (m_bSuitTieBreak)
            e.score = static_cast<std::int16_t>(e.score + rule.suit);
    }
    return entries;
}

void CCardLogic::ResetDealList()
{
    for (std::size_t i = 0; i < m_arrDeal.size(); ++i) {
        auto& slot = m_arrDeal[i];
        slot = DealSlot {};
        slot.position = static_cast<std::int16_t>(i);
    }
}

void CCardLogic::ShuffleIntoDeal(std::vector<DealSlot>& deal, unsigned seed, std::int32_t totalCards)
{
    m_nTotalCards = totalCards;
    // Every slot is cleared, so slots past count stay blank; the list grows to count but never
    // shrinks.
    for (std::size_t i = 0; i < deal.size(); ++i) {
        deal[i] = DealSlot {};
        deal[i].position = static_cast<std::int16_t>(i);
    }
    const int count = std::clamp(totalCards, 0, kMaxTableEntries);
    std::array<CardId, kMaxTableEntries> shuffled {};
    // A nonzero seed repeats the same shuffle whatever the engine's state; seed 0 draws from
    // m_random, which SeedRandom controls.
    if (seed != 0) {
        std::mt19937 seeded(seed);
        Shuffle(shuffled.data(), count, seeded);
    } else {
        Shuffle(shuffled.data(), count, m_random);
    }
    if (deal.size() < static_cast<std::size_t>(count))
        deal.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto& slot = deal[static_cast<std::size_t>(i)];
        slot.position = static_cast<std::int16_t>(i);
        slot.card = shuffled[static_cast<std::size_t>(i)];
        slot.state = 0;
        slot.seat = 255;
        slot.flag = 0;
    }
}

void CCardLogic::Deal(CardId& startCard, std::uint8_t& startSeat)
{
    startCard = -1;
    startSeat = 255;
    ShuffleIntoDeal(m_arrDeal, 0, m_nTotalCards);
    const int slots = static_cast<int>(std::min<std::size_t>(m_arrDeal.size(), kMaxTableEntries));
    const int total = std::min(m_nTotalCards, slots);
    // For example, 54 cards with 3 bottom cards leave 51 to deal, 17 for each of 3 players, and
    // places 51 to 53 become bottom cards.
    const int toDeal = std::max(0, total - m_nBottomCards);
    int place = 0;
    if (m_nPlayers > 0) {
        std::uint8_t seat = 0;
        for (; place < toDeal; ++place) {
            auto& slot = m_arrDeal[static_cast<std::size_t>(place)];
            slot.state = 1;
            slot.seat = seat;
            slot.flag = 0;
            // Seats go down and wrap: with 3 players the order is 0, 2, 1, 0 and so on.
            seat = static_cast<std::uint8_t>((seat + m_nPlayers - 1) % m_nPlayers);
        }
    }
    for (int b = 0; b < m_nBottomCards && place < total; ++b, ++place) {
        auto& slot = m_arrDeal[static_cast<std::size_t>(place)];
        slot.state = 2;
        slot.seat = 255;
    }
    // The starting card is drawn among the dealt slots only; with none dealt
    // there is no start card (drawing until a dealt slot turns up would never
    // end).
    std::array<int, kMaxTableEntries> dealt {};
    int dealtCount = 0;
    for (int i = 0; i < slots; ++i) {
        if (m_arrDeal[static_cast<std::size_t>(i)].state == 1)
            dealt[static_cast<std::size_t>(dealtCount++)] = i;
    }
    if (dealtCount == 0)
        return;
    const auto& chosen
        = m_arrDeal[static_cast<std::size_t>(dealt[m_random() % static_cast<unsigned>(dealtCount)])];
    startCard = chosen.card;
    startSeat = chosen.seat;
}

int CCardLogic::GetSeatCards(std::uint8_t seat, CardId* out, int count, bool hidden)
{
    if (!out || count <= 0)
        return 0;
    std::fill(out, out + count, CardId(-1));
    int written = 0;
    for (const auto& slot : m_arrDeal) {
        if (written >= count)
            break;
        if (slot.state != 1 || slot.seat != seat)
            continue;
        // Hidden ids are negative, so Lookup finds no entry for them, and they stay apart across
        // seats while a seat holds under 64 cards: seat 1's first card becomes -75.
        out[written] = hidden ? static_cast<CardId>(-64 * seat - written - 11) : slot.card;
        ++written;
    }
    return written;
}

bool CCardLogic::IsListed(PatternKind kind) const
{
    for (const auto& def : m_vecPatterns) {
        if (def.id == kind)
            return true;
    }
    return false;
}

std::string CCardLogic::PatternName(PatternKind kind) const
{
    for (const auto& def : m_vecPatterns) {
        if (def.id == kind)
            return def.name;
    }
    return "无此牌形";
}

PatternKind CCardLogic::PatternIdByName(const std::string& name)
{
    // The lowest kind that has the name wins, and kinds above 109 are never found by name.
    for (int number = 0; number <= 109; ++number) {
        const auto kind = static_cast<PatternKind>(number);
        if (PatternName(kind) == name)
            return kind;
    }
    return PatternKind::None;
}

int CCardLogic::CardPoints(CardId)
{
    // The base rules give no card any points.
    return 0;
}
