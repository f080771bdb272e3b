// Saving and opening the layout files, loading pictures into elements, and
// what a save leaves behind when it is cancelled or cannot write.
#include "tests/layout/editor/EditorFixture.h"

#include "foundation/core/Log.h"
#include "foundation/core/ProgramPaths.h"
#include "layout/editor/FaceMapPage3.h"
#include "tests/support/LogFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace EditorFixture;

namespace {

// A file that cannot be opened reads as an empty array, so a save that wrote nothing fails the
// content comparisons.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own temporary folder for the two layout files and for the log. SetUp and
// TearDown point the log there and back, so log output never leaks between tests.
class Files : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        gameMap = dir.filePath(QStringLiteral("t-GameMap.xml"));
        aniMap = dir.filePath(QStringLiteral("t-AniMap.xml"));
        // The log folder is set after the base SetUp, so the editor attached there logs into this
        // test's folder from the first save.
        LogFile::SetFolder(dir.filePath(QStringLiteral("log")));
    }
    void TearDown() override
    {
        // The log folder is reset before the base teardown, while the temporary folder still
        // exists.
        LogFile::SetFolder(QString());
        EditorTest::TearDown();
    }
    QByteArray Log() const { return TestSupport::ReadLogFolder(dir.filePath(QStringLiteral("log"))); }

    QTemporaryDir dir;
    QString gameMap;
    QString aniMap;
};

} // namespace

TEST_F(Files, SaveWritesEveryLiveElementInDrawOrderAndReloads)
{
    LayoutElement* first = AddPlain("甲-00", { 10, 20, 110, 70 }, 5);
    LayoutElement* gone = AddPlain("去-00", { 0, 0, 5, 5 }, 0);
    // An element far off the view is still written, with its negative x kept.
    AddPlain("乙-00", { -20000, 5, -19990, 15 }, 1); // far outside the view
    AddPlain("", { 300, 300, 300, 340 }, 9); // a handle dragged onto its anchor
    LayoutElement* hidden = AddPlain("丙-00", { 0, 0, 100, 100 }, 2);
    hidden->m_bHidden = true;
    hidden->SetPicture(".\\\\pic\\\\a.bmp");
    // The freed record must not appear in the file, and the ids after it close up.
    Map().FreeElement(gone);
    // Renamed as the batch tools do: the new name is not indexed yet.
    first->SetName(Gbk8("丁-00"));
    // SetName alone does not index the new name; only the reload after the save does.
    EXPECT_EQ(Layout().FindElement("丁-00"), nullptr);

    CAnimationMap& animations = Layout().Animations();
    AnimationType* type = animations.AddType();
    type->id = 0;
    LayoutElement::SetField(type->name, sizeof type->name, Gbk8("闪烁"));
    for (const char* name : { "甲", "乙", "丙" })
        animations.AddItem()->SetName(Gbk8(name));
    animations.FindItemById(0)->anitype = 7;
    animations.FindItemById(0)->anispeed = 50;
    animations.FindItemById(0)->aniseries = true;
    animations.FindItemById(2)->fparm[0] = 2.5f;
    // Freeing item 1 means 丙 is written as item 1, so the animation ids are renumbered as well.
    animations.FreeItem(animations.FindItemById(1));
    Map().SetPath(gameMap);
    animations.SetPath(aniMap);

    // SaveMap writes both the layout file and the animation file, then reloads.
    ASSERT_TRUE(editor->SaveMap());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(dialogs.asked.isEmpty()); // the map had its path
    // Elements are numbered by ascending order (the s attribute, 1, 2, 5, 9) regardless of their
    // ids before the save. The hidden element has no hd attribute. The unnamed one has no t
    // attribute. The doubled backslashes of the picture path are written as single ones.
    EXPECT_EQ(ReadAll(gameMap),
        Gbk8("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>\r\n"
             "<ID0 m=\"134217984\" od=\"3\" x=\"-20000\" y=\"5\" w=\"10\" h=\"10\" s=\"1\" hd=\"0\" "
             "t=\"乙-00\"/>\r\n"
             "<ID1 m=\"134217729\" p=\".\\pic\\a.bmp\" od=\"5\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" s=\"2\" "
             "t=\"丙-00\"/>\r\n"
             "<ID2 m=\"134217984\" od=\"1\" x=\"10\" y=\"20\" w=\"100\" h=\"50\" s=\"5\" hd=\"0\" "
             "t=\"丁-00\"/>\r\n"
             "<ID3 m=\"256\" od=\"4\" x=\"300\" y=\"300\" w=\"0\" h=\"40\" s=\"9\" hd=\"0\"/>\r\n"
             "</HEAD>\r\n"));
    // fparm[0] is written as fparm1 with two decimals. Only items still live are written.
    EXPECT_EQ(ReadAll(aniMap),
        Gbk8("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>\r\n"
             "<AniType0 id=\"0\" name=\"闪烁\"/>\r\n"
             "<ItemAni0 id=\"0\" name=\"甲\" anitype=\"7\" aniframe=\"0\" anispeed=\"50\" aniseries=\"1\" "
             "aniendframeshow=\"0\" show=\"1\"/>\r\n"
             "<ItemAni1 id=\"1\" name=\"丙\" anitype=\"0\" aniframe=\"0\" anispeed=\"0\" aniseries=\"0\" "
             "aniendframeshow=\"0\" show=\"1\" fparm1=\"2.50\"/>\r\n"
             "</HEAD>\r\n"));

    // Reloaded from the file: the new name finds its element, the old one
    // is gone.
    ASSERT_EQ(Map().Count(), 4);
    ASSERT_NE(Layout().FindElement("丁-00"), nullptr);
    EXPECT_EQ(Layout().FindElement("丁-00")->m_nId, 2);
    EXPECT_EQ(Layout().FindElement("甲-00"), nullptr);
    EXPECT_EQ(Layout().FindElement("乙-00")->m_rcPos.left, -20000);
    // A successful save puts the file path in the window title.
    EXPECT_EQ(view.window()->windowTitle(), gameMap);
}

