#pragma once
// A mahjong table for the client's tests: a run tree of its own (the staged
// skin, layout and sounds linked in, a settings file of the test's), the
// real application and main dialog started from a lobby command line, with
// the sends, sounds, leaves and boxes recorded instead of reaching a server,
// a speaker or a person. Four users sit at the table; the tests build the
// server's messages with the helpers below.
#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/pictures/PictureStore.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/SystemMessageBox.h"
#include "frame/wire/Channel.h"
#include "frame/wire/MessageIds.h"
#include "games/mahjong/ActionChoiceDlg.h"
#include "games/mahjong/MahjongApp.h"
#include "games/mahjong/MahjongDlg.h"
#include "games/mahjong/MahjongSetDlg.h"
#include "layout/ElementPictures.h"
#include "tests/support/LogFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace MahjongTest {

using namespace Mahjong;

inline const QString kStage = QStringLiteral(GAME_STAGE_DIR);

struct Sent {
    std::uint32_t id;
    QByteArray body;
};

class CTestMahjongDlg : public CMahjongDlg {
public:
    int SendGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        sent.push_back({ id, body ? QByteArray(static_cast<const char*>(body), length) : QByteArray() });
        if (live)
            return CMahjongDlg::SendGameMessage(id, body, length);
        return failSends ? 0 : 1;
    }
    bool SendReady(const void* body, std::uint32_t length) override
    {
        ++readies;
        return live ? CMahjongDlg::SendReady(body, length) : true;
    }
    int SendAutoPlay(std::int32_t on) override
    {
        autoPlays.push_back(on);
        return live ? CMahjongDlg::SendAutoPlay(on) : 1;
    }
    // What leaves by the lobby road, the client's only road to the server.
    bool SendToLobby(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        if (!holdLobby)
            return CMahjongDlg::SendToLobby(id, body, length);
        lobby.push_back({ id, body ? QByteArray(static_cast<const char*>(body), length) : QByteArray() });
        return true;
    }
    bool OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        handled.push_back(id);
        if (onMessage)
            onMessage(id, body ? QByteArray(static_cast<const char*>(body), length) : QByteArray());
        return CMahjongDlg::OnGameMessage(id, body, length);
    }
    bool StartMaximized() override { return false; }
    void LeaveTable() override { ++leaves; }

    std::vector<QByteArray> Bodies(std::uint32_t id) const
    {
        std::vector<QByteArray> out;
        for (const Sent& s : sent)
            if (s.id == id)
                out.push_back(s.body);
        return out;
    }

    using CGameFrameDlg::m_dwUserID;
    using CGameFrameDlg::m_nGameType;
    using CGameFrameDlg::m_Users;

    std::vector<Sent> sent;
    std::vector<std::uint32_t> handled;
    std::vector<int> autoPlays;
    int readies = 0;
    int leaves = 0;
    bool failSends = false;
    // Live: the sends also reach the lobby and the server.
    bool live = false;
    // Hold the lobby: what the frame hands to the lobby road is recorded in
    // `lobby` and goes no further.
    bool holdLobby = false;
    std::vector<Sent> lobby;
    std::function<void(std::uint32_t id, const QByteArray& body)> onMessage;
};

class CTestMahjongApp : public CMahjongApp {
public:
    std::unique_ptr<IGameDialog> CreateGameDlg() override { return std::make_unique<CTestMahjongDlg>(); }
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
    CTestMahjongDlg* Dlg() const { return static_cast<CTestMahjongDlg*>(GetGameDlg()); }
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

class MahjongTable {
public:
    explicit MahjongTable(const TableOptions& options = {})
        : opt(options)
    {
        const QString program = root.path() + QStringLiteral("/mahjong-client");
        QDir(root.path()).mkpath(QStringLiteral("mahjong-client"));
        const QString stageProgram = kStage + QStringLiteral("/mahjong-client");
        for (const char* name :
            { "mahjong-client-GameMap.xml", "mahjong-client-AniMap.xml", "Image", "Sound", "Chat.ini" })
            QFile::link(stageProgram + QLatin1Char('/') + QLatin1String(name),
                program + QLatin1Char('/') + QLatin1String(name));
        for (const char* name : { "Pic", "Sound" })
            QFile::link(kStage + QLatin1Char('/') + QLatin1String(name),
                root.path() + QLatin1Char('/') + QLatin1String(name));
        QFile ini(program + QStringLiteral("/ClientConfig.ini"));
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write(Gbk::Encode(QStringLiteral("[皮肤]\r\npath=%1/Image/frame01/\r\n").arg(program)));
            if (!opt.gameSet.isEmpty())
                ini.write("[GameSet]\r\n" + opt.gameSet);
        }
        app.SetExecutablePath(program + QStringLiteral("/mahjong-client"));
        SkinPaths::SetRootDir(root.path());
        ElementPictures::SetProgramFolder(program);
        LogFile::SetFolder(root.path() + QStringLiteral("/log"));
        SystemMessageBoxHook::SetHandler([this](QWidget*, const QString& text, const QString&, int) {
            systemBoxes << text;
            return IDOK;
        });
        SetModalBoxHook([this](CSkinMsgBoxDlg& box) {
            boxes << box.Text();
            if (CSkinButton* press = box.Button(answer))
                press->click();
        });
        CPictureStore::SetFailureReporter([](const QString&) {});
    }

