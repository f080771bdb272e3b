/*
 * Shows the editor's animation items in a 13-column table that cannot be edited, and edits the
 * selected item in the fields below it. Clicks and selections read a row back with ReadItemRow and
 * put it in the fields with ShowItem. Save writes the fields into the CAnimationMap item with that
 * row's id, then rebuilds the table. Add and Delete change the map, rebuild the table and select
 * its last row. Play and Stop switch the preview through the property window; Play also starts the
 * selected item's animation on each selected element. An item's type is its position in the type
 * combo.
 */
#include "layout/editor/FaceMapPage2.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/NumberText.h"
#include "layout/GameView.h"
#include "layout/editor/FacePropertyDlg.h"
#include "layout/editor/LayoutEditor.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

namespace {

// List columns: title and width.
struct Column {
    const char* title;
    int width;
};
// The column order must match the cell order in WriteItemRow and the indices that ReadItemRow
// reads.
constexpr Column kColumns[13] = { { "ID", 32 }, { "类型", 32 }, { "说明", 100 }, { "帧数", 44 },
    { "速度", 44 }, { "循环", 44 }, { "末帧显示", 70 }, { "显示", 44 }, { "参数1", 70 }, { "参数2", 70 },
    { "参数3", 70 }, { "参数4", 70 }, { "参数5", 70 } };

// The five parameter captions and their values.
constexpr int kCaptionIds[5] = { 2074, 2078, 2080, 2082, 2084 };
// Paired by index: kParamIds[k] edits fparm[k], and kCaptionIds[k] shows the type's pname[k].
constexpr int kParamIds[5] = { 2077, 2079, 2081, 2083, 2085 };

QString FloatText(float v)
{
    // The table cells and the parameter edits use this same text, and both are read back through
    // EditorText::ToFloat.
    return QString::fromLatin1(NumberText::Fixed(double(v), 6));
}

// An item's name: at most 19 GBK bytes.
QByteArray ItemName(const QString& text)
{
    // The name edit's 19-character limit counts characters, while this cut counts bytes; a name of
    // 19 Chinese characters therefore still loses its second half here.
    return Gbk::EncodeCut(text, 19);
}

} // namespace

