// Arbitrary datagrams on a connection to a lobby-link endpoint: the reader
// (ServeOne) checks the size, kind and length of each request before the
// handler sees it, answers what it takes and drops the connection on
// anything else. Each input is one connection, closed at its end.
#include "foundation/core/ByteIo.h"
#include "tests/fuzz/FuzzSupport.h"
#include "frame/net/LobbyLink.h"

#include <QCoreApplication>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
struct World {
    CLinkEndpoint endpoint { [](std::uint32_t, std::uint32_t tag, const QByteArray& data, const LinkPeer&) {
        // Touch every byte so a wrong length shows up under the sanitizer.
        std::uint32_t sum = tag;
        for (char c : data)
            sum += std::uint8_t(c);
        return std::int32_t(sum & 0x7FFFFFFF);
    } };
    sockaddr_un address {};
    World()
    {
        endpoint.Listen();
        const QByteArray path = QFile::encodeName(LobbyLink::EndpointPath(endpoint.Id()));
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::StartCoreApp();
    static World world;

    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&world.address), sizeof world.address) != 0) {
        ::close(fd);
        std::abort(); // the endpoint must stay reachable
    }
    // Datagrams: {u8 length / 4 (0: the rest); bytes}; the first datagram
    // gets a well-formed request head when the input asks for it, so the
    // fuzzer reaches the handler without guessing the head.
    std::size_t pos = 0;
    bool first = true;
    while (pos < size) {
        const std::size_t want = data[pos] ? std::size_t(data[pos]) * 4 : size;
        const bool wrap = first && (data[pos] & 1);
        ++pos;
        const std::size_t length = std::min(want, size - pos);
        QByteArray datagram(reinterpret_cast<const char*>(data + pos), qsizetype(length));
        pos += length;
        if (wrap)
            datagram = LobbyLink::EncodeRequest(
                7, Wire::GetU32(datagram.leftJustified(4, '\0').constData()), datagram.mid(4));
        first = false;
        if (::send(fd, datagram.constData(), size_t(datagram.size()), MSG_NOSIGNAL | MSG_DONTWAIT) < 0)
            break;
        CLinkEndpoint::ServePending();
        char answer[16];
        while (::recv(fd, answer, sizeof answer, MSG_DONTWAIT) > 0) { }
    }
    ::close(fd);
    // The endpoint sees the hang-up and lets the connection go.
    CLinkEndpoint::ServePending();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return 0;
}
