// The mahjong messages from the server: each body is decoded from its exact
// size by the rules library's record (2007: 446 bytes and 20 per option),
// which also refuses a seat byte outside the table with a log line; the
// handler then changes the table state and the table.
#include "games/mahjong/MahjongDlg.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "frame/ChatMarkup.h"
#include "frame/GameApp.h"
#include "games/mahjong/ActionChoiceDlg.h"

using namespace Mahjong;

namespace {

// Maps a hu kind to the picture code that ShowAction takes. Self-drawn, on-kong and rob-kong each
// get their own code. Every other kind, including values this switch does not know, falls back to
// -5, which is the code OnActionAnnounced also shows for a hu claim.
int HuCode(int kind)
{
    switch (kind) {
    case kHuSelfDrawn:
        return -7;
    case kHuOnKong:
        return -15;
    case kHuRobKong:
        return -17;
    default:
        return -5;
    }
}

// Puts a drawn tile into the first empty slot of the hand, unless the hand
// holds it already.
void PutDrawn(HandSlots& hand, TileId drawn)
{
    // An absent draw (-1) is ignored, and so is a tile the hand already holds, so when a later
    // message carries the same draw the hand still ends up with one copy.
    if (drawn == -1 || std::find(hand.begin(), hand.end(), drawn) != hand.end())
        return;
    // The first -1 slot is the free one; a hand with no -1 slot leaves the drawn tile out.
    const auto slot = std::find(hand.begin(), hand.end(), TileId(-1));
    if (slot != hand.end())
        *slot = drawn;
}

// When Decode refuses a body it yields an empty optional, and OnGameMessage then skips that
// message's handler without any other effect.
template <typename Body> std::optional<Body> Read(const void* body, std::uint32_t length)
{
    return Body::Decode(body, qsizetype(length));
}

} // namespace

// Dispatches each id to exactly one handler and returns true in every case: for a known id, an
// unknown one, or a body that failed to decode.
bool CMahjongDlg::OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length)
{
    switch (id) {
    case MJM_ACTION:
        if (const auto b = Read<MahjongActionBody>(body, length))
            OnActionApplied(*b);
        break;
    case MJM_ANNOUNCE:
        if (const auto b = Read<MahjongAnnounceBody>(body, length))
            OnActionAnnounced(*b);
        break;
    case MJM_REFRESH:
        if (const auto b = Read<MahjongRefreshBody>(body, length))
            OnHandsRefresh(*b);
        break;
    case MJM_NEW_HAND:
        if (const auto b = Read<MahjongNewHandBody>(body, length))
            OnNewHand(*b);
        break;
    case MJM_STEP:
        if (const auto b = Read<MahjongStepBody>(body, length))
            OnDrawDiscard(*b);
        break;
    case MJM_THREE_CHOWS:
        if (const auto b = Read<MahjongThreeChowsBody>(body, length))
            OnThreeChows(*b);
        break;
    case MJM_DISCARD:
        if (const auto b = Read<MahjongDiscardOptionsBody>(body, length))
            OnDiscardOptions(*b);
        break;
    case MJM_RESULT:
        // The result body wraps the record, and only its result member reaches the handler.
        if (const auto b = Read<MahjongResultBody>(body, length))
            OnHandResult(b->result);
        break;
    case MJM_THINK_TIME:
        if (const auto b = Read<MahjongThinkTimeBody>(body, length))
            OnThinkTime(*b);
        break;
    case MJM_RESTORE:
        if (const auto b = Read<MahjongRestoreBody>(body, length))
            OnRestore(*b);
        break;
    case MJM_DRAW:
        if (const auto b = Read<MahjongDrawBody>(body, length))
            OnDraw(*b);
        break;
    case MJM_SUIT_DONE:
        if (const auto b = Read<MahjongSuitDoneBody>(body, length))
            OnSuitDeclared(*b);
        break;
    case MJM_PLAY_BEGIN:
        if (const auto b = Read<MahjongPlayBeginBody>(body, length))
            OnPlayBegins(*b);
        break;
    case MJM_HU:
        if (const auto b = Read<MahjongHuBody>(body, length))
            OnHuAnnounced(*b);
        break;
    case MSG_AUTOPLAY_STATE:
        if (const auto b = Read<MahjongAutoPlayBody>(body, length))
            OnAutoPlayState(*b);
        break;
    default:
        break;
    }
    return true;
}

