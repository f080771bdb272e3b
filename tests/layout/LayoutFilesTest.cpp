// GameMap and AniMap files: exact bytes written, read back, written again
// unchanged; the mask (bit 31 included), anchors, defaults and escapes.
#include "foundation/core/GbkCodec.h"
#include "layout/AnimationMap.h"
#include "layout/LayoutMap.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Turns a UTF-8 literal into the GBK bytes that element names and the files hold.
QByteArray Gbk8(const char* utf8)
{
    return Gbk::Encode(QString::fromUtf8(utf8));
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, which fails any comparison with
    // expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper only leaves the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// xmllint, when installed, must accept every file we write.
void ExpectWellFormedByOracle(const QString& path)
{
    // Without xmllint on the path the check is skipped silently rather than failed.
    const QString lint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (lint.isEmpty())
        return;
    QProcess p;
    p.start(lint, { QStringLiteral("--noout"), path });
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
}

// Sets every field away from its default, so the written record must carry every optional
// attribute, as ID2 of the golden text does.
void FillFullElement(LayoutElement* e)
{
    e->SetPicture("pic\\card.zip");
    e->m_rcPos = Rect::FromXYWH(10, 20, 30, 40);
    e->m_rcPic = Rect::FromXYWH(1, 2, 3, 4);
    e->m_rcPicOrig = Rect::FromXYWH(5, 6, 7, 8);
    e->m_crKey = 0x00FF00;
    e->m_bBackground = true;
    e->m_nOrder = 5;
    e->m_bySelected = 2;
    e->m_fAnchorX = 0.5f;
    e->m_fAnchorY = 0.25f;
    e->m_nBottomOff = 7;
    e->m_nRightOff = 8;
    e->m_nCenterX = -3;
    e->m_nCenterY = 4;
    e->m_nRotate = 90;
    e->m_fContrast = 1.5f;
    e->m_fAlpha = 0.5f;
    e->m_fSaturation = 0.0f;
    e->m_fZoom = 2.0f;
    e->m_nHue = 30;
    e->m_bColorKey = false;
    e->SetName(Gbk8("名字-02"));
    e->SetText("a&b<c>\"'");
    e->SetFont(Gbk8("-12,0,0,0,400,0,0,0,0,3,2,1,2,宋体,255"));
    e->m_nTextAngle = 900;
    e->m_byTextAlign = 4;
    e->SetDll("cards");
    e->m_nResId = 101;
    e->m_bStretch = true;
    e->m_bTile = true;
    e->m_byMirror = 3;
}

// ID0, visible with defaults, carries m=256 and hd besides the required keys; ID1 is hidden and
// has neither m nor hd; ID3's talign of 8 puts bit 31 in its mask, 2281701632 = 0x88000100.
const char kGoldenGameMap[]
    = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"
      "<HEAD>\r\n"
      "<ID0 m=\"256\" od=\"1\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" s=\"0\" hd=\"0\"/>\r\n"
      "<ID1 od=\"2\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" s=\"0\"/>\r\n"
      "<ID2 m=\"4294942719\" p=\"pic\\card.zip\" od=\"3\" x=\"10\" y=\"20\" w=\"30\" h=\"40\" "
      "px=\"1\" py=\"2\" pw=\"3\" ph=\"4\" pxt=\"5\" pyt=\"6\" pwt=\"7\" pht=\"8\" "
      "tcolor=\"65280\" back=\"1\" s=\"5\" active=\"2\" hd=\"0\" dbxs=\"0.50\" dbys=\"0.25\" "
      "djbs=\"7\" djrs=\"8\" djcxs=\"-3\" djcys=\"4\" rotate=\"90\" scale=\"1.50\" "
      "alpha=\"0.50\" saturation=\"0.00\" zoom=\"2.00\" hue=\"30\" tm=\"0\" t=\"名字-02\" "
      "text=\"a&amp;b&lt;c&gt;&quot;&apos;\" font=\"-12,0,0,0,400,0,0,0,0,3,2,1,2,宋体,255\" "
      "tangle=\"900\" talign=\"4\" dn=\"cards\" dr=\"101\" ls=\"1\" pp=\"1\" mi=\"3\"/>\r\n"
      "<ID3 m=\"2281701632\" od=\"4\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" s=\"0\" hd=\"0\" "
      "t=\"x\" talign=\"8\"/>\r\n"
      "</HEAD>\r\n";

} // namespace

