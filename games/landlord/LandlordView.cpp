// The landlord table view: creation, the buttons and what they do, the
// timers (turn clock, ready countdown, auto-play), the time-out policy, the
// auto-play marks, the table reset and the card scale.
#include "games/landlord/LandlordView.h"

#include "foundation/core/Log.h"
#include "foundation/skin/DlgItem.h"
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/SystemMessageBox.h"
#include "foundation/skin/WidgetHelpers.h"
#include "foundation/sound/SoundManager.h"
#include "frame/GameApp.h"
#include "games/common/GameSetDlg.h"
#include "games/landlord/LandlordDlg.h"
#include "layout/editor/LayoutEditor.h"

#include <algorithm>
#include <variant>

using namespace Landlord;

// Each new view sets this pointer, and a view clears it only while it still points to that view,
// so destroying an older view leaves a newer one in place.
CLandlordView* g_pLandlordView = nullptr;

namespace {

// Pairs a button id with the layout element that the button is centred on.
struct ButtonPlace {
    int id;
    const char* element;
};
// Where each button window stands: centred on its element.
constexpr ButtonPlace kButtonPlaces[] = {
    { CLandlordView::IDC_START, "按钮开始-00" },
    { CLandlordView::IDC_PLAY, "按钮出牌-00" },
    { CLandlordView::IDC_HINT, "按钮提示-00" },
    { CLandlordView::IDC_AUTOPLAY, "按钮托管-00" },
    { CLandlordView::IDC_PASS, "按钮放弃-00" },
    { CLandlordView::IDC_SHOW_CARDS, "按钮看牌-00" },
    { CLandlordView::IDC_NO_BID, "按钮不叫-00" },
    { CLandlordView::IDC_BID1, "按钮1分-00" },
    { CLandlordView::IDC_BID2, "按钮2分-00" },
    { CLandlordView::IDC_BID3, "按钮3分-00" },
};

const QString kAutoPlayCaption = QStringLiteral("托 管");
const QString kAutoPlayOffCaption = QStringLiteral("取消托管");

} // namespace

CLandlordView::CLandlordView(CLandlordDlg* dlg)
    : m_pDlg(dlg)
    , m_Clock(this)
{
    g_pLandlordView = this;
    setMouseTracking(true);
}

CLandlordView::~CLandlordView()
{
    KillTimer(TIMER_CLOCK);
    delete m_pSetDlg;
    m_pSetDlg = nullptr;
    // The layout's card pictures come from the library: they go first.
    Layout().Map().Clear();
    ClearPictures();
    m_CardLibrary.Free();
    if (g_pLandlordView == this)
        g_pLandlordView = nullptr;
}

// ---- Helpers ------------------------------------------------------------------------

LandlordState& CLandlordView::State() const
{
    return m_pDlg->State();
}

int CLandlordView::MySeat() const
{
    const std::uint8_t seat = m_pDlg->GetMySeat();
    // 255 is the frame's no-seat value. Callers here get -1 instead, which IsSeat rejects.
    return seat == 255 ? -1 : seat;
}

bool CLandlordView::IsLooker() const
{
    return m_pDlg->IsLooker();
}

int CLandlordView::PosOf(int seat) const
{
    return m_pDlg->PosOf(seat);
}

int CLandlordView::SeatOfPos(int pos) const
{
    CGameApp* app = CGameApp::Instance();
    // A position outside 0 to kSeats-1, or a seat the app maps off the table, gives -1.
    if (!app || pos < 0 || pos >= kSeats)
        return -1;
    const std::uint8_t seat = app->ViewToSeat(std::int8_t(pos));
    return IsSeat(seat) ? seat : -1;
}

void CLandlordView::PlaySound(const QString& file)
{
    if (CGameApp* app = CGameApp::Instance())
        app->PlaySoundFile(app->GetSoundDir() + file, -1, false);
}

void CLandlordView::PlayWave(const QString& file)
{
    if (CGameApp* app = CGameApp::Instance())
        app->PlayWaveFile(app->GetSoundDir() + file, 0);
}

void CLandlordView::Pause(int ms)
{
    // When a wait hook is set, it replaces the built-in wait.
    if (m_fnWait)
        m_fnWait(ms);
    else
        Wait(ms);
}

