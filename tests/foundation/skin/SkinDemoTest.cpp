// Renders a framed dialog with buttons, a skinned list and a message box from
// the generated default skin, checks that the pictures arrived, and saves the
// result beside the build (skin-demo.png) for a person to look at.
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinFrameDlg.h"
#include "foundation/skin/SkinListCtrl.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/skin/UiGlobals.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A frame dialog with all four style flags set. It draws one line of text in its content area on
// top of the frame's own painting.
class DemoFrame : public CSkinFrameDlg {
public:
    DemoFrame()
        : CSkinFrameDlg(DlgStyle { true, true, true, true })
    {
    }

protected:
    // The frame calls this to paint the content. The text goes at (20,40) in the dialog's normal
    // font.
    void OnDrawContent(QPainter& p) override
    {
        p.setFont(theNormalFont());
        p.setPen(Qt::black);
        p.drawText(
            QRect(20, 40, 300, 20), Qt::AlignLeft, QStringLiteral("默认皮肤：对话框、按钮、列表与消息框"));
    }
};

// This test uses the real staged run tree at GAME_STAGE_DIR. The assert stops it with a message if
// the generator has not produced the skin.
TEST(SkinDemoTest, GeneratedSkinRendersAFinishedDialog)
{
    SkinPaths::SetRootDir(QStringLiteral(GAME_STAGE_DIR));
    ASSERT_TRUE(QFile::exists(QStringLiteral(GAME_STAGE_DIR "/Pic/SkinDialog/Skin_Button.bmp")))
        << "the skin generator did not run";

    DemoFrame frame;
    frame.resize(560, 380);
    frame.setWindowTitle(QStringLiteral("游戏设置 - 默认皮肤"));
    const char* labels[] = { "开始", "托管", "设置", "退出" };
    // Four skinned buttons are placed at x = 20 + i*74 and parented to the frame. The last one is
    // disabled so the disabled look shows.
    for (int i = 0; i < 4; ++i) {
        auto* b = new CSkinButton(&frame);
        b->setText(QString::fromUtf8(labels[i]));
        b->move(20 + i * 74, 300);
        if (i == 3)
            b->setEnabled(false);
    }
    auto* list = new CSkinListCtrl(&frame);
    list->setGeometry(20, 40, 226, 240);
    list->setColumnCount(3);
    list->setHeaderLabels({ "昵称", "积分", "状态" });
    // The list header's back and line pictures and the scroll bar skin all come from the staged
    // skin tree.
    list->Header().m_imgBack.SetFile(
        SkinPaths::SkinFile("\\landlord-client\\Image\\frame01\\List_Title_Back.bmp"), true);
    list->Header().m_imgLine.SetFile(
        SkinPaths::SkinFile("\\landlord-client\\Image\\frame01\\List_Title_Line.bmp"), true);
    list->ScrollSkin().LoadSkin(SkinPaths::SkinFile("\\landlord-client\\Image\\frame01\\scroll.bmp"));
    // Thirty rows are more than the 240-pixel list can show, so the skinned scroll bar is needed.
    // Rows where i % 3 == 0 get the second status text.
    for (int i = 0; i < 30; ++i)
        list->addTopLevelItem(new QTreeWidgetItem({ QStringLiteral("玩家%1").arg(i + 1),
            QString::number(1000 - i * 7), i % 3 ? QStringLiteral("游戏中") : QStringLiteral("等待") }));
    // Create lays out the frame and its caption buttons. It must run before the close button's
    // picture is checked.
    ASSERT_TRUE(frame.Create());
    frame.show();
    EXPECT_TRUE(frame.CloseButton().Image().IsLoaded());
    // With the generated skin, the title height is 26.
    EXPECT_EQ(frame.GetTopBorderHeight(), 26);

    CSkinMsgBoxDlg box;
    // The box is shown modeless with the yes/no and question flags, so the picture includes its
    // icon and two buttons.
    box.ShowModeless(QStringLiteral("您正在游戏中，退出后系统将为您托管，是否确定？"), QStringLiteral("提示"),
        MB_YESNO | MB_ICONQUESTION, 0, 8, false);
    EXPECT_TRUE(box.Box().m_imgIcon.IsLoaded());
    // The Yes button of this box is 64x24.
    EXPECT_EQ(box.Button(IDYES)->size(), QSize(64, 24));

    // The image is rendered offscreen instead of grabbed from the screen. The box is drawn over
    // the frame, moved right of and below the centre.
    QImage out(frame.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        frame.render(&p);
        const QPoint at((frame.width() - box.width()) / 2 + 120, (frame.height() - box.height()) / 2 + 20);
        // Only DrawChildren is passed, so render leaves out the box's window background.
        box.render(&p, at, QRegion(), QWidget::DrawChildren);
    }
    // The title bar, the border and the message box's face all show.
    EXPECT_NE(out.pixelColor(100, 5), QColor(Qt::white));
    // The picture is saved one level above the stage directory as skin-demo.png.
    const QString path = QDir(QStringLiteral(GAME_STAGE_DIR "/..")).absoluteFilePath("skin-demo.png");
    EXPECT_TRUE(out.save(path));
    // The box is hidden and the root reset, so later tests do not resolve skin files in the stage
    // tree.
    box.reject();
    SkinPaths::SetRootDir(QString());
}

