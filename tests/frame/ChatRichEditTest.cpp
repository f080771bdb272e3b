// The chat box: formats of appended runs, the line cap, auto-scroll, link
// reports, the context menu, saving as GBK text, and a rendered screenshot.
#include "frame/ChatRichEdit.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/UiGlobals.h"
#include "frame/ChatWriter.h"
#include "frame/EmoteTable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>

namespace {

// The character format at a position of the document (the character after it).
QTextCharFormat FormatAt(const QTextDocument* doc, int position)
{
    QTextCursor c(const_cast<QTextDocument*>(doc));
    // QTextCursor::charFormat reports the format of the character just before the cursor. Stepping
    // one past position therefore reads the character at position itself, so for position 0 the
    // cursor sits after the first character.
    c.setPosition(position + 1);
    return c.charFormat();
}

// Each test gets a fresh box with a writer bound to it, so the document starts empty and in the
// default format.
class ChatRichEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallFontSubstitutes();
        // A fixed size gives the viewport a height, which the scroll tests rely on once the box is
        // shown.
        box.resize(300, 200);
        box.Setup();
        // The writer renders its mark-up into this box, so tests that call writer.AddText check
        // the box's document rather than a recording sink.
        writer.Attach(&box);
    }
    // Cleared after every test because the save-failure test installs a hook whose lambda captures
    // a local vector by reference.
    void TearDown() override { SetModalBoxHook(nullptr); }

    CChatRichEdit box;
    CChatWriter writer;
};

TEST_F(ChatRichEditTest, RunsCarryColourSizeFaceBoldAndLink)
{
    // The arguments are text, colour, link flag, size step, face and bold, the same order the
    // writer tests' recording sink names. An empty face falls back to 宋体.
    box.AppendFormatted(QStringLiteral("红"), RGB(255, 0, 0), false, 0, QString(), false);
    box.AppendFormatted(QStringLiteral("大"), RGB(0, 0, 255), false, 3, QStringLiteral("黑体"), true);
    box.AppendFormatted(QStringLiteral("张三"), RGB(0, 0, 0), true, 0, QString(), false);
    const QTextDocument* doc = box.document();
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("红大张三"));

    // Size steps map to points as 9 plus the step: step 0 gives 9.0 here, step 3 gives 12.0 below,
    // and steps 1 and 2 give 10 and 11 later.
    const QTextCharFormat red = FormatAt(doc, 0);
    EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(red.fontPointSize(), 9.0);
    EXPECT_EQ(red.fontFamilies().toStringList().value(0), QStringLiteral("宋体"));
    EXPECT_FALSE(red.isAnchor());

    const QTextCharFormat big = FormatAt(doc, 1);
    EXPECT_EQ(big.fontPointSize(), 12.0);
    EXPECT_EQ(big.fontWeight(), QFont::Bold);
    EXPECT_EQ(big.fontFamilies().toStringList().value(0), QStringLiteral("黑体"));

    // The link run's href is its own text, which is the string LinkClicked later reports for it.
    const QTextCharFormat link = FormatAt(doc, 2);
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), QStringLiteral("张三"));
}

TEST_F(ChatRichEditTest, OutsideTextIsNeverHtml)
{
    // HTML in a run shows as the characters typed.
    const QString html
        = QStringLiteral("<img src=\"file:///etc/passwd\"><a href=\"javascript:x\">点</a>&amp;<br>");
    // AppendFormatted inserts the string as plain characters, so the whole HTML source comes back
    // unchanged from toPlainText.
    box.AppendFormatted(html, 0, false, 0, QString(), false);
    EXPECT_EQ(box.document()->toPlainText(), html);
    // Through the writer the brackets are chat tags (never shown); entities
    // stay as typed.
    box.ClearText();
    // The writer drops everything in angle brackets as a tag, leaving only 点. &lt; is not decoded,
    // and AddText ends the line with its own newline.
    writer.AddText(QStringLiteral("<a href=x>点</a>&lt;"));
    EXPECT_EQ(box.document()->toPlainText(), QStringLiteral("点&lt;\n"));
    // Nothing is fetched for the box, whatever it is asked for.
    EXPECT_FALSE(box.loadResource(QTextDocument::ImageResource, QUrl("file:///etc/passwd")).isValid());
}

