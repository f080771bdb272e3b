/*
 * Builds the shared fonts and the hand cursor lazily in function-local statics. Before the first
 * font is made, it registers font substitutes once, so the Windows face names used by the skin
 * resolve to installed fonts.
 */
#include "foundation/skin/UiGlobals.h"

#include "foundation/pictures/FontSetup.h"

#include <QGuiApplication>

namespace {

QFont MakeFont(bool bold)
{
    // The substitutes must exist before the face is resolved, so every font made here installs
    // them first.
    InstallFontSubstitutes();
    QFont font(QStringLiteral("新宋体"));
    // The size is set in pixels, not points.
    font.setPixelSize(12);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

} // namespace

void InstallFontSubstitutes()
{
    static bool done = false;
    // The static flag makes every call after the first return at once.
    if (done)
        return;
    done = true;
    const QStringList hei { QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("DejaVu Sans") };
    const QStringList kai { QStringLiteral("AR PL UKai CN"), QStringLiteral("WenQuanYi Micro Hei") };
    // 新宋体 tries the fixed-pitch substitutes first and then the sans-serif list. The other Windows
    // faces go straight to that list, and the kai faces go to their own list.
    QFont::insertSubstitutions(QStringLiteral("新宋体"), FixedPitchFaceSubstitutes() + hei);
    for (const char* face : { "宋体", "黑体", "MS Shell Dlg", "Arial", "Times New Roman", "Tahoma" })
        QFont::insertSubstitutions(QString::fromUtf8(face), hei);
    for (const char* face : { "楷体_GB2312", "楷体" })
        QFont::insertSubstitutions(QString::fromUtf8(face), kai);
}

const QFont& theNormalFont()
{
    static const QFont font = MakeFont(false);
    return font;
}

const QFont& theBoldFont()
{
    static const QFont font = MakeFont(true);
    return font;
}

const QFont& theVerticalFont()
{
    // QFont carries no escapement; painters rotate by kVerticalFontRotation.
    static const QFont font = MakeFont(false);
    return font;
}

const QCursor& theHandCursor()
{
    static const QCursor cursor(Qt::PointingHandCursor);
    return cursor;
}

void InitGlobalUiFonts()
{
    // Each call builds its static on first use; later calls return the same object.
    theNormalFont();
    theBoldFont();
    theVerticalFont();
    theHandCursor();
}
