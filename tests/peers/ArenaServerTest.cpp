// The game server's arena numbering over real connections: an arena client
// logs in with 560001 and plays landlord hands against two computer
// players, framed by 560014 and 560015 with the server's health; health is
// bought with 560020, chat comes back as 560026, a reconnect mid-hand gets
// 560028, and the knockout ends a player's match with 560023 and 560006.
// Every list of users carries each user's place in the standings, in a room
// larger than one list message and across tables.
#include "foundation/core/GbkCodec.h"
#include "frame/wire/ArenaIds.h"
#include "frame/wire/ArenaRecords.h"
#include "games/landlord/rules/LandlordMessages.h"
#include "peers/ComputerPlayer.h"
#include "peers/GameServer.h"
#include "peers/arena/ArenaDialect.h"
#include "peers/landlord/LandlordTableEngine.h"
#include "tests/peers/PeerTestClient.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

using PeerTest::PumpUntil;
using PeerTest::TcpClient;

namespace {
struct ArenaServer : ::testing::Test {
    std::shared_ptr<CArenaDialect> dialect;
    std::unique_ptr<GameServer> server;
    std::vector<std::unique_ptr<CComputerPlayer>> computers;
    int computerDelayMs = 0;

    void Start(ArenaRules rules = {}, bool anyUser = true, int tables = 1)
    {
        GameServerConfig c;
        c.seatCount = 3;
        c.tableCount = tables;
        c.acceptAnyUser = anyUser;
        c.keepAliveMs = 600000;
        dialect = std::make_shared<CArenaDialect>(rules);
        c.dialect = dialect;
        c.engineFactory = [delayMs = computerDelayMs] {
            return std::make_unique<CLandlordTableEngine>(LandlordEngineConfig { 77, delayMs });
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
    // The restore follows the login's whole room and table burst; a loaded
    // machine may take longer than the usual wait for it.
    ASSERT_TRUE(again.WaitFor(ArenaMsgId::Restore, 1, 15000));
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
// The server's coins as a dialect sees them: what each user holds, and what
// was spent.
struct CoinBook : ICoinBook {
    std::map<std::uint32_t, std::int64_t> held;
    std::int64_t spent = 0;
    std::int64_t CoinsOf(std::uint32_t user) const override
    {
        const auto it = held.find(user);
        return it == held.end() ? 1000 : it->second;
    }
    bool Spend(std::uint32_t user, std::int64_t coins) override
    {
        if (coins <= 0 || CoinsOf(user) < coins)
            return false;
        held[user] = CoinsOf(user) - coins;
        spent += coins;
        return true;
    }
};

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
    for (const DialectMessage& m : d.Outbound(11, MsgId::GameEnded, GameEndBlock {}.Encode()))
        if (m.id == ArenaMsgId::HandResult)
            return *HandResult::Decode(m.body.constData(), m.body.size());
    ADD_FAILURE() << "no hand result";
    return {};
}
} // namespace

TEST(ArenaDialect, AHandEndingAtExactlyTheMinimumNeedsHealthBoughtAndTheClientReadsTheSameBoundary)
{
    ArenaRules rules; // maximum 60, minimum 10, 10 coins a point
    CArenaDialect d(rules);
    CoinBook coins;
    d.AttachCoinBook(&coins);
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
        SCOPED_TRACE(id);
        std::vector<DialectMessage> replies;
        EXPECT_FALSE(d.Inbound(11, id, ArenaReady { 11, 3, 5 }.Encode(), replies));
        ASSERT_EQ(replies.size(), 2u);
        EXPECT_EQ(SystemNotice::Decode(replies[0].body.constData(), replies[0].body.size())->text,
            QStringLiteral("体力不足，请先加血"));
        // The result again, whose window offers 加血: the player who closed
        // it with 换桌 or 开始 has a way on.
        ASSERT_EQ(replies[1].id, ArenaMsgId::HandResult);
        const auto again = HandResult::Decode(replies[1].body.constData(), replies[1].body.size());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->mayContinue, 0);
        EXPECT_EQ(again->health[0], rules.minHealth);
        EXPECT_EQ(again->change[0], end.gameValue[0]);
    }
    // While a hand of the player runs, the refusal is the notice alone.
    d.Outbound(11, MsgId::ReadyOrStarted, Wire::EncodeI32(0));
    {
        std::vector<DialectMessage> replies;
        d.Inbound(11, ArenaMsgId::ChangeTable, ArenaReady { 11, 3, 5 }.Encode(), replies);
        EXPECT_EQ(replies.size(), 1u);
    }
    d.OnHandEnd({ 11, 901, 902 }, end);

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

TEST(ArenaDialect, HealthIsSoldInWholePointsForCoinsThePlayerHolds)
{
    ArenaRules rules; // maximum 60, 10 coins a point
    struct Case {
        const char* what;
        std::int32_t lost; // health lost in the hand before
        std::int64_t held; // the player's coins
        std::int32_t amount; // the menu's amount
        bool book; // the server's coin book is there
        std::int32_t health; // after
        std::int64_t spent;
        const char* notice;
    } cases[] = {
        { "two points", 20, 1000, 20, true, 42, 20, "加血成功：花费20金币，当前体力 42" },
        { "the rest of an amount stays", 20, 1000, 25, true, 42, 20, "加血成功：花费20金币，当前体力 42" },
        { "up to the maximum only", 5, 1000, 100, true, 60, 50, "加血成功：花费50金币，当前体力 60" },
        { "less than a point", 20, 1000, 5, true, 40, 0, "加血失败：5金币不够1点体力（每点10金币）" },
        { "no coins", 20, 0, 20, true, 40, 0, "加血失败：需要20金币，您只有0金币" },
        { "too few coins", 20, 19, 20, true, 40, 0, "加血失败：需要20金币，您只有19金币" },
        { "full health", 0, 1000, 20, true, 60, 0, "体力已满，无需加血" },
        { "no coin book", 20, 1000, 20, false, 40, 0, "加血失败：现在不能加血" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CArenaDialect d(rules);
        CoinBook coins;
        coins.held[11] = c.held;
        if (c.book)
            d.AttachCoinBook(&coins);
        GameEndBlock end;
        end.gameValue[0] = -c.lost;
        d.OnHandEnd({ 11, 901, 902 }, end);
        std::vector<DialectMessage> replies;
        d.Inbound(11, ArenaMsgId::BuyHealth, ArenaBuyHealth { 11, 3, 5, c.amount }.Encode(), replies);
        ASSERT_FALSE(replies.empty());
        ASSERT_EQ(replies[0].id, ArenaMsgId::HealthUpdate);
        const auto update = HealthUpdate::Decode(replies[0].body.constData(), replies[0].body.size());
        ASSERT_TRUE(update);
        EXPECT_EQ(update->health, c.health);
        EXPECT_EQ(update->notice, QString::fromUtf8(c.notice));
        EXPECT_EQ(d.HealthOf(11), c.health);
        EXPECT_EQ(coins.spent, c.spent);
        // The pot and the match's figures move only with a sale.
        EXPECT_EQ(replies.size(), c.spent > 0 ? 2u : 1u);
    }
}

TEST(ArenaDialect, EveryHandMovesTheStandingsAndTheMatchFigures)
{
    CArenaDialect d;
    // The room: the player and two computers, seated in this order.
    QList<CompactUser> room;
    QByteArray records;
    const std::uint32_t users[] = { 11, 901, 902 };
    for (std::uint8_t seat = 0; seat < 3; ++seat) {
        UserRecord u = UserRecord::Empty();
        u.userId = users[seat];
        u.nickname = QStringLiteral("玩家%1").arg(seat);
        u.seat = seat;
        u.tableNumber = 0;
        u.roomSlot = 7 + seat; // the server's session: no rank
        room.append(CompactUser::FromRecord(u));
        records += u.Encode();
    }
    d.AfterLogin(11);
    d.OnRoomUsers({ 901, 902, 11 });
    d.Outbound(11, MsgId::UserList, Wire::EncodeCompactUsers(room, 4));
    const auto atLogin = d.Outbound(11, MsgId::UserRecords, records);
    ASSERT_EQ(atLogin.size(), 2u);
    ASSERT_EQ(atLogin[1].id, ArenaMsgId::MatchInfo);
    EXPECT_EQ(ArenaMatchInfo::Decode(atLogin[1].body.constData(), 388)->participants, 3)
        << "everyone in the room takes part, the computers that came first too";

    for (int hand = 1; hand <= 2; ++hand) {
        SCOPED_TRACE(hand);
        const auto start = d.Outbound(11, MsgId::ReadyOrStarted, Wire::EncodeI32(0));
        ASSERT_EQ(start.size(), 2u);
        EXPECT_EQ(Wire::DecodeI32(start[0].body.constData(), start[0].body.size()), hand);
        EXPECT_EQ(ArenaMatchInfo::Decode(start[1].body.constData(), 388)->panelNumber, hand);
        GameEndBlock end;
        end.gameValue = { -4 * hand, 6 * hand, -2 * hand };
        d.OnHandEnd({ 11, 901, 902 }, end);
        const auto out = d.Outbound(11, MsgId::GameEnded, end.Encode());
        ASSERT_GE(out.size(), 3u);
        ASSERT_EQ(out[0].id, ArenaMsgId::UserRecords);
        ASSERT_EQ(out[1].id, ArenaMsgId::MatchInfo);
        ASSERT_EQ(out[2].id, ArenaMsgId::HandResult);
        // The records carry each seat's rank, score and health.
        ASSERT_EQ(out[0].body.size(), 3 * ArenaUserRecord::kSize);
        const std::int32_t ranks[] = { 3, 1, 2 };
        for (int seat = 0; seat < 3; ++seat) {
            const auto r = ArenaUserRecord::Decode(
                out[0].body.constData() + seat * ArenaUserRecord::kSize, ArenaUserRecord::kSize);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->userId, users[seat]);
            EXPECT_EQ(r->seat, seat);
            EXPECT_EQ(r->rank, ranks[seat]) << "seat " << seat;
            EXPECT_EQ(r->matchScore, end.gameValue[std::size_t(seat)]);
            EXPECT_EQ(r->health, d.HealthOf(users[seat]));
        }
        const auto info = ArenaMatchInfo::Decode(out[1].body.constData(), out[1].body.size());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->participants, 3);
        EXPECT_EQ(info->handNo, hand);
        EXPECT_EQ(info->panelNumber, hand);
        EXPECT_EQ(info->lines[0], QStringLiteral("斗地主竞技赛 第%1局").arg(hand));
        EXPECT_EQ(info->lines[1], QStringLiteral("第1名 玩家1 积分 %1").arg(6 * hand));
        EXPECT_EQ(info->lines[3], QStringLiteral("第3名 玩家0 积分 %1").arg(-4 * hand));
    }
    // A user who leaves the room leaves the standings.
    const auto gone = d.Outbound(11, MsgId::UsersRemoved, Wire::EncodeCompactUsers({ room[1] }));
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_EQ(ArenaMatchInfo::Decode(gone[1].body.constData(), 388)->participants, 2);
    EXPECT_EQ(d.RankOf(902), 1);
    EXPECT_EQ(d.RankOf(11), 2);
}

