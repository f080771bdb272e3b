#include "foundation/skin/SkinHeaderCtrl.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/skin/UiGlobals.h"

#include <QPainter>

CSkinHeaderCtrl::CSkinHeaderCtrl(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setFont(theNormalFont());
    setSectionsClickable(true);
    setHighlightSections(false);
}

CSkinHeaderCtrl::~CSkinHeaderCtrl() = default;

int CSkinHeaderCtrl::SetColumnFormat(int column, int format)
{
    if (column >= 0 && column < kMaxColumns)
        m_Formats[size_t(column)] = format;
    return column;
}

int CSkinHeaderCtrl::ColumnFormat(int column) const
{
    return column >= 0 && column < kMaxColumns ? m_Formats[size_t(column)] : 0;
}

Qt::Alignment CSkinHeaderCtrl::TitleAlignment(int column) const
{
    int format = ColumnFormat(column);
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (format == 0 && model()) {
        const auto align
            = Qt::Alignment(model()->headerData(column, orientation(), Qt::TextAlignmentRole).toInt());
        if (align & Qt::AlignHCenter)
            horizontal = Qt::AlignHCenter;
        else if (align & Qt::AlignRight)
            horizontal = Qt::AlignRight;
    } else if (format & DT_CENTER) {
        horizontal = Qt::AlignHCenter;
    } else if (format & DT_RIGHT) {
        horizontal = Qt::AlignRight;
    }
    return horizontal | Qt::AlignVCenter;
}

void CSkinHeaderCtrl::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), Qt::white);
    }
    QHeaderView::paintEvent(event);
}

void CSkinHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    m_imgBack.StretchDrawWhole(painter, Rect::FromQRect(rect));
    m_imgLine.Draw(painter, rect.right() + 1 - 2, rect.top());
    painter->setFont(theNormalFont());
    painter->setPen(ToQColor(m_crText));
    const QString title
        = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    const QRect textRect = rect.adjusted(3, 0, -3, 0);
    painter->drawText(textRect, int(TitleAlignment(logicalIndex)) | Qt::TextSingleLine,
        painter->fontMetrics().elidedText(title, Qt::ElideRight, textRect.width()));
    painter->restore();
}
