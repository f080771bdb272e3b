// Both roads into the frame: which ids the frame keeps, the body sizes its
// handlers take, the lobby road's relay and room events, the room
// information and the messages that arrive while another is handled.
#include "foundation/core/ByteIo.h"
#include "frame/HtmlPane.h"
#include "tests/frame/TestGame.h"

#include <QComboBox>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace TestGame;

namespace {

// Everything a framework message can change, as one text.
QString Fingerprint(CTestFrame& f)
{
    // Joins into one string every framework-visible state a message can touch: play and match
    // state, the counts of game messages, commands, system texts, changes, begins and setups, and
    // the table-clear timer. Tests compare it before and after a message to prove that nothing
    // changed.
    QString s = QStringLiteral("p%1 m%2 g%3 c%4 t%5 x%6 b%7 s%8 h%9 |")
                    .arg(f.IsPlaying())
                    .arg(f.IsInMatch())
                    .arg(f.games.size())
                    .arg(f.commands.size())
                    .arg(f.systemTexts.size())
                    .arg(f.changes)
                    .arg(f.begins)
                    .arg(f.setups)
                    .arg(f.Timers().IsTimerActive(CGameFrameDlg::TIMER_CLEAR_TABLE));
    // Only seats with a nonzero userId are written, so an empty seat adds nothing and clearing a
    // seat changes the text.
    for (const UserRecord& u : f.m_Users)
        if (u.userId)
            s += QStringLiteral(" seat%1=%2/%3/%4").arg(u.seat).arg(u.userId).arg(u.status).arg(u.gold);
    for (const auto& e : f.m_ListUsers)
        s += QStringLiteral(" list=%1/%2/%3/%4").arg(e->userId).arg(e->status).arg(e->gold).arg(e->seat);
    // The chat text is appended so that a handler whose only effect is a chat line still shows up
    // as a change.
    return s + f.ChatText();
}

QByteArray I32(std::int32_t v)
{
    return Wire::EncodeI32(v);
}

class FrameRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from an offline program that already has users 11 and 12, entered with
        // third arguments 0 and 1. The state, score and seat cases below target user 12, so that
        // user must exist first.
        ASSERT_TRUE(program.Start(Offline(7)));
        Tcp(f(), MsgId::UserEntered, User(11, QStringLiteral("自己"), 0).Encode());
        Tcp(f(), MsgId::UserEntered, User(12, QStringLiteral("对家"), 1).Encode());
    }
    CTestFrame& f() { return program.Frame(); }
    Program program;
};

} // namespace

// Six ids, each with a 5-byte body, all reach the game in arrival order, and the body is passed on
// unchanged. The ReadyOrStarted and KeepAlive checks then show that these two ids stop at the
// frame on this road.
TEST_F(FrameRouting, FrameworkIdsStayWithTheFrameEveryOtherIdGoesToTheGame)
{
    for (std::uint32_t id : { 560054u, 560033u, 560026u, 560030u, 1u, 560056u })
        Tcp(f(), id, QByteArray(5, 'x'));
    ASSERT_EQ(f().games.size(), 6u);
    EXPECT_EQ(f().games[0].id, 560054u);
    EXPECT_EQ(f().games[0].body, QByteArray(5, 'x'));

    Tcp(f(), MsgId::ReadyOrStarted, I32(0));
    EXPECT_TRUE(f().IsPlaying());
    EXPECT_EQ(f().Count(MsgId::ReadyOrStarted), 0) << "on TCP the start is the frame's alone";
    EXPECT_EQ(f().begins, 1);
    Tcp(f(), MsgId::KeepAlive);
    EXPECT_EQ(f().Count(MsgId::KeepAlive), 0);
}

