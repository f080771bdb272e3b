// The image writer with its encoder table, and the screenshot that goes
// through it onto the desktop folder.
#include "frame/ImageFile.h"
#include "frame/ChatSink.h"
#include "frame/ChatWriter.h"
#include "frame/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Reads the first n bytes of the file, or returns an empty array when the file cannot be opened,
// so a missing file never equals kJpegStart.
QByteArray Head(const QString& path, int n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// The explicit length 3 sets the array's size instead of relying on the literal's terminator.
const QByteArray kJpegStart("\xFF\xD8\xFF", 3);

// A 32 by 20 filled picture, whose size is checked again after a saved file is read back.
QImage Picture()
{
    QImage img(32, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(qRgb(200, 40, 40));
    return img;
}

// Collects what the chat writer writes, as plain text.
class TextSink : public IChatSink {
public:
    // Only text is kept, and colour, format and pictures are dropped, so expectations compare
    // plain strings.
    void AppendFormatted(const QString& t, COLORREF, bool, int, const QString&, bool) override { text += t; }
    void AppendPlain(const QString& t) override { text += t; }
    void InsertPicture(const QImage&) override { }
    ChatTextFormat CurrentFormat() const override { return {}; }
    void SetCurrentFormat(const ChatTextFormat&) override { }
    void SetStartIndent(int) override { }
    void SetRedraw(bool) override { }
    void ScrollToBottom() override { }
    QString text;
};

} // namespace

// The extension is matched whole, dot included, in any case; '.jpgx', '.xyz' and '' all give an
// empty id.
TEST(ImageFile, EncoderIsChosenByExtensionInAnyCase)
{
    const auto& encoders = ImageEncoders();
    struct Case {
        const char* extension;
        const char* classId; // "" for none
    };
    const Case cases[] = {
        { ".jpg", "jpeg" },
        { ".JPEG", "jpeg" },
        { ".Jpe", "jpeg" },
        { ".jfif", "jpeg" },
        { ".png", "png" },
        { ".BMP", "bmp" },
        { ".dib", "bmp" },
        { ".jpgx", "" },
        { ".xyz", "" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindEncoderByExtension(QString::fromLatin1(c.extension), encoders), QByteArray(c.classId))
            << c.extension;
    // Lookup by MIME type gives the same ids, and an unknown type gives an empty one.
    EXPECT_EQ(FindEncoderByFormat("image/jpeg", encoders), QByteArray("jpeg"));
    EXPECT_TRUE(FindEncoderByFormat("image/none", encoders).isEmpty());
}

TEST(ImageFile, SavesAJpegByTheExtensionOrTheFormat)
{
    QTemporaryDir dir;
    // An upper-case extension still selects the JPEG encoder.
    const QString byExtension = dir.filePath("a.JPG");
    EXPECT_EQ(SaveImageFile(Picture(), byExtension), kImageOk);
    EXPECT_EQ(Head(byExtension, 3), kJpegStart);

    // A format id overrides the extension.
    const QString byFormat = dir.filePath("b.png");
    // The file starts as a JPEG even though it is named .png, because the format argument wins.
    EXPECT_EQ(SaveImageFile(Picture(), byFormat, "image/jpeg"), kImageOk);
    EXPECT_EQ(Head(byFormat, 3), kJpegStart);
    EXPECT_EQ(QImage(byExtension).size(), QSize(32, 20));
}

TEST(ImageFile, FailuresWriteNoFile)
{
    QTemporaryDir dir;
    const QString unknown = dir.filePath("a.xyz");
    // An unknown extension fails before any file is created.
    EXPECT_EQ(SaveImageFile(Picture(), unknown), kImageFail);
    EXPECT_FALSE(QFile::exists(unknown));
    EXPECT_EQ(SaveImageFile(Picture(), dir.filePath("noextension")), kImageFail);
    EXPECT_EQ(SaveImageFile(Picture(), dir.filePath("a.jpg"), "image/none"), kImageFail);
    EXPECT_EQ(SaveImageFile(QImage(), dir.filePath("a.jpg")), kImageFail);
    EXPECT_EQ(SaveImageFile(Picture(), dir.filePath("missing/a.jpg")), kImageFail);
    // An empty path is reported as kImageOutOfMemory, not kImageFail, and the test pins that
    // separate code.
    EXPECT_EQ(SaveImageFile(Picture(), QString()), kImageOutOfMemory);
    // None of the failed calls may leave a file, partial or not, in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(ImageFile, OutsideTextsBecomeOneFileNamePart)
{
    // Slashes, backslashes, reserved characters and tabs each become one underscore, while dots
    // and other characters stay, so '../../etc/x' cannot climb out of a folder.
    const std::pair<const char*, const char*> cases[] = {
        { "欢乐大厅", "欢乐大厅" }, { "../../etc/x", ".._.._etc_x" },
        { "a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i" }, { "tab\there", "tab_here" },
        { "..", ".." }, // harmless once other text stands around it
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(SafeFileNamePart(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(Screenshot, FileNameHasTheStationAndTheTimeWithoutLeadingZeros)
{
    // Fields are unpadded: March 7 at 09:05:04 becomes 2024-3-7-9-5-4.
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(ScreenshotFilePath(QStringLiteral("/home/u/Desktop"), QStringLiteral("欢乐大厅"), when),
        QStringLiteral("/home/u/Desktop/截图_欢乐大厅_2024-3-7-9-5-4.jpg"));
    // A station name from the command line cannot lead out of the folder.
    EXPECT_EQ(ScreenshotFilePath(QStringLiteral("/d"), QStringLiteral("../../x"), when),
        QStringLiteral("/d/截图_.._.._x_2024-3-7-9-5-4.jpg"));
}

TEST(Screenshot, WritesTheWindowAsJpegOnTheDesktopAndSaysWhere)
{
    QTemporaryDir desktop;
    QWidget window;
    window.resize(120, 80);
    window.setStyleSheet(QStringLiteral("background: #3060a0"));
    TextSink sink;
    CChatWriter chat;
    chat.Attach(&sink);

    // The slash in the station name becomes an underscore, which the file-name prefix check below
    // confirms.
    ASSERT_TRUE(TakeScreenshot(&window, QStringLiteral("大厅/一"), chat, desktop.path()));
    const QStringList files = QDir(desktop.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("截图_大厅_一_")));
    const QString path = QDir(desktop.path()).filePath(files[0]);
    EXPECT_EQ(Head(path, 3), kJpegStart);
    EXPECT_EQ(QImage(path).size(), QSize(120, 80));
    // The chat receives exactly one line, which names the full saved path.
    EXPECT_EQ(sink.text, QStringLiteral("【系统消息】截屏图片保存在：") + path + u'\n');
}

TEST(Screenshot, AFailedSaveSaysSo)
{
    QTemporaryDir dir;
    QWidget window;
    window.resize(40, 30);
    TextSink sink;
    CChatWriter chat;
    chat.Attach(&sink);
    // A folder that does not exist makes the save fail, and the chat reports the failure without a
    // path.
    EXPECT_FALSE(TakeScreenshot(&window, QStringLiteral("a"), chat, dir.filePath("no-such-folder")));
    EXPECT_EQ(sink.text, QStringLiteral("【系统消息】截屏图片保存失败!\n"));
}
