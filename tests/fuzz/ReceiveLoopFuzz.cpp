// Feeds arbitrary bytes, cut into reads of arbitrary sizes, to the receive
// loop, and every delivered message to the framework body readers.
#include "frame/wire/Bodies.h"
#include "frame/wire/MessageIds.h"
#include "frame/wire/Packet.h"
#include "frame/wire/UserRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void Decode(std::uint32_t id, const std::uint8_t* body, std::uint32_t n)
{
    switch (id) {
    case MsgId::SystemNotice:
        SystemNotice::Decode(body, n);
        break;
    case MsgId::Speech:
    case MsgId::SpeechLobby:
        SpeechRecord::Decode(body, n);
        break;
    case MsgId::Chat:
        ChatMessage::Decode(body, n);
        break;
    case MsgId::Login:
        LoginRequest::Decode(body, n);
        break;
    case MsgId::ReadyLobby:
        LobbyReady::Decode(body, n);
        break;
    case MsgId::ReadyOrStarted:
        ReadyRequest::Decode(body, n);
        break;
    case MsgId::MatchInfo:
        MatchInfo::Decode(body, n);
        break;
    case MsgId::UserList:
        Wire::DecodeCompactUsers(body, n, 4);
        break;
    case MsgId::UserUpdates:
    case MsgId::UsersRemoved:
        Wire::DecodeCompactUsers(body, n, 0);
        break;
    case MsgId::MatchFinished:
        MatchEnd::Decode(body, n);
        break;
    case MsgId::UserState:
    case MsgId::UserStatus:
        UserStateBody::Decode(body, n);
        break;
    case MsgId::UserEntered:
        UserRecord::Decode(body, n);
        break;
    case MsgId::RoomInfo:
        RoomSetup::Decode(body, n);
        break;
    case MsgId::GameEnded:
        GameEndBlock::Decode(body, n);
        break;
    case MsgId::Award:
        AwardList::Decode(body, n);
        break;
    case MsgId::UserDetails:
        UserDetails::Decode(body, n, false);
        break;
    case MsgId::UserDetails32:
        UserDetails::Decode(body, n, true);
        break;
    case MsgId::ScoreDelta:
        ScoreDelta::Decode(body, n);
        break;
    default:
        RoomEvent::Decode(body, n);
        break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PacketAssembler assembler;
    std::uint8_t message[Wire::kMaxPacketSize];
    std::size_t pos = 0;
    while (pos < size) {
        // The first byte of each step chooses the size of the read.
        const std::size_t chunk = std::min<std::size_t>(size - pos - 1, data[pos] * 31u + 1u);
        ++pos;
        assembler.Append(data + pos, std::uint32_t(chunk));
        pos += chunk;
        PacketHeader h;
        while (assembler.TakeNext(message, &h)) {
            if (h.total < Wire::kPacketHeaderSize || h.total > Wire::kMaxReceiveTotal)
                std::abort();
            Decode(h.id, message + 8, h.total - 8);
        }
        if (assembler.Waiting() > Wire::kMaxPacketSize)
            std::abort();
    }
    return 0;
}
