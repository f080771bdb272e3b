/*
 * Holds the list of client programs the start-up benchmark can run, and the step function the
 * benchmark calls on each running client. Each step casts the app's game dialog to its own type
 * and returns false until that dialog and the player's seat exist. It then fires pending timers so
 * nothing waits on a delay, calls the seat's auto-play switch once a hand is under way, and clicks
 * a visible start button. A step returns true once the hand has ended. StartupPrograms builds the
 * list once, and FindStartupProgram searches it by name.
 */
#include "bench/StartupPrograms.h"

#include "foundation/skin/SkinButton.h"
#include "games/climb/ClimbApp.h"
#include "games/climb/ClimbDlg.h"
#include "games/climb/ClimbResultDlg.h"
#include "games/landlord-arena/ArenaLandlordApp.h"
#include "games/landlord-arena/ArenaLandlordDlg.h"
#include "games/landlord/LandlordApp.h"
#include "games/landlord/LandlordDlg.h"
#include "games/mahjong/MahjongApp.h"
#include "games/mahjong/MahjongDlg.h"

namespace {

bool LandlordStep(CGameApp& app)
{
    // The cast yields null while the app has no dialog or one of another type; the step then
    // reports false and is simply called again.
    auto* dlg = dynamic_cast<CLandlordDlg*>(app.GetGameDlg());
    if (!dlg)
        return false;
    // No need to wait a second for the login.
    if (dlg->Timers().IsTimerActive(CGameFrameDlg::TIMER_LOGIN))
        dlg->Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
    CLandlordView& view = dlg->View();
    const int mine = dlg->GetMySeat();
    // A seat of 255 is treated as not seated yet, so nothing below runs until the dialog has a
    // seat.
    if (mine == 255)
        return false;
    // Auto-play is switched only after the phase has left kPhaseNone and only while it is off, so
    // later steps do not call the switch again.
    if (dlg->State().m_byPhase != Landlord::kPhaseNone && !view.IsAutoPlay(mine))
        view.SetAutoPlayOn(mine, false);
    // The pointer is null-checked before isVisible; the button is clicked on every step that finds
    // it shown.
    if (CSkinRgnButton* start = view.Button(CLandlordView::IDC_START); start && start->isVisible())
        start->click();
    // The hand counts as ended only while the result dialog exists and is visible; a hidden or
    // missing one keeps the step returning false.
    return dlg->ResultDlg() && dlg->ResultDlg()->isVisible();
}

bool MahjongStep(CGameApp& app)
{
    // Unlike the landlord step, this also waits for IsInitialised, and a negative seat means no
    // seat yet.
    auto* dlg = dynamic_cast<CMahjongDlg*>(app.GetGameDlg());
    if (!dlg || !dlg->IsInitialised())
        return false;
    CMahjongView& view = dlg->View();
    const int mine = dlg->OwnSeat();
    if (mine < 0)
        return false;
    // The state is read once, so the auto-play test and the declaring test below both use its
    // value from the start of this step.
    const int state = dlg->State().m_byState;
    if (!view.IsAutoPlay(mine) && state != Mahjong::kStateIdle)
        view.AutoPlayOn(mine, false);
    // The automatic moves go at once instead of after their pauses.
    for (unsigned timer :
        { CMahjongView::TIMER_AUTOPLAY + unsigned(mine), CMahjongView::TIMER_AUTO_ANSWER + unsigned(mine),
            CMahjongView::TIMER_AUTO_DISCARD + unsigned(mine), CMahjongView::TIMER_DRAW,
            CMahjongView::TIMER_DECLARE, CMahjongView::TIMER_LIE, CMahjongView::TIMER_CLICK_DISCARD }) {
        // Only running timers are fired; a per-seat id is its base plus the seat, so seat 2 fires
        // TIMER_AUTOPLAY + 2.
        if (view.Timers().IsTimerActive(timer))
            view.Timers().Fire(timer);
    }
    // While declaring, the step makes the missing-suit choice itself instead of leaving it to the
    // player.
    if (state == Mahjong::kStateDeclaring)
        dlg->AutoChooseMissingSuit();
    if (CSkinButton* start = view.Button(CMahjongView::IDC_START); start && start->isVisible())
        start->click();
    return dlg->ResultDlg() && dlg->ResultDlg()->isVisible();
}

bool ClimbStep(CGameApp& app)
{
    auto* dlg = dynamic_cast<CClimbDlg*>(app.GetGameDlg());
    if (!dlg)
        return false;
    // Same early login firing as the landlord step, done before the seat is read.
    if (dlg->Timers().IsTimerActive(CGameFrameDlg::TIMER_LOGIN))
        dlg->Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
    CClimbView& view = dlg->View();
    const int mine = dlg->OwnSeat();
    if (mine < 0)
        return false;
    // Here playing and auto-play are asked of the dialog, not the view.
    if (dlg->IsPlaying() && !dlg->IsAutoPlay(mine))
        dlg->SetAutoPlayOn(mine, false);
    // One per-seat timer on the view; with seat 1 the id is TIMER_AUTOPLAY + 1.
    const unsigned timer = CClimbDlg::TIMER_AUTOPLAY + unsigned(mine);
    if (view.Timers().IsTimerActive(timer))
        view.Timers().Fire(timer);
    if (CSkinButton* start = view.Button(CClimbView::IDC_START); start && start->isVisible())
        start->click();
    // The result dialog is taken from the view here, not from the dialog.
    return view.ResultDlg() && view.ResultDlg()->isVisible();
}

// The arena table: ready once seated, auto-play during the hand; the hand
// has ended when the frame holds the server's hand result.
std::function<bool(CGameApp&)> ArenaStep()
{
    // The flag lives in a shared_ptr, so every copy of the returned function shares it across
    // calls.
    struct Progress {
        bool ready = false;
    };
    auto progress = std::make_shared<Progress>();
    return [progress](CGameApp& app) {
        auto* dlg = dynamic_cast<CArenaLandlordDlg*>(app.GetGameDlg());
        if (!dlg || !dlg->IsInitialised())
            return false;
        if (dlg->Timers().IsTimerActive(CGameFrameDlg::TIMER_LOGIN))
            dlg->Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
        const int mine = dlg->GetMySeat();
        if (mine == 255)
            return false;
        // A false answer from SendArenaReady is retried on the next step; once it is true, ready
        // stops being sent.
        if (!progress->ready)
            progress->ready = dlg->SendArenaReady();
        CLandlordView& view = dlg->View();
        if (dlg->IsPlaying() && !view.IsAutoPlay(mine))
            view.SetAutoPlayOn(mine, false);
        // No result dialog is checked here; the hand has ended as soon as the frame's hand result
        // block holds any bytes.
        return !dlg->HandResultBlock().isEmpty();
    };
}

} // namespace

