// The panels of the seats: name, ready sign, money text and the show
// decorations (outfit pictures from the show archives around a centre).
#include "foundation/pictures/ArchivePasswords.h"
#include "layout/ElementPictures.h"
#include "layout/GameView.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/WinPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kBasicShow = QStringLiteral("基本秀");
constexpr int kSlotKinds = 18;

// Statuses 8 and 14 both count as ready. kPlaying is the only other status the panels act on; any
// other status leaves the ready sign as it is.
bool IsReady(std::uint8_t status)
{
    return status == 8 || status == 14;
}
constexpr std::uint8_t kPlaying = 12;

} // namespace

void CGameView::SetPanelText(LayoutElement* e, const QString& text)
{
    e->SetText(text);
}

// sexRule 0 admits everyone, 1 admits only users with sex 1, and 2 admits only users with sex 0.
// Any other rule admits no one, so an item with an unknown rule is never placed.
bool CGameView::SexAdmits(const ShopItem& item, const SeatUser& user) const
{
    switch (item.sexRule) {
    case 0:
        return true;
    case 1:
        return user.sex == 1;
    case 2:
        return user.sex == 0;
    default:
        return false;
    }
}

// Seat 255, and a seat whose view position is 255, are ignored, and the arena edition returns
// after its own panel. Each part below is looked up by name with the two-digit view number, and a
// missing element just skips that part.
void CGameView::UpdateSeatPanel(std::uint8_t seat)
{
    if (seat == 255 || !m_pFrame)
        return;
    const int v = m_pFrame->SeatToView(seat);
    if (v == 255)
        return;
    const std::optional<SeatUser> user = m_pFrame->GetUserBySeat(seat);
    if (m_bArena) {
        UpdateArenaSeatPanel(seat, v, user);
        return;
    }

    // The name text is set even for an empty seat. An empty seat hides it and redraws only when
    // the flag actually changes, while a seated user always redraws it.
    if (LayoutElement* name = m_Layout.FindElement("名字-%02d", v)) {
        SetPanelText(name, m_pFrame->GetUserNameBySeat(seat));
        if (user) {
            name->m_bHidden = false;
            m_Layout.RedrawElement(name, false);
        } else if (!name->m_bHidden) {
            name->m_bHidden = true;
            m_Layout.RedrawElement(name, false);
        }
    }

    if (user) {
        // Only a seated user touches the ready sign: a ready status shows it and the playing
        // status hides it, both at the seat panel draw order.
        if (LayoutElement* ready = m_Layout.FindElement("准备-%02d", v)) {
            if (IsReady(user->status)) {
                ready->m_nOrder = LAYOUT_ORDER_SEAT_PANEL;
                m_Layout.SetElementVisible(ready, true, true, false);
            } else if (user->status == kPlaying) {
                ready->m_nOrder = LAYOUT_ORDER_SEAT_PANEL;
                m_Layout.SetElementVisible(ready, false, true, false);
            }
        }
    }

    if (LayoutElement* money = m_Layout.FindElement("金币文字-%02d", v)) {
        if (user) {
            // Game types 1 and 5, and type 7 when m_bGold7 is set, show gold; types 3 and 6 show
            // match points; any other type shows points. For example, type 7 with m_bGold7 false
            // shows points.
            const int type = m_pFrame->GameType();
            const bool gold = type == 1 || type == 5 || (type == 7 && m_bGold7);
            if (gold)
                SetPanelText(money, QStringLiteral("￥%1").arg(user->gold));
            else if (type == 3 || type == 6)
                SetPanelText(money, QStringLiteral("赛分：%1").arg(user->matchPoints));
            else
                SetPanelText(money, QStringLiteral("积分：%1").arg(user->points));
            money->m_bHidden = false;
        } else {
            // Without a user the text is emptied but the hidden flag is left alone; the redraw
            // below runs in both cases.
            SetPanelText(money, QString());
        }
        m_Layout.RedrawElement(money, false);
    }

    if (user) {
        // PlaceDecoration always clones new elements, so this view's earlier show decorations are
        // removed by name first; otherwise each update would add another set.
        m_Layout.RemoveElements(QStringLiteral("秀_%1").arg(v), false);
        if (LayoutElement* centre = m_Layout.FindElement("秀圆心-%02d", v))
            PlaceDecorations(v, *user, centre);
    }

    // Only an empty seat leads to a repaint of the whole view, after the hook has run.
    OnSeatPanelUpdated(seat);
    if (!user)
        update();
}

