// The chat box and the room user list as the frame uses them: a few calls
// through which the handlers write chat lines and keep the list's rows in
// step with the list array.
#include "frame/GameFrameDlg.h"

#include "foundation/pictures/ColorConvert.h"

#include "foundation/core/Geometry.h"
#include "foundation/skin/DlgItem.h"
#include "foundation/skin/SkinListCtrl.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>

namespace {
constexpr int kEntryRole = Qt::UserRole + 1;

QTreeWidgetItem* RowOf(QTreeWidget* list, const UserRecord* entry)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->data(0, kEntryRole).value<quintptr>() == reinterpret_cast<quintptr>(entry))
            return item;
    }
    return nullptr;
}

QString StatusText(std::uint8_t status)
{
    switch (status) {
    case 3:
    case 12:
        return QStringLiteral("游戏");
    case 5:
    case 11:
        return QStringLiteral("旁观");
    case 8:
    case 14:
        return QStringLiteral("准备");
    case 9:
    case 13:
        return QStringLiteral("坐下");
    default:
        return QStringLiteral("等待");
    }
}

void FillRow(QTreeWidgetItem* item, const UserRecord& u)
{
    item->setText(0, u.nickname);
    item->setText(1, QString::number(u.wealth));
    item->setText(2, StatusText(u.status));
}
} // namespace

void CGameFrameDlg::CreateChatAndList()
{
    m_pChatBox = new QTextBrowser(this);
    SetDlgItemId(m_pChatBox, IDC_CHAT_BOX);
    m_pChatBox->setOpenLinks(false);
    m_pChatBox->setOpenExternalLinks(false);
    m_pUserList = new CSkinListCtrl(this);
    SetDlgItemId(m_pUserList, IDC_USER_LIST);
    m_pUserList->setColumnCount(3);
    m_pUserList->setHeaderLabels({ QStringLiteral("昵称"), QStringLiteral("财富"), QStringLiteral("状态") });
    m_pUserList->setRootIsDecorated(false);
    m_pUserList->setColumnWidth(0, 90);
    m_pUserList->setColumnWidth(1, 60);
}

void CGameFrameDlg::ChatWriteColored(const QString& text, COLORREF colour)
{
    QTextCursor cursor(m_pChatBox->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(ToQColor(colour));
    cursor.insertText(text, format);
}

void CGameFrameDlg::ChatWriteLine(const QString& text)
{
    // Colour tags switch the colour of what follows them.
    static const QRegularExpression tag(QStringLiteral("<c=(\\d+)>"));
    COLORREF colour = SkinMetrics().chatText;
    qsizetype at = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ChatWriteColored(text.mid(at, m.capturedStart() - at), colour);
        colour = COLORREF(m.captured(1).toUInt());
        at = m.capturedEnd();
    }
    ChatWriteColored(text.mid(at), colour);
    QTextCursor cursor(m_pChatBox->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    m_pChatBox->verticalScrollBar()->setValue(m_pChatBox->verticalScrollBar()->maximum());
}

void CGameFrameDlg::ChatClear()
{
    m_pChatBox->clear();
}

QString CGameFrameDlg::ChatText() const
{
    return m_pChatBox->toPlainText();
}

void CGameFrameDlg::ApplyChatColours()
{
    QPalette palette = m_pChatBox->palette();
    palette.setColor(QPalette::Base, ToQColor(SkinMetrics().chatBack));
    m_pChatBox->setPalette(palette);
}

void CGameFrameDlg::ApplyListColours()
{
    const FrameSkinMetrics& m = SkinMetrics();
    m_pUserList->m_crRowBack = m.listBack;
    m_pUserList->m_crRowFocusBack = m.listFocusBack;
    m_pUserList->m_crRowText = m.listText;
    m_pUserList->ApplyRowColors();
}

void CGameFrameDlg::ListAddRow(UserRecord* entry)
{
    auto* item = new QTreeWidgetItem();
    item->setData(0, kEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
    FillRow(item, *entry);
    m_pUserList->addTopLevelItem(item);
}

void CGameFrameDlg::ListUpdateRow(const UserRecord* entry)
{
    if (QTreeWidgetItem* item = RowOf(m_pUserList, entry))
        FillRow(item, *entry);
}

void CGameFrameDlg::ListRemoveRow(const UserRecord* entry)
{
    delete RowOf(m_pUserList, entry);
}

void CGameFrameDlg::ListDeleteAll()
{
    if (m_pUserList)
        m_pUserList->clear();
}

void CGameFrameDlg::ListSort() { }

void CGameFrameDlg::ListSetRedraw(bool on)
{
    m_pUserList->setUpdatesEnabled(on);
}

void CGameFrameDlg::ListSetType(int type)
{
    m_nListType = type;
}

void CGameFrameDlg::ListInvalidate()
{
    m_pUserList->viewport()->update();
}

std::vector<const UserRecord*> CGameFrameDlg::ListRows() const
{
    std::vector<const UserRecord*> rows;
    for (int i = 0; i < m_pUserList->topLevelItemCount(); ++i)
        rows.push_back(
            reinterpret_cast<const UserRecord*>(m_pUserList->topLevelItem(i)->data(0, kEntryRole).value<quintptr>()));
    return rows;
}
