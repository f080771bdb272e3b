// The arena edition's own messages: the match information, each hand's
// start and result, the room information with its health rules, the own
// health after buying, notices, the award and user flags. The arena ids
// that do the framework's job go to the framework's handlers.
#include "frame/GameFrameDlg.h"

#include "foundation/core/Log.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "frame/ArenaTexts.h"
#include "frame/ChatMarkup.h"
#include "frame/ChatRichEdit.h"
#include "frame/GameApp.h"
#include "frame/HtmlPane.h"
#include "frame/MatchTexts.h"
#include "frame/UserListCtrl.h"
#include "frame/wire/ArenaIds.h"
#include "frame/wire/ArenaRecords.h"
#include "frame/wire/MessageIds.h"
#include "layout/GameView.h"

#include <QComboBox>

namespace {
// The first three match-information lines get this colour; the fourth gets kInfoLastColour.
constexpr COLORREF kInfoColour = RGB(0, 205, 213);
constexpr COLORREF kInfoLastColour = RGB(191, 206, 214);

// recordOffset is a position in the whole room record. Subtracting kBlockOffset gives its position
// in the stored block, which starts at that offset. A block too short for four bytes yields 0, as
// the empty block does before any room information arrives.
std::int32_t BlockI32(const QByteArray& block, qsizetype recordOffset)
{
    const qsizetype at = recordOffset - ArenaRoomInfo::kBlockOffset;
    return block.size() >= at + 4 ? std::int32_t(Wire::GetU32(block.constData() + at)) : 0;
}
} // namespace

// Returns true for every id it routes and false for any other id, so the caller can hand unknown
// ids elsewhere.
bool CGameFrameDlg::HandleArenaMessage(std::uint32_t id, const void* body, std::uint32_t length)
{
    switch (id) {
    // The framework's jobs under the arena's numbers.
    case ArenaMsgId::UserList:
        OnUserList(body, length);
        return true;
    case ArenaMsgId::UserUpdates:
        OnUserUpdates(body, length);
        return true;
    case ArenaMsgId::UserRecords:
        OnUserRecords(body, length);
        return true;
    case ArenaMsgId::UsersRemoved:
        OnUsersRemoved(body, length);
        return true;
    case ArenaMsgId::WatchedLeft:
        OnWatchedPlayerLeft(body, length);
        return true;
    case ArenaMsgId::MatchOver:
        // Only a body that decodes closes the result dialog; OnMatchFinished receives the body
        // either way.
        if (ArenaMatchOver::Decode(body, qsizetype(length)))
            CloseResultDialog();
        OnMatchFinished(body, length);
        return true;
    case ArenaMsgId::MatchLeft:
        OnLeftMatch(body, length);
        return true;
    case ArenaMsgId::AwardCountdown:
        OnAwardCountdown(body, length);
        return true;
    case ArenaMsgId::SpeechRelayed:
        OnSpeech(body, length);
        return true;
    case ArenaMsgId::UserEnter:
        OnUserEntered(body, length);
        return true;
    case ArenaMsgId::UserStatus:
        OnUserState(body, length);
        return true;
    // The arena's own.
    case ArenaMsgId::MatchInfo:
        OnArenaMatchInfo(body, length);
        return true;
    case ArenaMsgId::GameStart:
        OnArenaGameStart(body, length);
        return true;
    case ArenaMsgId::HandResult:
        OnHandResult(body, length);
        return true;
    case ArenaMsgId::RoomInfo:
        OnArenaRoomInfo(body, length);
        return true;
    case ArenaMsgId::HealthUpdate:
        OnHealthUpdate(body, length);
        return true;
    case ArenaMsgId::Notice:
        OnArenaNotice(body, length);
        return true;
    case ArenaMsgId::Award:
        OnArenaAward(body, length);
        return true;
    case ArenaMsgId::UserLeft:
        OnArenaUserLeft(body, length);
        return true;
    case ArenaMsgId::UserFlag:
        OnArenaUserFlag(body, length);
        return true;
    default:
        return false;
    }
}

