#pragma once
// Small free helpers used all over the clients: text splitting and number
// checks, colour texts, system error texts, card counting, score levels and
// rank titles, rectangles and resize-handle points.
#include "foundation/core/Geometry.h"

#include <QByteArray>
#include <QString>
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Returns the part of text before the first occurrence of separator and
// leaves in text what follows the first character of that occurrence. When
// the separator does not occur, returns the whole text and empties text.
QString SplitAtFirst(QString& text, const QString& separator);

// True when each of the first count characters is a decimal digit or "."
// (with allowSigns also "," and "-"). Characters past the end of the text
// count as not numeric. A count of 0 or less gives true.
bool IsNumericText(const QString& text, int count, bool allowSigns = false);

QString IntToString(int value);

// printf-style formatting of UTF-8 arguments into the GBK bytes a fixed
// buffer of maxBytes + 1 would hold: cut to maxBytes, never inside a
// double-byte character. Empty when the format is invalid.
QByteArray FormatGbkV(const char* format, va_list args, qsizetype maxBytes);

// The C library's atol/atoi readings of a decimal text: leading blanks, a
// sign, digits up to the first other character; 0 when there are none. A
// value beyond the 32-bit range is clamped to it.
std::int32_t AtoL(const QString& text);
inline int AtoI(const QString& text)
{
    return AtoL(text);
}

// "r,g,b" in decimal, red first; only the low byte of each part counts and a
// missing part counts as 0.
COLORREF ParseColor(const QString& text);

// Fills buffer (size bytes) with the system's text for the error code, cut
// to size - 1 bytes; empty when the code has no text.
void FormatSystemError(int code, char* buffer, std::size_t size);
// The same for the calling thread's last error (errno); empty when none.
void GetLastErrorText(char* buffer, std::size_t size);

// The sentinel high value: count against the single value low.
constexpr int kNoHighBound = -9999999;
// Values outside (Outside) or inside (Inside) the closed range [low, high];
// with high == kNoHighBound, values different from (equal to) low.
int CountCardsOutside(const short values[], int count, int low, int high);
int CountCardsInside(const short values[], int count, int low, int high);
void SortShorts(short values[], int count);

// The level of a score against the twenty thresholds scaled by scale: the
// index of the first scaled threshold above the score, with *lower the
// threshold below it (untouched at index 0) and *upper the one above. A
// score at or beyond the last threshold is the top level, 20, with both
// bounds set to the last threshold, when that threshold is above 0; with a
// scale that leaves every threshold at 0 or below (no "/RankFold:") every
// score at or above them is level 0, bounds untouched.
int GetLevelByScore(float scale, int score, int* lower, int* upper);

// The wealth title of a score.
QString GetRankTitle(std::int64_t score);

Rect NormalizeRect(int x1, int y1, int x2, int y2);

// The point of the rectangle a resize handle uses: 0 left-middle, 1 top-left,
// 2 top-middle, 3 top-right, 4 right-middle, 5 bottom-right, 6 bottom-middle,
// 7 bottom-left, 8 the centre; any other code gives the top-left corner.
Point GetRectHandlePoint(int left, int top, int right, int bottom, int code);