CFaceMapPage2::CFaceMapPage2(CLayoutEditor& editor, CFacePropertyDlg& dialog, QWidget* parent)
    : CEditorPage(editor, dialog, parent)
{
    auto* grid = new QGridLayout(this);
    // The table gets a number like the other controls, so it too can be found through Control.
    m_list = new QTableWidget(0, 13, this);
    m_list->setObjectName(QStringLiteral("2076"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionsMovable(true);
    // Header clicks and sorting are off, so the rows stay in the id order that FillItemList
    // writes.
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->setSortingEnabled(false);
    QStringList titles;
    for (const Column& c : kColumns)
        titles << QString::fromUtf8(c.title);
    m_list->setHorizontalHeaderLabels(titles);
    for (int i = 0; i < 13; ++i)
        m_list->setColumnWidth(i, kColumns[i].width);
    m_list->setMinimumHeight(120);
    grid->addWidget(m_list, 0, 0, 1, 8);

    auto pair = [&](int row, int column, const char* caption, QWidget* control) {
        grid->addWidget(MakeLabel(QString::fromUtf8(caption)), row, column, Qt::AlignRight);
        grid->addWidget(control, row, column + 1);
    };
    QLineEdit* id = MakeEdit(2062);
    id->setReadOnly(true);
    pair(1, 0, "ID", id);
    QLineEdit* name = MakeEdit(2059, 110);
    name->setMaxLength(19);
    pair(1, 2, "名字", name);
    QComboBox* type = MakeCombo(1014, {});
    type->setMinimumWidth(110);
    pair(1, 4, "类型", type);
    // These numbers repeat ones on the "基本" page; findChild searches only this page's children, so
    // a number needs to be unique only within its page.
    pair(1, 6, "速度", MakeEdit(1018));

    auto* checks = new QHBoxLayout;
    checks->addWidget(MakeCheck(1015, QStringLiteral("循环")));
    checks->addWidget(MakeCheck(1019, QStringLiteral("显末帧")));
    checks->addWidget(MakeCheck(1021, QStringLiteral("显示")));
    // Play checks 启用 and Stop clears it; ReadItemFields never reads it.
    checks->addWidget(MakeCheck(1020, QStringLiteral("启用")));
    grid->addLayout(checks, 2, 0, 1, 8);

    auto* params = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        // The captions are read-only, and ShowTypeCaptions fills them from the chosen type.
        QLineEdit* caption = MakeEdit(kCaptionIds[i], 64);
        caption->setReadOnly(true);
        params->addWidget(caption);
        params->addWidget(MakeEdit(kParamIds[i], 64));
    }
    grid->addLayout(params, 3, 0, 1, 8);

    auto* points = new QHBoxLayout;
    points->addWidget(MakeLabel(QStringLiteral("起点")));
    points->addWidget(MakeEdit(2049));
    points->addWidget(MakeEdit(2050));
    points->addWidget(MakeButton(2053, QStringLiteral("当前")));
    points->addWidget(MakeLabel(QStringLiteral("终点")));
    points->addWidget(MakeEdit(2051));
    points->addWidget(MakeEdit(2052));
    points->addWidget(MakeButton(2054, QStringLiteral("当前")));
    points->addStretch();
    grid->addLayout(points, 4, 0, 1, 8);

    auto* buttons = new QHBoxLayout;
    for (auto [number, caption] : { std::pair { 2058, "添加" }, std::pair { 2060, "删除" },
             std::pair { 2061, "保存" }, std::pair { 2048, "播放" }, std::pair { 2057, "停止" } })
        buttons->addWidget(MakeButton(number, QString::fromUtf8(caption)));
    buttons->addStretch();
    grid->addLayout(buttons, 5, 0, 1, 8);

    connect(Button(2048), &QPushButton::clicked, this, [this] { OnPlay(); });
    connect(Button(2057), &QPushButton::clicked, this, [this] { OnStop(); });
    connect(Button(2053), &QPushButton::clicked, this, [this] { OnCurrentStart(); });
    connect(Button(2054), &QPushButton::clicked, this, [this] { OnCurrentEnd(); });
    connect(Button(2058), &QPushButton::clicked, this, [this] { OnAddItem(); });
    connect(Button(2060), &QPushButton::clicked, this, [this] { OnDeleteItem(); });
    connect(Button(2061), &QPushButton::clicked, this, [this] { OnSaveItem(); });
    connect(type, &QComboBox::activated, this, [this] { OnTypeChosen(); });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        m_list->selectRow(row); // the row under the double click is the one played
        OnPlay();
    });
    // Filtering the viewport means a release anywhere, even below the last row, reaches
    // OnItemClick; there rowAt gives -1, which disables Save.
    m_list->viewport()->installEventFilter(this);

    // The types at their positions in the type list: the position is the
    // item's type.
    CAnimationMap& animations = Editor().Animations();
    for (int i = 0; i < animations.TypeCount(); ++i) {
        const AnimationType* t = animations.Type(i);
        if (t->name[0])
            type->insertItem(i, Gbk::Decode(t->Name()));
    }
    // No type is shown until an item is shown.
    type->setCurrentIndex(-1);
    FillItemList();
    SelectLastRow();
}

bool CFaceMapPage2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        OnItemClick(m_list->rowAt(mouse->position().toPoint().y()));
    }
    // The release is passed on, not consumed, so the table still handles the click as usual.
    return CEditorPage::eventFilter(watched, event);
}

int CFaceMapPage2::SelectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    // Single selection allows at most one range; -1 means nothing is selected.
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

void CFaceMapPage2::FillItemList()
{
    m_list->setUpdatesEnabled(false);
    m_list->setRowCount(0);
    CAnimationMap& animations = Editor().Animations();
    // Ids from 0 to ItemCount() - 1 are looked up one by one, and free or missing items are
    // skipped. The rows are therefore in id order, but a row number need not equal its item's id.
    for (int id = 0; id < animations.ItemCount(); ++id) {
        const AnimationItem* item = animations.FindItemById(id);
        if (!item || item->m_bFree)
            continue;
        const int row = m_list->rowCount();
        m_list->insertRow(row);
        WriteItemRow(row, *item);
    }
    m_list->setUpdatesEnabled(true);
}

