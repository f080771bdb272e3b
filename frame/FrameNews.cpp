// Texts the frame shows on the table: the still texts stacked in its middle,
// the floating texts that rise over it, and the match-message box.
#include "frame/GameFrameDlg.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/core/WinPath.h"
#include "foundation/pictures/FontDesc.h"
#include "frame/GameApp.h"
#include "frame/MatchMessagePopup.h"
#include "frame/Screenshot.h"
#include "layout/ElementPictures.h"
#include "layout/GameView.h"

#include <QFileInfo>
#include <QImage>

namespace {
constexpr int kTopOrder = 100000000;
constexpr int kStillTexts = 10;
constexpr int kFloatingTexts = 10;
// A floating text rises this far above the middle of the table.
constexpr int kFloatRise = 150;
// A new floating text starts this much inside the lowest rising one.
constexpr int kFloatOverlap = 5;
constexpr COLORREF kWhite = RGB(255, 255, 255);
const char* const kFloatAnimation = "浮动字";
} // namespace

void CGameFrameDlg::SetElementFontColor(LayoutElement* element, COLORREF colour)
{
    if (!element)
        return;
    CFontDesc font;
    font.FromText(Gbk::Decode(element->Font()));
    font.SetColor(colour);
    // The field keeps what fits, cut on a character boundary.
    element->SetFont(Gbk::Encode(font.ToText()));
}

void CGameFrameDlg::ShowStaticText(const QString& text)
{
    if (!m_pGameView)
        return;
    CLayoutController& layout = m_pGameView->Layout();
    LayoutElement* templ = layout.FindElementByName(QStringLiteral("静止文字-00"));
    if (!templ)
        return;
    templ->m_nOrder = kTopOrder;
    SetElementFontColor(templ, kWhite);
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
    ElementPictures::EnsureSprite(m_pGameView->Pictures(), free);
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
    if (m_Edition.hideTextsClosesPopup)
        DestroyMatchPopup();
}

void CGameFrameDlg::DestroyMatchPopup()
{
    // Its queued notices go with it.
    delete m_pMatchPopup.data();
}

void CGameFrameDlg::ShowFloatingText(const QString& text)
{
    if (!m_pGameView)
        return;
    CLayoutController& layout = m_pGameView->Layout();
    LayoutElement* templ = layout.FindElementByName(QStringLiteral("飘动文字-00"));
    if (!templ)
        return;
    SetElementFontColor(templ, kWhite);
    templ->m_nOrder = kTopOrder;
    const Rect home = templ->m_rcPos;
    LayoutElement* clones[kFloatingTexts] = {};
    for (int i = 0; i < kFloatingTexts; ++i) {
        clones[i] = layout.FindElement("new_飘动文字-%02d", i);
        if (clones[i])
            continue;
        clones[i] = layout.CloneElement(templ, "new_飘动文字-%02d", i);
        if (!clones[i])
            return;
        clones[i]->m_rcPos = Rect { home.left, home.bottom, home.right, home.bottom + home.Height() };
        clones[i]->m_bHidden = true;
        clones[i]->CopyAnchors(*templ);
    }
    LayoutElement* free = nullptr;
    int floor = 0;
    for (LayoutElement* e : clones) {
        if (!e->m_bAnimating) {
            if (!free)
                free = e;
        } else if (e->m_rcPos.bottom > floor) {
            floor = e->m_rcPos.bottom - kFloatOverlap;
        }
    }
    // Ten texts rising at once: the new one is dropped.
    if (!free)
        return;
    free->SetText(text);
    const Rect client = m_pGameView->ClientRect();
    const int width = free->m_rcPos.Width();
    const int height = free->m_rcPos.Height();
    const int left = client.left + (client.Width() - width) / 2;
    const int middle = client.top + (client.Height() - height) / 2;
    const int top = std::max(middle + home.Height(), floor);
    free->m_rcPos = Rect::FromXYWH(left, top, width, height);
    layout.BringToTop(free);
    ElementPictures::EnsureSprite(m_pGameView->Pictures(), free);
    m_pGameView->PlayAnimation(
        free, Gbk::Encode(QString::fromUtf8(kFloatAnimation)), left, top, left, middle - kFloatRise);
}

void CGameFrameDlg::ShowFloatingNotice(const QString& text, bool alsoToChat)
{
    ShowFloatingText(text);
    if (alsoToChat)
        ChatWriteLine(text);
}

void CGameFrameDlg::ShowMatchMessage(const QString& text)
{
    if (!m_pGameView || !m_bInitialised)
        return;
    CGameApp* app = CGameApp::Instance();
    if (!app)
        return;
    const QString name = QStringLiteral("比赛消息.bmp");
    QString picture = WinPath::ToDiskPath(name, app->GetSkinDir());
    if (!QFileInfo(picture).isFile())
        picture = WinPath::ToDiskPath(name, app->GetCommonImageDir());
    // The picture is loaded once as a check: without it no box shows.
    if (QImage(picture).isNull()) {
        WriteLog("比赛消息: no picture");
        return;
    }
    if (!m_pMatchPopup)
        m_pMatchPopup = new CMatchMessagePopup(picture, this);
    m_pMatchPopup->ShowModeless(text, QString(), 0, this, 0, true);
    m_pMatchPopup->repaint();
}

void CGameFrameDlg::OnScreenshotCommand()
{
    TakeScreenshot(this, m_strStationName, m_ChatOut);
}
