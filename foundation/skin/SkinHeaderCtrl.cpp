/*
 * Paints a horizontal table header from bitmaps. paintEvent draws the visible sections into an
 * off-screen image, made by a replaceable factory, and then copies that image to the viewport.
 * Each section gets a stretched background, a separator line at its right edge and a title. The
 * title's layout comes from a stored per-column format of DT_ flags, or else from the model's
 * alignment, and DrawFormattedText turns those flags into Qt alignment and text flags.
 */
#include "foundation/skin/SkinHeaderCtrl.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/core/Log.h"
#include "foundation/core/ToolkitEdition.h"
#include "foundation/skin/UiGlobals.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

CSkinHeaderCtrl::BufferMaker& BufferMakerSlot()
{
    // One factory shared by every header; it stays empty until SetBufferMaker sets it.
    static CSkinHeaderCtrl::BufferMaker maker;
    return maker;
}

QImage MakeBuffer(const QSize& size)
{
    // An empty factory means a plain premultiplied ARGB image.
    if (const auto& maker = BufferMakerSlot())
        return maker(size);
    return QImage(size, QImage::Format_ARGB32_Premultiplied);
}

} // namespace

CSkinHeaderCtrl::CSkinHeaderCtrl(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setFont(theNormalFont());
    setSectionsClickable(true);
    setHighlightSections(false);
}

CSkinHeaderCtrl::~CSkinHeaderCtrl() = default;

void CSkinHeaderCtrl::SetBufferMaker(BufferMaker maker)
{
    BufferMakerSlot() = std::move(maker);
}

int CSkinHeaderCtrl::SetColumnFormat(int column, int format)
{
    // A column outside 0 to kMaxColumns - 1 is ignored, but its number is still returned.
    if (column >= 0 && column < kMaxColumns)
        m_Formats[size_t(column)] = format;
    return column;
}

int CSkinHeaderCtrl::ColumnFormat(int column) const
{
    return column >= 0 && column < kMaxColumns ? m_Formats[size_t(column)] : 0;
}

int CSkinHeaderCtrl::TitleFormat(int column) const
{
    constexpr int kLine = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    const int format = ColumnFormat(column);
    // A stored nonzero format wins. Otherwise centre is tested before right, so a model alignment
    // with both bits set gives DT_CENTER. Both paths add single line, vertical centring and the
    // end ellipsis.
    if (format != 0)
        return format | kLine;
    int horizontal = DT_LEFT;
    if (model()) {
        const auto align
            = Qt::Alignment(model()->headerData(column, orientation(), Qt::TextAlignmentRole).toInt());
        if (align & Qt::AlignHCenter)
            horizontal = DT_CENTER;
        else if (align & Qt::AlignRight)
            horizontal = DT_RIGHT;
    }
    return horizontal | kLine;
}

Qt::Alignment CSkinHeaderCtrl::TitleAlignment(int column) const
{
    const int format = TitleFormat(column);
    const Qt::Alignment horizontal
        = (format & DT_CENTER) ? Qt::AlignHCenter : ((format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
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

void CSkinHeaderCtrl::DrawFormattedText(QPainter* painter, const QRect& rect, const QString& text, int format)
{
    // Measuring only draws nothing.
    if (!painter || (format & DT_CALCRECT))
        return;
    Qt::Alignment align
        = (format & DT_CENTER) ? Qt::AlignHCenter : ((format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
    if (format & DT_SINGLELINE)
        align |= (format & DT_VCENTER) ? Qt::AlignVCenter
                                       : ((format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop);
    else
        align |= Qt::AlignTop;
    // Left and right are the rectangle's own sides whatever the reading
    // order.
    align |= Qt::AlignAbsolute;
    int flags
        = (format & DT_SINGLELINE) ? Qt::TextSingleLine : ((format & DT_WORDBREAK) ? Qt::TextWordWrap : 0);
    // "&" marks the next character (one of its own is written "&&") unless
    // the format says otherwise; hidden prefixes take the "&" away unmarked.
    if (!(format & DT_NOPREFIX))
        flags |= (format & DT_HIDEPREFIX) ? Qt::TextHideMnemonic : Qt::TextShowMnemonic;
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    QString shown = text;
    // Both ellipsis kinds can apply: the middle one runs first, and the end one then trims its
    // result again.
    if (format & DT_PATH_ELLIPSIS)
        shown = painter->fontMetrics().elidedText(shown, Qt::ElideMiddle, rect.width(), flags);
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
        shown = painter->fontMetrics().elidedText(shown, Qt::ElideRight, rect.width(), flags);
    painter->save();
    painter->setLayoutDirection((format & DT_RTLREADING) ? Qt::RightToLeft : Qt::LeftToRight);
    painter->drawText(rect, int(align) | flags, shown);
    painter->restore();
}

void CSkinHeaderCtrl::paintEvent(QPaintEvent* event)
{
    QWidget* surface = viewport();
    const QSize client = surface->size();
    if (client.isEmpty())
        return;
    const qreal ratio = surface->devicePixelRatioF();
    // The buffer is sized in device pixels, so text stays sharp at ratio 2; a 300 x 24 viewport
    // gets a 600 x 48 image.
    QImage buffer = MakeBuffer(client * ratio);
    // When the buffer or its painter fails, the error is logged and nothing is drawn this time.
    if (buffer.isNull()) {
        WriteLog("%s", "CSkinHeaderCtrl BufferBmp.CreateCompatibleBitmap error");
        return;
    }
    buffer.setDevicePixelRatio(ratio);
    QPainter painter;
    if (!painter.begin(&buffer)) {
        WriteLog("%s", "CSkinHeaderCtrl BufferDC.CreateCompatibleDC error");
        return;
    }
    painter.fillRect(QRect(QPoint(0, 0), client), Qt::white);
    // Sections are visited in visual order, so moved columns draw where they appear. Hidden
    // sections and those outside the dirty rectangle are skipped.
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (logical < 0 || isSectionHidden(logical))
            continue;
        const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical), client.height());
        if (section.intersects(event->rect()))
            paintSection(&painter, section, logical);
    }
    painter.end();
    QPainter(surface).drawImage(0, 0, buffer);
}

void CSkinHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    m_imgBack.StretchDrawWhole(painter, Rect::FromQRect(rect));
    // The line's left edge sits 2 pixels inside the section. A section at x 100 that is 80 wide
    // ends at right() 179, so the line is drawn from x 178.
    m_imgLine.Draw(painter, rect.right() + 1 - 2, rect.top());
    painter->setFont(theNormalFont());
    painter->setPen(ToQColor(m_crText));
    DrawFormattedText(painter, rect, Title(logicalIndex), TitleFormat(logicalIndex));
    painter->restore();
}