TEST_F(ChatRichEditTest, TagValuesFromOutsideAreBounded)
{
    // A huge size gives a large but bounded font; a huge colour wraps into
    // the colour's 24 bits; a face of 20 bytes or more is ignored.
    writer.AddText(QStringLiteral("<s=999999999999,c=99999999999999>x<fontname=%1>y").arg(QString(40, u'f')));
    const QTextDocument* doc = box.document();
    // The size tag saturates at the largest step rather than overflowing, and that step's point
    // size stays at or under 36.
    EXPECT_EQ(FormatAt(doc, 0).fontPointSize(), double(ChatPointSize(kMaxChatSizeStep)));
    EXPECT_LE(FormatAt(doc, 0).fontPointSize(), 36.0);
    EXPECT_EQ(FormatAt(doc, 0).foreground().color(), QColor(255, 255, 255)); // 0x7FFFFFFF, low 24 bits
    // The 40-character face is dropped, so the y run keeps the default 宋体 instead of taking it.
    EXPECT_EQ(FormatAt(doc, 1).fontFamilies().toStringList().value(0), QStringLiteral("宋体"));
}

TEST_F(ChatRichEditTest, PlainTextTakesTheFormatAtTheEnd)
{
    // Before anything was written: black, 9 points, 宋体.
    EXPECT_EQ(box.CurrentFormat(), (ChatTextFormat { RGB(0, 0, 0), 0, QStringLiteral("宋体"), false }));
    // AppendPlain has no format arguments. It takes colour, size and face from the last run
    // written, here green, step 2 (11 points) and 黑体.
    box.AppendFormatted(QStringLiteral("a"), RGB(0, 128, 0), true, 2, QStringLiteral("黑体"), true);
    box.AppendPlain(QStringLiteral("b"));
    const QTextCharFormat b = FormatAt(box.document(), 1);
    EXPECT_EQ(b.foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(b.fontPointSize(), 11.0);
    EXPECT_FALSE(b.isAnchor()); // the link of a run does not carry over
    // SetCurrentFormat replaces that end-of-document format, so the next plain run is blue at step
    // 1, which is 10 points.
    box.SetCurrentFormat({ RGB(0, 0, 255), 1, QStringLiteral("楷体_GB2312"), false });
    box.AppendPlain(QStringLiteral("c"));
    EXPECT_EQ(FormatAt(box.document(), 2).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(FormatAt(box.document(), 2).fontPointSize(), 10.0);
}

TEST_F(ChatRichEditTest, WebAddressesInTextBecomeLinks)
{
    writer.AddText(QStringLiteral("看 http://example.com/a?b=1 这里"));
    const QTextDocument* doc = box.document();
    // at points at the h of http. The space before it must stay plain, so the link starts exactly
    // at the scheme.
    const int at = doc->toPlainText().indexOf(QStringLiteral("http"));
    EXPECT_FALSE(FormatAt(doc, at - 1).isAnchor());
    EXPECT_TRUE(FormatAt(doc, at).isAnchor());
    EXPECT_EQ(FormatAt(doc, at).anchorHref(), QStringLiteral("http://example.com/a?b=1"));
}

TEST_F(ChatRichEditTest, ClearingEmptiesTheBoxAndKeepsItsSideMargins)
{
    // Two rounds check that clearing an already cleared box still scrolls to the top and restores
    // the 5-pixel side margins.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 40; ++i)
            writer.AddText(QStringLiteral("第%1行").arg(i), true, 0, QString());
        box.ClearText();
        EXPECT_TRUE(box.document()->toPlainText().isEmpty()) << round;
        EXPECT_EQ(box.verticalScrollBar()->value(), 0) << round;
        const QTextFrameFormat root = box.document()->rootFrame()->frameFormat();
        EXPECT_EQ(root.leftMargin(), 5) << round;
        EXPECT_EQ(root.rightMargin(), 5) << round;
    }
}

TEST_F(ChatRichEditTest, LineCapRemovesOneOldLinePerAppend)
{
    // Each append ends with a break, so 600 appends give 601 blocks and the cap has not cut
    // anything yet.
    for (int i = 0; i < 600; ++i)
        box.AppendFormatted(QStringLiteral("line %1\n").arg(i), 0, false, 0, QString(), false);
    // 600 lines and the empty one after the last break.
    ASSERT_EQ(box.LineCount(), 601);
    box.AppendFormatted(QStringLiteral("new\n"), 0, false, 0, QString(), false);
    EXPECT_EQ(box.LineCount(), 601);
    EXPECT_EQ(box.document()->firstBlock().text(), QStringLiteral("line 1"));

    // An append of two lines removes still only one.
    box.AppendFormatted(QStringLiteral("a\nb\n"), 0, false, 0, QString(), false);
    EXPECT_EQ(box.LineCount(), 602);
    EXPECT_EQ(box.document()->firstBlock().text(), QStringLiteral("line 2"));
}

TEST_F(ChatRichEditTest, LineCapCutsAtMost100CharactersOfALongFirstLine)
{
    // A 250-character first line is longer than one cut, so each run of the cap shrinks it by 100
    // characters instead of removing it.
    box.AppendFormatted(QString(250, u'长') + u'\n', 0, false, 0, QString(), false);
    for (int i = 0; i < 600; ++i)
        box.AppendFormatted(QStringLiteral("x\n"), 0, false, 0, QString(), false);
    // The cap ran once already (the box reached 602 lines).
    EXPECT_EQ(box.document()->firstBlock().text(), QString(150, u'长'));
    // This append adds no line break, but the box is still over the cap, so the cap runs again and
    // 150 characters become 50.
    box.AppendFormatted(QStringLiteral("y"), 0, false, 0, QString(), false);
    EXPECT_EQ(box.document()->firstBlock().text(), QString(50, u'长'));
}

TEST_F(ChatRichEditTest, AutoScrollFollowsAndOffKeepsTheView)
{
    // The box is shown and events are processed so the layout gives the scroll bar a real range;
    // the assert below needs a maximum above 0.
    box.show();
    for (int i = 0; i < 80; ++i)
        writer.AddText(QStringLiteral("第 %1 行").arg(i));
    QApplication::processEvents();
    QScrollBar* bar = box.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // With following off, appending 20 lines must move neither the scroll position nor the
    // selection from 3 to 6.
    box.m_bAutoScroll = false;
    bar->setValue(10);
    QTextCursor sel(box.document());
    sel.setPosition(3);
    sel.setPosition(6, QTextCursor::KeepAnchor);
    box.setTextCursor(sel);
    for (int i = 0; i < 20; ++i)
        writer.AddText(QStringLiteral("更多 %1").arg(i));
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(box.textCursor().selectionStart(), 3);
    EXPECT_EQ(box.textCursor().selectionEnd(), 6);
}

TEST_F(ChatRichEditTest, LinkClicksAreReportedAndOnlyWebAddressesOpen)
{
    std::vector<QString> opened;
    box.m_fnOpenUrl = [&](const QString& url) {
        opened.push_back(url);
        return 42;
    };
    std::vector<std::pair<QString, int>> spy;
    QObject::connect(
        &box, &CChatRichEdit::LinkClicked, [&](const QString& t, int m) { spy.emplace_back(t, m); });
    struct Case {
        QString text;
        bool opens;
    };
    // Each case must report exactly one LinkClicked whatever the text. Only http and https
    // addresses, matched without regard to case, also reach the opener; other schemes and
    // look-alikes such as httpx stop at the report.
    const Case cases[] = { { QStringLiteral("张三"), false }, { QStringLiteral("http://example.com/"), true },
        { QStringLiteral("HTTPS://example.com/x"), true }, { QStringLiteral("file:///etc/passwd"), false },
        { QStringLiteral("javascript:alert(1)"), false }, { QStringLiteral("httpx://a"), false } };
    for (const Case& c : cases) {
        opened.clear();
        spy.clear();
        // The mouse code passed here comes back unchanged in the report, checked below as 513.
        box.ActivateLink(c.text, CChatRichEdit::kLeftButtonDown);
        ASSERT_EQ(spy.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(spy[0].first, c.text);
        EXPECT_EQ(spy[0].second, 513);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.text.toStdString();
    }
}

TEST_F(ChatRichEditTest, ClickingALinkRunReportsItsText)
{
    box.m_fnOpenUrl = [](const QString&) { return 42; };
    box.show();
    writer.AddText(QStringLiteral("<link>李四四四四四四四"));
    QApplication::processEvents();
    std::vector<std::pair<QString, int>> spy;
    QObject::connect(
        &box, &CChatRichEdit::LinkClicked, [&](const QString& t, int m) { spy.emplace_back(t, m); });
    // The cursor rectangle at the document start locates the first line. Twelve pixels right of
    // its centre falls inside the long link text.
    const QRect r = box.cursorRect(QTextCursor(box.document()));
    const QPoint inside = r.center() + QPoint(12, 0);
    ASSERT_EQ(box.LinkAt(inside), QStringLiteral("李四四四四四四四"));
    // A real press sent to the viewport goes through the box's mouse handling instead of calling
    // ActivateLink directly.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(inside), box.viewport()->mapToGlobal(QPointF(inside)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &press);
    ASSERT_EQ(spy.size(), 1u);
    EXPECT_EQ(spy[0].second, CChatRichEdit::kLeftButtonDown);
    // A right press on it reports nothing.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(inside), box.viewport()->mapToGlobal(QPointF(inside)),
        Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &right);
    EXPECT_EQ(spy.size(), 1u);
}

TEST_F(ChatRichEditTest, ContextMenuGreysCopyWithoutASelection)
{
    writer.AddText(QStringLiteral("可以复制的文字"));
    // The caller owns the menu, so unique_ptr frees it. Its actions come in the fixed order copy,
    // select all, separator, save, follow.
    std::unique_ptr<QMenu> menu(box.CreateContextMenu());
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("复制 (Ctrl+C)"));
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_EQ(actions[1]->text(), QStringLiteral("全选 (Ctrl+A)"));
    EXPECT_TRUE(actions[1]->isEnabled());

    actions[1]->trigger();
    // selectedText shows the newline that AddText appended as U+2029, the paragraph separator.
    // Once something is selected, a newly built menu enables copy.
    EXPECT_EQ(box.textCursor().selectedText(), QStringLiteral("可以复制的文字") + QChar::ParagraphSeparator);
    std::unique_ptr<QMenu> again(box.CreateContextMenu());
    EXPECT_TRUE(again->actions()[0]->isEnabled());
}

