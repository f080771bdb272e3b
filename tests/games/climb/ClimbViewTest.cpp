// The climbing table view offscreen with the real skin: the own hand's two
// rows and badges, the 208-card pile and the trick's point cards, the
// selection buttons and the sort menu, the mouse (badge click, drag, empty
// space, right click, auto-play), the phrase menu, the speech bubble and the
// result buttons. Screenshots of the hand and the bubble are written.
#include "tests/cards/CardText.h"
#include "tests/games/climb/ClimbTestTable.h"
#include "tests/support/SeatPanelChecks.h"
#include "tests/support/TextInk.h"

#include "foundation/pictures/FontText.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "frame/ChatRichEdit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace ClimbTest;

namespace {

ClimbCardRow Row(const std::string& text)
{
    const auto cards = cardtext::Cards(text);
    return MakeClimbRow(cards);
}

// 52 cards of four decks: faces held 1, 2, 3, 4 and 11 times among them.
ClimbCardRow BigHand()
{
    ClimbCardRow big = EmptyClimbRow();
    const auto cards = cardtext::Cards("3 3 3 3 3 4 4 5 5 5 5 6 7 7 8 8 8 9 9 10 10 10 10 J J Q Q Q K K K K "
                                       "A A A A 2 2 2 2 2 2 2 2 2 2 2 h3 d9 c9 s6 d6");
    for (std::size_t i = 0; i < cards.size() && i < 52; ++i)
        big[i] = cards[i];
    return big;
}

class ClimbViewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(t.Start()); }
    void DealOwnTurn(const ClimbCardRow& hand) { t.Deliver(CLM_DEAL, Deal(t.Own(), hand, t.Own()).Encode()); }

    LayoutElement* CardElement(CardId c)
    {
        std::vector<LayoutElement*> list;
        t.Layout().CollectElementsByName(QStringLiteral("new_发3_"), list, 1);
        for (LayoutElement* e : list)
            if (e->m_nTag == c)
                return e;
        return nullptr;
    }
    // The own hand's cards of one face, in hand order.
    std::vector<CardId> OfFace(int face)
    {
        std::vector<CardId> out;
        for (CardId c : t.Table().m_Scene.m_Seats[std::size_t(t.Own())].m_Hand)
            if (c != -1 && t.Table().m_Rules.FaceOf(c) == face)
                out.push_back(c);
        return out;
    }
    int Raised() { return t.View().CountRaisedCards(t.Own()); }
    QPoint CentreOf(const LayoutElement* e)
    {
        return { (e->m_rcPos.left + e->m_rcPos.right) / 2, e->m_rcPos.top + 30 };
    }
    QPoint StripOf(const LayoutElement* e) { return { e->m_rcPos.left + 5, e->m_rcPos.top + 30 }; }

    ClimbTable t;
};

ClimbTable* MakeNarrow()
{
    TableOptions o;
    o.viewSize = QSize(800, 600);
    return new ClimbTable(o);
}

} // namespace

TEST(ClimbViewDrawing, TwoRowHandSplitsBetweenFacesAndBadgesCountFaces)
{
    // 71-pixel cards 19 apart: 52 in one row need 1040 pixels, and the hand
    // wraps below 1060. The rows split near the middle but between two
    // faces: the even 26 would cut the four 10s (2 A K Q J hold 24 cards,
    // the 10s end at 28), so the front row takes 28 and the back row 24,
    // both from the front row's centring margin; a view a few pixels short
    // of one row leaves no lone card up there.
    const struct {
        int width, margin;
    } widths[] = { { 800, (800 - (27 * 19 + 71)) / 2 }, { 1030, (1030 - (27 * 19 + 71)) / 2 } };
    for (const auto& w : widths) {
        SCOPED_TRACE(w.width);
        TableOptions o;
        o.viewSize = QSize(w.width, 600);
        ClimbTable t(o);
        ASSERT_TRUE(t.Start());
        t.Deliver(CLM_DEAL, Deal(0, BigHand(), 3).Encode());
        ASSERT_EQ(t.CountShown(QStringLiteral("new_发3_")), 52);
        const LayoutElement* anchor = t.Layout().FindElementByName(QStringLiteral("下牌-00"));
        ASSERT_TRUE(anchor);
        const ClimbCardRow& sorted = t.Table().m_Scene.m_Seats[0].m_Hand;
        std::vector<LayoutElement*> list;
        t.Layout().CollectElementsByName(QStringLiteral("new_发3_"), list, 1);
        auto at = [&](int slot) -> const LayoutElement* {
            for (const LayoutElement* e : list)
                if (e->m_nTag == sorted[std::size_t(slot)])
                    return e;
            return nullptr;
        };
        const int m = w.margin;
        const struct {
            int slot, x, dy;
        } cases[] = { { 0, m, 0 }, { 1, m + 19, 0 }, { 27, m + 27 * 19, 0 }, { 28, m, -60 },
            { 51, m + 23 * 19, -60 } };
        for (const auto& c : cases) {
            const LayoutElement* e = at(c.slot);
            ASSERT_TRUE(e) << c.slot;
            EXPECT_EQ(e->m_rcPos.left, c.x) << c.slot;
            EXPECT_EQ(e->m_rcPos.top, anchor->m_rcPos.top + c.dy) << c.slot;
        }
        EXPECT_LT(at(28)->m_nOrder, at(0)->m_nOrder) << "the back row lies under the front row";
        // Every face lies in one row.
        std::map<int, std::set<int>> rowsOfFace;
        for (int slot = 0; slot < 52; ++slot)
            rowsOfFace[t.Table().m_Rules.FaceOf(sorted[std::size_t(slot)])].insert(at(slot)->m_rcPos.top);
        for (const auto& [face, rows] : rowsOfFace)
            EXPECT_EQ(rows.size(), 1u) << "face " << face;

        // One badge per face on its first card: 2 held eleven times sits one
        // pixel left of the card's edge. A back-row badge stands in the strip
        // the front row leaves in sight, and a click on it takes the face.
        std::vector<LayoutElement*> badges;
        t.Layout().CollectElementsByName(QStringLiteral("new_辅助字"), badges, 1);
        EXPECT_EQ(int(badges.size()), 13) << "thirteen faces, one badge each";
        int elevens = 0;
        int upper = 0;
        for (const LayoutElement* b : badges) {
            const LayoutElement* card = nullptr;
            for (const LayoutElement* e : list)
                if (e->m_nTag == b->m_nTag)
                    card = e;
            ASSERT_TRUE(card);
            const QString text = Gbk::Decode(b->Text());
            if (text == QStringLiteral("11")) {
                ++elevens;
                EXPECT_EQ(b->m_rcPos.left, card->m_rcPos.left - 1);
            }
            const bool back = card->m_rcPos.top < anchor->m_rcPos.top;
            EXPECT_EQ(b->m_rcPos.top, card->m_rcPos.top + (back ? 36 : 96 - 15 - 2)) << text.toStdString();
            if (!back)
                continue;
            ++upper;
            EXPECT_LE(b->m_rcPos.bottom, anchor->m_rcPos.top) << "clear of the front row";
            const int face = t.Table().m_Rules.FaceOf(CardId(b->m_nTag));
            t.View().OnLButtonDown(b->m_rcPos.left + 5, b->m_rcPos.top + 5);
            t.View().OnLButtonUp();
            int raised = 0;
            for (CardId c : sorted)
                raised += c != -1 && t.Table().m_Rules.FaceOf(c) == face && t.View().IsCardRaised(c);
            EXPECT_EQ(raised, t.Table().m_Rules.CountFace(sorted.data(), kHandPlaces, face));
            t.View().SetHandRaised(0, false, false);
        }
        EXPECT_EQ(elevens, 1);
        EXPECT_GT(upper, 0);
    }
}

