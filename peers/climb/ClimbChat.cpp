/*
 * Screens a quick-chat phrase after its mark-up is stripped, walking it one GBK character at a
 * time. That way, the trail byte of a double-byte character is never taken for a separator, and
 * any forbidden single byte rejects the whole phrase.
 */
#include "peers/climb/ClimbChat.h"

#include "foundation/core/GbkCodec.h"
#include "peers/ChatRelay.h"

namespace ClimbChat {
namespace {
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

std::optional<QByteArray> BarePhrase(const QByteArray& gbk)
{
    const QByteArray text = ChatRelay::StripMarkup(gbk);
    if (text.isEmpty() || text.contains(".."))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size();) {
        const char* p = text.constData() + i;
        const qsizetype left = text.size() - i;
        const int width = Gbk::CharLength(p, left);
        if (width == 2) {
            i += 2; // the second byte of a double-byte character is no separator
            continue;
        }
        // An emote code, a slash, a colon and two digits, is skipped whole, so its slash and colon
        // are allowed.
        if (left >= 4 && p[0] == '/' && p[1] == ':' && IsDigit(p[2]) && IsDigit(p[3])) {
            i += 4;
            continue;
        }
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return std::nullopt;
        ++i;
    }
    return text;
}
} // namespace ClimbChat
