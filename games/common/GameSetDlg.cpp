/*
 * Runs the table settings window and keeps its switches in step with the configuration file and
 * the application's sound flag. The window's controls come from a template in dialog units, which
 * are turned into pixels of the 宋体 dialog font. LoadSettings reads the keys into the members and
 * ticks the boxes. SaveSettings reads the boxes back, writes the keys and emits the two signals.
 * ShowCentered and OK run this cycle: load, then show, then save. Virtual hooks let a game swap
 * the template, the sound switch and the extra keys.
 */
#include "games/common/GameSetDlg.h"

#include "foundation/core/IniFile.h"
#include "foundation/core/Log.h"
#include "foundation/skin/DlgItem.h"
#include "frame/GameApp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QScreen>

// Starts on. Only a dialog with the large switch updates it, on load and on save.
bool g_bLargeTable = true;

namespace {

// Base units of the dialog font: 宋体 at 9 points is 6 pixels wide on
// average and 12 pixels high.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 12;

// Rounds half away from zero. MulDivRound(31, 6, 4) gives 186, plus 2, over 4, which is 47.
// MulDivRound(-5, 6, 4) gives -32 over 4, which is -8.
int MulDivRound(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace

CGameSetDlg::CGameSetDlg(QWidget* parent)
    : CSkinFrameDlg(DlgStyle { true, true, false, false }, parent)
{
    setWindowTitle(QStringLiteral("游戏设置"));
    setModal(false);
}

CGameSetDlg::~CGameSetDlg() = default;

// Horizontal units are quarters of the base width and vertical units are eighths of the base
// height. The 172 x 95 template becomes 258 x 143 pixels, because 95*12/8 = 142.5 rounds up.
QRect CGameSetDlg::DialogUnitsToPixels(int x, int y, int cx, int cy)
{
    return QRect(MulDivRound(x, kBaseUnitX, 4), MulDivRound(y, kBaseUnitY, 8), MulDivRound(cx, kBaseUnitX, 4),
        MulDivRound(cy, kBaseUnitY, 8));
}

QFont CGameSetDlg::DialogFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    return font;
}

void CGameSetDlg::SetTemplateSize(int cx, int cy)
{
    m_templateSize = DialogUnitsToPixels(0, 0, cx, cy).size();
}

QCheckBox* CGameSetDlg::AddCheckBox(int id, const QString& text, int x, int y, int cx, int cy)
{
    auto* box = new QCheckBox(text, this);
    box->setFont(DialogFont());
    box->setGeometry(DialogUnitsToPixels(x, y, cx, cy));
    SetDlgItemId(box, id);
    AddCtlColor(id, theDialogTextColor);
    return box;
}

QRadioButton* CGameSetDlg::AddRadioButton(int id, const QString& text, int x, int y, int cx, int cy)
{
    auto* radio = new QRadioButton(text, this);
    radio->setFont(DialogFont());
    radio->setGeometry(DialogUnitsToPixels(x, y, cx, cy));
    // Each radio button is ticked and cleared by the code, one by one.
    radio->setAutoExclusive(false);
    SetDlgItemId(radio, id);
    AddCtlColor(id, theDialogTextColor);
    return radio;
}

QGroupBox* CGameSetDlg::AddGroupBox(const QString& text, int x, int y, int cx, int cy)
{
    auto* group = new QGroupBox(text, this);
    group->setFont(DialogFont());
    group->setGeometry(DialogUnitsToPixels(x, y, cx, cy));
    // Sends the frame to the bottom of its siblings, so controls created before it are not hidden
    // behind it.
    group->lower();
    return group;
}

CSkinRgnButton* CGameSetDlg::AddButton(
    int id, const QString& text, int x, int y, int cx, int cy, bool isDefault)
{
    auto* button = new CSkinRgnButton(this);
    button->setText(text);
    SetDlgItemId(button, id);
    button->SetBitmapFile(CSkinButton::DefaultStripFile(), false);
    // The strip gives the button its size; it sits in the middle of the
    // template's place.
    const QRect place = DialogUnitsToPixels(x, y, cx, cy);
    button->move(place.left() + (place.width() - button->width()) / 2,
        place.top() + (place.height() - button->height()) / 2);
    button->setDefault(isDefault);
    button->setAutoDefault(isDefault);
    // Only OK and Cancel act here. A button with any other id does nothing.
    connect(button, &QPushButton::clicked, this, [this, id] {
        if (id == IDOK)
            OnOK();
        else if (id == IDCANCEL)
            reject();
    });
    return button;
}

void CGameSetDlg::CreateControls()
{
    SetTemplateSize(172, 95);
    AddCheckBox(IDC_SOUND, QStringLiteral("声音效果"), 31, 22, 48, 10);
    AddCheckBox(IDC_BACKSOUND, QStringLiteral("背景音乐"), 97, 22, 48, 10);
    AddCheckBox(IDC_LARGE, QStringLiteral("自动放大"), 31, 45, 48, 10);
    AddButton(IDOK, QStringLiteral("确 定"), 27, 65, 49, 16, true);
    AddButton(IDCANCEL, QStringLiteral("取 消"), 97, 65, 49, 16, false);
}

bool CGameSetDlg::OnInitDialog()
{
    // The controls must exist before ShowSettingsInBoxes below. SetChecked silently skips an id it
    // cannot find.
    CreateControls();
    CSkinFrameDlg::OnInitDialog();
    // The template gives the client area; the frame's title bar and borders
    // come around it.
    if (m_templateSize.isValid())
        resize(m_templateSize.width() + GetLeftBorderWidth() + GetRightBorderWidth(),
            m_templateSize.height() + GetTopBorderHeight() + GetBottomBorderHeight());
    ShowSettingsInBoxes();
    CentreWindow();
    return true;
}

QAbstractButton* CGameSetDlg::Control(int id) const
{
    return qobject_cast<QAbstractButton*>(FindDlgItem(this, id));
}

bool CGameSetDlg::IsChecked(int id) const
{
    const QAbstractButton* control = Control(id);
    return control && control->isChecked();
}

void CGameSetDlg::SetChecked(int id, bool on)
{
    if (QAbstractButton* control = Control(id))
        control->setChecked(on);
}

bool CGameSetDlg::IsSoundOn() const
{
    const CGameApp* app = CGameApp::Instance();
    // Without an application, sound reads as on, which matches the file's default.
    return app ? app->m_bSoundOn : true;
}

void CGameSetDlg::SetSoundOn(bool on)
{
    if (CGameApp* app = CGameApp::Instance())
        app->m_bSoundOn = on;
}

QString CGameSetDlg::ConfigPath() const
{
    const CGameApp* app = CGameApp::Instance();
    return app ? app->GetConfigIniPath() : QString();
}

int CGameSetDlg::ReadKey(const QString& key, int defaultValue) const
{
    const QString path = ConfigPath();
    // Without a configuration file every key reads as its default.
    if (path.isEmpty())
        return defaultValue;
    return CIniFile(path).GetInt(kSection, key, defaultValue);
}

void CGameSetDlg::WriteKey(const QString& key, int value)
{
    const QString path = ConfigPath();
    if (path.isEmpty()) {
        WriteLog("GameSet: no configuration file for \"%s\"", key.toUtf8().constData());
        return;
    }
    // Stored as a decimal string, which GetInt reads back.
    CIniFile(path).WriteString(kSection, key, QString::asprintf("%d", value));
}

void CGameSetDlg::ShowSettingsInBoxes()
{
    // Before the window exists there are no boxes. LoadSettings still fills the members, and
    // OnInitDialog ticks the boxes later.
    if (!IsCreated())
        return;
    // Both ways: a setting that is off clears its box, so the window never
    // shows (and a later save never writes back) a value the file does not
    // hold.
    SetChecked(IDC_BACKSOUND, m_bBackSound);
    SetChecked(IDC_SOUND, IsSoundOn());
    if (HasLargeSwitch())
        SetChecked(IDC_LARGE, m_bLarge);
}

void CGameSetDlg::LoadSettings()
{
    // A missing key counts as on. Any non-zero value counts as on.
    m_bBackSound = ReadKey(kKeyBackSound, 1) != 0;
    SetSoundOn(ReadKey(kKeySound, 1) != 0);
    if (HasLargeSwitch()) {
        m_bLarge = ReadKey(kKeyLarge, 1) != 0;
        g_bLargeTable = m_bLarge;
    }
    LoadMoreSettings();
    ShowSettingsInBoxes();
}

void CGameSetDlg::SaveSettings()
{
    // The boxes are what is saved: they must exist.
    Create();
    // Kept so the signals can report whether each setting changed.
    const bool backSoundBefore = m_bBackSound;
    const bool largeBefore = m_bLarge;

    // Must run before the "sound" key is written, because that write reads IsSoundOn. A missing
    // box reads as unchecked, so the setting turns off.
    SetSoundOn(IsChecked(IDC_SOUND));
    m_bBackSound = IsChecked(IDC_BACKSOUND);
    if (HasLargeSwitch()) {
        m_bLarge = IsChecked(IDC_LARGE);
        g_bLargeTable = m_bLarge;
    }

    WriteKey(kKeyBackSound, m_bBackSound ? 1 : 0);
    WriteKey(kKeySound, IsSoundOn() ? 1 : 0);
    if (HasLargeSwitch())
        WriteKey(kKeyLarge, m_bLarge ? 1 : 0);
    SaveMoreSettings();

    // Emitted on every save, with changed false when the value stayed the same.
    Q_EMIT backSoundSaved(m_bBackSound, m_bBackSound != backSoundBefore);
    if (HasLargeSwitch())
        Q_EMIT largeSaved(m_bLarge, m_bLarge != largeBefore);
}

void CGameSetDlg::ShowCentered()
{
    // Reloading from the file resets the boxes of an existing window. Box changes left unsaved
    // last time are dropped.
    LoadSettings();
    Create();
    QRect area;
    if (const QWidget* view = parentWidget())
        area = QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    else if (const QScreen* s = screen())
        area = s->availableGeometry();
    else
        area = QRect(0, 0, 1024, 768);
    // A 300 x 200 dialog over an 800 x 600 view at the origin lands at (250, 180). When there is
    // neither a parent nor a screen, a 1024 x 768 area is assumed.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2 - kRaise);
}

void CGameSetDlg::OnOK()
{
    // Calls the base accept directly, so it never loops back through the accept override.
    SaveSettings();
    CSkinFrameDlg::accept();
}

// Routes every accept, such as the default button or Enter, through the save.
void CGameSetDlg::accept()
{
    OnOK();
}
