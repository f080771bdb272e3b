#pragma once
// The base of every game's table view: it owns the layout controller, the
// picture store, the element painter and the animation engine, paints the
// table through them, and offers the game module its virtual operations
// (animation ends, element events, seat panels, table reset), in this order.
#include "foundation/core/TimerHost.h"
#include "foundation/pictures/PictureStore.h"
#include "foundation/skin/WaitWithMessages.h"
#include "layout/AnimationEngine.h"
#include "layout/ElementPainter.h"
#include "layout/LayoutController.h"
#include "layout/LayoutHost.h"
#include "layout/ViewCommands.h"
#include "layout/ViewFrame.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>

class QAbstractButton;
class QMenu;

// Draw order of the seat panel elements: above every ordinary element.
constexpr int LAYOUT_ORDER_SEAT_PANEL = 100000000;

class CGameView : public QWidget, public ILayoutHost, public IAnimationHost {
    Q_OBJECT
public:
    explicit CGameView(QWidget* parent = nullptr);
    ~CGameView() override;

    // The view's own operations, overridden by the game's table view.
    virtual void OnElementAnimationEnd(LayoutElement* element);
    virtual void OnElementEvent(LayoutElement* element, long value);
    virtual void OnAnimationQueueStep(LayoutElement* element, long a, long b, long c);
    virtual void OnReserved();
    virtual void OnMatchInfoHidden();
    virtual void OnMatchInfoShown();
    virtual void ClearOtherSeats();
    virtual void RefreshTable();
    virtual void ResetTable();
    virtual void UpdateSeatPanel(std::uint8_t seat);
    virtual void UpdateUserPanel(const SeatUser* user);
    virtual void ClearSeatPanel(std::uint8_t seat);
    virtual void OnSeatPanelCleared(std::uint8_t seat);
    virtual void OnSeatPanelUpdated(std::uint8_t seat);
    virtual void OnAnimationTick();
    void StartAnimation(LayoutElement* element, int itemId) override;
    // The layout editor moved the selection (after every drag step), and is
    // about to delete it. The base does nothing; a game view may.
    virtual void OnLayoutMoved();
    virtual void OnLayoutDeleting();

    // The tick, the animation end and the element event as they arrive:
    // an element id outside the element list is ignored with a log line.
    void OnAnimationTickMsg();
    void OnAnimationDoneMsg(int elementId, long queueStep);
    void OnElementEventMsg(int elementId, long value);

    CLayoutController& Layout() { return m_Layout; }
    CPictureStore& Pictures() { return m_Pictures; }
    CElementPainter& Painter() { return m_Painter; }
    CAnimationEngine& Animation() { return m_Animation; }

    void SetFrame(IViewFrame* frame) { m_pFrame = frame; }
    IViewFrame* Frame() const { return m_pFrame; }
    // mahjong-client and climb-client: game type 7 shows points, not gold.
    void SetGoldForGameType7(bool on) { m_bGold7 = on; }
    // The voice button the view keeps centred on its element; a click on it
    // is the voice button command.
    void SetVoiceButton(QWidget* button);
    QWidget* VoiceButton() const { return m_pVoiceButton; }
    // The voice button's element ("按钮语音-00"; the arena edition's is
    // "按钮本土话-00").
    void SetVoiceElementName(const QString& name) { m_strVoiceElement = name; }
    // The arena edition's own show and hide buttons of the match panel:
    // showing the panel hides the first and shows the second.
    void SetMatchInfoButtons(QWidget* show, QWidget* hide);

