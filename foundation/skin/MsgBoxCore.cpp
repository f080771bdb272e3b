/*
 * Runs a skinned message box: seven hidden buttons bound to result codes, a type whose bits choose
 * the shown buttons and the icon, a one-second countdown and a bounded queue of waiting requests.
 * A shown request either reaches the box at once or waits in m_arQueue. After a close, AfterClose
 * arms the queue timer, whose OnTimer pops the next request and shows it. Button presses and the
 * countdown both end a show through the box's accept.
 */
#include "foundation/skin/MsgBoxCore.h"
#include "foundation/core/ToolkitEdition.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/skin/DlgItem.h"
#include "foundation/skin/UiGlobals.h"

#include <QPainter>

// Only the low four bits count, and values without a case (0, 6 to 15) give OK alone. Example:
// MB_YESNOCANCEL | MB_ICONQUESTION = 0x23 → 0x03 → Yes, No, Cancel.
std::vector<int> MsgBoxCore::ButtonsOfType(int type)
{
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        return { IDOK, IDCANCEL };
    case MB_ABORTRETRYIGNORE:
        return { IDABORT, IDRETRY, IDIGNORE };
    case MB_YESNOCANCEL:
        return { IDYES, IDNO, IDCANCEL };
    case MB_YESNO:
        return { IDYES, IDNO };
    case MB_RETRYCANCEL:
        return { IDRETRY, IDCANCEL };
    default:
        return { IDOK };
    }
}

// Only bits 4 to 7 count. 0x50 and 0x60 share one bitmap, and 0x00, 0x40 and any other value take
// the last one. Example: MB_ICONEXCLAMATION 0x30 gives 207 under Arena and 50006 otherwise.
unsigned MsgBoxCore::IconOfType(int type)
{
    if (CurrentToolkitEdition() == ToolkitEdition::Arena) {
        switch (type & 0xF0) {
        case 0x10:
            return 208;
        case 0x20:
            return 209;
        case 0x30:
            return 207;
        case 0x50:
        case 0x60:
            return 210;
        default:
            return 211;
        }
    }
    switch (type & 0xF0) {
    case 0x10:
        return 50007;
    case 0x20:
        return 50008;
    case 0x30:
        return 50006;
    case 0x50:
    case 0x60:
        return 50009;
    default:
        return 50010;
    }
}

int MsgBoxCore::SmallCloseControl()
{
    return CurrentToolkitEdition() == ToolkitEdition::Arena ? 2044 : kSmallCloseControl;
}

// Codes outside the seven give 0, and FindDlgItem never finds id 0.
int MsgBoxCore::ControlOfCode(int code)
{
    // The older toolkit numbers its box buttons from 2037.
    if (CurrentToolkitEdition() == ToolkitEdition::Arena) {
        switch (code) {
        case IDOK:
            return 2042;
        case IDCANCEL:
            return 2043;
        case IDABORT:
            return 2037;
        case IDRETRY:
            return 2038;
        case IDIGNORE:
            return 2041;
        case IDYES:
            return 2039;
        case IDNO:
            return 2040;
        default:
            return 0;
        }
    }
    switch (code) {
    case IDOK:
        return 50034;
    case IDCANCEL:
        return 50035;
    case IDABORT:
        return 50029;
    case IDRETRY:
        return 50030;
    case IDIGNORE:
        return 50033;
    case IDYES:
        return 50031;
    case IDNO:
        return 50032;
    default:
        return 0;
    }
}

// The timer callback captures this, so every timer of m_timers ends in OnTimer of this object. The
// buttons are made in the order Cancel, OK, Yes, No, Retry, Abort, Ignore, and all stay hidden
// until LayoutButtons shows those of the type.
MsgBoxCore::MsgBoxCore(CSkinBaseDlg* box, std::function<void()> layout)
    : m_timers([this](unsigned id) { OnTimer(id); })
    , m_box(box)
    , m_layout(std::move(layout))
{
    struct {
        int code;
        const char* caption;
    } buttons[] = { { IDCANCEL, "取  消" }, { IDOK, "确  定" }, { IDYES, "是" }, { IDNO, "否" },
        { IDRETRY, "RETRY" }, { IDABORT, "ABORT" }, { IDIGNORE, "IGNORE" } };
    for (const auto& b : buttons) {
        auto* button = new CSkinButton(box);
        button->setText(QString::fromUtf8(b.caption));
        button->hide();
        AddButton(button, b.code);
    }
    Button(IDOK)->setDefault(true);
}