CSkinRgnButton* CLandlordView::Button(int id) const
{
    // Buttons are stored by id minus IDC_PLAY. An id outside the array gives null, and so does a
    // slot that was never made, such as the start button when m_bHasStartButton is false.
    const int i = id - IDC_PLAY;
    return i >= 0 && i < int(m_Buttons.size()) ? m_Buttons[std::size_t(i)] : nullptr;
}

// ---- Creation -----------------------------------------------------------------------

CSkinRgnButton* CLandlordView::MakeButton(int id, const QString& caption, bool visible, bool enabled)
{
    auto* b = new CSkinRgnButton(this);
    SetDlgItemId(b, id);
    b->setText(caption);
    b->setFocusPolicy(Qt::NoFocus);
    b->setVisible(visible);
    b->setEnabled(enabled);
    m_Buttons[std::size_t(id - IDC_PLAY)] = b;
    // The lambda captures the id and dispatches on it, so the same handler code serves every
    // button.
    connect(b, &QPushButton::clicked, this, [this, id] {
        switch (id) {
        case IDC_NO_BID:
        case IDC_BID1:
        case IDC_BID2:
        case IDC_BID3:
            OnBid(id);
            break;
        case IDC_PLAY:
            OnPlayCards();
            break;
        case IDC_PASS:
            OnPass();
            break;
        case IDC_AUTOPLAY:
            OnAutoPlayButton();
            break;
        case IDC_HINT:
            OnHint();
            break;
        case IDC_START:
            OnStart();
            break;
        default:
            // 请求看牌 has no handler.
            break;
        }
    });
    return b;
}

bool CLandlordView::OnCreate()
{
    // Once creation has succeeded, later calls do nothing. A failure leaves m_bCreated false, so a
    // later call tries again.
    if (m_bCreated)
        return true;
    // The card library loads first; without it the view refuses to be created and shows an error
    // box.
    if (!m_CardLibrary.Load()) {
        SystemMessageBox(
            nullptr, QStringLiteral("Error: 未找到  CardArt.dll文件,请重新下载大厅"), QString(), MB_OK);
        return false;
    }
    CGameApp* app = CGameApp::Instance();
    const QString programDir = app ? app->GetModuleDir() : QString();
    // A load hook, when set, replaces reading the layout files from the program directory.
    const bool loaded = m_fnLoadLayout
        ? m_fnLoadLayout(Layout())
        : Layout().LoadLayoutFiles(programDir, QString::fromLatin1(kProgramName));
    if (!loaded) {
        SystemMessageBox(nullptr, QStringLiteral("地图初始化失败，请重新安装此游戏"), QString(), MB_OK);
        return false;
    }
    // Every table carries the layout editor, switched off: only the map's
    // editing flag wakes it, and this client never sets it.
    if (!m_pEditor) {
        m_pEditor = CLayoutEditor::Attach(*this);
        // Only the main edition logs the editor's saves and opens.
        m_pEditor->SetLogFileSteps(!IsArenaEdition());
    }

    if (!m_pSetDlg) {
        m_pSetDlg = MakeSetDlg();
        m_pSetDlg->Create();
        m_pSetDlg->LoadSettings();
        // A changed sound setting restarts the music, and a setting switched off stops it. When
        // both hold, the restart runs first and the stop follows.
        connect(m_pSetDlg, &CGameSetDlg::backSoundSaved, this, [this](bool on, bool changed) {
            if (changed)
                m_pDlg->PlayBackgroundMusic(m_strMusic);
            if (!on)
                StopBackgroundMusic();
        });
        // The new scale is applied here only during a game; otherwise it waits for the next
        // ApplyScale.
        connect(m_pSetDlg, &CGameSetDlg::largeSaved, this, [this](bool, bool changed) {
            if (changed && m_pDlg->IsPlaying())
                ApplyScale();
        });
    }

    // Only editions with a start button get one; otherwise Button(IDC_START) stays null.
    if (m_bHasStartButton)
        MakeButton(IDC_START, QString(), false, true);
    MakeButton(IDC_HINT, QString(), false, true);
    MakeButton(IDC_SHOW_CARDS, QStringLiteral("请求看牌"), false, true);
    MakeButton(IDC_PASS, QString(), false, true);
    // The play button starts hidden and disabled.
    MakeButton(IDC_PLAY, QString(), false, false);
    MakeButton(IDC_AUTOPLAY, kAutoPlayCaption, true, true);
    // Makes 不叫 and the three bid buttons. Their ids run consecutively from IDC_NO_BID to IDC_BID3,
    // and OnBid's arithmetic relies on that.
    for (int id = IDC_NO_BID; id <= IDC_BID3; ++id)
        MakeButton(id, QString(), false, true);
    // Until the skin gives them their strips.
    for (CSkinRgnButton* b : m_Buttons) {
        if (b)
            b->SetBitmapFile(CSkinButton::DefaultStripFile(), false);
    }

    CLayoutController& layout = Layout();
    layout.ShowElementByName(QStringLiteral("文字叫分-00"), false, false);
    layout.ShowElementByName(QStringLiteral("文字扣底-00"), false, false);
    layout.ShowElementByName(QStringLiteral("文字庄家-00"), false, false);
    layout.SetElementVisible(layout.FindElement("记分牌-00"), true, false);
    // The flag is set before PlaceButtons, which does nothing while the view is not marked
    // created.
    m_bCreated = true;
    PlaceButtons();
    return true;
}

