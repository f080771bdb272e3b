// The climbing main dialog offscreen with the real skin: each message at its
// exact size changes the table and one byte off changes nothing, the own
// moves go out at their exact sizes and are applied at once (the server's
// echo then changes nothing), waits let later messages wait their turn,
// quick chat plays only bare names, and the result sheet shows the record.
#include "tests/cards/CardText.h"
#include "tests/games/climb/ClimbTestTable.h"
#include "tests/support/ModalQuestion.h"

#include "foundation/skin/SkinMsgBoxDlg.h"
#include "frame/ChatRichEdit.h"

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ClimbTest;

namespace {

ClimbCardRow Row(const std::string& text)
{
    const auto cards = cardtext::Cards(text);
    return MakeClimbRow(cards);
}

class ClimbDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.Start());
        hand = Row("3 3 3 3 5 5 10 K K 7 8 9 J Q A 2 h3");
    }
    void DealOwnTurn() { t.Deliver(CLM_DEAL, Deal(t.Own(), hand, t.Own()).Encode()); }

    ClimbTable t;
    ClimbCardRow hand;
};

} // namespace

TEST_F(ClimbDlgTest, EachMessageAtItsSizeOnlyAndOneByteOffChangesNothing)
{
    DealOwnTurn();
    ASSERT_EQ(t.Table().m_Scene.m_byState, kStatePlaying);
    EXPECT_EQ(t.Table().CountHandCards(0), 17);
    EXPECT_EQ(t.Table().ActSeat(), 0);

    ClimbPlayBody play;
    play.seat = 1;
    play.nextSeat = 0;
    play.cards = Row("4");
    ClimbBonusBody bonus;
    bonus.seat = 2;
    bonus.count = 3;
    ClimbFinishRankBody rank;
    rank.seat = 3;
    rank.rank = 1;
    ClimbDeclareResultBody declared;
    declared.seat = 1;
    declared.declared = 0;
    declared.bonus = 2;
    ClimbAutoPlayStateBody autoPlay;
    autoPlay.seat = 2;
    autoPlay.on = 1;
    ClimbPassBody pass;
    pass.nextSeat = 2;
    ClimbPlayBeginBody begin;
    begin.leadSeat = 3;
    begin.turnSeconds = 20;
    ClimbTrickOverBody over;
    over.leadSeat = 2;
    over.winnerSeat = 2;
    ClimbRestoreBody restore;
    restore.scene.m_byState = kStatePlaying;
    restore.scene.m_nActSeat = 1;
    ClimbResult result;

    struct Case {
        std::uint32_t id;
        QByteArray body;
        qsizetype size;
    };
    const Case cases[] = { { CLM_PLAY_BEGIN, begin.Encode(), 4 }, { CLM_PLAY, play.Encode(), 106 },
        { CLM_PASS, pass.Encode(), 1 }, { CLM_TRICK_OVER, over.Encode(), 106 },
        { CLM_DEAL, Deal(0, hand, 2).Encode(), 484 }, { CLM_BONUS, bonus.Encode(), 4 },
        { CLM_RESTORE, restore.Encode(), 1484 }, { CLM_RESULT, result.Encode(), 588 },
        { CLM_DECLARE_RESULT, declared.Encode(), 108 }, { CLM_FINISH_RANK, rank.Encode(), 2 },
        { MSG_AUTOPLAY_STATE, autoPlay.Encode(), 8 } };
    for (const Case& c : cases) {
        ASSERT_EQ(c.body.size(), c.size) << c.id;
        for (const QByteArray& off : { c.body.left(c.size - 1), c.body + QByteArray(1, '\0') }) {
            const ClimbScene scene = t.Table().m_Scene;
            const ClimbPlayState play = t.Table().m_Play;
            const bool auto2 = t.Dlg().IsAutoPlay(2);
            t.Deliver(c.id, off);
            EXPECT_EQ(t.Table().m_Scene, scene) << c.id << " at " << off.size();
            EXPECT_EQ(t.Table().m_Play, play) << c.id << " at " << off.size();
            EXPECT_EQ(t.Dlg().IsAutoPlay(2), auto2) << c.id;
        }
    }

    // At the exact size each changes the table.
    t.Deliver(CLM_PLAY, play.Encode());
    EXPECT_EQ(t.Table().m_Play.m_nLastPlayer, 1);
    EXPECT_EQ(t.Table().CountHandCards(1), 51);
    EXPECT_EQ(t.CountShown(QStringLiteral("new_出_")), 1);
    t.Deliver(CLM_BONUS, bonus.Encode());
    EXPECT_EQ(t.Table().m_Scene.m_Seats[2].m_nBonus, 3);
    t.Deliver(CLM_FINISH_RANK, rank.Encode());
    EXPECT_EQ(t.Table().m_Scene.m_Seats[3].m_nRank, 1);
    t.Deliver(MSG_AUTOPLAY_STATE, autoPlay.Encode());
    EXPECT_TRUE(t.Dlg().IsAutoPlay(2));
    t.Deliver(CLM_PASS, pass.Encode());
    EXPECT_EQ(t.Table().ActSeat(), 2);
    t.Deliver(CLM_TRICK_OVER, over.Encode());
    EXPECT_EQ(t.Table().m_Play.m_bFreeLead, 1);
    EXPECT_EQ(t.CountShown(QStringLiteral("new_出_")), 0);
    t.Deliver(CLM_RESTORE, restore.Encode());
    EXPECT_EQ(t.Table().ActSeat(), 1);

    // A seat byte that is no seat drops the message.
    QByteArray noSeat = play.Encode();
    noSeat[0] = char(7);
    const ClimbPlayState before = t.Table().m_Play;
    t.Deliver(CLM_PLAY, noSeat);
    EXPECT_EQ(t.Table().m_Play, before);
}

