#pragma once
// The climbing table: a child window of the game frame that draws the hands,
// plays, badges, the trick's point cards and the seat texts through the
// layout engine's named elements and takes the local player's input. It
// owns the buttons, the table clock, the raised-card map, the settings
// dialog and the result sheet; everything it draws it reads from the game
// dialog's table state.
//
// Split by concern: ClimbView.cpp (creation, buttons, mouse, timers) and
// ClimbDrawing.cpp (hands, plays, badges, points, seat texts).
#include "games/climb/rules/ClimbMessages.h"
#include "games/common/CardLibrary.h"
#include "games/common/TurnClock.h"
#include "layout/GameView.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>

class CClimbDlg;
class CClimbResultDlg;
class CGameSetDlg;
class CSkinButton;

class CClimbView : public CGameView {
    Q_OBJECT
public:
    static constexpr int IDC_START = 4000;
    static constexpr int IDC_PLAY = 4001;
    static constexpr int IDC_PASS = 4002;
    static constexpr int IDC_HINT = 4003;
    static constexpr int IDC_DECLARE = 4004;
    static constexpr int IDC_REFUSE = 4005;
    static constexpr int IDC_AUTOPLAY = 4006;
    static constexpr int IDC_SORT = 4007;
    static constexpr int IDC_VIEW_RESULT = 4008;
    static constexpr int kButtons = 9;
    static constexpr int kOwnPos = 3;
    static constexpr int kRaise = 20;
    static constexpr int kCardStep = 19;
    static constexpr int kBackRowRise = 60;
    static constexpr const char* kProgramName = "climb-client";

    explicit CClimbView(CClimbDlg* dlg);
    ~CClimbView() override;

    bool OnCreate();
    bool IsCreatedView() const { return m_bCreated; }
    void PlaceButtons();
    CSkinButton* Button(int id) const;
    CTurnClock& Clock() { return m_Clock; }
    CGameSetDlg* SetDlg() const { return m_pSetDlg; }
    CClimbResultDlg* ResultDlg() const { return m_pResultDlg.get(); }
    void ShowResultDialog(const ClimbResult& result);
    void HideResultDialog();
    void ResetTable() override;

    // ---- Drawing (ClimbDrawing.cpp). ----
    void DrawSeatHand(int seat, bool redraw);
    void DrawPlayedCards(int seat, const ClimbCardRow& cards, bool redraw);
    void ClearPlayedCards(int seat, bool redraw); // -1: every seat
    void DrawSeatInfo(int seat, bool redraw);
    void DrawTrickPoints(bool redraw);
    void ClearTrickPoints(bool redraw);
    void DrawBaseStake(bool redraw);
    void RedrawAllSeats(bool redraw);
    void ShowRank(int seat, int rank, bool redraw);
    void ShowRefusal(int pos, bool show, bool redraw);
    void ShowAutoPlayMark(int seat, bool show, bool redraw);

    // ---- The own hand's raised cards. ----
    std::unordered_map<CardId, std::uint8_t> m_RaisedMap;
    bool IsCardRaised(CardId card) const;
    void RaiseCards(const CardId* cards, int count, bool raise, bool redraw);
    void SetHandRaised(int seat, bool raise, bool redraw);
    ClimbCardRow RaisedCards(int seat) const;
    int CountRaisedCards(int seat) const;
    // The card of the own hand under a point, -1 for none.
    CardId HitTestOwnHand(int x, int y);
    // A left click on the own hand toggles the card; a right click plays
    // the raised cards or says why it cannot.
    void OnLButtonDown(int x, int y);
    void OnRButtonDown(int x, int y);

    void OnTimer(unsigned id) override;
    int PosOf(int seat) const;

    // The handlers' pumping waits (the frame holds messages arriving
    // meanwhile); tests may replace them.
    using WaitFn = std::function<void(int ms)>;
    void SetWaitForTests(WaitFn wait) { m_fnWait = std::move(wait); }
    void Pause(int ms);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CSkinButton* MakeButton(int id, const QString& caption, bool visible);
    LayoutElement* FacePicture(CardId card, bool big);
    LayoutElement* BackPicture(bool big);

    CClimbDlg* m_pDlg;
    CGameSetDlg* m_pSetDlg = nullptr;
    std::unique_ptr<CClimbResultDlg> m_pResultDlg;
    std::array<CSkinButton*, kButtons> m_Buttons {};
    CTurnClock m_Clock;
    CCardLibrary m_CardLibrary;
    bool m_bCreated = false;
    WaitFn m_fnWait;
};
