// The property window: what it shows of the first selected element, what
// "save" writes back (all to one element, anchors and library to several),
// the three length checks, the sliders and the batch and font buttons.
#include "tests/layout/editor/EditorFixture.h"

#include "foundation/pictures/FontDesc.h"
#include "layout/editor/FaceMapPage1.h"
#include "layout/editor/FaceMapPage2.h"
#include "layout/editor/FaceMapPage3.h"
#include "layout/editor/FaceMapPage4.h"

#include <QSlider>
#include <QTemporaryDir>

using namespace EditorFixture;

namespace {

// One element with every field the window shows set to a distinct value, selected by a click.
// m_bAnimating is set after the click because the click would clear it, and the window is then
// opened.
class Properties : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        e = AddPlain("名字-01", { 100, 120, 160, 150 }, 7);
        e->m_rcPic = { 1, 2, 31, 42 };
        e->m_rcPicOrig = { 3, 4, 13, 24 };
        e->SetPicture(".\\pic\\a.bmp");
        e->SetDll("cards");
        e->m_nResId = 101;
        e->m_crKey = RGB(1, 2, 3);
        e->m_nRightOff = 5;
        e->SetText("hi");
        e->m_byTextAlign = 4;
        e->m_byMirror = 2;
        e->m_fAlpha = 0.5f;
        // A zoom of 0.04 is below the slider's range, which the slider test relies on.
        e->m_fZoom = 0.04f;
        e->m_nRotate = 45;
        Click({ 110, 130 });
        e->m_bAnimating = true; // (a click on it stops it)
        editor->ShowPropertyDialog();
        dlg = editor->PropertyDialog();
        ASSERT_NE(dlg, nullptr);
    }
    void TearDown() override
    {
        dlg->hide();
        EditorTest::TearDown();
    }
    CFaceMapPage1* P1() { return dlg->Page1(); }
    // The dialog's own button is found among its direct children only, since the first page also
    // has a button with this number (used by the batch picture test).
    void Save() { dlg->findChild<QPushButton*>(QStringLiteral("1015"), Qt::FindDirectChildrenOnly)->click(); }

    LayoutElement* e = nullptr;
    CFacePropertyDlg* dlg = nullptr;
};

} // namespace

TEST_F(Properties, ShowsTheFirstSelectedElement)
{
    struct Shown {
        int id;
        const char* text;
    };
    // The values are derived from the fixture: 60 and 30 are the width and height of {100, 120,
    // 160, 150}, 30 and 40 those of the picture rectangle, 10 and 20 those of the original one,
    // and 1, 2, 3 the parts of the key colour.
    for (const Shown& s : { Shown { 2087, "0" }, Shown { 1040, "cards" }, Shown { 1045, "101" },
             Shown { 1018, "100" }, Shown { 1019, "120" }, Shown { 1021, "60" }, Shown { 1020, "30" },
             Shown { 1025, "1" }, Shown { 1026, "2" }, Shown { 1038, "30" }, Shown { 1037, "40" },
             Shown { 1052, "3" }, Shown { 1053, "4" }, Shown { 1055, "10" }, Shown { 1054, "20" },
             Shown { 1023, ".\\pic\\a.bmp" }, Shown { 1022, "7" }, Shown { 1028, "1" }, Shown { 1029, "2" },
             Shown { 1030, "3" }, Shown { 1041, "hi" } })
        EXPECT_EQ(P1()->Text(s.id), QString::fromUtf8(s.text)) << s.id;
    EXPECT_TRUE(P1()->IsChecked(1034)); // 靠右: its anchor is set
    EXPECT_FALSE(P1()->IsChecked(1033));
    // Index 4 is m_byTextAlign; the mirror combo shows the entry for m_byMirror 2.
    EXPECT_EQ(P1()->Combo(2086)->currentIndex(), 4);
    EXPECT_EQ(P1()->Combo(2089)->currentText(), QStringLiteral("2上下"));
    EXPECT_TRUE(dlg->Page2()->IsChecked(1020));
    EXPECT_EQ(dlg->Page3()->Text(1019), QStringLiteral("名字-01"));
    EXPECT_EQ(dlg->Page2()->Text(2049), QStringLiteral("100")); // the start point
    EXPECT_EQ(dlg->Sheet()->currentIndex(), 0);
}