// Each row names a picture that must exist under its exact spelling and must decode. A width of
// zero accepts any size. Paths starting with ':' are Qt resource paths.
TEST(SkinDemoTest, GeneratedSkinHoldsEveryNamedPictureAndSound)
{
    struct Case {
        const char* path; // below the run tree, or a built-in resource
        int width, height; // 0: any size
    } cases[] = {
        { "Pic/SkinDialog/Dlg_Top_Back.bmp", 0, 0 },
        { "Pic/SkinDialog/DLG_Bottom_back.bmp", 0, 0 },
        { "Pic/SkinDialog/Dlg_Left.bmp", 0, 0 },
        { "Pic/SkinDialog/Dlg_Right.bmp", 0, 0 },
        { "Pic/SkinDialog/Dlg_Button_RES.bmp", 110, 18 },
        { "Pic/SkinDialog/Dlg_Button_Exit.bmp", 175, 18 },
        { "Pic/SkinDialog/Dlg_Button_Min.bmp", 115, 18 },
        { "Pic/SkinDialog/Skin_Button.bmp", 0, 0 },
        { "landlord-client/Image/frame01/scroll.bmp", 104, 118 },
        { "landlord-client/Image/frame01/ySplitter.bmp", 0, 0 },
        { "landlord-client/Image/frame01/List_Title_Back.bmp", 0, 0 },
        { "landlord-client/Image/frame01/List_Title_Line.bmp", 0, 0 },
        { "landlord-client/Image/frame01/List_Point.bmp", 0, 0 },
        { "Pic/share/Portrait/001.bmp", 0, 0 },
        { "Pic/share/Portrait/034_1.bmp", 0, 0 },
        { "Pic/share/Portrait/101.bmp", 0, 0 },
        { "Pic/share/Portrait/246_1.bmp", 0, 0 },
        { "Pic/share/Portrait/LOST_LOGO.bmp", 0, 0 },
        { "Pic/share/Portrait/MATCH.bmp", 0, 0 },
        { ":/res/50019.bmp", 9, 24 },
        { ":/res/50011.bmp", 5, 1 },
        { ":/res/50017.bmp", 1, 4 },
        { ":/res/50018.bmp", 1, 4 },
        { ":/res/50016.bmp", 110, 18 },
        { ":/res/50014.bmp", 175, 18 },
        { ":/res/50015.bmp", 115, 18 },
        { ":/res/50027.bmp", 0, 0 },
        { ":/res/50006.bmp", 32, 32 },
        { ":/res/50007.bmp", 32, 32 },
        { ":/res/50008.bmp", 32, 32 },
        { ":/res/50009.bmp", 50, 44 },
        { ":/res/50010.bmp", 32, 32 },
        { ":/res/24911.bmp", 148, 120 },
    };
    for (const Case& c : cases) {
        // A leading ':' keeps a resource path as it is. Any other path is joined below the stage
        // directory.
        const QString path = c.path[0] == ':'
            ? QString::fromUtf8(c.path)
            : QStringLiteral(GAME_STAGE_DIR "/") + QString::fromUtf8(c.path);
        // Exact spelling: the names are the skin's own, not just case-blind matches.
        ASSERT_TRUE(QFile::exists(path)) << c.path;
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << c.path;
        if (c.width != 0) {
            EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.path;
        }
    }
    // Two sounds must exist in the run tree and one as a built-in resource.
    for (const char* sound :
        { "landlord-client/Sound/Button_Click.wav", "landlord-client/Sound/Button_Move.wav" })
        EXPECT_TRUE(QFile::exists(QStringLiteral(GAME_STAGE_DIR "/") + QString::fromUtf8(sound))) << sound;
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/res/wav/7.wav")));
}

} // namespace
