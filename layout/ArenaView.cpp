// The arena edition of the table view: its three buttons and the start
// command, the cloned health bars, and the seat panels with level, ready
// sign and coins or health.
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Helpers.h"
#include "foundation/pictures/FaceDraw.h"
#include "foundation/skin/DlgItem.h"
#include "foundation/skin/SkinButtonPic.h"
#include "layout/ElementPictures.h"
#include "layout/GameView.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

namespace {

// One arena button: its control id, the picture file looked up in the skin folder, the layout
// element it is placed at, and whether it starts visible.
struct ArenaButtonDef {
    int controlId;
    const char* picture;
    const char* element;
    bool visible;
};

// The array's order is shared with m_pArenaButtons. Entries 0 and 1 are handed to
// SetMatchInfoButtons as a pair.
constexpr ArenaButtonDef kArenaButtons[3] = {
    { ViewCommand::ID_SHOW_MATCH_INFO_BUTTON, "按钮比赛信息.bmp", "按钮查看成绩-00", true },
    { ViewCommand::ID_HIDE_MATCH_INFO_BUTTON, "按钮关闭信息.bmp", "按钮关闭成绩-00", false },
    { ViewCommand::ID_START_BUTTON, "开始.bmp", "按钮开始-00", false },
};

// Statuses 8 and 14 both count as ready; any other value shows no ready sign.
bool IsReady(std::uint8_t status)
{
    return status == 8 || status == 14;
}

} // namespace

void CGameView::UseArenaEdition()
{
    // Without this guard, a second call would build another three buttons and overwrite the stored
    // pointers.
    if (m_bArena)
        return;
    m_bArena = true;
    m_strVoiceElement = QStringLiteral("按钮本土话-00");
    // The arena's animations step on a 1 ms ticker, and a back buffer that
    // cannot be made leaves a line in its log.
    m_Animation.Ticker().SetInterval(1);
    m_Painter.m_bLogBufferFailure = true;
    for (std::size_t i = 0; i < std::size(kArenaButtons); ++i) {
        const ArenaButtonDef& def = kArenaButtons[i];
        // The view is the Qt parent, so the button is deleted along with it.
        auto* button = new CSkinButtonPic(this);
        SetDlgItemId(button, def.controlId);
        button->setFocusPolicy(Qt::NoFocus);
        button->setVisible(def.visible);
        // A click arrives as its command: the control id's low 16 bits.
        const int id = def.controlId;
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(std::uintptr_t(id)); });
        m_pArenaButtons[i] = button;
    }
    // The button to show match info and the one to hide it are registered together, in that order.
    SetMatchInfoButtons(m_pArenaButtons[0], m_pArenaButtons[1]);
}

QAbstractButton* CGameView::ArenaButton(int controlId) const
{
    for (std::size_t i = 0; i < std::size(kArenaButtons); ++i) {
        if (kArenaButtons[i].controlId == controlId)
            return m_pArenaButtons[i];
    }
    return nullptr;
}

void CGameView::LoadArenaButtonPictures(const QString& skinDir)
{
    QString dir = skinDir;
    // A slash is added only to a non-empty folder. For example, "skin" becomes "skin/", and an
    // empty folder leaves the bare file names.
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    for (std::size_t i = 0; i < std::size(kArenaButtons); ++i) {
        // Before UseArenaEdition has run, the slots are empty, qobject_cast gives null, and that
        // button is skipped.
        if (auto* button = qobject_cast<CSkinButtonPic*>(m_pArenaButtons[i]))
            button->SetBitmapFile(dir + QString::fromUtf8(kArenaButtons[i].picture));
    }
    // The buttons are placed again each time their pictures load.
    PlaceArenaButtons();
}

void CGameView::PlaceArenaButtons()
{
    for (std::size_t i = 0; i < std::size(kArenaButtons); ++i) {
        if (m_pArenaButtons[i])
            m_Layout.PlaceWindowAtElement(
                m_pArenaButtons[i], QString::fromUtf8(kArenaButtons[i].element), false);
    }
}

