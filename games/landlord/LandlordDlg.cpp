// The landlord main dialog: construction, start-up, skin, the start button
// offers, the play buttons, the automatic move, the result sheet and the
// background music.
#include "games/landlord/LandlordDlg.h"

#include "foundation/core/Log.h"
#include "foundation/skin/SkinButton.h"
#include "foundation/sound/SoundManager.h"
#include "frame/GameApp.h"
#include "frame/wire/MessageIds.h"
#include "games/common/GameSetDlg.h"
#include "games/landlord/LandlordSummary.h"

#include <QRandomGenerator>

using namespace Landlord;

// What the result sheet needs of the main dialog.
class CLandlordDlg::ResultHost : public ILandlordResultHost {
public:
    // Each question the result sheet asks is passed to the main dialog through a raw pointer. The
    // dialog owns this host through m_pResultHost, and the result sheet keeps a pointer to it, so
    // the host must not outlive the dialog.
    explicit ResultHost(CLandlordDlg* dlg)
        : m_dlg(dlg)
    {
    }
    QString GetUserNameBySeat(std::uint8_t seat) const override { return m_dlg->GetUserNameBySeat(seat); }
    std::uint8_t GetMySeat() const override { return m_dlg->GetMySeat(); }
    bool IsLooker() const override { return m_dlg->IsLooker(); }
    int GameType() const override { return m_dlg->m_nGameType; }
    int LandlordSeat() const override { return m_dlg->State().m_nLandlordSeat; }
    int Multiplier() const override { return m_dlg->State().m_nMultiplier; }
    bool SendReady() override { return m_dlg->SendReady(nullptr, 0); }
    void PostClose() override { m_dlg->PostClose(); }
    // Portraits come straight from the frame's static lookup, not from the dialog instance.
    const CDib* GetPortrait(int slot) const override { return CGameFrameDlg::GetPortrait(slot, 0, false); }
    CTurnClock* TableClock() override { return &m_dlg->m_View.Clock(); }

private:
    CLandlordDlg* m_dlg;
};

// The default view factory builds the plain landlord view. The arena program supplies its own
// factory through the protected constructor.
CLandlordDlg::CLandlordDlg(const Edition& edition)
    : CLandlordDlg(edition, [](CLandlordDlg* dlg) { return std::make_unique<CLandlordView>(dlg); })
{
}

CLandlordDlg::CLandlordDlg(const Edition& edition, const ViewFactory& makeView)
    : CGameFrameDlg(nullptr, edition)
    , m_pView(makeView(this))
    , m_View(*m_pView)
    , m_pResultHost(std::make_unique<ResultHost>(this))
    , m_ResultDlg(std::make_unique<CLandlordResultDlg>(m_pResultHost.get(), &m_View))
{
    // The frame draws on m_pGameView. Pointing it at the landlord view here is why m_pView is
    // declared first and built before everything else.
    m_pGameView = m_pView.get();
    // The window's creation (WM_CREATE) has nothing of its own here: the
    // extended window styles and the frame's option bytes it cleared have
    // no counterpart in this toolkit.
}

CLandlordDlg::~CLandlordDlg()
{
    // The result sheet was given the host and the view. Resetting it in the body makes it go while
    // both still exist, and before the timers are stopped.
    m_ResultDlg.reset();
    // The frame's timers may still name the view: stop them before the
    // view goes.
    m_Timers.KillAll();
}

CLandlordGame& CLandlordDlg::Game()
{
    // The own seat and looker flag can change after seating or a restore. Syncing on every access
    // means the rules library never judges moves for a stale seat.
    SyncViewer();
    return m_Game;
}

void CLandlordDlg::SyncViewer()
{
    // The frame reports 255 for "no seat". The rules library is given -1 instead.
    const std::uint8_t mine = GetMySeat();
    m_Game.SetViewer(mine == 255 ? -1 : mine, IsLooker());
}

bool CLandlordDlg::IsOwnTurn() const
{
    const std::uint8_t mine = GetMySeat();
    // Without a seat (255) it is never the own turn, whatever seat the state names to act.
    return mine != 255 && State().m_nActSeat == mine;
}

