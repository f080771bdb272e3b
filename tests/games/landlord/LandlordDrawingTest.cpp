// The landlord table's drawing: where hands, played cards, bottom cards, the
// deck and the bomb go, the card scale, and a screenshot of a hand in
// progress for a person to look at.
#include "foundation/core/GbkCodec.h"
#include "frame/wire/Bodies.h"
#include "tests/games/landlord/LandlordTestTable.h"
#include "tests/support/TextInk.h"

#include <QDir>
#include <QPainter>

using namespace LandlordTest;
using namespace Landlord;

namespace {

// Checks where the landlord view places its card elements, and how large it draws them, after a
// staged table deals the own hand and picks the bottom cards. Each test calls a drawing method on
// the view, reads element rectangles back from the layout by group name through Rects, and
// compares them with spacings, margins and scaled sizes. The tests also cover text and visibility
// changes in the top-left score area, and the bomb effect's start point. Two tests save PNG
// screenshots under the stage folder's sibling screenshots directory.
const CardRow kHand = OwnHand();
const BottomRow kBottom { C(4, 1), C(5, 1), C(6, 1) };

// Collects the group's elements and sorts them by left edge, then by top. A horizontal fan
// therefore reads left to right, and a vertical side hand, whose cards share one left edge, reads
// top to bottom. The positions are copied out, so later layout changes do not alter the returned
// list.
std::vector<Rect> Rects(LandlordTable& t, const QString& group)
{
    std::vector<LayoutElement*> list;
    t.Layout().CollectElementsByName(group, list, 1);
    std::sort(list.begin(), list.end(), [](const LayoutElement* a, const LayoutElement* b) {
        return a->m_rcPos.left != b->m_rcPos.left ? a->m_rcPos.left < b->m_rcPos.left
                                                  : a->m_rcPos.top < b->m_rcPos.top;
    });
    std::vector<Rect> out;
    for (const LayoutElement* e : list)
        out.push_back(e->m_rcPos);
    return out;
}

} // namespace

TEST(LandlordDrawing, SideHandsCloseUpWhenTheyHoldManyFaceDownCards)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom);
    CardRow seventeen = EmptyRow();
    CardRow ten = EmptyRow();
    for (int i = 0; i < 17; ++i)
        seventeen[std::size_t(i)] = Hidden(1, i);
    for (int i = 0; i < 10; ++i)
        ten[std::size_t(i)] = Hidden(1, i);
    // Side hands close up as they fill: 17 face-down cards sit 3 pixels apart, 10 sit 15 apart.
    EXPECT_EQ(t.View().GetHandCardSpacing(0, seventeen.data(), kRowSlots), 3);
    EXPECT_EQ(t.View().GetHandCardSpacing(0, ten.data(), kRowSlots), 15);
    CardRow shown = ten;
    shown[0] = C(3, 3);
    EXPECT_EQ(t.View().GetHandCardSpacing(1, shown.data(), kRowSlots), int(15 * t.View().GetCardScale()))
        << "a hand with a card face up spreads by the scale";

    const std::vector<Rect> left = Rects(t, QStringLiteral("new_发0_"));
    ASSERT_EQ(left.size(), 17u);
    // The left seat's side hand holds 17 face-down cards, so its adjacent tops differ by the
    // 17-card spacing checked above.
    EXPECT_EQ(left[1].top - left[0].top, 3);
    EXPECT_EQ(left[0].left, t.Element(QStringLiteral("居中-00"))->m_rcPos.left);
    const std::vector<Rect> right = Rects(t, QStringLiteral("new_发1_"));
    // The right seat's hand keeps a 92-pixel margin between its right edge and the view's right
    // edge.
    EXPECT_EQ(right[0].left, t.View().width() - right[0].Width() - 92);
}

