/*
 * Runs one hand of the climbing game on the server. Deal fills and sorts each seat; Declare
 * collects one answer per seat before StartPlay opens the play. Play and Pass move the turn until
 * a side has no cards left or no other seat holds any, and then EndHand scores the hand. Each step
 * appends messages, addressed to one seat or to -1, to the outbox, and each seat sees placeholder
 * ids instead of the other seats' cards. Play, Pass and Declare return an error text for rejected
 * input and null when it is accepted.
 */
#include "peers/climb/ClimbHand.h"

#include "peers/climb/ClimbScoring.h"

#include <algorithm>

using namespace Climb;

namespace {
// The first deck's three of hearts: its holder leads the hand.
constexpr CardId kLeadCard = 26;
} // namespace

// Ids stay negative and start at -11, so they never read as the -1 of an empty place; seat 1
// holding 2 cards gets -75 and -76, and any count above kHandPlaces is capped.
ClimbCardRow ClimbPlaceholders(int seat, int count)
{
    ClimbCardRow row = EmptyClimbRow();
    for (int i = 0; i < std::min(count, kHandPlaces); ++i)
        row[std::size_t(i)] = CardId(-64 * seat - 11 - i);
    return row;
}

CClimbHand::CClimbHand(ClimbHandConfig config)
    : m_config(config)
{
    // The rules are set up once here, and each Deal reuses them.
    m_Rules.SetupClimbing();
}

int CClimbHand::CardCount(int seat) const
{
    // An invalid seat counts as holding no cards.
    return IsSeat(seat) ? CountClimbCards(Hand(seat)) : 0;
}

ClimbCardRow CClimbHand::StandingPlay() const
{
    // Empty on a free lead or when no seat's play stands; otherwise the last player's row.
    if (m_Play.m_bFreeLead || !IsSeat(m_Play.m_nLastPlayer))
        return EmptyClimbRow();
    return m_Play.m_Played[std::size_t(m_Play.m_nLastPlayer)].cards;
}

int CClimbHand::NextSeatWithCards(int seat) const
{
    if (!IsSeat(seat))
        return -1;
    // Steps in PrevSeat order from the seat after the given one and returns the first seat holding
    // cards; -1 when no other seat does, even if the given seat still holds some.
    for (int s = m_Rules.PrevSeat(std::uint8_t(seat)); s != seat; s = m_Rules.PrevSeat(std::uint8_t(s))) {
        if (CardCount(s) > 0)
            return s;
    }
    return -1;
}

