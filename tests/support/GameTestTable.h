#pragma once
// What the games' client tables for tests share: a run tree of its own in a
// temporary folder (the staged skin, layout and sounds linked in, a
// settings file of the test's), the real application started from a lobby
// command line, and the main dialog's sends, readies, auto-play switches,
// leaves and message boxes recorded instead of reaching a server or a
// person. Each game's table adds its own seats, deals and helpers.
#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/pictures/PictureStore.h"
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/SystemMessageBox.h"
#include "frame/GameApp.h"
#include "frame/GameFrameDlg.h"
#include "frame/wire/Channel.h"
#include "frame/wire/MessageIds.h"
#include "frame/wire/Packet.h"
#include "layout/ElementPictures.h"
#include "tests/support/LogFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TestSupport {

inline const QString kStage = QStringLiteral(GAME_STAGE_DIR);

struct Sent {
    std::uint32_t id;
    QByteArray body;
};

inline QByteArray BodyBytes(const void* body, std::uint32_t length)
{
    return body ? QByteArray(static_cast<const char*>(body), qsizetype(length)) : QByteArray();
}

// A game's main dialog that keeps what it sends and sees every game message
// first. Not live, the sends go nowhere and report success (or failure,
// with failSends).
template <class Dlg> class RecordingDlg : public Dlg {
public:
    int SendGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        sent.push_back({ id, BodyBytes(body, length) });
        if (live)
            return Dlg::SendGameMessage(id, body, length);
        return failSends ? 0 : 1;
    }
    bool OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        handled.push_back(id);
        if (onMessage)
            onMessage(id, BodyBytes(body, length));
        return Dlg::OnGameMessage(id, body, length);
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

    using Dlg::m_dwUserID;
    using Dlg::m_nGameType;
    using Dlg::m_Users;

    std::vector<Sent> sent;
    std::vector<std::uint32_t> handled;
    int leaves = 0;
    bool failSends = false;
    // Live: the sends also reach the server (or the lobby).
    bool live = false;
    // Sees every game message before the dialog handles it.
    std::function<void(std::uint32_t id, const QByteArray& body)> onMessage;
};

// The same, with the ready and auto-play requests kept too (not live, they
// go nowhere).
template <class Dlg> class RecordingReadyDlg : public RecordingDlg<Dlg> {
public:
    bool SendReady(const void* body, std::uint32_t length) override
    {
        ++readies;
        return this->live ? Dlg::SendReady(body, length) : true;
    }
    int SendAutoPlay(std::int32_t on) override
    {
        autoPlays.push_back(on);
        return this->live ? Dlg::SendAutoPlay(on) : 1;
    }

    std::vector<std::int32_t> autoPlays;
    int readies = 0;
};

// A game's application that makes the test's dialog (or none, with
// failFactory).
template <class App, class TestDlg> class TestGameApp : public App {
public:
    std::unique_ptr<IGameDialog> CreateGameDlg() override
    {
        if (failFactory)
            return nullptr;
        return std::make_unique<TestDlg>();
    }
    TestDlg* Dlg() const { return static_cast<TestDlg*>(this->GetGameDlg()); }

    bool failFactory = false;
};

// How a game's run tree is laid out.
struct RunTree {
    QString program; // the program's name and folder, e.g. "landlord-client"
    bool layoutFiles = true; // "<program>-GameMap.xml" and "-AniMap.xml" beside it
    bool cardArt = false; // the card picture library in the root
    QByteArray gameSet; // lines of [GameSet], e.g. "large=0\r\n"
};

