/*
 * Exercises CClientSocket over a local socket pair and a loopback TCP server, covering the receive
 * path that splits the byte stream into messages for an ISocketSink, the send path with its queue
 * and two send modes, and the reporting of connects and closes. RecordingSink logs every callback,
 * so tests assert on what was delivered. ScriptedSocket overrides SysSend to let the system take
 * only a scripted part of each send, or fail with would-block or broken pipe, so queueing and
 * partial sends happen on demand. Tests attach the local end of a Pair, write or read raw bytes at
 * the remote end, and pump the event loop with NetTest::PumpUntil until the socket has acted.
 */
#include "frame/net/ClientSocket.h"
#include "tests/frame/net/NetTestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <cerrno>
#include <deque>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
// One delivered message: its id, a copy of the body, and whether the socket passed a null body
// pointer, which an empty QByteArray alone could not tell apart.
struct Received {
    std::uint32_t id;
    QByteArray body;
    bool nullBody;
};

class RecordingSink : public ISocketSink {
public:
    // Copies the body before returning, so the record does not depend on the buffer the socket
    // passed in. It then runs onReceive, letting a test act from inside delivery.
    bool OnReceive(const PacketHeader* m, const void* body, std::uint32_t len, CClientSocket*) override
    {
        received.push_back(
            { m->id, body ? QByteArray(static_cast<const char*>(body), len) : QByteArray(), !body });
        if (onReceive)
            onReceive();
        return true;
    }
    bool OnConnect(int error, CClientSocket*) override
    {
        connects.push_back(error);
        return true;
    }
    bool OnClose(CClientSocket*) override
    {
        ++closes;
        return true;
    }
    std::vector<Received> received;
    std::vector<int> connects;
    // Number of OnClose calls. It stays 0 after a Close(false) by the client and becomes 1 on a
    // peer close, a Close(true) or a close the socket forces itself.
    int closes = 0;
    std::function<void()> onReceive;
};

// Scripts what the system takes of each send: a number of bytes (-1: all),
// or a would-block. Bytes that are taken really go out.
class ScriptedSocket : public CClientSocket {
public:
    using CClientSocket::CClientSocket;
    std::deque<long> script; // -1 all, -2 would-block, -3 broken pipe, n: at most n bytes
    int sends = 0;

protected:
    // Counts every call and takes the next script step, or -1 when the script is empty, so
    // unscripted sends go through whole. It then either fails with errno set as a real send would,
    // or shortens the length before calling the base SysSend, so the bytes it reports really reach
    // the peer. Example: step 3 on a 14-byte packet passes only 3 bytes on.
    long SysSend(int fd, const void* data, std::size_t length) override
    {
        ++sends;
        long step = -1;
        if (!script.empty()) {
            step = script.front();
            script.pop_front();
        }
        if (step == -2 || step == -3) {
            errno = step == -2 ? EAGAIN : EPIPE;
            return -1;
        }
        // A step at least as large as the remaining length is no limit: the whole length goes out.
        if (step >= 0 && std::size_t(step) < length)
            length = std::size_t(step);
        return CClientSocket::SysSend(fd, data, length);
    }
};

// A connected AF_UNIX stream pair: local is handed to the socket under test through Attach, remote
// stays with the test. The destructor closes only remote. If socketpair fails, both stay -1.
struct Pair {
    int local = -1;
    int remote = -1;
    Pair()
    {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0) {
            local = fds[0];
            remote = fds[1];
        }
    }
    ~Pair()
    {
        if (remote >= 0)
            ::close(remote);
    }
    // ASSERT_EQ inside a helper returns only from Write, not from the calling test, when the write
    // is short.
    void Write(const QByteArray& b) const { ASSERT_EQ(::write(remote, b.constData(), b.size()), b.size()); }
    QByteArray ReadAvailable() const
    {
        QByteArray out;
        char buf[8192];
        for (;;) {
            // MSG_DONTWAIT ends the loop at the first empty read instead of blocking, so the
            // result is exactly what is already buffered, or empty when nothing was sent.
            const long n = ::recv(remote, buf, sizeof buf, MSG_DONTWAIT);
            if (n <= 0)
                break;
            out.append(buf, n);
        }
        return out;
    }
};