std::int32_t CGameFrameDlg::ArenaMinHealth() const
{
    // The result is the integer at offset 88 of the room record, so it is 0 until OnArenaRoomInfo
    // has stored the block.
    return BlockI32(m_RoomBlock, 88);
}

std::int32_t CGameFrameDlg::ArenaHealthPrice() const
{
    // The result is the integer at offset 60 of the room record, read the same way as the minimum
    // health.
    return BlockI32(m_RoomBlock, 60);
}

std::int32_t CGameFrameDlg::ArenaMaxHealth() const
{
    // Only stored match information of exactly kSize bytes is read, at byte 352; any other size
    // gives 0.
    return m_MatchInfo.size() == ArenaMatchInfo::kSize
        ? std::int32_t(Wire::GetU32(m_MatchInfo.constData() + 352))
        : 0;
}

void CGameFrameDlg::OnArenaMatchInfo(const void* body, std::uint32_t length)
{
    const auto info = ArenaMatchInfo::Decode(body, qsizetype(length));
    if (!info)
        return;
    // The raw body is kept so ArenaMaxHealth can read from it later. A body that fails to decode
    // returns earlier and keeps the previous copy.
    m_MatchInfo = QByteArray(static_cast<const char*>(body), qsizetype(length));
    m_nHandNo = info->handNo;
    UpdateTitle();
    if (m_pGameView) {
        CLayoutController& layout = m_pGameView->Layout();
        for (int i = 0; i < 4; ++i) {
            // Elements "比赛信息-00" to "-03" take the four decoded lines. A missing element is
            // skipped, and the other lines are still set.
            if (LayoutElement* line = layout.FindElement("比赛信息-%02d", i)) {
                line->SetText(info->lines[std::size_t(i)]);
                SetElementFontColor(line, i < 3 ? kInfoColour : kInfoLastColour);
            }
        }
        LayoutElement* results = layout.FindElementByName(QStringLiteral("查看成绩-00"));
        // A hidden results element is not redrawn.
        if (results && !results->m_bHidden)
            layout.RedrawElement(results, false);
        // Only the coin arena shows the pot picture and its amount text.
        if (m_ArenaKind == ArenaKind::CoinArena) {
            if (LayoutElement* pot = layout.FindElementByName(QStringLiteral("中间银子-00")))
                layout.ShowElement(pot, true, true);
            if (LayoutElement* potText = layout.FindElementByName(QStringLiteral("中间银文-00"))) {
                potText->SetText(QStringLiteral("%1 金币").arg(info->pot));
                layout.ShowElement(potText, true, true);
            }
        }
    }
    // Each occupied seat's panel is redrawn so it shows the new match information.
    for (std::size_t seat = 0; seat < m_Users.size(); ++seat) {
        if (m_Users[seat].userId != 0)
            SeatPanel(std::uint8_t(seat));
    }
    repaint();
}

void CGameFrameDlg::OnArenaGameStart(const void* body, std::uint32_t length)
{
    const auto hand = Wire::DecodeI32(body, qsizetype(length));
    if (!hand)
        return;
    // The body is a single 32-bit hand number; a body that does not decode changes nothing.
    m_nHandNo = *hand;
    m_bPlaying = true;
    // Clearing this flag makes the first hand result after this start write its lines to the chat.
    m_bResultSinceStart = false;
    // This cancels a table-clearing timer that an earlier hand result may still have running.
    m_Timers.KillTimer(TIMER_CLEAR_TABLE);
    const std::uint8_t playing = ArenaInfo().playingStatus;
    // A playingStatus of 0 leaves the seats' statuses and the start button as they are.
    if (playing != 0) {
        for (std::size_t s = 0; s < std::min<std::size_t>(8, m_Users.size()); ++s) {
            UserRecord& u = m_Users[s];
            if (u.userId == 0)
                continue;
            SeatPanel(std::uint8_t(s));
            if (UserRecord* entry = FindListUser(u.userId)) {
                // The status is set on the seat record only when the user is also in the list. The
                // whole seat record is then copied onto the list entry.
                u.status = playing;
                *entry = u;
                ListUpdateRow(entry);
            }
            if (m_pGameView) {
                CGameApp* app = CGameApp::Instance();
                // Without an application object, the seat number itself serves as the view index.
                const int view = app ? app->SeatToView(std::uint8_t(s)) : int(s);
                if (LayoutElement* ready = m_pGameView->Layout().FindElement("准备-%02d", view))
                    m_pGameView->Layout().ShowElement(ready, false, true);
            }
        }
        ListInvalidate();
    }
    if (playing != 0)
        ShowStartButton(false);
    CloseResultDialog();
    HideStaticTexts();
    DestroyMatchPopup();
    // The match clock ticks every 1000 ms from the start of each hand.
    m_Timers.SetTimer(m_Edition.matchClockTimer, 1000);
    setFocus();
    raise();
    activateWindow();
    OnGameBegin();
}

