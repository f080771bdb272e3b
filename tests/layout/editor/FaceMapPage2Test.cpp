// The animation page: the item list with add, delete and store, the type
// captions, the preview on the selection and its end, and the start point.
#include "tests/layout/editor/EditorFixture.h"

#include "layout/editor/FaceMapPage2.h"

#include <QTableWidget>
#include <QTemporaryDir>

using namespace EditorFixture;

namespace {

// Two animation types, each with one caption, and three items; only item 2 gets a speed. One
// element is selected and the property window is opened on its animation page.
class AnimationPage : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        CAnimationMap& animations = Layout().Animations();
        for (auto [name, caption] :
            { std::pair { "平移固定象素", "象素" }, std::pair { "平移固定帧", "帧数" } }) {
            AnimationType* t = animations.AddType();
            LayoutElement::SetField(t->name, sizeof t->name, Gbk8(name));
            // Names and captions are converted with Gbk8 and stored by SetField, which is bounded
            // by the field's size.
            LayoutElement::SetField(t->pname[0], sizeof t->pname[0], Gbk8(caption));
        }
        for (const char* name : { "飞", "跳", "转" })
            animations.AddItem()->SetName(Gbk8(name));
        // The 40 on this item is what lets the list test tell that the last row is the one loaded
        // into the controls.
        animations.FindItemById(2)->anispeed = 40;
        e = Add("牌-00", { 100, 100, 140, 160 });
        Click({ 110, 110 });
        editor->ShowPropertyDialog();
        page = editor->PropertyDialog()->Page2();
    }
    void TearDown() override
    {
        editor->PropertyDialog()->hide();
        EditorTest::TearDown();
    }
    // Reads column 0 of each row as an integer, so the tests compare the list against item ids.
    std::vector<int> RowIds()
    {
        std::vector<int> ids;
        for (int r = 0; r < page->ItemList()->rowCount(); ++r)
            ids.push_back(page->ItemList()->item(r, 0)->text().toInt());
        return ids;
    }

    LayoutElement* e = nullptr;
    CFaceMapPage2* page = nullptr;
};

} // namespace

TEST_F(AnimationPage, TheListShowsEveryLiveItemAndTheLastIsSelected)
{
    EXPECT_EQ(RowIds(), std::vector<int>({ 0, 1, 2 }));
    EXPECT_EQ(page->ItemList()->columnCount(), 13);
    EXPECT_EQ(page->ItemList()->horizontalHeaderItem(6)->text(), QStringLiteral("末帧显示"));
    EXPECT_EQ(page->SelectedRow(), 2);
    EXPECT_EQ(page->Text(2062), QStringLiteral("2"));
    EXPECT_EQ(page->Text(2059), QStringLiteral("转"));
    EXPECT_EQ(page->Text(1018), QStringLiteral("40"));
    // Column 8 shows a float with six decimals, here 0.000000 for an item whose parameters were
    // never set.
    EXPECT_EQ(page->ItemList()->item(2, 8)->text(), QStringLiteral("0.000000"));
}

TEST_F(AnimationPage, AddingGivesANewSelectedRowNamedByTheClock)
{
    page->Button(2058)->click();
    EXPECT_EQ(RowIds(), std::vector<int>({ 0, 1, 2, 3 }));
    EXPECT_EQ(page->SelectedRow(), 3);
    EXPECT_EQ(page->Text(2062), QStringLiteral("3"));
    bool number = false;
    // The new item's name is checked only for being a number, since it depends on the clock.
    page->Text(2059).toLongLong(&number);
    EXPECT_TRUE(number);
    EXPECT_TRUE(page->IsChecked(1021)); // shown
}

TEST_F(AnimationPage, DeletingFreesTheItemAndTheSaveLeavesItOut)
{
    QTemporaryDir dir;
    Map().SetPath(dir.filePath(QStringLiteral("t-GameMap.xml")));
    Layout().Animations().SetPath(dir.filePath(QStringLiteral("t-AniMap.xml")));
    page->SelectRow(1);
    // Deleting row 1 marks item 1 as free and takes it out of the list; the ids of the other rows
    // stay 0 and 2 until the save.
    page->Button(2060)->click();
    EXPECT_EQ(RowIds(), std::vector<int>({ 0, 2 }));
    EXPECT_TRUE(Layout().Animations().Item(1)->m_bFree);
    // With no row selected, the second click of the same button must change nothing.
    page->ItemList()->clearSelection();
    page->Button(2060)->click(); // no row: nothing
    EXPECT_EQ(RowIds(), std::vector<int>({ 0, 2 }));

    ASSERT_TRUE(editor->SaveMap());
    CAnimationMap back;
    back.Load(Layout().Animations().Path());
    EXPECT_EQ(back.ItemCount(), 2);
    // The list follows the file: two items, numbered again.
    EXPECT_EQ(RowIds(), std::vector<int>({ 0, 1 }));
    EXPECT_EQ(Layout().Animations().FindItemById(1)->Name(), Gbk8("转"));
}

