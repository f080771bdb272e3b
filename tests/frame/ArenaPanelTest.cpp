// The arena frame's match panel (own rank and match number in digit
// pictures, the participants and the match clock), its title, its chat ids
// and history, and speech with the dialect voice clips.
#include "foundation/skin/SkinButtonPic.h"
#include "frame/ArenaTexts.h"
#include "frame/ChatRichEdit.h"
#include "frame/HtmlPane.h"
#include "frame/UserListCtrl.h"
#include "frame/wire/ArenaIds.h"
#include "frame/wire/ArenaRecords.h"
#include "tests/frame/TestGame.h"
#include "tests/support/RecordingSoundBackend.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace TestGame;
using TestSupport::PumpUntil;

namespace {

// Drives the arena game frame through server records and checks what it shows: rank and
// match-number digits cut from skin strips, the participants line and match clock, the window
// title, chat sending and history, dialect clip playback, skin button pictures and the chat
// layout. The ArenaPanel fixture copies the default skin into a module folder, redraws both digit
// strips so each digit has its own colour, points ClientConfig.ini at that skin and creates one
// dialect clip. It then installs a recording sound backend and a calendar clock that returns
// `now`. Each fixture test calls Start first, then feeds records through Tcp and reads back
// pixels, texts or geometry.
const QString kCoin = QStringLiteral("金币场(参)");
const QString kFree = QStringLiteral("自由场(参)");
// Width in pixels of one digit cell in the generated strips; pixel probes add 2 to land inside a
// cell rather than on its edge.
constexpr int kDigitW = 6;

// Red and green both change with d, so the ten digits get ten different colours; for example, d=3
// gives (70,155,77).
QColor RankColour(int d)
{
    return QColor(20 * d + 10, 200 - 15 * d, 77);
}
// Its blue, 200-15d, is never 77, so no number colour equals a rank colour and a probe cannot
// confuse the two strips.
QColor NumberColour(int d)
{
    return QColor(77, 20 * d + 10, 200 - 15 * d);
}

// Writes a 60x10 BMP in which digit d fills columns 6d to 6d+5; for example, digit 7 covers x 42
// to 47.
void SaveDigits(const QString& path, QColor (*colour)(int))
{
    QImage strip(10 * kDigitW, 10, QImage::Format_RGB888);
    QPainter p(&strip);
    for (int d = 0; d < 10; ++d)
        p.fillRect(d * kDigitW, 0, kDigitW, 10, colour(d));
    p.end();
    ASSERT_TRUE(strip.save(path, "BMP"));
}

// mkpath is needed because the Sound folder under the module does not exist yet; the file only has
// to exist at its exact path.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF....WAVE");
}

// Command-line switches for program.Start. RuleParmName carries the room kind, and UserID 11 makes
// records with user id 11 the own user.
QStringList Switches(const QString& kind)
{
    return { QStringLiteral("/RuleParmName:") + kind, QStringLiteral("/UserID:11"),
        QStringLiteral("/MatchID:5"), QStringLiteral("/RoomType:3"), QStringLiteral("/IP:255.255.255.255"),
        QStringLiteral("/Port:1"), QStringLiteral("/GameName:竞技"), QStringLiteral("/UserName:自己") };
}

// Encodes one ArenaUserRecord. Tests pass seat 255 for an unseated user, and the portrait index is
// id mod 30, so id 12 gets portrait 12.
QByteArray Arena(
    std::uint32_t id, const QString& name, std::uint8_t seat, std::int32_t rank = 0, std::int32_t table = 0)
{
    ArenaUserRecord a;
    a.userId = id;
    a.nickname = name;
    a.seat = seat;
    a.rank = rank;
    a.tableNumber = table;
    a.health = 40;
    a.status = 9;
    a.portrait = std::uint8_t(id % 30);
    return a.Encode();
}

