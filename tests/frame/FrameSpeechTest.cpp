// Received speech: the chat line, the bubble over the speaker's seat with
// its emote and its timer, the phrase sounds of "Chat.ini", the voice clips
// (only bare names of the clip list, only regular files), and bodies that
// are short or carry unterminated texts.
#include "foundation/sound/WaveSound.h"
#include "frame/ChatRichEdit.h"
#include "frame/EmoteTable.h"
#include "tests/frame/TestGame.h"
#include "tests/support/RecordingSoundBackend.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace TestGame;

namespace {

// The bubble picture's rectangle is 160 by 60 pixels (720 - 560, 210 - 150). The text template
// kSaid lies inside it at 140 by 36, and the bubble checks compare element rectangles against
// these two values.
const Rect kBubble { 560, 150, 720, 210 };
const Rect kSaid { 570, 156, 710, 192 };

// Creates any missing parent folders, because QFile::open does not make them, then writes a short
// placeholder. An ASSERT failing here returns from Touch alone, not from the test that called it.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF....WAVE");
}

// Each test starts from the same table. It is game type 7 offline, with the own user 11 at seat 0
// and the partner 12 at seat 1 with sex 1. Hidden bubble and text templates sit at view position
// 0, and the chat box is empty.
class FrameSpeech : public ::testing::Test {
protected:
    // The files, Chat.ini and the backend factory must exist before program.Start, because the
    // frame reads them while it starts. The backend pointer is only set once the factory has been
    // called, which is asserted right after the start.
    void SetUp() override
    {
        const QString module = program.root.path() + QStringLiteral("/frame-test");
        sound = module + QStringLiteral("/Sound/");
        // The man's folder gets only 01你好.mp3. The women's folder also gets 02快点.wav and a file
        // inside the secret subfolder. These differences decide which clip names the voice test
        // expects to play.
        Touch(sound + QStringLiteral("语音/man/01你好.mp3"));
        Touch(sound + QStringLiteral("语音/women/01你好.mp3"));
        Touch(sound + QStringLiteral("语音/women/02快点.wav"));
        Touch(sound + QStringLiteral("语音/women/secret/04藏.wav"));
        // A link is listed by its name but is no regular file.
        QFile::link(
            sound + QStringLiteral("语音/women/02快点.wav"), sound + QStringLiteral("语音/women/03链接.wav"));
        // Both folders get a link named 03链接.wav. The link therefore exists under its name in the
        // partner's folder and is still expected to play nothing.
        QFile::link(
            sound + QStringLiteral("语音/women/02快点.wav"), sound + QStringLiteral("语音/man/03链接.wav"));
        // Chat.ini is written in GBK with CRLF line ends. chat0 and chat2 hold the same phrase, so
        // one line 快点吧 matches both entries and plays kuai.wav and then kuai2.wav.
        QFile ini(module + QStringLiteral("/Chat.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(Gbk::Encode(
            QStringLiteral("[chat]\r\nchat0=快点吧\r\nchat1=你好\r\nchat2=快点吧\r\n"
                           "[sound]\r\nsound0=kuai.wav\r\nsound1=hello.wav\r\nsound2=kuai2.wav\r\n")));
        ini.close();

        // The lambda keeps a raw pointer to the backend whose ownership it hands to the sound
        // manager. It captures this, so TearDown clears the factory before the fixture is gone.
        CSoundManager::SetBackendFactory([this](const QString&) {
            auto b = std::make_unique<RecordingSoundBackend>();
            backend = b.get();
            return std::unique_ptr<ISoundBackend>(std::move(b));
        });
        ASSERT_TRUE(program.Start(Offline(7)));
        ASSERT_TRUE(backend);
        // Entering users write lines into the chat. The ClearChatBox at the end of SetUp removes
        // them, so the tests can compare the whole chat text.
        Tcp(f(), MsgId::UserEntered, User(11, QStringLiteral("自己"), 0).Encode());
        UserRecord partner = User(12, QStringLiteral("对家"), 1);
        // With sex 1 the partner's clips come from the man's folder. Speaker 99 has no record and
        // gets the women's folder, as the voice test shows.
        partner.sex = 1;
        Tcp(f(), MsgId::UserEntered, partner.Encode());
        // The bubble of view position 0 (seat 1) and its text template.
        CTestView& view = f().m_View;
        QImage bubble(kBubble.Width(), kBubble.Height(), QImage::Format_RGB32);
        bubble.fill(QColor(250, 250, 250));
        // The bubble (order 40) and the text template (order 41) start hidden. The bubble itself
        // is shown when a line arrives, while the text and emote appear in elements named with a
        // new_ prefix.
        AddPicture(view, QStringLiteral("说话-00"), kBubble, bubble, 40)->m_bHidden = true;
        LayoutElement* said
            = AddText(view, QStringLiteral("说话文字-00"), kSaid, QString(), RGB(40, 40, 40), 41);
        said->m_bHidden = true;
        // The anchor of 0.5 is carried over to the emote element, as the first test checks.
        said->m_fAnchorX = 0.5f;
        f().ClearChatBox();
    }
    void TearDown() override { CSoundManager::SetBackendFactory(nullptr); }

