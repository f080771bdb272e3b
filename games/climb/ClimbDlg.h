#pragma once
// The climbing client's main window: the 2014 edition of the game frame
// with the climbing table. It keeps the table state in step with the
// server's messages (CClimbTable), sends the own plays, passes and
// declarations and applies them at once, runs the turn, ready and
// auto-play clocks and the automatic move, and shows the result.
//
// Split by concern: ClimbDlg.cpp (construction, start-up, sends, clocks,
// auto-play, hints) and ClimbDlgMessages.cpp (the inbound messages).
#include "frame/GameFrameDlg.h"
#include "games/climb/ClimbTable.h"
#include "games/climb/ClimbView.h"

#include <QByteArray>
#include <functional>
#include <vector>

class CClimbDlg : public CGameFrameDlg {
    Q_OBJECT
public:
    // Dialog timers (ids as the view's timer host runs them).
    static constexpr unsigned TIMER_TURN = 112;
    static constexpr unsigned TIMER_READY = 113;
    static constexpr unsigned TIMER_AUTOPLAY = 114; // + seat
    static constexpr unsigned TIMER_AUTOMOVE = 130; // + seat, one shot
    static constexpr int kAutoPlayMs = 100;
    static constexpr int kAutoMoveMs = 500;
    // The pumping waits of the handlers.
    static constexpr int kPlayBeginMs = 600;
    static constexpr int kDealStepMs = 5;
    static constexpr int kFollowUpShortMs = 1000;
    static constexpr int kNoBeatAfterPassMs = 1800;
    static constexpr int kNoBeatAfterPlayMs = 3000;
    // The plain pause before an automatic play or pass.
    static constexpr int kAutoMovePauseMs = 200;
    // The plain pause a looker sees a play raised in the watched hand.
    static constexpr int kLookerPlayPauseMs = 500;

    CClimbDlg();
    ~CClimbDlg() override;

    // ---- Frame hooks. ----
    bool OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override;
    void OnUserSeated(const UserRecord* seatRecord) override;
    void ShowSettings() override;
    void LoadSkinBitmaps(const QString& skinFolder) override;
    void ResetTable() override;
    bool IsPlaying() const override { return m_Table.m_Scene.m_byState != 0; }
    // The result sheet again, with the last hand's result.
    void ShowResult() override;

    // ---- The own player's moves (the view's commands). ----
    bool SendPlay();
    bool SendPass();
    bool SendDeclare(bool declare);
    bool SendQuickChat(int index);
    // The move the clock or auto-play makes for a seat.
    void AutoPlayMove(int seat);
    // Raises the next hint candidate of the seat; false when there is none.
    bool PickHintCandidate(int seat);
    void SetAutoPlayOn(int seat, bool redraw);
    void SetAutoPlayOff(int seat, bool redraw);
    void OnAutoPlayCommand();
    void OnStart();
    // The play and pass buttons on the own turn; the play button is enabled
    // only when the raised cards pass the play check.
    void UpdatePlayButtons(bool show);
    void ShowDeclareButtons(bool show);

    // ---- Card selection aids (ClimbDlgAids.cpp). ----
    int CountRaisedCards(int seat) const;
    void GetRaisedCards(int seat, CardId* out, int count) const;
    // Each button raises the own cards whose face is held so many times;
    // the same button twice lowers the hand.
    void SelectBombFaces();
    void SelectSingles();
    void SelectPairs();
    void SelectTriples();
    void SelectRuns();
    void ShowSortMenu();
    void OnSortByCount();
    void OnSortBySize();
    std::uint8_t SelectMode() const { return m_SelectMode; }
    void OnClimbTimer(unsigned id);
    // The deal shown card by card from the centre pile, the hands laid out
    // in the order dealt.
    void AnimateDeal();

    // What a play sounds and looks like: a single, a pair or any plain
    // play is thrown; the lower bombs and sets explode small, the rest big.
    enum class PlayEffect { Throw, SmallBomb, BigBomb };
    PlayEffect EffectOfPlay(const ClimbCardRow& cards);
    // 离开 on the result sheet: the window closes through the frame.
    void CloseTable() { PostClose(); }

