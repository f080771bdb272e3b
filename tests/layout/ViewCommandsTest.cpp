// The view's command dispatch: voice clips with the five-second rule and
// the clip menu, the match-information panel's two commands, and the editor
// commands that end the handling or let it continue.
#include "layout/ViewCommands.h"
#include "tests/layout/ViewFixtures.h"

#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ViewFixtures;

namespace {

// Supplies the looker flag and the clip list, and records what goes out as chat and what is added
// locally to the chat window.
class VoiceFrame : public FakeFrame {
public:
    bool IsLooker() const override { return looker; }
    QStringList VoiceFiles() const override { return clips; }
    bool SendChatText(const QString& text) override
    {
        sent << text;
        return true;
    }
    void AddChatLine(const QString& text) override { chat << text; }

    bool looker = false;
    QStringList clips;
    QStringList sent;
    QStringList chat;
};

// A view that records its hooks and the commands that reach the default
// handling.
class RecordingView : public CGameView {
public:
    void OnMatchInfoShown() override { hooks << QStringLiteral("shown"); }
    void OnMatchInfoHidden() override { hooks << QStringLiteral("hidden"); }
    QStringList hooks;
    std::vector<std::uint16_t> defaults;

protected:
    // Records every command that reaches the default handling, then passes it on so the result is
    // unchanged.
    bool DefaultCommand(std::uint16_t id) override
    {
        defaults.push_back(id);
        return CGameView::DefaultCommand(id);
    }
};

class EditorRecorder : public ILayoutEditorCommands {
public:
    void RunEditorCommand(std::uint16_t id) override { ran.push_back(id); }
    std::vector<std::uint16_t> ran;
};

// The local chat line added when a clip is refused for coming too soon.
const QString kTooFast = QStringLiteral("<c=255>请爱护聊天环境，您的说话速度太快了！");

class ViewCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The voice clock reads the fixture's now, and the last clip time is set to 0 so the first
        // clip is not refused. The menu runner records the items in place of a real menu and
        // returns pick as the chosen command.
        ViewCommand::SetVoiceClock([this] { return now; });
        ViewCommand::SetLastVoiceClipTime(0);
        CGameView::SetMenuRunner([this](QMenu& menu, const QPoint&) {
            ++menusOpened;
            menuItems.clear();
            for (QAction* a : menu.actions())
                menuItems.push_back({ std::uint16_t(a->data().toInt()), a->text() });
            return pick;
        });
        frame.clips
            = { QStringLiteral("01hello.mp3"), QStringLiteral("02bye.wav"), QStringLiteral("03noext") };
        view.SetFrame(&frame);
        view.resize(400, 300);
    }
    // The clock, the last clip time and the menu runner are shared statics, so they are reset for
    // the tests that follow.
    void TearDown() override
    {
        ViewCommand::SetVoiceClock(nullptr);
        ViewCommand::SetLastVoiceClipTime(0);
        CGameView::SetMenuRunner(nullptr);
    }

    LayoutElement* Add(const char* name, const Rect& pos = { 10, 10, 60, 30 }, bool hidden = true)
    {
        LayoutElement* e = view.Layout().AddElement(nullptr, Gbk::Encode(QString::fromUtf8(name)));
        e->m_rcPos = pos;
        e->m_bHidden = hidden;
        return e;
    }

    // The clock starts at 100000 seconds, well past the reset last clip time of 0.
    std::int64_t now = 100000;
    int pick = 0;
    int menusOpened = 0;
    std::vector<ViewCommand::VoiceMenuItem> menuItems;
    VoiceFrame frame;
    RecordingView view;
};

} // namespace

