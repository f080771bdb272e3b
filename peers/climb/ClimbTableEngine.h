#pragma once
// The game server's climbing table: four seats, seats 0 and 2 against 1 and
// 3. It deals (seeded deals repeat), runs the declarations, the turns in
// play order and the tricks through CClimbHand, relays the players' quick
// chat, and ends each hand with its result. Seats on auto-play, seats whose
// user has gone and free seats are played by the computer player; a seat
// that stays silent past its turn clock and a grace is played for once. A
// move the table refuses is answered with the restore message 1010, so a
// client that applied it ahead of the server falls back in step.
#include "peers/SeatedTableEngine.h"
#include "peers/climb/ClimbHand.h"

#include <QTimer>
#include <array>

struct ClimbEngineConfig {
    unsigned seed = 0; // 0: deals differ from run to run
    int computerDelayMs = 0; // pause before a computer move; 0 moves at once
    bool declarations = true;
    std::int16_t turnSeconds = 30;
    int graceMs = 5000; // after a turn's seconds; negative: silent seats wait for ever
    std::int32_t baseStake = 10;
};

class CClimbTableEngine : public CSeatedTableEngine<Climb::kSeats, Climb::MSG_AUTOPLAY_STATE> {
public:
    explicit CClimbTableEngine(ClimbEngineConfig config = {});
    ~CClimbTableEngine() override;

    void OnGameStart(ITableHost& host) override;
    void OnGameMessage(ITableHost& host, int seat, std::uint32_t id, const QByteArray& body) override;

    const CClimbHand& Hand() const { return m_Hand; }
    bool Running() const { return m_bRunning; }
    int HandsPlayed() const { return m_nHands; }
    int RefusedMoves() const { return m_nRefused; }

    // The clock of a silent seat: whether it runs, and its expiry at once
    // (tests and benchmarks do not wait for it).
    bool TurnClockArmed() const { return m_TurnTimer.isActive(); }
    void ExpireTurnClock();

private:
    QByteArray AutoPlayState(int seat, bool on) const override;
    void SendRestore(int seat) override;
    void AfterSeatChange() override;
    void AfterSeatReturned(int seat) override;

    void Flush(ClimbOutbox& out);
    void Refuse(int seat, const char* why);
    void RelayQuickChat(int seat, const QByteArray& body);
    // Ends the game at the host once the hand is over.
    void FinishIfOver();
    // The seats the table waits for that the computer plays.
    int PendingComputerSeat() const;
    void RunComputer();
    bool ComputerMove(int seat);
    // Starts the silent-seat clock when the table newly waits for a person.
    void ArmTurnClock();
    void OnTurnClockExpired();

    ClimbEngineConfig m_config;
    CClimbHand m_Hand;
    QTimer m_TurnTimer;
    // Steps taken in the hand; the clock runs for the step it was armed at.
    int m_nSteps = 0;
    int m_nClockStep = -1;
    int m_nHands = 0;
    int m_nRefused = 0;
};