TEST_F(ClimbDlgTest, OwnPlayGoesOutExactlyAndIsAppliedOnceWithTheEcho)
{
    DealOwnTurn();
    const CSkinButton* playButton = t.View().Button(CClimbView::IDC_PLAY);
    ASSERT_TRUE(playButton);
    EXPECT_TRUE(playButton->isVisibleTo(&t.View()));
    EXPECT_FALSE(playButton->isEnabled()) << "nothing raised, nothing to play";

    // A pair of fives and the ten: not one play, so the button stays off.
    std::vector<CardId> raised { hand[4], hand[5], hand[6] };
    t.View().RaiseCards(raised.data(), 3, true, false);
    t.Dlg().UpdatePlayButtons(true);
    EXPECT_FALSE(playButton->isEnabled());
    t.View().RaiseCards(&hand[6], 1, false, false);
    t.Dlg().UpdatePlayButtons(true);
    EXPECT_TRUE(playButton->isEnabled());

    ASSERT_TRUE(t.Dlg().SendPlay());
    const auto bodies = t.Dlg().Bodies(CLM_C_PLAY);
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_EQ(bodies[0].size(), 104);
    const auto sent = ClimbClientPlayBody::Decode(bodies[0].constData(), bodies[0].size());
    ASSERT_TRUE(sent);
    EXPECT_EQ(CountClimbCards(sent->cards), 2);
    EXPECT_EQ(t.Table().CountHandCards(0), 15);
    EXPECT_EQ(t.Table().m_Play.m_nLastPlayer, 0);
    EXPECT_EQ(t.Table().PointsOf(t.Table().m_Play.m_TrickPoints), 10);

    // The server's echo: nothing more leaves the hand, nothing is counted twice.
    ClimbPlayBody echo;
    echo.seat = 0;
    echo.nextSeat = 3;
    echo.cards = sent->cards;
    t.Deliver(CLM_PLAY, echo.Encode());
    EXPECT_EQ(t.Table().CountHandCards(0), 15);
    EXPECT_EQ(t.Table().PointsOf(t.Table().m_Play.m_TrickPoints), 10);

    // Everyone passes; the trick comes back and is credited once.
    ClimbTrickOverBody over;
    over.leadSeat = 0;
    over.winnerSeat = 0;
    over.pointCards = t.Table().m_Play.m_TrickPoints;
    t.Deliver(CLM_TRICK_OVER, over.Encode());
    t.Deliver(CLM_TRICK_OVER, over.Encode());
    EXPECT_EQ(t.Table().m_Scene.m_Seats[0].m_nPoints, 10);
    EXPECT_EQ(t.TextOf(QStringLiteral("抓分-03")), QStringLiteral("分:10"));
}