TEST_F(ViewCommandsTest, VoiceClipsKeepFiveSecondsApart)
{
    // Each step: seconds since the start, clip command, what is sent.
    struct Step {
        int at;
        std::uint16_t id;
        const char* sent; // nullptr: refused
    };
    // The wait counts from the last accepted clip: at 4 s after the first it is refused, and at 5
    // s it is sent. The refusals at 9 s do not restart it, so 10 s is again 5 s after the clip
    // sent at 5.
    const Step steps[] = {
        { 0, 1000, "01hello.mp3" },
        { 4, 1001, nullptr }, // 4 seconds after the first
        { 5, 1001, "02bye.wav" }, // 5 seconds after the first accepted one
        { 9, 1000, nullptr },
        { 9, 1000, nullptr }, // refusals do not restart the wait
        { 10, 1002, "03noext" },
    };
    const std::int64_t start = now;
    for (const Step& s : steps) {
        now = start + s.at;
        frame.sent.clear();
        frame.chat.clear();
        view.OnCommand(s.id);
        if (s.sent) {
            EXPECT_EQ(frame.sent, QStringList { QString::fromUtf8(s.sent) }) << s.at;
            EXPECT_TRUE(frame.chat.isEmpty()) << s.at;
        } else {
            EXPECT_TRUE(frame.sent.isEmpty()) << s.at;
            EXPECT_EQ(frame.chat, QStringList { kTooFast }) << s.at;
        }
    }
}

TEST_F(ViewCommandsTest, AClipBeyondTheListSendsNothingButCountsForTheWait)
{
    // 1003 is the fourth clip of a list of three: nothing is sent, yet the time is recorded, so a
    // clip 2 s later is refused.
    view.OnCommand(1003);
    EXPECT_TRUE(frame.sent.isEmpty());
    now += 2;
    view.OnCommand(1000);
    EXPECT_TRUE(frame.sent.isEmpty());
    EXPECT_EQ(frame.chat, QStringList { kTooFast });
}

TEST_F(ViewCommandsTest, CommandIdsAreTheLowSixteenBits)
{
    // Only the low 16 bits are used, so this reaches clip 1001, the second file.
    view.OnCommand(0x10000u + 1001);
    EXPECT_EQ(frame.sent, QStringList { QStringLiteral("02bye.wav") });
}

TEST_F(ViewCommandsTest, VoiceMenuListsClipsWithoutExtensionAndSendsTheChosenFile)
{
    // The menu needs an element with this name; clip commands are 1000 plus the clip's index.
    Add("按钮语音-00");
    pick = 1000;
    view.OnCommand(ViewCommand::ID_VOICE_BUTTON);
    ASSERT_EQ(menusOpened, 1);
    ASSERT_EQ(menuItems.size(), 3u);
    EXPECT_EQ(menuItems[0].id, 1000);
    EXPECT_EQ(menuItems[0].text, QStringLiteral("01hello"));
    EXPECT_EQ(menuItems[2].text, QStringLiteral("03noext"));
    EXPECT_EQ(frame.sent, QStringList { QStringLiteral("01hello.mp3") });
}

TEST_F(ViewCommandsTest, MenuItemsPastTheClipRangeSendNothing)
{
    Add("按钮语音-00");
    frame.clips.clear();
    for (int i = 0; i < 150; ++i)
        frame.clips << QStringLiteral("%1.wav").arg(i);
    // The menu lists all 150 clips as 1000 to 1149, yet choosing 1101 sends nothing and adds no
    // chat line, so accepted clip commands end below 1101.
    pick = 1101;
    view.OnCommand(ViewCommand::kVoiceButton);
    ASSERT_EQ(menuItems.size(), 150u);
    EXPECT_EQ(menuItems[101].id, 1101);
    EXPECT_EQ(menuItems.back().id, 1149);
    EXPECT_TRUE(frame.sent.isEmpty());
    EXPECT_TRUE(frame.chat.isEmpty());
}

TEST_F(ViewCommandsTest, NoMenuForALookerOrWithoutTheVoiceElement)
{
    // With no voice element and no looker, no menu opens; a looker gets none either.
    view.OnCommand(ViewCommand::kVoiceButton);
    EXPECT_EQ(menusOpened, 0);
    Add("按钮语音-00");
    frame.looker = true;
    view.OnCommand(ViewCommand::kVoiceButton);
    EXPECT_EQ(menusOpened, 0);
    frame.looker = false;
    view.OnCommand(ViewCommand::kVoiceButton);
    EXPECT_EQ(menusOpened, 1);
}

TEST_F(ViewCommandsTest, TheVoiceButtonOpensTheMenuOfItsOwnElement)
{
    Add("按钮本土话-00");
    // The element to use is set by name, and the button's click reaches the menu of that element.
    view.SetVoiceElementName(QStringLiteral("按钮本土话-00"));
    QPushButton button(&view);
    view.SetVoiceButton(&button);
    button.click();
    EXPECT_EQ(menusOpened, 1);
}