    CTestFrame& f() { return program.Frame(); }
    // Looks elements up by name in the view's layout. Shown treats a missing element as not shown,
    // so it can also be used before the new_ elements exist.
    LayoutElement* Element(const char* name)
    {
        return f().m_View.Layout().FindElementByName(QString::fromUtf8(name));
    }
    bool Shown(const char* name)
    {
        const LayoutElement* e = Element(name);
        return e && !e->m_bHidden;
    }
    // Names every speaker other than 12 路人 and sends the text in GBK. A bubbleFlag of 1 asks for
    // the chat line only.
    void Speak(std::uint32_t speaker, const QString& text, std::uint32_t bubbleFlag = 0)
    {
        SpeechRecord s;
        s.speakerId = speaker;
        s.speakerName = speaker == 12 ? QStringLiteral("对家") : QStringLiteral("路人");
        s.bubbleFlag = bubbleFlag;
        s.text = Gbk::Encode(text);
        Tcp(f(), MsgId::Speech, s.Encode());
    }
    // Cuts the Sound folder prefix off each played path, so expectations read as relative paths
    // such as chat/kuai.wav. It relies on backend being set, which SetUp asserts.
    QStringList Played() const
    {
        QStringList out;
        for (const auto& p : backend->plays)
            out << p.path.mid(sound.size());
        return out;
    }

    Program program;
    RecordingSoundBackend* backend = nullptr;
    QString sound;
};

} // namespace

TEST_F(FrameSpeech, ALineShowsInTheChatAndInABubbleUntilItsTimer)
{
    // /:12 takes emote entry 11, as the emote-table test shows. The code is cut out of the text,
    // leaving two spaces between the words, and both chat and bubble receive the lowercased text.
    Speak(12, QStringLiteral("Hello /:12 World"));
    EXPECT_EQ(f().ChatText().trimmed(), QStringLiteral("对家：hello  world"));
    EXPECT_TRUE(Shown("说话-00"));
    ASSERT_TRUE(Shown("new_说话文字-00"));
    const LayoutElement* said = Element("new_说话文字-00");
    EXPECT_EQ(Gbk::Decode(said->Text()), QStringLiteral("hello  world"));
    // The emote stands at the template's corner; the text moves below it.
    EXPECT_EQ(
        said->m_rcPos, (Rect { kSaid.left, kSaid.top + 22, kSaid.right, kSaid.top + 22 + kSaid.Height() }));
    // The emote is a 20 by 20 element at the template's top-left corner. The text below it moves
    // down by 22. The emote's order is 10 above the text's (41 + 10 = 51), and it takes the
    // template's colour key and anchor.
    ASSERT_TRUE(Shown("new_表情子项-00"));
    const LayoutElement* emote = Element("new_表情子项-00");
    EXPECT_EQ(emote->m_rcPos, (Rect { kSaid.left, kSaid.top, kSaid.left + 20, kSaid.top + 20 }));
    EXPECT_EQ(emote->m_nOrder, 41 + 10);
    EXPECT_EQ(emote->m_crKey, 15329769u);
    EXPECT_EQ(emote->m_fAnchorX, 0.5f);
    // The bubble timer's id is TIMER_BUBBLE plus the view position, here 0.
    EXPECT_TRUE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_BUBBLE + 0));

    // A new line from the same seat replaces text and emote.
    Speak(12, QStringLiteral("again"));
    EXPECT_FALSE(Shown("new_表情子项-00"));
    // Without an emote the text returns to the template's own rectangle.
    EXPECT_EQ(Element("new_说话文字-00")->m_rcPos, kSaid);
    EXPECT_EQ(Gbk::Decode(Element("new_说话文字-00")->Text()), QStringLiteral("again"));

    // Firing the timer by hand hides both the bubble and its text and kills the timer itself.
    f().OnTimer(CGameFrameDlg::TIMER_BUBBLE + 0);
    EXPECT_FALSE(Shown("说话-00"));
    EXPECT_FALSE(Shown("new_说话文字-00"));
    EXPECT_FALSE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_BUBBLE + 0));
}

