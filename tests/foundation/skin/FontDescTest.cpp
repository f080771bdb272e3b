/*
 * Tests for CFontDesc, which stores a font record as text: thirteen numbers, a face name and a
 * colour, separated by commas. The text is read back without fault from short or malformed input,
 * with numbers clamped and face names cut. The file checks the QFont built from the record and the
 * widths of the substituted fixed-pitch Chinese face. It also tests CMyFontDialog's delayed
 * preview and its angle field, and ChooseFont driven through a replaceable dialog runner.
 */
#include "foundation/pictures/FontDesc.h"
#include "foundation/core/TimerHost.h"
#include "foundation/pictures/FontSetup.h"
#include "foundation/skin/MyFontDialog.h"
#include "foundation/skin/SkinServices.h"
#include "foundation/skin/UiGlobals.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

TEST(CFontDesc, DefaultAndRoundTrips)
{
    CFontDesc desc;
    // A default record writes height -12, weight 400, the fixed fields 2 and 18, and the face
    // Times New Roman.
    EXPECT_EQ(desc.ToText(), QStringLiteral("-12,0,0,0,400,0,0,0,0,0,0,2,18,Times New Roman,0"));

    const char* texts[] = {
        "-12,0,0,0,400,0,0,0,0,3,2,1,2,宋体,0",
        "-16,0,900,900,700,1,1,1,134,3,2,1,49,黑体,255",
        "12,5,0,0,400,0,0,0,0,0,0,0,0,楷体_GB2312,16777215",
    };
    for (const char* t : texts) {
        desc.FromText(QString::fromUtf8(t));
        EXPECT_EQ(desc.ToText(), QString::fromUtf8(t));
    }
    // The colour is the last field, here 0xFFFFFF read from the final round trip.
    EXPECT_EQ(desc.GetColor(), 16777215u);
}

TEST(CFontDesc, ShortAndBadTextsNeverBreakIt)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        // no colour field: the remainder after the face name is the face
        // name itself, which reads as 0
        { "20,0,0,0,700,1,0,0,134,0,0,0,0,黑体", "20,0,0,0,700,1,0,0,134,0,0,0,0,黑体,0" },
        // no comma at all: every number is the leading number of the text
        { "15abc", "15,15,15,15,15,15,15,15,15,15,15,15,15,15abc,15" },
        { "", "0,0,0,0,0,0,0,0,0,0,0,0,0,,0" },
        // bytes keep their low byte, huge numbers stop at the 32-bit range
        { "99999999999,-99999999999,0,0,400,300,0,0,0,0,0,0,0,Arial,99999999999",
            "2147483647,-2147483648,0,0,400,44,0,0,0,0,0,0,0,Arial,2147483647" },
        { "x,y,,,,,,,,,,,,Arial,-1", "0,0,0,0,0,0,0,0,0,0,0,0,0,Arial,4294967295" },
        // a face name longer than 31 bytes is cut, never split inside a
        // double-byte character
        { "-12,0,0,0,400,0,0,0,0,0,0,0,0,ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij,0",
            "-12,0,0,0,400,0,0,0,0,0,0,0,0,ABCDEFGHIJKLMNOPQRSTUVWXYZabcde,0" },
        { "-12,0,0,0,400,0,0,0,0,0,0,0,0,一二三四五六七八九十一二三四五六七,0",
            "-12,0,0,0,400,0,0,0,0,0,0,0,0,一二三四五六七八九十一二三四五,0" },
    };
    // Weight 300 in a byte field becomes 44, since 300 - 256 = 44. A colour of -1 reads back as
    // 4294967295. The 36-character Latin face keeps 31 bytes. The 17 Chinese characters take 34
    // bytes in double-byte form, so a 31-byte cut keeps 15 characters, or 30 bytes.
    for (const Case& c : cases) {
        CFontDesc desc;
        desc.FromText(QString::fromUtf8(c.in));
        EXPECT_EQ(desc.ToText(), QString::fromUtf8(c.out)) << c.in;
    }

    QString text = QStringLiteral("a,b");
    // TakeToken returns the text before the separator and leaves the rest. Without a separator it
    // returns the whole text and leaves it unchanged.
    EXPECT_EQ(CFontDesc::TakeToken(text, QStringLiteral(",")), QStringLiteral("a"));
    EXPECT_EQ(text, QStringLiteral("b"));
    EXPECT_EQ(CFontDesc::TakeToken(text, QStringLiteral(",")), QStringLiteral("b"));
    EXPECT_EQ(text, QStringLiteral("b"));
}