TEST_F(ClimbDlgTest, OwnPassAndDeclareBytesAndTheLocalTrickEnd)
{
    // Seat 3 played, seats 2 and 1 passed: the own pass brings the turn back
    // to 3, who takes the trick and leads.
    DealOwnTurn();
    ClimbPlayBody play;
    play.seat = 3;
    play.nextSeat = 0;
    play.cards = Row("K");
    t.Deliver(CLM_PLAY, play.Encode());
    ASSERT_EQ(t.Table().ActSeat(), 0);
    ASSERT_TRUE(t.Dlg().SendPass());
    const auto passes = t.Dlg().Bodies(CLM_C_PASS);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0], QByteArray(1, '\0'));
    EXPECT_EQ(t.Table().ActSeat(), 3);
    EXPECT_EQ(t.Table().m_Play.m_bFreeLead, 1);
    EXPECT_EQ(t.Table().m_Scene.m_Seats[3].m_nPoints, 10);

    ClimbDealBody deal = Deal(0, hand, 0, kStateDeclaring);
    t.Deliver(CLM_DEAL, deal.Encode());
    EXPECT_TRUE(t.View().Button(CClimbView::IDC_DECLARE)->isVisibleTo(&t.View()));
    ASSERT_TRUE(t.Dlg().SendDeclare(true));
    const auto declares = t.Dlg().Bodies(CLM_C_DECLARE);
    ASSERT_EQ(declares.size(), 1u);
    EXPECT_EQ(declares[0], QByteArray("\x00\x01", 2));
    EXPECT_FALSE(t.View().Button(CClimbView::IDC_DECLARE)->isVisibleTo(&t.View()));

    ASSERT_FALSE(t.Dlg().Voices().empty());
    ASSERT_TRUE(t.Dlg().SendQuickChat(0));
    const auto chats = t.Dlg().Bodies(CLM_C_QUICK_CHAT);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0].size(), 544);

    t.Dlg().OnAutoPlayCommand();
    EXPECT_EQ(t.Dlg().autoPlays, std::vector<std::int32_t> { 1 });
}

TEST_F(ClimbDlgTest, AMessageArrivingDuringThePlayStartWaitIsHandledAfterIt)
{
    DealOwnTurn();
    ClimbPlayBeginBody begin;
    begin.leadSeat = 0;
    begin.turnSeconds = 20;
    ClimbPlayBody play;
    play.seat = 0;
    play.nextSeat = 3;
    play.cards = Row("h3");
    bool delivered = false;
    t.waits.clear();
    t.View().SetWaitForTests([&](int ms) {
        t.waits.push_back(ms);
        if (!delivered) {
            delivered = true;
            t.DeliverByLobby(CLM_PLAY, play.Encode());
            // Held by the frame until the start of play is done.
            EXPECT_EQ(t.Table().m_Play.m_nLastPlayer, 0);
            EXPECT_EQ(t.Table().m_Scene.m_byState, kStatePlaying);
        }
    });
    t.DeliverByLobby(CLM_PLAY_BEGIN, begin.Encode());
    EXPECT_EQ(t.waits, std::vector<int> { 600 });
    EXPECT_EQ(t.Table().ActSeat(), 3) << "the play came after the start and set the seat to act";
    EXPECT_EQ(t.Table().CountHandCards(0), 16);
}

