/*
 * Checks the path helpers against the running test program. GetModuleDir returns a directory with
 * a trailing slash, GetExeFileName cuts the file name from a path, and FileExists looks paths up
 * on disk. MakeRelativePath turns absolute paths into the backslash form, relative to the program
 * folder. Expected values are built from QCoreApplication's own paths, so the tests hold wherever
 * the binary runs.
 */
#include "foundation/core/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProgramPaths, ModuleDirIsTheProgramFolderOrTheModulesOwn)
{
    const QString program = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    EXPECT_EQ(GetModuleDir(), program);
    // A module name that matches no loaded library falls back to the program folder rather than
    // failing.
    EXPECT_EQ(GetModuleDir(QStringLiteral("no-such-module.so")), program);
    // A loaded library is found by its file name, ignoring case.
    const QString qtCore = GetModuleDir(QStringLiteral("LIBQT6CORE.so.6"));
    // The returned directory differs from the program folder and holds the library's real file
    // name.
    EXPECT_NE(qtCore, program);
    EXPECT_TRUE(QFile::exists(qtCore + QStringLiteral("libQt6Core.so.6"))) << qtCore.toStdString();
    EXPECT_EQ(GetExeFileName(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

TEST(ProgramPaths, ExeFileNameAndFileExists)
{
    // Both separators count and the last one wins; a trailing separator leaves an empty name.
    const char* cases[][2] = {
        { "C:\\Game\\landlord.exe", "landlord.exe" },
        { "/opt/game/landlord", "landlord" },
        { "mixed/dir\\name.ini", "name.ini" },
        { "plain.exe", "plain.exe" },
        { "ends\\", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetExeFileName(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];

    QTemporaryDir dir;
    QFile f(dir.path() + QStringLiteral("/Chat.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExists(dir.path() + QStringLiteral("/Chat.ini")));
    // Backslashes and a different letter case still find the file; a directory also counts, while
    // an empty path does not.
    EXPECT_TRUE(FileExists(dir.path() + QStringLiteral("\\chat.INI")));
    EXPECT_TRUE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.path() + QStringLiteral("/missing.ini")));
    EXPECT_FALSE(FileExists(QString()));
}

TEST(ProgramPaths, RelativePathsKeepTheStoredWindowsForm)
{
    const QString program = GetModuleDir();
    QDir up(program);
    up.cdUp();
    // The parent folder with its trailing slash, used for the '..' cases.
    const QString parent = up.absolutePath() + QLatin1Char('/');
    const QString sibling = parent + QStringLiteral("Skin/蓝色/");
    // Paths under the program folder start with '.\', and paths one level up start with '..\'.
    // '..' segments are resolved, and the folder prefix matches in any letter case. A path with no
    // separator yields an empty QString.
    struct Case {
        QString path;
        QString expected;
    } cases[] = {
        { program + QStringLiteral("a.bmp"), QStringLiteral(".\\a.bmp") },
        { program + QStringLiteral("pic/show/b.png"), QStringLiteral(".\\pic\\show\\b.png") },
        { QString(program).replace(QLatin1Char('/'), QLatin1Char('\\')) + QStringLiteral("c.bmp"),
            QStringLiteral(".\\c.bmp") },
        { parent + QStringLiteral("x.zip"), QStringLiteral("..\\x.zip") },
        { sibling + QStringLiteral("skin.ini"), QStringLiteral("..\\Skin\\蓝色\\skin.ini") },
        { program + QStringLiteral("sub/../d.bmp"), QStringLiteral(".\\d.bmp") },
        { program.toUpper() + QStringLiteral("pic/e.bmp"), QStringLiteral(".\\pic\\e.bmp") },
        { QStringLiteral("no-separator.bmp"), QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeRelativePath(c.path), c.expected) << c.path.toStdString();
}
