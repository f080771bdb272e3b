// The frame's timers and connection cycle, the system notice, commands,
// sending, and the ways the client closes.
#include "foundation/core/Clock.h"
#include "foundation/skin/TaskbarNotifier.h"
#include "frame/ChatRichEdit.h"
#include "peers/LobbyProgram.h"
#include "tests/frame/TestGame.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace TestGame;

namespace {

// Several tests start more than one program in turn. Start replaces the current program with a new
// one of the given edition and asserts that it started.
class FrameTimers : public ::testing::Test {
protected:
    void Start(const QStringList& switches, const Edition& edition = Edition::Main())
    {
        // One program at a time: the old one's hooks go before the new one's.
        program.reset();
        program = std::make_unique<Program>(edition);
        ASSERT_TRUE(program->Start(switches));
    }
    CTestFrame& f() { return program->Frame(); }
    std::unique_ptr<Program> program;
};

} // namespace

TEST_F(FrameTimers, TheWatchdogCountsSilenceOnTheMonotonicClock)
{
    // The fake monotonic clock starts at 50000 ms and moves only through Advance, so the silence
    // in each step is exact.
    Clock::ScopedFake clock(50000);
    Start(Offline(7));
    // A connection with error 0 starts the watchdog and the login timer, both at 1000 ms. A second
    // success leaves a single login pending.
    f().OnConnect(0, &f().Socket());
    EXPECT_EQ(f().Timers().Period(CGameFrameDlg::TIMER_WATCHDOG), 1000);
    EXPECT_EQ(f().Timers().Period(CGameFrameDlg::TIMER_LOGIN), 1000);
    EXPECT_TRUE(f().IsLoginPending());
    f().OnConnect(0, &f().Socket());
    EXPECT_TRUE(f().IsLoginPending()) << "one login per connection";

    // Messages at most 34 seconds apart keep it quiet.
    for (int i = 0; i < 3; ++i) {
        // Each round lets 34000 ms pass and fires the watchdog, then delivers message 560054,
        // which starts the silence count again.
        clock.Advance(34000);
        f().Timers().Fire(CGameFrameDlg::TIMER_WATCHDOG);
        ASSERT_TRUE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_WATCHDOG));
        Tcp(f(), 560054);
    }
    // 34999 ms after the last message the watchdog keeps running. One more millisecond makes 35000
    // ms, which stops it and logs the drop.
    clock.Advance(34999);
    f().Timers().Fire(CGameFrameDlg::TIMER_WATCHDOG);
    EXPECT_TRUE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_WATCHDOG));
    clock.Advance(1);
    f().Timers().Fire(CGameFrameDlg::TIMER_WATCHDOG);
    EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_WATCHDOG));
    EXPECT_TRUE(program->LogText().contains(QStringLiteral("-- 断线\r\n")));

    // A failed connection tries again in three seconds.
    f().OnConnect(111, &f().Socket());
    EXPECT_EQ(f().Timers().Period(CGameFrameDlg::TIMER_RECONNECT), 3000);
}

TEST_F(FrameTimers, The2014EditionOnlyStampsItsStartAndNeverReconnects)
{
    // The clock starts at 1000, so LastReceive reading 1000 shows that the start stamped it.
    Clock::ScopedFake clock(1000);
    Start(Offline(5), Edition::Edition2014());
    EXPECT_EQ(f().LastReceive(), 1000);
    EXPECT_TRUE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_WATCHDOG));
    // In this edition a message from the socket reaches no game.
    Tcp(f(), 560054);
    EXPECT_TRUE(f().games.empty()) << "nothing is routed from a socket";
    // 35000 ms of silence still stops the watchdog, but no drop line is logged and no reconnect
    // timer is set.
    clock.Advance(35000);
    f().Timers().Fire(CGameFrameDlg::TIMER_WATCHDOG);
    EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_WATCHDOG));
    EXPECT_FALSE(program->LogText().contains(QStringLiteral("断线")));
    EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT));
}

