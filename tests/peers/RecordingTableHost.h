#pragma once
// A table host for the engines' tests: the users at its seats, and every
// message the engine sends kept in order with the seat it went to. A game's
// host adds its own checks or replays of what it keeps.
#include "peers/TableEngine.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

template <int Seats> class RecordingTableHost : public ITableHost {
public:
    struct Sent {
        int seat; // -1: the whole table
        std::uint32_t id;
        QByteArray body;
    };

    int SeatCount() const override { return Seats; }
    std::uint32_t UserAtSeat(int seat) const override
    {
        return seat >= 0 && seat < Seats ? users[std::size_t(seat)] : 0;
    }
    bool IsAutoPlay(int) const override { return false; }
    void SendToSeat(int seat, std::uint32_t id, const QByteArray& body) override
    {
        Record({ seat, id, body });
    }
    void SendToTable(std::uint32_t id, const QByteArray& body) override { Record({ -1, id, body }); }
    void EndGame(const GameEndBlock& result) override { ends.push_back(result); }

    // What a seat received (of one id, or all), in order.
    std::vector<Sent> To(int seat, std::uint32_t id = 0) const
    {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if ((s.seat == -1 || s.seat == seat) && (id == 0 || s.id == id))
                out.push_back(s);
        return out;
    }
    // The last message of the id (that reached the seat).
    const Sent* Last(std::uint32_t id, int seat = -2) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->id == id && (seat == -2 || it->seat == seat || it->seat == -1))
                return &*it;
        return nullptr;
    }
    int Count(std::uint32_t id) const
    {
        return int(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.id == id; }));
    }

    std::array<std::uint32_t, Seats> users {};
    std::vector<Sent> sent;
    std::vector<GameEndBlock> ends;

protected:
    virtual void Record(const Sent& s) { sent.push_back(s); }
};
