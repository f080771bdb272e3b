/*
 * A read-only chat output box built on a text browser, holding formatted runs of text, links and
 * inline pictures. Each append runs BeginAppend (record selection and scroll, hold redraw when
 * visible), then CapLines, then the insert, then EndAppend (restore the user's view or follow the
 * new text). m_fmtCurrent is shared state: AppendFormatted replaces it with its run's style minus
 * any link, AppendPlain writes with it, and CurrentFormat and SetCurrentFormat read and replace
 * it. Picture resources are cached by key in m_PictureNames until ClearText. Link clicks are
 * reported through LinkClicked, and only http or https addresses are opened.
 */
#include "frame/ChatRichEdit.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/pictures/ColorConvert.h"
#include "foundation/pictures/DrawHelpers.h"
#include "foundation/skin/SkinMsgBoxDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>

#include <algorithm>

namespace {

// The face used whenever a format names none; MakeFormat and CurrentFormat both fall back to it.
const QString kDefaultFace = QStringLiteral("宋体");

// Web addresses in plain text become links as well as runs marked so.
const QRegularExpression& AddressPattern()
{
    static const QRegularExpression re(
        QStringLiteral("https?://[^\\s<>\"]+"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The box keeps paragraphs; any line break form becomes one.
QString NormaliseBreaks(QString text)
{
    // Pairs must go first; replacing lone "\r" first would turn each "\r\n" into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

bool IsWebAddress(const QString& text)
{
    const QString t = text.trimmed();
    return t.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || t.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

// Only the low 24 bits of the colour are used, so a high byte in the COLORREF never reaches the
// text colour; linkText becomes the href only for a link run.
QTextCharFormat MakeFormat(
    COLORREF colour, bool link, int sizeStep, const QString& face, bool bold, const QString& linkText)
{
    QTextCharFormat f;
    f.setFontPointSize(ChatPointSize(sizeStep));
    f.setForeground(ToQColor(colour & 0x00FFFFFFu));
    f.setFontFamilies(QStringList { face.isEmpty() ? kDefaultFace : face });
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setAnchor(link);
    f.setAnchorHref(link ? linkText : QString());
    f.setFontUnderline(link);
    return f;
}

} // namespace

CChatRichEdit::CChatRichEdit(QWidget* parent)
    : QTextBrowser(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    // Links are handled here, never navigated to or loaded.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    // Read-only output: no caret.
    setCursorWidth(0);
    setMouseTracking(true);
    document()->setUndoRedoEnabled(false);
    QFont font(m_strFace);
    font.setPointSizeF(ChatPointSize(0));
    document()->setDefaultFont(font);
    // Black, normal weight and no link: the style AppendPlain writes with until AppendFormatted or
    // SetCurrentFormat replaces it.
    m_fmtCurrent = MakeFormat(RGB(0, 0, 0), false, 0, m_strFace, false, QString());
}

CChatRichEdit::~CChatRichEdit() = default;

bool CChatRichEdit::Setup()
{
    // Called once after construction; ClearText carries the 5-pixel side margins set here across
    // each reset.
    SetBackColor(m_crBack);
    QTextFrameFormat root = document()->rootFrame()->frameFormat();
    root.setLeftMargin(5);
    root.setRightMargin(5);
    document()->rootFrame()->setFrameFormat(root);
    m_ScrollSkin.Attach(this, 1);
    return true;
}

void CChatRichEdit::SetBackColor(COLORREF colour)
{
    m_crBack = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(colour));
    pal.setColor(QPalette::Window, ToQColor(colour));
    setPalette(pal);
    viewport()->setAutoFillBackground(true);
    viewport()->update();
}

void CChatRichEdit::SetRedraw(bool on)
{
    // Counted: two offs need two ons, so off, off, on still holds updates, and the second on
    // enables and repaints. An on with the count at zero is ignored.
    if (!on) {
        if (m_nRedrawOff++ == 0)
            viewport()->setUpdatesEnabled(false);
        return;
    }
    if (m_nRedrawOff == 0)
        return;
    if (--m_nRedrawOff == 0) {
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

int CChatRichEdit::LineCount() const
{
    return document()->blockCount();
}

int CChatRichEdit::CapLines()
{
    // More than the cap: drop the first line, or the first 100 characters of
    // a longer one, so each append removes at most one old line.
    if (document()->blockCount() <= kMaxLines)
        return 0;
    // A block's length counts its separator, so a 40-character first line gives 41 and the cut
    // takes its break too, while a 250-character line loses only its first 100.
    const QTextBlock first = document()->firstBlock();
    const int count = std::min(first.length(), kLineCutChars);
    QTextCursor c(document());
    c.setPosition(0);
    // Clamped to the last position, since the document's final paragraph separator cannot be
    // selected.
    c.setPosition(std::min(count, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    // EndAppend shifts the saved selection back by this many characters.
    const int removed = c.selectionEnd() - c.selectionStart();
    c.removeSelectedText();
    return removed;
}

CChatRichEdit::ViewState CChatRichEdit::BeginAppend()
{
    ViewState s;
    // A hidden box has its redraw left alone and does not follow new text in EndAppend.
    s.visible = isVisible();
    if (s.visible)
        SetRedraw(false);
    const QTextCursor cur = textCursor();
    s.anchor = cur.anchor();
    s.position = cur.position();
    s.scroll = verticalScrollBar()->value();
    s.scrollMax = verticalScrollBar()->maximum();
    return s;
}

void CChatRichEdit::EndAppend(const ViewState& s, int removed)
{
    QScrollBar* bar = verticalScrollBar();
    if (!m_bAutoScroll) {
        // Keep the user's selection and view; text removed at the top moves
        // the selection with its characters.
        const int last = document()->characterCount() - 1;
        QTextCursor cur(document());
        // Clamped so a selection that lay wholly in the removed text collapses to the start.
        cur.setPosition(std::clamp(s.anchor - removed, 0, last));
        cur.setPosition(std::clamp(s.position - removed, 0, last), QTextCursor::KeepAnchor);
        setTextCursor(cur);
        bar->setValue(s.scroll);
    } else if (s.visible) {
        // Follow the new text by as much as it added.
        bar->setValue(std::clamp(s.scroll + (bar->maximum() - s.scrollMax), 0, bar->maximum()));
        if (s.scroll >= s.scrollMax)
            bar->setValue(bar->maximum());
    }
    if (s.visible)
        SetRedraw(true);
}

void CChatRichEdit::InsertRun(const QString& text, const QTextCharFormat& format, bool link)
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    // A link run is inserted whole; no address scanning happens inside it.
    if (link || format.isAnchor()) {
        c.insertText(text, format);
        return;
    }
    // Addresses inside ordinary text become links of their own.
    qsizetype from = 0;
    auto it = AddressPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() > from)
            c.insertText(text.mid(from, m.capturedStart() - from), format);
        QTextCharFormat linkFormat = format;
        linkFormat.setAnchor(true);
        linkFormat.setAnchorHref(m.captured());
        linkFormat.setFontUnderline(true);
        c.insertText(m.captured(), linkFormat);
        from = m.capturedEnd();
    }
    if (from < text.size())
        c.insertText(text.mid(from), format);
}

void CChatRichEdit::AppendFormatted(
    const QString& text, COLORREF colour, bool link, int sizeStep, const QString& face, bool bold)
{
    const QString t = NormaliseBreaks(text);
    const ViewState s = BeginAppend();
    // The whole run text becomes the href of a link run.
    const QTextCharFormat format = MakeFormat(colour, link, sizeStep, face, bold, t);
    const int removed = CapLines();
    // Later plain text keeps this run's colour, size, face and weight but is never a link.
    m_fmtCurrent = format;
    m_fmtCurrent.setAnchor(false);
    m_fmtCurrent.setAnchorHref(QString());
    m_fmtCurrent.setFontUnderline(false);
    InsertRun(t, format, link);
    EndAppend(s, removed);
}

void CChatRichEdit::AppendPlain(const QString& text)
{
    const ViewState s = BeginAppend();
    const int removed = CapLines();
    InsertRun(NormaliseBreaks(text), m_fmtCurrent, false);
    EndAppend(s, removed);
}

ChatTextFormat CChatRichEdit::CurrentFormat() const
{
    ChatTextFormat f;
    f.colour = FromQColor(m_fmtCurrent.foreground().color());
    // The step is read back as the point size less 9, truncated to a whole number.
    f.sizeStep = int(m_fmtCurrent.fontPointSize()) - 9;
    const QStringList families = m_fmtCurrent.fontFamilies().toStringList();
    f.face = families.isEmpty() ? kDefaultFace : families.first();
    f.bold = m_fmtCurrent.fontWeight() >= QFont::Bold;
    return f;
}

void CChatRichEdit::SetCurrentFormat(const ChatTextFormat& format)
{
    m_fmtCurrent = MakeFormat(format.colour, false, format.sizeStep, format.face, format.bold, QString());
}

void CChatRichEdit::SetStartIndent(int twips)
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    QTextBlockFormat b = c.blockFormat();
    // 1440 twips to the inch, at 96 pixels to the inch.
    b.setLeftMargin(std::clamp(twips, 0, 14400) / 15.0);
    c.setBlockFormat(b);
}

void CChatRichEdit::InsertPicture(const QImage& picture)
{
    if (picture.isNull())
        return;
    const ViewState s = BeginAppend();
    // The picture over the box's background: its own top-left colour is the
    // key. The caller's picture is not changed.
    const quint64 key = picture.cacheKey() ^ (quint64(m_crBack) << 40);
    QString name = m_PictureNames.value(key);
    // A cached name counts only while the document still holds its resource.
    const bool known
        = !name.isEmpty() && document()->resource(QTextDocument::ImageResource, QUrl(name)).isValid();
    if (!known) {
        QImage composed = picture.convertToFormat(QImage::Format_ARGB32);
        // The key colour compares with alpha forced opaque; matching pixels and fully transparent
        // ones take the back colour.
        const QRgb keyColour = composed.pixel(0, 0) | 0xFF000000u;
        const QRgb back = ToQColor(m_crBack).rgb();
        for (int y = 0; y < composed.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(composed.scanLine(y));
            for (int x = 0; x < composed.width(); ++x) {
                if ((line[x] | 0xFF000000u) == keyColour || qAlpha(line[x]) == 0)
                    line[x] = back;
            }
        }
        // The serial is never reset, so a name is not reused after ClearText.
        name = QStringLiteral("chatpicture:%1").arg(++m_nPictureSerial);
        document()->addResource(
            QTextDocument::ImageResource, QUrl(name), composed.convertToFormat(QImage::Format_RGB32));
        m_PictureNames.insert(key, name);
    }
    QTextImageFormat f;
    f.setName(name);
    // Shown at the caller's picture size.
    f.setWidth(picture.width());
    f.setHeight(picture.height());
    f.setVerticalAlignment(QTextCharFormat::AlignBottom);
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.insertImage(f);
    EndAppend(s, 0);
}

QVariant CChatRichEdit::loadResource(int, const QUrl&)
{
    // Nothing is loaded from files or the network; a picture shows only if it was added with
    // addResource.
    return QVariant();
}

void CChatRichEdit::ScrollToBottom()
{
    // Queued, so the maximum is read after control returns to the event loop, once the current
    // work has finished changing the text.
    QMetaObject::invokeMethod(
        this, [this] { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); },
        Qt::QueuedConnection);
}

void CChatRichEdit::ClearText()
{
    // Emptying the document rebuilds its root frame: the side margins set up
    // once must survive every table reset.
    const QTextFrameFormat root = document()->rootFrame()->frameFormat();
    clear();
    document()->rootFrame()->setFrameFormat(root);
    // The cached names go with the text, so the next InsertPicture adds its resource anew.
    m_PictureNames.clear();
    verticalScrollBar()->setValue(0);
}

QString CChatRichEdit::PlainTextForSave() const
{
    // Pictures appear in plain text as object replacement characters, which are dropped; lines are
    // joined with "\r\n".
    QString text = document()->toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::Nbsp, u' ');
    QStringList lines = text.split(u'\n');
    return lines.join(QStringLiteral("\r\n"));
}

bool CChatRichEdit::SaveTextTo(const QString& path) const
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        WriteLog("chat: cannot create %s", qUtf8Printable(path));
        return false;
    }
    const QByteArray bytes = Gbk::Encode(PlainTextForSave());
    // A short write or failed flush counts as failure, as does a path that cannot be opened.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        WriteLog("chat: writing %s failed", qUtf8Printable(path));
        return false;
    }
    return true;
}

