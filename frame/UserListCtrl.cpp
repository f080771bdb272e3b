/*
 * A skinned tree widget that lists room users, with its columns set either by list type
 * (SetListType) or by arena kind (SetArenaKind). Each row stores the address of its UserRecord in
 * a custom data role. AddUser, UpdateUser, RemoveUser and the row queries find rows by that
 * address, so a record must stay alive while its row exists. Row texts come from the layout of the
 * list type or from FillArenaRow. drawRow paints every row itself (fill, badge, portrait, elided
 * text), and SortUsers reorders rows by SortKey. The host supplies own ids, seats and avatars;
 * every method also works without a host.
 */
#include "frame/UserListCtrl.h"

#include "frame/ArenaKind.h"
#include "frame/wire/MessageIds.h"

#include "foundation/core/Helpers.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/pictures/ColorConvert.h"
#include "foundation/pictures/DrawHelpers.h"
#include "foundation/skin/AvatarSet.h"
#include "foundation/skin/UiGlobals.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <tuple>

namespace {

// Column 0 of each item holds the UserRecord address as a quintptr under this role.
constexpr int kUserRole = Qt::UserRole + 1;
constexpr COLORREF kBadgeKey = RGB(255, 0, 255);
constexpr COLORREF kPortraitKey = RGB(0, 128, 128);
// The portrait is drawn 16 pixels wide, so the text starts 2 pixels after it.
constexpr int kPortraitTextOffset = 18;
// Cell texts are cut to this many characters before they are stored.
constexpr int kMaxCellChars = 255;

// Every row is 16 pixels high, whatever the font.
class CRowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Keeps the base width and forces only the height.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), CUserListCtrl::kRowHeight);
    }
};

} // namespace

// One column: its heading, its starting width (0 keeps it out of drawRow's painting) and the DT_
// alignment that drawRow reads through CellAlignment.
struct CUserListCtrl::ColumnDef {
    QString heading;
    int width;
    int align; // DT_LEFT or DT_CENTER
};

