// The arena edition of the frame: its kinds, its start-up and close
// questions, the login and every send on the wire, both roads of the
// keep-alive, and its own messages at their exact sizes.
#include "foundation/core/ByteIo.h"
#include "foundation/core/Clock.h"
#include "frame/ArenaKind.h"
#include "frame/ArenaTexts.h"
#include "frame/AwardDlg.h"
#include "frame/HtmlPane.h"
#include "frame/UserListCtrl.h"
#include "frame/wire/ArenaIds.h"
#include "frame/wire/ArenaRecords.h"
#include "frame/wire/Bodies.h"
#include "frame/wire/MessageIds.h"
#include "layout/GameView.h"
#include "peers/GameServer.h"
#include "peers/LobbyProgram.h"
#include "peers/arena/ArenaDialect.h"
#include "tests/frame/TestGame.h"
#include "tests/peers/PeerTestClient.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QScrollBar>

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace TestGame;
using TestSupport::PumpUntil;

namespace {

// Rule names as given in /RuleParmName:. ArenaKindOf matches them exactly, so a missing suffix or
// a trailing space gives Other.
const QString kCoin = QStringLiteral("金币场(参)");
const QString kFree = QStringLiteral("自由场(参)");
const QString kKnockout = QStringLiteral("淘汰赛(参)");
const QString kPoints = QStringLiteral("积分循环(参)");
const QString kShow = QStringLiteral("秀编辑器");

// A TCP kind aimed at no server: the connection fails and retries.
QStringList Arena(const QString& kind, std::uint32_t userId = 11)
{
    // UserID, RoomType 3 and MatchID 5 show up again in sent bodies: the login and every request
    // send them as three little-endian 32-bit fields.
    return { QStringLiteral("/RuleParmName:") + kind, QStringLiteral("/UserID:%1").arg(userId),
        QStringLiteral("/MatchID:5"), QStringLiteral("/RoomType:3"), QStringLiteral("/IP:255.255.255.255"),
        QStringLiteral("/Port:1"), QStringLiteral("/GameName:竞技") };
}

// Builds a UserEnter body: an ArenaUserRecord with status 9 and, by default, 30 health.
QByteArray Seated(std::uint32_t id, const QString& name, std::uint8_t seat, std::int32_t health = 30)
{
    ArenaUserRecord a;
    a.userId = id;
    a.nickname = name;
    a.seat = seat;
    a.health = health;
    a.status = 9;
    return a.Encode();
}

// The 8-byte header holds the id and the total length with the header included, so an empty body
// gives length 8.
QByteArray Frame(std::uint32_t id, const QByteArray& body)
{
    Wire::ByteWriter w;
    w.U32(id).U32(std::uint32_t(8 + body.size()));
    return w.Data() + body;
}

} // namespace

TEST(ArenaKinds, NamesAreComparedExactly)
{
    // For each name: whether sends take the lobby road, whether a socket is opened, and which
    // buttons the hand result offers.
    struct Case {
        QString name;
        ArenaKind kind;
        bool lobby;
        bool socket;
        std::uint8_t buttons;
    } cases[] = {
        { kFree, ArenaKind::FreeArena, true, false, kResultContinue | kResultLeave },
        { kShow, ArenaKind::ShowEditor, false, false, kResultOk },
        { kCoin, ArenaKind::CoinArena, false, true, kResultContinue | kResultLeave | kResultChangeTable },
        { kPoints, ArenaKind::PointsCycle, false, true, kResultContinue | kResultLeave | kResultChangeTable },
        { kKnockout, ArenaKind::Knockout, false, true, kResultOk },
        { QString(), ArenaKind::Other, false, true, kResultOk },
        { QStringLiteral("金币场"), ArenaKind::Other, false, true, kResultOk },
        { QStringLiteral("金币场(参) "), ArenaKind::Other, false, true, kResultOk },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(ArenaKindOf(c.name), c.kind);
        const ArenaKindTraits& t = ArenaTraits(c.name);
        EXPECT_EQ(t.sendsThroughLobby, c.lobby);
        EXPECT_EQ(t.connectsSocket, c.socket);
        EXPECT_EQ(t.resultButtons, c.buttons);
    }
}