// Both callers store the state byte from their message before calling this, so the check sees the
// server's new state rather than the old one.
void CMahjongDlg::CloseChoicePopupOutsideChoice()
{
    // The server has moved on for the seat (its answer came from auto-play
    // or the server's own computer): an open popup could only be refused.
    if (m_State.m_byState != kStateChoice && m_State.m_byState != kStateQuestion)
        m_View.DestroyChoicePopup();
}

void CMahjongDlg::TakeUnknownSuitsAsNone()
{
    // A value that names no suit would make every own tile "outside the
    // suit": all dimmed, none could be raised and the seat could not play.
    for (int seat = 0; seat < kSeats; ++seat) {
        std::int16_t& suit = m_State.m_nMissingSuit[std::size_t(seat)];
        // Only kSuitNone and 0 to 2 pass. For example, a stored 7 is logged and becomes kSuitNone,
        // which DimTilesOutsideSuit also treats as no suit.
        if (suit != kSuitNone && (suit < 0 || suit > 2)) {
            WriteLog(
                "mahjong: missing suit %d of seat %d is no suit; taken as none declared", int(suit), seat);
            suit = kSuitNone;
        }
    }
}

// Replaces only the tiles member of each seat, so other per-seat fields keep what OnNewHand or
// OnRestore set.
void CMahjongDlg::ApplySeatTiles(const std::array<SeatTiles, kSeats>& seats)
{
    for (int s = 0; s < kSeats; ++s)
        m_State.m_Seats[std::size_t(s)].tiles = seats[std::size_t(s)];
}

// Looks up the picture code for the kind, shows it at the seat, and returns the code it showed.
int CMahjongDlg::ShowHuAction(int seat, int kind)
{
    const int code = HuCode(kind);
    m_View.ShowAction(seat, code, nullptr, true);
    return code;
}

void CMahjongDlg::OnActionApplied(const MahjongActionBody& b)
{
    // The whole play state is copied from the message first, so the redraw, the clock and the lie
    // timer below all work from the server's values. The choice popup is then closed in every
    // case.
    m_State.m_byState = b.state;
    m_State.m_nCurrentSeat = b.currentSeat;
    m_State.m_Wall = b.wall;
    m_State.m_LyingTiles = b.lyingTiles;
    m_State.m_bLying = b.lying;
    m_State.m_nWindCount = b.windCount;
    m_State.m_nRainCount = b.rainCount;
    ShowWindRainCounts(true);
    ApplySeatTiles(b.seats);
    m_View.DestroyChoicePopup();
    m_View.update();
    const int actor = b.actingSeat;
    const int mine = OwnSeat();
    // A lying own seat takes its lie tile from the body; the lie-down case below replaces it with
    // newLieTile.
    if (m_State.m_bLying[std::size_t(actor)] && actor == mine)
        m_nLieTile = b.lyingLieTile;
    // picture stays 0 for actions without a picture, and nothing is shown for them. Unlike
    // OnActionAnnounced, concealed and added kongs get codes of their own here.
    int picture = 0;
    switch (b.action) {
    case kActChow:
        picture = -2;
        break;
    case kActPung:
        picture = -3;
        break;
    case kActKong:
    case kActKong2:
        picture = -4;
        break;
    case kActConcealedKong:
        picture = -9;
        break;
    case kActAddedKong:
        picture = -10;
        break;
    case kActLieDown:
        picture = -19;
        if (actor == mine)
            m_nLieTile = b.newLieTile;
        break;
    default:
        break;
    }
    if (picture != 0)
        m_View.ShowAction(actor, picture, nullptr, true);
    m_View.RedrawTable(true, false);
    const int cur = m_State.m_nCurrentSeat;
    // The clock restarts at the new current seat with that seat's think time. A current seat
    // outside the table leaves the clock as it was.
    if (IsSeat(cur))
        m_View.Clock().Start(PosOf(cur), m_nThinkTime[std::size_t(cur)], CMahjongView::TIMER_CLOCK);
    // When the own seat is lying and it is its turn, a 300 ms TIMER_LIE is set on the view.
    if (mine >= 0 && m_State.m_bLying[std::size_t(mine)] && cur == mine)
        m_View.SetTimer(CMahjongView::TIMER_LIE, 300);
}