TEST(LayoutFiles, GameMapWrittenExactlyAndStableOverReload)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a-GameMap.xml"));
    const QString second = dir.filePath(QStringLiteral("b-GameMap.xml"));
    CLayoutMap map;
    map.NewElement(); // visible, all defaults
    map.NewElement()->m_bHidden = true; // hidden, all defaults
    FillFullElement(map.NewElement());
    LayoutElement* last = map.NewElement();
    last->SetName("x");
    last->m_byTextAlign = 8; // mask bit 31
    map.SetPath(first);
    ASSERT_TRUE(map.Save());
    // The golden literal is UTF-8 source text, so it is converted to GBK before the byte compare.
    const QByteArray golden = Gbk8(kGoldenGameMap);
    EXPECT_EQ(ReadAll(first), golden);
    ExpectWellFormedByOracle(first);

    CLayoutMap back;
    back.Load(first);
    ASSERT_EQ(back.Count(), 4);
    EXPECT_FALSE(back.GetElement(0)->m_bHidden);
    EXPECT_TRUE(back.GetElement(1)->m_bHidden);
    const LayoutElement* full = back.GetElement(2);
    EXPECT_EQ(full->Text(), QByteArray("a&b<c>\"'"));
    // On load the home rect is set from the position, and the tag, which is never written, comes
    // back as -1.
    EXPECT_EQ(full->m_rcHome, full->m_rcPos);
    EXPECT_EQ(full->m_nOd, 3);
    EXPECT_FLOAT_EQ(full->m_fAnchorY, 0.25f);
    EXPECT_EQ(full->m_nCenterX, -3);
    EXPECT_EQ(full->m_byTextAlign, 4);
    EXPECT_EQ(full->m_nTag, -1);
    EXPECT_EQ(back.GetElement(3)->m_byTextAlign, 8);
    EXPECT_EQ(back.FindIndexByName(Gbk8("名字-02")), 2);

    // Escapes come back as the characters, so saving again does not grow them.
    back.SetPath(second);
    ASSERT_TRUE(back.Save());
    EXPECT_EQ(ReadAll(second), golden);
    // A third generation written over the first file must still match, so repeated load and save
    // cycles do not drift.
    CLayoutMap third;
    third.Load(second);
    third.SetPath(first);
    ASSERT_TRUE(third.Save());
    EXPECT_EQ(ReadAll(first), golden);
}