void CGameFrameDlg::OnHandResult(const void* body, std::uint32_t length)
{
    const auto result = HandResult::Decode(body, qsizetype(length));
    if (!result)
        return;
    m_HandResult = QByteArray(static_cast<const char*>(body), qsizetype(length));
    m_bPlaying = false;
    // Score and health are copied for at most the first 8 seats. Each of these seat panels is
    // redrawn, including empty ones.
    for (std::size_t i = 0; i < 8 && i < m_Users.size(); ++i) {
        UserRecord& u = m_Users[i];
        u.gameValue = result->score[i];
        u.gold = result->health[i];
        if (u.userId != 0) {
            if (UserRecord* entry = FindListUser(u.userId)) {
                entry->gameValue = u.gameValue;
                entry->gold = u.gold;
                ListUpdateRow(entry);
            }
        }
        SeatPanel(std::uint8_t(i));
    }
    // std::exchange returns the old flag and sets it. The first result after a start gets false
    // and writes the chat lines; any later result for the same hand gets true.
    m_bHandResultRepeated = std::exchange(m_bResultSinceStart, true);
    if (m_bHandResultRepeated) {
        // The chat has this hand's lines already: only the window comes back.
        ShowResult();
        return;
    }
    if (m_ArenaKind == ArenaKind::FreeArena) {
        ChatWriteLine(QStringLiteral("本局结束,成绩统计："));
    } else {
        const UserRecord* me = GetMyUser();
        ChatWriteLine(QString::asprintf(
            "第%lld桌 第%ld局", me ? static_cast<long long>(me->tableNumber) + 1 : 1LL, long(m_nHandNo)));
        if (ArenaInfo().clearsSeatsAfterHand)
            m_Timers.SetTimer(TIMER_CLEAR_TABLE, unsigned(result->delayMs) + 2000);
    }
    std::vector<ArenaTexts::StandingsSeat> seats;
    CGameApp* app = CGameApp::Instance();
    // Without an application object, three seats are assumed.
    const int count = app ? app->GetLastSeat() + 1 : 3;
    std::uint8_t seat = GetMySeat();
    for (int k = 0; k < count; ++k) {
        // Each step goes one seat back, modulo the count, starting from the own seat, so the own
        // seat comes last. With 3 seats and own seat 1, the order is 0, 2, 1. Empty seats are left
        // out of the standings.
        seat = std::uint8_t((int(seat) + count - 1) % count);
        const UserRecord* u = GetUserBySeat(seat);
        if (u)
            seats.push_back({ u->nickname, result->change[seat] });
    }
    // The names are padded into a column: the fixed-pitch face keeps it one.
    m_ChatOut.AddText(
        ArenaTexts::StandingsText(seats, m_nPanelWidth <= 180), true, 0, QStringLiteral("新宋体"));
    ShowResult();
}