CUserListCtrl::CUserListCtrl(QWidget* parent)
    : CSkinListCtrl(parent)
{
    // The delegate is parented to the control, so it is deleted with it.
    setItemDelegate(new CRowHeightDelegate(this));
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Row order comes only from SortUsers, which moves the items itself.
    setSortingEnabled(false);
    // Without a 0 minimum the header would widen the columns that are given width 0.
    header()->setMinimumSectionSize(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    m_crRowBack = RGB(233, 233, 233);
    m_crRowFocusBack = RGB(233, 233, 233);
    m_crRowText = RGB(0, 0, 0);
    // The skin gives no text colour for the selected row; its background is
    // light, so the text stays dark.
    m_crRowFocusText = RGB(0, 0, 0);
    ApplyRowColors();
}

CUserListCtrl::~CUserListCtrl() = default;

bool CUserListCtrl::UsesWealthLayout(std::uint8_t type) const
{
    // The wealth layout applies only when m_bWealthLayouts is set and only to types 7, 8 and 9.
    return m_bWealthLayouts && (type == 7 || type == 8 || type == 9);
}

void CUserListCtrl::SetListType(std::uint8_t type)
{
    m_nListType = type;
    m_strArenaKind.reset();
    // Nickname fitting is used only by the standard layout.
    m_bFitsNickname = !UsesWealthLayout(type);
    // Rows are removed first because their texts follow the old column layout.
    DeleteAllItems();
    // Updates stay off until ApplyColumns turns them on again.
    setUpdatesEnabled(false);

    std::vector<ColumnDef> columns;
    if (UsesWealthLayout(type)) {
        // Without a host the wider widths are used.
        const bool wide = !m_pHost || m_pHost->GetRightPanelWidth() == 227;
        columns = { { QString(), 15, DT_LEFT }, { QString(), 0, DT_CENTER },
            { QStringLiteral("昵称"), wide ? 85 : 78, DT_LEFT },
            { QStringLiteral("财富等级"), wide ? 64 : 65, DT_CENTER } };
    } else {
        QString score = QStringLiteral("赛分");
        // Example: types 0 and 4 get 积分, types 1 and 5 get 金币, and every other type (such as 3 or
        // 6) keeps 赛分, which also gives the level column width 0.
        if (type == 0 || type == 4)
            score = QStringLiteral("积分");
        else if (type == 1 || type == 5)
            score = QStringLiteral("金币");
        const bool matchLayout = score == QStringLiteral("赛分");
        columns = { { QString(), 15, DT_LEFT }, { QString(), 20, DT_CENTER }, { QString(), 20, DT_CENTER },
            { QStringLiteral("昵称"), kNicknameWidth, DT_LEFT }, { score, 54, DT_LEFT },
            { QStringLiteral("等级"), matchLayout ? 0 : 40, DT_CENTER },
            { QStringLiteral("人气"), 40, DT_CENTER }, { QStringLiteral("胜"), 40, DT_CENTER },
            { QStringLiteral("负"), 40, DT_CENTER }, { QStringLiteral("和"), 40, DT_CENTER },
            { QStringLiteral("胜率"), 40, DT_CENTER }, { QStringLiteral("逃跑率"), 40, DT_CENTER },
            { QStringLiteral("个性签名"), 200, DT_CENTER }, { QStringLiteral("家族"), 200, DT_LEFT } };
    }

    ApplyColumns(columns);
    // Called after ApplyColumns, which resets every width to its default.
    FitNicknameColumn();
}

void CUserListCtrl::FitNicknameColumn()
{
    // A list not shown yet has no width of its own: it fits once shown.
    if (!m_bFitsNickname || !isVisible() || columnCount() <= kNicknameColumn + 2)
        return;
    // The right panel is narrower than the columns up to the level: the
    // headings "金币" and "等级" would be cut at its edge, the level most
    // often (a vertical scroll bar takes more). The nickname column gives up
    // what it can; its cells end with an ellipsis.
    int others = 0;
    // Sums every column up to two past the nickname, leaving out the nickname itself. Example: a
    // viewport 230 wide with 149 used by the others gives 81, clamped between kMinNicknameWidth
    // and kNicknameWidth.
    for (int i = 0; i <= kNicknameColumn + 2; ++i)
        others += i == kNicknameColumn ? 0 : header()->sectionSize(i);
    const int width = std::clamp(viewport()->width() - others, kMinNicknameWidth, kNicknameWidth);
    // The section is resized only when the width changes, so repeated resize events do not keep
    // relaying out the header.
    if (header()->sectionSize(kNicknameColumn) != width)
        header()->resizeSection(kNicknameColumn, width);
}

void CUserListCtrl::resizeEvent(QResizeEvent* event)
{
    CSkinListCtrl::resizeEvent(event);
    // The base handler runs first, so the viewport already has its new width.
    FitNicknameColumn();
}

void CUserListCtrl::ApplyColumns(const std::vector<ColumnDef>& columns)
{
    setColumnCount(int(columns.size()));
    auto* head = headerItem();
    // m_CellAlign is rebuilt in step with the columns; CellAlignment falls back to DT_LEFT past
    // its end.
    m_CellAlign.clear();
    for (int i = 0; i < int(columns.size()); ++i) {
        head->setText(i, columns[size_t(i)].heading);
        // Every heading is centred but the nickname's.
        head->setTextAlignment(i,
            columns[size_t(i)].heading == QStringLiteral("昵称")
                ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                : Qt::Alignment(Qt::AlignCenter));
        m_CellAlign.push_back(columns[size_t(i)].align);
    }
    for (int i = 0; i < int(columns.size()); ++i)
        header()->resizeSection(i, columns[size_t(i)].width);
    for (int i = 0; i < CSkinHeaderCtrl::kMaxColumns; ++i)
        m_Header->SetColumnFormat(i, 0);
    for (int i = 0; i < 3; ++i)
        m_Header->SetColumnFormat(i, DT_CENTER);

    // The badges are loaded at 15×12, the size drawRow draws them at.
    m_imgBadgeRed.SetResource(SkinPaths::ProgramModule(), 2260, true, 15, 12);
    m_imgBadgeBlue.SetResource(SkinPaths::ProgramModule(), 2261, true, 15, 12);
    // A reference is taken only when the count is 0, so repeated calls add at most one.
    if (m_imgBadgeRed.RefCount() == 0)
        m_imgBadgeRed.AddRef();
    if (m_imgBadgeBlue.RefCount() == 0)
        m_imgBadgeBlue.AddRef();
    // Ends the update block begun by SetListType or SetArenaKind.
    setUpdatesEnabled(true);
}

void CUserListCtrl::DeleteAllItems()
{
    clear();
}

QTreeWidgetItem* CUserListCtrl::ItemOf(const UserRecord* user) const
{
    if (!user)
        return nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        // Rows are matched by record address with a linear search, so the cost grows with the row
        // count.
        if (item->data(0, kUserRole).value<quintptr>() == reinterpret_cast<quintptr>(user))
            return item;
    }
    return nullptr;
}

