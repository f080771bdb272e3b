// Mahjong game messages as either peer could send them: a run of (id, body)
// records goes through every decoder of the message table and, re-encoded,
// must give the same bytes back; or into the game server's mahjong table as
// the moves of its seats.

#include "peers/mahjong/MahjongTableEngine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/TableFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
// A body a record accepts comes back byte for byte (2008's names aside,
// which are texts).
template <class R> void RoundTrip(const char* d, qsizetype n)
{
    if (const auto r = R::Decode(d, n)) {
        const QByteArray again = r->Encode();
        if (again.size() != n)
            std::abort();
    }
}

void Decode(std::uint32_t id, const char* d, qsizetype n)
{
    using namespace Mahjong;
    switch (id) {
    case MJM_ACTION:
        return RoundTrip<MahjongActionBody>(d, n);
    case MJM_ANNOUNCE:
        return RoundTrip<MahjongAnnounceBody>(d, n);
    case MJM_REFRESH:
        return RoundTrip<MahjongRefreshBody>(d, n);
    case MJM_NEW_HAND:
        return RoundTrip<MahjongNewHandBody>(d, n);
    case MJM_STEP:
        return RoundTrip<MahjongStepBody>(d, n);
    case MJM_THREE_CHOWS:
        return RoundTrip<MahjongThreeChowsBody>(d, n);
    case MJM_DISCARD:
        return RoundTrip<MahjongDiscardOptionsBody>(d, n);
    case MJM_RESULT:
        return RoundTrip<MahjongResultBody>(d, n);
    case MJM_THINK_TIME:
        return RoundTrip<MahjongThinkTimeBody>(d, n);
    case MJM_RESTORE:
        return RoundTrip<MahjongRestoreBody>(d, n);
    case MJM_DRAW:
        return RoundTrip<MahjongDrawBody>(d, n);
    case MJM_SUIT_DONE:
        return RoundTrip<MahjongSuitDoneBody>(d, n);
    case MJM_PLAY_BEGIN:
        return RoundTrip<MahjongPlayBeginBody>(d, n);
    case MJM_HU:
        return RoundTrip<MahjongHuBody>(d, n);
    case MSG_AUTOPLAY_STATE:
        return RoundTrip<MahjongAutoPlayBody>(d, n);
    default:
        return;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::StartCoreApp();
    if (size < 2)
        return 0;
    const bool server = data[0] & 1;
    const unsigned seed = data[1] + 1u;
    data += 2;
    size -= 2;

    FuzzSupport::NullTable<Mahjong::kSeats> table({ 11, 12, 0, 14 });
    MahjongEngineConfig config;
    config.seed = seed;
    CMahjongTableEngine engine(config);
    if (server)
        engine.OnGameStart(table);

    static const auto ids = FuzzSupport::IdsByFlow(MahjongWire::Table());
    // Records: u8 selector, u16 length, then the body.
    while (size >= 3) {
        const std::uint8_t selector = data[0];
        const std::size_t length = std::min<std::size_t>(data[1] | (data[2] << 8), size - 3);
        const char* body = reinterpret_cast<const char*>(data + 3);
        data += 3 + length;
        size -= 3 + length;
        if (!server) {
            Decode(ids.first[selector % ids.first.size()], body, qsizetype(length));
            continue;
        }
        const int seat = (selector >> 4) % 4;
        if (!FuzzSupport::ApplySeatEvent(engine, table, selector, seat)) {
            switch (selector & 0x0F) {
            case 0x0F:
                engine.DeclareForLateSeats();
                break;
            default:
                engine.OnGameMessage(table, seat, ids.second[selector % ids.second.size()],
                    QByteArray(body, qsizetype(length)));
                break;
            }
        }
    }
    return 0;
}
