// The mahjong table view: creation, buttons, the view's timers (turn clock,
// ready and missing-suit clocks, auto-play, the lying player's discard, the
// delayed draw), auto-play and the automatic discard, action pictures with
// their voices, the dice and the declaring phase, the table labels, the
// claim popups and the table reset.
#include "games/mahjong/MahjongView.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/skin/DlgItem.h"
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/SystemMessageBox.h"
#include "foundation/skin/WaitWithMessages.h"
#include "foundation/skin/WidgetHelpers.h"
#include "foundation/sound/SoundManager.h"
#include "frame/GameApp.h"
#include "games/mahjong/ActionChoiceDlg.h"
#include "games/mahjong/MahjongDlg.h"
#include "games/mahjong/MahjongResultDlg.h"
#include "games/mahjong/MahjongSetDlg.h"
#include "layout/editor/LayoutEditor.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <algorithm>

using namespace Mahjong;

// Builds and drives the mahjong table view that a CMahjongDlg owns, and keeps a global pointer to
// the live view, which the destructor clears only while it still points there. OnCreate loads the
// layout, sets draw orders and makes five buttons whose clicks go to auto-play, ready and
// missing-suit messages on the dialog. OnTimer routes each timer id to the turn clock, the
// per-seat auto-play ticks with their delayed answers and discards, the ready and missing-suit
// countdowns, the lying seat's discard and the delayed draw. Table state lives in the dialog and
// is read through State(), MySeat() and PosOf(); the view holds only display state such as
// auto-play flags, raised and lying tile sets and the claim popup. ShowAction, RollDice and
// AutoPlayOn clone layout templates into elements named with a "new_" prefix, which
// ClearActionMarks, the declaring steps, AutoPlayOff and ResetTable remove or hide by name.
CMahjongView* g_pMahjongView = nullptr;

namespace {

// Caption of the auto-play button while the own seat is not on auto-play; AutoPlayOn swaps in
// kAutoOffCaption and AutoPlayOff swaps it back.
const QString kAutoCaption = QStringLiteral("托 管");
const QString kAutoOffCaption = QStringLiteral("取消托管");

// One row per negative action code: the layout element shown, the voice file stem (an empty stem
// plays nothing), and whether the clones take the "new_胡" names that ClearActionMarks removes only
// when asked for all marks.
struct ActionLook {
    const char* picture;
    const char* voice;
    bool hu;
};

// Picture codes -2 .. -19.
const ActionLook kActionLooks[18] = { { "吃-00", "吃", false }, { "碰-00", "碰", false },
    { "杠-00", "杠", false }, { "胡-00", "胡", true }, { "庄-00", "", false }, { "自摸-00", "自摸", true },
    { "放冲-00", "", false }, { "暗杠-00", "暗杠", false }, { "补杠-00", "杠", false },
    { "坚持-00", "", false }, { "放弃-00", "", false }, { "承包-00", "", false }, { "荡杠-00", "", false },
    { "杠开-00", "自摸", true }, { "接火-00", "胡", false }, { "抢杠-00", "胡", true },
    { "捉冲-00", "胡", false }, { "躺-00", "躺起", false } };

} // namespace

CMahjongView::CMahjongView(CMahjongDlg* dlg)
    : m_pDlg(dlg)
    , m_Clock(this)
{
    // Each new view replaces the global pointer; the destructor resets it only while it still
    // points to this view.
    g_pMahjongView = this;
    setMouseTracking(true);
    // This edition's tables show points, not gold, in game type 7, and
    // write no log line when they load their layout.
    SetGoldForGameType7(false);
    Layout().SetLogLoadStep(false);
}

CMahjongView::~CMahjongView()
{
    // The turn clock's timer stops first, so no tick reaches the popup, settings dialog or layout
    // map that are released next.
    KillTimer(TIMER_CLOCK);
    m_pChoiceDlg.reset();
    delete m_pSetDlg;
    m_pSetDlg = nullptr;
    Layout().Map().Clear();
    ClearPictures();
    if (g_pMahjongView == this)
        g_pMahjongView = nullptr;
}

// ---- Helpers -------------------------------------------------------------------------

MahjongTableState& CMahjongView::State() const
{
    return m_pDlg->State();
}

int CMahjongView::MySeat() const
{
    return m_pDlg->OwnSeat();
}

bool CMahjongView::IsLooker() const
{
    return m_pDlg->IsLooker();
}

int CMahjongView::PosOf(int seat) const
{
    return m_pDlg->PosOf(seat);
}

int CMahjongView::SeatOfPos(int pos) const
{
    // Returns -1 without an application object, for a view position outside 0..3, or when the
    // application maps the position to a seat number of 4 or more.
    CGameApp* app = CGameApp::Instance();
    if (!app || pos < 0 || pos > 3)
        return -1;
    const std::uint8_t seat = app->ViewToSeat(std::int8_t(pos));
    return seat < 4 ? seat : -1;
}

void CMahjongView::PlaySound(const QString& file)
{
    if (CGameApp* app = CGameApp::Instance())
        app->PlaySoundFile(app->GetSoundDir() + file, -1, false);
}

void CMahjongView::PlayWave(const QString& file)
{
    if (CGameApp* app = CGameApp::Instance())
        app->PlayWaveFile(app->GetSoundDir() + file, 0);
}

void CMahjongView::Pause(int ms)
{
    // A wait function installed in m_fnWait takes over from the base Wait.
    if (m_fnWait)
        m_fnWait(ms);
    else
        Wait(ms);
}

void CMahjongView::After(int ms, std::function<void()> callback)
{
    // An installed m_fnAfter replaces the clock-animation delay used below.
    if (m_fnAfter) {
        m_fnAfter(ms, std::move(callback));
        return;
    }
    // The delay runs as a clock animation of ms milliseconds whose end handler ignores its element
    // and step arguments and only calls the callback.
    StartStopClockAnimation(ms, [callback = std::move(callback)](LayoutElement*, int) {
        if (callback)
            callback();
    });
}

CSkinButton* CMahjongView::Button(int id) const
{
    // m_Buttons is indexed from IDC_DISCARD: the button of id IDC_DISCARD + 2 sits in slot 2, and
    // ids below IDC_DISCARD or past the array give null.
    const int i = id - IDC_DISCARD;
    return i >= 0 && i < int(m_Buttons.size()) ? m_Buttons[std::size_t(i)] : nullptr;
}

// ---- Creation ------------------------------------------------------------------------

