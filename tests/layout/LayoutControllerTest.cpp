// Element operations of the layout controller: lookup by formatted GBK name,
// clone or reuse, visibility with redraw at once, draw order, and loading the
// layout files that stand beside the program.
#include "layout/LayoutController.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/pictures/PictureStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Stands in for the view: it reports the window state held in its fields and records each paint
// rect, picture load, message and ticker start so the tests can count them.
class RecordingHost : public ILayoutHost {
public:
    bool HasWindow() const override { return window; }
    bool IsMinimised() const override { return minimised; }
    Rect ClientRect() const override { return client; }
    void PaintRect(const Rect& rect, bool cull) override { painted.push_back(rect); }
    void LoadElementPicture(LayoutElement* element, const QByteArray&) override { ++pictureLoads; }
    void ShowSystemMessage(const QString& text) override { messages.push_back(text); }
    void StartTicker() override { ++tickerStarts; }
    PictureItem* ElementPicture(const LayoutElement* element) override
    {
        // Only picture index 0 resolves, to the host's own item; any other index gives nullptr,
        // which the picture lookups treat as no picture.
        return element->m_nPicture == 0 ? picture : nullptr;
    }

    bool window = true;
    bool minimised = false;
    Rect client { 0, 0, 800, 600 };
    std::vector<Rect> painted;
    std::vector<QString> messages;
    int pictureLoads = 0;
    int tickerStarts = 0;
    PictureItem item;
    PictureItem* picture = &item;
};

// Names are passed as UTF-8 text and stored GBK-encoded; each element gets a 10x10 rect at the
// origin unless another is given.
LayoutElement* Named(CLayoutController& c, const QString& name, Rect rc = Rect::FromXYWH(0, 0, 10, 10))
{
    LayoutElement* e = c.AddElement(nullptr, Gbk::Encode(name));
    e->m_rcPos = rc;
    return e;
}

} // namespace

TEST(LayoutController, FindsByFormattedGbkName)
{
    CLayoutController c;
    LayoutElement* ready = Named(c, QStringLiteral("准备-01"));
    EXPECT_EQ(ready->Name(), Gbk::Encode(QStringLiteral("准备-01")));
    // The format is filled in before the lookup, so "准备-%02d" with 1 gives the stored name, while
    // 2 names no element.
    EXPECT_EQ(c.FindElement("准备-%02d", 1), ready);
    EXPECT_EQ(c.FindElement("准备-%02d", 2), nullptr);
    EXPECT_EQ(c.FindElementByName(QStringLiteral("准备-01")), ready);

    // Names longer than the field are cut to 47 bytes before the lookup, on
    // a character boundary.
    const QByteArray sixty(60, 'n');
    // Sixty one-byte characters are stored as their first 47, yet the lookup with all sixty still
    // finds the element, so the lookup cuts the same way.
    LayoutElement* longName = Named(c, QString::fromLatin1(sixty));
    EXPECT_EQ(longName->Name(), sixty.left(47));
    EXPECT_EQ(c.FindElement("%s", sixty.constData()), longName);
    // Thirty two-byte characters make 60 bytes, and 47 would end halfway through the 24th, so only
    // 23 characters, 46 bytes, are kept.
    const QString wide = QString(QStringLiteral("字")).repeated(30); // 60 GBK bytes
    LayoutElement* wideName = Named(c, wide);
    EXPECT_EQ(wideName->Name().size(), 46);
    EXPECT_EQ(c.FindElement("%s", wide.toUtf8().constData()), wideName);
}

TEST(LayoutController, FindsTheNamedElementsPicture)
{
    RecordingHost host;
    CLayoutController c(&host);
    Named(c, QStringLiteral("牌-00"))->m_nPicture = 0;
    Named(c, QStringLiteral("牌-01")); // no picture
    // 牌-00 has picture index 0 and gets the host's item; 牌-01 keeps its default index and 牌-02
    // does not exist, and both give nullptr.
    EXPECT_EQ(c.FindElementPicture("牌-%02d", 0), host.picture);
    EXPECT_EQ(c.FindElementPicture("牌-%02d", 1), nullptr);
    EXPECT_EQ(c.FindElementPicture("牌-%02d", 2), nullptr);
}

