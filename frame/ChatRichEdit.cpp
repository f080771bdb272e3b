#include "frame/ChatRichEdit.h"

#include <QMenu>

CChatRichEdit::CChatRichEdit(QWidget* parent)
    : QTextBrowser(parent)
{
}
CChatRichEdit::~CChatRichEdit() = default;
bool CChatRichEdit::Setup() { return true; }
void CChatRichEdit::SetBackColor(COLORREF colour) { m_crBack = colour; }
void CChatRichEdit::AppendFormatted(const QString&, COLORREF, bool, int, const QString&, bool) { }
void CChatRichEdit::AppendPlain(const QString&) { }
void CChatRichEdit::InsertPicture(const QImage&) { }
ChatTextFormat CChatRichEdit::CurrentFormat() const { return {}; }
void CChatRichEdit::SetCurrentFormat(const ChatTextFormat&) { }
void CChatRichEdit::SetStartIndent(int) { }
void CChatRichEdit::SetRedraw(bool) { }
void CChatRichEdit::ScrollToBottom() { }
void CChatRichEdit::SaveToTextFile() { }
bool CChatRichEdit::SaveTextTo(const QString&) const { return false; }
QString CChatRichEdit::PlainTextForSave() const { return {}; }
void CChatRichEdit::ClearText() { clear(); }
int CChatRichEdit::LineCount() const { return 0; }
QMenu* CChatRichEdit::CreateContextMenu() { return new QMenu(this); }
QString CChatRichEdit::LinkAt(const QPoint&) const { return {}; }
void CChatRichEdit::ActivateLink(const QString&, int) { }
void CChatRichEdit::mousePressEvent(QMouseEvent* event) { QTextBrowser::mousePressEvent(event); }
void CChatRichEdit::mouseDoubleClickEvent(QMouseEvent* event) { QTextBrowser::mouseDoubleClickEvent(event); }
void CChatRichEdit::mouseMoveEvent(QMouseEvent* event) { QTextBrowser::mouseMoveEvent(event); }
void CChatRichEdit::contextMenuEvent(QContextMenuEvent* event) { QTextBrowser::contextMenuEvent(event); }
void CChatRichEdit::CapLines() { }
void CChatRichEdit::AfterAppend(int, int, int, bool) { }
