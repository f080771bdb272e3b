#pragma once
// The mahjong table: a child window of the game frame that draws every
// tile, meld, wall stack, discard and mark through the layout engine's
// named elements and takes the local player's input. It owns the buttons
// (auto-play, start, the three missing-suit buttons), the turn clock and
// the view's timers (turn clock, ready and missing-suit clocks, auto-play,
// the lying player's automatic discard, the delayed draw), the claim popup,
// the settings dialog, and the raised, dimmed and lying tile sets the
// drawing reads. Everything it draws it reads from the game dialog's table
// state.
//
// Split by concern: MahjongView.cpp (creation, buttons, timers, auto-play,
// actions, dice, popups, reset), MahjongViewInput.cpp (mouse),
// MahjongDrawing.cpp (hands, melds, arrows, raise, dim) and
// MahjongTableMarks.cpp (wall, discards, dealer marks, the waiting clock).
#include "games/common/TurnClock.h"
#include "games/mahjong/rules/MahjongAutoPlay.h"
#include "games/mahjong/rules/MahjongMessages.h"
#include "games/mahjong/rules/MahjongRules.h"
#include "layout/GameView.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CMahjongDlg;
class CMahjongSetDlg;
class CActionChoiceDlg;
class CSkinButton;
class CSkinMsgBoxDlg;

// 0 pung, 1 chow, 2 kong, -1 anything else.
int ClassifyMeld(const Meld& meld, const CMahjongRules& rules);

class CMahjongView : public CGameView {
    Q_OBJECT
public:
    static constexpr int IDC_DISCARD = 3000;
    static constexpr int IDC_AUTOPLAY = 3003;
    static constexpr int IDC_START = 3004;
    static constexpr int IDC_WAN = 3005;
    static constexpr int IDC_TIAO = 3006;
    static constexpr int IDC_TONG = 3007;
    static constexpr unsigned TIMER_LIE = 10;
    static constexpr unsigned TIMER_DRAW = 40;
    static constexpr unsigned TIMER_DECLARE = 124;
    static constexpr unsigned TIMER_CLOCK = 1000;
    static constexpr unsigned TIMER_AUTOPLAY = 2000; // + seat
    static constexpr unsigned TIMER_AUTO_ANSWER = 4000; // + seat
    static constexpr unsigned TIMER_AUTO_DISCARD = 5000; // + seat
    static constexpr unsigned TIMER_CLICK_DISCARD = 6000;
    static constexpr unsigned TIMER_READY = 7000;
    static constexpr unsigned TIMER_SUIT = 8000;
    static constexpr int kOwnPos = 3;
    static constexpr int kRaise = 5;
    static constexpr float kDimAlpha = 0.6f;
    static constexpr const char* kProgramName = "mahjong-client";

    explicit CMahjongView(CMahjongDlg* dlg);
    ~CMahjongView() override;

    // Creation once the window is the frame's child: the layout files, the
    // settings dialog, draw orders and the buttons. False (after the plain
    // message box) when the layout cannot be read: the program ends.
    bool OnCreate();
    bool IsCreatedView() const { return m_bCreated; }
    void PlaceButtons();

    // ---- Seats and the table. ----
    void UpdateSeatHand(int seat, bool reveal, bool ownMarks);
    void RedrawTable(bool repaint, bool reveal);
    void ShowAction(int seat, int code, std::function<void()> callback, bool announce);
    void ClearActionMarks(bool redraw, bool all);
    void ShowTableLabels(bool redraw);
    void RollDice(int seat, int die1, int die2, std::function<void()> callback);
    // The declaring phase after the dice (the chain of pauses and timer 124).
    void StartDeclaringPhase();
    void ResetTable() override;

    // ---- Own tiles. ----
    LayoutElement* GetTilePicture(int set, int tile);
    int GetRaisedTile(int seat) const;
    bool FindTileInHands(int tile, int* seat) const;
    void ChooseAutoDiscard(int seat);

    // ---- Auto-play. ----
    void AutoPlayOn(int seat, bool redraw);
    void AutoPlayOff(int seat, bool redraw);
    void StopAllAutoPlay();
    void SetAutoPlay(int seat, bool on, bool confirm);
    void OnAutoPlayCommand();
    bool IsAutoPlay(int seat) const { return seat >= 0 && seat < 4 && m_bAutoPlay[std::size_t(seat)] != 0; }
    void OnStart();

    // ---- Claim popup. ----
    void ShowChoicePopup(const std::vector<ChoiceOption>& options);
    void ShowQuestionPopup();
    // ---- Background music (the settings' 背景音乐 switch). ----
    // Plays the piece looping at volume 10 when the setting is on and a
    // hand runs, and keeps the path.
    void PlayBackgroundMusic(const QString& path);
    // Frees the kept piece, which stops it.
    void StopBackgroundMusic();
    const QString& MusicFile() const { return m_strMusic; }
    static constexpr int kMusicVolume = 10;
    void CloseChoicePopupOf(int seat);
    void DestroyChoicePopup();
    CActionChoiceDlg* ChoicePopup() const { return m_pChoiceDlg.get(); }
    bool IsChoicePopupOpen() const;

