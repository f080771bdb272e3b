// The climbing main dialog: construction, start-up and skin, the own
// player's plays, passes and declarations (applied at once, the server's
// echo finding them done), the clocks, auto-play and the automatic move,
// hint candidates and the play buttons.
#include "games/climb/ClimbDlg.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/skin/SkinButton.h"
#include "frame/ChatMarkup.h"
#include "frame/GameApp.h"
#include "frame/SkinScan.h"
#include "frame/wire/MessageIds.h"
#include "games/climb/ClimbApp.h"
#include "games/climb/ClimbResultDlg.h"
#include "games/common/GameSetDlg.h"

#include <QThread>
#include <algorithm>

using namespace Climb;

CClimbDlg::CClimbDlg()
    : CGameFrameDlg(&m_View, Edition::Edition2014())
    , m_View(this)
{
    // Each dialog starts its table with a freshly reset round.
    m_Table.ResetRound();
}

CClimbDlg::~CClimbDlg() = default;

// Gives the own seat as 0 to 3, or -1 when GetMySeat returns 4 or more.
int CClimbDlg::OwnSeat() const
{
    const std::uint8_t seat = GetMySeat();
    return seat < kSeats ? seat : -1;
}

// Maps a table seat to its screen position through the app. A bad seat, no app or a mapped
// position outside 0 to 3 gives -1.
int CClimbDlg::PosOf(int seat) const
{
    CGameApp* app = CGameApp::Instance();
    if (!IsSeat(seat) || !app)
        return -1;
    const std::uint8_t pos = app->SeatToView(std::uint8_t(seat));
    return pos < kSeats ? pos : -1;
}

// Blocks for ms milliseconds, unless m_fnSleep is set; then that function takes the wait instead.
void CClimbDlg::Sleep(int ms)
{
    if (m_fnSleep)
        m_fnSleep(ms);
    else
        QThread::msleep(unsigned(ms));
}

// ---- Start-up ----------------------------------------------------------------------

bool CClimbDlg::OnInitDialog()
{
    // The base setup runs first. For the width test below, a 100-pixel panel gives (600 - 100) /
    // 52 = 9, under 10, so a screen 600 or fewer pixels high hides the user list.
    const bool ok = CGameFrameDlg::OnInitDialog();
    if (m_bViewFailed)
        return false;
    // A low screen cannot hold the hand and the user list side by side: the
    // list goes, the table takes the width.
    if (ScreenHeight() <= 600 && (600 - m_nPanelWidth) / 52 < 10)
        ToggleUserList();
    // The match panel's buttons wait for a match to show.
    for (int id : { CClimbView::IDC_VIEW_RESULT, CClimbView::IDC_HIDE_RESULT })
        if (CSkinButton* b = m_View.Button(id))
            b->hide();
    if (CGameApp* app = CGameApp::Instance()) {
        // m_bSex equal to 1 picks the man2 voice set and any other value picks women2. The scanned
        // file names fill m_Voices, which SendQuickChat indexes.
        const QString folder = app->GetSoundDir() + QStringLiteral("语音/")
            + (m_bSex == 1 ? QStringLiteral("man2") : QStringLiteral("women2"));
        for (const QString& name : ScanVoiceFiles(folder))
            m_Voices.push_back(name);
    }
    return ok;
}

void CClimbDlg::CreateGameView()
{
    CGameFrameDlg::CreateGameView();
    // A failed view sets m_bViewFailed, which makes OnInitDialog return false, and asks the dialog
    // to close.
    if (!m_View.OnCreate()) {
        m_bViewFailed = true;
        PostClose();
    }
}