TEST_F(ViewCommandsTest, MatchPanelShowsAndHidesWithItsDrawOrders)
{
    LayoutElement* results = Add("查看成绩-00", { 10, 10, 200, 120 });
    LayoutElement* lines[4];
    for (int i = 0; i < 4; ++i)
        lines[i] = Add(QString::asprintf("比赛信息-%02d", i).toUtf8().constData(),
            { 20, 20 + 20 * i, 190, 38 + 20 * i });

    // Showing unhides the results back and all four lines and sets their draw orders; hiding hides
    // them again, and each command runs its hook once.
    view.OnCommand(ViewCommand::kShowMatchInfo);
    EXPECT_FALSE(results->m_bHidden);
    EXPECT_EQ(results->m_nOrder, LAYOUT_ORDER_MATCH_RESULTS);
    for (LayoutElement* line : lines) {
        EXPECT_FALSE(line->m_bHidden);
        EXPECT_EQ(line->m_nOrder, LAYOUT_ORDER_MATCH_INFO);
    }
    view.OnCommand(ViewCommand::kHideMatchInfo);
    EXPECT_TRUE(results->m_bHidden);
    for (LayoutElement* line : lines)
        EXPECT_TRUE(line->m_bHidden);
    EXPECT_EQ(view.hooks, (QStringList { QStringLiteral("shown"), QStringLiteral("hidden") }));
}

TEST_F(ViewCommandsTest, MatchPanelWithoutAllLinesShowsOnlyItsBack)
{
    LayoutElement* results = Add("查看成绩-00");
    LayoutElement* line0 = Add("比赛信息-00");
    Add("比赛信息-01");
    Add("比赛信息-03");
    view.OnShowMatchInfo();
    EXPECT_FALSE(results->m_bHidden);
    EXPECT_TRUE(line0->m_bHidden);
    EXPECT_EQ(view.hooks, QStringList { QStringLiteral("shown") });
}

TEST_F(ViewCommandsTest, MatchHooksRunWithoutThePanel)
{
    QPushButton show(&view);
    QPushButton hide(&view);
    view.SetMatchInfoButtons(&show, &hide);
    // With no panel elements, the hooks still run and the two buttons swap visibility.
    view.OnShowMatchInfo();
    EXPECT_TRUE(show.isHidden());
    EXPECT_FALSE(hide.isHidden());
    view.OnHideMatchInfo();
    EXPECT_FALSE(show.isHidden());
    EXPECT_TRUE(hide.isHidden());
    EXPECT_EQ(view.hooks, (QStringList { QStringLiteral("shown"), QStringLiteral("hidden") }));
}

TEST_F(ViewCommandsTest, EditorCommandsEndOrContinue)
{
    EditorRecorder editor;
    view.SetEditorCommands(&editor);
    struct Case {
        std::uint16_t id;
        bool editor; // the editor operation runs
        bool reachesDefault; // the handling goes on to the default
    };
    // Each row gives a command, whether the editor runs an operation for it, and whether the
    // handling goes on to the default.
    const Case cases[] = {
        { 32806, true, false }, // arrange
        { 32817, true, true }, // to the front
        { 32818, true, true }, { 32819, true, true }, // new
        { 32820, true, false }, // open
        { 32826, true, true }, // rectangle switch
        { 32828, false, true }, // copy: no operation
        { 32823, false, true }, // fill: no operation
        { 32842, true, false }, { 32843, false, true }, // outside the range
    };
    for (const Case& c : cases) {
        editor.ran.clear();
        view.defaults.clear();
        const bool handled = view.OnCommand(c.id);
        EXPECT_EQ(!editor.ran.empty(), c.editor) << c.id;
        EXPECT_EQ(!view.defaults.empty(), c.reachesDefault) << c.id;
        // A command that ends the handling must report it as handled; one that goes on returns
        // whatever the default handling gives, so it is not checked.
        if (!c.reachesDefault) {
            EXPECT_TRUE(handled) << c.id;
        }
    }
}