TEST_F(Files, ACancelledSaveChangesNothing)
{
    LayoutElement* low = Add("低-00", { 10, 10, 60, 60 }, 5, 0xFFC02020);
    LayoutElement* gone = Add("去-00", { 0, 0, 5, 5 });
    LayoutElement* high = Add("高-00", { 100, 10, 150, 60 }, 1, 0xFF20C020);
    Map().FreeElement(gone);
    view.PaintAll();
    const QImage before = view.Screen().copy();

    // saveAnswer is empty, so the fake dialog cancels. The map has no path, so the dialog starts
    // at new.xml in the bitmap folder.
    EXPECT_FALSE(editor->SaveMap());
    EXPECT_EQ(dialogs.asked, QStringList({ QStringLiteral("save ") + GetModuleDir() + "bitmap/new.xml" }));
    // The ids keep their gaps: no renumbering happened before the cancel. The freed record still
    // counts in Count.
    EXPECT_EQ(low->m_nId, 0);
    EXPECT_EQ(high->m_nId, 2);
    EXPECT_EQ(Map().Count(), 3);
    EXPECT_EQ(Map().FreeCount(), 1);
    EXPECT_EQ(Layout().FindElement("高-00"), high);
    EXPECT_TRUE(Map().Path().isEmpty());
    view.PaintAll();
    // Comparing the repainted screen with the copy shows that no picture moved to another element.
    EXPECT_EQ(view.Screen(), before);
}

TEST_F(Files, ASaveThatCannotWriteKeepsTheEditsWithNamesAndPicturesOnTheNewIds)
{
    LayoutElement* red = Add("红-00", { 10, 10, 60, 60 }, 5, 0xFFC02020);
    LayoutElement* gone = Add("去-00", { 0, 0, 5, 5 });
    LayoutElement* green = Add("绿-00", { 100, 10, 150, 60 }, 1, 0xFF20C020);
    Map().FreeElement(gone);
    red->m_rcPos = { 200, 200, 250, 250 }; // the designer's edit
    // The folder does not exist, so opening the file for writing fails after the dialog.
    dialogs.saveAnswer = dir.filePath(QStringLiteral("missing/folder/x.xml"));

    // The failure is reported through the system message sink, and the text carries the path.
    EXPECT_FALSE(editor->SaveMap());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(dialogs.saveAnswer));
    EXPECT_TRUE(Map().Path().isEmpty()); // the next save asks again
    // Renumbered in draw order, with nothing reusable from before.
    EXPECT_EQ(green->m_nId, 0);
    // Unlike a cancel, renumbering by order (green 1, red 5) has already happened, and the freed
    // record is gone.
    EXPECT_EQ(red->m_nId, 1);
    EXPECT_EQ(Map().Count(), 2);
    EXPECT_EQ(Map().FreeCount(), 0);
    EXPECT_EQ(red->m_rcPos, (Rect { 200, 200, 250, 250 }));
    EXPECT_EQ(Layout().FindElement("红-00"), red);
    EXPECT_EQ(Layout().FindElement("绿-00"), green);
    // Each picture still shows on its own element.
    EXPECT_EQ(ScreenAt(220, 220), 0xC02020u);
    EXPECT_EQ(ScreenAt(120, 30), 0x20C020u);
    EXPECT_EQ(Layout().FindElementPicture("红-00")->bitmap.pixel(0, 0) & 0xFFFFFF, 0xC02020u);
}

