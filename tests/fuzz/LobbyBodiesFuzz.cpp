// The lobby's notice and room-event bodies from arbitrary bytes: the lobby
// notice record (room event 20), the friend notice (18) and the flag reply
// (21). A body that decodes encodes to its fixed size, and what it encodes to
// decodes and encodes to the same bytes again.
#include "frame/wire/Bodies.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
template <typename Body> void RoundTrip(const std::uint8_t* data, std::size_t size)
{
    const auto body = Body::Decode(data, qsizetype(size));
    if (!body)
        return;
    const QByteArray once = body->Encode();
    if (once.size() != Body::kSize)
        std::abort();
    const auto again = Body::Decode(once.constData(), once.size());
    if (!again || again->Encode() != once)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RoundTrip<LobbyNoticeRecord>(data, size);
    RoundTrip<FriendNotice>(data, size);
    RoundTrip<LobbyFlagReply>(data, size);
    // The fixed sizes, wherever in the input they start.
    for (std::size_t at = 0; at < size && at < 64; ++at) {
        RoundTrip<FriendNotice>(data + at, std::min<std::size_t>(size - at, FriendNotice::kSize));
        RoundTrip<LobbyFlagReply>(data + at, std::min<std::size_t>(size - at, LobbyFlagReply::kSize));
    }
    if (size >= std::size_t(LobbyNoticeRecord::kSize))
        RoundTrip<LobbyNoticeRecord>(data + size - LobbyNoticeRecord::kSize, LobbyNoticeRecord::kSize);
    return 0;
}
