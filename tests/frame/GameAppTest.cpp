/*
 * Exercises CGameApp through TestApp, whose dialog factory hands out FakeDialog objects. These
 * objects write their window state, chat lines and destruction back into fields of the app that
 * made them, so a test can watch what the application did to its dialog. MessageCapture diverts
 * system message boxes into a list. RunTree builds a temporary program folder holding real
 * ClientConfig.ini and Skin.ini files, so folder and colour resolution is checked against disk.
 * The tests cover seat-to-view mapping, folder and skin choice, start-up failures, the gating of
 * chat lines, the sound switch and the seat lookups in SeatQueries.
 */
#include "frame/GameApp.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/skin/SkinBaseDlg.h"
#include "foundation/skin/SystemMessageBox.h"
#include "foundation/sound/SoundManager.h"
#include "frame/SeatQueries.h"
#include "tests/support/RecordingSoundBackend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {
// TestApp::CreateGameDlg points lines and destroyed at its own fields, so each dialog reports into
// the app that created it.
struct FakeDialog : IGameDialog {
    std::uint8_t mySeat = 255;
    bool created = false;
    QStringList* lines = nullptr;
    // Set by the owning app; the destructor flags it, so a test can see that ExitInstance released
    // the dialog.
    bool* destroyed = nullptr;
    ~FakeDialog() override
    {
        if (destroyed)
            *destroyed = true;
    }
    std::uint8_t GetMySeat() const override { return mySeat; }
    void CreateDialogWindow() override { created = true; }
    // HasWindow follows created alone, so a test can clear created to act out a dialog whose
    // window does not exist yet.
    bool HasWindow() const override { return created; }
    void AddChatLine(const QString& text) override { lines->append(text); }
};

class TestApp : public CGameApp {
public:
    // lobbyOnly feeds NeedsLobbyCommandLine, which turns the app into an edition that refuses to
    // start without lobby switches.
    explicit TestApp(int seats, bool lobbyOnly = false)
        : CGameApp(seats)
        , m_lobbyOnly(lobbyOnly)
    {
    }
    // InitInstance obtains its dialog here, and returning null under failFactory drives the
    // window-creation failure path. The seat is copied at creation, so mySeat must be set before
    // InitInstance.
    std::unique_ptr<IGameDialog> CreateGameDlg() override
    {
        if (failFactory)
            return nullptr;
        auto d = std::make_unique<FakeDialog>();
        d->mySeat = mySeat;
        d->lines = &lines;
        d->destroyed = &destroyed;
        return d;
    }
    // The static_cast holds because every dialog this app creates is a FakeDialog; after
    // ExitInstance GetGameDlg gives null, as the start-up test checks.
    FakeDialog* Dialog() const { return static_cast<FakeDialog*>(GetGameDlg()); }

    bool failFactory = false;
    std::uint8_t mySeat = 255;
    QStringList lines;
    bool destroyed = false;

protected:
    bool NeedsLobbyCommandLine() const override { return m_lobbyOnly; }

private:
    bool m_lobbyOnly;
};

// For its lifetime it records every box's text and type and answers IDOK, so failure paths run
// without showing a window; the destructor clears the handler by passing an empty one.
struct MessageCapture {
    struct Shown {
        QString text;
        int type;
    };
    std::vector<Shown> shown;
    MessageCapture()
    {
        SystemMessageBoxHook::SetHandler([this](QWidget*, const QString& text, const QString&, int type) {
            shown.push_back({ text, type });
            return IDOK;
        });
    }
    ~MessageCapture() { SystemMessageBoxHook::SetHandler({}); }
};