void CChatRichEdit::SaveToTextFile()
{
    QString path;
    // When set, this callback replaces the file dialog; an empty answer means cancel.
    if (m_fnAskSavePath) {
        path = m_fnAskSavePath(this);
    } else {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.setNameFilter(QStringLiteral("文本文件(*.txt)"));
        // Overwriting an existing file is still confirmed.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
    }
    if (path.isEmpty())
        return; // cancelled
    // A file that cannot be created or written (a full disk) is reported
    // alike: a partial chat record is no saved one.
    if (!SaveTextTo(path))
        SkinMessageBox(QStringLiteral("保存聊天记录失败！"), QString(), 0, nullptr);
}

QMenu* CChatRichEdit::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    QAction* copy = menu->addAction(QStringLiteral("复制 (Ctrl+C)"));
    // Each action carries its command id as data.
    copy->setData(kCopyCommand);
    copy->setEnabled(textCursor().hasSelection());
    connect(copy, &QAction::triggered, this, &QTextEdit::copy);
    QAction* all = menu->addAction(QStringLiteral("全选 (Ctrl+A)"));
    all->setData(kSelectAllCommand);
    connect(all, &QAction::triggered, this, &QTextEdit::selectAll);
    menu->addSeparator();
    QAction* save = menu->addAction(QStringLiteral("保存聊天记录"));
    save->setData(kSaveCommand);
    // Save and auto-scroll are not done here; they go to the parent through ParentCommand, and the
    // check mark only shows the current m_bAutoScroll.
    connect(save, &QAction::triggered, this, [this] { Q_EMIT ParentCommand(kSaveCommand); });
    QAction* follow = menu->addAction(QStringLiteral("自动滚屏"));
    follow->setData(kAutoScrollCommand);
    follow->setCheckable(true);
    follow->setChecked(m_bAutoScroll);
    connect(follow, &QAction::triggered, this, [this] { Q_EMIT ParentCommand(kAutoScrollCommand); });
    return menu;
}

void CChatRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // Built anew each time, so Copy is enabled only when a selection exists at that moment.
    QMenu* menu = CreateContextMenu();
    menu->exec(event->globalPos());
    // exec blocks until the menu closes, so it can be deleted right away.
    delete menu;
}

QString CChatRichEdit::LinkAt(const QPoint& viewportPos) const
{
    return anchorAt(viewportPos);
}

void CChatRichEdit::ActivateLink(const QString& text, int mouseMessage)
{
    // Emitted for every link, before the scheme check, so listeners also see name links.
    Q_EMIT LinkClicked(text, mouseMessage);
    // Only a web address with the scheme http or https is opened; a user's
    // name or any other link text runs nothing.
    if (!IsWebAddress(text))
        return;
    // The wait cursor is held across the open call; m_fnOpenUrl replaces OpenUrl when set.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_fnOpenUrl)
        m_fnOpenUrl(text);
    else
        OpenUrl(text, SW_SHOW);
    QApplication::restoreOverrideCursor();
}

void CChatRichEdit::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first so selection still works; links fire on press, not release.
    QTextBrowser::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (const QString link = LinkAt(event->position().toPoint()); !link.isEmpty())
        ActivateLink(link, kLeftButtonDown);
}

void CChatRichEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click reports the link a second time, with the double-click message.
    QTextBrowser::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (const QString link = LinkAt(event->position().toPoint()); !link.isEmpty())
        ActivateLink(link, kLeftButtonDoubleClick);
}

void CChatRichEdit::mouseMoveEvent(QMouseEvent* event)
{
    QTextBrowser::mouseMoveEvent(event);
    // A hand over a link and an I-beam elsewhere, updated on every move since mouse tracking is
    // on.
    viewport()->setCursor(
        LinkAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}