TEST_F(FrameTimers, AClosingNoticeShowsItsTextAndLeavesTenSecondsLater)
{
    Start(Offline(7));
    // Killing the reconnect timer left by the start lets the later check see only what the notice
    // does.
    f().Timers().KillTimer(CGameFrameDlg::TIMER_RECONNECT);
    f().OnConnect(0, &f().Socket());
    // The close flag is 1 and the kind is 0. The text goes to systemTexts and the chat, the socket
    // closes, and the watchdog stops.
    Tcp(f(), MsgId::SystemNotice, SystemNotice { 1, 0, QStringLiteral("服务器维护") }.Encode());
    EXPECT_EQ(f().systemTexts, QStringList { QStringLiteral("服务器维护") });
    EXPECT_TRUE(f().ChatText().contains(QStringLiteral("服务器维护")));
    EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_WATCHDOG));
    EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT)) << "closed without reconnecting";
    EXPECT_EQ(f().Socket().GetState(), CClientSocket::Closed);
    // The leave timer runs 10000 ms, and the window stays open until it fires.
    EXPECT_EQ(f().Timers().Period(CGameFrameDlg::TIMER_LEAVE), 10000);
    EXPECT_FALSE(f().IsWindowDestroyed());

    // A playing user would normally be asked before leaving. After a closing notice no box
    // appears, and the Leave command is sent.
    f().m_bPlaying = true;
    f().Timers().Fire(CGameFrameDlg::TIMER_LEAVE);
    EXPECT_TRUE(f().IsWindowDestroyed());
    EXPECT_TRUE(program->boxes.isEmpty()) << "leaving after a notice asks nothing";
    EXPECT_TRUE(f().SentCommand(LobbyNoticeCode::Leave));
    // The program tells whoever started it why the table ended.
    EXPECT_EQ(f().EndReason(), QStringLiteral("the server closed the table: 服务器维护"));
}

TEST_F(FrameTimers, OnlyATableThePlayerClosesEndsWithoutAReason)
{
    Start(Offline(7));
    // A table the player closes ends with an empty reason.
    f().OnCancel();
    EXPECT_TRUE(f().IsWindowDestroyed());
    EXPECT_TRUE(f().EndReason().isEmpty());

    Start(Offline(7));
    // A later SetEndReason does not replace the first reason.
    f().SetEndReason(QStringLiteral("first"));
    f().SetEndReason(QStringLiteral("second"));
    f().LeaveTable();
    EXPECT_EQ(f().EndReason(), QStringLiteral("first")) << "the first reason is the cause";

    Start(Offline(7));
    // Leaving with no reason set still produces one.
    f().LeaveTable();
    EXPECT_FALSE(f().EndReason().isEmpty()) << "leaving without a question is never the player's choice";
}

TEST_F(FrameTimers, NoticeKinds)
{
    struct Case {
        std::uint8_t kind;
        bool status; // shown as a still text
        bool chat;
        bool box;
    } cases[] = { { 0, false, true, false }, { 2, false, true, false }, { 3, true, true, false },
        { 4, false, false, true }, { 9, false, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Start(Offline(7));
        // Each kind gets a fresh program, so boxes and texts from earlier cases do not count.
        Tcp(f(), MsgId::SystemNotice, SystemNotice { 0, c.kind, QStringLiteral("通知") }.Encode());
        // An answered box shows once the delivery is done.
        QCoreApplication::processEvents();
        EXPECT_EQ(f().StillTexts().contains(QStringLiteral("通知")), c.status);
        EXPECT_EQ(f().ChatText().contains(QStringLiteral("通知")), c.chat);
        EXPECT_EQ(program->boxes.contains(QStringLiteral("通知")), c.box);
        // Without the close flag no kind starts the leave timer.
        EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_LEAVE));
    }
    // Kind 4 with the close flag leaves once the box is answered.
    Tcp(f(), MsgId::SystemNotice, SystemNotice { 1, 4, QStringLiteral("再见") }.Encode());
    EXPECT_FALSE(f().IsWindowDestroyed()) << "not from inside the delivery";
    // Processing events runs the posted box. Once it is answered, the close flag makes the window
    // go.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f().IsWindowDestroyed());
    // The 2014 edition's kind 3 is the status text alone.
    Start(Offline(5), Edition::Edition2014());
    // This edition delivers the notice on the lobby road through Relay.
    Relay(f(), MsgId::SystemNotice, SystemNotice { 0, 3, QStringLiteral("状态") }.Encode());
    EXPECT_EQ(f().StillTexts(), QStringList { QStringLiteral("状态") });
    EXPECT_FALSE(f().ChatText().contains(QStringLiteral("状态")));
}