TEST_F(ClimbDlgTest, QuickChatPlaysOnlyBareNamesFromTheSendersVoiceFolder)
{
    const struct {
        const char* phrase;
        bool played;
    } cases[] = { { "大家好.wav", true }, { "..\\..\\Sound\\win.wav", false }, { "../大家好.wav", false },
        { "C:大家好.wav", false }, { "没有.wav", false } };
    for (const auto& c : cases) {
        t.app.sounds.clear();
        ClimbQuickChatBody chat;
        chat.userId = 21; // seat 1, a woman
        chat.nickname = QStringLiteral("南家小红");
        chat.phrase = Gbk::Encode(QString::fromUtf8(c.phrase));
        t.Deliver(CLM_QUICK_CHAT, chat.Encode());
        EXPECT_EQ(!t.app.sounds.isEmpty(), c.played) << c.phrase;
        if (c.played) {
            EXPECT_TRUE(t.app.sounds.front().endsWith(QStringLiteral("语音/women2/大家好.wav")));
        }
    }
    // Any length is taken, nothing is read past the body.
    for (qsizetype n : { 0, 1, 8, 39, 40, 41, 299, 543, 544 }) {
        ClimbQuickChatBody chat;
        chat.userId = 21;
        chat.phrase = Gbk::Encode(QStringLiteral("大家好.wav"));
        t.Deliver(CLM_QUICK_CHAT, chat.Encode().left(n));
    }
}

// The hand ends while the player's own 托管 question stands, nobody answering
// it: the sheet's 继续 takes its click at once, and no 托管 goes out for the
// hand that is over.
TEST_F(ClimbDlgTest, ContinueTakesTheClickWhenTheHandEndsUnderTheAutoPlayQuestion)
{
    // The whole table on the screen: every button is where a pointer reaches it.
    t.Dlg().resize(1280, 800);
    DealOwnTurn();
    CSkinButton* autoPlay = t.View().Button(CClimbView::IDC_AUTOPLAY);
    ASSERT_TRUE(autoPlay && autoPlay->isVisible());
    SetModalBoxHook(nullptr);
    bool sheetClicked = false;
    int readies = -1;
    TestSupport::WhileTheBoxOfTheClickStands(*autoPlay, [&] {
        ClimbResult r;
        r.seats[0].m_bWon = 1;
        r.seats[2].m_bWon = 1;
        t.DeliverByLobby(CLM_RESULT, r.Encode());
        if (CClimbResultDlg* sheet = t.View().ResultDlg(); sheet && sheet->isVisible()) {
            TestSupport::ClickThroughTheWindow(*sheet->ContinueButton());
            sheetClicked = true;
        }
        readies = t.Dlg().readies;
    });
    ASSERT_TRUE(sheetClicked);
    EXPECT_EQ(readies, 1) << "继续 went unheard under the question of a hand that is over";
    EXPECT_FALSE(t.View().ResultDlg()->ContinueButton()->isEnabled());
    EXPECT_EQ(t.Dlg().autoPlays, std::vector<std::int32_t> {}) << "no 托管 for a hand that is over";
}

TEST_F(ClimbDlgTest, ResultSheetShowsTheRecordAndTheWinnerHearsTheWin)
{
    DealOwnTurn();
    ClimbResult r;
    r.seats[0].m_bWon = 1;
    r.seats[2].m_bWon = 1;
    r.coins = { 20, -15, 20, -15 };
    r.scores = { 2, -2, 2, -2 };
    r.text = QStringLiteral("上游：我自己");
    t.app.sounds.clear();
    t.Deliver(CLM_RESULT, r.Encode());
    EXPECT_EQ(t.Table().m_Scene.m_byState, kStateNone);
    CClimbResultDlg* sheet = t.View().ResultDlg();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisibleTo(&t.View()));
    // Over the middle of the table, 30 pixels higher, wherever the window
    // stands on the screen.
    const QPoint centred(
        (t.View().width() - sheet->width()) / 2, (t.View().height() - sheet->height()) / 2 - 30);
    EXPECT_EQ(sheet->pos(), t.View().mapToGlobal(centred));
    EXPECT_EQ(sheet->m_Values[0], QStringLiteral("+ 20"));
    EXPECT_EQ(sheet->m_Values[1], QStringLiteral("- 15"));
    EXPECT_EQ(sheet->m_Names[1], QStringLiteral("北家<c=255>阿强"))
        << "rows follow the play order 0, 3, 2, 1";
    ASSERT_FALSE(t.app.sounds.isEmpty());
    EXPECT_TRUE(t.app.sounds.contains(t.app.GetSoundDir() + QStringLiteral("win.wav")));

    sheet->OnContinue();
    EXPECT_EQ(t.Dlg().readies, 1);
    EXPECT_FALSE(sheet->ContinueButton()->isEnabled());

    // The sheet is cut to its picture: the magenta corners are no part of it.
    const QRegion shape = sheet->ShapeRegion();
    ASSERT_FALSE(shape.isEmpty());
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_TRUE(shape.contains(QPoint(sheet->width() / 2, sheet->height() / 2)));
    EXPECT_EQ(sheet->mask(), shape);

    // The table as the player sees it: the view with the sheet over it.
    t.View().PaintAll();
    QImage shot = t.View().Screen().convertToFormat(QImage::Format_RGB32);
    {
        QPainter p(&shot);
        const QPoint at = t.View().mapFromGlobal(sheet->pos());
        p.setClipRegion(shape.translated(at));
        sheet->render(&p, at, QRegion(), QWidget::DrawChildren);
    }
    EXPECT_TRUE(shot.save(QDir::currentPath() + QStringLiteral("/climb-result.png")));
}

