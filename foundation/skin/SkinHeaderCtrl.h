#pragma once
// A list header painted from skin pictures: each column's background
// stretched, a divider at its right edge, the title in the header's text
// colour.
#include "foundation/pictures/SkinImage.h"

#include <QHeaderView>
#include <array>

// Text formats of a column (0 takes the header item's own alignment).
constexpr int DT_LEFT = 0x0;
constexpr int DT_CENTER = 0x1;
constexpr int DT_RIGHT = 0x2;
constexpr int DT_NOPREFIX = 0x800;

class CSkinHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 128;

    explicit CSkinHeaderCtrl(QWidget* parent = nullptr);
    ~CSkinHeaderCtrl() override;

    // Ignored for an index of 128 or more; returns the index.
    int SetColumnFormat(int column, int format);
    int ColumnFormat(int column) const;
    // Qt alignment a column's title is drawn with.
    Qt::Alignment TitleAlignment(int column) const;
    // A column's title as it is drawn: at most 1023 characters (29 in the
    // older toolkit).
    QString Title(int column) const;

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