// The code is stored before accept, so the owner finds the answer in m_nResult once the box
// closes. Tying the connection to m_box ends it together with the box.
void MsgBoxCore::AddButton(CSkinButton* button, int code, int control)
{
    SetDlgItemId(button, control ? control : ControlOfCode(code));
    m_buttons.emplace_back(button, code);
    QObject::connect(button, &QPushButton::clicked, m_box, [this, code] {
        m_nResult = code;
        m_box->accept();
    });
}

// First match in creation order; nullptr for a code never added. LayoutButtons dereferences the
// result, so it relies on the constructor having added all seven codes.
CSkinButton* MsgBoxCore::Button(int code) const
{
    for (const auto& [button, c] : m_buttons)
        if (c == code)
            return button;
    return nullptr;
}

void MsgBoxCore::SetRequest(const QString& text, const QString& caption, int type, int seconds)
{
    m_strText = text;
    m_strCaption = caption;
    m_nType = type;
    m_nSeconds = seconds;
}

// The countdown starts only for a non-zero seconds count, and the window title is set from the
// request text.
void MsgBoxCore::InitDialog()
{
    if (m_nSeconds != 0)
        m_timers.SetTimer(kCountdownTimer, 1000);
    m_layout();
    m_box->setWindowTitle(m_strText);
}

// The return value is m_nResult right after showing, which was reset to 0 above; the real answer
// arrives later through a button or the countdown. A box that is already created is laid out and
// titled again here.
int MsgBoxCore::ShowModeless(const QString& text, const QString& caption, int type, int seconds, bool queue,
    const Rect* place, const std::function<void()>& beforeShow)
{
    if (queue && IsBusy()) {
        Enqueue(text, caption, type, seconds);
        return 1;
    }
    SetRequest(text, caption, type, seconds);
    m_nResult = 0;
    if (beforeShow)
        beforeShow();
    if (!m_box->IsCreated()) {
        m_box->Create();
    } else {
        m_layout();
        m_box->setWindowTitle(text);
    }
    if (place)
        m_box->setGeometry(place->ToQRect());
    else
        m_box->CentreWindow();
    // A zero count kills the countdown of a previous show, so it cannot close this one.
    StartCountdown(seconds);
    m_box->show();
    m_box->update();
    return m_nResult;
}

// Every button takes OK's size. Example with box width 300 and w 80 (cx 150): one button at x 110,
// two at 60 and 160, three at 20, 110 and 200. The row's top is 15 pixels above the box's bottom
// edge.
void MsgBoxCore::LayoutButtons()
{
    CSkinButton* ok = Button(IDOK);
    const int w = ok->GetStateWidth();
    const int h = ok->GetButtonHeight();
    ok->resize(w, h);
    for (const auto& [button, code] : m_buttons)
        button->hide();
    const std::vector<int> codes = ButtonsOfType(m_nType);
    const int cx = m_box->width() / 2;
    const int y = m_box->height() - h - 15;
    std::vector<int> xs;
    if (codes.size() == 1)
        xs = { cx - w / 2 };
    else if (codes.size() == 2)
        xs = { cx - w - 10, cx + 10 };
    else
        xs = { cx - w / 2 - w - 10, cx - w / 2, cx + w / 2 + 10 };
    for (size_t i = 0; i < codes.size(); ++i) {
        CSkinButton* button = Button(codes[i]);
        button->setGeometry(xs[i], y, w, h);
        button->show();
    }
    m_box->raise();
    m_box->activateWindow();
    m_box->setFocus();
    // The icon follows the type and is reloaded from the program module on every layout.
    m_imgIcon.SetResource(SkinPaths::ProgramModule(), IconOfType(m_nType), true);
}

