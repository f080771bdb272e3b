// The menu commands: arranging against the reference, draw order, centring,
// deleting, creating and the display switches.
#include "tests/layout/editor/EditorFixture.h"

#include <limits>

using namespace EditorFixture;

namespace {

class Commands : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The reference and another element of another size.
        ref = AddPlain("参考-00", { 200, 200, 300, 260 }, 3);
        other = AddPlain("其它-00", { 500, 400, 540, 420 }, 1);
        Click({ 250, 230 });
        Click({ 520, 410 }, MK_CONTROL);
    }
    LayoutElement* ref = nullptr;
    LayoutElement* other = nullptr;
};

struct ArrangeCase {
    std::uint16_t command;
    Rect expected; // of the other element
};

} // namespace

TEST_F(Commands, ArrangingPlacesTheOthersAgainstTheReference)
{
    const ArrangeCase cases[] = {
        { 32806, { 161, 400, 201, 420 } }, // 1: left of it, one pixel over
        { 32807, { 299, 400, 339, 420 } }, // 2: right of it
        { 32808, { 500, 181, 540, 201 } }, // 3: above it
        { 32809, { 500, 259, 540, 279 } }, // 4: below it
        { 32810, { 200, 400, 240, 420 } }, // 5: left edges
        { 32811, { 260, 400, 300, 420 } }, // 6: right edges
        { 32812, { 500, 200, 540, 220 } }, // 7: top edges
        { 32813, { 500, 240, 540, 260 } }, // 8: bottom edges, own height kept
        { 32814, { 500, 400, 600, 420 } }, // 9: same width
        { 32815, { 500, 400, 540, 460 } }, // 10: same height
        { 32816, { 500, 400, 600, 460 } }, // 11: same size
    };
    for (const ArrangeCase& t : cases) {
        SCOPED_TRACE(t.command);
        other->m_rcPos = { 500, 400, 540, 420 };
        view.OnCommand(t.command);
        EXPECT_EQ(other->m_rcPos, t.expected);
        EXPECT_EQ(ref->m_rcPos, (Rect { 200, 200, 300, 260 }));
    }
}

TEST_F(Commands, TheReferenceIsTheLowestOrderAndNeedsACompanion)
{
    // The band's members carry order 0: the one with the lower id leads.
    LayoutElement* banded = AddPlain("带-00", { 10, 10, 30, 30 });
    banded->m_bySelected = 1;
    ref->m_bySelectOrder = 0;
    EXPECT_TRUE(editor->ArrangeSelection(5));
    EXPECT_EQ(other->m_rcPos.left, 200);
    EXPECT_EQ(banded->m_rcPos.left, 200);

    // A primary element is no part of the arranging; one state-1 element
    // alone is not arranged and nothing is repainted.
    banded->m_bySelected = 2;
    other->m_bySelected = 0;
    view.PaintAll();
    ref->m_rcPos = { 0, 0, 50, 50 };
    view.OnCommand(32810);
    EXPECT_EQ(banded->m_rcPos.left, 200);
    EXPECT_EQ(ScreenAt(0, 0), 0u); // still the old picture of the table
}

TEST_F(Commands, FrontAndBackReorderTheSelection)
{
    LayoutElement* back = AddPlain("背景-00", { 0, 0, 800, 600 }, 7);
    back->m_bBackground = true;
    LayoutElement* rest = AddPlain("其余-00", { 0, 0, 10, 10 }, 4);
    view.OnCommand(32817); // to the front: above the highest, in id order
    EXPECT_EQ(ref->m_nOrder, 8);
    EXPECT_EQ(other->m_nOrder, 9);
    view.OnCommand(32830); // to the back: just above the background
    EXPECT_EQ(ref->m_nOrder, 12);
    EXPECT_EQ(other->m_nOrder, 13);
    EXPECT_EQ(rest->m_nOrder, 4 + 2 + 7 + 5);
    EXPECT_EQ(back->m_nOrder, 7);

    // Orders from a file may stand at the end of the range: they stay there.
    rest->m_nOrder = std::numeric_limits<int>::max();
    view.OnCommand(32817);
    EXPECT_EQ(other->m_nOrder, std::numeric_limits<int>::max());
    view.OnCommand(32818);
    EXPECT_EQ(rest->m_nOrder, std::numeric_limits<int>::max());
}

TEST_F(Commands, CentringUsesTheViewAndKeepsTheAnchors)
{
    ref->m_nCenterX = 0;
    view.OnCommand(32842);
    EXPECT_EQ(ref->m_rcPos, (Rect { 350, 200, 450, 260 }));
    EXPECT_EQ(other->m_rcPos, (Rect { 380, 400, 420, 420 }));
    EXPECT_EQ(ref->m_nCenterX, 0); // anchors follow the new place
    view.OnCommand(32841);
    EXPECT_EQ(ref->m_rcPos, (Rect { 350, 270, 450, 330 }));
}

TEST_F(Commands, DeleteFreesTheSelectionButNotAPrimaryElement)
{
    LayoutElement* primary = AddPlain("主-00", { 0, 0, 10, 10 });
    primary->m_bySelected = 2;
    view.OnCommand(32821);
    EXPECT_EQ(view.deleting, 1);
    EXPECT_EQ(view.selectedWhenDeleting, 3); // told before anything went
    EXPECT_TRUE(ref->m_bFree);
    EXPECT_TRUE(other->m_bFree);
    EXPECT_FALSE(primary->m_bFree);
    EXPECT_EQ(Layout().FindElement("参考-00"), nullptr);
    EXPECT_EQ(Layout().FindElement("主-00"), primary);
}

TEST_F(Commands, NewReusesAFreedRecord)
{
    view.OnCommand(32821);
    Layout().OnRButtonDown(0, { 40, 50 });
    view.OnCommand(32819);
    EXPECT_EQ(Map().Count(), 2);
    EXPECT_FALSE(ref->m_bFree);
    EXPECT_EQ(ref->m_rcPos, (Rect { 40, 50, 140, 150 }));
    EXPECT_TRUE(ref->Name().isEmpty());
    EXPECT_EQ(SelectionIds(), std::vector<int>({ 0 }));
}

TEST_F(Commands, DisplaySwitchesToggle)
{
    struct Switch {
        std::uint16_t command;
        bool CLayoutMap::*flag;
    };
    for (const Switch& s : { Switch { 32826, &CLayoutMap::m_bShowRects },
             Switch { 32827, &CLayoutMap::m_bShowPictures }, Switch { 32833, &CLayoutMap::m_bShowHidden },
             Switch { 32838, &CLayoutMap::m_bShowBackground } }) {
        const bool before = Map().*s.flag;
        view.OnCommand(s.command);
        EXPECT_NE(Map().*s.flag, before) << s.command;
    }
    // "显示焦点" is the designer's own choice: a click brings it back after
    // a preview turned the frames off.
    view.OnCommand(32835);
    EXPECT_FALSE(editor->IsShowFocus());
    editor->SetShowFocus(true);
    Click({ 700, 580 });
    EXPECT_FALSE(editor->IsShowFocus());
}