void CMahjongDlg::OnActionAnnounced(const MahjongAnnounceBody& b)
{
    // Shows the picture for an action a seat announced. Insist and give-up also write the seat's
    // status, and they pass false as ShowAction's last argument where the other actions pass true.
    ApplySeatTiles(b.seats);
    const int seat = b.seat;
    switch (b.action) {
    case kActChow:
        m_View.ShowAction(seat, -2, nullptr, true);
        break;
    case kActPung:
        m_View.ShowAction(seat, -3, nullptr, true);
        break;
    case kActKong:
    case kActConcealedKong:
    case kActAddedKong:
    case kActKong2:
        m_View.ShowAction(seat, -4, nullptr, true);
        break;
    case kActHu:
        m_View.ShowAction(seat, -5, nullptr, true);
        break;
    case kActInsist:
        m_State.m_byStatus[std::size_t(seat)] = kStatusInsists;
        m_View.ShowAction(seat, -11, nullptr, false);
        break;
    case kActGiveUp:
        m_State.m_byStatus[std::size_t(seat)] = kStatusGaveUp;
        m_View.ShowAction(seat, -12, nullptr, false);
        break;
    default:
        break;
    }
    m_View.RedrawTable(true, false);
    // Insist and give-up hide the clock. Every other value, including ones the switch ignores,
    // restarts the clock at the announcing seat with that seat's think time.
    if (b.action == kActInsist || b.action == kActGiveUp)
        m_View.Clock().Hide(true, true);
    else
        m_View.Clock().Start(PosOf(seat), m_nThinkTime[std::size_t(seat)], CMahjongView::TIMER_CLOCK);
}

void CMahjongDlg::OnHandsRefresh(const MahjongRefreshBody& b)
{
    // Only the tiles and the wall change; the state, the current seat and the clock stay as they
    // were.
    ApplySeatTiles(b.seats);
    m_State.m_Wall = b.wall;
    m_View.RedrawTable(true, false);
}