// The standings on the match panel name each player by the whole nickname,
// the longest the lists take (20 GBK bytes) among them: the line with the
// widest score still fits its field.
TEST(ArenaDialect, TheStandingsNameTheLongestNicknamesWhole)
{
    CArenaDialect d;
    const QString names[] = { QStringLiteral("欢乐四副牌高手大师傅"), QStringLiteral("abcdefghijklmnopqrst"),
        QStringLiteral("a欢乐四副牌高手大师") };
    QList<CompactUser> room;
    QByteArray records;
    const std::uint32_t users[] = { 11, 901, 902 };
    for (std::uint8_t seat = 0; seat < 3; ++seat) {
        ASSERT_GE(Gbk::Encode(names[seat]).size(), 19);
        UserRecord u = UserRecord::Empty();
        u.userId = users[seat];
        u.nickname = names[seat];
        u.seat = seat;
        room.append(CompactUser::FromRecord(u));
        records += u.Encode();
    }
    d.AfterLogin(11);
    d.OnRoomUsers({ 901, 902, 11 });
    d.Outbound(11, MsgId::UserList, Wire::EncodeCompactUsers(room, 4));
    d.Outbound(11, MsgId::UserRecords, records);
    d.Outbound(11, MsgId::ReadyOrStarted, Wire::EncodeI32(0));
    GameEndBlock end;
    end.gameValue = { -2000000000, 1999999999, 1 };
    d.OnHandEnd({ 11, 901, 902 }, end);
    const auto out = d.Outbound(11, MsgId::GameEnded, end.Encode());
    ASSERT_GE(out.size(), 2u);
    ASSERT_EQ(out[1].id, ArenaMsgId::MatchInfo);
    const auto info = ArenaMatchInfo::Decode(out[1].body.constData(), out[1].body.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->lines[1], QStringLiteral("第1名 %1 积分 %2").arg(names[1]).arg(end.gameValue[1]));
    EXPECT_EQ(info->lines[2], QStringLiteral("第2名 %1 积分 %2").arg(names[2]).arg(end.gameValue[2]));
    EXPECT_EQ(info->lines[3], QStringLiteral("第3名 %1 积分 %2").arg(names[0]).arg(end.gameValue[0]));
}

