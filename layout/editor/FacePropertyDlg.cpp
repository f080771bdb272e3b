/*
 * Builds the property window and moves values between its four pages and the editor's selection.
 * The sheet creates the pages, each given the editor and this dialog, and the constructor fills
 * them from the first selected element. LoadFromSelection writes element fields into page controls
 * by control number. ApplyToSelection reads those controls back into a scratch element, checks the
 * text lengths, and only after that copies into the selection. PreparePreview and StopPreview
 * change the selection's animation fields directly. ApplyToSelection, OnSave and both preview
 * methods return at once when the editor is not editing.
 */
#include "layout/editor/FacePropertyDlg.h"

#include "foundation/core/GbkCodec.h"
#include "layout/GameView.h"
#include "layout/editor/FaceMapPage1.h"
#include "layout/editor/FaceMapPage2.h"
#include "layout/editor/FaceMapPage3.h"
#include "layout/editor/FaceMapPage4.h"
#include "layout/editor/LayoutEditor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Coordinates typed in are held where sums and widths cannot overflow.
constexpr long long kCoordLimit = 1 << 28;

// A typed coordinate or size is clamped to plus or minus 2^28, so x + width is at most 2^29 and
// still fits an int; for example "999999999" becomes 268435456.
int Coord(const QString& text)
{
    return int(std::clamp<long long>(EditorText::ToInt(text), -kCoordLimit, kCoordLimit));
}

QString Number(long long v)
{
    return QString::number(v);
}

} // namespace

// The tabs are added in page order, so tab index 0 is page 1, which the constructor selects after
// loading.
CFacePropertySheet::CFacePropertySheet(CLayoutEditor& editor, CFacePropertyDlg& dialog, QWidget* parent)
    : QTabWidget(parent)
    , m_page1(new CFaceMapPage1(editor, dialog, this))
    , m_page2(new CFaceMapPage2(editor, dialog, this))
    , m_page3(new CFaceMapPage3(editor, dialog, this))
    , m_page4(new CFaceMapPage4(editor, dialog, this))
{
    addTab(m_page1, QStringLiteral("基本"));
    addTab(m_page2, QStringLiteral("动画"));
    addTab(m_page3, QStringLiteral("其它"));
    addTab(m_page4, QStringLiteral("高级"));
}

// Has no parent, so it is a top-level window of its own; the sheet must exist before
// LoadFromSelection, which reaches every page through it.
CFacePropertyDlg::CFacePropertyDlg(CLayoutEditor& editor)
    : QDialog(nullptr)
    , m_editor(editor)
{
    setWindowTitle(QString());
    auto* column = new QVBoxLayout(this);
    m_sheet = new CFacePropertySheet(editor, *this, this);
    column->addWidget(m_sheet);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // With autoDefault off on both buttons, Enter in a text field presses neither save nor cancel.
    auto* save = new QPushButton(QStringLiteral("save"), this);
    save->setObjectName(QStringLiteral("1015"));
    save->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("cancle"), this);
    cancel->setObjectName(QStringLiteral("1016"));
    cancel->setAutoDefault(false);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    // The controls are filled first and page 2's start and end handlers run after that; then the
    // first tab is shown and the window is sized to its contents before it is centred.
    LoadFromSelection();
    Page2()->OnCurrentStart();
    Page2()->OnCurrentEnd();
    m_sheet->setCurrentIndex(0);
    adjustSize();
    // Places the window's centre on the centre of the usable screen area. For example, an area of
    // 1920 x 1040 has centre (960,520); a 400 x 300 window has rect centre (199,149), so it moves
    // to (761,371).
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

CFacePropertyDlg::~CFacePropertyDlg() = default;

CFaceMapPage1* CFacePropertyDlg::Page1() const
{
    return m_sheet->Page1();
}

CFaceMapPage2* CFacePropertyDlg::Page2() const
{
    return m_sheet->Page2();
}

CFaceMapPage3* CFacePropertyDlg::Page3() const
{
    return m_sheet->Page3();
}

CFaceMapPage4* CFacePropertyDlg::Page4() const
{
    return m_sheet->Page4();
}