TEST(LandlordDrawing, TheScaleGrowsTheOwnFanAndItsRaise)
{
    TableOptions o;
    o.viewSize = QSize(1140, 840); // 1.5 times the smallest table
    LandlordTable t(o);
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom);
    // A view 1.5 times the smallest table in each direction gives a card scale of exactly 1.5.
    EXPECT_DOUBLE_EQ(t.View().GetCardScale(), 1.5);
    t.Raise({ C(7, 2) });
    t.View().DrawAllHands(false);
    const std::vector<Rect> own = Rects(t, QStringLiteral("new_发2_"));
    // The own fan holds 20 elements after the bottom cards are chosen.
    ASSERT_EQ(own.size(), 20u);
    // The fan's step scales with the card scale: int(19 * 1.5) = 28, since 28.5 truncates.
    EXPECT_EQ(own[1].left - own[0].left, 28);
    EXPECT_EQ(own[0].Width(), 106);
    const LayoutElement* raised = t.Element(QStringLiteral("new_发2_正面大牌-33_33"));
    ASSERT_NE(raised, nullptr);
    // With the scale at 1.5, int(96 * 1.5) = 144, so the raised card's top is the view height
    // minus one scaled card height minus the 30-pixel bottom margin. Its zoom carries the same
    // scale.
    EXPECT_EQ(raised->m_rcPos.top, 840 - 144 - 30);
    EXPECT_FLOAT_EQ(raised->m_fZoom, 1.5f);
    // The play buttons stand on the fan.
    Rect hand;
    ASSERT_TRUE(t.View().GetHandArea(2, hand));
    // QRect::bottom() is inclusive, so the +1 puts the button row directly on the first pixel row
    // of the hand area.
    EXPECT_EQ(t.Button(CLandlordView::IDC_PLAY).geometry().bottom() + 1, hand.top);
}

TEST(LandlordDrawing, WithoutTheLargeSettingTheCardsKeepTheirSize)
{
    TableOptions o;
    o.viewSize = QSize(1140, 840);
    o.gameSet = "large=0\r\n";
    LandlordTable t(o);
    ASSERT_TRUE(t.Start());
    // The large=0 game setting clears the large-table flag. The card scale then stays at 1.0 even
    // in a view 1.5 times bigger.
    EXPECT_FALSE(g_bLargeTable);
    t.DealAndChoose(kHand, 0, kBottom);
    EXPECT_DOUBLE_EQ(t.View().GetCardScale(), 1.0);
    const std::vector<Rect> own = Rects(t, QStringLiteral("new_发2_"));
    // The unscaled fan step is 19 pixels, the same base that the played-card test below multiplies
    // by the scale.
    EXPECT_EQ(own[1].left - own[0].left, 19);
}

TEST(LandlordDrawing, DeckBottomCardsAndPlayedCards)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom);

    // The deck is laid once: a second call keeps the one that stands.
    t.View().LayoutCenterDeck(false);
    LayoutElement* first = t.Element(QStringLiteral("new_中间牌-00"));
    ASSERT_NE(first, nullptr);
    // Moves the first deck card to a marker rectangle. The next layout call then shows whether
    // existing deck elements are placed again.
    first->m_rcPos = Rect::FromXYWH(7, 7, 10, 10);
    t.View().LayoutCenterDeck(false);
    EXPECT_EQ(first->m_rcPos, Rect::FromXYWH(7, 7, 10, 10));
    // The full deck of 54 cards is shown in the centre.
    EXPECT_EQ(t.Shown(QStringLiteral("new_中间牌")).size(), 54);
    // Clears the deck so the bottom cards below are checked on their own.
    t.View().ClearCenterDeck(false);

    // A missing bottom card leaves its place empty.
    const BottomRow gap { C(0, 2), -1, C(1, 2) };
    t.View().ShowBottomCards(gap.data(), 3, false);
    const LayoutElement* b0 = t.Element(QStringLiteral("new_底_0"));
    const LayoutElement* b2 = t.Element(QStringLiteral("new_底_2"));
    ASSERT_TRUE(b0 && b2);
    EXPECT_EQ(t.Element(QStringLiteral("new_底_1")), nullptr);
    // Slots keep their places by index: slot 2 lies 160 pixels right of slot 0 even though slot 1
    // is empty.
    EXPECT_EQ(b2->m_rcPos.left - b0->m_rcPos.left, 160);
    // Bottom cards sit above every element in the dealt-hand group.
    EXPECT_GT(b0->m_nOrder, t.Layout().GetGroupTopOrder(QStringLiteral("new_发")));

    // Played cards of every seat go with seat -1.
    const CardRow two = Row({ C(9, 0), C(9, 1) });
    for (int seat = 0; seat < 3; ++seat)
        t.View().ShowPlayedCards(two.data(), kRowSlots, seat, false);
    // Three seats times two cards gives six played-card elements.
    EXPECT_EQ(t.Shown(QStringLiteral("new_出")).size(), 6);
    const double scale = t.View().GetCardScale();
    const std::vector<Rect> own = Rects(t, QStringLiteral("new_出_2_"));
    EXPECT_EQ(own[1].left - own[0].left, int(19 * scale));
    // The own seat's played row sits two scaled card heights plus the 30-pixel margin above the
    // view's bottom, which places it clear of the own fan.
    EXPECT_EQ(own[0].top, t.View().height() - 2 * int(96 * scale) - 30);
    t.View().ClearPlayedCards(-1, false);
    EXPECT_TRUE(t.Shown(QStringLiteral("new_出")).isEmpty());
}