TEST(CFontDesc, BuildsTheFontItDescribes)
{
    // The substitutions must be installed before the font is resolved, so that the Chinese face
    // name maps to an installed family.
    InstallFontSubstitutions();
    CFontDesc desc;
    desc.FromText(QStringLiteral("-16,0,0,0,700,1,1,0,134,3,2,1,2,黑体,0"));
    const QFont& f = desc.Font();
    // Height -16 gives a 16-pixel size, weight 700 gives Bold, and the sixth and seventh fields
    // give italic and underline.
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_EQ(f.weight(), QFont::Bold);
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_FALSE(f.strikeOut());
    // The Chinese face names resolve to an installed font.
    EXPECT_TRUE(QFont::substitutes(QStringLiteral("黑体"))
                    .contains(QStringLiteral("WenQuanYi Micro Hei"), Qt::CaseInsensitive));
    EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("WenQuanYi Micro Hei"));
}

TEST(CFontDesc, TheFixedPitchFaceDrawsAChineseCharacterAsWideAsTwoLatinOnes)
{
    // Skipped rather than failed when the first substitute family is not installed.
    if (!QFontDatabase::hasFamily(FixedPitchFaceSubstitutes().first()))
        GTEST_SKIP() << "the fixed-pitch Chinese face is not installed (scripts/install-deps.sh installs "
                        "fonts-noto-cjk)";
    InstallFontSubstitutions();
    QFont chat(QStringLiteral("新宋体"));
    chat.setPointSize(9); // the chat's size
    QFont chatBold = chat;
    chatBold.setBold(true);
    // The interface's fonts and the chat's, as the program sets the face up.
    for (const QFont& font : { theNormalFont(), theBoldFont(), chat, chatBold }) {
        const QFontMetrics m(font);
        const int cell = m.horizontalAdvance(QStringLiteral("中"));
        for (const QString han : { "电", "脑", "玩", "家", "甲", "乙" })
            EXPECT_EQ(m.horizontalAdvance(han), cell) << han.toStdString();
        for (char16_t c = u' '; c < 127; ++c)
            EXPECT_EQ(2 * m.horizontalAdvance(QChar(c)), cell)
                << char(c) << " in " << font.toString().toStdString();
        // Names padded to one column of 20 bytes (a Chinese character is two)
        // end where the next column starts.
        EXPECT_EQ(m.horizontalAdvance(QStringLiteral(" 电脑2") + QString(15, u' ') + QStringLiteral(" +120")),
            m.horizontalAdvance(QStringLiteral(" 玩家甲") + QString(14, u' ') + QStringLiteral(" -060")));
    }
}

