/*
 * Builds a test game on top of the frame. CTestView fills a layout with a felt picture, three seat
 * groups and a hidden still-text element. CTestFrame overrides the game and lobby hooks to record
 * each game message, seat event, command and relay into public vectors and counters, while passing
 * sends on to the base. CTestApp creates that frame, and Program stages a temporary run folder
 * with settings and a log folder, installs hooks that answer message boxes, and starts the app
 * with a lobby-style command line. The free functions feed messages into a frame as the socket or
 * the lobby channel would, and build user records and offline switches.
 */
#pragma once
// A small game module for the frame's tests: a three-seat table view with
// the seat panels and the still-text template, a frame that records what
// reaches the game and what it sends, and a program (application object,
// program folder, settings) that starts it from a lobby command line.
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/pictures/PictureStore.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/SystemMessageBox.h"
#include "foundation/sound/SoundManager.h"
#include "frame/GameApp.h"
#include "frame/GameFrameDlg.h"
#include "frame/wire/Channel.h"
#include "frame/wire/MessageIds.h"
#include "layout/GameView.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/LogFolder.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace TestGame {

// One recorded message: its id and a copy of its body, which stays empty when the body pointer was
// null.
struct Sent {
    std::uint32_t id; // message id, or notice code
    QByteArray body;
};

// Builds the comma-separated font text that SetFont takes, GBK-encoded; only the height, weight
// and colour vary, for example -14 and 700 for every text here.
inline QByteArray FontText(int height, int weight, COLORREF colour)
{
    return Gbk::Encode(
        QStringLiteral("%1,0,0,0,%2,0,0,0,0,3,2,1,2,宋体,%3").arg(height).arg(weight).arg(colour));
}

// The element is made visible, and its home rectangle starts out equal to its position.
inline LayoutElement* AddElement(CGameView& view, const QString& name, const Rect& pos, int order)
{
    LayoutElement* e = view.Layout().AddElement(nullptr, Gbk::Encode(name));
    e->m_rcPos = pos;
    e->m_rcHome = pos;
    e->m_nOrder = order;
    e->m_bHidden = false;
    return e;
}

inline LayoutElement* AddText(
    CGameView& view, const QString& name, const Rect& pos, const QString& text, COLORREF colour, int order)
{
    LayoutElement* e = AddElement(view, name, pos, order);
    e->SetFont(FontText(-14, 700, colour));
    e->SetText(text);
    e->m_byTextAlign = 4;
    return e;
}

inline LayoutElement* AddPicture(
    CGameView& view, const QString& name, const Rect& pos, const QImage& picture, int order)
{
    LayoutElement* e = AddElement(view, name, pos, order);
    view.SetElementBitmap(e, picture);
    // Keeps the picture rectangle set by SetElementBitmap as the original one as well.
    e->m_rcPicOrig = e->m_rcPic;
    return e;
}

// The table: a felt, and per view position (0 right, 1 left, 2 bottom) a
// name, a money text and a ready sign; the still-text template in the
// middle.
class CTestView : public CGameView {
public:
    CTestView()
    {
        // Larger than any view the tests make, so no edge shows.
        QImage felt(1280, 1024, QImage::Format_RGB32);
        felt.fill(QColor(30, 110, 60));
        {
            QPainter p(&felt);
            p.setPen(QColor(60, 150, 90));
            p.setBrush(QColor(40, 125, 72));
            p.drawEllipse(QRect(80, 70, 600, 420));
        }
        AddPicture(*this, QStringLiteral("桌面-00"), Rect { 0, 0, 1280, 1024 }, felt, 1);
        QImage ready(60, 26, QImage::Format_RGB32);
        ready.fill(QColor(230, 180, 40));
        {
            QPainter p(&ready);
            p.setPen(Qt::black);
            p.drawText(ready.rect(), Qt::AlignCenter, QStringLiteral("准备"));
        }
        // Name rectangles for view positions 0, 1 and 2. For the first, the money text spans 256
        // to 278 (2 below the name, 22 tall), and the ready sign spans x 610 to 670 and y 196 to
        // 222, which matches the 60 by 26 sign picture.
        const Rect names[] = { { 560, 230, 720, 254 }, { 40, 230, 200, 254 }, { 300, 470, 460, 494 } };
        for (int v = 0; v < 3; ++v) {
            const Rect& n = names[v];
            LayoutElement* name
                = AddText(*this, QString::asprintf("名字-%02d", v), n, QString(), RGB(255, 255, 255), 20);
            // Seat names and ready signs start hidden.
            name->m_bHidden = true;
            AddText(*this, QString::asprintf("金币文字-%02d", v),
                Rect { n.left, n.bottom + 2, n.right, n.bottom + 24 }, QString(), RGB(255, 230, 120), 20);
            LayoutElement* sign = AddPicture(*this, QString::asprintf("准备-%02d", v),
                Rect { n.left + 50, n.top - 34, n.left + 110, n.top - 8 }, ready, 21);
            sign->m_bHidden = true;
        }
        LayoutElement* still = AddText(*this, QStringLiteral("静止文字-00"), Rect { 230, 140, 530, 164 },
            QString(), RGB(255, 255, 255), 30);
        still->m_bHidden = true;
    }
};