TEST(ArenaStartUp, ATcpKindNeedsItsSwitches)
{
    struct Case {
        QStringList drop; // switches left out
        QString port;
        bool fails;
    } cases[] = {
        { {}, QStringLiteral("1"), false },
        { { QStringLiteral("/MatchID:") }, QStringLiteral("1"), true },
        { { QStringLiteral("/UserID:") }, QStringLiteral("1"), true },
        { { QStringLiteral("/IP:") }, QStringLiteral("1"), true },
        { {}, QStringLiteral("-1"), true },
        { {}, QStringLiteral("1,2"), true },
        { {}, QStringLiteral("10.0.0.1"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        Program program(Edition::Arena());
        QStringList switches;
        // Every /Port: switch is dropped here and added again with the case's value, so each case
        // differs only in what it removes or in its port.
        for (const QString& s : Arena(kKnockout)) {
            bool dropped = false;
            for (const QString& d : c.drop)
                dropped = dropped || s.startsWith(d);
            if (!dropped && !s.startsWith(QStringLiteral("/Port:")))
                switches << s;
        }
        switches << QStringLiteral("/Port:") + c.port;
        program.Start(switches);
        // A failing start destroys the window within the 200 ms; a passing case just waits out the
        // limit.
        PumpUntil([&] { return program.Frame().IsWindowDestroyed(); }, 200);
        EXPECT_EQ(program.Frame().IsWindowDestroyed(), c.fails);
        // Each failure shows exactly the system box checked below; a success shows none.
        EXPECT_EQ(!program.systemBoxes.isEmpty(), c.fails);
        if (c.fails) {
            EXPECT_TRUE(
                program.systemBoxes[0].startsWith(QStringLiteral("初始化游戏失败，请重新下载吧,错误信息：")));
        }
    }
}

TEST(ArenaStartUp, TheFreeArenaAndTheShowEditorMakeNoSocket)
{
    for (const QString& kind : { kFree, kShow }) {
        Program program(Edition::Arena());
        // These two kinds open no socket and arm no reconnect timer, yet both show the free arena
        // panel.
        ASSERT_TRUE(program.Start({ QStringLiteral("/RuleParmName:") + kind, QStringLiteral("/UserID:11") }));
        CTestFrame& f = program.Frame();
        EXPECT_FALSE(f.UsesTcpRoad());
        EXPECT_EQ(f.Socket().GetState(), CClientSocket::Closed);
        EXPECT_FALSE(f.Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT));
        EXPECT_TRUE(f.IsFreeArenaPanel());
        // The second half runs once, queued: the watchdog starts in every kind.
        ASSERT_TRUE(PumpUntil([&] { return f.IsInitialised(); }));
        EXPECT_TRUE(f.Timers().IsTimerActive(CGameFrameDlg::TIMER_WATCHDOG));
        // Only the free arena tells the lobby it has started.
        EXPECT_EQ(f.SentCommand(LobbyNoticeCode::Started), kind == kFree);
        f.relayed.clear();
        f.SendArenaReady();
        if (kind == kFree) {
            ASSERT_EQ(f.relayed.size(), 1u);
            EXPECT_EQ(f.relayed[0].id, ArenaMsgId::ReadyRelayed);
            // The ready body is two 32-bit fields. Here they are zero because neither /RoomType:
            // nor /MatchID: is passed; the peers test passes 3 and 5 and gets 0300000005000000.
            EXPECT_EQ(f.relayed[0].body.toHex(), QByteArray("0000000000000000"));
        } else {
            EXPECT_TRUE(f.relayed.empty()) << "the show editor's sends are lost";
        }
    }
}

TEST(ArenaClose, QuestionsByKind)
{
    // The question depends on the kind and on whether the user is in a match or a game. Because
    // every answer is No, the window closes only when no question is asked.
    struct Case {
        QString kind;
        bool inMatch;
        bool playing;
        QString question; // empty: none
        bool closes; // with the answer No
    } cases[] = {
        { kKnockout, true, false,
            QStringLiteral("比赛正在进行，退出后将放弃比赛。（如果断线，客户端会自动重连）"), false },
        { kCoin, true, false, QStringLiteral("您确实要退出比赛？"), false },
        { QStringLiteral("别的"), true, false, QStringLiteral("您确实要退出比赛？"), false },
        { kCoin, false, false, QString(), true },
        { kFree, false, true, QStringLiteral("您正在游戏中，退出后系统将为您托管，是否确定？"), false },
        { kFree, false, false, QString(), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        Program program(Edition::Arena());
        program.answer = IDNO;
        ASSERT_TRUE(program.Start(c.kind == kFree
                ? QStringList { QStringLiteral("/RuleParmName:") + kFree, QStringLiteral("/UserID:11") }
                : Arena(c.kind)));
        CTestFrame& f = program.Frame();
        Tcp(f, ArenaMsgId::UserEnter, Seated(11, QStringLiteral("自己"), 0));
        // A UserSit room event seats user 11 so that GetMyUser finds the own record; UserEnter
        // alone does not do that.
        Event(f, RoomEventCode::UserSit, [] {
            ArenaRoomEvent e;
            e.seat = 0;
            ArenaUserRecord u;
            u.userId = 11;
            u.nickname = QStringLiteral("自己");
            e.user = u;
            return e.Encode();
        }());
        ASSERT_NE(f.GetMyUser(), nullptr);
        if (c.inMatch)
            Tcp(f, ArenaMsgId::RoomInfo, ArenaRoomInfo().Encode());
        if (c.playing)
            Relay(f, ArenaMsgId::GameStart, Wire::EncodeI32(1));
        EXPECT_EQ(f.IsInMatch(), c.inMatch);
        f.OnCancel();
        if (c.question.isEmpty()) {
            EXPECT_TRUE(program.boxes.isEmpty());
        } else {
            EXPECT_EQ(program.boxes, QStringList { c.question });
        }
        EXPECT_EQ(f.IsWindowDestroyed(), c.closes);
        // Only the free arena tells the lobby it is leaving, and only when it really closes.
        if (c.kind == kFree) {
            EXPECT_EQ(f.SentCommand(LobbyNoticeCode::Leave), c.closes);
        } else {
            EXPECT_FALSE(f.SentCommand(LobbyNoticeCode::Leave));
        }
    }
}

TEST(ArenaWire, LoginAndEverySendCarryTheirExactBytes)
{
    QTcpServer raw;
    ASSERT_TRUE(raw.listen(QHostAddress::LocalHost));
    Program program(Edition::Arena());
    // The user id 0x01020304 makes the byte order visible: it goes out as 04030201.
    QStringList switches = Arena(kCoin, 0x01020304);
    switches.removeIf([](const QString& s) {
        return s.startsWith(QStringLiteral("/IP:")) || s.startsWith(QStringLiteral("/Port:"));
    });
    switches << QStringLiteral("/IP:127.0.0.1") << QStringLiteral("/Port:%1").arg(raw.serverPort())
             << QStringLiteral("/UserName:abcdefghijklmnopqrstuvwxy");
    ASSERT_TRUE(program.Start(switches));
    ASSERT_TRUE(PumpUntil([&] { return raw.hasPendingConnections(); }));
    QTcpSocket* peer = raw.nextPendingConnection();
    CTestFrame& f = program.Frame();
    // The login is not sent on connect. It waits for TIMER_LOGIN, whose 1000 ms period the test
    // skips by firing it.
    ASSERT_TRUE(PumpUntil([&] { return f.IsLoginPending(); }));
    EXPECT_EQ(f.Timers().Period(CGameFrameDlg::TIMER_LOGIN), 1000);
    f.Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
    EXPECT_TRUE(f.Timers().IsTimerActive(CGameFrameDlg::TIMER_WATCHDOG));
    ASSERT_TRUE(PumpUntil([&] { return peer->bytesAvailable() >= 64; }));
    // The 64 bytes are an 8-byte header, the user, room type and match fields, a zero field, and a
    // 40-byte name field. The 25-letter name keeps its first 20 letters and is padded with 20 zero
    // bytes.
    EXPECT_EQ(peer->readAll().toHex(),
        (QByteArray::fromHex("818b0800"
                             "40000000"
                             "04030201"
                             "03000000"
                             "05000000"
                             "00000000")
            + QByteArray("abcdefghijklmnopqrst") + QByteArray(20, '\0'))
            .toHex());

    // The server's keep-alive is echoed on the socket.
    peer->write(Frame(MsgId::KeepAlive, {}));
    // The echo is a bare 8-byte keep-alive, and the game is given nothing.
    ASSERT_TRUE(PumpUntil([&] { return peer->bytesAvailable() >= 8; }));
    EXPECT_EQ(peer->readAll().toHex(), Frame(MsgId::KeepAlive, {}).toHex());
    EXPECT_TRUE(f.games.empty());

    // user, room type and match, sent as the body of the ready, continue and change-table
    // requests.
    const QByteArray who = QByteArray::fromHex("04030201"
                                               "03000000"
                                               "05000000");
    // Buying health adds the amount after these fields, so 300 goes out as 2c010000. Auto-play
    // carries only its flag and returns it.
    struct Case {
        std::function<bool()> send;
        QByteArray expected;
    } cases[] = {
        { [&] { return f.SendArenaReady(); }, Frame(560018, who) },
        { [&] { return f.SendContinue(); }, Frame(560019, who) },
        { [&] { return f.SendChangeTable(); }, Frame(560035, who) },
        { [&] { return f.SendBuyHealth(300); }, Frame(560020, who + QByteArray::fromHex("2c010000")) },
        { [&] { return f.SendAutoPlay(1) == 1; }, Frame(560032, QByteArray::fromHex("01000000")) },
    };
    // Each request is read off the socket before the next one, so a wrong length shows up in its
    // own case.
    for (const Case& c : cases) {
        ASSERT_TRUE(c.send());
        ASSERT_TRUE(PumpUntil([&] { return peer->bytesAvailable() >= c.expected.size(); }));
        EXPECT_EQ(peer->readAll().toHex(), c.expected.toHex());
    }
    // The chat of a TCP kind is 560025 with the framework's chat record.
    ASSERT_TRUE(f.SendChatText(QStringLiteral("hi")));
    ASSERT_TRUE(PumpUntil([&] { return peer->bytesAvailable() >= 8; }));
    const QByteArray chat = peer->readAll();
    // Only the leading id is checked; the chat record's layout belongs to the framework.
    EXPECT_EQ(Wire::GetU32(chat.constData()), 560025u);

    // Buy amounts that are no positive 32-bit number send nothing.
    for (std::int64_t coins : { std::int64_t(0), std::int64_t(-5), std::int64_t(1) << 31 })
        EXPECT_FALSE(f.SendBuyHealth(coins));

    // The server closes a connection that lived a while: the client
    // connects again at once, and logs in a second after the connection.
    Clock::ScopedFake clock(Clock::NowMs() + 60000);
    // The fake clock is a minute ahead, so this connection counts as long-lived and the client
    // reconnects without arming TIMER_RECONNECT.
    peer->close();
    ASSERT_TRUE(PumpUntil([&] { return raw.hasPendingConnections(); }));
    EXPECT_FALSE(f.Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT));
    ASSERT_TRUE(PumpUntil([&] { return f.IsLoginPending(); }));
    // Reconnecting puts up the still text that says the connection dropped.
    EXPECT_TRUE(f.StillTexts().contains(QStringLiteral("您断线了！正在重新连接，请等待……")));
}

TEST(ArenaWire, TheWatchdogClosesAfterThirtyFiveSilentSeconds)
{
    Clock::ScopedFake clock(1000);
    QTcpServer raw;
    ASSERT_TRUE(raw.listen(QHostAddress::LocalHost));
    Program program(Edition::Arena());
    QStringList switches = Arena(kCoin);
    switches.removeIf([](const QString& s) {
        return s.startsWith(QStringLiteral("/IP:")) || s.startsWith(QStringLiteral("/Port:"));
    });
    switches << QStringLiteral("/IP:127.0.0.1") << QStringLiteral("/Port:%1").arg(raw.serverPort());
    ASSERT_TRUE(program.Start(switches));
    CTestFrame& f = program.Frame();
    ASSERT_TRUE(PumpUntil([&] { return f.IsLoginPending(); }));
    f.Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
    ASSERT_TRUE(PumpUntil([&] { return raw.hasPendingConnections(); }));
    QTcpSocket* peer = raw.nextPendingConnection();
    ASSERT_NE(peer, nullptr);
    // A keep-alive at 1000 sets the silence counter; 34999 ms later the socket is still open, and
    // one more millisecond makes it 35 seconds.
    Tcp(f, MsgId::KeepAlive);
    clock.Advance(34999);
    f.Timers().Fire(CGameFrameDlg::TIMER_WATCHDOG);
    EXPECT_EQ(f.Socket().GetState(), CClientSocket::Connected);
    clock.Advance(1);
    f.Timers().Fire(CGameFrameDlg::TIMER_WATCHDOG);
    // Closed with notification, and at once connecting again.
    ASSERT_TRUE(PumpUntil([&] { return raw.hasPendingConnections(); }));
}

TEST(ArenaWire, AServerThatDropsEachConnectionAtOnceIsTriedEveryThreeSeconds)
{
    Clock::ScopedFake clock(1000);
    QTcpServer raw;
    ASSERT_TRUE(raw.listen(QHostAddress::LocalHost));
    Program program(Edition::Arena());
    QStringList switches = Arena(kCoin);
    switches.removeIf([](const QString& s) {
        return s.startsWith(QStringLiteral("/IP:")) || s.startsWith(QStringLiteral("/Port:"));
    });
    switches << QStringLiteral("/IP:127.0.0.1") << QStringLiteral("/Port:%1").arg(raw.serverPort());
    ASSERT_TRUE(program.Start(switches));
    CTestFrame& f = program.Frame();
    // The server takes the client's connection once the client has seen it
    // made, and drops it.
    const auto dropNext = [&](std::int64_t livedMs) {
        // Each call accepts one connection, lets it live livedMs on the fake clock, then aborts it
        // from the server side.
        ASSERT_TRUE(PumpUntil([&] { return raw.hasPendingConnections(); }));
        std::unique_ptr<QTcpSocket> peer(raw.nextPendingConnection());
        ASSERT_TRUE(PumpUntil([&] { return f.Socket().GetState() == CClientSocket::Connected; }));
        // The login belongs to the connection that lasts: the test sends it.
        // The watchdog would see the advanced clock as silence and close on
        // its own.
        f.Timers().KillTimer(CGameFrameDlg::TIMER_LOGIN);
        f.Timers().KillTimer(CGameFrameDlg::TIMER_WATCHDOG);
        clock.Advance(livedMs);
        peer->abort();
        ASSERT_TRUE(PumpUntil([&] { return f.Socket().GetState() != CClientSocket::Connected; }));
    };

    // A connection that lived: connecting again at once.
    dropNext(60000);
    // After a minute-long connection the retry is immediate, with no timer.
    EXPECT_FALSE(f.Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT));
    // Connections dropped at once: each next try waits as the main edition
    // does.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        dropNext(10);
        // A connection that lived 10 ms is retried only when the 3000 ms timer fires, and until
        // then no new connection is pending.
        ASSERT_TRUE(f.Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT));
        EXPECT_EQ(f.Timers().Period(CGameFrameDlg::TIMER_RECONNECT), 3000);
        EXPECT_FALSE(raw.hasPendingConnections());
        f.Timers().Fire(CGameFrameDlg::TIMER_RECONNECT);
    }
    // One that lasts ends the run: the log has one line for it and a count.
    ASSERT_TRUE(PumpUntil([&] { return raw.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> lasting(raw.nextPendingConnection());
    ASSERT_TRUE(PumpUntil([&] { return f.Socket().GetState() == CClientSocket::Connected; }));
    clock.Advance(1000);
    // A login a second after connecting marks the connection as lasting, which ends the run of
    // drops and writes the summary line.
    f.OnTimer(CGameFrameDlg::TIMER_LOGIN);
    const QString log = program.LogText();
    // The lived drop, the first quick drop and the summary make three lines with the tag; the
    // summary counts the four repeats.
    EXPECT_EQ(log.count(QStringLiteral("断线2")), 3) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("断线2 4 more times")));
}