void CMahjongDlg::OnNewHand(const MahjongNewHandBody& b)
{
    // Clears the previous hand's display first: the result sheet, the wall, the clock, the action
    // marks, the counts and the three element groups. The deal is copied in after that.
    m_ResultDlg.reset();
    // Every wall slot becomes {index, 0, -1} and is drawn in that form; the dealt wall from the
    // body is copied in further down, after the display reset.
    for (int i = 0; i < kWallSize; ++i)
        m_State.m_Wall[std::size_t(i)] = { std::uint8_t(i), 0, -1 };
    m_State.m_nWindCount = {};
    m_State.m_nRainCount = {};
    m_View.DrawWall(m_State.m_Wall, false);
    m_View.Clock().Hide(false, true);
    m_View.ClearActionMarks(false, true);
    ShowWindRainCounts(false);
    // For each position 00 to 03, hides the element of that number in each of the three named
    // groups.
    for (int v = 0; v < 4; ++v)
        for (const char* group : { "图片万", "图片条", "图片筒" })
            m_View.Layout().ShowElement(m_View.Layout().FindElement("%s-%02d", group, v), false, false);
    ResetHandState();

    // The state is set to declaring here rather than taken from the body.
    m_State.m_byState = kStateDeclaring;
    m_State.byte0 = b.byte0;
    m_State.byte1 = b.byte1;
    m_State.m_nCurrentSeat = b.currentSeat;
    m_State.m_byDealer = b.dealer;
    m_State.byte4 = b.byte4;
    m_State.byte1226 = b.byte5;
    m_State.m_Seats = b.seats;
    m_State.m_Wall = b.wall;
    m_State.m_nWildTile = b.wildTile;
    m_State.m_nWildIndicator = b.wildIndicator;
    m_State.m_nWildPos = b.wildPos;
    m_State.bytes1215 = b.bytes1180;
    m_nThinkTime = b.thinkTime;
    m_State.m_nSuitSeconds = b.suitSeconds;
    m_State.m_nBaseScore = b.baseScore;
    m_byDice1 = b.die1;
    m_byDice2 = b.die2;
    m_byDiceSeat = b.diceSeat;
    m_Reserved3 = b.reserved1170;
    m_State.m_bHu = {};
    // Every seat starts at -1; the declared suits arrive with OnPlayBegins or OnRestore.
    m_State.m_nMissingSuit = { -1, -1, -1, -1 };
    m_State.m_LyingTiles = {};
    m_State.m_bLying = {};
    m_State.m_nWindCount = {};
    m_State.m_nRainCount = {};
    m_nLieTile = -1;
    m_Hu = {};
    // The tile table is rebuilt before any hand is drawn, because DrawSeatHand sorts the hand and
    // marks wild tiles through the rules.
    m_Rules.BuildTileTable(m_Rules.WildKindOf(m_State.m_nWildIndicator));
    m_View.ShowTableLabels(true);
    if (IsSeat(m_State.m_byDealer))
        m_View.ShowDealerMark(PosOf(m_State.m_byDealer), true);
    m_View.Pause(500);
    // StartDeclaringPhase runs only when RollDice calls the lambda back, not at this point.
    m_View.RollDice(m_byDiceSeat, m_byDice1, m_byDice2, [this] { m_View.StartDeclaringPhase(); });
}

void CMahjongDlg::OnDrawDiscard(const MahjongStepBody& b)
{
    m_State.m_byState = b.state;
    m_State.m_nCurrentSeat = b.currentSeat;
    m_Reserved4 = b.reserved3;
    const int discarder = b.discardSeat;
    m_nLastDiscardSeat = std::uint8_t(discarder);
    const int cur = m_State.m_nCurrentSeat;
    // The drawn tile goes into the current seat's hand. If that seat is lying, m_nLieTile takes
    // the drawn tile, even when the current seat is not the own one.
    if (b.drawn != -1 && IsSeat(cur)) {
        PutDrawn(m_State.m_Seats[std::size_t(cur)].tiles.hand, b.drawn);
        if (m_State.m_bLying[std::size_t(cur)])
            m_nLieTile = b.drawn;
    }
    // A discard the row holds already was shown and spoken when it was
    // made (the own one at once, another after its claims were offered).
    const bool fresh = TakeDiscard(discarder, b.discarded, true);
    m_State.m_nLastDiscard = b.discarded;
    m_State.m_Wall = b.wall;
    m_View.UpdateSeatHand(discarder, false, false);
    m_View.RedrawSeatHand(discarder);
    m_View.update();
    if (fresh)
        m_View.ShowAction(discarder, b.discarded, nullptr, true);
    // The popup closes only if the new state is neither choice nor question.
    CloseChoicePopupOutsideChoice();
    m_View.RedrawTable(true, false);
    if (IsSeat(cur))
        m_View.Clock().Start(PosOf(cur), m_nThinkTime[std::size_t(cur)], CMahjongView::TIMER_CLOCK);
    const int mine = OwnSeat();
    // This is the same own-seat lie timer that OnActionApplied sets.
    if (mine >= 0 && m_State.m_bLying[std::size_t(mine)] && cur == mine)
        m_View.SetTimer(CMahjongView::TIMER_LIE, 300);
}

