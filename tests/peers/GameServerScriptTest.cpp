/*
 * Drives GameServerScript::Run against a live GameServer with real TCP clients and checks what
 * each text command puts on the wire. ScriptFixture logs Alice and Bob in at a single three-seat
 * table. Its Next helper runs one command line, with Alice's session put in place of %1, and
 * returns the first message Alice receives after it. The tests decode each message body and check
 * that malformed or impossible commands send nothing. They also follow seat changes and a game end
 * through the server's own state, and check the order of the four messages in a match flow.
 */
#include "peers/GameServerScript.h"
#include "peers/GameServer.h"
#include "tests/peers/PeerTestClient.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using PeerTest::TcpClient;

namespace {
// Alice (11) and Bob (12) logged in at table 0, seats 0 and 1 of three.
struct ScriptFixture : ::testing::Test {
    // Built fresh in SetUp for each test, so no seating or game state carries over between tests.
    std::unique_ptr<GameServer> server;
    TcpClient alice, bob;
    // Session number the server gave Alice; Run puts it wherever a command line says %1.
    int aliceSession = 0;

    void SetUp() override
    {
        GameServerConfig c;
        // Three seats leave one free after Alice and Bob, which gives room for seat moves and for
        // a third login.
        c.seatCount = 3;
        c.tableCount = 1;
        c.accounts[11] = { QStringLiteral("d11"), QStringLiteral("alice") };
        c.accounts[12] = { QStringLiteral("d12"), QStringLiteral("bob") };
        // Carol's account is used only by the seat test, which logs her in later.
        c.accounts[13] = { QStringLiteral("d13"), QStringLiteral("carol") };
        // The long keep-alive interval keeps timed pings from arriving among the messages that
        // Next reads.
        c.keepAliveMs = 600000;
        server = std::make_unique<GameServer>(c);
        ASSERT_TRUE(server->Listen());
        ASSERT_TRUE(alice.Connect(server->Port()));
        ASSERT_TRUE(alice.Login(11, QStringLiteral("d11")));
        // Each login is confirmed by the room's user records before the next client connects, so
        // Alice takes seat 0 and Bob seat 1.
        ASSERT_TRUE(alice.WaitFor(MsgId::UserRecords));
        ASSERT_TRUE(bob.Connect(server->Port()));
        ASSERT_TRUE(bob.Login(12, QStringLiteral("d12")));
        ASSERT_TRUE(bob.WaitFor(MsgId::UserRecords));
        // Alice must also have heard Bob enter; otherwise that announcement could arrive after a
        // test's first command and be taken as its answer.
        ASSERT_TRUE(alice.WaitFor(MsgId::UserEntered));
        aliceSession = server->SessionOfUser(11);
    }
    // QString::arg fills %1 with Alice's session. Lines that name a user id instead contain no %1.
    bool Run(const QString& line) { return GameServerScript::Run(*server, line.arg(aliceSession)); }
    // The next message Alice receives after `line`.
    const PeerTest::Message* Next(const QString& line)
    {
        // Only messages at or after this index count, so anything Alice has already received is
        // ignored.
        const std::size_t before = alice.received.size();
        // Returns null when the script refuses the line or when nothing arrives before PumpUntil
        // gives up; callers turn that into a failed assertion.
        if (!Run(line) || !PeerTest::PumpUntil([&] { return alice.received.size() > before; }))
            return nullptr;
        return &alice.received[before];
    }
};
} // namespace

