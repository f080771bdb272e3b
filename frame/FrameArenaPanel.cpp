// The arena frame's own look: the match panel under the HTML pane (own
// rank in digit pictures, portrait, match number, the two match texts, the
// participants and the match clock), the title with the room name and
// table, the chat input's history and the dialect voice clips of speech.
#include "frame/GameFrameDlg.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/pictures/ColorConvert.h"
#include "frame/ArenaTexts.h"
#include "frame/ChatRules.h"
#include "frame/GameApp.h"
#include "frame/HtmlPane.h"
#include "frame/wire/ArenaRecords.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

namespace {
const QColor kPanelText(169, 216, 202);
const QColor kPanelTextYellow(255, 255, 0);
// Offsets of the match information the panel reads.
constexpr qsizetype kFirstPanelText = 244;
constexpr qsizetype kSecondPanelText = 292;
constexpr qsizetype kPanelTextWidth = 48;
constexpr qsizetype kMatchNumber = 356;
constexpr qsizetype kParticipants = 360;
// The room block's clock flag (message +64).
constexpr qsizetype kClockFlag = 64 - ArenaRoomInfo::kBlockOffset;
constexpr qsizetype kRoomNameWidth = 48;
constexpr int kChatHistory = 40;
// The skin's small font: the participants and the match clock.
constexpr int kSmallFontPixels = 12;

std::int32_t I32At(const QByteArray& block, qsizetype at)
{
    return block.size() >= at + 4 ? std::int32_t(Wire::GetU32(block.constData() + at)) : 0;
}

QString TextAt(const QByteArray& block, qsizetype at, qsizetype width)
{
    return block.size() >= at + width ? Gbk::Decode(block.constData() + at, width) : QString();
}

QFont PanelFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("新宋体"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
} // namespace

void CGameFrameDlg::DrawDigits(QPainter& painter, const CSkinImage& strip, long value, int x, int y)
{
    const int w = strip.Width() / 10;
    if (w <= 0 || !strip.IsLoaded())
        return;
    const QByteArray digits = QByteArray::number(qlonglong(value));
    for (char c : digits) {
        const int d = c >= '0' && c <= '9' ? c - '0' : 0;
        strip.DrawPart(&painter, x, y, w, strip.Height(), d * w, 0);
        x += w;
    }
}

QFont CGameFrameDlg::MatchPanelSmallFont(const QString& text, int width)
{
    QFont font = PanelFont(kSmallFontPixels, false);
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    if (needed > width && needed > 0)
        font.setStretch(std::max(50, 100 * width / needed));
    return font;
}

Rect CGameFrameDlg::MatchClockRect() const
{
    const Rect P = PanelArea();
    const int y0 = m_pHtmlPane ? m_pHtmlPane->geometry().bottom() + 1 : P.top;
    return Rect { P.right - 132, y0 + 128, P.right - 132 + 130, y0 + 128 + 16 };
}

void CGameFrameDlg::DrawMatchPanel(QPainter& p)
{
    const Rect P = PanelArea();
    const int x0 = P.right - kPanelWidth;
    const int y0 = m_pHtmlPane->geometry().bottom() + 1;

    if (const UserRecord* me = FindUserById(OwnId())) {
        const auto rank = std::int32_t(me->roomSlot);
        if (rank != 0)
            DrawDigits(p, m_imgRankDigits, long(rank), ArenaTexts::RankDigitsX(x0, rank), y0 + 80);
        if (CDib* portrait = GetPortrait(me->portrait, 0, false); portrait && !portrait->IsNull())
            p.drawImage(P.right - 52, y0 + 85, portrait->Image());
    }

    const std::int32_t participants = I32At(m_MatchInfo, kParticipants);
    if (const std::int32_t number = I32At(m_MatchInfo, kMatchNumber); number != 0)
        DrawDigits(p, m_imgMatchDigits, long(number), ArenaTexts::MatchNumberX(x0, participants), y0 + 100);

    p.setFont(PanelFont(16, true));
    p.setPen(kPanelText);
    p.drawText(QRect(x0 + 5, y0 + 10, kPanelWidth, 20),
        Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
        TextAt(m_MatchInfo, kFirstPanelText, kPanelTextWidth));
    p.setFont(PanelFont(14, false));
    p.setPen(kPanelTextYellow);
    p.drawText(QRect(x0 + 5, y0 + 35, kPanelWidth, 20),
        Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
        TextAt(m_MatchInfo, kSecondPanelText, kPanelTextWidth));

    // The small lines share the panel's last row, in the skin's small font.
    p.setPen(kPanelText);
    if (participants != 0) {
        const QString text = ArenaTexts::ParticipantsText(participants);
        p.setFont(MatchPanelSmallFont(text, 216));
        p.drawText(
            QRect(x0 + 10, y0 + 128, 216, 16), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    if (I32At(m_RoomBlock, kClockFlag) != 0) {
        const Rect clock = MatchClockRect();
        // The widest clock keeps one font from second to second.
        p.setFont(MatchPanelSmallFont(ArenaTexts::MatchClockText(99 * 3600 + 59 * 60 + 59), clock.Width()));
        p.drawText(QRect(clock.left, clock.top, clock.Width(), clock.Height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            ArenaTexts::MatchClockText(m_nMatchSeconds));
    }
}

void CGameFrameDlg::LoadArenaPanelPictures()
{
    static constexpr unsigned kIds[] = { 2258, 2259 };
    for (int i = 0; i < 2; ++i)
        m_imgArenaPanel[i].SetResource(SkinPaths::ProgramModule(), kIds[i], true);
}

void CGameFrameDlg::UpdateArenaTitle()
{
    const int half = m_imgTitleLeft.Width() / 2;
    const QString spaces(half / 8 + (half % 8 ? 1 : 0), QLatin1Char(' '));
    const QString room = TextAt(m_RoomBlock, 0, kRoomNameWidth);
    QString caption;
    QString windowText;
    if (const UserRecord* me = GetMyUser()) {
        // The server's number may be anything: shown one higher, never wrapped.
        const qlonglong table = qlonglong(me->tableNumber) + 1;
        caption = QStringLiteral("%1 %2 %3号桌").arg(spaces, room).arg(table);
        windowText = QStringLiteral("%1 %2号桌").arg(room).arg(table);
    } else {
        caption = QStringLiteral("%1 %2  ").arg(spaces, room).trimmed();
        windowText = QStringLiteral("%1 ").arg(room).trimmed();
    }
    SetTitle(caption, false);
    setWindowTitle(windowText);
    m_crTitle = RGB(255, 255, 255);
    InvalidateTitleBar();
}

void CGameFrameDlg::RememberChatLine(const QString& text)
{
    if (m_pChatInput->findText(text, Qt::MatchExactly) < 0)
        m_pChatInput->addItem(text);
    while (m_pChatInput->count() > kChatHistory)
        m_pChatInput->removeItem(0);
}

QString CGameFrameDlg::PlayDialectClip(const QString& text)
{
    // Only a clip the own folder holds, by its exact name, is played.
    if (!ChatRules::IsPlayableClipName(text, m_VoiceFiles))
        return text;
    if (CGameApp* app = CGameApp::Instance()) {
        const QString path = app->GetSoundDir() + QStringLiteral("本土话/") + text;
        const QFileInfo clip(path);
        if (clip.isFile() && !clip.isSymLink())
            app->PlaySoundFile(path, -1, false);
    }
    return ArenaTexts::ClipShownName(text);
}