bool CUserListCtrl::AddUser(const UserRecord* user)
{
    if (!user || user->userId == 0)
        return false;
    // An already listed record only has its row refreshed, so a record never gets two rows.
    if (!ItemOf(user)) {
        auto* item = new QTreeWidgetItem();
        item->setData(0, kUserRole, QVariant::fromValue(reinterpret_cast<quintptr>(user)));
        addTopLevelItem(item);
    }
    return UpdateUser(user);
}

QString CUserListCtrl::StatusText(const UserRecord& user, std::uint8_t listType, UserListVariant variant)
{
    // Offline takes precedence over any status.
    if (user.offline)
        return QStringLiteral("断");
    switch (user.status) {
    case 1:
        return QStringLiteral("等");
    case 2:
    case 7:
        return QStringLiteral("休");
    case 3:
    case 12:
        return QStringLiteral("玩");
    case 4:
        return QStringLiteral("出");
    case 5:
    case 11:
        return QStringLiteral("观");
    case 6:
        return QStringLiteral("离");
    case 8:
    case 14:
        return QStringLiteral("准");
    case 9:
    case 13:
        return QStringLiteral("坐");
    case 10:
        // Status 10 reads 休 for types 4 and 5, and for type 8 in the Main variant; everywhere else
        // it reads 等.
        return (listType == 4 || listType == 5 || (listType == 8 && variant == UserListVariant::Main))
            ? QStringLiteral("休")
            : QStringLiteral("等");
    default:
        // An unknown status leaves the cell empty.
        return QString();
    }
}

namespace {

// Counts from the server may be anything: the total is summed in 64 bits.
int RateOf(std::int32_t count, const UserRecord& u)
{
    // Four int32 values always fit in an int64 sum.
    const std::int64_t total = std::int64_t(u.wins) + u.losses + u.escapes + u.draws;
    if (count <= 0 || total <= 0)
        return 0;
    // Example: wins 3, losses 5, escapes 1, draws 1 give a total of 10, a win rate of 30 and an
    // escape rate of 10. The division truncates, so 2 out of 3 gives 66. A count or total of 0 or
    // less gives 0.
    return int(std::int64_t(count) * 100 / total);
}

} // namespace

int CUserListCtrl::WinRate(const UserRecord& user)
{
    return RateOf(user.wins, user);
}
int CUserListCtrl::EscapeRate(const UserRecord& user)
{
    return RateOf(user.escapes, user);
}

bool CUserListCtrl::UpdateUser(const UserRecord* user)
{
    if (!user || user->userId == 0)
        return false;
    QTreeWidgetItem* item = ItemOf(user);
    if (!item)
        return false;
    const int columns = columnCount();
    // Columns past the current column count are ignored, so a layout with fewer columns simply
    // drops those texts.
    auto set = [&](int column, const QString& text) {
        if (column < columns)
            item->setText(column, text.left(kMaxCellChars));
    };
    // An arena kind, once set, takes precedence over the list type.
    if (m_strArenaKind) {
        FillArenaRow(*user, set);
    } else if (UsesWealthLayout(m_nListType)) {
        set(0, QString());
        set(2, user->nickname);
        set(3, GetRankTitle(user->wealth));
    } else {
        set(1, StatusText(*user, m_nListType, m_Variant));
        set(3, user->nickname);
        QString score;
        // Types 1 and 5 show gold, types 3 and 6 show match points, and every other type shows
        // points.
        switch (m_nListType) {
        case 1:
        case 5:
            score = QString::number(user->gold);
            break;
        case 3:
        case 6:
            score = QString::number(user->matchPoints);
            break;
        default:
            score = QString::number(user->points);
            break;
        }
        set(4, score);
        // Without a host the level is computed with fold 1.0.
        const float fold = m_pHost ? m_pHost->GetRankFold() : 1.0f;
        set(5, QStringLiteral("%1级").arg(GetLevelByScore(fold, user->points, nullptr, nullptr)));
        set(6, QString::number(user->popularity));
        set(7, QString::number(user->wins));
        set(8, QString::number(user->losses));
        set(9, QString::number(user->draws));
        set(10, QStringLiteral("%1%").arg(WinRate(*user)));
        set(11, QStringLiteral("%1%").arg(EscapeRate(*user)));
        set(12, user->signature);
        set(13, user->family);
    }
    item->setData(0, kUserRole, QVariant::fromValue(reinterpret_cast<quintptr>(user)));
    // drawRow paints the rows itself, so the viewport is repainted explicitly.
    viewport()->update();
    return true;
}