TEST_F(ScriptFixture, EachFrameworkMessageCarriesItsBody)
{
    using Check = std::function<void(const QByteArray&)>;
    // One command line, the message id it must produce, and a check run on that message's body.
    struct Case {
        const char* line; // %1 is Alice's session
        std::uint32_t id;
        Check check;
    };
    // The cases run in order on one connection, and each reads only the message its own line
    // caused.
    const Case cases[] = {
        { "notice %1 1 4 房间 关闭", MsgId::SystemNotice,
            [](const QByteArray& b) {
                const auto n = SystemNotice::Decode(b.constData(), b.size());
                ASSERT_TRUE(n);
                EXPECT_EQ(n->closeFlag, 1);
                EXPECT_EQ(n->kind, 4);
                EXPECT_EQ(n->text, QStringLiteral("房间 关闭"));
            } },
        { "roominfo %1 4 4 1 比赛开始", MsgId::RoomInfo,
            [](const QByteArray& b) {
                const auto r = RoomSetup::Decode(b.constData(), b.size());
                ASSERT_TRUE(r);
                EXPECT_EQ(r->Kind(), 4);
                EXPECT_EQ(r->Flags(), 4u);
                EXPECT_EQ(r->ListOnly(), 1);
                EXPECT_EQ(r->statusText, QStringLiteral("比赛开始"));
            } },
        { "userlist %1", MsgId::UserList,
            [](const QByteArray& b) {
                // A 4-byte head, then one compact record per user at the table; entry 1 is Bob
                // because he logged in second.
                ASSERT_EQ(b.size(), 4 + 2 * CompactUser::kSize);
                EXPECT_EQ(Wire::DecodeCompactUsers(b.constData(), b.size(), 4).at(1).nickname,
                    QStringLiteral("bob"));
            } },
        { "updates %1", MsgId::UserUpdates,
            [](const QByteArray& b) { EXPECT_EQ(b.size(), 2 * CompactUser::kSize); } },
        { "records %1", MsgId::UserRecords,
            [](const QByteArray& b) {
                ASSERT_EQ(b.size(), 2 * UserRecord::kSize);
                // The second record is Bob's, at seat 1.
                EXPECT_EQ(UserRecord::Decode(b.constData() + UserRecord::kSize, UserRecord::kSize)->seat, 1);
            } },
        { "details %1 12", MsgId::UserDetails,
            [](const QByteArray& b) {
                const auto u = UserDetails::Decode(b.constData(), b.size(), false);
                ASSERT_TRUE(u);
                EXPECT_EQ(u->userId, 12u);
                EXPECT_EQ(u->nickname, QStringLiteral("bob"));
            } },
        { "details %1 12 32", MsgId::UserDetails32,
            [](const QByteArray& b) { EXPECT_TRUE(UserDetails::Decode(b.constData(), b.size(), true)); } },
        { "matchinfo %1 300 第一轮 a b c", MsgId::MatchInfo,
            [](const QByteArray& b) {
                const auto m = MatchInfo::Decode(b.constData(), b.size());
                ASSERT_TRUE(m);
                EXPECT_EQ(m->lines[0], QStringLiteral("第一轮"));
                EXPECT_EQ(m->lines[3], QStringLiteral("c"));
                // The first number on the line becomes the middle gold, and the words after it
                // fill the text lines from index 0 onward.
                EXPECT_EQ(m->middleGold, 300);
            } },
        { "matchend %1 4 100 2 30 5 alice 冬季赛", MsgId::MatchFinished,
            [](const QByteArray& b) {
                const auto m = MatchEnd::Decode(b.constData(), b.size());
                ASSERT_TRUE(m);
                EXPECT_EQ(m->rank, 4);
                EXPECT_EQ(m->gold, 100);
                EXPECT_EQ(m->tickets, 2);
                EXPECT_EQ(m->experience, 30);
                EXPECT_EQ(m->masterPoints, 5);
                EXPECT_EQ(m->matchName, QStringLiteral("冬季赛"));
            } },
        { "leftmatch %1", MsgId::LeftMatch, [](const QByteArray& b) { EXPECT_TRUE(b.isEmpty()); } },
        { "watchedleft %1", MsgId::WatchedPlayerLeft, [](const QByteArray& b) { EXPECT_TRUE(b.isEmpty()); } },
        { "award %1 1 100 0 7 alice bob", MsgId::Award,
            [](const QByteArray& b) {
                const auto a = AwardList::Decode(b.constData(), b.size());
                ASSERT_TRUE(a);
                EXPECT_EQ(a->ownAward, 1);
                EXPECT_EQ(a->gold, 100);
                EXPECT_EQ(a->experience, 7);
                // The line names two players, so place 2 holds Bob and place 3, which is unnamed,
                // has rank 0.
                EXPECT_EQ(a->top[1].rank, 2u);
                EXPECT_EQ(a->top[1].name, QStringLiteral("bob"));
                EXPECT_EQ(a->top[2].rank, 0u);
            } },
        { "countdown %1 5", MsgId::AwardCountdown,
            [](const QByteArray& b) { EXPECT_EQ(Wire::DecodeI32(b.constData(), b.size()), 5); } },
        { "flag %1 7", MsgId::LobbyFlag, [](const QByteArray& b) { EXPECT_EQ(b, QByteArray(1, '\x07')); } },
        { "status 12 8", MsgId::UserState,
            [](const QByteArray& b) {
                // This line names Bob by user id instead of a session and still reaches Alice;
                // seat 1 comes from the server's own seating.
                const auto s = UserStateBody::Decode(b.constData(), b.size());
                ASSERT_TRUE(s);
                EXPECT_EQ(s->userId, 12u);
                EXPECT_EQ(s->seat, 1);
                EXPECT_EQ(s->status, 8);
            } },
        { "score 12 -50 3", MsgId::ScoreDelta,
            [](const QByteArray& b) {
                const auto d = ScoreDelta::Decode(b.constData(), b.size());
                ASSERT_TRUE(d);
                EXPECT_EQ(d->userId, 12u);
                EXPECT_EQ(d->goldChange, -50);
                EXPECT_EQ(d->pointsChange, 3);
            } },
    };
    // SCOPED_TRACE tags any failure with the command line that caused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const PeerTest::Message* m = Next(QString::fromUtf8(c.line));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->id, c.id);
        c.check(m->body);
    }
}

