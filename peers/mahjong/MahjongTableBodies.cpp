// What each seat of the mahjong table is sent: its own tiles face up, the
// others' face down (their drawn tile as the hidden draw), and the table
// around them.
#include "peers/mahjong/MahjongTableEngine.h"

using namespace Mahjong;

namespace {
// The bodies differ from seat to seat only in a few tiles: each is encoded
// once and those tiles are written over a copy per seat.
void PutTile(QByteArray& body, qsizetype at, TileId tile)
{
    // Writes the tile as two bytes, low byte first. The offset must point at a two-byte tile field
    // inside the encoded body.
    char* p = body.data() + at;
    p[0] = char(std::uint16_t(tile) & 0xFF);
    p[1] = char(std::uint16_t(tile) >> 8);
}
} // namespace

// Writes the hands of `seats` (encoded from `at`) as `viewer` may see them.
void CMahjongTableEngine::HideHands(QByteArray& body, qsizetype at, int viewer) const
{
    // Each other seat's hand is overwritten in place: an empty slot stays empty, a drawn-marked
    // tile becomes the hidden draw, and any other tile becomes the face-down value for its slot.
    for (int o = 0; o < kSeats; ++o) {
        if (o == viewer)
            continue;
        const HandSlots& hand = m_State.m_Seats[std::size_t(o)].tiles.hand;
        for (int k = 0; k < kHandSlots; ++k) {
            const TileId x = hand[std::size_t(k)];
            const TileId seen = x == kEmpty ? kEmpty : x >= kDrawnMark ? kHiddenDraw : FaceDownAt(k);
            // Seat o's hand starts o * SeatTiles::kSize bytes after `at`, two bytes per slot, so
            // seat 2, slot 5 sits at at + 2*kSize + 10.
            PutTile(body, at + o * SeatTiles::kSize + 2 * k, seen);
        }
    }
}

// Applies the same hiding as HideHands, but to a copied record, for bodies that are built
// separately for each viewer.
SeatTiles CMahjongTableEngine::SeatSeenBy(int owner, int viewer) const
{
    SeatTiles t = m_State.m_Seats[std::size_t(owner)].tiles;
    if (owner == viewer)
        return t;
    for (int k = 0; k < kHandSlots; ++k) {
        TileId& x = t.hand[std::size_t(k)];
        if (x != kEmpty)
            x = x >= kDrawnMark ? kHiddenDraw : FaceDownAt(k);
    }
    return t;
}

std::array<SeatTiles, kSeats> CMahjongTableEngine::SeatsSeenBy(int viewer) const
{
    std::array<SeatTiles, kSeats> seats;
    for (int o = 0; o < kSeats; ++o)
        seats[std::size_t(o)] = SeatSeenBy(o, viewer);
    return seats;
}

// A negative draw means nothing was drawn. The drawer sees its tile with the drawn mark, and every
// other seat sees only the hidden draw.
TileId CMahjongTableEngine::SeenDraw(int drawer, int viewer, TileId drawn) const
{
    if (drawn < 0)
        return kEmpty;
    return drawer == viewer ? TileId(kDrawnMark + drawn) : kHiddenDraw;
}

void CMahjongTableEngine::SendAction(std::uint8_t action, int actingSeat, TileId newLieTile)
{
    MahjongActionBody b;
    b.state = m_State.m_byState;
    b.currentSeat = m_State.m_nCurrentSeat;
    b.actingSeat = std::uint8_t(actingSeat);
    b.action = action;
    b.wall = m_State.m_Wall;
    b.lyingTiles = m_State.m_LyingTiles;
    b.lying = m_State.m_bLying;
    b.windCount = m_State.m_nWindCount;
    b.rainCount = m_State.m_nRainCount;
    for (int o = 0; o < kSeats; ++o)
        b.seats[std::size_t(o)] = m_State.m_Seats[std::size_t(o)].tiles;
    // The body is encoded once with every hand face up. Each viewer then gets a copy with the
    // other hands hidden.
    const QByteArray whole = b.Encode();
    const bool lying = m_State.m_bLying[std::size_t(actingSeat)];
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        QByteArray seen = whole;
        HideHands(seen, kActionSeatsAt, viewer);
        // Only the acting seat learns the tile it lay down with; every other seat gets kEmpty
        // there.
        PutTile(seen, kActionNewLieAt, viewer == actingSeat ? newLieTile : kEmpty);
        // The acting seat's lie tile is sent only to that seat, and only while it lies down.
        PutTile(seen, kActionLyingLieAt,
            viewer == actingSeat && lying ? m_LieTile[std::size_t(actingSeat)] : kEmpty);
        m_pHost->SendToSeat(viewer, MJM_ACTION, seen);
    }
}