CSkinButton* CMahjongView::MakeButton(int id, const QString& caption, bool visible)
{
    // Only the start button is a region button, so it can later take its own bitmap in OnCreate.
    CSkinButton* b = id == IDC_START ? new CSkinRgnButton(this) : new CSkinButton(this);
    SetDlgItemId(b, id);
    b->setText(caption);
    b->setFocusPolicy(Qt::NoFocus);
    b->setVisible(visible);
    b->SetBitmapFile(CSkinButton::DefaultStripFile(), false, 0, 0, caption);
    // The id must lie within m_Buttons' range, the same slot Button() reads.
    m_Buttons[std::size_t(id - IDC_DISCARD)] = b;
    // The handlers' waits drop the table's clicks; a press on 托管 /
    // 取消托管 must still switch auto-play.
    if (id == IDC_AUTOPLAY)
        b->setProperty(kKeepsClicksInWaits, true);
    // The three suit buttons send missing-suit codes 0, 1 and 2; ids without a case do nothing on
    // click.
    connect(b, &QPushButton::clicked, this, [this, id] {
        switch (id) {
        case IDC_AUTOPLAY:
            OnAutoPlayCommand();
            break;
        case IDC_START:
            OnStart();
            break;
        case IDC_WAN:
            m_pDlg->SendMissingSuit(0);
            break;
        case IDC_TIAO:
            m_pDlg->SendMissingSuit(1);
            break;
        case IDC_TONG:
            m_pDlg->SendMissingSuit(2);
            break;
        default:
            break;
        }
    });
    return b;
}

void CMahjongView::ApplyDrawOrders()
{
    CLayoutController& layout = Layout();
    // If any of these eleven elements is missing from the loaded layout, no draw order changes at
    // all.
    for (const char* required : { "出牌位上-00", "出牌位下-00", "出牌位左-00", "出牌位右-00", "未出上位-00",
             "未出下位-00", "未出左位-00", "未出右位-00", "底中-00", "骰子开始-00", "方向-00" })
        if (!layout.FindElementByName(QString::fromUtf8(required)))
            return;
    // Names the layout lacks are skipped without notice.
    auto set = [&](const QString& name, int order) {
        if (LayoutElement* e = layout.FindElementByName(name))
            e->m_nOrder = order;
    };
    // The per-seat elements use suffixes 00 to 03, one for each view position.
    for (int v = 0; v < 4; ++v) {
        set(QString::asprintf("说话-%02d", v), 1090000);
        set(QString::asprintf("说话文字-%02d", v), 1090010);
        set(QString::asprintf("连庄-%02d", v), 1011000);
        set(QString::asprintf("准备-%02d", v), 1011500);
        set(QString::asprintf("时间方向-%02d", v), 1011000);
    }
    set(QStringLiteral("底中-00"), 1080000);
    set(QStringLiteral("托管中-00"), 1060000);
    set(QStringLiteral("方向-00"), 1030000);
    set(QStringLiteral("骰子开始-00"), 1020000);
    set(QStringLiteral("百搭排序-00"), 991000);
    set(QStringLiteral("时间外框-00"), 1010000);
    set(QStringLiteral("手里牌位-03"), 1010000);
    // The mark over a seat's last discard stands above the seat's action
    // mark, which the own seat's second discard row reaches.
    set(QStringLiteral("指示-00"), 1085000);
    set(QStringLiteral("未出下位-00"), 990000);
    set(QStringLiteral("未出右位-00"), 980000);
    set(QStringLiteral("未出左位-00"), 970000);
    set(QStringLiteral("出牌位下-00"), 960000);
    set(QStringLiteral("出牌位左-00"), 950000);
    set(QStringLiteral("出牌位右-00"), 940000);
    set(QStringLiteral("出牌位上-00"), 930000);
    set(QStringLiteral("未出上位-00"), 920000);
}

// A second call returns at once; a failed load shows a box and returns false with m_bCreated still
// false, so a later call tries again.
bool CMahjongView::OnCreate()
{
    if (m_bCreated)
        return true;
    CGameApp* app = CGameApp::Instance();
    const QString programDir = app ? app->GetModuleDir() : QString();
    if (!Layout().LoadLayoutFiles(programDir, QString::fromLatin1(kProgramName))) {
        SystemMessageBox(nullptr, QStringLiteral("地图初始化失败，请重新安装此游戏"), QString(), MB_OK);
        return false;
    }
    if (!m_pEditor) {
        m_pEditor = CLayoutEditor::Attach(*this);
        // Only the main edition logs the editor's saves and opens.
        m_pEditor->SetLogFileSteps(false);
    }
    if (!m_pSetDlg) {
        m_pSetDlg = new CMahjongSetDlg(this);
        m_pSetDlg->Create();
        m_pSetDlg->LoadSettings();
        // Only a changed setting starts or stops the music; saving an unchanged setting does
        // nothing.
        connect(m_pSetDlg, &CGameSetDlg::backSoundSaved, this, [this](bool on, bool changed) {
            if (!changed)
                return;
            if (on)
                PlayBackgroundMusic(m_strMusic);
            else
                StopBackgroundMusic();
        });
    }
    // The default skin's piece in the program's sound folder.
    if (app)
        m_strMusic = app->GetSoundDir() + QStringLiteral("背景音乐.ogg");
    // Draw orders are set right after the layout loads, before any element is shown.
    ApplyDrawOrders();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // On screens 800 pixels tall or less the claimed-tiles row and the own hand get bottom offsets
    // of 60 and 70.
    if (screen && screen->geometry().height() <= 800) {
        if (LayoutElement* e = Layout().FindElementByName(QStringLiteral("碰位-03"))) {
            e->m_nBottomOff = 60;
            e->m_nCenterY = -9999;
        }
        if (LayoutElement* e = Layout().FindElementByName(QStringLiteral("手里牌位-03"))) {
            e->m_nBottomOff = 70;
            e->m_nCenterY = -9999;
        }
    }
    // Only the auto-play button starts visible; the start and suit buttons stay hidden until the
    // dialog shows them.
    MakeButton(IDC_AUTOPLAY, kAutoCaption, true);
    MakeButton(IDC_START, QString(), false);
    MakeButton(IDC_WAN, QString(), false);
    MakeButton(IDC_TIAO, QString(), false);
    MakeButton(IDC_TONG, QString(), false);
    // The start button's bitmap is replaced with the common image folder's picture.
    if (app)
        if (auto* start = qobject_cast<CSkinRgnButton*>(Button(IDC_START)))
            start->SetBitmapFile(app->GetCommonImageDir() + QStringLiteral("开始.bmp"), false);

    CLayoutController& layout = Layout();
    for (const char* hidden : { "文字叫分-00", "文字扣底-00", "文字庄家-00" })
        layout.ShowElementByName(QString::fromUtf8(hidden), false, false);
    layout.ShowElementByName(QStringLiteral("记分牌-00"), true, false);
    // Each of the four name labels starts empty and shown.
    for (int v = 0; v < 4; ++v)
        if (LayoutElement* name = layout.FindElement("名字-%02d", v)) {
            name->SetText(QString());
            name->m_bHidden = false;
        }
    for (const char* shown : { "左叫牌人-00", "底分文字-00" })
        if (LayoutElement* e = layout.FindElementByName(QString::fromUtf8(shown)))
            e->m_bHidden = false;
    // The flag is set before PlaceButtons, which returns early while it is false.
    m_bCreated = true;
    PlaceButtons();
    return true;
}