// In each case one malformed size is sent and must leave the Fingerprint unchanged, then the
// well-formed body must change it. In smallest, 0 means the size must be exact, a positive value
// is a minimum, and -1 marks a maximum equal to body's size.
TEST_F(FrameRouting, EveryHandlerTakesOnlyItsBodySize)
{
    ScoreDelta delta;
    delta.userId = 12;
    delta.goldChange = 5;
    struct Case {
        std::uint32_t id;
        QByteArray body; // a body the handler takes
        qsizetype smallest; // the fewest bytes it takes, or 0: exactly body's size
    } cases[] = {
        { MsgId::ReadyOrStarted, I32(0), 0 },
        { MsgId::UserState, UserStateBody { 12, 1, 8 }.Encode(), 0 },
        { MsgId::UserStatus, UserStateBody { 12, 1, 8 }.Encode(), 0 },
        { MsgId::UserEntered, User(13, QStringLiteral("三"), 2).Encode(), 0 },
        { MsgId::RoomInfo, RoomSetup().Encode(), 0 },
        { MsgId::GameEnded, GameEndBlock { 100, { 1, 2 }, { 3, 4 } }.Encode(), 0 },
        { MsgId::ScoreDelta, delta.Encode(), 0 },
        { MsgId::LobbyFlag, QByteArray(1, '\x03'), 0 },
        { MsgId::UserList, Wire::EncodeCompactUsers({ CompactUser { 14, 0, QStringLiteral("四"), 9 } }, 4),
            4 },
        { MsgId::UserDetails, UserDetails::Encode(User(15, QStringLiteral("五"), 255), false), 96 },
        { MsgId::UserDetails32, UserDetails::Encode(User(16, QStringLiteral("六"), 255), true), 96 },
        // At most 1026 bytes: one more is refused.
        { MsgId::SystemNotice, SystemNotice { 0, 0, QString(1024, QLatin1Char('n')) }.Encode(), -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString before = Fingerprint(f());
        if (c.smallest < 0) {
            // For the maximum case, one byte past the notice's encoded body is refused.
            Tcp(f(), c.id, c.body + "x");
        } else if (c.smallest > 0) {
            // For example, UserList with smallest 4 gets only its first 3 bytes here.
            Tcp(f(), c.id, c.body.left(c.smallest - 1));
        } else {
            // Exact-size ids are tried both one byte short and one byte long before the real body
            // is sent.
            Tcp(f(), c.id, c.body.left(c.body.size() - 1));
            Tcp(f(), c.id, c.body + "x");
        }
        EXPECT_EQ(Fingerprint(f()), before) << "a body one byte off changes nothing";
        Tcp(f(), c.id, c.body);
        EXPECT_NE(Fingerprint(f()), before);
    }
    // No case after LobbyFlag adds a command, so the last command is still the reply to the flag
    // byte 3, carrying 0 and that 3.
    EXPECT_EQ(f().commands.back().id, LobbyNoticeCode::FlagReply);
    EXPECT_EQ(f().commands.back().body, (LobbyFlagReply { 0, 3 }.Encode()));
}

// On the relay road a KeepAlive is answered by relaying an empty KeepAlive back, and the game
// never sees it. ReadyOrStarted is handled by the frame and is also passed to the game, unlike on
// TCP.
TEST_F(FrameRouting, TheLobbyRoadHandsFourIdsToTheFrameAndAllButTheKeepAliveToTheGame)
{
    Relay(f(), MsgId::KeepAlive);
    EXPECT_EQ(f().games.size(), 0u);
    ASSERT_EQ(f().relayed.size(), 1u);
    EXPECT_EQ(f().relayed[0].id, MsgId::KeepAlive);
    EXPECT_TRUE(f().relayed[0].body.isEmpty());

    Relay(f(), MsgId::ReadyOrStarted, I32(0));
    EXPECT_TRUE(f().IsPlaying());
    EXPECT_EQ(f().begins, 1);
    EXPECT_EQ(f().Count(MsgId::ReadyOrStarted), 1) << "and the game sees it too";

    // Users come as room events on this road: the user messages go to the
    // game unhandled.
    const std::size_t entries = f().m_ListUsers.size();
    Relay(f(), MsgId::UserEntered, User(20, QStringLiteral("二十"), 2).Encode());
    EXPECT_EQ(f().m_ListUsers.size(), entries);
    EXPECT_EQ(f().Count(MsgId::UserEntered), 1);

    // A handled id of the wrong size still reaches the game.
    Relay(f(), MsgId::SystemNotice, QByteArray(1027, '\0'));
    EXPECT_EQ(f().Count(MsgId::SystemNotice), 1);
    EXPECT_TRUE(f().systemTexts.isEmpty());
    Relay(f(), MsgId::SystemNotice, SystemNotice { 0, 0, QStringLiteral("公告") }.Encode());
    EXPECT_EQ(f().systemTexts, QStringList { QStringLiteral("公告") });

    // Short records, other mains and unknown room events change nothing.
    const QString before = Fingerprint(f());
    // A main-game record of 7 bytes, a record under main 5 and room event 3 are all expected to be
    // ignored.
    Lobby(f(), Wire::kMainGame, QByteArray(7, '\0'));
    Lobby(f(), 5, QByteArray(16, '\0'));
    Event(f(), 3, EventRecord(User(21, QStringLiteral("x"), 2)));
    EXPECT_EQ(Fingerprint(f()), before);
}

// Messages that arrive while the game handler for id 1 runs are held and handled only after it
// returns. The exception is the relayed KeepAlive, which is answered at once. Afterwards ids 2 and
// 3 reach the game in order, and the TCP start is applied without reaching the game.
TEST_F(FrameRouting, AMessageArrivingWhileAnotherIsHandledWaitsForIt)
{
    std::vector<std::uint32_t> order;
    f().onGame = [&](std::uint32_t id) {
        order.push_back(id);
        if (id == 1) {
            // The game handler waits (for an animation, say) and the event
            // loop delivers more meanwhile.
            Tcp(f(), 2);
            Relay(f(), 3);
            Relay(f(), MsgId::KeepAlive);
            Tcp(f(), MsgId::ReadyOrStarted, I32(0));
            EXPECT_EQ(order, std::vector<std::uint32_t> { 1 }) << "nothing is handled inside the handler";
            EXPECT_FALSE(f().IsPlaying());
            EXPECT_EQ(f().relayed.size(), 1u) << "the keep-alive is answered at once";
        }
    };
    Tcp(f(), 1);
    EXPECT_EQ(order, (std::vector<std::uint32_t> { 1, 2, 3 }));
    EXPECT_TRUE(f().IsPlaying());
}

// A modal notice box opened by a held SystemNotice does not show inside handler 1. It shows after
// that delivery finishes. While it is open, id 3 is handled at once, but the 4 sent inside handler
// 3 still waits for that handler to return. The result is the order 1, 2, 3, 4, and nothing is
// left held.
TEST_F(FrameRouting, AnAnsweredBoxLetsTheTableGoOnAHandlersWaitStillHolds)
{
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> handledWhileOpen;
    SetModalBoxHook([&](CSkinMsgBoxDlg& box) {
        // The player reads the notice; the server goes on meanwhile.
        Tcp(f(), 3);
        handledWhileOpen = order;
        box.Button(IDOK)->click();
    });
    f().onGame = [&](std::uint32_t id) {
        order.push_back(id);
        if (id == 1) {
            // The notice and a game message arrive while this handler waits.
            Tcp(f(), MsgId::SystemNotice, SystemNotice { 0, 4, QStringLiteral("比赛即将开始") }.Encode());
            Tcp(f(), 2);
        }
        if (id == 3) {
            Tcp(f(), 4);
            EXPECT_EQ(order.back(), 3u) << "a handler's own wait still holds";
        }
    };
    Tcp(f(), 1);
    EXPECT_EQ(order, (std::vector<std::uint32_t> { 1, 2 }));
    // The box shows once the delivery that brought it is done.
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return !handledWhileOpen.empty(); }));
    EXPECT_EQ(handledWhileOpen, (std::vector<std::uint32_t> { 1, 2, 3, 4 }))
        << "handled in arrival order while the box is open";
    EXPECT_EQ(order, (std::vector<std::uint32_t> { 1, 2, 3, 4 }));
    EXPECT_EQ(f().HeldCount(), 0u);
}