TEST_F(ArenaServer, HealthIsPaidForWithTheUsersGoldOnTheServer)
{
    Start();
    TcpClient me;
    ASSERT_TRUE(me.Connect(server->Port()));
    ASSERT_TRUE(ArenaLogin(me, 11));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::UserRecords));
    const std::int64_t gold = server->CoinsOf(11);
    EXPECT_FALSE(server->Spend(11, gold + 1));
    EXPECT_FALSE(server->Spend(11, 0));
    // Down by 20 points: 30 coins buy three of them.
    GameEndBlock end;
    end.gameValue[0] = -20;
    dialect->OnHandEnd({ 11, 0, 0 }, end);
    ASSERT_TRUE(me.Send(ArenaMsgId::BuyHealth, ArenaBuyHealth { 11, 3, 5, 30 }.Encode()));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::HealthUpdate));
    EXPECT_EQ(HealthUpdate::Decode(me.Last(ArenaMsgId::HealthUpdate)->body.constData(), 68)->health,
        dialect->Rules().maxHealth - 17);
    EXPECT_EQ(server->CoinsOf(11), gold - 30);
    EXPECT_EQ(server->ScoresOf(11)->gold, gold - 30);
}

namespace {
// The users of a list message (560002 with its head, 560003 without) and
// the place each carries where the record holds the rank.
std::map<std::uint32_t, std::uint32_t> PlacesIn(const QByteArray& body, qsizetype headBytes)
{
    std::map<std::uint32_t, std::uint32_t> places;
    for (const CompactUser& u : Wire::DecodeCompactUsers(body.constData(), body.size(), headBytes))
        places[u.userId] = u.roomSlot;
    return places;
}

// Each user's place is its own, 1 up to the number of users, and the one
// the server's standings give.
void ExpectPlacesOfTheStandings(const std::map<std::uint32_t, std::uint32_t>& places, const CArenaDialect& d)
{
    std::set<std::uint32_t> distinct;
    for (const auto& [user, place] : places) {
        EXPECT_EQ(place, std::uint32_t(d.RankOf(user))) << "user " << user;
        distinct.insert(place);
    }
    EXPECT_EQ(distinct.size(), places.size());
    EXPECT_EQ(*distinct.begin(), 1u);
    EXPECT_EQ(*distinct.rbegin(), std::uint32_t(places.size()));
}
} // namespace

