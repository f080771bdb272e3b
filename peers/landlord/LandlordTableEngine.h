#pragma once
// The game server's landlord table: deals with the card rules engine (17
// cards to each seat, 3 bottom cards), runs the bidding, gives the bottom
// cards to the landlord, checks every play against the last play, doubles
// the stake for every bomb and the rocket, and ends the hand with its
// result, which the server books on the seats' users. Seats on auto-play, and seats whose user has gone, are
// played by the computer player. A move the table refuses is answered with the restore message, so a client
// that applied it ahead of the server falls back in step.
#include "games/landlord/rules/LandlordGame.h"
#include "peers/SeatedTableEngine.h"

struct LandlordEngineConfig {
    unsigned seed = 0; // 0: deals differ from run to run
    int computerDelayMs = 0; // pause before a computer move; 0 moves at once
    std::int16_t bidSeconds = 20;
    std::int16_t playSeconds = 30;
    std::int16_t firstPlaySeconds = 30;
};

class CLandlordTableEngine : public CSeatedTableEngine<Landlord::kSeats, Landlord::MSG_AUTOPLAY_STATE> {
public:
    explicit CLandlordTableEngine(LandlordEngineConfig config = {});
    ~CLandlordTableEngine() override;

    void OnGameStart(ITableHost& host) override;
    void OnGameMessage(ITableHost& host, int seat, std::uint32_t id, const QByteArray& body) override;

    // The table as the server sees it (every hand face up).
    const CLandlordGame& Game() const { return m_Game; }
    // The restore message as the seat may see it: its own hand face up,
    // the others' as placeholders.
    RestoreBody RestoreFor(int seat) const;

    int HandsPlayed() const { return m_nHands; }
    int Deals() const { return m_nDeals; }
    int RefusedMoves() const { return m_nRefused; }

private:
    QByteArray AutoPlayState(int seat, bool on) const override;
    void SendRestore(int seat) override;
    void AfterSeatChange() override { RunComputer(); }

    void Deal();
    void Bid(int seat, int bid);
    void ChooseLandlord(int seat);
    void Play(int seat, const CardRow& cards);
    void Pass(int seat);
    void Refuse(int seat, const char* why);
    void EndHand();
    // Lets the computer move for every seat it plays, at once or one move
    // per pause.
    void RunComputer();
    bool ComputerMove(int seat);

    LandlordEngineConfig m_config;
    CLandlordGame m_Game;
    BottomRow m_Bottom { -1, -1, -1 };
    int m_nHands = 0;
    int m_nDeals = 0;
    int m_nRefused = 0;
};
