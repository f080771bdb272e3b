// The game server's message handling with arbitrary bodies under every id
// of the framework's message table and of the landlord game's, from the
// three logged-in players of a landlord table and from a connection that
// has not logged in. The connections are real, so what the server answers
// goes out and is read; a connection the input gets dropped is made again.
#include "foundation/core/ByteIo.h"
#include "frame/wire/Bodies.h"
#include "frame/wire/MessageIds.h"
#include "frame/wire/MessageTable.h"
#include "frame/wire/Packet.h"
#include "games/landlord/rules/LandlordMessages.h"
#include "peers/GameServer.h"
#include "peers/landlord/LandlordTableEngine.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <netinet/in.h>
#include <span>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
// Every id of both tables, each once.
const std::vector<std::uint32_t>& Ids()
{
    static const std::vector<std::uint32_t> ids = [] {
        std::vector<std::uint32_t> all;
        auto add = [&all](std::span<const Wire::MessageEntry> entries) {
            for (const Wire::MessageEntry& entry : entries)
                if (std::find(all.begin(), all.end(), entry.id) == all.end())
                    all.push_back(entry.id);
        };
        add(Wire::FrameworkMessages());
        add(LandlordWire::Table().Entries());
        return all;
    }();
    return ids;
}

// A plain client socket that reads and drops whatever the server sends.
struct Client {
    int fd = -1;
    ~Client() { Close(); }
    void Close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    bool Connect(quint16 port, std::uint32_t user)
    {
        Close();
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            return false;
        if (!user)
            return true;
        LoginRequest login;
        login.userId = user;
        const QByteArray packet = Wire::BuildPacket(MsgId::Login, login.Encode());
        return ::send(fd, packet.constData(), size_t(packet.size()), MSG_NOSIGNAL) == packet.size();
    }
    void Drain()
    {
        char buffer[65536];
        while (fd >= 0 && ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) { }
    }
};

struct World {
    std::unique_ptr<GameServer> server;
    std::array<Client, 4> clients; // three players, and one that never logs in
    std::array<std::uint32_t, 4> users { 11, 12, 13, 0 };

    World()
    {
        GameServerConfig config;
        config.acceptAnyUser = true;
        config.seatCount = 3;
        config.tableCount = 1;
        // A fixed deal, and the computer moves at once for seats on auto-play.
        config.engineFactory = [] {
            LandlordEngineConfig engine;
            engine.seed = 1;
            return std::make_unique<CLandlordTableEngine>(engine);
        };
        config.keepAliveMs = 3600 * 1000;
        config.loginTimeoutMs = 3600 * 1000;
        server = std::make_unique<GameServer>(config);
        if (!server->Listen())
            std::abort();
    }
    int Session(std::size_t i)
    {
        if (users[i])
            return server->SessionOfUser(users[i]);
        return unloggedSession;
    }
    // Makes every connection again that is gone.
    void Ensure()
    {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            const int session = Session(i);
            if (session && server->Sessions().contains(session)
                && server->IsLoggedIn(session) == bool(users[i]))
                continue;
            const QList<int> before = server->Sessions();
            if (!clients[i].Connect(server->Port(), users[i]))
                std::abort();
            for (int spin = 0; spin < 1000 && !Ready(i, before); ++spin)
                FuzzSupport::RunQtEvents();
            if (!Ready(i, before))
                std::abort();
        }
    }
    bool Ready(std::size_t i, const QList<int>& before)
    {
        if (users[i])
            return server->IsLoggedIn(server->SessionOfUser(users[i]));
        for (int s : server->Sessions())
            if (!before.contains(s) && !server->IsLoggedIn(s)) {
                unloggedSession = s;
                return true;
            }
        return false;
    }
    int unloggedSession = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::StartCoreApp();
    static World world;
    world.Ensure();

    // Messages: {u8 selector; u16 length; length bytes}, the last one cut
    // short. The selector names the connection (bits 6-7: player 0, 1, 2 or
    // the one not logged in) and the id (bits 0-5: an index into Ids()).
    std::size_t pos = 0;
    while (pos < size) {
        const std::uint8_t selector = data[pos++];
        std::size_t length = 0;
        if (pos + 2 <= size) {
            length = data[pos] | (std::size_t(data[pos + 1]) << 8);
            pos += 2;
        }
        length
            = std::min({ length, size - pos, std::size_t(Wire::kMaxReceiveTotal - Wire::kPacketHeaderSize) });
        const QByteArray body(reinterpret_cast<const char*>(data + pos), qsizetype(length));
        pos += length;
        const std::size_t who = selector >> 6;
        const std::uint32_t id = Ids()[(selector & 0x3F) % Ids().size()];
        world.server->HandleReceived(world.Session(who), id, body);
    }
    FuzzSupport::RunQtEvents();
    for (Client& c : world.clients)
        c.Drain();
    return 0;
}
