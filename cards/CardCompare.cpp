// Comparison of plays, beat tests and the play check.

#include "cards/CardLogic.h"

#include <algorithm>

namespace {

bool IsOrdinaryLandlordKind(int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 5:
    case 7:
    case 10:
    case 11:
    case 13:
    case 14:
    case 16:
    case 17:
    case 104:
        return true;
    default:
        return false;
    }
}

void MarkHighestClass(CCardLogic& logic, PatternResults& results)
{
    const int top = logic.MaxPatternClass(results);
    for (auto& r : results)
        r.marked = logic.PatternClass(r.kind) == top ? 1 : 0;
}

} // namespace

int CCardLogic::Compare(const PatternResult& play, const PatternResult& last)
{
    const bool playIsBomb = (play.kind >= 23 && play.kind <= 34) || play.kind == 102;
    if (IsOrdinaryLandlordKind(last.kind) && playIsBomb)
        return 1;
    if (last.kind == 23 && ((play.kind >= 27 && play.kind <= 34) || play.kind == 102))
        return 1;
    if (play.kind != last.kind)
        return -2;
    if (play.key.size() != last.key.size())
        return -1;
    const int order = play.key.compare(last.key);
    return order > 0 ? 1 : (order < 0 ? -1 : 0);
}

int CCardLogic::PatternClass(int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 5:
    case 7:
    case 10:
    case 11:
    case 13:
    case 14:
    case 17:
        return 1;
    case 23:
        return 2;
    case 53:
        return 3;
    case 8:
        return 4;
    case 9:
        return 5;
    default:
        return 0;
    }
}

bool CCardLogic::IsBomb(int kind)
{
    return kind == 23 || kind == 53;
}

int CCardLogic::MaxPatternClass(const PatternResults& results)
{
    int top = -1;
    for (const auto& r : results)
        top = std::max(top, PatternClass(r.kind));
    return top;
}

int CCardLogic::BestPatternKind(const PatternResults& results)
{
    int top = 0;
    int kind = 0;
    for (const auto& r : results) {
        const int c = PatternClass(r.kind);
        if (c > top) {
            top = c;
            kind = r.kind;
        }
    }
    return kind;
}

bool CCardLogic::AnyBeats(const PatternResults& last, const PatternResults& play, bool all)
{
    for (const auto& l : last) {
        if (l.kind == 0 || (!all && !l.marked))
            continue;
        for (const auto& p : play) {
            if (p.kind == 0 || (!all && !p.marked))
                continue;
            if (Compare(p, l) > 0)
                return true;
        }
    }
    return false;
}

bool CCardLogic::CanBeat(const CardId* last, int lastCount, const CardId* play, int playCount)
{
    PatternResults lastList;
    Analyse(last, lastCount, lastList);
    RemoveDuplicatePatterns(lastList, false);
    if (lastList.empty())
        return false;
    MarkHighestClass(*this, lastList);
    PatternResults playList;
    Analyse(play, playCount, playList);
    if (playList.empty())
        return false;
    RemoveDuplicatePatterns(playList, false);
    MarkHighestClass(*this, playList);
    return AnyBeats(lastList, playList, false);
}

bool CCardLogic::CanBeatAs(
    const CardId* last, int lastCount, const CardId* play, int playCount, int declaredKind, int a, int b)
{
    if (declaredKind == -1 || a == -1 || a != b)
        return CanBeat(last, lastCount, play, playCount);
    PatternResults lastList;
    Analyse(last, lastCount, lastList);
    PatternResult lowest;
    FindLowestOfKind(lowest, declaredKind, lastList);
    for (auto& r : lastList) {
        if (r.kind == lowest.kind && r.key == lowest.key) {
            if (r.key == "000100010001")
                r.key = "001000100010";
            r.marked = 1;
            break;
        }
    }
    PatternResults playList;
    Analyse(play, playCount, playList);
    const int declaredClass = PatternClass(declaredKind);
    for (auto& r : playList)
        r.marked = PatternClass(r.kind) >= declaredClass ? 1 : 0;
    return AnyBeats(lastList, playList, false);
}

bool CCardLogic::CollectBeatingPatterns(
    const PatternResults& last, const PatternResults& play, PatternResults& out)
{
    if (last.empty() || play.empty())
        return false;
    for (const auto& l : last) {
        if (l.kind == 0)
            continue;
        for (const auto& p : play) {
            if (p.kind != 0 && Compare(p, l) > 0)
                out.push_back(p);
        }
    }
    return !out.empty();
}

bool CCardLogic::HasPattern(const CardId* cards, int count)
{
    PatternResults results;
    Analyse(cards, count, results);
    return !results.empty();
}

bool CCardLogic::HasPatternKind(const CardId* cards, int kind, int)
{
    return IsPatternKind(kind, cards, kMaxCardPlaces);
}

bool CCardLogic::IsPatternKind(int kind, const CardId* cards, int count)
{
    PatternResults results;
    Analyse(cards, count, results);
    return std::any_of(
        results.begin(), results.end(), [kind](const PatternResult& r) { return r.kind == kind; });
}

void CCardLogic::NormalizeCards(CardId* cards, int count)
{
    if (!cards || count <= 0)
        return;
    int held = 0;
    int redTens = 0;
    for (int i = 0; i < count; ++i) {
        if (cards[i] == -1)
            continue;
        ++held;
        const int suit = SuitOfCard(cards[i]);
        if ((suit == 2 || suit == 0) && FaceOf(cards[i]) == 10)
            ++redTens;
    }
    if (held <= 1 || redTens == held || redTens == 0)
        return;
    const CardId clubs = FindCard(10, 1, 1);
    for (int i = 0; i < count; ++i) {
        if (cards[i] == -1 || FaceOf(cards[i]) != 10)
            continue;
        const int suit = SuitOfCard(cards[i]);
        if (suit == 2 || suit == 0)
            cards[i] = clubs;
    }
}

CheckResult CCardLogic::CheckPlay(
    const CardId* last, int lastCount, const CardId* play, int playCount, bool freeLead)
{
    CheckResult result;
    PatternResults playList;
    Analyse(play, playCount, playList);
    if (playList.empty()) {
        result.status = 2;
        result.text = "牌形不正确";
    } else if (freeLead || CanBeat(last, lastCount, play, playCount)) {
        result.status = 0;
        result.text = PatternName(playList.front().kind);
    } else {
        result.status = 2;
        result.text = "比不过";
    }
    return result;
}
