// Both roads into the frame: messages over TCP (OnReceive) and records of the
// lobby channel (OnLobbyData: relayed game messages and room events), the
// framework messages they carry, the room information and the lobby's notice.
#include "frame/GameFrameDlg.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/Clock.h"
#include "foundation/core/Log.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "frame/ChatRichEdit.h"
#include "frame/GameApp.h"
#include "frame/HtmlPane.h"
#include "frame/wire/Channel.h"
#include "frame/wire/MessageIds.h"
#include "layout/GameView.h"

#include <QComboBox>
#include <algorithm>
#include <utility>

// ---- TCP road ---------------------------------------------------------------

bool CGameFrameDlg::OnReceive(
    const PacketHeader* message, const void* body, std::uint32_t bodyLength, CClientSocket* socket)
{
    // Set before any check, so even a message this edition ignores updates the time of the last
    // receive.
    m_tLastReceive = Clock::NowMs();
    // Editions that do not route TCP accept and drop every message.
    if (!m_Edition.routesTcp || !message)
        return true;
    const std::uint32_t id = message->id;
    WriteLog("mainid=%ld", long(id));
    // The body is copied because Deliver may hold it after this call returns. An empty body
    // becomes an empty array.
    QByteArray copy = body && bodyLength ? QByteArray(static_cast<const char*>(body), qsizetype(bodyLength))
                                         : QByteArray();
    // The keep-alive is answered at once, even while another message is
    // being handled: it changes nothing but the server's patience.
    if (id == MsgId::KeepAlive) {
        RouteTcp(id, copy);
        return true;
    }
    // The first field marks the message as coming from the TCP road.
    Deliver({ true, id, std::move(copy) });
    return true;
}

void CGameFrameDlg::RouteTcp(std::uint32_t id, const QByteArray& body)
{
    const auto length = std::uint32_t(body.size());
    // An empty body is passed on as a null pointer with length 0.
    const void* data = body.isEmpty() ? nullptr : body.constData();
    if (id == MsgId::KeepAlive) {
        // The keep-alive is answered with an empty keep-alive.
        m_Socket.SendPacket(MsgId::KeepAlive, nullptr, 0);
        return;
    }
    const Wire::CMessageTable& table = *m_Edition.messages;
    const Wire::MessageEntry* entry = table.Find(id, Wire::Flow::ToClient);
    // A framework message whose body fails the table's check is dropped and reaches no handler.
    // Ids that are not framework messages, or not in the table, go to the game unchecked.
    if (entry && entry->frameworkTcp) {
        // Every body is checked here, before any handler runs.
        if (table.Accept(id, length, Wire::Flow::ToClient, "frame"))
            HandleFrameworkMessage(id, data, length);
        return;
    }
    OnGameMessage(id, data, length);
}

void CGameFrameDlg::Deliver(Pending message)
{
    // A send on the lobby road waits for its answer and serves the lobby
    // meanwhile: what arrives then would run inside the handler that sent
    // (a click's, say), which may be freed by it. It waits until that
    // handler has returned.
    const bool ownSendWaits = m_Lobby.Channel().IsSending();
    // Messages are held while a dispatch is already running (a handler's nested receive) or while
    // a lobby send waits.
    if (m_nDispatchDepth > 0 || ownSendWaits) {
        Hold(std::move(message));
        // A drain is posted only outside any dispatch, because a running DrainPending loop takes
        // held messages itself.
        if (m_nDispatchDepth == 0)
            PostDrain();
        return;
    }
    // Messages held before (an answered box lifted the hold inside a
    // handler) go first.
    m_nPendingBytes += std::size_t(message.body.size());
    m_Pending.push_back(std::move(message));
    DrainPending();
}

void CGameFrameDlg::Hold(Pending message)
{
    const auto size = std::size_t(message.body.size());
    // A message is held only if the count and the byte total both stay within their bounds. With a
    // bound of 100 messages, the 101st empties the whole queue, itself included.
    if (m_Pending.size() < m_nHeldMaxMessages && m_nPendingBytes + size <= m_nHeldMaxBytes) {
        m_nPendingBytes += size;
        m_Pending.push_back(std::move(message));
        return;
    }
    const bool restarts = UsesTcpRoad();
    WriteLog("held messages over the bound (%lu messages, %lu bytes): dropped, %s",
        static_cast<unsigned long>(m_Pending.size() + 1), static_cast<unsigned long>(m_nPendingBytes + size),
        restarts ? "the server connection is closed and made again"
                 : "the lobby road goes on with the messages after them");
    m_Pending.clear();
    m_nPendingBytes = 0;
    // On the TCP road they belong to the session that is given up; the new
    // one's login brings the table again. The lobby road has no session of
    // its own to start again.
    if (restarts) {
        // The watchdog stops and the socket closes; the held messages are already gone.
        m_Timers.KillTimer(TIMER_WATCHDOG);
        m_Socket.Close(true);
    }
}

