// The climbing messages from the server: each body is decoded from its exact
// size by the rules library's record, which also refuses a seat byte outside
// the table with a log line; the handler then changes the table state and
// the table. A handler that waits keeps the event loop running: the frame
// holds any message arriving meanwhile and hands it over once this one is
// done, so a wait never lets a later message be overwritten by an earlier.
#include "games/climb/ClimbDlg.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/skin/SkinButton.h"
#include "foundation/sound/SoundManager.h"
#include "frame/ChatMarkup.h"
#include "frame/ChatRichEdit.h"
#include "frame/GameApp.h"
#include "games/climb/ClimbApp.h"
#include "games/climb/ClimbResultDlg.h"

#include <QFileInfo>
#include <algorithm>

using namespace Climb;

namespace {

template <typename Body> std::optional<Body> Read(const void* body, std::uint32_t length)
{
    return Body::Decode(body, qsizetype(length));
}

void PlayGated(const QString& file)
{
    if (auto* app = dynamic_cast<CClimbApp*>(CGameApp::Instance()))
        app->PlaySoundGated(file);
}

} // namespace

bool CClimbDlg::OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length)
{
    switch (id) {
    case CLM_PLAY_BEGIN:
        if (const auto b = Read<ClimbPlayBeginBody>(body, length))
            OnPlayBegin(*b);
        break;
    case CLM_PLAY:
        if (const auto b = Read<ClimbPlayBody>(body, length))
            OnPlay(*b);
        break;
    case CLM_PASS:
        if (const auto b = Read<ClimbPassBody>(body, length))
            OnPass(*b);
        break;
    case CLM_TRICK_OVER:
        if (const auto b = Read<ClimbTrickOverBody>(body, length))
            OnTrickOver(*b);
        break;
    case CLM_DEAL:
        if (const auto b = Read<ClimbDealBody>(body, length))
            OnDeal(*b);
        break;
    case CLM_BONUS:
        if (const auto b = Read<ClimbBonusBody>(body, length))
            OnBonus(*b);
        break;
    case CLM_RESTORE:
        if (const auto b = Read<ClimbRestoreBody>(body, length))
            OnRestore(*b);
        break;
    case CLM_RESULT:
        if (const auto b = Read<ClimbResult>(body, length))
            OnResult(*b);
        break;
    case CLM_DECLARE_RESULT:
        if (const auto b = Read<ClimbDeclareResultBody>(body, length))
            OnDeclareResult(*b);
        break;
    case CLM_FINISH_RANK:
        if (const auto b = Read<ClimbFinishRankBody>(body, length))
            OnFinishRank(*b);
        break;
    case CLM_QUICK_CHAT:
        if (const auto b = Read<ClimbQuickChatBody>(body, length))
            OnQuickChat(*b);
        break;
    case MSG_AUTOPLAY_STATE:
        if (const auto b = Read<ClimbAutoPlayStateBody>(body, length))
            OnAutoPlayState(*b);
        break;
    default:
        break;
    }
    return true;
}

void CClimbDlg::OnPlayBegin(const ClimbPlayBeginBody& b)
{
    m_View.Pause(kPlayBeginMs);
    m_Table.ApplyPlayBegin(b);
    for (int p = 0; p < kSeats; ++p)
        m_View.ShowRefusal(p, false, false);
    m_View.Layout().ShowElementByName(QStringLiteral("等待亮牌-00"), false, false);
    // A declaration still open goes with the declaring.
    for (int id : { CClimbView::IDC_DECLARE, CClimbView::IDC_REFUSE })
        if (CSkinButton* button = m_View.Button(id))
            button->hide();
    m_View.ClearPlayedCards(-1, false);
    m_View.RedrawAllSeats(true);
    StartTurnClock();
    UpdatePlayButtons(true);
}

