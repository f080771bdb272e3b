/*
 * Lays out the "基本" page as a grid of caption and control pairs, and wires up its three buttons.
 * Every control is given a number, so other code can find it again through CEditorPage. The two
 * batch buttons write straight into each element of the editor's Selection and return when the
 * editor is not editing. The font button changes only the text of the font edit.
 */
#include "layout/editor/FaceMapPage1.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/pictures/FontDesc.h"
#include "layout/LayoutMap.h"
#include "layout/editor/LayoutEditor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

CFaceMapPage1::CFaceMapPage1(CLayoutEditor& editor, CFacePropertyDlg& dialog, QWidget* parent)
    : CEditorPage(editor, dialog, parent)
{
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // A caption and its control side by side, several pairs a row.
    auto pair = [&](int row, int column, const char* caption, QWidget* control, int span = 1) {
        grid->addWidget(MakeLabel(QString::fromUtf8(caption)), row, column, Qt::AlignRight);
        grid->addWidget(control, row, column + 1, 1, span);
    };
    // The ID and unique ID are labels, not edits, so the designer cannot type them. Text and
    // SetText on 2087 and 2088 reach them through the label branch.
    auto* id = new QLabel(this);
    id->setObjectName(QStringLiteral("2087"));
    auto* od = new QLabel(this);
    od->setObjectName(QStringLiteral("2088"));
    pair(0, 0, "ID：", id);
    pair(0, 2, "唯一ID：", od);
    pair(0, 4, "DLL", MakeEdit(1040, 90));
    pair(0, 6, "RESID", MakeEdit(1045));
    grid->addWidget(MakeButton(1016, QStringLiteral("批")), 0, 8);

    pair(1, 0, "x:", MakeEdit(1018));
    pair(1, 2, "y:", MakeEdit(1019));
    pair(1, 4, "width:", MakeEdit(1021));
    pair(1, 6, " height:", MakeEdit(1020));

    pair(2, 0, "picX:", MakeEdit(1025));
    pair(2, 2, "picY:", MakeEdit(1026));
    pair(2, 4, "PicW:", MakeEdit(1038));
    pair(2, 6, "PicH:", MakeEdit(1037));

    // The base source rectangle is shown only.
    auto* original = new QGroupBox(QStringLiteral("原始图"), this);
    auto* originalRow = new QHBoxLayout(original);
    // These edits are moved into the group box and disabled, so the base rectangle can be seen but
    // not typed.
    for (auto [caption, number] : { std::pair { "OldX:", 1052 }, std::pair { "OldY:", 1053 },
             std::pair { "OldW:", 1055 }, std::pair { "OldH:", 1054 } }) {
        originalRow->addWidget(new QLabel(QString::fromUtf8(caption), original));
        QLineEdit* edit = MakeEdit(number);
        edit->setParent(original);
        edit->setEnabled(false);
        originalRow->addWidget(edit);
    }
    grid->addWidget(original, 3, 0, 1, 9);

    // A width of 0 leaves the picture edit unfixed, so it stretches over six columns, up to the
    // batch button in column 8.
    pair(4, 0, "图片：", MakeEdit(1023, 0), 6);
    grid->addWidget(MakeButton(1015, QStringLiteral("批")), 4, 8);

    grid->addWidget(MakeCheck(1024, QStringLiteral("背景")), 5, 0);
    grid->addWidget(MakeCheck(1027, QStringLiteral("隐藏")), 5, 1);
    pair(5, 2, "排序：", MakeEdit(1022));
    // The three colour-key edits, 36 pixels each, and the 透明 check share one row under a single
    // caption.
    auto* keyRow = new QHBoxLayout;
    for (int number : { 1028, 1029, 1030 })
        keyRow->addWidget(MakeEdit(number, 36));
    keyRow->addWidget(MakeCheck(1039, QStringLiteral("透明")));
    grid->addWidget(MakeLabel(QStringLiteral("透明：")), 5, 4, Qt::AlignRight);
    grid->addLayout(keyRow, 5, 5, 1, 4);

    auto* anchorRow = new QHBoxLayout;
    for (auto [number, caption] :
        { std::pair { 1031, "X轴等比" }, std::pair { 1032, "Y轴等比" }, std::pair { 1033, "靠下" },
            std::pair { 1034, "靠右" }, std::pair { 1035, "X轴靠中心" }, std::pair { 1036, "Y轴靠中心" } })
        anchorRow->addWidget(MakeCheck(number, QString::fromUtf8(caption)));
    grid->addLayout(anchorRow, 6, 0, 1, 9);

    pair(7, 0, "文字：", MakeEdit(1041, 0), 4);
    pair(7, 6, "角度：", MakeEdit(1044));
    pair(8, 0, "字体：", MakeEdit(1043, 0), 4);
    grid->addWidget(MakeButton(1042, QStringLiteral("字体")), 8, 6);

    // Each entry starts with a digit equal to its position in the list, from 0 to 8.
    pair(9, 0, "对齐：",
        MakeCombo(2086,
            { QStringLiteral("0左上对齐"), QStringLiteral("1左中对齐"), QStringLiteral("2左下对齐"),
                QStringLiteral("3中上对齐"), QStringLiteral("4中中对齐"), QStringLiteral("5中下对齐"),
                QStringLiteral("6右上对齐"), QStringLiteral("7右中对齐"), QStringLiteral("8右下对齐") }),
        2);
    grid->addWidget(MakeCheck(1046, QStringLiteral("拉伸")), 9, 4);
    grid->addWidget(MakeCheck(1047, QStringLiteral("平铺")), 9, 5);
    pair(9, 6, "镜像：",
        MakeCombo(2089,
            { QStringLiteral("0不镜像"), QStringLiteral("1左右"), QStringLiteral("2上下"),
                QStringLiteral("3左右上下") }),
        2);

    grid->setRowStretch(10, 1); // the rows stay together when the sheet is taller

    // The buttons are found by number, so they must be made before these connections.
    connect(Button(1015), &QPushButton::clicked, this, [this] { OnBatchPicture(); });
    connect(Button(1016), &QPushButton::clicked, this, [this] { OnBatchResId(); });
    connect(Button(1042), &QPushButton::clicked, this, [this] { OnFont(); });
}

void CFaceMapPage1::OnBatchPicture()
{
    if (!Editor().IsEditing())
        return;
    // The text is cut to at most 47 GBK bytes, and the same bytes go into every selected element
    // before each one reloads its picture.
    const QByteArray picture = Gbk::EncodeCut(Text(1023), 47);
    for (LayoutElement* e : Editor().Selection()) {
        e->SetPicture(picture);
        Editor().LoadPicture(e);
    }
    Editor().Repaint();
}

void CFaceMapPage1::OnBatchResId()
{
    if (!Editor().IsEditing())
        return;
    std::vector<LayoutElement*> selection = Editor().Selection();
    if (selection.empty())
        return;
    // The elements are sorted by left edge, and the leftmost one's current resource id is the
    // start. For example, a start of 100 and three elements give 100, 104 and 108. The sum is
    // formed in 64 bits, then narrowed to int.
    SortElementsByLeft(selection.data(), int(selection.size()));
    const int first = selection.front()->m_nResId;
    for (size_t k = 0; k < selection.size(); ++k)
        selection[k]->m_nResId = int(std::int64_t(first) + 4 * std::int64_t(k));
}

void CFaceMapPage1::OnFont()
{
    CFontDesc font;
    // The dialog opens on the font the edit currently describes; when ChooseFont returns false,
    // the text stays as it was.
    font.FromText(Text(1043));
    if (font.ChooseFont(nullptr, this))
        SetText(1043, font.ToText());
}
