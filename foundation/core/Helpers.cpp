/*
 * Free helpers with no shared state. They split text and read numbers the way the C library does,
 * format printf-style text into cut GBK bytes, and fetch system error texts. They also count cards
 * in short arrays, map scores to levels and rank titles through fixed tables, and work out
 * rectangle points. ParseColor builds on SplitAtFirst and AtoL, FormatGbkV ends in Gbk::EncodeCut,
 * and GetLevelByScore scales its table through Scaled.
 */
#include "foundation/core/Helpers.h"

#include "foundation/core/GbkCodec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

QString SplitAtFirst(QString& text, const QString& separator)
{
    // An empty separator counts as not found, so the whole text is returned instead of an empty
    // head.
    const qsizetype p = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (p < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    const QString head = text.left(p);
    text = text.mid(p + 1);
    return head;
}

bool IsNumericText(const QString& text, int count, bool allowSigns)
{
    for (int i = 0; i < count; ++i) {
        // A text shorter than count fails; it is never accepted because it ran out early.
        if (i >= text.size())
            return false;
        const QChar c = text[i];
        const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
            || (allowSigns && (c == QLatin1Char(',') || c == QLatin1Char('-')));
        if (!ok)
            return false;
    }
    return true;
}

QString IntToString(int value)
{
    return QString::number(value);
}

QByteArray FormatGbkV(const char* format, va_list args, qsizetype maxBytes)
{
    if (!format)
        return QByteArray();
    char small[1024];
    // vsnprintf uses up args, so a copy is kept for a second pass when the first buffer is too
    // small.
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof(small), format, args);
    QByteArray utf8;
    // n is the full length the output needs. If it fits the 1024-byte buffer it is used as is;
    // otherwise a buffer of n + 1 takes the text and its terminator, and the terminator is then
    // dropped.
    if (n >= 0 && n < int(sizeof(small))) {
        utf8 = QByteArray(small, n);
    } else if (n >= 0) {
        utf8.resize(qsizetype(n) + 1);
        std::vsnprintf(utf8.data(), utf8.size(), format, again);
        utf8.resize(n);
    }
    va_end(again);
    return Gbk::EncodeCut(QString::fromUtf8(utf8), maxBytes);
}

std::int32_t AtoL(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Blanks as isspace reads them in the C locale: space and the codes 9 to 13.
    while (i < n && (text[i] == QLatin1Char(' ') || (text[i].unicode() >= 9 && text[i].unicode() <= 13)))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::int64_t value = 0;
    for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Capped at 2^31, one past the largest int32, so "-2147483648" still comes out exact and
        // further digits cannot overflow the int64.
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            value = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1; // keep it bounded
    }
    if (negative)
        value = -value;
    // Example: "  -12abc" gives -12, and "99999999999" gives 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

COLORREF ParseColor(const QString& text)
{
    QString rest = text;
    // The uint8_t cast keeps only the low byte, so "300,0,0" gives red 44.
    const auto r = std::uint8_t(AtoL(SplitAtFirst(rest, QStringLiteral(","))));
    const auto g = std::uint8_t(AtoL(SplitAtFirst(rest, QStringLiteral(","))));
    const auto b = std::uint8_t(AtoL(SplitAtFirst(rest, QStringLiteral(","))));
    return RGB(r, g, b);
}

void FormatSystemError(int code, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return;
    std::memset(buffer, 0, size);
    // The description alone, never "Unknown error N": a code the system has
    // no text for leaves the buffer empty.
    const char* text = strerrordesc_np(code);
    if (!text)
        return;
    // strncpy copies at most size - 1 bytes, and the memset before it keeps the last byte zero.
    std::strncpy(buffer, text, size - 1);
}

void GetLastErrorText(char* buffer, std::size_t size)
{
    // errno is read first, before any later call here can change it.
    const int code = errno;
    if (!buffer || size == 0)
        return;
    std::memset(buffer, 0, size);
    if (code == 0)
        return;
    FormatSystemError(code, buffer, size);
}

int CountCardsOutside(const short values[], int count, int low, int high)
{
    int n = 0;
    for (int i = 0; values && i < count; ++i) {
        // Example: values {3, 5, 9}, low 4, high 8. Outside counts 3 and 9, giving 2; Inside
        // counts 5, giving 1.
        if (high == kNoHighBound ? values[i] != low : (values[i] < low || values[i] > high))
            ++n;
    }
    return n;
}

