// Editing on the canvas: selecting by clicks and by the band, dragging,
// duplicating, resizing by the eight handles, the primary element, the two
// right-button menus, and the view's mouse reaching the editor.
#include "tests/layout/editor/EditorFixture.h"

#include "foundation/core/Helpers.h"
#include "foundation/pictures/ColorConvert.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

using namespace EditorFixture;

namespace {

// Three elements in a row: ids 0, 1, 2.
constexpr Rect kA { 100, 100, 200, 200 };
constexpr Rect kB { 300, 100, 400, 200 };
constexpr Rect kC { 500, 100, 600, 200 };
constexpr Point kInA { 150, 150 };
constexpr Point kInB { 350, 150 };
constexpr Point kInC { 550, 150 };
constexpr Point kEmpty { 700, 500 };

class Canvas : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        a = Add("甲-00", kA, 1);
        b = Add("乙-00", kB, 2);
        c = Add("丙-00", kC, 3);
    }
    std::vector<int> Orders() { return { a->m_bySelectOrder, b->m_bySelectOrder, c->m_bySelectOrder }; }

    LayoutElement* a = nullptr;
    LayoutElement* b = nullptr;
    LayoutElement* c = nullptr;
};

struct ClickStep {
    Point at;
    unsigned flags;
};
struct SelectionCase {
    const char* what;
    std::vector<ClickStep> clicks;
    std::vector<int> selected;
    std::vector<int> orders; // of a, b, c
};

} // namespace

TEST_F(Canvas, ClicksBuildTheSelectionAndItsOrder)
{
    const SelectionCase cases[] = {
        { "plain click", { { kInA, 0 } }, { 0 }, { 1, 0, 0 } },
        { "ctrl adds in click order", { { kInA, 0 }, { kInB, MK_CONTROL }, { kInC, MK_CONTROL } },
            { 0, 1, 2 }, { 1, 2, 3 } },
        { "ctrl on a member changes nothing", { { kInA, 0 }, { kInB, MK_CONTROL }, { kInA, MK_CONTROL } },
            { 0, 1 }, { 1, 2, 0 } },
        { "shift toggles", { { kInA, 0 }, { kInB, MK_SHIFT }, { kInA, MK_SHIFT } }, { 1 }, { 0, 2, 0 } },
        { "plain click on a member keeps the selection and makes it the reference",
            { { kInA, 0 }, { kInB, MK_CONTROL }, { kInB, 0 } }, { 0, 1 }, { 0, 1, 0 } },
        { "plain click elsewhere starts anew", { { kInA, 0 }, { kInB, MK_CONTROL }, { kInC, 0 } }, { 2 },
            { 0, 0, 1 } },
        { "a miss clears", { { kInA, 0 }, { kInB, MK_CONTROL }, { kEmpty, 0 } }, {}, { 0, 0, 0 } },
        { "a miss with ctrl keeps", { { kInA, 0 }, { kEmpty, MK_CONTROL } }, { 0 }, { 1, 0, 0 } },
    };
    for (const SelectionCase& t : cases) {
        SCOPED_TRACE(t.what);
        Click(kEmpty);
        for (const ClickStep& s : t.clicks)
            Click(s.at, s.flags);
        EXPECT_EQ(SelectionIds(), t.selected);
        EXPECT_EQ(Orders(), t.orders);
    }
}

TEST_F(Canvas, ClickStopsTheElementsAnimationAndSkipsBackgrounds)
{
    b->m_bAnimating = true;
    a->m_bBackground = true;
    Click(kInB);
    EXPECT_FALSE(b->m_bAnimating);
    Click(kInA); // a background element is never hit
    EXPECT_TRUE(SelectionIds().empty());
}

TEST_F(Canvas, BandSelectsWhatItWhollyEncloses)
{
    c->m_bBackground = true;
    Move(kEmpty);
    Down({ 50, 50 });
    Move({ 50, 50 }, MK_LBUTTON);
    Move({ 450, 210 }, MK_LBUTTON); // a wholly, b wholly, c (background) not reached
    EXPECT_EQ(editor->Band(), (Rect { 50, 50, 450, 210 }));
    // The band's white frame is painted over the table while it is open.
    EXPECT_EQ(ScreenAt(50, 120), 0xFFFFFFu);
    EXPECT_EQ(ScreenAt(449, 120), 0xFFFFFFu);
    Move({ 250, 210 }, MK_LBUTTON); // now b sticks out
    EXPECT_EQ(ScreenAt(449, 120), 0u); // the old frame is gone
    Up({ 250, 210 });
    EXPECT_EQ(SelectionIds(), std::vector<int>({ 0 }));
    EXPECT_EQ(a->m_bySelectOrder, 0); // band members are not numbered
    EXPECT_TRUE(editor->Band().IsEmpty());
    EXPECT_EQ(ScreenAt(50, 120), 0u);
}