TEST(LayoutFiles, GameMapReaderRules)
{
    struct Case {
        const char* name;
        const char* records;
        int count;
        std::function<void(const CLayoutMap&)> check;
    };
    // Each case loads its records into a fresh map and checks the count before its own check.
    const Case cases[] = {
        { "numbering stops at the first gap",
            "<ID0 od=\"1\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" s=\"0\"/><ID1 od=\"2\" x=\"0\" y=\"0\" w=\"1\" "
            "h=\"1\" s=\"0\"/>"
            "<ID3 od=\"3\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" s=\"0\"/>",
            2, nullptr },
        { "pwt and pht default to pw and ph",
            "<ID0 m=\"280\" od=\"1\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" pw=\"9\" ph=\"8\" s=\"0\" hd=\"0\"/>", 1,
            [](const CLayoutMap& m) {
                // The record gives pw and ph but no pwt or pht, so the original picture rect takes
                // 9 by 8 from them.
                EXPECT_EQ(m.GetElement(0)->m_rcPicOrig, Rect::FromXYWH(0, 0, 9, 8));
            } },
        { "a key without its mask bit is ignored, talign sets only the alignment",
            "<ID0 m=\"2147483904\" od=\"1\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" s=\"0\" hd=\"0\" t=\"skip\" "
            "talign=\"5\" "
            "ls=\"1\"/>",
            1,
            [](const CLayoutMap& m) {
                // The mask 0x80000100 holds only the visible bit and bit 31, so t and ls are
                // skipped although present, while talign applies and sets only the alignment.
                const LayoutElement* e = m.GetElement(0);
                EXPECT_EQ(e->Name(), QByteArray());
                EXPECT_EQ(e->m_byTextAlign, 5);
                EXPECT_EQ(e->m_nTag, -1);
                EXPECT_FALSE(e->m_bStretch);
            } },
        { "visible only with bit 0x100 and hd 0",
            "<ID0 od=\"1\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" s=\"0\" hd=\"0\"/>"
            "<ID1 m=\"256\" od=\"2\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" s=\"0\" hd=\"1\"/>",
            2,
            [](const CLayoutMap& m) {
                // The first record has no m, hence no 0x100 bit, and stays hidden despite hd 0;
                // the second has the bit but hd 1.
                EXPECT_TRUE(m.GetElement(0)->m_bHidden);
                EXPECT_TRUE(m.GetElement(1)->m_bHidden);
            } },
        { "attributes out of order are partly lost",
            "<ID0 m=\"256\" od=\"7\" y=\"5\" x=\"6\" w=\"1\" h=\"1\" s=\"0\" hd=\"0\"/>", 1,
            [](const CLayoutMap& m) {
                // The reader takes attributes in the written order: with y before x, x is still
                // read as 6 but y is lost and top stays 0.
                EXPECT_EQ(m.GetElement(0)->m_rcPos.left, 6);
                EXPECT_EQ(m.GetElement(0)->m_rcPos.top, 0);
            } },
        { "texts are unescaped once and cut to their field",
            "<ID0 m=\"402653440\" od=\"1\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" s=\"0\" hd=\"0\" "
            "t=\"&amp;amp;&#65;0123456789012345678901234567890123456789012345678\" text=\"&lt;b&gt;\"/>",
            1,
            [](const CLayoutMap& m) {
                // "&amp;amp;" unescapes once to "&amp;" and "&#65;" to "A", and the result is cut
                // to 47 bytes: the six bytes "&amp;A" plus 41 digits.
                EXPECT_EQ(
                    m.GetElement(0)->Name(), QByteArray("&amp;A01234567890123456789012345678901234567890"));
                EXPECT_EQ(m.GetElement(0)->Text(), QByteArray("<b>"));
            } },
        { "absurd numbers are held in range",
            "<ID0 m=\"99999999999999999999\" od=\"1\" x=\"-99999999999\" y=\"0\" w=\"99999999999\" h=\"1\" "
            "s=\"0\" "
            "dbxs=\"nan\"/>",
            1,
            [](const CLayoutMap& m) {
                // The out-of-range m, x and w and the nan anchor still load one element; x must
                // stay negative and the width positive.
                const LayoutElement* e = m.GetElement(0);
                EXPECT_LT(e->m_rcPos.left, 0);
                EXPECT_GT(e->m_rcPos.Width(), 0);
            } },
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.xml"));
    for (const Case& c : cases) {
        WriteFile(path,
            QByteArray("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>") + c.records + "</HEAD>");
        CLayoutMap map;
        map.Load(path);
        EXPECT_EQ(map.Count(), c.count) << c.name;
        // The check runs only when the count matched, so GetElement is never asked for an index
        // that was not loaded.
        if (c.check && map.Count() == c.count)
            c.check(map);
    }
    CLayoutMap missing;
    // A missing file loads as an empty map without failing the test.
    missing.Load(dir.filePath(QStringLiteral("none.xml")));
    EXPECT_EQ(missing.Count(), 0);
}

// The application object takes the user's locale from the environment; a
// locale with a decimal comma must not reach the numbers in the files.
TEST(LayoutFiles, NumbersKeepTheDecimalPointUnderACommaLocale)
{
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty())
        GTEST_SKIP() << "localedef is not installed";
    QTemporaryDir dir;
    // Defines only LC_NUMERIC, with a comma as the decimal point; -c makes localedef write the
    // locale despite warnings, and the charmap is plain ASCII.
    WriteFile(dir.filePath(QStringLiteral("comma.def")),
        "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n");
    QProcess build;
    build.start(localedef,
        { QStringLiteral("-c"), QStringLiteral("-i"), dir.filePath(QStringLiteral("comma.def")),
            QStringLiteral("-f"), QStringLiteral("ANSI_X3.4-1968"), dir.filePath(QStringLiteral("comma")) });
    ASSERT_TRUE(build.waitForFinished(30000));
    // LOCPATH lets setlocale find the freshly built "comma" locale in the temporary directory.
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const bool switched = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 1.5);
    // The comma locale counts only if printf really formats 1.5 as "1,50"; otherwise the checks
    // below would prove nothing.
    const bool comma = switched && QByteArray(probe) == "1,50";

    const QString path = dir.filePath(QStringLiteral("c-GameMap.xml"));
    CLayoutMap map;
    LayoutElement* e = map.NewElement();
    e->m_fAnchorX = 0.25f;
    e->m_fAlpha = 0.5f;
    map.SetPath(path);
    // Save and load both run under the comma locale, and the locale and LOCPATH are restored
    // before any assertion can end the test early.
    const bool saved = map.Save();
    CLayoutMap back;
    back.Load(path);

    std::setlocale(LC_NUMERIC, before.c_str());
    qunsetenv("LOCPATH");
    if (!comma)
        GTEST_SKIP() << "no decimal-comma locale could be made";
    ASSERT_TRUE(saved);
    const QByteArray text = ReadAll(path);
    // The values are written with a point and two decimals, whatever the C library's decimal
    // separator is.
    EXPECT_TRUE(text.contains("dbxs=\"0.25\"")) << text.constData();
    EXPECT_TRUE(text.contains("alpha=\"0.50\"")) << text.constData();
    ASSERT_EQ(back.Count(), 1);
    // They read back through the point as well, so both values survive the round trip.
    EXPECT_FLOAT_EQ(back.GetElement(0)->m_fAnchorX, 0.25f);
    EXPECT_FLOAT_EQ(back.GetElement(0)->m_fAlpha, 0.5f);
}

