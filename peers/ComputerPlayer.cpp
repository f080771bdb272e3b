/*
 * Drives one computer player's connection. Connect opens a TCP connection to the game server on
 * localhost, and the connected handler sends the login. OnReadyRead feeds the socket into the
 * packet assembler and passes each whole message to OnMessage. OnMessage answers keep-alives, says
 * ready after the room info or a game end, and switches auto-play on when a game starts. Each
 * message is re-emitted as MessageReceived after it has been answered.
 */
#include "peers/ComputerPlayer.h"

#include "foundation/core/Log.h"
#include "frame/wire/Bodies.h"
#include "frame/wire/MessageIds.h"

CComputerPlayer::CComputerPlayer(std::uint32_t userId, QString digest, QObject* parent)
    : QObject(parent)
    , m_userId(userId)
    , m_digest(std::move(digest))
{
    // The login goes out as soon as the socket connects, with the user id and digest fixed at
    // construction. A reconnect logs in again the same way.
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        LoginRequest login;
        login.userId = m_userId;
        login.passwordDigest = m_digest;
        Send(MsgId::Login, login.Encode());
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, &CComputerPlayer::OnReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, &CComputerPlayer::Disconnected);
}

CComputerPlayer::~CComputerPlayer()
{
    // This object's connections are dropped before abort, so closing the socket here cannot reach
    // its handlers or emit Disconnected from a half-destroyed object.
    m_socket.disconnect(this);
    m_socket.abort();
}

void CComputerPlayer::Connect(quint16 port)
{
    // A reconnect starts from an empty assembler, so bytes left from an earlier connection are
    // never joined to the new stream.
    m_assembler.Reset();
    m_socket.connectToHost(QHostAddress::LocalHost, port);
}

void CComputerPlayer::OnReadyRead()
{
    // Each pass reads no more than the assembler's free space. With no room left, the rest waits
    // in the socket until the next readyRead.
    while (m_socket.bytesAvailable() > 0 && m_assembler.Free() > 0) {
        const qint64 n = m_socket.read(reinterpret_cast<char*>(m_assembler.WritePtr()), m_assembler.Free());
        if (n <= 0)
            break;
        m_assembler.Commit(std::uint32_t(n));
        std::uint8_t message[Wire::kMaxPacketSize];
        PacketHeader h;
        while (m_assembler.TakeNext(message, &h))
            OnMessage(h.id, QByteArray(reinterpret_cast<const char*>(message) + 8, qsizetype(h.total) - 8));
        // A stalled assembler can never make progress on this stream, so the connection is aborted
        // instead of being left to hang.
        if (m_assembler.Stalled() != PacketAssembler::Stall::None) {
            WriteLog("computer player %u: malformed frame from the server", m_userId);
            m_socket.abort();
            return;
        }
    }
}

void CComputerPlayer::OnMessage(std::uint32_t id, const QByteArray& body)
{
    switch (id) {
    case MsgId::KeepAlive:
        Send(MsgId::KeepAlive, {});
        break;
    case MsgId::RoomInfo: // the login went through and the user is seated
    case MsgId::GameEnded:
        SendReady();
        break;
    case MsgId::ReadyOrStarted:
        // The argument 1 switches auto-play on and hands the seat to the server's own player for
        // this game.
        Send(MsgId::AutoPlay, Wire::EncodeI32(1));
        break;
    default:
        break;
    }
    Q_EMIT MessageReceived(id, body);
}

void CComputerPlayer::SendReady()
{
    Send(MsgId::ReadyOrStarted, ReadyRequest { m_userId, 0, 0 }.Encode());
}

void CComputerPlayer::Send(std::uint32_t id, const QByteArray& body)
{
    const QByteArray packet = Wire::BuildPacket(id, body);
    // A packet built while not connected, or one BuildPacket refused (empty), is dropped without
    // notice.
    if (!packet.isEmpty() && m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.write(packet);
}
