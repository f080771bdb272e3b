#include "foundation/skin/SkinHeaderCtrl.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/core/ToolkitEdition.h"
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

QString CSkinHeaderCtrl::Title(int column) const
{
    if (!model())
        return QString();
    // The title is read into a fixed buffer: 1023 characters, 29 in the
    // older toolkit.
    const int limit = CurrentToolkitEdition() == ToolkitEdition::Arena ? 29 : 1023;
    return model()->headerData(column, orientation(), Qt::DisplayRole).toString().left(limit);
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
    // Drawn as the system draws text: "&" marks the next character (one of
    // its own is written "&&") unless the column's format says otherwise.
    const int flags
        = Qt::TextSingleLine | ((ColumnFormat(logicalIndex) & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic);
    const QString title
        = painter->fontMetrics().elidedText(Title(logicalIndex), Qt::ElideRight, rect.width(), flags);
    painter->drawText(rect, int(TitleAlignment(logicalIndex)) | flags, title);
    painter->restore();
}
