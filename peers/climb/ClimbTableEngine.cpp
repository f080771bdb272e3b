/*
 * Drives a CClimbHand at the game server. Each client message is checked against the climbing wire
 * table, routed to the hand's Play, Pass or Declare, and the messages the hand produces are
 * flushed through the host to one seat or to the whole table. After every step the same calls
 * follow in this order: FinishIfOver settles the game once the hand is over, RunComputer moves for
 * the seats the computer plays (at once in a loop, or after a delay on the computer timer), and
 * ArmTurnClock starts the single-shot turn clock when a person is awaited. m_nSteps counts the
 * steps taken, and m_nClockStep holds the step the clock was armed at, so the clock restarts only
 * when the turn moves on.
 */
#include "peers/climb/ClimbTableEngine.h"

#include "foundation/core/Log.h"
#include "peers/climb/ClimbBot.h"
#include "peers/climb/ClimbChat.h"

#include <QRandomGenerator>

using namespace Climb;

namespace {
ClimbHandConfig HandConfig(const ClimbEngineConfig& c)
{
    return ClimbHandConfig { c.declarations, c.turnSeconds, c.baseStake };
}
} // namespace

CClimbTableEngine::CClimbTableEngine(ClimbEngineConfig config)
    : m_config(config)
    , m_Hand(HandConfig(config))
{
    // A seed of 0 draws a random one. Any other seed makes the deals repeat, because the rules are
    // seeded only here and keep their generator from hand to hand.
    const unsigned seed = m_config.seed ? m_config.seed : QRandomGenerator::system()->generate();
    m_Hand.Rules().SeedRandom(seed);
    // Fires computerDelayMs after RunComputer starts it. It moves for the pending seat, then runs
    // the same follow-up as a client step. The timer keeps repeating until RunComputer finds no
    // pending seat, or FinishIfOver stops it.
    QObject::connect(&m_ComputerTimer, &QTimer::timeout, &m_ComputerTimer, [this] {
        const int seat = PendingComputerSeat();
        if (m_bRunning && seat >= 0)
            ComputerMove(seat);
        FinishIfOver();
        RunComputer();
        ArmTurnClock();
    });
    // One expiry per armed turn. OnTurnClockExpired re-arms the clock itself.
    m_TurnTimer.setSingleShot(true);
    QObject::connect(&m_TurnTimer, &QTimer::timeout, &m_TurnTimer, [this] { OnTurnClockExpired(); });
}

CClimbTableEngine::~CClimbTableEngine() = default;

void CClimbTableEngine::OnGameStart(ITableHost& host)
{
    StartSeats(host);
    // Named as they sit at the deal: a player who leaves during the hand is
    // still one of its winners.
    std::array<QString, kSeats> nicknames;
    for (int s = 0; s < kSeats; ++s)
        nicknames[std::size_t(s)] = host.NicknameAtSeat(s);
    m_Hand.SetNicknames(nicknames);
    // Resetting both counters means no clock from an earlier hand counts as armed for a step of
    // this one.
    m_nSteps = 0;
    m_nClockStep = -1;
    ClimbOutbox out;
    // The deal goes out before RunComputer, so the computer sees the declarations already open.
    m_Hand.Deal(out);
    Flush(out);
    RunComputer();
    ArmTurnClock();
}

void CClimbTableEngine::OnGameMessage(ITableHost& host, int seat, std::uint32_t id, const QByteArray& body)
{
    // Refreshed with every message, because Flush, Refuse and FinishIfOver all send through this
    // pointer.
    m_pHost = &host;
    if (!m_bRunning || !IsSeat(seat))
        return;
    const Wire::CMessageTable& table = ClimbWire::Table();
    // Accept is asked with the body's size before any decode below reads the body.
    if (!table.Find(id, Wire::Flow::ToServer)) {
        WriteLog("climbing table: message %u from seat %d is not a climbing message", id, seat);
        return;
    }
    if (!table.Accept(id, std::size_t(body.size()), Wire::Flow::ToServer, "climbing table"))
        return;
    ClimbOutbox out;
    const char* refused = nullptr;
    // The bodies' seat bytes are the sender's word; the session's seat counts.
    switch (id) {
    case CLM_C_PLAY:
        refused = m_Hand.Play(seat, ClimbClientPlayBody::Decode(body.constData(), body.size())->cards, out);
        break;
    case CLM_C_PASS:
        refused = m_Hand.Pass(seat, out);
        break;
    case CLM_C_DECLARE:
        refused = m_Hand.Declare(
            seat, ClimbClientDeclareBody::Decode(body.constData(), body.size())->declare != 0, out);
        break;
    // Quick chat leaves the hand alone: it counts no step and does not touch the clock.
    case CLM_C_QUICK_CHAT:
        RelayQuickChat(seat, body);
        return;
    default:
        return;
    }
    // A refused step changed nothing, so the seat only gets its restore view. No step is counted
    // and the clock keeps running.
    if (refused) {
        Refuse(seat, refused);
        return;
    }
    // Only a step that produced messages counts, so an answer that sent nothing is not taken as a
    // new turn for the clock.
    if (!out.empty())
        ++m_nSteps;
    Flush(out);
    FinishIfOver();
    RunComputer();
    ArmTurnClock();
}

