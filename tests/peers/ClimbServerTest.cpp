// The climbing table inside the game server, over real connections: four
// computer players play whole hands and start again; a person's quick chat
// reaches the table with the identity of its session.
#include "peers/ComputerPlayer.h"
#include "peers/GameServer.h"
#include "peers/climb/ClimbTableEngine.h"
#include "tests/peers/PeerTestClient.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace Climb;
using PeerTest::PumpUntil;
using PeerTest::TcpClient;

namespace {
// Fixture for a one-table server with kSeats seats. Start must run before AddComputer, because
// each computer player connects to the port the listening server was given.
struct ClimbServer : ::testing::Test {
    std::unique_ptr<GameServer> server;
    std::vector<std::unique_ptr<CComputerPlayer>> computers;

    void Start(int computerDelayMs, const QHash<std::uint32_t, QString>& nicknames = {})
    {
        GameServerConfig c;
        c.nicknames = nicknames;
        // The gold test checks each hand's totals against this starting 1000.
        c.startingGold = 1000;
        c.seatCount = kSeats;
        c.tableCount = 1;
        c.acceptAnyUser = true;
        c.keepAliveMs = 600000;
        // The delay is captured by value because the server calls this factory after Start has
        // returned, and the engine seed stays fixed at 4321.
        c.engineFactory = [computerDelayMs] {
            ClimbEngineConfig e;
            e.seed = 4321;
            e.computerDelayMs = computerDelayMs;
            return std::make_unique<CClimbTableEngine>(e);
        };
        server = std::make_unique<GameServer>(c);
        ASSERT_TRUE(server->Listen());
    }
    void AddComputer(std::uint32_t user)
    {
        computers.push_back(std::make_unique<CComputerPlayer>(user, QStringLiteral("-")));
        computers.back()->Connect(server->Port());
    }
    // Returns null when the server has no climbing engine at table 0, so the waits test it before
    // calling through it.
    CClimbTableEngine* Engine() const { return dynamic_cast<CClimbTableEngine*>(server->Engine(0)); }
};
} // namespace

TEST_F(ClimbServer, FourComputerPlayersPlaySeveralHandsAndTheirGoldMoves)
{
    Start(0);
    std::array<int, kSeats> results {};
    // Each user's gold after a hand: the start plus every change it was dealt.
    std::array<std::int64_t, kSeats> scored {};
    int wrongTotals = 0, totalsSeen = 0, deltasSeen = 0, wrongSigns = 0;
    for (std::uint32_t user : { 901u, 902u, 903u, 904u }) {
        AddComputer(user);
        // Users 901 to 904 map to indexes 0 to 3 in the arrays above.
        const auto index = std::size_t(user - 901);
        QObject::connect(computers.back().get(), &CComputerPlayer::MessageReceived, computers.back().get(),
            [&, index](std::uint32_t id, const QByteArray& b) {
                // The seat is looked up on each message because the server chooses it; messages
                // that come before seating fail IsSeat and are not counted.
                const int seat = server->SeatOf(901 + std::uint32_t(index));
                if (id == CLM_RESULT && IsSeat(seat)) {
                    ++results[index];
                    if (const auto r = ClimbResult::Decode(b.constData(), b.size())) {
                        const std::int32_t coins = r->coins[std::size_t(seat)];
                        scored[index] += coins;
                        // Every hand moves gold, towards the winners.
                        wrongSigns += r->seats[std::size_t(seat)].m_bWon ? coins <= 0 : coins >= 0;
                    }
                }
                deltasSeen += id == MsgId::ScoreDelta;
                if (id == MsgId::GameEnded && IsSeat(seat)) {
                    const auto end = GameEndBlock::Decode(b.constData(), b.size());
                    ++totalsSeen;
                    // If a user's hands scored +20 and then -10, the total that ends the second
                    // hand must read 1010.
                    wrongTotals += !end || end->wealth[std::size_t(seat)] != 1000 + scored[index];
                }
            });
    }
    constexpr int kHands = 3;
    ASSERT_TRUE(PumpUntil([&] { return Engine() && Engine()->HandsPlayed() >= kHands; }, 30000));
    ASSERT_TRUE(PumpUntil(
        [&] { return std::all_of(results.begin(), results.end(), [](int n) { return n >= kHands; }); }));
    EXPECT_EQ(Engine()->RefusedMoves(), 0);
    // The hands are booked on the users: the room hears each change, and the
    // totals that end each hand move by the seat's coins.
    ASSERT_TRUE(PumpUntil([&] { return totalsSeen >= kSeats * kHands; }));
    EXPECT_EQ(wrongTotals, 0);
    EXPECT_GT(deltasSeen, 0);
    EXPECT_EQ(wrongSigns, 0);
}

