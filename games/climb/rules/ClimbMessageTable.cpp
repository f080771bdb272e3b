/*
 * Lists each climbing message with its name, body rule, size, direction and a checker that says
 * whether a body decodes, and Table() hands the list out as one static table. Client-bound entries
 * come first and the four server-bound ones last. Every checker except the client-bound quick
 * chat's runs the record's own Decode behind a size cap.
 */
#include "games/climb/rules/ClimbMessages.h"

namespace ClimbWire {
namespace {
// A length above the record's size is refused before the cast to qsizetype, so Decode only ever
// sees lengths from zero to kSize. Which of those lengths it accepts is Decode's own rule.
template <class R> bool Reads(const void* body, std::size_t length)
{
    return length <= std::size_t(R::kSize) && R::Decode(body, qsizetype(length)).has_value();
}

// There is no size cap here, because this Decode reads only the fields a body covers; that fits
// the Any rule of the CLM_QUICK_CHAT entry.
bool ReadsQuickChat(const void* body, std::size_t length)
{
    return ClimbQuickChatBody::Decode(body, qsizetype(length)).has_value();
}

// Short names that keep each table row on one line; Any appears only in the client-bound quick
// chat row.
constexpr auto Exact = Wire::BodyRule::Exact;
constexpr auto Any = Wire::BodyRule::Any;
constexpr auto ToClient = Wire::Flow::ToClient;
constexpr auto ToServer = Wire::Flow::ToServer;
using namespace Climb;

// clang-format off
constexpr Wire::MessageEntry kClimb[] = {
    //id                  name                  rule    size  max tcp    lobby  flow      item  decoder
    { CLM_PLAY_BEGIN,     "CLM_PLAY_BEGIN",     Exact,  4,    0,  false, false, ToClient, 0,    Reads<ClimbPlayBeginBody> },
    { CLM_PLAY,           "CLM_PLAY",           Exact,  106,  0,  false, false, ToClient, 0,    Reads<ClimbPlayBody> },
    { CLM_PASS,           "CLM_PASS",           Exact,  1,    0,  false, false, ToClient, 0,    Reads<ClimbPassBody> },
    { CLM_TRICK_OVER,     "CLM_TRICK_OVER",     Exact,  106,  0,  false, false, ToClient, 0,    Reads<ClimbTrickOverBody> },
    { CLM_DEAL,           "CLM_DEAL",           Exact,  484,  0,  false, false, ToClient, 0,    Reads<ClimbDealBody> },
    { CLM_BONUS,          "CLM_BONUS",          Exact,  4,    0,  false, false, ToClient, 0,    Reads<ClimbBonusBody> },
    { CLM_RESTORE,        "CLM_RESTORE",        Exact,  1484, 0,  false, false, ToClient, 0,    Reads<ClimbRestoreBody> },
    { CLM_RESULT,         "CLM_RESULT",         Exact,  588,  0,  false, false, ToClient, 0,    Reads<ClimbResult> },
    { CLM_DECLARE_RESULT, "CLM_DECLARE_RESULT", Exact,  108,  0,  false, false, ToClient, 0,    Reads<ClimbDeclareResultBody> },
    { CLM_FINISH_RANK,    "CLM_FINISH_RANK",    Exact,  2,    0,  false, false, ToClient, 0,    Reads<ClimbFinishRankBody> },
    { CLM_QUICK_CHAT,     "CLM_QUICK_CHAT",     Any,    544,  0,  false, false, ToClient, 0,    ReadsQuickChat },
    { MSG_AUTOPLAY_STATE, "MSG_AUTOPLAY_STATE", Exact,  8,    0,  false, false, ToClient, 0,    Reads<ClimbAutoPlayStateBody> },
    { CLM_C_PLAY,         "CLM_C_PLAY",         Exact,  104,  0,  false, false, ToServer, 0,    Reads<ClimbClientPlayBody> },
    { CLM_C_PASS,         "CLM_C_PASS",         Exact,  1,    0,  false, false, ToServer, 0,    Reads<ClimbClientPassBody> },
    { CLM_C_DECLARE,      "CLM_C_DECLARE",      Exact,  2,    0,  false, false, ToServer, 0,    Reads<ClimbClientDeclareBody> },
    { CLM_C_QUICK_CHAT,   "CLM_C_QUICK_CHAT",   Exact,  544,  0,  false, false, ToServer, 0,    Reads<ClimbClientQuickChatBody> },
};
// clang-format on

constexpr Wire::CMessageTable kClimbTable { kClimb };
} // namespace

// The table has static storage, so the returned reference stays valid for the life of the program.
const Wire::CMessageTable& Table()
{
    return kClimbTable;
}
} // namespace ClimbWire