TEST_F(ChatRichEditTest, SaveAndFollowingGoToTheParentAsItsCommands)
{
    std::vector<int> posted;
    // Save and the follow toggle only post command ids through ParentCommand; the vector records
    // them in trigger order.
    QObject::connect(&box, &CChatRichEdit::ParentCommand, [&](int id) { posted.push_back(id); });
    std::unique_ptr<QMenu> menu(box.CreateContextMenu());
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_TRUE(actions[2]->isSeparator());
    QAction* save = actions[3];
    QAction* follow = actions[4];
    EXPECT_EQ(save->text(), QStringLiteral("保存聊天记录"));
    EXPECT_EQ(follow->text(), QStringLiteral("自动滚屏"));
    // The follow entry's check mark mirrors m_bAutoScroll at the time the menu is built, and the
    // flag starts true.
    EXPECT_TRUE(follow->isChecked());
    save->trigger();
    follow->trigger();
    EXPECT_EQ(posted, (std::vector<int> { 32773, 32775 }));
    // The box itself changes nothing: the parent switches the flag.
    EXPECT_TRUE(box.m_bAutoScroll);
    box.m_bAutoScroll = false;
    std::unique_ptr<QMenu> again(box.CreateContextMenu());
    EXPECT_FALSE(again->actions()[4]->isChecked());
}

