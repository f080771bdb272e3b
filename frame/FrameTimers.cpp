// What drives the frame besides messages: its timers and the connection
// cycle, the system notice, commands and the keyboard filter, the skin menu,
// and the ways the client ends.
#include "frame/GameFrameDlg.h"

#include "foundation/core/Clock.h"
#include "foundation/core/Helpers.h"
#include "foundation/core/IniFile.h"
#include "foundation/core/Log.h"
#include "foundation/core/MachineId.h"
#include "foundation/core/ProgramPaths.h"
#include "foundation/pictures/ColorConvert.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/TaskbarNotifier.h"
#include "foundation/skin/WidgetHelpers.h"
#include "foundation/sound/SoundManager.h"
#include "frame/ChatRichEdit.h"
#include "frame/GameApp.h"
#include "frame/wire/MessageIds.h"
#include "layout/GameView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

namespace {
// The question's default button is No.
constexpr int MB_DEFBUTTON2 = 0x100;

// The keys the view's key lock holds back: the space bar and the arrows.
bool IsKeyLockKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
        || key == Qt::Key_Down;
}
} // namespace

// ---- Timers -----------------------------------------------------------------

void CGameFrameDlg::OnTimer(unsigned id)
{
    if (id >= TIMER_BUBBLE && id <= TIMER_BUBBLE + 10) {
        m_Timers.KillTimer(id);
        if (!m_pGameView)
            return;
        const int view = int(id - TIMER_BUBBLE);
        CLayoutController& layout = m_pGameView->Layout();
        Rect area;
        for (const char* name : { "说话-%02d", "new_说话文字-%02d", "new_表情子项-%02d" }) {
            if (LayoutElement* e = layout.FindElement(name, view)) {
                area = area.IsEmpty() ? e->m_rcPos : area.United(e->m_rcPos);
                layout.ShowElement(e, false, false);
            }
        }
        if (!area.IsEmpty())
            layout.RedrawRect(area, false);
        return;
    }
    if (IsArena() && id == m_Edition.matchClockTimer) {
        ++m_nMatchSeconds;
        const Rect clock = MatchClockRect();
        update(QRect(clock.left, clock.top, clock.Width(), clock.Height()));
        return;
    }
    switch (id) {
    case TIMER_CLEAR_TABLE:
        m_Timers.KillTimer(id);
        if (IsArena() && !IsPlaying() && !ArenaInfo().tableKeepsSeats) {
            ClearOtherSeatRecords();
            CloseResultDialog();
            if (m_pGameView)
                m_pGameView->ClearOtherSeats();
        } else if (!IsArena() && !IsPlaying() && !m_Edition.keepSeatsAfterGameTypes.Has(m_nGameType)) {
            ClearOtherSeatRecords();
            if (m_pGameView)
                m_pGameView->ClearOtherSeats();
        }
        break;
    case TIMER_AWARD:
        if (m_nAwardMinutes <= 0) {
            m_Timers.KillTimer(id);
            break;
        }
        ShowFloatingNotice(QString::asprintf("距离颁奖剩余 %ld 分钟\r\n", long(m_nAwardMinutes)), true);
        --m_nAwardMinutes;
        break;
    case TIMER_LEAVE:
        m_Timers.KillTimer(id);
        SetEndReason(QStringLiteral("the server closed the table"));
        LeaveTable();
        break;
    case TIMER_WATCHDOG:
        // The monotonic clock: a change of the wall clock neither fires
        // nor holds off the watchdog.
        if (Clock::NowMs() - m_tLastReceive >= kWatchdogMs) {
            if (m_Edition.watchdogLogs)
                WriteLog("断线");
            m_Timers.KillTimer(id);
            m_Socket.Close(true);
        }
        break;
    case TIMER_RECONNECT:
        if (!m_Edition.routesTcp)
            break;
        m_Timers.KillTimer(id);
        HideStaticTexts();
        ShowStatusText(QStringLiteral("正在连接服务器……"));
        StartReconnect();
        break;
    case TIMER_LOGIN:
        if (!m_Edition.routesTcp)
            break;
        m_Timers.KillTimer(id);
        if (m_Socket.GetState() == CClientSocket::Connected
            && Clock::NowMs() - m_tConnected >= kShortConnectionMs)
            EndShortCloseRun();
        if (IsArena())
            SendArenaLogin();
        else
            SendLogin();
        break;
    default:
        break;
    }
}