void CClimbHand::Deal(ClimbOutbox& out)
{
    CardId startCard = -1;
    std::uint8_t startSeat = 255;
    m_Rules.Deal(startCard, startSeat);

    // Every per-hand state is reset here, so the same object can deal again after a result.
    m_Scene = ClimbScene {};
    m_Play = ClimbPlayState {};
    m_Play.m_nTurnSeconds = m_config.turnSeconds;
    m_Answered.fill(false);
    m_Finished.clear();
    m_bOver = false;
    m_Result = ClimbResult {};

    std::array<std::size_t, kSeats> filled {};
    for (const DealSlot& slot : m_Rules.m_arrDeal) {
        // Only deal slots with state 1 and a valid seat are placed, in deal order, at most
        // kHandPlaces per seat.
        if (slot.state != 1 || !IsSeat(slot.seat) || filled[slot.seat] >= std::size_t(kHandPlaces))
            continue;
        m_Scene.m_Seats[slot.seat].m_Hand[filled[slot.seat]++] = slot.card;
    }
    m_nLeader = 0;
    for (int s = 0; s < kSeats; ++s) {
        ClimbSeat& seat = m_Scene.m_Seats[std::size_t(s)];
        m_Rules.SortBySuitScore(seat.m_Hand.data(), kHandPlaces, 0, 0);
        // If no seat holds the lead card, seat 0 leads.
        if (std::find(seat.m_Hand.begin(), seat.m_Hand.end(), kLeadCard) != seat.m_Hand.end())
            m_nLeader = s;
        // Each seat's count and cards are worked out once at the deal; Declare later grants them
        // as the bonus.
        m_Xi[std::size_t(s)] = ClimbScoring::XiCount(m_Rules, seat.m_Hand, &m_XiCards[std::size_t(s)]);
    }
    const bool declaring = m_config.declarations;
    m_Scene.m_byState = declaring ? kStateDeclaring : kStatePlaying;
    m_Scene.m_nActSeat = std::uint8_t(m_nLeader);
    m_Scene.m_nBaseStake = std::uint32_t(std::max(0, m_config.baseStake));
    m_Play.m_bFreeLead = 1;

    ClimbDealBody full;
    full.state = m_Scene.m_byState;
    full.actSeat = std::uint8_t(m_nLeader);
    full.sortMode = m_Scene.m_bySortMode;
    full.seats = m_Scene.m_Seats;
    full.turnSeconds = m_config.turnSeconds;
    full.baseStake = m_Scene.m_nBaseStake;
    // Each seat gets its own deal body: its own cards, placeholders for the others, and mayDeclare
    // only while declarations are on and its hand qualifies.
    for (int seat = 0; seat < kSeats; ++seat) {
        ClimbDealBody seen = full;
        seen.mayDeclare = declaring && MayDeclare(seat) ? 1 : 0;
        for (int o = 0; o < kSeats; ++o)
            if (o != seat)
                seen.seats[std::size_t(o)].m_Hand = ClimbPlaceholders(o, CardCount(o));
        out.push_back({ seat, CLM_DEAL, seen.Encode() });
    }
}

const char* CClimbHand::Declare(int seat, bool declare, ClimbOutbox& out)
{
    if (!IsSeat(seat) || m_Scene.m_byState != kStateDeclaring)
        return "a declaration outside the declarations";
    if (m_Answered[std::size_t(seat)])
        return nullptr; // said once already: the first answer stands
    m_Answered[std::size_t(seat)] = true;
    // A declaration the hand does not allow is recorded as a refusal with no bonus instead of
    // being rejected.
    const bool declared = declare && MayDeclare(seat);
    ClimbSeat& s = m_Scene.m_Seats[std::size_t(seat)];
    m_Scene.m_Declared[std::size_t(seat)] = declared ? 1 : 0;
    s.m_nBonus = std::uint16_t(declared ? m_Xi[std::size_t(seat)] : 0);

    ClimbDeclareResultBody result;
    result.seat = std::int8_t(seat);
    result.declared = declared ? 1 : 0;
    result.bonus = std::int16_t(s.m_nBonus);
    if (declared)
        result.cards = m_XiCards[std::size_t(seat)];
    out.push_back({ -1, CLM_DECLARE_RESULT, result.Encode() });
    if (declared)
        out.push_back(
            { -1, CLM_BONUS, ClimbBonusBody { std::int8_t(seat), std::int16_t(s.m_nBonus) }.Encode() });
    // Play begins only once every seat has answered, always with the deal's leader.
    if (std::all_of(m_Answered.begin(), m_Answered.end(), [](bool a) { return a; }))
        StartPlay(m_nLeader, out);
    return nullptr;
}

void CClimbHand::StartPlay(int leader, ClimbOutbox& out)
{
    m_Scene.m_byState = kStatePlaying;
    m_Scene.m_nActSeat = std::uint8_t(leader);
    m_Play.m_nLastPlayer = -1;
    m_Play.m_bFreeLead = 1;
    out.push_back(
        { -1, CLM_PLAY_BEGIN, ClimbPlayBeginBody { std::uint8_t(leader), m_config.turnSeconds }.Encode() });
}

