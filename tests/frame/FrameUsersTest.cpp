// The seat table and the list array through the lobby's room events and the
// server's user messages, the grey chat lines and the table reset.
#include "foundation/core/ByteIo.h"
#include "foundation/pictures/ColorConvert.h"
#include "frame/ChatRichEdit.h"
#include "frame/UserTable.h"
#include "frame/wire/ArenaIds.h"
#include "frame/wire/ArenaRecords.h"
#include "tests/frame/TestGame.h"

#include <QComboBox>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace TestGame;

namespace {

class FrameUsers : public ::testing::Test {
protected:
    // Replaces the program with a new one of the edition, started offline for the given game type.
    void Start(int gameType, const Edition& edition = Edition::Main())
    {
        // One program at a time: the old one's hooks go before the new one's.
        program.reset();
        program = std::make_unique<Program>(edition);
        ASSERT_TRUE(program->Start(Offline(gameType)));
    }
    CTestFrame& f() { return program->Frame(); }
    // Reads four seats, giving 0 for an empty one. The expectations below assume four.
    std::vector<std::uint32_t> SeatIds()
    {
        std::vector<std::uint32_t> ids;
        for (std::uint8_t s = 0; s < 4; ++s) {
            const UserRecord* u = f().GetUserBySeat(s);
            ids.push_back(u ? u->userId : 0);
        }
        return ids;
    }
    std::vector<std::uint32_t> ListIds()
    {
        std::vector<std::uint32_t> ids;
        for (const auto& e : f().m_ListUsers)
            ids.push_back(e->userId);
        return ids;
    }
    std::unique_ptr<Program> program;
};

} // namespace