TEST(ClimbViewDrawing, AFaceTooLargeToKeepTogetherShowsABadgeOnEachPart)
{
    // Sixteen 8s across the middle of a 52-card hand (slots 18 to 33): no
    // split between two faces lies near the middle, so the hand splits
    // evenly and each part's badge counts its own cards.
    TableOptions o;
    o.viewSize = QSize(800, 600);
    ClimbTable t(o);
    ASSERT_TRUE(t.Start());
    ClimbCardRow hand = EmptyClimbRow();
    const auto cards = cardtext::Cards("2 2 2 2 2 2 2 2 2 2 K K K K K K K K "
                                       "8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 "
                                       "4 4 4 4 4 4 4 4 4 4 3 3 3 3 3 3 3 3");
    ASSERT_EQ(cards.size(), 52u);
    std::copy(cards.begin(), cards.end(), hand.begin());
    t.Deliver(CLM_DEAL, Deal(0, hand, 3).Encode());
    const int eight = t.Table().m_Rules.FaceOf(Row("8")[0]);
    std::vector<LayoutElement*> list;
    t.Layout().CollectElementsByName(QStringLiteral("new_发3_"), list, 1);
    std::map<int, int> eightsInRow; // top -> cards
    for (const LayoutElement* e : list)
        if (t.Table().m_Rules.FaceOf(CardId(e->m_nTag)) == eight)
            ++eightsInRow[e->m_rcPos.top];
    ASSERT_EQ(eightsInRow.size(), 2u) << "the 8s fill the middle of the hand";
    EXPECT_EQ(eightsInRow.begin()->second, 8);
    std::vector<LayoutElement*> badges;
    t.Layout().CollectElementsByName(QStringLiteral("new_辅助字"), badges, 1);
    std::map<int, int> badgeOfRow; // card top -> badge number
    int shown = 0;
    for (const LayoutElement* b : badges) {
        if (b->m_bHidden || t.Table().m_Rules.FaceOf(CardId(b->m_nTag)) != eight)
            continue;
        ++shown;
        for (const LayoutElement* e : list)
            if (e->m_nTag == b->m_nTag)
                badgeOfRow[e->m_rcPos.top] = Gbk::Decode(b->Text()).toInt();
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(badgeOfRow, eightsInRow);
}

TEST(ClimbViewDrawing, WithoutGroupingTheHandStaysOneCentredRow)
{
    std::unique_ptr<ClimbTable> t(MakeNarrow());
    ASSERT_TRUE(t->Start());
    t->Deliver(CLM_DEAL, Deal(0, BigHand(), 3).Encode());
    ClimbCardRow hand = t->Table().m_Scene.m_Seats[0].m_Hand;
    t->View().DrawSeatHand(hand.data(), 52, 0, false, true, false);
    std::vector<LayoutElement*> list;
    t->Layout().CollectElementsByName(QStringLiteral("new_发3_"), list, 1);
    ASSERT_EQ(list.size(), 52u);
    int left = 10000;
    std::set<int> tops;
    for (const LayoutElement* e : list) {
        left = std::min(left, e->m_rcPos.left);
        tops.insert(e->m_rcPos.top);
    }
    EXPECT_EQ(tops.size(), 1u);
    EXPECT_EQ(left, (800 - 51 * 19 - 71) / 2);
}

TEST_F(ClimbViewTest, CentrePileTrickPointsAndSeatTexts)
{
    // The pile: 208 backs in four columns, laid out once.
    EXPECT_EQ(t.CountShown(QStringLiteral("new_中间牌")), 208);
    t.View().LayoutCenterDeck(false);
    EXPECT_EQ(t.CountShown(QStringLiteral("new_中间牌")), 208);

    DealOwnTurn(Row("3 4 5 5 6 7 8"));
    ClimbPlayBody play;
    play.seat = 0;
    play.nextSeat = 3;
    play.cards = Row("5 5");
    t.Deliver(CLM_PLAY, play.Encode());
    play.seat = 3;
    play.nextSeat = 2;
    play.cards = Row("K K");
    t.Deliver(CLM_PLAY, play.Encode());
    // Four point cards, zoomed, 12 pixels apart, their sum in the middle.
    std::vector<LayoutElement*> points;
    t.Layout().CollectElementsByName(QStringLiteral("new_当前分_"), points, 1);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[0]->m_fZoom, 0.8f);
    EXPECT_EQ(std::abs(points[1]->m_rcPos.left - points[0]->m_rcPos.left), 12);
    EXPECT_EQ(t.TextOf(QStringLiteral("中间分数-00")), QStringLiteral("30"));

    // A play without points leaves the sum; the trick end clears both.
    play.seat = 2;
    play.nextSeat = 1;
    play.cards = Row("A A");
    t.Deliver(CLM_PLAY, play.Encode());
    EXPECT_EQ(t.TextOf(QStringLiteral("中间分数-00")), QStringLiteral("30"));
    EXPECT_EQ(t.TextOf(QStringLiteral("底分文字-01")), QStringLiteral("10金币"));
    // Seven cards: the count shows; the placeholder hands keep their text.
    EXPECT_EQ(t.TextOf(QStringLiteral("位置张数-03")), QStringLiteral("（5张）"));
    EXPECT_EQ(t.TextOf(QStringLiteral("奖励-03")), QStringLiteral("喜:0"));
}

TEST_F(ClimbViewTest, SelectionButtonsRaiseByFaceCountAndToggleOff)
{
    // 5 three times, 9 four times, 7 and J twice, 3 and A once; 3 to 7 run.
    DealOwnTurn(Row("3 4 4 5 5 5 6 7 7 9 9 9 9 J J A"));
    const struct {
        int button;
        int raised;
    } presses[] = {
        { CClimbView::IDC_BOMBS, 7 }, // three and more: 5s and 9s
        { CClimbView::IDC_TRIPLES, 3 }, // exactly three
        { CClimbView::IDC_TRIPLES, 0 }, // the same button again lowers
        { CClimbView::IDC_SINGLES, 3 }, // 3, 6 and A
        { CClimbView::IDC_PAIRS, 6 }, // switches in one press: 4, 7, J
        { CClimbView::IDC_RUNS, 0 }, // no straights in climbing
    };
    for (const auto& p : presses) {
        t.View().Button(p.button)->click();
        EXPECT_EQ(Raised(), p.raised) << p.button;
    }
    EXPECT_EQ(t.Dlg().SelectMode(), 4);
    // Raised cards are drawn 20 pixels up.
    t.View().Button(CClimbView::IDC_PAIRS)->click();
    const LayoutElement* anchor = t.Layout().FindElementByName(QStringLiteral("下牌-00"));
    for (CardId c : OfFace(7))
        EXPECT_EQ(CardElement(c)->m_rcPos.top, anchor->m_rcPos.top - 20);
}

TEST_F(ClimbViewTest, SortMenuTicksTheModeAndResorts)
{
    DealOwnTurn(Row("3 4 4 5 5 5 A"));
    QStringList ticked;
    CGameView::SetMenuRunner([&ticked](QMenu& menu, const QPoint&) {
        for (QAction* a : menu.actions())
            if (a->isChecked())
                ticked << a->text();
        return CClimbView::ID_SORT_BY_COUNT;
    });
    t.Table().m_Scene.m_bySortMode = 0;
    t.View().Button(CClimbView::IDC_SORT)->click();
    CGameView::SetMenuRunner(nullptr);
    EXPECT_EQ(ticked, QStringList { QStringLiteral("按大小排") });
    EXPECT_EQ(t.Table().m_Scene.m_bySortMode, 2);
    // By count: the 5s (three of them) lead the hand.
    EXPECT_EQ(t.Table().m_Rules.FaceOf(t.Table().m_Scene.m_Seats[0].m_Hand[0]),
        t.Table().m_Rules.FaceOf(Row("5")[0]));
}

