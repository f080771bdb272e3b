// The match messages of the frame: each at its exact length changes the
// table and the chat as a match room needs, a body one byte off changes
// nothing; the floating and still texts; the award countdown on its timer;
// the certificate; and the match-message box, with a picture of it for a
// person to look at (match-message.png beside the run tree).
#include "frame/AwardDlg.h"
#include "frame/MatchMessagePopup.h"
#include "frame/wire/ArenaIds.h"
#include "tests/frame/TestGame.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace TestGame;

namespace {

// Template position for floating texts: 380 pixels wide and 24 high. The rising-texts test derives
// each clone's start and end points from these two sizes.
const Rect kFloat { 190, 300, 570, 324 };

// Starts an offline program with the player's name and two users. It then adds to the view the
// named elements that match messages write to: a hidden floating-text template, a panel picture,
// four match-information lines, a hidden gold picture and gold text, and a rise animation. Prize
// and shop catalogues are filled so that award texts can find names by ID.
class FrameMatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.Start(Offline(7) << QStringLiteral("/UserName:小明")));
        f().resize(1000, 700);
        f().Relayout();
        UserRecord me = User(11, QStringLiteral("小明"), 0);
        // Match points start at 100, so the award test can see the 30 experience added to them
        // (130). GetMyUser later reads the 100 back from this record.
        me.matchPoints = 100;
        Tcp(f(), MsgId::UserEntered, me.Encode());
        Tcp(f(), MsgId::UserEntered, User(12, QStringLiteral("对家"), 1).Encode());

        CTestView& view = f().m_View;
        // The template starts yellow at order 30. The rising-texts test checks that showing a
        // floating text turns it white and moves it to order 100000000.
        AddText(view, QStringLiteral("飘动文字-00"), kFloat, QString(), RGB(255, 255, 0), 30)->m_bHidden
            = true;
        QImage panel(250, 110, QImage::Format_RGB32);
        panel.fill(QColor(60, 40, 20));
        AddPicture(view, QStringLiteral("查看成绩-00"), Rect { 10, 10, 260, 120 }, panel, 50);
        // Four lines named 00 to 03, each 24 pixels below the last, at order 51, just above the
        // panel picture's 50.
        for (int i = 0; i < 4; ++i)
            AddText(view, QString::asprintf("比赛信息-%02d", i), Rect { 20, 18 + 24 * i, 250, 40 + 24 * i },
                QString(), RGB(255, 255, 255), 51);
        QImage gold(24, 24, QImage::Format_RGB32);
        gold.fill(QColor(240, 200, 40));
        // The gold picture and the gold text start hidden, so the match-information test can see
        // the message reveal them.
        AddPicture(view, QStringLiteral("中间银子-00"), Rect { 300, 20, 324, 44 }, gold, 50)->m_bHidden
            = true;
        AddText(
            view, QStringLiteral("中间银文-00"), Rect { 330, 20, 480, 44 }, QString(), RGB(255, 230, 120), 50)
            ->m_bHidden
            = true;
        AnimationItem* rise = view.Layout().Animations().AddItem();
        // Names and texts are held in the layout as GBK bytes (TextOf decodes them), so the
        // animation's name is encoded before it is set.
        rise->SetName(Gbk::Encode(QStringLiteral("浮动字")));
        rise->anitype = 8;
        rise->anispeed = 60;
        rise->aniendframeshow = true;
        rise->fparm[0] = 1.0f;

        // Prize 1 and shop item 101 are the IDs that Award and End put in their first slots, so
        // award texts can show "金杯" and "红色礼帽".
        PrizeRecord cup;
        cup.prizeId = 1;
        cup.name = QStringLiteral("金杯");
        f().m_Catalogues.m_PrizeList.push_back(cup);
        ShopRecord hat;
        hat.shopId = 101;
        hat.name = QStringLiteral("红色礼帽");
        f().m_Catalogues.m_ShopList.push_back(hat);
        // The chat is cleared so that each test sees only the lines its own messages add.
        f().ClearChatBox();
    }

    CTestFrame& f() { return program.Frame(); }
    // A match room: the room set-up of kind 4 starts the match clock.
    void EnterMatch()
    {
        RoomSetup setup;
        // A room set-up of kind 4 is what turns the match flag on and starts TIMER_MATCH. Tests
        // that need to see leaving the match call this first.
        setup.SetKind(4);
        Tcp(f(), MsgId::RoomInfo, setup.Encode());
        ASSERT_TRUE(f().IsInMatch());
        ASSERT_TRUE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_MATCH));
    }
    LayoutElement* Element(const QString& name) { return f().m_View.Layout().FindElementByName(name); }
    // A missing element gives an empty text, so State can be built whatever elements exist.
    QString TextOf(const QString& name)
    {
        const LayoutElement* e = Element(name);
        return e ? Gbk::Decode(e->Text()) : QString();
    }
    // The texts of the floating clones that rise, in index order.
    QStringList Rising()
    {
        // Only clone slots 0 to 9 are scanned. A clone's name is "new_" plus the template's name
        // with its index, and only clones still animating count, so finished texts drop out.
        QStringList out;
        for (int i = 0; i < 10; ++i) {
            const LayoutElement* e = f().m_View.Layout().FindElement("new_飘动文字-%02d", i);
            if (e && e->m_bAnimating)
                out << Gbk::Decode(e->Text());
        }
        return out;
    }
    // What the match messages can change, as one text.
    QString State()
    {
        // Folds everything a match message can change into one string: the match flag, both
        // timers, the award minutes, the size of the kept info block, the certificate dialog, the
        // four lines, the gold's visibility, rising and still texts, the own match points and the
        // chat. One comparison then shows whether anything changed.
        QString s = QStringLiteral("m%1 t3=%2 t8=%3 min=%4 block=%5 cert=%6 |")
                        .arg(f().IsInMatch())
                        .arg(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_AWARD))
                        .arg(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_MATCH))
                        .arg(f().AwardMinutes())
                        .arg(f().MatchInfoBlock().size())
                        .arg(f().AwardDialog() != nullptr);
        for (int i = 0; i < 4; ++i)
            s += TextOf(QString::asprintf("比赛信息-%02d", i)) + QLatin1Char('|');
        s += QString::number(Element(QStringLiteral("中间银子-00"))->m_bHidden);
        s += Rising().join(QLatin1Char('|')) + f().StillTexts().join(QLatin1Char('|'));
        if (const UserRecord* me = f().GetMyUser())
            s += QStringLiteral(" mp%1").arg(me->matchPoints);
        return s + f().ChatText();
    }

    Program program;
};

