#pragma once
// The landlord table: a child window of the game frame that draws every card,
// mark and text through the layout engine's named elements and takes the
// local player's input. It owns the action buttons, the card selection by
// mouse (click and drag), the turn clock and the timers that drive it, the
// ready countdown and auto-play, the hint cycle, and the local application of
// the player's own play and pass. Everything it draws it reads from the main
// dialog's table state.
//
// The class is split by concern: LandlordView.cpp (creation, buttons,
// actions, timers, auto-play, scaling), LandlordViewInput.cpp (mouse
// selection) and LandlordDrawing.cpp (cards, marks, counts, the deal and the
// bomb effect).
#include "cards/CardTypes.h"
#include "games/common/CardLibrary.h"
#include "games/common/TurnClock.h"
#include "games/landlord/rules/LandlordMessages.h"
#include "layout/GameView.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <unordered_map>

class CLandlordDlg;
class CGameSetDlg;
class CSkinRgnButton;
class CSkinMsgBoxDlg;
struct LandlordState;

class CLandlordView : public CGameView {
    Q_OBJECT
public:
    // Buttons.
    static constexpr int IDC_PLAY = 121;
    static constexpr int IDC_PASS = 122;
    static constexpr int IDC_HINT = 123;
    static constexpr int IDC_SHOW_CARDS = 125;
    static constexpr int IDC_AUTOPLAY = 126;
    static constexpr int IDC_NO_BID = 127;
    static constexpr int IDC_BID1 = 128;
    static constexpr int IDC_BID2 = 129;
    static constexpr int IDC_BID3 = 130;
    static constexpr int IDC_START = 131;
    // Timers of the view.
    static constexpr unsigned TIMER_CLOCK = 2;
    static constexpr unsigned TIMER_READY = 7000;
    static constexpr unsigned TIMER_AUTOPLAY = 4000; // + seat
    static constexpr unsigned TIMER_AUTOMOVE = 5000; // + seat, one-shot
    static constexpr int kAutoPlayTickMs = 500;
    // The own view position, at the bottom.
    static constexpr int kOwnPos = 2;
    // How far a raised card stands out of its hand.
    static constexpr int kRaise = 20;
    // The size the card scale is measured against, and its limits.
    static constexpr int kScaleBaseW = 760;
    static constexpr int kScaleBaseH = 560;
    static constexpr double kMaxScale = 1.5;
    // The own turn clock asks the server for patience at this many seconds.
    static constexpr int kTimeLowSeconds = 5;

    explicit CLandlordView(CLandlordDlg* dlg);
    ~CLandlordView() override;

    // Creation once the window is the frame's child: the card picture
    // library, the layout files, the settings dialog and the buttons. False
    // (after the plain message box) when the library or the layout cannot
    // be had: the program ends.
    bool OnCreate();
    bool IsCreatedView() const { return m_bCreated; }
    // Where the layout comes from: the files beside the program unless an
    // edition carries its layout inside the program.
    using LayoutLoader = std::function<bool(CLayoutController& layout)>;
    void SetLayoutLoader(LayoutLoader loader) { m_fnLoadLayout = std::move(loader); }

    // ---- Actions (buttons, right click, automatic moves). ----
    void OnBid(int id);
    // A message of the server that moves the bidding on opens the next bid.
    void ClearBidSent() { m_bBidSent = false; }
    void OnPlayCards();
    void OnPass();
    void OnHint();
    void OnAutoPlayButton();
    void OnStart();
    // Raises the next hint candidate of the seat; false when there is none.
    bool RaiseNextHint(int seat);
    void ClearHints() { m_Hints.clear(); }

    // ---- Auto-play marks and their timers. ----
    void SetAutoPlayOn(int seat, bool redraw);
    void SetAutoPlayOff(int seat, bool redraw);
    // Closes a 托管 question still open, unanswered: the hand it asks about
    // is over.
    void CloseAutoPlayQuestion();
    bool IsAutoPlay(int seat) const { return Landlord::IsSeat(seat) && m_AutoPlay[std::size_t(seat)] != 0; }

    // ---- Table reset and scale. ----
    void ResetTable() override;
    void OnSeatPanelCleared(std::uint8_t seat) override;
    void OnSeatPanelUpdated(std::uint8_t seat) override;
    // Grows the cards with the view (the "large" setting) and redraws the
    // hands; an edition without card scaling does nothing here.
    virtual void ApplyScale();
    double GetCardScale() const { return m_fScale; }

    // ---- Drawing (LandlordDrawing.cpp). ----
    LayoutElement* GetCardPicture(int kind, CardId card);
    LayoutElement* GetSeatCardPicture(int pos, CardId card);
    virtual QSize GetCardSize(int pos);
    virtual int GetHandCardSpacing(int pos, const CardId* cards, int count) const;
    LayoutElement* GetCenterArea(int pos);
    virtual bool GetHandArea(int pos, Rect& out);
    virtual void RedrawHandArea(int seat);
    // Cuts a card rectangle to its visible strip; returns the seat's raise
    // direction (0 up, 1 left, 2 right, 3 down).
    int GetCardStep(int seat, Rect& rect);
    Rect GetPlayedCardsRect(int seat);

    Rect ClearHandCards(int seat, bool redraw);
    void ClearPlayedCards(int seat, bool redraw);
    void ClearBidMarks(bool redraw);
    void ClearBidChoice(bool redraw);
    void ShowNoBidMark(int pos, bool redraw);
    void HideNoBidMark(int pos, bool redraw);
    void ClearCenterDeck(bool redraw);
    void ClearLandlordMark(bool redraw);
    void ClearSmallBottomCards(bool redraw);
    void ClearBottomCards(bool redraw);
    void ShowBidMark(int pos, int bid, bool redraw);
    void ShowLandlordMark(int pos, bool redraw);
    void ShowCardCount(const CardId* cards, int count, int seat, bool redraw, bool visible);
    void HideBidControls(bool redraw);
    void ClearTable(bool redraw);
    void StopBackgroundMusic();