void CClimbDlg::LoadSkinBitmaps(const QString& skinFolder)
{
    // Any folder path containing LobbyView is skipped entirely, the base bitmaps included.
    if (skinFolder.contains(QStringLiteral("LobbyView")))
        return;
    CGameFrameDlg::LoadSkinBitmaps(skinFolder);
    CGameApp* app = CGameApp::Instance();
    if (!app)
        return;
    const QString pic = app->GetPicDir();
    const QString common = app->GetCommonImageDir();
    const QString skin = app->GetSkinDir();
    // The faces of the move buttons carry their words; the small strips
    // take the captions the buttons were made with.
    const std::pair<int, QString> faces[] = { { CClimbView::IDC_START, pic + QStringLiteral("开始.bmp") },
        { CClimbView::IDC_PLAY, pic + QStringLiteral("出牌.bmp") },
        { CClimbView::IDC_DECLARE, pic + QStringLiteral("亮喜.bmp") },
        { CClimbView::IDC_REFUSE, pic + QStringLiteral("不亮.bmp") },
        { CClimbView::IDC_PASS, pic + QStringLiteral("不出.bmp") },
        { CClimbView::IDC_VOICE, common + QStringLiteral("smallbutton.bmp") },
        { CClimbView::IDC_AUTOPLAY, common + QStringLiteral("smallbutton.bmp") },
        { CClimbView::IDC_SORT, common + QStringLiteral("smallbutton.bmp") },
        { CClimbView::IDC_BOMBS, common + QStringLiteral("smallbutton1.bmp") },
        { CClimbView::IDC_SINGLES, common + QStringLiteral("smallbutton1.bmp") },
        { CClimbView::IDC_PAIRS, common + QStringLiteral("smallbutton1.bmp") },
        { CClimbView::IDC_RUNS, common + QStringLiteral("smallbutton1.bmp") },
        { CClimbView::IDC_TRIPLES, common + QStringLiteral("smallbutton1.bmp") },
        { CClimbView::IDC_VIEW_RESULT, skin + QStringLiteral("按钮比赛信息.bmp") },
        { CClimbView::IDC_HIDE_RESULT, skin + QStringLiteral("按钮关闭信息.bmp") } };
    // Only buttons that exist and are CSkinRgnButton take a face. The buttons are placed once
    // every face is set.
    for (const auto& [id, file] : faces)
        if (auto* b = dynamic_cast<CSkinRgnButton*>(m_View.Button(id)))
            b->SetBitmapFile(file, false);
    m_View.PlaceButtons();
}

void CClimbDlg::OnUserSeated(const UserRecord* seatRecord)
{
    // Acts only on the own user's record reaching Seated outside a game. It then shows Start and
    // runs a 30-second ready clock on TIMER_READY.
    if (!seatRecord || seatRecord->userId != m_dwUserID || seatRecord->status != UserStatusCode::Seated
        || IsPlaying())
        return;
    if (CSkinButton* start = m_View.Button(CClimbView::IDC_START))
        start->show();
    m_View.Clock().Start(CClimbView::kOwnPos, 30, TIMER_READY);
}

void CClimbDlg::ShowSettings()
{
    CGameSetDlg* set = m_View.SetDlg();
    if (!set)
        return;
    // The settings dialog is created and loaded once, on first show. Later calls only centre, show
    // and raise it.
    if (!set->IsCreated()) {
        set->Create();
        set->LoadSettings();
    }
    set->ShowCentered();
    set->show();
    set->raise();
}

void CClimbDlg::ResetTable()
{
    CGameFrameDlg::ResetTable();
    // After the base reset, all four seat panels are redrawn.
    for (int s = 0; s < kSeats; ++s)
        m_View.UpdateSeatPanel(std::uint8_t(s));
}

void CClimbDlg::OnStart()
{
    m_View.Clock().Hide(true, true);
    if (IsLooker())
        return;
    // Start hides only when the ready message went out, so after a failed send it stays to be
    // pressed again.
    if (SendReady(nullptr, 0)) {
        if (CSkinButton* start = m_View.Button(CClimbView::IDC_START))
            start->hide();
    }
}

// ---- Own moves -----------------------------------------------------------------------

bool CClimbDlg::SendPlay()
{
    const int mine = OwnSeat();
    // Only the own seat may play: in the playing state, on its turn and not as a looker. With no
    // raised cards, a system line asks for a selection instead.
    if (m_Table.m_Scene.m_byState != kStatePlaying || IsLooker() || mine < 0 || m_Table.ActSeat() != mine)
        return false;
    const ClimbCardRow cards = m_View.RaisedCards(mine);
    if (CountClimbCards(cards) == 0) {
        AddChatLine(QStringLiteral("<c=255>系统消息：请选择你要出的牌！"));
        return false;
    }
    ClimbClientPlayBody body;
    body.cards = cards;
    const QByteArray bytes = body.Encode();
    if (SendGameMessage(CLM_C_PLAY, bytes.constData(), std::uint32_t(bytes.size())) <= 0)
        return false;
    // Once the send succeeds, the move is applied locally at once. The buttons hide, the played
    // cards leave m_RaisedMap, and OnPlay runs with the next seat that still holds cards.
    UpdatePlayButtons(false);
    for (CardId c : cards)
        if (c != -1)
            m_View.m_RaisedMap.erase(c);
    ClimbPlayBody local;
    local.seat = std::int8_t(mine);
    const int next = m_Table.NextSeatWithCards(mine);
    // The own last cards: nobody may be left, then the seat stays own.
    local.nextSeat = std::uint8_t(IsSeat(next) ? next : mine);
    local.cards = cards;
    OnPlay(local);
    return true;
}