void CMahjongDlg::OnThreeChows(const MahjongThreeChowsBody& b)
{
    // Only the contractor and the other party get a status here; the remaining seats keep theirs.
    // The question popup opens only when the new state is kStateQuestion.
    m_State.m_byState = b.state;
    m_State.m_nCurrentSeat = b.currentSeat;
    m_State.m_Wall = b.wall;
    m_bQuestionPending = b.questionPending;
    ApplySeatTiles(b.seats);
    m_View.DestroyChoicePopup();
    m_View.update();
    m_View.Clock().Hide(true, true);
    m_View.ShowAction(b.contractorSeat, -13, nullptr, true);
    AddChatLine(QStringLiteral("<c=255>吃三摊，问其它两家是否坚持"));
    m_State.m_byStatus[b.contractorSeat] = kStatusContractor;
    m_State.m_byStatus[b.otherSeat] = kStatusOtherParty;
    m_View.RedrawTable(true, false);
    if (m_State.m_byState == kStateQuestion) {
        m_View.RedrawTable(true, false);
        m_View.ShowQuestionPopup();
    }
}

void CMahjongDlg::OnDiscardOptions(const MahjongDiscardOptionsBody& b)
{
    // Shows the discard and then offers the claim options.
    m_State.m_byState = b.state;
    m_State.m_nCurrentSeat = b.currentSeat;
    const int discarder = b.discardSeat;
    m_nLastDiscardSeat = std::uint8_t(discarder);
    m_bChoicePending = b.choicePending;
    m_State.m_nLastDiscard = b.discarded;
    // The discard's highlight is cleared only when the message carries no draw. silent suppresses
    // the discard picture, but the tile still moves into the row.
    const bool fresh = TakeDiscard(discarder, b.discarded, b.drawn == -1);
    if (!b.silent && fresh)
        m_View.ShowAction(discarder, b.discarded, nullptr, true);
    m_View.UpdateSeatHand(discarder, false, true);
    m_View.RedrawSeatHand(discarder);
    // The wait keeps the window alive; a message that arrives meanwhile is
    // held by the frame and handled after this one, so nothing it sets is
    // written over below.
    m_View.Pause(300);
    m_State.m_Wall = b.wall;
    const int cur = m_State.m_nCurrentSeat;
    if (IsSeat(cur))
        PutDrawn(m_State.m_Seats[std::size_t(cur)].tiles.hand, b.drawn);
    m_View.RedrawTable(true, false);
    m_View.Clock().ShowWaiting();
    const int mine = OwnSeat();
    // Closes the popup when the own seat has no pending choice or no seat at all. ShowChoicePopup
    // is called afterwards in every case, with all the options from the body.
    if (mine < 0 || !m_bChoicePending[std::size_t(mine)])
        m_View.DestroyChoicePopup(); // an earlier offer the server has settled
    m_View.ShowChoicePopup(std::vector<ChoiceOption>(b.options.begin(), b.options.end()));
}

void CMahjongDlg::WriteResultChat(const MahjongResult& rec)
{
    // A looker without a seat gets only the heading line.
    m_ChatOut.AddText(QStringLiteral("本局游戏结果："), true);
    const int mine = OwnSeat();
    if (mine < 0)
        return;
    // The column is 20 bytes wide on a panel wider than 180 and 14 bytes otherwise.
    const int width = m_nPanelWidth > 180 ? 20 : 14;
    QString lines;
    // Writes four lines. The first is for the seat PrevSeat gives for the own seat, and each
    // following line steps by PrevSeat again.
    int seat = PrevSeat(mine);
    for (int i = 0; i < kSeats; ++i) {
        // The blank in front belongs to the padded column; columns line up
        // by the bytes the text takes on the wire.
        const QString name = QStringLiteral(" ") + ChatPlainText(NameOf(seat));
        const qsizetype used = Gbk::Encode(name).size();
        // Padding counts GBK bytes, not characters. For example, a blank plus two Chinese
        // characters takes 5 bytes, so a 14-wide column adds 9 spaces. A name longer than the
        // width gets no padding.
        const QString padded = name + QString(std::max<qsizetype>(0, width - used), QLatin1Char(' '));
        // Game type 1 shows amount; every other game type shows total.
        const std::int64_t amount
            = m_nGameType == 1 ? rec.amount[std::size_t(seat)] : rec.total[std::size_t(seat)];
        lines += padded + QStringLiteral(" ") + QString::number(amount) + QStringLiteral("\r\n");
        seat = PrevSeat(seat);
    }
    m_ChatOut.AddText(lines, true);
}