TEST(LandlordDrawing, TheBombGoesOffOverThePlayAndLowerAtTheSides)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom);
    const CardRow bomb = Row({ C(2, 0), C(2, 1), C(2, 2), C(2, 3) });
    // The effect is a single element that the loop reuses for both seats.
    const LayoutElement* effect = t.Element(QStringLiteral("爆炸1-00"));
    ASSERT_NE(effect, nullptr);
    for (int seat : { 0, 1 }) {
        t.View().ShowPlayedCards(bomb.data(), kRowSlots, seat, false);
        t.View().PlayBombEffect(seat);
        const Rect played = t.View().GetPlayedCardsRect(seat);
        // The effect is centred horizontally on the played cards. Its bottom lines up with the
        // bottom of a scaled card, and a side seat's effect starts 150 pixels lower.
        const int x = (played.left + played.right - effect->m_rcPos.Width()) / 2;
        const int y = played.top + t.View().GetCardSize(2).height() - effect->m_rcPos.Height()
            + (seat == 0 ? 0 : 150);
        EXPECT_EQ(effect->m_ptAnimFrom, (Point { x, y })) << seat;
        // Order 9999 draws the effect above the rest of the table.
        EXPECT_EQ(effect->m_nOrder, 9999);
    }
    // The bomb sound plays once per bomb, so twice across the two seats.
    EXPECT_EQ(t.app.sounds.count(QStringLiteral("炸弹678.wav")), 2);
}

TEST(LandlordDrawing, TopLeftInformationByPhase)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.View().UpdateScoreInfo(false);
    EXPECT_EQ(t.TextOf(QStringLiteral("左上角倍数-00")), QStringLiteral("1倍"));
    EXPECT_EQ(t.TextOf(QStringLiteral("左上角底分-00")), QStringLiteral("未定"));
    // The bid line stays hidden until some seat has bid.
    EXPECT_FALSE(t.IsShown(QStringLiteral("左上角叫分-00")));
    t.DealAndChoose(kHand, 0, kBottom);
    t.State().m_Bids.highestBid = 2;
    t.State().m_nMultiplier = 4;
    // The test sets the bid and multiplier directly in the game state, then redraws the score area
    // from them.
    t.View().UpdateScoreInfo(false);
    EXPECT_EQ(t.TextOf(QStringLiteral("左上角倍数-00")), QStringLiteral("×4"));
    EXPECT_EQ(t.TextOf(QStringLiteral("左上角叫分-00")), QStringLiteral("2 分"));
    EXPECT_TRUE(t.IsShown(QStringLiteral("左上角叫分-00")));

    // The next deal has no bid yet: the last hand's bid goes.
    t.Deliver(Landlord::LLM_GAME_START, t.Deal(kHand, 1).Encode());
    ASSERT_EQ(t.State().m_Bids.highestBid, 0);
    EXPECT_FALSE(t.IsShown(QStringLiteral("左上角叫分-00")));
}

