/*
 * Builds the mahjong message table the framework uses to check bodies in both directions. Each row
 * pairs an id with its name, size rule, flow and a check that runs the record's own decoder, so
 * the table and the records cannot disagree on what a body is. Table hands out the single
 * constexpr instance.
 */
#include "games/mahjong/rules/MahjongMessages.h"

namespace MahjongWire {
namespace {
template <class R> bool Reads(const void* body, std::size_t length)
{
    // An oversize length is refused before decoding. Decode then demands the record's exact size,
    // so a short body fails there.
    return length <= std::size_t(R::kSize) && R::Decode(body, qsizetype(length)).has_value();
}

bool ReadsOptions(const void* body, std::size_t length)
{
    // The 2007 row is AtLeast 446 with 20-byte items, e.g. 486 bytes for two claim options. The
    // 65536 bound caps how long a list is decoded, and Decode rejects a remainder that is not
    // whole options.
    return length < 65536 && MahjongDiscardOptionsBody::Decode(body, qsizetype(length)).has_value();
}

bool ReadsNothing(const void*, std::size_t length)
{
    // 1004 has no body: any byte at all refuses it.
    return length == 0;
}

using namespace Mahjong;
// Aliases for the rule and flow columns of the table below.
constexpr auto Exact = Wire::BodyRule::Exact;
constexpr auto AtLeast = Wire::BodyRule::AtLeast;
constexpr auto ToClient = Wire::Flow::ToClient;
constexpr auto ToServer = Wire::Flow::ToServer;

// clang-format off
constexpr Wire::MessageEntry kMahjong[] = {
    //id                  name                  rule     size  max tcp    lobby  flow      item  decoder
    { MJM_ACTION,         "MJM_ACTION",         Exact,   1282, 0,  false, false, ToClient, 0,    Reads<MahjongActionBody> },
    { MJM_ANNOUNCE,       "MJM_ANNOUNCE",       Exact,   680,  0,  false, false, ToClient, 0,    Reads<MahjongAnnounceBody> },
    { MJM_REFRESH,        "MJM_REFRESH",        Exact,   1098, 0,  false, false, ToClient, 0,    Reads<MahjongRefreshBody> },
    { MJM_NEW_HAND,       "MJM_NEW_HAND",       Exact,   1200, 0,  false, false, ToClient, 0,    Reads<MahjongNewHandBody> },
    { MJM_STEP,           "MJM_STEP",           Exact,   442,  0,  false, false, ToClient, 0,    Reads<MahjongStepBody> },
    { MJM_THREE_CHOWS,    "MJM_THREE_CHOWS",    Exact,   1122, 0,  false, false, ToClient, 0,    Reads<MahjongThreeChowsBody> },
    { MJM_DISCARD,        "MJM_DISCARD",        AtLeast, 446,  0,  false, false, ToClient, 20,   ReadsOptions },
    { MJM_RESULT,         "MJM_RESULT",         Exact,   2624, 0,  false, false, ToClient, 0,    Reads<MahjongResultBody> },
    { MJM_THINK_TIME,     "MJM_THINK_TIME",     Exact,   8,    0,  false, false, ToClient, 0,    Reads<MahjongThinkTimeBody> },
    { MJM_RESTORE,        "MJM_RESTORE",        Exact,   3696, 0,  false, false, ToClient, 0,    Reads<MahjongRestoreBody> },
    { MJM_DRAW,           "MJM_DRAW",           Exact,   436,  0,  false, false, ToClient, 0,    Reads<MahjongDrawBody> },
    { MJM_SUIT_DONE,      "MJM_SUIT_DONE",      Exact,   1,    0,  false, false, ToClient, 0,    Reads<MahjongSuitDoneBody> },
    { MJM_PLAY_BEGIN,     "MJM_PLAY_BEGIN",     Exact,   12,   0,  false, false, ToClient, 0,    Reads<MahjongPlayBeginBody> },
    { MJM_HU,             "MJM_HU",             Exact,   450,  0,  false, false, ToClient, 0,    Reads<MahjongHuBody> },
    { MSG_AUTOPLAY_STATE, "MSG_AUTOPLAY_STATE", Exact,   8,    0,  false, false, ToClient, 0,    Reads<MahjongAutoPlayBody> },
    { MJM_C_CHOICE,       "MJM_C_CHOICE",       Exact,   22,   0,  false, false, ToServer, 0,    Reads<MahjongChoiceBody> },
    { MJM_C_DISCARD,      "MJM_C_DISCARD",      Exact,   4,    0,  false, false, ToServer, 0,    Reads<MahjongDiscardBody> },
    { MJM_C_INSIST,       "MJM_C_INSIST",       Exact,   22,   0,  false, false, ToServer, 0,    Reads<MahjongChoiceBody> },
    { MJM_C_TIME_LOW,     "MJM_C_TIME_LOW",     Exact,   0,    0,  false, false, ToServer, 0,    ReadsNothing },
    { MJM_C_MISSING_SUIT, "MJM_C_MISSING_SUIT", Exact,   4,    0,  false, false, ToServer, 0,    Reads<MahjongMissingSuitBody> },
};
// clang-format on

constexpr Wire::CMessageTable kMahjongTable { kMahjong };
} // namespace

const Wire::CMessageTable& Table()
{
    // The table is a namespace-scope constexpr object, so the reference stays valid for the whole
    // program.
    return kMahjongTable;
}
} // namespace MahjongWire
