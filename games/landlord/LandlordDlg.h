#pragma once
// The landlord client's main window: the game frame with the landlord table.
// It owns the state of the one table (kept in step with the server's
// messages by the shared rules library), receives every landlord message
// from the frame, decides which action buttons the local player sees, makes
// the automatic move for a player on auto-play or out of time, shows the
// result at the end of a hand and plays the background music.
//
// Split by concern: LandlordDlg.cpp (construction, start-up, buttons,
// automatic move, result, music) and LandlordDlgMessages.cpp (the inbound
// messages).
#include "frame/GameFrameDlg.h"
#include "games/landlord/LandlordResultDlg.h"
#include "games/landlord/LandlordView.h"
#include "games/landlord/rules/LandlordGame.h"

#include <QByteArray>
#include <functional>
#include <memory>

class CLandlordDlg : public CGameFrameDlg {
    Q_OBJECT
public:
    // The edition is the program's: the arena program runs this table in
    // the arena edition of the frame.
    explicit CLandlordDlg(const Edition& edition = Edition::Main());
    ~CLandlordDlg() override;

    // ---- Frame hooks. ----
    bool OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override;
    void OnRoomSetup(const RoomSetup& record) override;
    void OnUserSeated(const UserRecord* seatRecord) override;
    void CalcPanelSizes() override;
    void ShowSettings() override;
    void LoadSkinBitmaps(const QString& skinFolder) override;
    bool IsPlaying() const override { return State().m_byPhase != Landlord::kPhaseNone; }

    // ---- What the view and the result sheet use. ----
    void RefreshPlayButtons(bool show);
    void AutoPlayMove();
    void PassBid();
    void ShowResultDialog(const QByteArray& record);
    void PlayBackgroundMusic(const QString& file);

    // The own play (1006) or pass (1007, 1008) as the server will send it,
    // applied at once through the same decoding and checks as the server's
    // copy. False, with nothing applied, when those checks refuse the body
    // (no seat follows, say): the server's answer then decides.
    bool ApplyOwnMove(std::uint32_t id, const QByteArray& body);

    // ---- The inbound messages, each from its decoded body; the own play
    // and pass are applied through the same handlers. ----
    void OnBidState(const BidStateBody& b);
    void OnGameOver(const GameOverBody& b, const QByteArray& raw);
    void OnLandlordChosen(const LandlordChosenBody& b);
    void OnCardsPlayed(const PlayBody& b);
    void OnPass(const PassBody& b);
    void OnNewRound(const NewRoundBody& b);
    void OnGameStart(const GameStartBody& b);
    void OnSeatTurnTime(const TurnTimeBody& b);
    void OnRestore(const RestoreBody& b);
    void OnAutoPlayState(const AutoPlayStateBody& b);

    // ---- Table state and rules. ----
    LandlordState& State() { return m_Game.State(); }
    const LandlordState& State() const { return m_Game.State(); }
    CCardLogic& Rules() { return m_Game.Rules(); }
    CLandlordGame& Game();
    CLandlordView& View() { return m_View; }
    // Writes "<c=255>系统消息：您回到游戏中" after a restore that brings the
    // player back to the table.
    virtual void OnReturnedToTable();
    CLandlordResultDlg* ResultDlg() const { return m_ResultDlg.get(); }
    const QByteArray& LastResult() const { return m_LastResult; }
    bool IsOwnTurn() const;
    // From the play that leaves a seat without cards (or the hand's result)
    // until the next deal (or a restore of a hand in progress): the
    // finished hand takes no play, pass or hint and starts no clock,
    // whatever phase and seat to act the table state still names.
    bool IsHandOver() const { return m_bHandOver; }
    // The seat's view position; 255 for none.
    int PosOf(int seat) const;

    // The chat summary of a hand (one line per seat by game type).
    void WriteResultSummary(const GameOverBody& b);

protected:
    // An edition of the landlord table: the frame's edition and the view
    // it draws on.
    using ViewFactory = std::function<std::unique_ptr<CLandlordView>(CLandlordDlg* dlg)>;
    CLandlordDlg(const Edition& edition, const ViewFactory& makeView);

    bool OnInitDialog() override;
    void CreateGameView() override;
    // Decodes and handles one landlord message; false when its body was
    // dropped (or the id is not a landlord message).
    bool HandleGameMessage(std::uint32_t id, const void* body, std::uint32_t length);
    // The end of a hand on the table: every hand face up, auto-play off, the
    // clock and the play buttons gone, and none of them back before the
    // next deal.
    void ShowHandsAtEnd();
    // A restore in the play phase marks the landlord again.
    bool m_bRestoreMarksLandlord = true;
    // The 1002 record of the last hand, kept for its result dialog.
    QByteArray m_LastResult;

private:
    class ResultHost;
    // Gives the rules library the own seat as the frame knows it now.
    void SyncViewer();
    void ShowBidButtons(bool show);
    void ApplyBidMarks();

    // Members in this order: the table view first, so the frame may keep a
    // pointer to it from its construction on.
    std::unique_ptr<CLandlordView> m_pView;
    CLandlordView& m_View;
    std::unique_ptr<ResultHost> m_pResultHost;
    std::unique_ptr<CLandlordResultDlg> m_ResultDlg;
    CLandlordGame m_Game;
    bool m_bViewFailed = false;
    bool m_bHandOver = false;
};