void CMahjongView::PlaceButtons()
{
    if (!m_bCreated)
        return;
    const std::pair<int, const char*> places[]
        = { { IDC_AUTOPLAY, "按钮托管-00" }, { IDC_START, "按钮开始-00" }, { IDC_WAN, "按钮万-00" },
              { IDC_TIAO, "按钮条-00" }, { IDC_TONG, "按钮筒-00" } };
    for (const auto& [id, element] : places)
        if (CSkinButton* b = Button(id))
            Layout().PlaceWindowAtElement(b, QString::fromUtf8(element), false);
    // The background is stretched over the whole client area, and resizeEvent repeats this on
    // every size change.
    if (LayoutElement* back = Layout().FindElementByName(QStringLiteral("麻将背景-00"))) {
        back->m_rcPos = ClientRect();
        back->m_bStretch = true;
    }
}

void CMahjongView::resizeEvent(QResizeEvent* event)
{
    CGameView::resizeEvent(event);
    // The base class handles the resize first, then the buttons follow their layout elements.
    PlaceButtons();
}

// ---- Timers --------------------------------------------------------------------------

void CMahjongView::OnTimer(unsigned id)
{
    const int mine = MySeat();
    MahjongTableState& s = State();
    // The lie timer is one-shot: it is stopped before anything else runs.
    if (id == TIMER_LIE) {
        KillTimer(id);
        // A looker without a seat has no hand to raise.
        if (mine < 0)
            return;
        const TileId lie = m_pDlg->LieTile();
        const auto& hand = s.m_Seats[std::size_t(mine)].tiles.hand;
        // The lie tile may be stored with or without the drawn tile's +1000.
        for (TileId t : hand) {
            // A hand tile matches on its value modulo 1000, so with a lie tile of 1023 a hand tile
            // of 23 matches; only the first match is raised.
            if (t != -1 && t >= 0 && TileKind(t) >= 0 && (t == lie || t % 1000 == lie % 1000) && lie >= 0) {
                RaiseSeatHand(mine, false, false);
                RaiseHandTiles(PosOf(mine), &t, 1, true, true, GetRaiseDirection(mine));
                break;
            }
        }
        // The raise happens in any state, but the discard is sent only while the table is in state
        // 2.
        if (s.m_byState == 2)
            m_pDlg->SendDiscard();
        return;
    }
    // The delayed draw is one-shot: it shows the current seat's new hand, redraws the wall and
    // starts that seat's clock with its own think time.
    if (id == TIMER_DRAW) {
        KillTimer(id);
        const int cur = s.m_nCurrentSeat;
        if (cur < 4) {
            // Own-hand marks are drawn only when the current seat is this user's and the user is
            // seated, not looking on.
            UpdateSeatHand(cur, false, cur == mine && !IsLooker());
            RedrawSeatHand(cur);
            DrawWall(s.m_Wall, true);
            m_Clock.Start(PosOf(cur), m_pDlg->m_nThinkTime[std::size_t(cur)], TIMER_CLOCK);
        }
        return;
    }
    // DeclaringStep2 arms this one-shot timer; its tick runs DeclaringStep3.
    if (id == TIMER_DECLARE) {
        KillTimer(id);
        DeclaringStep3();
        return;
    }
    if (id == TIMER_CLOCK) {
        OnClockTick();
        return;
    }
    // Each seat has its own auto-play timer id: seat 2 uses TIMER_AUTOPLAY + 2, and likewise for
    // the answer and discard ranges below.
    if (id >= TIMER_AUTOPLAY && id < TIMER_AUTOPLAY + 4) {
        OnAutoPlayTick(int(id - TIMER_AUTOPLAY));
        return;
    }
    if (id >= TIMER_AUTO_ANSWER && id < TIMER_AUTO_ANSWER + 4) {
        KillTimer(id);
        const int seat = int(id - TIMER_AUTO_ANSWER);
        // The answer is given only if the seat is still on auto-play and the claim popup is still
        // shown; the armed flag is cleared either way so the next tick can arm again.
        if (IsAutoPlay(seat) && m_pChoiceDlg && m_pChoiceDlg->isVisible())
            m_pChoiceDlg->AutoChoose();
        m_bAutoArmed[std::size_t(seat)] = 0;
        return;
    }
    if (id >= TIMER_AUTO_DISCARD && id < TIMER_AUTO_DISCARD + 4) {
        KillTimer(id);
        const int seat = int(id - TIMER_AUTO_DISCARD);
        // AutoPlayOff does not stop this one-shot timer; a seat switched off by then only has its
        // armed flag cleared.
        if (IsAutoPlay(seat))
            m_pDlg->AutoDiscard();
        m_bAutoArmed[std::size_t(seat)] = 0;
        return;
    }
    // This timer repeats until the table reaches state 2, then sends one discard and stops.
    if (id == TIMER_CLICK_DISCARD) {
        if (s.m_byState == 2) {
            KillTimer(id);
            m_pDlg->SendDiscard();
        }
        return;
    }
    if (id == TIMER_READY) {
        // Tick() returning a negative count ends the ready countdown: the dialog records why and
        // leaves the table.
        if (m_Clock.Tick() < 0) {
            KillTimer(id);
            // Whoever started the table learns why it ended.
            m_pDlg->SetEndReason(
                QStringLiteral("the ready countdown ran out (开始 or 继续 was not pressed in 30 seconds)"));
            m_pDlg->LeaveTable();
        }
        return;
    }
    if (id == TIMER_SUIT) {
        // A countdown already past zero only stops the timer.
        if (m_Clock.m_nSeconds < 0) {
            KillTimer(id);
            return;
        }
        m_Clock.Draw(m_Clock.m_nViewPos, m_Clock.m_nSeconds);
        // The count is drawn before the check, so with 2 seconds left the ticks draw 2, 1 and 0,
        // the third tick chooses the suit, and the count ends at -1.
        if (m_Clock.m_nSeconds <= 0) {
            KillTimer(id);
            m_pDlg->AutoChooseMissingSuit();
        }
        --m_Clock.m_nSeconds;
        return;
    }
    // Ids outside the view's own timers go to the base view.
    CGameView::OnTimer(id);
}

