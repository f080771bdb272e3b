#pragma once
// What the whole-game tests share: the real game server with one table and
// computer players in every seat but the client's, the lobby program that
// starts the client through its channel, and an event loop that drives the
// client between rounds. A fixture derives from EndToEnd::Peers, starts the
// server with its game's engine, starts its table (over TCP or with
// LobbySwitches()), and says in Drive() how its player answers the table.
#include "peers/ComputerPlayer.h"
#include "peers/GameServer.h"
#include "peers/LobbyProgram.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <functional>
#include <memory>
#include <vector>

namespace EndToEnd {

constexpr std::uint32_t kOwnId = 11;
constexpr std::uint32_t kFirstComputer = 900001;

// One table of `seats`, any user let in, and no keep-alive drop in a long
// test; the fixture adds its engine.
inline GameServerConfig OneTable(int seats)
{
    GameServerConfig sc;
    sc.acceptAnyUser = true;
    sc.seatCount = seats;
    sc.tableCount = 1;
    sc.keepAliveMs = 600000;
    return sc;
}

// An engine factory that makes Engine from the config and keeps the last
// one made in *made, for the test to ask what the server saw.
template <class Engine, class Config> TableEngineFactory EngineMaker(const Config& config, Engine** made)
{
    return [config, made] {
        auto e = std::make_unique<Engine>(config);
        *made = e.get();
        return e;
    };
}

class Peers {
public:
    virtual ~Peers() = default;

protected:
    // Starts the server and seats a computer player in every seat but one.
    void StartServer(const GameServerConfig& sc)
    {
        server = std::make_unique<GameServer>(sc);
        ASSERT_TRUE(server->Listen());
        const int count = sc.seatCount - 1;
        for (int i = 0; i < count; ++i) {
            computers.push_back(std::make_unique<CComputerPlayer>(
                kFirstComputer + std::uint32_t(i), QStringLiteral("computer")));
            computers.back()->Connect(server->Port());
        }
        ASSERT_TRUE(
            Pump([&] { return server->SeatOf(kFirstComputer + std::uint32_t(count - 1)) >= 0; }, 5000));
    }

    // Starts the lobby program for the own user at this edition and game
    // type; the client starts with LobbySwitches().
    bool StartLobby(ClientEdition edition, int gameType, const QString& tokenPrefix)
    {
        LobbyConfig lc;
        lc.token = tokenPrefix + QString::number(QRandomGenerator::global()->generate());
        lc.edition = edition;
        lc.switches[QStringLiteral("/GameType:")] = QString::number(gameType);
        lc.switches[QStringLiteral("/UserID:")] = QString::number(kOwnId);
        lc.switches[QStringLiteral("/StationName:")] = QStringLiteral("本机");
        lc.switches[QStringLiteral("/RoomName:")] = QStringLiteral("一号房");
        lc.switches[QStringLiteral("/ChannelIndex:")] = QStringLiteral("1");
        lc.serverPort = server->Port();
        lc.passwordDigest = QStringLiteral("local");
        lobby = std::make_unique<LobbyProgram>(lc);
        return lobby->Start();
    }
    QStringList LobbySwitches() const { return lobby->ClientArguments(); }

    // Runs the event loop until done, at most guardMs, driving the player
    // after every round.
    bool Pump(const std::function<bool()>& done, int guardMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > guardMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            Drive();
        }
        return true;
    }

    // The own player's answers to the table, between two rounds of the loop.
    virtual void Drive() = 0;

    std::unique_ptr<GameServer> server;
    std::vector<std::unique_ptr<CComputerPlayer>> computers;
    std::unique_ptr<LobbyProgram> lobby;
};

} // namespace EndToEnd
