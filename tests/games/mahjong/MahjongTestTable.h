#pragma once
// A mahjong table for the client's tests: a run tree of its own (the staged
// skin, layout and sounds linked in, a settings file of the test's), the
// real application and main dialog started from a lobby command line, with
// the sends, sounds, leaves and boxes recorded instead of reaching a server,
// a speaker or a person. Four users sit at the table; the tests build the
// server's messages with the helpers below.
#include "games/mahjong/ActionChoiceDlg.h"
#include "games/mahjong/MahjongApp.h"
#include "games/mahjong/MahjongDlg.h"
#include "games/mahjong/MahjongSetDlg.h"
#include "tests/support/GameTestTable.h"

#include <gtest/gtest.h>

namespace MahjongTest {

using namespace Mahjong;
using TestSupport::kStage;
using TestSupport::Sent;

class CTestMahjongDlg : public TestSupport::RecordingReadyDlg<CMahjongDlg> {
public:
    // What leaves by the lobby road, the client's only road to the server.
    bool SendToLobby(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        if (!holdLobby)
            return CMahjongDlg::SendToLobby(id, body, length);
        lobby.push_back({ id, TestSupport::BodyBytes(body, length) });
        return true;
    }

    // Hold the lobby: what the frame hands to the lobby road is recorded in
    // `lobby` and goes no further.
    bool holdLobby = false;
    std::vector<TestSupport::Sent> lobby;
};

class CTestMahjongApp : public TestSupport::TestGameApp<CMahjongApp, CTestMahjongDlg> {
public:
    void PlaySoundFile(const QString& path, int, bool) override
    {
        if (m_bSoundOn)
            sounds << path;
    }
    void PlayWaveFile(const QString& path, unsigned) override
    {
        if (m_bSoundOn)
            sounds << path;
    }
    QStringList sounds;
};

// A tile id of kind 0..26 (0..8 万, 9..17 条, 18..26 筒) and copy 0..3.
constexpr TileId T(int kind, int copy = 0)
{
    return TileId(copy * 27 + kind);
}
constexpr TileId Wan(int rank, int copy = 0)
{
    return T(rank - 1, copy);
}
constexpr TileId Tiao(int rank, int copy = 0)
{
    return T(9 + rank - 1, copy);
}
constexpr TileId Tong(int rank, int copy = 0)
{
    return T(18 + rank - 1, copy);
}

inline HandSlots Hand(std::initializer_list<TileId> tiles)
{
    HandSlots h = EmptyHand();
    std::size_t i = 0;
    for (TileId t : tiles)
        h[i++] = t;
    return h;
}

inline HandSlots Hidden(int count)
{
    HandSlots h = EmptyHand();
    for (int i = 0; i < count; ++i)
        h[std::size_t(i)] = TileId(-10 - i);
    return h;
}

// The wall, every position face down, without the positions [from, to).
inline Wall WallWithout(int from = 0, int to = 0)
{
    Wall w = FaceDownWall();
    for (int i = from; i < to; ++i)
        w[std::size_t(i)].position = 200;
    return w;
}

using Seats = std::array<SeatTiles, kSeats>;

inline MahjongNewHandBody NewHand(int current, const Seats& seats)
{
    MahjongNewHandBody n;
    n.byte0 = 7;
    n.byte1 = 8;
    n.currentSeat = std::uint8_t(current);
    n.dealer = std::uint8_t(current);
    n.diceSeat = std::uint8_t(current);
    n.die1 = 3;
    n.die2 = 4;
    for (int s = 0; s < kSeats; ++s)
        n.seats[std::size_t(s)].tiles = seats[std::size_t(s)];
    n.suitSeconds = 10;
    n.baseScore = 5;
    return n;
}

inline QByteArray PlayBegin(int current, std::array<std::int16_t, 4> suits)
{
    MahjongPlayBeginBody b;
    b.currentSeat = std::uint8_t(current);
    b.missingSuit = suits;
    return b.Encode();
}

inline QByteArray Step(int state, int current, int discarder, TileId tile, TileId drawn, const Wall& wall)
{
    MahjongStepBody b;
    b.state = std::uint8_t(state);
    b.currentSeat = std::uint8_t(current);
    b.discardSeat = std::uint8_t(discarder);
    b.discarded = tile;
    b.drawn = drawn;
    b.wall = wall;
    return b.Encode();
}

inline QByteArray DiscardOptions(int state, int current, int discarder, TileId tile, TileId drawn,
    std::array<std::uint8_t, 4> pending, const Wall& wall, const std::vector<ChoiceOption>& options)
{
    MahjongDiscardOptionsBody b;
    b.state = std::uint8_t(state);
    b.currentSeat = std::uint8_t(current);
    b.discardSeat = std::uint8_t(discarder);
    b.discarded = tile;
    b.drawn = drawn;
    b.choicePending = pending;
    b.wall = wall;
    for (const ChoiceOption& o : options)
        b.options.append(o);
    return b.Encode();
}

inline ChoiceOption Option(std::uint8_t action, std::initializer_list<TileId> tiles, TileId claimed)
{
    ChoiceOption o;
    o.action = action;
    std::size_t i = 0;
    for (TileId t : tiles)
        o.tiles[i++] = t;
    o.claimedTile = claimed;
    return o;
}

inline ScoreItem Item(const char* name, int count)
{
    ScoreItem i;
    i.name = QString::fromUtf8(name);
    i.count = std::int16_t(count);
    return i;
}

inline QByteArray ActionApplied(const Seats& seats)
{
    MahjongActionBody b;
    b.state = kStatePlaying;
    b.currentSeat = 2;
    b.actingSeat = 2;
    b.action = kActPung;
    b.seats = seats;
    b.windCount = { 0, 0, 1, 0 };
    return b.Encode();
}

inline QByteArray Draw(int current, int lastSeat, TileId drawn, const Wall& wall)
{
    MahjongDrawBody b;
    b.currentSeat = std::uint8_t(current);
    b.lastDiscardSeat = std::uint8_t(lastSeat);
    b.drawn = drawn;
    b.wall = wall;
    return b.Encode();
}

inline QByteArray Hu(int seat, int supplier, TileId tile, int kind)
{
    MahjongHuBody b;
    b.seat = std::uint8_t(seat);
    b.supplier = std::uint8_t(supplier);
    b.tile = tile;
    b.huKind = std::uint8_t(kind);
    return b.Encode();
}

struct TableOptions {
    int ownSeat = 0;
    int gameType = 1;
    bool looker = false;
    QByteArray gameSet;
    QSize viewSize { 1024, 768 };
};

class MahjongTable : public TestSupport::StagedTable<CTestMahjongApp> {
public:
    explicit MahjongTable(const TableOptions& options = {})
        : StagedTable({ QStringLiteral("mahjong-client"), true, false, options.gameSet })
        , opt(options)
    {
    }