TEST_F(ClimbServer, TheResultNamesTheWinnersByTheirNicknames)
{
    // As long as a login keeps them (20 bytes): the two winners' names and
    // what follows them still fit the text.
    const QHash<std::uint32_t, QString> names { { 901, QStringLiteral("一二三四五六七八九十") },
        { 902, QStringLiteral("甲乙丙丁戊己庚辛壬癸") }, { 903, QStringLiteral("abcdefghijklmnopqrst") },
        { 904, QStringLiteral("子丑寅卯辰巳午未申酉") } };
    Start(0, names);
    std::optional<ClimbResult> result;
    for (std::uint32_t user : { 901u, 902u, 903u, 904u })
        AddComputer(user);
    QObject::connect(computers.front().get(), &CComputerPlayer::MessageReceived, computers.front().get(),
        [&](std::uint32_t id, const QByteArray& b) {
            if (id == CLM_RESULT && !result)
                result = ClimbResult::Decode(b.constData(), b.size());
        });
    ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }, 30000));
    std::array<QString, kSeats> atSeat;
    for (std::uint32_t user : { 901u, 902u, 903u, 904u })
        if (IsSeat(server->SeatOf(user)))
            atSeat[std::size_t(server->SeatOf(user))] = names[user];
    // Winners sit two seats apart, so if seat 0 did not win, seats 1 and 3 must have won.
    const int first = result->seats[0].m_bWon ? 0 : 1;
    ASSERT_TRUE(result->seats[std::size_t(first + 2)].m_bWon);
    const QString winners
        = atSeat[std::size_t(first)] + QStringLiteral("、") + atSeat[std::size_t(first + 2)];
    // The whole text must match: both names joined by 、, then 胜, an optional " 双下", two spaces, 分
    // and the two scores.
    const QRegularExpression expected(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(winners) + QStringLiteral("胜( 双下)?  分 \\d+ : \\d+")));
    EXPECT_TRUE(expected.match(result->text).hasMatch()) << result->text.toStdString();
}

TEST_F(ClimbServer, QuickChatCarriesTheSessionsIdAndNickname)
{
    // With this delay the computer players never move during the test.
    Start(600000); // the computer players wait: the hand stands still
    AddComputer(901);
    AddComputer(902);
    AddComputer(903);
    TcpClient person;
    ASSERT_TRUE(person.Connect(server->Port()));
    ASSERT_TRUE(person.Login(11, QStringLiteral("-")));
    ASSERT_TRUE(person.WaitFor(MsgId::RoomInfo));
    ASSERT_TRUE(person.Send(MsgId::ReadyOrStarted, ReadyRequest { 11, 0, 0 }.Encode()));
    ASSERT_TRUE(person.WaitFor(CLM_DEAL));
    // The body names user 77 and another nickname, but the relayed line must carry user 11 and the
    // server's nickname for the sending session instead.
    ASSERT_TRUE(person.Send(CLM_C_QUICK_CHAT,
        ClimbClientQuickChatBody { 77, QStringLiteral("别人"), QByteArray("hello.wav") }.Encode()));
    ASSERT_TRUE(person.WaitFor(CLM_QUICK_CHAT));
    const auto chat = ClimbQuickChatBody::Decode(
        person.Last(CLM_QUICK_CHAT)->body.constData(), person.Last(CLM_QUICK_CHAT)->body.size());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->userId, 11u);
    EXPECT_EQ(chat->nickname, server->NicknameOf(server->SessionOfUser(11)));
    // Without this check an empty nickname on both sides would still pass the comparison above.
    EXPECT_FALSE(chat->nickname.isEmpty());
    EXPECT_EQ(chat->phrase, QByteArray("hello.wav"));
}
