// Speed of the table view: a full repaint of a 500-element table at
// 1024 x 768, and one animation tick with ten animations running.
#include "layout/AnimationMap.h"
#include "foundation/core/Clock.h"
#include "foundation/pictures/FaceDraw.h"
#include "layout/GameView.h"
#include "foundation/core/GbkCodec.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Each card is 60 by 80, with a 3-pixel frame left in 255,0,255 and a light inside whose green
// falls by (i * 7) % 100, so i = 3 gives green 219 and the twenty pictures differ.
QImage Card(int i)
{
    QImage img(60, 80, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 255));
    for (int y = 3; y < 77; ++y)
        for (int x = 3; x < 57; ++x)
            img.setPixel(x, y, qRgb(240, 240 - (i * 7) % 100, 230));
    return img;
}

// 1 stretched background, 400 keyed cards (20 distinct pictures), 80 texts,
// 10 with effects, 9 tiled or mirrored.
void BuildTable(CGameView& view)
{
    view.resize(1024, 768);
    // Every element starts at its home rectangle, with the name GBK-encoded as the layout stores
    // it.
    auto add = [&](const QString& name, const Rect& r, int order) {
        LayoutElement* e = view.Layout().AddElement(nullptr, Gbk::Encode(name));
        e->m_rcPos = r;
        e->m_rcHome = r;
        e->m_nOrder = order;
        return e;
    };
    QImage bg(128, 96, QImage::Format_RGB32);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x)
            bg.setPixel(x, y, qRgb(0, 80 + x / 2, 60 + y / 2));
    LayoutElement* back = add(QStringLiteral("背景-00"), { 0, 0, 1024, 768 }, 0);
    view.SetElementBitmap(back, bg);
    back->m_bStretch = true;
    std::vector<QImage> cards;
    for (int i = 0; i < 20; ++i)
        cards.push_back(Card(i));
    // Forty cards a row, 24 pixels apart, so the 60-wide cards overlap, in ten rows 70 apart: i =
    // 41 lands at 44,110. Orders from 10 keep them above the background's 0.
    for (int i = 0; i < 400; ++i) {
        LayoutElement* e = add(QStringLiteral("牌-%1").arg(i),
            Rect::FromXYWH(20 + (i % 40) * 24, 40 + (i / 40) * 70, 60, 80), 10 + i);
        view.SetElementBitmap(e, cards[size_t(i % 20)]);
    }
    // Names go in eight columns of 128 and cycle over the rows at 700, 720 and 740: i = 17 gives
    // 128,740.
    for (int i = 0; i < 80; ++i) {
        LayoutElement* e = add(QStringLiteral("名字-%1").arg(i),
            Rect::FromXYWH((i % 8) * 128, 700 + (i / 8) % 3 * 20, 120, 20), 1000 + i);
        e->SetText(QStringLiteral("玩家%1 ￥%2").arg(i).arg(i * 1000));
    }
    // Odd effects are drawn at alpha 0.6; even ones are rotated by 10 * i degrees, 0 to 80.
    for (int i = 0; i < 10; ++i) {
        LayoutElement* e
            = add(QStringLiteral("效果-%1").arg(i), Rect::FromXYWH(100 + i * 80, 600, 60, 80), 2000 + i);
        view.SetElementBitmap(e, cards[size_t(i)]);
        if (i % 2)
            e->m_fAlpha = 0.6f;
        else
            e->m_nRotate = std::int16_t(10 * i);
    }
    // A 30 by 30 corner of a card, tiled when i is odd and mirrored when it is even.
    for (int i = 0; i < 9; ++i) {
        LayoutElement* e
            = add(QStringLiteral("装饰-%1").arg(i), Rect::FromXYWH(i * 110, 5, 100, 30), 3000 + i);
        view.SetElementBitmap(e, cards[size_t(i)].copy(0, 0, 30, 30));
        if (i % 2)
            e->m_bTile = true;
        else
            e->m_byMirror = 1;
    }
}

void BM_PaintTable(benchmark::State& state)
{
    CGameView view;
    BuildTable(view);
    const Rect all { 0, 0, 1024, 768 };
    view.Painter().PaintToBuffer(all, false); // builds the draw-ready copies once
    // Each iteration repaints the whole 1024 x 768 table, and DoNotOptimize keeps the painted
    // buffer from being dropped.
    for (auto _ : state) {
        const QImage& buffer = view.Painter().PaintToBuffer(all, false);
        benchmark::DoNotOptimize(buffer.constBits());
    }
}
BENCHMARK(BM_PaintTable)->Unit(benchmark::kMillisecond);

void BM_AnimationTick(benchmark::State& state)
{
    // The fake clock moves by 1 per iteration, so each tick sees time pass and the animations
    // advance.
    Clock::ScopedFake clock(1000);
    CGameView view;
    BuildTable(view);
    view.PaintAll();
    AnimationItem* item = view.Layout().Animations().AddItem();
    item->SetName("move");
    item->anitype = 1;
    item->anispeed = 0;
    item->fparm[0] = 1000000;
    for (int i = 0; i < 10; ++i) {
        // Cards 0, 37, up to 333 each play the one "move" item, 300 right and 200 down from where
        // they stand.
        LayoutElement* e = view.Layout().FindElement("牌-%d", i * 37);
        view.PlayAnimation(
            e, "move", e->m_rcPos.left, e->m_rcPos.top, e->m_rcPos.left + 300, e->m_rcPos.top + 200);
    }
    for (auto _ : state) {
        clock.Advance(1);
        view.OnAnimationTickMsg();
    }
}
BENCHMARK(BM_AnimationTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // This is set before QApplication is made so the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
