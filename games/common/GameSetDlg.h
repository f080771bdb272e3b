#pragma once
// The small skinned settings window of a table: sound effects, background
// music and (at the landlord table) whether the cards grow with the window.
// The values live in section "GameSet" of "ClientConfig.ini" and take effect
// at once. This class is the landlord table's dialog and the base of every
// other game's: a game replaces the control template, says whether it has
// the "large" switch, keeps its sound switch where it wants and adds keys of
// its own through LoadMoreSettings / SaveMoreSettings. The table view reacts
// to a saved music or size setting through the two signals.
#include "foundation/skin/SkinFrameDlg.h"

#include <QString>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QRadioButton;

// The "large" setting as the landlord view's scaling reads it.
extern bool g_bLargeTable;

class CGameSetDlg : public CSkinFrameDlg {
    Q_OBJECT
public:
    static constexpr int IDD = 254;
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDC_SOUND = 1023;
    static constexpr int IDC_BACKSOUND = 1026;
    static constexpr int IDC_LARGE = 1027;
    // The section and keys in the client configuration file.
    static inline const QString kSection = QStringLiteral("GameSet");
    static inline const QString kKeySound = QStringLiteral("sound");
    static inline const QString kKeyBackSound = QStringLiteral("backsound");
    static inline const QString kKeyLarge = QStringLiteral("large");
    // The dialog is centred over the table view this much higher.
    static constexpr int kRaise = 20;

    // parent: the table view the dialog is centred over.
    explicit CGameSetDlg(QWidget* parent = nullptr);
    ~CGameSetDlg() override;

    // Reads the keys (missing ones are on) into the settings and, once the
    // window exists, ticks or clears each box to match.
    virtual void LoadSettings();
    // Takes the boxes' states, writes "backsound", "sound" and, with the
    // large switch, "large" in this order, then the game's own keys, and
    // reports the music and size settings.
    virtual void SaveSettings();
    // Loads the settings, then centres the dialog over the table view,
    // kRaise pixels higher, keeping its size. The caller shows it.
    void ShowCentered();

    // The sound-effects switch: the application's sound flag, which every
    // sound of the framework tests. A game may keep its own.
    virtual bool IsSoundOn() const;
    virtual void SetSoundOn(bool on);
    // Whether this dialog has the "large" switch and key.
    virtual bool HasLargeSwitch() const { return true; }

    // Control access by id (null when the template has no such control).
    QAbstractButton* Control(int id) const;
    bool IsChecked(int id) const;
    void SetChecked(int id, bool on);

    // The configuration file: the application's "ClientConfig.ini".
    virtual QString ConfigPath() const;

    bool m_bBackSound = true;
    bool m_bLarge = true;

Q_SIGNALS:
    // After a save: the music setting as saved, and whether it changed.
    void backSoundSaved(bool on, bool changed);
    // After a save with the large switch: the setting, and whether it changed.
    void largeSaved(bool on, bool changed);

public Q_SLOTS:
    void accept() override;

protected:
    bool OnInitDialog() override;
    // The control template, made once when the window is created; the
    // default is the landlord table's. A game's template sets its own size.
    virtual void CreateControls();
    // Keys a game adds, read after and written after the common ones.
    virtual void LoadMoreSettings() { }
    virtual void SaveMoreSettings() { }
    // Ticks the boxes from the settings (once the window exists).
    virtual void ShowSettingsInBoxes();
    // Saves, then closes as OK does.
    virtual void OnOK();

    // Template helpers; places are in dialog units of the dialog font
    // (宋体 9 points) and measured from the client area's corner.
    void SetTemplateSize(int cx, int cy);
    QCheckBox* AddCheckBox(int id, const QString& text, int x, int y, int cx, int cy);
    QRadioButton* AddRadioButton(int id, const QString& text, int x, int y, int cx, int cy);
    QGroupBox* AddGroupBox(const QString& text, int x, int y, int cx, int cy);
    CSkinRgnButton* AddButton(int id, const QString& text, int x, int y, int cx, int cy, bool isDefault);
    static QRect DialogUnitsToPixels(int x, int y, int cx, int cy);
    static QFont DialogFont();

    int ReadKey(const QString& key, int defaultValue) const;
    void WriteKey(const QString& key, int value);

private:
    QSize m_templateSize;
};
