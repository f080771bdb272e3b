#pragma once
// A list header painted from skin pictures: each column's background
// stretched, a divider at its right edge, the title in the header's text
// colour. The header paints through a buffer of its size; when the buffer
// cannot be made it logs that and paints nothing.
#include "foundation/pictures/SkinImage.h"

#include <QHeaderView>
#include <array>
#include <functional>

// Text formats of a column, as the system's text drawing takes them (0 takes
// the header item's own alignment).
constexpr int DT_LEFT = 0x0;
constexpr int DT_CENTER = 0x1;
constexpr int DT_RIGHT = 0x2;
constexpr int DT_VCENTER = 0x4;
constexpr int DT_BOTTOM = 0x8;
constexpr int DT_WORDBREAK = 0x10;
constexpr int DT_SINGLELINE = 0x20;
constexpr int DT_EXPANDTABS = 0x40;
constexpr int DT_NOCLIP = 0x100;
constexpr int DT_CALCRECT = 0x400;
constexpr int DT_NOPREFIX = 0x800;
constexpr int DT_PATH_ELLIPSIS = 0x4000;
constexpr int DT_END_ELLIPSIS = 0x8000;
constexpr int DT_RTLREADING = 0x20000;
constexpr int DT_WORD_ELLIPSIS = 0x40000;
constexpr int DT_HIDEPREFIX = 0x100000;

class CSkinHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 128;

    explicit CSkinHeaderCtrl(QWidget* parent = nullptr);
    ~CSkinHeaderCtrl() override;

    // Ignored for an index of 128 or more; returns the index.
    int SetColumnFormat(int column, int format);
    int ColumnFormat(int column) const;
    // The text format a column's title is drawn with: its own format, or the
    // header item's alignment when that is 0, always on one vertically
    // centred line cut with an ellipsis at its end.
    int TitleFormat(int column) const;
    // Qt alignment a column's title is drawn with.
    Qt::Alignment TitleAlignment(int column) const;
    // A column's title as it is drawn: at most 1023 characters (29 in the
    // older toolkit).
    QString Title(int column) const;
    // Draws a text into a rectangle with a text format.
    static void DrawFormattedText(QPainter* painter, const QRect& rect, const QString& text, int format);

    // Makes the paint buffer of a size (device pixels); a null picture stands
    // for a bitmap that cannot be made, one no painter can open for a memory
    // context that cannot be made. Tests stand in their own; null restores
    // the plain one.
    using BufferMaker = std::function<QImage(const QSize&)>;
    static void SetBufferMaker(BufferMaker maker);

    CSkinImage m_imgBack;
    CSkinImage m_imgPoint;
    CSkinImage m_imgLine;
    COLORREF m_crText = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    std::array<int, kMaxColumns> m_Formats {};
};
