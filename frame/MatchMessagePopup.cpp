#include "frame/MatchMessagePopup.h"

#include "foundation/pictures/ColorConvert.h"
#include "foundation/skin/UiGlobals.h"

#include <QPainter>

namespace {
// The size the box keeps should its picture fail after the frame's check.
constexpr int kFallbackWidth = 270;
constexpr int kFallbackHeight = 72;
} // namespace

CMatchMessagePopup::CMatchMessagePopup(const QString& picture, QWidget* parent)
    : CShapeMsgBoxDlg(parent)
    , m_strPicture(picture)
{
}

CMatchMessagePopup::~CMatchMessagePopup() = default;

void CMatchMessagePopup::OnButtonsLaidOut()
{
    SetShapeFile(m_strPicture, kKey, kTolerance, kFallbackWidth, kFallbackHeight);
    // The news needs no answer: the box shows no buttons.
    for (CSkinButton* button : findChildren<CSkinButton*>(Qt::FindDirectChildrenOnly))
        button->hide();
}

void CMatchMessagePopup::OnDrawContent(QPainter& painter)
{
    painter.save();
    painter.setFont(theNormalFont());
    painter.setPen(ToQColor(kTextColour));
    painter.setBackgroundMode(Qt::TransparentMode);
    // The text comes from the server: drawn as plain text.
    painter.drawText(QRect(kTextLeft, kTextTop, kTextWidth, kTextHeight),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, m_box.m_strText);
    painter.restore();
}
