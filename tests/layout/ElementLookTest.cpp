// What the table views of the four-seat games ask of the layout beyond
// finding and cloning: one element taking another's look, the bitmap behind
// an element, and the stop clock that ends a wait by calling back.
#include "foundation/core/Clock.h"
#include "layout/AnimationMap.h"
#include "tests/layout/ViewFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ViewFixtures;

namespace {

// Each test gets a fresh temporary program folder holding two solid BMPs that elements load by
// relative path. SetUp points ElementPictures at that folder, and TearDown sets it back to an
// empty string so the setting does not outlive the fixture.
class ElementLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("pic");
        // The face is 20 x 30 red and the back is 12 x 12 blue. Their different sizes and colours
        // let the copy test tell which picture an element ends up showing.
        ASSERT_TRUE(Solid(20, 30, qRgb(200, 10, 10)).save(m_dir.filePath("pic/face.bmp"), "BMP"));
        ASSERT_TRUE(Solid(12, 12, qRgb(10, 10, 200)).save(m_dir.filePath("pic/back.bmp"), "BMP"));
        ElementPictures::SetProgramFolder(m_dir.path());
        m_view.resize(200, 200);
    }
    void TearDown() override { ElementPictures::SetProgramFolder(QString()); }

    // Adds an element under the GBK-encoded name, gives it a picture path and a position, then
    // loads the picture through the view. The bitmap therefore exists before a test asks for it; a
    // path with no file leaves it without one.
    LayoutElement* FileElement(const char* name, const char* picture, const Rect& pos)
    {
        LayoutElement* e = m_view.Layout().AddElement(nullptr, Gbk::Encode(QString::fromUtf8(name)));
        e->SetPicture(picture);
        e->m_rcPos = pos;
        m_view.LoadElementPicture(e, {});
        return e;
    }

    QTemporaryDir m_dir;
    CGameView m_view;
};

} // namespace

TEST_F(ElementLook, CopiesThePictureAndItsDrawingButKeepsThePlace)
{
    // Every look field gets a non-default value, so each check below can tell a copied value from
    // one the target already had.
    LayoutElement* face = FileElement("出牌下-05", "pic\\face.bmp", { 0, 0, 20, 30 });
    face->m_rcPic = { 0, 0, 20, 30 };
    face->m_rcPicOrig = { 0, 0, 20, 30 };
    face->SetFont("12,0,0,0,400,0,0,0,0,3,2,1,2,Arial,255");
    face->m_crKey = RGB(0, 255, 0);
    face->m_bBackground = true;
    face->m_fAlpha = 0.6f;
    face->m_fSaturation = 0.5f;
    face->m_fContrast = 1.5f;
    face->m_fZoom = 2.0f;
    // The target sits at (50, 60) with the 12 x 12 back picture, plus an order and tag the copy
    // must not touch.
    LayoutElement* wall = FileElement("new_未出_7", "pic\\back.bmp", { 50, 60, 62, 72 });
    wall->m_nOrder = 77;
    wall->m_nTag = 7;

    // The first argument receives the look and the second gives it. Its top-left stays at (50, 60)
    // while the size becomes 20 x 30, giving right 50 + 20 = 70 and bottom 60 + 30 = 90.
    m_view.Layout().CopyElementLook(wall, face);
    EXPECT_EQ(wall->m_rcPos, (Rect { 50, 60, 70, 90 })) << "the source's size at the own top-left";
    EXPECT_EQ(wall->Picture(), face->Picture());
    EXPECT_EQ(wall->m_rcPic, face->m_rcPic);
    EXPECT_EQ(wall->m_rcPicOrig, face->m_rcPicOrig);
    EXPECT_EQ(wall->Font(), face->Font());
    EXPECT_EQ(wall->m_crKey, RGB(0, 255, 0));
    EXPECT_TRUE(wall->m_bBackground);
    EXPECT_FLOAT_EQ(wall->m_fAlpha, 0.6f);
    EXPECT_FLOAT_EQ(wall->m_fSaturation, 0.5f);
    EXPECT_FLOAT_EQ(wall->m_fContrast, 1.5f);
    EXPECT_FLOAT_EQ(wall->m_fZoom, 2.0f);
    EXPECT_TRUE(wall->m_bHasPicture);
    // Its own name, order and tag stay.
    EXPECT_EQ(wall->Name(), Gbk::Encode(QStringLiteral("new_未出_7")));
    EXPECT_EQ(wall->m_nOrder, 77);
    EXPECT_EQ(wall->m_nTag, 7);

    // The picture is loaded: the copy shows the face, not the back.
    const QImage* bitmap = m_view.Layout().GetElementBitmap(wall);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->size(), QSize(20, 30));
    // Or-ing in 0xFF000000 forces the alpha byte to opaque, so only the colour channels are
    // compared.
    EXPECT_EQ(bitmap->pixel(3, 3) | 0xFF000000u, qRgb(200, 10, 10));
    // The same pointer for both elements means the copy shares the source's loaded bitmap.
    EXPECT_EQ(m_view.Layout().GetElementBitmap(wall), m_view.Layout().GetElementBitmap(face));

    // Nothing happens without a target or a source.
    m_view.Layout().CopyElementLook(nullptr, face);
    m_view.Layout().CopyElementLook(wall, nullptr);
    // The position is unchanged from the earlier check, so neither call with a null argument
    // altered the target.
    EXPECT_EQ(wall->m_rcPos, (Rect { 50, 60, 70, 90 }));
}