void CMahjongView::OnClockTick()
{
    // A negative count means the clock has run out or is stopped, and further ticks do nothing.
    if (m_Clock.m_nSeconds < 0)
        return;
    const int mine = MySeat();
    MahjongTableState& s = State();
    const int seconds = m_Clock.m_nSeconds;
    m_Clock.Draw(m_Clock.m_nViewPos, seconds);
    // It is the own turn only when the clock stands at the own position and the current seat is
    // this user's seat.
    const bool ownTurn = m_Clock.m_nViewPos == kOwnPos && mine >= 0 && s.m_nCurrentSeat == mine;
    // The low-time message goes out once, on the tick that shows 5; a think time under 5 seconds
    // never sends it.
    if (ownTurn && m_pDlg->m_nThinkTime[std::size_t(mine)] >= 5 && seconds == 5)
        m_pDlg->SendGameMessage(MJM_C_TIME_LOW, nullptr, 0);
    // At zero on the own turn the user is told, and a seated user is switched to auto-play locally
    // and on the server, then acts at once: state 3 answers an open claim popup, state 2 discards.
    if (seconds <= 0) {
        if (ownTurn) {
            m_pDlg->AddChatLine(QStringLiteral("<c=255>系统消息：您时间到了未出牌，系统将自动为您托管!"));
            if (!IsLooker()) {
                AutoPlayOn(mine, true);
                m_pDlg->SendAutoPlay(1);
                if (s.m_byState == 3) {
                    if (m_pChoiceDlg && m_pChoiceDlg->isVisible())
                        m_pChoiceDlg->AutoChoose();
                } else if (s.m_byState == 2) {
                    m_pDlg->AutoDiscard();
                }
            }
        }
        // The clock timer stops at zero whether or not it was the own turn.
        KillTimer(TIMER_CLOCK);
    }
    // The decrement leaves -1 after the last tick, which the check at the top turns into a no-op.
    --m_Clock.m_nSeconds;
}

// ---- Auto-play -----------------------------------------------------------------------

void CMahjongView::AutoPlayOn(int seat, bool redraw)
{
    // Seats outside 0..3 are ignored.
    if (seat < 0 || seat > 3)
        return;
    const bool own = seat == MySeat();
    // Only the own seat's auto-play changes the button caption.
    if (own)
        if (CSkinButton* b = Button(IDC_AUTOPLAY))
            b->setText(kAutoOffCaption);
    m_bAutoPlay[std::size_t(seat)] = 1;
    const int v = PosOf(seat);
    CLayoutController& layout = Layout();
    // The robot mark is a clone of 机器1-00 moved onto the seat's 位置托管 element; if either element is
    // missing, the seat gets no mark.
    const LayoutElement* templ = layout.FindElementByName(QStringLiteral("机器1-00"));
    const LayoutElement* place = layout.FindElement("位置托管-%02d", v);
    if (templ && place) {
        if (LayoutElement* mark = layout.CloneElement(templ, "new_机器_%02d", v)) {
            mark->MoveToElement(place);
            mark->CopyAnchors(*place);
            layout.ShowElement(mark, true, redraw);
        }
    }
    // Only the own seat shows the 托管中 banner and, when seated, starts the 100 ms tick that plays
    // for it; other seats get only the mark.
    if (own) {
        layout.ShowElementByName(QStringLiteral("托管中-00"), true, redraw);
        if (!IsLooker())
            SetTimer(TIMER_AUTOPLAY + unsigned(seat), 100);
    }
}

void CMahjongView::AutoPlayOff(int seat, bool redraw)
{
    if (seat < 0 || seat > 3)
        return;
    const bool own = seat == MySeat();
    if (own)
        if (CSkinButton* b = Button(IDC_AUTOPLAY))
            b->setText(kAutoCaption);
    m_bAutoPlay[std::size_t(seat)] = 0;
    // Clearing the armed flag lets the next auto-play run arm afresh.
    m_bAutoArmed[std::size_t(seat)] = 0;
    // The mark is hidden by its clone name, which holds the seat's view position.
    Layout().ShowElementByName(QString::asprintf("new_机器_%02d", PosOf(seat)), false, redraw);
    if (own)
        Layout().ShowElementByName(QStringLiteral("托管中-00"), false, redraw);
    // Stops the own seat's tick; for other seats AutoPlayOn started none.
    KillTimer(TIMER_AUTOPLAY + unsigned(seat));
}

void CMahjongView::StopAllAutoPlay()
{
    // A 托管 question still open belongs to the hand that is over. A modal
    // box takes every click of the program: left open it would refuse the
    // result sheet's 继续 (and cover it) until its countdown ran out.
    if (m_pAutoPlayQuestion)
        m_pAutoPlayQuestion->done(0);
    // Each seat still on auto-play is switched off with a redraw, and the turn clock stops after
    // them.
    for (int seat = 0; seat < 4; ++seat)
        if (m_bAutoPlay[std::size_t(seat)])
            AutoPlayOff(seat, true);
    KillTimer(TIMER_CLOCK);
}

void CMahjongView::OnAutoPlayCommand()
{
    // The button toggles the own seat and asks for confirmation only when switching on.
    const int mine = MySeat();
    SetAutoPlay(mine, !IsAutoPlay(mine), true);
}