// An arena program whose skin is a copy of the arena client's default skin
// with digit strips whose digits each have a colour of their own.
class ArenaPanel : public ::testing::Test {
protected:
    // The default skin is copied first, so the two redrawn strips overwrite the copied ones rather
    // than being overwritten by them.
    void SetUp() override
    {
        module = program.root.path() + QStringLiteral("/frame-test");
        const QString skin = module + QStringLiteral("/Image/frame01/");
        QDir().mkpath(skin);
        const QString from = QStringLiteral(GAME_STAGE_DIR "/landlord-arena-client/Image/frame01/");
        for (QDirIterator it(from, QDir::Files); it.hasNext();) {
            it.next();
            QFile::copy(it.filePath(), skin + it.fileName());
        }
        SaveDigits(skin + QStringLiteral("Match_Rank_Num.bmp"), RankColour);
        SaveDigits(skin + QStringLiteral("Match_Num.bmp"), NumberColour);
        QFile ini(module + QStringLiteral("/ClientConfig.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The ini is written in GBK with CRLF line ends and names the copied skin folder.
        ini.write(Gbk::Encode(QStringLiteral("[皮肤]\r\npath=%1\r\n").arg(skin)));
        ini.close();
        Touch(module + QStringLiteral("/Sound/本土话/01_快点.wav"));
        // The factory keeps a raw pointer to each backend it makes, so `backend` points to the one
        // the sound manager currently owns.
        CSoundManager::SetBackendFactory([this](const QString&) {
            auto b = std::make_unique<RecordingSoundBackend>();
            backend = b.get();
            return std::unique_ptr<ISoundBackend>(std::move(b));
        });
        // The frame's calendar reads `now`, which tests move forward by hand.
        CGameFrameDlg::SetCalendarClockForTests([this] { return now; });
    }
    void TearDown() override
    {
        // Both hooks are cleared so later tests get the real clock and the real sound backend.
        CGameFrameDlg::SetCalendarClockForTests(nullptr);
        CSoundManager::SetBackendFactory(nullptr);
    }
    // Waits for initialisation, then fixes the size at 1024x700 and relays out, so X0 and Y0 give
    // the same panel origin in every test.
    void Start(const QString& kind)
    {
        ASSERT_TRUE(program.Start(Switches(kind)));
        ASSERT_TRUE(PumpUntil([&] { return f().IsInitialised(); }));
        f().resize(1024, 700);
        f().Relayout();
    }
    CTestFrame& f() { return program.Frame(); }
    // Sends a RoomInfo record. `start` is in the same seconds as `now`, so `now - 3725` means the
    // match began 3725 s ago.
    void Room(const QString& name, std::uint8_t state, std::int32_t showClock, std::uint32_t start)
    {
        ArenaRoomInfo room;
        room.roomName = name;
        room.state = state;
        room.showClock = showClock;
        room.startTime = start;
        room.normalLayout = 1;
        room.minHealth = 10;
        Tcp(f(), ArenaMsgId::RoomInfo, room.Encode());
    }
    void Info(std::int32_t number, std::int32_t participants)
    {
        ArenaMatchInfo info;
        info.panelTexts = { QStringLiteral("金币竞技赛"), QStringLiteral("第3轮 前10名晋级") };
        info.panelNumber = number;
        info.participants = participants;
        info.maxHealth = 64;
        Tcp(f(), ArenaMsgId::MatchInfo, info.Encode());
    }
    // The frame is rendered onto white, so pixels it does not paint read as white.
    QImage Shot()
    {
        QImage shot(f().size(), QImage::Format_RGB32);
        shot.fill(Qt::white);
        f().render(&shot);
        return shot;
    }
    // Left edge of the match panel: the panel is kPanelWidth wide and ends at the client area's
    // right edge.
    int X0() { return f().GetClientArea().right - CGameFrameDlg::kPanelWidth; }
    // The panel starts on the first row below the HTML pane.
    int Y0() { return f().HtmlPane()->geometry().bottom() + 1; }

    Program program { Edition::Arena() };
    RecordingSoundBackend* backend = nullptr;
    QString module;
    std::int64_t now = 1'700'000'000;
};

} // namespace

// The rank digits move left as their count grows: one digit at +50, two at +30, three at +17, four
// at +5, five or more at +0. The match number's position follows the participants' digit count (9
// gives +110, 10 gives +105). Hours are not capped at two digits, and a clip's shown name drops
// everything up to the first underscore and only the last suffix, so a name with no underscore
// shows empty.
TEST(ArenaPanelTexts, PositionsClockAndClipNames)
{
    const std::pair<std::int32_t, int> ranks[] = { { 1, 50 }, { 9, 50 }, { 10, 30 }, { 99, 30 }, { 100, 17 },
        { 999, 17 }, { 1000, 5 }, { 9999, 5 }, { 10000, 0 } };
    for (auto [rank, dx] : ranks)
        EXPECT_EQ(ArenaTexts::RankDigitsX(400, rank), 400 + dx) << rank;
    EXPECT_EQ(ArenaTexts::MatchNumberX(400, 9), 510);
    EXPECT_EQ(ArenaTexts::MatchNumberX(400, 10), 505);
    EXPECT_EQ(ArenaTexts::ParticipantsText(12), QStringLiteral("参数人数:12"));
    EXPECT_EQ(ArenaTexts::MatchClockText(3725), QStringLiteral("已开赛:01小时02分05秒"));
    EXPECT_EQ(ArenaTexts::MatchClockText(100 * 3600 + 59), QStringLiteral("已开赛:100小时00分59秒"));
    const std::pair<const char*, const char*> clips[]
        = { { "01_快点.wav", "快点" }, { "02_a.b.wav", "a.b" }, { "03_无后缀", "无后缀" }, { "ab", "" } };
    for (auto [clip, shown] : clips)
        EXPECT_EQ(ArenaTexts::ClipShownName(QString::fromUtf8(clip)), QString::fromUtf8(shown)) << clip;
}

// The widest participants line (five digits) must fit 216 px and the longest two-digit-hour clock
// 130 px, while the font stays at 12 px.
TEST(ArenaPanelTexts, TheSmallLinesAreInTheTwelvePixelFontAndFitTheirPlaces)
{
    const std::pair<QString, int> lines[] = { { ArenaTexts::ParticipantsText(99999), 216 },
        { ArenaTexts::MatchClockText(99 * 3600 + 59 * 60 + 59), 130 } };
    for (const auto& [text, width] : lines) {
        const QFont font = CGameFrameDlg::MatchPanelSmallFont(text, width);
        EXPECT_EQ(font.pixelSize(), 12) << text.toStdString();
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), width) << text.toStdString();
    }
}

