/*
 * Builds the "其它" page and carries out its batch tools on the editor's layout map. Renaming,
 * spacing and generation act on the editor's current selection, ordered by the direction combo
 * through SortByDirection. Each of these tools returns early unless the editor is editing. The two
 * group tables are filled by FillGroupList from a copy of the map's element list, split by whether
 * an element has a picture or DLL string, with one row per group. Double clicks and the show-all
 * buttons then set the hidden flag of the elements behind those rows and repaint. Each show-all
 * button keeps its next action in a member flag that flips on every press.
 */
#include "layout/editor/FaceMapPage3.h"

#include "foundation/core/GbkCodec.h"
#include "layout/GameView.h"
#include "layout/editor/LayoutEditor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Mark in a table's second column for a group whose elements are shown; an empty cell means
// hidden.
const QString kShown = QStringLiteral("显");

// Two read-only columns, group and shown mark, with whole-row single selection; the numeric id
// becomes the object name.
QTableWidget* MakeGroupList(QWidget* parent, int id)
{
    auto* list = new QTableWidget(0, 2, parent);
    list->setObjectName(QString::number(id));
    list->setHorizontalHeaderLabels({ QStringLiteral("类型"), QStringLiteral("显示") });
    list->setColumnWidth(0, 80);
    list->setColumnWidth(1, 30);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setSectionsMovable(true);
    list->horizontalHeader()->setSectionsClickable(false);
    list->setMinimumHeight(110);
    return list;
}

// The element's group name, or an empty array when GetElementGroupName reports none.
QByteArray GroupOf(const LayoutElement* e)
{
    QByteArray group;
    return GetElementGroupName(e, &group) ? group : QByteArray();
}

} // namespace

CFaceMapPage3::CFaceMapPage3(CLayoutEditor& editor, CFacePropertyDlg& dialog, QWidget* parent)
    : CEditorPage(editor, dialog, parent)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel(QStringLiteral("类型:")), 0, 0, Qt::AlignRight);
    grid->addWidget(MakeEdit(1019, 160), 0, 1, 1, 2);
    grid->addWidget(MakeLabel(QStringLiteral("名字中带“-”的元素出现在下面的分组列表中")), 0, 3, 1, 3);

    auto* batch = new QGroupBox(QStringLiteral("批量修改"), this);
    auto* batchGrid = new QGridLayout(batch);
    // Reparents a control made by the page's helpers into the group box and hands it back for
    // addWidget.
    auto own = [](QWidget* w, QWidget* box) {
        w->setParent(box);
        return w;
    };
    batchGrid->addWidget(new QLabel(QStringLiteral("方向"), batch), 0, 0);
    batchGrid->addWidget(own(MakeCombo(2080,
                                 { QStringLiteral("0从上到下"), QStringLiteral("1从下到上"),
                                     QStringLiteral("2从左到右"), QStringLiteral("3从右到左") }),
                             batch),
        0, 1, 1, 3);
    batchGrid->addWidget(new QLabel(QStringLiteral("类型"), batch), 1, 0);
    batchGrid->addWidget(own(MakeEdit(1022, 90), batch), 1, 1);
    batchGrid->addWidget(new QLabel(QStringLiteral("从"), batch), 1, 2);
    batchGrid->addWidget(own(MakeEdit(1023, 36), batch), 1, 3);
    batchGrid->addWidget(new QLabel(QStringLiteral("开始"), batch), 1, 4);
    batchGrid->addWidget(own(MakeButton(2078, QStringLiteral("递增tag2")), batch), 1, 5);
    batchGrid->addWidget(new QLabel(QStringLiteral("间隔"), batch), 2, 0);
    batchGrid->addWidget(own(MakeEdit(1024, 48), batch), 2, 1);
    batchGrid->addWidget(own(MakeButton(2082, QStringLiteral("递增")), batch), 2, 5);
    grid->addWidget(batch, 1, 0, 1, 3);

    auto* generate = new QGroupBox(QStringLiteral("批量生成"), this);
    auto* generateGrid = new QGridLayout(generate);
    generateGrid->addWidget(new QLabel(QStringLiteral("生成方向"), generate), 0, 0);
    generateGrid->addWidget(own(MakeCombo(2079,
                                    { QStringLiteral("0上"), QStringLiteral("1下"), QStringLiteral("2左"),
                                        QStringLiteral("3右") }),
                                generate),
        0, 1);
    generateGrid->addWidget(new QLabel(QStringLiteral("间隔象素"), generate), 1, 0);
    generateGrid->addWidget(own(MakeEdit(1020, 48), generate), 1, 1);
    generateGrid->addWidget(new QLabel(QStringLiteral("生成个数"), generate), 2, 0);
    generateGrid->addWidget(own(MakeEdit(1021, 48), generate), 2, 1);
    generateGrid->addWidget(own(MakeButton(2077, QStringLiteral("生成")), generate), 2, 2);
    grid->addWidget(generate, 1, 3, 1, 3);

    m_pictured = MakeGroupList(this, 2085);
    m_plain = MakeGroupList(this, 2086);
    grid->addWidget(MakeButton(2081, QStringLiteral("带图片")), 2, 0);
    grid->addWidget(MakeButton(2084, QStringLiteral("全显")), 2, 1);
    grid->addWidget(m_pictured, 3, 0, 1, 2);
    grid->addWidget(MakeButton(2083, QStringLiteral("不带图片")), 2, 3);
    grid->addWidget(MakeButton(2087, QStringLiteral("全显")), 2, 4);
    grid->addWidget(m_plain, 3, 3, 1, 2);

    // No direction until the designer picks one.
    Combo(2080)->setCurrentIndex(-1);
    // With index -1, SortByDirection returns false and OnGenerate returns at once.
    Combo(2079)->setCurrentIndex(-1);
    // Defaults: numbering starts at 0, generated copies step 10 pixels, and one press makes two
    // copies.
    SetText(1023, QStringLiteral("0"));
    SetText(1020, QStringLiteral("10"));
    SetText(1021, QStringLiteral("2"));

    connect(Button(2077), &QPushButton::clicked, this, [this] { OnGenerate(); });
    connect(Button(2078), &QPushButton::clicked, this, [this] { OnRenumber(); });
    connect(Button(2082), &QPushButton::clicked, this, [this] { OnSpace(); });
    connect(Button(2081), &QPushButton::clicked, this, [this] { OnListPictured(); });
    connect(Button(2083), &QPushButton::clicked, this, [this] { OnListPlain(); });
    connect(Button(2084), &QPushButton::clicked, this, [this] { OnShowAllPictured(); });
    connect(Button(2087), &QPushButton::clicked, this, [this] { OnShowAllPlain(); });
    connect(
        m_pictured, &QTableWidget::cellDoubleClicked, this, [this](int row) { OnToggleGroupPictured(row); });
    connect(m_plain, &QTableWidget::cellDoubleClicked, this, [this](int row) { OnToggleGroupPlain(row); });

    // Both tables are filled once from the map as it is when the page is built; the 带图片 and 不带图片
    // buttons refill them.
    OnListPictured();
    OnListPlain();
}