void CMahjongDlg::OnHandResult(const MahjongResult& rec)
{
    m_LastResult = rec;
    // Clears the raised, dimmed and lying sets so the redraw below draws every tile plainly.
    m_View.m_RaisedSet.clear();
    m_View.m_DimmedSet.clear();
    m_View.m_LyingSet.clear();
    // A winner outside the table shows no hu picture. The supplier's picture uses the code the
    // record stores for the winner.
    if (IsSeat(rec.winner)) {
        ShowHuAction(rec.winner, rec.huKind[rec.winner]);
        const int supplier = rec.supplier[rec.winner];
        if (IsSeat(supplier))
            m_View.ShowAction(supplier, rec.supplierCode[rec.winner], nullptr, false);
    }
    m_State.m_HandExtras = rec.handExtras;
    m_State.m_Seats = rec.seats;
    // The wait comes before any teardown, so the hu pictures stay on screen for that second.
    m_View.Pause(1000);
    m_View.StopAllAutoPlay();
    m_View.DestroyChoicePopup();
    m_View.Clock().Hide(true, true);
    m_State.m_byState = kStateIdle;
    m_View.RedrawTable(true, true);
    ShowResult(m_LastResult);
    m_State.m_byState = kStateIdle;
    WriteResultChat(m_LastResult);
}

void CMahjongDlg::OnThinkTime(const MahjongThinkTimeBody& b)
{
    // The new value is used at the seat's next clock start; a running clock is not restarted here.
    m_nThinkTime[b.seat] = b.seconds;
}

void CMahjongDlg::OnRestore(const MahjongRestoreBody& b)
{
    // Replaces the whole table state, normalizes the suits and rebuilds the tile table. It then
    // copies the turn and dice groups byte for byte, so TurnGroup can give them back as received.
    m_State = b.state;
    TakeUnknownSuitsAsNone();
    m_Rules.BuildTileTable(m_Rules.WildKindOf(m_State.m_nWildIndicator));
    m_Reserved4 = b.turn.reserved4;
    m_TurnReserved1 = b.turn.reserved1;
    m_TurnReserved3 = b.turn.reserved3;
    m_nLastDiscardSeat = b.turn.lastDiscardSeat;
    m_nThinkTime = b.turn.thinkTime;
    m_TurnReserved = b.turn.reserved12;
    m_bChoicePending = b.turn.choicePending;
    m_bQuestionPending = b.turn.questionPending;
    m_Reserved1 = b.dice.reserved1;
    m_Reserved2 = b.dice.reserved2;
    m_byDice1 = b.dice.die1;
    m_byDice2 = b.dice.die2;
    m_byDiceSeat = b.dice.diceSeat;
    m_Reserved3 = b.dice.reserved3;
    // Lookers get no return notice.
    if (!IsLooker()) {
        ShowFloatingText(QStringLiteral("系统消息：您回到游戏中"));
        AddChatLine(QStringLiteral("<c=255>系统消息：您回到游戏中"));
    }
    const int state = m_State.m_byState;
    // Idle clears the wall, the clock and auto-play. Playing restores labels, the dealer mark, the
    // clock, the suit marks and the hu pictures. Any state other than idle gets a table redraw.
    if (state == kStateIdle) {
        m_View.StopAllAutoPlay();
        m_View.ClearWall(false);
        m_View.Clock().Hide(false, true);
    }
    if (state == kStatePlaying) {
        ShowWindRainCounts(false);
        m_View.ShowTableLabels(false);
        if (IsSeat(m_State.m_byDealer))
            m_View.ShowDealerMark(PosOf(m_State.m_byDealer), false);
        const int cur = m_State.m_nCurrentSeat;
        if (IsSeat(cur))
            m_View.Clock().Start(PosOf(cur), m_nThinkTime[std::size_t(cur)], CMahjongView::TIMER_CLOCK);
        ShowMissingSuitMarks(false);
        m_View.ClearActionMarks(false, true);
        for (int seat = 0; seat < kSeats; ++seat) {
            // Only seats marked hu get their picture again and their m_Hu entry from the body's
            // arrays.
            if (!m_State.m_bHu[std::size_t(seat)])
                continue;
            ShowHuAction(seat, b.huKind[std::size_t(seat)]);
            m_Hu[std::size_t(seat)] = { b.huSupplier[std::size_t(seat)], b.huTile[std::size_t(seat)] };
        }
    }
    if (state != kStateIdle)
        m_View.RedrawTable(false, false);
    const int mine = OwnSeat();
    if (!IsLooker() && mine >= 0 && m_bChoicePending[std::size_t(mine)]) {
        std::vector<ChoiceOption> options;
        // Options whose action is 0 are left out, and the popup opens only if any option remains.
        for (const ChoiceOption& o : b.options)
            if (o.action != 0)
                options.push_back(o);
        if (!options.empty())
            m_View.ShowChoicePopup(options);
    }
    m_View.Layout().RedrawRect(m_View.ClientRect(), false);
    m_View.update();
}