// Each case floods a waiting handler with messages of id 2 against a message limit and a byte
// limit. Three messages of 40 bytes overflow a byte limit of 100 but fit exactly in 120, so
// reaching the bound is allowed. The relay road counts toward the same bound.
TEST_F(FrameRouting, HeldMessagesPastTheirBoundRestartTheConnection)
{
    struct Case {
        std::size_t maxMessages, maxBytes;
        int messages, bodyBytes;
        bool lobbyRoad;
        bool overflows;
    };
    const Case cases[] = {
        { 3, 1000, 3, 30, false, false },
        { 3, 1000, 4, 0, false, true },
        { 100, 100, 3, 40, false, true },
        { 100, 120, 3, 40, false, false },
        { 3, 1000, 4, 10, true, true },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        int fds[2];
        // A socket pair gives the frame a connected socket, so that closing it on overflow can be
        // observed.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        ASSERT_TRUE(f().Socket().Attach(fds[0]));
        // Killing the reconnect timer left over from an earlier case means the check at the end
        // reflects only this case.
        f().Timers().KillTimer(CGameFrameDlg::TIMER_RECONNECT);
        f().SetHeldLimits(c.maxMessages, c.maxBytes);
        f().games.clear();
        f().onGame = [&](std::uint32_t id) {
            if (id != 1)
                return;
            // One handler waits as long as the server asks; it floods.
            for (int m = 0; m < c.messages; ++m) {
                if (c.lobbyRoad)
                    Relay(f(), 2, QByteArray(c.bodyBytes, 'f'));
                else
                    Tcp(f(), 2, QByteArray(c.bodyBytes, 'f'));
            }
        };
        Tcp(f(), 1);
        EXPECT_EQ(f().HeldCount(), 0u);
        // On overflow every held message is dropped, so the game sees none of the flood, not just
        // the excess.
        EXPECT_EQ(f().Count(2), c.overflows ? 0 : c.messages);
        EXPECT_EQ(f().Socket().GetState(), c.overflows ? CClientSocket::Closed : CClientSocket::Connected);
        EXPECT_EQ(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT), c.overflows)
            << "connects again, as after the watchdog";
        // Both ends are closed so the next case attaches a fresh pair.
        f().Socket().Close(false);
        ::close(fds[1]);
    }
    // This log line comes from the second case: four empty messages over a limit of three.
    EXPECT_TRUE(program.LogText().contains(QStringLiteral(
        "held messages over the bound (4 messages, 0 bytes): dropped, the server connection is "
        "closed and made again")));
}