TEST_F(ScriptFixture, WholeRoomTargetReachesEveryone)
{
    // Bob's count before the notice, so the wait below asks for one more than he already had.
    const int bobBefore = bob.Count(MsgId::SystemNotice);
    // "all" targets the whole room instead of one session; Next shows that Alice got the notice.
    ASSERT_TRUE(Next(QStringLiteral("notice all 0 2 大家好")));
    ASSERT_TRUE(bob.WaitFor(MsgId::SystemNotice, bobBefore + 1));
}

TEST_F(ScriptFixture, MalformedOrImpossibleCommandsSendNothing)
{
    // Between them these lines cover an unknown command, unknown sessions and users, out-of-range
    // numbers, too few or too many words, non-numeric text, and seats or game states that do not
    // allow the change.
    const char* refused[] = {
        "bogus",
        "notice 99 0 0 nobody there",
        "notice %1 256 0 flag too large",
        "notice %1 0",
        "roominfo %1 4 x 0",
        "records all",
        "details %1 99",
        "details %1 12 64",
        "seat 11 1", // Bob sits there
        "seat 11 3", // only three seats
        "seat 99 0",
        "status 11 300",
        "score 99 1 1",
        "gameend 0 10", // no game runs
        "matchinfo %1 x",
        "matchinfo %1 1 a b c d e",
        "matchend %1 1 2 3 4 alice match",
        "award %1 1 1 1",
        "countdown %1 9999999999",
        "flag %1 -1",
        "send %1 x -",
        "silence maybe",
    };
    // Taken before the refused lines run, so any message they had sent would show up in the final
    // count.
    const std::size_t before = alice.received.size();
    for (const char* line : refused)
        EXPECT_FALSE(Run(QString::fromUtf8(line))) << line;
    // A message sent after them is the only one that arrives.
    const PeerTest::Message* m = Next(QStringLiteral("flag %1 1"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, MsgId::LobbyFlag);
    // Exactly one message more than before the refused lines, so none of them sent anything.
    EXPECT_EQ(alice.received.size(), before + 1);
}

TEST_F(ScriptFixture, SeatChangeMovesTheUserAndGameEndFollowsAStartedGame)
{
    // Moving Alice from seat 0 to seat 2 is announced to her as a fresh entry carrying the new
    // seat.
    const PeerTest::Message* moved = Next(QStringLiteral("seat 11 2"));
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->id, MsgId::UserEntered);
    EXPECT_EQ(UserRecord::Decode(moved->body.constData(), moved->body.size())->seat, 2);
    EXPECT_EQ(server->SeatOf(11), 2);
    ASSERT_TRUE(bob.WaitFor(MsgId::UserEntered));
    // Bob may take seat 0 once Alice has left it.
    EXPECT_TRUE(Run(QStringLiteral("seat 12 0"))); // Alice's old seat is free again
    // Seat 2 is now Alice's, so Bob cannot take it.
    EXPECT_FALSE(Run(QStringLiteral("seat 12 2")));

    TcpClient carol;
    ASSERT_TRUE(carol.Connect(server->Port()));
    ASSERT_TRUE(carol.Login(13, QStringLiteral("d13")));
    ASSERT_TRUE(carol.WaitFor(MsgId::UserRecords));
    // With Bob at seat 0 and Alice at seat 2, the only free seat is 1, and Carol gets it.
    EXPECT_EQ(server->SeatOf(13), 1);
    // All three seated users report ready, which starts the table's game.
    for (TcpClient* c : { &alice, &bob, &carol })
        ASSERT_TRUE(c->Send(MsgId::ReadyOrStarted, ReadyRequest {}.Encode()));
    ASSERT_TRUE(alice.WaitFor(MsgId::ReadyOrStarted));
    EXPECT_FALSE(Run(QStringLiteral("seat 11 1"))); // not while the game runs
    // Ends the running game at table 0 with a delay of 500, which the GameEnded body carries back.
    ASSERT_TRUE(Run(QStringLiteral("gameend 0 500")));
    ASSERT_TRUE(alice.WaitFor(MsgId::GameEnded));
    const QByteArray end = alice.Last(MsgId::GameEnded)->body;
    EXPECT_EQ(GameEndBlock::Decode(end.constData(), end.size())->delayMs, 500);
    // The game's end returns Alice from playing to seated.
    EXPECT_EQ(server->StatusOf(11), UserStatusCode::Seated);
}