TEST_F(ClimbViewTest, BadgeClickDragEmptySpaceAndAutoPlay)
{
    DealOwnTurn(Row("3 4 5 6 7 8 9 9 9 J Q K"));
    const std::vector<CardId> nines = OfFace(t.Table().m_Rules.FaceOf(Row("9")[0]));
    ASSERT_EQ(nines.size(), 3u);
    // The nines' badge raises all three, a second click lowers them.
    std::vector<LayoutElement*> badges;
    t.Layout().CollectElementsByName(QStringLiteral("new_辅助字"), badges, 1);
    const LayoutElement* nineBadge = nullptr;
    for (const LayoutElement* b : badges)
        if (std::find(nines.begin(), nines.end(), CardId(b->m_nTag)) != nines.end())
            nineBadge = b;
    ASSERT_TRUE(nineBadge);
    const QPoint badgeAt(nineBadge->m_rcPos.left + 2, nineBadge->m_rcPos.top + 2);
    t.View().OnLButtonDown(badgeAt.x(), badgeAt.y());
    t.View().OnLButtonUp();
    EXPECT_EQ(Raised(), 3);
    for (CardId c : nines)
        EXPECT_TRUE(t.View().IsCardRaised(c));
    // The badge moved up with its card.
    t.Layout().CollectElementsByName(QStringLiteral("new_辅助字"), badges, 1);
    t.View().OnLButtonDown(nineBadge->m_rcPos.left + 2, nineBadge->m_rcPos.top + 2);
    t.View().OnLButtonUp();
    EXPECT_EQ(Raised(), 0);

    // A drag from the lowest card over four neighbours raises five; back
    // over them changes nothing.
    const ClimbCardRow hand = t.Table().m_Scene.m_Seats[0].m_Hand;
    std::vector<LayoutElement*> cards;
    for (int i = 0; i < 12; ++i)
        cards.push_back(CardElement(hand[std::size_t(i)]));
    std::sort(cards.begin(), cards.end(),
        [](const LayoutElement* a, const LayoutElement* b) { return a->m_rcPos.left < b->m_rcPos.left; });
    const QPoint start = StripOf(cards[0]);
    t.View().OnLButtonDown(start.x(), start.y());
    for (int i = 1; i <= 4; ++i)
        t.View().OnMouseMove(true, StripOf(cards[std::size_t(i)]).x(), start.y());
    EXPECT_EQ(Raised(), 5);
    for (int i = 4; i >= 0; --i)
        t.View().OnMouseMove(true, StripOf(cards[std::size_t(i)]).x(), start.y() - 20);
    EXPECT_EQ(Raised(), 5);
    t.View().OnLButtonUp();

    // Empty space lowers the hand with one click sound.
    t.app.sounds.clear();
    t.View().OnLButtonDown(500, 300);
    EXPECT_EQ(Raised(), 0);
    t.View().OnLButtonDown(500, 300);
    EXPECT_EQ(Raised(), 0);

    // On auto-play clicks change nothing.
    t.Dlg().SetAutoPlayOn(0, false);
    t.View().OnLButtonDown(start.x(), start.y());
    EXPECT_EQ(Raised(), 0);
}

TEST_F(ClimbViewTest, AQuickDragTakesEveryCardThePointerPassedBetweenTwoMoves)
{
    DealOwnTurn(Row("3 4 5 6 7 8 9 10 J Q K A"));
    const ClimbCardRow hand = t.Table().m_Scene.m_Seats[0].m_Hand;
    std::vector<LayoutElement*> cards;
    for (int i = 0; i < 12; ++i)
        cards.push_back(CardElement(hand[std::size_t(i)]));
    std::sort(cards.begin(), cards.end(),
        [](const LayoutElement* a, const LayoutElement* b) { return a->m_rcPos.left < b->m_rcPos.left; });
    auto raisedOf = [&] {
        std::vector<int> out;
        for (int i = 0; i < 12; ++i)
            if (t.View().IsCardRaised(CardId(cards[std::size_t(i)]->m_nTag)))
                out.push_back(i);
        return out;
    };
    // From the first card to the seventh in one move event: the five
    // between are taken too.
    const QPoint start = StripOf(cards[0]);
    t.View().OnLButtonDown(start.x(), start.y());
    t.View().OnMouseMove(true, StripOf(cards[6]).x(), start.y());
    EXPECT_EQ(raisedOf(), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6 }));
    // On to the last card slanting up a little, in one move again.
    t.View().OnMouseMove(true, StripOf(cards[11]).x(), start.y() - 10);
    EXPECT_EQ(raisedOf().size(), 12u);
    t.View().OnLButtonUp();

    // A new drag lowering from the last card back to the third: the cards
    // passed go down, the first two stay up.
    const QPoint back = StripOf(cards[11]);
    t.View().OnLButtonDown(back.x(), back.y() - 20);
    t.View().OnMouseMove(true, StripOf(cards[2]).x(), back.y() - 20);
    t.View().OnLButtonUp();
    EXPECT_EQ(raisedOf(), (std::vector<int> { 0, 1 }));
    // A move without the button takes nothing, and the next drag starts
    // from its own press, not from where the last one ended.
    t.View().OnMouseMove(false, StripOf(cards[8]).x(), start.y());
    t.View().OnLButtonDown(StripOf(cards[8]).x(), start.y());
    t.View().OnMouseMove(true, StripOf(cards[9]).x(), start.y());
    t.View().OnLButtonUp();
    EXPECT_EQ(raisedOf(), (std::vector<int> { 0, 1, 8, 9 }));
}

TEST_F(ClimbViewTest, RaisingAndLoweringPaintOverWhereTheBadgeWas)
{
    DealOwnTurn(Row("3 4 5 5 5 6 8 8 2 2 2 2 2 2 2 2 2 2"));
    t.View().PaintAll();
    // A click on a card raises it, another lowers it, its badge going with
    // it (ten 2s: a badge a pixel wider than the card). What the partial
    // repaints leave on the screen must be what a whole repaint draws.
    CClimbCardLogic& rules = t.Table().m_Rules;
    for (const int face :
        { rules.FaceOf(Row("5")[0]), rules.FaceOf(Row("8")[0]), rules.FaceOf(Row("2")[0]) }) {
        for (const CardId c : OfFace(face)) {
            for (int click = 0; click < 2; ++click) {
                SCOPED_TRACE(testing::Message() << "card " << c << " click " << click);
                const LayoutElement* e = CardElement(c);
                ASSERT_TRUE(e);
                t.View().OnLButtonDown(e->m_rcPos.left + 5, e->m_rcPos.top + 30);
                t.View().OnLButtonUp();
                const QImage partial = t.View().Screen().copy();
                t.View().PaintAll();
                EXPECT_TRUE(partial == t.View().Screen()) << "a piece of the old picture stays";
                // Raised or not, the badge keeps inside its card's height.
                if (const LayoutElement* b = t.Layout().FindElement("new_辅助字%d_%d", 0, int(c))) {
                    EXPECT_GE(b->m_rcPos.top, e->m_rcPos.top);
                    EXPECT_LE(b->m_rcPos.bottom, e->m_rcPos.bottom);
                }
            }
        }
    }
}