// Wire form of one message, an 8-byte header then the body: what the receive tests write and what
// SendPacket is expected to produce.
QByteArray Packet(std::uint32_t id, const QByteArray& body)
{
    return Wire::BuildPacket(id, body);
}
} // namespace

TEST(ClientSocketReceive, DeliversSplitJoinedAndEmptyMessages)
{
    RecordingSink sink;
    CClientSocket socket(&sink);
    Pair pair;
    ASSERT_TRUE(socket.Attach(pair.local));

    // Two messages in one write check that joined data is split. The second has no body, so its
    // header alone is the whole message.
    pair.Write(Packet(1, "one") + Packet(2, {}));
    ASSERT_TRUE(NetTest::PumpUntil([&] { return sink.received.size() == 2; }));
    EXPECT_EQ(sink.received[0].body, "one");
    EXPECT_TRUE(sink.received[1].nullBody) << "an 8-byte message has a null body";

    const QByteArray split = Packet(3, QByteArray(3000, 's'));
    // The 3008-byte message (3000-byte body plus header) is written at offsets 0, 1000, 2000 and
    // 3000; the last write carries only 8 bytes. After each of the first three pieces, nothing new
    // may have been delivered.
    for (int i = 0; i < split.size(); i += 1000) {
        pair.Write(split.mid(i, 1000));
        // The condition never holds, so this runs the event loop for the whole given timeout and
        // lets the socket read the piece.
        NetTest::PumpUntil([] { return false; }, 20);
        if (i + 1000 < split.size()) {
            EXPECT_EQ(sink.received.size(), 2u);
        }
    }
    ASSERT_TRUE(NetTest::PumpUntil([&] { return sink.received.size() == 3; }));
    EXPECT_EQ(sink.received[2].body.size(), 3000);
}

TEST(ClientSocketReceive, ImpossibleTotalStopsDeliveryButNotCloseReporting)
{
    // Each declared total must be rejected, 7 being smaller than the 8-byte header itself. After
    // the bad header nothing more is delivered, not even a well-formed message written later.
    for (std::uint32_t total : { 6137u, 7u, 100000u }) {
        RecordingSink sink;
        CClientSocket socket(&sink);
        Pair pair;
        ASSERT_TRUE(socket.Attach(pair.local));
        QByteArray bad(8, '\0');
        PacketHeader { 9, total }.Encode(bad.data());
        pair.Write(Packet(1, "a") + bad + QByteArray(7000, 'x'));
        NetTest::PumpUntil([] { return false; }, 50);
        pair.Write(Packet(2, "after"));
        NetTest::PumpUntil([] { return false; }, 50);
        // Only message 1, written before the bad header, arrives.
        ASSERT_EQ(sink.received.size(), 1u) << total;
        EXPECT_TRUE(socket.IsOpen()) << "the connection stays until the watchdog ends it";
        ::shutdown(pair.remote, SHUT_RDWR);
        EXPECT_TRUE(NetTest::PumpUntil([&] { return sink.closes == 1; })) << total;
        EXPECT_EQ(socket.GetState(), CClientSocket::Closed);
    }
}

TEST(ClientSocketReceive, SinkMayCloseInsideReceive)
{
    RecordingSink sink;
    CClientSocket socket(&sink);
    Pair pair;
    ASSERT_TRUE(socket.Attach(pair.local));
    // Closing from inside the first delivery must keep the second message, already read in the
    // same buffer, from reaching the sink. Close(false) reports no OnClose.
    sink.onReceive = [&] { socket.Close(false); };
    pair.Write(Packet(1, "a") + Packet(2, "b"));
    NetTest::PumpUntil([] { return false; }, 50);
    EXPECT_EQ(sink.received.size(), 1u);
    EXPECT_EQ(sink.closes, 0);
}