TEST_F(ClimbDlgTest, AHandsEndStopsTheBurstForgetsTheDragAndTheSheetComesBack)
{
    DealOwnTurn();
    // Five nines from seat 1: their burst still runs when the hand ends.
    ClimbPlayBody bomb;
    bomb.seat = 1;
    bomb.nextSeat = 0;
    bomb.cards = Row("9 9 9 9 9");
    t.Deliver(CLM_PLAY, bomb.Encode());
    LayoutElement* burst = t.Layout().FindElementByName(QStringLiteral("爆炸2-00"));
    ASSERT_TRUE(burst);
    ASSERT_TRUE(burst->m_bAnimating);
    // A drag begun on an own card, the button still down.
    std::vector<LayoutElement*> cards;
    t.Layout().CollectElementsByName(QStringLiteral("new_发3_"), cards, -1);
    ASSERT_FALSE(cards.empty());
    const LayoutElement* first = *std::min_element(cards.begin(), cards.end(),
        [](const LayoutElement* a, const LayoutElement* b) { return a->m_rcPos.left < b->m_rcPos.left; });
    const CardId dragged = CardId(first->m_nTag);
    t.View().OnLButtonDown(first->m_rcPos.left + 5, first->m_rcPos.top + 30);
    ASSERT_TRUE(t.View().IsDragVisited(dragged));

    ClimbResult r;
    r.coins = { 20, -15, 20, -15 };
    t.Deliver(CLM_RESULT, r.Encode());
    EXPECT_FALSE(burst->m_bAnimating);
    EXPECT_TRUE(burst->m_bHidden);
    EXPECT_FALSE(t.View().IsDragVisited(dragged));

    // The frame asks for the sheet again: the same result.
    CClimbResultDlg* sheet = t.View().ResultDlg();
    ASSERT_TRUE(sheet);
    sheet->hide();
    t.Dlg().ShowResult();
    EXPECT_TRUE(sheet->isVisibleTo(&t.View()));
    EXPECT_EQ(sheet->m_Values[0], QStringLiteral("+ 20"));
    EXPECT_EQ(sheet->m_Values[1], QStringLiteral("- 15"));
}