TEST_F(Properties, SaveWritesTheControlsIntoASingleElement)
{
    P1()->SetText(1018, QStringLiteral("200"));
    P1()->SetText(1021, QStringLiteral("80x")); // leading digits count
    P1()->SetText(1020, QStringLiteral("junk")); // nothing readable: 0
    P1()->SetText(1023, QString());
    P1()->SetText(1028, QStringLiteral("511")); // the low byte
    P1()->SetChecked(1034, false);
    P1()->SetChecked(1031, true);
    P1()->Combo(2089)->setCurrentIndex(3);
    dlg->Page3()->SetText(1019, QStringLiteral("别名-02"));
    dlg->Page2()->SetText(2051, QStringLiteral("-7"));
    Save();
    // Traced: left 200, width "80x" read as 80 so right is 280, height "junk" read as 0 so bottom
    // equals top 120.
    EXPECT_EQ(e->m_rcPos, (Rect { 200, 120, 280, 120 }));
    EXPECT_TRUE(e->Picture().isEmpty());
    // 511 keeps only its low byte, 255, as the red part.
    EXPECT_EQ(e->m_crKey, RGB(255, 2, 3));
    EXPECT_FALSE(IsAnchorSet(e->m_nRightOff));
    // With the right anchor cleared and 1031 checked, the anchor takes the new horizontal centre,
    // (200+280)/2 = 240, as a fraction of the 800 wide view.
    EXPECT_FLOAT_EQ(e->m_fAnchorX, 240.0f / 800.0f); // the anchor keeps it in place
    EXPECT_EQ(e->m_byMirror, 3);
    EXPECT_EQ(e->Name(), Gbk8("别名-02"));
    EXPECT_EQ(Layout().FindElement("别名-02"), e);
    EXPECT_EQ(e->m_ptAnimTo.x, -7);
    // Not in the window: untouched.
    EXPECT_EQ(e->m_rcPicOrig, (Rect { 3, 4, 13, 24 }));
    // Saving leaves m_nId as it was.
    EXPECT_EQ(e->m_nId, 0);
}

TEST_F(Properties, TheRightAnchorKeepsTheDistanceFromTheRightEdge)
{
    P1()->SetChecked(1034, true);
    Save();
    // 130 is the element's horizontal centre, (100+160)/2, so it sits 670 from the right edge. At
    // a width of 1000 the centre moves to 330 and the left edge to 300.
    EXPECT_EQ(e->m_nRightOff, 800 - 130);
    view.resize(1000, 600);
    Layout().Relayout();
    EXPECT_EQ(e->m_rcPos.left, 1000 - (800 - 130) - 30);
}

namespace {
struct LengthCase {
    int control;
    int length;
    const char* refusal; // nullptr: accepted
};
} // namespace

TEST_F(Properties, TooLongTextsRefuseTheWholeSave)
{
    const LengthCase cases[] = {
        { 1040, 14, nullptr },
        { 1040, 15, "DLL名称太长" },
        { 1041, 79, nullptr },
        { 1041, 80, "文字不能大于80位" },
        { 1043, 60, nullptr },
        { 1043, 64, "字体不能大于64位" },
    };
    for (const LengthCase& t : cases) {
        SCOPED_TRACE(t.control * 100 + t.length);
        messages.clear();
        // The controls are reloaded from the element before each case, so a long text from the
        // case before does not carry over.
        dlg->LoadFromSelection();
        P1()->SetText(t.control, QString(t.length, u'x'));
        // The left edge of 333 shows whether the save went through: a refused save keeps 100.
        P1()->SetText(1018, QStringLiteral("333"));
        Save();
        if (t.refusal) {
            EXPECT_EQ(messages, QStringList({ QString::fromUtf8(t.refusal) }));
            EXPECT_EQ(e->m_rcPos.left, 100);
        } else {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(e->m_rcPos.left, 333);
            // The element is put back so the next case again starts at 100.
            e->m_rcPos = { 100, 120, 160, 150 };
        }
    }
    // Accepted fonts are stored cut to the field.
    EXPECT_EQ(e->Font(), QByteArray(54, 'x'));
}