TEST_F(ArenaServer, ARoomLargerThanOneListMessageTakesPartWhole)
{
    Start();
    // 150 users of the framework's numbering: more than one list message
    // holds (139).
    std::vector<std::unique_ptr<TcpClient>> others;
    for (std::uint32_t user = 1001; user <= 1150; ++user) {
        others.push_back(std::make_unique<TcpClient>());
        ASSERT_TRUE(others.back()->Connect(server->Port()));
        ASSERT_TRUE(others.back()->Login(user, QStringLiteral("-")));
    }
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (std::uint32_t user = 1001; user <= 1150; ++user)
                if (!server->SessionOfUser(user))
                    return false;
            return true;
        },
        30000));
    // Three of them have played.
    GameEndBlock end;
    end.gameValue[0] = 30;
    end.gameValue[1] = -5;
    end.gameValue[2] = 12;
    dialect->OnHandEnd({ 1040, 1100, 1007 }, end);

    TcpClient me;
    ASSERT_TRUE(me.Connect(server->Port()));
    ASSERT_TRUE(ArenaLogin(me, 11));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::MatchInfo, 1, 15000));
    ASSERT_EQ(me.Count(ArenaMsgId::UserList), 2) << "the room in two parts";
    std::map<std::uint32_t, std::uint32_t> places;
    for (const PeerTest::Message& m : me.received)
        if (m.id == ArenaMsgId::UserList)
            places.merge(PlacesIn(m.body, 4));
    ASSERT_EQ(places.size(), 151u);
    ExpectPlacesOfTheStandings(places, *dialect);
    EXPECT_EQ(places[1040], 1u);
    EXPECT_EQ(places[1007], 2u);
    EXPECT_EQ(places[11], 3u) << "at equal scores the lower id first";
    EXPECT_EQ(places[1100], 151u);

    // The match information counts the whole room, whichever part of the
    // list came last, and names the room's leaders.
    const auto info = ArenaMatchInfo::Decode(me.Last(ArenaMsgId::MatchInfo)->body.constData(), 388);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->participants, 151);
    EXPECT_EQ(info->lines[1], QStringLiteral("第1名 user1040 积分 30"));
    EXPECT_EQ(info->lines[2], QStringLiteral("第2名 user1007 积分 12"));
    EXPECT_EQ(info->lines[3], QStringLiteral("第3名 user11 积分 0"));

    // One user leaves: the room is one smaller at once.
    others.erase(others.begin());
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::UsersRemoved));
    ASSERT_TRUE(PumpUntil([&] {
        return ArenaMatchInfo::Decode(me.Last(ArenaMsgId::MatchInfo)->body.constData(), 388)->participants
            == 150;
    }));
}

