// The climbing dialog's show pieces and its answers on the own turn: the
// deal animation over the 208-card centre pile, the sound and explosion of
// a play, and the follow-ups that pass (or play the last cards) for a
// player who cannot beat. Every wait here pumps the event loop through the
// view; the frame holds a message that arrives meanwhile and hands it over
// once the handler that waits is done.
#include "games/climb/ClimbDlg.h"

#include "foundation/core/GbkCodec.h"
#include "frame/GameApp.h"
#include "games/climb/ClimbApp.h"

#include <algorithm>

using namespace Climb;

namespace {

void PlayGated(const QString& file)
{
    if (auto* app = dynamic_cast<CClimbApp*>(CGameApp::Instance()))
        app->PlaySoundGated(file);
}

bool InRange(int kind, int low, int high)
{
    return kind >= low && kind <= high;
}

} // namespace

CClimbDlg::PlayEffect CClimbDlg::EffectOfPlay(const ClimbCardRow& cards)
{
    const int n = CountClimbCards(cards);
    if (n == 0)
        return PlayEffect::Throw;
    PatternResults kinds;
    ClimbCardRow packed = MakeClimbRow(cards);
    m_Table.m_Rules.Analyse(packed.data(), n, kinds);
    if (kinds.empty())
        return PlayEffect::Throw;
    PatternResult highest;
    GetHighestPattern(highest, kinds);
    const int kind = int(highest.kind);
    if (InRange(kind, 23, 29) || kind == 108 || kind == 122)
        return PlayEffect::SmallBomb;
    if (InRange(kind, 30, 66) || InRange(kind, 109, 121) || InRange(kind, 123, 129))
        return PlayEffect::BigBomb;
    return PlayEffect::Throw;
}

void CClimbDlg::PlayCardSound(int seat, const ClimbCardRow& cards)
{
    if (!IsSeat(seat) || CountClimbCards(cards) == 0)
        return;
    switch (EffectOfPlay(cards)) {
    case PlayEffect::SmallBomb:
        PlayBombEffect(seat, false);
        break;
    case PlayEffect::BigBomb:
        PlayBombEffect(seat, true);
        break;
    case PlayEffect::Throw:
        PlayGated(QStringLiteral("throw.wav"));
        break;
    }
}

void CClimbDlg::PlayBombEffect(int seat, bool big)
{
    PlayGated(big ? QStringLiteral("炸弹678.wav") : QStringLiteral("炸弹45.wav"));
    const int pos = PosOf(seat);
    CLayoutController& layout = m_View.Layout();
    LayoutElement* bomb
        = layout.FindElementByName(big ? QStringLiteral("爆炸1-00") : QStringLiteral("爆炸2-00"));
    if (!bomb || pos < 0)
        return;
    std::vector<LayoutElement*> played;
    layout.CollectElementsByName(QStringLiteral("new_出_%1_").arg(pos), played, -1);
    Rect area;
    for (const LayoutElement* e : played)
        area = area.United(e->m_rcPos);
    if (area.IsEmpty())
        return;
    const int w = bomb->m_rcPos.Width();
    const int h = bomb->m_rcPos.Height();
    const int x = area.left + (area.Width() - w) / 2;
    int y = area.top + (area.Height() - h) / 2;
    if (big) {
        const LayoutElement* piece = layout.FindElementByName(QStringLiteral("正面大牌-00"));
        y = area.top + (piece ? piece->m_rcPos.Height() : area.Height()) - h;
        if (pos != CClimbView::kOwnPos)
            y += 150;
    }
    bomb->m_nOrder = 9999;
    // The explosion plays on while the table goes on: nothing waits for it.
    m_View.PlayAnimation(
        bomb, Gbk::Encode(big ? QStringLiteral("爆炸1") : QStringLiteral("爆炸2")), x, y, x, y);
}

// ---- The deal ------------------------------------------------------------------------------

