/*
 * Runs a mahjong hand on the server. It shuffles and deals from a wall broken by the dice,
 * collects each seat's missing suit, then drives play through discards, claim offers, options on a
 * seat's own draw, kongs, lying down and the three-chows question. The hand ends when the wall
 * runs dry or at most one seat is still active. m_Pending says which answer the table waits for,
 * while m_Offers and m_Answered hold each seat's open offers. Most steps hand the turn on through
 * GiveTurn or NextSeatDraws. The game start, accepted messages and timer ticks all end by calling
 * RunComputer, and a move that breaks the rules is answered with a restore.
 */
#include "peers/mahjong/MahjongTableEngine.h"

#include "foundation/core/Log.h"
#include "games/mahjong/rules/MahjongAutoPlay.h"
#include "peers/mahjong/MahjongBot.h"
#include "peers/mahjong/MahjongHand.h"

#include <QRandomGenerator>
#include <algorithm>
#include <numeric>

using namespace Mahjong;

namespace {
// First wall position of each seat's segment of the wall.
constexpr std::array<int, kSeats> kSegmentStart { 0, 28, 56, 82 };
// These are the tiles dealt to each seat in the rounds; the dealer then takes one more as its
// draw.
constexpr int kDealtTiles = 13;

bool IsKongAction(std::uint8_t a)
{
    return a == kActKong || a == kActConcealedKong || a == kActAddedKong || a == kActKong2;
}
} // namespace

// A zero seed takes one from the system generator, so only a nonzero seed repeats the same deals.
CMahjongTableEngine::CMahjongTableEngine(MahjongEngineConfig config)
    : m_config(config)
    , m_Rng(config.seed ? config.seed : QRandomGenerator::system()->generate())
{
    m_Rules.Init(kSeats, kTiles);
    m_Rules.m_pState = &m_State;
    // Each tick makes one computer move while the hand runs, then calls RunComputer.
    QObject::connect(&m_ComputerTimer, &QTimer::timeout, &m_ComputerTimer, [this] {
        if (m_bRunning)
            ComputerMove();
        RunComputer();
    });
    // Single-shot, so the declaring deadline fires at most once per start.
    m_DeclareTimer.setSingleShot(true);
    QObject::connect(&m_DeclareTimer, &QTimer::timeout, &m_DeclareTimer, [this] { DeclareForLateSeats(); });
}

CMahjongTableEngine::~CMahjongTableEngine() = default;

bool CMahjongTableEngine::IsActive(int seat) const
{
    return IsSeat(seat) && !m_State.m_bHu[std::size_t(seat)];
}

int CMahjongTableEngine::ActiveSeats() const
{
    int n = 0;
    for (int s = 0; s < kSeats; ++s)
        n += IsActive(s) ? 1 : 0;
    return n;
}

// Walks seat by seat with PrevSeat, the order used for turns and claims, skipping seats that have
// won. The seat itself is checked last. If no seat is active, the seat given is returned.
int CMahjongTableEngine::NextActiveSeat(int seat) const
{
    int s = seat;
    for (int i = 0; i < kSeats; ++i) {
        s = PrevSeat(s);
        if (IsActive(s))
            return s;
    }
    return seat;
}

QList<ChoiceOption> CMahjongTableEngine::OffersOf(int seat) const
{
    // Offers count only while claims or self options are pending and the seat has not answered
    // yet. During a question there are none.
    if (!IsSeat(seat) || m_Pending == Pending::None || m_Pending == Pending::Question
        || m_Answered[std::size_t(seat)])
        return {};
    return m_Offers[std::size_t(seat)];
}

// --- the deal and the missing suits ---

void CMahjongTableEngine::OnGameStart(ITableHost& host)
{
    StartSeats(host);
    Deal();
    RunComputer();
}

