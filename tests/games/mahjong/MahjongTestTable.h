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
using Wire::ByteWriter;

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
        return failSends ? 0 : 1;
    }
    bool SendReady(const void*, std::uint32_t) override
    {
        ++readies;
        return true;
    }
    int SendAutoPlay(std::int32_t on) override
    {
        autoPlays.push_back(on);
        return 1;
    }
    bool OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        handled.push_back(id);
        if (onMessage)
            onMessage(id);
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
    std::function<void(std::uint32_t id)> onMessage;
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
constexpr Tile T(int kind, int copy = 0)
{
    return Tile(copy * 27 + kind);
}
constexpr Tile Wan(int rank, int copy = 0)
{
    return T(rank - 1, copy);
}
constexpr Tile Tiao(int rank, int copy = 0)
{
    return T(9 + rank - 1, copy);
}
constexpr Tile Tong(int rank, int copy = 0)
{
    return T(18 + rank - 1, copy);
}

inline std::array<Tile, kHandSlots> Hand(std::initializer_list<Tile> tiles)
{
    std::array<Tile, kHandSlots> h;
    h.fill(-1);
    std::size_t i = 0;
    for (Tile t : tiles)
        h[i++] = t;
    return h;
}

inline std::array<Tile, kHandSlots> Hidden(int count)
{
    std::array<Tile, kHandSlots> h;
    h.fill(-1);
    for (int i = 0; i < count; ++i)
        h[std::size_t(i)] = Tile(-10 - i);
    return h;
}

// The full wall, every position face down, minus the positions taken.
inline Wall FullWall(int taken = 0)
{
    Wall w;
    for (int i = 0; i < kWallSize; ++i)
        w[std::size_t(i)] = { std::uint8_t(i), 0, Tile(i < taken ? -1 : -1) };
    // Taken positions are named by no entry: move them out of range.
    for (int i = 0; i < taken; ++i)
        w[std::size_t(i)].pos = 200;
    return w;
}

struct Seats {
    std::array<SeatTiles, 4> t {};
};

inline QByteArray SeatsBytes(const Seats& s)
{
    ByteWriter w;
    for (const SeatTiles& t : s.t)
        WriteSeatTiles(w, t);
    return w.Take();
}

inline QByteArray WallBytes(const Wall& wall)
{
    ByteWriter w;
    WriteWall(w, wall);
    return w.Take();
}

// Message bodies, each at its exact size.
struct NewHand {
    int current = 0, dealer = 0;
    Seats seats;
    Wall wall = FullWall();
    int die1 = 3, die2 = 4, diceSeat = 0;
    Tile wildTile = -1, wildIndicator = -1, wildPos = -1;
    int think = 15, suitSeconds = 10;
    std::uint32_t base = 5;
    QByteArray Encode() const
    {
        ByteWriter w;
        w.U8(7).U8(8).U8(std::uint8_t(current)).U8(std::uint8_t(dealer)).U8(9).U8(10);
        for (const SeatTiles& t : seats.t) {
            MahjongSeat s;
            s.tiles = t;
            WriteSeat(w, s);
        }
        WriteWall(w, wall);
        w.U8(std::uint8_t(die1)).U8(std::uint8_t(die2)).U8(std::uint8_t(diceSeat)).U8(0).U8(0).U8(0);
        w.U16(std::uint16_t(wildTile)).U16(std::uint16_t(wildIndicator)).U16(std::uint16_t(wildPos)).Zeros(2);
        w.U8(1).U8(2).U8(3).U8(0);
        for (int i = 0; i < 4; ++i)
            w.U16(std::uint16_t(think));
        w.U16(std::uint16_t(suitSeconds)).Zeros(2).U32(base);
        return w.Take();
    }
};

inline QByteArray PlayBegin(int current, std::array<int, 4> suits)
{
    ByteWriter w;
    w.U8(0).U8(std::uint8_t(current)).U8(2).U8(0);
    for (int s : suits)
        w.U16(std::uint16_t(s));
    return w.Take();
}

inline QByteArray Step(int state, int current, int discarder, Tile tile, Tile drawn, const Wall& wall)
{
    ByteWriter w;
    w.U8(std::uint8_t(state)).U8(std::uint8_t(current)).U8(0).U8(0).U8(std::uint8_t(discarder)).U8(0);
    w.U16(std::uint16_t(tile)).U16(std::uint16_t(drawn));
    WriteWall(w, wall);
    return w.Take();
}

inline QByteArray DiscardOptions(int state, int current, int discarder, Tile tile, Tile drawn,
    std::array<int, 4> pending, const Wall& wall, const std::vector<ChoiceOption>& options, bool quiet = false)
{
    ByteWriter w;
    w.U8(std::uint8_t(state)).U8(std::uint8_t(current)).U8(std::uint8_t(discarder)).U8(0);
    w.U16(std::uint16_t(tile)).U16(std::uint16_t(drawn)).U8(quiet ? 1 : 0);
    for (int p : pending)
        w.U8(std::uint8_t(p));
    w.U8(0);
    WriteWall(w, wall);
    for (const ChoiceOption& o : options)
        WriteOption(w, o);
    return w.Take();
}