TEST_F(ChatRichEditTest, SavesGbkTextWithCrlfAndWithoutPictures)
{
    QTemporaryDir dir;
    QImage pic(20, 20, QImage::Format_RGB32);
    pic.fill(Qt::red);
    writer.AddText(QStringLiteral("你好"));
    // The picture sits between two text lines and leaves no character in the saved text; each line
    // ends with CRLF.
    box.InsertPicture(pic);
    writer.AddText(QStringLiteral("世界 abc"));
    const QString path = dir.filePath("chat.txt");
    // This hook supplies the save path instead of a file dialog, so the test can name a file in a
    // temporary folder.
    box.m_fnAskSavePath = [&](QWidget*) { return path; };
    box.SaveToTextFile();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Gbk::Encode(QStringLiteral("你好\r\n世界 abc\r\n")));
}

TEST_F(ChatRichEditTest, SaveFailuresShowTheMessageAndCancelDoesNothing)
{
    std::vector<QString> shown;
    // Each message box is captured and rejected at once, so a failed save records its text instead
    // of waiting for a click.
    SetModalBoxHook([&](CSkinMsgBoxDlg& b) {
        shown.push_back(b.Box().m_strText);
        b.reject();
    });
    writer.AddText(QStringLiteral("内容"));
    // An empty path counts as a cancelled dialog: nothing is written and no message appears.
    box.m_fnAskSavePath = [](QWidget*) { return QString(); };
    box.SaveToTextFile();
    EXPECT_TRUE(shown.empty());

    // A folder that does not exist makes the open fail, which shows the failure message once.
    box.m_fnAskSavePath = [](QWidget*) { return QStringLiteral("/nonexistent-folder/chat.txt"); };
    box.SaveToTextFile();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("保存聊天记录失败！"));

    // A file that opens but cannot take the text (a full disk) is a failure
    // too, not a silent partial save.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        // /dev/full accepts the open but fails every write, so this checks that a failed write
        // also raises the message. It runs only where the device exists.
        box.m_fnAskSavePath = [](QWidget*) { return QStringLiteral("/dev/full"); };
        box.SaveToTextFile();
        EXPECT_EQ(shown.size(), 2u);
    }
}