void CMahjongTableEngine::Deal()
{
    std::array<TileId, kTiles> tiles;
    std::iota(tiles.begin(), tiles.end(), TileId(0));
    std::shuffle(tiles.begin(), tiles.end(), m_Rng);
    // When m_nNextDealer is not a seat, seat 0 deals.
    const int dealer = IsSeat(m_nNextDealer) ? m_nNextDealer : 0;

    // Everything left from the last hand is reset here, before any message goes out.
    m_State = MahjongTableState {};
    m_Turn = MahjongTurnGroup {};
    m_Turn.thinkTime.fill(m_config.thinkSeconds);
    m_Dice = MahjongDiceGroup {};
    m_Dice.die1 = std::uint8_t(m_Rng() % 6 + 1);
    m_Dice.die2 = std::uint8_t(m_Rng() % 6 + 1);
    m_Dice.diceSeat = std::uint8_t(dealer);
    // The wall is broken at the dealer's segment start plus twice the dice total, wrapping round.
    // Dealer 1 rolling 3 and 4 starts at 28 + 14 = 42.
    const int start = (kSegmentStart[std::size_t(dealer)] + 2 * (m_Dice.die1 + m_Dice.die2)) % kWallSize;
    // m_DrawOrder[i] is the wall position of the i-th draw, and shuffled tile i is placed there,
    // so tiles are drawn in shuffle order.
    for (int i = 0; i < kWallSize; ++i) {
        const int pos = (start + i) % kWallSize;
        m_DrawOrder[std::size_t(i)] = std::uint8_t(pos);
        m_WallTiles[std::size_t(pos)] = tiles[std::size_t(i)];
    }
    m_nWallNext = 0;
    m_nWallEnd = kWallSize;
    m_Declared.fill(false);
    m_Pending = Pending::None;
    for (auto& o : m_Offers)
        o.clear();
    m_Answered.fill(false);
    m_HuSupplier.fill(kNoSeat);
    m_HuTile.fill(-1);
    m_HuKind.fill(0);
    m_Chows.fill(0);
    m_LieTile.fill(-1);
    m_Items = {};
    m_Amount.fill(0);
    m_nLastWinner = m_nFirstWinner = -1;
    m_bAfterKong = false;

    // The wild tile lies face up at the tail of the wall and is drawn last.
    const int wildPos = m_DrawOrder[kWallSize - 1];
    m_State.m_byState = kStateDeclaring;
    m_State.m_nCurrentSeat = std::uint8_t(dealer);
    m_State.m_byDealer = std::uint8_t(dealer);
    m_State.m_nWildPos = std::int16_t(wildPos);
    m_State.m_nWildTile = m_WallTiles[std::size_t(wildPos)];
    m_State.m_nWildIndicator = m_State.m_nWildTile;
    m_State.m_nSuitSeconds = m_config.suitSeconds;
    m_State.m_nBaseScore = m_config.baseScore;
    // The wild tile is written into the shared wall, so every seat sees it face up.
    m_State.m_Wall[std::size_t(wildPos)].tile = m_State.m_nWildTile;
    // The table is built for this hand's wild kind before any hand is sorted.
    m_Rules.BuildTileTable(m_Rules.WildKindOf(m_State.m_nWildIndicator));

    // Each of the thirteen rounds starts at the dealer and goes on with (dealer - i) mod seats.
    // The hands are sorted before the dealer's extra tile arrives, so that tile keeps its drawn
    // mark.
    for (int round = 0; round < kDealtTiles; ++round)
        for (int i = 0; i < kSeats; ++i)
            TakeIntoHand((dealer + kSeats - i) % kSeats, DrawFromWall(), false);
    for (int s = 0; s < kSeats; ++s)
        m_Rules.SortHand(m_State.m_Seats[std::size_t(s)].tiles.hand.data(), kHandSlots);
    TakeIntoHand(dealer, DrawFromWall(), true);

    // Each viewer gets its own new-hand body, with the other seats' tiles hidden.
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        MahjongNewHandBody b;
        b.byte0 = m_State.byte0;
        b.byte1 = m_State.byte1;
        b.currentSeat = m_State.m_nCurrentSeat;
        b.dealer = m_State.m_byDealer;
        b.byte4 = m_State.byte4;
        b.byte5 = m_State.byte1226;
        for (int o = 0; o < kSeats; ++o) {
            b.seats[std::size_t(o)] = m_State.m_Seats[std::size_t(o)];
            b.seats[std::size_t(o)].tiles = SeatSeenBy(o, viewer);
        }
        b.wall = m_State.m_Wall;
        b.die1 = m_Dice.die1;
        b.die2 = m_Dice.die2;
        b.diceSeat = m_Dice.diceSeat;
        b.wildTile = m_State.m_nWildTile;
        b.wildIndicator = m_State.m_nWildIndicator;
        b.wildPos = m_State.m_nWildPos;
        b.thinkTime = m_Turn.thinkTime;
        b.suitSeconds = m_State.m_nSuitSeconds;
        b.baseScore = m_State.m_nBaseScore;
        m_pHost->SendToSeat(viewer, MJM_NEW_HAND, b.Encode());
    }
    // Only a person can be late: the computer declares at once.
    bool person = false;
    // With only computer seats, no deadline is started; their declarations come from RunComputer.
    // The deadline is the suit time plus grace, in milliseconds: 10 s with 2000 ms of grace fires
    // after 12000 ms, and a negative total starts at 0.
    for (int s = 0; s < kSeats; ++s)
        person = person || !IsComputerSeat(s);
    if (person)
        m_DeclareTimer.start(std::max(0, m_config.suitSeconds * 1000 + m_config.declareGraceMs));
}

void CMahjongTableEngine::Declare(int seat, int suit)
{
    if (m_State.m_byState != kStateDeclaring || suit < kSuitWan || suit > kSuitTong)
        return Refuse(seat, "a missing suit outside the declaring");
    if (m_Declared[std::size_t(seat)])
        return; // the first declaration stands
    m_Declared[std::size_t(seat)] = true;
    m_State.m_nMissingSuit[std::size_t(seat)] = std::int16_t(suit);
    m_pHost->SendToTable(MJM_SUIT_DONE, MahjongSuitDoneBody { std::uint8_t(seat) }.Encode());
    // The last declaration starts play. A later one fails the state check above and is refused.
    if (std::all_of(m_Declared.begin(), m_Declared.end(), [](bool d) { return d; }))
        BeginPlay();
}

void CMahjongTableEngine::DeclareForLateSeats()
{
    if (!m_bRunning || m_State.m_byState != kStateDeclaring)
        return;
    // The state is checked again on each pass, because one Declare may start play, and an
    // automatic win may follow at once.
    for (int s = 0; s < kSeats && m_State.m_byState == kStateDeclaring; ++s)
        if (!m_Declared[std::size_t(s)])
            Declare(s,
                MahjongAutoPlay::ChooseMissingSuit(
                    m_State.m_Seats[std::size_t(s)].tiles.hand.data(), kHandSlots));
    RunComputer();
}

void CMahjongTableEngine::BeginPlay()
{
    m_DeclareTimer.stop();
    m_State.m_byState = kStatePlaying;
    m_State.m_nCurrentSeat = m_State.m_byDealer;
    MahjongPlayBeginBody b;
    b.byte0 = m_State.byte1226;
    b.currentSeat = m_State.m_nCurrentSeat;
    b.state = kStatePlaying;
    b.missingSuit = m_State.m_nMissingSuit;
    m_pHost->SendToTable(MJM_PLAY_BEGIN, b.Encode());
    // The dealer already holds fourteen tiles with one drawn, so a person dealer's winning deal is
    // taken at once.
    CheckAutoWin(m_State.m_nCurrentSeat);
}