TEST(ClientSocketSend, SizeLimitsAndNoSocket)
{
    // Both send modes: a 6136-byte body leaves as one 6144-byte message,
    // one byte more leaves nothing.
    for (const SocketSendMode mode : { SocketSendMode::Queued, SocketSendMode::WholeOrFail }) {
        RecordingSink sink;
        CClientSocket socket(&sink, mode);
        // Before Attach there is no descriptor, so SendPacket returns 0.
        EXPECT_EQ(socket.SendPacket(1, "x", 1), 0) << "no socket";
        Pair pair;
        ASSERT_TRUE(socket.Attach(pair.local));
        const QByteArray body(6137, 'b');
        EXPECT_EQ(socket.SendPacket(1, body.constData(), 6136), 1) << int(mode);
        EXPECT_EQ(socket.SendPacket(1, body.constData(), 6137), 0) << int(mode);
        // Only the 6136-byte message is on the wire: the refused one left no bytes, not even its
        // header.
        const QByteArray got = pair.ReadAvailable();
        EXPECT_EQ(got.left(8).toHex(), QByteArray("0100000000180000")) << "id 1, total 6144";
        EXPECT_EQ(got.mid(8), body.left(6136)) << int(mode);
    }
}

TEST(ClientSocketSend, QueueKeepsOrderAndFlushesOnWriteReadiness)
{
    RecordingSink sink;
    ScriptedSocket socket(&sink);
    Pair pair;
    ASSERT_TRUE(socket.Attach(pair.local));

    // The direct send would block, so the first message is queued whole.
    socket.script = { -2 };
    const QByteArray a = Packet(1, "first");
    EXPECT_EQ(socket.SendPacket(1, "first", 5), a.size()) << "queued behind a would-block";
    // The second message may not overtake the first even though the system
    // would take it now: the flush sends both, oldest first.
    socket.script = { -2 };
    EXPECT_EQ(socket.SendPacket(2, "second", 6), 1);
    // Both messages wait in order, and nothing has reached the peer yet.
    EXPECT_EQ(socket.QueuedCount(), 2u);
    EXPECT_TRUE(pair.ReadAvailable().isEmpty());

    // With an empty script, the flush on write readiness sends every queued byte, oldest message
    // first.
    ASSERT_TRUE(NetTest::PumpUntil([&] { return socket.QueuedCount() == 0; }));
    EXPECT_EQ(pair.ReadAvailable(), a + Packet(2, "second"));
}

TEST(ClientSocketSend, PartialSendKeepsTheTailFirst)
{
    RecordingSink sink;
    ScriptedSocket socket(&sink);
    Pair pair;
    ASSERT_TRUE(socket.Attach(pair.local));

    // Direct send takes 3 bytes; the rest must go before the next message.
    socket.script = { 3 };
    // Packet 1 is 8 + 6 = 14 bytes. Three go out and the 11-byte tail stays queued as one entry.
    EXPECT_EQ(socket.SendPacket(1, "abcdef", 6), 1);
    EXPECT_EQ(socket.QueuedCount(), 1u);
    // The flush also takes only part of the queued head.
    socket.script = { 4, -2 };
    // The flush before message 2 takes 4 more bytes, leaving a 7-byte tail. Then the would-block
    // queues message 2 behind it, and the pump below sends the rest in order.
    EXPECT_EQ(socket.SendPacket(2, "gh", 2), 1);
    ASSERT_TRUE(NetTest::PumpUntil([&] { return socket.QueuedCount() == 0; }));
    EXPECT_EQ(pair.ReadAvailable(), Packet(1, "abcdef") + Packet(2, "gh"));
}