void CGameFrameDlg::OnArenaRoomInfo(const void* body, std::uint32_t length)
{
    const auto room = ArenaRoomInfo::Decode(body, qsizetype(length));
    if (!room)
        return;
    HideStaticTexts();
    m_bMatch = true;
    m_RoomBlock
        = QByteArray(static_cast<const char*>(body) + ArenaRoomInfo::kBlockOffset, ArenaRoomInfo::kBlockSize);
    m_bFreeArenaPanel = room->freePanel != 0;
    if (!room->statusText.isEmpty())
        ShowStaticText(room->statusText);
    if (!room->address.isEmpty())
        ShowHtmlPage(room->address);
    UpdateTitle();
    SeatPanel(GetMySeat());
    if (room->state == ArenaRoomInfo::kRunning) {
        // The elapsed seconds are clamped at 0, so a start time later than the local clock gives 0
        // rather than a negative clock.
        m_nMatchSeconds = std::max<std::int64_t>(0, CalendarNow() - std::int64_t(room->startTime));
        m_Timers.SetTimer(m_Edition.matchClockTimer, 1000);
    }
    // The start button appears only for kinds that keep seats, for a player who is not a looker,
    // when the room does not suppress it.
    if (ArenaInfo().tableKeepsSeats && !IsLooker() && room->noStartButton == 0)
        ShowStartButton(true);
    // The chat controls are shown unless the room flags hide the chat. Nothing here hides them
    // when the flag is set.
    if (!(room->flags & ArenaRoomInfo::kFlagChatHidden)) {
        for (QWidget* w :
            std::initializer_list<QWidget*> { m_pChatInput, m_pBtnSend, m_pBtnScreenshot, m_pBtnFaces })
            w->show();
    }
    RoomSetup setup;
    setup.startTime = room->startTime;
    setup.block = m_RoomBlock;
    setup.pageAddress = room->address;
    setup.statusText = room->statusText;
    // With the normal layout, the list is not rebuilt, and the handler returns after passing on
    // the setup.
    if (room->normalLayout != 0) {
        m_bLobbyLayout = false;
        Relayout();
        OnRoomSetup(setup);
        return;
    }
    m_bLobbyLayout = true;
    // The lobby layout reloads the skin pictures before the relayout that places them.
    if (CGameApp* app = CGameApp::Instance())
        LoadSkinBitmaps(app->GetSkinDir());
    Relayout();
    // The list builds its columns for the kind anew, which empties it: the
    // users the frame holds come back in the new columns.
    m_pUserList->SetArenaKind(m_strRuleParmName);
    for (const auto& entry : m_ListUsers)
        ListAddRow(entry.get());
    ListSort();
    m_pChatBox->repaint();
    m_pHtmlPane->repaint();
    repaint();
    OnRoomSetup(setup);
}

void CGameFrameDlg::OnHealthUpdate(const void* body, std::uint32_t length)
{
    const auto update = HealthUpdate::Decode(body, qsizetype(length));
    if (!update)
        return;
    if (UserRecord* me = GetMyUser()) {
        me->gold = update->health;
        // The list entry too: a later status change copies the entry's
        // health back onto the seat.
        if (UserRecord* entry = FindListUser(me->userId)) {
            entry->gold = update->health;
            ListUpdateRow(entry);
        }
        // Continuing is enabled only when HealthMayGoOn accepts the new health against the room's
        // minimum, which is 0 before any room information.
        if (ArenaRoomInfo::HealthMayGoOn(update->health, ArenaMinHealth())) {
            EnableContinue(true);
            // The notice that asked for health stands over the table until
            // the next deal otherwise.
            HideStaticTexts();
        }
        SeatPanel(me->seat);
    }
    if (!update->notice.isEmpty())
        // Titled like the server's other notices: a box without a title
        // reads as a fault of the program.
        ShowMessageBoxModeless(update->notice, QStringLiteral("系统消息"), MB_OK, this, 5);
}

