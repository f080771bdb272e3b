#pragma once
// The mahjong table's settings window: sound effects and the dialect of the
// spoken voices (普通话 or 绵阳话); the background-music switch exists but
// is hidden. On the common settings dialog, with the key "Place" of its
// own; a click on a dialect takes effect at once.
#include "games/common/GameSetDlg.h"

class CMahjongSetDlg : public CGameSetDlg {
    Q_OBJECT
public:
    static constexpr int IDC_MANDARIN = 1034;
    static constexpr int IDC_DIALECT = 1035;
    static inline const QString kKeyPlace = QStringLiteral("Place");

    explicit CMahjongSetDlg(QWidget* parent = nullptr);
    ~CMahjongSetDlg() override;

    bool HasLargeSwitch() const override { return false; }

    // 0 普通话, 1 绵阳话; any other value plays no voice.
    int m_nPlace = 0;

protected:
    void CreateControls() override;
    void LoadMoreSettings() override;
    void SaveMoreSettings() override;
    void ShowSettingsInBoxes() override;
    // The OK command saves, then the dialog's OK saves again and closes.
    void OnOK() override;
};