    // ---- State and parts. ----
    CClimbTable& Table() { return m_Table; }
    const CClimbTable& Table() const { return m_Table; }
    CClimbView& View() { return m_View; }
    const CClimbView& ViewConst() const { return m_View; }
    const ClimbResult& LastResult() const { return m_LastResult; }
    bool HasResult() const { return m_bHasResult; }
    int OwnSeat() const;
    int PosOf(int seat) const;
    int GameType() const { return m_nGameType; }
    QString NameOf(int seat) const
    {
        return Climb::IsSeat(seat) ? GetUserNameBySeat(std::uint8_t(seat)) : QString();
    }
    bool IsAutoPlay(int seat) const { return Climb::IsSeat(seat) && m_AutoPlay[std::size_t(seat)] != 0; }
    int Timeouts() const { return m_nTimeouts; }
    bool MayDeclare() const { return m_bMayDeclare != 0; }
    const std::vector<QString>& Voices() const { return m_Voices; }

    // The plain waits of a watching client (200 and 500 ms): tests replace
    // them. The pumping waits go through the view and the frame's queue.
    using SleepFn = std::function<void(int ms)>;
    void SetSleeperForTests(SleepFn sleep) { m_fnSleep = std::move(sleep); }
    void Sleep(int ms);

    // ---- Inbound messages, each decoded from its exact size. ----
    void OnPlayBegin(const ClimbPlayBeginBody& b);
    void OnPlay(const ClimbPlayBody& b);
    void OnPass(const ClimbPassBody& b);
    void OnTrickOver(const ClimbTrickOverBody& b);
    void OnDeal(const ClimbDealBody& b);
    void OnBonus(const ClimbBonusBody& b);
    void OnRestore(const ClimbRestoreBody& b);
    void OnResult(const ClimbResult& b);
    void OnDeclareResult(const ClimbDeclareResultBody& b);
    void OnFinishRank(const ClimbFinishRankBody& b);
    void OnQuickChat(const ClimbQuickChatBody& b);
    void OnAutoPlayState(const ClimbAutoPlayStateBody& b);

protected:
    bool OnInitDialog() override;
    void CreateGameView() override;

private:
    void PlayCardSound(int seat, const ClimbCardRow& cards);
    void PlayBombEffect(int seat, bool big);
    // The own turn reached by a play or a pass: the last cards go by
    // themselves, and a hand that cannot beat passes after a while.
    void FollowUpAfterPlay(int playedCount);
    void FollowUpAfterPass();
    bool OwnHandCanBeat(int lastPlayer);
    void PassForNoBeat(int waitMs);
    void OnTurnTimeout();
    void OnAutoPlayTick(int seat);
    void WriteSummary(const ClimbResult& result);
    void StartTurnClock();
    void ResetRound();
    void ClearHints();
    void SelectByFaceCount(std::uint8_t mode, const std::function<bool(int held)>& rule);

    // The table view first, so the frame may keep a pointer to it from its
    // construction on.
    CClimbView m_View;
    CClimbTable m_Table;
    ClimbResult m_LastResult;
    bool m_bHasResult = false;
    PatternResults m_Hints;
    int m_nHintIndex = 0;
    int m_nTimeouts = 0;
    std::array<std::uint8_t, 4> m_AutoPlay {};
    std::array<std::uint8_t, 4> m_AutoMovePending {};
    int m_nAutoTicks = 0;
    std::uint8_t m_bMayDeclare = 0;
    // The own declaration of this hand went out: one a hand.
    bool m_bDeclareSent = false;
    std::vector<QString> m_Voices;
    SleepFn m_fnSleep;
    bool m_bViewFailed = false;
    // The selection button pressed last: 0 none, 1 bomb, 2 single, 3 pair,
    // 4 run, 5 triple.
    std::uint8_t m_SelectMode = 0;
};