// Each test starts a coin-like kind with three seated users: the own 11 at seat 0, 12 at seat 1
// with mark-up in the name, and 13 at seat 2.
class ArenaMessages : public ::testing::Test {
protected:
    void Start(const QString& kind)
    {
        ASSERT_TRUE(program.Start(Arena(kind)));
        Tcp(f(), ArenaMsgId::UserEnter, Seated(11, QStringLiteral("自己"), 0));
        Tcp(f(), ArenaMsgId::UserEnter, Seated(12, QStringLiteral("<b>下家</b>"), 1));
        Tcp(f(), ArenaMsgId::UserEnter, Seated(13, QStringLiteral("上家"), 2));
    }
    CTestFrame& f() { return program.Frame(); }
    QString State()
    {
        // State gathers every value the messages below can change into one string, so comparing
        // two calls shows whether a message had any effect.
        QString s = QStringLiteral("p%1 m%2 h%3 g%4 c%5 b%6 |")
                        .arg(f().IsPlaying())
                        .arg(f().IsInMatch())
                        .arg(f().HandNo())
                        .arg(f().games.size())
                        .arg(f().commands.size())
                        .arg(f().begins);
        // Only seats that hold a user are listed.
        for (const UserRecord& u : f().m_Users)
            if (u.userId)
                s += QStringLiteral(" %1:%2/%3/%4/%5")
                         .arg(u.seat)
                         .arg(u.userId)
                         .arg(u.status)
                         .arg(u.gold)
                         .arg(u.points);
        s += QString::fromLatin1(f().RoomBlock().toHex()) + QString::fromLatin1(f().MatchInfoBlock().toHex())
            + QString::fromLatin1(f().HandResultBlock().toHex());
        return s + f().ChatText();
    }
    Program program { Edition::Arena() };
};