TEST(ClientSocketSend, CloseEmptiesTheQueue)
{
    RecordingSink sink;
    ScriptedSocket socket(&sink);
    Pair first;
    ASSERT_TRUE(socket.Attach(first.local));
    socket.script = { -2 };
    socket.SendPacket(1, "stale", 5);
    EXPECT_EQ(socket.QueuedCount(), 1u);
    // Close(true) reports to the sink and drops the queued message, so stale bytes cannot leak
    // onto a later connection.
    EXPECT_TRUE(socket.Close(true));
    EXPECT_EQ(sink.closes, 1);
    EXPECT_EQ(socket.QueuedCount(), 0u);

    Pair second;
    // The same object reattached to a new pair sends only the new message, proving the old queue
    // is gone.
    ASSERT_TRUE(socket.Attach(second.local));
    EXPECT_EQ(socket.SendPacket(2, "fresh", 5), 1);
    EXPECT_EQ(second.ReadAvailable(), Packet(2, "fresh"));
}

TEST(ClientSocketSend, AQueuePastItsBoundClosesTheConnection)
{
    RecordingSink sink;
    ScriptedSocket socket(&sink);
    Pair pair;
    ASSERT_TRUE(socket.Attach(pair.local));
    const QByteArray body(40, 'k');
    const auto packet = std::size_t(Packet(9, body).size());
    // Each packet is 8 + 40 = 48 bytes, so the bound is 144 queued bytes.
    socket.SetMaxQueuedBytes(3 * packet);

    // The server reads nothing: every send would block.
    socket.script = { -2, -2, -2, -2, -2 };
    // Three would-blocks queue 3 × 48 = 144 bytes. Reaching the bound exactly is still allowed.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(socket.SendPacket(9, body.constData(), std::uint32_t(body.size())), 0) << i;
    EXPECT_EQ(socket.QueuedBytes(), 3 * packet);
    EXPECT_EQ(sink.closes, 0);

    // A fourth packet would make 192 > 144 bytes. SendPacket returns 0 and the socket closes
    // itself, reporting OnClose and emptying the queue.
    EXPECT_EQ(socket.SendPacket(9, body.constData(), std::uint32_t(body.size())), 0) << "past the bound";
    EXPECT_EQ(sink.closes, 1) << "the owner hears of it and connects again";
    EXPECT_EQ(socket.GetState(), CClientSocket::Closed);
    EXPECT_EQ(socket.QueuedCount(), 0u);
    EXPECT_EQ(socket.QueuedBytes(), 0u);
}

TEST(ClientSocketSend, TheBoundCountsWhatIsStillUnsent)
{
    RecordingSink sink;
    ScriptedSocket socket(&sink);
    Pair pair;
    ASSERT_TRUE(socket.Attach(pair.local));
    const QByteArray body(40, 'k');
    const auto packet = std::size_t(Packet(9, body).size());
    // Bound of 96 bytes.
    socket.SetMaxQueuedBytes(2 * packet);

    // Part of the first goes out at once, part of the queue on a flush: only
    // the rest counts, so a draining connection never trips the bound.
    socket.script = { 10, -2 };
    // The first send takes 10 of 48 bytes and queues 38. The second hits the would-block and
    // queues all 48: 86 bytes, under 96.
    socket.SendPacket(9, body.constData(), std::uint32_t(body.size()));
    socket.SendPacket(9, body.constData(), std::uint32_t(body.size()));
    EXPECT_EQ(socket.QueuedBytes(), 2 * packet - 10);
    // The 20 applies to the first flush call, and later calls with an empty script send
    // everything.
    socket.script = { 20 };
    ASSERT_TRUE(NetTest::PumpUntil([&] { return socket.QueuedCount() == 0; }));
    EXPECT_EQ(socket.QueuedBytes(), 0u);
    EXPECT_EQ(sink.closes, 0);
    EXPECT_EQ(pair.ReadAvailable(), Packet(9, body) + Packet(9, body));
}

