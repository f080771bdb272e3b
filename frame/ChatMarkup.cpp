#include "frame/ChatMarkup.h"

bool ParseChatMarkup(const QByteArray& piece, std::vector<ChatSegment>& runs, int maximum)
{
    runs.clear();
    runs.emplace_back();
    runs.back().text = piece.left(ChatSegment::kMaxTextBytes);
    return true;
}

std::int32_t ReadTagNumber(const QByteArray&, qsizetype) { return 0; }

QByteArray EmoteCode(int index) { return QByteArray("/:") + QByteArray::number(index + 1).rightJustified(2, '0'); }

int FindEmoteCode(const char*, qsizetype, qsizetype* position, qsizetype)
{
    if (position)
        *position = -1;
    return -1;
}
