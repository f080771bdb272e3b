/*
 * Tests the framed skinned dialog, the shaped dialog and the base dialog's control colouring. The
 * fixture writes seven solid frame pictures of known sizes under a temporary root and points
 * SkinPaths at it. That gives exact layout numbers: a 24-high title, 1-wide side borders, and
 * caption strips of 175, 110 and 115 pixels. Divided by five, these give buttons 35, 22 and 23
 * wide. Create must run before layout is read: it moves existing children below the title and
 * right of the left border and places the caption buttons. Other tests cover maximising by
 * double-click, repainting on a title change and which palette roles each kind of widget takes.
 */
#include "foundation/core/SkinPaths.h"
#include "foundation/pictures/ColorConvert.h"
#include "foundation/skin/DlgItem.h"
#include "foundation/skin/SkinFrameDlg.h"
#include "foundation/skin/SkinShapeDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// A frame skin of known sizes below a temporary root.
class SkinDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is made first, because the image save does not create directories.
        QDir(m_root.path()).mkpath("Pic/SkinDialog");
        Save("Dlg_Top_Back.bmp", 9, 24, QColor(40, 80, 160));
        Save("Dlg_Left.bmp", 1, 4, Qt::darkBlue);
        Save("Dlg_Right.bmp", 1, 4, Qt::darkBlue);
        Save("DLG_Bottom_back.bmp", 5, 1, Qt::darkBlue);
        Save("Dlg_Button_Exit.bmp", 175, 18, Qt::red);
        Save("Dlg_Button_RES.bmp", 110, 18, Qt::green);
        Save("Dlg_Button_Min.bmp", 115, 18, Qt::yellow);
        // The root is set only after all the files exist.
        SkinPaths::SetRootDir(m_root.path());
    }
    void TearDown() override { SkinPaths::SetRootDir(QString()); }
    // A failed ASSERT here returns only from Save, so the test is still marked failed but SetUp
    // goes on.
    void Save(const char* name, int w, int h, QColor c)
    {
        QImage img(w, h, QImage::Format_RGB888);
        img.fill(c);
        ASSERT_TRUE(img.save(m_root.filePath(QString("Pic/SkinDialog/") + name), "BMP"));
    }
    QTemporaryDir m_root;
};

TEST_F(SkinDialogTest, CaptionButtonsSitLeftOfTheRightBorder)
{
    CSkinFrameDlg dlg(DlgStyle { true, true, true, true });
    dlg.resize(400, 300);
    auto* label = new QLabel("content", &dlg);
    label->move(10, 10);
    ASSERT_TRUE(dlg.Create());
    // The label at (10,10) moves by the left border (1) and the title (24), ending at (11,34).
    EXPECT_EQ(label->pos(), QPoint(11, 34)); // moved by the left width and the title height
    // The buttons touch each other, right to left: close, restore, minimise. A 4-pixel gap
    // separates close from the 1-pixel right border, so close starts at 400 - 40 = 360, and each
    // button is 18 high at y 4.
    EXPECT_EQ(dlg.CloseRect(), Rect::FromXYWH(400 - (1 + 35 + 4), 4, 35, 18));
    EXPECT_EQ(dlg.RestoreRect(), Rect::FromXYWH(400 - (1 + 35 + 22 + 4), 4, 22, 18));
    EXPECT_EQ(dlg.MinRect(), Rect::FromXYWH(400 - (1 + 35 + 22 + 23 + 4), 4, 23, 18));
    EXPECT_EQ(dlg.CloseButton().geometry(), dlg.CloseRect().ToQRect());
    // The client area runs from (1,24) to (399,299). It is the window less the left and right
    // borders, the title and the bottom border.
    EXPECT_EQ(dlg.GetClientArea(), (Rect { 1, 24, 399, 299 }));
    dlg.show();
    // After showing and resizing, the caption buttons are placed again: close now starts at 500 -
    // 40 = 460.
    dlg.resize(500, 300);
    EXPECT_EQ(dlg.CloseRect().left, 500 - 40);
}

