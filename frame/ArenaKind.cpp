/*
 * Keeps one row of traits per arena kind and finds a row by command-line name or by kind.
 * ArenaKindOf matches the name against every row but Other's, and ArenaTraits scans for the kind.
 * Other's row is last and is the fallback for both lookups.
 */
#include "frame/ArenaKind.h"

namespace {
// Continue, leave and change table together; this is the result-button set of the coin arena and
// the points cycle.
constexpr std::uint8_t kTwoWay = kResultContinue | kResultLeave | kResultChangeTable;

// clang-format off
constexpr ArenaKindTraits kKinds[] = {
    //kind                    name            lobby  socket coins  close question                                                     result buttons  keeps  clears playing
    { ArenaKind::FreeArena,   "自由场(参)",   true,  false, true,  nullptr,                                                           kResultContinue | kResultLeave,       false, false, 12 },
    { ArenaKind::ShowEditor,  "秀编辑器",     false, false, true,  "您确实要退出比赛？",                                              kResultOk,      false, false, 0 },
    { ArenaKind::CoinArena,   "金币场(参)",   false, true,  false, "您确实要退出比赛？",                                              kTwoWay,        true,  false, 3 },
    { ArenaKind::PointsCycle, "积分循环(参)", false, true,  false, "您确实要退出比赛？",                                              kTwoWay,        true,  false, 3 },
    { ArenaKind::Knockout,    "淘汰赛(参)",   false, true,  false, "比赛正在进行，退出后将放弃比赛。（如果断线，客户端会自动重连）", kResultOk,      false, true,  0 },
    { ArenaKind::Other,       "",             false, true,  false, "您确实要退出比赛？",                                              kResultOk,      false, false, 0 },
};
// clang-format on
} // namespace

ArenaKind ArenaKindOf(const QString& ruleParmName)
{
    // Other's row is skipped; its empty name would only give Other, which the fallback below
    // returns anyway.
    for (const ArenaKindTraits& t : kKinds)
        if (t.kind != ArenaKind::Other && ruleParmName == QString::fromUtf8(t.name))
            return t.kind;
    return ArenaKind::Other;
}

const ArenaKindTraits& ArenaTraits(ArenaKind kind)
{
    for (const ArenaKindTraits& t : kKinds)
        if (t.kind == kind)
            return t;
    // The last row, Other, is returned for any kind the scan does not find, so Other must stay
    // last in the table.
    return kKinds[std::size(kKinds) - 1];
}

QString ArenaFreeCloseQuestion()
{
    // The free arena's row has a null close question, and this text is asked instead while a game
    // runs.
    return QStringLiteral("您正在游戏中，退出后系统将为您托管，是否确定？");
}