QByteArray CClimbTableEngine::AutoPlayState(int seat, bool on) const
{
    return ClimbAutoPlayStateBody { std::uint8_t(seat), on ? 1u : 0u }.Encode();
}

void CClimbTableEngine::SendRestore(int seat)
{
    m_pHost->SendToSeat(seat, CLM_RESTORE, m_Hand.RestoreFor(seat).Encode());
}

void CClimbTableEngine::AfterSeatChange()
{
    RunComputer();
    ArmTurnClock();
}

void CClimbTableEngine::AfterSeatReturned(int)
{
    RunComputer();
    m_nClockStep = -1; // the seat gets a whole turn again
    ArmTurnClock();
}

void CClimbTableEngine::Flush(ClimbOutbox& out)
{
    for (const ClimbOutgoing& m : out) {
        // A seat of -1 means every seat of the table.
        if (m.seat < 0)
            m_pHost->SendToTable(m.id, m.body);
        else
            m_pHost->SendToSeat(m.seat, m.id, m.body);
    }
    // Cleared so the caller's outbox can be used again.
    out.clear();
}

void CClimbTableEngine::Refuse(int seat, const char* why)
{
    ++m_nRefused;
    WriteLog("climbing table: seat %d sent %s; it gets the table state again", seat, why);
    m_pHost->SendToSeat(seat, CLM_RESTORE, m_Hand.RestoreFor(seat).Encode());
}

void CClimbTableEngine::RelayQuickChat(int seat, const QByteArray& body)
{
    const auto chat = ClimbClientQuickChatBody::Decode(body.constData(), body.size());
    if (!chat)
        return;
    // Only a phrase that BarePhrase accepts is relayed. Any other is logged and dropped.
    const auto phrase = ClimbChat::BarePhrase(chat->phrase);
    if (!phrase) {
        WriteLog("climbing table: quick chat of seat %d dropped: the phrase is no bare name", seat);
        return;
    }
    // Who speaks is the session's word, never the body's.
    ClimbQuickChatBody relayed;
    relayed.userId = m_pHost->UserAtSeat(seat);
    relayed.nickname = m_pHost->NicknameAtSeat(seat);
    relayed.phrase = *phrase;
    m_pHost->SendToTable(CLM_QUICK_CHAT, relayed.Encode());
}

void CClimbTableEngine::FinishIfOver()
{
    // The first call after the hand ends clears m_bRunning, so the game is settled only once.
    if (!m_bRunning || !m_Hand.Over())
        return;
    m_bRunning = false;
    // Both timers stop, so no computer move or clock expiry runs after settlement.
    m_ComputerTimer.stop();
    m_TurnTimer.stop();
    ++m_nHands;
    // The server books each seat's coins and points of the hand on its user.
    const ClimbResult& result = m_Hand.Result();
    std::vector<SeatScore> scores(static_cast<std::size_t>(kSeats));
    for (std::size_t s = 0; s < scores.size(); ++s)
        scores[s] = SeatScoreOf(result.coins[s], result.scores[s]);
    m_pHost->SettleGame(scores);
}

int CClimbTableEngine::PendingComputerSeat() const
{
    if (!m_bRunning || m_Hand.Over())
        return -1;
    // In the declarations every unanswered computer seat is pending, lowest seat first. In the
    // play, only the seat to act is.
    if (m_Hand.State() == kStateDeclaring) {
        for (int s = 0; s < kSeats; ++s)
            if (!m_Hand.Answered(s) && IsComputerSeat(s))
                return s;
        return -1;
    }
    if (m_Hand.State() == kStatePlaying && IsComputerSeat(m_Hand.ActSeat()))
        return m_Hand.ActSeat();
    return -1;
}