void CFacePropertyDlg::LoadFromSelection()
{
    const std::vector<LayoutElement*> selection = m_editor.Selection();
    // Only the first selected element is shown; with several selected, the others' values never
    // reach the controls.
    const LayoutElement e = selection.empty() ? ZeroElement() : *selection.front();
    // Painting is held off while dozens of controls change and is done once at the end.
    m_sheet->setUpdatesEnabled(false);

    CFaceMapPage1* p1 = Page1();
    p1->SetNumber(2087, e.m_nId);
    p1->SetNumber(2088, e.m_nOd);
    p1->SetText(1040, Gbk::Decode(e.Dll()));
    p1->SetNumber(1045, e.m_nResId);
    p1->SetNumber(1018, e.m_rcPos.left);
    p1->SetNumber(1019, e.m_rcPos.top);
    // The width is subtracted in long long so that extreme edges, such as right 2147483647 and
    // left -1, cannot overflow an int.
    p1->SetText(1021, Number((long long)e.m_rcPos.right - e.m_rcPos.left));
    p1->SetText(1020, Number((long long)e.m_rcPos.bottom - e.m_rcPos.top));
    p1->SetNumber(1025, e.m_rcPic.left);
    p1->SetNumber(1026, e.m_rcPic.top);
    p1->SetText(1038, Number((long long)e.m_rcPic.right - e.m_rcPic.left));
    p1->SetText(1037, Number((long long)e.m_rcPic.bottom - e.m_rcPic.top));
    p1->SetNumber(1052, e.m_rcPicOrig.left);
    p1->SetNumber(1053, e.m_rcPicOrig.top);
    p1->SetText(1055, Number((long long)e.m_rcPicOrig.right - e.m_rcPicOrig.left));
    p1->SetText(1054, Number((long long)e.m_rcPicOrig.bottom - e.m_rcPicOrig.top));
    p1->SetText(1023, Gbk::Decode(e.Picture()));
    p1->SetChecked(1024, e.m_bBackground);
    p1->SetChecked(1027, e.m_bHidden);
    p1->SetNumber(1022, e.m_nOrder);
    // The key colour is shown as three numbers from 0 to 255, one per channel.
    p1->SetNumber(1028, GetRValue(e.m_crKey));
    p1->SetNumber(1029, GetGValue(e.m_crKey));
    p1->SetNumber(1030, GetBValue(e.m_crKey));
    p1->SetChecked(1039, e.m_bColorKey);
    p1->SetChecked(1031, IsAnchorSet(e.m_fAnchorX));
    p1->SetChecked(1032, IsAnchorSet(e.m_fAnchorY));
    p1->SetChecked(1033, IsAnchorSet(e.m_nBottomOff));
    p1->SetChecked(1034, IsAnchorSet(e.m_nRightOff));
    p1->SetChecked(1035, IsAnchorSet(e.m_nCenterX));
    p1->SetChecked(1036, IsAnchorSet(e.m_nCenterY));
    p1->SetText(1041, Gbk::Decode(e.Text()));
    p1->SetText(1043, Gbk::Decode(e.Font()));
    p1->SetNumber(1044, e.m_nTextAngle);
    // A stored alignment past the combo's last entry selects nothing (-1) and does not pick a
    // wrong entry.
    p1->Combo(2086)->setCurrentIndex(e.m_byTextAlign < p1->Combo(2086)->count() ? e.m_byTextAlign : -1);
    p1->SetChecked(1046, e.m_bStretch);
    p1->SetChecked(1047, e.m_bTile);
    p1->Combo(2089)->setCurrentIndex(e.m_byMirror < p1->Combo(2089)->count() ? e.m_byMirror : -1);

    Page2()->SetChecked(1020, e.m_bAnimating);
    Page3()->SetText(1019, Gbk::Decode(e.Name()));
    CFaceMapPage4* p4 = Page4();
    // Each value goes to the nearest slider position held in range. For example, a zoom of 0 from
    // ZeroElement becomes position 1 of 1..100, which reads back as 0.1.
    p4->SetSliderValue(2062, float(e.m_nRotate));
    p4->SetSliderValue(2059, e.m_fAlpha);
    p4->SetSliderValue(2060, e.m_fContrast);
    p4->SetSliderValue(2061, e.m_fSaturation);
    p4->SetSliderValue(2063, e.m_fZoom);
    p4->SetSliderValue(2075, float(e.m_nHue));

    m_sheet->setUpdatesEnabled(true);
    m_sheet->update();
}

