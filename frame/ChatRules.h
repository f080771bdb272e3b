#pragma once
// The rules of the chat row and of received speech, without widgets: the
// checks a typed line meets before it is sent (length, bytes the chat box
// would take for control or rich-text input, the one-second and the
// three-second rule), what a received line shows in the chat box and in a
// speech bubble, and which voice clip names may be played.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace ChatRules {

constexpr qsizetype kMaxChatBytes = 200;
// A second line within this many seconds of the last one is refused.
constexpr std::int64_t kMinGapSeconds = 1;
// The same line again within this many seconds is refused.
constexpr std::int64_t kRepeatGapSeconds = 3;
// A chat line from a speech keeps at most this many bytes.
constexpr qsizetype kMaxSpokenLineBytes = 1023;

// The last line that was sent, and when (calendar seconds; 0: none yet).
struct LastSend {
    QByteArray text; // GBK
    std::int64_t time = 0;
};

// Why a line (GBK bytes) may not be sent now, or an empty text when it may.
QString RefusalOf(const QByteArray& gbk, const LastSend& last, std::int64_t now);

// The chat line a received speech text becomes: ASCII letters in lower case
// and every ".wav", ".ogg" and ".mp3" taken out (a voice clip shows by its
// name), cut to 1023 bytes of GBK.
QString SpokenLine(const QString& text);

// A bubble's text: the spoken line without its emote code. `emote` is the
// number the code's two digits give (1 for "/:01"), or -1 when the text has
// no code or the two characters after "/:" are not both digits.
struct BubbleText {
    QString text;
    bool hadCode = false;
    int emote = -1;
};
BubbleText SplitEmote(const QString& spokenLine);

// A voice clip named by another player is played only when the name is a
// bare file name (no folder separator, no drive colon, no "..") that the
// clip list holds.
bool IsPlayableClipName(const QString& name, const QStringList& clips);

} // namespace ChatRules