// The icon is centred on (36, 66), keyed on its top-left pixel. Text longer than 46 GBK bytes
// starts 5 pixels higher, and the remaining seconds are drawn at the countdown rectangle's corner.
void MsgBoxCore::DrawContent(QPainter& painter, COLORREF textColour, const Rect& textRect) const
{
    if (m_imgIcon.HasSource())
        m_imgIcon.DrawTransparent(
            &painter, 36 - m_imgIcon.Width() / 2, 66 - m_imgIcon.Height() / 2, COLORREF(-1));
    painter.setFont(theNormalFont());
    painter.setPen(ToQColor(textColour));
    Rect rect = textRect;
    if (Gbk::Encode(m_strText).size() > 46)
        rect.top -= 5;
    // Box texts may come from a server or a peer: drawn as plain text.
    painter.drawText(
        rect.ToQRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, m_strText);
    if (m_nSeconds != 0) {
        painter.setPen(Qt::black);
        painter.drawText(QRect(m_rcCountdown.left, m_rcCountdown.top, 40, 20), Qt::AlignLeft | Qt::AlignTop,
            QString::number(m_nSeconds));
    }
}

// Example from 3: the first tick leaves 2 and redraws, the second leaves 1, and the third reaches
// 0, kills the timer and returns true.
bool MsgBoxCore::Tick()
{
    const bool last = m_nSeconds == 1;
    --m_nSeconds;
    if (last) {
        m_timers.KillTimer(kCountdownTimer);
        return true;
    }
    m_box->update(m_rcCountdown.ToQRect());
    return false;
}

// The text and caption are cut to the byte limits of MsgBoxItem. At 32 waiting requests the oldest
// one is dropped, and m_nDropped counts the drops until TakeQueued reports them.
void MsgBoxCore::Enqueue(const QString& text, const QString& caption, int type, int seconds)
{
    MsgBoxItem item;
    item.text = Gbk::Decode(Gbk::EncodeCut(text, 511));
    item.caption = Gbk::Decode(Gbk::EncodeCut(caption, 127));
    item.type = type;
    item.seconds = seconds;
    item.flag = 1;
    if (m_arQueue.size() >= kMaxQueued) {
        // One line for a run of drops, not one per request of a flood.
        if (m_nDropped++ == 0)
            WriteLog("message box: %lu requests wait, the oldest are dropped",
                static_cast<unsigned long>(kMaxQueued));
        m_arQueue.pop_front();
    }
    m_arQueue.push_back(item);
}

// First in, first out. The dropped count is logged once and reset, so the next flood logs again.
bool MsgBoxCore::TakeQueued(MsgBoxItem& item)
{
    if (m_arQueue.empty())
        return false;
    item = m_arQueue.front();
    m_arQueue.pop_front();
    if (m_nDropped > 0) {
        WriteLog("message box: %d waiting requests were dropped", m_nDropped);
        m_nDropped = 0;
    }
    return true;
}

void MsgBoxCore::StartCountdown(int seconds)
{
    if (seconds != 0)
        m_timers.SetTimer(kCountdownTimer, 1000);
    else
        m_timers.KillTimer(kCountdownTimer);
}

void MsgBoxCore::StopCountdown()
{
    m_timers.KillTimer(kCountdownTimer);
}

// Any other timer id is ignored.
void MsgBoxCore::OnTimer(unsigned id)
{
    if (id == kCountdownTimer) {
        // The countdown closes the box the way OK does, keeping the answer.
        if (Tick())
            m_box->accept();
        return;
    }
    if (id != kQueueTimer)
        return;
    // The queue timer is killed first so that it fires once per close. The popped request is shown
    // with queue off, so it appears even while others still wait.
    m_timers.KillTimer(kQueueTimer);
    MsgBoxItem item;
    if (TakeQueued(item))
        ShowModeless(item.text, item.caption, item.type, item.seconds, false, nullptr);
}

// Waits 300 ms before the next request comes up.
void MsgBoxCore::AfterClose()
{
    if (!m_arQueue.empty())
        m_timers.SetTimer(kQueueTimer, kQueueDelayMs);
}

// Counting the queue timer as busy makes a request that arrives during the pause wait behind the
// ones already queued.
bool MsgBoxCore::IsBusy() const
{
    return m_box->isVisible() || !m_arQueue.empty() || m_timers.IsTimerActive(kQueueTimer);
}