TEST(ArenaPanelTexts, StandingsPadTheNameByItsGbkBytes)
{
    // "张三" is four bytes and "abcd" four: their changes stand in one
    // column; a name of 20 bytes or more gets no padding.
    const QString text = ArenaTexts::StandingsText(
        { { QStringLiteral("张三"), 5 }, { QStringLiteral("abcd"), -15 }, { QString(10, QChar(0x738B)), 0 } },
        false);
    // Lines end in CRLF; SkipEmptyParts drops the empty piece after the final CRLF.
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // Four name bytes plus 16 spaces make 20; the change follows one space and fills at least two
    // columns, so 5 gives "  5" and -15 gives " -15".
    EXPECT_EQ(lines[0], QStringLiteral(" 张三") + QString(16, u' ') + QStringLiteral("  5"));
    EXPECT_EQ(lines[1], QStringLiteral(" abcd") + QString(16, u' ') + QStringLiteral(" -15"));
    // Ten two-byte characters already reach 20 bytes, so no padding is added.
    EXPECT_EQ(lines[2], QStringLiteral(" ") + QString(10, QChar(0x738B)) + QStringLiteral("  0"));
    // The narrow panel pads to 14 bytes.
    EXPECT_EQ(ArenaTexts::StandingsText({ { QStringLiteral("张三"), 1 } }, true),
        QStringLiteral(" 张三") + QString(10, u' ') + QStringLiteral("  1\r\n"));
}

