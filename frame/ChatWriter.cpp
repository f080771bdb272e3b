/*
 * Renders chat mark-up into an IChatSink. Each text is encoded to GBK and split at emote codes.
 * Each piece between codes is parsed into tagged runs, which are appended either with their own
 * format or in the box's current format, and each emote code becomes its table picture. The
 * CChatWriter methods build user lines, header lines and coloured notices from these appends;
 * until Attach has stored a box they write nothing but still return true.
 */
#include "frame/ChatWriter.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/SkinPaths.h"
#include "frame/ChatMarkup.h"
#include "frame/EmoteTable.h"

namespace {

const QString kDefaultFace = QStringLiteral("宋体");

enum class RunStyle { Formatted, Plain };

// Appends the runs of one piece (the text between two emote codes).
void AppendPiece(IChatSink& box, const QByteArray& piece, RunStyle style, COLORREF defaultColour,
    int defaultSizeStep, const QString& defaultFace)
{
    // An empty piece occurs when a text starts with an emote code or two codes stand side by side;
    // nothing is appended for it.
    if (piece.isEmpty())
        return;
    std::vector<ChatSegment> runs;
    runs.reserve(8);
    // A piece that needs more runs than allowed shows the runs found so far.
    ParseChatMarkup(piece, runs, kMaxChatSegments);
    for (const ChatSegment& run : runs) {
        if (run.text.isEmpty())
            continue;
        const QString text = Gbk::Decode(run.text, false);
        if (style == RunStyle::Plain) {
            box.AppendPlain(text);
            continue;
        }
        // A run colour of -1 means its tags set none, so the caller's default applies; a size step
        // of 0 likewise falls back to the default step.
        const COLORREF colour = run.colour == -1 ? defaultColour : COLORREF(run.colour);
        const int sizeStep = run.sizeStep != 0 ? run.sizeStep : defaultSizeStep;
        QString face = Gbk::Decode(run.face);
        // The face falls back first to the caller's default face, then to "宋体".
        if (face.isEmpty())
            face = defaultFace.isEmpty() ? kDefaultFace : defaultFace;
        box.AppendFormatted(text, colour, run.link, sizeStep, face, run.bold);
    }
}

void Walk(IChatSink& box, const QString& text, RunStyle style, COLORREF defaultColour, int defaultSizeStep,
    const QString& defaultFace)
{
    const QByteArray bytes = Gbk::Encode(text);
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype at = -1;
        // Searches from `pos`; the result is the emote's table index, and `at` receives the byte
        // offset of its code.
        const int index = FindEmoteCode(bytes, &at, pos);
        if (index < 0) {
            AppendPiece(box, bytes.mid(pos), style, defaultColour, defaultSizeStep, defaultFace);
            return;
        }
        // Tags never reach across an emote: each piece is parsed on its own.
        AppendPiece(box, bytes.mid(pos, at - pos), style, defaultColour, defaultSizeStep, defaultFace);
        const EmoteEntry* entry = GetEmoteEntry(index);
        // A missing entry or an entry without a picture shows nothing, but its code is still
        // skipped below.
        if (entry && !entry->picture.IsNull())
            box.InsertPicture(entry->picture.Image());
        // Resumes right after the code: a code of n bytes found at offset 10 makes the next piece
        // start at 10 + n.
        pos = at + EmoteCode(index).size();
    }
}

} // namespace

void AppendMarkup(CChatWriter& writer, const QString& text, COLORREF defaultColour, int defaultSizeStep,
    const QString& defaultFace)
{
    if (IChatSink* box = writer.Box())
        Walk(*box, text, RunStyle::Formatted, defaultColour, defaultSizeStep, defaultFace);
}

void AppendMarkupPlain(CChatWriter& writer, const QString& text)
{
    if (IChatSink* box = writer.Box())
        Walk(*box, text, RunStyle::Plain, 0, 0, QString());
}

bool CChatWriter::Attach(IChatSink* box)
{
    m_pBox = box;
    return true;
}

bool CChatWriter::AddColoredText(const QString& text, COLORREF colour)
{
    // The placeholder is replaced before the tag is built, so the tag carries a real colour.
    if (colour == kDefaultColour)
        colour = m_crDefault;
    // The colour goes in front of the text as a signed decimal tag, and the same colour is passed
    // as the default. For example, RGB(255, 0, 0) becomes "<c=255>".
    const QString marked
        = QStringLiteral("<c=%1>").arg(static_cast<long>(static_cast<std::int32_t>(colour))) + text;
    AppendMarkup(*this, marked, colour, 0, QString());
    return true;
}

