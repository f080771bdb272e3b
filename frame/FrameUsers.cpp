// The seat table and the list array through the lobby's room events and the
// game server's user messages, the table reset and the grey chat lines.
#include "frame/GameFrameDlg.h"

#include "foundation/core/ByteIo.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "frame/ChatMarkup.h"
#include "frame/GameApp.h"
#include "frame/wire/MessageIds.h"
#include "frame/wire/UserScores.h"
#include "layout/GameView.h"

#include <QComboBox>
#include <QCursor>
#include <QMenu>

namespace {
// Each line starts with a colour tag of the chat markup. WriteUserLine writes it after the grey
// nickname.
const QString kEntered = QStringLiteral("<c=8421504> 进来了");
const QString kWatching = QStringLiteral("<c=8421504> 进来旁观了");
const QString kLeft = QStringLiteral("<c=8421504> 离开了");
const QString kOffline = QStringLiteral("<c=8421504> 断线了");
} // namespace

// ---- Helpers ----------------------------------------------------------------

std::optional<UserRecord> CGameFrameDlg::DecodeUser(const void* data, qsizetype size) const
{
    // Only a record of exactly UserRecord::kSize bytes is read; a shorter or longer one is refused
    // rather than cut. The edition's own decoder does the reading, so the main and arena editions
    // can lay the record out differently.
    if (!data || size != UserRecord::kSize)
        return std::nullopt;
    return m_Edition.decodeUser(data, size);
}

// Only a body of exactly RoomEvent::kSize bytes is read. Byte 0 is the reason, byte 1 the seat,
// bytes 4 to 7 the extra value, and the user record starts at byte 8. Bytes 2 and 3 are not read.
std::optional<RoomEvent> CGameFrameDlg::DecodeRoomEvent(const void* data, std::uint32_t length) const
{
    if (!data || length != std::uint32_t(RoomEvent::kSize))
        return std::nullopt;
    const auto* b = static_cast<const std::uint8_t*>(data);
    // If the embedded user record fails its decode, the whole event is refused and the handler
    // does nothing.
    const auto user = DecodeUser(b + 8, UserRecord::kSize);
    if (!user)
        return std::nullopt;
    RoomEvent e;
    e.reason = b[0];
    e.seat = b[1];
    e.extra = Wire::GetU32(b + 4);
    e.user = *user;
    return e;
}

// A seat past the end of the seat table, such as UserRecord::kNoSeat, is ignored, so callers may
// pass any user's seat unchecked.
void CGameFrameDlg::SeatPanel(std::uint8_t seat)
{
    if (m_pGameView && seat < m_Users.size())
        m_pGameView->UpdateSeatPanel(seat);
}

void CGameFrameDlg::ClearSeatPanel(std::uint8_t seat)
{
    if (m_pGameView)
        m_pGameView->ClearSeatPanel(seat);
}

// Out-of-range seats are ignored, so OnUserStatus can pass the seat straight from the wire.
void CGameFrameDlg::ClearSeat(std::uint8_t seat)
{
    if (seat < m_Users.size())
        ClearSeatRecord(m_Users[seat]);
}

// Every seat holding the id is refreshed, not only the first one. The values come from the list
// entry through CopyListValuesToSeat.
void CGameFrameDlg::RefreshSeatCopies(const UserRecord& entry)
{
    for (UserRecord& u : m_Users) {
        if (u.userId == entry.userId)
            CopyListValuesToSeat(u, entry);
    }
}

// The clicked user's id is kept in m_dwRightClickedUser, because the menu command reaches
// AddFriend through OnCommand, which reads it from there.
void CGameFrameDlg::OnUserListRightClick(const UserRecord* user)
{
    // The main editions leave the right click to their games; the arena
    // offers the one thing it can do with a user: ask for friendship.
    if (!IsArena())
        return;
    // A click on no user resets the remembered id, so a later add-friend command does not act on a
    // user clicked earlier.
    if (!user) {
        m_dwRightClickedUser = 0;
        return;
    }
    m_dwRightClickedUser = user->userId;
    QMenu menu(this);
    menu.addAction(QStringLiteral("加为好友"))->setData(kAddFriendCommand);
    // The menu opens downwards from the pointer.
    const QPoint at = QCursor::pos() + QPoint(0, menu.sizeHint().height());
    // The result is compared with the data given to the one action. Any other outcome, such as a
    // dismissed menu, does nothing.
    if (CGameView::RunMenu(menu, at) == kAddFriendCommand)
        OnCommand(kAddFriendCommand);
}

