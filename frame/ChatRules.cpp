#include "frame/ChatRules.h"

#include "foundation/core/GbkCodec.h"

namespace ChatRules {

QString RefusalOf(const QByteArray& gbk, const LastSend& last, std::int64_t now)
{
    if (gbk.size() > kMaxChatBytes)
        return QStringLiteral("由于发送的信息太长，发送失败！");
    // Rich-text input and control bytes would reach the other players'
    // chat boxes as they are.
    if (gbk.contains("{\\rtf"))
        return QStringLiteral("不能发送非法字符，发送失败！");
    for (const char c : gbk) {
        const auto b = static_cast<signed char>(c);
        if (b >= -1 && b <= 29)
            return QStringLiteral("不能发送非法字符，发送失败！");
    }
    if (now < last.time + kMinGapSeconds)
        return QStringLiteral("请爱护聊天环境，请不要频繁发送信息！");
    if (now < last.time + kRepeatGapSeconds && gbk == last.text)
        return QStringLiteral("请爱护聊天环境，请不要重复发言！");
    return {};
}

QString SpokenLine(const QString& text)
{
    // Only ASCII letters change: every other character stays as it is.
    QString line = text;
    for (QChar& c : line) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    for (const char* extension : { ".wav", ".ogg", ".mp3" })
        line.remove(QLatin1String(extension));
    return Gbk::Decode(Gbk::EncodeCut(line, kMaxSpokenLineBytes), false);
}

BubbleText SplitEmote(const QString& spokenLine)
{
    BubbleText out { spokenLine };
    const qsizetype at = spokenLine.indexOf(QLatin1String("/:"));
    if (at < 0)
        return out;
    out.hadCode = true;
    // The digits come from the text that was searched, and only when both
    // lie inside it.
    if (at + 3 < spokenLine.size()) {
        const QChar tens = spokenLine.at(at + 2);
        const QChar ones = spokenLine.at(at + 3);
        if (tens >= u'0' && tens <= u'9' && ones >= u'0' && ones <= u'9')
            out.emote = (tens.unicode() - u'0') * 10 + (ones.unicode() - u'0');
    }
    // The code is four bytes of the line as it travels (GBK), so a double
    // byte character right after "/:" counts as two of them. A character
    // that would be cut in half stays whole.
    qsizetype end = at;
    qsizetype bytes = 0;
    while (end < spokenLine.size()) {
        const qsizetype step = spokenLine.at(end).isHighSurrogate() && end + 1 < spokenLine.size() ? 2 : 1;
        const qsizetype width = Gbk::Encode(spokenLine.mid(end, step)).size();
        if (bytes + width > 4)
            break;
        bytes += width;
        end += step;
    }
    out.text.remove(spokenLine.mid(at, end - at));
    return out;
}

bool IsPlayableClipName(const QString& name, const QStringList& clips)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(u':')
        || name.contains(QLatin1String("..")))
        return false;
    return clips.contains(name);
}

} // namespace ChatRules
