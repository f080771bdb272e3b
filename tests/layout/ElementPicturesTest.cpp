// Loading element pictures by their picture text: files shared by a
// lower-cased relative key, archives (".zip" is case-sensitive), picture
// rectangles, and releasing a picture that other elements still show.
#include "foundation/pictures/ArchivePasswords.h"
#include "foundation/core/GbkCodec.h"
#include "layout/LayoutMap.h"
#include "foundation/pictures/PictureLoader.h"
#include "foundation/pictures/PictureStore.h"
#include "layout/StretchCache.h"
#include "tests/layout/ViewFixtures.h"

#include <QLibraryInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ViewFixtures;

namespace {

class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("Pic");
        ASSERT_TRUE(Solid(8, 6, qRgb(1, 2, 3)).save(m_dir.filePath("Pic/Card.bmp"), "BMP"));
        ASSERT_TRUE(Solid(5, 4, qRgb(4, 5, 6)).save(m_dir.filePath("Pic/a.bmp"), "BMP"));
        ASSERT_TRUE(Solid(3, 2, qRgb(7, 8, 9)).save(m_dir.filePath("Pic/b.bmp"), "BMP"));
        ASSERT_TRUE(Zip(m_dir.filePath("Pic"), "set.zip", { "b.bmp", "a.bmp" }, ArchivePasswords::Default()));
        QFile::copy(m_dir.filePath("Pic/set.zip"), m_dir.filePath("Pic/UPPER.ZIP"));
        ElementPictures::SetProgramFolder(m_dir.path());
        CPictureStore::SetFailureReporter([this](const QString& text) { m_reports << text; });
    }
    void TearDown() override
    {
        ElementPictures::SetProgramFolder(QString());
        CPictureStore::SetFailureReporter(nullptr);
    }

    LayoutElement* Element(const char* picture)
    {
        LayoutElement* e = m_map.NewElement();
        e->SetPicture(picture);
        return e;
    }

    QTemporaryDir m_dir;
    CLayoutMap m_map;
    CPictureStore m_store;
    QStringList m_reports;
};

} // namespace

TEST_F(Pictures, FilesAreSharedUnderTheirLowerCasedRelativeKey)
{
    LayoutElement* a = Element("PIC\\Card.BMP");
    LayoutElement* b = Element(".\\pic\\card.bmp");
    ASSERT_NE(ElementPictures::LoadElementPicture(m_store, a, nullptr), nullptr);
    ASSERT_NE(ElementPictures::LoadElementPicture(m_store, b, nullptr), nullptr);
    EXPECT_EQ(a->Picture(), ".\\pic\\card.bmp");
    EXPECT_EQ(a->m_nPicture, b->m_nPicture);
    EXPECT_EQ(m_store.Count(), 1);
    EXPECT_TRUE(a->m_bHasPicture);
    EXPECT_EQ(a->m_rcPic, (Rect { 0, 0, 8, 6 })); // an empty picture rectangle takes the size

    LayoutElement* given = Element("pic\\card.bmp");
    given->m_rcPic = { 2, 2, 4, 4 };
    ElementPictures::LoadElementPicture(m_store, given, nullptr);
    EXPECT_EQ(given->m_rcPic, (Rect { 2, 2, 4, 4 }));

    // A missing file loads nothing and reports nothing.
    LayoutElement* missing = Element("pic\\none.bmp");
    EXPECT_EQ(ElementPictures::LoadElementPicture(m_store, missing, nullptr), nullptr);
    EXPECT_FALSE(missing->m_bHasPicture);
    const QImage* bitmap = ElementPictures::GetElementBitmap(m_store, a);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->size(), QSize(8, 6));
    EXPECT_EQ(ElementPictures::GetElementBitmap(m_store, missing), nullptr);
    EXPECT_EQ(ElementPictures::GetElementBitmap(m_store, nullptr), nullptr);
    missing->m_nPicture = 99;
    EXPECT_EQ(ElementPictures::GetElementBitmap(m_store, missing), nullptr);
    missing->m_nPicture = -1;

    // Freed only when no other element shows it.
    EXPECT_EQ(ElementPictures::ReleaseElementPicture(m_store, m_map, a), 0);
    EXPECT_NE(m_store.GetBitmap(b->m_nPicture), nullptr);
    m_map.FreeElement(given);
    EXPECT_EQ(ElementPictures::ReleaseElementPicture(m_store, m_map, b), 0); // a still shows it
    a->m_bHasPicture = false;
    EXPECT_EQ(ElementPictures::ReleaseElementPicture(m_store, m_map, b), 1);
}