    ~MahjongTable()
    {
        app.ExitInstance();
        SetModalBoxHook(nullptr);
        SystemMessageBoxHook::SetHandler(nullptr);
        CPictureStore::SetFailureReporter(nullptr);
        ElementPictures::SetProgramFolder(QString());
        LogFile::SetFolder(QString());
        SkinPaths::SetRootDir(QString());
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
        if (!app.InitInstance(QStringList { QStringLiteral("mahjong-client") } + args) || !app.Dlg()
            || !app.Dlg()->IsInitialised())
            return false;
        View().SetWaitForTests([this](int ms) { waits.push_back(ms); });
        View().SetAfterForTests([this](int ms, std::function<void()> callback) {
            afters.push_back(ms);
            if (callback)
                callback();
        });
        if (seatUsers) {
            static const char* const names[4] = { "东家阿明", "南家小红", "西家老王", "北家<c=255>阿强" };
            for (int seat = 0; seat < 4; ++seat)
                SeatUser(seat, seat == opt.ownSeat ? 11u : 20u + std::uint32_t(seat),
                    seat == opt.ownSeat ? QStringLiteral("我自己") : QString::fromUtf8(names[seat]),
                    seat % 2 ? 0 : 1);
        }
        View().resize(opt.viewSize);
        return true;
    }

    void SeatUser(int seat, std::uint32_t id, const QString& name, std::uint8_t sex)
    {
        UserRecord u = UserRecord::Empty();
        u.userId = id;
        u.nickname = name;
        u.seat = std::uint8_t(seat);
        u.sex = sex;
        u.status = UserStatusCode::Playing;
        Dlg().m_Users[std::size_t(seat)] = u;
        View().UpdateSeatPanel(std::uint8_t(seat));
    }

    CTestMahjongDlg& Dlg() { return *app.Dlg(); }
    CMahjongView& View() { return Dlg().View(); }
    MahjongTableState& State() { return Dlg().State(); }
    CLayoutController& Layout() { return View().Layout(); }
    int Own() const { return opt.ownSeat; }

    bool Deliver(std::uint32_t id, const QByteArray& body)
    {
        return Dlg().OnGameMessage(
            id, body.isEmpty() ? nullptr : body.constData(), std::uint32_t(body.size()));
    }
    // A message as the lobby channel hands it to the frame.
    void DeliverByLobby(std::uint32_t id, const QByteArray& body)
    {
        ChannelHeader h;
        h.main = Wire::kMainGame;
        Wire::ByteWriter w;
        w.U32(id).U32(0).Bytes(body);
        const QByteArray data = w.Take();
        Dlg().OnLobbyData(&h, data.constData(), std::uint16_t(data.size()), 0);
    }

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

    QStringList Shown(const QString& part)
    {
        std::vector<LayoutElement*> list;
        Layout().CollectElementsByName(part, list, 1);
        QStringList out;
        for (const LayoutElement* e : list)
            out << Gbk::Decode(e->Name());
        out.sort();
        return out;
    }
    LayoutElement* Element(const QString& name) { return Layout().FindElementByName(name); }
    bool IsShown(const QString& name)
    {
        const LayoutElement* e = Element(name);
        return e && !e->m_bHidden;
    }
    QString TextOf(const QString& name)
    {
        const LayoutElement* e = Element(name);
        return e ? Gbk::Decode(e->Text()) : QString();
    }
    QString Chat() { return Dlg().ChatText(); }
    QString LogText() const
    {
        return Gbk::Decode(TestSupport::ReadLogFolder(root.path() + QStringLiteral("/log")), false);
    }

    TableOptions opt;
    QTemporaryDir root;
    CTestMahjongApp app;
    QStringList systemBoxes;
    QStringList boxes;
    int answer = IDYES;
    std::vector<int> waits;
    std::vector<int> afters;
};

} // namespace MahjongTest