// The nickname goes through ChatPlainText before it is written in grey. The fixed line with its
// own colour tag follows.
void CGameFrameDlg::WriteUserLine(const QString& nickname, const QString& line)
{
    ChatWriteColored(ChatPlainText(nickname), kGrey);
    ChatWriteLine(line);
}

// An entry already listed under the id is overwritten in place and its row updated; otherwise a
// new record is appended and gets a row. Flag 0 also refreshes the user's seat copies; flag 1,
// used for lookers, leaves the seats alone.
void CGameFrameDlg::AddListUser(const UserRecord& record, int flag)
{
    if (UserRecord* entry = FindListUser(record.userId)) {
        *entry = record;
        if (flag == 0)
            RefreshSeatCopies(*entry);
        ListUpdateRow(entry);
        return;
    }
    ListAddRow(AppendUserRecord(m_ListUsers, record));
}

// m_pGameView is used without a test here; every caller in this file checks it first.
void CGameFrameDlg::RefreshGameTable()
{
    // The arena view's refresh is empty: its frame resets the game's table.
    if (IsArena())
        m_pGameView->ResetTable();
    else
        m_pGameView->RefreshTable();
}

// ---- Room events ------------------------------------------------------------

void CGameFrameDlg::OnUserLeave(std::uint32_t, const void* body, std::uint32_t length)
{
    // The hook is given the record at the leaving user's seat before any seat is cleared, so it
    // still sees that user.
    const auto event = DecodeRoomEvent(body, length);
    if (!event)
        return;
    const UserRecord& user = event->user;
    if (const UserRecord* seat = GetUserBySeat(user.seat))
        OnUserLeaving(seat);
    // The arena's own user: reason 0 resets the table and hides the view. Reasons 1 and 2 show a
    // box and then leave the table. Any other reason is ignored. No leave line is written and the
    // list is left as it is.
    if (user.userId == m_dwUserID && IsArena()) {
        // The arena client leaves through its own close, after a box.
        switch (event->reason) {
        case 0:
            ResetTable();
            if (m_pGameView)
                m_pGameView->hide();
            return;
        case 1:
        case 2:
            SkinMessageBox(event->reason == 1 ? QStringLiteral("您的金币不足，将退出游戏")
                                              : QStringLiteral("你被玩家请出房间"),
                QStringLiteral("系统消息"), MB_OK, this);
            LeaveTable();
            return;
        default:
            return;
        }
    }
    // The main editions' own user: reason 0 resets the table. Reasons 1, 2 and 5 put their text in
    // the chat and the match message, but leave the seats and the list as they were. Other reasons
    // do nothing.
    if (user.userId == m_dwUserID) {
        QString text;
        switch (event->reason) {
        case 0:
            ResetTable();
            return;
        case 1:
            text = QStringLiteral("您的金币不足，请关闭游戏充值后继续");
            break;
        case 2:
            text = QStringLiteral("你被玩家请出房间");
            break;
        case 5:
            text = QStringLiteral("您的金币已经超过封顶，请先关闭游戏");
            break;
        default:
            return;
        }
        m_ChatOut.AddLine(text);
        ShowMatchMessage(text);
        return;
    }
    // The seat record is cleared first, so the repaint that follows draws the seat empty.
    if (event->seat < m_Users.size()) {
        ClearSeat(event->seat);
        ClearSeatPanel(event->seat);
        SeatPanel(event->seat);
    }
    if (UserRecord* entry = FindListUser(user.userId)) {
        // The row goes first: RemovePtr drops the owning pointer, and the row must not refer to a
        // destroyed record.
        ListRemoveRow(entry);
        RemovePtr(m_ListUsers, entry);
    }
    // The leave line is written even when the user had no list entry.
    WriteUserLine(user.nickname, kLeft);
}

