// Starting the landlord client: the start-up's outcome is the program's,
// and a table without its card picture library or layout ends with the
// reason shown.
#include "tests/games/landlord/LandlordTestTable.h"

#include "layout/editor/LayoutEditor.h"
#include "tests/support/EventLoopWait.h"

using namespace LandlordTest;

TEST(LandlordApp, AStartUpWithoutAWindowEndsTheProgram)
{
    LandlordTable t;
    t.app.failFactory = true;
    EXPECT_FALSE(t.Start(false));
    ASSERT_EQ(t.systemBoxes.size(), 1);
    EXPECT_TRUE(t.systemBoxes[0].contains(QStringLiteral("游戏主窗口创建失败")));
}

TEST(LandlordApp, TheTableStartsWithItsControls)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    EXPECT_TRUE(t.systemBoxes.isEmpty());
    EXPECT_EQ(g_pLandlordView, &t.View());
    EXPECT_TRUE(t.View().IsCreatedView());
    EXPECT_TRUE(t.Button(CLandlordView::IDC_AUTOPLAY).isVisible());
    EXPECT_EQ(t.Button(CLandlordView::IDC_AUTOPLAY).text(), QStringLiteral("托 管"));
    for (int id : { CLandlordView::IDC_START, CLandlordView::IDC_PLAY, CLandlordView::IDC_PASS,
             CLandlordView::IDC_HINT, CLandlordView::IDC_SHOW_CARDS, CLandlordView::IDC_NO_BID })
        EXPECT_FALSE(t.Button(id).isVisible()) << id;
    EXPECT_FALSE(t.Button(CLandlordView::IDC_PLAY).isEnabled());
    EXPECT_FALSE(t.IsShown(QStringLiteral("文字叫分-00")));
    EXPECT_FALSE(t.IsShown(QStringLiteral("扣底提示-00")));
    EXPECT_TRUE(t.IsShown(QStringLiteral("记分牌-00")));
    // The buttons sit on their elements.
    const Rect place = t.Element(QStringLiteral("按钮托管-00"))->m_rcPos;
    const QRect button = t.Button(CLandlordView::IDC_AUTOPLAY).geometry();
    EXPECT_NEAR(button.center().x(), (place.left + place.right) / 2, 1);
    // The main edition's layout editor logs its saves and opens.
    const auto* editor = dynamic_cast<const CLayoutEditor*>(t.View().Layout().Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->LogsFileSteps());
}

TEST(LandlordApp, WithoutTheCardPictureLibraryTheProgramEnds)
{
    TableOptions o;
    o.withCardArt = false;
    LandlordTable t(o);
    t.Start(false);
    EXPECT_EQ(t.systemBoxes, QStringList { QStringLiteral("Error: 未找到  CardArt.dll文件,请重新下载大厅") });
    ASSERT_NE(t.app.Dlg(), nullptr);
    EXPECT_TRUE(TestSupport::PumpUntil([&] { return t.app.Dlg()->IsWindowDestroyed(); }));
}
