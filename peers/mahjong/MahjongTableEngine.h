#pragma once
// The game server's mahjong table (four seats, 108 tiles): a seeded wall,
// dice, dealer and wild tile; each seat sees its own tiles and the others'
// face down; every seat declares its missing suit (the server declares for
// a seat that is late); turns pass to the next lower seat; every discard is
// checked with the shared rules; claims (吃 碰 杠 胡) are offered and
// resolved by rank (胡 before 杠/碰 before 吃); a seat that wins leaves play
// and the hand goes on until one seat is left or the wall is empty. Seats
// on auto-play, and seats whose user has gone, are played by the computer.
// A move the table refuses is answered with the restore message, so a
// client that applied it ahead of the server falls back in step.
#include "games/mahjong/rules/MahjongMessages.h"
#include "games/mahjong/rules/MahjongRules.h"
#include "peers/SeatedTableEngine.h"

#include <QTimer>
#include <array>
#include <map>
#include <random>

struct MahjongEngineConfig {
    unsigned seed = 0; // 0: walls differ from run to run
    int computerDelayMs = 0; // pause before a computer move; 0 moves at once
    std::uint16_t thinkSeconds = 15;
    std::int16_t suitSeconds = 10;
    // Extra time the server gives a late seat before declaring for it.
    int declareGraceMs = 5000;
    std::uint32_t baseScore = 1;
    // Computer players lie down (躺) as soon as their hand waits.
    bool computersLieDown = true;
};

class CMahjongTableEngine : public CSeatedTableEngine<Mahjong::kSeats, Mahjong::MSG_AUTOPLAY_STATE> {
public:
    explicit CMahjongTableEngine(MahjongEngineConfig config = {});
    ~CMahjongTableEngine() override;

    void OnGameStart(ITableHost& host) override;
    void OnGameMessage(ITableHost& host, int seat, std::uint32_t id, const QByteArray& body) override;

    // The table as the server sees it (every tile face up).
    const MahjongTableState& State() const { return m_State; }
    const CMahjongRules& Rules() const { return m_Rules; }
    // The restore message as the seat may see it.
    MahjongRestoreBody RestoreFor(int seat) const;
    // The claims offered to the seat and not answered yet.
    QList<ChoiceOption> OffersOf(int seat) const;
    // Declares a suit for every seat that has not (what the declaring clock
    // does when it runs out).
    void DeclareForLateSeats();
    const MahjongResult& LastResult() const { return m_LastResult; }

    int HandsPlayed() const { return m_nHands; }
    int RefusedMoves() const { return m_nRefused; }
    int Wins() const { return m_nWins; }
    int Kongs() const { return m_nKongs; }
    int ThreeChows() const { return m_nThreeChows; }
    int LieDowns() const { return m_nLieDowns; }

private:
    enum class Pending { None, Claims, SelfOptions, Question };

    QByteArray AutoPlayState(int seat, bool on) const override;
    void SendRestore(int seat) override;
    void AfterSeatChange() override { RunComputer(); }

    // Hand flow.
    void Deal();
    void Declare(int seat, int suit);
    void BeginPlay();
    void Discard(int seat, TileId tile);
    void OfferClaims(int discarder, TileId tile);
    void Answer(int seat, const ChoiceOption& option);
    void AnswerQuestion(int seat, bool insist);
    void ResolveClaims();
    void ResolveSelfOption(int seat, const ChoiceOption& option);
    // The next seat draws after the discard of `discarder`, with its own
    // options when it has some; `repeated` when the discard was shown before.
    void NextSeatDraws(int discarder, TileId tile, bool repeated);
    // The seat gets the turn again after a claim or a win, and draws when
    // `draw` (a kong's replacement, or the next seat after a win).
    void GiveTurn(int seat, std::uint8_t action, int actingSeat, bool draw);
    void Win(int seat, int supplier, TileId tile, std::uint8_t kind);
    void Claim(int seat, const ChoiceOption& option, int discarder);
    void SelfKong(int seat, std::uint8_t action, int kind);
    void LieDown(int seat);
    void AskThreeChows(int chower, int supplier);
    void EndHand();
    void Refuse(int seat, const char* why);
    bool CheckAutoWin(int seat);