// Four panel lines and a middle gold of 5000. The panel shows the gold as "5000 金币".
MatchInfo Info()
{
    MatchInfo info;
    info.lines = { QStringLiteral("周末积分赛"), QStringLiteral("第3轮 共5轮"), QStringLiteral("本桌第2名"),
        QStringLiteral("前6名晋级") };
    info.middleGold = 5000;
    return info;
}

// ownAward 0 writes only the heading and the top-ten names. ownAward 1 also gives the own award:
// 30 experience, 100 gold, 5 tickets, prize 1 and shop item 101.
AwardList Award(std::uint8_t own)
{
    AwardList a;
    a.top[0] = { 1, QStringLiteral("甲") };
    a.top[1] = { 2, QStringLiteral("小明") };
    a.ownAward = own;
    a.gold = 100;
    a.tickets = 5;
    a.experience = 30;
    a.prizeIds = { 1, 0, 0, 0, 0 };
    a.shopIds = { 101, 0, 0, 0, 0 };
    return a;
}

// A match-end record for the player's own name, with the given rank and the same rewards as Award.
MatchEnd End(std::int32_t rank)
{
    MatchEnd e;
    e.userName = QStringLiteral("小明");
    e.matchName = QStringLiteral("周末积分赛");
    e.rank = rank;
    e.gold = 100;
    e.tickets = 5;
    e.experience = 30;
    e.masterPoints = 2;
    e.prizeIds = { 1, 0, 0, 0, 0 };
    e.shopIds = { 101, 0, 0, 0, 0 };
    return e;
}

} // namespace