TEST(CMyFontDialog, PreviewFollowsTheFontAndTheAngleFieldDoesNot)
{
    LogFont initial;
    initial.lfHeight = -12;
    initial.lfWeight = 400;
    initial.lfEscapement = 450;
    initial.lfOutPrecision = 3;
    initial.lfFaceName = QStringLiteral("DejaVu Sans");
    CMyFontDialog dialog(initial, RGB(255, 0, 0));
    // The angle field shows the record's escapement, 450.
    EXPECT_EQ(dialog.AngleEdit()->text(), QStringLiteral("450"));
    EXPECT_EQ(dialog.Angle(), 450);
    EXPECT_EQ(dialog.Color(), RGB(255, 0, 0));
    // A small angle field; a centred preview of more than one line.
    EXPECT_EQ(dialog.AngleEdit()->maximumSize(), QSize(30, 18));
    EXPECT_EQ(dialog.AngleEdit()->minimumSize(), QSize(30, 18));
    EXPECT_EQ(dialog.PreviewEdit()->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_GE(dialog.PreviewEdit()->height(), 2 * dialog.PreviewEdit()->fontMetrics().lineSpacing());
    const QString before = dialog.PreviewEdit()->toPlainText();
    EXPECT_TRUE(before.startsWith(QStringLiteral("-12,0,450,0,400,"))) << before.toStdString();
    EXPECT_TRUE(before.endsWith(QStringLiteral(",DejaVu Sans")));

    // Typing an angle changes the angle only.
    dialog.AngleEdit()->setText(QStringLiteral("900"));
    // Typing an angle starts no timer and leaves the preview text as it was.
    EXPECT_EQ(dialog.Angle(), 900);
    EXPECT_FALSE(dialog.Timers()->IsTimerActive(0));
    EXPECT_EQ(dialog.PreviewEdit()->toPlainText(), before);

    // A change in the dialog's own controls refreshes the preview 100 ms on.
    QFont bigger = dialog.currentFont();
    bigger.setPixelSize(20);
    dialog.setCurrentFont(bigger);
    // Changing the font starts timer 0 with a 100 ms period. The preview changes only when that
    // timer fires.
    ASSERT_TRUE(dialog.Timers()->IsTimerActive(0));
    EXPECT_EQ(dialog.Timers()->Period(0), 100);
    EXPECT_EQ(dialog.PreviewEdit()->toPlainText(), before);
    dialog.Timers()->Fire(0);
    // Firing the timer stops it and sets the preview to the current font text. That text keeps the
    // typed angle of 450 with the new height of -20.
    EXPECT_FALSE(dialog.Timers()->IsTimerActive(0));
    EXPECT_EQ(dialog.PreviewEdit()->toPlainText(), dialog.GetFontText());
    EXPECT_NE(dialog.PreviewEdit()->toPlainText(), before);
    EXPECT_TRUE(dialog.GetFontText().startsWith(QStringLiteral("-20,0,450,0,")))
        << dialog.GetFontText().toStdString();
}

TEST(CFontDesc, ChooseFontTakesTheTypedAngleAndTheColour)
{
    CFontDesc desc;
    desc.FromText(QStringLiteral("-12,0,0,77,400,0,0,0,0,3,2,1,2,DejaVu Sans,0"));
    const QString original = desc.ToText();
    // The skin services are installed before ChooseFont runs the dialog.
    InstallSkinServices();

    // The runner stands in for running the dialog. A rejected dialog leaves the record as it was,
    // even though the angle and colour were edited.
    CMyFontDialog::SetRunner([](CMyFontDialog& d) {
        d.AngleEdit()->setText(QStringLiteral("900"));
        d.ColorChoice()->setCurrentIndex(
            d.ColorChoice()->findData(QVariant::fromValue<uint>(RGB(0, 0, 255))));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(desc.ChooseFont(nullptr, nullptr));
    EXPECT_EQ(desc.ToText(), original);

    CMyFontDialog::SetRunner([](CMyFontDialog& d) {
        d.AngleEdit()->setText(QStringLiteral("900"));
        d.ColorChoice()->setCurrentIndex(
            d.ColorChoice()->findData(QVariant::fromValue<uint>(RGB(0, 0, 255))));
        return int(QDialog::Accepted);
    });
    // On accept, the typed 900 becomes the escapement. The orientation keeps 77, and the colour
    // becomes blue.
    EXPECT_TRUE(desc.ChooseFont(nullptr, nullptr));
    // Clearing the runner stops it from reaching later tests.
    CMyFontDialog::SetRunner({});
    EXPECT_EQ(desc.Record().lfEscapement, 900);
    EXPECT_EQ(desc.Record().lfOrientation, 77);
    EXPECT_EQ(desc.GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(desc.Record().lfFaceName, QStringLiteral("DejaVu Sans"));
}