TEST_F(FrameTimers, ClosingAsksOnlyAPlayerInAGame)
{
    struct Case {
        const char* name;
        bool playing;
        std::uint32_t looker;
        int answer;
        bool destroyed;
        std::uint16_t command; // 0: none
    } cases[] = {
        { "not playing", false, 0, IDYES, true, LobbyNoticeCode::Leave },
        { "watching", true, 12, IDYES, true, LobbyNoticeCode::Leave },
        { "playing, no", true, 0, IDNO, false, 0 },
        { "playing, yes", true, 0, IDYES, true, LobbyNoticeCode::LeaveAutoPlay },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(Offline(1));
        Event(f(), RoomEventCode::UserSit, EventRecord(User(11, QStringLiteral("自己"), 0)));
        Event(f(), RoomEventCode::UserSit, EventRecord(User(12, QStringLiteral("对家"), 1)));
        // The commands are cleared after seating, so only what the close sends is counted.
        f().commands.clear();
        f().m_bPlaying = c.playing;
        f().m_dwLookerID = c.looker;
        // answer is the result the test program's box returns.
        program->answer = c.answer;
        f().close();
        // A box appears only when playing and not watching, where a non-zero looker id means
        // watching. "No" keeps the window open and sends nothing. "Yes" sends LeaveAutoPlay
        // instead of Leave.
        EXPECT_EQ(program->boxes.size(), c.playing && !c.looker ? 1 : 0);
        EXPECT_EQ(f().IsWindowDestroyed(), c.destroyed);
        if (c.command) {
            ASSERT_EQ(f().commands.size(), 1u);
            EXPECT_EQ(f().commands[0].id, c.command);
        } else {
            EXPECT_TRUE(f().commands.empty());
        }
    }
}

TEST_F(FrameTimers, TheLobbyEndsTheClientWithoutAQuestion)
{
    Start(Offline(1));
    Event(f(), RoomEventCode::UserSit, EventRecord(User(11, QStringLiteral("自己"), 0)));
    f().m_bPlaying = true;
    // The lobby's CloseClient sets quitting at once and posts the close. No box appears even
    // though m_bPlaying is set.
    Event(f(), RoomEventCode::CloseClient, {});
    EXPECT_TRUE(f().IsQuitting());
    EXPECT_FALSE(f().IsWindowDestroyed()) << "the close is posted";
    // PumpUntil runs the event loop until the posted close has destroyed the window.
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return f().IsWindowDestroyed(); }));
    EXPECT_TRUE(program->boxes.isEmpty());
}

TEST_F(FrameTimers, CommandsOfTheListAndTheFriendNotice)
{
    Start(Offline(1));
    Event(f(), RoomEventCode::UserSit, EventRecord(User(11, QStringLiteral("自己"), 0)));
    Event(f(), RoomEventCode::UserSit, EventRecord(User(12, QStringLiteral("Bob"), 1)));
    f().commands.clear();

    // Command 1251 acts on the right-clicked user. For the own id it shows a box and sends
    // nothing.
    f().m_dwRightClickedUser = 11;
    f().OnCommand(1251);
    EXPECT_EQ(program->boxes, QStringList { QStringLiteral("不能添加自己为好友") });
    EXPECT_TRUE(f().commands.empty());
    f().m_dwRightClickedUser = 12;
    f().OnCommand(1251);
    ASSERT_EQ(f().commands.size(), 1u);
    EXPECT_EQ(f().commands[0].id, LobbyNoticeCode::AddFriend);
    // The AddFriend body is the FriendNotice of the user's id and name.
    EXPECT_EQ(f().commands[0].body, (FriendNotice { 12, QStringLiteral("Bob") }.Encode()));

    // Picking the user as the chat target: the search starts after the
    // second entry and wraps round, ignoring case.
    QComboBox* target = f().ChatTarget();
    target->addItem(QStringLiteral("bob (旧)"));
    target->addItem(QStringLiteral("Carl"));
    target->addItem(QStringLiteral("BOB"));
    // The combo already holds one entry, so the three added ones sit at 1 to 3. Searching from
    // index 2, Carl does not match and BOB matches Bob ignoring case, giving 3. bob (旧) is not a
    // whole-name match.
    f().OnCommand(1126);
    EXPECT_EQ(target->currentIndex(), 3);
    // Command 1127 puts the selection back on index 0.
    f().OnCommand(1127);
    EXPECT_EQ(target->currentIndex(), 0);
}

