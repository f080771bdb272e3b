// The landlord messages from the server: each body is decoded from its exact
// size (a body of another size is dropped; a seat outside the table is
// dropped with a log line by the record's decoder), the table state takes
// the change through the shared rules library, and the table is redrawn.
// The own play and pass reach the same decoders and handlers from the view,
// built locally, before the server's echo: every handler takes a step twice.
#include "games/landlord/LandlordDlg.h"

#include "foundation/core/Log.h"
#include "frame/ChatMarkup.h"
#include "frame/GameApp.h"
#include "games/landlord/LandlordSummary.h"

#include <QRandomGenerator>

using namespace Landlord;

namespace {

void PlaySound(const QString& file)
{
    if (CGameApp* app = CGameApp::Instance())
        app->PlaySoundFile(app->GetSoundDir() + file, -1, false);
}

int CountFaceUp(const CardRow& row)
{
    int n = 0;
    for (CardId c : row)
        n += c >= 0 && c <= 9999;
    return n;
}

} // namespace

bool CLandlordDlg::OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length)
{
    HandleGameMessage(id, body, length);
    return true;
}

bool CLandlordDlg::ApplyOwnMove(std::uint32_t id, const QByteArray& body)
{
    if (id != LLM_PLAY && id != LLM_PASS && id != LLM_NEW_ROUND)
        return false;
    return HandleGameMessage(id, body.constData(), std::uint32_t(body.size()));
}