    // Tiles.
    TileId DrawFromWall();
    int WallLeft() const { return m_nWallEnd - m_nWallNext; }
    void TakeIntoHand(int seat, TileId tile, bool drawn);
    bool RemoveFromHand(int seat, int kind, int count);
    void AppendDiscard(int seat, TileId tile);
    void MarkDiscardClaimed(int seat, TileId tile);
    int NextActiveSeat(int seat) const;
    int ActiveSeats() const;
    bool IsActive(int seat) const;
    bool WinsWith(int seat, TileId extra) const;
    bool WaitsWithout(int seat, int slot) const;
    QList<ChoiceOption> ClaimOptions(int seat, int discarder, TileId tile) const;
    QList<ChoiceOption> SelfOptions(int seat) const;
    int DrawnSlot(int seat) const;

    // What the seats see (MahjongTableBodies.cpp).
    SeatTiles SeatSeenBy(int owner, int viewer) const;
    std::array<SeatTiles, Mahjong::kSeats> SeatsSeenBy(int viewer) const;
    void SendAction(std::uint8_t action, int actingSeat, TileId newLieTile);
    void SendStep(int discarder, TileId tile, int drawer, TileId drawn);
    void SendDiscardOptions(int discarder, TileId tile, TileId drawn, bool silent);
    void SendDraw(int seat, TileId drawn);
    void SendAnnounce(int seat, std::uint8_t action);
    TileId SeenDraw(int drawer, int viewer, TileId drawn) const;
    void HideHands(QByteArray& body, qsizetype at, int viewer) const;
    // Offsets of the tiles that differ from seat to seat.
    static constexpr qsizetype kActionNewLieAt = 14;
    static constexpr qsizetype kActionLyingLieAt = 18;
    static constexpr qsizetype kActionSeatsAt = 20;
    static constexpr qsizetype kStepDrawnAt = 8;
    static constexpr qsizetype kOptionsDrawnAt = 6;
    static constexpr qsizetype kDrawDrawnAt = 2;

    // Scoring (MahjongTableScore.cpp).
    void ScoreWin(int seat, int supplier, std::uint8_t kind);
    void ScoreKong(int seat, int supplier, std::uint8_t action);
    void AddItem(int seat, const QString& name, int count);
    void Pay(int from, int to, std::int64_t amount);

    // Computer players.
    void RunComputer();
    // Makes the next computer move; with dryRun only tells whether there is one.
    bool ComputerMove(bool dryRun = false);
    bool ComputerTurn(int seat);

    MahjongEngineConfig m_config;
    std::mt19937 m_Rng;
    CMahjongRules m_Rules;
    MahjongTableState m_State;
    MahjongTurnGroup m_Turn;
    MahjongDiceGroup m_Dice;
    std::array<TileId, Mahjong::kWallSize> m_WallTiles {};
    std::array<std::uint8_t, Mahjong::kWallSize> m_DrawOrder {};
    int m_nWallNext = 0;
    int m_nWallEnd = 0;
    std::array<bool, Mahjong::kSeats> m_Declared {};
    Pending m_Pending = Pending::None;
    std::array<QList<ChoiceOption>, Mahjong::kSeats> m_Offers {};
    std::array<bool, Mahjong::kSeats> m_Answered {};
    std::array<ChoiceOption, Mahjong::kSeats> m_Answers {};
    int m_nClaimDiscarder = -1;
    TileId m_nClaimTile = -1;
    int m_nQuestionChower = -1;
    std::array<std::uint8_t, Mahjong::kSeats> m_HuSupplier { 255, 255, 255, 255 };
    std::array<TileId, Mahjong::kSeats> m_HuTile { -1, -1, -1, -1 };
    std::array<std::uint8_t, Mahjong::kSeats> m_HuKind {};
    std::array<int, Mahjong::kSeats> m_Chows {};
    std::array<TileId, Mahjong::kSeats> m_LieTile { -1, -1, -1, -1 };
    std::array<ScoreSheet, Mahjong::kSeats> m_Items {};
    std::array<std::int64_t, Mahjong::kSeats> m_Amount {};
    int m_nLastWinner = -1;
    int m_nFirstWinner = -1;
    bool m_bAfterKong = false;
    int m_nNextDealer = 0;
    QTimer m_DeclareTimer;
    MahjongResult m_LastResult;
    std::map<std::uint32_t, std::int64_t> m_Points;
    int m_nHands = 0;
    int m_nRefused = 0;
    int m_nWins = 0;
    int m_nKongs = 0;
    int m_nThreeChows = 0;
    int m_nLieDowns = 0;
};