void CGameFrameDlg::StartReconnect()
{
    // The arena lobby names the server by its 32-bit address as a decimal
    // number (network byte order, used unchanged); a dotted address works
    // as well.
    const auto port = std::uint32_t(AtoL(m_strServerPort));
    bool number = IsArena() && !m_strServerIP.isEmpty();
    for (QChar c : m_strServerIP)
        number = number && c.isDigit();
    const bool started = number ? m_Socket.Connect(std::uint32_t(m_strServerIP.toULongLong()), port)
                                : m_Socket.ConnectByName(m_strServerIP, port);
    // A name that does not resolve fails at once, without a connection
    // event: the cycle goes on by the timer.
    if (!started)
        m_Timers.SetTimer(TIMER_RECONNECT, 3000);
}

void CGameFrameDlg::SendLogin()
{
    m_bLoginPending = false;
    m_bPlaying = false;
    HideStaticTexts();
    ListDeleteAll();
    FreePtrArray(m_ListUsers);
    m_Timers.SetTimer(TIMER_WATCHDOG, 1000);
    LoginRequest login;
    login.userId = m_dwUserID;
    login.passwordDigest = m_strMD5Pass;
    login.gameId = m_nGameID;
    login.roomId = m_nRoomID;
    login.clientVersion = m_strClientVer;
    login.userPlace = m_strUserPlace;
    char machine[33] = {};
    GetMachineId(machine);
    login.machineId = QString::fromLatin1(machine);
    const QByteArray body = login.Encode();
    m_Socket.SendPacket(MsgId::Login, body.constData(), std::uint32_t(body.size()));
}

bool CGameFrameDlg::OnConnect(int error, CClientSocket*)
{
    if (error != 0) {
        m_Timers.SetTimer(TIMER_RECONNECT, 3000);
        return true;
    }
    m_tConnected = Clock::NowMs();
    if (m_Edition.connectStartsWatchdog) {
        m_tLastReceive = Clock::NowMs();
        m_Timers.SetTimer(TIMER_WATCHDOG, 1000);
    }
    if (!m_bLoginPending) {
        m_bLoginPending = true;
        m_Timers.SetTimer(TIMER_LOGIN, 1000);
    }
    return true;
}

bool CGameFrameDlg::OnClose(CClientSocket*)
{
    if (!m_Edition.routesTcp || m_bWindowDestroyed)
        return true;
    HideStaticTexts();
    ShowStatusText(QStringLiteral("您断线了！正在重新连接，请等待……"));
    // A server that takes every connection and drops it at once would be
    // connected to as fast as it answers, each time with a log line: such a
    // run waits between tries and is one line and a count in the log.
    const bool shortLived = Clock::NowMs() - m_tConnected < kShortConnectionMs;
    if (shortLived && m_bShortCloseLogged) {
        ++m_nShortClosesUnlogged;
    } else {
        EndShortCloseRun();
        WriteLog("断线2");
        m_bShortCloseLogged = shortLived;
    }
    int wait = m_Edition.reconnectAfterCloseMs;
    if (shortLived)
        wait = std::max(wait, kShortConnectionWaitMs);
    if (wait > 0)
        m_Timers.SetTimer(TIMER_RECONNECT, unsigned(wait));
    else
        StartReconnect();
    return true;
}

void CGameFrameDlg::EndShortCloseRun()
{
    if (m_nShortClosesUnlogged > 0)
        WriteLog("断线2 %d more times, each connection dropped within %lld ms", m_nShortClosesUnlogged,
            static_cast<long long>(kShortConnectionMs));
    m_nShortClosesUnlogged = 0;
    m_bShortCloseLogged = false;
}

// ---- System notice ----------------------------------------------------------

void CGameFrameDlg::OnSystemNotice(const void* body, std::uint32_t length)
{
    const auto notice = SystemNotice::Decode(body, length);
    if (!notice)
        return;
    if (notice->closeFlag)
        SetEndReason(QStringLiteral("the server closed the table: %1").arg(notice->text));
    switch (notice->kind) {
    case 0:
        OnSystemText(notice->text);
        ChatWriteLine(notice->text);
        break;
    case 1:
        ShowMatchMessage(notice->text);
        break;
    case 2:
        ShowFloatingNotice(notice->text, true);
        break;
    case 3:
        if (m_Edition.statusNoticeFull) {
            HideStaticTexts();
            ShowStatusText(notice->text);
            ChatWriteLine(notice->text);
        } else {
            ShowStatusText(notice->text);
        }
        break;
    case 4:
        // The box waits for a person; the delivery that brought the notice
        // is answered first, so the connection that carried it is free for
        // the records after it.
        QMetaObject::invokeMethod(
            this,
            [this, text = notice->text, closing = notice->closeFlag != 0] {
                if (m_bWindowDestroyed)
                    return;
                AnsweredMessageBox(text, QStringLiteral("系统消息"), MB_OK);
                if (closing)
                    LeaveTable();
            },
            Qt::QueuedConnection);
        return;
    default:
        break;
    }
    if (!notice->closeFlag)
        return;
    m_Timers.KillTimer(TIMER_WATCHDOG);
    if (UsesTcpRoad()) {
        m_Timers.KillTimer(m_Edition.matchClockTimer);
        m_bMatch = false;
        m_Socket.Close(false);
    }
    m_Timers.SetTimer(TIMER_LEAVE, 10000);
}