TEST_F(FrameUsers, RoomEventsKeepTheSeatsAndTheListInStep)
{
    Start(1);
    Event(f(), RoomEventCode::UserSit, EventRecord(User(11, QStringLiteral("自己"), 0)));
    Event(f(), RoomEventCode::UserSit, EventRecord(User(12, QStringLiteral("对家"), 1)));
    // A looker enters with seat 255 and appears only in the list.
    Event(f(), RoomEventCode::LookerEnter, EventRecord(User(13, QStringLiteral("看客"), 255)));
    EXPECT_EQ(SeatIds(), (std::vector<std::uint32_t> { 11, 12, 0, 0 }));
    EXPECT_EQ(ListIds(), (std::vector<std::uint32_t> { 11, 12, 13 }));
    // seated holds the ids of the sit events in order.
    EXPECT_EQ(f().seated, (std::vector<std::uint32_t> { 11, 12 }));
    EXPECT_EQ(f().GetMySeat(), 0);

    // Sitting elsewhere leaves the old seat.
    Event(f(), RoomEventCode::UserSit, EventRecord(User(12, QStringLiteral("对家"), 2)));
    EXPECT_EQ(SeatIds(), (std::vector<std::uint32_t> { 11, 0, 12, 0 }));
    EXPECT_EQ(ListIds(), (std::vector<std::uint32_t> { 11, 12, 13 }));

    UserRecord changed = User(12, QStringLiteral("对家"), 2);
    changed.gold = 500;
    changed.status = UserStatusCode::Ready;
    // UserUpdate changes the list entry, and the seat record is refreshed from it.
    Event(f(), RoomEventCode::UserUpdate, EventRecord(changed));
    EXPECT_EQ(f().FindListUser(12)->gold, 500);
    EXPECT_EQ(f().GetUserBySeat(2)->gold, 500) << "the seat copy takes the list's values";
    EXPECT_EQ(f().GetUserBySeat(2)->status, UserStatusCode::Ready);

    // TableStarted sets status 12 on both the seat and the list entry. TableEnded puts it back to
    // Seated.
    Event(f(), RoomEventCode::TableStarted, {});
    EXPECT_EQ(f().GetUserBySeat(0)->status, 12);
    EXPECT_EQ(f().FindListUser(12)->status, 12);
    Event(f(), RoomEventCode::TableEnded, {});
    EXPECT_EQ(f().GetUserBySeat(2)->status, UserStatusCode::Seated);

    // A hand's booking reaches the list as an update; the table's start and
    // end that follow change the status only, never the points and counts
    // (the level shown from the points stays as booked).
    changed.points = 700;
    changed.wins = 3;
    Event(f(), RoomEventCode::UserUpdate, EventRecord(changed));
    for (const std::uint32_t code : { RoomEventCode::TableStarted, RoomEventCode::TableEnded }) {
        SCOPED_TRACE(code);
        Event(f(), code, {});
        EXPECT_EQ(f().FindListUser(12)->points, 700);
        EXPECT_EQ(f().FindListUser(12)->wins, 3);
        EXPECT_EQ(f().FindListUser(12)->gold, 500);
    }
    EXPECT_EQ(f().FindListUser(12)->status, UserStatusCode::Seated);

    UserRecord offline = *f().GetUserBySeat(2);
    offline.offline = 1;
    // UserOffline carries a bare record, not an EventRecord.
    Event(f(), RoomEventCode::UserOffline, offline.Encode());
    EXPECT_EQ(f().GetUserBySeat(2)->offline, 1);
    EXPECT_EQ(f().FindListUser(12)->offline, 1);

    UserRecord refreshed = *f().GetUserBySeat(2);
    refreshed.points = 77;
    // With reason 1 the points stay at 0. Reason 9 updates both copies.
    Event(f(), RoomEventCode::UserRefresh, EventRecord(refreshed, 1));
    EXPECT_EQ(f().GetUserBySeat(2)->points, 0) << "only reason 9 refreshes";
    Event(f(), RoomEventCode::UserRefresh, EventRecord(refreshed, 9));
    EXPECT_EQ(f().GetUserBySeat(2)->points, 77);
    EXPECT_EQ(f().FindListUser(12)->points, 77);

    Event(f(), RoomEventCode::LookerLeave, EventRecord(User(13, QStringLiteral("看客"), 255)));
    Event(f(), RoomEventCode::UserLeave, EventRecord(User(12, QStringLiteral("对家"), 2)));
    EXPECT_EQ(SeatIds(), (std::vector<std::uint32_t> { 11, 0, 0, 0 }));
    EXPECT_EQ(ListIds(), (std::vector<std::uint32_t> { 11 }));
    EXPECT_EQ(f().leaving, (std::vector<std::uint32_t> { 12 }));
    EXPECT_EQ(f().m_Users[2].seat, 255) << "a freed seat: seat 255, group -1, table -1";
    EXPECT_EQ(f().m_Users[2].group, -1);
    EXPECT_EQ(f().m_Users[2].tableNumber, -1);

    // An 8-byte body gives the pair (1, 2) as two little-endian 32-bit values. A 4-byte body adds
    // nothing.
    Event(f(), RoomEventCode::RoomPair, QByteArray::fromHex("0100000002000000"));
    Event(f(), RoomEventCode::RoomPair, QByteArray::fromHex("01000000"));
    ASSERT_EQ(f().RoomPairs().size(), 1u);
    EXPECT_EQ(f().RoomPairs()[0], std::make_pair(1u, 2u));

    // The grey lines, one per user event of another user.
    const QString chat = f().ChatText();
    // Each event of another user writes one grey line, and the own user's sit writes none.
    for (const char* line : { "对家 进来了", "看客 进来旁观了", "对家 断线了", "看客 离开了", "对家 离开了" })
        EXPECT_TRUE(chat.contains(QString::fromUtf8(line))) << line;
    EXPECT_FALSE(chat.contains(QStringLiteral("自己 进来了")));
}

