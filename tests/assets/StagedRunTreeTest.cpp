// The staged run tree where the programs look for it: each client program's
// folder holds its settings, skin, pictures and sounds, and the root above
// it what all programs share; the generator writes the programs' part into
// the folder of every client program it is given.
#include "tests/assets/StagedRunTree.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/IniFile.h"
#include "foundation/core/WinPath.h"
#include "foundation/skin/SkinBaseDlg.h"
#include "frame/ChatRules.h"
#include "frame/SkinScan.h"
#include "layout/LayoutMap.h"
#include "layout/ViewCommands.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using StagedRunTree::CStagedApp;

namespace {

bool IsFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool IsDir(const QString& path)
{
    return QFileInfo(path).isDir();
}

// Whether the path lies in the folder (after resolving "..").
bool Inside(const QString& path, const QString& folder)
{
    const QString clean = QDir::cleanPath(path);
    const QString base = QDir::cleanPath(folder) + u'/';
    return clean.startsWith(base);
}

// Every file below the folder, relative to it.
QStringList FilesBelow(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

TEST(StagedRunTree, ProgramReadsItsClientConfig)
{
    // Colours no skin has: the start-up must replace them with the skin's.
    const COLORREF before[2] = { theDialogColors[0], theDialogColors[1] };
    theDialogColors[0] = theDialogColors[1] = RGB(1, 2, 3);
    const auto app = StagedRunTree::Start();
    const COLORREF started[2] = { theDialogColors[0], theDialogColors[1] };
    theDialogColors[0] = before[0];
    theDialogColors[1] = before[1];
    ASSERT_NE(app, nullptr);

    const QString program = LandlordTable::ProgramDir();
    EXPECT_EQ(app->GetModuleDir(), program);
    EXPECT_EQ(QDir::cleanPath(app->GetRootDir()), QDir::cleanPath(LandlordTable::StageDir()));
    ASSERT_TRUE(IsFile(app->GetConfigIniPath())) << "no ClientConfig.ini beside the program";

    // The skin folder from section "皮肤", and the picture folder of its
    // number, both below the program's folder and both on disk.
    EXPECT_EQ(app->GetSkinDir(), program + QStringLiteral("/Image/frame01/"));
    EXPECT_EQ(app->GetPicDir(), program + QStringLiteral("/Image/Pic01/"));
    EXPECT_TRUE(app->GetPicDir().endsWith(QStringLiteral("/Image/Pic01/")));
    EXPECT_TRUE(IsDir(app->GetSkinDir()));
    EXPECT_TRUE(IsDir(app->GetPicDir()));

    // The game settings start on, with the table at its own size.
    const CIniFile config(app->GetConfigIniPath());
    EXPECT_EQ(config.GetInt(QStringLiteral("GameSet"), QStringLiteral("sound"), -1), 1);
    EXPECT_EQ(config.GetInt(QStringLiteral("GameSet"), QStringLiteral("backsound"), -1), 1);
    EXPECT_EQ(config.GetInt(QStringLiteral("GameSet"), QStringLiteral("large"), -1), 0);

    // The skin folder names itself in the skin menu (the menu keeps 31
    // characters) and sets the dialogs' colours.
    const CIniFile skin(app->GetSkinDir() + QStringLiteral("skin.ini"));
    const QString name = skin.GetString(QStringLiteral("基本"), QStringLiteral("名称"));
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), 31);
    EXPECT_EQ(skin.GetString(QStringLiteral("通用对话框"), QStringLiteral("背景色")),
        QStringLiteral("226,234,244"));
    EXPECT_EQ(started[1], RGB(226, 234, 244));
    EXPECT_EQ(started[0], RGB(255, 255, 255));
}