void CGameFrameDlg::OnArenaNotice(const void* body, std::uint32_t length)
{
    const auto notice = SystemNotice::Decode(body, qsizetype(length));
    if (!notice)
        return;
    // Kinds 0 to 3 choose the chat, the match message, a floating notice or the status text. Any
    // other kind shows nothing but can still close the link.
    switch (notice->kind) {
    case 0:
        ChatWriteLine(notice->text);
        break;
    case 1:
        ShowMatchMessage(notice->text);
        break;
    case 2:
        ShowFloatingNotice(notice->text, true);
        break;
    case 3:
        ShowStatusText(notice->text);
        break;
    default:
        break;
    }
    if (!notice->closeFlag)
        return;
    // A closing notice stops the match clock and the watchdog, closes the socket, and starts a
    // 10-second leave timer.
    m_Timers.KillTimer(m_Edition.matchClockTimer);
    m_Timers.KillTimer(TIMER_WATCHDOG);
    m_bMatch = false;
    m_Socket.Close(false);
    m_Timers.SetTimer(TIMER_LEAVE, 10000);
}

void CGameFrameDlg::OnArenaAward(const void* body, std::uint32_t length)
{
    const auto award = ArenaAward::Decode(body, qsizetype(length));
    if (!award)
        return;
    const AwardList list = ArenaTexts::ToAwardList(*award);
    // The top-ten list always goes to the chat. The own award lines follow only when ownAward is
    // nonzero.
    m_ChatOut.AddText(MatchTexts::TopTenText(list));
    if (award->ownAward == 0)
        return;
    UserRecord* me = GetMyUser();
    // Experience is added only when it is nonzero and the own record is found.
    if (me && award->experience != 0) {
        me->points = ArenaTexts::AddExperience(me->points, award->experience);
        SeatPanel(me->seat);
    }
    const QString line = MatchTexts::AwardLine(list, m_Catalogues);
    ShowFloatingText(line);
    ChatWriteLine(MatchTexts::StarLine());
    ChatWriteLine(line);
    ChatWriteLine(MatchTexts::StarLine());
    ChatWriteLine(QString());
}

void CGameFrameDlg::OnArenaUserLeft(const void* body, std::uint32_t length)
{
    // Kinds whose tables do not keep seats ignore this message.
    if (!ArenaInfo().tableKeepsSeats)
        return;
    const auto state = UserStateBody::Decode(body, qsizetype(length));
    if (!state)
        return;
    // When the own user leaves, every other seat is emptied. Panels are cleared for seats that
    // were occupied and for the first 8 seats in any case.
    if (state->userId == OwnId()) {
        const std::uint8_t mine = GetMySeat();
        for (std::size_t s = 0; s < m_Users.size(); ++s) {
            if (s == mine)
                continue;
            const bool had = m_Users[s].userId != 0;
            ClearSeat(std::uint8_t(s));
            if (had || s < 8)
                ClearSeatPanel(std::uint8_t(s));
        }
        ListSort();
        if (m_pGameView) {
            m_pGameView->ResetTable();
            m_pGameView->update();
        }
        update();
        EnableContinue(false);
        return;
    }
    // An out-of-range seat still writes the leave line, with an empty name, but clears nothing.
    const bool validSeat = state->seat < m_Users.size();
    WriteUserLine(
        validSeat ? m_Users[state->seat].nickname : QString(), QStringLiteral("<c=8421504> 离开了"));
    if (validSeat) {
        ClearSeat(state->seat);
        ClearSeatPanel(state->seat);
    }
    if (m_pGameView)
        m_pGameView->update();
    ListSort();
}

void CGameFrameDlg::OnArenaUserFlag(const void* body, std::uint32_t length)
{
    const auto flag = ArenaUserFlag::Decode(body, qsizetype(length));
    if (!flag)
        return;
    if (flag->valid) {
        if (UserRecord* entry = FindListUser(flag->userId))
            ListUpdateRow(entry);
        if (m_ArenaKind != ArenaKind::FreeArena) {
            // The 8-byte lobby notice has the flag in byte 0, zeros in bytes 1 to 3, and the user
            // id in bytes 4 to 7.
            std::uint8_t notice[8] = { flag->flag, 0, 0, 0, 0, 0, 0, 0 };
            Wire::PutU32(notice + 4, flag->userId);
            SendLobbyCommand(ArenaLobbyCode::UserFlag, notice, sizeof notice);
        }
    }
    if (!flag->notice.isEmpty())
        ShowMessageBoxModeless(flag->notice, QStringLiteral("系统消息"), MB_OK, this, 0);
}
