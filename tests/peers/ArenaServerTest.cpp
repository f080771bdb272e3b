// The game server's arena numbering over real connections: an arena client
// logs in with 560001 and plays landlord hands against two computer
// players, framed by 560014 and 560015 with the server's health; health is
// bought with 560020, chat comes back as 560026, a reconnect mid-hand gets
// 560028, and the knockout ends a player's match with 560023 and 560006.
#include "frame/wire/ArenaIds.h"
#include "frame/wire/ArenaRecords.h"
#include "games/landlord/rules/LandlordMessages.h"
#include "peers/ComputerPlayer.h"
#include "peers/GameServer.h"
#include "peers/arena/ArenaDialect.h"
#include "peers/landlord/LandlordTableEngine.h"
#include "tests/peers/PeerTestClient.h"

#include <gtest/gtest.h>
#include <memory>

using PeerTest::PumpUntil;
using PeerTest::TcpClient;

namespace {
struct ArenaServer : ::testing::Test {
    std::shared_ptr<CArenaDialect> dialect;
    std::unique_ptr<GameServer> server;
    std::vector<std::unique_ptr<CComputerPlayer>> computers;
    int computerDelayMs = 0;

    void Start(ArenaRules rules = {}, bool anyUser = true)
    {
        GameServerConfig c;
        c.seatCount = 3;
        c.tableCount = 1;
        c.acceptAnyUser = anyUser;
        c.keepAliveMs = 600000;
        dialect = std::make_shared<CArenaDialect>(rules);
        c.dialect = dialect;
        c.engineFactory = [] {
            return std::make_unique<CLandlordTableEngine>(LandlordEngineConfig { 77, 0 });
        };
        server = std::make_unique<GameServer>(c);
        ASSERT_TRUE(server->Listen());
    }
    void AddComputers()
    {
        for (std::uint32_t user : { 901u, 902u }) {
            computers.push_back(std::make_unique<CComputerPlayer>(user, QStringLiteral("-")));
            computers.back()->Connect(server->Port());
        }
    }
    static bool ArenaLogin(TcpClient& client, std::uint32_t user)
    {
        return client.Send(
            ArenaMsgId::Login, ::ArenaLogin { user, 3, 5, 0, QStringLiteral("玩家") }.Encode());
    }
    static QByteArray Who(std::uint32_t user) { return ArenaReady { user, 3, 5 }.Encode(); }
};
} // namespace

TEST_F(ArenaServer, TheArenaClientIsSpokenToInItsNumbering)
{
    Start();
    TcpClient me;
    ASSERT_TRUE(me.Connect(server->Port()));
    ASSERT_TRUE(ArenaLogin(me, 11));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::UserRecords));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::MatchInfo));
    EXPECT_EQ(me.Count(MsgId::RoomInfo), 0);
    EXPECT_EQ(me.Count(MsgId::UserRecords), 0);
    const auto room = ArenaRoomInfo::Decode(me.Last(ArenaMsgId::RoomInfo)->body.constData(), 260);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->minHealth, dialect->Rules().minHealth);
    EXPECT_EQ(room->healthPrice, dialect->Rules().healthPrice);
    const auto info = ArenaMatchInfo::Decode(me.Last(ArenaMsgId::MatchInfo)->body.constData(), 388);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->maxHealth, dialect->Rules().maxHealth);
    const QByteArray records = me.Last(ArenaMsgId::UserRecords)->body;
    ASSERT_EQ(records.size(), 208);
    const auto mine = ArenaUserRecord::Decode(records.constData(), 208);
    EXPECT_EQ(mine->userId, 11u);
    EXPECT_EQ(mine->health, dialect->Rules().maxHealth);

    // Buying health: the coins' worth, never above the maximum.
    ASSERT_TRUE(me.Send(ArenaMsgId::BuyHealth, ArenaBuyHealth { 99, 3, 5, 500 }.Encode()));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::HealthUpdate));
    EXPECT_EQ(HealthUpdate::Decode(me.Last(ArenaMsgId::HealthUpdate)->body.constData(), 68)->health,
        dialect->Rules().maxHealth);
    // A body one byte off is refused.
    ASSERT_TRUE(me.Send(ArenaMsgId::BuyHealth, ArenaBuyHealth { 11, 3, 5, 500 }.Encode() + "x"));

    // Chat comes back as speech of the session's user.
    ChatMessage chat;
    chat.senderId = 999;
    chat.senderName = QStringLiteral("冒充");
    chat.text = "hello";
    ASSERT_TRUE(me.Send(ArenaMsgId::Chat, chat.Encode()));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::SpeechRelayed));
    const auto speech = SpeechRecord::Decode(me.Last(ArenaMsgId::SpeechRelayed)->body.constData(),
        me.Last(ArenaMsgId::SpeechRelayed)->body.size());
    EXPECT_EQ(speech->speakerId, 11u);
    EXPECT_EQ(speech->text, QByteArray("hello"));
    EXPECT_EQ(me.Count(ArenaMsgId::HealthUpdate), 1);
}

