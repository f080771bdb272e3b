/*
 * Runs the landlord table at the server, with CLandlordGame holding the state. Deal takes the
 * rules' deal, keeps the bottom cards, applies the full view to the game and sends each seat a
 * copy in which the other hands and the bottom are placeholders. Bids, plays and passes are
 * checked here for phase, turn and legality before the game makes the step, applies it and the
 * table is told. A refused move is answered with the seat's restore view marked as refused. A bid
 * that names a landlord gives them the bottom cards; when every seat passes, the cards are dealt
 * again. A seat that empties its hand ends and settles the game.
 */
#include "peers/landlord/LandlordTableEngine.h"

#include "foundation/core/Log.h"
#include "peers/landlord/LandlordBot.h"

#include <QRandomGenerator>
#include <algorithm>

using namespace Landlord;

namespace {
// Hidden cards: -64 * seat - 11 - i; the bottom cards count as seat 3.
constexpr int kBottomOwner = 3;

// Example: owner 1 with 2 cards gives -75 and -76. The count is capped at kRowSlots.
CardRow Placeholders(int owner, int count)
{
    CardRow row = EmptyRow();
    for (int i = 0; i < std::min(count, kRowSlots); ++i)
        row[std::size_t(i)] = CardId(-64 * owner - 11 - i);
    return row;
}

// With owner 3 the bottom becomes -203, -204 and so on.
BottomRow HiddenBottom()
{
    BottomRow b;
    for (int i = 0; i < kBottomCards; ++i)
        b[std::size_t(i)] = CardId(-64 * kBottomOwner - 11 - i);
    return b;
}
} // namespace

CLandlordTableEngine::CLandlordTableEngine(LandlordEngineConfig config)
    : m_config(config)
{
    const unsigned seed = m_config.seed ? m_config.seed : QRandomGenerator::system()->generate();
    m_Game.Rules().SeedRandom(seed);
    m_Game.SetViewer(-1, false);
    // RunComputer stops the timer and starts it again only when the seat to act is the computer's.
    QObject::connect(&m_ComputerTimer, &QTimer::timeout, &m_ComputerTimer, [this] {
        const int seat = m_Game.State().m_nActSeat;
        if (m_bRunning && IsComputerSeat(seat))
            ComputerMove(seat);
        RunComputer();
    });
}

CLandlordTableEngine::~CLandlordTableEngine() = default;

void CLandlordTableEngine::OnGameStart(ITableHost& host)
{
    StartSeats(host);
    Deal();
    RunComputer();
}

void CLandlordTableEngine::Deal()
{
    CCardLogic& rules = m_Game.Rules();
    CardId startCard = -1;
    std::uint8_t startSeat = 0;
    rules.Deal(startCard, startSeat);

    GameStartBody full;
    full.phase = kPhaseBidding;
    // A start seat outside the seat range falls back to 0.
    full.actSeat = std::int8_t(IsSeat(startSeat) ? startSeat : 0);
    full.sortMode = 0;
    full.bidSeconds = m_config.bidSeconds;
    full.word8 = std::uint32_t(m_nDeals + 1);
    for (int s = 0; s < kSeats; ++s)
        rules.GetSeatCards(std::uint8_t(s), full.hands[std::size_t(s)].cards.data(), kRowSlots, false);
    m_Bottom.fill(-1);
    int b = 0;
    // Deal slots in state 2 go into m_Bottom in deal order, at most kBottomCards of them.
    for (const DealSlot& slot : rules.m_arrDeal)
        if (slot.state == 2 && b < kBottomCards)
            m_Bottom[std::size_t(b++)] = slot.card;
    full.bottom = m_Bottom; // the server's own view
    // The full view is applied before sending, so CardCount below reads the dealt counts.
    m_Game.ApplyGameStart(full);
    ++m_nDeals;

    for (int seat = 0; seat < kSeats; ++seat) {
        GameStartBody seen = full;
        for (int o = 0; o < kSeats; ++o)
            if (o != seat)
                seen.hands[std::size_t(o)].cards = Placeholders(o, m_Game.CardCount(o));
        // No seat sees the bottom at the start of a deal.
        seen.bottom = HiddenBottom();
        m_pHost->SendToSeat(seat, LLM_GAME_START, seen.Encode());
    }
}