// Fills the panel at GetLastSeat with the given user instead of mapping a seat. Unlike
// UpdateSeatPanel, it shows the ready sign by clearing its flag directly, and it has no empty-seat
// branch.
void CGameView::UpdateUserPanel(const SeatUser* user)
{
    if (!user || !m_pFrame)
        return;
    const int v = m_pFrame->GetLastSeat();
    if (LayoutElement* name = m_Layout.FindElement("名字-%02d", v)) {
        SetPanelText(name, user->nickname);
        name->m_bHidden = false;
        m_Layout.RedrawElement(name, false);
    }
    if (LayoutElement* ready = m_Layout.FindElement("准备-%02d", v)) {
        if (IsReady(user->status)) {
            ready->m_nOrder = LAYOUT_ORDER_SEAT_PANEL;
            ready->m_bHidden = false;
            m_Layout.RedrawElement(ready, false);
        } else if (user->status == kPlaying) {
            ready->m_nOrder = LAYOUT_ORDER_SEAT_PANEL;
            m_Layout.SetElementVisible(ready, false, true, false);
        }
    }
    if (LayoutElement* money = m_Layout.FindElement("金币文字-%02d", v)) {
        const int type = m_pFrame->GameType();
        // Here only type 5, or type 7 with m_bGold7, uses gold; every other type shows points,
        // with the same prefix.
        const bool gold = type == 5 || (type == 7 && m_bGold7);
        SetPanelText(money, QStringLiteral("￥%1").arg(gold ? user->gold : std::int64_t(user->points)));
        money->m_bHidden = false;
        m_Layout.RedrawElement(money, false);
    }
    m_Layout.RemoveElements(QStringLiteral("秀_%1").arg(v), false);
    if (LayoutElement* centre = m_Layout.FindElement("秀圆心-%02d", v))
        PlaceDecorations(v, *user, centre);
}

// The name element is required: without it the method returns at once and nothing else of the seat
// is cleared.
void CGameView::ClearSeatPanel(std::uint8_t seat)
{
    if (!m_pFrame)
        return;
    const int v = m_pFrame->SeatToView(seat);
    LayoutElement* name = m_Layout.FindElement("名字-%02d", v);
    if (!name)
        return;
    // The name keeps the seat's user name as text but is hidden.
    name->m_nOrder = LAYOUT_ORDER_SEAT_PANEL;
    SetPanelText(name, m_pFrame->GetUserNameBySeat(seat));
    m_Layout.SetElementVisible(name, false, true, false);

    m_Layout.RemoveElements(QStringLiteral("秀_%1").arg(v), false);

    if (LayoutElement* ready = m_Layout.FindElement("准备-%02d", v)) {
        ready->m_nOrder = LAYOUT_ORDER_SEAT_PANEL;
        m_Layout.SetElementVisible(ready, false, true, false);
    }
    // The level sign is looked up only in the arena edition.
    if (LayoutElement* level = m_bArena ? m_Layout.FindElement("等级-%02d", v) : nullptr) {
        level->m_nOrder = LAYOUT_ORDER_SEAT_PANEL;
        m_Layout.SetElementVisible(level, false, true, false);
    }
    LayoutElement* health = m_Layout.FindElement("血条文字-%02d", v);
    LayoutElement* money = m_Layout.FindElement("金币文字-%02d", v);
    // The health and money texts are emptied first; the second loop then hides them together with
    // the two health bars.
    for (LayoutElement* e : { health, money }) {
        if (e) {
            SetPanelText(e, QString());
            e->m_nOrder = LAYOUT_ORDER_SEAT_PANEL;
        }
    }
    LayoutElement* bar0 = m_Layout.FindElement("new_血条0-%d", v);
    LayoutElement* bar1 = m_Layout.FindElement("new_血条1-%d", v);
    for (LayoutElement* e : { bar0, bar1, money, health }) {
        if (e)
            m_Layout.SetElementVisible(e, false, true, false);
    }
    OnSeatPanelCleared(seat);
}

