// Texts the frame shows on the table (the still texts stacked in its middle)
// and the places where the chat input, the speech bubbles and the match news
// plug into the router.
#include "frame/GameFrameDlg.h"

#include "foundation/core/GbkCodec.h"
#include "frame/Screenshot.h"
#include "layout/GameView.h"

namespace {
constexpr int kTopOrder = 100000000;
constexpr int kStillTexts = 10;

// The font text with its colour field (the fifteenth) replaced.
QByteArray WithFontColour(const QByteArray& font, COLORREF colour)
{
    QList<QByteArray> fields = font.split(',');
    if (fields.size() < 15)
        return font;
    fields[14] = QByteArray::number(colour);
    return fields.join(',');
}
} // namespace

void CGameFrameDlg::ShowStaticText(const QString& text)
{
    if (!m_pGameView)
        return;
    CLayoutController& layout = m_pGameView->Layout();
    LayoutElement* templ = layout.FindElementByName(QStringLiteral("静止文字-00"));
    if (!templ)
        return;
    templ->m_nOrder = kTopOrder;
    templ->SetFont(WithFontColour(templ->Font(), RGB(255, 255, 255)));
    const int height = templ->m_rcPos.Height();
    LayoutElement* clones[kStillTexts] = {};
    for (int i = 0; i < kStillTexts; ++i) {
        clones[i] = layout.FindElement("new_静止文字-%02d", i);
        if (clones[i])
            continue;
        clones[i] = layout.CloneElement(templ, "new_静止文字-%02d", i);
        if (!clones[i])
            return;
        const int top = templ->m_rcPos.top + i * height;
        clones[i]->m_rcPos = Rect { templ->m_rcPos.left, top, templ->m_rcPos.right, top + height };
        clones[i]->m_bHidden = true;
        clones[i]->CopyAnchors(*templ);
    }
    LayoutElement* free = nullptr;
    int floor = 0;
    for (LayoutElement* e : clones) {
        if (!e->m_bHidden)
            floor = std::max(floor, e->m_rcPos.bottom);
        else if (!free)
            free = e;
    }
    if (!free)
        return;
    const int top = std::max(free->m_rcPos.top, floor);
    const int width = free->m_rcPos.Width();
    const int left = (m_pGameView->width() - width) / 2;
    free->m_rcPos = Rect { left, top, left + width, top + free->m_rcPos.Height() };
    free->SetText(text);
    free->m_nOrder = kTopOrder;
    layout.ShowElement(free, true, true);
}

void CGameFrameDlg::HideStaticTexts()
{
    if (m_pGameView) {
        CLayoutController& layout = m_pGameView->Layout();
        for (int i = 0; i < kStillTexts; ++i) {
            LayoutElement* e = layout.FindElement("new_静止文字-%02d", i);
            if (e && !e->m_bHidden)
                layout.ShowElement(e, false, true);
        }
    }
}

// The floating texts are not drawn yet; the chat line is written.
void CGameFrameDlg::ShowFloatingNotice(const QString& text, bool alsoToChat)
{
    if (alsoToChat)
        ChatWriteLine(text);
}

void CGameFrameDlg::ShowMatchMessage(const QString&) { }

// Speech, the chat input and the match news: the router hands their
// messages here; their own handling is not part of the frame's core.
void CGameFrameDlg::OnSpeech(const void*, std::uint32_t) { }
void CGameFrameDlg::OnMatchInfo(const void*, std::uint32_t) { }
void CGameFrameDlg::OnMatchFinished(const void*, std::uint32_t) { }
void CGameFrameDlg::OnLeftMatch(const void*, std::uint32_t) { }
void CGameFrameDlg::OnWatchedPlayerLeft(const void*, std::uint32_t) { }
void CGameFrameDlg::OnAward(const void*, std::uint32_t) { }
void CGameFrameDlg::OnAwardCountdown(const void*, std::uint32_t) { }
bool CGameFrameDlg::SendChatText(const QString&)
{
    return false;
}
void CGameFrameDlg::SendChatInput() { }
void CGameFrameDlg::ShowFacePicker() { }
void CGameFrameDlg::OnScreenshotCommand()
{
    TakeScreenshot(this, m_strStationName, m_ChatOut);
}
bool CGameFrameDlg::PlayWaveResource(const QString&)
{
    return false;
}
bool CGameFrameDlg::PlayWaveFile(const QString&)
{
    return false;
}