void CClimbDlg::OnPlay(const ClimbPlayBody& b)
{
    const int mine = OwnSeat();
    const bool looker = IsLooker();
    m_Table.ApplyPlay(b, mine, looker);
    ClearHints();
    // A looker sees the cards leave the hand it watches: they rise first,
    // and stand there a moment.
    if (looker && IsSeat(b.seat)) {
        const ClimbCardRow& hand = m_Table.m_Scene.m_Seats[std::size_t(b.seat)].m_Hand;
        if (std::any_of(hand.begin(), hand.end(), [](CardId c) { return c >= 0; })) {
            Rect strip;
            const int direction = m_View.GetCardStep(b.seat, strip);
            m_View.RaiseCards(b.cards.data(), kHandPlaces, true, true, direction);
            // The pause holds the event loop: the raised cards must reach
            // the screen before it, or the looker never sees them.
            m_View.repaint();
            Sleep(kLookerPlayPauseMs);
        }
    }
    const int next = m_Table.ActSeat();
    m_View.DrawPlayedCards(b.seat, b.cards, false);
    if (next >= 0 && next != b.seat)
        m_View.ClearPlayedCards(next, false);
    m_View.DrawSeatHand(b.seat, false);
    m_View.DrawSeatInfo(b.seat, false);
    m_View.DrawTrickPoints(false);
    m_View.PaintAll();
    UpdatePlayButtons(next == mine);
    StartTurnClock();
    PlayCardSound(b.seat, b.cards);
    FollowUpAfterPlay(CountClimbCards(b.cards));
}

void CClimbDlg::OnPass(const ClimbPassBody& b)
{
    m_Table.ApplyPass(b);
    const int last = m_Table.LastPlayer();
    if (last < 0)
        return;
    const int next = m_Table.ActSeat();
    m_View.DrawPlayedCards(last, m_Table.m_Play.m_Played[std::size_t(last)].cards, false);
    if (next >= 0 && next != last)
        m_View.ClearPlayedCards(next, false);
    m_View.DrawSeatHand(last, false);
    m_View.DrawSeatInfo(last, false);
    m_View.PaintAll();
    UpdatePlayButtons(next == OwnSeat());
    PlayGated(QStringLiteral("过牌.wav"));
    StartTurnClock();
    FollowUpAfterPass();
}

void CClimbDlg::OnTrickOver(const ClimbTrickOverBody& b)
{
    m_Table.ApplyTrickOver(b);
    m_View.ClearPlayedCards(-1, false);
    m_View.ClearTrickPoints(false);
    m_View.RedrawAllSeats(false);
    m_View.PaintAll();
    PlayGated(QStringLiteral("过牌.wav"));
    UpdatePlayButtons(m_Table.ActSeat() == OwnSeat());
    StartTurnClock();
}

void CClimbDlg::OnDeal(const ClimbDealBody& b)
{
    m_View.HideResultDialog();
    m_nTimeouts = 0;
    // The hand is on: no ready countdown outlives the deal.
    m_View.Clock().Hide(false, true);
    m_View.ResetTable();
    m_View.m_RaisedMap.clear();
    ClearHints();
    m_Table.ApplyDeal(b);
    m_bMayDeclare = b.mayDeclare;
    m_bDeclareSent = false;
    if (CSkinButton* start = m_View.Button(CClimbView::IDC_START))
        start->hide();
    AnimateDeal();
    m_View.RedrawAllSeats(true);
    PlayGated(QStringLiteral("pia.wav"));
    m_View.DrawBaseStake(true);
    StartTurnClock();
    UpdatePlayButtons(true);
    if (b.state == kStateDeclaring)
        ShowDeclareButtons(true);
}

void CClimbDlg::OnBonus(const ClimbBonusBody& b)
{
    m_Table.m_Scene.m_Seats[std::size_t(b.seat)].m_nBonus = std::uint16_t(b.count);
    m_View.DrawSeatInfo(b.seat, true);
    PlayGated(QStringLiteral("fen.wav"));
}

void CClimbDlg::OnRestore(const ClimbRestoreBody& b)
{
    m_Table.m_Scene = b.scene;
    m_Table.m_Play = b.play;
    if (!IsLooker())
        AddChatLine(QStringLiteral("<c=255>系统消息：您断线回到游戏中"));
    const std::uint8_t state = m_Table.m_Scene.m_byState;
    if (state != kStateDeclaring && state != kStatePlaying)
        return;
    m_View.ClearPlayedCards(-1, false);
    for (int s = 0; s < kSeats; ++s)
        m_View.DrawPlayedCards(s, m_Table.m_Play.m_Played[std::size_t(s)].cards, false);
    m_View.DrawTrickPoints(false);
    m_View.RedrawAllSeats(true);
    // A client that comes back mid-hand still shows the undealt pile.
    m_View.ClearCenterDeck(true);
    m_View.DrawBaseStake(true);
    if (state == kStateDeclaring) {
        ShowDeclareButtons(true);
        if (!IsLooker() && OwnSeat() >= 0)
            m_View.Clock().Start(CClimbView::kOwnPos, m_Table.m_Play.m_nTurnSeconds, TIMER_TURN);
        return;
    }
    StartTurnClock();
    UpdatePlayButtons(m_Table.ActSeat() == OwnSeat());
}