TEST_F(Files, SaveAndOpenLogOnlyInTheMainEdition)
{
    AddPlain("甲-00", { 10, 10, 20, 20 });
    Map().SetPath(gameMap);
    ASSERT_TRUE(editor->SaveMap());
    dialogs.openAnswer = gameMap;
    ASSERT_TRUE(editor->OpenMap());
    // openAnswer is still empty in the first part, so only the fake dialog's answer decides. Both
    // the save and the open go through the fake dialogs.
    EXPECT_EQ(dialogs.asked, QStringList({ QStringLiteral("open ") + GetModuleDir() + "bitmap/*.xml" }));
    const QByteArray log = Log();
    EXPECT_TRUE(log.contains(Gbk8("初始化3")));
    EXPECT_TRUE(log.contains(Gbk8("初始化4")));
    // The save's step is logged before the open's step.
    EXPECT_LT(log.indexOf(Gbk8("初始化3")), log.indexOf(Gbk8("初始化4")));

    // The first log file is removed so that Log() afterwards sees only what the next save and open
    // write.
    QFile::remove(QDir(dir.filePath(QStringLiteral("log"))).entryInfoList(QDir::Files).value(0).filePath());
    editor->SetLogFileSteps(false);
    ASSERT_TRUE(editor->SaveMap());
    ASSERT_TRUE(editor->OpenMap());
    // With the steps switched off, neither the save nor the open logs anything.
    EXPECT_TRUE(Log().isEmpty());
}

TEST_F(Files, OpenLoadsTheChosenFileAndACancelKeepsTheMap)
{
    AddPlain("甲-00", { 10, 10, 20, 20 });
    Map().SetPath(gameMap);
    ASSERT_TRUE(editor->SaveMap());
    AddPlain("乙-00", { 30, 30, 40, 40 });
    // The first open has no answer and returns false without touching the unsaved second element.
    EXPECT_FALSE(editor->OpenMap()); // cancelled
    EXPECT_EQ(Map().Count(), 2);
    dialogs.openAnswer = gameMap;
    EXPECT_TRUE(editor->OpenMap());
    // A successful open replaces the map with the one element from the file and takes its path.
    EXPECT_EQ(Map().Count(), 1);
    EXPECT_EQ(Map().Path(), gameMap);
}

