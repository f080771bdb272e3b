// Sprites: motion tracks, drawing modes, and the picture store's sharing.
#include "foundation/pictures/FaceDraw.h"
#include "foundation/pictures/PictureStore.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Drives a track by hand: it steps, records the current x, then advances the step counter itself,
// since StepTrack does not. The 1000 cap stops a track that never ends from looping forever.
std::vector<int> WalkX(CFaceDraw& s)
{
    std::vector<int> xs;
    while (s.FindActiveTrack() && s.m_Track.m_nStep < s.m_Track.m_nSteps && xs.size() < 1000) {
        s.StepTrack();
        xs.push_back(s.m_Track.m_ptCur.x);
        ++s.m_Track.m_nStep;
    }
    return xs;
}

// Opaque black background, so anything drawn shows up as a non-black pixel.
QImage Canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    return img;
}

} // namespace

TEST(Sprite, TracksVisitTheirPoints)
{
    CFaceDraw s;
    // 10 steps over 9 pixels: the first step stands on the start and each later one moves one
    // pixel.
    s.InitTrackBySteps(0, { 0, 0 }, { 9, 0 }, 10);
    EXPECT_EQ(WalkX(s), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));

    // 10 pixels at speed 3 take 4 steps; 10 = 4 x 2 + 2 gives a step of 2 with remainder 2, and
    // the walk still lands exactly on 10 at its last step.
    s.InitTrackBySpeed(0, { 0, 0 }, { 10, 0 }, 3);
    EXPECT_EQ(s.m_Track.m_nSteps, 4);
    EXPECT_EQ(s.m_Track.m_nStepX, 2);
    EXPECT_EQ(s.m_Track.m_byRemX, 2);
    EXPECT_EQ(WalkX(s), (std::vector<int> { 0, 3, 6, 10 }));

    // Going the other way mirrors the walk exactly.
    s.InitTrackBySpeed(0, { 10, 0 }, { 0, 0 }, 3);
    EXPECT_EQ(WalkX(s), (std::vector<int> { 10, 7, 4, 0 }));

    // A track of zero length still takes one step, at the point itself.
    s.InitTrackBySpeed(0, { 5, 5 }, { 5, 5 }, 3);
    EXPECT_EQ(WalkX(s), (std::vector<int> { 5 }));

    // 300 pixels in 400 steps: the remainder is kept modulo 256 (44 extra
    // pixels), then the last step jumps to the end.
    s.InitTrackBySteps(0, { 0, 0 }, { 300, 0 }, 400);
    EXPECT_EQ(s.m_Track.m_byRemX, 44);
    const std::vector<int> xs = WalkX(s);
    ASSERT_EQ(xs.size(), 400u);
    EXPECT_EQ(xs[45], 44);
    EXPECT_EQ(xs[398], 44);
    EXPECT_EQ(xs[399], 300);

    // With -1 no track stays active, and the current-track byte reads 255.
    s.ResetTrack(-1);
    EXPECT_FALSE(s.FindActiveTrack());
    EXPECT_EQ(s.m_byTrack, 255);
}

// The returned rectangle covers where the sprite was and where it is now, in left, top, right,
// bottom form.
TEST(Sprite, StepReportsOldAndNewArea)
{
    CFaceDraw s;
    s.m_nCurW = 10;
    s.m_nCurH = 5;
    // Three steps from 0 to 20 put the steps at 0, 10 and 20. The first rectangle is the 10 x 5
    // sprite at the start; the second joins x 0..10 and x 10..20 into 0..20.
    s.InitTrackBySteps(0, { 0, 0 }, { 20, 0 }, 3);
    EXPECT_EQ(s.StepTrack(), (Rect { 0, 0, 10, 5 }));
    ++s.m_Track.m_nStep;
    EXPECT_EQ(s.StepTrack(), (Rect { 0, 0, 20, 5 }));
}