TEST_F(FrameUsers, TheOwnUserLeavingByReason)
{
    struct Case {
        std::uint8_t reason;
        const char* text; // nullptr: no message
        bool reset;
    } cases[] = {
        { 0, nullptr, true },
        { 1, "您的金币不足，请关闭游戏充值后继续", false },
        { 2, "你被玩家请出房间", false },
        { 5, "您的金币已经超过封顶，请先关闭游戏", false },
        { 4, nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Start(1);
        Event(f(), RoomEventCode::UserSit, EventRecord(User(11, QStringLiteral("自己"), 0)));
        // The second argument of EventRecord carries the leave reason.
        Event(f(), RoomEventCode::UserLeave, EventRecord(User(11, QStringLiteral("自己"), 0), c.reason));
        // Only reason 0 empties the own seat. Reasons 1, 2 and 5 show their notice, and reason 4
        // shows nothing.
        EXPECT_EQ(f().GetUserBySeat(0) == nullptr, c.reset);
        EXPECT_EQ(f().ChatText().contains(QStringLiteral("离开了")), false);
        if (c.text) {
            const QString text = QString::fromUtf8(c.text);
            EXPECT_TRUE(f().ChatText().contains(text));
            // A notice of the system, in the line colour, not the chat's.
            QTextCursor found = f().ChatBox()->document()->find(text);
            ASSERT_FALSE(found.isNull());
            // The notice uses the chat box's line colour, which the next check shows differs from
            // the text colour.
            EXPECT_EQ(found.charFormat().foreground().color(), ToQColor(f().m_ChatOut.m_crLine));
            EXPECT_NE(f().m_ChatOut.m_crLine, f().m_ChatOut.m_crText);
        }
    }
}

TEST_F(FrameUsers, ASeatBeyondTheTableLivesOnlyInTheList)
{
    for (const Edition& edition : { Edition::Main(), Edition::Arena() }) {
        Start(1, edition);
        SCOPED_TRACE(f().m_Users.size());
        // beyond is the first seat index past the table array. 254 is tested as a second such
        // seat.
        const std::uint8_t beyond = std::uint8_t(f().m_Users.size());
        // The arena edition has records of its own layout and ids of its own.
        const bool arena = edition.kind == EditionKind::Arena;
        for (std::uint8_t seat : { beyond, std::uint8_t(254) }) {
            UserRecord far = User(40 + seat, QStringLiteral("远"), seat);
            const QByteArray record = arena ? ArenaUserRecord::FromUser(far).Encode() : far.Encode();
            ArenaRoomEvent arenaEvent;
            arenaEvent.seat = seat;
            arenaEvent.user = ArenaUserRecord::FromUser(far);
            // The arena event wraps the arena record together with the seat.
            const QByteArray event = arena ? arenaEvent.Encode() : EventRecord(far);
            Event(f(), RoomEventCode::UserSit, event);
            Event(f(), RoomEventCode::UserOffline, record);
            // Every route (sit, offline, enter, records, state) runs with the out-of-table seat,
            // and the user lands only in the list.
            Tcp(f(), arena ? ArenaMsgId::UserEnter : MsgId::UserEntered, record);
            Tcp(f(), arena ? ArenaMsgId::UserRecords : MsgId::UserRecords, record);
            Tcp(f(), arena ? ArenaMsgId::UserStatus : MsgId::UserState,
                UserStateBody { far.userId, seat, 8 }.Encode());
            EXPECT_NE(f().FindListUser(far.userId), nullptr);
            Event(f(), RoomEventCode::UserLeave, event);
            EXPECT_EQ(f().FindListUser(far.userId), nullptr);
        }
        // No table record was written by any of these messages.
        for (const UserRecord& u : f().m_Users)
            EXPECT_EQ(u.userId, 0u);
    }
}

TEST_F(FrameUsers, ResetTableEmptiesEverythingButTheFirstChatTarget)
{
    Start(1);
    Event(f(), RoomEventCode::UserSit, EventRecord(User(12, QStringLiteral("对家"), 1)));
    f().ChatTarget()->addItem(QStringLiteral("对家"));
    f().ChatTarget()->addItem(QStringLiteral("看客"));
    f().ChatTarget()->setCurrentIndex(2);
    f().m_bPlaying = true;
    // ResetTable keeps the first chat target, clears the list and the chat, and ends playing.
    Event(f(), RoomEventCode::ResetTable, {});
    EXPECT_EQ(f().ChatTarget()->count(), 1);
    EXPECT_EQ(f().ChatTarget()->currentIndex(), 0);
    EXPECT_TRUE(f().m_ListUsers.empty());
    EXPECT_TRUE(f().ChatText().trimmed().isEmpty());
    EXPECT_FALSE(f().IsPlaying());
    // Id 0 finds the first record, because an empty record carries id 0.
    EXPECT_EQ(f().FindUserById(0), &f().m_Users[0]) << "an id of 0 finds the first empty record";
}

TEST_F(FrameUsers, TheUserListMessagesMergeByRoomSlot)
{
    Start(7);
    // A user who comes back under another entry's slot takes that entry;
    // the user's old entry is marked and goes at the end of the list, two
    // marked entries in a row included.
    const QList<CompactUser> first = { CompactUser { 21, 0, QStringLiteral("甲"), 1 },
        CompactUser { 22, 0, QStringLiteral("乙"), 2 }, CompactUser { 23, 0, QStringLiteral("丙"), 3 },
        CompactUser { 24, 0, QStringLiteral("丁"), 4 } };
    // The second argument of EncodeCompactUsers is the count the message claims.
    Tcp(f(), MsgId::UserList, Wire::EncodeCompactUsers(first, 4));
    EXPECT_EQ(ListIds(), (std::vector<std::uint32_t> { 21, 22, 23, 24 }));
    const QList<CompactUser> second
        = { CompactUser { 22, 0, QStringLiteral("乙"), 1 }, CompactUser { 23, 0, QStringLiteral("丙"), 4 } };
    Tcp(f(), MsgId::UserList, Wire::EncodeCompactUsers(second, 4));
    // After the second list only 22 and 23 remain, holding slots 1 and 4, which were 21's and
    // 24's.
    EXPECT_EQ(ListIds(), (std::vector<std::uint32_t> { 22, 23 }));
    EXPECT_EQ(f().FindListUser(22)->roomSlot, 1u);
    EXPECT_EQ(f().FindListUser(23)->roomSlot, 4u);

    // Three bytes are fewer than the claimed count needs, so the message is ignored.
    Tcp(f(), MsgId::UserList, QByteArray(3, '\x01'));
    EXPECT_EQ(ListIds(), (std::vector<std::uint32_t> { 22, 23 })) << "shorter than its count: ignored";

    Tcp(f(), MsgId::UserUpdates,
        Wire::EncodeCompactUsers({ CompactUser { 24, 0, QStringLiteral("丁"), 5 } }) + "xx");
    EXPECT_EQ(ListIds(), (std::vector<std::uint32_t> { 22, 23, 24 })) << "a remainder is ignored";
    Tcp(f(), MsgId::UsersRemoved,
        Wire::EncodeCompactUsers({ CompactUser { 23, 0, {}, 0 }, CompactUser { 99, 0, {}, 0 } }));
    EXPECT_EQ(ListIds(), (std::vector<std::uint32_t> { 22, 24 }));

    // A full reload of the table's records.
    UserRecord a = User(22, QStringLiteral("乙"), 0, 1);
    UserRecord b = User(30, QStringLiteral("戊"), 1, 30);
    // The two records fill seats 0 and 1. 30 is new to the list and is added after 22 and 24.
    Tcp(f(), MsgId::UserRecords, a.Encode() + b.Encode());
    EXPECT_EQ(SeatIds(), (std::vector<std::uint32_t> { 22, 30, 0, 0 }));
    EXPECT_EQ(ListIds(), (std::vector<std::uint32_t> { 22, 24, 30 }));
    // Seats not named by the reload get slot 0xFFFFFFFF.
    EXPECT_EQ(f().m_Users[2].roomSlot, 0xFFFFFFFFu) << "an empty record of the reload";
}

TEST_F(FrameUsers, DetailsAndScoreChanges)
{
    Start(7);
    // Tagged texts: a signature of 33 bytes is skipped, later entries count.
    QByteArray body = UserDetails::Encode(User(25, QString(), 255), false).left(96);
    // Each tagged text is a 2-byte length, a 2-byte tag, then the text.
    auto tagged = [](std::uint16_t tag, const QByteArray& text) {
        Wire::ByteWriter w;
        w.U16(std::uint16_t(text.size())).U16(tag).Bytes(text);
        return w.Take();
    };
    // The tag 2 signature of 33 bytes is skipped. Tag 1 still sets the nickname and tag 3 the
    // family.
    body += tagged(2, QByteArray(33, 's')) + tagged(1, Gbk::Encode(QStringLiteral("己"))) + tagged(3, "fam");
    Tcp(f(), MsgId::UserDetails, body);
    const UserRecord* u = f().FindListUser(25);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->nickname, QStringLiteral("己"));
    EXPECT_TRUE(u->signature.isEmpty());
    EXPECT_EQ(u->family, QStringLiteral("fam"));

    // 560052 takes its gold from the wealth, with the sign.
    UserRecord poor = User(26, QStringLiteral("庚"), 255);
    poor.wealth = -5;
    Tcp(f(), MsgId::UserDetails32, UserDetails::Encode(poor, true));
    // The gold keeps the sign of the wealth, so -5 stays -5.
    EXPECT_EQ(f().FindListUser(26)->gold, -5);

    // Score changes reach the list entry and the seat, and wrap instead of
    // overflowing.
    UserRecord rich = User(27, QStringLiteral("辛"), 1);
    // wins starts at the largest int32.
    rich.wins = 0x7FFFFFFF;
    Tcp(f(), MsgId::UserEntered, rich.Encode());
    ScoreDelta delta;
    delta.userId = 27;
    // 0x100000005 is 4294967301. Gold keeps all 64 bits, and wealth keeps the low 32, which are 5.
    delta.goldChange = 0x100000005LL;
    delta.winsChange = 1;
    delta.newStatus = 3;
    delta.newRoomSlot = 0;
    Tcp(f(), MsgId::ScoreDelta, delta.Encode());
    for (const UserRecord* r :
        std::initializer_list<const UserRecord*> { f().FindListUser(27), f().GetUserBySeat(1) }) {
        EXPECT_EQ(r->gold, 0x100000005LL);
        EXPECT_EQ(r->wealth, 5) << "the low 32 bits";
        // 0x7FFFFFFF + 1 wraps to -2147483648.
        EXPECT_EQ(r->wins, std::int32_t(0x80000000u));
        EXPECT_EQ(r->status, 3);
        // A newRoomSlot of 0 leaves the slot the user already had, 127.
        EXPECT_EQ(r->roomSlot, 127u) << "slot 0 keeps the slot";
    }
}