// The application of type TestApp in a run tree of its own, with the
// system and skin message boxes caught: the skin's boxes are answered with
// `answer`.
template <class TestApp> class StagedTable {
public:
    explicit StagedTable(const RunTree& tree)
        : name(tree.program)
        , program(root.path() + u'/' + tree.program)
    {
        QDir(root.path()).mkpath(name);
        const QString stageProgram = kStage + u'/' + name;
        QStringList programLinks { QStringLiteral("Image"), QStringLiteral("Sound"),
            QStringLiteral("Chat.ini") };
        if (tree.layoutFiles)
            programLinks << name + QStringLiteral("-GameMap.xml") << name + QStringLiteral("-AniMap.xml");
        for (const QString& link : programLinks)
            QFile::link(stageProgram + u'/' + link, program + u'/' + link);
        QStringList rootLinks { QStringLiteral("Pic"), QStringLiteral("Sound") };
        if (tree.cardArt)
            rootLinks << QStringLiteral("CardArt.dll");
        for (const QString& link : rootLinks)
            QFile::link(kStage + u'/' + link, root.path() + u'/' + link);
        QFile ini(program + QStringLiteral("/ClientConfig.ini"));
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write(Gbk::Encode(QStringLiteral("[皮肤]\r\npath=%1/Image/frame01/\r\n").arg(program)));
            if (!tree.gameSet.isEmpty())
                ini.write("[GameSet]\r\n" + tree.gameSet);
        }
        app.SetExecutablePath(program + u'/' + name);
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

    ~StagedTable()
    {
        app.ExitInstance();
        SetModalBoxHook(nullptr);
        SystemMessageBoxHook::SetHandler(nullptr);
        CPictureStore::SetFailureReporter(nullptr);
        ElementPictures::SetProgramFolder(QString());
        LogFile::SetFolder(QString());
        SkinPaths::SetRootDir(QString());
    }

    StagedTable(const StagedTable&) = delete;
    StagedTable& operator=(const StagedTable&) = delete;

    // Starts the program with these switches (the lobby's command line);
    // false unless its main dialog is up. The view's pauses are recorded
    // rather than waited.
    bool Launch(const QStringList& switches)
    {
        if (!app.InitInstance(QStringList { name } + switches) || !app.Dlg() || !app.Dlg()->IsInitialised())
            return false;
        View().SetWaitForTests([this](int ms) { waits.push_back(ms); });
        return true;
    }

    void SeatUser(int seat, std::uint32_t id, const QString& nickname, std::uint8_t sex)
    {
        UserRecord u = UserRecord::Empty();
        u.userId = id;
        u.nickname = nickname;
        u.seat = std::uint8_t(seat);
        u.sex = sex;
        u.status = UserStatusCode::Playing;
        Dlg().m_Users[std::size_t(seat)] = u;
        View().UpdateSeatPanel(std::uint8_t(seat));
    }

    // Four users: the own one (id 11) and three named others (ids 20 up).
    void SeatFourUsers(int ownSeat)
    {
        static const char* const names[4] = { "东家阿明", "南家小红", "西家老王", "北家<c=255>阿强" };
        for (int seat = 0; seat < 4; ++seat)
            SeatUser(seat, seat == ownSeat ? 11u : 20u + std::uint32_t(seat),
                seat == ownSeat ? QStringLiteral("我自己") : QString::fromUtf8(names[seat]),
                seat % 2 ? 0 : 1);
    }

    auto& Dlg() { return *app.Dlg(); }
    auto& View() { return Dlg().View(); }
    CLayoutController& Layout() { return View().Layout(); }

    // A message as the frame hands it to the game.
    bool Deliver(std::uint32_t id, const QByteArray& body)
    {
        return Dlg().OnGameMessage(
            id, body.isEmpty() ? nullptr : body.constData(), std::uint32_t(body.size()));
    }
    // A message as the server's connection hands it to the frame.
    void DeliverByTcp(std::uint32_t id, const QByteArray& body)
    {
        const PacketHeader header { id, std::uint32_t(PacketHeader::kSize + body.size()) };
        Dlg().OnReceive(&header, body.isEmpty() ? nullptr : body.constData(), std::uint32_t(body.size()),
            &Dlg().Socket());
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

    // Names of the run-time elements whose names contain the text, visible
    // ones only, sorted.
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
    LayoutElement* Element(const QString& elementName) { return Layout().FindElementByName(elementName); }
    QString TextOf(const QString& elementName)
    {
        const LayoutElement* e = Element(elementName);
        return e ? Gbk::Decode(e->Text()) : QString();
    }
    bool IsShown(const QString& elementName)
    {
        const LayoutElement* e = Element(elementName);
        return e && !e->m_bHidden;
    }
    QString LogText() const
    {
        return Gbk::Decode(ReadLogFolder(root.path() + QStringLiteral("/log")), false);
    }

    QTemporaryDir root;
    const QString name; // the program's name
    const QString program; // its folder
    TestApp app;
    QStringList systemBoxes;
    QStringList boxes;
    int answer = IDYES;
    std::vector<int> waits;
};

} // namespace TestSupport