int CLandlordDlg::PosOf(int seat) const
{
    CGameApp* app = CGameApp::Instance();
    // A value that is not a seat, or a missing application, yields 255, the same "none" value the
    // frame uses.
    if (!IsSeat(seat) || !app)
        return 255;
    return app->SeatToView(std::uint8_t(seat));
}

// ---- Start-up ----------------------------------------------------------------

bool CLandlordDlg::OnInitDialog()
{
    const bool ok = CGameFrameDlg::OnInitDialog();
    // The bury hint is hidden even when the frame's start-up failed, so it never shows over a
    // half-built table.
    m_View.Layout().ShowElementByName(QStringLiteral("扣底提示-00"), false, false);
    // A view that failed in CreateGameView overrides the frame's success, so start-up reports
    // failure and the program ends.
    if (m_bViewFailed)
        return false;
    return ok;
}

void CLandlordDlg::CreateGameView()
{
    CGameFrameDlg::CreateGameView();
    // OnCreate loads pictures and layout. SetEndReason records why, and PostClose closes the
    // window, which ends the program.
    if (!m_View.OnCreate()) {
        // The view has told the player why; the program ends.
        m_bViewFailed = true;
        SetEndReason(
            QStringLiteral("the start-up failed: the table's pictures or layout files did not load"));
        PostClose();
    }
}

void CLandlordDlg::CalcPanelSizes()
{
    CGameFrameDlg::CalcPanelSizes();
}

void CLandlordDlg::LoadSkinBitmaps(const QString& skinFolder)
{
    // Folders of the lobby skin are ignored completely, so the table keeps its own pictures.
    if (skinFolder.contains(QStringLiteral("LobbyView")))
        return;
    CGameFrameDlg::LoadSkinBitmaps(skinFolder);
    CGameApp* app = CGameApp::Instance();
    if (!app)
        return;
    const QString pic = app->GetPicDir();
    // Region buttons and plain skin buttons take their picture through different calls. A null or
    // other widget is left untouched, because qobject_cast returns null for it.
    auto strip = [](QWidget* w, const QString& path) {
        if (auto* b = qobject_cast<CSkinRgnButton*>(w))
            b->SetBitmapFile(path, false);
        else if (auto* s = qobject_cast<CSkinButton*>(w))
            s->SetBitmapFile(path, false, 0, 0, s->text());
    };
    strip(m_View.Button(CLandlordView::IDC_PLAY), pic + QStringLiteral("出牌.bmp"));
    strip(m_View.Button(CLandlordView::IDC_HINT), pic + QStringLiteral("提示.bmp"));
    strip(m_View.Button(CLandlordView::IDC_PASS), pic + QStringLiteral("不出.bmp"));
    strip(m_View.Button(CLandlordView::IDC_AUTOPLAY), pic + QStringLiteral("smallbutton.bmp"));
    strip(m_View.VoiceButton(), pic + QStringLiteral("smallbutton.bmp"));
    strip(m_View.Button(CLandlordView::IDC_NO_BID), pic + QStringLiteral("不叫.bmp"));
    strip(m_View.Button(CLandlordView::IDC_BID1), pic + QStringLiteral("1分.bmp"));
    strip(m_View.Button(CLandlordView::IDC_BID2), pic + QStringLiteral("2分.bmp"));
    strip(m_View.Button(CLandlordView::IDC_BID3), pic + QStringLiteral("3分.bmp"));
    // Unlike the other buttons, the start button's picture lives in the skin folder, so that path
    // is given a trailing slash first.
    QString skin = app->GetSkinDir();
    if (!skin.endsWith(QLatin1Char('/')))
        skin += QLatin1Char('/');
    strip(m_View.Button(CLandlordView::IDC_START), skin + QStringLiteral("开始.bmp"));
    // Buttons are placed again after every picture change, so the layout uses the new pictures.
    m_View.PlaceButtons();
}

// ---- The start button --------------------------------------------------------

