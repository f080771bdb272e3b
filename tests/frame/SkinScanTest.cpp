/*
 * Tests the skin and voice scans: a skin's number read from its folder name, skin folders found at
 * any depth under an image tree, named from their skin.ini and ordered by number, symbolic links
 * left unfollowed, and voice files collected from subfolders and ordered by their leading number.
 * The helpers write a GBK-encoded skin.ini or an empty file inside temporary folders.
 */
#include "frame/SkinScan.h"

#include "foundation/core/GbkCodec.h"
#include "frame/GameFrameDlg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Creates the folder, then writes the name under the basic section in GBK. An ASSERT here only
// returns from this helper, so the calling test goes on after a failure.
void WriteSkinIni(const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("/skin.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Gbk::Encode(QStringLiteral("[基本]\r\n名称=%1\r\n").arg(name)));
}

// Creates an empty file.
void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(SkinScan, SkinNumbersComeFromTheFolderNamesLastTwoCharacters)
{
    // The two characters before the trailing slash decide the number: '07' gives 7 and '1.' gives
    // 1, while 'e7', 'AB' and paths too short give -1.
    struct Case {
        const char* path;
        int number;
    } cases[] = { { "/a/frame07/", 7 }, { "/a/frame10/", 10 }, { "/a/frame1./", 1 }, { "/a/frameAB/", -1 },
        { "/a/frame7/", -1 }, { "7/", -1 }, { "", -1 }, { "/", -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(GetSkinNumber(QString::fromUtf8(c.path)), c.number) << c.path;
}

TEST(SkinScan, SkinFoldersAreFoundAtAnyDepthAndOrderedByNumber)
{
    QTemporaryDir root;
    const QString image = root.path() + QStringLiteral("/Image");
    WriteSkinIni(image + QStringLiteral("/frame10"), QStringLiteral("十号"));
    WriteSkinIni(image + QStringLiteral("/frame01"),
        QStringLiteral("一号皮肤的名字长长长长长长长长长长长长长长长长长长长长长长长长长长长"));
    WriteSkinIni(image + QStringLiteral("/deep/frame02"), QStringLiteral("二号"));
    // frameX has no number but is still listed, so four entries are expected.
    WriteSkinIni(image + QStringLiteral("/frameX"), QStringLiteral("无号"));
    // Pic01 has no skin.ini and is not listed.
    QDir().mkpath(image + QStringLiteral("/Pic01"));

    const std::vector<SkinEntry> skins = ScanSkinFolders(image);
    QStringList order;
    for (const SkinEntry& s : skins)
        order << QDir(s.path).dirName();
    // Numbered skins in number order; the one without a number keeps its
    // place among them.
    ASSERT_EQ(skins.size(), 4u);
    // Only the order among numbered skins is fixed, so frameX is removed before comparing.
    QStringList numbered = order;
    numbered.removeAll(QStringLiteral("frameX"));
    EXPECT_EQ(numbered,
        (QStringList { QStringLiteral("frame01"), QStringLiteral("frame02"), QStringLiteral("frame10") }));
    for (const SkinEntry& s : skins) {
        EXPECT_TRUE(s.path.endsWith(QLatin1Char('/')));
        EXPECT_LE(s.name.size(), 31);
    }
    // frame01 sorts first, and its long name shows the cut to 31 characters.
    EXPECT_EQ(skins.front().name.size(), 31) << "names are cut to 31 characters";
}

TEST(SkinScan, LinksToFoldersAreNotFollowed)
{
    QTemporaryDir root;
    const QString image = root.path() + QStringLiteral("/Image");
    WriteSkinIni(image + QStringLiteral("/frame01"), QStringLiteral("一号"));
    WriteSkinIni(root.path() + QStringLiteral("/outside/frame09"), QStringLiteral("外面"));
    // A link out of the tree and a link back to its own top.
    ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/outside"), image + QStringLiteral("/elsewhere")));
    ASSERT_TRUE(QFile::link(image, image + QStringLiteral("/frame01/loop")));
    // frame05 is itself a link to a skin folder, and it is skipped as well, which leaves only
    // frame01.
    ASSERT_TRUE(
        QFile::link(root.path() + QStringLiteral("/outside/frame09"), image + QStringLiteral("/frame05")));

    const std::vector<SkinEntry> skins = ScanSkinFolders(image);
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0].name, QStringLiteral("一号"));

    Touch(root.path() + QStringLiteral("/outside/03.wav"));
    const QString voices = root.path() + QStringLiteral("/voices");
    QDir().mkpath(voices);
    // 03.wav is reachable only through this link, so a result of just 01.wav shows that the voice
    // scan ignores links too.
    ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/outside"), voices + QStringLiteral("/linked")));
    Touch(voices + QStringLiteral("/01.wav"));
    EXPECT_EQ(ScanVoiceFiles(voices), QStringList { QStringLiteral("01.wav") });
}

TEST(SkinScan, VoiceFilesWithANumberAreOrderedByIt)
{
    QTemporaryDir root;
    const QString voices = root.path() + QStringLiteral("/man");
    QDir().mkpath(voices + QStringLiteral("/more"));
    // A file in a subfolder is listed by its bare name and sorted by its leading number, not by
    // its folder.
    for (const char* name : { "10快点.wav", "02你好.wav", "more/01再见.wav" })
        Touch(voices + QLatin1Char('/') + QString::fromUtf8(name));
    const QStringList files = ScanVoiceFiles(voices);
    EXPECT_EQ(files,
        (QStringList {
            QStringLiteral("01再见.wav"), QStringLiteral("02你好.wav"), QStringLiteral("10快点.wav") }));
    // A missing folder gives an empty list.
    EXPECT_TRUE(ScanVoiceFiles(root.path() + QStringLiteral("/missing")).isEmpty());
}
