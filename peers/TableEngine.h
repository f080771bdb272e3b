#pragma once
// How a game's rules plug into the game server: the server keeps users,
// seats, readiness and the framework messages; an engine per table runs the
// game itself and talks to the seats through its host.
#include "frame/wire/Bodies.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One seat's result of a hand, as the server books it on the seat's user.
struct SeatScore {
    std::int64_t gold = 0;
    std::int32_t points = 0;
    enum Outcome : std::int8_t { Lost = -1, Drawn = 0, Won = 1 };
    Outcome outcome = Drawn;
};

// A seat's booking of one hand: the sign of its coin change is its outcome.
inline SeatScore SeatScoreOf(std::int64_t gold, std::int32_t points)
{
    return { gold, points, gold > 0 ? SeatScore::Won : gold < 0 ? SeatScore::Lost : SeatScore::Drawn };
}

class ITableHost {
public:
    virtual ~ITableHost() = default;
    virtual int SeatCount() const = 0;
    // 0 when the seat is free.
    virtual std::uint32_t UserAtSeat(int seat) const = 0;
    virtual bool IsAutoPlay(int seat) const = 0;
    // The nickname of the seat's user as the session logged in; empty when
    // the seat is free.
    virtual QString NicknameAtSeat(int seat) const { return {}; }
    virtual void SendToSeat(int seat, std::uint32_t id, const QByteArray& body) = 0;
    virtual void SendToTable(std::uint32_t id, const QByteArray& body) = 0;
    // Ends the running game: sends the game-end block to the table and puts
    // the seated users back to seated.
    virtual void EndGame(const GameEndBlock& result) = 0;
    // Ends the running game with each seat's result (index = seat): the
    // host books it on the seat's user and tells the room of every change
    // (560053) before the game-end block with the users' new totals. A host
    // that keeps no totals ends the game with the hand's own result.
    virtual void SettleGame(const std::vector<SeatScore>& scores)
    {
        GameEndBlock end;
        for (std::size_t s = 0; s < std::min(scores.size(), end.wealth.size()); ++s) {
            end.gameValue[s] = scores[s].points;
            end.wealth[s] = std::int32_t(scores[s].gold);
        }
        EndGame(end);
    }
};

class ITableEngine {
public:
    virtual ~ITableEngine() = default;
    virtual void OnGameStart(ITableHost& host) = 0;
    // A game message from a seated user while the game runs.
    virtual void OnGameMessage(ITableHost& host, int seat, std::uint32_t id, const QByteArray& body) = 0;
    virtual void OnAutoPlay(ITableHost& host, int seat, bool on) { }
    // The seat's user left while the game runs.
    virtual void OnSeatLeft(ITableHost& host, int seat) { }
    // The user who left the seat while the game runs is back in it.
    virtual void OnSeatReturned(ITableHost& host, int seat) { }
};

using TableEngineFactory = std::function<std::unique_ptr<ITableEngine>()>;
