// The arena frame's user table and room events, and the table view's start
// button as the frame sends it.
#include "foundation/core/ByteIo.h"
#include "frame/wire/ArenaIds.h"
#include "frame/wire/ArenaRecords.h"
#include "layout/ViewCommands.h"
#include "tests/frame/TestGame.h"
#include "tests/support/EventLoopWait.h"

#include <QAbstractButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <gtest/gtest.h>

using namespace TestGame;
using TestSupport::PumpUntil;

namespace {

const QString kCoin = QStringLiteral("金币场(参)");
const QString kFree = QStringLiteral("自由场(参)");
const QString kKnockout = QStringLiteral("淘汰赛(参)");

// Builds the start-up arguments for an arena of the given kind with user 11, match 5 and room type
// 3. Those values come back in the ready bodies the first test expects, and user 11 is the frame's
// own user in the seating tests.
QStringList Arena(const QString& kind, const QString& ip = QStringLiteral("255.255.255.255"), int port = 1)
{
    return { QStringLiteral("/RuleParmName:") + kind, QStringLiteral("/UserID:11"), QStringLiteral("/MatchID:5"),
        QStringLiteral("/RoomType:3"), QStringLiteral("/IP:") + ip, QStringLiteral("/Port:%1").arg(port),
        QStringLiteral("/GameName:竞技") };
}

// A user record with health 30 and, by default, status 9, the status the seating test relies on to
// show the start button for the own user.
ArenaUserRecord Record(std::uint32_t id, const QString& name, std::uint8_t seat, std::uint8_t status = 9)
{
    ArenaUserRecord a;
    a.userId = id;
    a.nickname = name;
    a.seat = seat;
    a.health = 30;
    a.status = status;
    return a;
}

// Wraps a user in a room event whose seat is copied from the record, so the event and its user
// never disagree on the seat.
QByteArray ArenaEvent(const ArenaUserRecord& user, std::uint8_t reason = 0)
{
    ArenaRoomEvent e;
    e.reason = reason;
    e.seat = user.seat;
    e.user = user;
    return e.Encode();
}

// An 8-byte state body: the user id as a 32-bit word, then seat, status and two zero bytes. The
// user-left test appends one byte to get a body of the wrong length.
QByteArray State(std::uint32_t id, std::uint8_t seat, std::uint8_t status = 0)
{
    Wire::ByteWriter w;
    w.U32(id).U8(seat).U8(status).U8(0).U8(0);
    return w.Data();
}

QAbstractButton* StartButton(CTestFrame& f)
{
    return f.GameView()->ArenaButton(ViewCommand::ID_START_BUTTON);
}

// Reads the user ids of seats 0 to 2 in order; an empty seat reads 0.
std::vector<std::uint32_t> SeatIds(const CTestFrame& f)
{
    std::vector<std::uint32_t> ids;
    for (int s = 0; s < 3; ++s)
        ids.push_back(f.m_Users[std::size_t(s)].userId);
    return ids;
}

} // namespace

TEST(ArenaStartButton, SendsTheKindsReadyAndHidesOnSuccess)
{
    // The free arena: {room type, match id} through the lobby.
    {
        Program program(Edition::Arena());
        ASSERT_TRUE(program.Start(Arena(kFree)));
        CTestFrame& f = program.Frame();
        ASSERT_NE(StartButton(f), nullptr);
        // Drops whatever start-up relayed, so the size check below counts only the start command.
        f.relayed.clear();
        f.GameView()->OnCommand(ViewCommand::kStartButton);
        ASSERT_EQ(f.relayed.size(), 1u);
        EXPECT_EQ(f.relayed[0].id, ArenaMsgId::ReadyRelayed);
        // Two little-endian 32-bit words: room type 3, then match id 5, both from Arena().
        EXPECT_EQ(f.relayed[0].body.toHex(), QByteArray("0300000005000000"));
    }
    // Every other kind: {user id, room type, match id} as 560018 on the socket.
    QTcpServer raw;
    ASSERT_TRUE(raw.listen(QHostAddress::LocalHost));
    Program program(Edition::Arena());
    ASSERT_TRUE(program.Start(Arena(kCoin, QStringLiteral("127.0.0.1"), raw.serverPort())));
    CTestFrame& f = program.Frame();
    // The frame connects to the address in its arguments; the event loop has to be pumped before
    // the connection reaches the server.
    ASSERT_TRUE(PumpUntil([&] { return raw.hasPendingConnections(); }));
    QTcpSocket* peer = raw.nextPendingConnection();
    ASSERT_TRUE(PumpUntil([&] { return f.Socket().GetState() == CClientSocket::Connected; }));
    // Shown first so the click below can be seen to hide it.
    f.ShowStartButton(true);
    EXPECT_FALSE(StartButton(f)->isHidden());
    StartButton(f)->click();
    EXPECT_TRUE(StartButton(f)->isHidden());
    ASSERT_TRUE(PumpUntil([&] { return peer->bytesAvailable() >= 20; }));
    // Five little-endian words: the message id, 20 as the length of the whole message, user 11,
    // room type 3 and match 5.
    EXPECT_EQ(peer->read(20).toHex(), QByteArray("928b0800"
                                                  "14000000"
                                                  "0b000000"
                                                  "03000000"
                                                  "05000000"));
}

