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
#include "games/mahjong/MahjongView.h"
#include "games/mahjong/rules/MahjongAutoPlay.h"
#include "games/mahjong/rules/MahjongMessages.h"
#include "games/mahjong/rules/MahjongRules.h"

#include <QByteArray>
#include <memory>
#include <vector>

class CMahjongDlg : public CGameFrameDlg {
    Q_OBJECT
public:
    struct HuRecord {
        std::uint8_t supplier = 255;
        TileId tile = -1;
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
    bool SendChoice(int seat, const ChoiceOption& option, bool popup);
    void AutoDiscard();

    // ---- Helpers of the handlers. ----
    void ShowResult(const MahjongResult& result);
    void ShowMissingSuitChoice(bool show);
    void HideMissingSuitChoice();
    void ShowMissingSuitMarks(bool redraw);
    void ShowWindRainCounts(bool redraw);
    void ResetHandState();
    // Takes a discard from a seat's hand into its discard row; false when
    // the row held it already (the server's echo of the own discard, or a
    // discard shown again after its claims were passed).
    bool TakeDiscard(int seat, TileId tile, bool clearHighlight);

    // ---- State and parts. ----
    MahjongTableState& State() { return m_State; }
    const MahjongTableState& State() const { return m_State; }
    CMahjongRules& Rules() { return m_Rules; }
    CMahjongView& View() { return m_View; }
    CMahjongResultDlg* ResultDlg() const { return m_ResultDlg.get(); }
    const MahjongResult& LastResult() const { return m_LastResult; }
    const std::array<HuRecord, 4>& Hu() const { return m_Hu; }
    TileId LieTile() const { return m_nLieTile; }
    int PosOf(int seat) const;
    int GameType() const { return m_nGameType; }
    // The own seat, -1 when the own user has no seat.
    int OwnSeat() const;
    QString NameOf(int seat) const
    {
        return seat >= 0 && seat < 4 ? GetUserNameBySeat(std::uint8_t(seat)) : QString();
    }

    // The turn group and the dice group, as 2010 carries them.
    std::uint8_t m_Reserved4 = 0;
    std::uint8_t m_nLastDiscardSeat = 255;
    std::array<std::uint16_t, 4> m_nThinkTime { 15, 15, 15, 15 };
    std::array<std::uint8_t, 4> m_bChoicePending {};
    std::array<std::uint8_t, 4> m_bQuestionPending {};
    std::array<std::uint8_t, 4> m_TurnReserved {};
    std::uint8_t m_TurnReserved1 = 0;
    std::uint8_t m_TurnReserved3 = 0;
    // The turn group as the dialog holds it, every byte as 2010 gave it.
    MahjongTurnGroup TurnGroup() const;
    std::uint32_t m_Reserved1 = 0;
    std::uint8_t m_Reserved2 = 0;
    std::uint8_t m_byDice1 = 0;
    std::uint8_t m_byDice2 = 0;
    std::uint8_t m_byDiceSeat = 0;
    std::uint8_t m_Reserved3 = 0;

    // ---- Inbound messages, each decoded from its exact size (the record
    // refuses a seat byte outside the table with a log line). ----
    void OnActionApplied(const MahjongActionBody& b);
    void OnActionAnnounced(const MahjongAnnounceBody& b);
    void OnHandsRefresh(const MahjongRefreshBody& b);
    void OnNewHand(const MahjongNewHandBody& b);
    void OnDrawDiscard(const MahjongStepBody& b);
    void OnThreeChows(const MahjongThreeChowsBody& b);
    void OnDiscardOptions(const MahjongDiscardOptionsBody& b);
    void OnHandResult(const MahjongResult& b);
    void OnThinkTime(const MahjongThinkTimeBody& b);
    void OnRestore(const MahjongRestoreBody& b);
    void OnDraw(const MahjongDrawBody& b);
    void OnSuitDeclared(const MahjongSuitDoneBody& b);
    void OnPlayBegins(const MahjongPlayBeginBody& b);
    void OnHuAnnounced(const MahjongHuBody& b);
    void OnAutoPlayState(const MahjongAutoPlayBody& b);

protected:
    bool OnInitDialog() override;
    void CreateGameView() override;

private:
    class ResultHost;
    void ApplySeatTiles(const std::array<SeatTiles, Mahjong::kSeats>& seats);
    void CloseChoicePopupOutsideChoice();
    void TakeUnknownSuitsAsNone();
    int ShowHuAction(int seat, int kind);
    void WriteResultChat(const MahjongResult& result);

    // The table view first, so the frame may keep a pointer to it from its
    // construction on.
    CMahjongView m_View;
    MahjongResult m_LastResult;
    std::unique_ptr<ResultHost> m_pResultHost;
    std::unique_ptr<CMahjongResultDlg> m_ResultDlg;
    CMahjongRules m_Rules;
    MahjongTableState m_State;
    TileId m_nLieTile = -1;
    std::array<HuRecord, 4> m_Hu {};
    bool m_bViewFailed = false;
};
