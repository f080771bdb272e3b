/*
 * Runs skinned message boxes on a frame dialog whose request, buttons, countdown and drawing live
 * in a MsgBoxCore member, and the dialog forwards to it. DoModalBox either runs the dialog or,
 * when a test hook is set, creates it and hands it to the hook. In both cases the answer is read
 * from the core's result. SkinMessageBox makes a fresh box on the stack for each call. theMsgBox
 * keeps one modeless box for the whole program, deleted by a post routine when the application
 * object goes.
 */
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/core/SkinPaths.h"
#include "foundation/core/ToolkitEdition.h"
#include "foundation/skin/WidgetHelpers.h"
#include "foundation/sound/WaveSound.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>

namespace {
// A function-local static is built on first use, so SetModalBoxHook works whenever it is called.
ModalBoxHook& Hook()
{
    static ModalBoxHook hook;
    return hook;
}
} // namespace

void SetModalBoxHook(ModalBoxHook hook)
{
    Hook() = std::move(hook);
}

CSkinMsgBoxDlg::CSkinMsgBoxDlg(QWidget* parent)
    : CSkinFrameDlg(DlgStyle { true, true, false, false }, parent)
    , m_box(this, [this] { LayoutButtons(); })
{
    resize(kWidth, kHeight);
    setModal(false);
}

CSkinMsgBoxDlg::~CSkinMsgBoxDlg() = default;

bool CSkinMsgBoxDlg::OnInitDialog()
{
    CSkinFrameDlg::OnInitDialog();
    m_box.InitDialog();
    return true;
}

void CSkinMsgBoxDlg::LayoutButtons()
{
    m_box.LayoutButtons();
    if (CurrentToolkitEdition() == ToolkitEdition::Arena)
        PlayWaveResource(SkinPaths::ProgramModule(), 7u);
}

int CSkinMsgBoxDlg::DoModalBox(const QString& text, const QString& caption, int type, int seconds)
{
    m_box.SetRequest(text, caption, type, seconds);
    // Reset so a box closed without a button (Esc, countdown, close button) reports 0.
    m_box.m_nResult = 0;
    if (Hook()) {
        Create();
        Hook()(*this);
        m_box.m_nModalResult = result();
        return m_box.m_nResult;
    }
    // The constructor made the dialog non-modal; only this path makes it modal before running it.
    setModal(true);
    m_box.m_nModalResult = exec();
    return m_box.m_nResult;
}

int CSkinMsgBoxDlg::ShowModeless(
    const QString& text, const QString& caption, int type, int, int seconds, bool queue, const Rect* place)
{
    return m_box.ShowModeless(text, caption, type, seconds, queue, place);
}

// The countdown is stopped before the dialog closes, and the core's after-close step runs only
// once the base class has finished closing.
void CSkinMsgBoxDlg::done(int result)
{
    m_box.StopCountdown();
    CSkinFrameDlg::done(result);
    m_box.AfterClose();
}

void CSkinMsgBoxDlg::OnDrawContent(QPainter& painter)
{
    m_box.DrawContent(painter, RGB(0, 0, 0), Rect { 60, 50, 255, 110 });
    if (!m_box.m_strCaption.isEmpty()) {
        painter.setPen(ToQColor(m_crTitle));
        // Centres the 10-pixel text band in the top border; e.g. a border 30 high gives top 10, so
        // the title is drawn from y 8, 16 pixels high.
        const int top = (GetTopBorderHeight() - 10) / 2;
        painter.drawText(QRect(30, top - 2, std::max(0, width() - 30), 16),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_box.m_strCaption);
    }
}

int SkinMessageBox(const QString& text, const QString& caption, int type, QWidget* parent, int seconds)
{
    // A box over a window that is gone would stand alone: nothing is shown.
    if (parent && !IsWindowAlive(parent))
        return 0;
    CSkinMsgBoxDlg box(parent);
    return box.DoModalBox(text, caption, type, seconds);
}

CSkinMsgBoxDlg& theMsgBox()
{
    // A QPointer turns null if the box is deleted elsewhere, so the next call makes a new one.
    static QPointer<CSkinMsgBoxDlg> box;
    if (!box) {
        box = new CSkinMsgBoxDlg(nullptr);
        // The shared box must survive being closed so it can be shown again.
        box->setAttribute(Qt::WA_DeleteOnClose, false);
        // Deleting through the QPointer does nothing if the box is already gone.
        qAddPostRoutine([] { delete box.data(); });
    }
    return *box;
}

int ShowMessageBoxModeless(
    const QString& text, const QString& caption, int type, QWidget*, int seconds, bool queue)
{
    // The parent is not used; the shared box has none.
    return theMsgBox().ShowModeless(text, caption, type, 0, seconds, queue, nullptr);
}
