// The layout map: record reuse, the name index, the display filter, the draw
// list with its culling, and anchors.
#include "layout/LayoutMap.h"
#include "foundation/core/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

// Builds a template with the given rectangle and draw order, marked as having a picture so the
// display filter and draw list count it as drawable, and hands it to the map under the name; the
// returned pointer is the map's record, not the local template.
LayoutElement* Add(CLayoutMap& map, const char* name, Rect rc, int order = 0)
{
    LayoutElement templ;
    templ.m_rcPos = rc;
    templ.m_nOrder = order;
    templ.m_bHasPicture = true;
    return map.AddElementCopy(&templ, QByteArray(name));
}

} // namespace

TEST(LayoutMap, NameIndexAndRecordReuse)
{
    CLayoutMap map;
    LayoutElement* a = Add(map, "same", Rect::FromXYWH(0, 0, 1, 1));
    LayoutElement* b = Add(map, "same", Rect::FromXYWH(0, 0, 1, 1));
    EXPECT_EQ(map.FindByName("same"), b); // the last one indexed wins
    // The name was last indexed for b, yet freeing a still removes it, so the index entry goes
    // with the name rather than with the record it points at.
    map.FreeElement(a);
    EXPECT_EQ(map.FindByName("same"), nullptr); // freeing either drops the name
    // A second free of the same record is ignored: the free count stays at 1, so the record is
    // never queued twice for reuse.
    map.FreeElement(a);
    EXPECT_EQ(map.FreeCount(), 1);
    EXPECT_TRUE(a->m_bFree);

    // Od values rise with each record handed out, so the next one given out must be one above b's.
    const int highestOd = b->m_nOd;
    // NewElement takes the freed record back instead of growing the map: it keeps a's id 0, the
    // count stays 2 and it is marked in use again.
    LayoutElement* reused = map.NewElement();
    EXPECT_EQ(reused, a);
    EXPECT_EQ(reused->m_nId, 0);
    EXPECT_EQ(reused->m_nOd, highestOd + 1);
    EXPECT_FALSE(reused->m_bFree);
    EXPECT_EQ(map.Count(), 2);

    // A copy into a freed record keeps that record's id and gets a fresh od.
    map.FreeElement(b);
    // Only b is free now, so the copy lands in b's record, keeps id 1 and takes the od after
    // reused's, and the new name is indexed.
    LayoutElement* copy = map.AddElementCopy(reused, "copy");
    EXPECT_EQ(copy, b);
    EXPECT_EQ(copy->m_nId, 1);
    EXPECT_EQ(copy->m_nOd, reused->m_nOd + 1);
    EXPECT_EQ(map.FindByName("copy"), copy);

    // A pointer that is not one of the map's records is left alone.
    LayoutElement stranger;
    // Its id 0 equals a live record's id, so the free count staying at 0 shows that FreeElement
    // checks more than the id before freeing.
    stranger.m_nId = 0;
    map.FreeElement(&stranger);
    EXPECT_EQ(map.FreeCount(), 0);
}

TEST(LayoutMap, TextFieldsKeepTheirTerminator)
{
    LayoutElement e;
    // 80 bytes go in but 79 are kept, leaving room for the terminator.
    e.SetText(QByteArray(80, 'x').constData());
    EXPECT_EQ(e.Text().size(), 79);
    // A null pointer leaves the earlier text in place instead of clearing it.
    e.SetText(static_cast<const char*>(nullptr));
    EXPECT_EQ(e.Text().size(), 79);
    // A double-byte character is never split.
    e.SetName(QByteArray(46, 'a') + Gbk::Encode(QStringLiteral("宋")));
    EXPECT_EQ(e.Name(), QByteArray(46, 'a'));
    // The last comma field of the font string is read as the text colour, here 255.
    e.SetFont(Gbk::Encode(QStringLiteral("-12,0,0,0,400,0,0,0,0,3,2,1,2,宋体,255")));
    EXPECT_EQ(e.GetTextColor(), 255u);
    // This string is one field shorter than the one above and ends in a face name, and the colour
    // reads 0.
    e.SetFont("20,0,0,0,700,1,0,0,134,0,0,0,0,face");
    EXPECT_EQ(e.GetTextColor(), 0u);
}