TEST_F(ArenaPanel, RankAndMatchNumberStandWhereTheirDigitsCountSaysInBothLookups)
{
    Start(kCoin);
    Room(QStringLiteral("一号场"), 0, 0, 0);
    struct Case {
        std::int32_t rank;
        int dx;
        bool seated;
    } cases[] = { { 9, 50, true }, { 10, 30, true }, { 100, 17, true }, { 1000, 5, true }, { 10000, 0, true },
        { 100, 17, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        // Unseated, the own user is found in the user list only.
        Tcp(f(), ArenaMsgId::UserEnter, Arena(11, QStringLiteral("自己"), c.seated ? 0 : 255, c.rank));
        ASSERT_EQ(f().GetUserBySeat(0) != nullptr, c.seated);
        const QImage shot = Shot();
        const int x = X0() + c.dx;
        const int y = Y0() + 80 + 5;
        const QByteArray digits = QByteArray::number(c.rank);
        for (int i = 0; i < digits.size(); ++i)
            EXPECT_EQ(shot.pixelColor(x + i * kDigitW + 2, y), RankColour(digits[i] - '0')) << i;
        // The cell after the last digit must not hold a digit-0 colour, which shows no extra digit
        // was drawn.
        EXPECT_NE(shot.pixelColor(x + int(digits.size()) * kDigitW + 2, y), RankColour(0));
    }

    // With 10 participants the match number 7 starts at +105, and with 9 at +110.
    for (auto [participants, dx] : { std::pair { 10, 105 }, std::pair { 9, 110 } }) {
        Info(7, participants);
        const QImage shot = Shot();
        EXPECT_EQ(shot.pixelColor(X0() + dx + 2, Y0() + 105), NumberColour(7)) << participants;
    }
}

TEST_F(ArenaPanel, MatchClockCountsFromTheRoomsStartAndTimerOneRepaintsIt)
{
    Start(kCoin);
    // 3725 s is 1 h 2 min 5 s, which gives the clock text on the next lines.
    Room(QStringLiteral("一号场"), ArenaRoomInfo::kRunning, 1, std::uint32_t(now - 3725));
    EXPECT_EQ(f().MatchSeconds(), 3725);
    EXPECT_EQ(ArenaTexts::MatchClockText(f().MatchSeconds()), QStringLiteral("已开赛:01小时02分05秒"));
    const Rect clock = f().MatchClockRect();
    EXPECT_EQ(clock.right, f().GetClientArea().right - 2);
    EXPECT_EQ(clock.top, Y0() + 128);
    const QImage before = Shot().copy(clock.left, clock.top, clock.Width(), clock.Height());
    // `now` is unchanged, yet the count reaches 3726, so timer 1 adds the second by itself and the
    // panel shows the new value.
    f().Timers().Fire(1);
    EXPECT_EQ(f().MatchSeconds(), 3726);
    EXPECT_NE(Shot().copy(clock.left, clock.top, clock.Width(), clock.Height()), before);
}

TEST_F(ArenaPanel, TitleNamesTheRoomAndTheOwnTable)
{
    Start(kCoin);
    Room(QStringLiteral("一号场"), 0, 0, 0);
    EXPECT_EQ(f().windowTitle(), QStringLiteral("一号场"));
    // Table 4 is titled "5号桌": the title shows the table number plus one.
    Tcp(f(), ArenaMsgId::UserEnter, Arena(11, QStringLiteral("自己"), 0, 3, 4));
    f().UpdateTitle();
    EXPECT_EQ(f().windowTitle(), QStringLiteral("一号场 5号桌"));

    // The highest number the server can send is shown one higher, as any.
    Tcp(f(), ArenaMsgId::UserEnter,
        Arena(11, QStringLiteral("自己"), 0, 3, std::numeric_limits<std::int32_t>::max()));
    f().UpdateTitle();
    EXPECT_EQ(f().windowTitle(), QStringLiteral("一号场 2147483648号桌"));
    Tcp(f(), ArenaMsgId::HandResult, HandResult().Encode());
    EXPECT_TRUE(f().ChatText().contains(QStringLiteral("第2147483648桌 第0局")));
}

TEST_F(ArenaPanel, FreeArenaChatGoesToTheLobbyAndTheHistoryKeepsForty)
{
    Start(kFree);
    QComboBox* input = f().ChatInput();
    // Each send moves the calendar clock 5 s on; 45 lines go out through the lobby relay.
    for (int i = 0; i < 45; ++i) {
        now += 5;
        input->setEditText(QStringLiteral("第%1句").arg(i));
        f().SendChatInput();
    }
    ASSERT_FALSE(f().relayed.empty());
    EXPECT_EQ(f().relayed.back().id, ArenaMsgId::ChatRelayed);
    // The history keeps 40 entries, and the newest stays last: the five oldest are dropped.
    EXPECT_EQ(input->count(), 40);
    EXPECT_EQ(input->itemText(39), QStringLiteral("第44句"));
}

TEST_F(ArenaPanel, ADialectClipPlaysAndShowsItsNameOnlyForItsExactName)
{
    Start(kCoin);
    ASSERT_TRUE(backend);
    Tcp(f(), ArenaMsgId::UserEnter, Arena(11, QStringLiteral("自己"), 0));
    Tcp(f(), ArenaMsgId::UserEnter, Arena(12, QStringLiteral("下家"), 1));
    auto speak = [&](const QString& text) {
        SpeechRecord s;
        s.speakerId = 12;
        s.speakerName = QStringLiteral("下家");
        s.text = Gbk::Encode(text);
        Tcp(f(), ArenaMsgId::SpeechRelayed, s.Encode());
    };
    // The chat is cleared so the checks below see only these speeches.
    f().ClearChatBox();
    speak(QStringLiteral("01_快点.wav"));
    ASSERT_EQ(backend->plays.size(), 1u);
    EXPECT_TRUE(backend->plays[0].path.endsWith(QStringLiteral("/Sound/本土话/01_快点.wav")));
    EXPECT_TRUE(f().ChatText().contains(QStringLiteral("下家：快点")));
    EXPECT_FALSE(f().ChatText().contains(QStringLiteral("01_")));

    // A name without its suffix, without its number, with an uppercase suffix, or with a path all
    // fail to match the file name exactly, so none of them plays and each is shown as plain text.
    for (const QString& other : { QStringLiteral("快点"), QStringLiteral("01_快点"),
             QStringLiteral("01_快点.WAV"), QStringLiteral("../本土话/01_快点.wav") })
        speak(other);
    EXPECT_EQ(backend->plays.size(), 1u);
    EXPECT_TRUE(f().ChatText().contains(QStringLiteral("下家：01_快点.WAV")));
}

TEST_F(ArenaPanel, Screenshot)
{
    // The default skin's own digit strips.
    for (const QString& name : { QStringLiteral("Match_Rank_Num.bmp"), QStringLiteral("Match_Num.bmp") }) {
        // QFile::copy does not overwrite, so the fixture's coloured strips are removed before the
        // skin's own strips are copied back.
        QFile::remove(module + QStringLiteral("/Image/frame01/") + name);
        QFile::copy(QStringLiteral(GAME_STAGE_DIR "/landlord-arena-client/Image/frame01/") + name,
            module + QStringLiteral("/Image/frame01/") + name);
    }
    // The player pictures of the run tree, for the own portrait.
    const QString portraits = program.root.path() + QStringLiteral("/Pic/share/Portrait/");
    QDir().mkpath(portraits);
    for (QDirIterator it(QStringLiteral(GAME_STAGE_DIR "/Pic/share/Portrait"), QDir::Files); it.hasNext();) {
        it.next();
        QFile::copy(it.filePath(), portraits + it.fileName());
    }
    Start(kCoin);
    Room(QStringLiteral("金币竞技一号场"), ArenaRoomInfo::kRunning, 1, std::uint32_t(now - 3725));
    Tcp(f(), ArenaMsgId::UserEnter, Arena(11, QStringLiteral("自己"), 0, 12));
    Tcp(f(), ArenaMsgId::UserEnter, Arena(12, QStringLiteral("东邪"), 1, 3));
    Tcp(f(), ArenaMsgId::UserEnter, Arena(13, QStringLiteral("西毒"), 2, 27));
    Info(2, 36);
    f().AddChatLine(QStringLiteral("<c=255>系统消息：比赛开始！"));
    f().UpdateTitle();
    f().m_View.PaintAll();
    const QImage shot = Shot();
    // The picture is saved beside the stage folder, outside the temporary program root.
    const QString path = QDir(QStringLiteral(GAME_STAGE_DIR "/.."))
                             .absoluteFilePath(QStringLiteral("arena-panel-screenshot.png"));
    ASSERT_TRUE(shot.save(path));
    // The match panel lies between the HTML pane and the user list.
    EXPECT_GE(f().UserList()->geometry().top(), Y0() + 144);
}

TEST_F(ArenaPanel, ASkinGivesTheViewButtonsTheirPictures)
{
    Start(kCoin);
    const QString skin = module + QStringLiteral("/Image/frame01/");
    // Both buttons are looked up by their view ids and must be skin picture buttons.
    auto* results = qobject_cast<CSkinButtonPic*>(f().m_View.ArenaButton(500000));
    auto* start = qobject_cast<CSkinButtonPic*>(f().m_View.ArenaButton(500006));
    ASSERT_TRUE(results && start);
    EXPECT_EQ(results->PicturePath(), skin + QStringLiteral("按钮比赛信息.bmp"));
    EXPECT_EQ(start->PicturePath(), skin + QStringLiteral("开始.bmp"));
    // Another skin folder reaches them with the frame's pictures.
    const QString other = module + QStringLiteral("/Image/frame02/");
    QDir().mkpath(other);
    // The new folder is empty, yet the button's picture path still follows the frame's new skin
    // folder.
    f().ApplySkin(other);
    EXPECT_EQ(start->PicturePath(), other + QStringLiteral("开始.bmp"));
}

TEST_F(ArenaPanel, TheChatInputStaysWholeInsideTheWindowWithTheChatBoxAboveIt)
{
    Start(kCoin);
    Room(QStringLiteral("金币场"), ArenaRoomInfo::kRunning, 1, std::uint32_t(now));
    // Both window sizes are checked, so the layout holds at the fixture's default size and at a
    // larger one.
    for (const QSize size : { QSize(1280, 800), QSize(1024, 700) }) {
        f().resize(size);
        f().Relayout();
        const Rect P = f().GetClientArea();
        const QRect input = f().ChatInput()->geometry();
        const QRect chat = f().Control(CGameFrameDlg::IDC_CHAT_BOX)->geometry();
        EXPECT_LE(input.bottom() + 1, P.bottom) << size.height();
        // The input must be at least its size-hint height, so it is never squeezed to fit.
        EXPECT_GE(input.height(), f().ChatInput()->sizeHint().height());
        EXPECT_LE(chat.bottom() + 1, input.top()) << size.height();
        EXPECT_LE(f().Control(CGameFrameDlg::IDC_SEND)->geometry().bottom() + 1, P.bottom);
    }
}
