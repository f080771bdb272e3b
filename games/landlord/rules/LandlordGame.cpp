/*
 * Keeps one LandlordState for the landlord table: the Apply methods write the server's decoded
 * message bodies into it, and the Make methods build the local player's play, pass, bid and
 * game-over bodies from it without changing it. m_Rules does the card work: checking a play,
 * analysing a row's pattern and finding hints. Empty row places hold -1, and seats count downward
 * through NextSeat. SetViewer should run before ApplyPlay, which uses the own seat and the watcher
 * flag to decide how a hand's placeholders shrink.
 */
#include "games/landlord/rules/LandlordGame.h"

#include <algorithm>
#include <vector>

using namespace Landlord;

namespace {
// A bid of this value ends the bidding at once in MakeBid, and no higher bid passes BidAllowed.
constexpr int kMaxBid = 3;

// Clears the first place of the row holding the card; false when none does.
bool ClearCard(CardRow& row, CardId card)
{
    const auto it = std::find(row.begin(), row.end(), card);
    if (it == row.end())
        return false;
    *it = -1;
    return true;
}

// Opponents' hidden hands are shortened from the front.
void ClearFirstOccupied(CardRow& row)
{
    const auto it = std::find_if(row.begin(), row.end(), [](CardId c) { return c != -1; });
    if (it != row.end())
        *it = -1;
}

// A watcher's placeholder hand is shortened from the back.
void ClearLastOccupied(CardRow& row)
{
    const auto it = std::find_if(row.rbegin(), row.rend(), [](CardId c) { return c != -1; });
    if (it != row.rend())
        *it = -1;
}
} // namespace

CLandlordGame::CLandlordGame()
{
    m_Rules.Setup(kSeats, 1, kBottomCards, 54);
}

void CLandlordGame::SetViewer(int ownSeat, bool looker)
{
    // A seat out of range becomes -1. ApplyPlay returns early for such a seat, so the own-seat
    // cases never match it.
    m_nOwnSeat = IsSeat(ownSeat) ? ownSeat : -1;
    m_bLooker = looker;
}

void CLandlordGame::Reset()
{
    m_State = LandlordState {};
}

void CLandlordGame::ApplyGameStart(const GameStartBody& b)
{
    LandlordState& s = m_State;
    s.m_Bids = BidBlock {};
    s.m_Bids.bidSeconds = b.bidSeconds;
    s.m_byPhase = b.phase;
    s.m_byReserved1 = b.byte2;
    s.m_byReserved2 = b.byte3;
    s.m_nActSeat = b.actSeat;
    s.m_dwReserved4 = b.word8;
    s.m_bySortMode = b.sortMode;
    s.m_Hands = b.hands;
    s.m_BottomCards = b.bottom;
    // A new deal starts from a clean table: nothing of the last hand's
    // tricks, landlord or stake carries over.
    s.m_nLandlordSeat = -1;
    s.m_nLastPlayer = -1;
    s.m_nMultiplier = 1;
    s.m_bFreeLead = 0;
    s.m_Played.fill(EmptyRow());
}

void CLandlordGame::ApplyBidState(const BidStateBody& b)
{
    m_State.m_byPhase = b.phase;
    m_State.m_nActSeat = b.actSeat;
    m_State.m_Bids = b.bids;
}

void CLandlordGame::ApplyLandlordChosen(const LandlordChosenBody& b)
{
    LandlordState& s = m_State;
    s.m_byPhase = kPhasePlaying;
    s.m_nMultiplier = 1;
    s.m_nActSeat = b.landlordSeat;
    // The landlord leads freely. LastPlayRow then points at the landlord's played row, which
    // ApplyGameStart emptied.
    s.m_nLastPlayer = b.landlordSeat;
    s.m_bFreeLead = 1;
    s.m_TurnSeconds = b.turnSeconds;
    s.m_byReserved218 = b.byte2;
    s.m_nFirstTurnSeconds = b.firstTurnSeconds;
    s.m_BottomCards = b.bottom;
    s.m_nLandlordSeat = b.landlordSeat;
    // Only the landlord's hand is replaced, by the message's row, which carries the bottom cards.
    // A seat byte out of range leaves every hand as it was.
    if (IsSeat(b.landlordSeat))
        s.m_Hands[std::size_t(b.landlordSeat)].cards = b.landlordHand;
}

