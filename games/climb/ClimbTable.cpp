/*
 * Keeps the client's copy of the climbing table in step with the server's messages: each Apply
 * handler takes a message body and changes m_Scene (seats, hands, state, seat to act) and m_Play
 * (the standing plays, the trick's point cards, the last player). Seat walks follow play order,
 * which runs down the seat numbers. A trick's point cards gather in m_Play.m_TrickPoints as plays
 * come in, are completed from the server's list at the trick end, and are then credited to the
 * winner. The ClimbText helpers build the result rows and summary lines and check quick-chat
 * phrases.
 */
#include "games/climb/ClimbTable.h"

#include "foundation/core/Log.h"

#include <algorithm>
#include <cstdlib>

using namespace Climb;

namespace {

int NextInPlayOrder(int seat)
{
    // Adding kSeats before the modulo keeps the left side non-negative, so seat 0 wraps to kSeats
    // - 1, the highest seat.
    return (seat + kSeats - 1) % kSeats;
}

bool HoldsCard(const ClimbCardRow& row)
{
    // A place holding -1 is empty, so the hand holds a card when any place is not -1.
    return std::any_of(row.begin(), row.end(), [](CardId c) { return c != -1; });
}

} // namespace

CClimbTable::CClimbTable()
{
    m_Rules.SetupClimbing();
    m_Play.m_nTurnSeconds = 25;
}

int CClimbTable::CountHandCards(int seat) const
{
    if (!IsSeat(seat))
        return 0;
    return CountClimbCards(m_Scene.m_Seats[std::size_t(seat)].m_Hand);
}

int CClimbTable::NextSeatWithCards(int seat) const
{
    if (!IsSeat(seat))
        return -1;
    // The walk starts one step past seat and stops when it comes back round, so seat itself is
    // never the answer.
    for (int s = NextInPlayOrder(seat); s != seat; s = NextInPlayOrder(s))
        if (HoldsCard(m_Scene.m_Seats[std::size_t(s)].m_Hand))
            return s;
    return -1;
}

int CClimbTable::NextSeatAfterPass(bool& trickOver, int seat, int lastPlayer) const
{
    if (!IsSeat(seat))
        return -1;
    int s = NextInPlayOrder(seat);
    // trickOver is only ever set, never cleared, so the caller must start it false. The last
    // player is checked before its hand: the turn coming back to it ends the trick even when it
    // has no cards left, and then the lead goes on to the next seat that holds cards.
    for (int tries = 0;;) {
        const bool holds = HoldsCard(m_Scene.m_Seats[std::size_t(s)].m_Hand);
        if (s == lastPlayer) {
            trickOver = true;
            return holds ? s : NextSeatWithCards(s);
        }
        if (holds)
            return s;
        s = NextInPlayOrder(s);
        // After four steps that meet neither the last player nor a hand with cards, the seat
        // reached is answered as it is.
        if (++tries >= 4)
            return s;
    }
}

int CClimbTable::FindCardOwner(CardId card) const
{
    // Checked first so that -1 never matches an empty place in some hand.
    if (card == -1)
        return -1;
    for (int s = 0; s < kSeats; ++s) {
        const ClimbCardRow& hand = m_Scene.m_Seats[std::size_t(s)].m_Hand;
        if (std::find(hand.begin(), hand.end(), card) != hand.end())
            return s;
    }
    return -1;
}

int CClimbTable::PointsOf(const ClimbCardRow& cards)
{
    int sum = 0;
    for (CardId c : cards)
        if (c != -1)
            sum += std::max(0, m_Rules.CardPoints(c));
    return sum;
}

int CClimbTable::CollectTrickPoints(int seat, const CardId* cards, int count)
{
    // The trick seat is the last seat that played, set even when the play carries no point cards;
    // MakeLocalPass names it the trick's winner.
    if (IsSeat(seat))
        m_Play.m_nTrickSeat = std::uint8_t(seat);
    ClimbCardRow& trick = m_Play.m_TrickPoints;
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        const CardId c = cards[i];
        if (c == -1)
            continue;
        const int points = m_Rules.CardPoints(c);
        // A card already in the list, for example from a play the client applied before the server
        // echoed it, adds nothing, so the echo answers 0.
        if (points <= 0 || std::find(trick.begin(), trick.end(), c) != trick.end())
            continue;
        const auto slot = std::find(trick.begin(), trick.end(), CardId(-1));
        // When the list is full, further point cards are dropped without being counted.
        if (slot == trick.end())
            continue;
        *slot = c;
        sum += points;
    }
    return sum;
}

int CClimbTable::CaptureTrickPoints(int winner)
{
    int credited = 0;
    // When winner is not a seat, nothing is credited, but the trick's list is still emptied below.
    if (IsSeat(winner)) {
        ClimbCardRow& taken = m_Play.m_Taken[std::size_t(winner)].cards;
        for (CardId c : m_Play.m_TrickPoints) {
            if (c == -1 || std::find(taken.begin(), taken.end(), c) != taken.end())
                continue;
            const auto slot = std::find(taken.begin(), taken.end(), CardId(-1));
            if (slot == taken.end())
                break;
            *slot = c;
            credited += std::max(0, m_Rules.CardPoints(c));
        }
        auto& points = m_Scene.m_Seats[std::size_t(winner)].m_nPoints;
        points = std::uint16_t(points + credited);
    }
    m_Play.m_TrickPoints = EmptyClimbRow();
    return credited;
}