// Each body is sent first one byte short, then one byte long, and State must not move. Only the
// exact body changes it, so each handler takes exactly one length and not merely a minimum one.
TEST_F(FrameMatch, ABodyOneByteOffChangesNothing)
{
    EnterMatch();
    const struct {
        std::uint32_t id;
        QByteArray body;
    } cases[] = {
        { MsgId::MatchInfo, Info().Encode() },
        { MsgId::AwardCountdown, Wire::EncodeI32(3) },
        { MsgId::Award, Award(1).Encode() },
        { MsgId::MatchFinished, End(1).Encode() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString before = State();
        // The short body comes first, so a handler that read past its end would show up before the
        // long one is tried.
        Tcp(f(), c.id, c.body.left(c.body.size() - 1));
        Tcp(f(), c.id, c.body + "x");
        EXPECT_EQ(State(), before);
        Tcp(f(), c.id, c.body);
        EXPECT_NE(State(), before) << "the exact length is taken";
    }
}

TEST_F(FrameMatch, MatchInformationFillsThePanelAndTheGoldInTheMiddle)
{
    const QByteArray body = Info().Encode();
    // The whole body is kept byte for byte in MatchInfoBlock, and no chat line is written.
    Tcp(f(), MsgId::MatchInfo, body);
    EXPECT_EQ(f().MatchInfoBlock(), body) << "kept whole for the game";
    EXPECT_EQ(TextOf(QStringLiteral("比赛信息-00")), QStringLiteral("周末积分赛"));
    EXPECT_EQ(TextOf(QStringLiteral("比赛信息-03")), QStringLiteral("前6名晋级"));
    EXPECT_FALSE(Element(QStringLiteral("中间银子-00"))->m_bHidden);
    EXPECT_FALSE(Element(QStringLiteral("中间银文-00"))->m_bHidden);
    EXPECT_EQ(TextOf(QStringLiteral("中间银文-00")), QStringLiteral("5000 金币"));
    EXPECT_TRUE(f().ChatText().trimmed().isEmpty());

    // Game type 4 fills the lines and leaves the gold alone.
    Element(QStringLiteral("中间银子-00"))->m_bHidden = true;
    f().m_nGameType = 4;
    MatchInfo next = Info();
    next.lines[0] = QStringLiteral("决赛");
    Tcp(f(), MsgId::MatchInfo, next.Encode());
    EXPECT_EQ(TextOf(QStringLiteral("比赛信息-00")), QStringLiteral("决赛"));
    EXPECT_TRUE(Element(QStringLiteral("中间银子-00"))->m_bHidden);
}

TEST_F(FrameMatch, TheAwardCountdownRunsOnTimerThree)
{
    // A count of 2 shows "2 分钟" at once and stores 1 as the minutes for the next tick. The first
    // tick shows 1 and lowers the store to 0. The tick after that finds 0, kills timer three and
    // shows nothing, so the chat holds the two lines.
    Tcp(f(), MsgId::AwardCountdown, Wire::EncodeI32(2));
    EXPECT_TRUE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_AWARD));
    EXPECT_EQ(f().AwardMinutes(), 1);
    EXPECT_EQ(Rising(), QStringList { QStringLiteral("距离颁奖剩余 2 分钟\r\n") });
    f().OnTimer(CGameFrameDlg::TIMER_AWARD);
    EXPECT_EQ(f().AwardMinutes(), 0);
    EXPECT_EQ(Rising().size(), 2);
    f().OnTimer(CGameFrameDlg::TIMER_AWARD);
    EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_AWARD));
    EXPECT_EQ(f().ChatText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList { QStringLiteral("距离颁奖剩余 2 分钟"), QStringLiteral("距离颁奖剩余 1 分钟") }));

    // A count with nothing left: shown once, and the timer stops at its
    // first tick, the lowest count included.
    for (const std::int32_t minutes : { 0, -5, std::numeric_limits<std::int32_t>::min() }) {
        SCOPED_TRACE(minutes);
        f().ClearChatBox();
        Tcp(f(), MsgId::AwardCountdown, Wire::EncodeI32(minutes));
        const bool lowest = minutes == std::numeric_limits<std::int32_t>::min();
        EXPECT_EQ(f().AwardMinutes(), lowest ? minutes : minutes - 1) << "the lowest has none below it";
        f().OnTimer(CGameFrameDlg::TIMER_AWARD);
        EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_AWARD));
        EXPECT_EQ(f().ChatText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QStringList { QStringLiteral("距离颁奖剩余 %1 分钟").arg(minutes) });
    }
}