TEST(Sprite, DrawModes)
{
    CPictureStore store;
    QImage pic(100, 60, QImage::Format_RGB32);
    pic.fill(qRgb(0, 200, 0));
    // The returned index is what a sprite refers to through m_nPicture.
    const int index = store.AddImage(pic, nullptr, PictureItem::Image);
    CFaceDraw* s = store.GetOrCreateSprite(1, CFaceDraw::KindPng);
    s->m_nPicture = index;
    // Copies the picture's size into the sprite's size fields, 100 x 60 here; the source area is
    // still set by hand below.
    s->ReadPictureSize();
    EXPECT_EQ(s->m_nPicW, 100);
    EXPECT_EQ(s->m_nCurH, 60);
    s->m_nSrcW = 100;
    s->m_nSrcH = 60;

    // Scaled mode at zoom 0.5: 50 x 30 centred at (25, 15).
    QImage canvas = Canvas(100, 60);
    {
        QPainter p(&canvas);
        // At zoom 0.5 the 100 x 60 picture becomes 50 x 30 around the canvas centre (50, 30),
        // covering x 25..74 and y 15..44; the four checks sit just inside and just outside two
        // opposite corners.
        s->m_fZoom = 0.5f;
        s->Draw(p, CFaceDraw::ModeScaled);
    }
    EXPECT_EQ(canvas.pixel(24, 14), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(25, 15), qRgb(0, 200, 0));
    EXPECT_EQ(canvas.pixel(74, 44), qRgb(0, 200, 0));
    EXPECT_EQ(canvas.pixel(75, 45), qRgb(0, 0, 0));

    // Opacity 0.5 over black halves the colour.
    canvas = Canvas(100, 60);
    {
        QPainter p(&canvas);
        s->m_fZoom = 1.0f;
        // 0.5 x 200 over black gives about 100; the tolerance of 2 allows for rounding.
        s->m_fAlpha = 0.5f;
        s->Draw(p, CFaceDraw::ModeEffects);
    }
    EXPECT_NEAR(qGreen(canvas.pixel(50, 30)), 100, 2);

    // The frame is always magenta; unknown modes draw nothing.
    canvas = Canvas(100, 60);
    {
        QPainter p(&canvas);
        // A 20 x 20 frame at (10, 10) covers 10..29 on both axes; its corners must be magenta and
        // its inside black.
        s->m_nDestX = 10;
        s->m_nDestY = 10;
        s->m_nDrawW = 20;
        s->m_nDrawH = 20;
        s->Draw(p, CFaceDraw::ModeFrame);
        // The call with mode value 1 must add nothing, so the inside checked at (20, 20) stays
        // black.
        s->Draw(p, 1);
    }
    EXPECT_EQ(canvas.pixel(10, 10), qRgb(255, 0, 255));
    EXPECT_EQ(canvas.pixel(29, 29), qRgb(255, 0, 255));
    EXPECT_EQ(canvas.pixel(20, 20), qRgb(0, 0, 0));

    // An index past the store's entries makes ReadPictureSize throw std::out_of_range.
    s->m_nPicture = 99;
    EXPECT_THROW(s->ReadPictureSize(), std::out_of_range);
}

// Mirroring turns red, magenta, blue into blue, magenta, red. The magenta pixel is keyed out
// although neither corner is magenta, so in this mode the key is not taken from the corner.
TEST(Sprite, PlainBitmapKeyAndMirror)
{
    CPictureStore store;
    QImage pic(3, 1, QImage::Format_RGB32);
    pic.setPixel(0, 0, qRgb(255, 0, 0));
    pic.setPixel(1, 0, qRgb(255, 0, 255));
    pic.setPixel(2, 0, qRgb(0, 0, 255));
    CFaceDraw* s = store.GetOrCreateSprite(7, CFaceDraw::KindBmp);
    s->m_nPicture = store.AddBitmap(pic, nullptr, PictureItem::Bitmap);
    s->ReadPictureSize();
    s->m_nSrcW = 3;
    s->m_nSrcH = 1;
    s->m_bColorKey = true;
    s->m_byMirror = 1;
    QImage canvas = Canvas(3, 1);
    {
        QPainter p(&canvas);
        s->Draw(p, CFaceDraw::ModePlain);
    }
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(2, 0), qRgb(255, 0, 0));
}

