// The lobby program's receive paths with arbitrary input: what the game
// server sends it (OnReceive: the user-record loop, the room events and the
// relays to the client) and what arrives at its endpoint (OnDelivery: the
// record checks, who may send, what each record makes the lobby do), from
// its client and from strangers.
#include "foundation/core/ByteIo.h"
#include "tests/fuzz/FuzzSupport.h"
#include "frame/net/LobbyLink.h"
#include "frame/net/LobbyShareMemory.h"
#include "frame/wire/Channel.h"
#include "frame/wire/MessageIds.h"
#include "peers/LobbyProgram.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {
// The ids the lobby treats apart, and one it only relays.
constexpr std::uint32_t kIds[] = { MsgId::Speech, MsgId::UserEntered, MsgId::UserRecords, MsgId::UserState,
    MsgId::UserStatus, MsgId::UsersRemoved, MsgId::UserList, MsgId::UserUpdates, MsgId::ReadyOrStarted,
    MsgId::GameEnded, MsgId::KeepAlive, 2001 };

LobbyConfig Config()
{
    LobbyConfig c;
    c.token = QStringLiteral("fuzz-lobby-%1").arg(getpid());
    c.edition = ClientEdition::Edition2014;
    return c;
}

struct World {
    LobbyProgram lobby { Config() };
    // The client: its channel window takes every record.
    CLinkEndpoint client { [](std::uint32_t, std::uint32_t, const QByteArray&, const LinkPeer&) {
        return 1;
    } };
    CLobbyShareMemory block;
    World()
    {
        lobby.Start();
        client.Listen();
        block.Open(Config().token);
        block.WriteClientWindow(client.Id());
    }
    void OpenChannel()
    {
        lobby.OnDelivery(client.Id(), Wire::kChannelTag, Wire::BuildChannelRecord(0, 1), Self());
    }
    static LinkPeer Self() { return LinkPeer { getpid(), getuid() }; }
};

void RunEvents()
{
    CLinkEndpoint::ServePending();
    FuzzSupport::RunQtEvents();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::StartCoreApp();
    static std::unique_ptr<World> world;
    static int runs = 0;
    // The lobby keeps the room's users; a fresh lobby now and then keeps a
    // long run from filling it with every user id the fuzzer invents.
    if (!world || ++runs % 2000 == 0) {
        world.reset();
        world = std::make_unique<World>();
    }
    if (!world->lobby.ClientChannel())
        world->OpenChannel();

    // Steps: {u8 kind; u16 length; length bytes}, the last one cut short.
    std::size_t pos = 0;
    while (pos < size) {
        const std::uint8_t kind = data[pos++];
        std::size_t length = 0;
        if (pos + 2 <= size) {
            length = data[pos] | (std::size_t(data[pos + 1]) << 8);
            pos += 2;
        }
        length = std::min(length, size - pos);
        const QByteArray bytes(reinterpret_cast<const char*>(data + pos), qsizetype(length));
        pos += length;
        switch (kind % 3) {
        case 0: {
            const std::uint32_t id = kIds[(kind / 3) % std::size(kIds)];
            const PacketHeader header { id, std::uint32_t(8 + length) };
            world->lobby.OnReceive(
                &header, length ? bytes.constData() : nullptr, std::uint32_t(length), nullptr);
            break;
        }
        case 1:
            world->lobby.OnDelivery(world->client.Id(), (kind / 3) & 3, bytes, World::Self());
            break;
        default: {
            // A stranger: another process, or our own process claiming to be
            // an endpoint that does not exist.
            const LinkPeer from = kind & 8 ? World::Self() : LinkPeer { getpid() + 1, getuid() };
            const std::uint32_t sender = bytes.size() >= 4 ? Wire::GetU32(bytes.constData()) : 0;
            world->lobby.OnDelivery(sender, Wire::kChannelTag, bytes.mid(4), from);
            break;
        }
        }
    }
    RunEvents();
    return 0;
}