TEST_F(FrameTimers, TheViewsKeyLockHoldsBackSpaceAndArrowsOnly)
{
    Start(Offline(1));
    // What gets past the frame's filter to the table view.
    class Seen : public QObject {
    public:
        QList<int> presses;
        QList<int> releases;

    protected:
        // Returning true consumes the key, so the view itself never acts on the keys typed here.
        // All other events pass on.
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                presses << static_cast<QKeyEvent*>(e)->key();
            else if (e->type() == QEvent::KeyRelease)
                releases << static_cast<QKeyEvent*>(e)->key();
            else
                return false;
            return true;
        }
    } seen;
    f().m_View.installEventFilter(&seen);
    // The keys are Space, the four arrows, A, F2 and Escape.
    const QList<int> keys { Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_A,
        Qt::Key_F2, Qt::Key_Escape };
    auto typeAll = [&] {
        seen.presses.clear();
        seen.releases.clear();
        for (int key : keys) {
            // Each key is pressed and then released. sendEvent delivers both at once, so the lists
            // are complete when typeAll returns.
            for (QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
                QKeyEvent e(type, key, Qt::NoModifier);
                QApplication::sendEvent(&f().m_View, &e);
            }
        }
    };
    typeAll();
    EXPECT_EQ(seen.presses, keys.mid(0, keys.size() - 1)) << "Escape never gets through";
    EXPECT_EQ(seen.releases, keys);

    // Under the lock, Space and the arrows are held both ways. Escape's press is held as before,
    // and its release passes.
    f().m_View.m_bKeyLock = true;
    typeAll();
    EXPECT_EQ(seen.presses, (QList<int> { Qt::Key_A, Qt::Key_F2 }));
    EXPECT_EQ(seen.releases, (QList<int> { Qt::Key_A, Qt::Key_F2, Qt::Key_Escape }));
    f().m_View.removeEventFilter(&seen);

    // The lock covers every control of the frame, the chat input too.
    QLineEdit* input = f().ChatInput()->lineEdit();
    ASSERT_NE(input, nullptr);
    // The input starts empty, so the checks see only the typed space.
    input->clear();
    auto typeSpace = [&] {
        // The event carries the text " ", which an unlocked line edit inserts.
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(input, &e);
    };
    typeSpace();
    EXPECT_EQ(input->text(), QString());
    f().m_View.m_bKeyLock = false;
    typeSpace();
    EXPECT_EQ(input->text(), QStringLiteral(" "));
}

TEST_F(FrameTimers, TheNotifiersAnswerReachesTheGameOnlyFromItsOwnItems)
{
    Start(Offline(1));
    CTaskbarNotifier* notifier = f().m_pNotifier;
    EXPECT_FALSE(notifier->isVisible());
    EXPECT_EQ(notifier->TextRect(), (Rect { 10, 40, 138, 95 }));
    EXPECT_EQ(notifier->ItemAt(0).text, QStringLiteral("同意"));
    EXPECT_EQ(notifier->ItemAt(1).a, 95);
    // Item rectangles stay empty until the notifier is drawn, so clicks before drawing hit
    // nothing.
    EXPECT_TRUE(notifier->ItemAt(0).rect.IsEmpty()) << "nothing is clickable until it is drawn";

    // Drawn and shown, a click on an item is posted to the frame.
    notifier->resize(notifier->SkinWidth(), notifier->SkinHeight());
    QImage canvas(notifier->size(), QImage::Format_ARGB32_Premultiplied);
    notifier->render(&canvas);
    notifier->setVisible(true);
    // Sends a left-button release at the centre of the item's rectangle.
    auto click = [&](int item) {
        const QPointF at = notifier->ItemAt(item).rect.ToQRect().center();
        QMouseEvent release(QEvent::MouseButtonRelease, at, notifier->mapToGlobal(at), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(notifier, &release);
    };
    click(1);
    EXPECT_TRUE(f().notifierAnswers.empty()) << "the answer is posted, not sent";
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return !f().notifierAnswers.empty(); }));
    // Item 1 answers false and hides the notifier. Item 0 answers true.
    EXPECT_EQ(f().notifierAnswers, std::vector<bool> { false });
    EXPECT_FALSE(notifier->isVisible());
    click(0);
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return f().notifierAnswers.size() == 2; }));
    EXPECT_TRUE(f().notifierAnswers[1]);

    // Other items, other windows: nothing.
    QWidget stranger;
    // Item 2, another widget as sender, and a null sender are all dropped, so the answers stay at
    // two.
    Q_EMIT notifier->ItemClicked(2, notifier);
    Q_EMIT notifier->ItemClicked(0, &stranger);
    Q_EMIT notifier->ItemClicked(1, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(f().notifierAnswers.size(), 2u);
}