TEST_F(ClimbViewTest, AutoPlayButtonAsksBeforeSwitchingOn)
{
    DealOwnTurn(Row("3 4 5"));
    for (const int answer : { IDNO, IDYES }) {
        QString asked;
        SetModalBoxHook([&asked, answer](CSkinMsgBoxDlg& box) {
            asked = box.Text();
            if (CSkinButton* press = box.Button(answer))
                press->click();
        });
        t.View().Button(CClimbView::IDC_AUTOPLAY)->click();
        EXPECT_EQ(asked, QStringLiteral("是否确认托管?"));
    }
    EXPECT_EQ(t.Dlg().autoPlays, std::vector<std::int32_t> { 1 });
    // Off needs no question.
    SetModalBoxHook([](CSkinMsgBoxDlg&) { ADD_FAILURE() << "asked to switch off"; });
    t.View().Button(CClimbView::IDC_AUTOPLAY)->click();
    EXPECT_EQ(t.Dlg().autoPlays, (std::vector<std::int32_t> { 1, 0 }));
    SetModalBoxHook(nullptr);
}

TEST_F(ClimbViewTest, RightClickPlaysAValidSelectionOrSaysWhyNot)
{
    DealOwnTurn(Row("3 4 5 5 9"));
    const std::vector<CardId> fives = OfFace(t.Table().m_Rules.FaceOf(Row("5")[0]));
    std::vector<CardId> wrong { fives[0], OfFace(t.Table().m_Rules.FaceOf(Row("9")[0]))[0] };
    t.View().RaiseCards(wrong.data(), 2, true, false);
    t.Dlg().UpdatePlayButtons(true);
    t.View().OnRButtonDown(10, 10);
    EXPECT_TRUE(t.Dlg().Bodies(CLM_C_PLAY).empty());
    EXPECT_EQ(theMsgBox().Text(), QStringLiteral("抱歉，这样不能出牌"));
    EXPECT_EQ(theMsgBox().Seconds(), 3);
    theMsgBox().hide();

    t.View().SetHandRaised(0, false, false, false);
    t.View().RaiseCards(fives.data(), 2, true, false);
    t.Dlg().UpdatePlayButtons(true);
    t.View().OnRButtonDown(10, 10);
    ASSERT_EQ(t.Dlg().Bodies(CLM_C_PLAY).size(), 1u);
    EXPECT_EQ(t.Table().CountHandCards(0), 3);
}

TEST_F(ClimbViewTest, PhraseMenuSendsTheWholeNameAndResultButtonsToggleTheMatchPanel)
{
    ASSERT_FALSE(t.Dlg().Voices().empty());
    ASSERT_TRUE(t.View().Button(CClimbView::IDC_VOICE));
    QStringList shown;
    CGameView::SetMenuRunner([&shown](QMenu& menu, const QPoint&) {
        for (QAction* a : menu.actions())
            shown << a->text();
        return menu.actions().back()->data().toInt();
    });
    t.View().Button(CClimbView::IDC_VOICE)->click();
    CGameView::SetMenuRunner(nullptr);
    ASSERT_EQ(shown.size(), qsizetype(t.Dlg().Voices().size()));
    for (const QString& s : shown)
        EXPECT_FALSE(s.contains(QLatin1Char('.'))) << s.toStdString();
    const auto bodies = t.Dlg().Bodies(CLM_C_QUICK_CHAT);
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_EQ(bodies[0].size(), 544);
    const QString sent = Gbk::Decode(bodies[0].mid(40).left(bodies[0].indexOf('\0', 40) - 40));
    EXPECT_EQ(sent, t.Dlg().Voices().back());
    EXPECT_EQ(Wire::GetU32(bodies[0].constData()), 11u);
    EXPECT_EQ(Wire::GetU32(bodies[0].constData() + 36), std::uint32_t(Gbk::Encode(sent).size()));

    // 查看成绩 and 关闭成绩 arrive as 41248 and 41249.
    CSkinButton* show = t.View().Button(CClimbView::IDC_VIEW_RESULT);
    CSkinButton* hide = t.View().Button(CClimbView::IDC_HIDE_RESULT);
    ASSERT_TRUE(show && hide);
    EXPECT_TRUE(t.View().OnCommand(41248));
    EXPECT_EQ(t.CountShown(QStringLiteral("查看成绩-00")), 1);
    EXPECT_FALSE(show->isVisibleTo(&t.View()));
    EXPECT_TRUE(hide->isVisibleTo(&t.View()));
    hide->click();
    EXPECT_EQ(t.CountShown(QStringLiteral("查看成绩-00")), 0);
    EXPECT_TRUE(show->isVisibleTo(&t.View()));
}

TEST_F(ClimbViewTest, QuickChatBubbleWithEmoteAndScreenshot)
{
    t.Dlg().show();
    ASSERT_TRUE(t.Dlg().ChatBox());
    DealOwnTurn(Row("3 4 5 5 9 9 9 K K 10 10 J Q A 2 2 2 2"));
    ClimbQuickChatBody chat;
    chat.userId = 22; // seat 2, a man
    chat.nickname = QStringLiteral("西家老王");
    chat.phrase = Gbk::Encode(QStringLiteral("/:05好牌.wav"));
    t.app.sounds.clear();
    t.Deliver(CLM_QUICK_CHAT, chat.Encode());
    const int pos = t.Dlg().PosOf(2);
    EXPECT_EQ(t.CountShown(QStringLiteral("说话-%1").arg(pos, 2, 10, QLatin1Char('0'))), 1);
    EXPECT_EQ(t.TextOf(QStringLiteral("new_说话文字-%1").arg(pos, 2, 10, QLatin1Char('0'))),
        QStringLiteral("好牌"));
    EXPECT_EQ(t.CountShown(QStringLiteral("new_表情子项-%1").arg(pos, 2, 10, QLatin1Char('0'))), 1);
    // The chat line keeps the code (the box draws it as the emote).
    const QString chatText = t.Dlg().ChatBox()->toPlainText();
    EXPECT_TRUE(chatText.contains(QStringLiteral("西家老王")) && chatText.contains(QStringLiteral("好牌")));

    // The flag at byte 32: the chat line only.
    ClimbQuickChatBody quiet = chat;
    quiet.userId = 21;
    quiet.nickname = QStringLiteral("南家小红");
    quiet.noBubble = 1;
    quiet.phrase = Gbk::Encode(QStringLiteral("大家好.wav"));
    t.Deliver(CLM_QUICK_CHAT, quiet.Encode());
    EXPECT_EQ(
        t.CountShown(QStringLiteral("new_说话文字-%1").arg(t.Dlg().PosOf(1), 2, 10, QLatin1Char('0'))), 0);

    t.View().PaintAll();
    QImage shot(t.View().size(), QImage::Format_ARGB32_Premultiplied);
    t.View().render(&shot);
    EXPECT_TRUE(shot.save(QDir::currentPath() + QStringLiteral("/climb-bubble.png")));
}

TEST_F(ClimbViewTest, SelectionButtonsScreenshot)
{
    DealOwnTurn(BigHand());
    t.View().Button(CClimbView::IDC_TRIPLES)->click();
    EXPECT_EQ(Raised(), 9);
    t.View().PaintAll();
    QImage shot(t.View().size(), QImage::Format_ARGB32_Premultiplied);
    t.View().render(&shot);
    EXPECT_TRUE(shot.save(QDir::currentPath() + QStringLiteral("/climb-select.png")));
}