TEST_F(AnimationPage, ATypeChangesTheCaptionsAtOnceAndTheItemOnlyOnStore)
{
    page->SelectRow(0);
    EXPECT_EQ(page->Text(2074), QStringLiteral("象素"));
    QComboBox* type = page->Combo(1014);
    // The combo is changed and activated by hand, which is what updates the caption at once; the
    // item's anitype stays 0 until the store button is clicked.
    type->setCurrentIndex(1);
    emit type->activated(1);
    EXPECT_EQ(page->Text(2074), QStringLiteral("帧数"));
    AnimationItem* item = Layout().Animations().FindItemById(0);
    EXPECT_EQ(item->anitype, 0);

    page->SetText(2059, QStringLiteral("一个很长很长很长的名字啊"));
    page->SetText(1018, QStringLiteral("25"));
    page->SetChecked(1015, true);
    page->SetText(2077, QStringLiteral("1.5"));
    page->Button(2061)->click();
    EXPECT_EQ(item->anitype, 1);
    EXPECT_EQ(item->anispeed, 25);
    EXPECT_TRUE(item->aniseries);
    EXPECT_FLOAT_EQ(item->fparm[0], 1.5f);
    EXPECT_EQ(item->Name(), Gbk8("一个很长很长很长的")); // 19 bytes at most
    EXPECT_EQ(page->SelectedRow(), 0);
    // Column 5 of row 0 now shows the stored type, 1, and the row stays selected after the store.
    EXPECT_EQ(page->ItemList()->item(0, 5)->text(), QStringLiteral("1"));

    // A click beside the rows: nothing to store.
    page->OnItemClick(-1);
    // An index of -1 turns the store button off; clicking a real row turns it back on and loads
    // that row's name.
    EXPECT_FALSE(page->Button(2061)->isEnabled());
    page->OnItemClick(1);
    EXPECT_TRUE(page->Button(2061)->isEnabled());
    EXPECT_EQ(page->Text(2059), QStringLiteral("跳"));
}

TEST_F(AnimationPage, PlayPreviewsTheRowOnTheSelectionAndStopEndsIt)
{
    page->SetText(2049, QStringLiteral("100"));
    page->SetText(2050, QStringLiteral("100"));
    page->SetText(2051, QStringLiteral("300"));
    page->SetText(2052, QStringLiteral("200"));
    e->m_rcPic = { 5, 5, 10, 10 };
    // The double click starts a preview of item 1 on the element. The end point comes from the
    // fields set above, (300, 200), and the picture rectangle is reset to m_rcPicOrig.
    emit page->ItemList()->cellDoubleClicked(1, 0);
    EXPECT_TRUE(page->IsChecked(1020));
    EXPECT_TRUE(e->m_bAnimating);
    EXPECT_EQ(e->m_nAnimItem, 1);
    EXPECT_EQ(e->m_ptAnimTo, (Point { 300, 200 }));
    EXPECT_EQ(e->m_rcPic, e->m_rcPicOrig);
    EXPECT_FALSE(editor->IsShowFocus()); // no frames over the preview
    // (98, 130) lies two pixels left of the element's left edge at 100, where the focus frame is
    // drawn: it is black during the preview and white again once the preview stops.
    EXPECT_EQ(ScreenAt(98, 130), 0u);

    page->Button(2057)->click();
    EXPECT_FALSE(page->IsChecked(1020));
    EXPECT_FALSE(e->m_bAnimating);
    EXPECT_TRUE(editor->IsShowFocus());
    EXPECT_EQ(ScreenAt(98, 130), 0xFFFFFFu);
}

TEST_F(AnimationPage, TheStartPointFollowsTheClickAndTheEndPointItsButton)
{
    LayoutElement* f = Add("牌-01", { 300, 250, 340, 310 });
    EXPECT_EQ(page->Text(2049), QStringLiteral("100"));
    Click({ 310, 260 });
    EXPECT_EQ(page->Text(2049), QStringLiteral("300"));
    EXPECT_EQ(page->Text(2050), QStringLiteral("250"));
    // A click on f loads its top-left corner, (300, 250), as the start point at once. The end
    // point keeps 100 until its button is clicked, and it then reads f's moved position, (320,
    // 280).
    EXPECT_EQ(page->Text(2051), QStringLiteral("100")); // the end point waits for its button
    f->m_rcPos = { 320, 280, 360, 340 };
    page->Button(2054)->click();
    EXPECT_EQ(page->Text(2051), QStringLiteral("320"));
    EXPECT_EQ(page->Text(2052), QStringLiteral("280"));
    Click({ 700, 500 });
    // A click on empty space clears the selection, so the start point falls back to 0.
    EXPECT_EQ(page->Text(2049), QStringLiteral("0"));
}
