#pragma once
// The climbing table: a child window of the game frame that draws the hands,
// plays, badges, the trick's point cards and the seat texts through the
// layout engine's named elements and takes the local player's input. It
// owns the buttons, the table clock, the raised-card map, the settings
// dialog and the result sheet; everything it draws it reads from the game
// dialog's table state.
//
// Split by concern: ClimbView.cpp (creation, buttons, commands, reset),
// ClimbViewInput.cpp (mouse, menus) and ClimbDrawing.cpp (hands, plays,
// badges, points, the centre pile, seat texts).
#include "games/climb/ClimbTurnClock.h"
#include "games/climb/rules/ClimbMessages.h"
#include "games/common/CardLibrary.h"
#include "layout/GameView.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CClimbDlg;
class CClimbResultDlg;
class CGameSetDlg;
class CSkinButton;
class CSkinMsgBoxDlg;

class CClimbView : public CGameView {
    Q_OBJECT
public:
    // Control ids; 500000 and 500001 reach the command handlers as their low
    // 16 bits (41248, 41249). No control sends 101 (the hint command).
    static constexpr int IDC_PLAY = 100;
    static constexpr int IDC_HINT = 101;
    static constexpr int IDC_PASS = 102;
    static constexpr int IDC_AUTOPLAY = 106;
    static constexpr int IDC_BOMBS = 109;
    static constexpr int IDC_SINGLES = 110;
    static constexpr int IDC_PAIRS = 111;
    static constexpr int IDC_RUNS = 112;
    static constexpr int IDC_SORT = 113;
    static constexpr int IDC_TRIPLES = 114;
    static constexpr int IDC_DECLARE = 115;
    static constexpr int IDC_REFUSE = 116;
    static constexpr int IDC_START = 118;
    static constexpr int IDC_VOICE = 119;
    static constexpr int IDC_VIEW_RESULT = 500000;
    static constexpr int IDC_HIDE_RESULT = 500001;
    static constexpr int ID_SORT_BY_COUNT = 8000;
    static constexpr int ID_SORT_BY_SIZE = 8001;
    static constexpr int ID_FIRST_PHRASE = 5000;
    static constexpr int kOwnPos = 3;
    static constexpr int kRaise = 20;
    static constexpr int kCardStep = 19;
    static constexpr int kBackRowRise = 60;
    static constexpr int kPileCards = 208;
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
    // Closes a 托管 question still open, unanswered: the hand it asks about
    // is over.
    void CloseAutoPlayQuestion();
    void ResetTable() override;
    // The frame's refresh (the own user's record changed): a hand in play
    // stays as the table state has it; without one the table is reset.
    void RefreshTable() override;
    bool OnCommand(std::uintptr_t wParam, std::intptr_t lParam = 0) override;

    // ---- Drawing (ClimbDrawing.cpp). ----
    // The seat's hand from the table, the own hand in two rows when one
    // does not fit.
    void DrawSeatHand(int seat, bool redraw);
    // The hand as given: cards sorted in place by the sort mode, drawn at
    // the seat's position; grouping lets the own hand wrap.
    void DrawSeatHand(CardId* cards, int count, int seat, bool redraw, bool visible, bool grouping);
    void ClearHandCards(int seat, bool redraw); // 255: every seat
    void ShowFaceCount(int seat, CardId card, const LayoutElement* cardElement, int value);
    // How many of the hand's cards (in slot order) a two-row hand puts in
    // front, each row holding at most rowMax.
    int FrontRowCards(const CardId* cards, int count, int rowMax) const;
    static constexpr int kMaxSplitShift = 4;
    void DrawPlayedCards(int seat, const ClimbCardRow& cards, bool redraw);
    void ClearPlayedCards(int seat, bool redraw); // -1: every seat
    // The seat's card count, 喜 count and captured points; shown with show
    // (never at a free seat), hidden without.
    void DrawSeatInfo(int seat, bool redraw, bool show = true);
    void ShowCapturedPoints(int seat, bool redraw);
    void DrawTrickPoints(bool redraw);
    void ClearTrickPoints(bool redraw);
    void DrawBaseStake(bool redraw);
    void RedrawAllSeats(bool redraw);
    // Repaints the small bottom cards; the climbing table deals every card,
    // so there are none and nothing changes.
    void RefreshSmallBottomCards(bool redraw);
    void LayoutCenterDeck(bool redraw);
    void ClearCenterDeck(bool redraw);
    void ShowRank(int seat, int rank, bool redraw);
    void ShowRefusal(int pos, bool show, bool redraw);
    void ShowAutoPlayMark(int seat, bool show, bool redraw);
    // Ends a bomb's burst still on the table.
    void StopBombEffects(bool redraw);
    // Geometry of the hands.
    int GetHandCardSpacing(int pos, const CardId* cards, int count) const;
    Rect GetHandArea(int pos) const;
    // Repaints the hand area, at the own position with the back row's band
    // above it while the hand has a back row.
    void RedrawHandArea(int seat);
    // Cuts a hand card's rectangle to its visible strip; answers the raise
    // direction (0 up, 1 left, 2 right).
    int GetCardStep(int seat, Rect& rect) const;
    const LayoutElement* GetCardPicture(int kind, CardId card);
    const LayoutElement* GetSeatCardPicture(int pos, CardId card);
    // Credits the trick's point cards to the winner (each card once) and
    // shows the winner's points; answers the points credited.
    int CaptureTrickPoints(int winner);