TEST_F(ArenaMessages, EachTakesItsExactSizeOnly)
{
    Start(kCoin);
    ArenaMatchInfo info;
    info.handNo = 4;
    info.maxHealth = 64;
    HandResult hand;
    hand.health = { 10, 20, 30 };
    ArenaRoomInfo room;
    room.minHealth = 15;
    ArenaAward award;
    award.top[0] = { 1, QStringLiteral("冠军") };
    ArenaUserFlag flag { 1, 2, 12, QString() };
    struct Case {
        std::uint32_t id;
        QByteArray body;
    } cases[] = {
        { ArenaMsgId::MatchInfo, info.Encode() },
        { ArenaMsgId::GameStart, Wire::EncodeI32(7) },
        { ArenaMsgId::HandResult, hand.Encode() },
        { ArenaMsgId::RoomInfo, room.Encode() },
        { ArenaMsgId::HealthUpdate, HealthUpdate { 25, QString() }.Encode() },
        { ArenaMsgId::Award, award.Encode() },
        { ArenaMsgId::UserFlag, flag.Encode() },
        { ArenaMsgId::UserStatus, UserStateBody { 12, 1, 8 }.Encode() },
        { ArenaMsgId::UserEnter, Seated(14, QStringLiteral("四"), 3) },
        { ArenaMsgId::UserLeft, UserStateBody { 13, 2, 0 }.Encode() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString before = State();
        // A body one byte short and one a byte too long must both be ignored and must not reach
        // the game.
        Tcp(f(), c.id, c.body.left(c.body.size() - 1));
        Tcp(f(), c.id, c.body + "x");
        EXPECT_EQ(State(), before) << "one byte off changes nothing";
        EXPECT_EQ(f().games.size(), 0u) << "the frame keeps its ids";
        // Only the exact size takes effect, and every message in the table changes something.
        Tcp(f(), c.id, c.body);
        EXPECT_NE(State(), before);
    }
    EXPECT_EQ(f().ArenaMinHealth(), 15);
    // The UserFlag message becomes a lobby command carrying the flag's second and third fields, 2
    // and 12, as little-endian 32-bit values.
    EXPECT_EQ(f().commands.back().id, ArenaLobbyCode::UserFlag);
    EXPECT_EQ(f().commands.back().body.toHex(), QByteArray("020000000c000000"));
    // The notice: a body below 2 bytes is nothing.
    const QString before = State();
    // A 1-byte notice is ignored; the encoded SystemNotice puts its text in the chat.
    Tcp(f(), ArenaMsgId::Notice, QByteArray(1, '\0'));
    EXPECT_EQ(State(), before);
    Tcp(f(), ArenaMsgId::Notice, SystemNotice { 0, 0, QStringLiteral("公告") }.Encode());
    EXPECT_TRUE(f().ChatText().contains(QStringLiteral("公告")));
}

TEST_F(ArenaMessages, HandResultStoresHealthAndWritesEscapedStandings)
{
    Start(kCoin);
    Tcp(f(), ArenaMsgId::GameStart, Wire::EncodeI32(3));
    EXPECT_TRUE(f().IsPlaying());
    // GameStart sets every seated status to the body's value, here 3.
    EXPECT_EQ(f().m_Users[1].status, 3);
    HandResult hand;
    hand.health = { 40, 5, 33 };
    hand.score = { 1, 2, 3 };
    hand.change = { 0, -15, std::numeric_limits<std::int32_t>::min() };
    // A hand result copies health into gold and score into gameValue, and ends play.
    Tcp(f(), ArenaMsgId::HandResult, hand.Encode());
    EXPECT_FALSE(f().IsPlaying());
    EXPECT_EQ(f().m_Users[1].gold, 5);
    EXPECT_EQ(f().m_Users[2].gameValue, 3);
    const QString chat = f().ChatText();
    EXPECT_TRUE(chat.contains(QStringLiteral("第1桌 第3局")));
    // Seats from the one before the own, the own seat last.
    const qsizetype upper = chat.indexOf(QStringLiteral(" 上家"));
    // The name's mark-up is shown, never obeyed.
    const qsizetype lower = chat.indexOf(QStringLiteral(" ＜b>下家＜/b>"));
    // With the own seat at 0, the order is seat 2, then seat 1, then the own seat. A '<' in a name
    // is written as a full-width ＜ so the chat never reads it as mark-up.
    const qsizetype own = chat.indexOf(QStringLiteral(" 自己"));
    ASSERT_GE(upper, 0);
    ASSERT_GE(lower, 0);
    EXPECT_LT(upper, lower);
    EXPECT_LT(lower, own);
    // INT32_MIN is printed in full, with no overflow on negation.
    EXPECT_TRUE(chat.contains(QStringLiteral("-2147483648")));
    // The padding reaches the chat as it was written: 上家 takes four of
    // the column's twenty places.
    EXPECT_TRUE(chat.contains(QStringLiteral(" 上家") + QString(16, u' ') + QStringLiteral(" -2147483648")));
    // The 20-place column counts each of 上家's two wide letters as 2, so 16 spaces follow the name.
    EXPECT_TRUE(chat.contains(QStringLiteral("-15")));
    EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_CLEAR_TABLE))
        << "the coin arena keeps its table";
}