void CClimbDlg::AnimateDeal()
{
    ClimbScene& scene = m_Table.m_Scene;
    const std::uint8_t keptSort = scene.m_bySortMode;
    scene.m_bySortMode = 255;

    CLayoutController& layout = m_View.Layout();
    m_View.LayoutCenterDeck(false);
    for (int s = 0; s < kSeats; ++s)
        m_View.DrawSeatHand(s, false);
    // Every hand card waits hidden for its turn, the badges with them.
    layout.ShowElements(QStringLiteral("new_发"), false, false);
    layout.ShowElements(QStringLiteral("new_辅助字"), false, false);
    m_View.PaintAll();

    // The card's element is looked up at each step: a wait handles events,
    // and a resize lays the hands out again.
    auto hiddenCard = [&layout](int pos, CardId card) -> LayoutElement* {
        std::vector<LayoutElement*> group;
        layout.CollectElementsByName(QStringLiteral("new_发%1_").arg(pos), group, -1);
        for (LayoutElement* e : group)
            if (e->m_bHidden && e->m_nTag == card)
                return e;
        return nullptr;
    };
    int deck = 0;
    for (int k = 0; k < kHandPlaces; ++k) {
        for (int s = 0; s < kSeats; ++s) {
            const CardId card = scene.m_Seats[std::size_t(s)].m_Hand[std::size_t(k)];
            const int pos = PosOf(s);
            if (card == -1 || pos < 0)
                continue;
            LayoutElement* shown = hiddenCard(pos, card);
            if (!shown)
                continue;
            layout.SetElementVisible(shown, true, true);
            if (LayoutElement* d = layout.FindElement("new_中间牌-%02d", deck++))
                layout.SetElementVisible(d, false, true);
            m_View.Pause(kDealStepMs);
        }
        PlayGated(QStringLiteral("发牌.wav"));
    }
    m_View.ClearCenterDeck(false);
    scene.m_bySortMode = keptSort;
}

// ---- The own turn ----------------------------------------------------------------------------

bool CClimbDlg::OwnHandCanBeat(int lastPlayer)
{
    const int mine = OwnSeat();
    if (mine < 0 || !IsSeat(lastPlayer))
        return true;
    ClimbCardRow hand = MakeClimbRow(m_Table.m_Scene.m_Seats[std::size_t(mine)].m_Hand);
    ClimbCardRow last = MakeClimbRow(m_Table.m_Play.m_Played[std::size_t(lastPlayer)].cards);
    const int lastCount = CountClimbCards(last);
    if (lastCount == 0)
        return true;
    return m_Table.m_Rules.CanBeatLast(hand.data(), CountClimbCards(hand), last.data(), lastCount);
}

void CClimbDlg::PassForNoBeat(int waitMs)
{
    CLayoutController& layout = m_View.Layout();
    LayoutElement* sign = layout.FindElementByName(QStringLiteral("没牌大过-00"));
    if (sign)
        layout.SetElementVisible(sign, true, true);
    m_View.Pause(waitMs);
    SendPass();
    // Re-found: the wait may have rebuilt the layout.
    if (LayoutElement* again = layout.FindElementByName(QStringLiteral("没牌大过-00")))
        layout.SetElementVisible(again, false, true);
}

void CClimbDlg::FollowUpAfterPlay(int playedCount)
{
    const int mine = OwnSeat();
    const int last = m_Table.LastPlayer();
    if (mine < 0 || m_Table.ActSeat() != mine || IsAutoPlay(mine) || last < 0 || last == mine
        || m_Table.m_Play.m_bFreeLead)
        return;
    const int held = m_Table.CountHandCards(mine);
    if (held <= 2 && held < playedCount) {
        m_View.Pause(kFollowUpShortMs);
        if (PickHintCandidate(mine))
            SendPlay();
        else
            SendPass();
        return;
    }
    if (!OwnHandCanBeat(last))
        PassForNoBeat(kNoBeatAfterPlayMs);
}

void CClimbDlg::FollowUpAfterPass()
{
    const int mine = OwnSeat();
    const int last = m_Table.LastPlayer();
    if (mine < 0 || m_Table.ActSeat() != mine || IsAutoPlay(mine) || last < 0 || last == mine
        || m_Table.m_Play.m_bFreeLead)
        return;
    if (!OwnHandCanBeat(last))
        PassForNoBeat(kNoBeatAfterPassMs);
}