TEST_F(Canvas, DragMovesTheWholeSelectionAndKeepsItsAnchors)
{
    a->m_nRightOff = 0; // anchored to the right edge
    Click(kInA);
    Click(kInB, MK_CONTROL);
    Drag(kInA, { { 160, 160 }, { 170, 180 } });
    EXPECT_EQ(a->m_rcPos, (Rect { 120, 130, 220, 230 }));
    EXPECT_EQ(b->m_rcPos, (Rect { 320, 130, 420, 230 }));
    EXPECT_EQ(c->m_rcPos, kC);
    EXPECT_EQ(view.moved, 3); // one notice per step
    // Painted at once: the new place shows the picture, the old one is bare.
    EXPECT_EQ(ScreenAt(215, 225), 0x3060A0u);
    EXPECT_EQ(ScreenAt(105, 105), 0u);
    // The release keeps the new place when the view is resized.
    EXPECT_EQ(a->m_nRightOff, 800 - 170);
}

TEST_F(Canvas, CtrlDragDuplicatesTheSelectionOncePerPress)
{
    Click(kInA);
    Click(kInB, MK_CONTROL);
    const int count = Map().Count();
    Drag(kInA, { { 160, 150 }, { 170, 150 } }, MK_CONTROL);
    ASSERT_EQ(Map().Count(), count + 2);
    // The sources stay where they were, deselected; the copies follow.
    EXPECT_EQ(a->m_rcPos, kA);
    EXPECT_EQ(b->m_rcPos, kB);
    EXPECT_EQ(a->m_bySelected, 0);
    EXPECT_EQ(b->m_bySelected, 0);
    const std::vector<int> copies = SelectionIds();
    ASSERT_EQ(copies, std::vector<int>({ count, count + 1 }));
    const LayoutElement* ca = Map().GetElement(count);
    const LayoutElement* cb = Map().GetElement(count + 1);
    EXPECT_EQ(ca->m_rcPos, (Rect { 120, 100, 220, 200 }));
    EXPECT_EQ(cb->m_rcPos, (Rect { 320, 100, 420, 200 }));
    EXPECT_EQ(ca->m_nOrder, a->m_nOrder + 5);
    EXPECT_EQ(cb->m_nOrder, b->m_nOrder + 5);
    EXPECT_TRUE(ca->Name().isEmpty());
    EXPECT_NE(ca->m_nOd, a->m_nOd);
    EXPECT_NE(cb->m_nOd, ca->m_nOd);
    EXPECT_EQ(Layout().FindElement("甲-00"), a);
    EXPECT_EQ(view.moved, 0);
    // The copy shows its source's picture.
    EXPECT_EQ(ScreenAt(215, 150), 0x3060A0u);

    // A new press duplicates again; a Ctrl click on an unselected element
    // first needs a release before it may.
    Drag({ 150, 150 }, { { 150, 160 } }, MK_CONTROL);
    EXPECT_EQ(Map().Count(), count + 4);
    Move(kInC, MK_CONTROL);
    Down(kInC, MK_CONTROL);
    Move({ 560, 160 }, MK_CONTROL | MK_LBUTTON);
    EXPECT_EQ(Map().Count(), count + 4);
    EXPECT_EQ(c->m_rcPos, kC);
}

namespace {
struct ResizeCase {
    int handle;
    Point to;
    Rect expected;
    int cursor;
};
} // namespace