const std::vector<StartupProgram>& StartupPrograms()
{
    // A function-local static is built once, on the first call, so pointers into it stay valid for
    // the rest of the run. ArenaStep() is called here only once, so the arena program keeps a
    // single Progress for its whole life.
    static const std::vector<StartupProgram> programs {
        { "landlord-client", "landlord", 2, ClientEdition::Main, 7,
            [] { return std::unique_ptr<CGameApp>(std::make_unique<CLandlordApp>()); }, LandlordStep, {} },
        { "mahjong-client", "mahjong", 3, ClientEdition::Edition2014, 1,
            [] { return std::unique_ptr<CGameApp>(std::make_unique<CMahjongApp>()); }, MahjongStep, {} },
        { "climb-client", "climb", 3, ClientEdition::Edition2014, 1,
            [] { return std::unique_ptr<CGameApp>(std::make_unique<CClimbApp>()); }, ClimbStep, {} },
        // A coin arena, over TCP.
        { "landlord-arena-client", "arena", 2, ClientEdition::Arena, 0,
            [] { return std::unique_ptr<CGameApp>(std::make_unique<CArenaLandlordApp>()); }, ArenaStep(),
            { { QStringLiteral("/RuleParmName:"), QStringLiteral("金币场(参)") },
                { QStringLiteral("/MatchID:"), QStringLiteral("1") },
                { QStringLiteral("/RoomType:"), QStringLiteral("1") } } },
    };
    return programs;
}

// A linear search comparing the Latin-1 name of each entry; an unknown name gives nullptr, and a
// match points into the static list.
const StartupProgram* FindStartupProgram(const QString& name)
{
    for (const StartupProgram& p : StartupPrograms()) {
        if (name == QLatin1String(p.name))
            return &p;
    }
    return nullptr;
}
