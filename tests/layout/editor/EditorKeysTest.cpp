// The layout editor's keys on the controller: F9 switches the editing mode,
// the arrows move, size or extend the selection by the editor's state, and
// space swaps the selection states.
#include "tests/layout/editor/EditorFixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>

using namespace EditorFixture;

namespace {

// Sends a press and then a release of the same key with no modifiers, so a test sees what the
// controller does on either half; the Ctrl test below expects its selection change to be recorded
// by the release.
void Press(CLayoutController& layout, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    layout.OnEditorKey(down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    layout.OnEditorKey(up);
}

// Three 40 by 30 elements, with b 200 to the right of a and c 200 below it, plus bg covering the
// whole 800 by 600 view and marked as a background, which keeps it out of a selection extended by
// the arrows.
class EditorKeys : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        a = Add("a", Rect::FromXYWH(100, 100, 40, 30));
        b = Add("b", Rect::FromXYWH(300, 100, 40, 30));
        c = Add("c", Rect::FromXYWH(100, 300, 40, 30));
        bg = Add("bg", Rect::FromXYWH(0, 0, 800, 600));
        bg->m_bBackground = true;
    }
    LayoutElement* a = nullptr;
    LayoutElement* b = nullptr;
    LayoutElement* c = nullptr;
    LayoutElement* bg = nullptr;
};

} // namespace

TEST_F(EditorKeys, F9SwitchesTheModeAndReloadsOnlyWhenItTurnsOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Map().SetPath(dir.filePath(QStringLiteral("GameMap.xml")));
    ASSERT_TRUE(Map().Save()); // the four elements
    // Editing is switched off by hand so that the first F9 turns it on.
    Map().m_bEditing = false;
    // This fifth element is not in the saved file, so a count of 4 after the first F9 shows the
    // map was read back; the count of 5 after the second F9 comes from the sixth one added later.
    Add("late", Rect::FromXYWH(0, 0, 10, 10));

    Press(Layout(), Qt::Key_F9);
    EXPECT_TRUE(Layout().IsEditing());
    EXPECT_EQ(Map().Count(), 4) << "turning on reloads the map from its path";

    Add("later", Rect::FromXYWH(0, 0, 10, 10));
    Press(Layout(), Qt::Key_F9);
    EXPECT_FALSE(Layout().IsEditing());
    EXPECT_EQ(Map().Count(), 5) << "turning off does not reload";
}

TEST_F(EditorKeys, ArrowsMoveOrSizeTheSelectionOnlyInEditingMode)
{
    struct Case {
        const char* what;
        bool editing;
        bool resize;
        int key;
        Rect expected;
    } cases[] = {
        { "outside the mode", false, false, Qt::Key_Left, Rect::FromXYWH(100, 100, 40, 30) },
        { "move left", true, false, Qt::Key_Left, Rect::FromXYWH(99, 100, 40, 30) },
        { "move down", true, false, Qt::Key_Down, Rect::FromXYWH(100, 101, 40, 30) },
        { "narrower", true, true, Qt::Key_Left, Rect::FromXYWH(100, 100, 39, 30) },
        { "taller", true, true, Qt::Key_Down, Rect::FromXYWH(100, 100, 40, 31) },
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Map().m_bEditing = true;
        a->m_rcPos = Rect::FromXYWH(100, 100, 40, 30);
        // a is put back at its start for each case, because the previous case may have moved or
        // sized it.
        Click({ 400, 500 }); // a miss clears the selection
        Click({ 110, 110 });
        if (t.resize)
            Move({ 140, 130 }); // onto a's bottom-right handle
        ASSERT_EQ(editor->IsResizing(), t.resize);
        // Editing is set only after the selection is made, so the first case keeps a selected with
        // the mode off and expects a unchanged.
        Map().m_bEditing = t.editing;
        Press(Layout(), t.key);
        EXPECT_EQ(a->m_rcPos, t.expected);
        EXPECT_EQ(b->m_rcPos, Rect::FromXYWH(300, 100, 40, 30));
    }
}

TEST_F(EditorKeys, ResizingStopsAtZeroWidth)
{
    // a is selected while it is still 40 wide, then shrunk to one pixel, so its right handle lies
    // at x 101.
    Click({ 110, 110 });
    a->m_rcPos = Rect::FromXYWH(100, 100, 1, 30);
    Move({ 101, 130 });
    ASSERT_TRUE(editor->IsResizing());
    // The first Left takes the width from 1 to 0; the second finds 0 and leaves it, rather than
    // going negative.
    Press(Layout(), Qt::Key_Left);
    Press(Layout(), Qt::Key_Left);
    EXPECT_EQ(a->m_rcPos, Rect::FromXYWH(100, 100, 0, 30));
}