const char* CClimbHand::Play(int seat, const ClimbCardRow& cards, ClimbOutbox& out)
{
    if (m_Scene.m_byState != kStatePlaying)
        return "a play outside the play";
    if (!IsSeat(seat) || seat != m_Scene.m_nActSeat)
        return "a play out of turn";
    const ClimbCardRow played = MakeClimbRow(cards);
    if (CountClimbCards(played) == 0)
        return "a play without cards";
    // The cards are removed from a copy of the hand, and the copy replaces the seat's hand only
    // after the rules accept the play, so a rejected play leaves the hand untouched.
    ClimbCardRow hand = Hand(seat);
    for (CardId c : played) {
        if (c == -1)
            break;
        const auto it = std::find(hand.begin(), hand.end(), c);
        if (c < 0 || it == hand.end())
            return "a card the seat does not hold";
        *it = -1; // a card named twice is found only once
    }
    const ClimbCardRow last = StandingPlay();
    // The rules get the standing play, whether this is a free lead, and the count of cards left
    // after the play; any nonzero status rejects.
    const CheckResult check = m_Rules.CheckPlay(
        last.data(), kHandPlaces, played.data(), kHandPlaces, m_Play.m_bFreeLead != 0, CountClimbCards(hand));
    if (check.status != 0)
        return "cards that may not be played on the last play";

    m_Scene.m_Seats[std::size_t(seat)].m_Hand = MakeClimbRow(hand);
    m_Play.m_Played[std::size_t(seat)].cards = played;
    m_Play.m_nLastPlayer = std::int8_t(seat);
    m_Play.m_bFreeLead = 0;
    m_Play.m_nTrickSeat = std::uint8_t(seat);
    // Point cards fill the first empty places of the trick's points, which CreditTrick later gives
    // to the trick's winner.
    for (CardId c : played) {
        if (c == -1 || m_Rules.CardPoints(c) <= 0)
            continue;
        const auto slot = std::find(m_Play.m_TrickPoints.begin(), m_Play.m_TrickPoints.end(), CardId(-1));
        if (slot != m_Play.m_TrickPoints.end())
            *slot = c;
    }
    const int next = NextSeatWithCards(seat);
    out.push_back({ -1, CLM_PLAY,
        ClimbPlayBody { std::int8_t(seat), std::uint8_t(next < 0 ? seat : next), played }.Encode() });
    if (CardCount(seat) == 0) {
        // The finishing order gives the rank: the first seat to run out gets 0.
        const int rank = int(m_Finished.size());
        m_Finished.push_back(seat);
        m_Scene.m_Seats[std::size_t(seat)].m_nRank = std::int8_t(rank);
        out.push_back(
            { -1, CLM_FINISH_RANK, ClimbFinishRankBody { std::int8_t(seat), std::uint8_t(rank) }.Encode() });
    }
    // The hand ends once a whole side is out or no other seat holds cards; otherwise the turn
    // moves on.
    if (SideOut() || next < 0) {
        EndHand(out);
        return nullptr;
    }
    m_Scene.m_nActSeat = std::uint8_t(next);
    return nullptr;
}

