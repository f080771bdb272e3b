#include "bench/StartupPrograms.h"

#include "games/landlord/LandlordApp.h"
#include "games/landlord/LandlordDlg.h"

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

} // namespace

const std::vector<StartupProgram>& StartupPrograms()
{
    static const std::vector<StartupProgram> programs {
        { "landlord-client", "landlord", 2, ClientEdition::Main, 7,
            [] { return std::unique_ptr<CGameApp>(std::make_unique<CLandlordApp>()); }, LandlordStep },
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