TEST_F(EditorKeys, ArrowWithoutSelectionGivesTheFocusToTheFrame)
{
    Click({ 400, 500 });
    ASSERT_TRUE(editor->Selection().empty());
    QWidget frame;
    frame.setFocusPolicy(Qt::StrongFocus);
    view.setParent(&frame);
    // The fixture owns the view: the frame must not delete it.
    struct Detach {
        QWidget& v;
        ~Detach() { v.setParent(nullptr); }
    } detach { view };
    view.setFocusPolicy(Qt::StrongFocus);
    frame.show();
    // The frame is made the active window first, so that the focus can settle on the view and the
    // assertion on the next line holds.
    QApplication::setActiveWindow(&frame);
    view.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &view);
    Press(Layout(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), &frame);
    EXPECT_EQ(a->m_rcPos, Rect::FromXYWH(100, 100, 40, 30));
}

TEST_F(EditorKeys, ArrowsExtendACtrlBuiltSelection)
{
    Click({ 110, 110 });
    Click({ 310, 110 }, MK_CONTROL); // a and b: a selection built with Ctrl
    ASSERT_TRUE(editor->IsExtendingSelection());
    // Down adds c, which lies below a and b, but not bg, which is a background.
    Press(Layout(), Qt::Key_Down);
    // Everything below the pair that is not a background joins it.
    EXPECT_EQ(c->m_bySelected, 1);
    EXPECT_EQ(bg->m_bySelected, 0);
    EXPECT_EQ(a->m_rcPos, Rect::FromXYWH(100, 100, 40, 30)) << "nothing moves";
    EXPECT_TRUE(Layout().TakeSelectionChanged()) << "recorded on the key's release";
}

TEST_F(EditorKeys, SpaceSwapsSelectedAndPrimary)
{
    // State 1 and state 2 are set directly, with no clicks, so the first Space sees one of each: a
    // goes from 1 to 2 and b stays at 2.
    a->m_bySelected = 1;
    b->m_bySelected = 2;
    Press(Layout(), Qt::Key_Space);
    EXPECT_EQ(a->m_bySelected, 2);
    EXPECT_EQ(b->m_bySelected, 2);
    Press(Layout(), Qt::Key_Space); // no state 1 left: the primaries fall back
    EXPECT_EQ(a->m_bySelected, 1);
    EXPECT_EQ(b->m_bySelected, 1);
    // c was never selected, so neither press touches it.
    EXPECT_EQ(c->m_bySelected, 0);
}

TEST_F(EditorKeys, MovingWithAPrimarySelectionMovesThePictureRectangleToo)
{
    // With state 2 set directly, Right moves both m_rcPos and m_rcPic one pixel, while their sizes
    // stay the same.
    a->m_bySelected = 2;
    const Rect pic = a->m_rcPic;
    Press(Layout(), Qt::Key_Right);
    EXPECT_EQ(a->m_rcPos, Rect::FromXYWH(101, 100, 40, 30));
    EXPECT_EQ(a->m_rcPic, Rect::FromXYWH(pic.left + 1, pic.top, pic.Width(), pic.Height()));
}

TEST_F(EditorKeys, DeleteRemovesTheSelectionAndSSavesOnlyAnExtendingSelection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("GameMap.xml"));
    Map().SetPath(path);

    // After one plain click, S writes nothing; the same key saves once a Ctrl click has turned the
    // selection into one that extends.
    Click({ 110, 110 }); // a plain selection: S is no command
    Press(Layout(), Qt::Key_S);
    EXPECT_FALSE(QFileInfo::exists(path));
    Click({ 310, 110 }, MK_CONTROL);
    Press(Layout(), Qt::Key_S);
    EXPECT_TRUE(QFileInfo::exists(path));

    // Saving renumbers the records: they are found again by name.
    Press(Layout(), Qt::Key_Delete);
    EXPECT_EQ(Layout().FindElementByName(QStringLiteral("a")), nullptr);
    EXPECT_EQ(Layout().FindElementByName(QStringLiteral("b")), nullptr);
    // c was never selected, so it survives the Delete while a and b are gone.
    EXPECT_NE(Layout().FindElementByName(QStringLiteral("c")), nullptr);
}