bool CUserListCtrl::RemoveUser(const UserRecord* user)
{
    QTreeWidgetItem* item = ItemOf(user);
    if (!item)
        return false;
    // Deleting a QTreeWidgetItem also takes it out of its tree.
    delete item;
    return true;
}

std::uint32_t CUserListCtrl::OwnId() const
{
    if (!m_pHost)
        return 0;
    // A non-zero looker id takes precedence over the own id, as in FindMySeat.
    return m_pHost->GetLookerId() != 0 ? m_pHost->GetLookerId() : m_pHost->GetUserId();
}

CUserListCtrl::SeatInfo CUserListCtrl::SeatOf(std::uint32_t userId) const
{
    const UserRecord* seat = m_pHost ? m_pHost->FindSeatUser(userId) : nullptr;
    // A user with no seat record gets group -1 and kNoSeat.
    return seat ? SeatInfo { seat->group, seat->seat } : SeatInfo { -1, UserRecord::kNoSeat };
}

// Returns -1 when left goes first, 1 when right does, and 0 otherwise. The own user goes first;
// when the host has an own record, members of the own group come before the others and are ordered
// by seat, and the rest are ordered by room slot.
int CUserListCtrl::CompareUsers(const UserRecord& left, const UserRecord& right) const
{
    const std::uint32_t own = OwnId();
    if (left.userId == own)
        return -1;
    if (right.userId == own)
        return 1;
    if (const UserRecord* me = m_pHost ? m_pHost->GetMyUser() : nullptr) {
        const SeatInfo l = SeatOf(left.userId);
        const SeatInfo r = SeatOf(right.userId);
        const bool leftIn = l.group == me->group;
        const bool rightIn = r.group == me->group;
        if (leftIn && rightIn)
            return r.seat < l.seat ? 1 : 0;
        if (leftIn)
            return -1;
        if (rightIn)
            return 1;
    }
    return right.roomSlot < left.roomSlot ? 1 : 0;
}

// The comparison above answers "equal" one way and "after" the other for
// two seated users, and "before" both ways for two rows of the own user, so
// a sort cannot use it directly. This key gives the same order wherever the
// comparison is consistent: the own user, then the own group by seat, then
// the rest by room slot.
std::tuple<int, std::uint32_t> CUserListCtrl::SortKey(const UserRecord& user, const UserRecord* me) const
{
    // Tuples compare field by field. Example: the own user gives (0,0), seat 3 in the own group
    // gives (1,3), and a user outside it at slot 7 gives (2,7).
    if (user.userId == OwnId())
        return { 0, 0 };
    if (me) {
        const SeatInfo s = SeatOf(user.userId);
        if (s.group == me->group)
            return { 1, s.seat };
    }
    return { 2, user.roomSlot };
}

bool CUserListCtrl::SortsBefore(const UserRecord& left, const UserRecord& right) const
{
    // The own record is looked up once for each comparison.
    const UserRecord* me = m_pHost ? m_pHost->GetMyUser() : nullptr;
    return SortKey(left, me) < SortKey(right, me);
}

void CUserListCtrl::SortUsers()
{
    const int count = topLevelItemCount();
    if (count < 2)
        return;
    // The current item and the selection are saved because taking the items out loses them.
    QTreeWidgetItem* current = currentItem();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    const UserRecord* me = m_pHost ? m_pHost->GetMyUser() : nullptr;
    std::vector<std::pair<std::tuple<int, std::uint32_t>, QTreeWidgetItem*>> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        const auto* user = reinterpret_cast<const UserRecord*>(item->data(0, kUserRole).value<quintptr>());
        // Rows without a record get key 3 and go last.
        rows.emplace_back(user ? SortKey(*user, me) : std::make_tuple(3, 0u), item);
    }
    // The stable sort keeps rows with equal keys in their present order.
    std::stable_sort(
        rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    bool same = true;
    for (int i = 0; i < count && same; ++i)
        same = rows[size_t(i)].second == topLevelItem(i);
    // An unchanged order leaves the list untouched, so nothing flickers and the selection stays as
    // it is.
    if (same)
        return;
    setUpdatesEnabled(false);
    // Items are taken out, not deleted, and added back in the new order.
    while (topLevelItemCount() > 0)
        takeTopLevelItem(0);
    for (const auto& row : rows)
        addTopLevelItem(row.second);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
    // NoUpdate restores the current item without changing the restored selection.
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    setUpdatesEnabled(true);
}