void CClimbTable::ApplyPlay(const ClimbPlayBody& play, int ownSeat, bool looker)
{
    // Dropped before any state changes, because the seat indexes the per-seat arrays.
    if (!IsSeat(play.seat)) {
        WriteLog("climbing play of no seat (%d) dropped", int(play.seat));
        return;
    }
    const auto seat = std::size_t(play.seat);
    m_Scene.m_nActSeat = play.nextSeat;
    m_Play.m_nLastPlayer = play.seat;
    m_Play.m_Played[seat].cards = play.cards;
    m_Play.m_bFreeLead = 0;
    // kHandPlaces is passed as the count, so every place of the play's row is read and empty
    // places are skipped.
    CollectTrickPoints(play.seat, play.cards.data(), kHandPlaces);

    ClimbCardRow& hand = m_Scene.m_Seats[seat].m_Hand;
    int found = 0;
    for (CardId c : play.cards) {
        if (c == -1)
            continue;
        const auto it = std::find(hand.begin(), hand.end(), c);
        if (it != hand.end()) {
            *it = -1;
            ++found;
        }
    }
    // Other seats' hands may hold placeholders instead of the ids: one place
    // goes per card, from the front; the seat a looker watches loses its
    // places from the back. The own hand of a player holds real ids, so an
    // echo of the own play (its cards gone already) changes nothing.
    const bool watched = looker && play.seat == ownSeat;
    // The placeholder removal runs only when no real id matched. For the own seat of a player who
    // is not a looker, found == 0 means the cards already left, so nothing changes.
    if (found == 0 && (watched || play.seat != ownSeat)) {
        for (CardId c : play.cards) {
            if (c == -1)
                continue;
            const auto held = [](CardId h) { return h != -1; };
            if (watched) {
                const auto it = std::find_if(hand.rbegin(), hand.rend(), held);
                if (it != hand.rend())
                    *it = -1;
            } else {
                const auto it = std::find_if(hand.begin(), hand.end(), held);
                if (it != hand.end())
                    *it = -1;
            }
        }
    }
}

void CClimbTable::ApplyPass(const ClimbPassBody& pass)
{
    m_Scene.m_nActSeat = pass.nextSeat;
    m_Play.m_bFreeLead = 0;
}

void CClimbTable::ApplyTrickOver(const ClimbTrickOverBody& over)
{
    // The leader gets a free lead, and every seat's standing play is cleared.
    m_Scene.m_nActSeat = over.leadSeat;
    m_Play.m_bFreeLead = 1;
    for (ClimbCards& row : m_Play.m_Played)
        row.cards = EmptyClimbRow();
    // The server's list completes the one the client collected itself.
    for (CardId c : over.pointCards) {
        if (c == -1
            || std::find(m_Play.m_TrickPoints.begin(), m_Play.m_TrickPoints.end(), c)
                != m_Play.m_TrickPoints.end())
            continue;
        const auto slot = std::find(m_Play.m_TrickPoints.begin(), m_Play.m_TrickPoints.end(), CardId(-1));
        if (slot != m_Play.m_TrickPoints.end())
            *slot = c;
    }
    // The server's cards are merged before capture so they are credited too; the trick seat is
    // reset only after the capture.
    CaptureTrickPoints(over.winnerSeat);
    m_Play.m_nTrickSeat = kNoSeatByte;
}

void CClimbTable::ApplyDeal(const ClimbDealBody& deal)
{
    // The reset comes first so the deal's fields overwrite its defaults, while the scene fields it
    // keeps stay unless the deal sets them.
    ResetRound();
    m_Scene.m_byState = deal.state;
    m_Scene.m_byReserved0 = deal.reserved2;
    m_Scene.m_byReserved1 = deal.reserved3;
    m_Scene.m_nActSeat = deal.actSeat;
    // The leader counts as the last player, so passes that go all the way round back to it end the
    // trick.
    m_Play.m_nLastPlayer = IsSeat(deal.actSeat) ? std::int8_t(deal.actSeat) : std::int8_t(-1);
    m_Scene.m_dwReserved4 = deal.reserved8;
    m_Scene.m_dwReserved500 = deal.reserved12;
    m_Scene.m_bySortMode = deal.sortMode;
    m_Scene.m_Seats = deal.seats;
    m_Play.m_nTurnSeconds = deal.turnSeconds;
    m_Scene.m_nBaseStake = deal.baseStake;
    m_Play.m_bFreeLead = 1;
}

void CClimbTable::ApplyPlayBegin(const ClimbPlayBeginBody& begin)
{
    m_Scene.m_byState = kStatePlaying;
    m_Scene.m_nActSeat = begin.leadSeat;
    m_Play.m_nLastPlayer = IsSeat(begin.leadSeat) ? std::int8_t(begin.leadSeat) : std::int8_t(-1);
    m_Play.m_nTurnSeconds = begin.turnSeconds;
    m_Play.m_bFreeLead = 1;
}