void CMahjongDlg::OnDraw(const MahjongDrawBody& b)
{
    // Only the current seat, the wall and the hand change here; the display waits for the 550 ms
    // TIMER_DRAW on the view.
    m_State.m_nCurrentSeat = b.currentSeat;
    m_nLastDiscardSeat = b.lastDiscardSeat;
    m_State.m_Wall = b.wall;
    const int cur = m_State.m_nCurrentSeat;
    if (IsSeat(cur))
        PutDrawn(m_State.m_Seats[std::size_t(cur)].tiles.hand, b.drawn);
    m_View.SetTimer(CMahjongView::TIMER_DRAW, 550);
}

void CMahjongDlg::OnSuitDeclared(const MahjongSuitDoneBody& b)
{
    // Only a chat line is added. m_nMissingSuit changes only in OnPlayBegins and OnRestore.
    AddChatLine(QStringLiteral("<c=8421504>%1 <>已经完成定缺了").arg(ChatPlainText(NameOf(b.seat))));
    m_View.update();
}

void CMahjongDlg::OnPlayBegins(const MahjongPlayBeginBody& b)
{
    m_State.byte1226 = b.byte0;
    m_State.m_nCurrentSeat = b.currentSeat;
    // The state is stored before CloseChoicePopupOutsideChoice, and the suits are normalized
    // before ShowMissingSuitMarks reads them.
    m_State.m_byState = b.state;
    CloseChoicePopupOutsideChoice();
    m_State.m_nMissingSuit = b.missingSuit;
    TakeUnknownSuitsAsNone();
    HideMissingSuitChoice();
    ShowMissingSuitMarks(true);
    m_View.RedrawTable(true, false);
    const int cur = m_State.m_nCurrentSeat;
    if (IsSeat(cur))
        m_View.Clock().Start(PosOf(cur), m_nThinkTime[std::size_t(cur)], CMahjongView::TIMER_CLOCK);
}

void CMahjongDlg::OnHuAnnounced(const MahjongHuBody& b)
{
    const int seat = b.seat;
    // Records the supplier and the tile, shows the hu picture, marks the seat as hu and redraws
    // its hand. The popup closes only when the seat is the own one.
    m_Hu[std::size_t(seat)] = { b.supplier, b.tile };
    ShowHuAction(seat, b.huKind);
    m_State.m_bHu[std::size_t(seat)] = 1;
    m_View.UpdateSeatHand(seat, false, true);
    m_View.RedrawSeatHand(seat);
    if (seat == OwnSeat())
        m_View.DestroyChoicePopup();
}

void CMahjongDlg::OnAutoPlayState(const MahjongAutoPlayBody& b)
{
    const int seat = int(b.seat);
    const QString name = ChatPlainText(NameOf(seat));
    // Switches auto-play on or off for the seat in the view and adds the matching chat line.
    if (b.on) {
        m_View.AutoPlayOn(seat, true);
        AddChatLine(QStringLiteral("<c=8421504>%1 已托管").arg(name));
    } else {
        m_View.AutoPlayOff(seat, true);
        AddChatLine(QStringLiteral("<c=8421504>%1 取消托管").arg(name));
    }
}