int CUserListCtrl::RowCount() const
{
    return topLevelItemCount();
}

const UserRecord* CUserListCtrl::RowUser(int row) const
{
    // A row out of range gives null.
    const QTreeWidgetItem* item = (row >= 0 && row < topLevelItemCount()) ? topLevelItem(row) : nullptr;
    return item ? reinterpret_cast<const UserRecord*>(item->data(0, kUserRole).value<quintptr>()) : nullptr;
}

int CUserListCtrl::FindRow(const UserRecord* user) const
{
    QTreeWidgetItem* item = ItemOf(user);
    return item ? indexOfTopLevelItem(item) : -1;
}

QString CUserListCtrl::CellText(int row, int column) const
{
    const QTreeWidgetItem* item = (row >= 0 && row < topLevelItemCount()) ? topLevelItem(row) : nullptr;
    return item && column >= 0 && column < columnCount() ? item->text(column) : QString();
}

int CUserListCtrl::ColumnCount() const
{
    return columnCount();
}

QString CUserListCtrl::HeadingText(int column) const
{
    return column >= 0 && column < columnCount() ? headerItem()->text(column) : QString();
}

int CUserListCtrl::ColumnWidthOf(int column) const
{
    return column >= 0 && column < columnCount() ? header()->sectionSize(column) : 0;
}

int CUserListCtrl::CellAlignment(int column) const
{
    return column >= 0 && column < int(m_CellAlign.size()) ? m_CellAlign[size_t(column)] : DT_LEFT;
}

bool CUserListCtrl::HasPortraitColumn() const
{
    // Column 2 shows the portrait, except in the wealth layouts of types 8
    // and 9; the arena kinds choose their own column.
    if (m_strArenaKind)
        return ArenaPictureColumn() >= 0;
    // In the wealth layouts only type 7 keeps the portrait; the standard layouts always use column
    // 2.
    return !(UsesWealthLayout(m_nListType) && m_nListType != 7);
}

void CUserListCtrl::ClickRow(int row)
{
    const UserRecord* user = RowUser(row);
    if (!user || !m_pHost)
        return;
    // A left click makes the user the chat target and addresses them before the signal is sent.
    m_pHost->SetChatTarget(user->userId);
    m_pHost->AddressChatTarget();
    Q_EMIT UserClicked(user->userId, false);
}

void CUserListCtrl::RightClickRow(int row)
{
    if (!m_pHost)
        return;
    const UserRecord* user = RowUser(row);
    if (!user) {
        m_pHost->OnUserListRightClick(nullptr);
        return;
    }
    // The host may open a menu, whose loop handles the messages that
    // arrive meanwhile; one of them may free the entry.
    const std::uint32_t userId = user->userId;
    m_pHost->SetChatTarget(userId);
    m_pHost->OnUserListRightClick(user);
    Q_EMIT UserClicked(userId, true);
}

void CUserListCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, so the selection has changed before the host reacts.
    CSkinListCtrl::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click below the last row gives -1: a left click then does nothing, and a right click
    // passes null to the host.
    const int row = index.isValid() ? index.row() : -1;
    if (event->button() == Qt::LeftButton)
        ClickRow(row);
    else if (event->button() == Qt::RightButton)
        RightClickRow(row);
}

bool CUserListCtrl::IsTableRow(const UserRecord& user) const
{
    if (!m_pHost)
        return false;
    // Edition2014 and the arena kinds mark the own row and any user the host finds; the other
    // variants mark only users the host finds while it is playing.
    if (m_Variant == UserListVariant::Edition2014 || m_strArenaKind)
        return user.userId == OwnId() || m_pHost->FindUserById(user.userId);
    return m_pHost->IsPlaying() && m_pHost->FindUserById(user.userId);
}

