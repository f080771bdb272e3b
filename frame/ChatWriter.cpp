#include "frame/ChatWriter.h"

bool CChatWriter::Attach(IChatSink* box)
{
    m_pBox = box;
    return true;
}
bool CChatWriter::AddColoredText(const QString&, COLORREF) { return true; }
bool CChatWriter::AddLine(const QString&, int, const QString&) { return true; }
bool CChatWriter::AddText(const QString&, bool, int, const QString&) { return true; }
bool CChatWriter::AddUserLine(
    const QString&, const QString*, const QString&, COLORREF, bool, int, const QString&, bool)
{
    return true;
}
bool CChatWriter::AddHeaderLine(const QString&, const QString&, const ChatTextFormat&, const QString&)
{
    return true;
}
void AppendMarkup(CChatWriter&, const QString&, COLORREF, int, const QString&) { }
void AppendMarkupPlain(CChatWriter&, const QString&) { }