TEST_F(Files, LoadPicturesIntoTheElementOrIntoNewOnes)
{
    // With the program folder set to the temporary folder, picture paths are stored relative to
    // it, such as .\b.png.
    ElementPictures::SetProgramFolder(dir.path());
    ASSERT_TRUE(ViewFixtures::Solid(30, 20, 0xFF102030).save(dir.filePath(QStringLiteral("a.bmp"))));
    ASSERT_TRUE(ViewFixtures::Solid(40, 10, 0xFF405060).save(dir.filePath(QStringLiteral("b.png"))));
    ASSERT_TRUE(ViewFixtures::Solid(12, 14, 0xFF708090).save(dir.filePath(QStringLiteral("c.jpg"))));
    dialogs.picturesAnswer = { dir.filePath(QStringLiteral("a.bmp")), dir.filePath(QStringLiteral("b.png")) };

    // A pictured element takes the files itself; the last one stays.
    LayoutElement* pictured = AddPlain("图-00", { 100, 100, 200, 200 }, 3);
    pictured->SetPicture(".\\old.bmp");
    pictured->m_bySelected = 1;
    AddPlain("高-00", { 0, 0, 1, 1 }, 40);
    editor->LoadPictures();
    EXPECT_EQ(dialogs.asked, QStringList({ QStringLiteral("pictures ") + GetModuleDir() }));
    EXPECT_TRUE(dialogs.lastFilter.startsWith(QStringLiteral("所有可用(*.bmp;*.jpg;*.gif;*.png)|")));
    EXPECT_EQ(Map().Count(), 2);
    // The element keeps its top-left corner and takes the size of the last file (40 x 10),
    // replacing the picture it had. Its order, starting from the highest 40, ends at 60 after two
    // files.
    EXPECT_EQ(pictured->m_rcPos, (Rect { 100, 100, 140, 110 }));
    EXPECT_EQ(pictured->m_rcPic, (Rect { 0, 0, 40, 10 }));
    EXPECT_EQ(pictured->m_rcPicOrig, pictured->m_rcPic);
    EXPECT_EQ(pictured->Picture(), QByteArray(".\\b.png"));
    EXPECT_EQ(pictured->m_nOrder, 60); // above the highest, once per file
    // The bottom-right pixel of the new rectangle shows the colour of b.png.
    EXPECT_EQ(ScreenAt(139, 109), 0x405060u);

    // A plain element gives only the place: each file makes an element.
    pictured->m_bySelected = 0;
    LayoutElement* place = AddPlain("位-00", { 300, 300, 310, 310 });
    place->m_bySelected = 1;
    dialogs.picturesAnswer = { dir.filePath(QStringLiteral("a.bmp")), dir.filePath(QStringLiteral("c.jpg")) };
    editor->LoadPictures();
    // Two new elements (ids 3 and 4) are added to the three already there. Each one sits at the
    // plain element's top-left corner with its own picture size.
    ASSERT_EQ(Map().Count(), 5);
    const LayoutElement* bmp = Map().GetElement(3);
    const LayoutElement* jpg = Map().GetElement(4);
    EXPECT_EQ(bmp->m_rcPos, (Rect { 300, 300, 330, 320 }));
    EXPECT_EQ(jpg->m_rcPos, (Rect { 300, 300, 312, 314 }));
    EXPECT_TRUE(bmp->m_bColorKey);
    EXPECT_FALSE(jpg->m_bColorKey); // JPEG and GIF pictures have no key
    EXPECT_GT(jpg->m_nOrder, bmp->m_nOrder);
    EXPECT_TRUE(jpg->Name().isEmpty());
    // Resetting the folder keeps later tests from storing paths relative to a folder that no
    // longer exists.
    ElementPictures::SetProgramFolder(QString());
}

TEST_F(Files, AFreedRecordTakesNoNameOfItsPastWithIt)
{
    LayoutElement* e = AddPlain("旧-00", { 10, 10, 50, 50 });
    AddPlain("别-00", { 100, 10, 150, 50 });
    Click({ 20, 20 });
    editor->ShowPropertyDialog();
    // Applying the property page renames the selected element without rebuilding the name index.
    editor->PropertyDialog()->Page3()->SetText(1019, QStringLiteral("新-00"));
    ASSERT_TRUE(editor->PropertyDialog()->ApplyToSelection());
    // Until the next load the old name still leads to the element.
    EXPECT_EQ(Layout().FindElement("新-00"), e);
    EXPECT_EQ(Layout().FindElement("旧-00"), e);

    view.OnCommand(32821); // delete
    Layout().OnRButtonDown(0, { 400, 400 });
    view.OnCommand(32819); // new: the freed record comes back
    ASSERT_FALSE(e->m_bFree);
    // Reusing the freed record drops both its old and its new name from the index, while other
    // elements keep theirs.
    EXPECT_EQ(Layout().FindElement("旧-00"), nullptr);
    EXPECT_EQ(Layout().FindElement("新-00"), nullptr);
    EXPECT_NE(Layout().FindElement("别-00"), nullptr);
    // The dialog is hidden so it does not stay open into the next test.
    editor->PropertyDialog()->hide();
}