void CGameFrameDlg::PostDrain()
{
    // At most one drain is queued at a time.
    if (m_bDrainPosted)
        return;
    m_bDrainPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared first, so the checks below can post again.
            m_bDrainPosted = false;
            if (m_Pending.empty() || m_nDispatchDepth > 0)
                return; // the outer handling takes them
            // While a lobby send still waits, the drain goes back through the event loop until the
            // send has finished.
            if (m_Lobby.Channel().IsSending()) {
                PostDrain();
                return;
            }
            DrainPending();
        },
        Qt::QueuedConnection);
}

void CGameFrameDlg::DrainPending()
{
    // Raising the depth makes Deliver hold anything that arrives during a handler, and this loop
    // then takes it.
    ++m_nDispatchDepth;
    while (!m_Pending.empty()) {
        // Each message leaves the queue before it is routed, because its handler may add more.
        const Pending next = std::move(m_Pending.front());
        m_Pending.pop_front();
        // The byte total is clamped so that it never drops below zero.
        m_nPendingBytes -= std::min(m_nPendingBytes, std::size_t(next.body.size()));
        if (next.tcp)
            RouteTcp(next.id, next.body);
        else
            RouteLobby(std::uint16_t(next.id), next.body);
    }
    --m_nDispatchDepth;
}

int CGameFrameDlg::AnsweredMessageBox(const QString& text, const QString& caption, int type)
{
    // While the box is open, the depth is zero, so messages arriving during the box's event loop
    // are handled at once instead of waiting for the handler that opened it. The depth is restored
    // afterwards.
    const int depth = std::exchange(m_nDispatchDepth, 0);
    const int answer = SkinMessageBox(text, caption, type, this);
    m_nDispatchDepth = depth;
    return answer;
}

bool CGameFrameDlg::HandleFrameworkMessage(std::uint32_t id, const void* body, std::uint32_t length)
{
    // The arena edition uses its own handler for every framework message.
    if (IsArena())
        return HandleArenaMessage(id, body, length);
    switch (id) {
    case MsgId::SystemNotice:
        OnSystemNotice(body, length);
        return true;
    case MsgId::SpeechLobby:
    // Both speech ids share one handler.
    case MsgId::Speech:
        OnSpeech(body, length);
        return true;
    case MsgId::ReadyOrStarted:
        OnGameStarted(body, length);
        return true;
    case MsgId::MatchInfo:
        OnMatchInfo(body, length);
        return true;
    case MsgId::UserList:
        OnUserList(body, length);
        return true;
    case MsgId::UserUpdates:
        OnUserUpdates(body, length);
        return true;
    case MsgId::UsersRemoved:
        OnUsersRemoved(body, length);
        return true;
    case MsgId::MatchFinished:
        OnMatchFinished(body, length);
        return true;
    case MsgId::LeftMatch:
        OnLeftMatch(body, length);
        return true;
    case MsgId::UserState:
        OnUserState(body, length);
        return true;
    case MsgId::UserStatus:
        OnUserStatus(body, length);
        return true;
    case MsgId::UserEntered:
        OnUserEntered(body, length);
        return true;
    case MsgId::WatchedPlayerLeft:
        OnWatchedPlayerLeft(body, length);
        return true;
    case MsgId::UserRecords:
        OnUserRecords(body, length);
        return true;
    case MsgId::RoomInfo:
        OnRoomInfo(body, length);
        return true;
    case MsgId::GameEnded:
        OnGameEnded(body, length);
        return true;
    case MsgId::Award:
        OnAward(body, length);
        return true;
    case MsgId::AwardCountdown:
        OnAwardCountdown(body, length);
        return true;
    case MsgId::UserDetails:
        OnUserDetails(body, length, false);
        return true;
    case MsgId::UserDetails32:
        // The second id is handled by the same code with the flag set.
        OnUserDetails(body, length, true);
        return true;
    case MsgId::ScoreDelta:
        OnScoreDelta(body, length);
        return true;
    case MsgId::LobbyFlag:
        OnLobbyFlagReply(body, length);
        return true;
    default:
        // An unknown id returns false.
        return false;
    }
}

