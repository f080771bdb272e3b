#pragma once

// What a player can still do at a landlord table once its hand is over; the
// landlord and arena tests run each against their own table and check that
// none of it plays, passes, hints or starts a clock.

#include "cards/CardTypes.h"
#include "games/landlord/LandlordView.h"
#include "games/landlord/rules/LandlordMessages.h"

#include <QPoint>

#include <functional>
#include <vector>

namespace LandlordTest {

template <class Table> struct HandOverAction {
    const char* what;
    std::function<void(Table&)> act;
    bool selects; // the own cards may be raised or lowered by it
};

// `card` is an own card that would beat the last play; `onOwnCard` finds a
// point on its visible strip.
template <class Table>
std::vector<HandOverAction<Table>> HandOverActions(CardId card, QPoint (*onOwnCard)(Table&, CardId))
{
    return {
        { "a click on a card",
            [=](Table& t) {
                const QPoint p = onOwnCard(t, card);
                t.View().OnLButtonDown(p.x(), p.y());
                t.View().OnLButtonUp(p.x(), p.y());
            },
            true },
        { "a click on the table", [](Table& t) { t.View().OnLButtonDown(t.View().width() / 2, 10); }, false },
        { "出牌 with a card raised",
            [=](Table& t) {
                t.View().RaiseCards(&card, 1, true, false, 0);
                t.View().OnPlayCards();
            },
            true },
        { "a right click on a raised card",
            [=](Table& t) {
                t.View().RaiseCards(&card, 1, true, false, 0);
                t.View().OnRButtonDown(0, 0);
            },
            true },
        { "不出", [](Table& t) { t.View().OnPass(); }, false },
        { "提示", [](Table& t) { t.View().OnHint(); }, false },
        { "auto-play switched on",
            [](Table& t) {
                t.Deliver(Landlord::MSG_AUTOPLAY_STATE, AutoPlayStateBody { 0, 1 }.Encode());
                t.View().Timers().Fire(CLandlordView::TIMER_AUTOPLAY + 0);
                t.View().Timers().Fire(CLandlordView::TIMER_AUTOMOVE + 0);
            },
            false },
    };
}

} // namespace LandlordTest