void CMahjongView::SetAutoPlay(int seat, bool on, bool confirm)
{
    // Lookers and seats outside 0..3 cannot change auto-play.
    if (IsLooker() || seat < 0 || seat > 3)
        return;
    // Switching off happens locally first, then the server is told.
    if (!on) {
        AutoPlayOff(seat, true);
        m_pDlg->SendAutoPlay(0);
        return;
    }
    if (confirm) {
        // A box over a window that is gone would stand alone.
        if (!IsWindowAlive(this))
            return;
        // The question asks about the hand in play: the hand's end closes it
        // (StopAllAutoPlay), so that it never holds the result sheet.
        CSkinMsgBoxDlg question(this);
        // The pointer lets StopAllAutoPlay close the box while DoModalBox waits.
        m_pAutoPlayQuestion = &question;
        // The box has a 10-second countdown; only a yes sends the request, and this path does not
        // call AutoPlayOn.
        const int answer = question.DoModalBox(
            QStringLiteral("是否确认托管?"), QStringLiteral("系统信息"), MB_YESNO | MB_ICONINFORMATION, 10);
        if (answer == IDYES)
            m_pDlg->SendAutoPlay(1);
        return;
    }
    // Without confirmation the mark, caption and timer come on at once, then the request goes out.
    AutoPlayOn(seat, true);
    m_pDlg->SendAutoPlay(1);
}

void CMahjongView::OnAutoPlayTick(int s)
{
    // The tick stops its own timer once the user is a looker or the seat has left auto-play.
    if (IsLooker() || !IsAutoPlay(s)) {
        KillTimer(TIMER_AUTOPLAY + unsigned(s));
        return;
    }
    const MahjongTableState& st = State();
    // The armed flag allows one pending answer or discard per seat; the one-shot timer clears it
    // when it fires.
    auto& armed = m_bAutoArmed[std::size_t(s)];
    // On another seat's turn only a claim (state 3) needs an answer, given after 1000 ms.
    if (st.m_nCurrentSeat != s) {
        if (st.m_byState == 3 && !armed) {
            armed = 1;
            SetTimer(TIMER_AUTO_ANSWER + unsigned(s), 1000);
        }
        return;
    }
    // On the seat's own turn a claim is answered after 500 ms and a discard is made after 600 ms.
    if (st.m_byState == 3 && !armed) {
        armed = 1;
        SetTimer(TIMER_AUTO_ANSWER + unsigned(s), 500);
    }
    if (st.m_byState == 2 && !armed) {
        armed = 1;
        SetTimer(TIMER_AUTO_DISCARD + unsigned(s), 600);
    }
}

// ---- Own tiles -----------------------------------------------------------------------

int CMahjongView::GetRaisedTile(int seat) const
{
    // Returns the first hand tile whose entry in m_RaisedSet is nonzero, or -1 for a bad seat or
    // when no tile is raised.
    if (seat < 0 || seat > 3)
        return -1;
    for (TileId t : State().m_Seats[std::size_t(seat)].tiles.hand) {
        const auto it = m_RaisedSet.find(t);
        if (t != -1 && it != m_RaisedSet.end() && it->second)
            return t;
    }
    return -1;
}

bool CMahjongView::FindTileInHands(int tile, int* seat) const
{
    // Tiles must match exactly, so a tile stored with +1000 does not match its plain value; seat
    // is written only on a match.
    for (int s = 0; s < 4; ++s)
        for (TileId t : State().m_Seats[std::size_t(s)].tiles.hand)
            if (t == tile) {
                if (seat)
                    *seat = s;
                return true;
            }
    return false;
}

void CMahjongView::ChooseAutoDiscard(int seat)
{
    // Out-of-range seats are ignored.
    if (!IsSeat(seat))
        return;
    RaiseSeatHand(seat, false, false);
    const MahjongTableState& s = State();
    // The chosen tile comes from the rules, the hand, the seat's missing suit and its status; -1
    // means nothing to raise.
    const int c = MahjongAutoPlay::ChooseAutoDiscard(m_pDlg->Rules(), s.m_Seats[std::size_t(seat)].tiles.hand,
        s.m_nMissingSuit[std::size_t(seat)], s.m_byStatus[std::size_t(seat)]);
    if (c == -1)
        return;
    const TileId raised = TileId(c);
    // Raises the chosen tile toward the seat's raise direction.
    RaiseHandTiles(PosOf(seat), &raised, 1, true, false, GetRaiseDirection(seat));
}

// ---- Seats and the table -------------------------------------------------------------

void CMahjongView::UpdateSeatHand(int seat, bool reveal, bool ownMarks)
{
    if (seat < 0 || seat > 3)
        return;
    MahjongTableState& s = State();
    const int mine = MySeat();
    const bool own = seat == mine;
    // Works on a copy, so the table state's hand is never changed here.
    std::array<TileId, kHandSlots> copy = s.m_Seats[std::size_t(seat)].tiles.hand;
    bool lying = reveal;
    if (!reveal) {
        // For another seat, the lie tiles fill the copy's leading slots in order and the rest keep
        // the hand's values: a lie list of 5, -1, 7 gives slots 0 and 1 the values 5 and 7; the
        // own hand only records its lie tiles in m_LyingSet.
        if (s.m_bLying[std::size_t(seat)]) {
            const auto& lie = s.m_LyingTiles[std::size_t(seat)].tiles;
            if (!own) {
                int k = 0;
                for (TileId t : lie)
                    if (t != -1 && k < kHandSlots)
                        copy[std::size_t(k++)] = t;
                lying = true;
            } else {
                for (TileId t : lie)
                    if (t != -1)
                        m_LyingSet[t] = 1;
            }
        }
        // A winning tile gets +1000 in the copy: with supplier 255 it tags the first own tile
        // equal to it (plain or already tagged), otherwise it is marked lying and put in the first
        // empty slot.
        if (s.m_bHu[std::size_t(seat)]) {
            const auto& hu = m_pDlg->Hu()[std::size_t(seat)];
            const TileId h = hu.tile;
            if (own) {
                if (hu.supplier == 255) {
                    for (TileId& t : copy)
                        if (h >= 0 && (t == h || t == h + 1000)) {
                            t = TileId(h + 1000);
                            break;
                        }
                } else if (h >= 0) {
                    m_LyingSet[h] = 1;
                    for (TileId& t : copy)
                        if (t == -1) {
                            t = TileId(h + 1000);
                            break;
                        }
                }
            } else {
                // For other seats the winning tile replaces the first slot whose value is below
                // -9, and the whole hand is then shown face up.
                for (TileId& t : copy)
                    if (t < -9 && h >= 0) {
                        t = TileId(h + 1000);
                        break;
                    }
                reveal = true;
                lying = true;
            }
        }
    }
    // The melds come from the state; only the hand slots come from the copy.
    DrawSeatHand(s.m_Seats[std::size_t(seat)].tiles.melds, copy.data(), kHandSlots, seat, lying, false, true);
    // Seats that do not draw own-hand marks stop after the tiles are drawn.
    if (!ownMarks)
        return;
    // Any earlier dimming is cleared first, so marks from a past turn never remain.
    DimOwnHandExcept(false, -1, false);
    // Marks are drawn only on the own turn and never in state 1.
    if (mine < 0 || s.m_nCurrentSeat != mine || s.m_byState == 1)
        return;
    const int missing = s.m_nMissingSuit[std::size_t(mine)];
    if (!s.m_bLying[std::size_t(mine)]) {
        // A hand not lying passes its missing suit to DimTilesOutsideSuit, unless the suit is
        // unset or the hand is shown face up.
        if (missing >= 0 && !reveal)
            DimTilesOutsideSuit(true, missing, false);
    } else if (!reveal) {
        const TileId lie = m_pDlg->LieTile();
        std::array<TileId, kHandSlots> list = s.m_Seats[std::size_t(mine)].tiles.hand;
        // The lie tile stays bright whether it or the hand carries the drawn
        // tile's +1000.
        for (TileId& t : list)
            if (lie >= 0 && t >= 0 && t % 1000 == lie % 1000)
                t = -1;
        // The list holds every hand tile but the lie tile, which becomes -1: with a lie tile of
        // 12, a hand tile of 1012 is blanked too.
        DimHandTiles(list.data(), kHandSlots, true, false);
    }
}