bool CClimbDlg::SendPass()
{
    const int mine = OwnSeat();
    if (m_Table.m_Scene.m_byState != kStatePlaying || IsLooker() || mine < 0 || m_Table.ActSeat() != mine)
        return false;
    ClimbClientPassBody body;
    body.seat = std::uint8_t(mine);
    const QByteArray bytes = body.Encode();
    if (SendGameMessage(CLM_C_PASS, bytes.constData(), std::uint32_t(bytes.size())) <= 0)
        return false;
    // The pass is applied locally after sending, and the hand is lowered. MakeLocalPass decides
    // whether the pass closes the trick (OnTrickOver) or passes on (OnPass). Without a local
    // result the sent pass still returns true.
    UpdatePlayButtons(false);
    m_View.SetHandRaised(mine, false, true);
    const auto local = m_Table.MakeLocalPass();
    if (!local)
        return true;
    if (local->trickOver)
        OnTrickOver(local->over);
    else
        OnPass(local->pass);
    return true;
}

bool CClimbDlg::SendDeclare(bool declare)
{
    const int mine = OwnSeat();
    // A declaration goes once per round because m_bDeclareSent blocks a second send. Declaring,
    // unlike refusing, also needs m_bMayDeclare.
    if (m_Table.m_Scene.m_byState != kStateDeclaring || IsLooker() || mine < 0 || m_bDeclareSent)
        return false;
    if (declare && !m_bMayDeclare)
        return false;
    ClimbClientDeclareBody body;
    body.seat = std::uint8_t(mine);
    body.declare = declare ? 1 : 0;
    const QByteArray bytes = body.Encode();
    if (SendGameMessage(CLM_C_DECLARE, bytes.constData(), std::uint32_t(bytes.size())) <= 0)
        return false;
    // The flag is set only after the message went out, so a failed send can be tried again.
    m_bDeclareSent = true;
    m_View.Clock().Hide(true, true);
    ShowDeclareButtons(false);
    return true;
}

bool CClimbDlg::SendQuickChat(int index)
{
    // The index must fall inside m_Voices. The phrase sent is the chosen voice file name, encoded
    // as GBK bytes.
    if (index < 0 || index >= int(m_Voices.size()))
        return false;
    // The speaker is the own seat's user as the table knows it.
    const int mine = OwnSeat();
    ClimbClientQuickChatBody body;
    // With no own seat, the user id is 0 and the nickname empty.
    body.userId = mine >= 0 ? GetUserIdBySeat(std::uint8_t(mine)) : 0;
    body.nickname = mine >= 0 ? GetUserNameBySeat(std::uint8_t(mine)) : QString();
    body.phrase = Gbk::Encode(m_Voices[std::size_t(index)]);
    const QByteArray bytes = body.Encode();
    return SendGameMessage(CLM_C_QUICK_CHAT, bytes.constData(), std::uint32_t(bytes.size())) > 0;
}

// ---- Hints, buttons, auto-play ---------------------------------------------------------

void CClimbDlg::ClearHints()
{
    m_Hints.clear();
    m_nHintIndex = 0;
}