TEST_F(ClimbDlgTest, HandInProgressScreenshot)
{
    ClimbCardRow big = EmptyClimbRow();
    // Four decks: faces held four times and more get badges.
    const auto cards = cardtext::Cards("3 3 3 3 3 4 4 5 5 5 5 6 7 7 8 8 8 9 9 10 10 10 10 J J Q Q Q K K K K "
                                       "A A A A 2 2 2 2 2 2 2 2 2 2 2 h3 d9 c9 "
                                       "s6 d6");
    for (std::size_t i = 0; i < cards.size() && i < 52; ++i)
        big[i] = cards[i];
    t.Deliver(CLM_DEAL, Deal(0, big, 3).Encode());
    EXPECT_EQ(t.Table().CountHandCards(0), 52);
    ClimbPlayBody play;
    play.seat = 3;
    play.nextSeat = 2;
    play.cards = Row("K K 5");
    t.Deliver(CLM_PLAY, play.Encode());
    play.seat = 2;
    play.nextSeat = 1;
    play.cards = Row("d10 c10 s10");
    t.Deliver(CLM_PLAY, play.Encode());
    EXPECT_GT(t.CountShown(QStringLiteral("new_当前分_")), 3);
    EXPECT_GT(t.CountShown(QStringLiteral("new_辅助字")), 3);
    EXPECT_EQ(t.CountShown(QStringLiteral("new_发3_")), 52);
    t.View().PaintAll();
    QImage shot(t.View().size(), QImage::Format_ARGB32_Premultiplied);
    t.View().render(&shot);
    EXPECT_TRUE(shot.save(QDir::currentPath() + QStringLiteral("/climb-hand.png")));
}

TEST_F(ClimbDlgTest, ARestoreMidHandTakesThePileAway)
{
    // A client that comes back: no deal ran, the 208 backs still stand.
    ASSERT_EQ(t.CountShown(QStringLiteral("new_中间牌")), 208);
    for (std::uint8_t state : { kStateDeclaring, kStatePlaying }) {
        t.View().LayoutCenterDeck(false);
        ASSERT_EQ(t.CountShown(QStringLiteral("new_中间牌")), 208);
        ClimbRestoreBody restore;
        restore.scene.m_byState = state;
        restore.scene.m_nActSeat = 1;
        restore.scene.m_Seats[0].m_Hand = hand;
        restore.play.m_nTurnSeconds = 25;
        t.Deliver(CLM_RESTORE, restore.Encode());
        EXPECT_EQ(t.CountShown(QStringLiteral("new_中间牌")), 0) << int(state);
        EXPECT_EQ(t.CountShown(QStringLiteral("new_发3_")), 17) << int(state);
    }
}

TEST_F(ClimbDlgTest, TheResultLeavesAFreshTableStateAndTheLeftOverCardsStill)
{
    DealOwnTurn();
    ClimbPlayBody play;
    play.seat = 0;
    play.nextSeat = 3;
    play.cards = Row("5 5");
    t.Deliver(CLM_PLAY, play.Encode());
    ClimbBonusBody bonus;
    bonus.seat = 1;
    bonus.count = 2;
    t.Deliver(CLM_BONUS, bonus.Encode());

    ClimbResult r;
    r.seats[0].m_bWon = 1;
    r.seats[0].m_nRank = 0;
    r.seats[0].m_nPoints = 30;
    r.seats[0].m_Hand = Row("3 K");
    r.seats[1].m_nBonus = 2;
    t.Deliver(CLM_RESULT, r.Encode());

    const ClimbPlayState& play2 = t.Table().m_Play;
    EXPECT_EQ(play2.m_nTurnSeconds, 25);
    EXPECT_EQ(play2.m_nLastPlayer, -1);
    EXPECT_EQ(play2.m_bFreeLead, 1);
    EXPECT_EQ(play2.m_nTrickSeat, kNoSeatByte);
    for (int s = 0; s < kSeats; ++s) {
        EXPECT_EQ(play2.m_Played[std::size_t(s)].cards, EmptyClimbRow()) << s;
        EXPECT_EQ(play2.m_Taken[std::size_t(s)].cards, EmptyClimbRow()) << s;
        const ClimbSeat& seat = t.Table().m_Scene.m_Seats[std::size_t(s)];
        EXPECT_EQ(seat.m_bWon, 0) << s;
        EXPECT_EQ(seat.m_nRank, -1) << s;
        EXPECT_EQ(seat.m_nPoints, 0) << s;
        EXPECT_EQ(seat.m_nBonus, 0) << s;
        EXPECT_EQ(seat.m_Hand, EmptyClimbRow()) << s;
    }
    EXPECT_EQ(play2.m_TrickPoints, EmptyClimbRow());
    EXPECT_EQ(t.Table().m_Scene.m_byState, kStateNone);
    EXPECT_EQ(t.Table().ActSeat(), -1);
    EXPECT_EQ(t.Table().m_Scene.m_nBaseStake, 10u) << "the other scene fields stay";

    // The cards left over stay on the table until the next deal, but they are
    // no hand any more: a click raises nothing.
    std::vector<LayoutElement*> left;
    t.Layout().CollectElementsByName(QStringLiteral("new_发3_"), left, 1);
    ASSERT_EQ(left.size(), 2u);
    const Rect r0 = left[0]->m_rcPos;
    t.View().OnLButtonDown(r0.left + 5, r0.top + 30);
    EXPECT_EQ(left[0]->m_rcPos.top, r0.top);
    EXPECT_TRUE(t.View().m_RaisedMap.empty());
}