TEST(SkinDialogBuiltInTest, WithoutSkinFilesTheBuiltInFrameIsUsed)
{
    QTemporaryDir empty;
    // The root is an empty directory, so none of the skin files exist.
    SkinPaths::SetRootDir(empty.path());
    CSkinFrameDlg dlg(DlgStyle { true, true, true, true });
    dlg.resize(300, 200);
    auto* label = new QLabel("x", &dlg);
    label->move(5, 5);
    dlg.Create();
    // The label at (5,5) moves to (6,29) here too.
    EXPECT_EQ(label->pos(), QPoint(6, 29)); // built-in title 24 high, left border 1 wide
    EXPECT_EQ(dlg.GetTopBorderHeight(), 24);
    EXPECT_EQ(dlg.CloseRect(), Rect::FromXYWH(300 - (1 + 35 + 4), 4, 35, 18));
    SkinPaths::SetRootDir(QString());
}

TEST_F(SkinDialogTest, TitleBarShowsTheWindowsOwnIcon)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    for (bool own : { true, false }) {
        CSkinFrameDlg dlg(DlgStyle { true, true, false, false });
        dlg.resize(300, 200);
        if (own)
            dlg.setWindowIcon(QIcon(red));
        dlg.Create();
        const QImage shot = dlg.grab().toImage();
        // Drawn 16 x 16 at (left width + 8, (26 - 16) / 2).
        EXPECT_EQ(shot.pixelColor(1 + 8 + 8, 5 + 8) == QColor(Qt::red), own) << "own icon " << own;
    }
}

TEST_F(SkinDialogTest, StyleChoosesTheCaptionButtons)
{
    // The first style flag turns the caption on. If either of the last two flags is set, restore
    // and minimise are both shown, and the one whose flag is clear is disabled. Without a caption,
    // no caption button shows.
    struct Case {
        DlgStyle style;
        bool close, restore, min, restoreEnabled, minEnabled;
    } cases[] = {
        { { true, true, false, false }, true, false, false, true, true },
        { { true, true, true, false }, true, true, true, true, false },
        { { true, true, false, true }, true, true, true, false, true },
        { { false, true, true, true }, false, false, false, true, true },
    };
    for (const Case& c : cases) {
        CSkinFrameDlg dlg(c.style);
        dlg.resize(300, 200);
        auto* label = new QLabel("x", &dlg);
        label->move(5, 5);
        dlg.Create();
        EXPECT_EQ(dlg.CloseButton().isVisibleTo(&dlg), c.close);
        EXPECT_EQ(dlg.RestoreButton().isVisibleTo(&dlg), c.restore);
        EXPECT_EQ(dlg.MinButton().isVisibleTo(&dlg), c.min);
        EXPECT_EQ(dlg.RestoreButton().isEnabled(), c.restoreEnabled);
        EXPECT_EQ(dlg.MinButton().isEnabled(), c.minEnabled);
        // Children move only when there is a caption.
        EXPECT_EQ(label->pos(), c.style.caption ? QPoint(6, 29) : QPoint(5, 5));
    }
}