// --- messages from the seats ---

void CMahjongTableEngine::OnGameMessage(ITableHost& host, int seat, std::uint32_t id, const QByteArray& body)
{
    // The host is kept on every call, because the sends in the later steps go through m_pHost.
    m_pHost = &host;
    if (!m_bRunning || !IsSeat(seat))
        return;
    const Wire::CMessageTable& table = MahjongWire::Table();
    if (!table.Find(id, Wire::Flow::ToServer)) {
        WriteLog("mahjong table: message %u from seat %d is not a mahjong message", id, seat);
        return;
    }
    // Accept checks the body length for this id before any Decode reads it.
    if (!table.Accept(id, std::size_t(body.size()), Wire::Flow::ToServer, "mahjong table"))
        return;
    // The seat byte of a body is the sender's claim; the session's seat counts.
    switch (id) {
    case MJM_C_MISSING_SUIT:
        if (const auto b = MahjongMissingSuitBody::Decode(body.constData(), body.size()))
            Declare(seat, b->suit);
        break;
    case MJM_C_DISCARD:
        if (const auto b = MahjongDiscardBody::Decode(body.constData(), body.size()))
            Discard(seat, b->tile);
        break;
    case MJM_C_CHOICE:
        if (const auto b = MahjongChoiceBody::Decode(body.constData(), body.size()))
            Answer(seat, b->option);
        break;
    case MJM_C_INSIST:
        // Any action other than kActQuestion counts as giving up.
        if (const auto b = MahjongChoiceBody::Decode(body.constData(), body.size()))
            AnswerQuestion(seat, b->option.action == kActQuestion);
        break;
    // Low-time notices are accepted and change nothing.
    case MJM_C_TIME_LOW:
    default:
        break;
    }
    // Every message that gets this far ends by letting computer seats move.
    RunComputer();
}

QByteArray CMahjongTableEngine::AutoPlayState(int seat, bool on) const
{
    return MahjongAutoPlayBody { std::uint32_t(seat), on ? 1u : 0u }.Encode();
}

void CMahjongTableEngine::SendRestore(int seat)
{
    m_pHost->SendToSeat(seat, MJM_RESTORE, RestoreFor(seat).Encode());
}

void CMahjongTableEngine::Refuse(int seat, const char* why)
{
    // The refusal count is also what RunComputer watches to stop looping after a refused computer
    // move.
    ++m_nRefused;
    WriteLog("mahjong table: seat %d sent %s; it gets the table state again", seat, why);
    m_pHost->SendToSeat(seat, MJM_RESTORE, RestoreFor(seat).Encode());
}

// --- discards and claims ---

void CMahjongTableEngine::Discard(int seat, TileId raw)
{
    if (m_State.m_byState != kStatePlaying || m_Pending != Pending::None || seat != m_State.m_nCurrentSeat)
        return Refuse(seat, "a discard out of turn");
    HandSlots& hand = m_State.m_Seats[std::size_t(seat)].tiles.hand;
    // An exact match is tried first, then the same tile with or without the drawn mark, so a
    // client may send either form.
    auto it = std::find(hand.begin(), hand.end(), raw);
    if (it == hand.end() && IsTileValue(raw))
        it = std::find_if(
            hand.begin(), hand.end(), [raw](TileId t) { return t >= 0 && StripDrawn(t) == StripDrawn(raw); });
    // A value that is not a tile is refused even if found as it is, so kEmpty never matches an
    // empty slot.
    if (it == hand.end() || !IsTileValue(raw))
        return Refuse(seat, "a tile the seat does not hold");
    const TileId stored = *it;
    const TileId tile = StripDrawn(stored);
    const int missing = m_State.m_nMissingSuit[std::size_t(seat)];
    if (m_Rules.CheckDiscard(seat, &stored, 1).refused)
        return Refuse(seat, "an ordinary tile after giving up");
    // A lying seat may only discard its lie tile.
    if (m_State.m_bLying[std::size_t(seat)] && StripDrawn(m_LieTile[std::size_t(seat)]) != tile)
        return Refuse(seat, "a tile other than the lie tile");
    if (!m_Rules.CanDiscard(hand.data(), kHandSlots, missing, tile))
        return Refuse(seat, "a tile outside the missing suit while holding it");

    *it = kEmpty;
    // Removing the tile and stripping every drawn mark ends the draw, so DrawnSlot finds nothing
    // until the next draw.
    for (TileId& t : hand)
        t = t >= 0 ? StripDrawn(t) : t;
    AppendDiscard(seat, tile);
    m_State.m_nLastDiscard = tile;
    m_Turn.lastDiscardSeat = std::uint8_t(seat);
    // A win counts as on a kong only on the draw right after the kong; a discard ends that chance.
    m_bAfterKong = false;
    OfferClaims(seat, tile);
}

void CMahjongTableEngine::OfferClaims(int discarder, TileId tile)
{
    bool any = false;
    m_Answered.fill(false);
    for (int s = 0; s < kSeats; ++s) {
        // The discarder never gets offers on its own tile.
        m_Offers[std::size_t(s)] = s == discarder ? QList<ChoiceOption> {} : ClaimOptions(s, discarder, tile);
        m_Turn.choicePending[std::size_t(s)] = m_Offers[std::size_t(s)].isEmpty() ? 0 : 1;
        any = any || !m_Offers[std::size_t(s)].isEmpty();
    }
    // If nobody can claim, the next seat draws at once and no options message is sent.
    if (!any)
        return NextSeatDraws(discarder, tile, false);
    m_Pending = Pending::Claims;
    m_nClaimDiscarder = discarder;
    m_nClaimTile = tile;
    m_State.m_byState = kStateChoice;
    // The current seat already points at the seat that draws if everyone passes.
    m_State.m_nCurrentSeat = std::uint8_t(NextActiveSeat(discarder));
    SendDiscardOptions(discarder, tile, kEmpty, false);
}

