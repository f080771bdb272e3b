#include "games/climb/ClimbResultDlg.h"

#include "foundation/skin/SkinButton.h"
#include "frame/GameApp.h"
#include "games/climb/ClimbApp.h"
#include "games/climb/ClimbDlg.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <vector>

using namespace Climb;

namespace {

QColor ColorOf(COLORREF c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

CClimbResultDlg::CClimbResultDlg(CClimbDlg* dlg, QWidget* parent)
    : CSkinShapeDlg(parent)
    , m_pDlg(dlg)
{
    setWindowTitle(QStringLiteral("游戏结果"));
    setModal(false);
    hide();
    m_pContinue = new CSkinButton(this);
    m_pLeave = new CSkinButton(this);
    for (CSkinButton* b : { m_pContinue, m_pLeave })
        b->setFocusPolicy(Qt::NoFocus);
    connect(m_pContinue, &QPushButton::clicked, this, &CClimbResultDlg::OnContinue);
    connect(m_pLeave, &QPushButton::clicked, this, &CClimbResultDlg::OnLeave);
}

CClimbResultDlg::~CClimbResultDlg() = default;

void CClimbResultDlg::ShowRecord(const ClimbResult& record)
{
    m_Record = record;
    CLayoutController& layout = m_pDlg->View().Layout();
    const LayoutElement* sheet = layout.FindElementByName(QStringLiteral("结果图片-00"));
    const QSize fallback = sheet ? QSize(sheet->m_rcPos.Width(), sheet->m_rcPos.Height()) : QSize(260, 206);
    CGameApp* app = CGameApp::Instance();
    const QString pic = app ? app->GetPicDir() : QString();
    // The window takes the picture's size and shape; the table around the
    // sheet's rounded corners stays in sight.
    SetShapeFile(
        pic + QStringLiteral("result.bmp"), kShapeKey, kShapeTolerance, fallback.width(), fallback.height());
    const QSize size = this->size();
    if (QWidget* view = parentWidget())
        move(view->mapToGlobal(
            QPoint((view->width() - size.width()) / 2, (view->height() - size.height()) / 2 - 30)));
    auto place = [&](CSkinButton* b, const char* element, const char* strip, int fallbackX) {
        b->SetBitmapFile(pic + QString::fromUtf8(strip), false, 0, 0, QString());
        const LayoutElement* e = layout.FindElementByName(QString::fromUtf8(element));
        if (sheet && e)
            b->move(e->m_rcPos.left - sheet->m_rcPos.left, e->m_rcPos.top - sheet->m_rcPos.top);
        else
            b->move(fallbackX, size.height() - 36);
        b->show();
    };
    place(m_pContinue, "结果继续-00", "继续.bmp", 40);
    place(m_pLeave, "结果退出-00", "离开.bmp", size.width() - 110);
    m_pContinue->setEnabled(true);

    const int own = m_pDlg->OwnSeat();
    const bool coins = m_pDlg->GameType() == 1;
    const auto rows = ClimbText::RowsFromSeat(own);
    for (int u = 0; u < kSeats; ++u) {
        const int s = rows[std::size_t(u)];
        m_Names[std::size_t(u)] = m_pDlg->NameOf(s);
        m_Values[std::size_t(u)]
            = ClimbText::SignedChange(coins ? record.coins[std::size_t(s)] : record.scores[std::size_t(s)]);
    }
    // The own seat's outcome, as the record shown says it.
    const bool won = IsSeat(own) && record.seats[std::size_t(own)].m_bWon != 0;
    if (auto* climb = dynamic_cast<CClimbApp*>(CGameApp::Instance()))
        climb->PlaySoundGated(won ? QStringLiteral("win.wav") : QStringLiteral("Lose.wav"));
    m_pDlg->View().Clock().Start(3, 30, CClimbDlg::TIMER_READY);
    show();
    raise();
    update();
}

void CClimbResultDlg::OnContinue()
{
    if (m_pDlg->IsLooker())
        return;
    if (CGameApp* app = CGameApp::Instance())
        app->PlaySoundFile(app->GetSoundDir() + QStringLiteral("Hit.wav"), -1, false);
    if (m_pDlg->SendReady(nullptr, 0)) {
        m_pDlg->View().Clock().Hide(true, true);
        m_pContinue->setEnabled(false);
    }
}

void CClimbResultDlg::OnLeave()
{
    m_pDlg->CloseTable();
}

void CClimbResultDlg::OnDrawContent(QPainter& p)
{
    if (!BackImage().IsLoaded())
        p.fillRect(rect(), QColor(40, 60, 90));
    CLayoutController& layout = m_pDlg->View().Layout();
    const LayoutElement* sheet = layout.FindElementByName(QStringLiteral("结果图片-00"));
    if (!sheet)
        return;
    const QFont font = TextFont();
    p.setFont(font);
    auto cell = [&](const QString& name, const QString& text, int flags) {
        const LayoutElement* e = layout.FindElementByName(name);
        if (!e)
            return;
        const QRect r(e->m_rcPos.left - sheet->m_rcPos.left, e->m_rcPos.top - sheet->m_rcPos.top,
            e->m_rcPos.Width(), e->m_rcPos.Height());
        p.setPen(ColorOf(e->GetTextColor()));
        // A name wider than its cell ends with an ellipsis, never clipped.
        p.drawText(r, flags, p.fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
    };
    const int centred = Qt::AlignCenter | Qt::TextSingleLine;
    cell(QStringLiteral("结果昵称-00"), QStringLiteral("昵 称"), centred);
    cell(QStringLiteral("结果金币-00"),
        m_pDlg->GameType() == 1 ? QStringLiteral("金币") : QStringLiteral("积分"), centred);
    for (int u = 1; u <= kSeats; ++u) {
        cell(QString::asprintf("结果昵称-%02d", u), m_Names[std::size_t(u - 1)], centred);
        cell(QString::asprintf("结果金币-%02d", u), m_Values[std::size_t(u - 1)], centred);
    }
    // The server's text: wrapped into its place, the last line that fits
    // ending with an ellipsis when more would follow, in the colour of the
    // last score cell drawn.
    const LayoutElement* textCell = layout.FindElementByName(QStringLiteral("结果文字-00"));
    if (!textCell)
        return;
    const QRect area = TextArea();
    p.setPen(TextColour());
    const int step = QFontMetrics(font).lineSpacing();
    const QStringList lines = TextLines();
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(area.left(), area.top() + i * step, area.width(), step),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lines.at(i));
}

QFont CClimbResultDlg::TextFont()
{
    QFont font(QStringLiteral("新宋体"));
    font.setPixelSize(12);
    return font;
}

QRect CClimbResultDlg::TextArea() const
{
    CLayoutController& layout = m_pDlg->View().Layout();
    const LayoutElement* sheet = layout.FindElementByName(QStringLiteral("结果图片-00"));
    const LayoutElement* e = layout.FindElementByName(QStringLiteral("结果文字-00"));
    if (!sheet || !e)
        return {};
    return QRect(e->m_rcPos.left - sheet->m_rcPos.left, e->m_rcPos.top - sheet->m_rcPos.top,
        e->m_rcPos.Width(), e->m_rcPos.Height());
}

QStringList CClimbResultDlg::TextLines() const
{
    // The players' names as the rows show them keep whole on a line.
    return WrapResultText(
        m_Record.text, TextFont(), TextArea().size(), QStringList(m_Names.begin(), m_Names.end()));
}

QColor CClimbResultDlg::TextColour() const
{
    const LayoutElement* last = m_pDlg->View().Layout().FindElementByName(QStringLiteral("结果金币-04"));
    return last ? ColorOf(last->GetTextColor()) : QColor(Qt::black);
}

namespace {

// The rest of a text from `from` on one line of `width`: whole when it
// fits, else cut with an ellipsis. A run held together at the end (the
// score that ends the result) stays whole when it fits on its own, and what
// precedes it gives way.
QString ElideRest(const QString& text, const QString& glued, const std::vector<qsizetype>& source,
    qsizetype from, const QFontMetrics& metrics, int width)
{
    const QString rest = text.mid(from).simplified();
    if (metrics.horizontalAdvance(rest) <= width)
        return rest;
    qsizetype lastBreak = -1; // in the copy
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, glued);
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < glued.size(); at = breaks.toNextBoundary())
        if (source[std::size_t(at)] > from)
            lastBreak = at;
    const QStringView run = lastBreak > 0 ? QStringView(glued).mid(lastBreak) : QStringView();
    if (run.contains(QChar(0x00A0)) || run.contains(QChar(0x2060))) {
        const qsizetype cut = source[std::size_t(lastBreak)];
        const QString tail = text.mid(cut).simplified();
        const int room = width - metrics.horizontalAdvance(tail);
        if (room > metrics.horizontalAdvance(QChar(0x2026)))
            return metrics.elidedText(text.mid(from, cut - from).simplified(), Qt::ElideRight, room) + tail;
    }
    return metrics.elidedText(rest, Qt::ElideRight, width);
}

} // namespace

