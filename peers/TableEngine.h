#pragma once
// How a game's rules plug into the game server: the server keeps users,
// seats, readiness and the framework messages; an engine per table runs the
// game itself and talks to the seats through its host.
#include "frame/wire/Bodies.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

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