bool CClimbDlg::PickHintCandidate(int seat)
{
    if (!IsSeat(seat))
        return false;
    // Works in two passes. The first steps through the current m_Hints from m_nHintIndex, wrapping
    // to 0, so repeated calls raise successive candidates. If no usable candidate is found, the
    // list is rebuilt from a sorted copy of the hand and the second pass tries again. Entries of
    // kind None are skipped.
    for (int build = 0; build < 2; ++build) {
        for (std::size_t tries = 0; tries < m_Hints.size(); ++tries) {
            if (m_nHintIndex >= int(m_Hints.size()))
                m_nHintIndex = 0;
            const PatternResult& candidate = m_Hints[std::size_t(m_nHintIndex)];
            ++m_nHintIndex;
            if (candidate.kind == PatternKind::None)
                continue;
            // The candidate replaces whatever was raised, the hand is redrawn and the play buttons
            // are checked again.
            m_View.SetHandRaised(seat, false, false);
            m_View.RaiseCards(candidate.cards.data(), int(candidate.cards.size()), true, false);
            m_View.DrawSeatHand(seat, true);
            UpdatePlayButtons(true);
            return true;
        }
        if (build == 1)
            break;
        ClearHints();
        ClimbCardRow hand = m_Table.m_Scene.m_Seats[std::size_t(seat)].m_Hand;
        CClimbCardLogic& rules = m_Table.m_Rules;
        rules.SortCards(hand.data(), kHandPlaces, rules.OwnTable(), 4);
        // On this seat's free lead, the hint is the first group after sorting by size, or else the
        // hand's first card alone. Otherwise FindHint matches the hand against the last player's
        // cards.
        if (m_Table.m_Play.m_bFreeLead && m_Table.ActSeat() == seat) {
            PatternResults groups;
            rules.CollectGroupsBySize(hand.data(), kHandPlaces, groups);
            rules.SortPatternResults(groups, 2);
            if (!groups.empty()) {
                m_Hints.push_back(groups.front());
            } else {
                const auto first = std::find_if(hand.begin(), hand.end(), [](CardId c) { return c != -1; });
                if (first != hand.end()) {
                    PatternResults single;
                    rules.Analyse(&*first, 1, single);
                    if (!single.empty())
                        m_Hints.push_back(single.front());
                }
            }
        } else {
            const int last = m_Table.LastPlayer();
            // While following, no last player means no hint.
            if (last < 0)
                return false;
            const ClimbCardRow& played = m_Table.m_Play.m_Played[std::size_t(last)].cards;
            ClimbCardRow packed = MakeClimbRow(played);
            PatternResults lastKinds;
            rules.Analyse(packed.data(), CountClimbCards(packed), lastKinds);
            if (!lastKinds.empty())
                rules.FindHint(hand.data(), kHandPlaces, lastKinds.front(), m_Hints);
        }
        // An empty rebuild ends the search with false.
        if (m_Hints.empty())
            return false;
    }
    return false;
}

void CClimbDlg::UpdatePlayButtons(bool show)
{
    const int mine = OwnSeat();
    // Both buttons show only on the own turn in play, and never for a looker. Any other case hides
    // them and stops here.
    const bool ownTurn = show && mine >= 0 && !IsLooker() && m_Table.m_Scene.m_byState == kStatePlaying
        && m_Table.ActSeat() == mine;
    CSkinButton* play = m_View.Button(CClimbView::IDC_PLAY);
    CSkinButton* pass = m_View.Button(CClimbView::IDC_PASS);
    for (CSkinButton* b : { play, pass })
        if (b)
            b->setVisible(ownTurn);
    if (!ownTurn)
        return;
    const ClimbCardRow raised = m_View.RaisedCards(mine);
    const int n = CountClimbCards(raised);
    bool playable = false;
    if (n > 0) {
        const int last = m_Table.LastPlayer();
        const bool free = m_Table.m_Play.m_bFreeLead != 0;
        ClimbCardRow lastCards = EmptyClimbRow();
        if (!free && last >= 0)
            lastCards = MakeClimbRow(m_Table.m_Play.m_Played[std::size_t(last)].cards);
        // Play is enabled when CheckPlay returns status 0 for the raised cards against the last
        // play. On a free lead the compared row stays empty. Pass stays disabled during a free
        // lead.
        const CheckResult check = m_Table.m_Rules.CheckPlay(lastCards.data(), CountClimbCards(lastCards),
            raised.data(), n, free, m_Table.CountHandCards(mine));
        playable = check.status == 0;
    }
    if (play)
        play->setEnabled(playable);
    if (pass)
        pass->setEnabled(!m_Table.m_Play.m_bFreeLead);
}