TEST(LayoutMap, DisplayFilter)
{
    struct Case {
        bool hidden, background, picture;
        bool showRects, showPictures, showBackground, showHidden;
        bool includeHidden;
        bool displayed;
    };
    // Each row gives the element's hidden, background and picture flags, the map's four show
    // switches, the includeHidden argument and the expected result. Row 2 fails because it has no
    // picture and rectangles are off; row 7 passes with no picture and the background switch off
    // because it is hidden and both showHidden and includeHidden are set; rows 8 and 9 show that a
    // hidden element needs both of them.
    const Case cases[] = {
        { false, false, false, true, true, true, false, false, true },
        { false, false, false, false, true, true, false, false, false }, // no picture, rects off
        { false, false, true, false, true, true, false, false, true },
        { false, false, true, true, false, true, false, false, false }, // pictures off
        { false, true, true, true, false, true, false, false, true }, // background shown at once
        { false, true, false, true, true, false, false, false, false },
        { true, true, false, true, true, false, true, true, true }, // hidden: only the hidden switch applies
        { true, false, true, true, true, true, true, false, false },
        { true, false, true, true, true, true, false, true, false },
    };
    for (const Case& c : cases) {
        CLayoutMap map;
        LayoutElement* e = map.NewElement();
        e->m_bHidden = c.hidden;
        e->m_bBackground = c.background;
        if (c.picture)
            e->SetPicture("a.bmp");
        map.m_bShowRects = c.showRects;
        map.m_bShowPictures = c.showPictures;
        map.m_bShowBackground = c.showBackground;
        map.m_bShowHidden = c.showHidden;
        // The pointer difference prints the failing row's index.
        EXPECT_EQ(map.IsDisplayed(e, c.includeHidden), c.displayed) << &c - cases;
    }
}

TEST(LayoutMap, DrawListOrderAndCulling)
{
    const Rect area = Rect::FromXYWH(0, 0, 100, 100);
    struct Cover {
        Rect rc;
        bool colorKey;
    };
    struct Case {
        const char* name;
        std::vector<Cover> covers;
        bool stays;
    };
    // The target has order 1 and the covers start at order 2, so every cover is drawn above it
    // over the same 20 by 20 square.
    const Rect full = Rect::FromXYWH(10, 10, 20, 20);
    const Case cases[] = {
        { "one opaque cover", { { full, false } }, false },
        { "three keyed covers", { { full, true }, { full, true }, { full, true } }, true },
        { "four keyed covers", { { full, true }, { full, true }, { full, true }, { full, true } }, false },
        { "partial opaque cover", { { Rect::FromXYWH(10, 10, 19, 20), false } }, true },
        // Only the part inside the area counts as visible.
        { "cover of the visible part", { { Rect::FromXYWH(0, 0, 30, 30), false } }, false },
    };
    for (const Case& c : cases) {
        CLayoutMap map;
        LayoutElement* target = Add(map, "target", Rect::FromXYWH(10, 10, 20, 20), 1);
        int order = 2;
        for (const Cover& cover : c.covers) {
            LayoutElement* e = Add(map, "cover", cover.rc, order++);
            e->m_bColorKey = cover.colorKey;
        }
        std::vector<LayoutElement*> list;
        // With culling on, one opaque cover removes the target; colour-keyed covers remove it only
        // from four upwards, and a cover one pixel narrower leaves a column showing, so it stays.
        map.CollectDrawList(list, area, true, false, false);
        EXPECT_EQ(std::find(list.begin(), list.end(), target) != list.end(), c.stays) << c.name;
        // With culling off, nothing is removed and the list holds the target and every cover.
        map.CollectDrawList(list, area, false, false, false);
        EXPECT_EQ(list.size(), c.covers.size() + 1) << c.name;
    }

    // Ascending draw order; off-area, hidden, free and empty elements left out.
    CLayoutMap map;
    LayoutElement* top = Add(map, "top", Rect::FromXYWH(0, 0, 10, 10), 9);
    LayoutElement* bottom = Add(map, "bottom", Rect::FromXYWH(0, 0, 10, 10), -3);
    LayoutElement* middle = Add(map, "middle", Rect::FromXYWH(5, 5, 10, 10), 4);
    Add(map, "outside", Rect::FromXYWH(200, 0, 10, 10), 0);
    Add(map, "hidden", Rect::FromXYWH(0, 0, 10, 10), 0)->m_bHidden = true;
    map.FreeElement(Add(map, "freed", Rect::FromXYWH(0, 0, 10, 10), 0));
    LayoutElement* blank = Add(map, "blank", Rect::FromXYWH(0, 0, 10, 10), 0);
    blank->m_bHasPicture = false;
    std::vector<LayoutElement*> list;
    map.CollectDrawList(list, area, false, false, false);
    // The list comes out by ascending order (-3, 4, 9), not by insertion order; the outside,
    // hidden, freed and pictureless records are all missing.
    EXPECT_EQ(list, (std::vector<LayoutElement*> { bottom, middle, top }));
    // Turning on both last switches admits two more of the left-out records, for five.
    map.CollectDrawList(list, area, false, true, true);
    EXPECT_EQ(list.size(), 5u);

    std::vector<LayoutElement*> unordered { middle, top, bottom };
    // The highest order, 9, wins, and the vector is not reordered: its first entry is still
    // middle. An empty list gives null.
    EXPECT_EQ(GetTopmostElement(unordered), top);
    EXPECT_EQ(unordered[0], middle);
    EXPECT_EQ(GetTopmostElement({}), nullptr);
}

