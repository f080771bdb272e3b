/*
 * Tests CLobbyChannelWnd, the client end of a record channel to a lobby, against FakeLobby: a
 * CLinkEndpoint that logs each record sent to it and can send back from inside its handler. A
 * channel record starts with a header whose main and sub codes Record reads at offsets 4 and 6.
 * Records with main 0 carry control codes, which the channel handles itself (1 open, 2
 * acknowledge, 3 close as the tests use them); other records go to an ILobbyDataSink. The
 * parameterised suite runs once per CDataStorage header width. Further tests cover the link's
 * guard time against a peer that never answers, and CLobbyClientLink opening a channel from a
 * shared-memory token.
 */
#include "frame/net/LobbyChannel.h"
#include "foundation/core/ByteIo.h"
#include "frame/net/LobbyClientLink.h"
#include "frame/net/LobbyLink.h"
#include "frame/net/LobbyShareMemory.h"
#include "tests/frame/net/NetTestSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// One record as the lobby received it. Its data holds the whole channel record, header included,
// which is why Main and Sub read at fixed offsets.
struct Record {
    std::uint32_t sender;
    std::uint32_t tag;
    QByteArray data;
    std::uint16_t Main() const { return Wire::GetU16(data.constData() + 4); }
    std::uint16_t Sub() const { return Wire::GetU16(data.constData() + 6); }
};

// The lobby's side for these tests: an endpoint that logs what it receives
// and may act while it handles a record.
struct FakeLobby {
    std::vector<Record> received;
    std::function<void(const Record&)> onRecord;
    // Answers 1 to every record. That number becomes the result the sending side sees.
    CLinkEndpoint endpoint { [this](std::uint32_t sender, std::uint32_t tag, const QByteArray& data,
                                 const LinkPeer&) {
        received.push_back({ sender, tag, data });
        if (onRecord)
            onRecord(received.back());
        return 1;
    } };
    // Listen gives the endpoint the Id that tests pass to Open as the channel's peer.
    FakeLobby() { EXPECT_TRUE(endpoint.Listen()); }
    // Sends with the channel tag. When result is given, it receives the number the receiving
    // handler returned.
    bool Send(std::uint32_t to, const QByteArray& record, std::int32_t* result = nullptr)
    {
        return endpoint.Send(to, Wire::kChannelTag, record, result);
    }
    // Counts logged records with the given main and sub codes; for example, Count(0, 3) counts
    // close records.
    int Count(std::uint16_t main, std::uint16_t sub) const
    {
        int n = 0;
        for (const Record& r : received)
            n += (r.Main() == main && r.Sub() == sub);
        return n;
    }
};

struct SinkRecord {
    ChannelHeader header;
    QByteArray body;
    std::uint32_t sender;
};

class RecordingSink : public ILobbyDataSink {
public:
    bool OnLobbyData(
        const ChannelHeader* h, const void* body, std::uint16_t len, std::uint32_t sender) override
    {
        // The body is copied before returning. Sender is the id of the endpoint the record came
        // from.
        got.push_back({ *h, body ? QByteArray(static_cast<const char*>(body), len) : QByteArray(), sender });
        if (onData)
            onData();
        return true;
    }
    std::vector<SinkRecord> got;
    std::function<void()> onData;
};

// Sets the link's guard time for one test and restores 5000 when it goes out of scope; 5000 is
// also the default the settings tests expect.
struct GuardTime {
    explicit GuardTime(int ms) { LobbyLink::SetGuardTimeMs(ms); }
    ~GuardTime() { LobbyLink::SetGuardTimeMs(5000); }
};
} // namespace

class LobbyChannel : public ::testing::TestWithParam<CDataStorage::HeaderWidth> { };