void CGameView::ShowStartButton(bool show)
{
    // ArenaButton gives null before the arena edition is set up, which makes this call do nothing.
    if (QAbstractButton* start = ArenaButton(ViewCommand::ID_START_BUTTON)) {
        start->setVisible(show);
        start->repaint();
    }
}

void CGameView::OnStartButton()
{
    // Without a frame, or for a looker, the click does nothing: no sound and no ready message.
    if (!m_pFrame || m_pFrame->IsLooker())
        return;
    m_pFrame->PlaySound(QStringLiteral("Hit.wav"));
    // The button hides only when SendReady reports success, so after a failed send it stays for
    // another click.
    if (m_pFrame->SendReady())
        ShowStartButton(false);
}

// The clone's name is formatted printf-style. When an element of that name already exists, it is
// reused rather than added again, so per-update calls return the same clone. Whether it is new or
// reused, the clone is returned unhidden.
LayoutElement* CGameView::CloneElementByName(const QString& source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QByteArray name = CLayoutController::FormatName(format, args);
    va_end(args);
    const LayoutElement* templ = m_Layout.FindElementByName(source);
    LayoutElement* e = m_Layout.Map().FindByName(name);
    if (!e) {
        e = m_Layout.AddElement(templ, name);
        // A source whose picture was registered directly (no picture text)
        // lends the copy the same picture.
        if (e && templ && e->m_bHasPicture && !m_Pictures.GetSprite(e->m_nId) && e->m_nPicture >= 0
            && e->m_nPicture < m_Pictures.Count()) {
            // The picture rectangle is saved before AttachPicture and put back after it, so the
            // part taken over from the template survives the attachment.
            const Rect pic = e->m_rcPic;
            CFaceDraw* sprite = m_Pictures.GetOrCreateSprite(e->m_nId, CFaceDraw::KindBmp);
            ElementPictures::AttachPicture(m_Pictures, sprite, e, e->m_nPicture);
            e->m_rcPic = pic;
        }
    }
    if (e)
        e->m_bHidden = false;
    return e;
}

int CGameView::HealthFillWidth(std::int64_t health, std::int64_t maximum)
{
    // A maximum of zero gives the 1-pixel fill instead of a division by zero.
    if (maximum == 0)
        return 1;
    // Server numbers: a health outside 0..maximum must not make the fill
    // wider than its bar or negative.
    const double width = std::trunc(double(health) / double(maximum) * double(kHealthBarWidth));
    // Negative ratios and fills under one pixel become 1, so the fill never disappears completely.
    if (!(width >= 1.0))
        return 1;
    // Clamping happens before the cast, so a huge ratio never converts an out-of-range double to
    // int.
    return width >= kHealthBarWidth ? kHealthBarWidth : int(width);
}

