// Landlord game messages as either peer could send them: a run of (id,
// body) records goes through the client's decoders into the shared table
// state, or into the game server's landlord table as the moves of its seats.

#include "peers/landlord/LandlordTableEngine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/TableFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
void ApplyToClient(CLandlordGame& game, std::uint32_t id, const char* d, qsizetype n)
{
    using namespace Landlord;
    switch (id) {
    case LLM_BID_STATE:
        if (const auto b = BidStateBody::Decode(d, n))
            game.ApplyBidState(*b);
        break;
    case LLM_GAME_OVER:
        if (const auto b = GameOverBody::Decode(d, n))
            game.ApplyGameOver(*b);
        break;
    case LLM_LANDLORD:
        if (const auto b = LandlordChosenBody::Decode(d, n))
            game.ApplyLandlordChosen(*b);
        break;
    case LLM_PLAY:
        if (const auto b = PlayBody::Decode(d, n))
            game.ApplyPlay(*b);
        break;
    case LLM_PASS:
        if (const auto b = PassBody::Decode(d, n))
            game.ApplyPass(*b);
        break;
    case LLM_NEW_ROUND:
        if (const auto b = NewRoundBody::Decode(d, n))
            game.ApplyNewRound(*b);
        break;
    case LLM_GAME_START:
        if (const auto b = GameStartBody::Decode(d, n))
            game.ApplyGameStart(*b);
        break;
    case LLM_TURN_TIME:
        if (const auto b = TurnTimeBody::Decode(d, n))
            game.ApplyTurnTime(*b);
        break;
    case LLM_RESTORE:
        if (const auto b = RestoreBody::Decode(d, n))
            game.ApplyRestore(*b);
        break;
    case MSG_AUTOPLAY_STATE:
        (void)AutoPlayStateBody::Decode(d, n);
        break;
    default:
        break;
    }
    // What the client asks of the state after each message.
    PatternResults hints;
    const int own = game.OwnSeat();
    game.BuildHints(own, hints);
    if (const CardRow* last = game.LastPlayRow())
        (void)game.CheckCandidate(*last);
    (void)game.MakePass(own);
    (void)game.NextSeatWithCards(game.State().m_nActSeat);
    (void)game.Winner();
    (void)game.MakeGameOver();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Nearly every input is refused with a log line: the lines go nowhere
    // rather than filling the disk in a long run.
    static const bool quiet = (FuzzSupport::SilenceLog(), true);
    (void)quiet;
    if (size < 2)
        return 0;
    const bool server = data[0] & 1;
    const int viewer = int(data[0] >> 1) % 4 - 1;
    const bool looker = data[0] & 0x80;
    const unsigned seed = data[1] + 1u;
    data += 2;
    size -= 2;

    CLandlordGame client;
    client.SetViewer(viewer, looker);
    FuzzSupport::NullTable<Landlord::kSeats> table({ 11, 12, 13 });
    CLandlordTableEngine engine(LandlordEngineConfig { seed });
    if (server)
        engine.OnGameStart(table);

    static const auto ids = FuzzSupport::IdsByFlow(LandlordWire::Table());
    const std::vector<std::uint32_t>& serverIds = ids.first;
    const std::vector<std::uint32_t>& clientIds = ids.second;
    // Records: u8 selector, u8 length, then the body.
    while (size >= 2) {
        const std::uint8_t selector = data[0];
        const std::size_t length = std::min<std::size_t>(data[1] * 3u, size - 2);
        const char* body = reinterpret_cast<const char*>(data + 2);
        data += 2 + length;
        size -= 2 + length;
        if (!server) {
            ApplyToClient(client, serverIds[selector % serverIds.size()], body, qsizetype(length));
            continue;
        }
        const int seat = (selector >> 4) % 4 - 1;
        if (!FuzzSupport::ApplySeatEvent(engine, table, selector, seat)) {
            switch (selector & 0x0F) {
            case 0x0F:
                engine.OnGameStart(table);
                break;
            default:
                engine.OnGameMessage(table, seat, clientIds[(selector & 0x0F) % clientIds.size()],
                    QByteArray(body, qsizetype(length)));
                break;
            }
        }
        for (int s = 0; s < Landlord::kSeats; ++s)
            if (engine.Game().CardCount(s) > 20)
                std::abort();
    }
    return 0;
}