int CountCardsInside(const short values[], int count, int low, int high)
{
    int n = 0;
    for (int i = 0; values && i < count; ++i) {
        if (high == kNoHighBound ? values[i] == low : (values[i] >= low && values[i] <= high))
            ++n;
    }
    return n;
}

void SortShorts(short values[], int count)
{
    if (values && count > 1)
        std::sort(values, values + count);
}

namespace {
// Ascending thresholds: level i covers scores from threshold i - 1 up to just below threshold i.
constexpr std::array<int, 20> kLevelThresholds = { 0, 10, 30, 60, 100, 200, 400, 640, 920, 1240, 2140, 4640,
    7390, 10390, 13640, 20640, 35640, 51640, 68640, 86640 };

// threshold x scale truncated toward zero; a scale that would carry it past
// the int range (or is not a number) is held at the range's edge.
int Scaled(int threshold, float scale)
{
    // Multiplied in double so a large threshold times a float keeps its precision; trunc drops the
    // fraction toward zero before the clamp.
    const double v = std::trunc(double(threshold) * double(scale));
    if (std::isnan(v))
        return 0;
    return static_cast<int>(
        std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}
} // namespace

int GetLevelByScore(float scale, int score, int* lower, int* upper)
{
    for (int i = 0; i < int(kLevelThresholds.size()); ++i) {
        // Example: scale 1, score 150. The thresholds up to 100 are not above 150 but 200 is, so
        // the level is 5, with lower 100 and upper 200.
        const int v = Scaled(kLevelThresholds[i], scale);
        if (v > score) {
            if (i >= 1 && lower)
                *lower = Scaled(kLevelThresholds[i - 1], scale);
            if (upper)
                *upper = v;
            return i;
        }
    }
    // Beyond the last threshold: the top level. Falling through to level 0
    // here would show the highest scorers at the beginners' level, a plainly
    // wrong answer, so the ladder ends at its top instead. That needs a last
    // threshold above 0: without a level scale (no "/RankFold:", factor 0)
    // every threshold is 0 and there is no ladder, so every score is level
    // 0 and the bounds are left as they were.
    const int last = Scaled(kLevelThresholds.back(), scale);
    if (last <= 0)
        return 0;
    if (lower)
        *lower = last;
    if (upper)
        *upper = last;
    return int(kLevelThresholds.size());
}

QString GetRankTitle(std::int64_t score)
{
    struct Row {
        std::int64_t bound;
        const char* title;
    };
    // Rows ascend by bound, and each title covers scores from its bound up to the next row's
    // bound.
    static const std::array<Row, 14> rows = { {
        { 0, "待业" },
        { 100, "临时工" },
        { 1000, "合同工" },
        { 2000, "正式工" },
        { 5000, "助理主管" },
        { 20000, "主管" },
        { 100000, "经理" },
        { 200000, "总经理" },
        { 500000, "副总裁" },
        { 1000000, "总裁" },
        { 2000000, "董事" },
        { 5000000, "董事长" },
        { 10000000, "赌王" },
        { 20000000, "赌圣" },
    } };
    // Starts at 1 so rows[i - 1] exists. Score 1500 stops at bound 2000 and takes the row for
    // 1000. A negative score takes the first title, because the 100 bound is already above it.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].bound > score)
            return QString::fromUtf8(rows[i - 1].title);
    }
    return QString::fromUtf8(rows.back().title);
}

Rect NormalizeRect(int x1, int y1, int x2, int y2)
{
    return { std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2) };
}

Point GetRectHandlePoint(int left, int top, int right, int bottom, int code)
{
    // Computed wide so that extreme coordinates cannot overflow.
    const auto half = [](std::int64_t a, std::int64_t b) { return static_cast<int>(a + (b - a) / 2); };
    const auto absHalf
        = [](std::int64_t a, std::int64_t b) { return static_cast<int>(a + std::llabs(b - a) / 2); };
    // For right ≥ left and bottom ≥ top these are the midpoints: left 10 and right 30 give cx 20.
    const int cx = absHalf(left, right);
    const int cy = absHalf(top, bottom);
    switch (code) {
    case 0:
        return { left, cy };
    case 1:
        return { left, top };
    case 2:
        return { cx, top };
    case 3:
        return { right, top };
    case 4:
        return { right, half(top, bottom) };
    case 5:
        return { right, bottom };
    case 6:
        return { cx, bottom };
    case 7:
        return { left, bottom };
    case 8:
        return { cx, half(top, bottom) };
    default:
        return { left, top };
    }
}