TEST_F(ClimbViewTest, TurnClockStandsByTheSeatWhoseTurnItIs)
{
    CLayoutController& layout = t.Layout();
    const LayoutElement* digit = layout.FindElement("时间-%02d", 0);
    ASSERT_NE(digit, nullptr);
    const int step = digit->m_rcPicOrig.Width() + 4;
    for (int pos = 0; pos < 4; ++pos) {
        SCOPED_TRACE(pos);
        t.View().Clock().Draw(pos, 7);
        const LayoutElement* place = layout.FindElement("时间位置-%d%d", pos, 0);
        const LayoutElement* frameAt = layout.FindElement("时间外框位置-%02d", pos);
        ASSERT_NE(place, nullptr);
        ASSERT_NE(frameAt, nullptr);
        // "07": two digits side by side from the position's digit place.
        EXPECT_EQ(t.CountShown(QStringLiteral("new_时间")), 2);
        const LayoutElement* first = layout.FindElement("new_时间_%d_%s", 0, "0");
        const LayoutElement* second = layout.FindElement("new_时间_%d_%s", 1, "7");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->m_rcPos.left, place->m_rcPos.left);
        EXPECT_EQ(first->m_rcPos.top, place->m_rcPos.top);
        EXPECT_EQ(second->m_rcPos.left, place->m_rcPos.left + step);
        // The frame moves to the position's frame place, under the digits.
        const LayoutElement* frame = layout.FindElement("时间外框-00");
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->m_bHidden);
        EXPECT_EQ(frame->m_rcPos.left, frameAt->m_rcPos.left);
        EXPECT_EQ(frame->m_rcPos.top, frameAt->m_rcPos.top);
        EXPECT_LT(frame->m_nOrder, first->m_nOrder);
    }
    // A position without places shows no clock at all.
    t.View().Clock().Draw(5, 7);
    EXPECT_EQ(t.CountShown(QStringLiteral("new_时间")), 0);
    EXPECT_TRUE(layout.FindElement("时间外框-00")->m_bHidden);
}

TEST(ClimbViewDrawing, AFiftyTwoCardHandFitsTheViewAtEveryWidth)
{
    // About 1024 pixels wide (the table beside the user list) and around it:
    // no card of either row reaches past an edge of the view.
    for (int width : { 800, 1000, 1020, 1024, 1040, 1053, 1059, 1060, 1280 }) {
        TableOptions o;
        o.viewSize = QSize(width, 700);
        ClimbTable t(o);
        ASSERT_TRUE(t.Start());
        t.Deliver(CLM_DEAL, Deal(0, BigHand(), 3).Encode());
        std::vector<LayoutElement*> list;
        t.Layout().CollectElementsByName(QStringLiteral("new_发3_"), list, 1);
        ASSERT_EQ(list.size(), 52u) << width;
        for (const LayoutElement* e : list) {
            EXPECT_GE(e->m_rcPos.left, 0) << width;
            EXPECT_LE(e->m_rcPos.right, width) << width;
        }
    }
}

// The table at a 1024 x 768 screen and at a 1280 x 800 screen, beside the
// frame's panel: the right seat's texts clear of the selection buttons under
// them, the own clock clear of the raised back row of a two-row hand, the
// buttons clear of the hand, the own rank clear of the left seat's texts.
TEST(ClimbViewDrawing, AtBothScreenSizesTheSeatTextsButtonsClockAndHandStayApart)
{
    for (const QSize size : { QSize(785, 739), QSize(1041, 771) }) {
        SCOPED_TRACE(size.width());
        TableOptions o;
        o.viewSize = size;
        ClimbTable t(o);
        ASSERT_TRUE(t.Start());
        t.Deliver(CLM_DEAL, Deal(0, BigHand(), 0).Encode());
        int right = -1;
        for (int s = 0; s < kSeats; ++s)
            if (t.Dlg().PosOf(s) == 2)
                right = s;
        ASSERT_GE(right, 0);
        t.Table().m_Scene.m_Seats[std::size_t(right)].m_nBonus = 12;
        t.View().DrawSeatInfo(right, false);
        t.View().ShowCapturedPoints(right, false);
        std::vector<QRect> texts;
        for (const char* name : { "位置张数-02", "奖励-02", "抓分-02" }) {
            const LayoutElement* e = t.Layout().FindElementByName(QString::fromUtf8(name));
            ASSERT_TRUE(e && !e->m_bHidden) << name;
            texts.push_back(e->m_rcPos.ToQRect());
        }
        // The own rank keeps off the left seat's texts above it.
        t.View().ShowRank(0, 0, false);
        const LayoutElement* rank = t.Layout().FindElementByName(QStringLiteral("位置名次-03"));
        ASSERT_TRUE(rank && !rank->m_bHidden);
        for (const char* name : { "名字-00", "位置张数-00", "奖励-00", "抓分-00" }) {
            const LayoutElement* e = t.Layout().FindElementByName(QString::fromUtf8(name));
            ASSERT_TRUE(e) << name;
            EXPECT_FALSE(rank->m_rcPos.ToQRect().intersects(e->m_rcPos.ToQRect()))
                << "the own rank covers " << name;
        }

        // Every back-row card raised: the two rows are there at both sizes.
        const LayoutElement* anchor = t.Layout().FindElementByName(QStringLiteral("下牌-00"));
        ASSERT_TRUE(anchor);
        std::vector<LayoutElement*> hand;
        t.Layout().CollectElementsByName(QStringLiteral("new_发3_"), hand, 1);
        std::vector<CardId> backRow;
        for (const LayoutElement* e : hand)
            if (e->m_rcPos.top < anchor->m_rcPos.top)
                backRow.push_back(CardId(e->m_nTag));
        ASSERT_FALSE(backRow.empty());
        t.View().RaiseCards(backRow.data(), int(backRow.size()), true, false);
        std::vector<QRect> cards;
        for (const LayoutElement* e : hand)
            cards.push_back(e->m_rcPos.ToQRect());

        for (const int id :
            { CClimbView::IDC_BOMBS, CClimbView::IDC_SINGLES, CClimbView::IDC_PAIRS, CClimbView::IDC_TRIPLES,
                CClimbView::IDC_RUNS, CClimbView::IDC_SORT, CClimbView::IDC_PLAY, CClimbView::IDC_PASS }) {
            const QRect button = t.View().Button(id)->geometry();
            for (const QRect& r : texts)
                EXPECT_FALSE(button.intersects(r)) << "button " << id << " covers a seat text";
            for (const QRect& r : cards)
                EXPECT_FALSE(button.intersects(r)) << "button " << id << " covers a card";
        }
        // The own turn's clock, frame and digits.
        ASSERT_EQ(t.View().Clock().m_nViewPos, CClimbView::kOwnPos);
        std::vector<LayoutElement*> clock;
        t.Layout().CollectElementsByName(QStringLiteral("new_时间"), clock, 1);
        clock.push_back(t.Layout().FindElementByName(QStringLiteral("时间外框-00")));
        ASSERT_EQ(clock.size(), 3u);
        for (const LayoutElement* c : clock) {
            ASSERT_FALSE(c->m_bHidden);
            for (const QRect& r : cards)
                EXPECT_FALSE(c->m_rcPos.ToQRect().intersects(r)) << "the clock covers a card";
        }
        for (const QRect& r : cards)
            EXPECT_FALSE(rank->m_rcPos.ToQRect().intersects(r)) << "the own rank covers a card";
        t.View().PaintAll();
        QImage shot(t.View().size(), QImage::Format_ARGB32_Premultiplied);
        t.View().render(&shot);
        EXPECT_TRUE(shot.save(QDir::currentPath() + QStringLiteral("/climb-table-%1.png").arg(size.width())));
    }
}

