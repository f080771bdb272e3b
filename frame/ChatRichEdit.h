#pragma once
// The frame's chat output: a read-only text box that shows chat lines as
// formatted runs with pictures, keeps about 600 lines, follows new text,
// copies through its context menu (which also asks its parent to save the
// text or switch the following), saves its text as a GBK text file and
// reports clicks on link text. The document is built with text cursors and
// character formats only; no outside text is ever read as HTML.
#include "foundation/skin/SkinScrollBar.h"
#include "frame/ChatSink.h"

#include <QHash>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <functional>

class QMenu;

class CChatRichEdit : public QTextBrowser, public IChatSink {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 600;
    static constexpr int kLineCutChars = 100;
    static constexpr int kCopyCommand = 1044;
    static constexpr int kSelectAllCommand = 1045;
    // Items of the context menu that go to the parent as its commands.
    static constexpr int kSaveCommand = 32773;
    static constexpr int kAutoScrollCommand = 32775;
    static constexpr int kLeftButtonDown = 513; // the mouse messages a link report carries
    static constexpr int kLeftButtonDoubleClick = 515;

    explicit CChatRichEdit(QWidget* parent = nullptr);
    ~CChatRichEdit() override;

    // Prepares the box once its parent has placed it: link reports, margins,
    // background, skinned scroll bar. True when pictures can be inserted.
    bool Setup();
    void SetBackColor(COLORREF colour);
    COLORREF BackColor() const { return m_crBack; }

    // IChatSink
    void AppendFormatted(const QString& text, COLORREF colour, bool link, int sizeStep, const QString& face,
        bool bold) override;
    void AppendPlain(const QString& text) override;
    void InsertPicture(const QImage& picture) override;
    ChatTextFormat CurrentFormat() const override;
    void SetCurrentFormat(const ChatTextFormat& format) override;
    void SetStartIndent(int twips) override;
    void SetRedraw(bool on) override;
    void ScrollToBottom() override;

    // Asks for a file name and writes the text there (GBK, CRLF, without
    // pictures); "保存聊天记录失败！" when the file cannot be created.
    void SaveToTextFile();
    // Writes the text to `path`; false when the file cannot be created or
    // written (both logged).
    bool SaveTextTo(const QString& path) const;
    // The box's text as it is saved: lines joined by CRLF, pictures left out.
    QString PlainTextForSave() const;

    // Empties the box and scrolls to the top.
    void ClearText();
    // Number of lines (paragraphs) the box holds.
    int LineCount() const;

    // The context menu as shown at a right click (the caller owns it).
    QMenu* CreateContextMenu();
    // The link text at a point of the viewport, empty when none.
    QString LinkAt(const QPoint& viewportPos) const;
    // What a left press or double click on a link does: report it, then
    // open it when it is a web address.
    void ActivateLink(const QString& text, int mouseMessage);

    bool m_bAutoScroll = true;
    QString m_strFace = QStringLiteral("宋体");
    CSkinScrollBar m_ScrollSkin;

    // Every picture the box shows was added by InsertPicture; nothing is
    // ever fetched from a file or the network.
    QVariant loadResource(int type, const QUrl& name) override;

    // Replaceable for tests: the save-file question (empty: cancelled) and
    // the opener of web addresses (OpenUrl by default).
    std::function<QString(QWidget* parent)> m_fnAskSavePath;
    std::function<int(const QString& url)> m_fnOpenUrl;

Q_SIGNALS:
    // A click on link text (WM_CHAT_LINK): the text and the mouse message.
    void LinkClicked(const QString& text, int mouseMessage);
    // A context menu item that the parent carries out (save, auto-scroll).
    void ParentCommand(int id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The selection and view kept across one append.
    struct ViewState {
        bool visible = false;
        int anchor = 0;
        int position = 0;
        int scroll = 0;
        int scrollMax = 0;
    };
    ViewState BeginAppend();
    void EndAppend(const ViewState& state, int removedChars);
    // Removes the oldest line when the box is over its cap; the number of
    // characters removed.
    int CapLines();
    void InsertRun(const QString& text, const QTextCharFormat& format, bool link);

    COLORREF m_crBack = RGB(233, 233, 233);
    QTextCharFormat m_fmtCurrent;
    QHash<quint64, QString> m_PictureNames;
    int m_nRedrawOff = 0;
    int m_nPictureSerial = 0;
};