void CClimbTableEngine::RunComputer()
{
    if (!MayRunComputer())
        return;
    // A running timer is left alone, so later steps do not push a pending move back. It stops once
    // nothing is pending.
    if (m_config.computerDelayMs > 0) {
        if (PendingComputerSeat() >= 0) {
            if (!m_ComputerTimer.isActive())
                m_ComputerTimer.start(m_config.computerDelayMs);
        } else {
            m_ComputerTimer.stop();
        }
        return;
    }
    // The loop ends when no computer seat is pending or its move is refused. FinishIfOver runs on
    // each pass, so a hand that ends mid-loop is settled and PendingComputerSeat then answers -1.
    LoopComputer([this] {
        const int seat = PendingComputerSeat();
        if (seat < 0 || !ComputerMove(seat))
            return false;
        FinishIfOver();
        return true;
    });
}

bool CClimbTableEngine::ComputerMove(int seat)
{
    ClimbOutbox out;
    const char* refused = nullptr;
    if (m_Hand.State() == kStateDeclaring) {
        refused = m_Hand.Declare(seat, ClimbBot::ChooseDeclare(m_Hand, seat), out);
    } else if (m_Hand.State() == kStatePlaying) {
        if (const auto cards = ClimbBot::ChoosePlay(m_Hand, seat))
            refused = m_Hand.Play(seat, *cards, out);
        else
            refused = m_Hand.Pass(seat, out);
    } else {
        return false;
    }
    // A refused computer move is only logged. It counts no step, and returning false ends the
    // loop.
    if (refused) {
        WriteLog("climbing table: the computer's move for seat %d was refused: %s", seat, refused);
        return false;
    }
    ++m_nSteps;
    Flush(out);
    return true;
}

void CClimbTableEngine::ArmTurnClock()
{
    // The clock is off when the hand is not running, when graceMs is negative or when turnSeconds
    // is 0 or less.
    if (!m_bRunning || m_config.graceMs < 0 || m_config.turnSeconds <= 0) {
        m_TurnTimer.stop();
        return;
    }
    bool waitsForPerson = false;
    if (m_Hand.State() == kStateDeclaring) {
        for (int s = 0; s < kSeats; ++s)
            waitsForPerson = waitsForPerson || (!m_Hand.Answered(s) && !IsComputerSeat(s));
    } else if (m_Hand.State() == kStatePlaying) {
        waitsForPerson = !IsComputerSeat(m_Hand.ActSeat());
    }
    // Resetting the step means the next person's turn gets a fresh clock.
    if (!waitsForPerson) {
        m_TurnTimer.stop();
        m_nClockStep = -1;
        return;
    }
    // The declarations run on one clock for every seat; in the play each
    // turn gets its own.
    const int step = m_Hand.State() == kStateDeclaring ? -2 : m_nSteps;
    // The same step with the clock still running keeps the time already spent.
    if (m_TurnTimer.isActive() && m_nClockStep == step)
        return;
    m_nClockStep = step;
    m_TurnTimer.start(m_config.turnSeconds * 1000 + m_config.graceMs);
}

void CClimbTableEngine::ExpireTurnClock()
{
    if (!m_TurnTimer.isActive())
        return;
    m_TurnTimer.stop();
    OnTurnClockExpired();
}

void CClimbTableEngine::OnTurnClockExpired()
{
    if (!m_bRunning)
        return;
    if (m_Hand.State() == kStateDeclaring) {
        // The computer declares for each person seat still unanswered. m_bRunning is checked on
        // each pass.
        for (int s = 0; s < kSeats && m_bRunning; ++s)
            if (!m_Hand.Answered(s) && !IsComputerSeat(s))
                ComputerMove(s);
    } else if (m_Hand.State() == kStatePlaying && !IsComputerSeat(m_Hand.ActSeat())) {
        WriteLog(
            "climbing table: seat %d let its clock run out; the computer moves for it", m_Hand.ActSeat());
        // The computer plays only this one turn. The seat stays a person's seat for later turns.
        ComputerMove(m_Hand.ActSeat());
    }
    FinishIfOver();
    RunComputer();
    // Reset so ArmTurnClock arms a fresh clock even when no step was taken, for example after a
    // refused move.
    m_nClockStep = -1;
    ArmTurnClock();
}