TEST_F(ArenaServer, AnUnlistedUserNeedsLocalPlay)
{
    Start({}, false);
    TcpClient me;
    ASSERT_TRUE(me.Connect(server->Port()));
    ASSERT_TRUE(ArenaLogin(me, 11));
    ASSERT_TRUE(PumpUntil([&] { return me.closes > 0; }));
    EXPECT_EQ(server->SessionOfUser(11), 0);
}

TEST_F(ArenaServer, HandsAreFramedAndHealthFollowsTheScore)
{
    Start();
    AddComputers();
    TcpClient me;
    ASSERT_TRUE(me.Connect(server->Port()));
    ASSERT_TRUE(ArenaLogin(me, 11));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::UserRecords));
    ASSERT_TRUE(me.Send(ArenaMsgId::Ready, Who(11)));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::GameStart));
    // The server's computer plays the seat on auto-play, and the table
    // hears of it (the mark and the 取消托管 caption).
    ASSERT_TRUE(me.Send(ArenaMsgId::AutoPlay, Wire::EncodeI32(1)));
    ASSERT_TRUE(me.WaitFor(Landlord::MSG_AUTOPLAY_STATE));
    const auto mark = AutoPlayStateBody::Decode(me.Last(Landlord::MSG_AUTOPLAY_STATE)->body.constData(),
        me.Last(Landlord::MSG_AUTOPLAY_STATE)->body.size());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->on, 1u);
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::HandResult));
    const QByteArray result = me.Last(ArenaMsgId::HandResult)->body;
    ASSERT_EQ(result.size(), 100);
    ASSERT_NE(me.Last(Landlord::LLM_GAME_OVER), nullptr);
    EXPECT_EQ(me.Last(Landlord::LLM_GAME_OVER)->body.size(), 196);
    const auto hand = HandResult::Decode(result.constData(), result.size());
    const int seat = server->SeatOf(11);
    ASSERT_GE(seat, 0);
    EXPECT_EQ(hand->health[std::size_t(seat)], dialect->HealthOf(11));
    EXPECT_NE(hand->change[std::size_t(seat)], 0);
    EXPECT_EQ(dialect->HealthOf(11),
        std::clamp(60 + dialect->Rules().healthPerScore * hand->change[std::size_t(seat)], 0,
            dialect->Rules().maxHealth));

    // Continue starts the next hand (the computers say ready themselves).
    ASSERT_TRUE(me.Send(ArenaMsgId::Continue, Who(11)));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::GameStart, 2));
}

TEST_F(ArenaServer, AReconnectMidHandGetsTheRestore)
{
    // Slow computers: the hand is still running when the user is back.
    computerDelayMs = 3000;
    Start();
    AddComputers();
    auto me = std::make_unique<TcpClient>();
    ASSERT_TRUE(me->Connect(server->Port()));
    ASSERT_TRUE(ArenaLogin(*me, 11));
    ASSERT_TRUE(me->WaitFor(ArenaMsgId::UserRecords));
    ASSERT_TRUE(me->Send(ArenaMsgId::Ready, Who(11)));
    ASSERT_TRUE(me->WaitFor(ArenaMsgId::GameStart));
    me.reset();
    ASSERT_TRUE(PumpUntil([&] { return server->SessionOfUser(11) == 0; }));
    TcpClient again;
    ASSERT_TRUE(again.Connect(server->Port()));
    ASSERT_TRUE(ArenaLogin(again, 11));
    ASSERT_TRUE(again.WaitFor(ArenaMsgId::Restore));
    EXPECT_EQ(again.Last(ArenaMsgId::Restore)->body.size(), 652);
    EXPECT_EQ(again.Count(Landlord::LLM_RESTORE), 0);
}

TEST_F(ArenaServer, TheKnockoutEndsAMatchWithTheAwardAndTheCertificate)
{
    ArenaRules rules;
    rules.knockout = true;
    rules.maxHealth = 1;
    rules.minHealth = 0;
    Start(rules);
    AddComputers();
    TcpClient me;
    ASSERT_TRUE(me.Connect(server->Port()));
    ASSERT_TRUE(ArenaLogin(me, 11));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::UserRecords));
    // Hands go on until the own health runs out.
    for (int hand = 1; hand <= 20 && me.Count(ArenaMsgId::MatchOver) == 0; ++hand) {
        ASSERT_TRUE(me.Send(ArenaMsgId::Continue, Who(11)));
        ASSERT_TRUE(me.WaitFor(ArenaMsgId::GameStart, hand));
        ASSERT_TRUE(me.Send(ArenaMsgId::AutoPlay, Wire::EncodeI32(1)));
        ASSERT_TRUE(me.WaitFor(ArenaMsgId::HandResult, hand));
        PumpUntil([&] { return me.Count(ArenaMsgId::MatchOver) > 0; }, 50);
    }
    ASSERT_EQ(me.Count(ArenaMsgId::MatchOver), 1);
    ASSERT_EQ(me.Count(ArenaMsgId::Award), 1);
    EXPECT_EQ(me.Last(ArenaMsgId::MatchOver)->body.size(), 136);
    EXPECT_EQ(me.Last(ArenaMsgId::Award)->body.size(), 360);
    EXPECT_EQ(HandResult::Decode(me.Last(ArenaMsgId::HandResult)->body.constData(), 100)->mayContinue, 0);
}

