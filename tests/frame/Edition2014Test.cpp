// The 2014 edition of the frame (mahjong-client, climb-client): started only
// by the lobby, everything through the lobby channel, its record queue, its
// notices, the game start and the table reset by game type, its timers, the
// frame hooks it never runs, and its seat queries.
#include "foundation/core/ByteIo.h"
#include "foundation/core/Clock.h"
#include "frame/net/LobbyChannel.h"
#include "peers/LobbyProgram.h"
#include "tests/frame/TestGame.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace TestGame;

namespace {

class Edition2014 : public ::testing::Test {
protected:
    void Start(const QStringList& switches, const Edition& edition = Edition::Edition2014())
    {
        // One program at a time: the old one's hooks go before the new one's.
        program.reset();
        program = std::make_unique<Program>(edition);
        ASSERT_TRUE(program->Start(switches));
    }
    CTestFrame& f() { return program->Frame(); }
    // Seats 0 (the own user, a man) and 1 (a woman) through the lobby.
    void SeatTwo()
    {
        UserRecord me = User(11, QStringLiteral("自己"), 0);
        me.sex = 1;
        UserRecord her = User(12, QStringLiteral("对家"), 1);
        her.sex = 0;
        Event(f(), RoomEventCode::UserSit, EventRecord(me));
        Event(f(), RoomEventCode::UserSit, EventRecord(her));
    }
    bool Shown(const char* format, int view)
    {
        const LayoutElement* e = f().m_View.Layout().FindElement(format, view);
        return e && !e->m_bHidden;
    }
    std::unique_ptr<Program> program;
};

} // namespace

TEST_F(Edition2014, StartsOnlyFromTheLobby)
{
    program = std::make_unique<Program>(Edition::Edition2014());
    EXPECT_FALSE(program->Start({}));
    EXPECT_EQ(program->systemBoxes, QStringList { QStringLiteral("请从游戏大厅启动!") });
    EXPECT_EQ(program->app.GetGameDlg(), nullptr) << "no window without a command line";

    // With the lobby's switches it starts, on the edition's record queue.
    Start(Offline(1));
    EXPECT_TRUE(f().HasWindow());
    EXPECT_EQ(f().Lobby().Channel().Queue().HeaderSize(), 8u);
    // The five switches of a direct connection do not exist here.
    Start(Offline(7) << QStringLiteral("/GameID:5") << QStringLiteral("/RoomID:6")
                     << QStringLiteral("/ClientVer:1.0"));
    EXPECT_EQ(f().m_nGameID, 0);
    EXPECT_EQ(f().m_nRoomID, 0);
    EXPECT_TRUE(f().m_strClientVer.isEmpty());
    EXPECT_EQ(f().m_nGameType, 7);
}

TEST_F(Edition2014, EveryGameTypeSendsThroughTheLobbyWithTheLengthFieldZero)
{
    for (int gameType : { 0, 1, 5, 7, 9 }) {
        SCOPED_TRACE(gameType);
        LobbyConfig lc;
        lc.token = QStringLiteral("e2014-%1").arg(QRandomGenerator::global()->generate());
        lc.edition = ClientEdition::Edition2014;
        LobbyProgram lobby(lc);
        ASSERT_TRUE(lobby.Start());
        Start(Offline(gameType) << QStringLiteral("/RoomToken:") + lc.token << QStringLiteral("/RoomType:3")
                                << QStringLiteral("/MatchID:4"));
        EXPECT_EQ(f().Socket().GetState(), CClientSocket::Closed) << "never a connection";

        // Ready: 560030 {room type, match id, the game's bytes}, never 560034.
        ASSERT_TRUE(f().SendReady("xy", 2));
        const auto ready = lobby.ReceivedLog().last();
        EXPECT_EQ(ready.main, Wire::kMainGame);
        EXPECT_EQ(ready.body.toHex(),
            QByteArray("9e8b0800"
                       "00000000"
                       "03000000"
                       "04000000"
                       "7879"));
        // A game message: {id, 0, body}.
        EXPECT_EQ(f().SendGameMessage(2003, "\x01\x02", 2), 1);
        EXPECT_EQ(lobby.ReceivedLog().last().body.toHex(),
            QByteArray("d307000000000000"
                       "0102"));
        EXPECT_EQ(f().SendAutoPlay(1), 1);
        EXPECT_EQ(lobby.ReceivedLog().last().body.toHex(),
            QByteArray("a08b080000000000"
                       "01000000"));
    }
}

