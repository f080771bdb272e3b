/*
 * Registers the landlord message ids in the framework's table form. Each row gives a name, an
 * exact body size, a direction and a check that a received body decodes. The table is built at
 * compile time and handed out by reference through Table(), so every caller shares the one
 * instance.
 */
#include "games/landlord/rules/LandlordState.h"

namespace LandlordWire {
namespace {
// Accepts a body only when its record decodes from it. A length above the record size is refused
// before it is narrowed to qsizetype. Each shown Decode also requires exactly kSize bytes, and any
// seat check inside Decode rejects the body here too.
template <class R> bool Reads(const void* body, std::size_t length)
{
    return length <= std::size_t(R::kSize) && R::Decode(body, qsizetype(length)).has_value();
}

// LLM_C_TIME_LOW carries no body, so only a zero length passes.
bool ReadsNothing(const void*, std::size_t length)
{
    return length == 0;
}

constexpr auto Exact = Wire::BodyRule::Exact;
constexpr auto ToClient = Wire::Flow::ToClient;
// The size column of each row equals the kSize of the record its decoder reads, for example 48 for
// LLM_PLAY. LLM_PASS and LLM_NEW_ROUND are both one seat byte, told apart only by their id.
constexpr auto ToServer = Wire::Flow::ToServer;

// clang-format off
constexpr Wire::MessageEntry kLandlord[] = {
    //id                           name                  rule   size  max tcp    lobby  flow      item  decoder
    { Landlord::LLM_BID_STATE,      "LLM_BID_STATE",      Exact, 28,   0,  false, false, ToClient, 0,    Reads<BidStateBody> },
    { Landlord::LLM_GAME_OVER,      "LLM_GAME_OVER",      Exact, 232,  0,  false, false, ToClient, 0,    Reads<GameOverBody> },
    { Landlord::LLM_LANDLORD,       "LLM_LANDLORD",       Exact, 64,   0,  false, false, ToClient, 0,    Reads<LandlordChosenBody> },
    { Landlord::LLM_PLAY,           "LLM_PLAY",           Exact, 48,   0,  false, false, ToClient, 0,    Reads<PlayBody> },
    { Landlord::LLM_PASS,           "LLM_PASS",           Exact, 1,    0,  false, false, ToClient, 0,    Reads<PassBody> },
    { Landlord::LLM_NEW_ROUND,      "LLM_NEW_ROUND",      Exact, 1,    0,  false, false, ToClient, 0,    Reads<NewRoundBody> },
    { Landlord::LLM_GAME_START,     "LLM_GAME_START",     Exact, 192,  0,  false, false, ToClient, 0,    Reads<GameStartBody> },
    { Landlord::LLM_TURN_TIME,      "LLM_TURN_TIME",      Exact, 8,    0,  false, false, ToClient, 0,    Reads<TurnTimeBody> },
    { Landlord::LLM_RESTORE,        "LLM_RESTORE",        Exact, 652,  0,  false, false, ToClient, 0,    Reads<RestoreBody> },
    { Landlord::MSG_AUTOPLAY_STATE, "MSG_AUTOPLAY_STATE", Exact, 8,    0,  false, false, ToClient, 0,    Reads<AutoPlayStateBody> },
    { Landlord::LLM_C_BID,          "LLM_C_BID",          Exact, 2,    0,  false, false, ToServer, 0,    Reads<ClientBidBody> },
    { Landlord::LLM_C_PLAY,         "LLM_C_PLAY",         Exact, 44,   0,  false, false, ToServer, 0,    Reads<ClientPlayBody> },
    { Landlord::LLM_C_PASS,         "LLM_C_PASS",         Exact, 1,    0,  false, false, ToServer, 0,    Reads<ClientPassBody> },
    { Landlord::LLM_C_TIME_LOW,     "LLM_C_TIME_LOW",     Exact, 0,    0,  false, false, ToServer, 0,    ReadsNothing },
};
// clang-format on

constexpr Wire::CMessageTable kLandlordTable { kLandlord };
} // namespace

// Returns the single compile-time table, which lives for the whole program.
const Wire::CMessageTable& Table()
{
    return kLandlordTable;
}
} // namespace LandlordWire
