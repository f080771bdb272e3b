// Selecting the own cards with the mouse: clicks, drags, a click on the
// empty table, and the right click that plays or refuses.
#include "tests/games/landlord/LandlordTestTable.h"

using namespace LandlordTest;
using namespace Landlord;

namespace {

const CardRow kHand = OwnHand();
const BottomRow kBottom { C(4, 1), C(5, 1), C(6, 1) };

} // namespace

TEST(LandlordMouse, AClickRaisesAndLowersACardAndRefreshesTheButtons)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom);
    const QPoint p = OnOwnCard(t, C(7, 2));
    const int restingTop = t.Element(QStringLiteral("new_发2_正面大牌-33_33"))->m_rcPos.top;
    t.View().OnLButtonDown(p.x(), p.y());
    t.View().OnLButtonUp(p.x(), p.y());
    EXPECT_EQ(RaisedCards(t), std::vector<CardId> { C(7, 2) });
    EXPECT_EQ(t.Element(QStringLiteral("new_发2_正面大牌-33_33"))->m_rcPos.top, restingTop - 20);
    EXPECT_TRUE(t.Button(CLandlordView::IDC_PLAY).isEnabled());
    EXPECT_EQ(t.app.waves.last(), QStringLiteral("card_click.wav"));

    const QPoint raised = OnOwnCard(t, C(7, 2));
    t.View().OnLButtonDown(raised.x(), raised.y());
    t.View().OnLButtonUp(raised.x(), raised.y());
    EXPECT_TRUE(RaisedCards(t).empty());
    EXPECT_FALSE(t.Button(CLandlordView::IDC_PLAY).isEnabled());
}

TEST(LandlordMouse, ADragTakesTheCardsThatStandAsTheFirstOneStood)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 1, kBottom);
    // One card in the middle of the run is raised already.
    t.Raise({ C(3, 0) });
    const QPoint from = OnOwnCard(t, C(1, 0));
    const QPoint to = OnOwnCard(t, C(5, 0));
    t.View().OnLButtonDown(from.x(), from.y());
    // The hand may be sorted either way: walk from one card to the other.
    const int step = to.x() >= from.x() ? 3 : -3;
    for (int x = from.x(); step > 0 ? x <= to.x() : x >= to.x(); x += step)
        t.View().OnMouseMove(x, from.y(), true);
    t.View().OnLButtonUp(to.x(), to.y());
    // 4 to 8 of diamonds were lowered and are raised now; the 6 stood raised
    // and stays so.
    const std::vector<CardId> raised = RaisedCards(t);
    for (CardId c : { C(1, 0), C(2, 0), C(3, 0), C(4, 0), C(5, 0) })
        EXPECT_NE(std::find(raised.begin(), raised.end(), c), raised.end()) << c;
    EXPECT_EQ(raised.size(), 5u);
}

TEST(LandlordMouse, AClickOnTheEmptyTableLowersEverything)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom);
    t.View().OnLButtonDown(500, 300);
    EXPECT_TRUE(RaisedCards(t).empty());
    EXPECT_TRUE(t.app.waves.isEmpty()) << "nothing raised, nothing to lower";
    t.Raise({ C(0, 0), C(0, 1) });
    t.View().OnLButtonDown(500, 300);
    EXPECT_TRUE(RaisedCards(t).empty());
    EXPECT_EQ(t.app.waves, QStringList { QStringLiteral("card_click.wav") });
}

TEST(LandlordMouse, ARightClickPlaysOrSaysWhyNot)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom);
    t.Raise({ C(0, 0), C(4, 0) });
    t.View().OnRButtonDown(500, 300);
    EXPECT_TRUE(t.Dlg().Bodies(LLM_C_PLAY).empty());
    EXPECT_EQ(theMsgBox().Text(), QStringLiteral("抱歉，这样不能出牌"));
    theMsgBox().hide();

    t.Raise({ C(0, 0), C(0, 1) });
    t.View().OnRButtonDown(500, 300);
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_PLAY).size(), 1u);
}

TEST(LandlordVoice, TheVoiceMenuBelongsToTheVoiceElementNotTheDialectOne)
{
    LandlordTable table;
    ASSERT_TRUE(table.Start());
    int opened = 0;
    CGameView::SetMenuRunner([&opened](QMenu&, const QPoint&) {
        ++opened;
        return 0;
    });
    table.View().OnVoiceMenu();
    EXPECT_EQ(opened, 1);
    // A layout without the voice element opens no menu, although the
    // dialect button's place is still there.
    table.Layout().RemoveElements(QStringLiteral("按钮语音-00"), false);
    ASSERT_NE(table.Element(QStringLiteral("按钮本土话-00")), nullptr);
    table.View().OnVoiceMenu();
    EXPECT_EQ(opened, 1);
    CGameView::SetMenuRunner(nullptr);
}
