#include "frame/ChatMarkup.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Length of the GBK character at `p`: two bytes only for a lead byte with a
// real trail byte after it, so a stray lead byte never swallows the "<", ">"
// or "/" that follows it.
qsizetype CharLen(const char* p, qsizetype left)
{
    if (left < 2)
        return 1;
    const auto lead = static_cast<unsigned char>(p[0]);
    const auto trail = static_cast<unsigned char>(p[1]);
    if (lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F)
        return 2;
    return 1;
}

// Appends the characters of [data, data + size) to `out` while the whole
// character fits within `limit` bytes.
void AppendBounded(QByteArray& out, const char* data, qsizetype size, qsizetype limit)
{
    qsizetype i = 0;
    while (i < size) {
        const qsizetype n = CharLen(data + i, size - i);
        if (out.size() + n > limit)
            return;
        out.append(data + i, n);
        i += n;
    }
}

// First occurrence of `key` in `text` that starts on a character boundary
// (a key never matches the trail byte of a double-byte character); -1 when
// none.
qsizetype FindKey(const QByteArray& text, const char* key)
{
    const QByteArray k(key);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.size() - i >= k.size()
            && std::memcmp(text.constData() + i, k.constData(), size_t(k.size())) == 0)
            return i;
        i += CharLen(text.constData() + i, text.size() - i);
    }
    return -1;
}

bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

void ReadKeys(ChatSegment& run)
{
    const QByteArray& tags = run.tagText;
    if (const qsizetype at = FindKey(tags, "c="); at >= 0)
        run.colour = ReadTagNumber(tags, at + 2);
    if (const qsizetype at = FindKey(tags, "s="); at >= 0)
        run.sizeStep = ReadTagNumber(tags, at + 2);
    if (const qsizetype at = FindKey(tags, "fontname="); at >= 0) {
        const qsizetype start = at + 9;
        qsizetype end = start;
        while (end < tags.size() && tags[end] != ',' && tags[end] != '>')
            end += CharLen(tags.constData() + end, tags.size() - end);
        end = std::min(end, tags.size());
        if (end - start <= ChatSegment::kMaxFaceBytes)
            run.face = tags.mid(start, end - start);
    }
    run.link = FindKey(tags, "link") >= 0;
    run.bold = FindKey(tags, "blod") >= 0;
}

} // namespace

std::int32_t ReadTagNumber(const QByteArray& tagText, qsizetype valueStart)
{
    // A real number truncated to an integer: the digits before the first
    // ".", saturating instead of overflowing.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (qsizetype i = valueStart; i >= 0 && i < tagText.size() && IsNumberChar(tagText[i]); ++i) {
        if (tagText[i] == '.')
            break;
        value = std::min<std::int64_t>(value * 10 + (tagText[i] - '0'), kMax);
    }
    return static_cast<std::int32_t>(value);
}

bool ParseChatMarkup(const QByteArray& piece, std::vector<ChatSegment>& runs, int maximum)
{
    runs.clear();
    if (maximum <= 0)
        return false;
    runs.emplace_back();
    bool complete = true;
    bool previousWasTag = false;
    const char* data = piece.constData();
    const qsizetype size = piece.size();
    qsizetype i = 0;
    while (i < size) {
        if (data[i] == '<') {
            const qsizetype close = piece.indexOf('>', i + 1);
            if (close >= 0) {
                if (!previousWasTag) {
                    if (int(runs.size()) >= maximum) {
                        complete = false;
                        break;
                    }
                    runs.emplace_back();
                }
                AppendBounded(runs.back().tagText, data + i, close + 1 - i, ChatSegment::kMaxTagBytes);
                previousWasTag = true;
                i = close + 1;
                continue;
            }
        }
        const qsizetype n = CharLen(data + i, size - i);
        ChatSegment& run = runs.back();
        if (run.text.size() + n <= ChatSegment::kMaxTextBytes)
            run.text.append(data + i, n);
        previousWasTag = false;
        i += n;
    }
    for (ChatSegment& run : runs) {
        if (!run.text.isEmpty())
            ReadKeys(run);
    }
    return complete;
}

QString ChatPlainText(const QString& text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == QLatin1Char('<'))
            out[i] = QChar(0xFF1C); // ＜
        else if (out[i] == QLatin1Char('/') && (i + 1 == out.size() || out[i + 1] == QLatin1Char(':')))
            out[i] = QChar(0xFF0F); // ／
    }
    return out;
}

QByteArray EmoteCode(int index)
{
    if (index < 0 || index >= kEmoteCount)
        return {};
    return QByteArray("/:") + QByteArray::number(index + 1).rightJustified(2, '0');
}

int FindEmoteCode(const char* text, qsizetype length, qsizetype* position, qsizetype from)
{
    if (position)
        *position = -1;
    if (!text || length <= 0)
        return -1;
    // Written as i + 2 < length: the length may be below 2.
    qsizetype i = std::max<qsizetype>(from, 0);
    while (i + 2 < length) {
        if (text[i] != '/' || text[i + 1] != ':') {
            i += CharLen(text + i, length - i);
            continue;
        }
        // Every code is "/:" and two characters; too few left ends the search.
        if (length - i < 4)
            return -1;
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        for (int n = 0; n < kEmoteCount; ++n) {
            const QByteArray code = EmoteCode(n);
            if (lower(text[i + 2]) == lower(code[2]) && lower(text[i + 3]) == lower(code[3])) {
                if (position)
                    *position = i;
                return n;
            }
        }
        i += 2;
    }
    return -1;
}