void CClimbDlg::OnResult(const ClimbResult& b)
{
    m_LastResult = b;
    m_bHasResult = true;
    if (CSoundManager* sound = GetSoundManager())
        sound->FreeAll();
    m_View.Clock().Hide(true, true);
    // The hand is over: a burst of its last bomb does not stay under the sheet.
    m_View.StopBombEffects(true);
    // The seats are the result's before the sheet opens, so the sheet's win
    // or lose sound reads the hand just over.
    m_Table.ApplyResult(b);
    m_View.CloseAutoPlayQuestion();
    m_View.ShowResultDialog(b);
    UpdatePlayButtons(false);
    WriteSummary(b);
    for (int s = 0; s < kSeats; ++s)
        SetAutoPlayOff(s, true);
    m_View.RedrawAllSeats(true);
    ResetRound();
}

void CClimbDlg::WriteSummary(const ClimbResult& result)
{
    std::array<QString, kSeats> names;
    for (int s = 0; s < kSeats; ++s)
        names[std::size_t(s)] = ChatPlainText(NameOf(s));
    m_ChatOut.AddText(QStringLiteral("本局游戏结果："), true);
    const QStringList lines
        = ClimbText::SummaryLines(result, OwnSeat(), m_nGameType == 1, names, m_nPanelWidth <= 180);
    m_ChatOut.AddText(lines.join(QString()), true);
}

void CClimbDlg::ResetRound()
{
    ClearHints();
    m_Table.ResetRound();
    m_nAutoTicks = 0;
    m_nTimeouts = 0;
    m_bMayDeclare = 0;
    m_AutoPlay = {};
    m_AutoMovePending = {};
    m_View.m_RaisedMap.clear();
    m_View.ClearDragMap();
}

void CClimbDlg::ShowResult()
{
    m_View.ShowResultDialog(m_LastResult);
}

void CClimbDlg::OnDeclareResult(const ClimbDeclareResultBody& b)
{
    if (b.seat == OwnSeat() && !IsLooker()) {
        m_bDeclareSent = true;
        ShowDeclareButtons(false);
    }
    m_Table.m_Scene.m_Declared[std::size_t(b.seat)] = b.declared;
    m_Table.m_Scene.m_Seats[std::size_t(b.seat)].m_nBonus = std::uint16_t(b.bonus);
    if (b.declared)
        m_View.DrawPlayedCards(b.seat, b.cards, false);
    else
        m_View.ShowRefusal(PosOf(b.seat), true, false);
    m_View.DrawSeatInfo(b.seat, true);
}

void CClimbDlg::OnFinishRank(const ClimbFinishRankBody& b)
{
    m_Table.m_Scene.m_Seats[std::size_t(b.seat)].m_nRank = std::int8_t(b.rank);
    m_View.ShowRank(b.seat, b.rank, true);
}

void CClimbDlg::OnQuickChat(const ClimbQuickChatBody& b)
{
    const UserRecord* sender = FindUserById(b.userId);
    const QString phrase = Gbk::Decode(b.phrase.constData(), b.phrase.size());
    CGameApp* app = CGameApp::Instance();
    // The phrase names a file of the speaker's voice folder: a bare name
    // only, so no message can reach a file elsewhere.
    if (app && ClimbText::IsBareVoiceName(phrase)) {
        const QString path = app->GetSoundDir() + QStringLiteral("语音/")
            + (sender && sender->sex == 1 ? QStringLiteral("man2/") : QStringLiteral("women2/")) + phrase;
        if (QFileInfo(path).isFile())
            app->PlaySoundFile(path, -1, false);
    }
    // The rest needs the chat box on screen.
    if (!ChatBox() || !ChatBox()->isVisible())
        return;
    const QString text = ClimbText::VoiceDisplayText(phrase);
    // The writer shows the nickname as text; the phrase is the table's own,
    // and its emote codes show as pictures.
    m_ChatOut.AddUserLine(b.nickname, nullptr, text, 0, false, 0, QString(), false);
    if (b.noBubble == 0)
        ShowSpeechBubble(b.userId, text);
}

void CClimbDlg::OnAutoPlayState(const ClimbAutoPlayStateBody& b)
{
    const QString name = ChatPlainText(NameOf(b.seat));
    if (b.on) {
        SetAutoPlayOn(b.seat, true);
        AddChatLine(QStringLiteral("<c=8421504>%1 已托管").arg(name));
    } else {
        SetAutoPlayOff(b.seat, true);
        AddChatLine(QStringLiteral("<c=8421504>%1 取消托管").arg(name));
    }
}