// Every field is read and checked into the scratch element v first, so a refused text leaves the
// selection untouched.
bool CFacePropertyDlg::ApplyToSelection()
{
    // A window left open after editing was switched off changes nothing.
    if (!m_editor.IsEditing())
        return false;
    const std::vector<LayoutElement*> selection = m_editor.Selection();
    m_sheet->setUpdatesEnabled(false);
    const int active = m_sheet->currentIndex();
    // QPointer becomes null if the focused widget is destroyed, so focus is restored only to a
    // widget that still exists.
    QPointer<QWidget> focus = QApplication::focusWidget();
    // Shows the message and turns painting back on before it returns false; the tab and focus are
    // left as they are.
    auto refuse = [&](const char* text) {
        m_editor.ShowMessage(QString::fromUtf8(text));
        m_sheet->setUpdatesEnabled(true);
        return false;
    };

    const CFaceMapPage1* p1 = Page1();
    LayoutElement v = ZeroElement();
    const QByteArray dll = Gbk::Encode(p1->Text(1040));
    // The limits count bytes of the GBK encoding, so a Chinese character counts as two.
    if (dll.size() > 14)
        return refuse("DLL名称太长");
    v.SetDll(dll);
    v.m_nResId = EditorText::ToInt(p1->Text(1045));
    const int x = Coord(p1->Text(1018));
    const int y = Coord(p1->Text(1019));
    v.m_rcPos = { x, y, x + Coord(p1->Text(1021)), y + Coord(p1->Text(1020)) };
    const int px = Coord(p1->Text(1025));
    const int py = Coord(p1->Text(1026));
    v.m_rcPic = { px, py, px + Coord(p1->Text(1038)), py + Coord(p1->Text(1037)) };
    v.m_nOrder = EditorText::ToInt(p1->Text(1022));
    v.SetPicture(Gbk::Encode(p1->Text(1023)));
    // Each channel is cut to its low 8 bits, so a typed 300 becomes 44.
    v.m_crKey = RGB(std::uint8_t(EditorText::ToInt(p1->Text(1028))),
        std::uint8_t(EditorText::ToInt(p1->Text(1029))), std::uint8_t(EditorText::ToInt(p1->Text(1030))));
    // A ticked anchor stores only the marker 1 here; the real value is computed after the copy
    // below.
    v.m_fAnchorX = p1->IsChecked(1031) ? 1.0f : LAYOUT_UNSET_F;
    v.m_fAnchorY = p1->IsChecked(1032) ? 1.0f : LAYOUT_UNSET_F;
    v.m_nBottomOff = std::int16_t(p1->IsChecked(1033) ? 1 : LAYOUT_UNSET);
    v.m_nRightOff = std::int16_t(p1->IsChecked(1034) ? 1 : LAYOUT_UNSET);
    v.m_nCenterX = std::int16_t(p1->IsChecked(1035) ? 1 : LAYOUT_UNSET);
    v.m_nCenterY = std::int16_t(p1->IsChecked(1036) ? 1 : LAYOUT_UNSET);
    v.m_bBackground = p1->IsChecked(1024);
    v.m_bColorKey = p1->IsChecked(1039);
    v.m_bStretch = p1->IsChecked(1046);
    v.m_bTile = p1->IsChecked(1047);
    // An empty combo gives -1, which is stored as 255; LoadFromSelection turns any value past the
    // last entry back into -1.
    v.m_byMirror = std::uint8_t(p1->Combo(2089)->currentIndex());
    const QByteArray text = Gbk::Encode(p1->Text(1041));
    if (text.size() >= 80)
        return refuse("文字不能大于80位");
    v.SetText(text.constData());
    const QByteArray font = Gbk::Encode(p1->Text(1043));
    if (font.size() >= 64)
        return refuse("字体不能大于64位");
    v.SetFont(font);
    v.m_nTextAngle = EditorText::ToInt(p1->Text(1044));
    v.m_byTextAlign = std::uint8_t(p1->Combo(2086)->currentIndex());

    const CFaceMapPage2* p2 = Page2();
    v.m_bAnimating = p2->IsChecked(1020);
    v.m_bHidden = p1->IsChecked(1027);
    v.m_ptAnimFrom = { EditorText::ToInt(p2->Text(2049)), EditorText::ToInt(p2->Text(2050)) };
    v.m_ptAnimTo = { EditorText::ToInt(p2->Text(2051)), EditorText::ToInt(p2->Text(2052)) };
    v.SetName(Gbk::Encode(Page3()->Text(1019)));
    const CFaceMapPage4* p4 = Page4();
    // Rotation and hue are truncated toward zero into int16; their scale is 1, so positions come
    // through whole.
    v.m_nRotate = std::int16_t(p4->GetSliderValue(2062));
    v.m_fAlpha = p4->GetSliderValue(2059);
    v.m_fContrast = p4->GetSliderValue(2060);
    v.m_fSaturation = p4->GetSliderValue(2061);
    v.m_fZoom = p4->GetSliderValue(2063);
    v.m_nHue = std::int16_t(p4->GetSliderValue(2075));

    // Puts back the tab and the focused control that were current before the fields were read.
    m_sheet->setCurrentIndex(active);
    if (focus)
        focus->setFocus();

    // Only a single selected element receives every field; m_rcPicOrig and the order of selection
    // are not written here.
    if (selection.size() == 1) {
        LayoutElement* e = selection.front();
        e->SetDll(v.Dll());
        e->m_nResId = v.m_nResId;
        e->m_rcPos = v.m_rcPos;
        e->m_rcPic = v.m_rcPic;
        e->SetPicture(v.Picture());
        e->m_bBackground = v.m_bBackground;
        e->m_bHidden = v.m_bHidden;
        e->m_nOrder = v.m_nOrder;
        e->m_crKey = v.m_crKey;
        e->m_bColorKey = v.m_bColorKey;
        // CopyAnchors runs before UpdateAnchors below, which turns the copied markers into real
        // offsets.
        e->CopyAnchors(v);
        e->SetText(v.m_szText);
        e->SetFont(v.Font());
        e->m_nTextAngle = v.m_nTextAngle;
        e->m_byTextAlign = v.m_byTextAlign;
        e->m_bStretch = v.m_bStretch;
        e->m_bTile = v.m_bTile;
        e->m_byMirror = v.m_byMirror;
        e->m_bAnimating = v.m_bAnimating;
        e->m_ptAnimFrom = v.m_ptAnimFrom;
        e->m_ptAnimTo = v.m_ptAnimTo;
        e->SetName(v.Name());
        e->m_nRotate = v.m_nRotate;
        e->m_fAlpha = v.m_fAlpha;
        e->m_fContrast = v.m_fContrast;
        e->m_fSaturation = v.m_fSaturation;
        e->m_fZoom = v.m_fZoom;
        e->m_nHue = v.m_nHue;
    } else {
        // Several elements share only their anchoring and library.
        for (LayoutElement* e : selection) {
            e->CopyAnchors(v);
            e->SetDll(v.Dll());
        }
    }
    // An anchor ticked above takes the value that keeps the element where
    // it stands.
    const Rect client = m_editor.View().ClientRect();
    // Each selected element also has its name indexed again in the map, because SetName may have
    // changed it.
    for (LayoutElement* e : selection) {
        m_editor.Map().UpdateAnchors(client, e);
        m_editor.Map().IndexName(e);
    }
    m_sheet->setUpdatesEnabled(true);
    return true;
}

