// Delivers arbitrary records, as if from the peer, to the lobby channel: the
// record checks, the queue and the processing must take anything. The event
// loop runs after every input, so the connections that a record opens or
// closes (an acknowledge to the lobby, a close and the reopening after it)
// are handled and let go instead of piling up.
#include "foundation/core/ByteIo.h"
#include "tests/fuzz/FuzzSupport.h"
#include "frame/net/LobbyChannel.h"
#include "frame/net/LobbyLink.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unistd.h>

namespace {
class NullSink : public ILobbyDataSink {
public:
    bool OnLobbyData(const ChannelHeader*, const void* body, std::uint16_t length, std::uint32_t) override
    {
        // Touch every byte so a wrong length shows up under the sanitizer.
        unsigned sum = 0;
        for (std::uint16_t i = 0; i < length; ++i)
            sum += static_cast<const std::uint8_t*>(body)[i];
        return sum != 0xFFFFFFFFu;
    }
};

struct World {
    CLinkEndpoint lobby { [](std::uint32_t, std::uint32_t, const QByteArray&, const LinkPeer&) {
        return 1;
    } };
    NullSink sink;
    std::unique_ptr<CLobbyChannelWnd> channel;
    World()
    {
        lobby.Listen();
        Reopen();
    }
    void Reopen()
    {
        // The old channel goes first, with its endpoint and connections.
        channel.reset();
        channel = std::make_unique<CLobbyChannelWnd>(CDataStorage::HeaderWidth::Wide12);
        channel->SetDataSink(&sink);
        channel->Open(lobby.Id(), {});
    }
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
    static World world;
    if (!world.channel->IsConnected(false))
        world.Reopen();
    if (size >= 4) {
        const std::uint32_t tag = data[0] & 3;
        const QByteArray record(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
        world.channel->OnCopyData(world.lobby.Id(), tag, record, LinkPeer { getpid(), getuid() });
    }
    RunEvents();
    return 0;
}