CGameSetDlg* CLandlordView::MakeSetDlg()
{
    return new CGameSetDlg(this);
}

void CLandlordView::PlaceButtons()
{
    if (!m_bCreated)
        return;
    for (const ButtonPlace& p : kButtonPlaces) {
        // Each existing button is centred on its element; missing buttons are skipped.
        if (CSkinRgnButton* b = Button(p.id))
            Layout().PlaceWindowAtElement(b, QString::fromUtf8(p.element), false);
    }
    if (VoiceButton())
        Layout().PlaceWindowAtElement(VoiceButton(), QStringLiteral("按钮本土话-00"), false);
}

void CLandlordView::resizeEvent(QResizeEvent* event)
{
    CGameView::resizeEvent(event);
    if (!m_bCreated)
        return;
    PlaceButtons();
    // Rescaling redraws every hand, so it runs only while a game is being played.
    if (m_pDlg->IsPlaying())
        ApplyScale();
}

// ---- Actions ------------------------------------------------------------------------

void CLandlordView::OnBid(int id)
{
    // One bid a turn: the buttons (and the auto-play tick) stay until the
    // server's answer, and a second bid would reach it out of turn.
    if (IsLooker() || !m_pDlg->IsOwnTurn() || m_bBidSent || id < IDC_NO_BID || id > IDC_BID3)
        return;
    // The bid counts from 不叫: 不叫 gives 0, 1分 gives 1 and 3分 gives 3. Only a real bid raises the
    // local highest bid before it is sent.
    const int bid = id - IDC_NO_BID;
    if (bid > 0)
        State().m_Bids.highestBid = std::int16_t(bid);
    const QByteArray body = ClientBidBody { std::int16_t(bid) }.Encode();
    m_pDlg->SendGameMessage(LLM_C_BID, body.constData(), std::uint32_t(body.size()));
    // Set after sending; while it is set, further clicks and auto-play ticks return early.
    m_bBidSent = true;
}

void CLandlordView::OnPlayCards()
{
    const int mine = MySeat();
    if (State().m_byPhase != kPhasePlaying || m_pDlg->IsHandOver() || IsLooker() || !m_pDlg->IsOwnTurn())
        return;
    CardRow cards = EmptyRow();
    // Only the own seat's raised cards are collected. When none are raised, a prompt appears and
    // nothing is sent.
    GetRaisedCards(mine, cards.data(), kRowSlots);
    if (CountCards(cards) == 0) {
        m_pDlg->AddChatLine(QStringLiteral("<c=255>系统消息：请选择你要出的牌！"));
        return;
    }
    const QByteArray body = ClientPlayBody { cards }.Encode();
    m_pDlg->SendGameMessage(LLM_C_PLAY, body.constData(), std::uint32_t(body.size()));
    // The play buttons are switched off as soon as the play is sent, before the local copy of the
    // move applies.
    m_pDlg->RefreshPlayButtons(false);

    // The play shows at once, checked as the server's copy of it is (which
    // then finds the cards already gone). With no seat to follow there is
    // nothing to show: the server's answer decides.
    m_pDlg->ApplyOwnMove(LLM_PLAY, m_pDlg->Game().MakePlay(mine, cards).Encode());
}