void CGameFrameDlg::OnUserSit(std::uint32_t, const void* body, std::uint32_t length)
{
    const auto event = DecodeRoomEvent(body, length);
    if (!event)
        return;
    const UserRecord& user = event->user;
    const bool own = user.userId == m_dwUserID;
    // The arena edition keeps its table when its own user sits down again.
    if (own && !IsArena()) {
        ResetTable();
        UpdateTitle();
    }
    AddListUser(user, 0);
    // A user who was seated elsewhere leaves that seat.
    for (UserRecord& u : m_Users) {
        if (u.userId == user.userId)
            u = ZeroUserRecord();
    }
    const bool seated = user.seat < m_Users.size();
    if (seated) {
        m_Users[user.seat] = user;
        SeatPanel(user.seat);
    } else if (own && user.seat == UserRecord::kNoSeat
        && (m_nGameType == 4 || m_nGameType == 5 || m_nGameType == 6) && m_pGameView) {
        const SeatUser panel = ToSeatUser(user);
        m_pGameView->UpdateUserPanel(&panel);
        m_pGameView->RefreshTable();
    }
    // Only reason 0 writes the entered line, and never for the own user.
    if (event->reason == 0 && !own)
        WriteUserLine(user.nickname, kEntered);
    ListSort();
    ListInvalidate();
    if (IsArena() && own && user.status == UserStatusCode::Seated)
        ShowStartButton(true);
    // A user without a seat has no seat record: the hook gets the record.
    OnUserSeated(seated ? &m_Users[user.seat] : &user);
}

// Only a user who is already listed is updated; an unknown user is not added. The seat repaint is
// bounded by SeatPanel.
void CGameFrameDlg::OnUserUpdate(std::uint32_t, const void* body, std::uint32_t length)
{
    const auto event = DecodeRoomEvent(body, length);
    if (!event)
        return;
    const UserRecord& user = event->user;
    if (UserRecord* entry = FindListUser(user.userId)) {
        *entry = user;
        RefreshSeatCopies(*entry);
        ListUpdateRow(entry);
        SeatPanel(user.seat);
        ListInvalidate();
    }
    // The own user's update always refreshes the table, even without a list entry.
    if (user.userId == m_dwUserID && m_pGameView)
        RefreshGameTable();
}

void CGameFrameDlg::OnTableEnded(std::uint32_t code, const void*, std::uint32_t)
{
    // The start and end codes share this handler. A start sets every occupied seat to status 12;
    // any other code sets it to Seated.
    const bool started = code == RoomEventCode::TableStarted;
    if (started)
        UpdateTitle();
    for (std::size_t s = 0; s < m_Users.size(); ++s) {
        UserRecord& u = m_Users[s];
        // A user id of 0 marks an empty seat.
        if (u.userId == 0)
            continue;
        u.status = started ? 12 : UserStatusCode::Seated;
        if (UserRecord* entry = FindListUser(u.userId)) {
            // The seat copy follows its list entry only in slot, wealth,
            // game value, status and gold: taken whole it would bring back
            // the points and counts of when the user sat down, and the level
            // would jump back every hand. The entry is as new in all else.
            entry->status = u.status;
            ListUpdateRow(entry);
        }
        SeatPanel(std::uint8_t(s));
    }
    ListInvalidate();
}

void CGameFrameDlg::OnTableStarted(std::uint32_t code, const void* body, std::uint32_t length)
{
    OnTableEnded(code, body, length);
}

void CGameFrameDlg::OnLookerEnter(std::uint32_t, const void* body, std::uint32_t length)
{
    const auto event = DecodeRoomEvent(body, length);
    if (!event)
        return;
    const UserRecord& user = event->user;
    const bool own = user.userId == m_dwUserID;
    // The arena keeps its table when its own user starts watching.
    if (own && !IsArena()) {
        ResetTable();
        UpdateTitle();
    }
    // Flag 1: a looker has no seat, so no seat copies are refreshed.
    AddListUser(user, 1);
    if (event->reason == 0 && !own)
        WriteUserLine(user.nickname, kWatching);
    // The event's extra value is kept only for the own user.
    if (own)
        m_dwLookerID = event->extra;
    ListSort();
    ListInvalidate();
}