// Indexes 0 to 3 sort by top ascending, top descending, left ascending and left descending; any
// other index, including -1, leaves the vector untouched.
bool CFaceMapPage3::SortByDirection(std::vector<LayoutElement*>& list) const
{
    const int count = int(list.size());
    switch (Combo(2080)->currentIndex()) {
    case 0:
        SortElementsByTop(list.data(), count);
        return true;
    case 1:
        SortElementsByTopDesc(list.data(), count);
        return true;
    case 2:
        SortElementsByLeft(list.data(), count);
        return true;
    case 3:
        SortElementsByLeftDesc(list.data(), count);
        return true;
    default:
        return false;
    }
}

// With type "btn", start 3 and three elements, the names become btn-03, btn-04 and btn-05; a
// number of 100 prints as -100, because %02lld only pads.
void CFaceMapPage3::OnRenumber()
{
    if (!Editor().IsEditing())
        return;
    const QString group = Text(1022);
    if (group.isEmpty()) {
        Editor().ShowMessage(QStringLiteral("请输入类型！"));
        return;
    }
    if (Text(1023).isEmpty()) {
        Editor().ShowMessage(QStringLiteral("请填写起始数字！"));
        return;
    }
    const int first = EditorText::ToInt(Text(1023));
    // When no direction is chosen, the selection keeps the order Editor().Selection() returns.
    std::vector<LayoutElement*> selection = Editor().Selection();
    SortByDirection(selection);
    // The prefix is the GBK-encoded type text, and the digits are appended to it as bytes.
    const QByteArray prefix = Gbk::Encode(group);
    for (size_t k = 0; k < selection.size(); ++k) {
        // A start of -1 numbers from 0, the same as a start of 0.
        const long long number = first == -1 ? (long long)k : (long long)k + first;
        char digits[24];
        std::snprintf(digits, sizeof digits, "-%02lld", number);
        selection[k]->SetName(prefix + digits);
    }
}