TEST_F(Properties, SeveralElementsTakeOnlyTheAnchorsAndTheLibrary)
{
    LayoutElement* f = AddPlain("其它-00", { 400, 300, 500, 320 });
    // The Ctrl click adds f, so the window now applies to two elements, and it is reloaded from
    // them.
    Click({ 410, 310 }, MK_CONTROL);
    dlg->LoadFromSelection();
    P1()->SetText(1018, QStringLiteral("5"));
    P1()->SetText(1023, QStringLiteral("x.bmp"));
    P1()->SetText(1041, QStringLiteral("new"));
    P1()->SetText(1040, QStringLiteral("lib"));
    P1()->SetChecked(1033, true);
    Save();
    for (const LayoutElement* x :
        { static_cast<const LayoutElement*>(e), static_cast<const LayoutElement*>(f) }) {
        EXPECT_EQ(x->Dll(), QByteArray("lib"));
        // The anchor asked by 1033 is stored for each element as 600 minus its vertical centre.
        EXPECT_EQ(x->m_nBottomOff, 600 - (x->m_rcPos.top + x->m_rcPos.bottom) / 2);
    }
    EXPECT_EQ(e->m_rcPos.left, 100);
    EXPECT_EQ(f->m_rcPos.left, 400);
    EXPECT_EQ(e->Text(), QByteArray("hi"));
    EXPECT_TRUE(f->Picture().isEmpty());
    // The right anchor loaded from e also reaches f, at 800 minus its centre of 450. Position,
    // text and picture are applied to neither element.
    EXPECT_EQ(f->m_nRightOff, 800 - 450);
}

TEST_F(Properties, SlidersShowTheEffectsAndChangeTheElementAtOnce)
{
    CFaceMapPage4* p4 = dlg->Page4();
    EXPECT_EQ(p4->Slider(2059)->value(), 50);
    EXPECT_EQ(p4->Text(2070), QStringLiteral("0.50"));
    // The slider is clamped to its lowest step, 1, shown as 0.1, and the save then writes 0.1 back
    // as the zoom.
    EXPECT_EQ(p4->Slider(2063)->value(), 1); // 0.04 is below the range
    EXPECT_EQ(p4->Text(2074), QStringLiteral("0.1"));
    EXPECT_EQ(p4->Slider(2062)->value(), 45);
    Save();
    EXPECT_FLOAT_EQ(e->m_fAlpha, 0.5f);
    EXPECT_FLOAT_EQ(e->m_fZoom, 0.1f);

    // The designer's move applies at once.
    p4->Slider(2075)->setValue(-30);
    EXPECT_EQ(e->m_nHue, -30);
    EXPECT_EQ(p4->Text(2077), QStringLiteral("-30"));
    p4->Slider(2060)->setValue(30);
    // A contrast slider value of 30 gives 1.5 at once, with no save.
    EXPECT_FLOAT_EQ(e->m_fContrast, 1.5f);

    // "还原": every effect neutral.
    p4->Button(2064)->click();
    EXPECT_EQ(e->m_nRotate, 0);
    EXPECT_EQ(e->m_nHue, 0);
    EXPECT_FLOAT_EQ(e->m_fAlpha, 1.0f);
    EXPECT_FLOAT_EQ(e->m_fContrast, 1.0f);
    EXPECT_FLOAT_EQ(e->m_fSaturation, 1.0f);
    EXPECT_FLOAT_EQ(e->m_fZoom, 1.0f);
}