// Returns how many hand places were cleared, for the caller's redraw. Example: an opponent plays
// three cards and one of them is found face up; that one is cleared by value and two placeholders
// from the front, so the result is 3.
int CLandlordGame::ApplyPlay(const PlayBody& b)
{
    LandlordState& s = m_State;
    s.m_nActSeat = b.nextSeat;
    s.m_nLastPlayer = b.seat;
    s.m_bFreeLead = 0;
    s.m_nMultiplier = b.multiplier;
    // For a seat out of range the turn and stake still move on, but no hand or played row changes.
    if (!IsSeat(b.seat))
        return 0;
    s.m_Played[std::size_t(b.seat)] = b.cards;

    CardRow& hand = s.m_Hands[std::size_t(b.seat)].cards;
    int cleared = 0;
    CardRow unmatched = EmptyRow();
    int unmatchedCount = 0;
    for (CardId c : b.cards) {
        if (c == -1)
            continue;
        if (ClearCard(hand, c))
            ++cleared;
        else
            unmatched[std::size_t(unmatchedCount++)] = c;
    }
    if (m_bLooker && cleared == 0 && b.seat == m_nOwnSeat) {
        // A watcher holds the watched seat's cards as placeholders.
        for (CardId c : b.cards) {
            if (c != -1) {
                ClearLastOccupied(hand);
                ++cleared;
            }
        }
    } else if (b.seat != m_nOwnSeat) {
        // An opponent's placeholders shrink by one place per card played.
        // A card that was found face up is gone already and takes no
        // second place with it.
        for (int i = 0; i < unmatchedCount; ++i) {
            // This stops once the hand is empty, so the count can be less than the number of cards
            // played.
            if (CountCards(hand) > 0) {
                ClearFirstOccupied(hand);
                ++cleared;
            }
        }
    }
    return cleared;
}

void CLandlordGame::ApplyPass(const PassBody& b)
{
    m_State.m_nActSeat = b.nextSeat;
}

void CLandlordGame::ApplyNewRound(const NewRoundBody& b)
{
    m_State.m_nActSeat = b.seat;
    m_State.m_bFreeLead = 1;
    m_State.m_Played.fill(EmptyRow());
}

void CLandlordGame::ApplyTurnTime(const TurnTimeBody& b)
{
    if (IsSeat(b.seat))
        m_State.m_TurnSeconds[b.seat] = b.seconds;
}

void CLandlordGame::ApplyRestore(const RestoreBody& b)
{
    m_State = b.state;
}

void CLandlordGame::ApplyGameOver(const GameOverBody& b)
{
    m_State.m_byPhase = kPhaseNone;
    m_State.m_Hands = b.hands;
}

int CLandlordGame::NextSeat(int seat)
{
    // Seat s passes the turn to s - 1, and seat 0 wraps to kSeats - 1.
    return (seat + kSeats - 1) % kSeats;
}

int CLandlordGame::NextSeatWithCards(int seat) const
{
    if (!IsSeat(seat))
        return -1;
    // The seat itself is never returned; the result is -1 when no other seat holds cards.
    for (int s = NextSeat(seat); s != seat; s = NextSeat(s))
        if (CardCount(s) > 0)
            return s;
    return -1;
}

// The walk starts after the passer. Reaching the last player means every other seat passed, so a
// new trick opens with that player, or with the next seat holding cards if that player's hand is
// empty. Seats without cards are skipped.
CLandlordGame::PassStep CLandlordGame::NextActorAfterPass(int seat) const
{
    if (!IsSeat(seat))
        return {};
    int s = seat;
    for (int step = 0; step < kSeats; ++step) {
        s = NextSeat(s);
        if (s == m_State.m_nLastPlayer)
            return { CardCount(s) > 0 ? s : NextSeatWithCards(s), true };
        if (CardCount(s) > 0)
            return { s, false };
    }
    return {};
}