    // ---- Drawing (MahjongDrawing.cpp). ----
    LayoutElement* GetSeatTilePicture(int pos, int tile, bool lying);
    void DrawSeatHand(const std::array<Meld, Mahjong::kMeldSlots>& melds, const TileId* hand, int count,
        int seat, bool lying, bool redraw, bool visible);
    // The melds of one view position; returns the next free place, (0, 0)
    // when no meld tile was placed.
    QPoint DrawSeatMelds(int pos, const std::array<Meld, Mahjong::kMeldSlots>& melds, bool lying);
    void PlaceMeldArrow(int pos, const Meld& meld, int index, const std::array<LayoutElement*, 4>& placed);
    void ClearSeatTiles(int seat, bool redraw);
    void RedrawSeatHand(int seat);
    void RaiseHandTiles(int pos, const TileId* tiles, int count, bool raise, bool redraw, int direction);
    int GetRaiseDirection(int seat) const;
    void RaiseSeatHand(int seat, bool raise, bool redraw);
    void DimHandTiles(const TileId* tiles, int count, bool dim, bool redraw);
    void DimOwnHandExcept(bool dim, int tile, bool redraw);
    void DimTilesOutsideSuit(bool dim, int suit, bool redraw);
    // Whether an own-hand tile of the seat lies under the client point.
    bool HitTestSeatHand(int seat, int x, int y) const;

    // ---- Wall, discards and marks (MahjongTableMarks.cpp). ----
    void DrawWall(const Wall& wall, bool redraw, bool hideWild = false);
    void ClearWall(bool redraw);
    void DrawSeatDiscards(int seat, const TileId* discards, int count, bool redraw);
    void ClearSeatDiscards(int seat, bool redraw);
    void ShowDealerMark(int pos, bool redraw);
    void HideDealerMarks(bool redraw);

    // ---- Mouse (MahjongViewInput.cpp), client coordinates. ----
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);

    // ---- What the dialog, the popups and the tests reach. ----
    CTurnClock& Clock() { return m_Clock; }
    CMahjongSetDlg* SetDlg() const { return m_pSetDlg; }
    CSkinButton* Button(int id) const;
    std::unordered_map<TileId, std::uint8_t> m_RaisedSet;
    std::unordered_map<TileId, std::uint8_t> m_DimmedSet;
    std::unordered_map<TileId, std::uint8_t> m_LyingSet;
    bool IsHoverTile() const { return m_bHoverTile; }
    int PosOf(int seat) const;
    int SeatOfPos(int pos) const;

    // The waits of the handlers pump the view's events; tests may replace
    // them.
    using WaitFn = std::function<void(int ms)>;
    void SetWaitForTests(WaitFn wait) { m_fnWait = std::move(wait); }
    void Pause(int ms);
    // A pause that calls back when it ends (the layout's stop clock); tests
    // may run the callback at once.
    void After(int ms, std::function<void()> callback);
    using AfterFn = std::function<void(int ms, std::function<void()>)>;
    void SetAfterForTests(AfterFn after) { m_fnAfter = std::move(after); }

    // The view's timers by id (public so the frame's timer host and tests
    // reach them alike).
    void OnTimer(unsigned id) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class CMahjongDlg;
    friend class CActionChoiceDlg;
    MahjongTableState& State() const;
    int MySeat() const;
    bool IsLooker() const;
    void OnClockTick();
    void OnAutoPlayTick(int seat);
    void DeclaringStep2();
    void DeclaringStep3();
    void PlaySound(const QString& file);
    void PlayWave(const QString& file);
    CSkinButton* MakeButton(int id, const QString& caption, bool visible);
    LayoutElement* HandTileElement(int tile) const;
    void ApplyDrawOrders();
    void UpdateCursor();

    CMahjongDlg* m_pDlg;
    CMahjongSetDlg* m_pSetDlg = nullptr;
    std::unique_ptr<CActionChoiceDlg> m_pChoiceDlg;
    // The 托管 question while it is open.
    QPointer<CSkinMsgBoxDlg> m_pAutoPlayQuestion;
    std::array<CSkinButton*, 8> m_Buttons {}; // by id - 3000
    QString m_strMusic;
    CTurnClock m_Clock;
    bool m_bHoverTile = false;
    std::array<std::uint8_t, 4> m_bAutoPlay {};
    std::array<std::uint8_t, 4> m_bAutoArmed {};
    bool m_bCreated = false;
    class CLayoutEditor* m_pEditor = nullptr;
    WaitFn m_fnWait;
    AfterFn m_fnAfter;
};

// The one table view of the program, set by its constructor.
extern CMahjongView* g_pMahjongView;
