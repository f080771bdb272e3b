// The chat box and the room user list as the frame uses them: the handlers
// write chat lines through the chat writer and keep the list's rows in step
// with the list array; the list asks the frame about users through its host
// interface.
#include "frame/GameFrameDlg.h"

#include "foundation/skin/DlgItem.h"
#include "frame/ChatRichEdit.h"
#include "frame/GameApp.h"
#include "frame/UserListCtrl.h"

#include <QComboBox>

void CGameFrameDlg::CreateChatAndList()
{
    m_pChatBox = new CChatRichEdit(this);
    SetDlgItemId(m_pChatBox, IDC_CHAT_BOX);
    m_ChatOut.Attach(m_pChatBox);
    // The box's menu commands are posted to the frame: they run once the
    // menu has closed.
    connect(
        m_pChatBox, &CChatRichEdit::ParentCommand, this, [this](int id) { OnCommand(id); },
        Qt::QueuedConnection);
    m_pUserList = new CUserListCtrl(this);
    m_pUserList->SetVariant(m_Edition.userList);
    SetDlgItemId(m_pUserList, IDC_USER_LIST);
}

void CGameFrameDlg::ChatWriteColored(const QString& text, COLORREF colour)
{
    m_ChatOut.AddColoredText(text, colour);
}

void CGameFrameDlg::ChatWriteLine(const QString& text)
{
    m_ChatOut.AddText(text, true);
}

void CGameFrameDlg::ChatClear()
{
    ClearChatBox();
}

void CGameFrameDlg::ToggleChatBoxOption()
{
    m_pChatBox->m_bAutoScroll = !m_pChatBox->m_bAutoScroll;
}

QString CGameFrameDlg::ChatText() const
{
    return m_pChatBox->toPlainText();
}

void CGameFrameDlg::ApplyChatColours()
{
    const FrameSkinMetrics& m = SkinMetrics();
    m_pChatBox->SetBackColor(m.chatBack);
    m_ChatOut.m_crText = m.chatText;
    m_ChatOut.m_crDefault = m.chatName;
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
    m_pUserList->AddUser(entry);
}

void CGameFrameDlg::ListUpdateRow(const UserRecord* entry)
{
    m_pUserList->UpdateUser(entry);
}

void CGameFrameDlg::ListRemoveRow(const UserRecord* entry)
{
    m_pUserList->RemoveUser(entry);
}

void CGameFrameDlg::ListDeleteAll()
{
    if (m_pUserList)
        m_pUserList->DeleteAllItems();
}

void CGameFrameDlg::ListSort()
{
    m_pUserList->SortUsers();
}

void CGameFrameDlg::ListSetRedraw(bool on)
{
    m_pUserList->setUpdatesEnabled(on);
}

void CGameFrameDlg::ListSetType(int type)
{
    // A new list type rebuilds the list without rows: every entry gets its
    // row back, so the list keeps showing the list array.
    m_pUserList->SetListType(std::uint8_t(type));
    for (const auto& entry : m_ListUsers)
        m_pUserList->AddUser(entry.get());
    m_pUserList->SortUsers();
}

int CGameFrameDlg::ListType() const
{
    return m_pUserList->ListType();
}

void CGameFrameDlg::ListInvalidate()
{
    m_pUserList->viewport()->update();
}

std::vector<const UserRecord*> CGameFrameDlg::ListRows() const
{
    std::vector<const UserRecord*> rows;
    for (int i = 0; i < m_pUserList->RowCount(); ++i)
        rows.push_back(m_pUserList->RowUser(i));
    return rows;
}
