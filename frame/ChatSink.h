#pragma once
// What the chat writer needs of a chat box. CChatRichEdit implements it; the
// writer's tests record the calls with a small fake.
#include "foundation/core/Geometry.h"

#include <QImage>
#include <QString>
#include <algorithm>

// Point size of a run: 9 points plus the size step, kept readable: a size
// from outside text never makes a huge or vanishing font.
constexpr int kMinChatSizeStep = -3;
constexpr int kMaxChatSizeStep = 27;
constexpr int ChatPointSize(int sizeStep)
{
    return 9 + std::clamp(sizeStep, kMinChatSizeStep, kMaxChatSizeStep);
}

// A character format for plain appends (the header lines' message format).
struct ChatTextFormat {
    COLORREF colour = RGB(0, 0, 0);
    int sizeStep = 0; // height 180 + 20 x step twips
    QString face; // empty: "宋体"
    bool bold = false;
    bool operator==(const ChatTextFormat&) const = default;
};

class IChatSink {
public:
    virtual ~IChatSink() = default;

    // One run with its own format; an empty face means "宋体".
    virtual void AppendFormatted(
        const QString& text, COLORREF colour, bool link, int sizeStep, const QString& face, bool bold)
        = 0;
    // Text in the current format (the one at the end of the text).
    virtual void AppendPlain(const QString& text) = 0;
    // A picture at the end of the text; a null picture inserts nothing.
    virtual void InsertPicture(const QImage& picture) = 0;

    // The format plain appends take, and setting it.
    virtual ChatTextFormat CurrentFormat() const = 0;
    virtual void SetCurrentFormat(const ChatTextFormat& format) = 0;
    // Start indent of the paragraph at the end of the text, in twips.
    virtual void SetStartIndent(int twips) = 0;

    // Redrawing off and on again (on repaints at once), and a scroll to the
    // end of the text.
    virtual void SetRedraw(bool on) = 0;
    virtual void ScrollToBottom() = 0;
};