TEST_F(Edition2014, NoticeKinds)
{
    struct Case {
        std::uint8_t closing;
        std::uint8_t kind;
        bool status; // the status text
        bool chat;
        bool box;
        bool leaveLater; // timer 4 after the watchdog was stopped
        bool leftAtOnce;
    } cases[] = {
        { 0, 0, false, true, false, false, false },
        { 0, 2, false, true, false, false, false },
        { 0, 3, true, false, false, false, false },
        { 0, 4, false, false, true, false, false },
        { 1, 0, false, true, false, true, false },
        { 1, 3, true, false, false, true, false },
        { 1, 4, false, false, true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " closing " << int(c.closing));
        Start(Offline(1));
        ASSERT_TRUE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_WATCHDOG));
        f().ShowStaticText(QStringLiteral("旧文字"));
        Relay(f(), MsgId::SystemNotice, SystemNotice { c.closing, c.kind, QStringLiteral("通知") }.Encode());
        // An answered box shows once the delivery is done.
        QCoreApplication::processEvents();
        EXPECT_EQ(f().StillTexts().contains(QStringLiteral("通知")), c.status);
        if (c.kind == 3) {
            EXPECT_TRUE(f().StillTexts().contains(QStringLiteral("旧文字"))) << "the other texts stay";
        }
        EXPECT_EQ(f().ChatText().contains(QStringLiteral("通知")), c.chat);
        EXPECT_EQ(program->boxes.contains(QStringLiteral("通知")), c.box);
        EXPECT_EQ(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_LEAVE), c.leaveLater);
        if (c.leaveLater) {
            EXPECT_EQ(f().Timers().Period(CGameFrameDlg::TIMER_LEAVE), 10000);
            EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_WATCHDOG));
        }
        EXPECT_EQ(f().IsWindowDestroyed(), c.leftAtOnce);
        EXPECT_EQ(f().Count(MsgId::SystemNotice), 1) << "the game sees it too";
    }
}