TEST_F(ScriptFixture, MatchFlowSendsAWholeMatchEndInOrder)
{
    const std::size_t before = alice.received.size();
    ASSERT_TRUE(Run(QStringLiteral("matchflow %1 2")));
    // Waits for at least four new messages, then checks that exactly four arrived and in this
    // order.
    ASSERT_TRUE(PeerTest::PumpUntil([&] { return alice.received.size() >= before + 4; }));
    const std::vector<PeerTest::Message> got(
        alice.received.begin() + qsizetype(before), alice.received.end());
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].id, MsgId::MatchInfo);
    EXPECT_EQ(got[1].id, MsgId::AwardCountdown);
    EXPECT_EQ(got[2].id, MsgId::Award);
    EXPECT_EQ(got[3].id, MsgId::MatchFinished);
    EXPECT_TRUE(MatchInfo::Decode(got[0].body.constData(), got[0].body.size()));
    EXPECT_EQ(Wire::DecodeI32(got[1].body.constData(), got[1].body.size()), 2);
    const auto award = AwardList::Decode(got[2].body.constData(), got[2].body.size());
    ASSERT_TRUE(award);
    EXPECT_EQ(award->ownAward, 1);
    // Place 2 of the award list holds Alice herself, because the flow's place argument was 2.
    EXPECT_EQ(award->top[1].rank, 2u);
    EXPECT_EQ(award->top[1].name, QStringLiteral("alice")) << "the player stands at the given place";
    const auto end = MatchEnd::Decode(got[3].body.constData(), got[3].body.size());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->userName, QStringLiteral("alice"));
    EXPECT_EQ(end->rank, 2);
    // The first prize id equals the place given, 2.
    EXPECT_EQ(end->prizeIds[0], 2u);
    // Bob's count shows that the flow went only to the named session.
    EXPECT_EQ(bob.Count(MsgId::MatchFinished), 0) << "only the named session ends its match";

    // Each of these is refused: place 0, place 11, the whole-room target, and an unknown session.
    for (const char* refused : { "matchflow %1 0", "matchflow %1 11", "matchflow all 1", "matchflow 99 1" })
        EXPECT_FALSE(Run(QString::fromUtf8(refused))) << refused;
}