TEST_F(FrameMatch, TheAwardListWritesTheTopTenAndTheOwnAward)
{
    // With ownAward 0 only the heading and the two filled top-ten names reach the chat. Nothing
    // rises and the match points stay at 100.
    Tcp(f(), MsgId::Award, Award(0).Encode());
    EXPECT_EQ(f().ChatText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList { QStringLiteral("现在颁奖，本次比赛前十名："), QStringLiteral("第1名：甲"),
            QStringLiteral("第2名：小明") }));
    EXPECT_TRUE(Rising().isEmpty());
    EXPECT_EQ(f().GetMyUser()->matchPoints, 100);

    f().ClearChatBox();
    // Own award 1: 100 + 30 experience gives 130 points. The rising text lists experience, gold
    // and tickets, then the prize and shop names found in the catalogues, separated by \r\n.
    Tcp(f(), MsgId::Award, Award(1).Encode());
    EXPECT_EQ(f().GetMyUser()->matchPoints, 130) << "the experience joins the match points";
    const QString line
        = QStringLiteral("【系统颁奖】恭喜您获得： 30经验 100金币 5奖券 \r\n金杯  \r\n红色礼帽");
    EXPECT_EQ(Rising(), QStringList { line });
    const QString stars = QStringLiteral("☆☆☆☆☆☆☆☆☆☆");
    // In the chat the same award text sits between two rows of ten stars, with each \r\n shown as
    // a line break.
    EXPECT_TRUE(f().ChatText().contains(stars
        + QStringLiteral("\n【系统颁奖】恭喜您获得： 30经验 100金币 5奖券 \n金杯  \n红色礼帽\n") + stars));
}

TEST_F(FrameMatch, TheEndOfTheOwnMatchShowsTheCertificateAndLeavesTheMatch)
{
    EnterMatch();
    f().ShowStaticText(QStringLiteral("第3轮比赛开始"));
    // MatchFinished opens the certificate dialog from the record. It also writes the
    // congratulation between star rows and the closing line to the chat, and replaces the earlier
    // still text with that closing line.
    Tcp(f(), MsgId::MatchFinished, End(4).Encode());

    CAwardDlg* dlg = f().AwardDialog();
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->m_strUser, QStringLiteral("小明"));
    EXPECT_EQ(dlg->m_strMatch, QStringLiteral("周末积分赛"));
    EXPECT_EQ(dlg->m_nRank, 4);
    EXPECT_EQ(dlg->m_nMasterPoints, 2);
    EXPECT_EQ(dlg->m_PrizeIds[0], 1u);
    EXPECT_EQ(dlg->m_ShopIds[0], 101u);
    EXPECT_TRUE(dlg->PrizeText().contains(QStringLiteral("金杯")));
    // Only the date's length, 14 characters, is checked, not its content.
    EXPECT_EQ(dlg->m_strDate.size(), 14);
    const QPoint centre = f().m_View.mapToGlobal(f().m_View.rect().center());
    // The dialog is centred across the view and sits 38 pixels above the view's centre.
    EXPECT_NEAR(dlg->geometry().center().x(), centre.x(), 1);
    EXPECT_NEAR(dlg->geometry().center().y(), centre.y() - 38, 1);

    EXPECT_EQ(f().ChatText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList { QStringLiteral("☆☆☆☆☆☆☆☆☆☆"),
            QStringLiteral("恭喜小明在[周末积分赛]比赛中获得第 4 名"), QStringLiteral("☆☆☆☆☆☆☆☆☆☆"),
            QStringLiteral("您已经结束比赛，谢谢您的参与!") }));
    EXPECT_EQ(f().StillTexts(), QStringList { QStringLiteral("您已经结束比赛，谢谢您的参与!") });
    // Finishing one's own match clears the match flag and stops the match timer.
    EXPECT_FALSE(f().IsInMatch());
    EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_MATCH));
}