// Each element after the first goes k times the pitch from the first element's matching edge and
// keeps its size. With direction 0, pitch 20 and a first top of 100, the second and third tops go
// to 120 and 140.
void CFaceMapPage3::OnSpace()
{
    if (!Editor().IsEditing())
        return;
    if (Text(1024).isEmpty()) {
        Editor().ShowMessage(QStringLiteral("请填写起始数字！"));
        return;
    }
    const long long pitch = EditorText::ToInt(Text(1024));
    std::vector<LayoutElement*> selection = Editor().Selection();
    const int direction = Combo(2080)->currentIndex();
    // Nothing moves unless a direction is chosen and at least two elements are selected; the
    // repaint happens either way.
    if (SortByDirection(selection) && selection.size() >= 2) {
        const Rect first = selection.front()->m_rcPos;
        for (size_t k = 1; k < selection.size(); ++k) {
            Rect& r = selection[k]->m_rcPos;
            const int w = r.Width();
            const int h = r.Height();
            // The offset is clamped to plus or minus 2^28, so a huge pitch cannot overflow int.
            const int step = int(std::clamp<long long>(pitch * (long long)k, -(1LL << 28), 1LL << 28));
            switch (direction) {
            case 0:
                r.top = first.top + step;
                r.bottom = r.top + h;
                break;
            case 1:
                // Directions 1 and 3 measure from the first element's bottom or right edge and
                // move the others up or left.
                r.bottom = first.bottom - step;
                r.top = r.bottom - h;
                break;
            case 2:
                r.left = first.left + step;
                r.right = r.left + w;
                break;
            default:
                r.right = first.right - step;
                r.left = r.right - w;
                break;
            }
        }
    }
    Editor().Repaint();
}

// Each pass shifts the template by the step first and then copies it. With direction 1, step 10
// and a template top of 50, two copies get tops 60 and 70. The template is the first selected
// element, or ZeroElement() when nothing is selected.
void CFaceMapPage3::OnGenerate()
{
    if (!Editor().IsEditing())
        return;
    const int direction = Combo(2079)->currentIndex();
    // With no direction picked, nothing is generated.
    if (direction < 0)
        return;
    const std::vector<LayoutElement*> selection = Editor().Selection();
    LayoutElement templ = selection.empty() ? ZeroElement() : *selection.front();
    const long long step = EditorText::ToInt(Text(1020));
    // One press makes at most kMaxGenerated copies: a count typed by
    // mistake would otherwise run for minutes, or out of memory with the
    // unsaved layout. The field shows the count that was used.
    int count = EditorText::ToInt(Text(1021));
    if (count > kMaxGenerated) {
        count = kMaxGenerated;
        SetNumber(1021, count);
    }
    // Coordinates are held where widths and sums cannot overflow.
    auto shift = [](int& a, int& b, long long by) {
        constexpr long long limit = 1 << 28;
        a = int(std::clamp<long long>(a + by, -limit, limit));
        b = int(std::clamp<long long>(b + by, -limit, limit));
    };
    // A count of zero or below makes no copies.
    for (int i = 0; i < count; ++i) {
        Rect& r = templ.m_rcPos;
        switch (direction) {
        case 0:
            // Up and left subtract the step; down and right add it.
            shift(r.top, r.bottom, -step);
            break;
        case 1:
            shift(r.top, r.bottom, step);
            break;
        case 2:
            shift(r.left, r.right, -step);
            break;
        default:
            shift(r.left, r.right, step);
            break;
        }
        // The copy keeps the template's selection state, so the copies of a
        // selected element are selected too.
        LayoutElement* copy = Editor().Map().AddElementCopy(&templ, QByteArray());
        // When AddElementCopy returns null, generation stops there without the final repaint.
        if (!copy)
            return;
        Editor().LoadPicture(copy);
        Editor().SendSelectionToBack();
        // The next copy starts from the one just added, so the offsets accumulate.
        templ = *copy;
    }
    Editor().Repaint();
}