TEST_F(Canvas, EachHandleResizesAgainstItsAnchor)
{
    const Rect start { 200, 300, 300, 360 };
    const ResizeCase cases[] = {
        { 5, { 350, 400 }, { 200, 300, 350, 400 }, 4 },
        { 1, { 150, 270 }, { 150, 270, 300, 360 }, 4 },
        { 3, { 350, 250 }, { 200, 250, 350, 360 }, 3 },
        { 7, { 150, 400 }, { 150, 300, 300, 400 }, 3 },
        // Middle handles keep the other dimension.
        { 2, { 999, 250 }, { 200, 250, 300, 360 }, 6 },
        { 6, { 0, 400 }, { 200, 300, 300, 400 }, 6 },
        { 0, { 120, 999 }, { 120, 300, 300, 360 }, 5 },
        { 4, { 380, 0 }, { 200, 300, 380, 360 }, 5 },
        // Past the anchor the element flips instead of turning negative.
        { 4, { 150, 330 }, { 150, 300, 200, 360 }, 5 },
        { 5, { 100, 200 }, { 100, 200, 200, 300 }, 4 },
    };
    for (const ResizeCase& t : cases) {
        SCOPED_TRACE(t.handle);
        a->m_rcPos = start;
        Click({ 250, 330 });
        const Point h = GetRectHandlePoint(start.left, start.top, start.right, start.bottom, t.handle);
        Move({ h.x + 2, h.y - 2 });
        EXPECT_EQ(editor->Handle(), t.handle);
        EXPECT_EQ(editor->CursorKind(), t.cursor);
        Drag(h, { { (h.x + t.to.x) / 2, (h.y + t.to.y) / 2 }, t.to });
        EXPECT_EQ(a->m_rcPos, t.expected);
        Move(kEmpty);
    }
}

TEST_F(Canvas, AHandleOfAMultipleSelectionShowsItsCursorButResizesNothing)
{
    Click(kInA);
    Click(kInB, MK_CONTROL);
    Move({ 400, 200 });
    EXPECT_EQ(editor->Handle(), 5);
    EXPECT_TRUE(Layout().SetEditorCursor());
    EXPECT_EQ(view.cursor().shape(), Qt::SizeFDiagCursor);
    Drag({ 400, 200 }, { { 450, 260 } });
    EXPECT_EQ(a->m_rcPos, kA);
    EXPECT_EQ(b->m_rcPos, kB);
    Move(kEmpty);
    EXPECT_FALSE(Layout().SetEditorCursor());
}

TEST_F(Canvas, APrimaryElementHoldsTheSelectionAndTakesTheCutOutUnderIt)
{
    QTemporaryDir dir;
    QImage picture(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            picture.setPixel(x, y, qRgb(x, y, 128));
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("under.png"))));
    ElementPictures::SetProgramFolder(dir.path());
    LayoutElement* under = AddPlain("底-00", { 400, 300, 600, 500 }, 5);
    under->SetPicture(".\\under.png");
    view.LoadElementPicture(under, QByteArray());
    ASSERT_TRUE(under->m_bHasPicture);
    LayoutElement* primary = AddPlain("主-00", { 100, 400, 150, 450 }, 9);
    primary->m_bySelected = 2;

    Click(kInB); // clicks never change the selection now
    EXPECT_EQ(b->m_bySelected, 0);
    Drag({ 120, 420 }, { { 470, 370 } });
    EXPECT_EQ(primary->m_rcPos, (Rect { 450, 350, 500, 400 }));
    EXPECT_EQ(primary->m_rcPic, (Rect { 50, 50, 100, 100 }));
    EXPECT_EQ(primary->m_rcPicOrig, primary->m_rcPic);
    EXPECT_EQ(primary->Picture(), under->Picture());
    under->m_bHidden = true;
    view.PaintAll();
    EXPECT_EQ(ScreenAt(455, 365), picture.pixel(55, 65) & 0xFFFFFF);
    ElementPictures::SetProgramFolder(QString());
}

TEST_F(Canvas, RightClickShowsTheArrangeMenuForTwoSelected)
{
    Click(kInA);
    Click(kInB, MK_CONTROL);
    menuAnswer = 32813; // "8": align bottom edges
    b->m_rcPos = { 300, 100, 400, 150 };
    Layout().OnRButtonDown(0, kInC);
    std::vector<int> ids;
    for (const MenuItem& m : shownMenu)
        ids.push_back(m.id);
    EXPECT_EQ(ids,
        std::vector<int>({ 32806, 32807, 32808, 32809, 0, 32810, 32811, 32812, 32813, 0, 32814, 32815, 32816,
            0, 32817, 32818 }));
    // The eleven arrange items are pictures without text.
    for (const MenuItem& m : shownMenu) {
        if (m.id >= 32806 && m.id <= 32816) {
            EXPECT_TRUE(m.hasIcon) << m.id;
            EXPECT_TRUE(m.text.isEmpty()) << m.id;
        }
    }
    EXPECT_EQ(b->m_rcPos, (Rect { 300, 150, 400, 200 })); // the chosen command ran
    EXPECT_EQ(editor->NewElementRect(), (Rect { 550, 150, 650, 250 }));
}

