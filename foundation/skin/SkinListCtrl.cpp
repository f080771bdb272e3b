/*
 * Builds the skinned report list on a tree widget. The constructor swaps in the skinned header and
 * sets up flat, full-row selection. It installs an item delegate that paints unselected rows on
 * the text background colour, and attaches the skinned scroll bars when asked. Row colours live in
 * public fields and reach the widget only through ApplyRowColors, which copies them into the
 * palette. Painting floods the viewport with the row background, lets the tree draw, then adds a
 * top edge line when the header is hidden.
 */
#include "foundation/skin/SkinListCtrl.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/skin/UiGlobals.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The list's own item drawing: unselected rows put their text on the list's
// text background colour.
class CTextBackDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the list's m_crTextBack, not a copy, so a later change to that field
    // shows on the next paint without replacing the delegate.
    CTextBackDelegate(const COLORREF& textBack, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_textBack(textBack)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A brush the model already set for the item is kept; only items with no brush of their
        // own get the text background.
        if (!(option->state & QStyle::State_Selected) && option->backgroundBrush.style() == Qt::NoBrush)
            option->backgroundBrush = ToQColor(m_textBack);
    }

private:
    const COLORREF& m_textBack;
};

} // namespace

CSkinListCtrl::CSkinListCtrl(QWidget* parent, bool skinScrollBars)
    : QTreeWidget(parent)
    , m_Header(new CSkinHeaderCtrl(this))
    , m_bSkinScrollBars(skinScrollBars)
{
    // The list's header becomes the skinned one, parented to the list.
    setHeader(m_Header);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFont(theNormalFont());
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new CTextBackDelegate(m_crTextBack, this));
    // The second argument of Attach is not read by it.
    if (m_bSkinScrollBars)
        m_ScrollSkin.Attach(this, 1);
    // Runs last so the default colour fields are in the palette before the first paint.
    ApplyRowColors();
}

CSkinListCtrl::~CSkinListCtrl() = default;

void CSkinListCtrl::ApplyRowColors()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(m_crRowBack));
    // AlternateBase gets the same colour as Base, so alternating rows, if switched on, look the
    // same as the others.
    pal.setColor(QPalette::AlternateBase, ToQColor(m_crRowBack));
    pal.setColor(QPalette::Text, ToQColor(m_crRowText));
    pal.setColor(QPalette::Highlight, ToQColor(m_crSelBack));
    pal.setColor(QPalette::HighlightedText, ToQColor(m_crSelText));
    setPalette(pal);
}

void CSkinListCtrl::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), ToQColor(m_crRowBack));
    }
    QTreeWidget::paintEvent(event);
    // The line runs along the top of the control, where a shown header
    // covers it; without a header it edges the first row.
    if (header()->isHidden()) {
        QPainter p(viewport());
        p.fillRect(QRect(0, 0, viewport()->width(), 2), QColor(0, 128, 128));
    }
}