// ---- Lobby road -------------------------------------------------------------

bool CGameFrameDlg::OnLobbyData(
    const ChannelHeader* header, const void* body, std::uint16_t bodyLength, std::uint32_t)
{
    // Records shorter than the 8-byte head that RouteLobby strips are refused.
    if (!header || !body || bodyLength < 8)
        return false;
    QByteArray copy(static_cast<const char*>(body), bodyLength);
    // A keep-alive on the game main is answered at once; its id is the body's first four bytes.
    if (header->main == Wire::kMainGame && Wire::GetU32(body) == MsgId::KeepAlive) {
        RouteLobby(header->main, copy);
        return true;
    }
    Deliver({ false, header->main, std::move(copy) });
    return true;
}

void CGameFrameDlg::RouteLobby(std::uint16_t main, const QByteArray& body)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(body.constData());
    // OnLobbyData guarantees at least 8 bytes, so this cannot go negative; a 20-byte record leaves
    // 12 bytes starting at data + 8.
    const auto rest = std::uint32_t(body.size() - 8);
    if (main == Wire::kMainGame) {
        // The first 8 bytes are read as the relayed message's header.
        const PacketHeader head = PacketHeader::Decode(data);
        OnRelayMessage(&head, rest ? data + 8 : nullptr, rest);
    } else if (main == Wire::kMainRoomEvent) {
        // A room event's code is the first four bytes. Records with any other main are ignored.
        OnRoomEvent(Wire::GetU32(data), rest ? data + 8 : nullptr, rest);
    }
}

bool CGameFrameDlg::OnRelayMessage(const PacketHeader* message, const void* payload, std::uint32_t length)
{
    if (!HasWindow() || !message)
        return false;
    // The length is cut to 16 bits.
    length &= 0xFFFF;
    const std::uint32_t id = message->id;
    if (id == MsgId::KeepAlive) {
        // A relayed keep-alive is answered through the lobby, not the socket.
        SendToLobby(MsgId::KeepAlive, nullptr, 0);
        return true;
    }
    const Wire::CMessageTable& table = *m_Edition.messages;
    const Wire::MessageEntry* entry = table.Find(id, Wire::Flow::ToClient);
    // Unlike the TCP road, a relayed framework message also goes on to the game, and the game's
    // answer is returned.
    if (entry && entry->frameworkLobby && table.Accept(id, length, Wire::Flow::ToClient, "frame"))
        HandleFrameworkMessage(id, payload, length);
    return OnGameMessage(id, payload, length);
}

bool CGameFrameDlg::OnRoomEvent(std::uint32_t code, const void* body, std::uint32_t length)
{
    // The arena tells the lobby 1 while it has no window yet.
    if (!HasWindow())
        return IsArena();
    // The arena edition knows neither the refresh nor the lobby's notice.
    if (IsArena() && (code == RoomEventCode::UserRefresh || code == RoomEventCode::LobbyNotice))
        return false;
    switch (code) {
    case RoomEventCode::UserLeave:
        OnUserLeave(code, body, length);
        break;
    case RoomEventCode::UserSit:
        OnUserSit(code, body, length);
        break;
    case RoomEventCode::UserUpdate:
        OnUserUpdate(code, body, length);
        break;
    case RoomEventCode::ResetTable:
        ResetTable();
        break;
    case RoomEventCode::CloseClient:
        // The lobby ends the client: no question, and no close command
        // back to the lobby that asked for it.
        m_bQuitting = true;
        SetEndReason(QStringLiteral("the lobby closed the table"));
        m_Lobby.Channel().Close(false);
        PostClose();
        break;
    case RoomEventCode::TableEnded:
        OnTableEnded(code, body, length);
        break;
    case RoomEventCode::TableStarted:
        OnTableStarted(code, body, length);
        break;
    case RoomEventCode::LookerEnter:
        OnLookerEnter(code, body, length);
        break;
    case RoomEventCode::LookerLeave:
        OnLookerLeave(code, body, length);
        break;
    case RoomEventCode::UserOffline:
        OnUserOffline(code, body, length);
        break;
    case RoomEventCode::RoomPair:
        OnRoomPair(code, body, length);
        break;
    case RoomEventCode::UserRefresh:
        OnUserRefresh(code, body, length);
        break;
    case RoomEventCode::LobbyNotice:
        OnLobbyNotice(code, body, length);
        break;
    default:
        break;
    }
    // The arena answers 1 only for the table reset and the close.
    if (IsArena())
        return code == RoomEventCode::ResetTable || code == RoomEventCode::CloseClient;
    // Other editions answer true for every code, unknown ones included.
    return true;
}

