#pragma once

// The comparison key is text: fixed-width decimal fields, so that keys of the
// same length compare as their numbers do.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace cardkey {

// Text built where no allocation is wanted, cut at Capacity characters.
template <std::size_t Capacity> class FixedText {
public:
    void append(const char* text, std::size_t n)
    {
        n = std::min(n, Capacity - m_size);
        std::memcpy(m_text + m_size, text, n);
        m_size += n;
    }
    void clear() { m_size = 0; }
    std::size_t size() const { return m_size; }
    const char* data() const { return m_text; }

private:
    char m_text[Capacity];
    std::size_t m_size = 0;
};

// A whole key: room for 64 cards of the widest field. One field: the widest
// number printf writes for an int.
using KeyBuffer = FixedText<448>;
using Field = FixedText<16>;

// Appends value as printf's "%0*d" would, without the formatting machinery on
// the common path.
template <typename Text> void AppendPadded(Text& out, int value, int width)
{
    if (width == 4 && value >= 0 && value < 10000) {
        // Two digits at a time.
        static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                         "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                         "8081828384858687888990919293949596979899";
        const char digits[4] = { kPairs[2 * (value / 100)], kPairs[2 * (value / 100) + 1], kPairs[2 * (value % 100)],
            kPairs[2 * (value % 100) + 1] };
        out.append(digits, 4);
        return;
    }
    static constexpr int kLimit[] = { 1, 10, 100, 1000, 10000 };
    if (value >= 0 && width >= 1 && width <= 4 && value < kLimit[width]) {
        char digits[4];
        for (int i = width - 1; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        out.append(digits, static_cast<std::size_t>(width));
        return;
    }
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%0*d", width, value);
    if (n > 0)
        out.append(buf, static_cast<std::size_t>(std::min<int>(n, sizeof buf - 1)));
}

} // namespace cardkey