TEST(LayoutController, CloneOrReuseKeepsTheListLength)
{
    RecordingHost host;
    CLayoutController c(&host);
    LayoutElement* templ = Named(c, QStringLiteral("飘动文字-00"), Rect::FromXYWH(5, 5, 20, 10));
    templ->m_bHidden = true;
    templ->m_nOrder = 6;

    // A fresh clone is shown although the template is hidden, copies its rect and draw order, and
    // asks the host once to load its picture.
    LayoutElement* clone = c.CloneElement(templ, "new_飘动文字-%02d", 0);
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->m_bHidden);
    EXPECT_EQ(clone->m_rcPos, templ->m_rcPos);
    EXPECT_EQ(clone->m_nOrder, 6);
    EXPECT_EQ(host.pictureLoads, 1);

    // An existing clone comes back unchanged, only made visible.
    clone->m_rcPos = Rect::FromXYWH(1, 2, 3, 4);
    clone->m_bHidden = true;
    EXPECT_EQ(c.CloneElement(templ, "new_飘动文字-%02d", 0), clone);
    EXPECT_EQ(clone->m_rcPos, Rect::FromXYWH(1, 2, 3, 4));
    EXPECT_FALSE(clone->m_bHidden);

    // The -00 clone already exists, so the first turn's three clones add only -01 and -02; after
    // each removal all three are new again, and the count must come back to the same length every
    // turn.
    const int length = c.Map().Count() + 2;
    for (int turn = 0; turn < 5; ++turn) {
        for (int v = 0; v < 3; ++v)
            ASSERT_NE(c.CloneElement(templ, "new_飘动文字-%02d", v), nullptr);
        EXPECT_EQ(c.Map().Count(), length);
        host.painted.clear();
        // Removing with redraw paints the union of the removed rects in a single call and returns
        // it; a second removal finds nothing and returns an empty rect.
        const Rect removed = c.RemoveElements(QStringLiteral("new_"), true);
        EXPECT_FALSE(removed.IsEmpty());
        EXPECT_EQ(host.painted, std::vector<Rect> { removed });
        EXPECT_TRUE(c.RemoveElements(QStringLiteral("new_"), false).IsEmpty());
        EXPECT_EQ(c.FindElement("new_飘动文字-%02d", 0), nullptr);
    }
    // Only names starting with "new_" are removed, so the template survives all five rounds.
    EXPECT_EQ(c.FindElementByName(QStringLiteral("飘动文字-00")), templ);
}

TEST(LayoutController, VisibilityRedrawsAtOnce)
{
    RecordingHost host;
    CLayoutController c(&host);
    LayoutElement* e = Named(c, QStringLiteral("名字-00"), Rect::FromXYWH(10, 10, 30, 20));
    struct Step {
        const char* what;
        bool hiddenBefore;
        const char* text;
        bool show;
        bool paints;
        bool hiddenAfter;
    };
    const Step steps[] = {
        { "show a visible element without text", false, "", true, false, false },
        { "show a visible element with text", false, "abc", true, true, false },
        { "hide a hidden element", true, "", false, false, true },
        { "hide a visible element", false, "", false, true, true },
        { "show a hidden element", true, "", true, true, false },
    };
    // The rows show that showing an already visible element repaints only when it has text, and
    // that hiding an already hidden element paints nothing.
    for (const Step& s : steps) {
        e->m_bHidden = s.hiddenBefore;
        e->SetText(s.text);
        host.painted.clear();
        c.ShowElement(e, s.show, true, false);
        EXPECT_EQ(!host.painted.empty(), s.paints) << s.what;
        EXPECT_EQ(e->m_bHidden, s.hiddenAfter) << s.what;
    }
    e->m_bHidden = false;
    e->SetText("");
    host.painted.clear();
    // Unlike ShowElement in the first row, SetElementVisible on a visible element without text
    // still paints, exactly once.
    c.SetElementVisible(e, true, true, false);
    EXPECT_EQ(host.painted.size(), 1u);

    struct Redraw {
        Rect rc;
        bool window, minimised, paints;
    };
    // A 10239 by 7679 rect paints; 10240 wide, 7680 high, zero wide, no window or a minimised
    // window each give no paint.
    const Redraw redraws[] = {
        { Rect::FromXYWH(0, 0, 10239, 7679), true, false, true },
        { Rect::FromXYWH(0, 0, 10240, 10), true, false, false },
        { Rect::FromXYWH(0, 0, 10, 7680), true, false, false },
        { Rect::FromXYWH(0, 0, 0, 10), true, false, false },
        { Rect::FromXYWH(0, 0, 10, 10), false, false, false },
        { Rect::FromXYWH(0, 0, 10, 10), true, true, false },
    };
    for (const Redraw& r : redraws) {
        host.window = r.window;
        host.minimised = r.minimised;
        host.painted.clear();
        c.RedrawRect(r.rc, false);
        EXPECT_EQ(!host.painted.empty(), r.paints) << r.rc.Width() << "x" << r.rc.Height();
    }
}