// The longest names a seat takes (20 bytes in GBK), at both screens and
// at every seat: each name is drawn on one line in its box, whole or cut
// with an ellipsis, and no glyph of it is clipped by the box's edges.
TEST(ClimbViewDrawing, LongNamesKeepToOneUnclippedLineAtEverySeat)
{
    const char* const names[] = { "欢乐四副牌高手大师傅", "abcdefghijklmnopqrst", "欢乐Player四副牌高手" };
    for (const QSize size : { QSize(785, 739), QSize(1041, 771) })
        for (const char* name : names) {
            SCOPED_TRACE(testing::Message() << size.width() << " " << name);
            TableOptions o;
            o.viewSize = size;
            ClimbTable t(o);
            ASSERT_TRUE(t.Start());
            const QString nickname = QString::fromUtf8(name);
            ASSERT_EQ(Gbk::Encode(nickname).size(), 20);
            for (int seat = 0; seat < kSeats; ++seat)
                t.SeatUser(seat, seat == 0 ? 11u : 20u + std::uint32_t(seat), nickname, 1);
            t.Deliver(CLM_DEAL, Deal(0, Row("3 4 5"), 0).Encode());
            auto shoot = [&t] {
                t.View().PaintAll();
                QImage shot(t.View().size(), QImage::Format_ARGB32_Premultiplied);
                t.View().render(&shot);
                return shot;
            };
            const QImage with = shoot();
            std::vector<LayoutElement*> boxes;
            for (int pos = 0; pos < kSeats; ++pos) {
                LayoutElement* e = t.Layout().FindElement("名字-%02d", pos);
                ASSERT_TRUE(e && !e->m_bHidden) << pos;
                ASSERT_EQ(Gbk::Decode(e->Text()), nickname);
                boxes.push_back(e);
            }
            for (LayoutElement* e : boxes)
                e->m_bHidden = true;
            const QImage without = shoot();
            for (int pos = 0; pos < kSeats; ++pos) {
                const LayoutElement* e = boxes[std::size_t(pos)];
                const QRect box = e->m_rcPos.ToQRect();
                const QRect ink = TestSupport::InkBounds(with, without, box.adjusted(-4, -4, 4, 4));
                const QFontMetrics metrics(FontText::Parse(Gbk::Decode(e->Font())).font);
                EXPECT_FALSE(ink.isEmpty());
                EXPECT_FALSE(TestSupport::InkCutByBox(ink, box, e->m_byTextAlign / 3))
                    << "seat " << pos << ": the name's ink " << ink.x() << "," << ink.y() << " "
                    << ink.width() << "x" << ink.height() << " reaches the edge of its box " << box.x() << ","
                    << box.y() << " " << box.width() << "x" << box.height();
                EXPECT_LE(ink.height(), metrics.height()) << "seat " << pos << ": more than one line";
            }
            if (name == names[0]) {
                EXPECT_TRUE(with.save(
                    QDir::currentPath() + QStringLiteral("/climb-long-names-%1.png").arg(size.width())));
            }
        }
}

// The result text as the server writes it for winners with long names:
// each name stays whole on one line, the score ("分 640 : 90") never breaks
// across lines, and when the text needs more lines than the sheet holds,
// what stands before the score gives way to it.
TEST(ClimbViewDrawing, TheResultTextKeepsNamesAndTheScoreWholeOnALine)
{
    const struct Case {
        const char* partner; // the own partner's name, the own being the first of the text
        const char* text;
    } cases[] = {
        { "", "欢乐四副牌高手大师傅、电脑胜 双下  分 640 : 90" },
        { "快乐打牌小能手一二三", "欢乐四副牌高手大师傅、快乐打牌小能手一二三胜  分 200 : 100" },
        { "快乐打牌小能手一二三", "欢乐四副牌高手大师傅、快乐打牌小能手一二三胜 双下  分 640 : 90" },
        { "快乐打牌小能手一二", "欢乐四副牌高手大师傅、快乐打牌小能手一二胜 双下  分 1280 : 640" },
    };
    const QRegularExpression score(QStringLiteral("分 \\d+ : \\d+"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClimbTable t;
        ASSERT_TRUE(t.Start());
        const QString own = QStringLiteral("欢乐四副牌高手大师傅");
        const QString partner = QString::fromUtf8(c.partner);
        t.SeatUser(0, 11u, own, 1);
        if (!partner.isEmpty())
            t.SeatUser(2, 22u, partner, 1);
        t.Deliver(CLM_DEAL, Deal(0, Row("3 4 5"), 0).Encode());
        ClimbResult r;
        r.coins = { 640, -640, 640, -640 };
        r.text = QString::fromUtf8(c.text);
        ASSERT_LE(Gbk::Encode(r.text).size(), 63);
        t.Deliver(CLM_RESULT, r.Encode());
        CClimbResultDlg* sheet = t.View().ResultDlg();
        ASSERT_TRUE(sheet && sheet->isVisibleTo(&t.View()));
        const QStringList lines = sheet->TextLines();
        const QFontMetrics metrics(CClimbResultDlg::TextFont());
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_LE(lines.size() * metrics.lineSpacing(), sheet->TextArea().height());
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), sheet->TextArea().width()) << line.toStdString();
        const QString scoreText = score.match(r.text).captured();
        ASSERT_FALSE(scoreText.isEmpty());
        EXPECT_TRUE(lines.back().endsWith(scoreText)) << lines.join(u'|').toStdString();
        // All of the text shows, or an ellipsis marks where some is left out.
        const bool ellipsis = lines.join(QString()).contains(QChar(0x2026));
        auto bare = [](QString s) { return s.remove(u' '); };
        EXPECT_TRUE(ellipsis || bare(lines.join(QString())) == bare(r.text))
            << lines.join(u'|').toStdString();
        // Each name shows whole on a line, or begins the one line that
        // ends it with an ellipsis.
        for (const QString& name : { own, partner }) {
            if (name.isEmpty())
                continue;
            const bool whole
                = std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(name); });
            const bool cut = std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
                const qsizetype at = l.indexOf(QChar(0x2026));
                return at > 0 && name.startsWith(l.left(at).section(QStringLiteral("、"), -1));
            });
            EXPECT_TRUE(whole || (ellipsis && cut))
                << name.toStdString() << ": " << lines.join(u'|').toStdString();
        }
        if (c.text == cases[2].text) {
            QImage shot(sheet->size(), QImage::Format_ARGB32);
            shot.fill(Qt::black);
            sheet->render(&shot);
            EXPECT_TRUE(shot.save(QDir::currentPath() + QStringLiteral("/climb-result-long-names.png")));
        }
    }
}

// The same two screens: back-row cards raised by 炸 or by clicks, then a
// selection button lowers them. What stays on the screen after the press
// must be what a whole repaint draws, or a lowered card shows its raised
// strip as well.
TEST(ClimbViewDrawing, SelectionButtonsRepaintWhereBackRowCardsWere)
{
    for (const QSize size : { QSize(785, 739), QSize(1041, 771) }) {
        SCOPED_TRACE(size.width());
        TableOptions o;
        o.viewSize = size;
        ClimbTable t(o);
        ASSERT_TRUE(t.Start());
        t.Deliver(CLM_DEAL, Deal(0, BigHand(), 0).Encode());
        const LayoutElement* anchor = t.Layout().FindElementByName(QStringLiteral("下牌-00"));
        ASSERT_TRUE(anchor);
        std::vector<LayoutElement*> hand;
        t.Layout().CollectElementsByName(QStringLiteral("new_发3_"), hand, 1);
        std::vector<const LayoutElement*> backRow;
        for (const LayoutElement* e : hand)
            if (e->m_rcPos.top < anchor->m_rcPos.top)
                backRow.push_back(e);
        ASSERT_FALSE(backRow.empty());
        auto raisedOnBackRow = [&] {
            return std::count_if(backRow.begin(), backRow.end(),
                [&](const LayoutElement* e) { return t.View().IsCardRaised(CardId(e->m_nTag)); });
        };
        auto click = [&](QPoint at) {
            for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
                QMouseEvent e(type, QPointF(at), QPointF(at), QPointF(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&t.View(), &e);
            }
        };
        constexpr int kByClicks = 0;
        // 单 finds no single in this hand, 对 and 三 raise other faces of the
        // back row, 顺 finds nothing in climbing.
        struct Step {
            int raiseBy, lowerBy;
        };
        const Step steps[]
            = { { CClimbView::IDC_BOMBS, CClimbView::IDC_SINGLES }, { kByClicks, CClimbView::IDC_PAIRS },
                  { CClimbView::IDC_BOMBS, CClimbView::IDC_TRIPLES }, { kByClicks, CClimbView::IDC_RUNS } };
        t.View().PaintAll();
        for (const auto& s : steps) {
            SCOPED_TRACE(testing::Message() << "raised by " << s.raiseBy << ", lowered by " << s.lowerBy);
            if (s.raiseBy == kByClicks) {
                for (const LayoutElement* e : backRow)
                    if (!t.View().IsCardRaised(CardId(e->m_nTag)))
                        click({ e->m_rcPos.left + 5, e->m_rcPos.top + 30 });
            } else {
                t.View().Button(s.raiseBy)->click();
            }
            const auto raised = raisedOnBackRow();
            ASSERT_GT(raised, 0);
            t.View().Button(s.lowerBy)->click();
            ASSERT_LT(raisedOnBackRow(), raised);
            const QImage partial = t.View().Screen().copy();
            t.View().PaintAll();
            EXPECT_TRUE(partial == t.View().Screen()) << "a piece of a raised card stays";
        }
    }
}

