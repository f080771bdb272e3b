/*
 * Formats and parses doubles under one C locale, created on first use; when it cannot be made, the
 * calling thread's locale is used instead.
 */
#include "foundation/core/NumberText.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

} // namespace

namespace NumberText {

QByteArray Fixed(double value, int decimals)
{
    char buffer[384]; // room for the widest double in fixed notation
    const locale_t c = CLocale();
    // uselocale changes only this thread's locale, and the old one is restored right after
    // formatting.
    const locale_t old = c ? uselocale(c) : locale_t(nullptr);
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (c)
        uselocale(old);
    return QByteArray(buffer);
}

double ToDouble(const char* text)
{
    const locale_t c = CLocale();
    return c ? strtod_l(text, nullptr, c) : std::strtod(text, nullptr);
}

} // namespace NumberText
