// The name and batch tools page: renaming a selection into a series,
// spacing it, generating copies, and the group lists with their toggles.
#include "tests/layout/editor/EditorFixture.h"

#include "layout/editor/FaceMapPage1.h"
#include "layout/editor/FaceMapPage2.h"
#include "layout/editor/FaceMapPage3.h"

#include <QTableWidget>

using namespace EditorFixture;

namespace {

class BatchPage : public EditorTest {
protected:
    // The page is opened on demand, so a test can add and select its elements before the window
    // loads the selection.
    void OpenPage()
    {
        editor->ShowPropertyDialog();
        page = editor->PropertyDialog()->Page3();
    }
    void TearDown() override
    {
        // The window exists only once a test has opened the page.
        if (editor->PropertyDialog())
            editor->PropertyDialog()->hide();
        EditorTest::TearDown();
    }
    // Three selected elements at tops 200, 100, 300 (ids 0, 1, 2).
    std::vector<LayoutElement*> Column()
    {
        std::vector<LayoutElement*> list;
        for (int top : { 200, 100, 300 }) {
            // The left edge is 400 minus the top, so the lefts are 200, 300 and 100. Top order is
            // id 1, 0, 2 and left order is id 2, 0, 1, which lets the rename cases tell the two
            // directions apart.
            LayoutElement* e = AddPlain("", Rect::FromXYWH(400 - top, top, 40, 40));
            e->m_bySelected = 1;
            list.push_back(e);
        }
        return list;
    }
    std::vector<QString> Rows(const QTableWidget* list)
    {
        std::vector<QString> rows;
        for (int r = 0; r < list->rowCount(); ++r)
            rows.push_back(list->item(r, 0)->text() + u'|' + list->item(r, 1)->text());
        return rows;
    }

    CFaceMapPage3* page = nullptr;
};

struct RenameCase {
    // The index given to the direction combo.
    int direction; // -1: none chosen
    const char* first;
    std::vector<const char*> names; // of the elements at tops 200, 100, 300
};

} // namespace

