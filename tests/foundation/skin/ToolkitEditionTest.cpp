// The arena client's older toolkit: its message box icons, the last player
// picture slot, dialog borders from its resources only (no size when one is
// missing), and the log that never moves on to an overflow file.
#include "foundation/core/ToolkitEdition.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/skin/AvatarSet.h"
#include "foundation/skin/DlgItem.h"
#include "foundation/skin/MsgBoxCore.h"
#include "foundation/skin/ShapeMsgBoxDlg.h"
#include "foundation/skin/SkinFrameDlg.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class ArenaToolkit : public ::testing::Test {
protected:
    void SetUp() override { SetToolkitEdition(ToolkitEdition::Arena); }
    void TearDown() override { SetToolkitEdition(ToolkitEdition::Main); }
};
} // namespace

TEST_F(ArenaToolkit, MessageBoxIconsByType)
{
    const std::pair<int, unsigned> cases[] = { { 0x10, 208 }, { 0x20, 209 }, { 0x30, 207 }, { 0x40, 211 },
        { 0x50, 210 }, { 0x60, 210 }, { 0, 211 }, { 0x70, 211 } };
    for (auto [type, picture] : cases)
        EXPECT_EQ(MsgBoxCore::IconOfType(type), picture) << type;
    SetToolkitEdition(ToolkitEdition::Main);
    EXPECT_EQ(MsgBoxCore::IconOfType(0x30), 50006u);
}

TEST_F(ArenaToolkit, MessageBoxButtonsCarryTheOlderIds)
{
    CShapeMsgBoxDlg shaped;
    const std::pair<int, int> cases[] = { { IDOK, 2042 }, { IDCANCEL, 2043 }, { IDABORT, 2037 },
        { IDRETRY, 2038 }, { IDIGNORE, 2041 }, { IDYES, 2039 }, { IDNO, 2040 } };
    for (auto [code, control] : cases)
        EXPECT_EQ(FindDlgItem(&shaped, control), shaped.Box().Button(code)) << control;
    EXPECT_EQ(FindDlgItem(&shaped, 2044), &shaped.SmallCloseButton());
}

TEST_F(ArenaToolkit, EveryPlayerPictureSlotHasAFile)
{
    EXPECT_EQ(CAvatarSet::FileNumberOfSlot(116), 246);
    EXPECT_EQ(CAvatarSet::FileNumberOfSlot(117), 247);
    EXPECT_EQ(CAvatarSet::FileNumberOfSlot(118), 0);
}

TEST_F(ArenaToolkit, MissingBorderPicturesHaveNoSize)
{
    // Skin files are never read by this toolkit: the sizes are those of the
    // program's resources, and 0 for one that is missing.
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("Pic/SkinDialog"));
    QImage wide(9, 24, QImage::Format_RGB888);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(root.filePath(QStringLiteral("Pic/SkinDialog/Dlg_Left.bmp")), "BMP"));
    SkinPaths::SetRootDir(root.path());
    CSkinFrameDlg dlg(DlgStyle { true, true, true, true });
    dlg.resize(300, 200);
    auto* label = new QLabel(QStringLiteral("x"), &dlg);
    label->move(5, 5);
    dlg.move(7, 9);
    dlg.Create();
    EXPECT_EQ(dlg.pos(), QPoint(7, 9)); // this toolkit does not centre its frames
    auto sizeOf = [](unsigned id) {
        return QImage(SkinPaths::BitmapResource(SkinPaths::ProgramModule(), id)).size();
    };
    const int left = sizeOf(218).width();
    const int top = sizeOf(220).height();
    EXPECT_EQ(dlg.GetLeftBorderWidth(), left);
    EXPECT_EQ(dlg.GetTopBorderHeight(), top);
    EXPECT_EQ(
        dlg.GetClientArea(), (Rect { left, top, 300 - sizeOf(219).width(), 200 - sizeOf(212).height() }));
    // Children move only below a title picture.
    EXPECT_EQ(label->pos(), top != 0 ? QPoint(5 + left, 5 + top) : QPoint(5, 5));
    // The caption buttons are picture buttons on the toolkit's own strips,
    // never skin files, one frame wide, with their tooltips and commands.
    ASSERT_TRUE(dlg.HasPictureCaption());
    EXPECT_EQ(&dlg.CaptionButton(CSkinFrameDlg::IDC_RESTORE), &dlg.RestoreButtonPic());
    EXPECT_EQ(dlg.RestoreButtonPic().Image().ResourceId(), 217u);
    EXPECT_EQ(dlg.CloseButtonPic().Image().ResourceId(), 215u);
    EXPECT_EQ(dlg.MinButtonPic().Image().ResourceId(), 216u);
    EXPECT_TRUE(dlg.CloseButtonPic().Image().File().isEmpty());
    EXPECT_STREQ(dlg.CloseButtonPic().metaObject()->className(), "CSkinButtonPic");
    EXPECT_EQ(dlg.CloseButtonPic().toolTip(), QStringLiteral("关闭窗口"));
    EXPECT_EQ(dlg.RestoreButtonPic().toolTip(), QStringLiteral("还原窗口"));
    EXPECT_EQ(dlg.MinButtonPic().toolTip(), QStringLiteral("最小化"));
    for (CSkinRgnButton* region : { &dlg.CloseButton(), &dlg.RestoreButton(), &dlg.MinButton() })
        EXPECT_TRUE(region->isHidden());
    EXPECT_EQ(dlg.CloseRect().Width(), dlg.CloseButtonPic().FrameWidth());
    EXPECT_EQ(dlg.CloseButtonPic().width(), dlg.CloseButtonPic().FrameWidth());
    SkinPaths::SetRootDir(QString());
}
