#pragma once
// Numbers in files always use "." as the decimal point. The application
// object takes the user's locale from the environment, and under a locale
// with a decimal comma plain printf and strtod would write "1,50" and read
// "1.50" as 1.
#include <QByteArray>

namespace NumberText {

// printf "%.*f" in the C locale.
QByteArray Fixed(double value, int decimals);
// strtod in the C locale: the longest leading number, 0 when there is none.
double ToDouble(const char* text);

} // namespace NumberText