void CLandlordTableEngine::OnGameMessage(ITableHost& host, int seat, std::uint32_t id, const QByteArray& body)
{
    m_pHost = &host;
    if (!m_bRunning || !IsSeat(seat))
        return;
    const Wire::CMessageTable& table = LandlordWire::Table();
    if (!table.Find(id, Wire::Flow::ToServer)) {
        WriteLog("landlord table: message %u from seat %d is not a landlord message", id, seat);
        return;
    }
    if (!table.Accept(id, std::size_t(body.size()), Wire::Flow::ToServer, "landlord table"))
        return;
    switch (id) {
    case LLM_C_BID:
        Bid(seat, ClientBidBody::Decode(body.constData(), body.size())->bid);
        break;
    case LLM_C_PLAY:
        Play(seat, ClientPlayBody::Decode(body.constData(), body.size())->cards);
        break;
    case LLM_C_PASS:
        // The body names the sender's seat; the session's seat is what counts.
        Pass(seat);
        break;
    // A time-low message changes nothing.
    case LLM_C_TIME_LOW:
    default:
        break;
    }
    // Runs after every accepted message, refused moves included.
    RunComputer();
}

QByteArray CLandlordTableEngine::AutoPlayState(int seat, bool on) const
{
    return AutoPlayStateBody { std::uint8_t(seat), on ? 1u : 0u }.Encode();
}

void CLandlordTableEngine::SendRestore(int seat)
{
    m_pHost->SendToSeat(seat, LLM_RESTORE, RestoreFor(seat).Encode());
}

RestoreBody CLandlordTableEngine::RestoreFor(int seat) const
{
    RestoreBody r { m_Game.State() };
    LandlordState& s = r.state;
    for (int o = 0; o < kSeats; ++o) {
        HandRecord& h = s.m_Hands[std::size_t(o)];
        // Every hand's won field is cleared. The other seats' cards become placeholders of the
        // same count.
        h.won = 0;
        if (o != seat)
            h.cards = Placeholders(o, CountCards(h.cards));
    }
    // The bottom cards are shown once the landlord takes them.
    if (s.m_byPhase == kPhaseBidding)
        s.m_BottomCards = HiddenBottom();
    return r;
}

void CLandlordTableEngine::Bid(int seat, int bid)
{
    // The checks run in order, and each refusal returns with the game unchanged.
    if (m_Game.State().m_byPhase != kPhaseBidding)
        return Refuse(seat, "a bid outside the bidding");
    if (!m_Game.IsTurnOf(seat))
        return Refuse(seat, "a bid out of turn");
    if (!m_Game.BidAllowed(bid))
        return Refuse(seat, "a bid not above the highest");
    const CLandlordGame::BidOutcome outcome = m_Game.MakeBid(seat, bid);
    m_Game.ApplyBidState(outcome.state);
    m_pHost->SendToTable(LLM_BID_STATE, outcome.state.Encode());
    // Without a landlord and with not every seat passed, the bidding simply goes on.
    if (outcome.landlord >= 0)
        ChooseLandlord(outcome.landlord);
    else if (outcome.allPassed)
        Deal();
}

void CLandlordTableEngine::ChooseLandlord(int seat)
{
    // The bottom cards are appended into free slots up to kRowSlots. n ends as the landlord's new
    // count, which the other seats' placeholders use.
    CardRow hand = m_Game.State().m_Hands[std::size_t(seat)].cards;
    int n = CountCards(hand);
    for (CardId c : m_Bottom)
        if (c != -1 && n < kRowSlots)
            hand[std::size_t(n++)] = c;

    LandlordChosenBody full;
    full.landlordSeat = std::int8_t(seat);
    full.turnSeconds.fill(m_config.playSeconds);
    full.firstTurnSeconds = m_config.firstPlaySeconds;
    full.bottom = m_Bottom;
    full.landlordHand = MakeRow(hand);
    m_Game.ApplyLandlordChosen(full);

    for (int s = 0; s < kSeats; ++s) {
        LandlordChosenBody seen = full;
        if (s != seat)
            seen.landlordHand = Placeholders(seat, n);
        m_pHost->SendToSeat(s, LLM_LANDLORD, seen.Encode());
    }
}