void CMahjongTableEngine::SendStep(int discarder, TileId tile, int drawer, TileId drawn)
{
    MahjongStepBody b;
    b.state = m_State.m_byState;
    // After a step, the current seat is the one that drew.
    b.currentSeat = std::uint8_t(drawer);
    b.discardSeat = std::uint8_t(discarder);
    b.discarded = tile;
    b.wall = m_State.m_Wall;
    const QByteArray whole = b.Encode();
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        QByteArray seen = whole;
        PutTile(seen, kStepDrawnAt, SeenDraw(drawer, viewer, drawn));
        m_pHost->SendToSeat(viewer, MJM_STEP, seen);
    }
}

void CMahjongTableEngine::SendDiscardOptions(int discarder, TileId tile, TileId drawn, bool silent)
{
    MahjongDiscardOptionsBody b;
    b.state = m_State.m_byState;
    b.currentSeat = m_State.m_nCurrentSeat;
    b.discardSeat = std::uint8_t(discarder);
    b.discarded = tile;
    b.silent = silent ? 1 : 0;
    b.choicePending = m_Turn.choicePending;
    b.wall = m_State.m_Wall;
    // The fixed head is encoded once, and each viewer's own offers are appended as records. Body
    // lengths therefore differ per seat, and a seat with no offers gets the head alone.
    const QByteArray head = b.Encode();
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        QByteArray seen = head;
        // The drawn tile in this body belongs to the current seat.
        PutTile(seen, kOptionsDrawnAt, SeenDraw(m_State.m_nCurrentSeat, viewer, drawn));
        for (const ChoiceOption& o : m_Offers[std::size_t(viewer)])
            seen += Wire::EncodeRecord(o);
        m_pHost->SendToSeat(viewer, MJM_DISCARD, seen);
    }
}

void CMahjongTableEngine::SendDraw(int seat, TileId drawn)
{
    MahjongDrawBody b;
    b.currentSeat = std::uint8_t(seat);
    b.lastDiscardSeat = m_Turn.lastDiscardSeat;
    b.wall = m_State.m_Wall;
    const QByteArray whole = b.Encode();
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        QByteArray seen = whole;
        PutTile(seen, kDrawDrawnAt, SeenDraw(seat, viewer, drawn));
        m_pHost->SendToSeat(viewer, MJM_DRAW, seen);
    }
}

void CMahjongTableEngine::SendAnnounce(int seat, std::uint8_t action)
{
    MahjongAnnounceBody b;
    b.seat = std::uint8_t(seat);
    b.action = action;
    for (int viewer = 0; viewer < kSeats; ++viewer) {
        // The announce body carries whole seat records, so it is encoded again for each viewer.
        b.seats = SeatsSeenBy(viewer);
        m_pHost->SendToSeat(viewer, MJM_ANNOUNCE, b.Encode());
    }
}

