#pragma once
// A client on the lobby channel of the 2014 edition, as the mahjong and
// climbing programs use it: it answers the keep-alive, hands every other
// game message (id and body) to the test, and sends game messages relayed
// through the lobby.
#include "foundation/core/ByteIo.h"
#include "frame/net/LobbyClientLink.h"
#include "frame/wire/MessageIds.h"
#include "peers/LobbyProgram.h"

#include <QRandomGenerator>

namespace PeerTest {

class LobbyChannelClient : public ILobbyDataSink {
public:
    LobbyChannelClient()
        : link(CDataStorage::HeaderWidth::Narrow8)
    {
    }
    bool OnLobbyData(const ChannelHeader* h, const void* body, std::uint16_t length, std::uint32_t) override
    {
        const QByteArray b = body ? QByteArray(static_cast<const char*>(body), length) : QByteArray();
        if (h->main != Wire::kMainGame || b.size() < 8)
            return true;
        const std::uint32_t id = Wire::GetU32(b.constData());
        if (id == MsgId::KeepAlive)
            SendGame(MsgId::KeepAlive, {});
        OnGame(id, b.mid(8));
        return true;
    }
    bool SendGame(std::uint32_t id, const QByteArray& payload)
    {
        const QByteArray relay
            = Wire::BuildRelayBody(id, payload.constData(), std::uint32_t(payload.size()), false);
        return link.Channel().SendData(Wire::kMainGame, 0, relay.constData(), std::uint16_t(relay.size()));
    }

    CLobbyClientLink link;

protected:
    virtual void OnGame(std::uint32_t id, const QByteArray& payload) = 0;
};

// A lobby of the 2014 edition that logs user 12 in on the server at `port`
// and serves channel 1 under a fresh token.
inline LobbyConfig LobbyFor2014Edition(int port, const QString& tokenPrefix)
{
    LobbyConfig lc;
    lc.token = QStringLiteral("%1-%2").arg(tokenPrefix).arg(QRandomGenerator::global()->generate());
    lc.edition = ClientEdition::Edition2014;
    lc.switches[QStringLiteral("/UserID:")] = QStringLiteral("12");
    lc.switches[QStringLiteral("/ChannelIndex:")] = QStringLiteral("1");
    lc.serverPort = port;
    lc.passwordDigest = QStringLiteral("d12");
    return lc;
}

} // namespace PeerTest