TEST(LayoutFiles, AniMapWrittenExactlyAndReadInEitherOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a-AniMap.xml"));
    CAnimationMap map;
    AnimationType* t0 = map.AddType();
    LayoutElement::SetField(t0->name, sizeof t0->name, Gbk8("平移固定象素"));
    LayoutElement::SetField(t0->pname[0], sizeof t0->pname[0], Gbk8("象素"));
    // A type without a name is not written, so the next named type appears as AniType1 with id 1,
    // as the golden text shows.
    map.AddType(); // no name: not written
    AnimationType* t1 = map.AddType();
    LayoutElement::SetField(t1->name, sizeof t1->name, Gbk8("闪烁"));
    AnimationItem* float_ = map.AddItem();
    float_->SetName(Gbk8("浮动字"));
    float_->anitype = 8;
    float_->anispeed = 60;
    float_->aniendframeshow = true;
    float_->fparm[0] = 1.0f;
    // Adding and freeing an item leaves a free slot that the next AddItem takes, so x gets id 1.
    map.FreeItem(map.AddItem()); // freed: not written
    AnimationItem* x = map.AddItem();
    EXPECT_EQ(x->id, 1); // the freed slot is reused in place
    x->SetName("x");
    x->anitype = 2;
    x->aniframe = 5;
    x->anispeed = 10;
    x->aniseries = true;
    x->fparm[1] = 0.5f;
    x->fparm[4] = -3.25f;
    map.SetPath(path);
    ASSERT_TRUE(map.Save());
    // fparm[k] is written as fparm(k+1) and only when nonzero, so the first item writes fparm1
    // alone; show is written as 1 for both items.
    const QByteArray golden = Gbk8(
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>\r\n"
        "<AniType0 id=\"0\" name=\"平移固定象素\" pname1=\"象素\"/>\r\n"
        "<AniType1 id=\"1\" name=\"闪烁\"/>\r\n"
        "<ItemAni0 id=\"0\" name=\"浮动字\" anitype=\"8\" aniframe=\"0\" anispeed=\"60\" aniseries=\"0\" "
        "aniendframeshow=\"1\" show=\"1\" fparm1=\"1.00\"/>\r\n"
        "<ItemAni1 id=\"1\" name=\"x\" anitype=\"2\" aniframe=\"5\" anispeed=\"10\" aniseries=\"1\" "
        "aniendframeshow=\"0\" show=\"1\" fparm2=\"0.50\" fparm5=\"-3.25\"/>\r\n"
        "</HEAD>\r\n");
    EXPECT_EQ(ReadAll(path), golden);
    ExpectWellFormedByOracle(path);

    CAnimationMap back;
    back.Load(path);
    // Only the two named types and the two live items come back.
    ASSERT_EQ(back.ItemCount(), 2);
    ASSERT_EQ(back.TypeCount(), 2);
    const AnimationItem* f = back.FindItemByName(Gbk8("浮动字"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->anitype, 8);
    EXPECT_FLOAT_EQ(f->fparm[0], 1.0f);
    // Lookup by id 1 and lookup by the name "x" reach the same item.
    EXPECT_EQ(back.FindItemById(1), back.FindItemByName("x"));
    back.SetPath(dir.filePath(QStringLiteral("b-AniMap.xml")));
    ASSERT_TRUE(back.Save());
    EXPECT_EQ(ReadAll(back.Path()), golden);

    // Items before types load as well.
    WriteFile(path,
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>\r\n<ItemAni0 id=\"4\" name=\"a\" "
        "anitype=\"7\"/>\r\n"
        "<AniType0 id=\"9\" name=\"t\"/>\r\n</HEAD>\r\n");
    CAnimationMap mixed;
    mixed.Load(path);
    ASSERT_EQ(mixed.ItemCount(), 1);
    ASSERT_EQ(mixed.TypeCount(), 1);
    // Here the item comes before the type and their ids, 4 and 9, differ from their positions;
    // both load and keep the ids from the file.
    EXPECT_EQ(mixed.Item(0)->id, 4);
    EXPECT_EQ(mixed.Type(0)->id, 9);
}

TEST(LayoutFiles, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep-GameMap.xml"));
    WriteFile(path, "old");
    CLayoutMap map;
    for (int i = 0; i < 20; ++i)
        map.NewElement();
    map.SetPath(path);
    {
        // A file size limit makes the write fail part-way, as a full disk
        // would.
        rlimit saved {};
        // The limit is 256 bytes, below what twenty records need, so the write fails partway;
        // SIGXFSZ is ignored so the oversized write returns an error instead of ending the
        // process, and both the limit and the handler are restored before the result is checked.
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 256;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved1 = map.Save();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(saved1);
    }
    // The old content is untouched and only one file remains, so the failed save neither wrote
    // over the target nor left a partial file beside it.
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary left behind
    // With the limit lifted the same map saves and the file now starts with the XML declaration.
    ASSERT_TRUE(map.Save());
    EXPECT_TRUE(ReadAll(path).startsWith("<?xml"));
}

TEST(LayoutFiles, AnimationParametersAreHeldToWhatTheirTypeCanMean)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p-AniMap.xml"));
    // The expected values show the bounds for each listed type: 1e6 steps or frames, ±268435456
    // pixels, 10000 turns and 360 degrees a step, ±100 for a zoom factor with inf held at 100, and
    // ±1073741824 milliseconds; values inside their bound stay as read.
    struct Case {
        int type;
        const char* parameters;
        float expected[5];
    } const cases[] = {
        // Steps and frames up to a million; pixels within the coordinates.
        { 1, "fparm1=\"1e10\" fparm2=\"-1e10\"", { 1e6f, -268435456.0f, 0, 0, 0 } },
        { 3, "fparm1=\"-3e38\"", { -1e6f, 0, 0, 0, 0 } },
        { 0, "fparm1=\"1e10\"", { 268435456.0f, 0, 0, 0, 0 } },
        { 8, "fparm1=\"-1e10\"", { -268435456.0f, 0, 0, 0, 0 } },
        // Turns, and degrees a step.
        { 2, "fparm1=\"1e30\" fparm2=\"720\"", { 10000.0f, 360.0f, 0, 0, 0 } },
        // Zoom factors, and the move of a zoom in pixels.
        { 6, "fparm1=\"1e20\" fparm2=\"-1e20\" fparm3=\"inf\" fparm4=\"1e12\"",
            { 100.0f, -100.0f, 100.0f, 268435456.0f, 0 } },
        // The stop clock's milliseconds.
        { 9, "fparm1=\"1e38\" fparm2=\"-1e38\"", { 1073741824.0f, -1073741824.0f, 0, 0, 0 } },
        // Ordinary values stay as written.
        { 5, "fparm1=\"1.50\" fparm2=\"0.05\" fparm3=\"0.30\" fparm4=\"12.00\"",
            { 1.5f, 0.05f, 0.3f, 12.0f, 0 } },
    };
    // Each case writes one item of the given type with the given parameters, loads it and compares
    // all five; parameters not written come back 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        WriteFile(path,
            QByteArray(
                "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>\r\n<ItemAni0 id=\"0\" name=\"a\" "
                "anitype=\"")
                + QByteArray::number(c.type)
                + "\" aniframe=\"0\" anispeed=\"10\" aniseries=\"0\" aniendframeshow=\"0\" show=\"1\" "
                + c.parameters + "/>\r\n</HEAD>\r\n");
        CAnimationMap map;
        map.Load(path);
        ASSERT_EQ(map.ItemCount(), 1);
        for (int k = 0; k < 5; ++k)
            EXPECT_FLOAT_EQ(map.Item(0)->fparm[k], c.expected[k]) << k;
    }
}