TEST_F(FrameSpeech, ChatOnlyLinesStrangersAndAHiddenPanelShowNoBubble)
{
    // With flag 1 the line reaches the chat but no bubble appears.
    Speak(12, QStringLiteral("only chat"), 1);
    EXPECT_EQ(f().ChatText().trimmed(), QStringLiteral("对家：only chat"));
    EXPECT_FALSE(Shown("说话-00"));

    // Speaker 99 holds no seat. The line shows under the name Speak gave it, and no bubble
    // appears.
    Speak(99, QStringLiteral("who am i"));
    EXPECT_TRUE(f().ChatText().contains(QStringLiteral("路人：who am i")));
    EXPECT_FALSE(Shown("说话-00"));

    // With the right panel hidden the line still plays its sound.
    f().ToggleUserList();
    // Clearing after the toggle makes the empty-chat check cover only the next line. The phrase
    // sounds still play although nothing is written.
    f().ClearChatBox();
    Speak(12, QStringLiteral("快点吧"));
    EXPECT_TRUE(f().ChatText().trimmed().isEmpty());
    EXPECT_FALSE(Shown("说话-00"));
    EXPECT_EQ(Played(), (QStringList { QStringLiteral("chat/kuai.wav"), QStringLiteral("chat/kuai2.wav") }));
}

TEST_F(FrameSpeech, VoiceClipsPlayOnlyForBareListedNamesOfRegularFiles)
{
    // A bare name that exists in the speaker's folder plays from there. The chat shows it without
    // its extension.
    Speak(12, QStringLiteral("01你好.mp3"));
    EXPECT_EQ(Played(), QStringList { QStringLiteral("语音/man/01你好.mp3") });
    EXPECT_TRUE(f().ChatText().contains(QStringLiteral("对家：01你好")));

    // A stranger's clip comes from the women's folder.
    Speak(99, QStringLiteral("02快点.wav"));
    EXPECT_EQ(Played().size(), 2);
    EXPECT_EQ(Played().last(), QStringLiteral("语音/women/02快点.wav"));

    // The refused texts are two relative paths going up, a subfolder path, a file that exists only
    // in a subfolder, a link, an absolute path, and a name absent from the man's folder. None of
    // them adds a play.
    for (const QString& refused : { QStringLiteral("../women/02快点.wav"), QStringLiteral("secret/04藏.wav"),
             QStringLiteral("04藏.wav"), QStringLiteral("03链接.wav"), QStringLiteral("/etc/hosts"),
             QStringLiteral("..\\women\\02快点.wav"), QStringLiteral("02快点.wav") }) {
        SCOPED_TRACE(refused.toStdString());
        // The last one is listed but missing in the man's folder.
        Speak(12, refused);
        EXPECT_EQ(Played().size(), 2);
    }
}

TEST_F(FrameSpeech, ShortBodiesAreDroppedAndTextsStayInsideTheBody)
{
    SpeechRecord s;
    s.speakerId = 12;
    s.speakerName = QStringLiteral("对家");
    s.text = "abc";
    const QByteArray whole = s.Encode();
    // One byte short of the head: nothing reaches the chat or the bubble.
    Tcp(f(), MsgId::Speech, whole.left(SpeechRecord::kHeadSize - 1));
    EXPECT_TRUE(f().ChatText().trimmed().isEmpty());
    EXPECT_FALSE(Shown("说话-00"));

    // No terminator after the text, and a name that fills its field: each
    // ends where its field or the body ends.
    QByteArray unterminated = whole.left(whole.size() - 1);
    // Bytes 8 to 31 form the 24-byte name field. Filling them with N leaves no zero inside the
    // field, so the name read is all 24 N, and the text ends where the shortened body ends.
    unterminated.replace(8, 24, QByteArray(24, 'N'));
    Tcp(f(), MsgId::Speech, unterminated);
    EXPECT_EQ(f().ChatText().trimmed(), QString(24, QLatin1Char('N')) + QStringLiteral("：abc"));
    // A head with no text at all is an empty line.
    f().ClearChatBox();
    // A body of exactly the head gives the name with an empty text.
    Tcp(f(), MsgId::Speech, whole.left(SpeechRecord::kHeadSize));
    EXPECT_EQ(f().ChatText().trimmed(), QString(QStringLiteral("对家：")));
}