TEST_F(Canvas, TheEditMenuShowsTheSwitchesAndTheBackgroundOfTheClickedElement)
{
    Map().m_bShowRects = false;
    b->m_bBackground = true;
    LayoutElement* over = Add("上-00", { 320, 120, 380, 180 }, 7);
    Click(kInA);
    auto item = [&](int id) {
        for (const MenuItem& m : shownMenu)
            if (m.id == id)
                return m;
        return MenuItem {};
    };
    Layout().OnRButtonDown(0, { 310, 190 }); // only the background element there
    EXPECT_FALSE(item(32828).enabled); // 复制
    EXPECT_FALSE(item(32823).enabled); // 填充
    EXPECT_FALSE(item(32826).checked); // 显示矩形 off
    EXPECT_TRUE(item(32827).checked);
    EXPECT_FALSE(item(32833).checked);
    EXPECT_TRUE(item(32838).checked);
    EXPECT_TRUE(item(32835).checked);
    EXPECT_TRUE(item(32837).checked);

    menuAnswer = 32837; // "背景" toggles the topmost element under the click
    Layout().OnRButtonDown(0, { 330, 130 });
    EXPECT_FALSE(item(32837).checked);
    EXPECT_TRUE(over->m_bBackground);
    EXPECT_TRUE(b->m_bBackground);

    // On empty space "背景" is not ticked and does nothing.
    Layout().OnRButtonDown(0, kEmpty);
    EXPECT_FALSE(item(32837).checked);
    EXPECT_TRUE(over->m_bBackground);
    EXPECT_EQ(menusShown, 3);

    // "新建" makes a selected element at the click, in front of all.
    menuAnswer = 32819;
    const int count = Map().Count();
    Layout().OnRButtonDown(0, { 20, 30 });
    ASSERT_EQ(Map().Count(), count + 1);
    const LayoutElement* made = Map().GetElement(count);
    EXPECT_EQ(made->m_rcPos, (Rect { 20, 30, 120, 130 }));
    EXPECT_EQ(SelectionIds(), std::vector<int>({ count }));
    EXPECT_EQ(made->m_nOrder, Map().GetMaxOrder());
    EXPECT_TRUE(made->Name().isEmpty());
}

TEST_F(Canvas, TheViewsMouseReachesTheEditorOnlyInEditingMode)
{
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Point at) {
        const QPointF p(at.x, at.y);
        QMouseEvent event(type, p, view.mapToGlobal(p), button,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    Map().m_bEditing = false;
    send(QEvent::MouseButtonPress, Qt::LeftButton, kInA);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, kInA);
    EXPECT_TRUE(SelectionIds().empty());
    send(QEvent::MouseButtonPress, Qt::RightButton, kInA);
    EXPECT_EQ(menusShown, 0);

    Map().m_bEditing = true;
    send(QEvent::MouseButtonPress, Qt::LeftButton, kInA);
    send(QEvent::MouseMove, Qt::LeftButton, { 170, 160 });
    // Beyond the view the point is held at its edge.
    send(QEvent::MouseMove, Qt::LeftButton, { 2000, 160 });
    send(QEvent::MouseButtonRelease, Qt::LeftButton, { 2000, 160 });
    // The offsets are taken at the first move: the element follows from there.
    EXPECT_EQ(a->m_rcPos, (Rect { 729, 100, 829, 200 }));
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, { 760, 150 });
    ASSERT_NE(editor->PropertyDialog(), nullptr);
    EXPECT_TRUE(editor->PropertyDialog()->isVisible());
    editor->PropertyDialog()->hide();
}

TEST_F(Canvas, WithEditingOffNothingChanges)
{
    Map().m_bEditing = false;
    const std::vector<Rect> before { a->m_rcPos, b->m_rcPos, c->m_rcPos };
    a->m_bySelected = 1;
    b->m_bySelected = 1;
    Click(kInC);
    Drag(kInA, { { 300, 300 } });
    Drag(kInA, { { 300, 300 } }, MK_CONTROL);
    Layout().OnLButtonDblClk(0, kInA);
    Layout().OnRButtonDown(0, kInA);
    for (int id = 32806; id <= 32842; ++id)
        view.OnCommand(std::uintptr_t(id));
    EXPECT_FALSE(editor->SaveMap());
    EXPECT_EQ((std::vector<Rect> { a->m_rcPos, b->m_rcPos, c->m_rcPos }), before);
    EXPECT_EQ(Map().Count(), 3);
    EXPECT_EQ(SelectionIds(), std::vector<int>({ 0, 1 }));
    EXPECT_TRUE(Map().m_bShowRects);
    EXPECT_EQ(menusShown, 0);
    EXPECT_EQ(editor->PropertyDialog(), nullptr);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    // Painting draws no selection frames.
    view.PaintAll();
    EXPECT_EQ(ScreenAt(100, 150), 0x3060A0u);
}

