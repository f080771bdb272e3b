#pragma once
// The mahjong client's main window: the 2014 edition of the game frame with
// the mahjong table. It owns the table state (kept in step with the
// server's messages), the rules helper, the table view and the result
// sheet; it handles every mahjong message from the frame, sends the own
// player's discard, missing suit and claim answers, and applies the own
// discard at once.
//
// Split by concern: MahjongDlg.cpp (construction, start-up, skin, sends,
// the missing-suit choice, result, reset) and MahjongDlgMessages.cpp (the
// inbound messages).
#include "frame/GameFrameDlg.h"
#include "games/mahjong/MahjongResultDlg.h"
#include "games/mahjong/MahjongStandIn.h"
#include "games/mahjong/MahjongView.h"

#include <QByteArray>
#include <memory>
#include <vector>

class CMahjongDlg : public CGameFrameDlg {
    Q_OBJECT
public:
    struct HuRecord {
        std::uint8_t supplier = 255;
        Mahjong::Tile tile = -1;
    };

    CMahjongDlg();
    ~CMahjongDlg() override;

    // ---- Frame hooks. ----
    bool OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override;
    void OnUserSeated(const UserRecord* seatRecord) override;
    void CalcPanelSizes() override;
    void ShowSettings() override;
    void LoadSkinBitmaps(const QString& skinFolder) override;
    bool IsPlaying() const override { return m_State.m_byState != 0; }

    // ---- The own player's decisions. ----
    void SendDiscard();
    void SendMissingSuit(int suit);
    void AutoChooseMissingSuit();
    bool SendChoice(int seat, const Mahjong::ChoiceOption& option, bool popup);
    void AutoDiscard();

    // ---- Helpers of the handlers. ----
    void ShowResult(const QByteArray& result);
    void ShowMissingSuitChoice(bool show);
    void HideMissingSuitChoice();
    void ShowMissingSuitMarks(bool redraw);
    void ShowWindRainCounts(bool redraw);
    void ResetHandState();
    // Takes a discard from a seat's hand into its discard row.
    void TakeDiscard(int seat, Mahjong::Tile tile, bool clearHighlight);

    // ---- State and parts. ----
    Mahjong::MahjongTableState& State() { return m_State; }
    const Mahjong::MahjongTableState& State() const { return m_State; }
    Mahjong::CMahjongRules& Rules() { return m_Rules; }
    CMahjongView& View() { return m_View; }
    CMahjongResultDlg* ResultDlg() const { return m_ResultDlg.get(); }
    const QByteArray& LastResult() const { return m_LastResult; }
    const std::array<HuRecord, 4>& Hu() const { return m_Hu; }
    Mahjong::Tile LieTile() const { return m_nLieTile; }
    int PosOf(int seat) const;
    int GameType() const { return m_nGameType; }
    // The own seat, -1 when the own user has no seat.
    int OwnSeat() const;
    // True when the seat's user is a woman (the voices follow it).
    bool IsSeatFemale(int seat);
    QString NameOf(int seat) const { return seat >= 0 && seat < 4 ? GetUserNameBySeat(std::uint8_t(seat)) : QString(); }

    // The turn group and the dice group, as 2010 carries them.
    std::uint8_t m_Reserved4 = 0;
    std::uint8_t m_nLastDiscardSeat = 255;
    std::array<std::uint16_t, 4> m_nThinkTime { 15, 15, 15, 15 };
    std::array<std::uint8_t, 4> m_bChoicePending {};
    std::array<std::uint8_t, 4> m_bQuestionPending {};
    QByteArray m_TurnReserved = QByteArray(8, '\0');
    std::uint32_t m_Reserved1 = 0;
    std::uint8_t m_Reserved2 = 0;
    std::uint8_t m_byDice1 = 0;
    std::uint8_t m_byDice2 = 0;
    std::uint8_t m_byDiceSeat = 0;
    std::uint8_t m_Reserved3 = 0;

    // ---- Inbound messages, each on a body of its exact size. ----
    void OnActionApplied(const QByteArray& b);
    void OnActionAnnounced(const QByteArray& b);
    void OnHandsRefresh(const QByteArray& b);
    void OnNewHand(const QByteArray& b);
    void OnDrawDiscard(const QByteArray& b);
    void OnThreeChows(const QByteArray& b);
    void OnDiscardOptions(const QByteArray& b);
    void OnHandResult(const QByteArray& b);
    void OnThinkTime(const QByteArray& b);
    void OnRestore(const QByteArray& b);
    void OnDraw(const QByteArray& b);
    void OnSuitDeclared(const QByteArray& b);
    void OnPlayBegins(const QByteArray& b);
    void OnHuAnnounced(const QByteArray& b);
    void OnAutoPlayState(const QByteArray& b);

    // The exact body size of an inbound id (2007: its least size), 0 for an
    // id that is not the game's.
    static qsizetype BodySize(std::uint32_t id);
    // Whether the body's seat bytes all name seats of the table (or none,
    // where none may be meant); logs and refuses otherwise.
    bool SeatsValid(std::uint32_t id, const QByteArray& b) const;

protected:
    bool OnInitDialog() override;
    void CreateGameView() override;

private:
    class ResultHost;
    void ApplySeatTiles(Wire::ByteReader& r);
    int ShowHuAction(int seat, int kind);
    void WriteResultChat(const QByteArray& result);

    // The table view first, so the frame may keep a pointer to it from its
    // construction on.
    CMahjongView m_View;
    QByteArray m_LastResult;
    std::unique_ptr<ResultHost> m_pResultHost;
    std::unique_ptr<CMahjongResultDlg> m_ResultDlg;
    Mahjong::CMahjongRules m_Rules;
    Mahjong::MahjongTableState m_State;
    Mahjong::Tile m_nLieTile = -1;
    std::array<HuRecord, 4> m_Hu {};
    bool m_bViewFailed = false;
};
