/*
 * Maps the face names that layout files ask for onto installed fonts through Qt's global
 * substitution table. Each face's old substitutes are removed before the new list goes in, so a
 * second call leaves the same lists rather than doubling them.
 */
#include "foundation/pictures/FontSetup.h"

#include <QFont>

QStringList FixedPitchFaceSubstitutes()
{
    // Qt tries these in list order when 新宋体 itself is missing.
    return { QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("WenQuanYi Micro Hei Mono"),
        QStringLiteral("WenQuanYi Micro Hei") };
}

void InstallFontSubstitutions()
{
    const QString hei = QStringLiteral("WenQuanYi Micro Hei");
    const QString kai = QStringLiteral("AR PL UKai CN");
    const struct {
        QString face;
        QStringList replacements;
    } table[] = {
        { QStringLiteral("宋体"), { hei } },
        { QStringLiteral("新宋体"), FixedPitchFaceSubstitutes() },
        { QStringLiteral("黑体"), { hei } },
        { QStringLiteral("楷体_GB2312"), { kai, hei } },
        { QStringLiteral("Arial"), { QStringLiteral("DejaVu Sans"), hei } },
        { QStringLiteral("Times New Roman"), { QStringLiteral("DejaVu Serif"), hei } },
    };
    for (const auto& row : table) {
        QFont::removeSubstitutions(row.face);
        QFont::insertSubstitutions(row.face, row.replacements);
    }
}