TEST_F(ClimbViewTest, AutoPlayShowsTheRobotOnTheSeatAndTheOwnBanner)
{
    DealOwnTurn(Row("3 4 5"));
    const QString banner = QStringLiteral("托管中-00");
    EXPECT_EQ(t.CountShown(banner), 0);
    EXPECT_EQ(t.CountShown(QStringLiteral("机器1-00")), 0) << "the template stays hidden";
    ClimbAutoPlayStateBody on;
    on.seat = 2;
    on.on = 1;
    t.Deliver(MSG_AUTOPLAY_STATE, on.Encode());
    const int pos2 = t.Dlg().PosOf(2);
    const QString mark2 = QStringLiteral("new_机器_%1").arg(pos2, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(t.CountShown(mark2), 1);
    EXPECT_EQ(t.CountShown(banner), 0) << "another seat's auto-play is no own banner";
    const LayoutElement* place = t.Layout().FindElement("位置托管-%02d", pos2);
    const LayoutElement* mark = t.Layout().FindElementByName(mark2);
    ASSERT_TRUE(place && mark);
    EXPECT_EQ(mark->m_rcPos.left, place->m_rcPos.left);
    EXPECT_EQ(mark->m_rcPos.top, place->m_rcPos.top);

    // Every seat's robot stands on its own place, inside the view.
    for (std::uint8_t seat : { 1, 3 }) {
        on.seat = seat;
        t.Deliver(MSG_AUTOPLAY_STATE, on.Encode());
        const int pos = t.Dlg().PosOf(seat);
        const LayoutElement* m = t.Layout().FindElement("new_机器_%02d", pos);
        const LayoutElement* at = t.Layout().FindElement("位置托管-%02d", pos);
        ASSERT_TRUE(m && at) << int(seat);
        EXPECT_FALSE(m->m_bHidden) << int(seat);
        EXPECT_EQ(m->m_rcPos.left, at->m_rcPos.left) << int(seat);
        EXPECT_EQ(m->m_rcPos.top, at->m_rcPos.top) << int(seat);
        EXPECT_TRUE(t.View().ClientRect().Contains(m->m_rcPos.left, m->m_rcPos.top)) << int(seat);
    }
    // A new window size moves each robot with its place.
    t.View().resize(1040, 770);
    for (std::uint8_t seat : { 1, 2, 3 }) {
        const int pos = t.Dlg().PosOf(seat);
        const LayoutElement* m = t.Layout().FindElement("new_机器_%02d", pos);
        const LayoutElement* at = t.Layout().FindElement("位置托管-%02d", pos);
        ASSERT_TRUE(m && at) << int(seat);
        EXPECT_EQ(m->m_rcPos.left, at->m_rcPos.left) << int(seat);
        EXPECT_EQ(m->m_rcPos.top, at->m_rcPos.top) << int(seat);
    }
    t.View().PaintAll();
    QImage shot(t.View().size(), QImage::Format_ARGB32_Premultiplied);
    t.View().render(&shot);
    EXPECT_TRUE(shot.save(QDir::currentPath() + QStringLiteral("/climb-autoplay.png")));

    on.seat = 0;
    t.Deliver(MSG_AUTOPLAY_STATE, on.Encode());
    EXPECT_EQ(t.CountShown(banner), 1);
    EXPECT_EQ(t.CountShown(QStringLiteral("new_机器_03")), 1);
    EXPECT_EQ(t.View().Button(CClimbView::IDC_AUTOPLAY)->text(), QStringLiteral("取消托管"));

    ClimbAutoPlayStateBody off = on;
    off.on = 0;
    t.Deliver(MSG_AUTOPLAY_STATE, off.Encode());
    EXPECT_EQ(t.CountShown(banner), 0);
    EXPECT_EQ(t.CountShown(QStringLiteral("new_机器_03")), 0);
    EXPECT_EQ(t.CountShown(mark2), 1);
    EXPECT_EQ(t.View().Button(CClimbView::IDC_AUTOPLAY)->text(), QStringLiteral("托 管"));
}

TEST_F(ClimbViewTest, EachSeatsRobotReachesTheScreenWhenItComes)
{
    // During the declarations nothing else repaints the side seats' places.
    t.Deliver(CLM_DEAL, Deal(t.Own(), Row("3 4 5"), t.Own(), kStateDeclaring).Encode());
    t.View().PaintAll();
    for (std::uint8_t seat : { 1, 2, 3 }) {
        const int pos = t.Dlg().PosOf(seat);
        const LayoutElement* place = t.Layout().FindElement("位置托管-%02d", pos);
        ASSERT_TRUE(place) << int(seat);
        const QRect area = place->m_rcPos.ToQRect();
        const QImage before = t.View().Screen().copy(area);
        ClimbAutoPlayStateBody on;
        on.seat = seat;
        on.on = 1;
        t.Deliver(MSG_AUTOPLAY_STATE, on.Encode());
        EXPECT_NE(t.View().Screen().copy(area), before) << int(seat);
    }
}

TEST_F(ClimbViewTest, ButtonsWearTheirSkinFilesAndTheResultButtonsWaitHidden)
{
    // At start-up neither match button shows.
    EXPECT_FALSE(t.View().Button(CClimbView::IDC_VIEW_RESULT)->isVisibleTo(&t.View()));
    EXPECT_FALSE(t.View().Button(CClimbView::IDC_HIDE_RESULT)->isVisibleTo(&t.View()));
    // No 提示: no control sends the hint command.
    EXPECT_EQ(t.View().Button(CClimbView::IDC_HINT), nullptr);

    t.Dlg().LoadSkinBitmaps(t.app.GetSkinDir());
    const QString pic = t.app.GetPicDir();
    const QString common = t.app.GetCommonImageDir();
    const QString skin = t.app.GetSkinDir();
    const struct {
        int id;
        QString file;
        const char* caption;
    } cases[] = { { CClimbView::IDC_START, pic + QStringLiteral("开始.bmp"), "" },
        { CClimbView::IDC_PLAY, pic + QStringLiteral("出牌.bmp"), "" },
        { CClimbView::IDC_DECLARE, pic + QStringLiteral("亮喜.bmp"), "" },
        { CClimbView::IDC_REFUSE, pic + QStringLiteral("不亮.bmp"), "" },
        { CClimbView::IDC_PASS, pic + QStringLiteral("不出.bmp"), "" },
        { CClimbView::IDC_VOICE, common + QStringLiteral("smallbutton.bmp"), "语音2" },
        { CClimbView::IDC_AUTOPLAY, common + QStringLiteral("smallbutton.bmp"), "托 管" },
        { CClimbView::IDC_SORT, common + QStringLiteral("smallbutton.bmp"), "排列方式" },
        { CClimbView::IDC_BOMBS, common + QStringLiteral("smallbutton1.bmp"), "炸" },
        { CClimbView::IDC_SINGLES, common + QStringLiteral("smallbutton1.bmp"), "单" },
        { CClimbView::IDC_PAIRS, common + QStringLiteral("smallbutton1.bmp"), "对" },
        { CClimbView::IDC_RUNS, common + QStringLiteral("smallbutton1.bmp"), "顺" },
        { CClimbView::IDC_TRIPLES, common + QStringLiteral("smallbutton1.bmp"), "三" },
        { CClimbView::IDC_VIEW_RESULT, skin + QStringLiteral("按钮比赛信息.bmp"), "" },
        { CClimbView::IDC_HIDE_RESULT, skin + QStringLiteral("按钮关闭信息.bmp"), "" } };
    for (const auto& c : cases) {
        CSkinButton* b = t.View().Button(c.id);
        ASSERT_TRUE(b) << c.id;
        EXPECT_TRUE(QFileInfo(c.file).isFile()) << c.file.toStdString();
        EXPECT_EQ(QFileInfo(b->Image().File()).canonicalFilePath(), QFileInfo(c.file).canonicalFilePath())
            << c.id;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption)) << c.id;
    }
}

