/*
 * Takes the lobby's records from a link endpoint, keeps only those sent by the opened peer's
 * process, queues each in a repacked form and processes the oldest at once: control records answer
 * an open or close the channel, and all other records go to the data sink. Outgoing records are
 * built by the wire helpers and sent to the peer's endpoint, and each send waits for the lobby's
 * answer. Open must come first, because it sets the peer, starts the endpoint listening and learns
 * the peer's process id, which every delivery is then checked against. Close and the destructor
 * shut the endpoint down and empty the queue.
 */
#include "frame/net/LobbyChannel.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/Log.h"

#include <cstring>
#include <unistd.h>

namespace {
// A queued record: the channel header (its total replaced by the body
// length), the sender, the body.
constexpr std::uint32_t kQueuedHead = Wire::kChannelHeaderSize + 4;
// ProcessQueue takes records into a stack buffer of this size, which holds the queued head plus a
// body of the largest length SendData allows.
constexpr std::uint32_t kProcessBuffer = Wire::kMaxChannelBody + kQueuedHead; // 8204
} // namespace

// The endpoint's handler forwards every delivery to OnCopyData, so records arrive from whatever
// call serves the endpoint, including the wait inside one of this channel's own sends.
CLobbyChannelWnd::CLobbyChannelWnd(CDataStorage::HeaderWidth queueHeader, QObject* parent)
    : QObject(parent)
    , m_endpoint([this](std::uint32_t sender, std::uint32_t tag, const QByteArray& data,
                     const LinkPeer& from) { return OnCopyData(sender, tag, data, from); })
    , m_queue(queueHeader)
{
}

CLobbyChannelWnd::~CLobbyChannelWnd()
{
    // The close record goes out before Shutdown, because Shutdown sets the endpoint id to 0 and
    // the request would then carry sender 0.
    if (m_peer) {
        SendCommand(Wire::kMainControl, Wire::kSubClose);
        m_endpoint.Shutdown();
        m_peer = 0;
        m_queue.Reset(true);
    }
}

bool CLobbyChannelWnd::IsConnected(bool checkWindow)
{
    // With checkWindow the peer's endpoint is also probed, and IsAlive may open a connection to it
    // and keep it for later sends.
    return m_peer != 0 && (!checkWindow || LobbyLink::IsAlive(m_peer));
}

bool CLobbyChannelWnd::Open(std::uint32_t lobby, const QString& windowText)
{
    // If the endpoint cannot listen, the channel ends up closed again with peer 0. An endpoint
    // that already listens keeps its id across reopenings.
    m_peer = lobby;
    m_queue.Reset(false);
    if (!m_endpoint.IsListening() && !m_endpoint.Listen()) {
        m_peer = 0;
        return false;
    }
    if (!windowText.isEmpty())
        m_windowText = windowText;
    // The process id is read from whatever process listens at the lobby's endpoint now. It is 0
    // when that endpoint cannot be reached, and IsFromPeer then looks it up again on the first
    // delivery.
    const auto owner = LobbyLink::EndpointOwner(lobby);
    m_peerPid = owner ? owner->pid : 0;
    // The result is whether the lobby answered the open record within the guard time. When it did
    // not, the peer stays set all the same.
    return SendCommand(Wire::kMainControl, Wire::kSubOpen);
}

bool CLobbyChannelWnd::Close(bool sendClose)
{
    if (!m_peer)
        return false;
    // ProcessQueue passes false when the peer itself sent the close, so no close record goes back.
    if (sendClose)
        SendCommand(Wire::kMainControl, Wire::kSubClose);
    m_endpoint.Shutdown();
    m_peer = 0;
    m_peerPid = 0;
    m_queue.Reset(false);
    return true;
}

bool CLobbyChannelWnd::SendRecord(std::uint32_t target, const QByteArray& record)
{
    // The answer's value is not read; a send that is not answered within the
    // guard time fails.
    if (record.isEmpty())
        return false;
    // Counts this send for IsSending for the whole wait, and the destructor takes the count back
    // down even when Send throws. Sends nested inside the wait raise the count further.
    struct Waiting {
        int& count;
        explicit Waiting(int& c)
            : count(c)
        {
            ++count;
        }
        ~Waiting() { --count; }
    } waiting(m_nSending);
    return m_endpoint.Send(target, Wire::kChannelTag, record);
}