void CMahjongTableEngine::Answer(int seat, const ChoiceOption& option)
{
    const auto i = std::size_t(seat);
    if ((m_Pending != Pending::Claims && m_Pending != Pending::SelfOptions) || m_Offers[i].isEmpty()
        || m_Answered[i]) {
        // A click in a choice state passes for every seat; only an offered
        // seat's answer counts.
        WriteLog("mahjong table: an answer from seat %d, which has no claim to answer, is ignored", seat);
        return;
    }
    // A pass is always allowed; anything else must equal one of the offers.
    if (!option.IsPass() && !m_Offers[i].contains(option))
        return Refuse(seat, "a claim that was not offered");
    m_Answered[i] = true;
    m_Answers[i] = option.IsPass() ? ChoiceOption::Pass() : option;
    m_Turn.choicePending[i] = 0;
    // Self options belong to one seat only, so its answer is resolved at once.
    if (m_Pending == Pending::SelfOptions)
        return ResolveSelfOption(seat, m_Answers[i]);
    // Claims on a discard wait until every offered seat has answered.
    for (int s = 0; s < kSeats; ++s)
        if (!m_Offers[std::size_t(s)].isEmpty() && !m_Answered[std::size_t(s)])
            return;
    ResolveClaims();
}

void CMahjongTableEngine::ResolveClaims()
{
    m_Pending = Pending::None;
    const int d = m_nClaimDiscarder;
    const TileId t = m_nClaimTile;
    std::array<int, kSeats - 1> order {};
    // order holds the other seats in turn order after the discarder, reached by repeated PrevSeat.
    for (int i = 0, s = d; i < kSeats - 1; ++i)
        order[std::size_t(i)] = s = PrevSeat(s);
    auto answered = [&](int s, auto pred) {
        return !m_Offers[std::size_t(s)].isEmpty() && pred(m_Answers[std::size_t(s)].action);
    };
    // Every seat that answers with a win wins on the same discard. The last of them in order is
    // kept, so the turn passes on after it.
    int lastWinner = -1;
    for (int s : order)
        if (answered(s, [](std::uint8_t a) { return a == kActHu; }))
            lastWinner = s;
    if (lastWinner >= 0) {
        MarkDiscardClaimed(d, t);
        // m_bRunning is checked again because each win can end the hand.
        for (int s : order)
            if (m_bRunning && answered(s, [](std::uint8_t a) { return a == kActHu; }))
                Win(s, d, t, kHuDiscard);
        if (m_bRunning)
            GiveTurn(NextActiveSeat(lastWinner), 0, NextActiveSeat(lastWinner), true);
        return;
    }
    // Kong and pung outrank chow. Within one rank, the seat first in turn order takes the tile.
    for (auto claims : { +[](std::uint8_t a) { return IsKongAction(a) || a == kActPung; },
             +[](std::uint8_t a) { return a == kActChow; } })
        for (int s : order)
            if (answered(s, claims))
                return Claim(s, m_Answers[std::size_t(s)], d);
    // Everyone passed, so the next seat draws and the options body is flagged as repeated.
    NextSeatDraws(d, t, true);
}

void CMahjongTableEngine::Claim(int seat, const ChoiceOption& option, int discarder)
{
    SeatTiles& st = m_State.m_Seats[std::size_t(seat)].tiles;
    const TileId t = option.claimedTile;
    const int kind = TileKind(t);
    Meld meld;
    meld.fromSeat = std::int16_t(discarder);
    meld.claimedTile = t;
    if (option.action == kActChow) {
        // A chow removes only its two hand tiles, by kind; the claimed tile never entered the
        // hand.
        for (TileId x : option.tiles)
            if (x >= 0 && x != t)
                RemoveFromHand(seat, TileKind(x), 1);
        meld.type = kMeldChow;
    } else {
        const bool kong = IsKongAction(option.action);
        // A kong takes three of the kind from the hand, a pung two.
        RemoveFromHand(seat, kind, kong ? 3 : 2);
        meld.type = kong ? kMeldKong : kMeldPung;
    }
    // The meld keeps the four tile slots exactly as the offer listed them.
    std::copy_n(option.tiles.begin(), 4, meld.tiles.begin());
    for (Meld& m : st.melds)
        if (m.IsEmpty()) {
            m = meld;
            break;
        }
    m_Rules.SortHand(st.hand.data(), kHandSlots);
    MarkDiscardClaimed(discarder, t);
    if (meld.type == kMeldKong) {
        ++m_nKongs;
        ++m_State.m_nWindCount[std::size_t(seat)];
        ScoreKong(seat, discarder, kActKong);
        // A kong earns a replacement draw. A pung or chow gives the turn without a draw, so the
        // claimer must discard next.
        return GiveTurn(seat, kActKong, seat, true);
    }
    GiveTurn(seat, option.action, seat, false);
    // A seat's third chow in one hand raises the three-chows question, with the discarder as
    // contractor.
    if (meld.type == kMeldChow && ++m_Chows[std::size_t(seat)] == 3)
        AskThreeChows(seat, discarder);
}