// ---- Commands ---------------------------------------------------------------

void CGameFrameDlg::OnCommand(int id)
{
    if (id >= 100 && id <= 116) {
        if (std::size_t(id - 100) < m_SkinList.size())
            ChooseSkin(id - 100);
        return;
    }
    static const COLORREF presets[]
        = { 0x0000FF, 0x00FFFF, 0xFFFF00, 0x00FF00, 0xFFFFFF, 0xFF00FF, 0xC0C0C0 };
    switch (id) {
    case 1125:
        AddressChatTarget();
        return;
    case 1126: {
        const UserRecord* user = FindUserById(m_dwRightClickedUser);
        if (!user)
            return;
        const int count = m_pChatTarget->count();
        for (int k = 0; k < count; ++k) {
            const int i = (2 + k) % std::max(1, count);
            if (m_pChatTarget->itemText(i).startsWith(user->nickname, Qt::CaseInsensitive)) {
                m_pChatTarget->setCurrentIndex(i);
                break;
            }
        }
        m_pChatInput->setFocus();
        return;
    }
    case 1127:
        m_pChatTarget->setCurrentIndex(0);
        return;
    case kAddFriendCommand:
        AddFriend(m_dwRightClickedUser);
        return;
    case CChatRichEdit::kSaveCommand:
        m_pChatBox->SaveToTextFile();
        return;
    case 32774:
    case IDC_CHAT_BOX:
        ChatClear();
        return;
    case CChatRichEdit::kAutoScrollCommand:
    case 1047:
        ToggleChatBoxOption();
        return;
    case 32776: {
        const QColor current = ToQColor(m_crChatColor);
        const QColor chosen = m_fnChooseChatColor ? m_fnChooseChatColor(current, this)
                                                  : QColorDialog::getColor(current, this);
        if (chosen.isValid())
            m_crChatColor = FromQColor(chosen);
        m_pChatInput->setFocus();
        return;
    }
    case 32786:
    case 32787:
        return;
    case IDC_EXIT:
        CloseWindow();
        return;
    case IDC_SETTINGS:
        ShowSettings();
        return;
    case IDC_SEND:
        SendChatInput();
        return;
    case IDC_FACES:
        ShowFacePicker();
        return;
    case IDC_LIST_TOGGLE:
        ToggleUserList();
        return;
    case IDC_HELP:
        OnHelpCommand();
        return;
    case IDC_SKIN_MENU:
        ShowSkinMenu();
        return;
    case IDC_SCREENSHOT:
    case IDC_SCREENSHOT_KEY:
        OnScreenshotCommand();
        return;
    default:
        break;
    }
    if (id >= 32777 && id <= 32783) {
        m_crChatColor = presets[id - 32777];
        m_pChatInput->setFocus();
        return;
    }
    CSkinFrameDlg::OnCommand(id);
}

void CGameFrameDlg::OnNotifierClick(int index, QWidget* from)
{
    // Only the frame's own notifier, and only its two answers.
    if ((index != 0 && index != 1) || !from || from != m_pNotifier)
        return;
    m_pNotifier->hide();
    OnNotifierClosed(index == 0);
}

void CGameFrameDlg::AddFriend(std::uint32_t userId)
{
    const UserRecord* user = FindListUser(userId);
    if (!user)
        return;
    if (userId == m_dwUserID) {
        SkinMessageBox(QStringLiteral("不能添加自己为好友"), QStringLiteral("系统消息"), MB_OK, this);
        return;
    }
    const QByteArray body = FriendNotice { userId, user->nickname }.Encode();
    SendLobbyCommand(LobbyNoticeCode::AddFriend, body.constData(), std::uint32_t(body.size()));
}

void CGameFrameDlg::ChooseSkin(int index)
{
    if (index < 0 || std::size_t(index) >= m_SkinList.size())
        return;
    const QString path = m_SkinList[std::size_t(index)].path;
    ApplySkin(path);
    if (CGameApp* app = CGameApp::Instance())
        CIniFile(app->GetConfigIniPath())
            .WriteString(QStringLiteral("皮肤"), QStringLiteral("path"), MakeRelativePath(path));
}