TEST_F(SkinDialogTest, DoubleClickOnTheTitleBarMaximisesAndRestores)
{
    CSkinFrameDlg dlg(DlgStyle { true, true, true, true });
    dlg.resize(320, 240);
    dlg.Create();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // TitleDoubleClick takes a y coordinate. In this skin, y 26 still counts as the title and y 27
    // does not.
    dlg.TitleDoubleClick(27);
    EXPECT_FALSE(dlg.IsMaximized());
    dlg.TitleDoubleClick(26);
    EXPECT_TRUE(dlg.IsMaximized());
    // Maximising fills the primary screen's available area.
    EXPECT_EQ(dlg.geometry(), work);
    EXPECT_TRUE(dlg.RestoreState() & CSkinFrameDlg::kMaximized);
    EXPECT_FALSE(dlg.CanDragAt(5)); // no dragging while maximised
    dlg.move(3, 3);
    // Restoring after a move puts back the old 320x240 size centred on the full screen geometry.
    // It does not go back to the earlier position.
    dlg.TitleDoubleClick(0);
    EXPECT_FALSE(dlg.IsMaximized());
    EXPECT_EQ(dlg.geometry(),
        QRect(screen.left() + (screen.width() - 320) / 2, screen.top() + (screen.height() - 240) / 2, 320,
            240));
    EXPECT_TRUE(dlg.CanDragAt(26));
    EXPECT_FALSE(dlg.CanDragAt(27));

    // Without a maximise or minimise box the double-click does nothing.
    CSkinFrameDlg plain(DlgStyle { true, true, false, false });
    plain.resize(200, 100);
    plain.Create();
    // Without maximise or minimise boxes, this double-click is a no-op.
    plain.TitleDoubleClick(5);
    EXPECT_FALSE(plain.IsMaximized());
}

// Counts calls to OnDrawContent, so a test can tell whether a repaint happened.
class PaintCounter : public CSkinFrameDlg {
public:
    PaintCounter()
        : CSkinFrameDlg(DlgStyle { true, true, true, true })
    {
    }
    void OnDrawContent(QPainter&) override { ++paints; }
    int paints = 0;
};

TEST_F(SkinDialogTest, NewTitleIsDrawnAtOnce)
{
    PaintCounter dlg;
    dlg.resize(300, 200);
    dlg.show();
    // The first paint is handled here, so the count starts from a settled window.
    QCoreApplication::processEvents();
    dlg.paints = 0;
    // SetTitle on a visible dialog paints at once, since no events are processed before the check.
    dlg.SetTitle(QStringLiteral("new title"), false);
    EXPECT_GE(dlg.paints, 1); // drawn before any event is handled
    dlg.hide();
    dlg.paints = 0;
    // A hidden dialog is not painted.
    dlg.SetTitle(QStringLiteral("hidden"), false);
    EXPECT_EQ(dlg.paints, 0);
}