void CClimbTable::ApplyResult(const ClimbResult& result)
{
    m_Scene.m_ResultExtra = result.extra;
    // The result's seats replace the hands and ranks, and state none marks the time between hands.
    m_Scene.m_Seats = result.seats;
    m_Scene.m_byState = kStateNone;
}

void CClimbTable::ResetRound()
{
    // The trick state of the hand just over goes whole: a fresh record, then
    // the values a hand starts from.
    m_Play = ClimbPlayState {};
    m_Play.m_nTurnSeconds = 25;
    m_Play.m_nLastPlayer = -1;
    m_Play.m_bFreeLead = 1;
    m_Play.m_nTrickSeat = kNoSeatByte;
    m_Scene.m_byState = kStateNone;
    m_Scene.m_nActSeat = kNoSeatByte;
    // The seats lose their hands, ranks and counts; the other scene fields
    // (sort mode, stake, declarations) keep their values.
    for (ClimbSeat& seat : m_Scene.m_Seats) {
        seat.m_bWon = 0;
        seat.m_nRank = kNoRank;
        seat.m_nPoints = 0;
        seat.m_nBonus = 0;
        seat.m_Hand = EmptyClimbRow();
    }
}

std::optional<CClimbTable::LocalPass> CClimbTable::MakeLocalPass() const
{
    const int act = ActSeat();
    // Without a seat to act there is nothing to pass, so the caller gets no value.
    if (act < 0)
        return std::nullopt;
    LocalPass out;
    const int next = NextSeatAfterPass(out.trickOver, act, LastPlayer());
    if (out.trickOver) {
        // No seat found to lead is sent as kNoSeatByte rather than -1.
        out.over.leadSeat = std::uint8_t(IsSeat(next) ? next : kNoSeatByte);
        out.over.winnerSeat = m_Play.m_nTrickSeat;
        out.over.pointCards = m_Play.m_TrickPoints;
    } else {
        out.pass.nextSeat = std::uint8_t(IsSeat(next) ? next : kNoSeatByte);
    }
    return out;
}

// ---- Texts -------------------------------------------------------------------------

namespace ClimbText {

QString SignedChange(std::int32_t v)
{
    // A zero gets no sign. The magnitude is taken as a 64-bit value so that the most negative
    // int32 still has a magnitude. For example, -15 gives "- 15" and 0 gives " 0".
    const QString sign = v > 0 ? QStringLiteral("+") : v < 0 ? QStringLiteral("-") : QString();
    return QStringLiteral("%1 %2").arg(sign).arg(std::llabs(std::int64_t(v)));
}

std::array<int, kSeats> RowsFromSeat(int ownSeat)
{
    std::array<int, kSeats> rows {};
    // An own seat that names no seat starts the rows at seat 0.
    int s = IsSeat(ownSeat) ? ownSeat : 0;
    for (int& r : rows) {
        r = s;
        s = NextInPlayOrder(s);
    }
    return rows;
}

QStringList SummaryLines(const ClimbResult& result, int ownSeat, bool coinGame,
    const std::array<QString, kSeats>& names, bool narrow)
{
    QStringList lines;
    const int width = narrow ? 14 : 20;
    // The walk starts after the own seat, so the own seat comes last.
    int s = IsSeat(ownSeat) ? NextInPlayOrder(ownSeat) : 0;
    for (int i = 0; i < kSeats; ++i, s = NextInPlayOrder(s)) {
        const std::int32_t v = coinGame ? result.coins[std::size_t(s)] : result.scores[std::size_t(s)];
        if (!coinGame && v == 0)
            continue;
        // Each name gets a leading space and is then padded to the width (14 or 20). A
        // non-negative value also gets a leading space: 20 gives " 20" and -15 gives "-15".
        const QString name = (QStringLiteral(" ") + names[std::size_t(s)]).leftJustified(width, u' ');
        const QString value
            = v >= 0 ? QStringLiteral(" %1").arg(v) : QStringLiteral("-%1").arg(std::llabs(std::int64_t(v)));
        lines << QStringLiteral("%1 %2\r\n").arg(name, value);
    }
    return lines;
}

bool IsBareVoiceName(const QString& phrase)
{
    // A single "." is refused as well as "..".
    return !phrase.isEmpty() && !phrase.contains(u'\\') && !phrase.contains(u'/') && !phrase.contains(u':')
        && !phrase.contains(QStringLiteral("..")) && phrase != QStringLiteral(".");
}

QString VoiceDisplayText(const QString& phrase)
{
    // The text is lowered before the removal, so "Hello.WAV" gives "hello". Every occurrence of an
    // extension is removed, not just the last.
    QString text = phrase.toLower();
    for (const char* ext : { ".wav", ".ogg", ".mp3" })
        text.remove(QString::fromLatin1(ext));
    return text;
}

} // namespace ClimbText