void CLandlordTableEngine::Play(int seat, const CardRow& cards)
{
    const LandlordState& s = m_Game.State();
    if (s.m_byPhase != kPhasePlaying)
        return Refuse(seat, "a play outside the play");
    if (!m_Game.IsTurnOf(seat))
        return Refuse(seat, "a play out of turn");
    const CardRow played = MakeRow(cards);
    if (CountCards(played) == 0)
        return Refuse(seat, "a play without cards");
    CardRow hand = s.m_Hands[std::size_t(seat)].cards;
    // Checking stops at the first empty slot. Each found card is removed from a copy of the hand.
    for (CardId c : played) {
        if (c == -1)
            break;
        const auto it = std::find(hand.begin(), hand.end(), c);
        if (c < 0 || it == hand.end())
            return Refuse(seat, "a card the seat does not hold");
        *it = -1; // a card played twice is found only once
    }
    if (m_Game.CheckCandidate(played).status != 0)
        return Refuse(seat, "cards that may not be played on the last play");
    const PlayBody body = m_Game.MakePlay(seat, played);
    m_Game.ApplyPlay(body);
    m_pHost->SendToTable(LLM_PLAY, body.Encode());
    // A seat playing its last card ends the hand at once.
    if (m_Game.CardCount(seat) == 0)
        EndHand();
}

void CLandlordTableEngine::Pass(int seat)
{
    const LandlordState& s = m_Game.State();
    if (s.m_byPhase != kPhasePlaying)
        return Refuse(seat, "a pass outside the play");
    if (!m_Game.IsTurnOf(seat))
        return Refuse(seat, "a pass out of turn");
    if (s.m_bFreeLead)
        return Refuse(seat, "a pass on a free lead");
    // MakePass answers either a plain pass or a new round. Each is applied and sent under its own
    // message.
    const auto step = m_Game.MakePass(seat);
    if (const auto* pass = std::get_if<PassBody>(&step)) {
        m_Game.ApplyPass(*pass);
        m_pHost->SendToTable(LLM_PASS, pass->Encode());
    } else {
        const NewRoundBody& round = std::get<NewRoundBody>(step);
        m_Game.ApplyNewRound(round);
        m_pHost->SendToTable(LLM_NEW_ROUND, round.Encode());
    }
}

void CLandlordTableEngine::Refuse(int seat, const char* why)
{
    ++m_nRefused;
    WriteLog("landlord table: seat %d sent %s; it gets the table state again", seat, why);
    RestoreBody answer = RestoreFor(seat);
    // Unlike SendRestore, this answer is marked as a refused move.
    answer.refusedMove = 1;
    m_pHost->SendToSeat(seat, LLM_RESTORE, answer.Encode());
}

void CLandlordTableEngine::EndHand()
{
    const GameOverBody result = m_Game.MakeGameOver();
    m_Game.ApplyGameOver(result);
    m_bRunning = false;
    m_ComputerTimer.stop();
    ++m_nHands;
    m_pHost->SendToTable(LLM_GAME_OVER, result.Encode());

    // The server books each seat's coins and points on its user.
    std::vector<SeatScore> scores(static_cast<std::size_t>(kSeats));
    for (std::size_t s = 0; s < scores.size(); ++s)
        scores[s] = SeatScoreOf(result.coins[s], result.points[s]);
    m_pHost->SettleGame(scores);
}

void CLandlordTableEngine::RunComputer()
{
    if (!MayRunComputer())
        return;
    // The timer is restarted on every call, so a computer move always waits the full delay.
    if (m_config.computerDelayMs > 0) {
        m_ComputerTimer.stop();
        if (IsComputerSeat(m_Game.State().m_nActSeat))
            m_ComputerTimer.start(m_config.computerDelayMs);
        return;
    }
    // The loop ends when the seat to act is not the computer's or its move is refused.
    LoopComputer([this] {
        const int seat = m_Game.State().m_nActSeat;
        return IsComputerSeat(seat) && ComputerMove(seat);
    });
}

bool CLandlordTableEngine::ComputerMove(int seat)
{
    // Bid, Play and Pass return nothing. A refusal shows only as a rise in m_nRefused, so
    // comparing the counts tells whether the move was taken.
    const int refusedBefore = m_nRefused;
    const LandlordState& s = m_Game.State();
    if (s.m_byPhase == kPhaseBidding) {
        Bid(seat, LandlordBot::ChooseBid(m_Game, seat));
    } else if (s.m_byPhase == kPhasePlaying) {
        if (const auto cards = LandlordBot::ChoosePlay(m_Game, seat))
            Play(seat, *cards);
        else
            Pass(seat);
    } else {
        // In any other phase the computer has no move.
        return false;
    }
    return m_nRefused == refusedBefore;
}