TEST_F(BatchPage, RenamingNamesTheSelectionInTheOrderOfTheDirection)
{
    const std::vector<LayoutElement*> column = Column();
    OpenPage();
    // Traced through Column: direction 0 numbers by top, so ids 1, 0, 2 get 01, 02, 03 from a
    // start of 1. Direction 1 numbers from the bottom up, ids 2, 0, 1. With no direction, ids 0,
    // 1, 2 count on from 7. With a start of -1, the first element in top order gets 00.
    const RenameCase cases[] = {
        { 0, "1", { "出牌-02", "出牌-01", "出牌-03" } },
        { 0, "-1", { "出牌-01", "出牌-00", "出牌-02" } },
        { 1, "0", { "出牌-01", "出牌-02", "出牌-00" } },
        { 2, "0", { "出牌-01", "出牌-02", "出牌-00" } }, // lefts 200, 300, 100
        { -1, "7", { "出牌-07", "出牌-08", "出牌-09" } },
    };
    for (const RenameCase& t : cases) {
        // The trace key joins the direction and the start, so a failing case can be named.
        SCOPED_TRACE(t.direction * 10 + QString::fromUtf8(t.first).toInt());
        page->Combo(2080)->setCurrentIndex(t.direction);
        page->SetText(1022, QStringLiteral("出牌"));
        page->SetText(1023, QString::fromUtf8(t.first));
        page->Button(2078)->click();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(column[i]->Name(), Gbk8(t.names[i]));
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BatchPage, RenamingAndSpacingNeedTheirTexts)
{
    const std::vector<LayoutElement*> column = Column();
    OpenPage();
    page->Combo(2080)->setCurrentIndex(0);
    page->SetText(1023, QStringLiteral("1"));
    // The type text is still empty here, giving the first message. The empty start number gives
    // the second, and the spacing button with an empty pitch gives the same message a third time.
    page->Button(2078)->click();
    page->SetText(1022, QStringLiteral("出牌"));
    page->SetText(1023, QString());
    page->Button(2078)->click();
    page->Button(2082)->click(); // no pitch
    EXPECT_EQ(messages,
        QStringList({ QStringLiteral("请输入类型！"), QStringLiteral("请填写起始数字！"),
            QStringLiteral("请填写起始数字！") }));
    // Every refusal happens before any change, so the names stay empty and the tops stay where
    // they were.
    EXPECT_TRUE(column[0]->Name().isEmpty());
    EXPECT_EQ(column[1]->m_rcPos.top, 100);
}

TEST_F(BatchPage, SpacingSetsEdgeToEdgeFromTheFirst)
{
    std::vector<LayoutElement*> four;
    for (int top : { 300, 100, 420, 250 }) {
        // Each element is 30 by 40 at (top, top), so x and y are equal at the start.
        LayoutElement* e = AddPlain("", Rect::FromXYWH(top, top, 30, 40));
        e->m_bySelected = 1;
        four.push_back(e);
    }
    OpenPage();
    page->SetText(1024, QStringLiteral("50"));
    page->Button(2082)->click(); // no direction: nothing moves
    EXPECT_EQ(four[0]->m_rcPos.top, 300);

    page->Combo(2080)->setCurrentIndex(0);
    // Sorted by top, the order is id 1, 3, 0, 2. The first stays at 100 and the tops then step by
    // the pitch of 50: 150, 200, 250. Left edges are not changed.
    page->Button(2082)->click();
    EXPECT_EQ(four[1]->m_rcPos, Rect::FromXYWH(100, 100, 30, 40)); // the first stays
    EXPECT_EQ(four[3]->m_rcPos, Rect::FromXYWH(250, 150, 30, 40)); // only along the axis
    EXPECT_EQ(four[0]->m_rcPos.top, 200);
    EXPECT_EQ(four[2]->m_rcPos.top, 250);

    page->Combo(2080)->setCurrentIndex(3); // from the right: right edges step left
    // Sorted by right edge, the order is id 2 (450), 0, 3, 1. The first stays and each next right
    // edge is 50 to the left: 400, 350, 300. Widths stay at 30.
    page->Button(2082)->click();
    EXPECT_EQ(four[2]->m_rcPos.right, 450);
    EXPECT_EQ(four[0]->m_rcPos.right, 400);
    EXPECT_EQ(four[3]->m_rcPos.right, 350);
    EXPECT_EQ(four[1]->m_rcPos.right, 300);
    EXPECT_EQ(four[1]->m_rcPos.Width(), 30);
}

TEST_F(BatchPage, GeneratingMakesARowOfSelectedCopies)
{
    // The third argument is the order, so the background sits at order 3 and the template at order
    // 8, and a reorder would show.
    LayoutElement* back = AddPlain("底-00", { 0, 0, 800, 600 }, 3);
    back->m_bBackground = true;
    LayoutElement* templ = AddPlain("模-00", { 100, 100, 160, 140 }, 8);
    templ->m_bySelected = 1;
    OpenPage();
    page->Button(2077)->click(); // no direction: nothing
    EXPECT_EQ(Map().Count(), 2);

    page->Combo(2079)->setCurrentIndex(1);
    // Choosing direction 1 fills the two fields with 10 and 2; the copies then step 10 down from
    // the template's top of 100.
    EXPECT_EQ(page->Text(1020), QStringLiteral("10"));
    EXPECT_EQ(page->Text(1021), QStringLiteral("2"));
    page->Button(2077)->click();
    ASSERT_EQ(Map().Count(), 4);
    // The copies take ids 2 and 3, after the background and the template.
    const LayoutElement* first = Map().GetElement(2);
    const LayoutElement* second = Map().GetElement(3);
    EXPECT_EQ(first->m_rcPos, (Rect { 100, 110, 160, 150 }));
    EXPECT_EQ(second->m_rcPos, (Rect { 100, 120, 160, 160 }));
    EXPECT_TRUE(first->Name().isEmpty());
    EXPECT_EQ(first->m_bySelected, 1);
    EXPECT_EQ(second->m_bySelected, 1);
    // The whole selection sits just above the background, in id order.
    EXPECT_EQ(templ->m_nOrder, 8);
    EXPECT_EQ(first->m_nOrder, 9);
    EXPECT_EQ(second->m_nOrder, 10);
    EXPECT_EQ(back->m_nOrder, 3);
}

TEST_F(BatchPage, GroupListsAndTheirToggles)
{
    LayoutElement* name0 = AddPlain("名字-00", { 10, 10, 20, 20 });
    LayoutElement* name1 = AddPlain("名字-01", { 30, 10, 40, 20 });
    LayoutElement* back = AddPlain("背景-00", { 0, 0, 800, 600 });
    LayoutElement* sign = AddPlain("签名字-00", { 50, 10, 60, 20 });
    LayoutElement* seat = AddPlain("座位-00", { 70, 10, 80, 20 });
    // An element with no dash number in its name appears in no row of either list.
    AddPlain("无组", { 90, 10, 100, 20 });
    for (LayoutElement* e : { name0, name1, back })
        e->SetPicture(".\\a.bmp");
    back->m_bBackground = true;
    name1->m_bHidden = true;
    seat->m_bHidden = true;
    OpenPage();
    // Groups of the first elements' names, byte order of their GBK names.
    EXPECT_EQ(Rows(page->PicturedList()), (std::vector<QString> { "背景|显", "名字|显" }));
    // The state column follows the first element of each group: the seat element is hidden, so its
    // row is empty.
    EXPECT_EQ(Rows(page->PlainList()), (std::vector<QString> { "签名字|显", "座位|" }));

    // A double click makes the group uniform, the opposite of its first
    // element; a second one brings that element's state back.
    page->OnToggleGroupPictured(1);
    EXPECT_TRUE(name0->m_bHidden);
    EXPECT_TRUE(name1->m_bHidden);
    EXPECT_EQ(page->PicturedList()->item(1, 1)->text(), QString());
    page->OnToggleGroupPictured(1);
    EXPECT_FALSE(name0->m_bHidden);
    EXPECT_FALSE(name1->m_bHidden);
    EXPECT_EQ(page->PicturedList()->item(1, 1)->text(), QStringLiteral("显"));
    page->OnToggleGroupPictured(7); // outside the rows: nothing

    // "全显" on the picture list matches by containment and passes over a
    // group with a background element; the second press hides all but
    // the selected ones.
    name1->m_bHidden = true;
    sign->m_bHidden = true;
    page->Button(2084)->click();
    EXPECT_FALSE(name1->m_bHidden);
    EXPECT_FALSE(sign->m_bHidden);
    EXPECT_EQ(page->Button(2084)->text(), QStringLiteral("全隐"));
    // On the second press the selected element stays shown; the background is left alone because
    // its group holds a background element, and the rest are hidden.
    name0->m_bySelected = 1;
    back->m_bHidden = false;
    page->Button(2084)->click();
    EXPECT_FALSE(name0->m_bHidden);
    EXPECT_TRUE(name1->m_bHidden);
    EXPECT_TRUE(sign->m_bHidden);
    EXPECT_FALSE(back->m_bHidden);
    EXPECT_EQ(page->Button(2084)->text(), QStringLiteral("全显"));
    EXPECT_EQ(Rows(page->PicturedList()), (std::vector<QString> { "背景|显", "名字|" }));

    // The plain list shows, then hides, whatever contains its groups.
    page->Button(2087)->click();
    EXPECT_FALSE(seat->m_bHidden);
    EXPECT_FALSE(sign->m_bHidden);
    // The first press showed the seat and sign elements; this second press hides them again.
    page->Button(2087)->click();
    EXPECT_TRUE(seat->m_bHidden);
    EXPECT_EQ(Rows(page->PlainList()), (std::vector<QString> { "签名字|", "座位|" }));
}

TEST_F(BatchPage, GeneratingIsHeldToAThousandCopiesAPress)
{
    LayoutElement* templ = AddPlain("模-00", { 100, 100, 160, 140 });
    templ->m_bySelected = 1;
    OpenPage();
    // Direction 3 with a step of 1: the asked count of two billion is cut to kMaxGenerated, the
    // field is rewritten with that number, and the last copy's left edge ends at 100 +
    // kMaxGenerated.
    page->Combo(2079)->setCurrentIndex(3);
    page->SetText(1020, QStringLiteral("1"));
    page->SetText(1021, QStringLiteral("2000000000"));
    page->Button(2077)->click();
    EXPECT_EQ(Map().Count(), 1 + CFaceMapPage3::kMaxGenerated);
    EXPECT_EQ(page->Text(1021), QString::number(CFaceMapPage3::kMaxGenerated));
    EXPECT_EQ(Map().GetElement(Map().Count() - 1)->m_rcPos.left, 100 + CFaceMapPage3::kMaxGenerated);
}

TEST_F(BatchPage, WithEditingSwitchedOffAnOpenWindowChangesNothing)
{
    const std::vector<LayoutElement*> column = Column();
    column[0]->SetName(Gbk8("组-00"));
    column[1]->SetName(Gbk8("组-01"));
    Layout().Animations().AddItem();
    OpenPage();
    page->Combo(2079)->setCurrentIndex(1);
    page->Combo(2080)->setCurrentIndex(0);
    page->SetText(1022, QStringLiteral("出牌"));
    page->SetText(1024, QStringLiteral("50"));
    // Records every element's id, name, rectangle, order, hidden, selection and free state, plus
    // the number of animation items, so any change made through the window shows as a difference.
    auto snapshot = [this] {
        QStringList out;
        for (int i = 0; i < Map().Count(); ++i) {
            const LayoutElement* e = Map().GetElement(i);
            out << QStringLiteral("%1 %2 %3,%4,%5,%6 %7 %8 %9 %10")
                       .arg(i)
                       .arg(Gbk::Decode(e->Name()))
                       .arg(e->m_rcPos.left)
                       .arg(e->m_rcPos.top)
                       .arg(e->m_rcPos.right)
                       .arg(e->m_rcPos.bottom)
                       .arg(e->m_nOrder)
                       .arg(e->m_bHidden)
                       .arg(e->m_bySelected)
                       .arg(e->m_bFree);
        }
        out << QString::number(Layout().Animations().ItemCount());
        return out;
    };
    const QStringList before = snapshot();

    // Editing is switched off only after the window is open and filled, so every button below is
    // reached with valid input.
    Map().m_bEditing = false;
    CFacePropertyDlg* dlg = editor->PropertyDialog();
    page->Button(2077)->click(); // generate
    page->Button(2078)->click(); // rename
    page->Button(2082)->click(); // space
    page->OnToggleGroupPlain(0);
    page->OnShowAllPictured();
    page->OnShowAllPlain();
    dlg->Page2()->OnAddItem();
    dlg->Page2()->OnPlay();
    dlg->Page1()->SetText(1023, QStringLiteral("x.bmp"));
    dlg->Page1()->Button(1015)->click();
    dlg->Page1()->SetText(1018, QStringLiteral("900"));
    dlg->OnSave();
    editor->BringSelectionToFront();
    editor->SendSelectionToBack();
    editor->CenterSelectionVertically();
    editor->CenterSelectionHorizontally();
    editor->DeleteSelection();
    EXPECT_EQ(editor->NewElement(), nullptr);
    EXPECT_EQ(snapshot(), before);
    // The play call must not have started a preview on any element.
    for (const LayoutElement* e : column)
        EXPECT_FALSE(e->m_bAnimating);
    // Editing is switched back on for the fixture's teardown.
    Map().m_bEditing = true;
}