TEST(ArenaRoomEvents, SeatingLeavingAndTheReturnedValue)
{
    Program program(Edition::Arena());
    ASSERT_TRUE(program.Start(Arena(kCoin)));
    CTestFrame& f = program.Frame();
    // Hidden at the start so only a seating event can show it.
    f.ShowStartButton(false);

    Event(f, RoomEventCode::UserSit, ArenaEvent(Record(12, QStringLiteral("下家"), 1)));
    EXPECT_TRUE(StartButton(f)->isHidden()) << "another user's seating shows nothing";
    Event(f, RoomEventCode::UserSit, ArenaEvent(Record(11, QStringLiteral("自己"), 0)));
    EXPECT_FALSE(StartButton(f)->isHidden()) << "the own user seated with status 9";
    // Each user lands in the slot of its seat; seat 2 was never filled.
    EXPECT_EQ(SeatIds(f), (std::vector<std::uint32_t> { 11, 12, 0 }));
    EXPECT_TRUE(f.ChatText().contains(QStringLiteral("下家 进来了")));

    Event(f, RoomEventCode::UserLeave, ArenaEvent(Record(12, QStringLiteral("下家"), 1)));
    EXPECT_EQ(SeatIds(f), (std::vector<std::uint32_t> { 11, 0, 0 }));
    // A leaving user's slot is cleared rather than removed: id 0 and seat 255.
    EXPECT_EQ(f.m_Users[1].seat, 255);
    EXPECT_TRUE(f.ChatText().contains(QStringLiteral("下家 离开了")));
    // Only the own user is still listed.
    EXPECT_EQ(f.ListRows().size(), 1u);

    // 1 for the table reset and the close only.
    const QByteArray user = ArenaEvent(Record(13, QStringLiteral("上家"), 2));
    EXPECT_FALSE(f.OnRoomEvent(RoomEventCode::UserSit, user.constData(), std::uint32_t(user.size())));
    EXPECT_FALSE(f.OnRoomEvent(RoomEventCode::UserRefresh, user.constData(), std::uint32_t(user.size())));
    EXPECT_TRUE(f.OnRoomEvent(RoomEventCode::ResetTable, nullptr, 0));
    // After the reset no seat has a user.
    EXPECT_EQ(SeatIds(f), (std::vector<std::uint32_t> { 0, 0, 0 }));
    // Seats far beyond the three slots also give no user.
    for (int s = 0; s < 100; ++s)
        EXPECT_EQ(f.GetUserBySeat(std::uint8_t(s)), nullptr);
    EXPECT_TRUE(f.ListRows().empty());
}

TEST(ArenaUserMessages, UserLeftTableByKindAndSeat)
{
    // What each case sends as user-left and what should follow: the three seat ids afterwards and
    // whether a new leaving line reached the chat.
    struct Case {
        const char* what;
        QString kind;
        std::uint32_t userId;
        std::uint8_t seat;
        std::vector<std::uint32_t> seats;
        bool chatLine;
    } cases[] = {
        { "knockout: nothing", kKnockout, 12, 1, { 11, 12, 13 }, false },
        { "another user", kCoin, 12, 1, { 11, 0, 13 }, true },
        { "seat 200: only the chat line", kCoin, 12, 200, { 11, 12, 13 }, true },
        { "the own user: the others go", kCoin, 11, 0, { 11, 0, 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program(Edition::Arena());
        ASSERT_TRUE(program.Start(Arena(c.kind)));
        CTestFrame& f = program.Frame();
        // Users 11, 12 and 13 fill seats 0 to 2 before each case; 11 is the own user.
        Tcp(f, ArenaMsgId::UserEnter, Record(11, QStringLiteral("自己"), 0).Encode());
        Tcp(f, ArenaMsgId::UserEnter, Record(12, QStringLiteral("下家"), 1).Encode());
        Tcp(f, ArenaMsgId::UserEnter, Record(13, QStringLiteral("上家"), 2).Encode());
        // Leaving lines already in the chat are counted, so only a new one decides the chatLine
        // check.
        const int lines = int(f.ChatText().count(QStringLiteral("离开了")));
        Tcp(f, ArenaMsgId::UserLeft, State(c.userId, c.seat));
        EXPECT_EQ(SeatIds(f), c.seats);
        EXPECT_EQ(f.ChatText().count(QStringLiteral("离开了")) > lines, c.chatLine);
        // One byte off changes nothing.
        Tcp(f, ArenaMsgId::UserLeft, State(13, 2) + QByteArray(1, '\0'));
        EXPECT_EQ(SeatIds(f), c.seats);
    }
}

TEST(ArenaUserMessages, RecordsReloadKeepsUsersWhoShareARank)
{
    Program program(Edition::Arena());
    ASSERT_TRUE(program.Start(Arena(kCoin)));
    CTestFrame& f = program.Frame();
    ArenaUserRecord a = Record(11, QStringLiteral("自己"), 0);
    ArenaUserRecord b = Record(12, QStringLiteral("下家"), 1);
    a.rank = b.rank = 0; // before the first hand every rank is the same
    // Two records back to back in one message body.
    Tcp(f, ArenaMsgId::UserRecords, a.Encode() + b.Encode());
    ASSERT_EQ(f.ListRows().size(), 2u);
    a.health = 77;
    b.health = 88;
    Tcp(f, ArenaMsgId::UserRecords, a.Encode() + b.Encode());
    std::vector<std::uint32_t> ids;
    // Sorted because only which users are listed is checked, not the order of users who share a
    // rank.
    for (const UserRecord* u : f.ListRows())
        ids.push_back(u->userId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::uint32_t> { 11, 12 }));
    // The reloaded health values show up in the gold field of each seat's copy, so the second load
    // updated the seats as well as keeping both rows.
    EXPECT_EQ(f.m_Users[0].gold, 77);
    EXPECT_EQ(f.m_Users[1].gold, 88);

    // 560040 changes the status of a listed user and its seat copy.
    Tcp(f, ArenaMsgId::UserStatus, State(12, 1, 8));
    EXPECT_EQ(f.m_Users[1].status, 8);
}