    // The background music's file in the sound folder; the table has none
    // of its own, so the music switch is only stored.
    QString m_strMusic;

    // ---- The own hand's raised cards. ----
    std::unordered_map<CardId, std::uint8_t> m_RaisedMap;
    bool IsCardRaised(CardId card) const;
    void RaiseCards(const CardId* cards, int count, bool raise, bool redraw);
    void RaiseCards(const CardId* cards, int count, bool raise, bool redraw, int direction);
    void SetHandRaised(int seat, bool raise, bool redraw);
    void SetHandRaised(int seat, bool raise, bool sound, bool redraw);
    ClimbCardRow RaisedCards(int seat) const;
    int CountRaisedCards(int seat) const;
    // The cards a drag has passed; a hand's end forgets them.
    bool IsDragVisited(CardId card) const { return m_DragMap.contains(card); }
    void ClearDragMap() { m_DragMap.clear(); }
    // The card of the own hand under a point, -1 for none.
    CardId HitTestOwnHand(int x, int y);

    // ---- Input (ClimbViewInput.cpp). ----
    // A left click toggles an own card (a badge: every card of its face)
    // and starts a drag; a click on empty space lowers the hand.
    void OnLButtonDown(int x, int y);
    void OnLButtonUp();
    void OnMouseMove(bool leftDown, int x, int y);
    // A right click plays the raised cards or says why it cannot.
    void OnRButtonDown(int x, int y);
    bool IsOverOwnCard() const { return m_bOverOwnCard; }
    void OnVoiceMenu();
    void OnSortMenu();
    // 托管: off at once; on after the player confirms.
    void OnAutoPlayButton();
    // The command handlers of the buttons (and the menus' items).
    void RunCommand(int id);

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
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CSkinButton* MakeButton(int id, const QString& caption, bool visible);
    // A saved music switch: on during a hand starts the music, off stops it.
    void OnBackSoundSaved(bool on, bool changed);
    void PlayClick();
    void UpdateCursor();
    // The own-position hand card under a point; strip: only the visible
    // strip of a fanned card counts.
    LayoutElement* OwnCardAt(int x, int y, bool strip);
    // The own cards whose strips the line between two pointer positions
    // crosses, in the order it crosses them (the start point left out).
    std::vector<CardId> OwnCardsAlong(QPoint from, QPoint to);
    LayoutElement* OwnCardElement(CardId card);
    // The hand area of a position; backRow adds the band of the own hand's
    // back row.
    void RedrawHandRows(int pos, bool backRow);
    int FaceKey(CardId card) const;
    static constexpr int kMaxDragProbes = 4096;

    CClimbDlg* m_pDlg;
    CGameSetDlg* m_pSetDlg = nullptr;
    std::unique_ptr<CClimbResultDlg> m_pResultDlg;
    // The 托管 question while it is open.
    QPointer<CSkinMsgBoxDlg> m_pAutoPlayQuestion;
    std::map<int, CSkinButton*> m_Buttons;
    CClimbTurnClock m_Clock;
    CCardLibrary m_CardLibrary;
    std::unordered_map<CardId, std::uint8_t> m_DragMap;
    // The own cards laid out on the back row of a two-row hand.
    std::unordered_set<CardId> m_BackRowCards;
    bool m_bDragRaise = false;
    // Where the pointer was at the drag's last event.
    QPoint m_ptDrag;
    bool m_bHasDragPoint = false;
    bool m_bOverOwnCard = false;
    bool m_bCreated = false;
    WaitFn m_fnWait;
};