TEST(LandlordDrawing, ScreenshotOfAHandInProgress)
{
    TableOptions o;
    o.viewSize = QSize(1024, 700);
    LandlordTable t(o);
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom);
    // The own seat led a pair, the right-hand seat beat it with a bomb and
    // is on auto-play; the own seat thinks about its answer.
    t.Raise({ C(0, 0), C(0, 1) });
    // Plays the raised pair through the play button, as a player would.
    t.Button(CLandlordView::IDC_PLAY).click();
    PlayBody bomb;
    bomb.seat = 2;
    bomb.cards = Row({ C(9, 0), C(9, 1), C(9, 2), C(9, 3) });
    bomb.nextSeat = 1;
    bomb.multiplier = 2;
    // The bomb doubles the multiplier, which shows as ×2 in the top-left area checked at the end.
    t.Deliver(LLM_PLAY, bomb.Encode());
    t.Deliver(MSG_AUTOPLAY_STATE, AutoPlayStateBody { 2, 1 }.Encode());
    t.Deliver(LLM_PASS, PassBody { 0 }.Encode());
    // Raising both jokers makes a rocket, which enables the play button against the bomb.
    t.Raise({ kSmallJoker, kBigJoker });
    // The left-hand seat answers with an emote, the own seat with two lines:
    // each bubble holds what it says.
    auto speak = [&t](std::uint32_t speaker, const QString& name, const QString& text) {
        SpeechRecord said;
        said.speakerId = speaker;
        said.speakerName = name;
        said.text = Gbk::Encode(text);
        const QByteArray speech = said.Encode();
        // The header's length counts the 8 header bytes plus the encoded speech body.
        const PacketHeader header { MsgId::Speech, std::uint32_t(8 + speech.size()) };
        // Feeds the packet straight to the dialog's receive handler, so the chat bubble is drawn
        // from a received message.
        t.Dlg().OnReceive(&header, speech.constData(), std::uint32_t(speech.size()), &t.Dlg().Socket());
    };
    speak(13, QStringLiteral("玩家1"), QStringLiteral("/:05 好牌！"));
    speak(11, QStringLiteral("我自己"), QStringLiteral("炸得好，这把我们一定能赢下来"));
    t.View().PaintAll();
    QImage shot = t.View().Screen();
    ASSERT_FALSE(shot.isNull());
    // The buttons are windows of their own: drawn over the table.
    QPainter p(&shot);
    for (QWidget* w : t.View().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isVisible())
            w->render(&p, w->pos(), QRegion(), QWidget::DrawChildren);
    }
    p.end();
    const QString dir = QStringLiteral(GAME_STAGE_DIR) + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/landlord-hand-in-progress.png");
    ASSERT_TRUE(shot.save(file));
    EXPECT_TRUE(t.Button(CLandlordView::IDC_PLAY).isEnabled()) << "the rocket beats the bomb";
    EXPECT_EQ(t.TextOf(QStringLiteral("左上角倍数-00")), QStringLiteral("×2"));
}

// The longest name the table takes (ten Chinese characters, 20 GBK bytes)
// at every seat, at the table's size on a 1024 x 768 and a 1280 x 800
// screen: each seat's name stands on one line in its box, shortened where
// the box is narrower, with no glyph cut at the box's top or bottom.
TEST(LandlordDrawing, TheLongestNameShowsOnOneLineAtEverySeatAtBothSizes)
{
    const QString longName = QStringLiteral("欢乐四副牌高手大师傅");
    // Ten Chinese characters take two GBK bytes each, giving 20 bytes.
    ASSERT_EQ(Gbk::Encode(longName).size(), 20);
    for (const QSize screen : { QSize(1024, 768), QSize(1280, 800) }) {
        SCOPED_TRACE(screen.width());
        // Each pass sets a fake screen height before the table starts. Passing 0 afterwards clears
        // it.
        CGameFrameDlg::SetScreenHeightForTests(screen.height());
        LandlordTable t;
        ASSERT_TRUE(t.Start(false));
        t.Dlg().resize(screen);
        t.Dlg().Relayout();
        // Resizing and relaying the dialog must give a view wider than half the screen. Otherwise
        // the name boxes would not be the sizes the test means to check.
        ASSERT_GT(t.View().width(), screen.width() / 2);
        for (int seat = 0; seat < 3; ++seat)
            t.SeatUser(seat, 11u + std::uint32_t(seat), longName, 1);
        for (int v = 0; v < 3; ++v) {
            SCOPED_TRACE(v);
            LayoutElement* name = t.Layout().FindElement("名字-%02d", v);
            ASSERT_TRUE(name && !name->m_bHidden);
            const TestSupport::TextInk ink = TestSupport::InkOfText(t.View(), *name);
            // The ink checks run only when the name has drawn pixels; otherwise an empty box would
            // pass the later checks.
            ASSERT_TRUE(ink.Inked()) << ink;
            EXPECT_FALSE(ink.TouchesTopOrBottom()) << ink;
            EXPECT_TRUE(ink.OnOneLine()) << ink;
        }
        const QString dir = QStringLiteral(GAME_STAGE_DIR) + QStringLiteral("/../screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(
            t.View().Screen().save(dir + QStringLiteral("/landlord-long-names-%1.png").arg(screen.width())));
        CGameFrameDlg::SetScreenHeightForTests(0);
    }
}