// Elements whose picture or DLL string is non-empty go to the pictured table and the rest to the
// plain one; elements without a group name are skipped. Each group gets one row from the first
// element met in list order, holding that element's name, its id and whether it is not hidden.
void CFaceMapPage3::FillGroupList(QTableWidget* list, bool pictured)
{
    list->setRowCount(0);
    struct Row {
        QByteArray group;
        QByteArray firstName;
        int firstId;
        bool shown;
    };
    std::vector<Row> rows;
    std::vector<LayoutElement*> elements;
    Editor().Map().CopyElementList(elements);
    for (const LayoutElement* e : elements) {
        const bool hasPicture = e->m_szPicture[0] || e->m_szDll[0];
        if (hasPicture != pictured)
            continue;
        QByteArray group;
        if (!GetElementGroupName(e, &group))
            continue;
        // A group already seen adds no row, so later elements of the group never change its row.
        if (std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.group == group; }))
            continue;
        rows.push_back({ group, e->Name(), e->m_nId, !e->m_bHidden });
    }
    // By the names of the first elements, byte by byte.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int n = int(std::min(a.firstName.size(), b.firstName.size()));
        const int c = std::memcmp(a.firstName.constData(), b.firstName.constData(), size_t(n));
        // When one name is a prefix of the other, the shorter one comes first, so "a-1" sorts
        // before "a-10"; stable_sort keeps list order for equal names.
        return c != 0 ? c < 0 : a.firstName.size() < b.firstName.size();
    });
    for (const Row& r : rows) {
        const int row = list->rowCount();
        list->insertRow(row);
        auto* group = new QTableWidgetItem(Gbk::Decode(r.group));
        // The first element's id rides along in the user role of the group cell.
        group->setData(Qt::UserRole, r.firstId);
        list->setItem(row, 0, group);
        list->setItem(row, 1, new QTableWidgetItem(r.shown ? kShown : QString()));
    }
}

void CFaceMapPage3::OnListPictured()
{
    FillGroupList(m_pictured, true);
}

void CFaceMapPage3::OnListPlain()
{
    FillGroupList(m_plain, false);
}

// Every non-free element of the row's group gets the opposite of the first such element's old
// hidden state, so a mixed group becomes uniform. The group is read back from the cell text as GBK
// bytes. If no element matches, wasHidden stays false and the mark is cleared.
void CFaceMapPage3::ToggleGroup(QTableWidget* list, int row)
{
    if (!Editor().IsEditing())
        return;
    // Rows outside the table, such as -1, are ignored.
    if (row < 0 || row >= list->rowCount())
        return;
    const QByteArray group = Gbk::Encode(list->item(row, 0)->text());
    std::vector<LayoutElement*> elements;
    Editor().Map().CopyElementList(elements);
    bool first = true;
    bool wasHidden = false;
    for (LayoutElement* e : elements) {
        if (e->m_bFree || GroupOf(e) != group || !GetElementGroupName(e, nullptr))
            continue;
        // The whole group takes the opposite of its first element.
        if (first) {
            wasHidden = e->m_bHidden;
            first = false;
        }
        e->m_bHidden = !wasHidden;
    }
    // A group that was hidden is now shown, so it gets the mark.
    list->item(row, 1)->setText(wasHidden ? kShown : QString());
    Editor().Repaint();
}

void CFaceMapPage3::OnToggleGroupPictured(int row)
{
    ToggleGroup(m_pictured, row);
}

void CFaceMapPage3::OnToggleGroupPlain(int row)
{
    ToggleGroup(m_plain, row);
}

// Shows or hides each listed pictured group through the elements collected under its text. The
// flag read at entry decides the action, so after a press that shows, the button reads 全隐 for the
// next press.
void CFaceMapPage3::OnShowAllPictured()
{
    if (!Editor().IsEditing())
        return;
    const bool show = m_bShowAllPictured;
    for (int row = 0; row < m_pictured->rowCount(); ++row) {
        const QString group = m_pictured->item(row, 0)->text();
        std::vector<LayoutElement*> matched;
        Editor().Layout().CollectElementsByName(group, matched, -1);
        // A group that holds a background element is left as it is.
        if (std::any_of(
                matched.begin(), matched.end(), [](const LayoutElement* e) { return e->m_bBackground; }))
            continue;
        // Hiding spares elements whose m_bySelected is non-zero, while showing unhides every
        // matched element.
        for (LayoutElement* e : matched) {
            if (show)
                e->m_bHidden = false;
            else if (e->m_bySelected == 0)
                e->m_bHidden = true;
        }
        // A group skipped for its background element keeps its old mark.
        m_pictured->item(row, 1)->setText(show ? kShown : QString());
    }
    m_bShowAllPictured = !m_bShowAllPictured;
    Button(2084)->setText(show ? QStringLiteral("全隐") : QStringLiteral("全显"));
    Editor().Repaint();
}

void CFaceMapPage3::OnShowAllPlain()
{
    if (!Editor().IsEditing())
        return;
    // Plain groups go through Layout().ShowElements row by row, with no background check, and
    // every row's mark follows the press.
    const bool show = m_bShowAllPlain;
    for (int row = 0; row < m_plain->rowCount(); ++row) {
        Editor().Layout().ShowElements(m_plain->item(row, 0)->text(), show, false);
        m_plain->item(row, 1)->setText(show ? kShown : QString());
    }
    m_bShowAllPlain = !m_bShowAllPlain;
    Button(2087)->setText(show ? QStringLiteral("全隐") : QStringLiteral("全显"));
    Editor().Repaint();
}
