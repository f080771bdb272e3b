#pragma once
// A landlord table for the client's tests: a run tree of its own (the staged
// skin, layout, sounds and card picture library linked in, a settings file
// of the test's), the real application and main dialog started from a
// lobby command line, with the sends, sounds, leaves and boxes recorded
// instead of reaching a server, a speaker or a person. Three users sit at
// the table; the hands are dealt by the test.
#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/pictures/PictureStore.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/SystemMessageBox.h"
#include "frame/wire/MessageIds.h"
#include "games/common/GameSetDlg.h"
#include "games/landlord/LandlordApp.h"
#include "games/landlord/LandlordDlg.h"
#include "layout/ElementPictures.h"
#include "tests/support/LogFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace LandlordTest {

inline const QString kStage = QStringLiteral(GAME_STAGE_DIR);

struct Sent {
    std::uint32_t id;
    QByteArray body;
};

class CTestLandlordDlg : public CLandlordDlg {
public:
    int SendGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        sent.push_back({ id, body ? QByteArray(static_cast<const char*>(body), length) : QByteArray() });
        return live ? CLandlordDlg::SendGameMessage(id, body, length) : 1;
    }
    bool OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        if (onMessage)
            onMessage(id, body ? QByteArray(static_cast<const char*>(body), length) : QByteArray());
        return CLandlordDlg::OnGameMessage(id, body, length);
    }
    bool StartMaximized() override { return false; }
    void LeaveTable() override { ++leaves; }

    // The sends of one id, in order.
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
    using CGameFrameDlg::m_nPanelWidth;

    std::vector<Sent> sent;
    int leaves = 0;
    // Live: the sends also reach the server (or the lobby).
    bool live = false;
    // Sees every game message before the dialog handles it.
    std::function<void(std::uint32_t id, const QByteArray& body)> onMessage;
};

class CTestLandlordApp : public CLandlordApp {
public:
    std::unique_ptr<IGameDialog> CreateGameDlg() override
    {
        if (failFactory)
            return nullptr;
        return std::make_unique<CTestLandlordDlg>();
    }
    void PlaySoundFile(const QString& path, int, bool) override
    {
        if (m_bSoundOn)
            sounds << QFileInfo(path).fileName();
    }
    void PlayWaveFile(const QString& path, unsigned) override
    {
        if (m_bSoundOn)
            waves << QFileInfo(path).fileName();
    }
    CTestLandlordDlg* Dlg() const { return static_cast<CTestLandlordDlg*>(GetGameDlg()); }

    bool failFactory = false;
    QStringList sounds;
    QStringList waves;
};

// A card by rank step (0 = "3" ... 11 = "A", 12 = "2") and suit (0 diamonds,
// 1 clubs, 2 hearts, 3 spades); 52 and 53 are the jokers.
constexpr CardId C(int rank, int suit)
{
    return CardId(suit * 13 + rank);
}
constexpr CardId kSmallJoker = 52;
constexpr CardId kBigJoker = 53;

// A face-down place of another seat's hand.
constexpr CardId Hidden(int seat, int i)
{
    return CardId(-64 * seat - 11 - i);
}

inline CardRow Row(std::initializer_list<CardId> cards)
{
    return MakeRow(std::span<const CardId>(cards.begin(), cards.size()));
}

struct TableOptions {
    int ownSeat = 0;
    int gameType = 1;
    bool looker = false;
    bool withCardArt = true;
    QByteArray gameSet; // lines of [GameSet], e.g. "large=0\r\n"
    QSize viewSize { 1024, 700 };
};

class LandlordTable {
public:
    explicit LandlordTable(const TableOptions& options = {})
        : opt(options)
    {
        const QString program = root.path() + QStringLiteral("/landlord-client");
        QDir(root.path()).mkpath(QStringLiteral("landlord-client"));
        const QString stageProgram = kStage + QStringLiteral("/landlord-client");
        for (const char* name :
            { "landlord-client-GameMap.xml", "landlord-client-AniMap.xml", "Image", "Sound", "Chat.ini" })
            QFile::link(stageProgram + QLatin1Char('/') + QLatin1String(name),
                program + QLatin1Char('/') + QLatin1String(name));
        for (const char* name : { "Pic", "Sound" })
            QFile::link(kStage + QLatin1Char('/') + QLatin1String(name),
                root.path() + QLatin1Char('/') + QLatin1String(name));
        if (opt.withCardArt)
            QFile::link(
                kStage + QStringLiteral("/CardArt.dll"), root.path() + QStringLiteral("/CardArt.dll"));
        QFile ini(program + QStringLiteral("/ClientConfig.ini"));
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write(Gbk::Encode(QStringLiteral("[皮肤]\r\npath=%1/Image/frame01/\r\n").arg(program)));
            if (!opt.gameSet.isEmpty())
                ini.write("[GameSet]\r\n" + opt.gameSet);
        }
        app.SetExecutablePath(program + QStringLiteral("/landlord-client"));
        SkinPaths::SetRootDir(root.path());
        ElementPictures::SetProgramFolder(program);
        LogFile::SetFolder(root.path() + QStringLiteral("/log"));
        g_bLargeTable = true;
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

    ~LandlordTable()
    {
        app.ExitInstance();
        SetModalBoxHook(nullptr);
        SystemMessageBoxHook::SetHandler(nullptr);
        CPictureStore::SetFailureReporter(nullptr);
        ElementPictures::SetProgramFolder(QString());
        LogFile::SetFolder(QString());
        SkinPaths::SetRootDir(QString());
        g_bLargeTable = true;
    }