class CTestFrame : public CGameFrameDlg {
public:
    explicit CTestFrame(const Edition& edition = Edition::Main())
        : CGameFrameDlg(&m_View, edition)
    {
    }

    // Copies the message into games first and then calls onGame with its id, so a callback already
    // sees the message recorded; it always returns true.
    bool OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        games.push_back({ id, body ? QByteArray(static_cast<const char*>(body), length) : QByteArray() });
        if (onGame)
            onGame(id);
        return true;
    }
    void OnGameBegin() override { ++begins; }
    void OnRoomSetup(const RoomSetup&) override { ++setups; }
    // A null user is recorded as 0.
    void OnUserSeated(const UserRecord* u) override { seated.push_back(u ? u->userId : 0); }
    void OnUserLeaving(const UserRecord* u) override { leaving.push_back(u ? u->userId : 0); }
    void OnUserChanged(const UserRecord*) override { ++changes; }
    void OnSystemText(const QString& text) override { systemTexts.push_back(text); }
    void OnNotifierClosed(bool agreed) override { notifierAnswers.push_back(agreed); }
    bool StartMaximized() override { return false; }
    // Records the command and still sends it through the base, so the real lobby path runs.
    bool SendLobbyCommand(std::uint16_t code, const void* body, std::uint32_t length) override
    {
        commands.push_back(
            { code, body ? QByteArray(static_cast<const char*>(body), length) : QByteArray() });
        return CGameFrameDlg::SendLobbyCommand(code, body, length);
    }
    bool SendToLobby(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        relayed.push_back({ id, body ? QByteArray(static_cast<const char*>(body), length) : QByteArray() });
        return CGameFrameDlg::SendToLobby(id, body, length);
    }

    // Counts how many recorded game messages carry this id.
    int Count(std::uint32_t id) const
    {
        int n = 0;
        for (const Sent& g : games)
            n += g.id == id;
        return n;
    }
    bool SentCommand(std::uint16_t code) const
    {
        for (const Sent& c : commands)
            if (c.id == code)
                return true;
        return false;
    }
    // The still texts shown on the table, top to bottom.
    QStringList StillTexts()
    {
        QStringList out;
        // Tries indices 0 to 9 of the named still-text elements, skipping any that are missing or
        // hidden.
        for (int i = 0; i < 10; ++i) {
            const LayoutElement* e = m_View.Layout().FindElement("new_静止文字-%02d", i);
            if (e && !e->m_bHidden)
                out << Gbk::Decode(e->Text());
        }
        return out;
    }

    // What the tests drive directly.
    using CGameFrameDlg::BuildSkinMenu;
    using CGameFrameDlg::ClearSeat;
    using CGameFrameDlg::HandleFrameworkMessage;
    using CGameFrameDlg::m_bLobbyLayout;
    using CGameFrameDlg::m_bPanelHidden;
    using CGameFrameDlg::m_crChatColor;
    using CGameFrameDlg::m_dwRightClickedUser;
    using CGameFrameDlg::m_fnChooseChatColor;
    using CGameFrameDlg::m_pNotifier;
    using CGameFrameDlg::m_SkinList;
    using CGameFrameDlg::OnCancel;
    using CGameFrameDlg::OnCommand;
    using CGameFrameDlg::OnTimer;
    using CGameFrameDlg::ShowStaticText;

    CTestView m_View;
    std::vector<Sent> games;
    std::vector<Sent> commands;
    std::vector<Sent> relayed;
    std::vector<std::uint32_t> seated;
    std::vector<std::uint32_t> leaving;
    QStringList systemTexts;
    std::vector<bool> notifierAnswers;
    int begins = 0;
    int setups = 0;
    int changes = 0;
    // An empty callback is never called.
    std::function<void(std::uint32_t)> onGame;
};

class CTestApp : public CGameApp {
public:
    explicit CTestApp(const Edition& edition)
        : CGameApp(3, edition)
        , m_edition(edition)
    {
    }
    std::unique_ptr<IGameDialog> CreateGameDlg() override { return std::make_unique<CTestFrame>(m_edition); }
    // Relies on GetGameDlg returning the frame made by CreateGameDlg.
    CTestFrame* Frame() const { return static_cast<CTestFrame*>(GetGameDlg()); }

private:
    Edition m_edition;
};

