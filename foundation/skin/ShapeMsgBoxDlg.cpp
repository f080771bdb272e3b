#include "foundation/skin/ShapeMsgBoxDlg.h"

#include "foundation/skin/SkinMsgBoxDlg.h"

#include <QPainter>

CShapeMsgBoxDlg::CShapeMsgBoxDlg(QWidget* parent)
    : CSkinShapeDlg(parent)
    , m_box(this, [this](unsigned id) { OnTimer(id); })
{
    resize(CSkinMsgBoxDlg::kWidth, CSkinMsgBoxDlg::kHeight);
    m_pSmallClose = new CSkinButton(this);
    m_pSmallClose->hide();
    m_box.AddButton(m_pSmallClose, IDCANCEL);
}

CShapeMsgBoxDlg::~CShapeMsgBoxDlg() = default;

bool CShapeMsgBoxDlg::OnInitDialog()
{
    CSkinShapeDlg::OnInitDialog();
    if (m_box.m_nSeconds != 0)
        m_box.m_timers.SetTimer(MsgBoxCore::kCountdownTimer, 1000);
    LayoutButtons();
    setWindowTitle(m_box.m_strText);
    CentreWindow();
    return true;
}

void CShapeMsgBoxDlg::LayoutButtons()
{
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
    if (queue && m_box.IsBusy()) {
        m_box.Enqueue(text, caption, type, seconds);
        return 1;
    }
    m_box.SetRequest(text, caption, type, seconds);
    m_box.m_nResult = 0;
    if (parent != parentWidget())
        setParent(parent, windowFlags());
    if (!IsCreated()) {
        Create();
    } else {
        LayoutButtons();
        setWindowTitle(text);
    }
    raise();
    if (place)
        setGeometry(place->ToQRect());
    else
        CentreWindow();
    m_box.StartCountdown(seconds);
    show();
    update();
    return m_box.m_nResult;
}

void CShapeMsgBoxDlg::done(int result)
{
    m_box.m_timers.KillTimer(MsgBoxCore::kCountdownTimer);
    CSkinShapeDlg::done(result);
    m_box.AfterClose();
}

void CShapeMsgBoxDlg::OnTimer(unsigned id)
{
    MsgBoxItem item;
    switch (m_box.OnTimer(id, item)) {
    case MsgBoxCore::TimerAction::Close:
        accept();
        break;
    case MsgBoxCore::TimerAction::ShowQueued:
        ShowModeless(item.text, item.caption, item.type, parentWidget(), item.seconds, false, nullptr);
        break;
    case MsgBoxCore::TimerAction::None:
        break;
    }
}

void CShapeMsgBoxDlg::OnDrawContent(QPainter& painter)
{
    m_box.DrawContent(painter, m_crText, m_rcText);
}