TEST_P(LobbyChannel, OpenSendsOpenAndLobbyOpenIsAcknowledgedToItsSender)
{
    FakeLobby lobby;
    RecordingSink sink;
    CLobbyChannelWnd channel(GetParam());
    channel.SetDataSink(&sink);
    // Open sends the open record (main 0, sub 1) from the channel's window id, and it is logged
    // before Open returns.
    ASSERT_TRUE(channel.Open(lobby.endpoint.Id(), QStringLiteral("7")));
    ASSERT_EQ(lobby.received.size(), 1u);
    EXPECT_EQ(lobby.received[0].data, Wire::BuildChannelRecord(0, 1));
    EXPECT_EQ(lobby.received[0].sender, channel.WindowId());
    EXPECT_TRUE(channel.IsConnected(true));

    // The acknowledge arrives while the lobby still waits for its own send.
    std::int32_t result = -1;
    ASSERT_TRUE(lobby.Send(channel.WindowId(), Wire::BuildChannelRecord(0, 1), &result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(lobby.Count(0, 2), 1);
    EXPECT_EQ(lobby.received.back().sender, channel.WindowId());
    EXPECT_TRUE(sink.got.empty()) << "control records never reach the sink";
}

TEST_P(LobbyChannel, ReceiveChecksAndDelivery)
{
    FakeLobby lobby;
    RecordingSink sink;
    CLobbyChannelWnd channel(GetParam());
    channel.SetDataSink(&sink);
    ASSERT_TRUE(channel.Open(lobby.endpoint.Id(), {}));

    // A 10-byte body makes an 18-byte record; the total field at offset 2 is then set to 19, one
    // byte more than the record holds.
    QByteArray offByOne = Wire::BuildChannelRecord(1, 0, QByteArray(10, 'x'));
    Wire::PutU16(offByOne.data() + 2, 19);
    // An 8201-byte record whose header declares that length honestly, so only the body size, one
    // past 8192, is wrong.
    QByteArray over(8 + 8193, 'o');
    ChannelHeader { 1, std::uint16_t(8 + 8193), 1, 0 }.Encode(over.data());
    struct Case {
        const char* name;
        std::uint32_t tag;
        QByteArray record;
        std::int32_t result;
    };
    // Each case gives the result the channel must answer: 1 when the record is delivered to the
    // sink, 0 when it is refused. The sink count grows only on 1.
    const Case cases[] = {
        { "game message", 1,
            Wire::BuildChannelRecord(1, 0, QByteArray("\x42\x0d\x03\x00\x08\x00\x00\x00", 8)), 1 },
        { "8192-byte body", 1, Wire::BuildChannelRecord(2, 0, QByteArray(8192, 'b')), 1 },
        { "notice code from the lobby", 1, Wire::BuildChannelRecord(3, 5), 1 },
        { "8193-byte body", 1, over, 0 },
        { "total one byte off", 1, offByOne, 0 },
        { "tag 2", 2, Wire::BuildChannelRecord(1, 0), 0 },
        { "short", 1, QByteArray(7, '\1'), 0 },
    };
    for (const Case& c : cases) {
        const size_t before = sink.got.size();
        std::int32_t result = -1;
        ASSERT_TRUE(lobby.endpoint.Send(channel.WindowId(), c.tag, c.record, &result)) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(sink.got.size(), before + (c.result ? 1 : 0)) << c.name;
    }
    ASSERT_EQ(sink.got.size(), 3u);
    EXPECT_EQ(sink.got[0].header.main, 1);
    EXPECT_EQ(sink.got[0].header.total, 8) << "the sink sees the body length in the total";
    // The sink learns which endpoint sent the record.
    EXPECT_EQ(sink.got[0].sender, lobby.endpoint.Id());
    EXPECT_EQ(sink.got[1].body.size(), 8192);
    EXPECT_EQ(sink.got[2].header.main, 3);
    EXPECT_EQ(sink.got[2].header.sub, 5);
}

TEST_P(LobbyChannel, RefusesSendersOtherThanThePeer)
{
    FakeLobby lobby;
    FakeLobby stranger;
    RecordingSink sink;
    CLobbyChannelWnd channel(GetParam());
    channel.SetDataSink(&sink);
    ASSERT_TRUE(channel.Open(lobby.endpoint.Id(), {}));

    std::int32_t result = -1;
    ASSERT_TRUE(
        stranger.Send(channel.WindowId(), Wire::BuildChannelRecord(2, 0, QByteArray(16, 'e')), &result));
    // The channel refuses a record from an endpoint other than the one it opened with.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(sink.got.empty());

    // Another process that claims the lobby's id as its sender.
    const std::uint32_t target = channel.WindowId();
    const QByteArray forged
        = LobbyLink::EncodeRequest(lobby.endpoint.Id(), 1, Wire::BuildChannelRecord(0, 3));
    const QByteArray path = QFile::encodeName(LobbyLink::EndpointPath(target));
    // The forked child connects straight to the channel's endpoint socket and sends a request that
    // names the lobby's id as sender and carries a close record. It exits with the answer's result
    // word at offset 4, or with 100 to 102 when a step fails; exit 0 means refused.
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            _exit(100);
        if (::send(fd, forged.constData(), size_t(forged.size()), 0) != forged.size())
            _exit(101);
        char answer[8];
        if (::recv(fd, answer, 8, 0) != 8)
            _exit(102);
        _exit(int(Wire::GetU32(answer + 4)));
    }
    ASSERT_GT(child, 0);
    int status = -1;
    // The parent keeps pumping while it waits, so its endpoint can serve the child's connection.
    ASSERT_TRUE(NetTest::PumpUntil([&] { return waitpid(child, &status, WNOHANG) == child; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the forged close is not taken";
    EXPECT_TRUE(channel.IsConnected(false));
}

TEST_P(LobbyChannel, SendLimitsAndClose)
{
    FakeLobby lobby;
    RecordingSink sink;
    CLobbyChannelWnd channel(GetParam());
    // Before Open, every send fails.
    EXPECT_FALSE(channel.SendCommand(0, 1)) << "closed channel";
    ASSERT_TRUE(channel.Open(lobby.endpoint.Id(), {}));
    const QByteArray body(8193, 'b');
    EXPECT_TRUE(channel.SendData(1, 0, body.constData(), 8192));
    EXPECT_FALSE(channel.SendData(1, 0, body.constData(), 8193));
    EXPECT_TRUE(channel.SendData(3, 17, nullptr, 0));
    EXPECT_EQ(lobby.received.back().data, Wire::BuildChannelRecord(3, 17));
    // received[0] is the open record, and received[1] is the 8192-byte message: 8 + 8192 = 8200.
    EXPECT_EQ(lobby.received[1].data.size(), 8200);

    // The lobby's close ends the channel without a close of the client's.
    const std::uint32_t id = channel.WindowId();
    const size_t before = lobby.received.size();
    // The lobby's close disconnects the channel without a close record of its own (the lobby's
    // count is unchanged) and takes its endpoint down.
    ASSERT_TRUE(lobby.Send(id, Wire::BuildChannelRecord(0, 3)));
    EXPECT_FALSE(channel.IsConnected(false));
    EXPECT_EQ(lobby.received.size(), before);
    EXPECT_FALSE(LobbyLink::IsAlive(id));
    EXPECT_FALSE(channel.SendData(1, 0, body.constData(), 1));

    // A channel that goes away while open says so.
    {
        // Destroying an open channel sends a close record, so the lobby's close count becomes 1.
        CLobbyChannelWnd shortLived(GetParam());
        ASSERT_TRUE(shortLived.Open(lobby.endpoint.Id(), {}));
    }
    EXPECT_EQ(lobby.Count(0, 3), 1);
    EXPECT_EQ(lobby.received.back().data, Wire::BuildChannelRecord(0, 3));

    // Reopened, then closed by the client with its close record; a lobby that
    // is gone makes sends fail.
    ASSERT_TRUE(channel.Open(lobby.endpoint.Id(), {}));
    // Close(true) sends a close record. A second Close finds nothing open and returns false.
    EXPECT_TRUE(channel.Close(true));
    EXPECT_EQ(lobby.Count(0, 3), 2);
    EXPECT_FALSE(channel.Close(true)) << "nothing to close";
    ASSERT_TRUE(channel.Open(lobby.endpoint.Id(), {}));
    // Once the lobby's endpoint is shut down, sends fail and the channel no longer reports itself
    // connected.
    lobby.endpoint.Shutdown();
    EXPECT_FALSE(channel.SendCommand(0, 2));
    EXPECT_FALSE(channel.IsConnected(true));
}

TEST_P(LobbyChannel, BothSidesSendingAtOnceDoNotDeadlock)
{
    FakeLobby lobby;
    RecordingSink sink;
    CLobbyChannelWnd channel(GetParam());
    channel.SetDataSink(&sink);
    ASSERT_TRUE(channel.Open(lobby.endpoint.Id(), {}));
    // While the lobby handles the client's record it sends one back, and the
    // client's sink answers that with another record: three nested sends.
    lobby.onRecord = [&](const Record& r) {
        if (r.Main() == 1 && r.Sub() == 0) {
            EXPECT_TRUE(lobby.Send(channel.WindowId(), Wire::BuildChannelRecord(1, 0, QByteArray("back"))));
        }
    };
    sink.onData = [&] { EXPECT_TRUE(channel.SendData(3, 21, "ok", 2)); };
    EXPECT_TRUE(channel.SendData(1, 0, "go", 2));
    // All three nested sends have finished by the time the outer SendData returns.
    ASSERT_EQ(sink.got.size(), 1u);
    EXPECT_EQ(sink.got[0].body, "back");
    EXPECT_EQ(lobby.Count(3, 21), 1);
}

INSTANTIATE_TEST_SUITE_P(QueueHeaders, LobbyChannel,
    ::testing::Values(CDataStorage::HeaderWidth::Wide12, CDataStorage::HeaderWidth::Narrow8));

TEST(LobbyLinkGuard, HungPeerFailsTheSendAfterTheGuardTime)
{
    GuardTime guard(150);
    // An endpoint that takes connections but never answers.
    const std::uint32_t id = 0x7F000000u | (QRandomGenerator::global()->generate() & 0xFFFFFF);
    const QByteArray path = QFile::encodeName(LobbyLink::EndpointPath(id));
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    // The socket listens but never accepts or answers, so a connection to it just waits.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);

    CLobbyChannelWnd channel;
    // With a guard time of 150, Open gives up instead of hanging, and later sends fail too.
    EXPECT_FALSE(channel.Open(id, {})) << "the open is not answered";
    EXPECT_FALSE(channel.SendData(1, 0, "x", 1));
    ::close(fd);
    ::unlink(path.constData());
}

TEST(LobbyClientLinkOpen, FromTokenToOpenChannel)
{
    RecordingSink sink;
    CLobbyClientLink none;
    // An empty token opens no channel yet still reports success.
    EXPECT_TRUE(none.Open({}, {}, &sink)) << "no token: no channel, start-up goes on";
    EXPECT_FALSE(none.Channel().IsConnected(false));

    CLobbyClientLink missing;
    // A token that names no shared block fails.
    EXPECT_FALSE(missing.Open(QStringLiteral("no-such-block-x"), {}, &sink));

    FakeLobby lobby;
    const QString token = QStringLiteral("c-%1").arg(QRandomGenerator::global()->generate());
    CLobbyShareMemory block;
    // The block holds the lobby's endpoint id. Open reads it, writes its dialog id back as
    // clientWindow, and opens the channel with the given window text, which sends one open record.
    ASSERT_TRUE(block.Create(token, lobby.endpoint.Id()));
    CLobbyClientLink link;
    ASSERT_TRUE(link.Open(token, QStringLiteral("3"), &sink));
    EXPECT_EQ(block.Read()->clientWindow, link.DialogId());
    EXPECT_EQ(link.Channel().WindowText(), "3");
    ASSERT_EQ(lobby.Count(0, 1), 1);

    // The dialog endpoint answers 0 to everything.
    std::int32_t result = -1;
    // The dialog endpoint answers 0 to any record.
    EXPECT_TRUE(lobby.Send(link.DialogId(), Wire::BuildChannelRecord(1, 0), &result));
    EXPECT_EQ(result, 0);
}