bool CLandlordDlg::HandleGameMessage(std::uint32_t id, const void* body, std::uint32_t length)
{
    const auto size = qsizetype(length);
    switch (id) {
    case LLM_BID_STATE:
        if (const auto b = BidStateBody::Decode(body, size)) {
            OnBidState(*b);
            return true;
        }
        break;
    case LLM_GAME_OVER:
        if (const auto b = GameOverBody::Decode(body, size)) {
            OnGameOver(*b, QByteArray(static_cast<const char*>(body), size));
            return true;
        }
        break;
    case LLM_LANDLORD:
        if (const auto b = LandlordChosenBody::Decode(body, size)) {
            OnLandlordChosen(*b);
            return true;
        }
        break;
    case LLM_PLAY:
        if (const auto b = PlayBody::Decode(body, size)) {
            OnCardsPlayed(*b);
            return true;
        }
        break;
    case LLM_PASS:
        if (const auto b = PassBody::Decode(body, size)) {
            OnPass(*b);
            return true;
        }
        break;
    case LLM_NEW_ROUND:
        if (const auto b = NewRoundBody::Decode(body, size)) {
            OnNewRound(*b);
            return true;
        }
        break;
    case LLM_GAME_START:
        if (const auto b = GameStartBody::Decode(body, size)) {
            // The first bidder names the seat every clock and button of the
            // bidding is for.
            if (IsSeat(b->actSeat)) {
                OnGameStart(*b);
                return true;
            }
            WriteLog("landlord message %u dropped: first bidder %d is not a seat of the table", unsigned(id),
                int(b->actSeat));
        }
        break;
    case LLM_TURN_TIME:
        if (const auto b = TurnTimeBody::Decode(body, size)) {
            OnSeatTurnTime(*b);
            return true;
        }
        break;
    case LLM_RESTORE:
        if (const auto b = RestoreBody::Decode(body, size)) {
            OnRestore(*b);
            return true;
        }
        break;
    case MSG_AUTOPLAY_STATE:
        if (const auto b = AutoPlayStateBody::Decode(body, size)) {
            OnAutoPlayState(*b);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// ---- Bidding -----------------------------------------------------------------------

void CLandlordDlg::OnBidState(const BidStateBody& b)
{
    m_View.ClearBidSent();
    Game().ApplyBidState(b);
    const LandlordState& s = State();

    if (const UserRecord* user = IsSeat(b.actSeat) ? GetUserBySeat(std::uint8_t(b.actSeat)) : nullptr) {
        const QString folder = user->sex == 1 ? QStringLiteral("男") : QStringLiteral("女");
        PlaySound(folder + QStringLiteral("/叫%1分.wav").arg(b.voiceBid));
    }

    const bool ownBid = IsOwnTurn() && !IsLooker() && !s.m_Bids.bidOver;
    ShowBidButtons(ownBid);
    ApplyBidMarks();

    m_View.Clock().Hide(false, true);
    m_View.update();
    if (!s.m_Bids.bidOver)
        m_View.Clock().Start(PosOf(s.m_nActSeat), s.m_Bids.bidSeconds, CLandlordView::TIMER_CLOCK);
    if (s.m_Bids.bidDelayMs > 0)
        m_View.Pause(s.m_Bids.bidDelayMs);
}

void CLandlordDlg::OnGameStart(const GameStartBody& b)
{
    m_View.ClearBidSent();
    m_bHandOver = false;
    Game().ApplyGameStart(b);
    m_View.ResetTimeouts();

    m_View.LayoutCenterDeck(false);
    if (m_ResultDlg && m_ResultDlg->IsCreated())
        m_ResultDlg->hide();
    m_View.update();

    for (int pos = 0; pos < kSeats; ++pos) {
        if (LayoutElement* count = m_View.Layout().FindElement("位置张数-%02d", pos)) {
            count->SetText(QStringLiteral("（0张）"));
            count->m_bHidden = false;
        }
    }
    m_View.ResetTable();

    if (b.noDeal) {
        m_View.HideBidControls(false);
        m_View.ClearTable(false);
        m_View.PaintAll();
    } else {
        m_View.StopBackgroundMusic();
        CGameApp* app = CGameApp::Instance();
        const QString folder = (app ? app->GetRootDir() : QString()) + QStringLiteral("/Sound/");
        const QString one = folder + QStringLiteral("背景1.ogg");
        const QString two = folder + QStringLiteral("背景2.ogg");
        PlayBackgroundMusic(QRandomGenerator::global()->generate() % 2 == 0 ? one : two);
    }

    m_View.UpdateScoreInfo(true);
    m_View.PlayDealAnimation();

    if (IsLooker()) {
        if (CSkinRgnButton* show = m_View.Button(CLandlordView::IDC_SHOW_CARDS))
            show->setEnabled(true);
    }
    PlaySound(QStringLiteral("pia.wav"));

    if (IsOwnTurn() && !IsLooker())
        ShowBidButtons(true);
    ApplyBidMarks();

    m_View.Clock().Hide(false, true);
    m_View.update();
    m_View.Clock().Start(PosOf(State().m_nActSeat), State().m_Bids.bidSeconds, CLandlordView::TIMER_CLOCK);
}

void CLandlordDlg::OnLandlordChosen(const LandlordChosenBody& b)
{
    m_View.ClearBidSent();
    Game().ApplyLandlordChosen(b);
    const LandlordState& s = State();

    m_View.UpdateScoreInfo(false);
    m_View.ClearTable(false);
    m_View.HideBidControls(false);
    m_View.DrawAllHands(true);
    if (IsSeat(s.m_nLandlordSeat))
        m_View.ShowLandlordMark(PosOf(s.m_nLandlordSeat), true);
    else
        WriteLog("landlord message %u: landlord seat %d is not a seat of the table", unsigned(LLM_LANDLORD),
            int(s.m_nLandlordSeat));

    m_View.Clock().Start(PosOf(s.m_nLandlordSeat), s.m_nFirstTurnSeconds, CLandlordView::TIMER_CLOCK);
    RefreshPlayButtons(true);
}

// ---- Plays, passes and tricks ---------------------------------------------------------

void CLandlordDlg::OnCardsPlayed(const PlayBody& b)
{
    const int cleared = Game().ApplyPlay(b);
    const LandlordState& s = State();
    const auto player = std::size_t(b.seat);
    // The seat played its last cards: the hand ends here, whatever seat the
    // play names next. Its result follows (and may wait behind this
    // handler), but no turn opens meanwhile. The server's copy of the own
    // play clears nothing, its cards went when it was shown: it ends nothing.
    const bool endsHand = !m_bHandOver && cleared > 0 && CountCards(s.m_Hands[player].cards) == 0;
    if (endsHand)
        m_bHandOver = true;

    m_View.ClearHints();
    if (IsOwnTurn())
        RefreshPlayButtons(true);

    if (IsLooker() && CountFaceUp(s.m_Hands[player].cards) > 0) {
        m_View.RaiseCards(b.cards.data(), kRowSlots, true, true, 0);
        m_View.Pause(500);
    }

    m_View.ShowPlayedCards(b.cards.data(), kRowSlots, b.seat, false);
    m_View.ClearPlayedCards(b.nextSeat, false);
    CardRow& hand = State().m_Hands[player].cards;
    m_View.DrawHand(hand.data(), kRowSlots, b.seat, false, true);
    m_View.ShowCardCount(hand.data(), kRowSlots, b.seat, false, true);

    m_View.UpdateScoreInfo(false);
    m_View.PaintAll();
    if (IsOwnTurn())
        RefreshPlayButtons(true);

    if (endsHand)
        m_View.Clock().Hide(true, true);
    else if (!m_bHandOver)
        m_View.Clock().Start(
            PosOf(b.nextSeat), s.m_TurnSeconds[std::size_t(b.nextSeat)], CLandlordView::TIMER_CLOCK);
    m_View.PlayCardSound(b.seat, b.cards.data(), kRowSlots);

    // Holding fewer cards than the play asks for, there is mostly nothing
    // to think about: the turn passes by itself, unless the few cards left
    // beat the play (the rocket beats everything).
    const std::uint8_t mine = GetMySeat();
    if (IsOwnTurn() && !m_bHandOver && !m_View.IsAutoPlay(mine)) {
        const int played = CountFaceUp(b.cards);
        const int held = CountCards(State().m_Hands[mine].cards);
        if (held <= 2 && held < played && !Game().HandCanFollow(mine)) {
            m_View.Pause(1000);
            m_View.OnPass();
        }
    }
}

void CLandlordDlg::OnPass(const PassBody& b)
{
    Game().ApplyPass(b);
    if (!IsOwnTurn())
        RefreshPlayButtons(true);
    const LandlordState& s = State();
    const int last = s.m_nLastPlayer;
    if (!IsSeat(last))
        return;

    m_View.ShowPlayedCards(s.m_Played[std::size_t(last)].data(), kRowSlots, last, false);
    m_View.ClearPlayedCards(s.m_nActSeat, false);
    CardRow& hand = State().m_Hands[std::size_t(last)].cards;
    m_View.DrawHand(hand.data(), kRowSlots, last, false, true);
    m_View.ShowCardCount(hand.data(), kRowSlots, last, false, true);
    m_View.PaintAll();

    if (IsOwnTurn())
        RefreshPlayButtons(true);
    PlaySound(QStringLiteral("过牌.wav"));
    m_View.Clock().Start(
        PosOf(s.m_nActSeat), s.m_TurnSeconds[std::size_t(s.m_nActSeat)], CLandlordView::TIMER_CLOCK);

    // Nothing follows the rocket.
    const std::uint8_t mine = GetMySeat();
    if (IsOwnTurn() && !m_View.IsAutoPlay(mine)) {
        PatternResults kinds;
        Rules().Analyse(State().m_Played[std::size_t(last)].data(), kRowSlots, kinds);
        if (!kinds.empty() && kinds[0].kind == PatternKind::Rocket) {
            m_View.Pause(1000);
            m_View.OnPass();
        }
    }
}

void CLandlordDlg::OnNewRound(const NewRoundBody& b)
{
    Game().ApplyNewRound(b);
    const LandlordState& s = State();
    const int last = s.m_nLastPlayer;
    if (!IsSeat(last))
        return;

    m_View.ClearPlayedCards(-1, false);
    CardRow& hand = State().m_Hands[std::size_t(last)].cards;
    m_View.DrawHand(hand.data(), kRowSlots, last, false, true);
    m_View.ShowCardCount(hand.data(), kRowSlots, last, false, true);
    m_View.PaintAll();
    PlaySound(QStringLiteral("过牌.wav"));
    if (IsOwnTurn())
        RefreshPlayButtons(true);
    m_View.Clock().Start(
        PosOf(s.m_nActSeat), s.m_TurnSeconds[std::size_t(s.m_nActSeat)], CLandlordView::TIMER_CLOCK);
}

void CLandlordDlg::OnSeatTurnTime(const TurnTimeBody& b)
{
    if (!IsSeat(b.seat)) {
        WriteLog(
            "landlord message %u: seat %d is not a seat of the table", unsigned(LLM_TURN_TIME), int(b.seat));
        return;
    }
    Game().ApplyTurnTime(b);
}

// ---- Restore, result, auto-play marks ---------------------------------------------------

void CLandlordDlg::OnRestore(const RestoreBody& b)
{
    m_View.ClearBidSent();
    Game().ApplyRestore(b);
    const LandlordState& s = State();
    if (s.m_byPhase != kPhaseNone) {
        m_bHandOver = false;
        OnHandRestored();
    }
    // The server also answers a refused move with the table state; that
    // player never left.
    if (!IsLooker() && !b.refusedMove)
        OnReturnedToTable();

    m_View.DrawAllHands(false);
    m_View.UpdateScoreInfo(true);

    if (s.m_byPhase == kPhasePlaying) {
        ShowBidButtons(false);
        // The trick in progress is not shown again; what an earlier
        // connection left on the table goes.
        m_View.ClearPlayedCards(-1, false);
        m_View.DrawAllHands(true);
        m_View.ClearCenterDeck(true);
        // A restore may name no landlord (nor a last play): then there is
        // no mark to show.
        if (m_bRestoreMarksLandlord && IsSeat(s.m_nLandlordSeat))
            m_View.ShowLandlordMark(PosOf(s.m_nLandlordSeat), true);
        if (IsSeat(s.m_nActSeat))
            m_View.Clock().Start(
                PosOf(s.m_nActSeat), s.m_TurnSeconds[std::size_t(s.m_nActSeat)], CLandlordView::TIMER_CLOCK);
        if (IsOwnTurn())
            RefreshPlayButtons(true);
    } else if (s.m_byPhase == kPhaseBidding) {
        ShowBidButtons(IsOwnTurn() && !IsLooker());
        ApplyBidMarks();
        m_View.Clock().Hide(false, true);
        m_View.Clock().Start(PosOf(s.m_nActSeat), s.m_Bids.bidSeconds, CLandlordView::TIMER_CLOCK);
    }

    m_View.ApplyScale();
    m_View.update();
}

void CLandlordDlg::OnGameOver(const GameOverBody& b, const QByteArray& raw)
{
    Game().ApplyGameOver(b);
    m_LastResult = raw;
    ShowHandsAtEnd();
    ShowResultDialog(m_LastResult);
    WriteResultSummary(b);
}

void CLandlordDlg::ShowHandsAtEnd()
{
    // The arena's result leaves the phase and the seat to act as they were:
    // this, not the phase, keeps a click from offering the buttons again.
    m_bHandOver = true;
    m_View.CloseAutoPlayQuestion();
    m_View.DrawAllHands(true);
    for (int seat = 0; seat < kSeats; ++seat) {
        if (m_View.IsAutoPlay(seat))
            m_View.SetAutoPlayOff(seat, true);
    }
    m_View.Clock().Hide(true, true);
    for (int id : { CLandlordView::IDC_PASS, CLandlordView::IDC_PLAY, CLandlordView::IDC_HINT }) {
        if (CSkinRgnButton* button = m_View.Button(id))
            button->hide();
    }
}

void CLandlordDlg::OnReturnedToTable()
{
    AddChatLine(QStringLiteral("<c=255>系统消息：您回到游戏中"));
}

void CLandlordDlg::OnAutoPlayState(const AutoPlayStateBody& b)
{
    const QString name = ChatPlainText(GetUserNameBySeat(b.seat));
    if (b.on) {
        m_View.SetAutoPlayOn(b.seat, true);
        AddChatLine(QStringLiteral("<c=8421504>%1 已托管").arg(name));
    } else {
        m_View.SetAutoPlayOff(b.seat, true);
        AddChatLine(QStringLiteral("<c=8421504>%1 取消托管").arg(name));
    }
}