const char* CClimbHand::Pass(int seat, ClimbOutbox& out)
{
    if (m_Scene.m_byState != kStatePlaying)
        return "a pass outside the play";
    if (!IsSeat(seat) || seat != m_Scene.m_nActSeat)
        return "a pass out of turn";
    // A pass is only allowed against a standing play.
    if (m_Play.m_bFreeLead || !IsSeat(m_Play.m_nLastPlayer))
        return "a pass on a lead";
    // The walk the clients make: the turn moves on past seats without
    // cards; reaching the seat whose play stands ends the trick.
    const int lastPlayer = m_Play.m_nLastPlayer;
    int s = m_Rules.PrevSeat(std::uint8_t(seat));
    for (int tries = 0; tries < kSeats; ++tries) {
        if (s == lastPlayer) {
            // The trick winner leads the next trick if it still holds cards; otherwise the next
            // seat that does leads.
            const int leader = CardCount(s) > 0 ? s : NextSeatWithCards(s);
            // The points are copied first, because CreditTrick clears them and the message must
            // still list them.
            const ClimbCardRow points = m_Play.m_TrickPoints;
            CreditTrick(lastPlayer);
            out.push_back({ -1, CLM_TRICK_OVER,
                ClimbTrickOverBody { std::uint8_t(leader), std::uint8_t(lastPlayer), points }.Encode() });
            m_Scene.m_nActSeat = std::uint8_t(leader);
            return nullptr;
        }
        // The first seat still holding cards, other than the trick winner, takes the turn and is
        // announced as passed to.
        if (CardCount(s) > 0)
            break;
        s = m_Rules.PrevSeat(std::uint8_t(s));
    }
    m_Scene.m_nActSeat = std::uint8_t(s);
    out.push_back({ -1, CLM_PASS, ClimbPassBody { std::uint8_t(s) }.Encode() });
    return nullptr;
}

void CClimbHand::CreditTrick(int winner)
{
    // With no valid winner the trick's points are discarded and not credited.
    if (IsSeat(winner)) {
        ClimbCardRow& taken = m_Play.m_Taken[std::size_t(winner)].cards;
        int points = 0;
        for (CardId c : m_Play.m_TrickPoints) {
            // A card already in the taken row is not added or counted again, and once that row is
            // full the rest are neither moved nor scored.
            if (c == -1 || std::find(taken.begin(), taken.end(), c) != taken.end())
                continue;
            const auto slot = std::find(taken.begin(), taken.end(), CardId(-1));
            if (slot == taken.end())
                break;
            *slot = c;
            points += m_Rules.CardPoints(c);
        }
        ClimbSeat& seat = m_Scene.m_Seats[std::size_t(winner)];
        seat.m_nPoints = std::uint16_t(seat.m_nPoints + points);
    }
    // Either way the trick resets to a free lead with nothing standing.
    m_Play.m_TrickPoints = EmptyClimbRow();
    m_Play.m_nTrickSeat = kNoSeatByte;
    for (ClimbCards& row : m_Play.m_Played)
        row.cards = EmptyClimbRow();
    m_Play.m_nLastPlayer = -1;
    m_Play.m_bFreeLead = 1;
}

bool CClimbHand::SideOut() const
{
    // Partners sit two apart, so side 0 is seats 0 and 2, and side 1 is seats 1 and 3.
    for (int side = 0; side < 2; ++side)
        if (CardCount(side) == 0 && CardCount(side + 2) == 0)
            return true;
    return false;
}

void CClimbHand::EndHand(ClimbOutbox& out)
{
    // The last play takes the trick it stands in.
    CreditTrick(m_Play.m_nLastPlayer);
    // Scoring replaces the scene's seats and extra result data, so a restore after the hand shows
    // the scored seats.
    m_Result = ClimbScoring::Score(m_Scene, m_Finished, m_config.baseStake, m_Nicknames);
    m_Scene.m_Seats = m_Result.seats;
    m_Scene.m_ResultExtra = m_Result.extra;
    m_Scene.m_byState = kStateNone;
    m_Scene.m_nActSeat = kNoSeatByte;
    m_bOver = true;
    out.push_back({ -1, CLM_RESULT, m_Result.Encode() });
}

ClimbRestoreBody CClimbHand::RestoreFor(int seat) const
{
    // While the hand runs, the other seats' hands are hidden behind placeholders of the same
    // count.
    ClimbRestoreBody r { m_Scene, m_Play };
    if (m_Scene.m_byState == kStateNone)
        return r; // after the result every hand is shown
    for (int o = 0; o < kSeats; ++o)
        if (o != seat)
            r.scene.m_Seats[std::size_t(o)].m_Hand = ClimbPlaceholders(o, CardCount(o));
    return r;
}
