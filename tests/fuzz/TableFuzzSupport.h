#pragma once
// What the game-message fuzz targets share: a table host that seats fixed
// users and drops every send, a game's message ids split by direction, and
// the seat events a record may stand for.
#include "frame/wire/MessageTable.h"
#include "peers/TableEngine.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace FuzzSupport {

// Seats holds users[seat] (0: free); what the engine sends goes nowhere.
template <int Seats> class NullTable : public ITableHost {
public:
    explicit NullTable(const std::array<std::uint32_t, Seats>& seated)
        : users(seated)
    {
    }
    int SeatCount() const override { return Seats; }
    std::uint32_t UserAtSeat(int seat) const override
    {
        return seat >= 0 && seat < Seats ? users[std::size_t(seat)] : 0;
    }
    bool IsAutoPlay(int) const override { return false; }
    void SendToSeat(int, std::uint32_t, const QByteArray&) override { }
    void SendToTable(std::uint32_t, const QByteArray&) override { }
    void EndGame(const GameEndBlock&) override { }

    std::array<std::uint32_t, Seats> users;
};

// The table's ids: first those the server sends, then those the client
// sends.
inline std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>> IdsByFlow(
    const Wire::CMessageTable& table)
{
    std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>> toClientAndServer;
    for (const Wire::MessageEntry& m : table.Entries())
        (m.flow == Wire::Flow::ToClient ? toClientAndServer.first : toClientAndServer.second).push_back(m.id);
    return toClientAndServer;
}

// A seat's event for the selector's low four bits: 0x0C auto-play (on with
// bit 0x40), 0x0D the user left, 0x0E the user is back; false for any other
// selector, which the target reads its own way.
inline bool ApplySeatEvent(ITableEngine& engine, ITableHost& table, std::uint8_t selector, int seat)
{
    switch (selector & 0x0F) {
    case 0x0C:
        engine.OnAutoPlay(table, seat, selector & 0x40);
        return true;
    case 0x0D:
        engine.OnSeatLeft(table, seat);
        return true;
    case 0x0E:
        engine.OnSeatReturned(table, seat);
        return true;
    default:
        return false;
    }
}

} // namespace FuzzSupport