TEST_F(ClimbDlgTest, QuickChatOfAnyLengthAndTheOwnSeatSpeaks)
{
    t.Dlg().show();
    ASSERT_TRUE(t.Dlg().ChatBox());
    // A body longer than the relayed record still plays and writes its phrase.
    ClimbQuickChatBody chat;
    chat.userId = 21;
    chat.nickname = QStringLiteral("南家小红");
    chat.phrase = Gbk::Encode(QStringLiteral("大家好.wav"));
    t.app.sounds.clear();
    t.Deliver(CLM_QUICK_CHAT, chat.Encode() + QByteArray(100, '\x7f'));
    ASSERT_EQ(t.app.sounds.size(), 1);
    EXPECT_TRUE(t.app.sounds.front().endsWith(QStringLiteral("语音/women2/大家好.wav")));

    // The emote code of a phrase is the table's own: it reaches the chat box
    // as an emote, while a nickname's markup stays text.
    chat.userId = 24;
    chat.nickname = QStringLiteral("北家<c=255>阿强");
    chat.phrase = Gbk::Encode(QStringLiteral("/:05好牌.wav"));
    t.Deliver(CLM_QUICK_CHAT, chat.Encode());
    const QString html = t.Dlg().ChatBox()->toHtml();
    const QString plain = t.Dlg().ChatBox()->toPlainText();
    EXPECT_FALSE(plain.contains(QStringLiteral("/:05"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("／:05"))) << plain.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<img"))) << "the emote shows as its picture";
    EXPECT_TRUE(plain.contains(QStringLiteral("北家＜c=255>阿强"))) << plain.toStdString();

    // 2009 carries the own seat's user as the table knows it, not the
    // command line's name.
    t.Dlg().sent.clear();
    ASSERT_TRUE(t.Dlg().SendQuickChat(0));
    const auto bodies = t.Dlg().Bodies(CLM_C_QUICK_CHAT);
    ASSERT_EQ(bodies.size(), 1u);
    const auto sent = ClimbClientQuickChatBody::Decode(bodies[0].constData(), bodies[0].size());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->userId, 11u);
    EXPECT_EQ(sent->nickname, QStringLiteral("我自己"));
}

TEST_F(ClimbDlgTest, APassGoesOutOnTheOwnTurnInPlayLikeAPlay)
{
    // The own lead: the pass goes out as a play would (the server answers it).
    DealOwnTurn();
    ASSERT_EQ(t.Table().m_Play.m_bFreeLead, 1);
    EXPECT_TRUE(t.Dlg().SendPass());
    EXPECT_EQ(t.Dlg().Bodies(CLM_C_PASS).size(), 1u);
    // Not the own turn, or not in play: nothing.
    t.Dlg().sent.clear();
    t.Deliver(CLM_DEAL, Deal(0, hand, 2).Encode());
    EXPECT_FALSE(t.Dlg().SendPass());
    t.Deliver(CLM_DEAL, Deal(0, hand, 0, kStateDeclaring).Encode());
    EXPECT_FALSE(t.Dlg().SendPass());
    EXPECT_TRUE(t.Dlg().Bodies(CLM_C_PASS).empty());
}