void CLandlordDlg::OnRoomSetup(const RoomSetup& record)
{
    // A match that has not begun yet waits for the player to say ready. A
    // room set-up that comes again in the middle of a hand (after a
    // reconnection) offers nothing: the restore brings the hand back.
    if (record.startTime != 0 || IsPlaying())
        return;
    if (CSkinRgnButton* start = m_View.Button(CLandlordView::IDC_START))
        start->show();
    // Before a match begins, the ready clock runs 99 seconds at the own position. OnUserSeated
    // gives only 30.
    m_View.Clock().Start(CLandlordView::kOwnPos, 99, CLandlordView::TIMER_READY);
}

void CLandlordDlg::OnUserSeated(const UserRecord* seatRecord)
{
    // Only the local user's own record, in the seated state and between hands, offers the start
    // button. Any other seat's record is ignored.
    if (!seatRecord || seatRecord->userId != m_dwUserID || seatRecord->status != UserStatusCode::Seated
        || IsPlaying())
        return;
    if (CSkinRgnButton* start = m_View.Button(CLandlordView::IDC_START))
        start->show();
    m_View.Clock().Start(CLandlordView::kOwnPos, 30, CLandlordView::TIMER_READY);
}

void CLandlordDlg::ShowSettings()
{
    CGameSetDlg* set = m_View.SetDlg();
    if (!set)
        return;
    // The settings window is created on first use, and its saved settings load only then. Later
    // calls just show it again.
    if (!set->IsCreated()) {
        set->Create();
        set->LoadSettings();
    }
    set->ShowCentered();
    set->show();
    set->raise();
}

// ---- Play buttons and the automatic move ---------------------------------------

void CLandlordDlg::RefreshPlayButtons(bool show)
{
    // Lookers never get play buttons.
    if (IsLooker())
        return;
    CSkinRgnButton* play = m_View.Button(CLandlordView::IDC_PLAY);
    CSkinRgnButton* hint = m_View.Button(CLandlordView::IDC_HINT);
    CSkinRgnButton* pass = m_View.Button(CLandlordView::IDC_PASS);
    if (!play || !hint || !pass)
        return;
    auto hideAll = [&] {
        play->hide();
        hint->hide();
        pass->hide();
        m_View.update();
    };
    // A hand that is over hides the buttons even when the caller asks to show them.
    if (!show || m_bHandOver) {
        hideAll();
        return;
    }
    const LandlordState& s = State();
    // Outside the play phase the buttons are left exactly as they are, neither shown nor hidden.
    if (s.m_byPhase != kPhasePlaying)
        return;
    if (!IsOwnTurn()) {
        hideAll();
        return;
    }
    play->show();
    pass->show();
    // Passing is refused on a free lead, since someone must lead.
    pass->setEnabled(s.m_bFreeLead == 0);
    hint->show();

    CardRow raised = EmptyRow();
    m_View.GetRaisedCards(GetMySeat(), raised.data(), kRowSlots);
    // Play is enabled only when raised cards exist and the rules check returns status 0. With
    // nothing raised, the check is skipped.
    if (CountCards(raised) == 0) {
        play->setEnabled(false);
    } else {
        // With no last play (a fresh lead, or a restore that names no last
        // player) the check has nothing to beat.
        play->setEnabled(Game().CheckCandidate(raised).status == 0);
    }
    m_View.update();
}

void CLandlordDlg::AutoPlayMove()
{
    // No move is made without a seat or after the hand has ended.
    const int mine = GetMySeat();
    if (!IsSeat(mine) || m_bHandOver)
        return;
    // On a free lead the next hint is raised and played after a 200 ms pause. If there is no hint,
    // nothing is done.
    if (State().m_bFreeLead) {
        if (m_View.RaiseNextHint(mine)) {
            m_View.Pause(200);
            m_View.OnPlayCards();
        }
        return;
    }
    // Following is tried when the own seat is the landlord, when the last play came from the
    // landlord, or when the last play analyses to at least one pattern. Otherwise the seat passes.
    // For example, a farmer facing a partner's play that matches no pattern passes.
    bool worthFollowing = mine == State().m_nLandlordSeat;
    if (const CardRow* last = Game().LastPlayRow()) {
        worthFollowing = worthFollowing || State().m_nLastPlayer == State().m_nLandlordSeat;
        if (!worthFollowing) {
            PatternResults kinds;
            Rules().Analyse(last->data(), kRowSlots, kinds);
            worthFollowing = !kinds.empty();
        }
    }
    if (!worthFollowing) {
        m_View.OnPass();
        return;
    }
    // If no hint beats the table, the seat passes after the same 200 ms pause.
    if (m_View.RaiseNextHint(mine)) {
        m_View.Pause(200);
        m_View.OnPlayCards();
    } else {
        m_View.Pause(200);
        m_View.OnPass();
    }
}