void CGameView::UpdateArenaSeatPanel(std::uint8_t seat, int v, const std::optional<SeatUser>& user)
{
    if (LayoutElement* name = m_Layout.FindElement("名字-%02d", v)) {
        // Visibility is read before the text changes. The name is redrawn only when someone sits
        // there or it was showing, so an empty seat whose name is already hidden costs no redraw.
        const bool visible = !name->m_bHidden;
        SetPanelText(name, user ? user->nickname : QString());
        if (user || visible) {
            name->m_bHidden = !user;
            m_Layout.RedrawElement(name, false);
        }
    }

    if (user) {
        if (LayoutElement* level = m_Layout.FindElement("等级-%02d", v)) {
            // The level text is given the seat panel's drawing order every time it is shown.
            level->m_nOrder = LAYOUT_ORDER_SEAT_PANEL;
            // The level comes from the user's points under the frame's rank fold. The two extra
            // outputs are not needed.
            const int rank = GetLevelByScore(m_pFrame->RankFold(), user->points, nullptr, nullptr);
            SetPanelText(level, QString::asprintf("等级:%ld ", long(rank)));
            level->m_bHidden = false;
            m_Layout.RedrawElement(level, false);
        }
        // This only shows the ready sign. Nothing in this method hides it again.
        if (IsReady(user->status)) {
            if (LayoutElement* ready = m_Layout.FindElement("准备-%02d", v)) {
                ready->m_bHidden = false;
                m_Layout.RedrawElement(ready, false);
            }
        }
    }

    // Free-arena panels show coins as text. Otherwise the seat shows a health bar, fed by the same
    // gold value.
    if (m_pFrame->IsFreeArenaPanel()) {
        if (LayoutElement* coins = m_Layout.FindElement("金币文字-%02d", v)) {
            // For an empty seat the coin text is cleared and the method returns early, skipping
            // decorations. The panel-updated notice is still sent.
            if (!user) {
                SetPanelText(coins, QString());
                m_Layout.RedrawElement(coins, false);
                OnSeatPanelUpdated(seat);
                return;
            }
            SetPanelText(coins, QString::asprintf("￥%ld", long(user->gold)));
            coins->m_bHidden = false;
            m_Layout.RedrawElement(coins, false);
        }
    } else {
        UpdateHealthBar(v, user);
    }

    if (user) {
        // Elements under the seat's numbered name are removed before PlaceDecorations runs again,
        // so repeated updates do not stack copies.
        m_Layout.RemoveElements(QStringLiteral("秀_%1").arg(v), false);
        if (LayoutElement* centre = m_Layout.FindElement("秀圆心-%02d", v))
            PlaceDecorations(v, *user, centre);
    }
    // Every path that reaches the end, and the early return above, notifies exactly once.
    OnSeatPanelUpdated(seat);
}

void CGameView::UpdateHealthBar(int v, const std::optional<SeatUser>& user)
{
    LayoutElement* place = m_Layout.FindElement("血条位置-%02d", v);
    LayoutElement* text = m_Layout.FindElement("血条文字-%02d", v);
    // Both clones are made or fetched on every call, even for an empty seat. Because
    // CloneElementByName unhides them, the hiding path below always has something to hide.
    LayoutElement* back = CloneElementByName(QStringLiteral("血条-00"), "new_血条0-%ld", long(v));
    LayoutElement* fill = CloneElementByName(QStringLiteral("血条-01"), "new_血条1-%ld", long(v));
    if (user && back && fill && text && place) {
        back->m_bHidden = false;
        fill->m_bHidden = false;
        // Back and fill are anchored to the position element, with the fill inset 2 pixels inside
        // the back.
        m_Layout.UpdateAnchors(back, place);
        m_Layout.UpdateAnchors(fill, place);
        back->SetPosition(place->m_rcPos.left, place->m_rcPos.top);
        fill->SetPosition(place->m_rcPos.left + 2, place->m_rcPos.top + 2);
        SetPanelText(text, QString::asprintf("%ld", long(user->gold)));
        text->m_bHidden = false;
        // The user's gold is the health, measured against the frame's maximum.
        const int width = HealthFillWidth(user->gold, m_pFrame->MaxHealth());
        // The fill shows only that many pixels of its picture, and keeps
        // them when it is drawn.
        fill->m_rcPic.right = fill->m_rcPic.left + width;
        fill->m_bPlainDraw = true;
        // One redraw covers the union of back, text and fill.
        m_Layout.RedrawRect(back->m_rcPos.United(text->m_rcPos).United(fill->m_rcPos), false);
        return;
    }
    // An empty seat, or any of the five pieces missing, clears the text and hides both bars.
    if (text)
        SetPanelText(text, QString());
    for (LayoutElement* e : { back, fill }) {
        // Clones come back unhidden from CloneElementByName, so here they are hidden and their
        // area redrawn.
        if (e && !e->m_bHidden) {
            e->m_bHidden = true;
            m_Layout.RedrawElement(e, false);
        }
    }
}