// A run tree: root/game/prog with an optional ClientConfig.ini beside it.
struct RunTree {
    QTemporaryDir dir;
    QString Root() const { return dir.path(); }
    QString Program() const { return dir.path() + QStringLiteral("/game"); }
    // Creates game/Image/frame07 up front so the default skin folder exists before any Skin.ini is
    // written into it.
    RunTree() { QDir(dir.path()).mkpath(QStringLiteral("game/Image/frame07")); }
    // Takes bytes already encoded as GBK. ASSERT_TRUE inside a void helper returns only from the
    // helper, not from the calling test.
    void WriteConfig(const QByteArray& gbk) const
    {
        QFile f(Program() + QStringLiteral("/ClientConfig.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gbk);
    }
};
} // namespace

TEST(GameApp, SeatMappingAroundTheTable)
{
    // Each row fixes the table size and own seat, then gives the view of each seat (followed by
    // seat 7) and the seat of each view. Whenever the own seat is known, it lands on the last
    // view. For example, with 3 seats and own seat 0, seat 0 shows at view 2, seat 1 at 0 and seat
    // 2 at 1, and views 0, 1, 2 map back to seats 1, 2, 0.
    struct Case {
        int seats;
        std::uint8_t own;
        std::vector<std::uint8_t> viewOfSeat; // for seats 0..n-1, then seat 7
        std::vector<std::uint8_t> seatOfView; // for views 0..n-1
    } cases[] = {
        { 3, 0, { 2, 0, 1, 255 }, { 1, 2, 0 } },
        { 3, 1, { 1, 2, 0, 255 }, { 2, 0, 1 } },
        { 4, 0, { 3, 0, 1, 2, 255 }, { 1, 2, 3, 0 } },
        { 4, 2, { 1, 2, 3, 0, 255 }, { 3, 0, 1, 2 } },
        // own seat unknown: seat s shows at s, the last seat nowhere
        { 3, 255, { 0, 1, 255, 255 }, {} },
    };
    for (const Case& c : cases) {
        TestApp app(c.seats);
        app.mySeat = c.own;
        // The own seat comes from the dialog that InitInstance creates, so the mappings only mean
        // something after it.
        ASSERT_TRUE(app.InitInstance({ QStringLiteral("prog") }));
        for (int s = 0; s < c.seats; ++s)
            EXPECT_EQ(app.SeatToView(std::uint8_t(s)), c.viewOfSeat[s])
                << c.seats << "/" << int(c.own) << " seat " << s;
        // Seat 7 lies beyond every table size tried here, so it has no view.
        EXPECT_EQ(app.SeatToView(7), 255);
        EXPECT_EQ(app.SeatToView(255), 255); // "no seat" has no place on screen
        // The row with an unknown own seat lists no views, so its reverse mapping goes unchecked.
        for (std::size_t v = 0; v < c.seatOfView.size(); ++v)
            EXPECT_EQ(app.ViewToSeat(std::int8_t(v)), c.seatOfView[v]) << c.seats << " view " << v;
        // GetLastSeat is the seat count minus one: 2 for three seats, 3 for four.
        EXPECT_EQ(app.GetLastSeat(), c.seats - 1);
    }

    TestApp four(4);
    // Neighbours wrap around the table: before seat 0 comes seat 3, and after seat 3 comes seat 0.
    EXPECT_EQ(four.PrevSeat(0), 3);
    EXPECT_EQ(four.NextSeat(3), 0);
    EXPECT_EQ(four.NextSeat(1), 2);
    // A table without seats answers "no seat" instead of dividing by zero.
    TestApp none(0);
    EXPECT_EQ(none.NextSeat(1), 255);
    EXPECT_EQ(none.PrevSeat(1), 255);
    EXPECT_EQ(none.SeatToView(0), 255);
    EXPECT_EQ(none.ViewToSeat(3), 255);
}

TEST(GameApp, FoldersAndSkinFromClientConfig)
{
    // Each row pairs a path value written under [皮肤] in ClientConfig.ini with the picture and skin
    // folders expected below the program folder. It also names the folder whose Skin.ini must
    // supply the dialog colours.
    struct Case {
        const char* value; // null: no ClientConfig.ini
        const char* picDir; // below the program folder, empty: none
        const char* skinDir;
        const char* colourFolder; // below the program folder: its Skin.ini sets the colours
    } cases[] = {
        { ".\\Image\\frame07\\", "/Image/Pic07/", "/Image/frame07/", "Image/frame07" },
        { "\\Image\\frame07\\", "/Image/Pic07/", "/Image/frame07/",
            "Image/frame07" }, // leading "\" reads as ".\"
        { ".\\image\\FRAME07", "/Image/Pic07/", "/Image/frame07/",
            "Image/frame07" }, // no closing "\", other case on disk
        { ".\\Image\\blue\\", "/Image/Pic00/", "/Image/blue/", "Image/blue" },
        // No "Image": no picture folder, but the colours still come from it.
        { ".\\Skin\\frame07\\", "", "", "Skin/frame07" },
        { nullptr, "", "", nullptr },
    };
    // The dialog colours are process-wide, so they are saved here and restored after the loop for
    // the tests that follow.
    const COLORREF before[2] = { theDialogColors[0], theDialogColors[1] };
    const COLORREF beforeText = theDialogTextColor;
    int n = 0;
    for (const Case& c : cases) {
        RunTree tree;
        if (c.value)
            tree.WriteConfig(
                Gbk::Encode(QStringLiteral("[皮肤]\r\npath=") + QString::fromUtf8(c.value) + "\r\n"));
        // Every skin folder of the tree has colours of its own: only the
        // configured one may reach the dialogs.
        const COLORREF unset = RGB(1, 1, 1);
        // The wanted red changes per row (10, 11, 12, and so on), so a colour left over from an
        // earlier row cannot pass.
        const COLORREF wanted = RGB(10 + n, 20, 30);
        for (const char* folder : { "Image/frame07", "Image/blue", "Skin/frame07" }) {
            const QString dir = tree.Program() + QLatin1Char('/') + QString::fromUtf8(folder);
            QDir().mkpath(dir);
            // Only the configured folder gets the row's colour; every other folder gets 99,99,99,
            // which would surface if the wrong Skin.ini were read.
            const bool configured = c.colourFolder && std::strcmp(folder, c.colourFolder) == 0;
            QFile ini(dir + QStringLiteral("/Skin.ini"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(Gbk::Encode(
                QStringLiteral("[通用对话框]\r\n背景色=%1\r\n文字颜色=%1\r\n")
                    .arg(configured ? QStringLiteral("%1,20,30").arg(10 + n) : QStringLiteral("99,99,99"))));
        }
        ++n;
        // Reset to a sentinel before InitInstance, so a row without a configured skin can prove
        // that the colours were left alone.
        theDialogColors[1] = unset;
        theDialogTextColor = unset;
        TestApp app(3);
        // Every folder below is derived from the executable path, so it has to be set before
        // InitInstance.
        app.SetExecutablePath(tree.Program() + QStringLiteral("/prog"));
        ASSERT_TRUE(app.InitInstance({ QStringLiteral("prog") }));
        // An empty entry in the row expects an empty folder string.
        const QString pic = *c.picDir ? tree.Program() + QString::fromUtf8(c.picDir) : QString();
        const QString skin = *c.skinDir ? tree.Program() + QString::fromUtf8(c.skinDir) : QString();
        const char* label = c.value ? c.value : "(none)";
        EXPECT_EQ(app.GetPicDir(), pic) << label;
        EXPECT_EQ(app.GetSkinDir(), skin) << label;
        EXPECT_EQ(theDialogColors[1], c.colourFolder ? wanted : unset) << label;
        EXPECT_EQ(theDialogTextColor, c.colourFolder ? wanted : unset) << label;

        // These folders never depend on the skin setting: the module folder is the program folder,
        // the root is its parent, and sound and common images sit at fixed places under it.
        EXPECT_EQ(app.GetModuleDir(), tree.Program());
        EXPECT_EQ(app.GetRootDir(), tree.Root());
        EXPECT_EQ(app.GetConfigIniPath(), tree.Program() + QStringLiteral("/ClientConfig.ini"));
        EXPECT_EQ(app.GetSoundDir(), tree.Program() + QStringLiteral("/Sound/"));
        EXPECT_EQ(app.GetCommonImageDir(), tree.Program() + QStringLiteral("/Image/Common/"));
    }
    theDialogColors[0] = before[0];
    theDialogColors[1] = before[1];
    theDialogTextColor = beforeText;
}

TEST(GameApp, StartUpFailuresAndCommandLines)
{
    // One capture serves all three blocks; the list is cleared between them so each block counts
    // only its own boxes.
    MessageCapture messages;
    {
        TestApp app(3);
        // A null dialog makes InitInstance fail after showing exactly one error box.
        app.failFactory = true;
        EXPECT_FALSE(app.InitInstance({ QStringLiteral("prog") }));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("由于 [ 游戏主窗口创建失败 ] 游戏程序即将退出。"));
        EXPECT_EQ(messages.shown[0].type, MB_ICONERROR);
    }
    messages.shown.clear();
    {
        // The lobby-only editions refuse an empty command line.
        TestApp app(4, true);
        EXPECT_FALSE(app.InitInstance({ QStringLiteral("prog") }));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("请从游戏大厅启动!"));
        // The refusal comes before any dialog is created.
        EXPECT_EQ(app.GetGameDlg(), nullptr);
    }
    messages.shown.clear();
    {
        // Without switches, or with no arguments at all, the main edition
        // starts and creates its window.
        for (const QStringList& args : { QStringList {}, QStringList { QStringLiteral("prog") },
                 QStringList { QStringLiteral("prog"), QStringLiteral("garbage"), QString() } }) {
            TestApp app(3);
            ASSERT_TRUE(app.InitInstance(args));
            EXPECT_TRUE(app.Dialog()->created);
            // A successful InitInstance registers the app as the process-wide instance.
            EXPECT_EQ(CGameApp::Instance(), &app);
            // ExitInstance deletes the dialog, which the FakeDialog destructor reports through
            // destroyed.
            app.ExitInstance();
            EXPECT_TRUE(app.destroyed);
            EXPECT_EQ(app.GetGameDlg(), nullptr);
        }
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST(GameApp, ChatLinesNeedTheDialogWindow)
{
    TestApp app(3);
    // Before InitInstance there is no dialog, so this line is dropped without effect.
    ChatPrintf(&app, "%s", "no dialog yet");
    ASSERT_TRUE(app.InitInstance({ QStringLiteral("prog") }));
    // The dialog exists but reports no window, so the next line is dropped as well.
    app.Dialog()->created = false;
    ChatPrintf(&app, "%s", "no window yet");
    app.Dialog()->created = true;

    ChatPrintf(&app, "第%d桌 %s", 3, "玩家");
    app.ChatLine(QStringLiteral("direct"));
    // A 9000-character expansion is cut to 8191 characters rather than refused, as the third
    // recorded line shows.
    ChatPrintf(&app, "%s", std::string(9000, 'x').c_str());
    // The format string itself has a limit: one of 8192 characters adds no line at all.
    const std::string hugeFormat(8192, 'f');
    ChatPrintf(&app, hugeFormat.c_str(), 0); // NOLINT: a format this long is refused
    ChatPrintf(nullptr, "%s", "no application");
    // Of the seven calls, only three reach the dialog: the formatted one, the direct ChatLine and
    // the truncated long one.
    ASSERT_EQ(app.lines.size(), 3);
    EXPECT_EQ(app.lines[0], QStringLiteral("第3桌 玩家"));
    EXPECT_EQ(app.lines[1], QStringLiteral("direct"));
    EXPECT_EQ(app.lines[2].size(), 8191);
}

TEST(GameApp, SoundGates)
{
    QTemporaryDir dir;
    const QString wave = dir.path() + QStringLiteral("/Hit.wav");
    {
        QFile f(wave);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF....WAVE");
    }
    RecordingSoundBackend* backend = nullptr;
    // Every backend made from here on is a RecordingSoundBackend. The lambda keeps a pointer to
    // the latest one so the test can read what it was asked to load and play.
    CSoundManager::SetBackendFactory([&](const QString&) {
        auto b = std::make_unique<RecordingSoundBackend>();
        backend = b.get();
        return std::unique_ptr<ISoundBackend>(std::move(b));
    });
    // Init builds the backend through the factory, so backend is set from this call on.
    GetSoundManager()->Init(QStringLiteral("sound"));
    ASSERT_NE(backend, nullptr);

    TestApp app(3);
    // m_bSoundOn gates both play calls: while it is false, neither a load nor a reserved play
    // reaches the backend.
    app.m_bSoundOn = false;
    app.PlaySoundFile(wave, 10, true);
    app.PlayWaveFile(wave, 0);
    EXPECT_TRUE(backend->loads.isEmpty());
    EXPECT_TRUE(backend->reservedPlays.isEmpty());

    app.m_bSoundOn = true;
    app.PlaySoundFile(wave, 10, true);
    app.PlayWaveFile(wave, 0);
    // With sound on, the two calls together give one load of the file and one reserved play.
    EXPECT_EQ(backend->loads, QStringList { wave });
    EXPECT_EQ(backend->reservedPlays.size(), 1);

    // Shutting down and clearing the factory keeps the recording backend out of other tests that
    // use the global sound manager.
    GetSoundManager()->Shutdown();
    CSoundManager::SetBackendFactory(nullptr);
}

TEST(SeatQueries, OwnSeatUsersAndNames)
{
    // 250 empty records model a full user table; only the three filled ones take part in the
    // lookups.
    std::vector<UserRecord> users(250, UserRecord::Empty());
    users[0].userId = 11;
    users[0].seat = 0;
    users[0].nickname = QStringLiteral("甲");
    users[2].userId = 22;
    users[2].seat = 2;
    users[2].nickname = QStringLiteral("乙");
    users[5].userId = 33; // a looker keeps no seat
    users[5].seat = 255;

    // Returns the seat of the user with the given id; a nonzero third argument asks for that
    // watched user's seat instead.
    EXPECT_EQ(FindMySeat(users, 22, 0), 2);
    EXPECT_EQ(FindMySeat(users, 22, 11), 0); // watching: the watched user's place
    // An id that matches no user yields 255.
    EXPECT_EQ(FindMySeat(users, 99, 0), 255);
    EXPECT_EQ(FindMySeat(users, 0, 0), 255); // own id not known yet
    EXPECT_EQ(FindUserBySeat(users, 2), &users[2]);
    EXPECT_EQ(FindUserBySeat(users, 1), nullptr);
    EXPECT_EQ(FindUserNameBySeat(users, 0, 22, 0), QStringLiteral("甲"));
    // Seat 255 falls back to the name of the own user, 22.
    EXPECT_EQ(FindUserNameBySeat(users, 255, 22, 0), QStringLiteral("乙"));
    // A free seat yields an empty but non-null string.
    const QString empty = FindUserNameBySeat(users, 1, 22, 0);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
}