    void DrawHand(CardId* cards, int count, int seat, bool redraw, bool visible, int grouping = 0);
    void DrawAllHands(bool redraw);
    void ShowPlayedCards(const CardId* cards, int count, int seat, bool redraw);
    void ShowBottomCards(const CardId* cards, int count, bool redraw);
    void LayoutCenterDeck(bool redraw);
    void PlayDealAnimation();
    void RaiseCards(const CardId* cards, int count, bool raise, bool redraw, int direction);
    void UpdateScoreInfo(bool redraw);
    void PlayCardSound(int seat, const CardId* cards, int count);
    void PlayBombEffect(int seat);

    // ---- Selection state. ----
    bool IsCardRaised(CardId card) const;
    void SetHandRaised(int seat, bool raise, bool sound, bool redraw);
    int CountHandCards(int seat) const;
    int CountSelectedCards(int seat) const;
    void GetRaisedCards(int seat, CardId* out, int n) const;
    int FindCardOwner(CardId card, bool* found = nullptr) const;
    bool HitTestHand(int seat, int x, int y);

    // ---- Mouse (LandlordViewInput.cpp), by client coordinates. ----
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y, bool leftDown);
    void OnLButtonUp(int x, int y);
    void OnRButtonDown(int x, int y);
    bool IsOverOwnCard() const { return m_bOverOwnCard; }

    // ---- Parts the dialog and the tests reach. ----
    CTurnClock& Clock() { return m_Clock; }
    CGameSetDlg* SetDlg() const { return m_pSetDlg; }
    CSkinRgnButton* Button(int id) const;
    int Timeouts() const { return m_nTimeouts; }
    void ResetTimeouts() { m_nTimeouts = 0; }
    const PatternResults& Hints() const { return m_Hints; }
    int HintIndex() const { return m_nHintIndex; }
    const QString& MusicFile() const { return m_strMusic; }
    void SetMusicFile(const QString& file) { m_strMusic = file; }
    // Puts the button windows on their elements.
    void PlaceButtons();

    // The pauses of the automatic moves and the deal pump the view's
    // messages; tests replace them.
    using WaitFn = std::function<void(int ms)>;
    void SetWaitForTests(WaitFn wait) { m_fnWait = std::move(wait); }
    void Pause(int ms);

    // The layout files' program name (the application's folder holds them).
    static constexpr const char* kProgramName = "landlord-client";

protected:
    // Where one card of a fan stands: card k of n (slot i of the row) at a
    // view position, with the step, the card size and the position's
    // anchor. The hand's point also gives the card's draw order.
    struct CardPlace {
        int pos;
        int slot;
        int k;
        int n;
        int step;
        QSize card;
        const LayoutElement* anchor;
    };
    virtual QPoint HandCardPoint(const CardPlace& place, int& order) const;
    virtual QPoint PlayedCardPoint(const CardPlace& place);
    // The own hand's anchor follows the drawn hand (the cards stand at the
    // view's bottom edge).
    virtual void FitOwnHandAnchor(LayoutElement* anchor, int cardHeight);
    // The settings dialog the table shows.
    virtual CGameSetDlg* MakeSetDlg();
    // The card scale the view's size asks for when the table grows with it.
    virtual double ScaleForSize() const;
    // The edition's table has a start button and the ready countdown.
    bool m_bHasStartButton = true;

    void OnTimer(unsigned id) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    LandlordState& State() const;
    int MySeat() const;
    bool IsLooker() const;
    int PosOf(int seat) const;
    int SeatOfPos(int pos) const;

private:
    // The layout editor, owned by the view's controller; off unless editing.
    class CLayoutEditor* m_pEditor = nullptr;
    LayoutLoader m_fnLoadLayout;
    friend class CLandlordDlg;
    void OnClockTick();
    void OnReadyTick();
    void OnAutoPlayTick(int seat);
    void AutoMoveTimerProc(int seat);
    void MakeTimeoutMove();
    void PlaySound(const QString& file);
    void PlayWave(const QString& file);
    CSkinRgnButton* MakeButton(int id, const QString& caption, bool visible, bool enabled);
    // The "new_发" element that shows a card, or null.
    LayoutElement* HandCardElement(CardId card);
    void UpdateCursor();

    CLandlordDlg* m_pDlg;
    CGameSetDlg* m_pSetDlg = nullptr;
    PatternResults m_Hints;
    int m_nHintIndex = 0;
    int m_nTimeouts = 0;
    QString m_strMusic;
    CTurnClock m_Clock;
    std::unordered_map<CardId, std::uint8_t> m_RaisedMap;
    std::unordered_map<CardId, std::uint8_t> m_DragMap;
    bool m_bDragRaise = false;
    bool m_bOverOwnCard = false;
    double m_fScale = 1.0;
    std::array<CSkinRgnButton*, 11> m_Buttons {}; // by id - 121
    CCardLibrary m_CardLibrary;
    std::array<std::uint8_t, Landlord::kSeats> m_AutoPlay {};
    // The 托管 question while it is open.
    QPointer<CSkinMsgBoxDlg> m_pAutoPlayQuestion;
    std::array<std::uint8_t, Landlord::kSeats> m_AutoMovePending {};
    bool m_bBidSent = false; // the own bid is out, the server has not answered yet
    bool m_bCreated = false;
    WaitFn m_fnWait;
};

// The one table view of the program, set by its constructor.
extern CLandlordView* g_pLandlordView;
