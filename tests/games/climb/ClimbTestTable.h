#pragma once
// A climbing table for the client's tests: a run tree of its own (the staged
// skin, layout and sounds linked in), the real application and main dialog
// started from a lobby command line, with the sends, readies and leaves
// recorded instead of reaching a server. Four users sit at the table.
#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/pictures/PictureStore.h"
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/SystemMessageBox.h"
#include "frame/wire/Channel.h"
#include "frame/wire/MessageIds.h"
#include "games/climb/ClimbApp.h"
#include "games/climb/ClimbDlg.h"
#include "games/climb/ClimbResultDlg.h"
#include "layout/ElementPictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace ClimbTest {

using namespace Climb;

inline const QString kStage = QStringLiteral(GAME_STAGE_DIR);

struct Sent {
    std::uint32_t id;
    QByteArray body;
};

class CTestClimbDlg : public CClimbDlg {
public:
    int SendGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        sent.push_back({ id, body ? QByteArray(static_cast<const char*>(body), length) : QByteArray() });
        if (live)
            return CClimbDlg::SendGameMessage(id, body, length);
        return 1;
    }
    bool SendReady(const void* body, std::uint32_t length) override
    {
        ++readies;
        return live ? CClimbDlg::SendReady(body, length) : true;
    }
    int SendAutoPlay(std::int32_t on) override
    {
        autoPlays.push_back(on);
        return live ? CClimbDlg::SendAutoPlay(on) : 1;
    }
    bool OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        if (onMessage)
            onMessage(id, body ? QByteArray(static_cast<const char*>(body), length) : QByteArray());
        return CClimbDlg::OnGameMessage(id, body, length);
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
    std::vector<std::int32_t> autoPlays;
    int readies = 0;
    int leaves = 0;
    bool live = false;
    std::function<void(std::uint32_t id, const QByteArray& body)> onMessage;
};

class CTestClimbApp : public CClimbApp {
public:
    std::unique_ptr<IGameDialog> CreateGameDlg() override { return std::make_unique<CTestClimbDlg>(); }
    void PlaySoundFile(const QString& path, int, bool) override { sounds << path; }
    CTestClimbDlg* Dlg() const { return static_cast<CTestClimbDlg*>(GetGameDlg()); }
    QStringList sounds;
};

struct TableOptions {
    int ownSeat = 0;
    int gameType = 1;
    QSize viewSize { 1024, 768 };
};

class ClimbTable {
public:
    explicit ClimbTable(const TableOptions& options = {})
        : opt(options)
    {
        const QString program = root.path() + QStringLiteral("/climb-client");
        QDir(root.path()).mkpath(QStringLiteral("climb-client"));
        const QString stageProgram = kStage + QStringLiteral("/climb-client");
        for (const char* name :
            { "climb-client-GameMap.xml", "climb-client-AniMap.xml", "Image", "Sound", "Chat.ini" })
            QFile::link(stageProgram + QLatin1Char('/') + QLatin1String(name),
                program + QLatin1Char('/') + QLatin1String(name));
        for (const char* name : { "Pic", "Sound", "CardArt.dll" })
            QFile::link(kStage + QLatin1Char('/') + QLatin1String(name),
                root.path() + QLatin1Char('/') + QLatin1String(name));
        QFile ini(program + QStringLiteral("/ClientConfig.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(Gbk::Encode(QStringLiteral("[皮肤]\r\npath=%1/Image/frame01/\r\n").arg(program)));
        app.SetExecutablePath(program + QStringLiteral("/climb-client"));
        SkinPaths::SetRootDir(root.path());
        ElementPictures::SetProgramFolder(program);
        LogFile::SetFolder(root.path() + QStringLiteral("/log"));
        SystemMessageBoxHook::SetHandler([this](QWidget*, const QString& text, const QString&, int) {
            systemBoxes << text;
            return IDOK;
        });
        SetModalBoxHook([](CSkinMsgBoxDlg& box) {
            if (CSkinButton* press = box.Button(IDOK))
                press->click();
        });
        CPictureStore::SetFailureReporter([](const QString&) {});
    }

    ~ClimbTable()
    {
        app.ExitInstance();
        SetModalBoxHook(nullptr);
        SystemMessageBoxHook::SetHandler(nullptr);
        CPictureStore::SetFailureReporter(nullptr);
        ElementPictures::SetProgramFolder(QString());
        LogFile::SetFolder(QString());
        SkinPaths::SetRootDir(QString());
    }

    bool Start()
    {
        const QStringList args { QStringLiteral("/GameType:%1").arg(opt.gameType),
            QStringLiteral("/UserID:11"), QStringLiteral("/StationName:测试站"),
            QStringLiteral("/RoomName:一号房") };
        if (!StartWith(args))
            return false;
        static const char* const names[4] = { "东家阿明", "南家小红", "西家老王", "北家<c=255>阿强" };
        for (int seat = 0; seat < 4; ++seat)
            SeatUser(seat, seat == opt.ownSeat ? 11u : 20u + std::uint32_t(seat),
                seat == opt.ownSeat ? QStringLiteral("我自己") : QString::fromUtf8(names[seat]),
                seat % 2 ? 0 : 1);
        return true;
    }

    bool StartWith(const QStringList& args)
    {
        if (!app.InitInstance(QStringList { QStringLiteral("climb-client") } + args) || !app.Dlg()
            || !app.Dlg()->IsInitialised())
            return false;
        View().SetWaitForTests([this](int ms) { waits.push_back(ms); });
        Dlg().SetSleeperForTests([this](int ms) { sleeps.push_back(ms); });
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

    CTestClimbDlg& Dlg() { return *app.Dlg(); }
    CClimbView& View() { return Dlg().View(); }
    CClimbTable& Table() { return Dlg().Table(); }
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

    // Elements whose name holds the text and that show.
    int CountShown(const QString& part)
    {
        std::vector<LayoutElement*> list;
        Layout().CollectElementsByName(part, list, -1);
        int n = 0;
        for (const LayoutElement* e : list)
            n += !e->m_bHidden;
        return n;
    }
    QString TextOf(const QString& name)
    {
        const LayoutElement* e = Layout().FindElementByName(name);
        return e ? Gbk::Decode(e->Text().constData(), e->Text().size()) : QString();
    }

    QTemporaryDir root;
    TableOptions opt;
    CTestClimbApp app;
    QStringList systemBoxes;
    std::vector<int> waits;
    std::vector<int> sleeps;
};

// A deal: the own hand as given, the other hands as placeholders.
inline ClimbDealBody Deal(int own, const ClimbCardRow& hand, int actSeat, int state = kStatePlaying)
{
    ClimbDealBody d;
    d.state = std::uint8_t(state);
    d.actSeat = std::uint8_t(actSeat);
    d.mayDeclare = 1;
    d.turnSeconds = 25;
    d.baseStake = 10;
    for (int s = 0; s < kSeats; ++s) {
        ClimbCardRow& h = d.seats[std::size_t(s)].m_Hand;
        if (s == own) {
            h = hand;
        } else {
            h = EmptyClimbRow();
            for (int i = 0; i < 52; ++i)
                h[std::size_t(i)] = CardId(-10 - i);
        }
    }
    return d;
}

} // namespace ClimbTest