TEST_F(ElementLook, GetElementBitmapHasNoneForElementsWithoutAPicture)
{
    LayoutElement* text = m_view.Layout().AddElement(nullptr, "text");
    EXPECT_EQ(m_view.Layout().GetElementBitmap(text), nullptr);
    EXPECT_EQ(m_view.Layout().GetElementBitmap(nullptr), nullptr);
    // SetUp never writes pic\none.bmp, so this load finds no file and leaves the element without a
    // bitmap.
    LayoutElement* missing = FileElement("missing", "pic\\none.bmp", { 0, 0, 5, 5 });
    EXPECT_EQ(m_view.Layout().GetElementBitmap(missing), nullptr);
    LayoutElement* given = AddPictureElement(m_view, "given", { 0, 0, 4, 4 }, Solid(4, 4, qRgb(1, 2, 3)));
    ASSERT_NE(m_view.Layout().GetElementBitmap(given), nullptr);
    EXPECT_EQ(m_view.Layout().GetElementBitmap(given)->size(), QSize(4, 4));
}

TEST(StopClock, CallsBackOnceItsDelayHasPassedHoweverLongTheProgramRan)
{
    // Just started, four days (a float's step is 32 ms there) and thirty
    // days (past what an int holds) after the program started.
    for (const std::int64_t start :
        { std::int64_t(5000), std::int64_t(4LL * 86400000 + 7), std::int64_t(30LL * 86400000 + 7) }) {
        SCOPED_TRACE(start);
        // The fake clock reads exactly start until Set moves it, so each tick below sees a known
        // elapsed time.
        Clock::ScopedFake clock(start);
        CGameView view;
        view.resize(100, 100);
        // StartStopClockAnimation needs both this holder element and an animation item of type 9.
        // The next test shows it returns false when they are absent.
        LayoutElement* holder
            = view.Layout().AddElement(nullptr, Gbk::Encode(QStringLiteral("new_$#@!时间停止-00")));
        holder->m_rcPos = { 10, 10, 11, 11 };
        AnimationItem* item = view.Layout().Animations().AddItem();
        item->SetName(Gbk::Encode(QStringLiteral("停止")));
        item->anitype = 9;

        int calls = 0;
        // The callback must receive the holder element, and calls counts how many times it runs.
        ASSERT_TRUE(view.StartStopClockAnimation(1000, [&](LayoutElement* e, int) {
            EXPECT_EQ(e, holder);
            ++calls;
        }));
        EXPECT_TRUE(holder->m_bAnimating);
        struct {
            std::int64_t after;
            int calls;
        } ticks[] = { { 1, 0 }, { 999, 0 }, { 1000, 1 }, { 2000, 1 } };
        for (const auto& t : ticks) {
            clock.Set(start + t.after);
            view.OnAnimationTickMsg();
            EXPECT_EQ(calls, t.calls) << t.after;
        }

        // Started again, it runs from the new time.
        ASSERT_TRUE(view.StartStopClockAnimation(500, [&](LayoutElement*, int) { calls += 10; }));
        clock.Set(start + 2499);
        view.OnAnimationTickMsg();
        EXPECT_EQ(calls, 1);
        clock.Set(start + 2500);
        view.OnAnimationTickMsg();
        EXPECT_EQ(calls, 11);
    }
}

// With no holder element and no type-9 item, starting fails, and a tick 4000 ms later calls
// nothing.
TEST(StopClock, WithoutItsAnimationItNeverCallsBack)
{
    Clock::ScopedFake clock(5000);
    CGameView view;
    int calls = 0;
    EXPECT_FALSE(view.StartStopClockAnimation(10, [&](LayoutElement*, int) { ++calls; }));
    clock.Set(9000);
    view.OnAnimationTickMsg();
    EXPECT_EQ(calls, 0);
}
