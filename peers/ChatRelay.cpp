#include "peers/ChatRelay.h"

namespace ChatRelay {

namespace {
constexpr int kEmoteCount = 60;

// The length of the emote code at `at` (4), or 0 when none starts there.
qsizetype EmoteAt(const QByteArray& text, qsizetype at)
{
    if (at + 3 >= text.size() || text[at] != '/' || text[at + 1] != ':')
        return 0;
    const char tens = text[at + 2];
    const char ones = text[at + 3];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9')
        return 0;
    const int number = (tens - '0') * 10 + (ones - '0');
    return number >= 1 && number <= kEmoteCount ? 4 : 0;
}
} // namespace

QByteArray StripMarkup(const QByteArray& gbk)
{
    // "<", ">", "/" and ":" are below 0x40, so none of them is ever the
    // second byte of a GBK character: the walk can go byte by byte.
    QByteArray out;
    out.reserve(gbk.size());
    qsizetype i = 0;
    while (i < gbk.size()) {
        if (const qsizetype code = EmoteAt(gbk, i)) {
            out += gbk.mid(i, code);
            i += code;
            continue;
        }
        if (gbk[i] == '<') {
            qsizetype close = -1;
            for (qsizetype j = i + 1; j < gbk.size() && !EmoteAt(gbk, j); ++j) {
                if (gbk[j] == '>') {
                    close = j;
                    break;
                }
            }
            if (close >= 0) {
                i = close + 1;
                continue;
            }
        }
        out += gbk[i];
        ++i;
    }
    return out;
}

} // namespace ChatRelay