TEST_F(FrameMatch, TheCertificateTakesTheServersTextsWithinTheirFieldsAndNamesASafeFile)
{
    // Name and match fill their fields without a terminating zero, and the
    // name would lead out of the snapshot folder.
    QByteArray body = End(1).Encode();
    // The replacements show the layout: bytes 0 to 20 are the user name and bytes 21 to 71 the
    // match name. Each is filled to its full width with no zero, and the rank after them must
    // still read 1.
    body.replace(0, 21, QByteArray("../../../etc/AAAAAAAA"));
    body.replace(21, 51, QByteArray(51, 'B'));
    Tcp(f(), MsgId::MatchFinished, body);
    CAwardDlg* dlg = f().AwardDialog();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->m_strUser, QStringLiteral("../../../etc/AAAAAAAA"));
    EXPECT_EQ(dlg->m_strMatch, QString(51, QLatin1Char('B')));
    EXPECT_EQ(dlg->m_nRank, 1);
    // The name carries "../" segments. The default snapshot file name must keep it out of the path
    // while staying under "/Snapshot/".
    const QString file = dlg->DefaultFileName();
    EXPECT_FALSE(file.contains(QStringLiteral("../")));
    EXPECT_TRUE(file.contains(QStringLiteral("/Snapshot/")));
}

TEST_F(FrameMatch, LeavingTheMatchAndLosingTheWatchedPlayer)
{
    // status is the still text expected afterwards. leavesMatch means the match flag and timer go
    // off. closesForGood means the socket ends Closed and not Connected.
    struct Case {
        std::uint32_t id;
        std::uint32_t looker;
        const char* status; // nullptr: the old text stays
        bool leavesMatch;
        bool closesForGood;
    } cases[] = {
        { MsgId::LeftMatch, 0, "您已经离开了比赛!", true, true },
        { MsgId::WatchedPlayerLeft, 9, "您旁观的玩家已经离开了!", false, true },
        // A player has nobody to watch: a server's word cannot silence it.
        { MsgId::WatchedPlayerLeft, 0, nullptr, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " looker " << c.looker);
        EnterMatch();
        int fds[2];
        // The socket pair gives the frame a live connection, so the test can see whether a message
        // closes it. The reconnect timer is stopped first, so the later check that it stays off
        // shows the message did not start it.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        ASSERT_TRUE(f().Socket().Attach(fds[0]));
        f().Timers().KillTimer(CGameFrameDlg::TIMER_RECONNECT);
        f().m_dwLookerID = c.looker;
        f().ShowStaticText(QStringLiteral("旧的"));
        // "any" is an arbitrary body: the expectations show these two messages act whatever their
        // body holds.
        Tcp(f(), c.id, QByteArray("any"));
        EXPECT_EQ(f().StillTexts(),
            QStringList { c.status ? QString::fromUtf8(c.status) : QStringLiteral("旧的") });
        EXPECT_EQ(f().IsInMatch(), !c.leavesMatch);
        EXPECT_EQ(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_MATCH), !c.leavesMatch);
        EXPECT_EQ(
            f().Socket().GetState(), c.closesForGood ? CClientSocket::Closed : CClientSocket::Connected);
        EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT));
        // Each case is cleaned up: the socket and the far end are closed and the still texts
        // hidden, so the next case starts from its own "旧的".
        f().Socket().Close(false);
        ::close(fds[1]);
        f().m_View.Layout().ShowElements(QStringLiteral("new_静止文字"), false, false);
    }
    f().m_dwLookerID = 0;
    EXPECT_TRUE(program.LogText().contains(QStringLiteral("the watched player left, but this client plays")));
}