void CUserListCtrl::drawRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const UserRecord* user = RowUser(index.row());
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    COLORREF fill = m_crRowBack;
    COLORREF text = m_crRowText;
    // A selected row takes the focus colours instead of the table highlight.
    if (selected) {
        fill = m_crRowFocusBack;
        text = m_crRowFocusText;
    } else if (user && IsTableRow(*user)) {
        fill = kPlayingFill;
    }
    // The fill spans the whole viewport width, so the space right of the last column is filled
    // too.
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    painter->save();
    painter->fillRect(row, ToQColor(fill));
    painter->setFont(font());
    painter->setPen(ToQColor(text));

    // The arena kinds put the picture in a column of their own (none, 0 or
    // 2) and show it instead of text there.
    const bool arena = m_strArenaKind.has_value();
    const int pictureColumn = arena ? ArenaPictureColumn() : (HasPortraitColumn() ? 2 : -1);
    for (int visual = 0; visual < header()->count(); ++visual) {
        // Columns are walked in visual order, and the data is read by logical index.
        const int column = header()->logicalIndex(visual);
        const int width = header()->sectionSize(column);
        // Width-0 columns, such as the level column in the match layout, are skipped entirely.
        if (width <= 0 || header()->isSectionHidden(column))
            continue;
        QRect cell(header()->sectionViewportPosition(column), row.top(), width, row.height());
        const bool narrow = m_Variant == UserListVariant::Edition2014;
        if (column == 0 && user) {
            // Not clipped to its cell: the badge may reach into the next.
            const CSkinImage* badge
                = user->badge == 2 ? &m_imgBadgeRed : (user->badge == 1 ? &m_imgBadgeBlue : nullptr);
            if (badge && badge->IsLoaded())
                DrawTransparentBitmap(painter, cell.left(), cell.top() + 1, 15, 12, badge->Dib().Image(), 0,
                    0, badge->Dib().Width(), badge->Dib().Height(), kBadgeKey);
        }
        if (column == pictureColumn) {
            CAvatarSet* set = m_pHost ? m_pHost->GetAvatarSet() : nullptr;
            const CDib* picture = (set && user) ? set->GetPictureAlt(user->portrait, false) : nullptr;
            if (picture && !picture->IsNull()) {
                painter->save();
                painter->setClipRect(cell);
                DrawTransparentBitmap(painter, cell.left(), cell.top(), 16, 16, picture->Image(), 0, 0,
                    picture->Width(), picture->Height(), kPortraitKey);
                painter->restore();
            }
            // In the narrow variant and the arena kinds the picture column shows only the picture.
            if (narrow || arena)
                continue; // the portrait alone
            // Otherwise the text starts kPortraitTextOffset pixels in, after the portrait.
            cell.setLeft(cell.left() + kPortraitTextOffset);
        }
        if (narrow || arena)
            cell.setRight(cell.right() - 3);
        const QString cellText = index.model()->index(index.row(), column).data(Qt::DisplayRole).toString();
        if (cellText.isEmpty() || cell.width() <= 0)
            continue;
        // Only the DT_CENTER bit is tested; every other value aligns left.
        const Qt::Alignment align = (CellAlignment(column) & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
        painter->save();
        painter->setClipRect(cell);
        painter->drawText(cell, int(align | Qt::AlignVCenter | Qt::TextSingleLine),
            painter->fontMetrics().elidedText(cellText, Qt::ElideRight, cell.width()));
        painter->restore();
    }
    painter->restore();
}

// ---- Columns and rows by arena kind ------------------------------------------