void CMahjongTableEngine::NextSeatDraws(int discarder, TileId tile, bool repeated)
{
    m_Pending = Pending::None;
    const int next = NextActiveSeat(discarder);
    const TileId drawn = DrawFromWall();
    // An empty wall ends the hand here.
    if (drawn == kEmpty)
        return EndHand();
    TakeIntoHand(next, drawn, true);
    m_State.m_nCurrentSeat = std::uint8_t(next);
    // A lying seat's new draw becomes its lie tile, drawn mark included, and Discard then accepts
    // only that tile.
    if (m_State.m_bLying[std::size_t(next)])
        m_LieTile[std::size_t(next)] = TileId(kDrawnMark + drawn);
    m_Answered.fill(false);
    for (int s = 0; s < kSeats; ++s) {
        // Self options are worked out only for a person. A computer seat's draw is handled in
        // ComputerTurn.
        m_Offers[std::size_t(s)] = s == next && !IsComputerSeat(s) ? SelfOptions(s) : QList<ChoiceOption> {};
        m_Turn.choicePending[std::size_t(s)] = m_Offers[std::size_t(s)].isEmpty() ? 0 : 1;
    }
    if (!m_Offers[std::size_t(next)].isEmpty()) {
        m_Pending = Pending::SelfOptions;
        m_State.m_byState = kStateChoice;
        return SendDiscardOptions(discarder, tile, drawn, repeated);
    }
    m_State.m_byState = kStatePlaying;
    SendStep(discarder, tile, next, drawn);
}

void CMahjongTableEngine::ResolveSelfOption(int seat, const ChoiceOption& option)
{
    m_Pending = Pending::None;
    m_State.m_byState = kStatePlaying;
    switch (option.action) {
    case kActHu: {
        // The winning tile is the drawn tile when one is marked; otherwise it is the tile named in
        // the option.
        const int slot = DrawnSlot(seat);
        const TileId t = slot >= 0
            ? StripDrawn(m_State.m_Seats[std::size_t(seat)].tiles.hand[std::size_t(slot)])
            : option.claimedTile;
        Win(seat, kNoSeat, t, m_bAfterKong ? kHuOnKong : kHuSelfDrawn);
        if (m_bRunning)
            GiveTurn(NextActiveSeat(seat), 0, NextActiveSeat(seat), true);
        return;
    }
    case kActConcealedKong:
    case kActAddedKong:
        return SelfKong(seat, option.action, TileKind(option.tiles[0]));
    case kActLieDown:
        return LieDown(seat);
    default:
        // A pass sends the table state to every seat and leaves the turn unchanged, so the seat
        // goes on to discard.
        return SendAction(0, seat, kEmpty);
    }
}

void CMahjongTableEngine::GiveTurn(int seat, std::uint8_t action, int actingSeat, bool draw)
{
    m_Pending = Pending::None;
    m_State.m_byState = kStatePlaying;
    m_State.m_nCurrentSeat = std::uint8_t(seat);
    m_Turn.choicePending.fill(0);
    TileId drawn = kEmpty;
    if (draw) {
        drawn = DrawFromWall();
        if (drawn == kEmpty)
            return EndHand();
        TakeIntoHand(seat, drawn, true);
        if (m_State.m_bLying[std::size_t(seat)])
            m_LieTile[std::size_t(seat)] = TileId(kDrawnMark + drawn);
    }
    SendAction(action, actingSeat, kEmpty);
    if (draw) {
        SendDraw(seat, drawn);
        // The flag is set only when there was a draw, and before CheckAutoWin, so a win on this
        // very draw counts as a win on a kong.
        m_bAfterKong = IsKongAction(action);
        // A person's winning draw is taken here, since there is no message to offer it with.
        CheckAutoWin(seat);
    }
}

bool CMahjongTableEngine::CheckAutoWin(int seat)
{
    // A person's own winning draw outside a discard's offer is taken for
    // them: there is no message to offer it with.
    if (!m_bRunning || IsComputerSeat(seat) || DrawnSlot(seat) < 0 || !WinsWith(seat, kEmpty))
        return false;
    const TileId t = StripDrawn(m_State.m_Seats[std::size_t(seat)].tiles.hand[std::size_t(DrawnSlot(seat))]);
    Win(seat, kNoSeat, t, m_bAfterKong ? kHuOnKong : kHuSelfDrawn);
    if (m_bRunning)
        GiveTurn(NextActiveSeat(seat), 0, NextActiveSeat(seat), true);
    return true;
}

void CMahjongTableEngine::Win(int seat, int supplier, TileId tile, std::uint8_t kind)
{
    const auto i = std::size_t(seat);
    m_State.m_bHu[i] = 1;
    m_State.m_Seats[i].won = 1;
    // kNoSeat as the supplier marks a win on the seat's own draw.
    m_HuSupplier[i] = std::uint8_t(supplier);
    m_HuTile[i] = tile;
    m_HuKind[i] = kind;
    ++m_nWins;
    // The first winner deals the next hand. The last is named the winner when the hand ends by
    // wins.
    if (m_nFirstWinner < 0)
        m_nFirstWinner = seat;
    m_nLastWinner = seat;
    ScoreWin(seat, supplier, kind);
    MahjongHuBody b;
    b.seat = std::uint8_t(seat);
    b.supplier = std::uint8_t(supplier);
    b.tile = tile;
    b.huKind = kind;
    m_pHost->SendToTable(MJM_HU, b.Encode());
    // With one active seat or none left, the hand ends here, so callers check m_bRunning
    // afterwards.
    if (ActiveSeats() <= 1)
        EndHand();
}