TEST_F(SkinDialogTest, CaptionCommandsAct)
{
    CSkinFrameDlg dlg(DlgStyle { true, true, true, true });
    dlg.resize(300, 200);
    dlg.show();
    // The restore button toggles between maximised and normal. The close button hides the dialog
    // and rejects it.
    dlg.RestoreButton().click();
    EXPECT_TRUE(dlg.IsMaximized());
    dlg.RestoreButton().click();
    EXPECT_FALSE(dlg.IsMaximized());
    dlg.CloseButton().click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(SkinDialogTest, ShapedDialogFollowsItsPicture)
{
    // A 40x30 picture, all in the key colour except a blue 20x10 block at (5,5).
    QImage shape(40, 30, QImage::Format_RGB888);
    shape.fill(QColor(255, 0, 255));
    QPainter(&shape).fillRect(5, 5, 20, 10, Qt::blue);
    const QString path = m_root.filePath("shape.bmp");
    ASSERT_TRUE(shape.save(path, "BMP"));

    CSkinShapeDlg dlg;
    // The last two numbers are the size taken when the file is missing, as the next case shows.
    ASSERT_TRUE(dlg.SetShapeFile(path, RGB(255, 0, 255), 0, 99, 77));
    EXPECT_EQ(dlg.size(), QSize(40, 30));
    EXPECT_EQ(dlg.mask().boundingRect(), QRect(5, 5, 20, 10));

    CSkinShapeDlg missing;
    EXPECT_FALSE(missing.SetShapeFile(m_root.filePath("none.bmp"), RGB(255, 0, 255), 0, 99, 77));
    // A missing file makes the call fail. The window takes the fallback 99x77 and paints itself
    // mid-grey.
    EXPECT_EQ(missing.size(), QSize(99, 77));
    const QImage grey = missing.grab().toImage();
    EXPECT_EQ(grey.pixelColor(10, 10), QColor(0x80, 0x80, 0x80));
    // Resource id 0 yields no shape.
    EXPECT_FALSE(missing.SetShapeResource(SkinPaths::ProgramModule(), 0, 0, 0));

    // The older toolkit's form has no fallback size: the window keeps its own.
    CSkinShapeDlg older;
    older.resize(33, 22);
    // Without a fallback size, a failed load leaves the size set by resize. A later good load
    // still takes the picture's size and shape.
    EXPECT_FALSE(older.SetShapeFile(m_root.filePath("none.bmp"), RGB(255, 0, 255), 0));
    EXPECT_EQ(older.size(), QSize(33, 22));
    ASSERT_TRUE(older.SetShapeFile(path, RGB(255, 0, 255), 0));
    EXPECT_EQ(older.size(), QSize(40, 30));
    EXPECT_EQ(older.mask().boundingRect(), QRect(5, 5, 20, 10));

    // A picture of nothing but the key colour leaves nothing of the window.
    shape.fill(QColor(255, 0, 255));
    const QString allKey = m_root.filePath("allkey.bmp");
    ASSERT_TRUE(shape.save(allKey, "BMP"));
    CSkinShapeDlg invisible;
    ASSERT_TRUE(invisible.SetShapeFile(allKey, RGB(255, 0, 255), 0, 99, 77));
    EXPECT_TRUE(invisible.ShapeRegion().isEmpty());
    // Qt treats an empty mask as no mask, which would show the whole window. So this check passes
    // only if a mask is set that covers no pixel inside the window's rect.
    const QRegion shown = invisible.mask().isEmpty() ? QRegion(invisible.rect()) : invisible.mask();
    EXPECT_TRUE(shown.intersected(invisible.rect()).isEmpty());
}

TEST_F(SkinDialogTest, ControlColoursAndDlgItems)
{
    CSkinBaseDlg dlg;
    auto* label = new QLabel("x", &dlg);
    // Dialog items are found by numeric id. AddCtlColor records a text colour, and optionally a
    // back colour, for an id. Create applies these colours.
    SetDlgItemId(label, 1001);
    EXPECT_EQ(FindDlgItem(&dlg, 1001), label);
    EXPECT_EQ(FindDlgItem(&dlg, 1002), nullptr);
    dlg.AddCtlColor(1001, RGB(200, 0, 0));
    dlg.Create();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(200, 0, 0));
    // The label's Window role takes the dialog's back colour.
    EXPECT_EQ(label->palette().color(QPalette::Window), ToQColor(dlg.BackColor()));

    // Controls with a back colour of their own show it.
    auto* tinted = new QLabel(QString(), &dlg);
    tinted->setGeometry(10, 40, 30, 20);
    SetDlgItemId(tinted, 1003);
    auto* edit = new QLineEdit(&dlg);
    edit->setGeometry(10, 70, 60, 20);
    SetDlgItemId(edit, 1004);
    dlg.AddCtlColor(1003, RGB(0, 0, 0), RGB(0, 200, 0));
    dlg.AddCtlColor(1004, RGB(0, 0, 0), RGB(0, 0, 200));
    dlg.resize(100, 100);
    const QImage shot = dlg.grab().toImage();
    EXPECT_EQ(shot.pixelColor(25, 50), QColor(0, 200, 0));
    // For a single-line edit, the back colour goes to the Base role.
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0, 0, 200));
}