void CClimbDlg::ShowDeclareButtons(bool show)
{
    CLayoutController& layout = m_View.Layout();
    const QString waiting = QStringLiteral("等待亮牌-00");
    // A looker has no buttons: it only waits with everyone.
    if (IsLooker()) {
        layout.ShowElementByName(waiting, true, true);
        return;
    }
    CSkinButton* declare = m_View.Button(CClimbView::IDC_DECLARE);
    CSkinButton* refuse = m_View.Button(CClimbView::IDC_REFUSE);
    // The buttons show only when asked for and still declaring. Declare is greyed unless
    // m_bMayDeclare is set. Hiding them brings up the waiting element.
    const bool on = show && m_Table.m_Scene.m_byState == kStateDeclaring;
    if (declare) {
        declare->setVisible(on);
        declare->setEnabled(m_bMayDeclare != 0);
    }
    if (refuse)
        refuse->setVisible(on);
    if (!show)
        layout.ShowElementByName(waiting, true, false);
    m_View.PaintAll();
}

void CClimbDlg::AutoPlayMove(int seat)
{
    const int mine = OwnSeat();
    // Acts only for the own seat on its turn in the playing state.
    if (seat != mine || mine < 0 || IsLooker() || m_Table.m_Scene.m_byState != kStatePlaying
        || m_Table.ActSeat() != mine)
        return;
    if (m_Table.m_Play.m_bFreeLead) {
        // The lead: the lowest group of the hand; an empty hand sends nothing.
        if (PickHintCandidate(mine)) {
            Sleep(kAutoMovePauseMs);
            SendPlay();
        }
        return;
    }
    // Seats of the same parity count as partners, which pairs 0 with 2 and 1 with 3. With own seat
    // 1 and last player 3, the move is a pass.
    const int last = m_Table.LastPlayer();
    // The partner's play stands: let it stand.
    if (last >= 0 && last % 2 == mine % 2) {
        SendPass();
        return;
    }
    // Otherwise the next hint is raised, then comes the pause. No hint, or a play that SendPlay
    // refuses, falls back to a pass.
    const bool found = PickHintCandidate(mine);
    Sleep(kAutoMovePauseMs);
    if (!found || !SendPlay())
        SendPass();
}

void CClimbDlg::SetAutoPlayOn(int seat, bool redraw)
{
    if (!IsSeat(seat))
        return;
    // The auto-play timer runs only for the own seat and not for a looker. Other seats get only
    // the mark.
    m_AutoPlay[std::size_t(seat)] = 1;
    m_View.ShowAutoPlayMark(seat, true, redraw);
    if (seat == OwnSeat()) {
        if (CSkinButton* b = m_View.Button(CClimbView::IDC_AUTOPLAY))
            b->setText(QStringLiteral("取消托管"));
        if (!IsLooker())
            m_View.SetTimer(TIMER_AUTOPLAY + unsigned(seat), kAutoPlayMs);
    }
}

void CClimbDlg::SetAutoPlayOff(int seat, bool redraw)
{
    if (!IsSeat(seat))
        return;
    // Turning off clears the pending flag and kills both of the seat's timers, so a scheduled move
    // cannot fire afterwards.
    m_AutoPlay[std::size_t(seat)] = 0;
    m_AutoMovePending[std::size_t(seat)] = 0;
    m_View.ShowAutoPlayMark(seat, false, redraw);
    m_View.KillTimer(TIMER_AUTOPLAY + unsigned(seat));
    m_View.KillTimer(TIMER_AUTOMOVE + unsigned(seat));
    if (seat == OwnSeat()) {
        if (CSkinButton* b = m_View.Button(CClimbView::IDC_AUTOPLAY))
            b->setText(QStringLiteral("托 管"));
    }
}

void CClimbDlg::OnAutoPlayCommand()
{
    const int mine = OwnSeat();
    if (mine < 0 || IsLooker())
        return;
    // Toggles auto-play for the own seat and sends the new state to the server.
    if (IsAutoPlay(mine)) {
        SetAutoPlayOff(mine, true);
        SendAutoPlay(0);
    } else {
        SetAutoPlayOn(mine, true);
        SendAutoPlay(1);
    }
}

void CClimbDlg::StartTurnClock()
{
    const int act = m_Table.ActSeat();
    // With no acting seat the clock hides. Otherwise it runs m_nTurnSeconds at the acting seat's
    // screen position.
    if (act < 0) {
        m_View.Clock().Hide(true, true);
        return;
    }
    m_View.Clock().Start(PosOf(act), m_Table.m_Play.m_nTurnSeconds, TIMER_TURN);
}