TEST_F(FrameUsers, AUserLeavingTheTableInGameType7)
{
    Start(7);
    Tcp(f(), MsgId::UserEntered, User(11, QStringLiteral("自己"), 0).Encode());
    Tcp(f(), MsgId::UserEntered, User(12, QStringLiteral("对家"), 1).Encode());
    EXPECT_TRUE(f().ChatText().contains(QStringLiteral("对家 进来了")));
    EXPECT_FALSE(f().ChatText().contains(QStringLiteral("自己 进来了")));
    // Status Left at seat 1 empties that seat, writes one line and counts one change.
    Tcp(f(), MsgId::UserStatus, UserStateBody { 12, 1, UserStatusCode::Left }.Encode());
    EXPECT_EQ(SeatIds(), (std::vector<std::uint32_t> { 11, 0, 0, 0 }));
    EXPECT_TRUE(f().ChatText().contains(QStringLiteral("对家 离开了")));
    EXPECT_EQ(f().changes, 1);
    EXPECT_EQ(f().FindListUser(12)->status, UserStatusCode::Left) << "the list keeps it until it is removed";

    // A seat outside the table, or one nobody holds, names nobody: no line.
    for (const std::uint8_t seat : { std::uint8_t(1), std::uint8_t(250), std::uint8_t(255) }) {
        SCOPED_TRACE(seat);
        const QString before = f().ChatText();
        Tcp(f(), MsgId::UserStatus, UserStateBody { 12, seat, UserStatusCode::Left }.Encode());
        EXPECT_EQ(f().ChatText(), before);
    }

    // The own user leaving clears every other seat.
    Tcp(f(), MsgId::UserEntered, User(12, QStringLiteral("对家"), 1).Encode());
    // The own user's Left empties every seat but its own.
    Tcp(f(), MsgId::UserStatus, UserStateBody { 11, 0, UserStatusCode::Left }.Encode());
    EXPECT_EQ(SeatIds(), (std::vector<std::uint32_t> { 11, 0, 0, 0 }));
}