TEST(ClientSocketSend, WholeOrFailModeNeverQueues)
{
    RecordingSink sink;
    ScriptedSocket socket(&sink, SocketSendMode::WholeOrFail);
    Pair pair;
    ASSERT_TRUE(socket.Attach(pair.local));
    // The first call takes 2 of the 11 bytes. This mode keeps calling until the other 9 are out,
    // and only then returns 1.
    socket.script = { 2, -1 };
    EXPECT_EQ(socket.SendPacket(1, "abc", 3), 1) << "sends the rest until all is out";
    EXPECT_EQ(pair.ReadAvailable(), Packet(1, "abc"));
    // A would-block before any byte leaves fails the message with 0 and queues nothing.
    socket.script = { -2 };
    EXPECT_EQ(socket.SendPacket(2, "x", 1), 0);
    EXPECT_EQ(socket.QueuedCount(), 0u);
    EXPECT_TRUE(pair.ReadAvailable().isEmpty());

    // A would-block in the middle of a message waits for the rest to go out.
    socket.script = { 3, -2, -1 };
    EXPECT_EQ(socket.SendPacket(3, "whole", 5), 1);
    EXPECT_EQ(pair.ReadAvailable(), Packet(3, "whole"));
    EXPECT_EQ(sink.closes, 0);

    // A message that cannot be finished ends the connection instead of
    // leaving a cut message in the stream.
    socket.script = { 3, -3 };
    // Three bytes leave, then broken pipe: SendPacket returns 0, and the socket closes with
    // OnClose reported.
    EXPECT_EQ(socket.SendPacket(4, "cut", 3), 0);
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_EQ(sink.closes, 1);
}

TEST(ClientSocketConnect, ReportsOutcomeAndPeerClose)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    RecordingSink sink;
    CClientSocket socket(&sink);
    // ConnectByName returns at once with the state Connecting. The outcome arrives later through
    // OnConnect, 0 meaning success.
    ASSERT_TRUE(socket.ConnectByName(QStringLiteral("127.0.0.1"), server.serverPort()));
    EXPECT_EQ(socket.GetState(), CClientSocket::Connecting);
    ASSERT_TRUE(NetTest::PumpUntil([&] { return !sink.connects.empty(); }));
    EXPECT_EQ(sink.connects[0], 0);
    EXPECT_EQ(socket.GetState(), CClientSocket::Connected);
    ASSERT_TRUE(NetTest::PumpUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();
    // A body-less message from the real TCP peer arrives as one delivery.
    peer->write(Packet(200002, {}));
    ASSERT_TRUE(NetTest::PumpUntil([&] { return sink.received.size() == 1; }));
    peer->close();
    ASSERT_TRUE(NetTest::PumpUntil([&] { return sink.closes == 1; }));
    EXPECT_EQ(socket.GetState(), CClientSocket::Closed);

    // The whole host text is resolved: this 20-character spelling of
    // 127.0.0.1 names another address when cut to 15 characters.
    RecordingSink longName;
    CClientSocket third(&longName);
    ASSERT_TRUE(third.ConnectByName(QStringLiteral("0x00000000007f000001"), server.serverPort()));
    ASSERT_TRUE(NetTest::PumpUntil([&] { return !longName.connects.empty(); }));
    EXPECT_EQ(longName.connects[0], 0);
    // Host() returns the text exactly as given.
    EXPECT_EQ(third.Host(), QStringLiteral("0x00000000007f000001"));
    third.Close(false);

    // Nobody listens any more: the failure arrives as a connection event.
    const quint16 port = server.serverPort();
    server.close();
    RecordingSink refused;
    CClientSocket second(&refused);
    ASSERT_TRUE(second.ConnectByName(QStringLiteral("localhost"), port));
    ASSERT_TRUE(NetTest::PumpUntil([&] { return !refused.connects.empty(); }));
    // A refused connect reports a nonzero error through OnConnect and leaves the state Closed.
    // OnClose is not called, since no connection existed.
    EXPECT_NE(refused.connects[0], 0);
    EXPECT_EQ(second.GetState(), CClientSocket::Closed);
    EXPECT_EQ(refused.closes, 0);

    // Both calls fail at the call itself by returning false.
    EXPECT_FALSE(second.Connect(0xFFFFFFFFu, 1));
    EXPECT_FALSE(second.ConnectByName(QStringLiteral("no-such-host.invalid"), 1));
}