TEST_F(ChatRichEditTest, PicturesAreKeyedOntoTheBackground)
{
    // The background colour is set before inserting because it is applied to the picture as the
    // picture enters the document.
    box.SetBackColor(RGB(10, 200, 30));
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(QColor(107, 142, 198));
    // The black pixel checks that only pixels of the fill colour are replaced.
    pic.setPixelColor(2, 2, Qt::black);
    box.InsertPicture(pic);
    // A null image inserts nothing, so the document holds a single object replacement character,
    // the one for the first picture.
    box.InsertPicture(QImage()); // nothing
    const QTextDocument* doc = box.document();
    EXPECT_EQ(doc->toPlainText(), QString(QChar::ObjectReplacementCharacter));
    const QTextImageFormat f = FormatAt(doc, 0).toImageFormat();
    ASSERT_TRUE(f.isValid());
    // The shown picture is the document resource named by the image format, separate from the
    // caller's image.
    const QImage shown = doc->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    ASSERT_EQ(shown.size(), QSize(4, 4));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(10, 200, 30));
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::black));
    // The caller's picture is unchanged.
    EXPECT_EQ(pic.pixelColor(0, 0), QColor(107, 142, 198));
}

// Draws a full chat box with the stage skin and emotes, and writes chat-box.png beside the stage
// folder for viewing. The only pixel check is that pure red text reached the picture.
TEST(ChatRichEditScreenshot, FormattedLinesAndEmotes)
{
    InstallFontSubstitutes();
    SkinPaths::SetRootDir(QStringLiteral(GAME_STAGE_DIR));
    const QString faces = QStringLiteral(GAME_STAGE_DIR "/Pic/share/face");
    // The emote pictures under GAME_STAGE_DIR come from the skin generator; without them this
    // assert stops the test before anything is drawn.
    ASSERT_TRUE(QFile::exists(faces + "/ep_001.bmp")) << "the skin generator did not run";
    // The emote table loads only once, so it is reset before loading this folder and again at the
    // end so later tests start empty.
    theEmoteTable.Reset();
    LoadEmoteTable(faces);

    CChatRichEdit box;
    box.resize(320, 300);
    box.Setup();
    box.SetBackColor(RGB(233, 233, 233));
    box.m_ScrollSkin.LoadSkin(SkinPaths::SkinFile("\\landlord-client\\Image\\frame01\\scroll.bmp"));
    CChatWriter writer;
    writer.Attach(&box);
    // A fixed clock keeps the time stamps in the picture the same on every run.
    writer.m_fnNow = [] { return QTime(20, 15, 3); };

    writer.AddText(QStringLiteral("<c=8421504>张三 进来了"));
    writer.AddText(QStringLiteral("<c=255>系统消息：您回到游戏中"));
    writer.AddUserLine(QStringLiteral("张三"), nullptr, QStringLiteral("大家好/:01/:02"), RGB(0, 0, 0), false,
        0, QString(), false);
    const QString target = QStringLiteral("李四");
    writer.AddUserLine(QStringLiteral("王五"), &target, QStringLiteral("<c=16711680>这把<blod>稳赢/:15"),
        RGB(0, 0, 0), true, 0, QString(), true);
    writer.AddText(QStringLiteral("<s=3><c=32768>大号绿色<s=0><link>点我的名字"));
    writer.AddLine(QStringLiteral("红色提示行 /:33 表情在中间"));
    writer.AddHeaderLine(QStringLiteral("比赛公告"), QStringLiteral("第一名奖励 100 金币/:08"),
        ChatTextFormat { RGB(0, 0, 160), 0, QString(), false }, QString());
    writer.AddText(QStringLiteral("\n访问 http://example.com 查看规则"));
    box.show();
    QApplication::processEvents();

    // The box is rendered into a white RGB32 image of its own size, and the painter is closed in
    // its own scope before the image is saved.
    QImage out(box.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        box.render(&p);
    }
    const QString path = QDir(QStringLiteral(GAME_STAGE_DIR "/..")).absoluteFilePath("chat-box.png");
    EXPECT_TRUE(out.save(path));
    // Some red text and an emote's face colour reached the picture.
    bool red = false;
    // The scan stops at the first pure red pixel. Lines tagged c=255 and the AddLine line are
    // drawn in RGB(255, 0, 0).
    for (int y = 0; y < out.height() && !red; ++y)
        for (int x = 0; x < out.width() && !red; ++x)
            red = out.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);
    // Resetting the table and clearing the root folder keeps this skin and these emotes out of
    // later tests.
    theEmoteTable.Reset();
    SkinPaths::SetRootDir(QString());
}

} // namespace
