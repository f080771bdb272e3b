/*
 * Shows the shared message-box behaviour of MsgBoxCore on a shaped dialog. The core owns the text,
 * buttons and countdown, and this class forwards initialisation, layout, drawing and closing to
 * it. The class adds a hidden small close button and lets each ShowModeless request move the box
 * to another parent.
 */
#include "foundation/skin/ShapeMsgBoxDlg.h"

#include "foundation/skin/SkinMsgBoxDlg.h"

#include <QPainter>

CShapeMsgBoxDlg::CShapeMsgBoxDlg(QWidget* parent)
    : CSkinShapeDlg(parent)
    , m_box(this, [this] { LayoutButtons(); })
{
    resize(CSkinMsgBoxDlg::kWidth, CSkinMsgBoxDlg::kHeight);
    m_pSmallClose = new CSkinButton(this);
    m_pSmallClose->hide();
    // The small button is registered with the cancel code, so pressing it closes the box the same
    // way cancel does.
    m_box.AddButton(m_pSmallClose, IDCANCEL, MsgBoxCore::SmallCloseControl());
}

CShapeMsgBoxDlg::~CShapeMsgBoxDlg() = default;

bool CShapeMsgBoxDlg::OnInitDialog()
{
    CSkinShapeDlg::OnInitDialog();
    m_box.InitDialog();
    CentreWindow();
    return true;
}

void CShapeMsgBoxDlg::LayoutButtons()
{
    // The small button's visibility is saved before the core lays out the buttons and restored
    // afterwards. Whatever the derived box set therefore survives a relayout.
    const bool smallShown = m_pSmallClose->isVisibleTo(this);
    m_box.LayoutButtons();
    // The small button is the derived box's own; the layout leaves it.
    m_pSmallClose->setVisible(smallShown);
    OnButtonsLaidOut();
}

void CShapeMsgBoxDlg::OnButtonsLaidOut() { }

int CShapeMsgBoxDlg::ShowModeless(const QString& text, const QString& caption, int type, QWidget* parent,
    int seconds, bool queue, const Rect* place)
{
    // Each shown request may bring the box to another parent window.
    return m_box.ShowModeless(text, caption, type, seconds, queue, place, [this, parent] {
        if (parent != parentWidget())
            setParent(parent, windowFlags());
    });
}

void CShapeMsgBoxDlg::done(int result)
{
    // The countdown is stopped before the dialog closes, so it cannot fire during or after done.
    // AfterClose runs only once the base close has finished.
    m_box.StopCountdown();
    CSkinShapeDlg::done(result);
    m_box.AfterClose();
}

void CShapeMsgBoxDlg::OnDrawContent(QPainter& painter)
{
    m_box.DrawContent(painter, m_crText, m_rcText);
}