TEST_F(FrameUsers, TheGameStartAndEndMarkTheSeats)
{
    Start(7);
    Tcp(f(), MsgId::UserEntered, User(11, QStringLiteral("自己"), 0).Encode());
    Tcp(f(), MsgId::UserEntered, User(12, QStringLiteral("对家"), 1).Encode());
    // The ready sign of view position 0 is shown by hand so that its hiding can be seen.
    LayoutElement* ready = f().m_View.Layout().FindElement("准备-%02d", 0);
    ready->m_bHidden = false;
    // ReadyOrStarted with the value 0 marks the seated users as playing.
    Tcp(f(), MsgId::ReadyOrStarted, Wire::EncodeI32(0));
    EXPECT_EQ(f().FindListUser(12)->status, UserStatusCode::Playing);
    EXPECT_TRUE(ready->m_bHidden) << "the ready sign of the seat's view position goes";

    GameEndBlock end;
    end.delayMs = 500;
    // Game values and wealth are given in seat order: seat 0 gets +10 and 1010, seat 1 gets -10
    // and 990.
    end.gameValue = { 10, -10 };
    end.wealth = { 1010, 990 };
    Tcp(f(), MsgId::GameEnded, end.Encode());
    EXPECT_FALSE(f().IsPlaying());
    EXPECT_EQ(f().FindListUser(12)->wealth, 990);
    EXPECT_EQ(f().GetUserBySeat(0)->gameValue, 10);
    // The clear-table timer runs 2500 ms.
    EXPECT_EQ(f().Timers().Period(CGameFrameDlg::TIMER_CLEAR_TABLE), 2500);
    // Game type 7 keeps the seats when the clean-up runs.
    f().Timers().Fire(CGameFrameDlg::TIMER_CLEAR_TABLE);
    EXPECT_EQ(SeatIds(), (std::vector<std::uint32_t> { 11, 12, 0, 0 }));
}

