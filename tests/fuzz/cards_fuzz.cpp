// Card lists as a peer could send them: two lists of 16-bit ids (a last play
// and a hand or play) and a few selector bytes, through the play check, the
// hint and the sorts; the engine's counting paths must answer as its general
// ones do.

#include "cards/CardLogic.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The engine's general paths alone, to hold its counting paths to the same
// answers on any input.
class CGeneralRules : public CCardLogic { };

bool Same(const PatternResults& a, const PatternResults& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].key != b[i].key || a[i].cards != b[i].cards || a[i].given != b[i].given
            || a[i].weight != b[i].weight || a[i].marked != b[i].marked)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    static CCardLogic* engines = [] {
        auto* e = new CCardLogic[2];
        e[0].Setup(3, 1, 3, 54);
        e[1].Setup(4, 5, 0, 270);
        return e;
    }();
    static CGeneralRules* general = [] {
        auto* e = new CGeneralRules[2];
        e[0].Setup(3, 1, 3, 54);
        e[1].Setup(4, 5, 0, 270);
        return e;
    }();
    CCardLogic& logic = engines[data[0] & 1];
    CCardLogic& reference = general[data[0] & 1];
    const int split = data[1];
    const bool freeLead = data[2] & 1;
    data += 3;
    size -= 3;
    std::vector<CardId> ids(size / 2);
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<CardId>(data[2 * i] | (data[2 * i + 1] << 8));
    const int n = static_cast<int>(ids.size());
    const int lastCount = std::min(split, n);
    CardId* last = ids.data();
    CardId* play = ids.data() + lastCount;
    const int playCount = n - lastCount;

    const CheckResult check = logic.CheckPlay(last, lastCount, play, playCount, freeLead);
    const CheckResult checked = reference.CheckPlay(last, lastCount, play, playCount, freeLead);
    if (check.status != checked.status || check.text != checked.text)
        __builtin_trap();
    PatternResults lastList;
    logic.Analyse(last, lastCount, lastList);
    PatternResults lastListed;
    reference.Analyse(last, lastCount, lastListed);
    if (!Same(lastList, lastListed))
        __builtin_trap();
    PatternResult lastPlay = lastList.empty() ? PatternResult {} : lastList.front();
    if (split >= 200)
        lastPlay.kind = static_cast<PatternKind>(split - 200); // any kind, listed or not
    PatternResults hint;
    logic.FindHint(play, playCount, lastPlay, hint);
    PatternResults hinted;
    reference.FindHint(play, playCount, lastPlay, hinted);
    if (!Same(hint, hinted))
        __builtin_trap();
    logic.CanBeatAs(last, lastCount, play, playCount, static_cast<PatternKind>(split % 120), 1, 1);
    PatternResult byClass;
    logic.FindBeatingByClass(last, lastCount, play, playCount, byClass);
    std::string key;
    logic.BuildKey(play, playCount, {}, key, freeLead);
    PatternResults groups;
    logic.CollectGroupsBySize(play, playCount, groups);
    logic.FindTripleRunsWithSingles(play, playCount, groups);
    PatternResults grouped;
    reference.CollectGroupsBySize(play, playCount, grouped);
    reference.FindTripleRunsWithSingles(play, playCount, grouped);
    if (!Same(groups, grouped))
        __builtin_trap();
    logic.SortPatternResults(groups, split % 3);
    logic.SortBySuitScore(play, playCount, split % 6);
    return 0;
}
