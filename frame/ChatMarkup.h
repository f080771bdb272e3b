#pragma once
// The chat mark-up every chat line is written in: inline tags that set
// colour, size, face, bold and link for the text after them, and the emote
// codes "/:01" to "/:60" that stand for pictures. The parser works on GBK
// bytes and never needs a widget; the writer (ChatWriter.h) renders it into
// any IChatSink.
#include "foundation/core/Geometry.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// One run of text with the tag group in front of it.
struct ChatSegment {
    static constexpr qsizetype kMaxTagBytes = 199;
    static constexpr qsizetype kMaxTextBytes = 1023;
    static constexpr qsizetype kMaxFaceBytes = 19;

    bool link = false;
    bool bold = false;
    QByteArray tagText; // the group's raw tags, concatenated (GBK)
    QByteArray text; // the run's plain characters (GBK)
    QByteArray face; // "fontname=" value, empty when none (GBK)
    std::int32_t colour = -1; // "c=" value, -1 when none
    std::int32_t sizeStep = 0; // "s=" value, 0 when none
};

constexpr int kMaxChatSegments = 200;

// Fills `runs` (cleared first) with the runs of one piece of GBK text. False
// when a tag group would open a run beyond `maximum`: the runs found so far
// are kept and the rest of the piece is dropped. Runs without text are kept
// in `runs` but carry no keys.
bool ParseChatMarkup(const QByteArray& piece, std::vector<ChatSegment>& runs, int maximum = kMaxChatSegments);

// The number after "c=" or "s=" in the tag text: digits and "." read as a
// real number, truncated, saturating at INT32_MAX; empty reads as 0.
std::int32_t ReadTagNumber(const QByteArray& tagText, qsizetype valueStart);

// A text from outside the program (a nickname) as it may stand inside a
// mark-up line: its "<" and the "/" of a "/:" (or a "/" at its end, which the
// text after it could complete) become their full-width forms, so it opens
// no tag and names no emote, and still reads the same.
QString ChatPlainText(const QString& text);

// The emote codes "/:01".."/:60".
constexpr int kEmoteCount = 60;
// The code text of emote `index` (0-59), e.g. "/:07".
QByteArray EmoteCode(int index);

// The first emote code in the GBK text at or after `from`: its index (0-59)
// and, through `position`, the byte offset of its "/". -1 when none.
int FindEmoteCode(const char* text, qsizetype length, qsizetype* position, qsizetype from = 0);
inline int FindEmoteCode(const QByteArray& text, qsizetype* position, qsizetype from = 0)
{
    return FindEmoteCode(text.constData(), text.size(), position, from);
}