TEST_F(FrameTimers, TheChatBoxMenuSavesTheChatAndSwitchesFollowing)
{
    Start(Offline(1));
    CChatRichEdit* box = f().ChatBox();
    f().AddChatLine(QStringLiteral("保存这一行"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("聊天.txt"));
    // The save dialog is replaced by a lambda that returns the temporary path.
    box->m_fnAskSavePath = [&](QWidget*) { return path; };
    std::unique_ptr<QMenu> menu(box->CreateContextMenu());
    const auto actions = menu->actions();
    // The menu has five actions. Index 3 saves the chat, and index 4 switches auto-scroll.
    ASSERT_EQ(actions.size(), 5);

    actions[3]->trigger();
    EXPECT_FALSE(QFile::exists(path)) << "the command runs once the menu is done";
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return QFile::exists(path); }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The file holds PlainTextForSave in GBK, with each line ending in CRLF.
    EXPECT_EQ(saved, Gbk::Encode(box->PlainTextForSave()));
    EXPECT_TRUE(saved.contains(Gbk::Encode(QStringLiteral("保存这一行\r\n"))));

    actions[4]->trigger();
    // Action 4 turns auto-scroll off once its posted command runs.
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return !box->m_bAutoScroll; }));
    // Command 32775 turns auto-scroll on, 1047 turns it off, and 1048 empties the chat.
    f().OnCommand(32775);
    EXPECT_TRUE(box->m_bAutoScroll);
    f().OnCommand(1047);
    EXPECT_FALSE(box->m_bAutoScroll);
    f().OnCommand(1048);
    EXPECT_TRUE(f().ChatText().isEmpty());
}

TEST_F(FrameTimers, TheChatColourStartsFromTheCurrentOne)
{
    Start(Offline(1));
    std::vector<QColor> offered;
    QColor answer(200, 30, 40);
    // The chooser receives the current colour. Returning an invalid QColor counts as a cancel.
    f().m_fnChooseChatColor = [&](const QColor& current, QWidget*) {
        offered.push_back(current);
        return answer;
    };
    f().OnCommand(32776);
    // The chosen colour is stored as an RGB value.
    EXPECT_EQ(f().m_crChatColor, RGB(200, 30, 40));
    // Cancelled: the colour stays, and is offered again next time.
    answer = QColor();
    f().OnCommand(32776);
    f().OnCommand(32776);
    EXPECT_EQ(f().m_crChatColor, RGB(200, 30, 40));
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0], QColor(Qt::black));
    EXPECT_EQ(offered[1], QColor(200, 30, 40));
    EXPECT_EQ(offered[2], QColor(200, 30, 40));
}

TEST_F(FrameTimers, TheChatLockTellsTheTimeLeft)
{
    Start(Offline(1));
    struct Case {
        int lockMinutes;
        int elapsedSeconds;
        bool over;
        const char* text;
    } cases[] = {
        { 125, 0, false, "2小时5分钟!" },
        { 120, 0, false, "2小时!" },
        { 60, 0, false, "60分钟" },
        { 61, 59, false, "1小时1分钟!" },
        { 10, 600, true, "" },
        { 0, 0, true, "" },
    };
    // The lock lasts m_nLockTime minutes from entry at 5000 s, and the calendar clock reads 5000
    // plus the elapsed seconds. 125 gives 2小时5分钟!, while 120 drops the minutes. 60 stays in
    // minutes without the mark. 61 minutes less 59 s leaves 3601 s, shown as 1小时1分钟!, so a started
    // minute counts whole. An over lock returns true with an empty text.
    for (const Case& c : cases) {
        f().m_nLockTime = c.lockMinutes;
        f().m_tEnterRoom = 5000;
        CGameFrameDlg::SetCalendarClockForTests([&] { return std::int64_t(5000 + c.elapsedSeconds); });
        QString text;
        EXPECT_EQ(f().GetChatLockText(text), c.over) << c.lockMinutes;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.lockMinutes;
    }
    // Clearing the hook gives later code the real calendar again.
    CGameFrameDlg::SetCalendarClockForTests(nullptr);
}

