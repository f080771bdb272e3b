#pragma once
// The frame's chat writer: turns mark-up texts (ChatMarkup.h) into formatted
// runs and pictures of a chat box, and builds the standard line forms (user
// line, header line, coloured notice). It owns nothing; the box is the
// frame's.
#include "frame/ChatSink.h"

#include <QTime>
#include <functional>

class CChatWriter {
public:
    CChatWriter() = default;
    virtual ~CChatWriter() = default;
    CChatWriter(const CChatWriter&) = delete;
    CChatWriter& operator=(const CChatWriter&) = delete;

    // Stores the box; every other operation writes into it (nothing before).
    virtual bool Attach(IChatSink* box);
    // kDefaultColour (-1) means m_crDefault. No line break.
    static constexpr COLORREF kDefaultColour = 0xFFFFFFFFu;
    virtual bool AddColoredText(const QString& text, COLORREF colour);
    // In m_crLine, then a line break.
    virtual bool AddLine(const QString& text, int sizeStep = 0, const QString& face = QString());
    // In m_crText; a line break when `lineBreak` is set.
    virtual bool AddText(
        const QString& text, bool lineBreak = true, int sizeStep = 0, const QString& face = QString());
    // One user's chat line: optional time, the speaker, " 对 " and the
    // target when there is one, then the icon or "：", then the message.
    virtual bool AddUserLine(const QString& speaker, const QString* target, const QString& message,
        COLORREF colour, bool withTime, int sizeStep, const QString& face, bool withIcon);
    // A header line "title ( time )" and the message indented below it,
    // written plainly in `format`. An empty time text takes the local time.
    virtual bool AddHeaderLine(
        const QString& title, const QString& message, const ChatTextFormat& format, const QString& timeText);

    IChatSink* Box() const { return m_pBox; }

    // The local time of time stamps; tests set a fixed one.
    std::function<QTime()> m_fnNow = [] { return QTime::currentTime(); };
    // The picture in front of an icon line (bitmap resource 10001 unless set).
    QImage m_imgUserIcon;

    COLORREF m_crInfo = RGB(0, 0, 0);
    COLORREF m_crDefault = RGB(0, 0, 0);
    COLORREF m_crLine = RGB(255, 0, 0);
    COLORREF m_crText = RGB(0, 0, 200);

protected:
    IChatSink* m_pBox = nullptr;
};

// Renders mark-up into the writer's box: runs take their tags' colour, size
// and face, else the defaults given (size step 0 and an empty face mean
// none); emote codes become the emote table's pictures.
void AppendMarkup(CChatWriter& writer, const QString& text, COLORREF defaultColour, int defaultSizeStep,
    const QString& defaultFace);
// The same walk, every run appended in the box's current format.
void AppendMarkupPlain(CChatWriter& writer, const QString& text);