void CLandlordDlg::PassBid()
{
    // Passing a bid is the same as pressing the no-bid button.
    m_View.OnBid(CLandlordView::IDC_NO_BID);
}

// ---- Result and music ------------------------------------------------------------

void CLandlordDlg::ShowResultDialog(const QByteArray& record)
{
    // The sheet is given the raw record bytes, and it decodes them itself.
    m_ResultDlg->Open(record.constData(), record.size());
}

void CLandlordDlg::PlayBackgroundMusic(const QString& file)
{
    const CGameSetDlg* set = m_View.SetDlg();
    // Music starts only when the view exists, background sound is on and a hand is in play. The
    // view always remembers the file, whether or not it starts.
    if (m_View.IsCreatedView() && set && set->m_bBackSound && IsPlaying())
        GetSoundManager()->PlayFile(file, -1, true);
    m_View.SetMusicFile(file);
}

void CLandlordDlg::WriteResultSummary(const GameOverBody& b)
{
    m_ChatOut.AddText(QStringLiteral("本局游戏结果："), true);
    CGameApp* app = CGameApp::Instance();
    const std::uint8_t mine = GetMySeat();
    if (!app || !IsSeat(mine))
        return;
    // Lines are written for the two seats before the own one, each taken by PrevSeat, and then for
    // the own seat, so the player's own line comes last.
    const int first = app->PrevSeat(mine);
    const int second = app->PrevSeat(std::uint8_t(first));
    for (int seat : { first, second, int(mine) }) {
        const auto value = LandlordSummary::ValueOf(b, m_nGameType, seat);
        // A seat with no value for this game type gets no line.
        if (!value)
            continue;
        m_ChatOut.AddText(
            LandlordSummary::Line(GetUserNameBySeat(std::uint8_t(seat)), *value, m_nPanelWidth), true);
    }
}

void CLandlordDlg::ShowBidButtons(bool show)
{
    // The loop relies on the ids from IDC_NO_BID to IDC_BID3 being consecutive. Shown buttons are
    // first enabled, then narrowed by the bid rules below.
    for (int id = CLandlordView::IDC_NO_BID; id <= CLandlordView::IDC_BID3; ++id) {
        CSkinRgnButton* b = m_View.Button(id);
        if (!b)
            continue;
        b->setVisible(show);
        if (show)
            b->setEnabled(true);
    }
    if (!show)
        return;
    // Only a bid above the highest one may be made.
    for (int bid = 1; bid <= 3; ++bid) {
        // IDC_NO_BID + bid is taken to be the button for that many points. For example, after a
        // 2-point bid only the 3-point button stays enabled.
        if (CSkinRgnButton* b = m_View.Button(CLandlordView::IDC_NO_BID + bid))
            b->setEnabled(Game().BidAllowed(bid));
    }
}

void CLandlordDlg::ApplyBidMarks()
{
    const BidBlock& bids = State().m_Bids;
    for (int seat = 0; seat < kSeats; ++seat) {
        // Every seat that has declined to bid gets its no-bid mark.
        if (bids.flags[std::size_t(seat)] == kNoBid)
            m_View.ShowNoBidMark(PosOf(seat), false);
    }
    // A highest bid that changed since the previous state belongs to the last bidder. Its mark
    // replaces any no-bid mark at that position.
    if (bids.highestBid != bids.prevHighestBid && IsSeat(bids.lastBidder)) {
        const int pos = PosOf(bids.lastBidder);
        m_View.HideNoBidMark(pos, false);
        m_View.ShowBidMark(pos, bids.highestBid, false);
    }
}
