// Comparison of plays, beat tests and the play check.

#include "cards/CardQuick.h"

#include <algorithm>
#include <iterator>

namespace {

// The kinds that every four of a face and the rocket beat.
constexpr PatternKind kOrdinaryLandlordKinds[] = { PatternKind::Single, PatternKind::Pair,
    PatternKind::PairRun, PatternKind::Triple, PatternKind::TripleRun, PatternKind::TripleWithPair,
    PatternKind::TripleWithSingle, PatternKind::TripleRunWithPairs, PatternKind::TripleRunWithSingles,
    PatternKind::Straight, PatternKind::FourWithTwo };

// Linear search of kOrdinaryLandlordKinds; a kind missing from that table is never beaten by a
// four of a face or the rocket through the first rule of CompareKindKey.
bool IsOrdinaryLandlordKind(PatternKind kind)
{
    return std::find(std::begin(kOrdinaryLandlordKinds), std::end(kOrdinaryLandlordKinds), kind)
        != std::end(kOrdinaryLandlordKinds);
}

// Inclusive test on enumerator values, so which kinds fall between first and last depends on the
// order in which PatternKind declares them.
bool IsWithin(PatternKind kind, PatternKind first, PatternKind last)
{
    return kind >= first && kind <= last;
}

// Marks only the records whose kind has the top class of the list and clears the rest; AnyBeats
// with all false then compares only marked records. Example: {Single (class 1), FourOfAFace (class
// 2)} leaves only the four marked.
void MarkHighestClass(CCardLogic& logic, PatternResults& results)
{
    const int top = logic.MaxPatternClass(results);
    for (auto& r : results)
        r.marked = logic.PatternClass(r.kind) == top ? 1 : 0;
}

} // namespace

// Returns 1 when the play beats the last play, 0 when equal, -1 when lower or the key lengths
// differ, and -2 when the kinds differ. The two bomb rules are tried first, and only they let a
// play of another kind win. Example: last Pair, play FourOfAFace gives 1 through the first rule;
// last FiveOfAFace, play SixOfAFace reaches the kind test and gives -2.
int CompareKindKey(PatternKind kind, std::string_view key, PatternKind lastKind, std::string_view lastKey)
{
    const bool rocket = kind == PatternKind::Rocket;
    if (IsOrdinaryLandlordKind(lastKind)
        && (rocket || IsWithin(kind, PatternKind::FourOfAFace, PatternKind::TwelveOfAFace)))
        return 1;
    if (lastKind == PatternKind::FourOfAFace
        && (rocket || IsWithin(kind, PatternKind::FiveOfAFace, PatternKind::TwelveOfAFace)))
        return 1;
    if (kind != lastKind)
        return -2;
    // A plain string compare of keys with different lengths would order them by their characters
    // alone, so such keys (for example straights of different lengths) always give -1.
    if (key.size() != lastKey.size())
        return -1;
    // Keys of equal length compare character by character, so "0507" against "0409" gives 1.
    const int order = key.compare(lastKey);
    return order > 0 ? 1 : (order < 0 ? -1 : 0);
}

int CCardLogic::Compare(const PatternResult& play, const PatternResult& last)
{
    return CompareKindKey(play.kind, play.key, last.kind, last.key);
}

// Kinds without a case, among them None, Rocket, FourWithTwo and TripleRunWithSingles, get class
// 0; a list holding only such kinds has top class 0, and MarkHighestClass then marks every record
// in it.
int CCardLogic::PatternClass(PatternKind kind)
{
    switch (kind) {
    case PatternKind::Single:
    case PatternKind::Pair:
    case PatternKind::PairRun:
    case PatternKind::Triple:
    case PatternKind::TripleRun:
    case PatternKind::TripleWithPair:
    case PatternKind::TripleWithSingle:
    case PatternKind::TripleRunWithPairs:
    case PatternKind::Straight:
        return 1;
    case PatternKind::FourOfAFace:
        return 2;
    case PatternKind::GroupRunOfFours:
        return 3;
    case PatternKind::FlushTriple:
        return 4;
    case PatternKind::FlushTripleRun:
        return 5;
    default:
        return 0;
    }
}

// Only these two kinds count; Rocket and five or more of a face give false here.
bool CCardLogic::IsBomb(PatternKind kind)
{
    return kind == PatternKind::FourOfAFace || kind == PatternKind::GroupRunOfFours;
}

int CCardLogic::MaxPatternClass(const PatternResults& results)
{
    // Starting at -1 makes an empty list give -1, while any record lifts the result to at least 0.
    int top = -1;
    for (const auto& r : results)
        top = std::max(top, PatternClass(r.kind));
    return top;
}

PatternKind CCardLogic::BestPatternKind(const PatternResults& results)
{
    // Starting at 0 with a strict comparison means class-0 kinds never win and the earliest record
    // of the top class is kept; None comes back for an empty list or one holding only class-0
    // kinds.
    int top = 0;
    PatternKind kind = PatternKind::None;
    for (const auto& r : results) {
        const int c = PatternClass(r.kind);
        if (c > top) {
            top = c;
            kind = r.kind;
        }
    }
    return kind;
}