void CMahjongView::RedrawTable(bool repaint, bool reveal)
{
    MahjongTableState& s = State();
    const int mine = MySeat();
    // Each seat's hand and discard rows are redrawn; only the own seated hand gets marks.
    for (int seat = 0; seat < 4; ++seat) {
        UpdateSeatHand(seat, reveal, seat == mine && !IsLooker());
        const auto& d = s.m_Seats[std::size_t(seat)].tiles.discards;
        DrawSeatDiscards(seat, d.data(), kDiscardSlots, false);
    }
    DrawWall(s.m_Wall, false);
    if (repaint)
        Layout().RedrawRect(ClientRect(), false);
}

void CMahjongView::ClearActionMarks(bool redraw, bool all)
{
    CLayoutController& layout = Layout();
    // Winning-action clones are removed only when all is set, so other calls leave them on the
    // table.
    if (all) {
        layout.RemoveElements(QStringLiteral("new_胡底中牌"), redraw);
        layout.RemoveElements(QStringLiteral("new_胡底中"), redraw);
    }
    layout.RemoveElements(QStringLiteral("new_底中牌"), redraw);
    layout.RemoveElements(QStringLiteral("new_底中"), redraw);
    layout.RemoveElements(QStringLiteral("new_底百搭标记"), redraw);
    layout.ShowElements(QStringLiteral("当前下精文字"), false, redraw);
}

void CMahjongView::ShowAction(int seat, int code, std::function<void()> callback, bool announce)
{
    if (seat < 0 || seat > 3)
        return;
    if (announce)
        ClearActionMarks(false, true);
    const int v = PosOf(seat);
    CLayoutController& layout = Layout();
    LayoutElement* picture = nullptr;
    QString voice;
    bool hu = false;
    // A tile code shows a picture from tile set 8 and says the name of the tile's wild kind; codes
    // -1, below -19 and unknown pictures show nothing.
    if (code >= 0) {
        picture = GetTilePicture(8, code);
        voice = TileName(m_pDlg->Rules().WildKindOf(code));
    } else if (code <= -2 && code >= -19) {
        // Negative codes index the table from -2: code -5 gives row 3.
        const ActionLook& look = kActionLooks[-code - 2];
        picture = layout.FindElementByName(QString::fromUtf8(look.picture));
        voice = QString::fromUtf8(look.voice);
        hu = look.hu;
    }
    // Voices play only when announcing and the voice is not empty; a tile code also plays the
    // discard sound first.
    if (announce && !voice.isEmpty()) {
        if (code >= 0)
            PlaySound(QStringLiteral("打牌.wav"));
        const int place = m_pSetDlg ? m_pSetDlg->m_nPlace : 0;
        const bool female = m_pDlg->IsSeatFemale(std::uint8_t(seat));
        CGameApp* app = CGameApp::Instance();
        // Place 0 takes the voice from the root folder's Sound tree, place 1 from the sound
        // folder's 绵阳话 tree; any other place is silent, and a missing settings dialog counts as 0.
        if (app && (place == 0 || place == 1)) {
            const QString folder = place == 0 ? app->GetRootDir()
                    + (female ? QStringLiteral("/Sound/women/") : QStringLiteral("/Sound/man/"))
                                              : app->GetSoundDir()
                    + (female ? QStringLiteral("绵阳话/women/") : QStringLiteral("绵阳话/man/"));
            app->PlaySoundFile(folder + voice + QStringLiteral(".wav"), -1, false);
        }
    }
    LayoutElement* back = layout.FindElement("底中-%02d", v);
    if (!picture || !back)
        return;
    // Winning clones carry the code in their names, so one seat can show several; other actions
    // use one name per view position.
    LayoutElement* pc = hu ? layout.CloneElement(picture, "new_胡底中牌_%d_%d", v, code)
                           : layout.CloneElement(picture, "new_底中牌_%d", v);
    LayoutElement* bc
        = hu ? layout.CloneElement(back, "new_胡底中_%d", v) : layout.CloneElement(back, "new_底中_%d", v);
    if (!pc || !bc)
        return;
    static const QPoint shift[4] = { { -20, 0 }, { 20, 0 }, { 0, -20 }, { 0, 20 } };
    static const QPoint nudge[4] = { { 5, 0 }, { -5, 0 }, { 0, 5 }, { 0, -3 } };
    // The background moves towards the seat's side of the table.
    const QPoint move = v >= 0 && v < 4 ? shift[v] : QPoint();
    bc->SetPosition(back->m_rcPos.left + move.x(), back->m_rcPos.top + move.y());
    // The picture is centred on the moved background before its own nudge.
    pc->SetPosition(bc->m_rcPos.left + (bc->m_rcPos.Width() - pc->m_rcPos.Width()) / 2,
        bc->m_rcPos.top + (bc->m_rcPos.Height() - pc->m_rcPos.Height()) / 2);
    if (v >= 0 && v < 4) {
        // The own seat's raise stops at the top of the background, which
        // the layout sets just under the clock's arrow: a tile as tall as
        // the background would otherwise cover the arrow's tip and show in
        // the result sheet's window over the clock.
        int dy = nudge[v].y();
        // An upward nudge is cut so the picture's top stops at the background's top: with a nudge
        // of -3 and the picture 2 pixels lower, dy becomes -2; a picture already at or above the
        // top does not move.
        if (dy < 0)
            dy = std::min(0, std::max(dy, bc->m_rcPos.top - pc->m_rcPos.top));
        pc->m_rcPos.Offset(nudge[v].x(), dy);
    }
    // Backgrounds take the order of 底中-00, which ApplyDrawOrders sets, and the picture sits one
    // step above its background.
    const LayoutElement* order = layout.FindElementByName(QStringLiteral("底中-00"));
    bc->m_nOrder = order ? order->m_nOrder : back->m_nOrder;
    pc->m_nOrder = bc->m_nOrder + 1;
    bc->m_bHidden = false;
    pc->m_bHidden = false;
    bc->CopyAnchors(*back);
    pc->CopyAnchors(*back);
    Rect area = bc->m_rcPos.United(pc->m_rcPos);
    // A wild tile gets a wild mark at the picture's top-left corner, placed above the picture's
    // group and added to the area to redraw.
    if (code >= 0 && m_pDlg->Rules().IsWildTile(code)) {
        if (const LayoutElement* w = layout.FindElementByName(QStringLiteral("百搭标记-00"))) {
            if (LayoutElement* mark = layout.CloneElement(w, "new_底百搭标记_%d_%d", pc->m_rcPos.top, code)) {
                mark->SetPosition(pc->m_rcPos.left, pc->m_rcPos.top);
                mark->CopyAnchors(*picture);
                mark->m_bHidden = false;
                layout.PutAboveGroup(mark, Gbk::Decode(pc->Name()));
                area = area.United(mark->m_rcPos);
            }
        }
    }
    // Codes -5 and -8 use a fainter background alpha of 0.4; all others use 0.8.
    bc->m_fAlpha = code == -5 || code == -8 ? 0.4f : 0.8f;
    layout.RedrawRect(area, false);
    // The callback runs one second after the picture appears, through After.
    if (callback)
        After(1000, std::move(callback));
}

