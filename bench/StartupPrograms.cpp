#include "bench/StartupPrograms.h"

#include "games/landlord/LandlordApp.h"
#include "games/landlord/LandlordDlg.h"
#include "games/mahjong/MahjongApp.h"
#include "games/mahjong/MahjongDlg.h"

namespace {

bool LandlordStep(CGameApp& app)
{
    auto* dlg = dynamic_cast<CLandlordDlg*>(app.GetGameDlg());
    if (!dlg)
        return false;
    // No need to wait a second for the login.
    if (dlg->Timers().IsTimerActive(CGameFrameDlg::TIMER_LOGIN))
        dlg->Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
    CLandlordView& view = dlg->View();
    const int mine = dlg->GetMySeat();
    if (mine == 255)
        return false;
    if (dlg->State().m_byPhase != Landlord::kPhaseNone && !view.IsAutoPlay(mine))
        view.SetAutoPlayOn(mine, false);
    if (CSkinRgnButton* start = view.Button(CLandlordView::IDC_START); start && start->isVisible())
        start->click();
    return dlg->ResultDlg() && dlg->ResultDlg()->isVisible();
}

bool MahjongStep(CGameApp& app)
{
    auto* dlg = dynamic_cast<CMahjongDlg*>(app.GetGameDlg());
    if (!dlg || !dlg->IsInitialised())
        return false;
    CMahjongView& view = dlg->View();
    const int mine = dlg->OwnSeat();
    if (mine < 0)
        return false;
    const int state = dlg->State().m_byState;
    if (!view.IsAutoPlay(mine) && state != Mahjong::kStateIdle)
        view.AutoPlayOn(mine, false);
    // The automatic moves go at once instead of after their pauses.
    for (unsigned timer :
        { CMahjongView::TIMER_AUTOPLAY + unsigned(mine), CMahjongView::TIMER_AUTO_ANSWER + unsigned(mine),
            CMahjongView::TIMER_AUTO_DISCARD + unsigned(mine), CMahjongView::TIMER_DRAW,
            CMahjongView::TIMER_DECLARE, CMahjongView::TIMER_LIE, CMahjongView::TIMER_CLICK_DISCARD }) {
        if (view.Timers().IsTimerActive(timer))
            view.Timers().Fire(timer);
    }
    if (state == Mahjong::kStateDeclaring)
        dlg->AutoChooseMissingSuit();
    if (CSkinButton* start = view.Button(CMahjongView::IDC_START); start && start->isVisible())
        start->click();
    return dlg->ResultDlg() && dlg->ResultDlg()->isVisible();
}

} // namespace

const std::vector<StartupProgram>& StartupPrograms()
{
    static const std::vector<StartupProgram> programs {
        { "landlord-client", "landlord", 2, ClientEdition::Main, 7,
            [] { return std::unique_ptr<CGameApp>(std::make_unique<CLandlordApp>()); }, LandlordStep },
        { "mahjong-client", "mahjong", 3, ClientEdition::Edition2014, 1,
            [] { return std::unique_ptr<CGameApp>(std::make_unique<CMahjongApp>()); }, MahjongStep },
    };
    return programs;
}

const StartupProgram* FindStartupProgram(const QString& name)
{
    for (const StartupProgram& p : StartupPrograms()) {
        if (name == QLatin1String(p.name))
            return &p;
    }
    return nullptr;
}