void CLandlordView::OnPass()
{
    const int mine = MySeat();
    if (State().m_byPhase != kPhasePlaying || m_pDlg->IsHandOver() || IsLooker() || !m_pDlg->IsOwnTurn())
        return;
    const QByteArray body = ClientPassBody { std::uint8_t(mine) }.Encode();
    m_pDlg->SendGameMessage(LLM_C_PASS, body.constData(), std::uint32_t(body.size()));
    m_pDlg->RefreshPlayButtons(false);

    // As with a play, the step applies at once unless no seat follows.
    const auto step = m_pDlg->Game().MakePass(mine);
    // When the pass closes the round, MakePass yields a new-round step. That step applies as such
    // and skips the free-lead handling below.
    if (const auto* round = std::get_if<NewRoundBody>(&step)) {
        m_pDlg->ApplyOwnMove(LLM_NEW_ROUND, round->Encode());
        return;
    }
    // After a pass the next seat follows the last play; it does not lead.
    LandlordState& s = State();
    // The previous free-lead flag is kept so that a refused pass can restore it.
    const std::uint8_t freeLead = s.m_bFreeLead;
    s.m_bFreeLead = 0;
    if (!m_pDlg->ApplyOwnMove(LLM_PASS, std::get<PassBody>(step).Encode()))
        s.m_bFreeLead = freeLead;
}

void CLandlordView::OnHint()
{
    // The finished hand stays as its result left it.
    if (m_pDlg->IsHandOver())
        return;
    // When there is no hint to raise, the hint button passes instead.
    if (!RaiseNextHint(MySeat()))
        OnPass();
}

void CLandlordView::OnAutoPlayButton()
{
    if (IsLooker())
        return;
    const int mine = MySeat();
    // Turning auto-play off takes effect locally at once and is then reported. Turning it on only
    // sends the request after the question is answered yes.
    if (IsAutoPlay(mine)) {
        SetAutoPlayOff(mine, true);
        m_pDlg->SendAutoPlay(0);
        return;
    }
    // A box over a window that is gone would stand alone.
    if (!IsWindowAlive(this))
        return;
    // The question asks about the hand in play: the hand's end closes it
    // (CloseAutoPlayQuestion), so that it never holds the result dialog.
    CSkinMsgBoxDlg question(this);
    // Holds the box's address while it is open, so that CloseAutoPlayQuestion can reach it.
    m_pAutoPlayQuestion = &question;
    const int answer = question.DoModalBox(
        QStringLiteral("是否确认托管?"), QStringLiteral("系统信息"), MB_YESNO | MB_ICONINFORMATION, 10);
    // Any answer other than yes sends nothing; this includes a box closed by
    // CloseAutoPlayQuestion, which returns 0.
    if (answer == IDYES)
        m_pDlg->SendAutoPlay(1);
}

void CLandlordView::CloseAutoPlayQuestion()
{
    // A modal box takes every click of the program: left open it would
    // refuse the result dialog's buttons (and cover them) until its
    // countdown ran out. Closed this way it counts as unanswered.
    if (m_pAutoPlayQuestion)
        m_pAutoPlayQuestion->done(0);
}

void CLandlordView::OnStart()
{
    // The clock hides even for onlookers, because this comes before the onlooker check.
    m_Clock.Hide(true, true);
    if (IsLooker())
        return;
    PlaySound(QStringLiteral("Hit.wav"));
    // The start button hides only when the ready message went out.
    if (m_pDlg->SendReady(nullptr, 0)) {
        if (CSkinRgnButton* start = Button(IDC_START)) {
            start->hide();
            start->update();
        }
    }
}

