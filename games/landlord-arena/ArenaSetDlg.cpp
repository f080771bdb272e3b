/*
 * Sets up the arena settings dialog on a 172 by 77 template: two sound check boxes side by side,
 * over 确 定 and 取 消.
 */
#include "games/landlord-arena/ArenaSetDlg.h"

CArenaSetDlg::CArenaSetDlg(QWidget* parent)
    : CGameSetDlg(parent)
{
}

CArenaSetDlg::~CArenaSetDlg() = default;

void CArenaSetDlg::CreateControls()
{
    SetTemplateSize(172, 77);
    AddCheckBox(IDC_SOUND, QStringLiteral("声音效果"), 31, 22, 48, 10);
    AddCheckBox(IDC_BACKSOUND, QStringLiteral("背景音乐"), 97, 22, 48, 10);
    AddButton(IDOK, QStringLiteral("确 定"), 27, 47, 49, 16, true);
    AddButton(IDCANCEL, QStringLiteral("取 消"), 97, 47, 49, 16, false);
}