TEST_F(Properties, BatchResourceIdsGoLeftToRightInStepsOfFour)
{
    // e is deselected so only the three row elements take part.
    e->m_bySelected = 0;
    const int lefts[] = { 300, 100, 200 };
    const int ids[] = { 40, 10, 70 };
    std::vector<LayoutElement*> row;
    for (int i = 0; i < 3; ++i) {
        LayoutElement* x = AddPlain("", Rect::FromXYWH(lefts[i], 400, 20, 20));
        x->m_nResId = ids[i];
        x->m_bySelected = 1;
        row.push_back(x);
    }
    P1()->Button(1016)->click();
    // Sorted by left edge, the first element (left 100) keeps its id of 10 and the next two take
    // 14 and 18, whatever ids they had before.
    EXPECT_EQ(row[1]->m_nResId, 10);
    EXPECT_EQ(row[2]->m_nResId, 14);
    EXPECT_EQ(row[0]->m_nResId, 18);
}

TEST_F(Properties, BatchPictureLoadsTheTextIntoEverySelectedElement)
{
    QTemporaryDir dir;
    ElementPictures::SetProgramFolder(dir.path());
    // The program folder is pointed at the temporary folder, so the relative path .\b.bmp resolves
    // to this 60 by 30 solid bitmap.
    ASSERT_TRUE(ViewFixtures::Solid(60, 30, 0xFF123456).save(dir.filePath(QStringLiteral("b.bmp"))));
    LayoutElement* f = AddPlain("", { 400, 300, 460, 330 });
    f->m_bySelected = 1;
    e->SetDll(""); // a library bitmap would come before the file
    P1()->SetText(1023, QStringLiteral(".\\b.bmp"));
    P1()->Button(1015)->click();
    for (const LayoutElement* x :
        { static_cast<const LayoutElement*>(e), static_cast<const LayoutElement*>(f) }) {
        EXPECT_EQ(x->Picture(), QByteArray(".\\b.bmp"));
        EXPECT_TRUE(x->m_bHasPicture);
    }
    // (430, 315) is the centre of f, which now draws the loaded bitmap.
    EXPECT_EQ(ScreenAt(430, 315), 0x123456u);
    // The program folder is reset so later tests do not look in the deleted folder.
    ElementPictures::SetProgramFolder(QString());
}

TEST_F(Properties, TheFontButtonRunsTheFontDialogOnTheText)
{
    P1()->SetText(1043, QStringLiteral("-12,0,0,0,400,0,0,0,0,3,2,1,2,宋体,0"));
    LogFont asked;
    CFontDesc::SetChooser([&](LogFont& record, COLORREF& color, QWidget*) {
        asked = record;
        record.lfWeight = 700;
        color = RGB(255, 0, 0);
        return true;
    });
    P1()->Button(1042)->click();
    CFontDesc::SetChooser(nullptr);
    EXPECT_EQ(asked.lfFaceName, QStringLiteral("宋体"));
    // The chooser's weight of 700 replaces the fifth field and its red colour, RGB(255, 0, 0),
    // gives 255 as the last field.
    EXPECT_EQ(P1()->Text(1043), QStringLiteral("-12,0,0,0,700,0,0,0,0,3,2,1,2,宋体,255"));
    EXPECT_TRUE(e->Font().isEmpty()); // nothing written before "save"
}

TEST_F(Properties, NothingSelectedShowsZerosAndWritesNothing)
{
    Click({ 700, 500 });
    dlg->LoadFromSelection();
    EXPECT_EQ(P1()->Text(1018), QStringLiteral("0"));
    EXPECT_EQ(P1()->Text(1041), QString());
    EXPECT_EQ(dlg->Page3()->Text(1019), QString());
    P1()->SetText(1018, QStringLiteral("9"));
    // With nothing selected, the apply call still returns true, yet e keeps its left edge of 100.
    EXPECT_TRUE(dlg->ApplyToSelection());
    EXPECT_EQ(e->m_rcPos.left, 100);

    // "cancle" hides the window; it comes back with the next selection.
    dlg->findChild<QPushButton*>(QStringLiteral("1016"), Qt::FindDirectChildrenOnly)->click();
    EXPECT_FALSE(dlg->isVisible());
    Click({ 110, 130 });
    // The double click on the reselected element opens the window again, filled from that element.
    Layout().OnLButtonDblClk(0, { 110, 130 });
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(P1()->Text(1018), QStringLiteral("100"));
}