TEST_F(FrameMatch, TenTextsRiseAtOnceTheEleventhIsDropped)
{
    // Eleven texts are shown, but only slots 00 to 09 exist, so the eleventh finds no slot and is
    // dropped.
    for (int i = 0; i < 11; ++i)
        f().ShowFloatingText(QStringLiteral("通知%1").arg(i));
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << QStringLiteral("通知%1").arg(i);
    EXPECT_EQ(Rising(), expected);

    // The first starts centred, one template height below the middle, and
    // rises to 150 pixels above the middle; the next starts inside it.
    const Rect client = f().m_View.ClientRect();
    const LayoutElement* first = f().m_View.Layout().FindElement("new_飘动文字-%02d", 0);
    // With the 380 by 24 template, a client area W by H gives middle = (H - 24) / 2. The first
    // clone starts at x = (W - 380) / 2, y = middle + 24, and rises to middle - 150.
    const int middle = (client.Height() - kFloat.Height()) / 2;
    EXPECT_EQ(first->m_ptAnimFrom.x, (client.Width() - kFloat.Width()) / 2);
    EXPECT_EQ(first->m_ptAnimFrom.y, middle + kFloat.Height());
    EXPECT_EQ(first->m_ptAnimTo.y, middle - 150);
    const LayoutElement* second = f().m_View.Layout().FindElement("new_飘动文字-%02d", 1);
    // The second clone starts 5 pixels above the first one's bottom.
    EXPECT_EQ(second->m_ptAnimFrom.y, first->m_rcPos.bottom - 5);
    // The template is white and on top.
    EXPECT_EQ(Element(QStringLiteral("飘动文字-00"))->GetTextColor(), RGB(255, 255, 255));
    EXPECT_EQ(Element(QStringLiteral("飘动文字-00"))->m_nOrder, 100000000);
}

TEST_F(FrameMatch, AStillTextStartsBelowTheLowestVisibleOne)
{
    // The connecting text stands in the first place already.
    for (const char* text : { "一", "二", "三" })
        f().ShowStaticText(QString::fromUtf8(text));
    CLayoutController& layout = f().m_View.Layout();
    ASSERT_EQ(f().StillTexts().size(), 4);
    const int lowest = layout.FindElement("new_静止文字-%02d", 3)->m_rcPos.bottom;
    // Freeing slot 1 shows that a new text reuses the first free slot but is placed at the bottom
    // of the lowest visible text (slot 3), not at slot 1's old place.
    layout.ShowElement(layout.FindElement("new_静止文字-%02d", 1), false, false);
    f().ShowStaticText(QStringLiteral("四"));
    const LayoutElement* reused = layout.FindElement("new_静止文字-%02d", 1);
    EXPECT_EQ(Gbk::Decode(reused->Text()), QStringLiteral("四"));
    EXPECT_EQ(reused->m_rcPos.top, lowest);
}