bool CLandlordView::RaiseNextHint(int seat)
{
    if (!IsSeat(seat))
        return false;
    // Hints are built on the first press and kept, so that later presses step through them.
    if (m_Hints.empty()) {
        m_pDlg->Game().BuildHints(seat, m_Hints);
        if (m_Hints.empty())
            return false;
    }
    // The loop tries at most size+1 times. The index wraps to 0 when out of range, and None
    // entries are skipped, so a list holding only None entries ends in false. With three hints,
    // for example, index 3 wraps back to the first.
    for (std::size_t tries = 0; tries <= m_Hints.size(); ++tries) {
        if (m_nHintIndex < 0 || std::size_t(m_nHintIndex) >= m_Hints.size())
            m_nHintIndex = 0;
        const PatternResult& candidate = m_Hints[std::size_t(m_nHintIndex)];
        if (candidate.kind == PatternKind::None) {
            ++m_nHintIndex;
            continue;
        }
        // The whole hand is lowered first, so only the candidate's cards stand raised.
        SetHandRaised(seat, false, true, false);
        Rect strip;
        RaiseCards(
            candidate.cards.data(), int(candidate.cards.size()), true, false, GetCardStep(seat, strip));
        RedrawHandArea(seat);
        // Advances the index so the next press shows the next candidate.
        ++m_nHintIndex;
        m_pDlg->RefreshPlayButtons(true);
        return true;
    }
    return false;
}

// ---- Auto-play ----------------------------------------------------------------------

void CLandlordView::SetAutoPlayOn(int seat, bool redraw)
{
    if (!IsSeat(seat))
        return;
    const bool own = seat == MySeat();
    if (own) {
        if (CSkinRgnButton* b = Button(IDC_AUTOPLAY))
            b->setText(kAutoPlayOffCaption);
    }
    m_AutoPlay[std::size_t(seat)] = 1;
    const int pos = PosOf(seat);
    CLayoutController& layout = Layout();
    LayoutElement* anchor = layout.FindElement("位置托管-%02d", pos);
    // The mark is a clone of 机器1-00 named by the seat's view position and moved to that position's
    // anchor when the anchor exists. Position 1, for example, gives new_机器_01 at 位置托管-01.
    if (LayoutElement* mark = layout.CloneElement(layout.FindElement("机器1-00"), "new_机器_%02d", pos)) {
        if (anchor) {
            mark->MoveToElement(anchor);
            layout.UpdateAnchors(mark, anchor);
        }
        layout.SetElementVisible(mark, true, redraw);
    }
    if (own) {
        layout.SetElementVisible(layout.FindElement("托管中-00"), true, redraw);
        // Only the player's own seat runs the auto-play tick; marks for other seats are only
        // shown.
        if (!IsLooker())
            SetTimer(TIMER_AUTOPLAY + unsigned(seat), kAutoPlayTickMs);
    }
}

void CLandlordView::SetAutoPlayOff(int seat, bool redraw)
{
    if (!IsSeat(seat))
        return;
    const bool own = seat == MySeat();
    if (own) {
        if (CSkinRgnButton* b = Button(IDC_AUTOPLAY))
            b->setText(kAutoPlayCaption);
    }
    m_AutoPlay[std::size_t(seat)] = 0;
    // Clearing the pending flag and both of the seat's timers also cancels a move that was already
    // scheduled.
    m_AutoMovePending[std::size_t(seat)] = 0;
    CLayoutController& layout = Layout();
    // The clone is hidden by name, not removed.
    layout.SetElementVisible(layout.FindElement("new_机器_%02d", PosOf(seat)), false, redraw);
    if (own)
        layout.SetElementVisible(layout.FindElement("托管中-00"), false, redraw);
    KillTimer(TIMER_AUTOPLAY + unsigned(seat));
    KillTimer(TIMER_AUTOMOVE + unsigned(seat));
}

// ---- Timers -------------------------------------------------------------------------

void CLandlordView::OnTimer(unsigned id)
{
    if (id == TIMER_CLOCK) {
        OnClockTick();
    } else if (id == TIMER_READY) {
        OnReadyTick();
    } else if (id >= TIMER_AUTOPLAY && id < TIMER_AUTOPLAY + kSeats) {
        OnAutoPlayTick(int(id - TIMER_AUTOPLAY));
    } else if (id >= TIMER_AUTOMOVE && id < TIMER_AUTOMOVE + kSeats) {
        AutoMoveTimerProc(int(id - TIMER_AUTOMOVE));
    }
}