void CMahjongTableEngine::SelfKong(int seat, std::uint8_t action, int kind)
{
    SeatTiles& st = m_State.m_Seats[std::size_t(seat)].tiles;
    // Drawn marks are cleared first, so the kong may take the drawn tile and the replacement draw
    // carries the only mark.
    for (TileId& t : st.hand)
        t = t >= 0 ? StripDrawn(t) : t;
    if (action == kActConcealedKong) {
        Meld meld;
        int n = 0;
        for (TileId& t : st.hand)
            if (t >= 0 && TileKind(t) == kind && n < 4) {
                meld.tiles[std::size_t(n++)] = t;
                t = kEmpty;
            }
        meld.fromSeat = kNoSeat;
        meld.type = kMeldConcealedKong;
        for (Meld& m : st.melds)
            if (m.IsEmpty()) {
                m = meld;
                break;
            }
        // Concealed kongs are counted in m_nRainCount; added and claimed kongs go in m_nWindCount.
        ++m_State.m_nRainCount[std::size_t(seat)];
    } else {
        for (Meld& m : st.melds)
            if (m.type == kMeldPung && TileKind(m.tiles[0]) == kind) {
                auto it = std::find_if(st.hand.begin(), st.hand.end(),
                    [kind](TileId t) { return t >= 0 && TileKind(t) == kind; });
                // Without a fourth tile in hand, the kong is refused before anything is counted or
                // scored.
                if (it == st.hand.end())
                    return Refuse(seat, "an added kong without its tile");
                m.tiles[3] = *it;
                m.type = kMeldAddedKong;
                *it = kEmpty;
                break;
            }
        ++m_State.m_nWindCount[std::size_t(seat)];
    }
    ++m_nKongs;
    m_Rules.SortHand(st.hand.data(), kHandSlots);
    ScoreKong(seat, kNoSeat, action);
    GiveTurn(seat, action, seat, true);
}

void CMahjongTableEngine::LieDown(int seat)
{
    const auto i = std::size_t(seat);
    const HandSlots& hand = m_State.m_Seats[i].tiles.hand;
    const int drawn = DrawnSlot(seat);
    // Lying down needs a drawn tile and happens at most once per hand.
    if (drawn < 0 || m_State.m_bLying[i])
        return Refuse(seat, "lying down without a drawn tile");
    LyingRow row;
    int n = 0;
    // Every held tile except the drawn one is laid out. The drawn tile becomes the lie tile, the
    // only tile the seat may discard from then on.
    for (int k = 0; k < kHandSlots; ++k)
        if (k != drawn && hand[std::size_t(k)] >= 0)
            row.tiles[std::size_t(n++)] = StripDrawn(hand[std::size_t(k)]);
    m_State.m_LyingTiles[i] = row;
    m_State.m_bLying[i] = 1;
    m_LieTile[i] = hand[std::size_t(drawn)];
    ++m_nLieDowns;
    m_State.m_byState = kStatePlaying;
    // The turn is not passed: the seat discards its lie tile next.
    SendAction(kActLieDown, seat, m_LieTile[i]);
}

void CMahjongTableEngine::AskThreeChows(int chower, int supplier)
{
    ++m_nThreeChows;
    // The statuses are set even when nobody is asked, so they stand for the rest of the hand.
    m_State.m_byStatus[std::size_t(supplier)] = kStatusContractor;
    m_State.m_byStatus[std::size_t(chower)] = kStatusOtherParty;
    m_Turn.questionPending.fill(0);
    bool any = false;
    // Only active seats other than the chower and the supplier are asked. With none, play goes on
    // without a question.
    for (int s = 0; s < kSeats; ++s)
        if (s != chower && s != supplier && IsActive(s)) {
            m_Turn.questionPending[std::size_t(s)] = 1;
            any = true;
        }
    if (!any)
        return;
    m_Pending = Pending::Question;
    m_nQuestionChower = chower;
    m_State.m_byState = kStateQuestion;
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        MahjongThreeChowsBody b;
        b.state = kStateQuestion;
        b.currentSeat = std::uint8_t(chower);
        b.seats = SeatsSeenBy(viewer);
        b.contractorSeat = std::uint8_t(supplier);
        b.wall = m_State.m_Wall;
        b.questionPending = m_Turn.questionPending;
        b.otherSeat = std::uint8_t(chower);
        m_pHost->SendToSeat(viewer, MJM_THREE_CHOWS, b.Encode());
    }
}

void CMahjongTableEngine::AnswerQuestion(int seat, bool insist)
{
    const auto i = std::size_t(seat);
    if (m_Pending != Pending::Question || !m_Turn.questionPending[i]) {
        WriteLog("mahjong table: an answer from seat %d, which was not asked, is ignored", seat);
        return;
    }
    m_Turn.questionPending[i] = 0;
    m_State.m_byStatus[i] = insist ? kStatusInsists : kStatusGaveUp;
    SendAnnounce(seat, insist ? kActInsist : kActGiveUp);
    if (std::any_of(
            m_Turn.questionPending.begin(), m_Turn.questionPending.end(), [](std::uint8_t q) { return q; }))
        return;
    // When the last asked seat answers, the chower gets the turn back without a draw, so it
    // discards next, as after any chow.
    GiveTurn(m_nQuestionChower, 0, m_nQuestionChower, false);
}

// --- tiles ---

TileId CMahjongTableEngine::DrawFromWall()
{
    // m_nWallNext counts the draws made. kEmpty means the wall is used up, which the turn code
    // treats as the end of the hand.
    if (m_nWallNext >= m_nWallEnd)
        return kEmpty;
    const int pos = m_DrawOrder[std::size_t(m_nWallNext++)];
    // The drawn position is cleared in the shared wall that seats are sent.
    m_State.m_Wall[std::size_t(pos)] = WallEntry { kNoSeat, kNoSeat, kEmpty };
    return m_WallTiles[std::size_t(pos)];
}

void CMahjongTableEngine::TakeIntoHand(int seat, TileId tile, bool drawn)
{
    HandSlots& hand = m_State.m_Seats[std::size_t(seat)].tiles.hand;
    const auto it = std::find(hand.begin(), hand.end(), kEmpty);
    // A full hand or a negative tile leaves the hand unchanged.
    if (it != hand.end() && tile >= 0)
        *it = drawn ? TileId(kDrawnMark + tile) : tile;
}