inline QByteArray ActionApplied(int state, int current, int actor, int code, const Seats& seats, const Wall& wall,
    std::array<std::uint8_t, 4> lying = {}, Tile newLie = -1, Tile lyingLie = -1)
{
    ByteWriter w;
    w.U8(std::uint8_t(state)).U8(std::uint8_t(current)).U8(std::uint8_t(actor)).U8(std::uint8_t(code)).Zeros(10);
    w.U16(std::uint16_t(newLie)).Zeros(2).U16(std::uint16_t(lyingLie));
    w.Bytes(SeatsBytes(seats));
    WriteWall(w, wall);
    w.Zeros(2);
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < kHandSlots; ++i)
            w.U16(std::uint16_t(Tile(-1)));
    for (auto l : lying)
        w.U8(l);
    for (int i = 0; i < 4; ++i)
        w.U16(std::uint16_t(i));
    for (int i = 0; i < 4; ++i)
        w.U16(std::uint16_t(i + 1));
    return w.Take();
}

inline QByteArray Draw(int current, int lastSeat, Tile drawn, const Wall& wall)
{
    ByteWriter w;
    w.U8(std::uint8_t(current)).U8(std::uint8_t(lastSeat)).U16(std::uint16_t(drawn));
    WriteWall(w, wall);
    return w.Take();
}

inline QByteArray Hu(int seat, int supplier, Tile tile, int kind)
{
    ByteWriter w;
    w.U8(std::uint8_t(seat)).Zeros(441).U8(std::uint8_t(supplier)).U8(0).U16(std::uint16_t(tile)).U8(std::uint8_t(kind)).Zeros(3);
    return w.Take();
}

inline QByteArray AutoPlayState(std::uint32_t seat, std::uint32_t on)
{
    ByteWriter w;
    w.U32(seat).U32(on);
    return w.Take();
}

struct ResultItem {
    const char* name;
    int count;
};

struct Result {
    int winner = 255;
    Seats seats;
    std::array<std::vector<ResultItem>, 4> items;
    std::array<int, 4> supplier { 255, 255, 255, 255 };
    std::array<int, 4> supplierCode {};
    bool drawn = false;
    std::array<int, 4> huKind {};
    std::array<std::int64_t, 4> amount {};
    std::array<std::int64_t, 4> total {};
    QByteArray Encode() const
    {
        ByteWriter w;
        w.U8(std::uint8_t(winner)).U8(0);
        for (int s = 0; s < 4; ++s) {
            MahjongSeat seat;
            seat.won = huKind[std::size_t(s)] != 0;
            seat.tiles = seats.t[std::size_t(s)];
            WriteSeat(w, seat);
        }
        w.Zeros(2).Zeros(32);
        for (int s = 0; s < 4; ++s) {
            const auto& list = items[std::size_t(s)];
            for (int i = 0; i < 20; ++i) {
                if (std::size_t(i) < list.size()) {
                    w.Fixed(Gbk::Encode(QString::fromUtf8(list[std::size_t(i)].name)), 20);
                    w.U16(std::uint16_t(list[std::size_t(i)].count));
                } else {
                    w.Zeros(22);
                }
            }
        }
        w.Zeros(4);
        for (int v : supplier)
            w.U8(std::uint8_t(v));
        for (int v : supplierCode)
            w.U16(std::uint16_t(v));
        w.U8(drawn ? 1 : 0);
        for (int v : huKind)
            w.U8(std::uint8_t(v));
        w.Zeros(15);
        for (auto v : amount)
            w.I64(v);
        for (auto v : total)
            w.I64(v);
        return w.Take();
    }
};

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
        for (const char* name : { "mahjong-client-GameMap.xml", "mahjong-client-AniMap.xml", "Image", "Sound", "Chat.ini" })
            QFile::link(stageProgram + QLatin1Char('/') + QLatin1String(name), program + QLatin1Char('/') + QLatin1String(name));
        for (const char* name : { "Pic", "Sound" })
            QFile::link(kStage + QLatin1Char('/') + QLatin1String(name), root.path() + QLatin1Char('/') + QLatin1String(name));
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
                    seat == opt.ownSeat ? QStringLiteral("我自己") : QString::fromUtf8(names[seat]), seat % 2 ? 0 : 1);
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
        return Dlg().OnGameMessage(id, body.isEmpty() ? nullptr : body.constData(), std::uint32_t(body.size()));
    }
    // A message as the lobby channel hands it to the frame.
    void DeliverByLobby(std::uint32_t id, const QByteArray& body)
    {
        ChannelHeader h;
        h.main = Wire::kMainGame;
        ByteWriter w;
        w.U32(id).U32(0).Bytes(body);
        const QByteArray data = w.Take();
        Dlg().OnLobbyData(&h, data.constData(), std::uint16_t(data.size()), 0);
    }

    // A new hand with the own hand face up and the others face down, the
    // declaring phase run through, and the missing suits declared.
    void DealAndPlay(const std::array<Tile, kHandSlots>& own, int current, std::array<int, 4> suits = { 2, 2, 2, 2 },
        Tile wildIndicator = -1, Tile wildTile = -1, int wildPos = -1)
    {
        NewHand n;
        n.current = current;
        n.dealer = current;
        n.diceSeat = current;
        for (int s = 0; s < 4; ++s)
            n.seats.t[std::size_t(s)].hand = s == Own() ? own : Hidden(s == current ? 14 : 13);
        n.wall = FullWall(53);
        n.wildIndicator = wildIndicator;
        n.wildTile = wildTile;
        n.wildPos = Tile(wildPos);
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
    QString LogText() const { return Gbk::Decode(TestSupport::ReadLogFolder(root.path() + QStringLiteral("/log")), false); }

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