void CLandlordView::OnAutoPlayTick(int seat)
{
    // A tick that finds auto-play off, or the player an onlooker, kills its own timer.
    if (IsLooker() || !m_AutoPlay[std::size_t(seat)]) {
        KillTimer(TIMER_AUTOPLAY + unsigned(seat));
        return;
    }
    // The tick acts only when this seat is the one to act.
    if (State().m_nActSeat != seat)
        return;
    if (State().m_byPhase == kPhasePlaying) {
        // In play, the move waits one more tick period on its own one-shot timer. The pending flag
        // stops later ticks from scheduling another move meanwhile.
        if (!m_AutoMovePending[std::size_t(seat)]) {
            m_AutoMovePending[std::size_t(seat)] = 1;
            SetTimer(TIMER_AUTOMOVE + unsigned(seat), kAutoPlayTickMs);
        }
    } else if (State().m_byPhase == kPhaseBidding) {
        // In bidding, auto-play always chooses 不叫; OnBid drops it when a bid was already sent.
        if (Button(IDC_NO_BID))
            OnBid(IDC_NO_BID);
    }
}

void CLandlordView::AutoMoveTimerProc(int seat)
{
    // The timer is killed first so that it fires only once.
    KillTimer(TIMER_AUTOMOVE + unsigned(seat));
    // Auto-play may have been switched off while the move waited.
    if (m_AutoPlay[std::size_t(seat)])
        m_pDlg->AutoPlayMove();
    m_AutoMovePending[std::size_t(seat)] = 0;
}

void CLandlordView::OnReadyTick()
{
    // A negative count means the countdown ran out without 开始 being pressed, so the reason is
    // recorded before leaving the table.
    if (m_Clock.Tick() >= 0)
        return;
    KillTimer(TIMER_READY);
    m_pDlg->SetEndReason(QStringLiteral("the ready countdown ran out (开始 was not pressed)"));
    m_pDlg->LeaveTable();
}

void CLandlordView::MakeTimeoutMove()
{
    // With a free lead the seat plays an automatic move; when it is following, it passes.
    if (State().m_bFreeLead)
        m_pDlg->AutoPlayMove();
    else
        OnPass();
}

void CLandlordView::OnClockTick()
{
    int& seconds = m_Clock.m_nSeconds;
    // A negative count means the clock already ran out; it keeps falling without drawing or
    // acting.
    if (seconds < 0) {
        --seconds;
        return;
    }
    m_Clock.Draw(m_Clock.m_nViewPos, seconds);
    const int mine = MySeat();
    const bool ownTurn = m_pDlg->IsOwnTurn();
    // The time-low message goes out once: on the own position during the own turn, at the tick
    // showing exactly kTimeLowSeconds, and only when the seat's turn length reaches that value.
    if (m_Clock.m_nViewPos == kOwnPos && ownTurn && IsSeat(mine)
        && State().m_TurnSeconds[std::size_t(mine)] >= kTimeLowSeconds && seconds == kTimeLowSeconds)
        m_pDlg->SendGameMessage(LLM_C_TIME_LOW, nullptr, 0);
    if (seconds > 0) {
        --seconds;
        return;
    }
    // For onlookers the clock stays at 0 with its timer still running, so it redraws 0 on every
    // tick.
    if (IsLooker())
        return;
    // The clock that ran out stops before the move is made: the move starts
    // the next seat's clock, which must keep running.
    KillTimer(TIMER_CLOCK);
    // The count goes from 0 to -1, so any later tick takes the negative branch.
    --m_Clock.m_nSeconds;
    if (!ownTurn)
        return;
    // An m_nTimeouts of 1 means one earlier time-out. This time-out then turns auto-play on
    // locally, tells the server and moves. Any other count moves by phase (passing the bid while
    // bidding) and counts up.
    if (m_nTimeouts == 1) {
        m_pDlg->AddChatLine(QStringLiteral("<c=255>系统消息：您时间到了未出牌，系统将自动为您托管!"));
        SetAutoPlayOn(mine, true);
        m_pDlg->SendAutoPlay(1);
        MakeTimeoutMove();
    } else {
        if (State().m_byPhase == kPhasePlaying)
            MakeTimeoutMove();
        else if (State().m_byPhase == kPhaseBidding)
            m_pDlg->PassBid();
        ++m_nTimeouts;
    }
}