// Removes up to count tiles of the kind and returns true only if all were found.
bool CMahjongTableEngine::RemoveFromHand(int seat, int kind, int count)
{
    for (TileId& t : m_State.m_Seats[std::size_t(seat)].tiles.hand)
        if (count > 0 && t >= 0 && TileKind(t) == kind) {
            t = kEmpty;
            --count;
        }
    return count == 0;
}

void CMahjongTableEngine::AppendDiscard(int seat, TileId tile)
{
    DiscardSlots& row = m_State.m_Seats[std::size_t(seat)].tiles.discards;
    const auto it = std::find(row.begin(), row.end(), kEmpty);
    if (it != row.end())
        *it = tile;
}

void CMahjongTableEngine::MarkDiscardClaimed(int seat, TileId tile)
{
    DiscardSlots& row = m_State.m_Seats[std::size_t(seat)].tiles.discards;
    // The search starts from the newest discard, so the copy marked is the latest discard of that
    // tile.
    for (auto it = row.rbegin(); it != row.rend(); ++it)
        if (*it == tile) {
            *it = TileId(kClaimedMark + tile);
            return;
        }
}

// The drawn tile is the one at or above kDrawnMark. The result is -1 when no tile is marked.
int CMahjongTableEngine::DrawnSlot(int seat) const
{
    const HandSlots& hand = m_State.m_Seats[std::size_t(seat)].tiles.hand;
    for (int i = 0; i < kHandSlots; ++i)
        if (hand[std::size_t(i)] >= kDrawnMark)
            return i;
    return -1;
}

namespace {
// skipSlot leaves one slot out, such as the drawn tile when asking whether the hand waits without
// it; -1 keeps every slot.
MahjongHandView ViewOf(const MahjongTableState& s, const CMahjongRules& rules, int seat, int skipSlot)
{
    MahjongHandView v;
    const SeatTiles& st = s.m_Seats[std::size_t(seat)].tiles;
    v.tiles.reserve(kHandSlots);
    for (int i = 0; i < kHandSlots; ++i)
        if (i != skipSlot && st.hand[std::size_t(i)] >= 0)
            v.tiles.push_back(StripDrawn(st.hand[std::size_t(i)]));
    v.melds = &st.melds;
    v.wildKind = rules.WildKindOf(s.m_nWildIndicator);
    v.missingSuit = s.m_nMissingSuit[std::size_t(seat)];
    return v;
}
} // namespace

bool CMahjongTableEngine::WinsWith(int seat, TileId extra) const
{
    MahjongHandView v = ViewOf(m_State, m_Rules, seat, -1);
    // The extra tile joins the held tiles, so a discard is tested as if taken. kEmpty tests the
    // hand as it is.
    if (extra >= 0)
        v.tiles.push_back(StripDrawn(extra));
    return MahjongHand::IsWinning(v);
}

bool CMahjongTableEngine::WaitsWithout(int seat, int slot) const
{
    return MahjongHand::IsWaiting(ViewOf(m_State, m_Rules, seat, slot));
}

QList<ChoiceOption> CMahjongTableEngine::ClaimOptions(int seat, int discarder, TileId tile) const
{
    QList<ChoiceOption> out;
    const auto i = std::size_t(seat);
    const int kind = TileKind(tile);
    // Nothing is offered to a seat that has won, or for a tile of the seat's missing suit.
    if (!IsActive(seat) || kind < 0 || kind >= kKinds || kind / 9 == m_State.m_nMissingSuit[i])
        return out;
    auto option = [tile](std::uint8_t action, std::initializer_list<TileId> tiles) {
        ChoiceOption o;
        o.action = action;
        std::copy(tiles.begin(), tiles.end(), o.tiles.begin());
        o.claimedTile = tile;
        return o;
    };
    if (WinsWith(seat, tile))
        out.append(option(kActHu, { tile }));
    // A lying or given-up seat may only win on a discard.
    if (m_State.m_bLying[i] || m_State.m_byStatus[i] == kStatusGaveUp)
        return out;
    std::vector<TileId> same;
    for (TileId t : m_State.m_Seats[i].tiles.hand)
        if (t >= 0 && TileKind(t) == kind)
            same.push_back(StripDrawn(t));
    // A seat holding three of the kind is offered both the kong and the pung.
    if (same.size() >= 3)
        out.append(option(kActKong, { same[0], same[1], same[2], tile }));
    if (same.size() >= 2)
        out.append(option(kActPung, { same[0], same[1], tile }));
    // Only the seat right after the discarder may chow.
    if (seat != PrevSeat(discarder))
        return out;
    // Chows: runs inside the suit that the tile completes.
    for (int first = kind - 2; first <= kind; ++first) {
        // Each run with the tile in first, middle or last place is tried, as long as it stays in
        // the suit. A 5 tries 3-4-5, 4-5-6 and 5-6-7.
        if (first < 0 || first / 9 != kind / 9 || first % 9 > 6)
            continue;
        std::array<TileId, 3> run { -1, -1, -1 };
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k) {
            if (first + k == kind) {
                run[std::size_t(k)] = tile;
                continue;
            }
            const auto& hand = m_State.m_Seats[i].tiles.hand;
            const auto it = std::find_if(
                hand.begin(), hand.end(), [&](TileId t) { return t >= 0 && TileKind(t) == first + k; });
            ok = it != hand.end();
            if (ok)
                run[std::size_t(k)] = StripDrawn(*it);
        }
        if (ok)
            out.append(option(kActChow, { run[0], run[1], run[2] }));
    }
    return out;
}