TEST_F(FrameMatch, TheMatchMessageBox)
{
    // Match information comes first, so the frame is in the state the notice is normally shown in.
    Tcp(f(), MsgId::MatchInfo, Info().Encode());
    // The test table has no anchors: the connecting text of the start-up
    // stays where the empty view put it.
    f().m_View.Layout().ShowElements(QStringLiteral("new_静止文字"), false, false);
    f().m_View.PaintAll();
    // The notice opens the match-message popup. It has the size of the skin's picture, a non-empty
    // shape region, and no visible buttons.
    Tcp(f(), MsgId::SystemNotice,
        SystemNotice { 0, 1, QStringLiteral("恭喜您晋级下一轮！请稍候，新的一轮比赛马上开始。") }.Encode());
    CMatchMessagePopup* popup = f().MatchPopup();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->isVisible());
    const QImage picture(QDir(program.app.GetSkinDir()).filePath(QStringLiteral("比赛消息.bmp")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(popup->size(), picture.size());
    EXPECT_FALSE(popup->ShapeRegion().isEmpty());
    for (const CSkinButton* b : popup->findChildren<CSkinButton*>())
        EXPECT_FALSE(b->isVisible()) << "the news has no buttons";

    const QImage box = popup->grab().toImage();
    int textPixels = 0;
    // The text is expected in the area x 57 to 256, y 16 to 55. More than 80 pixels with blue
    // above 200, green above 170 and red above 120 count as written light-blue text.
    for (int y = 16; y < 56; ++y)
        for (int x = 57; x < 257; ++x) {
            const QColor c = box.pixelColor(x, y);
            textPixels += c.blue() > 200 && c.green() > 170 && c.red() > 120;
        }
    EXPECT_GT(textPixels, 80) << "the text is written in light blue";

    // The frame with the box where it stands.
    f().ShowStaticText(QStringLiteral("第3轮比赛即将开始"));
    f().m_View.PaintAll();
    QImage shot(f().size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    f().render(&shot);
    {
        // The popup is drawn onto the frame's render at its offset from the frame and clipped to
        // its shape region, so the saved picture shows it where it stands.
        QPainter p(&shot);
        const QPoint at = popup->geometry().topLeft() - f().geometry().topLeft();
        p.setClipRegion(popup->ShapeRegion().translated(at));
        p.drawImage(at, box);
    }
    const QString path
        = QDir(QStringLiteral(GAME_STAGE_DIR "/..")).absoluteFilePath(QStringLiteral("match-message.png"));
    ASSERT_TRUE(shot.save(path));

    // The still texts go, and the box with them.
    Tcp(f(), MsgId::LeftMatch);
    EXPECT_EQ(f().MatchPopup(), nullptr);
    EXPECT_TRUE(program.pictureFailures.isEmpty());
}

// Sends 100 notices by each edition's road: TCP for main and arena, the lobby relay for 2014. The
// first notice stays on show. The queue keeps the newest kMaxQueued; the checks on 68 and 99 make
// that 32. The dropping is logged once for the run. A game-start message then closes the popup.
TEST(MatchMessageBox, KeepsTheLatestNoticesAndGoesWhenAGameStarts)
{
    struct Case {
        const char* name;
        Edition edition;
        QStringList switches;
        bool tcp;
        std::uint32_t notice;
        std::uint32_t started;
    } cases[] = {
        { "main", Edition::Main(), Offline(7), true, MsgId::SystemNotice, MsgId::ReadyOrStarted },
        { "2014", Edition::Edition2014(), Offline(1), false, MsgId::SystemNotice, MsgId::ReadyOrStarted },
        { "arena", Edition::Arena(),
            { QStringLiteral("/RuleParmName:金币场(参)"), QStringLiteral("/UserID:11"),
                QStringLiteral("/MatchID:5"), QStringLiteral("/RoomType:3"),
                QStringLiteral("/IP:255.255.255.255"), QStringLiteral("/Port:1") },
            true, ArenaMsgId::Notice, ArenaMsgId::GameStart },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program program(c.edition);
        ASSERT_TRUE(program.Start(c.switches));
        CTestFrame& f = program.Frame();
        ASSERT_TRUE(TestSupport::PumpUntil([&] { return f.IsInitialised(); }));
        // One helper for both roads, so the same flood and start message go through whichever road
        // the case names.
        const auto send = [&](std::uint32_t id, const QByteArray& body) {
            if (c.tcp)
                Tcp(f, id, body);
            else
                Relay(f, id, body);
        };
        // A flood of news while the first one shows.
        for (int i = 0; i < 100; ++i)
            send(c.notice, SystemNotice { 0, 1, QStringLiteral("消息%1").arg(i) }.Encode());
        CMatchMessagePopup* popup = f.MatchPopup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->Box().m_strText, QStringLiteral("消息0"));
        const std::deque<MsgBoxItem>& queue = popup->Box().m_arQueue;
        ASSERT_EQ(queue.size(), MsgBoxCore::kMaxQueued);
        EXPECT_EQ(queue.front().text, QStringLiteral("消息68")) << "the oldest went";
        EXPECT_EQ(queue.back().text, QStringLiteral("消息99"));
        EXPECT_EQ(program.LogText().count(QStringLiteral("the oldest are dropped")), 1)
            << "one line for the run";

        // The game starts: the box does not stay over the table.
        send(c.started, Wire::EncodeI32(1));
        EXPECT_TRUE(f.IsPlaying());
        EXPECT_EQ(f.MatchPopup(), nullptr);
    }
}