TEST(StagedRunTree, LayoutPicturesLieInTheProgramsPictureFolder)
{
    // Relative picture texts are taken from the program's folder; a text
    // that climbed out of it would find nothing in an installed tree. Each
    // names the skin's picture folder, so switching skins can rewrite it.
    const QString program = LandlordTable::ProgramDir();
    CLayoutMap map;
    map.Load(program + QStringLiteral("/landlord-client-GameMap.xml"));
    ASSERT_GT(map.Count(), 0);
    int files = 0;
    for (int i = 0; i < map.Count(); ++i) {
        const LayoutElement* e = map.GetElement(i);
        if (e->Picture().isEmpty())
            continue;
        ++files;
        const std::string text = e->Picture().toStdString();
        const QString disk = WinPath::ToDiskPath(e->Picture(), program);
        EXPECT_TRUE(Inside(disk, program + QStringLiteral("/Image/Pic01"))) << text;
        EXPECT_TRUE(IsFile(disk)) << text;
        EXPECT_TRUE(e->Picture().toLower().startsWith(".\\image\\pic01\\")) << text;
    }
    EXPECT_GT(files, 20);
}

TEST(StagedRunTree, RootHoldsWhatAllProgramsShare)
{
    const auto app = StagedRunTree::Start();
    ASSERT_NE(app, nullptr);
    const QString root = app->GetRootDir();
    EXPECT_TRUE(IsFile(root + QStringLiteral("/CardArt.dll")));
    // The landlord client plays its background music from the root.
    for (int n = 1; n <= 2; ++n)
        EXPECT_TRUE(IsFile(root + QStringLiteral("/Sound/背景%1.ogg").arg(n))) << n;
    EXPECT_TRUE(IsFile(root + QStringLiteral("/Pic/share/Portrait/001.bmp")));
    EXPECT_TRUE(IsFile(root + QStringLiteral("/Pic/share/face/ep_060.bmp")));
    EXPECT_TRUE(IsFile(root + QStringLiteral("/Pic/SkinDialog/Skin_Button.bmp")));
}

TEST(StagedRunTree, PortraitsStandOnTheResultSheetsKey)
{
    // The result sheet draws the landlord's portrait through the key
    // RGB(0, 128, 128): the background must be exactly that colour.
    const QString dir = LandlordTable::StageDir() + QStringLiteral("/Pic/share/Portrait/");
    for (const char* file : { "001.bmp", "034.bmp", "137.bmp", "246.bmp", "101_1.bmp" }) {
        const QImage portrait(dir + QString::fromLatin1(file));
        ASSERT_FALSE(portrait.isNull()) << file;
        for (const QPoint corner : { QPoint(0, 0), QPoint(portrait.width() - 1, 0) })
            EXPECT_EQ(portrait.pixelColor(corner), QColor(0, 128, 128)) << file;
    }
}

TEST(StagedRunTree, QuickChatPhrasesAndTheirSounds)
{
    const auto app = StagedRunTree::Start();
    ASSERT_NE(app, nullptr);
    const QString path = app->GetModuleDir() + QStringLiteral("/Chat.ini");
    ASSERT_TRUE(IsFile(path));
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // GBK: the bytes come back from their text unchanged.
    const QByteArray bytes = raw.readAll();
    EXPECT_EQ(Gbk::Encode(Gbk::Decode(bytes, false)), bytes);

    // The phrases run from chat0 without a gap (the list stops at the
    // first missing one); each fits the chat input and has a sound.
    const CIniFile chat(path);
    int phrases = 0;
    for (int i = 0; i < 30; ++i) {
        const QString phrase = chat.GetString(QStringLiteral("chat"), QStringLiteral("chat%1").arg(i));
        if (phrase.isEmpty())
            break;
        ++phrases;
        EXPECT_LE(phrase.size(), 200) << i;
        const QString sound = chat.GetString(QStringLiteral("sound"), QStringLiteral("sound%1").arg(i));
        ASSERT_FALSE(sound.isEmpty()) << i;
        QFile wave(app->GetSoundDir() + QStringLiteral("chat/") + sound);
        ASSERT_TRUE(wave.open(QIODevice::ReadOnly)) << sound.toStdString();
        EXPECT_TRUE(wave.read(12).startsWith("RIFF")) << sound.toStdString();
    }
    EXPECT_GE(phrases, 3);
    EXPECT_TRUE(chat.GetString(QStringLiteral("chat"), QStringLiteral("chat%1").arg(phrases + 1)).isEmpty());
}