TEST_F(FrameSpeech, ANoticeTextEndsWithItsBodyOrItsZero)
{
    // Kind 0 without the close flag writes the text to the chat. The chop removes the zero that
    // ends the encoded text.
    QByteArray notice = SystemNotice { 0, 0, QStringLiteral("公告") }.Encode();
    notice.chop(1); // no terminating zero
    Tcp(f(), MsgId::SystemNotice, notice);
    EXPECT_EQ(f().ChatText().trimmed(), QStringLiteral("公告"));
    f().ClearChatBox();
    // Bytes after the zero, here "hidden", never reach the chat.
    Tcp(f(), MsgId::SystemNotice,
        SystemNotice { 0, 0, QStringLiteral("短") }.Encode() + QByteArray("\0hidden", 7));
    EXPECT_EQ(f().ChatText().trimmed(), QStringLiteral("短"));
}

TEST_F(FrameSpeech, TheBubbleEmoteTakesItsPictureFromTheEmoteTable)
{
    // Resetting first means the table holds only what this load reads. The ASSERT message tells
    // when the face pictures are missing from the stage folder.
    theEmoteTable.Reset();
    LoadEmoteTable(QStringLiteral(GAME_STAGE_DIR "/Pic/share/face"));
    ASSERT_FALSE(GetEmoteEntry(11)->picture.IsNull()) << "the skin generator did not run";
    struct Case {
        int index;
        bool picture;
    } cases[] = { { 0, true }, { 11, true }, { 59, true }, { 60, false }, { -1, false } };
    for (const Case& c : cases)
        EXPECT_EQ(CGameFrameDlg::GetEmoteBitmap(c.index).isNull(), !c.picture) << c.index;
    // Equal cache keys show that GetEmoteBitmap returns an image sharing the table entry's data.
    EXPECT_EQ(CGameFrameDlg::GetEmoteBitmap(11).cacheKey(), GetEmoteEntry(11)->picture.Image().cacheKey());

    Speak(12, QStringLiteral("/:12 hi"));
    const LayoutElement* emote = Element("new_表情子项-00");
    ASSERT_NE(emote, nullptr);
    const PictureItem* shown = f().m_View.ElementPicture(emote);
    ASSERT_NE(shown, nullptr);
    // The picture shown for /:12 has the size of entry 11's image.
    EXPECT_EQ(shown->Picture().size(), GetEmoteEntry(11)->picture.Image().size());

    // A picture that did not load: the code still makes room, no picture.
    theEmoteTable.Reset();
    EXPECT_TRUE(CGameFrameDlg::GetEmoteBitmap(11).isNull());
}

TEST_F(FrameSpeech, WaveResourcesPlayFromTheGivenModuleWhileSoundIsOn)
{
    // The temporary module holds only wav/叮.wav, so the name 没有 has no file to play.
    QTemporaryDir module;
    Touch(module.path() + QStringLiteral("/wav/叮.wav"));
    struct Case {
        bool soundOn;
        const char* name;
        bool played;
    } cases[] = { { true, "叮", true }, { true, "没有", false }, { false, "叮", false } };
    for (const Case& c : cases) {
        program.app.m_bSoundOn = c.soundOn;
        // Counting reservedPlays before and after each call shows exactly one play when the call
        // returns true and none otherwise. The third case shows that a switched-off sound plays
        // nothing even when the file exists.
        const int before = int(backend->reservedPlays.size());
        EXPECT_EQ(f().PlayWaveResource(module.path(), QString::fromUtf8(c.name), SND_ASYNC), c.played)
            << c.name << c.soundOn;
        EXPECT_EQ(int(backend->reservedPlays.size()) - before, c.played ? 1 : 0) << c.name << c.soundOn;
    }
    program.app.m_bSoundOn = true;
}