void CFaceMapPage2::WriteItemRow(int row, const AnimationItem& item)
{
    // The flags appear as 0 or 1.
    const QString cells[13] = { QString::number(item.id), QString::number(item.anitype),
        Gbk::Decode(item.Name()), QString::number(item.aniframe), QString::number(item.anispeed),
        QString::number(int(item.aniseries)), QString::number(int(item.aniendframeshow)),
        QString::number(int(item.show)), FloatText(item.fparm[0]), FloatText(item.fparm[1]),
        FloatText(item.fparm[2]), FloatText(item.fparm[3]), FloatText(item.fparm[4]) };
    for (int c = 0; c < 13; ++c)
        m_list->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// The item is built from the cell texts, not from the map; a missing or empty cell reads as 0, and
// fields without a column keep their defaults.
AnimationItem CFaceMapPage2::ReadItemRow(int row) const
{
    auto cell = [&](int c) {
        const QTableWidgetItem* item = m_list->item(row, c);
        return item ? item->text() : QString();
    };
    AnimationItem item;
    item.id = EditorText::ToInt(cell(0));
    item.anitype = std::uint8_t(EditorText::ToInt(cell(1)));
    item.SetName(ItemName(cell(2)));
    item.aniframe = EditorText::ToInt(cell(3));
    item.anispeed = EditorText::ToInt(cell(4));
    item.aniseries = EditorText::ToInt(cell(5)) != 0;
    item.aniendframeshow = EditorText::ToInt(cell(6)) != 0;
    item.show = EditorText::ToInt(cell(7)) != 0;
    for (int k = 0; k < 5; ++k)
        item.fparm[k] = EditorText::ToFloat(cell(8 + k));
    return item;
}

void CFaceMapPage2::ShowItem(const AnimationItem& item)
{
    SetNumber(2062, item.id);
    SetText(2059, Gbk::Decode(item.Name()));
    // A type beyond the combo's entries shows no type.
    Combo(1014)->setCurrentIndex(item.anitype < Combo(1014)->count() ? item.anitype : -1);
    SetNumber(1018, item.anispeed);
    SetChecked(1015, item.aniseries);
    SetChecked(1019, item.aniendframeshow);
    SetChecked(1021, item.show);
    for (int k = 0; k < 5; ++k)
        SetText(kParamIds[k], FloatText(item.fparm[k]));
    ShowTypeCaptions(item.anitype);
}

void CFaceMapPage2::ReadItemFields(AnimationItem& item) const
{
    // The id comes from the read-only edit that ShowItem filled from the row, so it names the same
    // item.
    item.id = EditorText::ToInt(Text(2062));
    item.SetName(ItemName(Text(2059)));
    const int type = Combo(1014)->currentIndex();
    item.anitype = std::uint8_t(type);
    item.aniseries = IsChecked(1015);
    item.show = IsChecked(1021);
    item.aniendframeshow = IsChecked(1019);
    item.anispeed = EditorText::ToInt(Text(1018));
    for (int k = 0; k < 5; ++k)
        item.fparm[k] = EditorText::ToFloat(Text(kParamIds[k]));
}

void CFaceMapPage2::ShowTypeCaptions(int position)
{
    const QComboBox* combo = Combo(1014);
    // An out-of-range position leaves the previous captions in place.
    if (position < 0 || position >= combo->count())
        return;
    // The type is matched by its decoded name, not by index, and the first type with that name
    // supplies the captions.
    const QString name = combo->itemText(position);
    CAnimationMap& animations = Editor().Animations();
    for (int i = 0; i < animations.TypeCount(); ++i) {
        const AnimationType* t = animations.Type(i);
        if (Gbk::Decode(t->Name()) != name)
            continue;
        for (int k = 0; k < 5; ++k)
            SetText(kCaptionIds[k], Gbk::Decode(QByteArray(t->pname[k])));
        return;
    }
}

void CFaceMapPage2::OnTypeChosen()
{
    setUpdatesEnabled(false);
    ShowTypeCaptions(Combo(1014)->currentIndex());
    setUpdatesEnabled(true);
    update();
}

void CFaceMapPage2::OnItemClick(int row)
{
    // A click outside the rows disables Save; a click on a row enables it and shows that row.
    if (row < 0 || row >= m_list->rowCount()) {
        Button(2061)->setEnabled(false);
        return;
    }
    Button(2061)->setEnabled(true);
    ShowItem(ReadItemRow(row));
}

void CFaceMapPage2::ShowSelectedRow()
{
    const int row = SelectedRow();
    // With no selection this does nothing, and Save stays as it was.
    if (row >= 0)
        OnItemClick(row);
}

void CFaceMapPage2::SelectRow(int row)
{
    if (row < 0 || row >= m_list->rowCount())
        return;
    m_list->setUpdatesEnabled(false);
    m_list->scrollToItem(m_list->item(row, 0));
    m_list->selectRow(row);
    m_list->setFocus();
    m_list->setUpdatesEnabled(true);
    // The fields are refreshed from the row that is now selected.
    ShowSelectedRow();
}

void CFaceMapPage2::SelectLastRow()
{
    // The selection is cleared first, so an empty table, where SelectRow(-1) returns at once, is
    // left with nothing selected.
    m_list->clearSelection();
    SelectRow(m_list->rowCount() - 1);
}

void CFaceMapPage2::OnAddItem()
{
    if (!Editor().IsEditing())
        return;
    Editor().Animations().AddItem();
    FillItemList();
    SelectLastRow();
}

void CFaceMapPage2::OnDeleteItem()
{
    if (!Editor().IsEditing())
        return;
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The item is found by the row's id rather than the row number, because freed items have no
    // rows.
    if (AnimationItem* item = Editor().Animations().FindItemById(ReadItemRow(row).id))
        Editor().Animations().FreeItem(item);
    FillItemList();
    SelectLastRow();
}

void CFaceMapPage2::OnSaveItem()
{
    if (!Editor().IsEditing())
        return;
    const int row = SelectedRow();
    if (row < 0)
        return;
    AnimationItem* item = Editor().Animations().FindItemById(ReadItemRow(row).id);
    if (!item)
        return;
    ReadItemFields(*item);
    // The designer's parameters count again, not a mark the table set.
    item->clockMark.reset();
    FillItemList();
    // The same row number is selected again: saving frees nothing, so the rebuilt table keeps its
    // rows in place.
    SelectRow(row);
}

void CFaceMapPage2::OnPlay()
{
    if (!Editor().IsEditing())
        return;
    // The preview starts and the focus frames are hidden before the selected row is checked, so
    // even with no row selected the preview state is entered.
    SetChecked(1020, true);
    Dialog().PreparePreview();
    // No frames over the preview.
    Editor().SetShowFocus(false);
    Editor().Repaint();
    const int row = SelectedRow();
    if (row < 0)
        return;
    const int id = ReadItemRow(row).id;
    // Every selected element starts the same animation id.
    for (LayoutElement* e : Editor().Selection())
        Editor().Layout().StartElementAnimation(e, id);
}

void CFaceMapPage2::OnStop()
{
    if (!Editor().IsEditing())
        return;
    SetChecked(1020, false);
    Dialog().StopPreview();
    // Stop always turns the focus frames back on, whatever the designer's setting was.
    Editor().SetShowFocus(true);
    Editor().Repaint();
}

void CFaceMapPage2::CurrentPoint(int xId, int yId)
{
    const std::vector<LayoutElement*> selection = Editor().Selection();
    // The point is the first selected element's top-left corner; with no selection, the default
    // Point is written.
    const Point p = selection.empty() ? Point {} : selection.front()->m_rcPos.TopLeft();
    SetNumber(xId, p.x);
    SetNumber(yId, p.y);
}

void CFaceMapPage2::OnCurrentStart()
{
    CurrentPoint(2049, 2050);
}

void CFaceMapPage2::OnCurrentEnd()
{
    CurrentPoint(2051, 2052);
}