// Builds the restore from the full state, hides the other seats' hands, and then clears the
// pending flags the viewer must not act on.
MahjongRestoreBody CMahjongTableEngine::RestoreFor(int seat) const
{
    MahjongRestoreBody r;
    r.dice = m_Dice;
    r.state = m_State;
    for (int o = 0; o < kSeats; ++o)
        r.state.m_Seats[std::size_t(o)].tiles = SeatSeenBy(o, seat);
    r.turn = m_Turn;
    // Every seat's choice flag is cleared, and only the viewer's own is set again from its live
    // offers. Question flags survive only while a question is pending.
    r.turn.choicePending.fill(0);
    if (m_Pending != Pending::Question)
        r.turn.questionPending.fill(0);
    // A number that is not a seat gets no choice flag and no options.
    if (IsSeat(seat)) {
        const QList<ChoiceOption> offers = OffersOf(seat);
        r.turn.choicePending[std::size_t(seat)] = offers.isEmpty() ? 0 : 1;
        // Offers beyond kRestoreOptions do not fit and are left out of the restore.
        for (int i = 0; i < offers.size() && i < kRestoreOptions; ++i)
            r.options[std::size_t(i)] = offers[i];
    }
    r.huSupplier = m_HuSupplier;
    r.huTile = m_HuTile;
    r.huKind = m_HuKind;
    return r;
}

void CMahjongTableEngine::EndHand()
{
    // Both timers stop first, so no computer move or late declaration acts on the finished hand.
    m_bRunning = false;
    m_Pending = Pending::None;
    m_ComputerTimer.stop();
    m_DeclareTimer.stop();
    ++m_nHands;

    MahjongResult& r = m_LastResult;
    r = MahjongResult {};
    // A winner is named only if at most one active seat remains. A hand ended by an empty wall
    // names no winner, even when some seats have already won.
    const bool lastWon = m_nLastWinner >= 0 && ActiveSeats() <= 1;
    r.winner = lastWon ? std::uint8_t(m_nLastWinner) : kNoSeat;
    // The hand counts as drawn only when nobody won at all.
    r.drawnHand = m_nFirstWinner < 0 ? 1 : 0;
    r.handExtras = m_State.m_HandExtras;
    for (int s = 0; s < kSeats; ++s) {
        const auto i = std::size_t(s);
        MahjongSeat seat = m_State.m_Seats[i];
        // A winning tile taken from a discard is shown in the winner's hand.
        if (m_State.m_bHu[i] && m_HuSupplier[i] != kNoSeat) {
            // The tile goes into the first empty slot with the drawn mark. With no empty slot it
            // is not shown.
            const auto it = std::find(seat.tiles.hand.begin(), seat.tiles.hand.end(), kEmpty);
            if (it != seat.tiles.hand.end())
                *it = TileId(kDrawnMark + m_HuTile[i]);
        }
        r.seats[i] = seat;
        r.scoreItems[i] = m_Items[i];
        r.supplier[i] = m_State.m_bHu[i] ? m_HuSupplier[i] : kNoSeat;
        r.supplierCode[i] = std::int16_t(r.supplier[i] != kNoSeat ? -8 : 0);
        r.huKind[i] = m_HuKind[i];
        r.amount[i] = m_Amount[i];
        const std::uint32_t user = m_pHost->UserAtSeat(s);
        // Running points are kept per user, so they follow the user across hands and seats. A seat
        // with no user shows only this hand's amount.
        r.total[i] = user ? (m_Points[user] += m_Amount[i]) : m_Amount[i];
    }
    // The first winner deals next; with no winner, the same dealer deals again.
    m_nNextDealer = m_nFirstWinner >= 0 ? m_nFirstWinner : m_State.m_byDealer;
    m_State.m_byState = kStateIdle;
    m_pHost->SendToTable(MJM_RESULT, MahjongResultBody { r }.Encode());

    // The server books each seat's score of the hand on its user, coins and
    // points alike.
    std::vector<SeatScore> scores(static_cast<std::size_t>(kSeats));
    for (std::size_t s = 0; s < scores.size(); ++s) {
        const std::int64_t amount = r.amount[s];
        // The amount is passed in full, and again clamped to the 32-bit range, so 3,000,000,000
        // books there as 2147483647.
        scores[s] = SeatScoreOf(amount, std::int32_t(std::clamp<std::int64_t>(amount, INT32_MIN, INT32_MAX)));
    }
    m_pHost->SettleGame(scores);
}