TEST_F(ArenaMessages, TheKnockoutClearsTheTableAfterTheHand)
{
    Start(kKnockout);
    HandResult hand;
    // The knockout arms the clear timer for the hand's delay plus 2000 ms: 500 becomes 2500.
    hand.delayMs = 500;
    Tcp(f(), ArenaMsgId::HandResult, hand.Encode());
    EXPECT_EQ(f().Timers().Period(CGameFrameDlg::TIMER_CLEAR_TABLE), 2500);
    f().Timers().Fire(CGameFrameDlg::TIMER_CLEAR_TABLE);
    // Clearing the table removes the other seats and keeps the own user.
    EXPECT_NE(f().GetUserBySeat(0), nullptr);
    EXPECT_EQ(f().GetUserBySeat(1), nullptr);
    // 560041 is only the coin arena's and the points cycle's.
    Tcp(f(), ArenaMsgId::UserLeft, UserStateBody { 11, 0, 0 }.Encode());
    // A UserLeft for the own user has no effect in the knockout.
    EXPECT_NE(f().GetUserBySeat(0), nullptr);
}

TEST_F(ArenaMessages, AwardExperienceStaysWithinItsRange)
{
    Start(kCoin);
    // Adding 100 experience to INT32_MAX - 1 clamps at INT32_MAX instead of wrapping.
    f().m_Users[0].points = std::numeric_limits<std::int32_t>::max() - 1;
    ArenaAward award;
    award.top[0] = { 1, QStringLiteral("<i>甲</i>") };
    award.ownAward = 1;
    award.experience = 100;
    award.coins = 5;
    Tcp(f(), ArenaMsgId::Award, award.Encode());
    EXPECT_EQ(f().m_Users[0].points, std::numeric_limits<std::int32_t>::max());
    // The winner's name is escaped as in the hand result, and the own award line lists experience
    // and coins.
    EXPECT_TRUE(f().ChatText().contains(QStringLiteral("第1名：＜i>甲＜/i>")));
    EXPECT_TRUE(f().ChatText().contains(QStringLiteral("【系统颁奖】恭喜您获得： 100经验 5金币")));
}

TEST_F(ArenaMessages, TheLobbyRoadHandlesFiveIdsItself)
{
    Start(kCoin);
    // On the lobby road a keep-alive is answered by a relayed keep-alive and never reaches the
    // game.
    Relay(f(), MsgId::KeepAlive);
    EXPECT_TRUE(f().games.empty());
    ASSERT_EQ(f().relayed.size(), 1u);
    EXPECT_EQ(f().relayed[0].id, MsgId::KeepAlive);
    Relay(f(), ArenaMsgId::GameStart, Wire::EncodeI32(2));
    EXPECT_TRUE(f().IsPlaying());
    EXPECT_EQ(f().Count(ArenaMsgId::GameStart), 1) << "and passed to the game";
    // The room information is the game's on this road.
    Relay(f(), ArenaMsgId::RoomInfo, ArenaRoomInfo().Encode());
    EXPECT_FALSE(f().IsInMatch());
    EXPECT_EQ(f().Count(ArenaMsgId::RoomInfo), 1);
}

TEST_F(ArenaMessages, RoomInfoKeepsTheBlockAndOpensWebAddressesOnly)
{
    Start(kCoin);
    ArenaRoomInfo room;
    room.healthPrice = 40;
    room.minHealth = 20;
    // A file address is refused: only http and https are opened in the pane.
    room.address = QStringLiteral("file:///etc/passwd");
    Tcp(f(), ArenaMsgId::RoomInfo, room.Encode());
    EXPECT_TRUE(f().IsInMatch());
    EXPECT_EQ(f().ArenaHealthPrice(), 40);
    EXPECT_EQ(f().ArenaMinHealth(), 20);
    // The whole 144-byte room block is kept alongside the price and the minimum health taken from
    // it.
    EXPECT_EQ(f().RoomBlock().size(), 144);
    EXPECT_TRUE(f().HtmlPane()->CurrentAddress().isEmpty()) << "only http and https are opened";
    EXPECT_FALSE(f().Timers().IsTimerActive(1)) << "state 0: no match clock";
    room.state = ArenaRoomInfo::kRunning;
    Tcp(f(), ArenaMsgId::RoomInfo, room.Encode());
    // Only the running state starts timer 1.
    EXPECT_TRUE(f().Timers().IsTimerActive(1));
}

