#include "frame/UserListCtrl.h"

CUserListCtrl::CUserListCtrl(QWidget* parent)
    : CSkinListCtrl(parent)
{
}
CUserListCtrl::~CUserListCtrl() = default;
void CUserListCtrl::SetListType(std::uint8_t type) { m_nListType = type; }
bool CUserListCtrl::AddUser(const UserRecord*) { return false; }
bool CUserListCtrl::UpdateUser(const UserRecord*) { return false; }
bool CUserListCtrl::RemoveUser(const UserRecord*) { return false; }
void CUserListCtrl::DeleteAllItems() { clear(); }
void CUserListCtrl::SortUsers() { }
int CUserListCtrl::CompareUsers(const UserRecord&, const UserRecord&) const { return 0; }
bool CUserListCtrl::SortsBefore(const UserRecord&, const UserRecord&) const { return false; }
int CUserListCtrl::RowCount() const { return topLevelItemCount(); }
const UserRecord* CUserListCtrl::RowUser(int) const { return nullptr; }
int CUserListCtrl::FindRow(const UserRecord*) const { return -1; }
QString CUserListCtrl::CellText(int, int) const { return {}; }
int CUserListCtrl::ColumnCount() const { return columnCount(); }
QString CUserListCtrl::HeadingText(int) const { return {}; }
int CUserListCtrl::ColumnWidthOf(int column) const { return columnWidth(column); }
int CUserListCtrl::CellAlignment(int) const { return DT_LEFT; }
QString CUserListCtrl::StatusText(const UserRecord&, std::uint8_t) { return {}; }
int CUserListCtrl::WinRate(const UserRecord&) { return 0; }
int CUserListCtrl::EscapeRate(const UserRecord&) { return 0; }
void CUserListCtrl::ClickRow(int) { }
void CUserListCtrl::RightClickRow(int) { }
void CUserListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CSkinListCtrl::drawRow(painter, option, index);
}
void CUserListCtrl::mousePressEvent(QMouseEvent* event) { CSkinListCtrl::mousePressEvent(event); }
QTreeWidgetItem* CUserListCtrl::ItemOf(const UserRecord*) const { return nullptr; }
