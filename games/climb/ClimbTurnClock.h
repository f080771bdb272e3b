#pragma once
// The climbing table's turn clock: no arrows; the digits and the frame stand
// by the seat whose turn it is, at that position's own anchors
// ("时间位置-%d0" for the digits, "时间外框位置-%02d" for the frame).
#include "games/common/TurnClock.h"

class CClimbTurnClock : public CTurnClock {
public:
    using CTurnClock::CTurnClock;

    void Draw(int viewPos, int seconds) override;
};
