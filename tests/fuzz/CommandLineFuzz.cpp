// The client's command line from arbitrary text, as a lobby (or anyone who
// starts the program) may pass it: the switch lookup, the number reader and
// every field the frame fills from the switches, on both roads.
#include "foundation/core/GbkCodec.h"
#include "frame/FrameCommandLine.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (FuzzSupport::SilenceLog(), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : { QString::fromUtf8(bytes), Gbk::Decode(bytes) }) {
        for (const char* name : { "/UserID:", "/IP:", "/RankFold:", "/" }) {
            // A value ends at the first blank.
            if (GetSwitchValue(line, QString::fromLatin1(name)).contains(QLatin1Char(' ')))
                std::abort();
        }
        ReadFraction(line);
        CommandLineFields::ReadGameType(line);
        for (const bool direct : { false, true }) {
            CommandLineFields fields;
            fields.ReadSwitches(line, direct, direct);
        }
    }
    return 0;
}