void CClimbDlg::OnTurnTimeout()
{
    const int mine = OwnSeat();
    // Only the own turn in play is counted; another seat's clock is the
    // server's to answer.
    if (mine < 0 || IsLooker() || m_Table.m_Scene.m_byState != kStatePlaying || m_Table.ActSeat() != mine)
        return;
    // m_nTimeouts counts the own missed turns. The first is answered with a pass, or with an
    // automatic lead on a free lead, and raises the count to 1. The second turns auto-play on and
    // resets the count to 0.
    if (m_nTimeouts == 1) {
        // The second time-out of the hand: auto-play takes over the move.
        AddChatLine(QStringLiteral("<c=255>系统消息：您两次时间到了未出牌，系统将自动为您托管!"));
        m_nTimeouts = 0;
        SetAutoPlayOn(mine, true);
        SendAutoPlay(1);
        return;
    }
    if (m_Table.m_Play.m_bFreeLead)
        AutoPlayMove(mine);
    else
        SendPass();
    ++m_nTimeouts;
}

void CClimbDlg::OnAutoPlayTick(int seat)
{
    const unsigned timer = TIMER_AUTOPLAY + unsigned(seat);
    if (IsLooker() || !IsAutoPlay(seat)) {
        m_View.KillTimer(timer);
        return;
    }
    const std::uint8_t state = m_Table.m_Scene.m_byState;
    const bool acting = m_Table.ActSeat() == seat;
    // The acting seat is due in declaring or playing, and every seat is due while declaring. The
    // pending flag keeps a second move timer from being set before the first fires. m_nAutoTicks
    // counts only ticks on which the seat acts.
    const bool due = acting ? (state == kStateDeclaring || state == kStatePlaying) : state == kStateDeclaring;
    if (due && !m_AutoMovePending[std::size_t(seat)]) {
        m_AutoMovePending[std::size_t(seat)] = 1;
        m_View.SetTimer(TIMER_AUTOMOVE + unsigned(seat), kAutoMoveMs);
    }
    if (acting)
        ++m_nAutoTicks;
}

void CClimbDlg::OnClimbTimer(unsigned id)
{
    if (id == TIMER_TURN) {
        // The turn runs out on the tick that shows 00, not one second later:
        // a 25-second turn gives 25 seconds. The clock then stands below 0,
        // so a late tick does nothing.
        if (m_View.Clock().Tick() != 0)
            return;
        m_View.KillTimer(TIMER_TURN);
        OnTurnTimeout();
        return;
    }
    if (id == TIMER_READY) {
        // The ready clock ends one tick later than the turn clock, on -1, so a 30-second count
        // runs out on the tick after 00. The table is left only if no game has started meanwhile.
        if (m_View.Clock().Tick() != -1)
            return;
        m_View.KillTimer(TIMER_READY);
        if (!IsPlaying()) {
            SetEndReason(
                QStringLiteral("the ready countdown ran out (开始 or 继续 was not pressed in 30 seconds)"));
            LeaveTable();
        }
        return;
    }
    // The auto-play and auto-move timer ids each span four values, and the offset from the base id
    // is the seat.
    if (id >= TIMER_AUTOPLAY && id < TIMER_AUTOPLAY + kSeats) {
        OnAutoPlayTick(int(id - TIMER_AUTOPLAY));
        return;
    }
    if (id >= TIMER_AUTOMOVE && id < TIMER_AUTOMOVE + kSeats) {
        // One shot: the move, then the seat may be asked again.
        const int seat = int(id - TIMER_AUTOMOVE);
        m_View.KillTimer(id);
        if (IsAutoPlay(seat)) {
            // While declaring, only the own seat refuses automatically. While playing,
            // AutoPlayMove itself ignores every other seat.
            if (m_Table.m_Scene.m_byState == kStateDeclaring) {
                if (seat == OwnSeat())
                    SendDeclare(false);
            } else if (m_Table.m_Scene.m_byState == kStatePlaying) {
                AutoPlayMove(seat);
            }
        }
        // The pending flag clears whether or not a move was made, so the next auto-play tick can
        // schedule again.
        m_AutoMovePending[std::size_t(seat)] = 0;
    }
}