void CGameFrameDlg::OnLookerLeave(std::uint32_t, const void* body, std::uint32_t length)
{
    const auto event = DecodeRoomEvent(body, length);
    // The own user's leave as a looker is ignored entirely.
    if (!event || event->user.userId == m_dwUserID)
        return;
    if (UserRecord* entry = FindListUser(event->user.userId)) {
        ListRemoveRow(entry);
        RemovePtr(m_ListUsers, entry);
    }
    WriteUserLine(event->user.nickname, kLeft);
}

void CGameFrameDlg::OnUserOffline(std::uint32_t, const void* body, std::uint32_t length)
{
    // This body is a bare user record, not a room event. The whole record replaces both the seat
    // and the list entry; an unlisted user is not added.
    const auto user = DecodeUser(body, length);
    if (!user)
        return;
    if (user->seat < m_Users.size()) {
        m_Users[user->seat] = *user;
        SeatPanel(user->seat);
    }
    if (UserRecord* entry = FindListUser(user->userId)) {
        *entry = *user;
        ListUpdateRow(entry);
    }
    if (user->userId != m_dwUserID)
        WriteUserLine(user->nickname, kOffline);
    ListSort();
    ListInvalidate();
}

void CGameFrameDlg::OnUserRefresh(std::uint32_t, const void* body, std::uint32_t length)
{
    const auto event = DecodeRoomEvent(body, length);
    // Only room events with reason 9 are handled here.
    if (!event || event->reason != 9)
        return;
    const UserRecord& user = event->user;
    for (std::size_t s = 0; s < m_Users.size(); ++s) {
        if (m_Users[s].userId != user.userId)
            continue;
        // The seat is overwritten even when the user has no list entry, but its panel is redrawn
        // only together with an entry.
        m_Users[s] = user;
        if (UserRecord* entry = FindListUser(user.userId)) {
            *entry = user;
            ListUpdateRow(entry);
            SeatPanel(std::uint8_t(s));
        }
    }
}

void CGameFrameDlg::OnRoomPair(std::uint32_t, const void* body, std::uint32_t length)
{
    // Only a body of exactly 8 bytes is read. It holds two 32-bit values, which are appended as
    // one pair. A repeated pair is appended again.
    if (!body || length != 8)
        return;
    m_RoomPairs.emplace_back(Wire::GetU32(body), Wire::GetU32(static_cast<const std::uint8_t*>(body) + 4));
}

// ---- Table reset ------------------------------------------------------------

void CGameFrameDlg::ResetTable()
{
    // The own seat is read before the seat table is zeroed below; afterwards it could no longer be
    // found.
    const std::uint8_t mine = GetMySeat();
    const bool keepOwn = !IsArena() && m_Edition.seatPanelGameTypes.Has(m_nGameType);
    // A fixed eight panels are cleared, whatever the size of the seat table. The own panel is kept
    // only in main-edition game types listed in seatPanelGameTypes.
    for (int s = 0; s < 8; ++s) {
        if (!(keepOwn && s == mine))
            ClearSeatPanel(std::uint8_t(s));
    }
    if (m_pGameView)
        RefreshGameTable();
    // Rows go before the records they refer to.
    ListDeleteAll();
    FreePtrArray(m_ListUsers);
    for (UserRecord& u : m_Users)
        u = ZeroUserRecord();
    m_dwLookerID = 0;
    m_bPlaying = false;
    m_bResultSinceStart = false;
    // The arena's match is over with its table.
    if (IsArena())
        m_bMatch = false;
    ChatClear();
    // Only the first chat target survives and is selected again.
    while (m_pChatTarget->count() > 1)
        m_pChatTarget->removeItem(m_pChatTarget->count() - 1);
    m_pChatTarget->setCurrentIndex(0);
    UpdateTitle();
}

// ---- User messages of the game server ----------------------------------------