    // The arena edition (ArenaView.cpp): the buttons 500000 (show the match
    // information, visible), 500001 (hide it) and 500006 (start), the voice
    // button on "按钮本土话-00", voice clips that only pass the five-second
    // rule, an empty RefreshTable, and seat panels with the level and a
    // health bar (coins in the free arena). Called once, before the view is
    // shown.
    void UseArenaEdition();
    bool IsArenaEdition() const { return m_bArena; }
    // One of the arena buttons by control id (500000, 500001, 500006).
    QAbstractButton* ArenaButton(int controlId) const;
    // The arena buttons' pictures from the skin folder.
    void LoadArenaButtonPictures(const QString& skinDir);
    // The start button of the arena edition: shown by the frame's messages,
    // hidden once the ready message went out or a game starts.
    void ShowStartButton(bool show);
    // Command 41254: the ready message (the frame picks 560030 or 560018).
    virtual void OnStartButton();
    // The element of that name (made visible), or a copy of the named source
    // under it (a blank element without the source); nullptr when neither.
    LayoutElement* CloneElementByName(const QString& source, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    // Width of a health bar's fill: health of max on 63 px, truncated, held
    // at 1..63 whatever the server sends.
    static constexpr int kHealthBarWidth = 63;
    static int HealthFillWidth(std::int64_t health, std::int64_t maximum);

    // Commands of the view's buttons and menus (ViewCommands.cpp); the id is
    // the low 16 bits of wParam. True when handled.
    virtual bool OnCommand(std::uintptr_t wParam, std::intptr_t lParam = 0);
    void OnVoiceMenu();
    void OnShowMatchInfo();
    void OnHideMatchInfo();
    // Where the layout editor's menu commands go; by default to the editor
    // attached to the layout controller (none: they do nothing).
    void SetEditorCommands(ILayoutEditorCommands* editor) { m_pEditorCommands = editor; }
    // Opens a popup menu at a screen point and gives the chosen item's
    // command id (0 for none); tests answer it.
    using MenuRunner = std::function<int(QMenu& menu, const QPoint& at)>;
    static void SetMenuRunner(MenuRunner runner);
    // Runs a popup menu through the runner: the chosen item's data, 0 for none.
    static int RunMenu(QMenu& menu, const QPoint& at);

    // Animations.
    void PlayAnimation(LayoutElement* element, const QByteArray& itemName, int fromX, int fromY, int toX,
        int toY, LayoutAnimEndFn callback = nullptr);
    void WaitForAnimation(LayoutElement* element, bool dropTimers);
    // A timer made of the layout: the stop-clock item "停止" runs on the
    // element "new_$#@!时间停止-00" for delayMs and then calls the callback.
    // False (and no callback ever) when the AniMap has no such item.
    bool StartStopClockAnimation(int delayMs, LayoutAnimEndFn callback);
    // Waits that long while the view's events keep being handled (clicks of
    // the left button on the view are dropped).
    void Wait(int ms) { WaitWithMessages(ms, this); }
    // Game timers of the view are dropped while a wait asks for it.
    bool AreTimersSuspended() const { return m_Animation.IsWaitingWithoutTimers(); }

    // Set by the game while the space bar and the arrow keys must not reach
    // the table (or any other control of the frame): the frame's keyboard
    // filter swallows them.
    bool m_bKeyLock = false;

    // The view's own timers by id; each expiry calls OnTimer, except those
    // that fall inside a wait for an animation that drops timers.
    void SetTimer(unsigned id, int periodMs) { m_Timers.SetTimer(id, periodMs); }
    void KillTimer(unsigned id) { m_Timers.KillTimer(id); }
    CTimerHost& Timers() { return m_Timers; }

    // Pictures of elements.
    CFaceDraw* SetElementBitmap(LayoutElement* element, const QImage& bitmap);

    // What the screen shows (the blit target of every paint).
    const QImage& Screen() const { return m_screen; }
    // Paints the whole client area into the screen image (a full repaint).
    void PaintAll();

    // ILayoutHost.
    bool HasWindow() const override { return m_bAlive; }
    bool IsMinimised() const override;
    Rect ClientRect() const override { return Rect::FromQRect(rect()); }
    void PaintRect(const Rect& rect, bool cull) override;
    void InvalidateView() override { update(); }
    void FocusParentWindow() override;
    void RefreshEditorCursor() override;
    void ClearPictures() override;
    void LoadElementPicture(LayoutElement* element, const QByteArray& password) override;
    void ReleaseElementPicture(LayoutElement* element) override;
    PictureItem* ElementPicture(const LayoutElement* element) override;
    void StartElementAnimation(LayoutElement* element, int itemId) override;
    void StartTicker() override;
    void ShowEditorTitle(const QString& text, COLORREF color) override;
    void ShowSystemMessage(const QString& text) override;

    // The system's plain message box; tests capture it.
    using MessageSink = std::function<void(const QString&)>;
    static void SetSystemMessageSink(MessageSink sink);

    // IAnimationHost.
    void Tick() override { OnAnimationTickMsg(); }
    void AnimationDone(int elementId) override { OnAnimationDoneMsg(elementId, 0); }

protected:
    virtual void OnTimer(unsigned id);
    // The handling of a command that nothing above took: none in the base.
    virtual bool DefaultCommand(std::uint16_t id);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The mouse goes to the layout controller's editor operations (which do
    // nothing outside editing mode); moves only in editing mode.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The screen image at the view's size (made anew, black, when the size
    // changed).
    void EnsureScreen();
    LayoutElement* ElementById(int id, const char* what);
    // The event's point in client coordinates (held inside the view while
    // the left button is down: the editor never drags beyond it) and its
    // key flags.
    Point EditorPoint(const QMouseEvent* event) const;
    static unsigned EditorFlags(const QMouseEvent* event);
    // Seat panels (SeatPanels.cpp).
    void PlaceDecorations(int view, const SeatUser& user, LayoutElement* centre);
    void PlaceDecoration(int view, const ShopPlacement& p, LayoutElement* centre, bool worn);
    bool SexAdmits(const ShopItem& item, const SeatUser& user) const;
    void SetPanelText(LayoutElement* e, const QString& text);
    void UpdateArenaSeatPanel(std::uint8_t seat, int view, const std::optional<SeatUser>& user);
    void UpdateHealthBar(int view, const std::optional<SeatUser>& user);
    void PlaceArenaButtons();
    // The match panel's two commands.
    void ShowMatchInfo(bool show);

    CLayoutController m_Layout;
    CPictureStore m_Pictures;
    CElementPainter m_Painter;
    CAnimationEngine m_Animation;
    CTimerHost m_Timers;
    IViewFrame* m_pFrame = nullptr;
    QWidget* m_pVoiceButton = nullptr;
    QString m_strVoiceElement = QStringLiteral("按钮语音-00");
    QWidget* m_pShowMatchButton = nullptr;
    QWidget* m_pHideMatchButton = nullptr;
    ILayoutEditorCommands* m_pEditorCommands = nullptr;
    QImage m_screen;
    QRegion m_fresh; // painted at once, waiting only for the blit
    bool m_bAlive = true;
    bool m_bGold7 = true;
    bool m_bArena = false;
    QAbstractButton* m_pArenaButtons[3] = {};
};