TEST(LayoutController, GroupsOrderAndPlacement)
{
    RecordingHost host;
    CLayoutController c(&host);
    LayoutElement* a = Named(c, QStringLiteral("手牌-00"));
    LayoutElement* b = Named(c, QStringLiteral("手牌-01"), Rect::FromXYWH(100, 50, 60, 40));
    LayoutElement* other = Named(c, QStringLiteral("背景-00"));
    a->m_nOrder = 4;
    b->m_nOrder = 9;
    other->m_nOrder = 2;
    // Above the group means one past its highest order, 9 + 1 = 10; below it means one under its
    // lowest, 4 - 1 = 3. An unknown group returns -1 and leaves other at the 3 it was just given.
    EXPECT_EQ(c.PutAboveGroup(other, QStringLiteral("手牌")), 10);
    EXPECT_EQ(c.PutBelowGroup(other, QStringLiteral("手牌")), 3);
    EXPECT_EQ(c.PutAboveGroup(other, QStringLiteral("none")), -1);
    EXPECT_EQ(other->m_nOrder, 3);
    c.BringToTop(a);
    EXPECT_EQ(a->m_nOrder, 19);

    b->m_bHidden = true;
    EXPECT_EQ(c.GetElementsRect(QStringLiteral("手牌"), true), a->m_rcPos);
    // Counting hidden elements too, a at (0,0,10,10) and b at (100,50,160,90) unite into
    // (0,0,160,90); counting only visible ones, b is left out.
    EXPECT_EQ(c.GetElementsRect(QStringLiteral("手牌"), false), (Rect { 0, 0, 160, 90 }));
    std::vector<LayoutElement*> hidden;
    // With 0 as the last argument only b, the hidden one, is collected.
    c.CollectElementsByName(QStringLiteral("手牌"), hidden, 0);
    EXPECT_EQ(hidden, std::vector<LayoutElement*> { b });
    // Measured from 手牌-00, which sits at the origin, the offset rect of 手牌-01 equals its own rect;
    // an unknown reference gives an empty rect.
    EXPECT_EQ(c.GetElementOffsetRect(QStringLiteral("手牌-01"), QStringLiteral("手牌-00")), b->m_rcPos);
    EXPECT_TRUE(c.GetElementOffsetRect(QStringLiteral("手牌-01"), QStringLiteral("x")).IsEmpty());

    QWidget view;
    QWidget button(&view);
    button.resize(20, 10);
    // Without fill the 20x10 button is centred in b's 60x40 rect: 100 + 20 = 120 and 50 + 15 = 65.
    // With fill it takes b's rect, and a missing name leaves the geometry as it was.
    c.PlaceWindowAtElement(&button, QStringLiteral("手牌-01"), false);
    EXPECT_EQ(button.geometry(), QRect(120, 65, 20, 10));
    c.PlaceWindowAtElement(&button, QStringLiteral("手牌-01"), true);
    EXPECT_EQ(button.geometry(), QRect(100, 50, 60, 40));
    c.PlaceWindowAtElement(&button, QStringLiteral("missing"), false);
    EXPECT_EQ(button.geometry(), QRect(100, 50, 60, 40));
}

TEST(LayoutController, LoadsTheLayoutFilesBesideTheProgram)
{
    QTemporaryDir dir;
    RecordingHost host;
    CLayoutController c(&host);
    // With no files the load fails and shows one message naming the game map path, built from the
    // program name with ".exe" dropped and "-GameMap.xml" added.
    EXPECT_FALSE(c.LoadLayoutFiles(dir.path(), QStringLiteral("landlord-client.exe")));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].startsWith(QStringLiteral("读取地图失败1，请重新下载\r\n地图路径：")));
    EXPECT_TRUE(host.messages[0].endsWith(QStringLiteral(".\\landlord-client-GameMap.xml")));

    // The files are matched ignoring case, as stored names expect.
    QFile game(dir.filePath(QStringLiteral("Landlord-Client-gamemap.xml")));
    ASSERT_TRUE(game.open(QIODevice::WriteOnly));
    game.write(
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>\r\n"
        "<ID0 m=\"134480128\" od=\"1\" x=\"0\" y=\"0\" w=\"100\" h=\"40\" s=\"0\" hd=\"0\" djrs=\"50\" "
        "t=\"a-00\"/>\r\n</HEAD>\r\n");
    game.close();
    QFile ani(dir.filePath(QStringLiteral("landlord-client-AniMap.xml")));
    ASSERT_TRUE(ani.open(QIODevice::WriteOnly));
    ani.write("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>\r\n<ItemAni0 id=\"0\" "
              "name=\"f\"/>\r\n</HEAD>\r\n");
    ani.close();

    ASSERT_TRUE(c.LoadLayoutFiles(dir.path(), QStringLiteral("landlord-client.exe")));
    // Across the failed and the successful load the ticker has been started twice, and the one
    // element record gave one picture load.
    EXPECT_EQ(host.tickerStarts, 2);
    EXPECT_EQ(host.pictureLoads, 1);
    ASSERT_EQ(c.Map().Count(), 1);
    // Anchored on load to the view's client area.
    EXPECT_EQ(c.FindElement("a-%02d", 0)->m_rcPos, Rect::FromXYWH(700, 0, 100, 40));
    EXPECT_NE(c.Animations().FindItemByName("f"), nullptr);
}

TEST(LayoutController, OppositeHandlesShareAResizeCursor)
{
    // Handles h and h + 4 share a cursor, so the table repeats after four; an index outside 0 to
    // 7, such as 9 or -1, gives 3.
    const int cursors[] = { 5, 4, 6, 3, 5, 4, 6, 3 };
    for (int handle = 0; handle < 8; ++handle)
        EXPECT_EQ(CLayoutController::GetHandleCursor(handle), cursors[handle]) << handle;
    EXPECT_EQ(CLayoutController::GetHandleCursor(9), 3);
    EXPECT_EQ(CLayoutController::GetHandleCursor(-1), 3);
}