void CGameFrameDlg::BuildSkinMenu(QMenu& menu)
{
    const CGameApp* app = CGameApp::Instance();
    const QString current = app ? app->GetSkinDir() : QString();
    for (std::size_t i = 0; i < m_SkinList.size(); ++i) {
        QAction* action = menu.addAction(m_SkinList[i].name);
        action->setData(int(100 + i));
        action->setCheckable(true);
        action->setChecked(m_SkinList[i].path == current);
        // Only the first seventeen entries have a command.
        action->setEnabled(i < 17);
    }
}

void CGameFrameDlg::ShowSkinMenu()
{
    QMenu menu(this);
    BuildSkinMenu(menu);
    const QAction* chosen = menu.exec(m_pBtnSkin->mapToGlobal(QPoint(0, m_pBtnSkin->height())));
    if (chosen)
        OnCommand(chosen->data().toInt());
}

// ---- Keyboard ---------------------------------------------------------------

bool CGameFrameDlg::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Every popup menu of the program takes the skin's menu colours before
    // it is first laid out.
    if (type == QEvent::Polish) {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->styleSheet().isEmpty())
            ApplyMenuColours(*menu);
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            // The arena's layout editor sees every key once: at the widget
            // it is delivered to first, not again on its way up.
            QWidget* focus = QApplication::focusWidget();
            if (IsArena() && m_pGameView && (widget == focus || (!focus && widget == this))) {
                CLayoutController& layout = m_pGameView->Layout();
                const bool wasEditing = layout.IsEditing();
                layout.OnEditorKey(*static_cast<QKeyEvent*>(event));
                // While the editor is on, the space bar and the arrows are
                // its own: they move and mark elements, and must not type
                // into the chat input or press a focused button as well.
                if (layout.IsEditing() != wasEditing)
                    m_pGameView->m_bKeyLock = layout.IsEditing();
            }
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (type == QEvent::KeyPress && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                SendChatInput();
                return true;
            }
            if (type == QEvent::KeyPress && key == Qt::Key_Escape)
                return true;
            if (m_pGameView && m_pGameView->m_bKeyLock && IsKeyLockKey(key))
                return true;
        }
    }
    return CSkinFrameDlg::eventFilter(watched, event);
}

// ---- Leaving ----------------------------------------------------------------

void CGameFrameDlg::OnCancel()
{
    if (m_bWindowDestroyed)
        return;
    if (IsArena()) {
        OnArenaCancel();
        return;
    }
    if (GetMyUser() && !m_bQuitting && !IsLooker() && IsPlaying()) {
        const int answer = SkinMessageBox(QStringLiteral("您正在游戏中，退出后系统将为您托管，是否确定？"),
            m_strStationName, MB_YESNO | MB_DEFBUTTON2 | MB_ICONASTERISK, this);
        if (answer != IDYES)
            return;
        SendLobbyCommand(LobbyNoticeCode::LeaveAutoPlay);
        DestroyWindow();
        return;
    }
    SendLobbyCommand(LobbyNoticeCode::Leave);
    DestroyWindow();
}

void CGameFrameDlg::SetEndReason(const QString& why)
{
    if (!m_strEndReason.isEmpty() || why.isEmpty())
        return;
    m_strEndReason = why;
    WriteLog("table ended: %s", why.toUtf8().constData());
}

void CGameFrameDlg::LeaveTable()
{
    // Leaving without a question is never the player's own choice.
    SetEndReason(QStringLiteral("the table was left without the player"));
    GetSoundManager()->FreeAll();
    OnLeaveTable();
    // The arena edition closes through its close questions.
    if (IsArena()) {
        PostClose();
        return;
    }
    m_bQuitting = true;
    OnCancel();
}

void CGameFrameDlg::reject()
{
    OnCancel();
}

void CGameFrameDlg::closeEvent(QCloseEvent* event)
{
    if (m_bWindowDestroyed) {
        event->accept();
        return;
    }
    event->ignore();
    OnCancel();
}

void CGameFrameDlg::DestroyWindow()
{
    if (m_bWindowDestroyed)
        return;
    m_bWindowDestroyed = true;
    MarkWindowDestroyed(this);
    // Nothing the lobby sends from now on has a window to go to; the game's
    // own parts may go before the frame's.
    m_Lobby.Channel().SetDataSink(nullptr);
    m_Timers.KillAll();
    m_Socket.Close(false);
    if (qApp)
        qApp->removeEventFilter(this);
    hide();
    Q_EMIT windowDestroyed();
}

void CGameFrameDlg::PostClose()
{
    QMetaObject::invokeMethod(
        this, [this] { OnCancel(); }, Qt::QueuedConnection);
}