    bool Start(bool seatUsers = true)
    {
        QStringList args { QStringLiteral("/GameType:%1").arg(opt.gameType), QStringLiteral("/UserID:11"),
            QStringLiteral("/StationName:测试站"), QStringLiteral("/RoomName:一号房") };
        if (opt.looker)
            args << QStringLiteral("/LookerID:11");
        return StartWith(args, seatUsers);
    }

    // Starts the program with these switches (the lobby's command line).
    bool StartWith(const QStringList& args, bool seatUsers = false)
    {
        if (!Launch(args))
            return false;
        View().SetAfterForTests([this](int ms, std::function<void()> callback) {
            afters.push_back(ms);
            if (callback)
                callback();
        });
        if (seatUsers)
            SeatFourUsers(opt.ownSeat);
        View().resize(opt.viewSize);
        return true;
    }

    MahjongTableState& State() { return Dlg().State(); }
    int Own() const { return opt.ownSeat; }

    // A new hand with the own hand face up and the others face down, the
    // declaring phase run through, and the missing suits declared.
    void DealAndPlay(const HandSlots& own, int current, std::array<std::int16_t, 4> suits = { 2, 2, 2, 2 },
        TileId wildIndicator = -1, int wildPos = -1)
    {
        Seats seats;
        for (int s = 0; s < kSeats; ++s)
            seats[std::size_t(s)].hand = s == Own() ? own : Hidden(s == current ? 14 : 13);
        MahjongNewHandBody n = NewHand(current, seats);
        n.wall = WallWithout(0, 53);
        n.wildIndicator = wildIndicator;
        n.wildTile = wildIndicator;
        n.wildPos = std::int16_t(wildPos);
        Deliver(MJM_NEW_HAND, n.Encode());
        FinishDeclaring();
        Deliver(MJM_PLAY_BEGIN, PlayBegin(current, suits));
    }

    // The dice animation ends and the declaring phase runs through.
    void FinishDeclaring()
    {
        View().StartDeclaringPhase();
        View().OnTimer(CMahjongView::TIMER_DECLARE);
    }

    QString Chat() { return Dlg().ChatText(); }

    TableOptions opt;
    std::vector<int> afters;
};

} // namespace MahjongTest
