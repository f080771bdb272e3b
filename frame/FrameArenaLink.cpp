// The arena edition's start-up (both halves), its login and sends, and its
// close questions. The kind named by "/RuleParmName:" decides the road: the
// free arena talks through the lobby channel, every other kind over TCP.
#include "frame/GameFrameDlg.h"

#include "foundation/core/Clock.h"
#include "foundation/core/Helpers.h"
#include "foundation/core/Log.h"
#include "foundation/skin/DlgItem.h"
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/SystemMessageBox.h"
#include "foundation/sound/SoundManager.h"
#include "frame/GameApp.h"
#include "frame/SkinScan.h"
#include "frame/UserListCtrl.h"
#include "frame/net/LobbyLinkSettings.h"
#include "frame/wire/ArenaIds.h"
#include "frame/wire/ArenaRecords.h"
#include "frame/wire/MessageIds.h"
#include "layout/GameView.h"

#include <QApplication>
#include <QComboBox>
#include <QMetaObject>

#include <limits>

namespace {
// This is the message-box style value that makes the second button, No, the default answer in the
// close questions below.
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr std::uint16_t kShowMatchInfoCommand = 41248;
constexpr qsizetype kMatchInfoUnitOffset = ArenaMatchInfo::kUnitOffset;
} // namespace

// Reads the switches, fixes the arena kind, then prepares either the socket road or the lobby
// road. It returns false only when the lobby channel cannot be opened. Missing socket details post
// a close and return true.
bool CGameFrameDlg::ArenaStartUp()
{
    const QString commandLine = CommandLine();
    ReadSwitches(commandLine, true, false);
    m_nGameType = 0;
    m_strRuleParmName = GetSwitchValue(commandLine, QStringLiteral("/RuleParmName:"));
    m_ArenaKind = ArenaKindOf(m_strRuleParmName);
    const ArenaKindTraits& kind = ArenaInfo();

    if (kind.connectsSocket) {
        const QString matchText = GetSwitchValue(commandLine, QStringLiteral("/MatchID:"));
        const QString userText = GetSwitchValue(commandLine, QStringLiteral("/UserID:"));
        // The socket road needs a match id text, a nonzero user id, a server address and a port
        // made only of digits.
        const bool usable = !matchText.isEmpty() && m_dwUserID != 0 && !m_strServerIP.isEmpty()
            && !m_strServerPort.isEmpty() && IsNumericText(m_strServerPort, int(m_strServerPort.size()));
        if (!usable) {
            SystemMessageBox(nullptr,
                QStringLiteral("初始化游戏失败，请重新下载吧,错误信息：%1 %2 ").arg(matchText, userText),
                windowTitle(), MB_ICONERROR);
            PostClose();
            return true;
        }
        StartReconnect();
        m_bLobbyLayout = false;
        for (QWidget* w : std::initializer_list<QWidget*> {
                 m_pChatTarget, m_pChatInput, m_pBtnListToggle, m_pBtnSend, m_pBtnScreenshot, m_pBtnFaces })
            w->hide();
    } else {
        m_bLobbyLayout = true;
        m_bFreeArenaPanel = true;
        m_pChatTarget->hide();
        for (QWidget* w : std::initializer_list<QWidget*> {
                 m_pChatInput, m_pBtnListToggle, m_pBtnSend, m_pBtnScreenshot, m_pBtnFaces })
            w->show();
    }
    m_pUserList->SetArenaKind(m_strRuleParmName);
    m_pUserList->show();

    if (CGameApp* app = CGameApp::Instance())
        LobbyLink::ApplyGuardTimeSetting(app->GetConfigIniPath());
    if (!OpenLobbyChannel()) {
        SystemMessageBox(
            nullptr, QStringLiteral("创建共享失败，程序将退出"), QStringLiteral("错误"), MB_ICONERROR);
        PostClose();
        return false;
    }
    // The queued call makes StartUp2 run from the event loop after this method has returned.
    QMetaObject::invokeMethod(
        this, [this] { StartUp2(); }, Qt::QueuedConnection);
    if (m_pGameView)
        m_pGameView->OnCommand(kShowMatchInfoCommand);
    return true;
}

