/*
 * Configures the popup's skin bitmap, fonts, colours and five items, draws them, and turns a left
 * release into an item index. The setters only store values, and the colour setters also request a
 * repaint. paintEvent measures each non-empty item with the normal font and records its rectangle.
 * mouseReleaseEvent tests a click against those recorded rectangles, so hits follow the last
 * paint.
 */
#include "foundation/skin/TaskbarNotifier.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/pictures/ColorConvert.h"
#include "foundation/pictures/Dib.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

CTaskbarNotifier::CTaskbarNotifier()
    : QWidget(nullptr, Qt::Popup)
{
    setCursor(Qt::ArrowCursor);
}

CTaskbarNotifier::~CTaskbarNotifier() = default;

bool CTaskbarNotifier::Create(QWidget* owner)
{
    m_pOwner = owner;
    // Qt::Popup is passed again because setParent without flags would turn the window into a child
    // widget.
    if (owner)
        setParent(owner, Qt::Popup);
    setGeometry(0, 0, 0, 0);
    hide();
    // The pointer over an item, once the window is made.
    m_hCursor = QCursor(Qt::PointingHandCursor);
    return true;
}

bool CTaskbarNotifier::SetSkin(unsigned resourceId, int red, int green, int blue)
{
    // The old skin is cleared first, so a failed load leaves no skin drawn rather than the
    // previous one.
    m_skin = QImage();
    CDib dib;
    if (!dib.LoadFile(SkinPaths::BitmapResource(SkinPaths::ProgramModule(), resourceId)))
        return false;
    m_skin = dib.Image();
    m_nSkinWidth = m_skin.width();
    m_nSkinHeight = m_skin.height();
    m_rcSkin = Rect { 0, 0, m_nSkinWidth, m_nSkinHeight };
    // A keyed skin would shape the window; the frame passes -1 (no key).
    Q_UNUSED(red);
    Q_UNUSED(green);
    Q_UNUSED(blue);
    return true;
}

void CTaskbarNotifier::SetTextFont(const QString& face, int tenthsOfPoint, int normalStyle, int hoverStyle)
{
    auto make = [&](int style) {
        QFont f(face);
        // Example: 90 tenths give 9.0 points, and style 5 (1 + 4) gives bold, underlined text.
        f.setPointSizeF(tenthsOfPoint / 10.0);
        f.setWeight(style & 1 ? QFont::Bold : QFont::Normal);
        f.setItalic(style & 2);
        f.setUnderline(style & 4);
        return f;
    };
    m_fontNormal = make(normalStyle);
    m_fontHover = make(hoverStyle);
}

void CTaskbarNotifier::SetTextColor(COLORREF normal, COLORREF second)
{
    m_crText = normal;
    m_crSecond = second;
    update();
}

void CTaskbarNotifier::SetItemTextColor(int, COLORREF normal, COLORREF second)
{
    SetTextColor(normal, second);
}

void CTaskbarNotifier::SetItemPos(int index, int a, int b)
{
    // Indexes outside 0 to kItems - 1 are ignored, here and in SetItemText.
    if (index < 0 || index >= kItems)
        return;
    m_items[size_t(index)].a = a;
    m_items[size_t(index)].b = b;
}

void CTaskbarNotifier::SetItemText(int index, const QString& text)
{
    if (index < 0 || index >= kItems)
        return;
    // The text is cut to 63 bytes in its GBK encoding and then decoded back, so the stored string
    // is only the part that fits the byte limit.
    m_items[size_t(index)].text = Gbk::Decode(Gbk::EncodeCut(text, 63));
}

void CTaskbarNotifier::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_skin.isNull())
        painter.drawImage(0, 0, m_skin);
    painter.setFont(m_fontNormal);
    painter.setPen(ToQColor(m_crText));
    painter.drawText(m_rcText.ToQRect(), Qt::AlignCenter | Qt::TextWordWrap, m_strText);
    // Each item stands with its top-left corner at its position; the
    // rectangle it covers is where a click picks it.
    const QFontMetrics metrics(m_fontNormal);
    // Items with no text are neither drawn nor given a new rectangle, so they keep any rectangle
    // from an earlier paint.
    for (Item& item : m_items) {
        if (item.text.isEmpty())
            continue;
        const QRect area(QPoint(item.a, item.b), metrics.size(Qt::TextSingleLine, item.text));
        item.rect = Rect::FromQRect(area);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, item.text);
    }
}

void CTaskbarNotifier::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // The lowest index whose rectangle holds the point wins; a release outside every item does
    // nothing.
    for (int i = 0; i < kItems; ++i) {
        if (m_items[size_t(i)].rect.Contains(at.x(), at.y())) {
            Q_EMIT ItemClicked(i, this);
            return;
        }
    }
}