TEST(ArenaList, ColumnsAndRowsByKind)
{
    struct Case {
        QString kind;
        QStringList headings;
        std::uint8_t status;
        std::int32_t rank;
        QString column3;
    } cases[] = {
        // The coin arena's column holds the players' health, and says so.
        { kCoin, { QString(), QStringLiteral("排名"), QStringLiteral("昵称"), QStringLiteral("体力") }, 9, 2,
            QStringLiteral("77") },
        { kPoints, { QString(), QStringLiteral("排名"), QStringLiteral("昵称"), QStringLiteral("赛分") }, 9,
            2, QStringLiteral("-4") },
        { kKnockout, { QString(), QStringLiteral("排名"), QStringLiteral("昵称"), QStringLiteral("赛分") }, 6,
            3, QStringLiteral("出局") },
        { kKnockout, { QString(), QStringLiteral("排名"), QStringLiteral("昵称"), QStringLiteral("赛分") }, 6,
            1, QStringLiteral("-4") },
        { QStringLiteral("别的"), { QString() }, 9, 1, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        CUserListCtrl list;
        list.SetArenaKind(c.kind);
        QStringList headings;
        for (int i = 0; i < list.ColumnCount(); ++i)
            headings << list.HeadingText(i);
        EXPECT_EQ(headings, c.headings);
        UserRecord u = UserRecord::Empty();
        u.userId = 5;
        u.nickname = QStringLiteral("甲");
        u.gold = 77;
        u.gameValue = -4;
        u.status = c.status;
        // roomSlot carries the rank the list shows.
        u.roomSlot = std::uint32_t(c.rank);
        ASSERT_TRUE(list.AddUser(&u));
        if (list.ColumnCount() > 3) {
            EXPECT_EQ(list.CellText(0, 3), c.column3);
        }
    }
    // The match lists show their vertical bar, with rows to scroll or not,
    // and never a horizontal one; the others show a bar when it is needed.
    for (const auto& [kind, matchList] : { std::pair { kPoints, true }, std::pair { kKnockout, true },
             std::pair { kCoin, false }, std::pair { kFree, false } }) {
        CUserListCtrl list;
        list.SetArenaKind(kind);
        list.resize(227, 175);
        list.show();
        // The match lists show their vertical bar even with no rows and turn the horizontal bar
        // off; the other kinds show bars only when needed.
        EXPECT_EQ(list.verticalScrollBar()->isVisible(), matchList) << kind.toStdString();
        EXPECT_EQ(
            list.horizontalScrollBarPolicy(), matchList ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }
    // The free arena uses the wide 14-column list, with the nickname in column 3.
    CUserListCtrl free;
    free.SetArenaKind(kFree);
    EXPECT_EQ(free.ColumnCount(), 14);
    EXPECT_EQ(free.HeadingText(3), QStringLiteral("昵称"));
    UserRecord u = UserRecord::Empty();
    u.userId = 6;
    u.status = 0;
    u.offline = 1;
    ASSERT_TRUE(free.AddUser(&u));
    // An offline user shows 断 in column 1, and both percentage columns read 0% with no games
    // played.
    EXPECT_EQ(free.CellText(0, 1), QStringLiteral("断"));
    EXPECT_EQ(free.CellText(0, 10), QStringLiteral("0%"));
    EXPECT_EQ(free.CellText(0, 11), QStringLiteral("0%"));
}

// The free arena against the real peers: the lobby logs in with the arena
// numbering, turns the server's users into room events and relays the
// client's ready (560030) and chat (560031).
TEST(ArenaOnPeers, TheFreeArenaPlaysThroughTheLobby)
{
    GameServerConfig sc;
    sc.acceptAnyUser = true;
    // The ten-minute keep-alive keeps server keep-alives out of the log being checked.
    sc.keepAliveMs = 600000;
    sc.dialect = std::make_shared<CArenaDialect>();
    GameServer server(sc);
    ASSERT_TRUE(server.Listen());
    LobbyConfig lc;
    // A random token keeps runs on the same machine apart.
    lc.token = QStringLiteral("arena-%1").arg(QRandomGenerator::global()->generate());
    lc.edition = ClientEdition::Arena;
    lc.switches[QStringLiteral("/RuleParmName:")] = kFree;
    lc.switches[QStringLiteral("/UserID:")] = QStringLiteral("11");
    lc.switches[QStringLiteral("/RoomType:")] = QStringLiteral("3");
    lc.switches[QStringLiteral("/MatchID:")] = QStringLiteral("5");
    lc.switches[QStringLiteral("/ChannelIndex:")] = QStringLiteral("1");
    lc.serverPort = server.Port();
    LobbyProgram lobby(lc);
    ASSERT_TRUE(lobby.Start());
    Program program(Edition::Arena());
    // The client gets the lobby's own arguments, so the road it takes is the lobby's.
    ASSERT_TRUE(program.Start(lobby.ClientArguments()));
    CTestFrame& f = program.Frame();
    ASSERT_TRUE(PumpUntil([&] { return f.GetMySeat() != 255; })) << "the lobby's room events seat the user";
    ASSERT_TRUE(PumpUntil([&] { return f.IsInitialised(); }));
    auto got = [&](std::uint32_t id) -> QByteArray {
        for (const auto& r : server.ReceivedLog())
            if (r.id == id && r.userId == 11)
                return r.body.isEmpty() ? QByteArray("-") : r.body;
        return {};
    };
    ASSERT_TRUE(f.SendArenaReady());
    ASSERT_TRUE(PumpUntil([&] { return !got(ArenaMsgId::ReadyRelayed).isEmpty(); }));
    // The relayed ready carries room type 3 and match 5 from the lobby switches.
    EXPECT_EQ(got(ArenaMsgId::ReadyRelayed).toHex(), QByteArray("0300000005000000"));
    ASSERT_TRUE(f.SendChatText(QStringLiteral("hi")));
    ASSERT_TRUE(PumpUntil([&] { return !got(ArenaMsgId::ChatRelayed).isEmpty(); }));
    const auto chat
        = ChatMessage::Decode(got(ArenaMsgId::ChatRelayed).constData(), got(ArenaMsgId::ChatRelayed).size());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->text, QByteArray("hi"));
    // The server's speech comes back through the lobby.
    ASSERT_TRUE(PumpUntil([&] { return f.ChatText().contains(QStringLiteral("hi")); }));
    // A second player enters: a room event in the arena layout.
    PeerTest::TcpClient other;
    // The second player logs straight in to the server with the arena login, and the lobby turns
    // this into a room event that seats user 12 at seat 1.
    ASSERT_TRUE(other.Connect(server.Port()));
    ASSERT_TRUE(other.Send(ArenaMsgId::Login, ArenaLogin { 12, 3, 5, 0, QStringLiteral("对家") }.Encode()));
    ASSERT_TRUE(PumpUntil([&] { return f.GetUserBySeat(1) != nullptr; }));
    EXPECT_EQ(f.GetUserBySeat(1)->userId, 12u);
    // Closing outside a game: lobby command 17, and the window goes.
    f.OnCancel();
    // Closing outside a game asks nothing, tells the lobby, and destroys the window.
    EXPECT_TRUE(f.SentCommand(LobbyNoticeCode::Leave));
    EXPECT_TRUE(f.IsWindowDestroyed());
}

TEST(ArenaRoomEvents, TheOwnUserSentAwayLeavesAfterABox)
{
    struct Case {
        std::uint8_t reason;
        QString box; // empty: none, and the client stays
    } cases[] = {
        { 1, QStringLiteral("您的金币不足，将退出游戏") },
        { 2, QStringLiteral("你被玩家请出房间") },
        { 3, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Program program(Edition::Arena());
        ASSERT_TRUE(program.Start(Arena(kCoin)));
        CTestFrame& f = program.Frame();
        ArenaRoomEvent e;
        e.reason = c.reason;
        e.user.userId = 11;
        e.user.seat = 0;
        Event(f, RoomEventCode::UserLeave, e.Encode());
        // The window goes only after the box, so the test pumps for up to 300 ms.
        PumpUntil([&] { return f.IsWindowDestroyed(); }, 300);
        EXPECT_EQ(program.boxes, c.box.isEmpty() ? QStringList() : QStringList { c.box });
        EXPECT_EQ(f.IsWindowDestroyed(), !c.box.isEmpty());
    }
}

TEST(ArenaHandResult, HeaderAndOrderByKindAndOwnSeat)
{
    struct Case {
        QString kind;
        bool ownSeated;
        QString header;
        QStringList order; // names in the standings, first to last
    } cases[] = {
        { kCoin, true, QStringLiteral("第1桌 第0局"),
            { QStringLiteral("丙"), QStringLiteral("乙"), QStringLiteral("甲") } },
        { kFree, true, QStringLiteral("本局结束,成绩统计："),
            { QStringLiteral("丙"), QStringLiteral("乙"), QStringLiteral("甲") } },
        // Without the own record the own index is 255: seats 2, 1, 0.
        { kCoin, false, QStringLiteral("第1桌 第0局"),
            { QStringLiteral("丙"), QStringLiteral("乙"), QStringLiteral("甲") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        Program program(Edition::Arena());
        ASSERT_TRUE(program.Start(c.kind == kFree
                ? QStringList { QStringLiteral("/RuleParmName:") + kFree, QStringLiteral("/UserID:11") }
                : Arena(c.kind)));
        CTestFrame& f = program.Frame();
        Tcp(f, ArenaMsgId::UserEnter, Seated(c.ownSeated ? 11 : 21, QStringLiteral("甲"), 0));
        Tcp(f, ArenaMsgId::UserEnter, Seated(12, QStringLiteral("乙"), 1));
        Tcp(f, ArenaMsgId::UserEnter, Seated(13, QStringLiteral("丙"), 2));
        HandResult hand;
        hand.change = { 0, 7, -15 };
        Tcp(f, ArenaMsgId::HandResult, hand.Encode());
        const QString chat = f.ChatText();
        EXPECT_TRUE(chat.contains(c.header));
        qsizetype last = -1;
        for (const QString& name : c.order) {
            const qsizetype at = chat.indexOf(QLatin1Char(' ') + name);
            EXPECT_GT(at, last) << name.toStdString();
            last = at;
        }
        EXPECT_TRUE(chat.contains(QStringLiteral("-15")));
        // Neither kind arms the clear-table timer.
        EXPECT_FALSE(f.Timers().IsTimerActive(CGameFrameDlg::TIMER_CLEAR_TABLE));
    }
}

TEST_F(ArenaMessages, WhileTheEditorIsOnSpaceAndArrowsAreItsOwn)
{
    Start(kCoin);
    // The keyboard is the frame's once its start-up has run.
    ASSERT_TRUE(PumpUntil([&] { return f().IsInitialised(); }));
    QLineEdit* input = f().ChatInput()->lineEdit();
    ASSERT_NE(input, nullptr);
    f().ChatInput()->show();
    input->clear();
    // Keys reach the editor at the widget they are delivered to first.
    auto press = [&](int key, const QString& text = QString()) {
        // Keys go to the focused widget, or to the frame when nothing has focus. Space is sent
        // straight to the chat line to show the editor swallows it there.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f();
        if (key == Qt::Key_Space)
            target = input;
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
    };
    // F9 turns the layout editor on and off.
    press(Qt::Key_F9);
    ASSERT_TRUE(f().m_View.Layout().IsEditing());
    press(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(input->text(), QString()) << "swallowed while the editor is on";
    press(Qt::Key_F9);
    ASSERT_FALSE(f().m_View.Layout().IsEditing());
    press(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(input->text(), QStringLiteral(" "));
}

TEST_F(ArenaMessages, ASecondEndOfTheMatchShowsTheFirstCertificateWithANewDate)
{
    Start(kKnockout);
    MatchEnd first;
    first.userName = QStringLiteral("自己");
    first.matchName = QStringLiteral("周末淘汰赛");
    first.rank = 4;
    // The first MatchOver creates the certificate dialog; the test then marks its date and hides
    // it.
    Tcp(f(), ArenaMsgId::MatchOver, first.Encode());
    CAwardDlg* dlg = f().AwardDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->m_strDate = QStringLiteral("earlier");
    dlg->hide();

    MatchEnd second = first;
    second.userName = QStringLiteral("别人");
    second.matchName = QStringLiteral("另一场");
    second.rank = 9;
    Tcp(f(), ArenaMsgId::MatchOver, second.Encode());
    // A second MatchOver reuses the same dialog and shows it again, keeping the first user, match
    // and rank but writing a new 14-character date.
    EXPECT_EQ(f().AwardDialog(), dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->m_strUser, first.userName);
    EXPECT_EQ(dlg->m_strMatch, first.matchName);
    EXPECT_EQ(dlg->m_nRank, 4);
    EXPECT_EQ(dlg->m_strDate.size(), 14);
    // The chat repeats the first match's congratulation, not the second's.
    EXPECT_EQ(f().ChatText().count(QStringLiteral("恭喜自己在[周末淘汰赛]比赛中获得第 4 名")), 2);
}

TEST_F(ArenaMessages, ARightClickOnAUserOffersFriendshipAndAnEmptyRowForgetsTheUser)
{
    Start(kCoin);
    CUserListCtrl* list = f().UserList();
    ASSERT_NE(list, nullptr);
    int row = -1;
    for (int r = 0; r < list->RowCount(); ++r)
        if (list->RowUser(r) && list->RowUser(r)->userId == 12)
            row = r;
    ASSERT_GE(row, 0);
    QStringList entries;
    int answer = CGameFrameDlg::kAddFriendCommand;
    // The runner stands in for the menu's own loop: it records each action's data and text and
    // returns the chosen command.
    CGameView::SetMenuRunner([&](QMenu& menu, const QPoint&) {
        for (const QAction* a : menu.actions())
            entries << QStringLiteral("%1 %2").arg(a->data().toInt()).arg(a->text());
        return answer;
    });
    // A right click on user 12 offers only the add-friend entry and remembers the user. The
    // returned command sends an AddFriend lobby notice for 12.
    list->RightClickRow(row);
    EXPECT_EQ(entries, QStringList { QStringLiteral("1251 加为好友") });
    EXPECT_EQ(f().m_dwRightClickedUser, 12u);
    ASSERT_FALSE(f().commands.empty());
    EXPECT_EQ(f().commands.back().id, LobbyNoticeCode::AddFriend);
    EXPECT_EQ(
        FriendNotice::Decode(f().commands.back().body.constData(), f().commands.back().body.size())->userId,
        12u);

    // A row without a user: no menu, and the user is forgotten.
    entries.clear();
    // A row past the end opens no menu and clears the remembered user, so a later add-friend
    // command sends nothing.
    list->RightClickRow(list->RowCount() + 3);
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_EQ(f().m_dwRightClickedUser, 0u);
    const std::size_t sent = f().commands.size();
    f().OnCommand(CGameFrameDlg::kAddFriendCommand);
    EXPECT_EQ(f().commands.size(), sent);
    CGameView::SetMenuRunner(nullptr);
}

TEST_F(ArenaMessages, ARecordThatFreesTheRightClickedUserWhileItsMenuIsOpenIsHarmless)
{
    Start(kCoin);
    CUserListCtrl* list = f().UserList();
    ASSERT_NE(list, nullptr);
    auto rowOf = [&](std::uint32_t id) {
        for (int r = 0; r < list->RowCount(); ++r)
            if (list->RowUser(r) && list->RowUser(r)->userId == id)
                return r;
        return -1;
    };
    std::vector<std::pair<std::uint32_t, bool>> clicks;
    QObject::connect(list, &CUserListCtrl::UserClicked,
        [&](std::uint32_t id, bool right) { clicks.emplace_back(id, right); });
    // The menu's own loop handles what arrives meanwhile: a removal, or a
    // list whose first entry's slot is taken by the user, which drops the
    // user's old entry.
    struct Case {
        // Each case removes user from the list while its menu is open: by an explicit removal, or
        // by a list whose entry takes the user's slot.
        std::uint32_t user;
        std::uint32_t id;
        QByteArray body;
    } cases[] = {
        { 12, ArenaMsgId::UsersRemoved, Wire::EncodeCompactUsers({ CompactUser { 12, 0, {}, 0 } }) },
        { 13, ArenaMsgId::UserList,
            Wire::EncodeCompactUsers({ CompactUser { 13, 0, QStringLiteral("上家"), 0 } }, 4) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        const int row = rowOf(c.user);
        ASSERT_GE(row, 0);
        const std::size_t entries = f().m_ListUsers.size();
        CGameView::SetMenuRunner([&](QMenu&, const QPoint&) {
            Tcp(f(), c.id, c.body);
            return 0;
        });
        clicks.clear();
        // The list loses one entry, the click is still reported once as a right click, and the
        // remembered id stays.
        list->RightClickRow(row);
        EXPECT_EQ(f().m_ListUsers.size(), entries - 1);
        EXPECT_EQ(clicks, (std::vector<std::pair<std::uint32_t, bool>> { { c.user, true } }));
        EXPECT_EQ(f().m_dwRightClickedUser, c.user);
    }
    CGameView::SetMenuRunner(nullptr);
}

TEST_F(ArenaMessages, BoughtHealthStaysThroughALaterStatusChange)
{
    Start(kCoin);
    // The health update sets the own gold to 44.
    Tcp(f(), ArenaMsgId::HealthUpdate, HealthUpdate { 44, QString() }.Encode());
    ASSERT_EQ(f().m_Users[0].gold, 44);
    // The next hand marks the seat playing from its list entry.
    Tcp(f(), ArenaMsgId::UserStatus, UserStateBody { 11, 0, 3 }.Encode());
    // A later status change sets status 3 without overwriting the bought health.
    EXPECT_EQ(f().m_Users[0].gold, 44);
    EXPECT_EQ(f().m_Users[0].status, 3);
}

TEST_F(ArenaMessages, TheOwnRecordIsTheSeatTablesAndOnlyASeatedTableTakesAnInjectedMessage)
{
    ASSERT_TRUE(program.Start(Arena(kCoin)));
    // In the list only: no own record, and nothing is injected.
    CompactUser listed;
    listed.userId = 11;
    listed.nickname = QStringLiteral("自己");
    // A user known only from the list has no own record, so InjectMessage returns 0 and GameStart
    // has no effect.
    Tcp(f(), ArenaMsgId::UserList, Wire::EncodeCompactUsers({ listed }, 4));
    ASSERT_NE(f().FindUserById(11), nullptr);
    EXPECT_EQ(f().GetMyUser(), nullptr);
    EXPECT_EQ(f().InjectMessage(ArenaMsgId::GameStart, Wire::EncodeI32(2).constData(), 4), 0);
    EXPECT_FALSE(f().IsPlaying());

    Tcp(f(), ArenaMsgId::UserEnter, Seated(11, QStringLiteral("自己"), 1));
    // UserEnter at seat 1 makes m_Users[1] the own record.
    EXPECT_EQ(f().GetMyUser(), &f().m_Users[1]);
    // Seated: it goes the lobby road's way, handled there and passed on.
    const QByteArray start = Wire::EncodeI32(2);
    // Once seated, an injected message takes the lobby road: it is handled and also passed to the
    // game.
    EXPECT_EQ(f().InjectMessage(ArenaMsgId::GameStart, start.constData(), 4), 1);
    EXPECT_TRUE(f().IsPlaying());
    EXPECT_EQ(f().Count(ArenaMsgId::GameStart), 1);
    // A keep-alive is answered through the lobby, never passed on.
    EXPECT_EQ(f().InjectMessage(MsgId::KeepAlive, nullptr, 0), 1);
    ASSERT_FALSE(f().relayed.empty());
    EXPECT_EQ(f().relayed.back().id, MsgId::KeepAlive);
    // The longest body a message carries, and one byte more.
    const QByteArray longest(6136, 'a');
    // 6136 bytes is the largest body accepted; one more byte is refused, so the game sees 1005
    // only once.
    EXPECT_EQ(f().InjectMessage(1005, longest.constData(), 6136), 1);
    EXPECT_EQ(f().InjectMessage(1005, longest.constData(), 6137), 0);
    EXPECT_EQ(f().Count(1005), 1);
}

TEST_F(ArenaMessages, TheLobbyLayoutRebuildsTheListWithItsUsers)
{
    Start(kCoin);
    CUserListCtrl* list = f().UserList();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    ArenaRoomInfo room;
    room.normalLayout = 0;
    // normalLayout 0 switches the frame to the lobby layout.
    Tcp(f(), ArenaMsgId::RoomInfo, room.Encode());
    EXPECT_TRUE(f().m_bLobbyLayout);
    // The list is rebuilt with the four match columns, ranking in column 1, and keeps its three
    // users.
    EXPECT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("排名"));
    EXPECT_EQ(list->topLevelItemCount(), 3) << "the users stay in the list";
}

TEST_F(ArenaMessages, TheMatchPanelPicturesAreLoadedWithTheDialog)
{
    Start(kCoin);
    // Both match panel pictures are loaded by the time the three users are seated.
    EXPECT_TRUE(f().ArenaPanelPicture(0).IsLoaded());
    EXPECT_TRUE(f().ArenaPanelPicture(1).IsLoaded());
}
