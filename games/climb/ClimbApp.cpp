/*
 * The climbing game's application object runs the base game app with four seats and makes the
 * climbing dialog. Each game sound first asks IsSoundOn, which reads the table's settings dialog.
 */
#include "games/climb/ClimbApp.h"

#include "games/climb/ClimbDlg.h"
#include "games/climb/ClimbView.h"
#include "games/common/GameSetDlg.h"

#include <new>

CClimbApp::CClimbApp()
    : CGameApp(kSeats, Edition::Edition2014())
{
}

CClimbApp::~CClimbApp() = default;

bool CClimbApp::InitInstance(const QStringList& arguments)
{
    return CGameApp::InitInstance(arguments);
}

std::unique_ptr<IGameDialog> CClimbApp::CreateGameDlg()
{
    // Uses nothrow new, so a failed allocation yields an empty pointer instead of throwing.
    return std::unique_ptr<IGameDialog>(new (std::nothrow) CClimbDlg());
}

bool CClimbApp::IsSoundOn() const
{
    const auto* dlg = dynamic_cast<const CClimbDlg*>(GetGameDlg());
    // With no climbing dialog or no settings dialog, the sound counts as off.
    const CGameSetDlg* set = dlg ? dlg->ViewConst().SetDlg() : nullptr;
    return set && set->IsSoundOn();
}

void CClimbApp::PlayWaveFile(const QString& path, unsigned flags)
{
    if (IsSoundOn())
        CGameApp::PlayWaveFile(path, flags);
}

void CClimbApp::PlaySoundGated(const QString& file)
{
    if (IsSoundOn())
        PlaySoundFile(GetSoundDir() + file, -1, false);
}