TEST_F(Files, ANameTypedWithoutAnExtensionIsSavedAsXml)
{
    Add("甲-00", { 10, 10, 60, 60 });
    const struct {
        const char* typed;
        const char* written;
    } cases[] = { { "plain", "plain.xml" }, { "dotted.map", "dotted.map" }, { "done.xml", "done.xml" } };
    for (const auto& c : cases) {
        // Clearing the path each time makes SaveMap ask the dialog again.
        Map().SetPath(QString());
        dialogs.saveAnswer = dir.filePath(QString::fromLatin1(c.typed));
        ASSERT_TRUE(editor->SaveMap()) << c.typed;
        EXPECT_EQ(Map().Path(), dir.filePath(QString::fromLatin1(c.written)));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QString::fromLatin1(c.written)))) << c.written;
    }
}

TEST_F(Files, ANameWithoutExtensionAsksBeforeItReplacesTheXmlFileOfThatName)
{
    Add("甲-00", { 10, 10, 60, 60 });
    const QString existing = dir.filePath(QStringLiteral("foo.xml"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the designer's other layout");
    }
    dialogs.saveAnswer = dir.filePath(QStringLiteral("foo"));

    // Declined: the other file stays as it was and the map keeps no path.
    EXPECT_FALSE(editor->SaveMap());
    // Only a name typed without an extension gets .xml added. That added name is the one checked
    // for an existing file.
    EXPECT_EQ(dialogs.asked.last(), QStringLiteral("replace ") + existing);
    EXPECT_EQ(ReadAll(existing), QByteArray("the designer's other layout"));
    EXPECT_TRUE(Map().Path().isEmpty());
    EXPECT_TRUE(messages.isEmpty());

    // Accepted: it is replaced.
    dialogs.replaceAnswer = true;
    ASSERT_TRUE(editor->SaveMap());
    EXPECT_EQ(Map().Path(), existing);
    EXPECT_TRUE(ReadAll(existing).contains(Gbk8("甲-00")));

    // A name the dialog gave back whole was its own to check: nothing more is asked.
    dialogs.asked.clear();
    Map().SetPath(QString());
    dialogs.saveAnswer = existing;
    // With the full existing path as the answer, SaveMap writes it without calling ConfirmReplace.
    ASSERT_TRUE(editor->SaveMap());
    EXPECT_EQ(dialogs.asked, QStringList({ QStringLiteral("save ") + GetModuleDir() + "bitmap/new.xml" }));
}

TEST_F(Files, TheSaveDialogAddsTheExtensionBeforeItLooksForAFileToReplace)
{
    // The editor's own dialog, with "foo" typed where "foo.xml" exists.
    CLayoutEditor::SetFileDialogs(nullptr);
    const QString existing = dir.filePath(QStringLiteral("foo.xml"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString warning;
    bool typed = false;
    bool ownDialog = false;
    int ticks = 0;
    // The save dialog is modal, so this timer drives it from inside the dialog's own event loop
    // every 20 ms.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++ticks;
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            warning = box->text();
            // Answering No leaves the file dialog open. The next tick then rejects it.
            box->button(QMessageBox::No)->click();
        } else if (auto* fileDialog = qobject_cast<QFileDialog*>(modal)) {
            if (!typed) {
                typed = true;
                // A desktop's own dialog would look for "foo" and replace
                // "foo.xml" unasked; this platform has none to show, so
                // what is asked of the dialog is what shows it.
                ownDialog = fileDialog->testOption(QFileDialog::DontUseNativeDialog);
                fileDialog->setDirectory(dir.path());
                fileDialog->selectFile(QStringLiteral("foo"));
                // From the event loop, so this timer still runs while the
                // dialog asks (and stays open when told no).
                QMetaObject::invokeMethod(fileDialog, "accept", Qt::QueuedConnection);
            } else if (!warning.isEmpty() || ticks > 500) {
                fileDialog->reject();
            }
        }
    });
    poll.start();
    // A rejected dialog gives an empty answer. That, together with a warning naming foo.xml, shows
    // the extension was added before the check for a file to replace.
    const QString answer = CLayoutEditor::FileDialogs().SaveFileName(QStringLiteral("*.xml"),
        dir.filePath(QStringLiteral("new.xml")), QStringLiteral("xml file(*.xml)|*.xml||"));
    poll.stop();
    EXPECT_TRUE(ownDialog);
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_TRUE(warning.contains(QStringLiteral("foo.xml"))) << warning.toStdString();
}
