// Chat mark-up from untrusted bytes (chat lines relayed by the server): the
// parser keeps its limits and every emote position lies inside the text.
#include "frame/ChatMarkup.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype pos = 0;
    while (pos <= text.size()) {
        qsizetype at = -1;
        const int index = FindEmoteCode(text, &at, pos);
        if (index < 0)
            break;
        if (index >= kEmoteCount || at < pos || at + 4 > text.size() || text.mid(at, 4) != EmoteCode(index))
            std::abort();
        pos = at + 4;
    }
    std::vector<ChatSegment> runs;
    ParseChatMarkup(text, runs);
    if (runs.empty() || runs.size() > std::size_t(kMaxChatSegments))
        std::abort();
    for (const ChatSegment& run : runs) {
        if (run.text.size() > ChatSegment::kMaxTextBytes || run.tagText.size() > ChatSegment::kMaxTagBytes
            || run.face.size() > ChatSegment::kMaxFaceBytes || run.colour < -1 || run.sizeStep < 0)
            std::abort();
    }
    return 0;
}