void CGameFrameDlg::OnGameStarted(const void* body, std::uint32_t length)
{
    // The 4-byte body is required but its contents are not read.
    if (!body || length != 4)
        return;
    m_bPlaying = true;
    // OnGameEnded arms this timer. Killing it here stops the pending clear from emptying seats of
    // the hand that has just begun.
    m_Timers.KillTimer(TIMER_CLEAR_TABLE);
    if (m_Edition.seatPanelGameTypes.Has(m_nGameType)) {
        for (std::size_t s = 0; s < std::min<std::size_t>(8, m_Users.size()); ++s) {
            UserRecord& u = m_Users[s];
            if (u.userId == 0)
                continue;
            SeatPanel(std::uint8_t(s));
            if (UserRecord* entry = FindListUser(u.userId)) {
                // Status becomes Playing only for seats with a list entry. Then the whole seat
                // record, not just its status, is copied into the entry.
                u.status = UserStatusCode::Playing;
                *entry = u;
                ListUpdateRow(entry);
            }
            if (m_pGameView) {
                CGameApp* app = CGameApp::Instance();
                // Without the app, the seat number is used as the view position.
                const int view = app ? app->SeatToView(std::uint8_t(s)) : int(s);
                if (LayoutElement* ready = m_pGameView->Layout().FindElement("准备-%02d", view))
                    m_pGameView->Layout().ShowElement(ready, false, true);
            }
        }
        ListInvalidate();
    }
    HideStaticTexts();
    // Whatever the editions' still texts do with it, the news box does not
    // stay over a table that plays.
    DestroyMatchPopup();
    setFocus();
    raise();
    activateWindow();
    OnGameBegin();
}

void CGameFrameDlg::MergeListUser(const UserRecord& record)
{
    // A record whose room slot matches an entry takes over that entry. The first other entry with
    // the same user id is marked Superseded, and OnUserList removes it after the merge. For
    // example, user 7 moving from slot 3 to slot 9 overwrites slot 9's entry and drops slot 3's.
    if (UserRecord* slot = FindPtrBySecondKey(m_ListUsers, record.roomSlot)) {
        for (const auto& other : m_ListUsers) {
            if (other.get() != slot && other->userId == record.userId) {
                other->status = UserStatusCode::Superseded;
                break;
            }
        }
        *slot = record;
        RefreshSeatCopies(*slot);
        ListUpdateRow(slot);
        return;
    }
    // A user not found by FindUserById, other than the own user, is appended without touching any
    // seat copies.
    if (!FindUserById(record.userId) && record.userId != OwnId()) {
        ListAddRow(AppendUserRecord(m_ListUsers, record));
        return;
    }
    // The remaining users already have a list entry, which is overwritten, or get a new one.
    // Either way their seat copies are refreshed.
    if (UserRecord* entry = FindListUser(record.userId)) {
        *entry = record;
        RefreshSeatCopies(*entry);
        ListUpdateRow(entry);
        return;
    }
    UserRecord* entry = AppendUserRecord(m_ListUsers, record);
    RefreshSeatCopies(*entry);
    ListAddRow(entry);
}

void CGameFrameDlg::OnUserList(const void* body, std::uint32_t length)
{
    // A body shorter than its head holds no count at all.
    if (!body || length < 4)
        return;
    // Redraw stays off while many rows change and is turned back on after the sort.
    ListSetRedraw(false);
    // The 4-byte head is skipped; the compact records start at offset 4.
    for (const CompactUser& user : Wire::DecodeCompactUsers(body, length, 4))
        MergeListUser(user.Expand());
    // i does not advance after a removal, because the next entry moves into place i.
    for (std::size_t i = 0; i < m_ListUsers.size();) {
        UserRecord* entry = m_ListUsers[i].get();
        if (entry->status == UserStatusCode::Superseded) {
            ListRemoveRow(entry);
            RemovePtr(m_ListUsers, entry);
        } else {
            ++i;
        }
    }
    ListSort();
    ListSetRedraw(true);
    update();
}

void CGameFrameDlg::OnUserUpdates(const void* body, std::uint32_t length)
{
    if (!body)
        return;
    // Each update goes through AddListUser with flag 0, so new users are added and known users are
    // overwritten.
    for (const CompactUser& user : Wire::DecodeCompactUsers(body, length))
        AddListUser(user.Expand(), 0);
    update();
}