int CLandlordGame::CardCount(int seat) const
{
    return IsSeat(seat) ? CountCards(m_State.m_Hands[std::size_t(seat)].cards) : 0;
}

bool CLandlordGame::IsTurnOf(int seat) const
{
    return IsSeat(seat) && m_State.m_nActSeat == seat;
}

const CardRow* CLandlordGame::LastPlayRow() const
{
    const int last = m_State.m_nLastPlayer;
    return IsSeat(last) ? &m_State.m_Played[std::size_t(last)] : nullptr;
}

bool CLandlordGame::BidAllowed(int bid) const
{
    // A bid of 0 (no bid) is always allowed. Example: with highestBid 1, bids 2 and 3 pass but 1
    // does not.
    return bid == 0 || (bid > m_State.m_Bids.highestBid && bid <= kMaxBid);
}

CheckResult CLandlordGame::CheckCandidate(const CardRow& candidate)
{
    const CardRow* last = LastPlayRow();
    const CardRow none = EmptyRow();
    const CardRow& beat = last ? *last : none;
    // On a free lead, or when no seat has played yet, the last argument is true and an empty row
    // stands as the play to beat.
    return m_Rules.CheckPlay(
        beat.data(), kRowSlots, candidate.data(), kRowSlots, m_State.m_bFreeLead != 0 || !last);
}

bool CLandlordGame::HandCanFollow(int seat)
{
    if (!IsSeat(seat))
        return false;
    std::vector<CardId> held;
    for (CardId card : m_State.m_Hands[std::size_t(seat)].cards) {
        if (card != -1)
            held.push_back(card);
    }
    if (held.empty())
        return false;
    // Above kFollowTryCards held cards the answer is true without a search. Otherwise every
    // non-empty subset is tried, 2^n - 1 of them: 15 for four cards.
    if (int(held.size()) > kFollowTryCards)
        return true;
    for (unsigned choice = 1; choice < (1u << held.size()); ++choice) {
        CardRow candidate = EmptyRow();
        std::size_t n = 0;
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (choice & (1u << i))
                candidate[n++] = held[i];
        }
        // Status 0 is taken as a play the rules accept.
        if (CheckCandidate(candidate).status == 0)
            return true;
    }
    return false;
}

bool CLandlordGame::IsBombOrRocket(const CardRow& cards)
{
    PatternResults results;
    m_Rules.Analyse(cards.data(), kRowSlots, results);
    // Only the first analysis result decides.
    return !results.empty()
        && (results[0].kind == PatternKind::FourOfAFace || results[0].kind == PatternKind::Rocket);
}

void CLandlordGame::BuildHints(int seat, PatternResults& out)
{
    if (!IsSeat(seat))
        return;
    CardRow hand = m_State.m_Hands[std::size_t(seat)].cards;
    // The sort works on a copy, so the state's hand order stays as dealt.
    m_Rules.SortCards(hand.data(), kRowSlots, m_Rules.OwnTable(), 1);
    // On a free lead the three searches append to out in this order. out is not cleared here, so
    // the caller supplies it empty.
    if (m_State.m_bFreeLead && seat == m_State.m_nActSeat) {
        m_Rules.FindTriplesWithSingle(hand.data(), kRowSlots, out);
        m_Rules.FindTriplesWithPair(hand.data(), kRowSlots, out);
        m_Rules.CollectGroupsBySize(hand.data(), kRowSlots, out);
        return;
    }
    const CardRow* last = LastPlayRow();
    if (!last)
        return;
    PatternResults lastKinds;
    m_Rules.Analyse(last->data(), kRowSlots, lastKinds);
    if (!lastKinds.empty())
        m_Rules.FindHint(hand.data(), kRowSlots, lastKinds[0], out);
}

