// The chat row: the checks of a typed or picked line and its send as the
// chat message, the face picker, the quick-chat phrases, chat links and the
// chat target, clearing the chat box, and the frame's wave sounds.
#include "frame/GameFrameDlg.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/sound/WaveSound.h"
#include "frame/ChatMarkup.h"
#include "frame/ChatRichEdit.h"
#include "frame/EmotePicker.h"
#include "frame/EmoteTable.h"
#include "frame/GameApp.h"
#include "frame/wire/MessageIds.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <exception>
#include <stdexcept>

namespace {

// A refused line: the reason goes to the chat box, the input stays.
class ChatRefusal : public std::runtime_error {
public:
    explicit ChatRefusal(const QString& reason)
        : std::runtime_error("chat line refused")
        , m_reason(reason)
    {
    }
    const QString& Reason() const { return m_reason; }

private:
    QString m_reason;
};

} // namespace

void CGameFrameDlg::SendChatInput()
{
    m_pChatInput->setFocus();
    const QString input = m_pChatInput->currentText();
    if (input.isEmpty())
        return;
    try {
        QString lockLeft;
        if ((m_nGamePower & 2) != 0 && !GetChatLockText(lockLeft))
            throw ChatRefusal(QStringLiteral("抱歉，你暂时没有聊天的权力！解除还剩余%1").arg(lockLeft));
        const QByteArray gbk = Gbk::Encode(input);
        const std::int64_t now = CalendarNow();
        if (const QString reason = ChatRules::RefusalOf(gbk, m_LastChat, now); !reason.isEmpty())
            throw ChatRefusal(reason);
        const QByteArray body = ChatMessage { OwnId(), m_strUserName, gbk }.Encode();
        SendGameMessage(ChatMessageId(), body.constData(), std::uint32_t(body.size()));
        m_LastChat = { gbk, now };
        if (IsArena())
            RememberChatLine(input);
        m_pChatInput->clearEditText();
    } catch (const ChatRefusal& refusal) {
        m_ChatOut.AddLine(refusal.Reason());
    } catch (const std::exception&) {
        m_ChatOut.AddLine(QStringLiteral("消息发送失败！"));
    }
}

bool CGameFrameDlg::SendChatText(const QString& text)
{
    const QByteArray body = ChatMessage { OwnId(), m_strUserName, Gbk::Encode(text) }.Encode();
    if (std::uint32_t(body.size()) > Wire::kMaxSendBody)
        return false;
    return SendGameMessage(ChatMessageId(), body.constData(), std::uint32_t(body.size())) != 0;
}

void CGameFrameDlg::ShowFacePicker()
{
    if (!m_pFacePicker) {
        m_pFacePicker = new CFacePickerDlg(this);
        m_pFacePicker->CreatePopup(this);
        connect(m_pFacePicker, &CFacePickerDlg::FacePicked, this, [this](int index) { OnFacePicked(index); });
    }
    // Its bottom-right corner at the face button's top-right corner.
    const QSize size = m_pFacePicker->size();
    const QPoint buttonTopRight = m_pBtnFaces->mapToGlobal(QPoint(m_pBtnFaces->width(), 0));
    m_pFacePicker->move(buttonTopRight.x() - size.width(), buttonTopRight.y() - size.height());
    m_pFacePicker->show();
    m_pFacePicker->setFocus();
}

void CGameFrameDlg::OnFacePicked(int index)
{
    if (!GetEmoteEntry(index))
        return;
    QLineEdit* edit = m_pChatInput->lineEdit();
    const QString text = m_pChatInput->currentText() + QString::fromLatin1(EmoteCode(index));
    // The input holds no more than its limit: a longer line would be
    // refused as too long anyway.
    if (text.size() > edit->maxLength()) {
        m_ChatOut.AddLine(QStringLiteral("由于发送的信息太长，发送失败！"));
        return;
    }
    m_pChatInput->setUpdatesEnabled(false);
    m_pChatInput->setEditText(text);
    m_pChatInput->setFocus();
    edit->end(false);
    SendChatInput();
    m_pChatInput->setUpdatesEnabled(true);
    m_pChatInput->repaint();
}

int CGameFrameDlg::OnChatLink(const QString& text, int mouseMessage)
{
    if (mouseMessage != CChatRichEdit::kLeftButtonDown
        && mouseMessage != CChatRichEdit::kLeftButtonDoubleClick)
        return 0;
    if (text.isEmpty())
        return 0;
    // From the entry after the first, wrapping round to the first.
    const int count = m_pChatTarget->count();
    for (int k = 1; k <= count; ++k) {
        const int i = k % count;
        if (m_pChatTarget->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            m_pChatTarget->setCurrentIndex(i);
            break;
        }
    }
    m_pChatInput->setFocus();
    return 0;
}

void CGameFrameDlg::AddressChatTarget()
{
    if (m_dwChatTargetUser == 0)
        return;
    const UserRecord* target = FindListUser(m_dwChatTargetUser);
    if (!target)
        return;
    m_pChatInput->setEditText(target->nickname + QLatin1Char(','));
    m_pChatInput->lineEdit()->end(false);
}

void CGameFrameDlg::OnQuickChatSelected()
{
    // The caret goes to the start of the picked phrase.
    m_pChatInput->lineEdit()->setCursorPosition(0);
    if (!m_bChatDropDown)
        return;
    SendChatInput();
    m_pChatInput->setCurrentIndex(-1);
    m_pChatInput->clearEditText();
    m_bChatDropDown = false;
}

void CGameFrameDlg::ClearChatBox()
{
    m_pChatBox->SetRedraw(false);
    m_pChatBox->ClearText();
    m_pChatBox->SetRedraw(true);
    m_pChatBox->repaint();
}

bool CGameFrameDlg::PlayWaveFile(const QString& path)
{
    const CGameApp* app = CGameApp::Instance();
    if (!app || !app->m_bSoundOn || !QFileInfo(path).isFile())
        return false;
    // The arena frame is silent while its window is not shown.
    if (IsArena() && !isVisible())
        return false;
    return ::PlayWaveFile(path, SND_ASYNC);
}

bool CGameFrameDlg::PlayWaveResource(const QString& module, const QString& name, unsigned flags)
{
    const CGameApp* app = CGameApp::Instance();
    if (!app || !app->m_bSoundOn || (IsArena() && !isVisible()))
        return false;
    // The sound is read whole from the module and played from memory.
    return ::PlayWaveResource(module, name, flags);
}