// The start time of 1000 and the clock fixed at 1090 give 90 match seconds. The clock hook is
// reset right after the message so that later tests read the real clock.
TEST_F(FrameRouting, RoomInformation)
{
    RoomSetup setup;
    setup.startTime = 1000;
    setup.SetKind(4);
    setup.SetFlags(4);
    setup.pageAddress = QStringLiteral("javascript:alert(1)");
    // A status text that fills its field: read within it, nothing beyond.
    QByteArray body = setup.Encode();
    // Per the comment above, this fills the 64-byte status field with no terminator. The still
    // text must then be exactly 64 characters.
    body.replace(196, 64, QByteArray(64, 'A'));
    CGameFrameDlg::SetCalendarClockForTests([] { return std::int64_t(1090); });
    // The chat row is hidden beforehand so the check below shows that flag 4 keeps it hidden.
    f().ChatInput()->hide();
    Tcp(f(), MsgId::RoomInfo, body);
    CGameFrameDlg::SetCalendarClockForTests(nullptr);

    EXPECT_TRUE(f().IsInMatch());
    EXPECT_EQ(f().RoomBlock(), setup.block);
    EXPECT_EQ(f().StillTexts(), QStringList { QString(64, QLatin1Char('A')) });
    // The javascript: address is not loaded, so the pane's address stays empty.
    EXPECT_TRUE(f().HtmlPane()->CurrentAddress().isEmpty()) << "only http and https pages are shown";
    EXPECT_EQ(f().MatchSeconds(), 90);
    EXPECT_TRUE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_MATCH));
    EXPECT_TRUE(f().ChatInput()->isHidden()) << "flag 4 keeps the chat row away";
    EXPECT_EQ(f().setups, 1);

    // The own list entry and the others at its table come to the seats.
    f().ClearSeat(1);
    setup = RoomSetup();
    setup.SetListOnly(1);
    setup.pageAddress = QStringLiteral("https://example.invalid/room");
    Tcp(f(), MsgId::RoomInfo, setup.Encode());
    ASSERT_NE(f().GetUserBySeat(1), nullptr);
    EXPECT_EQ(f().GetUserBySeat(1)->userId, 12u);
    EXPECT_FALSE(f().ChatInput()->isHidden());
    EXPECT_EQ(f().HtmlPane()->CurrentAddress().toString(), QStringLiteral("https://example.invalid/room"));
    EXPECT_EQ(f().setups, 2);
}

TEST_F(FrameRouting, TheLobbyNoticeShowsItsTextAndAWebAddressOnly)
{
    LobbyNoticeRecord notice { QStringLiteral("data:text/html,<b>x</b>"), QStringLiteral("大厅公告") };
    // A notice one byte longer than its record is ignored. The exact record adds its text to the
    // system texts and the chat, but its data: address is not loaded.
    Event(f(), RoomEventCode::LobbyNotice, notice.Encode() + "x");
    EXPECT_TRUE(f().systemTexts.isEmpty());
    Event(f(), RoomEventCode::LobbyNotice, notice.Encode());
    EXPECT_EQ(f().systemTexts, QStringList { QStringLiteral("大厅公告") });
    EXPECT_TRUE(f().ChatText().contains(QStringLiteral("大厅公告")));
    EXPECT_TRUE(f().HtmlPane()->CurrentAddress().isEmpty());
}