namespace {
// A ready (or 继续) of user 11 straight to the dialect: whether the server
// passes it on, and the notice it answers otherwise.
bool DialectAcceptsReady(CArenaDialect& d, std::uint32_t id, QString* notice = nullptr)
{
    std::vector<DialectMessage> replies;
    const bool passed = d.Inbound(11, id, ArenaReady { 11, 3, 5 }.Encode(), replies).has_value();
    if (notice && !replies.empty())
        *notice = SystemNotice::Decode(replies[0].body.constData(), replies[0].body.size())->text;
    return passed;
}

// The hand result the dialect sends user 11 after its hand.
HandResult HandResultFor(CArenaDialect& d)
{
    const auto out = d.Outbound(11, MsgId::GameEnded, GameEndBlock {}.Encode());
    return *HandResult::Decode(out.at(0).body.constData(), out.at(0).body.size());
}
} // namespace

TEST(ArenaDialect, AHandEndingAtExactlyTheMinimumNeedsHealthBoughtAndTheClientReadsTheSameBoundary)
{
    ArenaRules rules; // maximum 60, minimum 10, 10 coins a point
    CArenaDialect d(rules);
    d.AfterLogin(11);
    GameEndBlock end;
    end.gameValue[0] = -(rules.maxHealth - rules.minHealth);
    d.OnHandEnd({ 11, 901, 902 }, end);
    ASSERT_EQ(d.HealthOf(11), rules.minHealth);

    // At the minimum: refused, with the result saying so, as the client's
    // own check does.
    EXPECT_EQ(HandResultFor(d).mayContinue, 0);
    EXPECT_FALSE(ArenaRoomInfo::HealthMayGoOn(d.HealthOf(11), rules.minHealth));
    for (const std::uint32_t id : { ArenaMsgId::Ready, ArenaMsgId::Continue, ArenaMsgId::ChangeTable }) {
        QString notice;
        EXPECT_FALSE(DialectAcceptsReady(d, id, &notice)) << id;
        EXPECT_EQ(notice, QStringLiteral("体力不足，请先加血"));
    }

    // One point bought: above it, and on.
    std::vector<DialectMessage> replies;
    d.Inbound(11, ArenaMsgId::BuyHealth, ArenaBuyHealth { 11, 3, 5, rules.healthPrice }.Encode(), replies);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(HealthUpdate::Decode(replies[0].body.constData(), 68)->health, rules.minHealth + 1);
    // The coins go to the pot at the table's top, each figure named as what
    // it is: the pot in coins, the result's column in health.
    ASSERT_EQ(replies[1].id, ArenaMsgId::MatchInfo);
    const auto info = ArenaMatchInfo::Decode(replies[1].body.constData(), replies[1].body.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pot, rules.healthPrice);
    EXPECT_EQ(info->unit, QStringLiteral("体力"));
    EXPECT_TRUE(ArenaRoomInfo::HealthMayGoOn(d.HealthOf(11), rules.minHealth));
    EXPECT_TRUE(DialectAcceptsReady(d, ArenaMsgId::Continue));
    EXPECT_EQ(HandResultFor(d).mayContinue, 1);
}

TEST(ArenaDialect, KeepsABoundedNumberOfPlayersAndForgetsTheLongestUnheard)
{
    CArenaDialect d;
    const auto lose = [&](std::uint32_t user, std::int32_t points) {
        GameEndBlock end;
        end.gameValue[0] = -points;
        d.OnHandEnd({ user, 0, 0 }, end);
    };
    d.AfterLogin(1);
    lose(2, 5);
    for (std::uint32_t user = 3; user <= CArenaDialect::kMaxPlayers; ++user)
        d.AfterLogin(user);
    lose(1, 7);
    ASSERT_EQ(d.PlayerCount(), CArenaDialect::kMaxPlayers);
    ASSERT_EQ(d.HealthOf(2), d.Rules().maxHealth - 5);

    // A new user: user 2, unheard of for longest, is forgotten (it would
    // start afresh); user 1, heard of lately, is kept.
    d.AfterLogin(100000);
    EXPECT_EQ(d.PlayerCount(), CArenaDialect::kMaxPlayers);
    EXPECT_EQ(d.HealthOf(2), d.Rules().maxHealth);
    EXPECT_EQ(d.HealthOf(1), d.Rules().maxHealth - 7);
}