TEST(LayoutFiles, AnElementsZoomIsHeldToADrawScale)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("z-GameMap.xml"));
    const struct {
        const char* zoom;
        float expected;
    } cases[] = { { "-1e30", 0.0f }, { "1e30", 100.0f }, { "1.50", 1.5f } };
    // -1e30 is raised to 0 and 1e30 lowered to 100, while 1.50 stays as read.
    for (const auto& c : cases) {
        // Mask: visible (0x100) and zoom (0x2000000).
        WriteFile(path,
            QByteArray(
                "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>\r\n<ID0 m=\"33554688\" od=\"1\" "
                "x=\"0\" y=\"0\" w=\"10\" h=\"10\" s=\"0\" hd=\"0\" zoom=\"")
                + c.zoom + "\"/>\r\n</HEAD>\r\n");
        CLayoutMap map;
        map.Load(path);
        ASSERT_EQ(map.Count(), 1);
        EXPECT_FLOAT_EQ(map.GetElement(0)->m_fZoom, c.expected) << c.zoom;
    }
}

TEST(LayoutFiles, AParameterThatWouldReadBackAsZeroIsNotWritten)
{
    QTemporaryDir dir;
    CAnimationMap map;
    AnimationItem* item = map.AddItem();
    item->SetName("a");
    // With two decimals 0.001 would print as "0.00" and -1e-30 as "-0.00", both reading back as
    // zero, so neither is written; 0.006 rounds up to "0.01" and is kept.
    item->fparm[0] = 0.001f;
    item->fparm[1] = -1e-30f;
    item->fparm[2] = 0.006f;
    map.SetPath(dir.filePath(QStringLiteral("a-AniMap.xml")));
    ASSERT_TRUE(map.Save());
    const QByteArray first = ReadAll(map.Path());
    EXPECT_FALSE(first.contains("fparm1"));
    EXPECT_FALSE(first.contains("fparm2"));
    EXPECT_TRUE(first.contains("fparm3=\"0.01\""));
    CAnimationMap again;
    again.Load(map.Path());
    again.SetPath(dir.filePath(QStringLiteral("b-AniMap.xml")));
    ASSERT_TRUE(again.Save());
    // Loading and saving again gives the same bytes: the dropped parameters load as 0 and are
    // again left out, and 0.01 prints as "0.01" once more.
    EXPECT_EQ(ReadAll(again.Path()), first);
}