TEST_F(Canvas, SelectionFramesShowTheStateAndFollowTheFocusSwitch)
{
    LayoutElement* plain = AddPlain("空-00", { 50, 300, 150, 400 });
    LayoutElement* primary = AddPlain("主-00", { 300, 300, 400, 400 });
    a->m_bySelected = 1;
    primary->m_bySelected = 2;
    view.PaintAll();
    // The frame lies under a picture; the handles reach out of it.
    EXPECT_EQ(ScreenAt(98, 150), 0xFFFFFFu); // selected: white, left-middle handle
    EXPECT_EQ(ScreenAt(150, 98), 0xFFFFFFu); // top-middle handle
    EXPECT_EQ(ScreenAt(300, 350), ToQRgb(EDITOR_COLOR_PRIMARY) & 0xFFFFFF); // red frame
    EXPECT_EQ(ScreenAt(298, 350), ToQRgb(EDITOR_COLOR_PRIMARY) & 0xFFFFFF); // and handle
    EXPECT_EQ(ScreenAt(50, 350), ToQRgb(EDITOR_COLOR_UNSELECTED) & 0xFFFFFF); // cyan
    EXPECT_EQ(ScreenAt(52, 350), 0u); // no handles when not selected
    EXPECT_EQ(ScreenAt(298, 150), 0u); // unselected with a picture: none
    // "显示焦点" off: selected pictures lose their handles, plain ones keep
    // their frames.
    menuAnswer = 32835;
    Layout().OnRButtonDown(0, kEmpty);
    EXPECT_FALSE(editor->IsShowFocus());
    EXPECT_EQ(ScreenAt(98, 150), 0u);
    EXPECT_EQ(ScreenAt(50, 350), ToQRgb(EDITOR_COLOR_UNSELECTED) & 0xFFFFFF);
    (void)plain;
}

TEST_F(Canvas, LargeSelectionsAreDraggedAndNumberedWhole)
{
    // More than any fixed table: 2100 small elements, all selected.
    for (int i = 0; i < 2100; ++i) {
        LayoutElement* e = AddPlain("", Rect::FromXYWH(10 + (i % 70) * 10, 250 + (i / 70) * 10, 8, 8));
        e->m_bySelected = 1;
    }
    a->m_bySelected = 1;
    Click(kInA); // a member: the selection stays
    EXPECT_EQ(editor->Selection().size(), 2101u);
    Drag(kInA, { { 151, 152 } });
    const LayoutElement* last = Map().GetElement(Map().Count() - 1);
    EXPECT_EQ(last->m_rcPos.TopLeft(), (Point { 10 + 69 * 10 + 1, 250 + 29 * 10 + 2 }));
    // An element far down the list still gets its number in the order.
    Click(kInB, MK_CONTROL);
    EXPECT_EQ(b->m_bySelectOrder, 2);
}

TEST_F(Canvas, DraggingAZeroSizeElementLeavesNoMarksBehind)
{
    // A zero-size element meets no painted area: it draws no marks, and
    // none stay where it stood.
    const QRgb felt = qRgb(20, 60, 30);
    LayoutElement* back = Add("底-00", { 0, 0, 800, 600 }, 0, felt);
    back->m_bBackground = true;
    // A primary element (state 2) is dragged wherever the press lands.
    LayoutElement* dot = AddPlain("点-00", { 650, 300, 650, 300 }, 5);
    dot->m_bySelected = 2;
    view.PaintAll();
    const QImage before = view.Screen().copy();
    Drag({ 700, 500 }, { { 720, 530 } });
    EXPECT_EQ(dot->m_rcPos, (Rect { 670, 330, 670, 330 }));
    for (const QPoint p : { QPoint(650, 300), QPoint(647, 297), QPoint(652, 302) })
        EXPECT_EQ(view.Screen().pixel(p), felt)
            << p.x() << "," << p.y() << " was " << std::hex << before.pixel(p);
}