// A run tree of its own: root/frame-test/ holds the program and its
// "ClientConfig.ini" (skin: the default skin of the staged landlord client),
// the root the log.
// Boxes are answered instead of shown.
class Program {
public:
    explicit Program(const Edition& edition = Edition::Main())
        : app(edition)
    {
        // The skin root is set before the app reads any skin settings.
        SkinPaths::SetRootDir(QStringLiteral(GAME_STAGE_DIR));
        QDir(root.path()).mkpath(QStringLiteral("frame-test"));
        // The executable sits in frame-test, so the program folder is the one that holds
        // ClientConfig.ini.
        app.SetExecutablePath(root.path() + QStringLiteral("/frame-test/frame-test"));
        QFile ini(root.path() + QStringLiteral("/frame-test/ClientConfig.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(Gbk::Encode(
                QStringLiteral("[皮肤]\r\npath=%1/landlord-client/Image/frame01/\r\n").arg(QStringLiteral(GAME_STAGE_DIR))));
        LogFile::SetFolder(root.path() + QStringLiteral("/log"));
        // System message boxes are recorded and answered with 1 instead of being shown.
        SystemMessageBoxHook::SetHandler([this](QWidget*, const QString& text, const QString&, int) {
            systemBoxes << text;
            return 1;
        });
        // Modal boxes are recorded and answered by clicking the button for answer, or IDOK when
        // that button is absent or hidden.
        SetModalBoxHook([this](CSkinMsgBoxDlg& box) {
            boxes << box.Text();
            CSkinButton* press = box.Button(answer);
            if (!press || press->isHidden())
                press = box.Button(IDOK);
            if (press)
                press->click();
        });
        CPictureStore::SetFailureReporter([this](const QString& text) { pictureFailures << text; });
    }
    // Shuts the app down first and then clears the sound player, hooks and folders, so later tests
    // start without them.
    ~Program()
    {
        app.ExitInstance();
        // The start-up opened the process's one sound player.
        GetSoundManager()->Shutdown();
        SetModalBoxHook(nullptr);
        SystemMessageBoxHook::SetHandler(nullptr);
        CPictureStore::SetFailureReporter(nullptr);
        LogFile::SetFolder(QString());
        SkinPaths::SetRootDir(QString());
    }

    bool Start(const QStringList& switches)
    {
        // The program name comes first, in the place of the command's own name, followed by the
        // switches.
        return app.InitInstance(QStringList { QStringLiteral("frame-test") } + switches);
    }
    CTestFrame& Frame() { return *app.Frame(); }
    QString LogText() const
    {
        return Gbk::Decode(TestSupport::ReadLogFolder(root.path() + QStringLiteral("/log")), false);
    }

    QTemporaryDir root;
    CTestApp app;
    QStringList systemBoxes;
    QStringList boxes;
    QStringList pictureFailures;
    // Tests can change this before a box appears to choose which button is clicked.
    int answer = IDYES;
};

// Messages into the frame as the socket and the lobby channel deliver them.
inline void Tcp(CGameFrameDlg& frame, std::uint32_t id, const QByteArray& body = {})
{
    // The length counts 8 bytes ahead of the body, so a 4-byte body gives 12.
    const PacketHeader header { id, std::uint32_t(8 + body.size()) };
    // An empty body is passed as a null pointer with length 0.
    frame.OnReceive(
        &header, body.isEmpty() ? nullptr : body.constData(), std::uint32_t(body.size()), &frame.Socket());
}
inline void Lobby(CGameFrameDlg& frame, std::uint16_t main, const QByteArray& body)
{
    ChannelHeader header;
    header.main = main;
    // The 16-bit length limits bodies to 65535 bytes.
    header.total = std::uint16_t(body.size());
    frame.OnLobbyData(&header, body.constData(), std::uint16_t(body.size()), 0);
}
inline void Relay(CGameFrameDlg& frame, std::uint32_t id, const QByteArray& payload = {})
{
    Lobby(frame, Wire::kMainGame,
        Wire::BuildRelayBody(id, payload.constData(), std::uint32_t(payload.size()), true));
}
inline void Event(CGameFrameDlg& frame, std::uint32_t code, const QByteArray& record)
{
    Lobby(frame, Wire::kMainRoomEvent, Wire::BuildRoomEventBody(code, record));
}

inline UserRecord User(std::uint32_t id, const QString& nickname, std::uint8_t seat, std::uint32_t slot = 0)
{
    UserRecord u = UserRecord::Empty();
    u.userId = id;
    u.nickname = nickname;
    u.seat = seat;
    // A slot of 0 means id plus 100, so user 11 gets slot 111.
    u.roomSlot = slot ? slot : id + 100;
    u.group = 0;
    u.status = UserStatusCode::Seated;
    return u;
}
inline QByteArray EventRecord(const UserRecord& user, std::uint8_t reason = 0, std::uint32_t extra = 0)
{
    RoomEvent e;
    e.reason = reason;
    // The event's seat is taken from the user record.
    e.seat = user.seat;
    e.extra = extra;
    e.user = user;
    return e.Encode();
}

// Switches of a client that talks over TCP to nobody (the address cannot
// be reached) or through a lobby that is not there.
inline QStringList Offline(int gameType, std::uint32_t userId = 11)
{
    QStringList s { QStringLiteral("/GameType:%1").arg(gameType), QStringLiteral("/UserID:%1").arg(userId),
        QStringLiteral("/StationName:测试站"), QStringLiteral("/RoomName:一号房") };
    // Offline(7) gives six switches, while Offline(3) gives four, with no address or port.
    if (gameType >= 7 && gameType <= 9)
        s << QStringLiteral("/IP:255.255.255.255") << QStringLiteral("/Port:1");
    return s;
}

} // namespace TestGame