    // Starts the program; with users, seats the own user (id 11) and two
    // others (12 and 13) and fixes the view's size.
    bool Start(bool seatUsers = true)
    {
        QStringList args { QStringLiteral("/GameType:%1").arg(opt.gameType), QStringLiteral("/UserID:11"),
            QStringLiteral("/StationName:测试站"), QStringLiteral("/RoomName:一号房") };
        if (opt.looker)
            args << QStringLiteral("/LookerID:11");
        if (opt.gameType >= 7 && opt.gameType <= 9)
            args << QStringLiteral("/IP:255.255.255.255") << QStringLiteral("/Port:1");
        return StartWith(args, seatUsers);
    }

    // Starts the program with these switches (the lobby's command line).
    bool StartWith(const QStringList& switches, bool seatUsers = false)
    {
        if (!app.InitInstance(QStringList { QStringLiteral("landlord-client") } + switches) || !app.Dlg()
            || !app.Dlg()->IsInitialised())
            return false;
        Dlg().View().SetWaitForTests([this](int ms) { waits.push_back(ms); });
        if (seatUsers) {
            for (int seat = 0; seat < 3; ++seat)
                SeatUser(seat, seat == opt.ownSeat ? 11u : 12u + std::uint32_t(seat),
                    seat == opt.ownSeat ? QStringLiteral("我自己") : QStringLiteral("玩家%1").arg(seat), 1);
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

    CTestLandlordDlg& Dlg() { return *app.Dlg(); }
    CLandlordView& View() { return Dlg().View(); }
    LandlordState& State() { return Dlg().State(); }
    CLayoutController& Layout() { return View().Layout(); }
    int Own() const { return opt.ownSeat; }
    // The seats in turn order after the own one.
    int Next(int seat) const { return (seat + 2) % 3; }

    // Messages as the frame hands them to the game.
    bool Deliver(std::uint32_t id, const QByteArray& body)
    {
        return Dlg().OnGameMessage(
            id, body.isEmpty() ? nullptr : body.constData(), std::uint32_t(body.size()));
    }

    // A deal: the own hand face up, the others face down, the first bidder.
    GameStartBody Deal(const CardRow& ownHand, int firstBidder) const
    {
        GameStartBody b;
        b.actSeat = std::int8_t(firstBidder);
        b.sortMode = 0;
        b.bidSeconds = 20;
        for (int seat = 0; seat < 3; ++seat) {
            CardRow& row = b.hands[std::size_t(seat)].cards;
            row = EmptyRow();
            for (int i = 0; i < 17; ++i)
                row[std::size_t(i)] = seat == opt.ownSeat ? ownHand[std::size_t(i)] : Hidden(seat, i);
        }
        b.bottom = { Hidden(3, 0), Hidden(3, 1), Hidden(3, 2) };
        return b;
    }

    // Deals, then makes `landlord` the landlord with the bottom cards.
    void DealAndChoose(
        const CardRow& ownHand, int landlord, const BottomRow& bottom, std::int16_t turnSeconds = 30)
    {
        Deliver(Landlord::LLM_GAME_START, Deal(ownHand, landlord).Encode());
        LandlordChosenBody c;
        c.landlordSeat = std::int8_t(landlord);
        c.turnSeconds = { turnSeconds, turnSeconds, turnSeconds };
        c.firstTurnSeconds = turnSeconds;
        c.bottom = bottom;
        CardRow hand = EmptyRow();
        if (landlord == opt.ownSeat) {
            std::size_t n = 0;
            for (CardId card : ownHand)
                if (card != -1)
                    hand[n++] = card;
            for (CardId card : bottom)
                hand[n++] = card;
        } else {
            for (int i = 0; i < 20; ++i)
                hand[std::size_t(i)] = Hidden(landlord, i);
        }
        c.landlordHand = hand;
        Deliver(Landlord::LLM_LANDLORD, c.Encode());
    }

    // Raises exactly these own cards.
    void Raise(std::initializer_list<CardId> cards)
    {
        View().SetHandRaised(Own(), false, false, false);
        const std::vector<CardId> list(cards);
        View().RaiseCards(list.data(), int(list.size()), true, false, 0);
        Dlg().RefreshPlayButtons(true);
    }

    CSkinRgnButton& Button(int id) { return *View().Button(id); }

    // Names of the run-time elements whose names contain the text, visible
    // ones only.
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
    QString TextOf(const QString& name)
    {
        const LayoutElement* e = Element(name);
        return e ? Gbk::Decode(e->Text()) : QString();
    }
    bool IsShown(const QString& name)
    {
        const LayoutElement* e = Element(name);
        return e && !e->m_bHidden;
    }
    QString LogText() const
    {
        return Gbk::Decode(TestSupport::ReadLogFolder(root.path() + QStringLiteral("/log")), false);
    }

    TableOptions opt;
    QTemporaryDir root;
    CTestLandlordApp app;
    QStringList systemBoxes;
    QStringList boxes;
    int answer = IDYES;
    std::vector<int> waits;
};

// The own hand most tests deal: a run from 3 to 8 of diamonds, a pair of
// threes, the hearts from 10 to 2, the 2 of spades, both jokers.
inline CardRow OwnHand()
{
    return Row({ C(0, 0), C(0, 1), C(1, 0), C(2, 0), C(3, 0), C(4, 0), C(5, 0), C(6, 3), C(7, 2), C(8, 2),
        C(9, 2), C(10, 2), C(11, 2), C(12, 2), C(12, 3), kSmallJoker, kBigJoker });
}

} // namespace LandlordTest