PlayBody CLandlordGame::MakePlay(int seat, const CardRow& cards)
{
    PlayBody b;
    b.seat = std::int8_t(seat);
    b.cards = cards;
    // The hand still holds the played cards here, and NextSeatWithCards skips the player itself.
    b.nextSeat = std::int8_t(NextSeatWithCards(seat));
    // The stake byte stops at its largest value rather than wrapping round.
    const int stake = m_State.m_nMultiplier * (IsBombOrRocket(cards) ? 2 : 1);
    // Example: multiplier 200 with a bomb gives 400, which is stored as 255.
    b.multiplier = std::uint8_t(std::min(stake, 255));
    return b;
}

std::variant<PassBody, NewRoundBody> CLandlordGame::MakePass(int seat) const
{
    const PassStep next = NextActorAfterPass(seat);
    // A new trick is reported when the passes come back round to the last player.
    if (next.newTrick)
        return NewRoundBody { std::int8_t(next.seat) };
    return PassBody { std::int8_t(next.seat) };
}

CLandlordGame::BidOutcome CLandlordGame::MakeBid(int seat, int bid) const
{
    BidOutcome out;
    BidStateBody& b = out.state;
    b.bids = m_State.m_Bids;
    b.bids.prevHighestBid = b.bids.highestBid;
    b.bids.bidDelayMs = 0;
    b.voiceBid = bid;
    b.phase = kPhaseBidding;
    if (IsSeat(seat)) {
        // The seat's flag records its bid, including 0. A flag other than kNotAsked on the next
        // seat shows that seat has already been asked.
        b.bids.flags[std::size_t(seat)] = std::uint8_t(bid);
        if (bid > 0) {
            b.bids.highestBid = std::int16_t(bid);
            b.bids.lastBidder = std::uint8_t(seat);
        }
    }
    const int next = NextSeat(seat);
    const bool everyoneAsked = IsSeat(next) && b.bids.flags[std::size_t(next)] != kNotAsked;
    // Bidding ends on a bid of kMaxBid, when the next seat was already asked, or for a seat out of
    // range. The last positive bidder becomes landlord and acts first; with no positive bid
    // allPassed is set and the next seat gets the turn.
    if (bid >= kMaxBid || everyoneAsked || !IsSeat(seat)) {
        b.bids.bidOver = 1;
        if (b.bids.highestBid > 0 && IsSeat(b.bids.lastBidder))
            out.landlord = b.bids.lastBidder;
        else
            out.allPassed = true;
        b.actSeat = std::int8_t(out.landlord >= 0 ? out.landlord : next);
    } else {
        b.actSeat = std::int8_t(next);
    }
    return out;
}

int CLandlordGame::Winner() const
{
    // The winner is the first seat with an empty hand, and only during play.
    if (m_State.m_byPhase != kPhasePlaying)
        return -1;
    for (int s = 0; s < kSeats; ++s)
        if (CardCount(s) == 0)
            return s;
    return -1;
}

GameOverBody CLandlordGame::MakeGameOver() const
{
    GameOverBody g;
    g.hands = m_State.m_Hands;
    const int winner = Winner();
    const int landlord = m_State.m_nLandlordSeat;
    // Without a winner or a landlord, only the hands are copied and the other fields keep their
    // defaults.
    if (!IsSeat(winner) || !IsSeat(landlord))
        return g;
    const bool landlordWon = winner == landlord;
    // Example: bid 3 and multiplier 4 make a stake of 12. If the landlord wins, the landlord gets
    // +24 and each other seat -12; the coins, points and match points all take that same value.
    const int stake = std::max<int>(1, m_State.m_Bids.highestBid) * std::max<int>(1, m_State.m_nMultiplier);
    for (int s = 0; s < kSeats; ++s) {
        const bool isLandlord = s == landlord;
        const bool won = isLandlord == landlordWon;
        const int change = (isLandlord ? 2 : 1) * stake * (won ? 1 : -1);
        g.hands[std::size_t(s)].won = won ? 1 : 0;
        g.coins[std::size_t(s)] = change;
        g.points[std::size_t(s)] = change;
        g.matchPoints[std::size_t(s)] = change;
    }
    return g;
}