void CGameFrameDlg::StartUp2()
{
    // The guard makes the second half run at most once, and never after the window has been
    // destroyed.
    if (m_bStartUp2Done || m_bWindowDestroyed)
        return;
    m_bStartUp2Done = true;
    CGameApp* app = CGameApp::Instance();
    if (app)
        GetSoundManager()->Init(app->GetRootDir() + QStringLiteral("/bass.dll"));
    CreateVoiceButton(QStringLiteral("按钮本土话"), QStringLiteral("本土话"));
    if (app) {
        ApplyConfiguredSkin();
        m_VoiceFiles = ScanVoiceFiles(app->GetSoundDir() + QStringLiteral("本土话"));
        if (m_pGameView)
            m_pGameView->LoadArenaButtonPictures(app->GetSkinDir());
    }
    if (m_pGameView)
        m_pGameView->setFocus();
    UpdateTitle();
    Maximize();
    m_bInitialised = true;
    Relayout();
    if (m_ArenaKind == ArenaKind::FreeArena) {
        // The free arena has no match information from a server. It gets a zero-filled buffer of
        // full size, with the unit text written at the unit offset.
        if (m_MatchInfo.size() != ArenaMatchInfo::kSize)
            m_MatchInfo = QByteArray(ArenaMatchInfo::kSize, '\0');
        Wire::ByteWriter unit(ArenaMatchInfo::kUnitWidth);
        unit.Text(QStringLiteral("金币"), ArenaMatchInfo::kUnitWidth);
        m_MatchInfo.replace(kMatchInfoUnitOffset, ArenaMatchInfo::kUnitWidth, unit.Take());
        if (m_pGameView)
            m_pGameView->ResetTable();
        SendLobbyCommand(LobbyNoticeCode::Started);
    }
    OrderMatchInfoElements();
    if (qApp)
        qApp->installEventFilter(this);
    show();
    raise();
    activateWindow();
    // The receive time is set just before the watchdog starts, so the watchdog measures from
    // start-up.
    m_tLastReceive = Clock::NowMs();
    m_Timers.SetTimer(TIMER_WATCHDOG, 1000);
}

void CGameFrameDlg::SendArenaLogin()
{
    m_bLoginPending = false;
    HideStaticTexts();
    m_Timers.SetTimer(TIMER_WATCHDOG, 1000);
    const QByteArray body
        = ArenaLogin { m_dwUserID, m_nRoomType, m_nMatchID, m_dwLookerID, m_strUserName }.Encode();
    // The login goes on the socket directly, whatever the kind.
    m_Socket.SendPacket(ArenaMsgId::Login, body.constData(), std::uint32_t(body.size()));
}

bool CGameFrameDlg::SendArenaReady()
{
    if (m_ArenaKind == ArenaKind::FreeArena) {
        const QByteArray body = LobbyReady { m_nRoomType, m_nMatchID, {} }.Encode();
        // The free arena counts as sent only when SendGameMessage returns 1; the other kinds
        // accept any nonzero result.
        return SendGameMessage(ArenaMsgId::ReadyRelayed, body.constData(), std::uint32_t(body.size())) == 1;
    }
    const QByteArray body = ArenaReady { m_dwUserID, m_nRoomType, m_nMatchID }.Encode();
    return SendGameMessage(ArenaMsgId::Ready, body.constData(), std::uint32_t(body.size())) != 0;
}

bool CGameFrameDlg::SendContinue()
{
    // A looker sends nothing, and the call counts as a success.
    if (IsLooker())
        return true;
    if (m_ArenaKind == ArenaKind::FreeArena) {
        if (!SendArenaReady())
            return false;
        ShowStartButton(false);
        if (m_pGameView)
            m_pGameView->update();
        return true;
    }
    const QByteArray body = ArenaReady { m_dwUserID, m_nRoomType, m_nMatchID }.Encode();
    return SendGameMessage(ArenaMsgId::Continue, body.constData(), std::uint32_t(body.size())) != 0;
}