void CGameFrameDlg::OnUsersRemoved(const void* body, std::uint32_t length)
{
    if (!body)
        return;
    // Only list entries are removed. The seat records stay, and the occupied seats are repainted
    // afterwards.
    for (const CompactUser& user : Wire::DecodeCompactUsers(body, length)) {
        if (UserRecord* entry = FindListUser(user.userId)) {
            ListRemoveRow(entry);
            RemovePtr(m_ListUsers, entry);
        }
    }
    for (std::size_t s = 0; s < m_Users.size(); ++s) {
        if (m_Users[s].userId != 0)
            SeatPanel(std::uint8_t(s));
    }
    update();
}

void CGameFrameDlg::OnUserState(const void* body, std::uint32_t length)
{
    const auto state = UserStateBody::Decode(body, length);
    if (!state)
        return;
    // Only a listed user's status changes, and the change is carried to that user's seats.
    UserRecord* entry = FindListUser(state->userId);
    if (!entry)
        return;
    entry->status = state->status;
    RefreshSeatCopies(*entry);
    ListUpdateRow(entry);
    SeatPanel(state->seat);
    ListInvalidate();
}

void CGameFrameDlg::OnUserStatus(const void* body, std::uint32_t length)
{
    const auto state = UserStateBody::Decode(body, length);
    if (!state)
        return;
    if (UserRecord* entry = FindListUser(state->userId)) {
        entry->status = state->status;
        RefreshSeatCopies(*entry);
        ListUpdateRow(entry);
        SeatPanel(state->seat);
        ListInvalidate();
    }
    const bool validSeat = state->seat < m_Users.size();
    // In game types 7 and 8, a status change for a user found by FindUserById empties seats: for
    // the own user, every seat but its own; for anyone else, the seat given in the body.
    if (FindUserById(state->userId) && (m_nGameType == 7 || m_nGameType == 8)) {
        if (state->userId == OwnId()) {
            const std::uint8_t mine = GetMySeat();
            for (std::size_t s = 0; s < m_Users.size(); ++s) {
                if (s == mine)
                    continue;
                const bool had = m_Users[s].userId != 0;
                ClearSeat(std::uint8_t(s));
                // A panel is cleared if its seat held someone or lies among the first eight.
                if (had || s < 8)
                    ClearSeatPanel(std::uint8_t(s));
            }
            ListSort();
            ListInvalidate();
            if (m_pGameView) {
                m_pGameView->ResetTable();
                m_pGameView->update();
            }
        } else {
            // A seat outside the table, or an empty one, has nobody to name.
            if (validSeat && m_Users[state->seat].userId != 0)
                WriteUserLine(m_Users[state->seat].nickname, kLeft);
            // ClearSeat bounds the seat itself; the panel clear needs the explicit check.
            ClearSeat(state->seat);
            if (validSeat)
                ClearSeatPanel(state->seat);
            if (m_pGameView)
                m_pGameView->update();
            ListSort();
            ListInvalidate();
        }
    }
    // The hook gets the seat record, or null when the seat lies outside the table.
    OnUserChanged(validSeat ? &m_Users[state->seat] : nullptr);
}

void CGameFrameDlg::OnUserEntered(const void* body, std::uint32_t length)
{
    const auto user = DecodeUser(body, length);
    if (!user)
        return;
    // Unlike OnUserSit, there is no table reset and the line is written for every user but the own
    // one.
    AddListUser(*user, 0);
    for (UserRecord& u : m_Users) {
        if (u.userId == user->userId)
            u = ZeroUserRecord();
    }
    if (user->seat < m_Users.size()) {
        m_Users[user->seat] = *user;
        SeatPanel(user->seat);
    }
    if (user->userId != OwnId())
        WriteUserLine(user->nickname, kEntered);
    ListSort();
    ListInvalidate();
}

