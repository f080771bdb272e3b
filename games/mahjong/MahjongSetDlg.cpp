/*
 * Builds the mahjong settings dialog on the common settings base. CreateControls lays out the
 * sound box, a hidden music box, and two radio buttons for the voice dialect. The load and save
 * overrides keep the dialect in m_nPlace under its own key. ShowSettingsInBoxes copies m_nPlace
 * back into the radio buttons once the controls exist.
 */
#include "games/mahjong/MahjongSetDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

CMahjongSetDlg::CMahjongSetDlg(QWidget* parent)
    : CGameSetDlg(parent)
{
}

CMahjongSetDlg::~CMahjongSetDlg() = default;

void CMahjongSetDlg::CreateControls()
{
    SetTemplateSize(164, 104);
    AddCheckBox(IDC_SOUND, QStringLiteral("声音效果"), 16, 12, 48, 10);
    AddButton(IDOK, QStringLiteral("确 定"), 58, 77, 49, 16, true);
    AddCheckBox(IDC_BACKSOUND, QStringLiteral("背景音乐"), 7, 0, 48, 10)->hide();
    AddGroupBox(QStringLiteral("声音选择"), 6, 28, 155, 44);
    for (int id : { IDC_MANDARIN, IDC_DIALECT }) {
        QAbstractButton* radio
            = AddRadioButton(id, id == IDC_MANDARIN ? QStringLiteral("普通话") : QStringLiteral("绵阳话"),
                id == IDC_MANDARIN ? 30 : 95, 48, 40, 10);
        // A dialect is one of two: the click clears the other and is saved
        // at once.
        connect(radio, &QAbstractButton::clicked, this, [this, id] {
            SetChecked(id, true);
            SetChecked(id == IDC_MANDARIN ? IDC_DIALECT : IDC_MANDARIN, false);
            SaveSettings();
        });
    }
}

void CMahjongSetDlg::LoadMoreSettings()
{
    m_nPlace = ReadKey(kKeyPlace, 0);
}

void CMahjongSetDlg::SaveMoreSettings()
{
    // If neither button is checked, m_nPlace keeps its loaded value. If both are checked, the
    // dialect wins because it is tested last.
    if (IsChecked(IDC_MANDARIN))
        m_nPlace = 0;
    if (IsChecked(IDC_DIALECT))
        m_nPlace = 1;
    WriteKey(kKeyPlace, m_nPlace);
}

void CMahjongSetDlg::ShowSettingsInBoxes()
{
    CGameSetDlg::ShowSettingsInBoxes();
    // The base part always runs, but the radio buttons exist only after CreateControls, so they
    // are set only then.
    if (!IsCreated())
        return;
    SetChecked(IDC_MANDARIN, m_nPlace == 0);
    SetChecked(IDC_DIALECT, m_nPlace == 1);
}

void CMahjongSetDlg::OnOK()
{
    SaveSettings();
    CGameSetDlg::OnOK();
}
