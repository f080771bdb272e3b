// Pictures of the editor for a person to look at, saved beside the build
// (test-output/editor-*.png): the default landlord table in editing mode
// with a selection, a primary element and an open rubber band; and the four
// pages of the property window.
#include "tests/assets/LandlordTable.h"
#include "tests/layout/editor/EditorFixture.h"

#include "foundation/core/Helpers.h"
#include "layout/editor/FaceMapPage2.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <set>

namespace {

QString OutputPath(const QString& name)
{
    const QString out = QDir::cleanPath(QStringLiteral(GAME_STAGE_DIR "/../test-output/") + name);
    QDir().mkpath(QFileInfo(out).absolutePath());
    return out;
}

Point Centre(const Rect& r)
{
    return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
}

} // namespace

TEST(EditorScreenshot, TableInEditingModeAndThePropertyWindow)
{
    LandlordTable::Table t(800, 600, false);
    ASSERT_TRUE(t.Loaded());
    const std::vector<Rect> hand = t.DrawHand(2, { 0, 13, 27, 2, 15, 4, 30, 44, 7, 20, 34, 9, 22 });
    const std::vector<Rect> played = t.ShowPlayed(0, { 1, 15, 29 });
    const std::vector<Rect> bottom = t.ShowBottom({ 12, 51, 53 });
    ASSERT_FALSE(hand.empty());
    ASSERT_FALSE(played.empty());
    ASSERT_EQ(bottom.size(), 4u);

    CLayoutEditor* editor = CLayoutEditor::Attach(t.View());
    CLayoutController& layout = t.Layout();
    layout.Map().m_bEditing = true;
    CGameView::SetSystemMessageSink([](const QString&) {});

    // Two cards clicked into the selection, the first the reference.
    const Rect last = played.back();
    layout.OnMouseMove(0, Centre(last));
    layout.OnLButtonDown(MK_LBUTTON, Centre(last));
    layout.OnLButtonUp(0, Centre(last));
    const Rect own = hand.back();
    layout.OnLButtonDown(MK_LBUTTON | MK_CONTROL, { own.right - 8, own.top + 30 });
    layout.OnLButtonUp(MK_CONTROL, { own.right - 8, own.top + 30 });
    ASSERT_EQ(editor->Selection().size(), 2u);

    // The arrange menu that two selected elements get.
    QImage menuShot;
    CLayoutEditor::SetMenuRunner([&](QMenu& menu, const QPoint&) {
        menu.adjustSize();
        menuShot = menu.grab().toImage();
        return 0;
    });
    layout.OnRButtonDown(0, { 520, 150 });
    CLayoutEditor::SetMenuRunner(nullptr);
    ASSERT_FALSE(menuShot.isNull());
    EXPECT_TRUE(menuShot.save(OutputPath(QStringLiteral("editor-arrange-menu.png"))));

    // A rubber band over the empty right side of the table (its press
    // elsewhere would clear the selection, so the band is opened first).
    std::vector<LayoutElement*> selected = editor->Selection();
    layout.OnMouseMove(0, { 520, 150 });
    layout.OnLButtonDown(MK_LBUTTON, { 520, 150 });
    layout.OnMouseMove(MK_LBUTTON, { 520, 150 });
    for (LayoutElement* e : selected)
        e->m_bySelected = 1;
    // The middle bottom card is the primary element.
    std::vector<LayoutElement*> hits;
    layout.Map().HitTest(hits, Centre(bottom[2]).x, Centre(bottom[2]).y);
    LayoutElement* primary = GetTopmostElement(hits);
    ASSERT_NE(primary, nullptr);
    primary->m_bySelected = 2;
    layout.OnMouseMove(MK_LBUTTON, { 690, 330 });
    ASSERT_FALSE(editor->Band().IsEmpty());

    t.View().PaintAll();
    const QImage shot = t.View().grab().toImage();
    EXPECT_TRUE(shot.save(OutputPath(QStringLiteral("editor-table.png"))));
    // The selected card's handle is white, the primary card's frame red,
    // the band's edge white.
    const Point handle = GetRectHandlePoint(last.left, last.top, last.right, last.bottom, 6);
    EXPECT_EQ(shot.pixel(handle.x, handle.y + 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(primary->m_rcPos.left - 2, Centre(primary->m_rcPos).y) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(600, 150) & 0xFFFFFF, 0xFFFFFFu);

    // The property window on the reference card, its four pages side by side.
    primary->m_bySelected = 0;
    layout.OnLButtonUp(0, { 690, 330 });
    editor->ShowPropertyDialog();
    CFacePropertyDlg* dlg = editor->PropertyDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->Page2()->SelectRow(0);
    std::vector<QImage> pages;
    for (int i = 0; i < 4; ++i) {
        dlg->Sheet()->setCurrentIndex(i);
        pages.push_back(dlg->grab().toImage());
    }
    QImage sheet(pages[0].width() * 2, pages[0].height() * 2, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter p(&sheet);
        for (int i = 0; i < 4; ++i)
            p.drawImage((i % 2) * pages[0].width(), (i / 2) * pages[0].height(), pages[size_t(i)]);
    }
    EXPECT_TRUE(sheet.save(OutputPath(QStringLiteral("editor-properties.png"))));
    dlg->hide();
    CGameView::SetSystemMessageSink(nullptr);
}