void CGameFrameDlg::OnUserRecords(const void* body, std::uint32_t length)
{
    if (!body)
        return;
    // Every seat is emptied first, so a seat missing from the body ends up empty.
    for (UserRecord& u : m_Users) {
        u = UserRecord::Empty();
        u.roomSlot = 0xFFFFFFFFu;
    }
    const auto* b = static_cast<const std::uint8_t*>(body);
    // Only whole records are read; a trailing part is ignored. For example, a length of 2 * kSize
    // + 5 reads two records. A later record for the same seat overwrites an earlier one.
    for (std::uint32_t at = 0; at + UserRecord::kSize <= length; at += UserRecord::kSize) {
        const auto user = DecodeUser(b + at, UserRecord::kSize);
        // Records that fail to decode, or whose seat lies outside the table, are dropped.
        if (user && user->seat < m_Users.size())
            m_Users[user->seat] = *user;
    }
    for (std::size_t s = 0; s < m_Users.size(); ++s) {
        const UserRecord& u = m_Users[s];
        if (u.userId == 0)
            continue;
        // The arena record holds the match rank where the main record holds
        // the room slot: ranks repeat, so the arena finds entries by id only.
        UserRecord* entry = IsArena() ? nullptr : FindPtrBySecondKey(m_ListUsers, u.roomSlot);
        if (!entry)
            entry = FindListUser(u.userId);
        if (entry) {
            *entry = u;
            ListUpdateRow(entry);
        } else {
            // A seated user found neither by slot nor by id gets a new list entry.
            ListAddRow(AppendUserRecord(m_ListUsers, u));
        }
        SeatPanel(std::uint8_t(s));
    }
    ListSort();
    ListInvalidate();
}

void CGameFrameDlg::OnGameEnded(const void* body, std::uint32_t length)
{
    const auto end = GameEndBlock::Decode(body, length);
    if (!end)
        return;
    m_bPlaying = false;
    // The first eight seats take game value and wealth from the block by seat index, empty seats
    // included. Only occupied seats update their list entries.
    for (std::size_t s = 0; s < std::min<std::size_t>(8, m_Users.size()); ++s) {
        UserRecord& u = m_Users[s];
        u.gameValue = end->gameValue[s];
        u.wealth = end->wealth[s];
        if (UserRecord* entry = u.userId ? FindListUser(u.userId) : nullptr) {
            entry->gameValue = u.gameValue;
            entry->wealth = u.wealth;
            ListUpdateRow(entry);
        }
        SeatPanel(std::uint8_t(s));
    }
    // Only game types above 2 clear the table. The timer adds 2000 ms to the block's delay: a
    // delay of 3000 fires after 5000 ms. OnGameStarted kills it if a new hand starts first.
    if (m_nGameType > 2)
        m_Timers.SetTimer(TIMER_CLEAR_TABLE, int(end->delayMs) + 2000);
}

void CGameFrameDlg::OnUserDetails(const void* body, std::uint32_t length, bool wide32)
{
    // wide32 selects the body's layout for the decoder. The user is added only while the list
    // widget exists.
    const auto user = UserDetails::Decode(body, length, wide32);
    if (user && m_pUserList)
        AddListUser(*user, 0);
}

void CGameFrameDlg::OnScoreDelta(const void* body, std::uint32_t length)
{
    const auto delta = ScoreDelta::Decode(body, length);
    if (!delta)
        return;
    // The list entry and each seat holding the user get the same delta, applied separately rather
    // than copied from one to the other.
    if (UserRecord* entry = FindListUser(delta->userId)) {
        Wire::ApplyScoreDelta(*entry, *delta);
        ListUpdateRow(entry);
        ListSort();
        ListInvalidate();
    }
    // No seat record belongs to user 0: the empty ones are not touched.
    if (delta->userId == 0 || !FindUserById(delta->userId))
        return;
    for (std::size_t s = 0; s < m_Users.size(); ++s) {
        if (m_Users[s].userId == delta->userId) {
            Wire::ApplyScoreDelta(m_Users[s], *delta);
            SeatPanel(std::uint8_t(s));
        }
    }
}

void CGameFrameDlg::ClearOtherSeatRecords()
{
    // The own seat keeps its record. Empty seats are reset as well. Panels are not touched; the
    // callers clear the view themselves.
    const std::uint32_t own = m_dwUserID;
    for (UserRecord& u : m_Users) {
        if (u.userId != own)
            u = ZeroUserRecord();
    }
}
