/*
 * Wraps a real client socket whose sink is the TcpClient itself, so the socket's callbacks fill
 * the public fields: each packet becomes a Message in received, connect reports land in
 * connectResult and closes are counted. Connect and WaitFor pump the event loop through PumpUntil
 * until those callbacks have changed that state, while Count and Last only search what has already
 * arrived. Keep-alives are answered from inside OnReceive while echoKeepAlive is set, so a peer
 * that expects answers keeps the test connection alive.
 */
#pragma once
// A client for peer tests: the real socket with a sink that logs what
// arrives and, when asked, echoes keep-alives.
#include "frame/wire/Bodies.h"
#include "frame/net/ClientSocket.h"
#include "frame/wire/MessageIds.h"

#include "tests/support/EventLoopWait.h"

#include <functional>
#include <vector>

namespace PeerTest {
using TestSupport::PumpUntil;

struct Message {
    std::uint32_t id;
    QByteArray body;
};

class TcpClient : public ISocketSink {
public:
    TcpClient()
        : socket(this)
    {
    }
    bool OnReceive(const PacketHeader* m, const void* body, std::uint32_t n, CClientSocket* s) override
    {
        // A null body is stored as an empty array. Otherwise n bytes are copied, so the message
        // stays readable after the callback.
        received.push_back({ m->id, body ? QByteArray(static_cast<const char*>(body), n) : QByteArray() });
        if (echoKeepAlive && m->id == MsgId::KeepAlive)
            s->SendPacket(MsgId::KeepAlive, nullptr, 0);
        return true;
    }
    bool OnConnect(int error, CClientSocket*) override
    {
        connectResult = error;
        return true;
    }
    bool OnClose(CClientSocket*) override
    {
        ++closes;
        return true;
    }

    bool Connect(quint16 port)
    {
        // -1 means "not reported yet": Connect succeeds only if ConnectByName starts, OnConnect
        // arrives before PumpUntil's guard runs out, and it reports error 0.
        connectResult = -1;
        return socket.ConnectByName(QStringLiteral("127.0.0.1"), port)
            && PumpUntil([&] { return connectResult != -1; }) && connectResult == 0;
    }
    bool Login(std::uint32_t user, const QString& digest)
    {
        LoginRequest l;
        l.userId = user;
        l.passwordDigest = digest;
        const QByteArray b = l.Encode();
        // Only a SendPacket result of 1 counts as sent.
        return socket.SendPacket(MsgId::Login, b.constData(), std::uint32_t(b.size())) == 1;
    }
    int Count(std::uint32_t id) const
    {
        int n = 0;
        for (const Message& m : received)
            n += m.id == id;
        return n;
    }
    bool WaitFor(std::uint32_t id, int count = 1, int guardMs = 5000)
    {
        return PumpUntil([&] { return Count(id) >= count; }, guardMs);
    }
    const Message* Last(std::uint32_t id) const
    {
        // The search runs from the newest message, so the latest match is returned. The pointer is
        // into received and is invalidated once a later push_back reallocates.
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->id == id)
                return &*it;
        return nullptr;
    }
    bool Send(std::uint32_t id, const QByteArray& body)
    {
        return socket.SendPacket(id, body.constData(), std::uint32_t(body.size())) == 1;
    }

    CClientSocket socket;
    std::vector<Message> received;
    int connectResult = -1;
    int closes = 0;
    bool echoKeepAlive = true;
};
} // namespace PeerTest