// The map-wide anchor update runs whether or not ApplyToSelection accepted the texts.
void CFacePropertyDlg::OnSave()
{
    if (!m_editor.IsEditing())
        return;
    ApplyToSelection();
    m_editor.Map().UpdateAnchors(m_editor.View().ClientRect(), nullptr);
}

void CFacePropertyDlg::OnCancel()
{
    hide();
}

// Applies only page 2's animation points and flag and page 1's hidden box to every selected
// element, without any length checks or the other fields.
void CFacePropertyDlg::PreparePreview()
{
    if (!m_editor.IsEditing())
        return;
    const CFaceMapPage2* p2 = Page2();
    const Point from { EditorText::ToInt(p2->Text(2049)), EditorText::ToInt(p2->Text(2050)) };
    const Point to { EditorText::ToInt(p2->Text(2051)), EditorText::ToInt(p2->Text(2052)) };
    for (LayoutElement* e : m_editor.Selection()) {
        // The picture rectangle goes back to its original, so each preview starts from the same
        // cut-out.
        e->m_rcPic = e->m_rcPicOrig;
        e->m_bAnimating = p2->IsChecked(1020);
        e->m_bHidden = Page1()->IsChecked(1027);
        e->m_ptAnimFrom = from;
        e->m_ptAnimTo = to;
    }
}

// Stops the animation of every selected element and changes no other field.
void CFacePropertyDlg::StopPreview()
{
    if (!m_editor.IsEditing())
        return;
    for (LayoutElement* e : m_editor.Selection())
        e->m_bAnimating = false;
}