TEST_F(ClimbViewTest, SeatTextsShowAsAskedAndNeverAtAFreeSeat)
{
    const int pos1 = t.Dlg().PosOf(1);
    const QString bonus = QStringLiteral("奖励-%1").arg(pos1, 2, 10, QLatin1Char('0'));
    const QString points = QStringLiteral("抓分-%1").arg(pos1, 2, 10, QLatin1Char('0'));
    // Between hands too: the seat's texts follow the flag.
    ASSERT_EQ(t.Table().m_Scene.m_byState, kStateNone);
    t.View().DrawSeatInfo(1, false, true);
    EXPECT_EQ(t.CountShown(bonus), 1);
    EXPECT_EQ(t.CountShown(points), 1);
    EXPECT_EQ(t.TextOf(bonus), QStringLiteral("喜:0"));
    t.View().DrawSeatInfo(1, false, false);
    EXPECT_EQ(t.CountShown(bonus), 0);
    EXPECT_EQ(t.CountShown(points), 0);
}

TEST_F(ClimbViewTest, ResultTextWrapsEndsWithAnEllipsisAndTakesTheLastScoreCellsColour)
{
    DealOwnTurn(Row("3 4 5"));
    ClimbResult r;
    r.coins = { 20, -20, 20, -20 };
    r.text = QStringLiteral(
        "上游东家阿明，二游西家老王，双上游加倍，本局得分一百二十分，喜四个，对家过关，下局北家先出牌");
    t.Deliver(CLM_RESULT, r.Encode());
    CClimbResultDlg* sheet = t.View().ResultDlg();
    ASSERT_TRUE(sheet && sheet->isVisibleTo(&t.View()));
    const QRect area = sheet->TextArea();
    ASSERT_FALSE(area.isEmpty());
    const QFont font = CClimbResultDlg::TextFont();
    const QFontMetrics metrics(font);
    const QStringList lines = CClimbResultDlg::WrapResultText(sheet->Record().text, font, area.size());
    ASSERT_GE(lines.size(), 1);
    EXPECT_LE(lines.size() * metrics.lineSpacing(), std::max(area.height(), metrics.lineSpacing()));
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), area.width()) << line.toStdString();
    // The field's 64 bytes fill two lines of the sheet; a smaller place cuts
    // the last line that fits with an ellipsis.
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), sheet->Record().text);
    const QSize small(area.width() / 2, metrics.lineSpacing() * 2);
    const QStringList cut = CClimbResultDlg::WrapResultText(sheet->Record().text, font, small);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_TRUE(cut.back().endsWith(QChar(0x2026))) << cut.back().toStdString();
    EXPECT_LE(metrics.horizontalAdvance(cut.back()), small.width());
    // A short text is one line as it stands.
    EXPECT_EQ(CClimbResultDlg::WrapResultText(QStringLiteral("上游"), font, area.size()),
        QStringList { QStringLiteral("上游") });

    // Drawn in the colour of row 4's score cell, not that of its own element.
    const LayoutElement* row4 = t.Layout().FindElementByName(QStringLiteral("结果金币-04"));
    const LayoutElement* own = t.Layout().FindElementByName(QStringLiteral("结果文字-00"));
    ASSERT_TRUE(row4 && own);
    const COLORREF c4 = row4->GetTextColor();
    const QColor wanted(int(c4 & 0xFF), int((c4 >> 8) & 0xFF), int((c4 >> 16) & 0xFF));
    const COLORREF co = own->GetTextColor();
    const QColor notWanted(int(co & 0xFF), int((co >> 8) & 0xFF), int((co >> 16) & 0xFF));
    ASSERT_NE(wanted, notWanted);
    auto shoot = [sheet] {
        QImage shot(sheet->size(), QImage::Format_RGB32);
        shot.fill(Qt::black);
        sheet->render(&shot);
        return shot;
    };
    const QImage withText = shoot();
    ClimbResult blank = r;
    blank.text.clear();
    sheet->ShowRecord(blank);
    const QImage without = shoot();
    // The pixels the text changed: some in the wanted colour, none in the other.
    int inWanted = 0, inOther = 0, changed = 0;
    for (int y = 0; y < withText.height(); ++y)
        for (int x = 0; x < withText.width(); ++x) {
            if (withText.pixel(x, y) == without.pixel(x, y))
                continue;
            ++changed;
            const QColor px = withText.pixelColor(x, y);
            inWanted += px == wanted;
            inOther += px == notWanted;
        }
    EXPECT_GT(changed, 0);
    EXPECT_GT(inWanted, 0);
    EXPECT_EQ(inOther, 0);
}

TEST_F(ClimbViewTest, RobotsSetBeforeTheDealStayThroughIt)
{
    // The server puts its computer players on auto-play as the game starts,
    // before the deal.
    for (std::uint8_t seat : { 1, 2, 3 }) {
        ClimbAutoPlayStateBody on;
        on.seat = seat;
        on.on = 1;
        t.Deliver(MSG_AUTOPLAY_STATE, on.Encode());
    }
    t.Deliver(CLM_DEAL, Deal(t.Own(), BigHand(), t.Own(), kStateDeclaring).Encode());
    const QImage screen = t.View().Screen().copy();
    t.View().PaintAll();
    const QImage repainted = t.View().Screen().copy();
    for (std::uint8_t seat : { 1, 2, 3 }) {
        const int pos = t.Dlg().PosOf(seat);
        EXPECT_EQ(t.CountShown(QStringLiteral("new_机器_%1").arg(pos, 2, 10, QLatin1Char('0'))), 1)
            << int(seat);
        // What the screen shows is what a full repaint shows.
        const LayoutElement* m = t.Layout().FindElement("new_机器_%02d", pos);
        ASSERT_TRUE(m);
        const QRect r(m->m_rcPos.left, m->m_rcPos.top, m->m_rcPos.Width(), m->m_rcPos.Height());
        EXPECT_EQ(screen.copy(r), repainted.copy(r)) << int(seat);
    }
}

TEST(ClimbViewPanels, GameTypeSevenShowsPointsAndLoadingWritesNoLogLine)
{
    TestSupport::ExpectGameTypeSevenShowsPointsAndLoadsQuietly<ClimbTable, TableOptions>();
}