TEST(LayoutMap, AnchorsPlaceTheCentreAndRecompute)
{
    const Rect client { 0, 0, 800, 600 };
    struct Case {
        const char* name;
        void (*set)(LayoutElement*);
        Rect expected;
    };
    // Anchors place the element's centre, with the 51 by 20 size kept and half sizes rounded down.
    // Proportional x 0.5 of 800 puts the centre at 400, so left = 400 - 25 = 375. A centre offset
    // of -10 gives 390 - 25 = 365. A right offset of 100 puts the centre at 700, so left = 675.
    // With a right offset of 0 after a proportion, the centre lands at 800, so left = 775.
    const Case cases[] = {
        { "proportional x", [](LayoutElement* e) { e->m_fAnchorX = 0.5f; }, Rect::FromXYWH(375, 7, 51, 20) },
        { "proportional y", [](LayoutElement* e) { e->m_fAnchorY = 0.25f; }, Rect::FromXYWH(3, 140, 51, 20) },
        { "centre offsets",
            [](LayoutElement* e) {
                e->m_nCenterX = -10;
                e->m_nCenterY = 20;
            },
            Rect::FromXYWH(365, 310, 51, 20) },
        { "right and bottom",
            [](LayoutElement* e) {
                e->m_nRightOff = 100;
                e->m_nBottomOff = 50;
            },
            Rect::FromXYWH(675, 540, 51, 20) },
        { "a later anchor of the same axis wins",
            [](LayoutElement* e) {
                e->m_fAnchorX = 0.5f;
                e->m_nRightOff = 0;
            },
            Rect::FromXYWH(775, 7, 51, 20) },
        { "unset anchors move nothing", [](LayoutElement*) {}, Rect::FromXYWH(3, 7, 51, 20) },
    };
    for (const Case& c : cases) {
        CLayoutMap map;
        LayoutElement* e = map.NewElement();
        e->m_rcPos = Rect::FromXYWH(3, 7, 51, 20);
        c.set(e);
        // A copy taken before layout, so the checks below can compare which anchors were set
        // against the recomputed ones.
        const LayoutElement before = *e;
        map.ApplyAnchors(client);
        EXPECT_EQ(e->m_rcPos, c.expected) << c.name;

        // Moving the element and recomputing keeps the new place on relayout.
        e->m_rcPos.Offset(8, 6);
        const Rect moved = e->m_rcPos;
        // UpdateAnchors derives new anchor values from the moved rectangle but keeps the same
        // anchors set, so the next ApplyAnchors puts the element back exactly where it was moved.
        map.UpdateAnchors(client, e);
        EXPECT_EQ(IsAnchorSet(e->m_nCenterX), IsAnchorSet(before.m_nCenterX)) << c.name;
        EXPECT_EQ(IsAnchorSet(e->m_fAnchorY), IsAnchorSet(before.m_fAnchorY)) << c.name;
        map.ApplyAnchors(client);
        EXPECT_EQ(e->m_rcPos, moved) << c.name;
    }
}

TEST(LayoutMap, PropertiesAndPaths)
{
    CLayoutMap map;
    LayoutElement* a = Add(map, "g-00", Rect::FromXYWH(5, 6, 10, 10), 3);
    LayoutElement* b = Add(map, "nogroup", Rect::FromXYWH(50, 6, 10, 10), 8);
    // Setting the left edge to 1 moves only that edge: the rectangle goes from (5,6,15,16) to
    // (1,6,15,16), and the width grows from 10 to 14.
    map.SetProperty(a, PropLeft, 1);
    EXPECT_EQ(a->m_rcPos, (Rect { 1, 6, 15, 16 }));
    // Afterwards a (order 3) has order 7 and b (order 8) does not, as the lookup below and the
    // maximum of 8 show.
    map.SetPropertyWhere(PropOrder, 0, 5, 7);
    std::vector<LayoutElement*> found;
    map.FindByProperty(PropOrder, 7, found);
    EXPECT_EQ(found, std::vector<LayoutElement*> { a });
    EXPECT_EQ(CLayoutMap::GetProperty(nullptr, PropOrder), 0);
    // A null element reads 0 for any property, while the unknown id 99 reads 1 for a live element.
    EXPECT_EQ(CLayoutMap::GetProperty(a, 99), 1);
    EXPECT_EQ(map.GetMaxOrder(), 8);
    QByteArray group;
    // The group is the part of the name before the dash, "g" from "g-00"; a name with no dash
    // gives false.
    EXPECT_TRUE(GetElementGroupName(a, &group));
    EXPECT_EQ(group, QByteArray("g"));
    EXPECT_FALSE(GetElementGroupName(b, &group));

    LayoutElement* list[] = { b, nullptr, a };
    // Sorted by left edge (1 before 50), with the null entry placed last.
    SortElementsByLeft(list, 3);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], b);
    EXPECT_EQ(list[2], nullptr);

    // Each ".." drops one folder from the base "C:\a\b\c\", so two of them lead to "C:\a\"; a
    // leading "." stays in the base folder.
    EXPECT_EQ(ResolveRelativePath("..\\..\\x.bmp", "C:\\a\\b\\c\\"), QByteArray("C:\\a\\x.bmp"));
    EXPECT_EQ(ResolveRelativePath(".\\pic\\y.bmp", "C:\\a\\"), QByteArray("C:\\a\\pic\\y.bmp"));
}