// Stops at the first play record that beats any last record. None records are always skipped, and
// unmarked ones are skipped unless all is set.
bool CCardLogic::AnyBeats(const PatternResults& last, const PatternResults& play, bool all)
{
    for (const auto& l : last) {
        if (l.kind == PatternKind::None || (!all && !l.marked))
            continue;
        for (const auto& p : play) {
            if (p.kind == PatternKind::None || (!all && !p.marked))
                continue;
            if (Compare(p, l) > 0)
                return true;
        }
    }
    return false;
}

// Each side is analysed into all its interpretations, duplicates are dropped and only top-class
// readings stay marked, so a play wins if any top reading beats any top reading of the last play.
// An unrecognised last play makes the answer false.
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

bool CCardLogic::CanBeatAs(const CardId* last, int lastCount, const CardId* play, int playCount,
    PatternKind declaredKind, int a, int b)
{
    // Without a declared kind, or unless a and b are equal and not -1, the general test decides.
    if (declaredKind == kNoDeclaredKind || a == -1 || a != b)
        return CanBeat(last, lastCount, play, playCount);
    PatternResults lastList;
    Analyse(last, lastCount, lastList);
    PatternResult lowest;
    FindLowestOfKind(lowest, declaredKind, lastList);
    // Only the first record equal in kind and key to the lowest reading of the declared kind is
    // marked; the other readings of the last play keep their own marks.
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
    // Play readings of the declared kind's class or higher are marked, so lower-class readings
    // can't win.
    for (auto& r : playList)
        r.marked = PatternClass(r.kind) >= declaredClass ? 1 : 0;
    return AnyBeats(lastList, playList, false);
}

// Appends a play record once for each last record it beats, so one record may appear several
// times. Returns false without touching out when either list is empty; otherwise it returns true
// whenever out is non-empty, including records already there before the call.
bool CCardLogic::CollectBeatingPatterns(
    const PatternResults& last, const PatternResults& play, PatternResults& out)
{
    if (last.empty() || play.empty())
        return false;
    for (const auto& l : last) {
        if (l.kind == PatternKind::None)
            continue;
        for (const auto& p : play) {
            if (p.kind != PatternKind::None && Compare(p, l) > 0)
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

// Reads kMaxCardPlaces places from cards whatever the third argument is, so the array must hold
// that many places.
bool CCardLogic::HasPatternKind(const CardId* cards, PatternKind kind, int)
{
    return IsPatternKind(kind, cards, kMaxCardPlaces);
}

bool CCardLogic::IsPatternKind(PatternKind kind, const CardId* cards, int count)
{
    PatternResults results;
    Analyse(cards, count, results);
    return std::any_of(
        results.begin(), results.end(), [kind](const PatternResult& r) { return r.kind == kind; });
}

// Counts held cards and the tens of suit 0 or 2. Only when more than one card is held and such
// tens are some but not all of them is each of those tens swapped for the card FindCard(10, 1, 1)
// returns. Example: {ten of suit 0, five of suit 1, -1} gives held 2 and one such ten, so that ten
// is replaced.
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

// The quick check answers when it can. Otherwise an unrecognised play gets status 2, a free lead
// or a beating play gets status 0 with the name of its first interpretation, and anything else
// gets status 2; CanBeat analyses the play a second time.
CheckResult CCardLogic::CheckPlay(
    const CardId* last, int lastCount, const CardId* play, int playCount, bool freeLead)
{
    CheckResult result;
    if (QuickCheckPlay(last, lastCount, play, playCount, freeLead, result))
        return result;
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

bool CCardLogic::QuickCheckPlay(
    const CardId* last, int lastCount, const CardId* play, int playCount, bool freeLead, CheckResult& result)
{
    // Each list is recognised once: a list without wild cards has at most one
    // interpretation, which is then the whole of its highest class, so the
    // beat test is one comparison.
    if (!QuickPathsApply() || !play || playCount <= 0 || playCount > kMaxCardPlaces)
        return false;
    // Trailing -1 places are trimmed before recognition, and a list that is empty or null after
    // this counts as no pattern, not as declined.
    auto classify = [&](const CardId* cards, int count, QuickPattern& pattern) {
        if (!cards || count <= 0)
            return QuickAnswer::None;
        if (count > kMaxCardPlaces)
            return QuickAnswer::Declined;
        while (count > 0 && cards[count - 1] == -1)
            --count;
        if (count == 0)
            return QuickAnswer::None;
        return QuickClassify(cards, count, pattern);
    };
    QuickPattern played;
    const QuickAnswer playAnswer = classify(play, playCount, played);
    // A declined answer hands the whole check back to the general path, which reanalyses both
    // lists.
    if (playAnswer == QuickAnswer::Declined)
        return false;
    bool beats = false;
    // The last play is classified only when it will be compared: a recognised play that is not a
    // free lead.
    if (playAnswer == QuickAnswer::Found && !freeLead) {
        QuickPattern previous;
        const QuickAnswer lastAnswer = classify(last, lastCount, previous);
        if (lastAnswer == QuickAnswer::Declined)
            return false;
        // An unrecognised last play means a recognised play is reported as not beating it on this
        // path.
        beats = lastAnswer == QuickAnswer::Found
            && CompareKindKey(played.kind, played.Key(), previous.kind, previous.Key()) > 0;
    }
    if (playAnswer != QuickAnswer::Found) {
        result.status = 2;
        result.text = "牌形不正确";
    } else if (freeLead || beats) {
        result.status = 0;
        result.text = PatternName(played.kind);
    } else {
        result.status = 2;
        result.text = "比不过";
    }
    return true;
}