TEST_F(FrameUsers, TheCleanUpAfterAGameClearsTheOtherSeatsOutsideTheTcpGameTypes)
{
    Start(4);
    Event(f(), RoomEventCode::UserSit, EventRecord(User(11, QStringLiteral("自己"), 0)));
    Event(f(), RoomEventCode::UserSit, EventRecord(User(12, QStringLiteral("对家"), 1)));
    // In game type 4 a GameEnded relayed through the lobby starts no clear-table timer.
    Relay(f(), MsgId::GameEnded, GameEndBlock().Encode());
    EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_CLEAR_TABLE))
        << "not handled on the lobby road";
    // Running the clean-up by hand empties every seat but the own seat 0.
    f().OnTimer(CGameFrameDlg::TIMER_CLEAR_TABLE);
    EXPECT_EQ(SeatIds(), (std::vector<std::uint32_t> { 11, 0, 0, 0 }));
}

TEST(UserTable, PointerArrayOperationsStopAtTheFirstMatch)
{
    UserPtrArray list;
    UserRecord a = UserRecord::Empty();
    a.userId = 1;
    a.roomSlot = 7;
    UserRecord b = a;
    b.userId = 2;
    // a and b share slot 7, so the slot searches below meet a's entry first.
    UserRecord* first = AppendUserRecord(list, a);
    AppendUserRecord(list, b);
    EXPECT_EQ(FindPtrBySecondKey(list, 7), first);
    // Removal by slot takes only the first match and leaves b.
    EXPECT_TRUE(RemovePtrBySecondKey(list, 7));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->userId, 2u);
    // The local a is not one of the array's entries, so nothing is removed. A search for id 1 then
    // finds nothing.
    EXPECT_FALSE(RemovePtr(list, &a)) << "not an entry of the array";
    EXPECT_EQ(FindPtrById(list, 1), nullptr);
}
