// Climbing game messages as either peer could send them: a run of (id,
// body) records goes through the client's decoders, or into the game
// server's climbing table as the moves of its seats.

#include "peers/climb/ClimbTableEngine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/TableFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
// The seats' users have nicknames, which the results name.
class NamedTable : public FuzzSupport::NullTable<Climb::kSeats> {
public:
    NamedTable()
        : NullTable({ 11, 12, 13, 14 })
    {
    }
    QString NicknameAtSeat(int seat) const override { return QStringLiteral("n%1").arg(seat); }
};

void DecodeAsClient(std::uint32_t id, const char* d, qsizetype n)
{
    const Wire::MessageEntry* entry = ClimbWire::Table().Find(id, Wire::Flow::ToClient);
    if (entry && entry->decode)
        (void)entry->decode(d, std::size_t(n));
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
    ClimbEngineConfig config;
    config.seed = data[1] + 1u;
    config.declarations = data[0] & 2;
    data += 2;
    size -= 2;

    NamedTable table;
    CClimbTableEngine engine(config);
    if (server)
        engine.OnGameStart(table);

    static const auto ids = FuzzSupport::IdsByFlow(ClimbWire::Table());
    // Records: u8 selector, u16 length (the low ten bits count), then the
    // body, so every body size of the messages can be reached.
    while (size >= 3) {
        const std::uint8_t selector = data[0];
        const std::size_t length = std::min<std::size_t>((data[1] | data[2] << 8) & 0x3FF, size - 3);
        const char* body = reinterpret_cast<const char*>(data + 3);
        data += 3 + length;
        size -= 3 + length;
        if (!server) {
            DecodeAsClient(ids.first[selector % ids.first.size()], body, qsizetype(length));
            continue;
        }
        const int seat = (selector >> 4) % 5 - 1;
        if (!FuzzSupport::ApplySeatEvent(engine, table, selector, seat)) {
            switch (selector & 0x0F) {
            case 0x0B:
                engine.ExpireTurnClock();
                break;
            case 0x0F:
                engine.OnGameStart(table);
                break;
            default:
                engine.OnGameMessage(table, seat, ids.second[(selector & 0x0F) % ids.second.size()],
                    QByteArray(body, qsizetype(length)));
                break;
            }
        }
        int cards = 0;
        for (int s = 0; s < Climb::kSeats; ++s)
            cards += engine.Hand().CardCount(s);
        if (cards > Climb::kTotalCards)
            std::abort();
    }
    return 0;
}