void CGameFrameDlg::OnLobbyNotice(std::uint32_t, const void* body, std::uint32_t length)
{
    const auto notice = LobbyNoticeRecord::Decode(body, length);
    // A record that fails to decode is ignored.
    if (!notice)
        return;
    // The text goes both to the system text and into the chat; a page opens only when the notice
    // carries an address.
    OnSystemText(notice->text);
    ChatWriteLine(notice->text);
    if (!notice->address.isEmpty())
        ShowHtmlPage(notice->address);
}

// ---- Room information and the lobby flag -------------------------------------

void CGameFrameDlg::OnRoomInfo(const void* body, std::uint32_t length)
{
    const auto setup = RoomSetup::Decode(body, length);
    if (!setup)
        return;
    // Earlier static texts are hidden before the new status text is shown.
    HideStaticTexts();
    m_bMatch = true;
    m_RoomBlock = setup->block;
    if (!setup->statusText.isEmpty())
        ShowStaticText(setup->statusText);
    if (!setup->pageAddress.isEmpty())
        ShowHtmlPage(setup->pageAddress);
    UpdateTitle();
    SeatPanel(GetMySeat());

    // The player's own list record, and every list user at the same table with a seat, are copied
    // into the seat slots, which are bounds-checked. The player's own seat is filled again in the
    // loop.
    if (const UserRecord* mine = GetMyListUser(); mine && mine->seat != UserRecord::kNoSeat) {
        const UserRecord own = *mine;
        if (own.seat < m_Users.size()) {
            m_Users[own.seat] = own;
            SeatPanel(own.seat);
        }
        for (const auto& entry : m_ListUsers) {
            if (entry->tableNumber == own.tableNumber && entry->seat != UserRecord::kNoSeat
                && entry->seat < m_Users.size()) {
                m_Users[entry->seat] = *entry;
                SeatPanel(entry->seat);
            }
        }
    }
    if (setup->Kind() == 4) {
        // Elapsed match time is counted from the start time and never goes below zero; a start 100
        // s ago gives 100. The clock then ticks every second.
        m_nMatchSeconds = std::max<std::int64_t>(0, CalendarNow() - std::int64_t(setup->startTime));
        m_Timers.SetTimer(m_Edition.matchClockTimer, 1000);
    }
    // Flag bit 4 keeps the chat input hidden; without it, the input and its buttons are shown.
    // This code never hides them.
    if (!(setup->Flags() & 4)) {
        for (QWidget* w :
            std::initializer_list<QWidget*> { m_pChatInput, m_pBtnSend, m_pBtnScreenshot, m_pBtnFaces })
            w->show();
    }
    // A list-only setup only re-sorts and redraws the list, returning before the layout changes.
    if (setup->ListOnly()) {
        ListSort();
        ListInvalidate();
        OnRoomSetup(*setup);
        return;
    }
    // The lobby layout needs the lobby pictures, so they are loaded before Relayout places the
    // widgets by their sizes.
    m_bLobbyLayout = true;
    if (CGameApp* app = CGameApp::Instance())
        LoadSkinBitmaps(app->GetSkinDir());
    Relayout();
    ListSetType(m_nGameType);
    m_pChatBox->update();
    m_pHtmlPane->update();
    update();
    OnRoomSetup(*setup);
}

void CGameFrameDlg::OnLobbyFlagReply(const void* body, std::uint32_t length)
{
    // Only a one-byte body is answered; it is sent back to the lobby together with the room ID.
    if (length != 1 || !body)
        return;
    const QByteArray reply
        = LobbyFlagReply { std::uint32_t(m_nRoomID), *static_cast<const std::uint8_t*>(body) }.Encode();
    SendLobbyCommand(LobbyNoticeCode::FlagReply, reply.constData(), std::uint32_t(reply.size()));
}

void CGameFrameDlg::ShowHtmlPage(const QString& address)
{
    m_pHtmlPane->Navigate(address);
}
