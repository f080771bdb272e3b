#include "foundation/core/IniFile.h"
#include "foundation/core/GbkCodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray G(const char* utf8)
{
    return Gbk::Encode(QString::fromUtf8(utf8));
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(IniText, LookupMatchesIgnoringCaseAndSurvivesBrokenLines)
{
    const QByteArray text = G("; comment=1\r\n"
                              "orphan=before any section\r\n"
                              "[皮肤]\r\n"
                              "  Path =  C:\\Skin\\Blue  \r\n"
                              "quoted=\"  padded  \"\r\n"
                              "half=\"open\r\n"
                              "[broken\r\n"
                              "no equals sign here\r\n"
                              "empty=\r\n"
                              "[ Other ]\r\n"
                              "path=second\n"
                              "\xff\xfe=junk\r\n"
                              "[皮肤]\r\n"
                              "late=in a repeated section");
    struct Case {
        const char* section;
        const char* key;
        const char* expected; // nullptr: not found
    } cases[] = {
        { "皮肤", "path", "C:\\Skin\\Blue" },
        { "皮肤", "PATH", "C:\\Skin\\Blue" },
        { "皮肤", "quoted", "  padded  " },
        { "皮肤", "half", "\"open" },
        { "皮肤", "empty", "" },
        { "other", "Path", "second" },
        { "皮肤", "orphan", nullptr },
        { "皮肤", "; comment", nullptr },
        { "皮肤", "late", nullptr }, // only the first section of a name counts
        { "missing", "path", nullptr },
    };
    for (const Case& c : cases) {
        const QString got = IniText::Lookup(text, QString::fromUtf8(c.section), QString::fromUtf8(c.key));
        if (!c.expected)
            EXPECT_TRUE(got.isNull()) << c.section << "/" << c.key << " -> " << got.toStdString();
        else
            EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.section << "/" << c.key;
    }
}

TEST(IniText, WriteChangesOnlyItsOwnLine)
{
    struct Case {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        // replace: the key keeps its spelling, everything else its bytes
        { "; top\r\n[A]\r\n  Key = old ; x\r\nz=1\r\n\r\n[B]\r\nkey=b\r\n", "a", "KEY", "new",
            "; top\r\n[A]\r\nKey=new\r\nz=1\r\n\r\n[B]\r\nkey=b\r\n" },
        // a missing key goes after the section's last line, before blank lines
        { "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "k", "v", "[A]\r\nx=1\r\nk=v\r\n\r\n[B]\r\ny=2\r\n" },
        // a missing section is appended; a last line without a break gets one
        { "[A]\nx=1", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n" },
        { "", "皮肤", "path", "蓝色", "[皮肤]\r\npath=蓝色\r\n" },
        // the section is the last line and has no break
        { "[A]", "A", "k", "v", "[A]\r\nk=v\r\n" },
        // a value cannot smuggle in lines of its own
        { "[A]\r\n", "A", "k", "1\r\n[B]\nx=2", "[A]\r\nk=1 [B] x=2\r\n" },
    };
    for (const Case& c : cases) {
        QByteArray text = G(c.before);
        ASSERT_TRUE(IniText::Write(
            text, QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)))
            << c.before;
        EXPECT_EQ(text, G(c.after)) << c.before;
    }
}

TEST(IniText, WriteRefusesNamesThatCouldNotBeReadBack)
{
    const QByteArray original("[A]\r\nk=1\r\n");
    // Each of these could never be found again by a reader of the file.
    const char* bad[][2] = { { "A", "" }, { "A", "  " }, { "A", "a=b" }, { "A", "k\nx" }, { "A]", "k" },
        { "A\r\n[B", "k" }, { "A", ";k" }, { "A", "[k]" }, { "A", "한k" }, { "한", "k" } };
    for (const auto& b : bad) {
        QByteArray text = original;
        EXPECT_FALSE(
            IniText::Write(text, QString::fromUtf8(b[0]), QString::fromUtf8(b[1]), QStringLiteral("v")));
        EXPECT_EQ(text, original);
    }
}

TEST(IniText, IntegerReadingFollowsThePlatform)
{
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        { "42", 42 },
        { "  -17", -17 },
        { "+8", 8 },
        { "12abc", 12 },
        { "abc", 0 },
        { "0x1F", 31 },
        { "0b101", 5 },
        { "0o17", 15 },
        { "4294967295", -1 }, // 32-bit wrap
        { "", 99 }, // empty value: the default
        { "   ", 99 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniText::ToInt(QString::fromUtf8(c.value), 99), c.expected) << c.value;
}

TEST(CIniFile, ReadsAndWritesGbkFilesInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/ClientConfig.ini");
    CIniFile ini(path);

    // A missing file gives the defaults and is created by the first write.
    EXPECT_EQ(ini.GetInt(QStringLiteral("皮肤"), QStringLiteral("num"), 3), 3);
    EXPECT_EQ(ini.GetString(QStringLiteral("皮肤"), QStringLiteral("path"), QStringLiteral("def  ")),
        QStringLiteral("def"));
    ini.WriteString(QStringLiteral("皮肤"), QStringLiteral("path"), QStringLiteral(".\\Skin\\蓝色\\"));
    EXPECT_EQ(ReadAll(path), G("[皮肤]\r\npath=.\\Skin\\蓝色\\\r\n"));

    ini.WriteString(QStringLiteral("皮肤"), QStringLiteral("num"), QStringLiteral("7"));
    EXPECT_EQ(ini.GetInt(QStringLiteral("皮肤"), QStringLiteral("NUM"), 3), 7);
    EXPECT_EQ(
        ini.GetString(QStringLiteral("皮肤"), QStringLiteral("path")), QStringLiteral(".\\Skin\\蓝色\\"));

    // The file's own spelling on disk is found from a Windows-form path.
    CIniFile other(dir.path() + QStringLiteral("\\clientconfig.INI"));
    EXPECT_EQ(other.GetInt(QStringLiteral("皮肤"), QStringLiteral("num"), 0), 7);
}

TEST(CIniFile, LongValuesAreCutOnACharacterBoundary)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/a.ini");
    // 8190 ASCII bytes then a double-byte character that would cross 8191.
    WriteAll(path, "[s]\r\nk=" + QByteArray(8190, 'x') + G("中文") + "\r\n");
    const QString got = CIniFile(path).GetString(QStringLiteral("s"), QStringLiteral("k"));
    EXPECT_EQ(got, QString(8190, QLatin1Char('x')));
    WriteAll(path, "[s]\r\nk=" + QByteArray(9000, 'y') + "\r\n");
    EXPECT_EQ(CIniFile(path).GetString(QStringLiteral("s"), QStringLiteral("k")).size(), 8191);
}