// Ink is found as pixels brighter than grey 100 on the black canvas; a bound within 20 pixels of
// an edge counts as touching that side.
TEST(Sprite, TextAlignmentInTheGrid)
{
    // Alignment 1 is left and vertically centred; 5 centred at the bottom.
    struct Case {
        int align;
        bool left, top, bottom;
    } cases[] = { { 0, true, true, false }, { 1, true, false, false }, { 5, false, false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        QImage canvas = Canvas(200, 100);
        CFaceDraw s;
        s.SetText(QStringLiteral("II"));
        s.m_strFont = QStringLiteral("-16,0,0,0,700,0,0,0,0,3,2,1,2,宋体,16777215");
        s.m_nTextAlign = c.align;
        s.m_nDrawW = 200;
        s.m_nDrawH = 100;
        {
            QPainter p(&canvas);
            s.Draw(p, CFaceDraw::ModeText);
        }
        // Start values that any inked pixel replaces; maxY still at -1 would mean nothing was
        // drawn, which the assertion stops.
        int minX = 999, minY = 999, maxY = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (qGray(canvas.pixel(x, y)) > 100) {
                    minX = std::min(minX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        ASSERT_GE(maxY, 0);
        EXPECT_EQ(minX < 20, c.left);
        EXPECT_EQ(minY < 20, c.top);
        EXPECT_EQ(maxY > 80, c.bottom);
    }
}

// A text too wide for its box, drawn in boxes of one and of two lines'
// height (a box 20 high in the middle of a canvas): the one-line box shows a
// single line cut short with an ellipsis inside the box, the taller one
// still wraps onto two lines. Wrapping in the one-line box would push both
// lines out of it and leave each cut at the box's top or bottom.
TEST(Sprite, AOneLineBoxShowsOneLineAndATallerOneWraps)
{
    // The text is wider than the 96-pixel box at (50, 30). Ink is taken as pixels brighter than
    // grey 60.
    const QString font = QStringLiteral("-12,0,0,0,700,0,0,0,0,3,2,1,2,宋体,16777215");
    const QString text = QStringLiteral("欢乐四副牌高手大师傅");
    const struct Case {
        int boxHeight;
        int lines;
    } cases[] = { { 18, 1 }, { 40, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxHeight);
        QImage canvas = Canvas(200, 100);
        CFaceDraw s;
        s.SetText(text);
        s.m_strFont = font;
        s.m_nTextAlign = 4; // centred both ways
        s.m_nDestX = 50;
        s.m_nDestY = 30;
        s.m_nDrawW = 96;
        s.m_nDrawH = c.boxHeight;
        {
            QPainter p(&canvas);
            s.Draw(p, CFaceDraw::ModeText);
        }
        QRect ink;
        std::vector<bool> rows(100, false);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (qGray(canvas.pixel(x, y)) > 60) {
                    ink |= QRect(x, y, 1, 1);
                    rows[std::size_t(y)] = true;
                }
        const QRect box(50, 30, 96, c.boxHeight);
        ASSERT_FALSE(ink.isEmpty());
        // Shrinking the box by one row at top and bottom requires a free row on each side, so a
        // line cut off at the box edge fails the check.
        EXPECT_TRUE(box.adjusted(0, 1, 0, -1).contains(ink))
            << "ink " << ink.y() << ".." << ink.bottom() << " in a box " << box.y() << ".." << box.bottom();
        // Bands of inked rows: one per line drawn.
        int bands = 0;
        for (int y = 0; y < 100; ++y)
            bands += rows[std::size_t(y)] && (y == 0 || !rows[std::size_t(y - 1)]);
        EXPECT_EQ(bands, c.lines);
    }
}

TEST(PictureStore, SharedPicturesAndFreeing)
{
    CPictureStore store;
    QImage a(2, 2, QImage::Format_RGB32);
    const QByteArray name = ".\\pic\\a.png";
    // A named image can be found by its name; the lookup at the next line but one shows that case
    // matters.
    const int i = store.AddImage(a, &name, PictureItem::Image);
    EXPECT_EQ(store.IndexOfName(name), i);
    EXPECT_EQ(store.IndexOfName(".\\PIC\\a.png"), -1);

    // Still shown by another element: kept.
    EXPECT_EQ(store.RemovePicture(-1, name, [](int) { return true; }), 0);
    EXPECT_EQ(store.IndexOfName(name), i);
    EXPECT_EQ(store.RemovePicture(-1, name, [](int) { return false; }), 1);
    EXPECT_EQ(store.IndexOfName(name), -1);
    EXPECT_EQ(store.RemovePicture(-1, name, {}), -1);
    // A free entry is reused by the next image, and its index stays valid.
    EXPECT_EQ(store.AddImage(a, nullptr, PictureItem::Image), i);

    QImage handle(4, 4, QImage::Format_RGB32);
    // Handle bitmaps are found by the image itself rather than by a name; removing by index with
    // an empty name also returns 1.
    const int h = store.AddHandleBitmap(handle);
    EXPECT_EQ(store.IndexOfHandle(handle), h);
    EXPECT_EQ(store.RemovePicture(h, QByteArray(), {}), 1);
    EXPECT_EQ(store.GetBitmap(h), nullptr);
    // An index equal to Count() is out of range and throws.
    EXPECT_THROW(store.GetPicture(store.Count()), std::out_of_range);
}

// Picture reds 10, 20, 30, 40 and a mask that is black at x 0 and 3, white between. From source x
// 2 the canvas shows 30 at x 0, where the mask is black, while source 40 at x 1 meets white and is
// dropped. With the whole picture, 10 and 40 survive; black therefore means drawn.
TEST(Sprite, MaskedModeReadsTheMaskFromItsCorner)
{
    // Masked drawing takes the mask from its own (0, 0), whatever the source
    // origin; a draw size of 0 means the picture's own.
    CPictureStore store;
    QImage pic(4, 1, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x)
        pic.setPixel(x, 0, qRgb(10 * x + 10, 0, 0));
    QImage mask(4, 1, QImage::Format_RGB32);
    mask.fill(Qt::white);
    mask.setPixel(0, 0, qRgb(0, 0, 0));
    mask.setPixel(3, 0, qRgb(0, 0, 0));
    CFaceDraw* s = store.GetOrCreateSprite(3, CFaceDraw::KindBmp);
    s->m_nPicture = store.AddBitmap(pic, nullptr, PictureItem::Bitmap, mask);

    struct Case {
        int srcX, drawW;
        std::vector<QRgb> expected;
    } cases[] = {
        { 2, 2, { qRgb(30, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0) } },
        { 0, 0, { qRgb(10, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(40, 0, 0) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.srcX);
        s->m_nSrcX = c.srcX;
        s->m_nDrawW = c.drawW;
        // The height follows the width; a draw height of 2 on a 1-high canvas is simply clipped.
        s->m_nDrawH = c.drawW;
        QImage canvas = Canvas(4, 1);
        {
            QPainter p(&canvas);
            s->Draw(p, CFaceDraw::ModeMasked);
        }
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.pixel(x, 0), c.expected[size_t(x)]) << x;
    }
}

TEST(Sprite, FrameIsExactMagentaPixelsAndNothingWhenEmpty)
{
    struct Case {
        int w, h;
        bool drawn;
    } cases[] = { { 5, 4, true }, { 1, 1, true }, { 0, 4, false }, { 5, 0, false }, { -3, 4, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        QImage canvas = Canvas(12, 12);
        CFaceDraw s;
        s.m_nDestX = 2;
        s.m_nDestY = 3;
        s.m_nDrawW = c.w;
        s.m_nDrawH = c.h;
        {
            QPainter p(&canvas);
            // Antialiasing is on on purpose: the frame must still be exact single magenta pixels,
            // and every other pixel must stay black.
            p.setRenderHint(QPainter::Antialiasing); // the frame must stay one crisp pixel
            s.Draw(p, CFaceDraw::ModeFrame);
        }
        int framed = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const QRgb px = canvas.pixel(x, y);
                if (px == qRgb(255, 0, 255))
                    ++framed;
                else
                    EXPECT_EQ(px, qRgb(0, 0, 0)) << x << "," << y;
            }
        if (c.drawn) {
            EXPECT_EQ(canvas.pixel(2, 3), qRgb(255, 0, 255));
            EXPECT_EQ(canvas.pixel(2 + c.w - 1, 3 + c.h - 1), qRgb(255, 0, 255));
            // The frame is the rectangle minus its inside, e.g. 5 x 4 gives 20 - 3 x 2 = 14 and 1
            // x 1 gives 1; a zero or negative side draws nothing.
            EXPECT_EQ(framed, c.w * c.h - std::max(0, c.w - 2) * std::max(0, c.h - 2));
        } else {
            EXPECT_EQ(framed, 0);
        }
    }
}

TEST(Sprite, EffectsLeaveTheSourceBeyondThePictureTransparent)
{
    // A 4 x 4 picture drawn through an 8 x 4 source area at half opacity:
    // the half that lies beyond the picture adds nothing to the white below.
    CPictureStore store;
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(qRgb(0, 200, 0));
    // The same check runs for a bitmap entry and an image entry, each in both modes.
    for (int kind : { int(PictureItem::Bitmap), int(PictureItem::Image) }) {
        const int index = kind == PictureItem::Bitmap ? store.AddBitmap(pic, nullptr, kind)
                                                      : store.AddImage(pic, nullptr, kind);
        for (int mode : { int(CFaceDraw::ModeEffects), int(CFaceDraw::ModeScaled) }) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " mode " << mode);
            // The id 10 x kind + mode gives every pairing its own sprite in the store.
            CFaceDraw* s = store.GetOrCreateSprite(10 * kind + mode, kind == 0 ? 1 : 4);
            s->m_nPicture = index;
            s->m_nSrcW = s->m_nDrawW = 8;
            s->m_nSrcH = s->m_nDrawH = 4;
            s->m_fAlpha = 0.5f;
            QImage canvas(8, 4, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::white);
            {
                QPainter p(&canvas);
                s->Draw(p, mode);
            }
            // Half green 200 over white: red 0.5 x 255 is about 128 and green 0.5 x 200 + 0.5 x
            // 255 is about 228; x 6 lies past the 4-wide picture and must stay pure white.
            EXPECT_NEAR(qRed(canvas.pixel(1, 1)), 128, 2);
            EXPECT_NEAR(qGreen(canvas.pixel(1, 1)), 228, 2);
            EXPECT_EQ(canvas.pixel(6, 1), qRgb(255, 255, 255));
        }
    }
}

TEST(Sprite, AbsurdScaledSizesDrawNothing)
{
    // Source areas and zooms from a damaged layout must neither allocate
    // their claimed size nor overflow; the picture simply lands off canvas.
    CPictureStore store;
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(qRgb(0, 200, 0));
    CFaceDraw* s = store.GetOrCreateSprite(1, CFaceDraw::KindBmp);
    s->m_nPicture = store.AddBitmap(pic, nullptr, PictureItem::Bitmap);
    struct Case {
        int srcW, srcH;
        float zoom;
    } cases[] = { { 16384, 1 << 28, 1.0f }, { 8, 4, 1e30f }, { 1 << 28, 1 << 28, 3e9f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.srcW);
        s->m_nSrcW = c.srcW;
        s->m_nSrcH = c.srcH;
        s->m_nDrawW = 8;
        s->m_nDrawH = 4;
        s->m_fZoom = c.zoom;
        s->m_fAlpha = 0.5f;
        QImage canvas = Canvas(8, 4);
        {
            QPainter p(&canvas);
            s->Draw(p, CFaceDraw::ModeScaled);
        }
        EXPECT_EQ(canvas, Canvas(8, 4));
    }
}