TEST_F(ArenaServer, AtTwoTablesEveryListCarriesThePlacesAndAHandMovesThemEverywhere)
{
    Start({}, true, 2);
    AddComputers();
    ASSERT_TRUE(PumpUntil([&] { return server->SeatOf(901) >= 0 && server->SeatOf(902) >= 0; }));
    TcpClient me;
    ASSERT_TRUE(me.Connect(server->Port()));
    ASSERT_TRUE(ArenaLogin(me, 11));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::MatchInfo));
    TcpClient other;
    ASSERT_TRUE(other.Connect(server->Port()));
    ASSERT_TRUE(ArenaLogin(other, 21));
    ASSERT_TRUE(other.WaitFor(ArenaMsgId::MatchInfo));
    ASSERT_EQ(server->TableOf(11), 0);
    ASSERT_EQ(server->TableOf(21), 1);

    // The newcomer's list: the places, not the server's sessions.
    ASSERT_EQ(other.Count(ArenaMsgId::UserList), 1);
    const auto atLogin = PlacesIn(other.Last(ArenaMsgId::UserList)->body, 4);
    ASSERT_EQ(atLogin.size(), 4u);
    ExpectPlacesOfTheStandings(atLogin, *dialect);
    // The player at the other table hears of the newcomer's place (the
    // table's own users come in full, with their health, in its records).
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::UserUpdates));
    const auto newcomer = PlacesIn(me.Last(ArenaMsgId::UserUpdates)->body, 0);
    ASSERT_EQ(newcomer.size(), 1u);
    EXPECT_EQ(newcomer.at(21), std::uint32_t(dialect->RankOf(21)));

    // A hand at table 0 moves the standings for the player at table 1 too.
    const int updates = other.Count(ArenaMsgId::UserUpdates);
    const int infos = other.Count(ArenaMsgId::MatchInfo);
    const int tableRecords = me.Count(ArenaMsgId::UserRecords);
    ASSERT_TRUE(me.Send(ArenaMsgId::Ready, Who(11)));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::GameStart));
    ASSERT_TRUE(me.Send(ArenaMsgId::AutoPlay, Wire::EncodeI32(1)));
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::HandResult, 1, 15000));
    ASSERT_TRUE(other.WaitFor(ArenaMsgId::MatchInfo, infos + 1));
    ASSERT_GT(other.Count(ArenaMsgId::UserUpdates), updates);
    auto afterHand = PlacesIn(other.Last(ArenaMsgId::UserUpdates)->body, 0);
    ASSERT_EQ(afterHand.size(), 3u);
    const auto own = ArenaUserRecord::Decode(other.Last(ArenaMsgId::UserRecords)->body.constData(), 208);
    ASSERT_TRUE(own);
    afterHand[own->userId] = std::uint32_t(own->rank);
    ASSERT_EQ(afterHand.size(), 4u);
    ExpectPlacesOfTheStandings(afterHand, *dialect);
    // The table whose hand it was has its places in the hand's records
    // (with the result, and again with the room's other users).
    ASSERT_TRUE(me.WaitFor(ArenaMsgId::UserRecords, tableRecords + 2));
    std::map<std::uint32_t, std::uint32_t> table0;
    const QByteArray records = me.Last(ArenaMsgId::UserRecords)->body;
    ASSERT_EQ(records.size(), 3 * ArenaUserRecord::kSize);
    for (qsizetype at = 0; at < records.size(); at += ArenaUserRecord::kSize) {
        const auto r = ArenaUserRecord::Decode(records.constData() + at, ArenaUserRecord::kSize);
        table0[r->userId] = std::uint32_t(r->rank);
    }
    for (const auto& [user, place] : table0)
        EXPECT_EQ(place, afterHand.at(user)) << "user " << user;
    std::uint32_t leader = 0;
    for (const auto& [user, place] : afterHand)
        if (place == 1)
            leader = user;
    const auto info = ArenaMatchInfo::Decode(other.Last(ArenaMsgId::MatchInfo)->body.constData(), 388);
    ASSERT_TRUE(info);
    ASSERT_NE(leader, 0u);
    EXPECT_GT(server->ScoresOf(leader)->points, 0) << "a winner of the hand leads";
    EXPECT_TRUE(info->lines[1].startsWith(QStringLiteral("第1名 ")));
    EXPECT_TRUE(info->lines[1].endsWith(QStringLiteral(" 积分 %1").arg(server->ScoresOf(leader)->points)))
        << info->lines[1].toStdString();
}