// ---- Table reset, seat panels, scale -------------------------------------------------------

void CLandlordView::ResetTable()
{
    if (!m_bCreated)
        return;
    CLayoutController& layout = Layout();
    m_Clock.Hide(false, true);
    for (int id : { IDC_PLAY, IDC_HINT, IDC_PASS }) {
        if (CSkinRgnButton* b = Button(id))
            b->hide();
    }
    // Every clear passes false for redraw; PaintAll repaints once at the end.
    ClearLandlordMark(false);
    ClearSmallBottomCards(false);
    ClearPlayedCards(-1, false);
    ClearHandCards(-1, false);
    ClearBottomCards(false);
    layout.RemoveElements(QStringLiteral("new_飞刀"), false);
    layout.ShowElementByName(QStringLiteral("文字叫分-00"), false, false);
    layout.ShowElementByName(QStringLiteral("文字庄家-00"), false, false);
    layout.ShowElementByName(QStringLiteral("new_左上角刀-00"), false, false);
    for (int id = IDC_NO_BID; id <= IDC_BID3; ++id) {
        if (CSkinRgnButton* b = Button(id))
            b->hide();
    }
    for (int pos = 0; pos < kSeats; ++pos)
        HideNoBidMark(pos, false);
    ClearBidMarks(false);
    ClearBidChoice(false);
    // Forgets the raised and dragged card states for the next hand.
    m_RaisedMap.clear();
    m_DragMap.clear();
    PaintAll();
}

void CLandlordView::OnSeatPanelCleared(std::uint8_t seat)
{
    if (!Frame())
        return;
    // The count element is found by the seat's view position.
    LayoutElement* count = Layout().FindElement("位置张数-%02d", Frame()->SeatToView(seat));
    if (!count)
        return;
    // The text is reset to zero cards before hiding, so it shows no stale count when it appears
    // again.
    count->SetText(QStringLiteral("（0张）"));
    Layout().SetElementVisible(count, false, true);
}

void CLandlordView::OnSeatPanelUpdated(std::uint8_t seat)
{
    if (seat == 255 || !Frame())
        return;
    LayoutElement* count = Layout().FindElement("位置张数-%02d", Frame()->SeatToView(seat));
    if (!count)
        return;
    // The count is shown only while a user sits in the seat.
    Layout().SetElementVisible(count, Frame()->GetUserBySeat(seat).has_value(), true);
}

void CLandlordView::ApplyScale()
{
    if (!m_bCreated)
        return;
    // The scale stays at 1.0 unless the large-table setting is on.
    m_fScale = g_bLargeTable ? ScaleForSize() : 1.0;
    DrawAllHands(true);
    Rect hand;
    // Without an own hand area, the buttons stay where they are.
    if (!GetHandArea(kOwnPos, hand))
        return;
    for (int id : { IDC_NO_BID, IDC_BID1, IDC_BID2, IDC_BID3, IDC_PLAY, IDC_PASS, IDC_HINT }) {
        if (CSkinRgnButton* b = Button(id))
            b->move(b->x(), hand.top - b->height());
    }
}

double CLandlordView::ScaleForSize() const
{
    const double byWidth = double(width()) / kScaleBaseW;
    const double byHeight = double(height()) / kScaleBaseH;
    // The smaller ratio keeps the table inside both dimensions. The clamp stops it below 1.0 and
    // above kMaxScale: width ratio 1.5 and height ratio 1.2, for example, give 1.2 when kMaxScale
    // is larger.
    return std::clamp(std::min(byWidth, byHeight), 1.0, kMaxScale);
}

void CLandlordView::StopBackgroundMusic()
{
    // There is nothing to free when no music was named.
    if (!m_strMusic.isEmpty())
        GetSoundManager()->FreeSample(m_strMusic);
}