TEST(StagedRunTree, VoiceClipsForBothSexesShowInTheMenuByTheirPhrase)
{
    const auto app = StagedRunTree::Start();
    ASSERT_NE(app, nullptr);
    const QString folder = app->GetSoundDir() + QStringLiteral("语音/");
    const QStringList men = ScanVoiceFiles(folder + QStringLiteral("man"));
    const QStringList women = ScanVoiceFiles(folder + QStringLiteral("women"));
    // A clip named by one player is played from the listener's folder of
    // the speaker's sex: both hold the same names.
    EXPECT_EQ(men, women);
    ASSERT_GE(men.size(), 3);
    const auto items = ViewCommand::VoiceMenuItems(men);
    ASSERT_EQ(items.size(), std::size_t(men.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QString& file = men[qsizetype(i)];
        EXPECT_EQ(items[i].text + QStringLiteral(".wav"), file) << "the menu shows the bare phrase";
        EXPECT_FALSE(items[i].text.contains(QRegularExpression(QStringLiteral("[0-9A-Za-z]"))))
            << items[i].text.toStdString();
        EXPECT_TRUE(ChatRules::IsPlayableClipName(file, men));
        for (const QString& sex : { QStringLiteral("man/"), QStringLiteral("women/") }) {
            QFile wave(folder + sex + file);
            ASSERT_TRUE(wave.open(QIODevice::ReadOnly)) << file.toStdString();
            const QByteArray head = wave.read(44);
            EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") << file.toStdString();
            EXPECT_GT(wave.size(), 44 + 4000) << "a clip is heard, not a click";
        }
    }
}

TEST(StagedRunTree, GeneratorStagesEveryProgramListed)
{
    // Two programs get the same program part; each game's own files (its
    // layout, table pictures and sounds) go to its client only; the root
    // gets none of the files a program reads from its own folder. (A fresh
    // stage: an older build tree may still hold such files at its root.)
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString stage = dir.filePath(QStringLiteral("stage"));
    QProcess generator;
    generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    generator.start(QStringLiteral(SKIN_GENERATOR),
        { stage, dir.filePath(QStringLiteral("res")), dir.filePath(QStringLiteral("res.qrc")),
            dir.filePath(QStringLiteral("bundles")), QStringLiteral("landlord-client"),
            QStringLiteral("mahjong-client") });
    ASSERT_TRUE(generator.waitForFinished(120000));
    ASSERT_EQ(generator.exitCode(), 0);

    const QStringList landlord = FilesBelow(stage + QStringLiteral("/landlord-client"));
    const QStringList mahjong = FilesBelow(stage + QStringLiteral("/mahjong-client"));
    EXPECT_TRUE(mahjong.contains(QStringLiteral("ClientConfig.ini")));
    EXPECT_TRUE(mahjong.contains(QStringLiteral("Image/frame01/scroll.bmp")));
    EXPECT_TRUE(mahjong.contains(QStringLiteral("mahjong-client-GameMap.xml")));
    EXPECT_FALSE(landlord.contains(QStringLiteral("mahjong-client-GameMap.xml")));
    EXPECT_FALSE(mahjong.contains(QStringLiteral("landlord-client-GameMap.xml")));
    // What both programs hold is the same file in both.
    for (const QString& file : landlord) {
        if (!mahjong.contains(file))
            continue;
        QFile a(stage + QStringLiteral("/landlord-client/") + file);
        QFile b(stage + QStringLiteral("/mahjong-client/") + file);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << file.toStdString();
    }
    // The shared program part reaches both.
    for (const QString& file : landlord)
        if (!file.startsWith(QStringLiteral("landlord-client-"))
            && !file.startsWith(QStringLiteral("Image/Pic01/landlord/"))) {
            EXPECT_TRUE(mahjong.contains(file)) << file.toStdString();
        }
    for (const char* own : { "Image", "ClientConfig.ini", "Chat.ini", "Sound/Hit.wav" })
        EXPECT_FALSE(QFileInfo::exists(stage + u'/' + QString::fromLatin1(own))) << own;

    // A program name must be a folder right below the stage.
    QProcess refused;
    refused.start(QStringLiteral(SKIN_GENERATOR),
        { stage, dir.filePath(QStringLiteral("res")), dir.filePath(QStringLiteral("res.qrc")),
            dir.filePath(QStringLiteral("bundles")), QStringLiteral("../outside") });
    ASSERT_TRUE(refused.waitForFinished(120000));
    EXPECT_NE(refused.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("outside"))));
}