void CMahjongView::ShowTableLabels(bool redraw)
{
    CLayoutController& layout = Layout();
    const MahjongTableState& s = State();
    if (LayoutElement* dealer = layout.FindElementByName(QStringLiteral("左叫牌人-01"))) {
        dealer->SetText(m_pDlg->NameOf(s.m_byDealer));
        layout.ShowElement(dealer, true, redraw);
    }
    if (LayoutElement* score = layout.FindElementByName(QStringLiteral("底分文字-01"))) {
        // Game type 1 shows 金币, type 0 积分 and any other type 赛分: a base score of 5 in type 0 reads
        // 5积分.
        const int type = m_pDlg->GameType();
        const QString unit = type == 1 ? QStringLiteral("金币")
            : type == 0                ? QStringLiteral("积分")
                                       : QStringLiteral("赛分");
        score->SetText(QString::number(s.m_nBaseScore) + unit);
        layout.ShowElement(score, true, redraw);
    }
}

// ---- Dice and the declaring phase ----------------------------------------------------

void CMahjongView::RollDice(int seat, int die1, int die2, std::function<void()> callback)
{
    PlaySound(QStringLiteral("start.wav"));
    CLayoutController& layout = Layout();
    const LayoutElement* face1 = layout.FindElement("骰子-%02d", die1);
    const LayoutElement* face2 = layout.FindElement("骰子-%02d", die2);
    // Each die is a clone of the face element for its value.
    LayoutElement* d1 = face1 ? layout.CloneElement(face1, "new_骰子1-%02d", die1) : nullptr;
    LayoutElement* d2 = face2 ? layout.CloneElement(face2, "new_骰子2-%02d", die2) : nullptr;
    const int v = PosOf(seat);
    const LayoutElement* s1 = layout.FindElement("骰子开始-%02d", v);
    const LayoutElement* s2 = layout.FindElement("骰子开始1-%02d", v);
    int e1 = 0, e2 = 0;
    // Each view position has fixed end spots for the two dice; any other position picks them at
    // random from 0 to 8.
    switch (v) {
    case 0:
        e1 = 1, e2 = 3;
        break;
    case 1:
        e1 = 4, e2 = 7;
        break;
    case 2:
        e1 = 6, e2 = 7;
        break;
    case 3:
        e1 = 1, e2 = 4;
        break;
    default:
        e1 = int(QRandomGenerator::global()->bounded(9));
        e2 = int(QRandomGenerator::global()->bounded(9));
        break;
    }
    const LayoutElement* end1 = layout.FindElement("骰子结束-%02d", e1);
    const LayoutElement* end2 = layout.FindElement("骰子结束-%02d", e2);
    const LayoutElement* order = layout.FindElementByName(QStringLiteral("骰子开始-00"));
    // If any element is missing, no animation runs and the callback is never called.
    if (!d1 || !d2 || !s1 || !s2 || !end1 || !end2 || !order)
        return;
    for (LayoutElement* d : { d1, d2 }) {
        d->m_nOrder = order->m_nOrder;
        d->m_bHidden = true;
    }
    d1->CopyAnchors(*s1);
    d2->CopyAnchors(*s2);
    const QByteArray item = Gbk::Encode(QStringLiteral("骰子动画"));
    PlayAnimation(d1, item, s1->m_rcPos.left, s1->m_rcPos.top, end1->m_rcPos.left, end1->m_rcPos.top);
    // Only the second die's animation calls the callback when it ends.
    PlayAnimation(d2, item, s2->m_rcPos.left, s2->m_rcPos.top, end2->m_rcPos.left, end2->m_rcPos.top,
        [callback](LayoutElement*, int) {
            if (callback)
                callback();
        });
}

void CMahjongView::StartDeclaringPhase()
{
    // The chain runs step 2 one second after this call and step 3 about 1.5 seconds after that.
    After(1000, [this] { DeclaringStep2(); });
}