// Worn items are placed first. Then each slot kind from 1 to 18 that no worn item covers gets the
// basic show items of that kind. An item is placed once for every placement record carrying its
// shop id.
void CGameView::PlaceDecorations(int v, const SeatUser& user, LayoutElement* centre)
{
    const auto& placements = m_pFrame->ShopPlacements();
    // A worn item counts when the catalogue knows it, it is no default
    // outfit and it suits the user.
    std::vector<const ShopItem*> worn;
    for (std::uint16_t id : user.worn) {
        // Id 0 marks an empty worn slot.
        if (id == 0)
            continue;
        const ShopItem* item = m_pFrame->FindShopItem(id);
        if (item && item->type != kBasicShow && SexAdmits(*item, user))
            worn.push_back(item);
    }
    for (const ShopItem* item : worn) {
        for (const ShopPlacement& p : placements) {
            if (p.shopId == item->shopId)
                PlaceDecoration(v, p, centre, true);
        }
    }
    // A worn kind 4 covers slots 2, 3 and 4, and a worn kind 2 or 3 also covers slot 4. For
    // example, one worn item of kind 2 makes slots 2 and 4 skip their basic items, while slot 3
    // still gets them.
    for (int k = 1; k <= kSlotKinds; ++k) {
        bool covered = false;
        for (const ShopItem* item : worn) {
            const int kind = item->slotKind;
            covered = covered || kind == k || ((k == 2 || k == 3) && kind == 4)
                || (k == 4 && (kind == 2 || kind == 3 || kind == 4));
        }
        if (covered)
            continue;
        for (const ShopItem& item : m_pFrame->ShopList()) {
            if (item.slotKind != k || item.type != kBasicShow || !SexAdmits(item, user))
                continue;
            for (const ShopPlacement& p : placements) {
                if (p.shopId == item.shopId)
                    PlaceDecoration(v, p, centre, false);
            }
        }
    }
}

void CGameView::PlaceDecoration(int v, const ShopPlacement& p, LayoutElement* centre, bool worn)
{
    const QString archive = WinPath::ToDiskPath(
        QStringLiteral("Pic\\Show\\Show_%1_%2.zip").arg(p.shopId).arg(p.showId), m_pFrame->RootDir());
    // A placement whose archive is not on disk draws nothing.
    if (!QFileInfo(archive).isFile())
        return;
    LayoutElement* d = m_Layout.CloneElement(nullptr, "秀_%d_%d_%d-00", v, p.shopId, p.showId);
    if (!d)
        return;
    // The picture text is kept relative to the program folder with backslashes, and a path that
    // does not start with ".." gets a ".\" prefix.
    QString relative = QDir(ElementPictures::ProgramFolder()).relativeFilePath(archive);
    relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!relative.startsWith(QLatin1String("..")))
        relative.prepend(QLatin1String(".\\"));
    d->SetPicture(Gbk::EncodeCut(relative, 47));
    const QByteArray password = ArchivePasswords::Show();
    ElementPictures::LoadElementPicture(m_Pictures, d, &password, &m_Painter.Cache());

    // The element takes the size of its loaded picture before it is moved.
    d->m_rcPos = d->m_rcPic;
    d->m_byMirror = centre->m_byMirror;
    const int cx = (centre->m_rcPos.left + centre->m_rcPos.right) / 2;
    const int cy = (centre->m_rcPos.top + centre->m_rcPos.bottom) / 2;
    // The picture goes to the centre element's middle plus the placement offset, with another 20
    // added on y.
    d->SetPosition(cx + p.x, cy + p.y + 20);
    // A mirrored centre reflects the picture's middle about cx. With cx 100 and a picture middle
    // at 130, left moves by 200 - 130 - 130 = -60, so the middle lands on 70.
    if (centre->m_byMirror != 0) {
        const int dcx = (d->m_rcPos.left + d->m_rcPos.right) / 2;
        d->SetPosition(d->m_rcPos.left + (2 * cx - dcx) - dcx, d->m_rcPos.top);
    }
    d->m_nOrder = p.order;
    // Worn items are anchored through the layout against the centre. Basic items copy the centre's
    // anchors, have them recomputed against the client rectangle, and redraw their own rectangle.
    if (worn) {
        m_Layout.UpdateAnchors(d, centre);
    } else {
        d->CopyAnchors(*centre);
        m_Layout.Map().UpdateAnchors(ClientRect(), d);
        m_Layout.RedrawRect(d->m_rcPos, false);
    }
}