bool CLobbyChannelWnd::SendCommand(std::uint16_t main, std::uint16_t sub)
{
    // Checking IsAlive first may leave a cached connection that Send then reuses.
    if (!m_peer || !LobbyLink::IsAlive(m_peer))
        return false;
    return SendRecord(m_peer, Wire::BuildChannelRecord(main, sub));
}

bool CLobbyChannelWnd::SendData(std::uint16_t main, std::uint16_t sub, const void* body, std::uint16_t length)
{
    // A length over the channel maximum is refused before any probe. A null body sends an empty
    // body, whatever length says.
    if (!m_peer || length > Wire::kMaxChannelBody || !LobbyLink::IsAlive(m_peer))
        return false;
    return SendRecord(m_peer, Wire::BuildChannelRecord(main, sub, body, body ? length : 0));
}

bool CLobbyChannelWnd::IsFromPeer(std::uint32_t sender, const LinkPeer& from)
{
    // The sender id is the sender's claim; the process behind the connection
    // must also be the one that listens at the peer's endpoint.
    if (!m_peer || sender != m_peer || from.uid != getuid())
        return false;
    // A process id that Open could not learn is looked up here once and then kept.
    if (!m_peerPid) {
        const auto owner = LobbyLink::EndpointOwner(m_peer);
        m_peerPid = owner ? owner->pid : 0;
    }
    return m_peerPid != 0 && from.pid == m_peerPid;
}

std::int32_t CLobbyChannelWnd::OnCopyData(
    std::uint32_t sender, std::uint32_t tag, const QByteArray& data, const LinkPeer& from)
{
    if (!IsFromPeer(sender, from))
        return 0;
    // CheckChannelRecord judges the tag and the record's form. A record it refuses returns 0 and
    // is left to the default handling.
    const auto header = Wire::CheckChannelRecord(tag, data.constData(), std::uint32_t(data.size()));
    if (!header)
        return 0;
    const std::uint32_t bodyLength = header->total - Wire::kChannelHeaderSize;
    QByteArray queued(qsizetype(kQueuedHead + bodyLength), '\0');
    // Version, main and sub are kept as they are, and total becomes the body length, which
    // ProcessQueue checks against the stored length.
    ChannelHeader { header->version, std::uint16_t(bodyLength), header->main, header->sub }.Encode(
        queued.data());
    Wire::PutU32(queued.data() + Wire::kChannelHeaderSize, sender);
    if (bodyLength)
        std::memcpy(queued.data() + kQueuedHead, data.constData() + Wire::kChannelHeaderSize, bodyLength);
    // If the queue refuses the record, the delivery counts as not taken and nothing is processed.
    if (!m_queue.AddData(1, queued.constData(), std::uint32_t(queued.size())))
        return 0;
    // Only one record, the oldest, is processed per delivery, so it can be an earlier record that
    // was left in the queue.
    ProcessQueue();
    return 1;
}

void CLobbyChannelWnd::ProcessQueue()
{
    try {
        std::uint8_t buffer[kProcessBuffer];
        DataStorageHeader stored;
        if (!m_queue.TakeData(&stored, buffer, sizeof buffer))
            return;
        // The record has already left the queue, so a malformed one is dropped without notice.
        if (stored.length < kQueuedHead)
            return;
        ChannelHeader header = ChannelHeader::Decode(buffer);
        // The stored length must equal head plus body. For example, a header whose total is 20
        // must come from a record of kQueuedHead + 20 bytes.
        if (stored.length != std::uint32_t(header.total) + kQueuedHead)
            return;
        const std::uint32_t sender = Wire::GetU32(buffer + Wire::kChannelHeaderSize);
        const std::uint16_t bodyLength = header.total;
        const void* body = bodyLength ? buffer + kQueuedHead : nullptr;
        // Control records never reach the sink. The acknowledge goes to the sender, which
        // IsFromPeer has already matched to the peer.
        if (header.main == Wire::kMainControl) {
            if (header.sub == Wire::kSubOpen)
                SendRecord(sender, Wire::BuildChannelRecord(Wire::kMainControl, Wire::kSubAcknowledge));
            else if (header.sub == Wire::kSubClose)
                Close(false);
            return;
        }
        // The sink gets the header with total already holding the body length, and a null body
        // when the body is empty.
        if (m_sink)
            m_sink->OnLobbyData(&header, body, bodyLength, sender);
    } catch (...) {
        // A failure inside one record's handling must not end the channel.
    }
}