bool CGameFrameDlg::SendChangeTable()
{
    if (IsLooker())
        return true;
    const QByteArray body = ArenaReady { m_dwUserID, m_nRoomType, m_nMatchID }.Encode();
    return SendGameMessage(ArenaMsgId::ChangeTable, body.constData(), std::uint32_t(body.size())) != 0;
}

bool CGameFrameDlg::SendBuyHealth(std::int64_t coins)
{
    if (IsLooker())
        return false;
    // The allowed range is 1 up to the largest 32-bit value. For example, 3000000000 coins are
    // logged and refused before encoding.
    if (coins <= 0 || coins > std::numeric_limits<std::int32_t>::max()) {
        WriteLog("buy health: %lld coins refused", static_cast<long long>(coins));
        return false;
    }
    const QByteArray body
        = ArenaBuyHealth { m_dwUserID, m_nRoomType, m_nMatchID, std::int32_t(coins) }.Encode();
    return SendGameMessage(ArenaMsgId::BuyHealth, body.constData(), std::uint32_t(body.size())) != 0;
}

int CGameFrameDlg::InjectMessage(std::uint32_t id, const void* body, std::uint32_t length)
{
    const UserRecord* me = GetMyUser();
    // The message is refused without an own seated record, when the body plus header exceeds the
    // packet limit, or when a length comes with no body.
    if (!me || me->seat == UserRecord::kNoSeat || length > Wire::kMaxPacketSize - PacketHeader::kSize
        || (length != 0 && !body))
        return 0;
    // The header's length counts the header as well, as a received packet's would. The message is
    // then handled by the relay path as if it had arrived.
    const PacketHeader head { id, length + PacketHeader::kSize };
    return OnRelayMessage(&head, length != 0 ? body : nullptr, length) ? 1 : 0;
}

UserRecord* CGameFrameDlg::ArenaOwnRecord()
{
    // The arena's own record is the seat table's: a user only in the list
    // has none.
    const std::uint32_t own = OwnId();
    // An own id of 0 never matches, so an unknown own id gives null.
    for (UserRecord& u : m_Users) {
        if (own != 0 && u.userId == own)
            return &u;
    }
    return nullptr;
}

std::uint32_t CGameFrameDlg::ChatMessageId() const
{
    return IsArena() && m_ArenaKind != ArenaKind::FreeArena ? ArenaMsgId::Chat : MsgId::Chat;
}

void CGameFrameDlg::OnArenaCancel()
{
    const bool asks = GetMyUser() && !m_bQuitting && !IsLooker();
    // In the free arena, a seated player who is playing is asked first. Yes sends LeaveAutoPlay,
    // and the window stays open in both cases. Otherwise the lobby is told and the window closes.
    if (m_ArenaKind == ArenaKind::FreeArena) {
        if (asks && IsPlaying()) {
            if (SkinMessageBox(
                    ArenaFreeCloseQuestion(), m_strGameName, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, this)
                == IDYES)
                SendLobbyCommand(LobbyNoticeCode::LeaveAutoPlay);
            return;
        }
        SendLobbyCommand(LobbyNoticeCode::Leave);
        DestroyWindow();
        return;
    }
    // Other kinds ask only during a match, and any answer but Yes keeps the window open.
    if (asks && m_bMatch
        && SkinMessageBox(QString::fromUtf8(ArenaInfo().closeQuestion), m_strGameName,
               MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, this)
            != IDYES)
        return;
    DestroyWindow();
}

void CGameFrameDlg::ShowResult() { }
void CGameFrameDlg::EnableContinue(bool) { }
void CGameFrameDlg::ShowStartButton(bool show)
{
    // Without a game view, nothing is shown or hidden.
    if (m_pGameView)
        m_pGameView->ShowStartButton(show);
}
void CGameFrameDlg::CloseResultDialog() { }