TEST_F(Edition2014, GameStartAndTableResetByGameType)
{
    struct Case {
        int gameType;
        bool marksSeats; // playing status and the ready signs
        bool keepsOwnPanel;
    } cases[] = { { 0, false, false }, { 1, false, false }, { 4, true, true }, { 5, true, true },
        { 7, false, false }, { 9, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        Start(Offline(c.gameType));
        SeatTwo();
        for (int v = 0; v < 3; ++v)
            f().m_View.Layout().FindElement("准备-%02d", v)->m_bHidden = false;
        Relay(f(), MsgId::ReadyOrStarted, Wire::EncodeI32(0));
        EXPECT_TRUE(f().IsPlaying());
        EXPECT_EQ(f().begins, 1);
        EXPECT_EQ(f().FindListUser(12)->status == UserStatusCode::Playing, c.marksSeats);
        // Seat 1 sits at view position 0.
        EXPECT_EQ(Shown("准备-%02d", 0), !c.marksSeats);

        // Own seat 0 is drawn at the bottom, view position 2.
        ASSERT_TRUE(Shown("名字-%02d", 2));
        ASSERT_TRUE(Shown("名字-%02d", 0));
        Event(f(), RoomEventCode::ResetTable, {});
        EXPECT_EQ(Shown("名字-%02d", 2), c.keepsOwnPanel);
        EXPECT_FALSE(Shown("名字-%02d", 0));
        EXPECT_FALSE(f().IsPlaying());
    }
}

TEST_F(Edition2014, TimersAndTheNeverConnectedSocket)
{
    Clock::ScopedFake clock(1000);
    // The clean-up after a game clears the other seats in every game type.
    for (int gameType : { 1, 7, 8 }) {
        SCOPED_TRACE(gameType);
        Start(Offline(gameType));
        SeatTwo();
        f().OnTimer(CGameFrameDlg::TIMER_CLEAR_TABLE);
        EXPECT_EQ(f().GetUserBySeat(1), nullptr);
        ASSERT_NE(f().GetUserBySeat(0), nullptr);
        EXPECT_EQ(f().GetUserBySeat(0)->userId, 11u);
    }
    // While a game runs it clears nothing.
    SeatTwo();
    Relay(f(), MsgId::ReadyOrStarted, Wire::EncodeI32(0));
    f().OnTimer(CGameFrameDlg::TIMER_CLEAR_TABLE);
    EXPECT_NE(f().GetUserBySeat(1), nullptr);

    // The socket sink: a connection only marks a login pending and starts
    // timer 7; neither it nor a receive restarts the watchdog.
    Start(Offline(1));
    clock.Advance(5000);
    f().Timers().KillTimer(CGameFrameDlg::TIMER_WATCHDOG);
    f().OnConnect(0, &f().Socket());
    EXPECT_TRUE(f().IsLoginPending());
    EXPECT_EQ(f().Timers().Period(CGameFrameDlg::TIMER_LOGIN), 1000);
    EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_WATCHDOG));
    EXPECT_EQ(f().LastReceive(), 1000);
    Tcp(f(), 2003, QByteArray(4, '\0'));
    EXPECT_EQ(f().LastReceive(), 6000) << "a receive only stamps the time";
    EXPECT_TRUE(f().games.empty());
    f().OnConnect(10061, &f().Socket());
    EXPECT_EQ(f().Timers().Period(CGameFrameDlg::TIMER_RECONNECT), 3000);
    f().OnClose(&f().Socket());
    EXPECT_TRUE(f().StillTexts().isEmpty()) << "a close shows nothing";

    // Timers 6 and 7 do nothing: no login, no connection, no text.
    f().relayed.clear();
    f().OnTimer(CGameFrameDlg::TIMER_LOGIN);
    f().OnTimer(CGameFrameDlg::TIMER_RECONNECT);
    EXPECT_TRUE(f().IsLoginPending());
    EXPECT_EQ(f().Socket().GetState(), CClientSocket::Closed);
    EXPECT_TRUE(f().StillTexts().isEmpty());
    EXPECT_TRUE(f().relayed.empty());
}

TEST_F(Edition2014, RoomAndUserStateMessagesGoToTheGameNotToTheFrameHooks)
{
    Start(Offline(1));
    SeatTwo();
    RoomSetup room;
    room.statusText = QStringLiteral("房间信息");
    Relay(f(), MsgId::RoomInfo, room.Encode());
    Relay(f(), MsgId::UserState, UserStateBody { 12, 1, UserStatusCode::Left }.Encode());
    EXPECT_EQ(f().setups, 0);
    EXPECT_EQ(f().changes, 0);
    EXPECT_EQ(f().Count(MsgId::RoomInfo), 1);
    EXPECT_EQ(f().Count(MsgId::UserState), 1);
    EXPECT_FALSE(f().StillTexts().contains(QStringLiteral("房间信息")));
    EXPECT_NE(f().GetUserBySeat(1), nullptr) << "the seat stays as it was";
}

TEST_F(Edition2014, SeatQueries)
{
    Start(Offline(1));
    SeatTwo();
    struct Case {
        std::uint8_t seat;
        bool female;
        std::uint32_t id;
    } cases[] = { { 0, false, 11 }, { 1, true, 12 }, { 2, false, 0 }, { 255, false, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.seat));
        EXPECT_EQ(f().IsSeatFemale(c.seat), c.female);
        EXPECT_EQ(f().GetUserIdBySeat(c.seat), c.id);
    }
    // An empty seat whose cleared record says 0 is nobody, not a woman.
    Event(f(), RoomEventCode::UserLeave, EventRecord(User(12, QStringLiteral("对家"), 1)));
    EXPECT_FALSE(f().IsSeatFemale(1));
    EXPECT_EQ(f().GetUserIdBySeat(1), 0u);
}