TEST_F(Pictures, ArchiveTextsAndTheirEntries)
{
    struct Case {
        const char* text;
        int width; // 0: no picture
        bool sprite; // a sprite comes back
    } cases[] = {
        { "pic\\set.zipB.BMP", 3, true }, { "pic\\set.zip", 5, true }, // no entry: the last one
        { "pic\\set.zipmissing.bmp", 0, false }, // the sprite stays, but the load gives none
        { "pic\\none.zipa.bmp", 0, false }, // no archive: no sprite at all
        { "pic\\UPPER.ZIP", 0, true }, // no ".zip": a file, which does not decode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LayoutElement* e = Element(c.text);
        EXPECT_EQ(ElementPictures::LoadElementPicture(m_store, e, nullptr) != nullptr, c.sprite);
        EXPECT_EQ(e->m_bHasPicture, c.width != 0);
        if (c.width) {
            EXPECT_EQ(e->m_rcPic.Width(), c.width);
        }
        EXPECT_EQ(e->Picture(), QByteArray(c.text)); // archive texts keep their spelling
    }
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_TRUE(m_reports[0].startsWith(QStringLiteral("载入失败："))) << m_reports[0].toStdString();

    const QByteArray wrong = "wrong";
    LayoutElement* e = Element("pic\\set.zipa.bmp");
    ElementPictures::LoadElementPicture(m_store, e, &wrong);
    EXPECT_FALSE(e->m_bHasPicture);
}

TEST_F(Pictures, ReloadFlagsTheStretchedCopyForARebuild)
{
    CStretchCache cache;
    LayoutElement* e = Element("pic\\card.bmp");
    e->m_bStretch = true;
    cache.Create(e->m_nOd, { 0, 0, 1, 1 });
    ElementPictures::LoadElementPicture(m_store, e, nullptr, &cache);
    StretchCacheEntry entry;
    ASSERT_TRUE(cache.Get(e->m_nOd, &entry));
    EXPECT_TRUE(entry.m_bStale);
    EXPECT_EQ(entry.m_rcSource, (Rect { 0, 0, 8, 6 }));

    // An archive entry that does not load produces no sprite: the copy stays.
    LayoutElement* broken = Element("pic\\set.zipmissing.bmp");
    broken->m_bTile = true;
    cache.Create(broken->m_nOd, { 0, 0, 1, 1 });
    ElementPictures::LoadElementPicture(m_store, broken, nullptr, &cache);
    ASSERT_TRUE(cache.Get(broken->m_nOd, &entry));
    EXPECT_FALSE(entry.m_bStale);
    EXPECT_EQ(entry.m_rcSource, (Rect { 0, 0, 1, 1 }));
}

TEST_F(Pictures, KeyWrittenBackIsCutOnACharacterBoundary)
{
    // The key (".\\" and the text) is longer than the picture field and a
    // two-byte character straddles its last byte: the character goes whole.
    // (No extension: the picture is recognised by its content.)
    const QString name = QString(44, QLatin1Char('a')) + QStringLiteral("中");
    ASSERT_TRUE(Solid(2, 2, qRgb(1, 1, 1)).save(m_dir.filePath(name), "BMP"));
    LayoutElement* e = Element(Gbk::Encode(name));
    ASSERT_NE(ElementPictures::LoadElementPicture(m_store, e, nullptr), nullptr);
    EXPECT_EQ(e->Picture(), ".\\" + QByteArray(44, 'a'));
}

TEST_F(Pictures, ResourceBundleBitmapsById)
{
    // A bundle named like the resource library, holding bitmap 5.
    const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/rcc";
    if (!QFileInfo::exists(rcc))
        GTEST_SKIP() << "no rcc";
    ASSERT_TRUE(Solid(7, 3, qRgb(9, 9, 9)).save(m_dir.filePath("5.bmp"), "BMP"));
    QFile qrc(m_dir.filePath("art.qrc"));
    ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
    qrc.write("<RCC><qresource prefix=\"/\"><file>5.bmp</file></qresource></RCC>");
    qrc.close();
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.start(rcc, { "-binary", "art.qrc", "-o", "art.rcc" });
    ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0);

    LayoutElement* e = Element("");
    e->SetDll("TestArt");
    e->m_nResId = 5;
    EXPECT_EQ(ElementPictures::LoadElementPicture(m_store, e, nullptr),
        nullptr); // not loaded yet: silently nothing
    ASSERT_TRUE(PictureLoader::RegisterResourceBundle(m_dir.filePath("art.rcc"), "TestArt"));
    ASSERT_NE(ElementPictures::LoadElementPicture(m_store, e, nullptr), nullptr);
    EXPECT_EQ(e->m_rcPic, (Rect { 0, 0, 7, 3 }));
    LayoutElement* again = Element("");
    again->SetDll("TestArt");
    again->m_nResId = 5;
    ElementPictures::LoadElementPicture(m_store, again, nullptr);
    EXPECT_EQ(again->m_nPicture, e->m_nPicture);
}