QList<ChoiceOption> CMahjongTableEngine::SelfOptions(int seat) const
{
    QList<ChoiceOption> out;
    const auto i = std::size_t(seat);
    const int drawn = DrawnSlot(seat);
    if (!IsActive(seat) || drawn < 0)
        return out;
    const HandSlots& hand = m_State.m_Seats[i].tiles.hand;
    const TileId drawnTile = StripDrawn(hand[std::size_t(drawn)]);
    // A win is offered on the hand as held, drawn tile included.
    if (WinsWith(seat, kEmpty)) {
        ChoiceOption o;
        o.action = kActHu;
        o.tiles[0] = drawnTile;
        o.claimedTile = drawnTile;
        out.append(o);
    }
    if (m_State.m_bLying[i] || m_State.m_byStatus[i] == kStatusGaveUp)
        return out;
    const int missing = m_State.m_nMissingSuit[i];
    std::array<std::vector<TileId>, kKinds> byKind;
    for (TileId t : hand)
        if (t >= 0)
            byKind[std::size_t(TileKind(t))].push_back(StripDrawn(t));
    for (int k = 0; k < kKinds; ++k) {
        const auto& same = byKind[std::size_t(k)];
        if (k / 9 == missing)
            continue;
        // Four of a kind in hand, such as after drawing the fourth, gives a concealed kong.
        if (same.size() == 4) {
            ChoiceOption o;
            o.action = kActConcealedKong;
            std::copy(same.begin(), same.end(), o.tiles.begin());
            out.append(o);
        }
        // A single tile that matches a pung meld gives an added kong.
        if (same.size() == 1)
            for (const Meld& m : m_State.m_Seats[i].tiles.melds)
                if (m.type == kMeldPung && TileKind(m.tiles[0]) == k) {
                    ChoiceOption o;
                    o.action = kActAddedKong;
                    std::copy_n(m.tiles.begin(), 3, o.tiles.begin());
                    o.tiles[3] = same[0];
                    o.claimedTile = same[0];
                    out.append(o);
                }
    }
    // Lying down is offered when the hand, with the drawn tile left out, waits on some tile.
    if (WaitsWithout(seat, drawn)) {
        ChoiceOption o;
        o.action = kActLieDown;
        o.tiles[0] = drawnTile;
        o.claimedTile = drawnTile;
        out.append(o);
    }
    return out;
}

// --- computer players ---

void CMahjongTableEngine::RunComputer()
{
    if (!MayRunComputer())
        return;
    // A dry run first asks whether any computer seat has a move. The timer starts only then, and
    // its tick makes the move, so no pause runs while the table waits for a person.
    if (m_config.computerDelayMs > 0) {
        // One move per pause, and no pause while the table waits for a person.
        if (!m_ComputerTimer.isActive() && ComputerMove(true))
            m_ComputerTimer.start(m_config.computerDelayMs);
        return;
    }
    // Without a pause, moves repeat until none is left or one was refused, so a refused computer
    // move cannot loop forever.
    LoopComputer([this] {
        const int refused = m_nRefused;
        return ComputerMove() && m_nRefused == refused;
    });
}

bool CMahjongTableEngine::ComputerMove(bool dryRun)
{
    if (!m_bRunning)
        return false;
    // Checks in order: missing suits, then open offers, then the question, then the current seat's
    // own turn. With dryRun, it only reports whether one of them applies.
    if (m_State.m_byState == kStateDeclaring) {
        for (int s = 0; s < kSeats; ++s)
            if (IsComputerSeat(s) && !m_Declared[std::size_t(s)]) {
                if (dryRun)
                    return true;
                Declare(s,
                    MahjongAutoPlay::ChooseMissingSuit(
                        m_State.m_Seats[std::size_t(s)].tiles.hand.data(), kHandSlots));
                return true;
            }
        return false;
    }
    if (m_Pending == Pending::Claims || m_Pending == Pending::SelfOptions) {
        for (int s = 0; s < kSeats; ++s)
            if (IsComputerSeat(s) && !m_Offers[std::size_t(s)].isEmpty() && !m_Answered[std::size_t(s)]) {
                if (dryRun)
                    return true;
                // The roll is 0 to 5, so a pung is taken on 0, 2 or 4, and a chow on 0 or 3.
                Answer(s,
                    MahjongBot::ChooseAnswer(
                        m_Offers[std::size_t(s)], m_config.computersLieDown, int(m_Rng() % 6)));
                return true;
            }
        return false;
    }
    if (m_Pending == Pending::Question) {
        for (int s = 0; s < kSeats; ++s)
            if (IsComputerSeat(s) && m_Turn.questionPending[std::size_t(s)]) {
                if (dryRun)
                    return true;
                // Computer seats always insist.
                AnswerQuestion(s, true);
                return true;
            }
        return false;
    }
    if (m_State.m_byState == kStatePlaying && IsComputerSeat(m_State.m_nCurrentSeat))
        return dryRun || ComputerTurn(m_State.m_nCurrentSeat);
    return false;
}

bool CMahjongTableEngine::ComputerTurn(int seat)
{
    const auto i = std::size_t(seat);
    const int drawn = DrawnSlot(seat);
    if (drawn >= 0) {
        // What a person would be offered after this draw, answered as the
        // computer answers offers.
        const QList<ChoiceOption> own = SelfOptions(seat);
        // No roll is passed, so a pung or chow would never be picked; self options offer neither.
        const ChoiceOption pick = MahjongBot::ChooseAnswer(own, m_config.computersLieDown);
        if (!pick.IsPass()) {
            ResolveSelfOption(seat, pick);
            return true;
        }
    }
    const SeatTiles& st = m_State.m_Seats[i].tiles;
    // A lying seat must discard its lie tile. Otherwise the rules library picks the discard.
    TileId tile = m_State.m_bLying[i] ? m_LieTile[i]
                                      : TileId(MahjongAutoPlay::ChooseAutoDiscard(m_Rules, st.hand,
                                          m_State.m_nMissingSuit[i], m_State.m_byStatus[i]));
    // With no tile to discard, the computer makes no move.
    if (tile == kEmpty)
        return false;
    Discard(seat, tile);
    return true;
}