QStringList CClimbResultDlg::WrapResultText(
    const QString& text, const QFont& font, const QSize& area, const QStringList& whole)
{
    QStringList lines;
    if (text.isEmpty() || area.width() <= 0)
        return lines;
    const QFontMetrics metrics(font);
    const int step = metrics.lineSpacing();
    // Some runs read as one thing and hold together on a line: a score
    // ("分 640 : 90", the spaces beside its digits and colons) and each of
    // the given names. The layout is made of a copy where such spaces do
    // not break and word joiners stand between a name's characters; the
    // lines are cut from the text itself, through the copy's map back to it.
    const qsizetype n = text.size();
    std::vector<bool> joined(std::size_t(n), false); // no break after character i
    auto holds = [](QChar c) { return c.isDigit() || c == u':'; };
    for (const QString& name : whole) {
        if (name.size() < 2)
            continue;
        for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + name.size()))
            for (qsizetype i = at; i < at + name.size() - 1; ++i)
                joined[std::size_t(i)] = true;
    }
    QString glued;
    std::vector<qsizetype> source; // the text's index of each character of the copy
    glued.reserve(n * 2);
    source.reserve(std::size_t(n) * 2 + 1);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const bool scoreSpace
            = c == u' ' && ((i > 0 && holds(text.at(i - 1))) || (i + 1 < n && holds(text.at(i + 1))));
        glued += scoreSpace ? QChar(0x00A0) : c;
        source.push_back(i);
        if (joined[std::size_t(i)] && !c.isHighSurrogate() && i + 1 < n) {
            glued += QChar(0x2060);
            source.push_back(i + 1);
        }
    }
    source.push_back(n);
    QTextLayout layout(glued, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qsizetype lastStart = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        // A line below the area: the line before takes the rest, cut with an
        // ellipsis. The first line always shows (nothing is clipped).
        if (!lines.isEmpty() && (lines.size() + 1) * step > area.height()) {
            lines.back() = ElideRest(text, glued, source, lastStart, metrics, area.width());
            break;
        }
        const qsizetype from = source[std::size_t(line.textStart())];
        const qsizetype to = source[std::size_t(line.textStart() + line.textLength())];
        lastStart = from;
        lines << text.mid(from, to - from).trimmed();
    }
    layout.endLayout();
    return lines;
}