bool CChatWriter::AddLine(const QString& text, int sizeStep, const QString& face)
{
    AppendMarkup(*this, text, m_crLine, sizeStep, face);
    // The line break is a separate mark-up call in the same colour, size and face, so it is
    // formatted like the line it ends.
    AppendMarkup(*this, QStringLiteral("\n"), m_crLine, sizeStep, face);
    return true;
}

bool CChatWriter::AddText(const QString& text, bool lineBreak, int sizeStep, const QString& face)
{
    AppendMarkup(*this, text, m_crText, sizeStep, face);
    if (lineBreak)
        AppendMarkup(*this, QStringLiteral("\n"), m_crText, sizeStep, face);
    return true;
}

bool CChatWriter::AddUserLine(const QString& speaker, const QString* target, const QString& message,
    COLORREF colour, bool withTime, int sizeStep, const QString& face, bool withIcon)
{
    if (!m_pBox)
        return true;
    // Redrawing stays off across the many appends below; switching it back on at the end repaints
    // once.
    m_pBox->SetRedraw(false);
    if (withTime) {
        const QTime now = m_fnNow();
        AppendMarkup(*this, QString::asprintf("( %02d:%02d:%02d )", now.hour(), now.minute(), now.second()),
            m_crInfo, 0, QString());
        AppendMarkup(*this, QStringLiteral("\n"), m_crInfo, 0, QString());
    }
    // Names are the users' own: they are shown, never read as mark-up.
    AddColoredText(ChatPlainText(speaker), kDefaultColour);
    if (target) {
        AppendMarkup(*this, QStringLiteral(" 对 "), m_crInfo, 0, QString());
        AddColoredText(ChatPlainText(*target), kDefaultColour);
    }
    if (withIcon) {
        // The icon is loaded from bitmap resource 10001 on the first icon line and kept; a preset
        // m_imgUserIcon is used as it is.
        if (m_imgUserIcon.isNull())
            m_imgUserIcon = QImage(SkinPaths::BitmapResource(SkinPaths::ProgramModule(), 10001));
        m_pBox->InsertPicture(m_imgUserIcon);
        AppendMarkup(*this, QStringLiteral(" "), RGB(0, 0, 0), 0, QString());
    } else {
        AppendMarkup(*this, QStringLiteral("："), RGB(0, 0, 0), 0, QString());
    }
    AppendMarkup(*this, message, colour, sizeStep, face);
    AppendMarkup(*this, QStringLiteral("\n"), colour, sizeStep, face);
    m_pBox->SetRedraw(true);
    return true;
}

bool CChatWriter::AddHeaderLine(
    const QString& title, const QString& message, const ChatTextFormat& format, const QString& timeText)
{
    if (!m_pBox)
        return true;
    m_pBox->SetRedraw(false);
    // The header always begins on a new line, and the header paragraph has no indent.
    m_pBox->AppendFormatted(QStringLiteral("\n"), RGB(0, 0, 0), false, 0, kDefaultFace, false);
    m_pBox->SetStartIndent(0);
    QString header;
    if (!timeText.isEmpty()) {
        header = QStringLiteral("%1 ( %2 )").arg(title, timeText);
    } else {
        const QTime now = m_fnNow();
        header = title + QString::asprintf(" ( %02d:%02d:%02d )", now.hour(), now.minute(), now.second());
    }
    m_pBox->AppendFormatted(header, RGB(0, 128, 64), false, 0, kDefaultFace, false);
    m_pBox->AppendFormatted(QStringLiteral("\n"), RGB(0, 128, 64), false, 0, kDefaultFace, false);
    // The message paragraphs below the header are indented by 230 twips.
    m_pBox->SetStartIndent(230);
    // The box's format is saved and restored around the plain message, so later plain appends keep
    // their former format.
    const ChatTextFormat kept = m_pBox->CurrentFormat();
    m_pBox->SetCurrentFormat(format);
    AppendMarkupPlain(*this, message);
    m_pBox->SetCurrentFormat(kept);
    // Unlike AddUserLine, a header line scrolls the box to its end.
    m_pBox->ScrollToBottom();
    m_pBox->SetRedraw(true);
    return true;
}