TEST_F(SkinDialogTest, CheckBoxesTakeTheDialogsTextAndMultiLineEditsTheirEntrysBack)
{
    // The global text colour is read during Create, then reset to black so other tests see the
    // default.
    theDialogTextColor = RGB(0, 90, 0);
    CSkinBaseDlg dlg;
    auto* check = new QCheckBox("check", &dlg);
    auto* radio = new QRadioButton("radio", &dlg);
    auto* push = new QPushButton("push", &dlg);
    const QColor pushText = push->palette().color(QPalette::ButtonText);
    auto* memo = new QTextEdit(&dlg);
    SetDlgItemId(memo, 1005);
    auto* plainMemo = new QTextEdit(&dlg);
    const QColor systemBase = plainMemo->palette().color(QPalette::Base);
    dlg.AddCtlColor(1005, RGB(0, 0, 0), RGB(10, 20, 30));
    dlg.Create();
    theDialogTextColor = RGB(0, 0, 0);
    EXPECT_EQ(check->palette().color(QPalette::WindowText), QColor(0, 90, 0));
    EXPECT_EQ(radio->palette().color(QPalette::WindowText), QColor(0, 90, 0));
    // Push buttons keep their own text colour. A text edit keeps the system Base unless its id has
    // a back colour.
    EXPECT_EQ(push->palette().color(QPalette::ButtonText), pushText); // skinned: left alone
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_EQ(plainMemo->palette().color(QPalette::Base), systemBase);
}

TEST_F(SkinDialogTest, MultiLineEditsWithAnEntryDrawTheirTextOnAnOpaqueBackground)
{
    CSkinBaseDlg dlg;
    auto* rich = new QTextEdit(&dlg);
    auto* plain = new QPlainTextEdit(&dlg);
    auto* line = new QLineEdit(&dlg);
    rich->setPlainText(QStringLiteral("before"));
    int id = 1010;
    for (QWidget* w :
        { static_cast<QWidget*>(rich), static_cast<QWidget*>(plain), static_cast<QWidget*>(line) }) {
        w->setGeometry(0, 0, 200, 80);
        SetDlgItemId(w, id);
        dlg.AddCtlColor(id++, RGB(0, 0, 0), RGB(10, 20, 30));
    }
    // The back colour given for each id becomes the face outside the text.
    const QColor face(10, 20, 30);
    // The default text background must differ from the face, or the pixel counts below would mean
    // nothing.
    const QColor textBack = QApplication::palette(rich).color(QPalette::Base);
    ASSERT_NE(textBack, face);
    dlg.Create();
    // Text set or typed after the colours were applied keeps the background.
    plain->setPlainText(QStringLiteral("set"));
    plain->moveCursor(QTextCursor::End);
    plain->insertPlainText(QStringLiteral(" typed"));
    line->setText(QStringLiteral("single"));

    // Pixels of the text background inside the first line; the entry's face
    // below the text.
    auto textBackInLine = [&](QWidget* w, const QRect& lineRect) {
        QWidget* surface = w->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
        const QImage shot = (surface ? surface : w)->grab().toImage();
        int n = 0;
        for (int y = lineRect.top(); y <= lineRect.bottom(); ++y)
            for (int x = lineRect.left(); x <= lineRect.right(); ++x)
                n += shot.pixelColor(x, y) == textBack ? 1 : 0;
        return std::pair { n, shot.pixelColor(shot.width() - 5, shot.height() - 5) };
    };
    // The first line is a strip 150 wide at the height of the cursor placed at the start of the
    // document.
    auto firstLine = [](QRect cursor) { return QRect(0, cursor.top(), 150, cursor.height()); };
    const auto [richText, richFace]
        = textBackInLine(rich, firstLine(rich->cursorRect(QTextCursor(rich->document()))));
    EXPECT_GT(richText, 10);
    EXPECT_EQ(richFace, face);
    const auto [plainText, plainFace]
        = textBackInLine(plain, firstLine(plain->cursorRect(QTextCursor(plain->document()))));
    EXPECT_GT(plainText, 10);
    EXPECT_EQ(plainFace, face);
    // A single-line edit draws its text on its face.
    EXPECT_EQ(line->palette().color(QPalette::Base), face);
    // The whole 200x80 area is counted here, and no pixel may show the default text background.
    const auto [lineText, lineFace] = textBackInLine(line, QRect(0, 0, 200, 80));
    EXPECT_EQ(lineText, 0);
    EXPECT_EQ(lineFace, face);
}

} // namespace