void CMahjongView::DeclaringStep2()
{
    // Once play has begun (2013 came before the dice chain ended) the clock
    // is the current seat's turn clock: it stays.
    if (State().m_byState == kStateDeclaring)
        m_Clock.Hide(true, true);
    // The tiles are cleared, then each hand and the wall are redrawn before the dice clones are
    // removed.
    ClearSeatTiles(-1, false);
    MahjongTableState& s = State();
    const int mine = MySeat();
    for (int seat = 0; seat < 4; ++seat)
        UpdateSeatHand(seat, false, seat == mine && !IsLooker());
    DrawWall(s.m_Wall, false, true);
    Layout().RemoveElements(QStringLiteral("new_骰子"), false);
    Layout().RedrawRect(ClientRect(), false);
    // Waits one second, then arms the one-shot declare timer that runs step 3 after 500 ms.
    After(1000, [this] { SetTimer(TIMER_DECLARE, 500); });
}

void CMahjongView::DeclaringStep3()
{
    CLayoutController& layout = Layout();
    // Only the plain action clones go; winning clones stay, as with ClearActionMarks without all.
    for (const char* part : { "new_底中牌", "new_底中", "new_底百搭标记" })
        layout.RemoveElements(QString::fromUtf8(part), false);
    layout.ShowElements(QStringLiteral("当前下精文字"), false, false);
    MahjongTableState& s = State();
    const bool declaring = s.m_byState == kStateDeclaring;
    // Discards are cleared only while the table is still declaring.
    if (declaring)
        ClearSeatDiscards(-1, false);
    if (s.m_byDealer < 4)
        ShowDealerMark(PosOf(s.m_byDealer), false);
    ShowTableLabels(false);
    ClearSeatTiles(-1, false);
    const int mine = MySeat();
    for (int seat = 0; seat < 4; ++seat)
        UpdateSeatHand(seat, false, seat == mine && !IsLooker());
    DrawWall(s.m_Wall, false);
    Layout().RemoveElements(QStringLiteral("new_骰子"), false);
    Layout().RedrawRect(ClientRect(), false);
    // Once play has begun, the table is redrawn but no suit choice or suit clock is started.
    if (!declaring)
        return;
    m_pDlg->ShowMissingSuitChoice(true);
    // Lookers without a seat see the choice but get no suit clock.
    if (mine >= 0)
        m_Clock.Start(PosOf(mine), s.m_nSuitSeconds, TIMER_SUIT);
}

// ---- Claim popups --------------------------------------------------------------------

bool CMahjongView::IsChoicePopupOpen() const
{
    // Open means the popup exists, was created and is visible.
    return m_pChoiceDlg && m_pChoiceDlg->IsCreated() && m_pChoiceDlg->isVisible();
}

void CMahjongView::DestroyChoicePopup()
{
    if (m_pChoiceDlg) {
        m_pChoiceDlg.reset();
        update();
    }
}

void CMahjongView::ShowChoicePopup(const std::vector<ChoiceOption>& options)
{
    if (IsLooker())
        return;
    // Only a pending seat at the own position gets a popup; each new popup replaces the previous
    // one, whose unique pointer releases it.
    for (int seat = 0; seat < 4; ++seat) {
        if (m_pDlg->m_bChoicePending[std::size_t(seat)] != 1 || PosOf(seat) != kOwnPos)
            continue;
        m_pChoiceDlg = std::make_unique<CActionChoiceDlg>(this);
        m_pChoiceDlg->SetSeat(seat);
        m_pChoiceDlg->Create();
        m_pChoiceDlg->SetOptions(options);
        m_pChoiceDlg->Place(kOwnPos);
        m_pChoiceDlg->show();
    }
}

void CMahjongView::ShowQuestionPopup()
{
    if (IsLooker())
        return;
    // The question carries only its action, with the tiles and claimed tile zeroed.
    ChoiceOption question;
    question.action = kActQuestion;
    question.tiles.fill(0);
    question.claimedTile = 0;
    for (int seat = 0; seat < 4; ++seat) {
        if (m_pDlg->m_bQuestionPending[std::size_t(seat)] != 1 || PosOf(seat) != kOwnPos)
            continue;
        m_pChoiceDlg = std::make_unique<CActionChoiceDlg>(this);
        m_pChoiceDlg->SetSeat(seat);
        m_pChoiceDlg->Create();
        m_pChoiceDlg->SetOptions({ question });
        m_pChoiceDlg->Place(kOwnPos);
        m_pChoiceDlg->show();
    }
}

void CMahjongView::PlayBackgroundMusic(const QString& path)
{
    // Music plays only with the settings dialog present, background sound on, the dialog in play
    // and a path given; the path is kept in any case so the setting can start it later.
    if (m_pSetDlg && m_pSetDlg->m_bBackSound && m_pDlg->IsPlaying() && !path.isEmpty())
        if (CSoundManager* sound = GetSoundManager())
            sound->PlayFile(path, kMusicVolume, true);
    m_strMusic = path;
}

void CMahjongView::StopBackgroundMusic()
{
    // Frees the sample under the stored path; an empty path does nothing.
    if (!m_strMusic.isEmpty())
        if (CSoundManager* sound = GetSoundManager())
            sound->FreeSample(m_strMusic);
}

void CMahjongView::CloseChoicePopupOf(int seat)
{
    // Only the own position's popup is closed; other seats have none here.
    if (PosOf(seat) == kOwnPos)
        DestroyChoicePopup();
}

// ---- Start and reset -----------------------------------------------------------------

void CMahjongView::OnStart()
{
    // The clock is hidden even for lookers, who then return without sending anything.
    m_Clock.Hide(true, true);
    if (IsLooker())
        return;
    PlaySound(QStringLiteral("Hit.wav"));
    // The start button hides only when the ready message was sent.
    if (m_pDlg->SendReady(nullptr, 0)) {
        if (CSkinButton* start = Button(IDC_START))
            start->hide();
        update();
    }
}

void CMahjongView::ResetTable()
{
    // The base view resets first; the rest waits while the result sheet is shown.
    CGameView::ResetTable();
    // The own user's record changes with the hand's coins while the result
    // sheet is up, and the frame refreshes the table for it: the hands
    // shown face up and the sheet's ready clock stay until the next deal,
    // which clears the table itself.
    if (m_pDlg->ResultDlg() && m_pDlg->ResultDlg()->isVisible())
        return;
    Layout().ShowElements(QStringLiteral("左叫牌人-01"), false, true);
    Layout().ShowElements(QStringLiteral("左叫牌牌-01"), false, true);
    // Auto-play stops before the marks, wall and clock are cleared, and the dialog's hand state
    // resets last.
    StopAllAutoPlay();
    ClearActionMarks(false, true);
    ClearWall(false);
    m_Clock.Hide(false, true);
    m_pDlg->ResetHandState();
    update();
}