TEST_F(FrameTimers, SendingThroughTheLobby)
{
    LobbyConfig lc;
    // The random token gives this test's lobby a name the frame can find through /RoomToken.
    lc.token = QStringLiteral("frame-send-%1").arg(QRandomGenerator::global()->generate());
    LobbyProgram lobby(lc);
    ASSERT_TRUE(lobby.Start());
    // RoomType 3 and MatchID 4 reappear in the ready body below.
    Start(Offline(1) << QStringLiteral("/RoomToken:") + lc.token << QStringLiteral("/RoomType:3")
                     << QStringLiteral("/MatchID:4"));
    const qsizetype before = lobby.ReceivedLog().size();

    // A game message and a lobby command take 6136 bytes, not one more.
    const QByteArray full(6137, 'a');
    // 6136 bytes are sent. 6137 are refused without sending, so the log grows by one.
    EXPECT_TRUE(f().SendToLobby(560054, full.constData(), 6136));
    EXPECT_FALSE(f().SendToLobby(560054, full.constData(), 6137));
    ASSERT_EQ(lobby.ReceivedLog().size(), before + 1);
    const auto record = lobby.ReceivedLog().last();
    EXPECT_EQ(record.main, Wire::kMainGame);
    // The body is an 8-byte head plus 6136 bytes, which makes 6144.
    EXPECT_EQ(record.body.size(), 6144);
    EXPECT_EQ(record.body.left(8).toHex(), QByteArray("b68b080000000000")) << "id 560054, length left 0";
    EXPECT_TRUE(f().SendLobbyCommand(30, full.constData(), 6136));
    EXPECT_FALSE(f().SendLobbyCommand(30, full.constData(), 6137));
    ASSERT_EQ(lobby.ReceivedLog().size(), before + 2);
    const auto command = lobby.ReceivedLog().last();
    EXPECT_EQ(command.main, Wire::kMainNotice);
    EXPECT_EQ(command.sub, 30);
    // A lobby command's body is 8 zero bytes followed by the data.
    EXPECT_EQ(command.body, QByteArray(8, '\0') + full.left(6136));

    // Ready through the lobby: {room type; match id; the caller's body},
    // the body cut to 6128 bytes so the whole stays within 6136.
    EXPECT_TRUE(f().SendReady("xy", 2));
    // After the 8-byte head come 03000000 and 04000000, the room type and match id in
    // little-endian, then 7879, the two bytes of "xy".
    EXPECT_EQ(lobby.ReceivedLog().last().body.toHex(),
        QByteArray("9e8b0800000000000300000004000000"
                   "7879"));
    // 6128 + 9 = 6137 bytes go in. The body is cut to 6128, so 16 + 6128 = 6144.
    const QByteArray longBody = QByteArray(6128, 'r') + QByteArray(9, 's');
    EXPECT_TRUE(f().SendReady(longBody.constData(), std::uint32_t(longBody.size())));
    const QByteArray ready = lobby.ReceivedLog().last().body;
    EXPECT_EQ(ready.size(), 6144);
    EXPECT_EQ(ready.left(16).toHex(), QByteArray("9e8b0800000000000300000004000000"));
    EXPECT_EQ(ready.mid(16), QByteArray(6128, 'r'));
    // SendAutoPlay returns 1 and sends the value 1 as four little-endian bytes after the head.
    EXPECT_EQ(f().SendAutoPlay(1), 1);
    EXPECT_EQ(lobby.ReceivedLog().last().body.mid(8).toHex(), QByteArray("01000000"));
    f().m_dwLookerID = 9;
    const qsizetype sent = lobby.ReceivedLog().size();
    // With looker id 9 it returns 0 and sends nothing.
    EXPECT_EQ(f().SendAutoPlay(1), 0) << "a watcher does not play";
    EXPECT_EQ(lobby.ReceivedLog().size(), sent);
}
