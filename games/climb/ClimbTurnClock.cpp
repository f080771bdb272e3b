/*
 * Draws the turn clock by cloning one digit picture per digit of the seconds and placing the
 * clones left to right at the position's digit anchor, then moves the shared frame to the
 * position's frame anchor. One redraw covers the old and new places together.
 */
#include "games/climb/ClimbTurnClock.h"

#include "layout/GameView.h"

void CClimbTurnClock::Draw(int viewPos, int seconds)
{
    // A negative position means no seat to show, and nothing is drawn.
    if (viewPos < 0 || !View())
        return;
    CLayoutController& layout = View()->Layout();
    // The old digits and frame are repainted with the new ones, so nothing
    // of the last seat's clock stays on the screen.
    Rect area = HideParts(false, false);

    LayoutElement* place = layout.FindElement("时间位置-%d%d", viewPos, 0);
    if (!place) {
        // Without an anchor only the hidden old clock is repainted.
        layout.RedrawRect(area, false);
        return;
    }
    const QString digits = DigitsOf(seconds);
    for (int i = 0; i < digits.size(); ++i) {
        const LayoutElement* picture = layout.FindElement("时间-%02d", digits.at(i).digitValue());
        LayoutElement* copy = picture
            ? layout.CloneElement(picture, "new_时间_%d_%s", i, QString(digits.at(i)).toUtf8().constData())
            : nullptr;
        if (!copy)
            continue;
        layout.PutAboveGroup(copy, QStringLiteral("new_发"));
        // Each digit is placed one picture width plus 4 pixels after the one before it.
        copy->SetPosition(place->m_rcPos.left + i * (picture->m_rcPicOrig.Width() + 4), place->m_rcPos.top);
        copy->m_bHidden = false;
        layout.UpdateAnchors(copy, place);
        area = area.United(copy->m_rcPos);
    }
    area = area.United(layout.ShowElements(QStringLiteral("new_时间"), true, false));

    LayoutElement* frame = layout.FindElement("时间外框-00");
    const LayoutElement* frameAt = layout.FindElement("时间外框位置-%02d", viewPos);
    if (frame && frameAt) {
        // The frame's rectangle is added before and after the move, so both its old place and its
        // new one are repainted.
        area = area.United(frame->m_rcPos);
        frame->SetPosition(frameAt->m_rcPos.left, frameAt->m_rcPos.top);
        layout.PutBelowGroup(frame, QStringLiteral("new_时间"));
        layout.UpdateAnchors(frame, frameAt);
        layout.ShowElement(frame, true, false);
        area = area.United(frame->m_rcPos);
    }
    layout.RedrawRect(area, false);
}