void CUserListCtrl::SetArenaKind(const QString& kindName)
{
    // From now on UpdateUser fills rows through FillArenaRow, until SetListType clears the kind.
    m_strArenaKind = kindName;
    // The arena layouts do not fit the nickname column.
    m_bFitsNickname = false;
    DeleteAllItems();
    setUpdatesEnabled(false);
    const bool standard = !m_pHost || m_pHost->GetRightPanelWidth() == 227;
    // Column 0 is the 15-pixel badge column in every arena kind.
    std::vector<ColumnDef> columns { { QString(), 15, DT_CENTER } };
    const ArenaKind kind = ArenaKindOf(kindName);
    // The match lists keep their vertical bar and never scroll sideways.
    const bool matchList = kind == ArenaKind::PointsCycle || kind == ArenaKind::Knockout;
    setVerticalScrollBarPolicy(matchList ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(matchList ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    switch (kind) {
    case ArenaKind::CoinArena:
        columns.push_back({ QStringLiteral("排名"), standard ? 40 : 25, DT_CENTER });
        columns.push_back({ QStringLiteral("昵称"), standard ? 93 : 58, DT_LEFT });
        // The record's coins field holds health in this kind: the column
        // is named for what it shows.
        columns.push_back({ QStringLiteral("体力"), standard ? 54 : 55, DT_CENTER });
        break;
    case ArenaKind::PointsCycle:
    case ArenaKind::Knockout:
        columns.push_back({ QStringLiteral("排名"), standard ? 40 : 28, DT_CENTER });
        columns.push_back({ QStringLiteral("昵称"), standard ? 93 : 58, DT_LEFT });
        columns.push_back({ QStringLiteral("赛分"), standard ? 54 : 55, DT_CENTER });
        break;
    case ArenaKind::FreeArena:
        columns.insert(columns.end(),
            { { QString(), 20, DT_CENTER }, { QString(), 20, DT_CENTER },
                { QStringLiteral("昵称"), 85, DT_LEFT }, { QStringLiteral("金币"), 54, DT_CENTER },
                { QStringLiteral("等级"), 40, DT_CENTER }, { QStringLiteral("人气"), 40, DT_CENTER },
                { QStringLiteral("胜"), 40, DT_CENTER }, { QStringLiteral("负"), 40, DT_CENTER },
                { QStringLiteral("和"), 40, DT_CENTER }, { QStringLiteral("胜率"), 40, DT_CENTER },
                { QStringLiteral("逃跑率"), 40, DT_CENTER }, { QStringLiteral("个性签名"), 200, DT_CENTER },
                { QStringLiteral("家族"), 200, DT_CENTER } });
        break;
    default:
        // Any other kind keeps only column 0, and ArenaPictureColumn's default of 0 draws the
        // portrait there.
        break;
    }
    // ApplyColumns also turns updates back on.
    ApplyColumns(columns);
}

int CUserListCtrl::ArenaPictureColumn() const
{
    switch (ArenaKindOf(m_strArenaKind.value_or(QString()))) {
    case ArenaKind::FreeArena:
        return 2;
    case ArenaKind::CoinArena:
    case ArenaKind::PointsCycle:
    case ArenaKind::Knockout:
        return -1;
    default:
        return 0;
    }
}

void CUserListCtrl::FillArenaRow(
    const UserRecord& user, const std::function<void(int, const QString&)>& set) const
{
    // The rank is the field after the seat; the match score and the coins
    // (health) are the arena record's.
    const auto rank = std::int32_t(user.roomSlot);
    switch (ArenaKindOf(m_strArenaKind.value_or(QString()))) {
    case ArenaKind::CoinArena:
        set(1, QString::number(rank));
        set(2, user.nickname);
        set(3, QString::number(user.gold));
        break;
    case ArenaKind::PointsCycle:
        set(1, QString::number(rank));
        set(2, user.nickname);
        set(3, QString::number(user.gameValue));
        break;
    case ArenaKind::Knockout:
        set(1, QString::number(rank));
        set(2, user.nickname);
        set(3,
            user.status == UserStatusCode::Left && rank != 1 ? QStringLiteral("出局")
                                                             : QString::number(user.gameValue));
        break;
    case ArenaKind::FreeArena: {
        // This list reads status 2 as waiting, as 1 and 10.
        set(1, !user.offline && user.status == 2 ? QStringLiteral("等") : StatusText(user, 0));
        set(3, user.nickname);
        set(4, QString::number(user.gold));
        const float fold = m_pHost ? m_pHost->GetRankFold() : 1.0f;
        set(5, QStringLiteral("%1级").arg(GetLevelByScore(fold, user.points, nullptr, nullptr)));
        set(6, QString::number(user.popularity));
        set(7, QString::number(user.wins));
        set(8, QString::number(user.losses));
        set(9, QString::number(user.draws));
        set(10, QStringLiteral("%1%").arg(WinRate(user)));
        set(11, QStringLiteral("%1%").arg(EscapeRate(user)));
        set(12, user.signature);
        set(13, user.family);
        break;
    }
    default:
        // Any other kind fills no cells, and the row keeps empty texts.
        break;
    }
}
