/*
 * Shows a modeless, skin-shaped result sheet over the table view after a hand, built from a
 * fixed-size game-over record that SetRecord copies in. Open hides the sheet and takes the record,
 * then either creates the window or runs OnInitDialog again. OnInitDialog reads the nicknames,
 * plays the win or lose sound, skins and places the two buttons, centres the window on the view
 * and may start the table clock's ready countdown. Painting goes through SheetTexts, which packs
 * host state into a LandlordSheet::Input, then through LandlordSheet::Texts and Paint, which place
 * each text at a layout element measured from the sheet's corner element. The two buttons reach
 * the game only through the host.
 */
#include "games/landlord/LandlordResultDlg.h"

#include "foundation/core/Log.h"
#include "foundation/core/ProgramPaths.h"
#include "foundation/pictures/ColorConvert.h"
#include "foundation/pictures/Dib.h"
#include "foundation/pictures/DrawHelpers.h"
#include "foundation/skin/DlgItem.h"
#include "frame/GameApp.h"
#include "games/common/TurnClock.h"
#include "games/landlord/LandlordResultText.h"
#include "layout/GameView.h"

#include <QPainter>

namespace {
// Every sheet element is measured from this element's corner, so the texts move together with it.
const QString kSheetCorner = QStringLiteral("结果图片-00");
}

CLandlordResultDlg::CLandlordResultDlg(ILandlordResultHost* host, CGameView* view)
    : CSkinShapeDlg(view)
    , m_pHost(host)
    , m_pView(view)
    , m_btnContinue(this)
    , m_btnLeave(this)
    , m_Record(LandlordResult::kRecordSize, '\0')
{
    setWindowTitle(QStringLiteral("游戏结果"));
    setModal(false);
    m_font = QFont(QStringLiteral("宋体"));
    m_font.setPixelSize(12);
    SetDlgItemId(&m_btnContinue, IDC_CONTINUE);
    SetDlgItemId(&m_btnLeave, IDC_LEAVE);
    m_btnContinue.setDefault(true);
    connect(&m_btnContinue, &QPushButton::clicked, this, [this] { OnContinue(); });
    connect(&m_btnLeave, &QPushButton::clicked, this, [this] { OnLeave(); });
}

CLandlordResultDlg::~CLandlordResultDlg() = default;

bool CLandlordResultDlg::SetRecord(const void* data, qsizetype size)
{
    // A null pointer or any size other than kRecordSize is refused; a 200-byte record, for
    // example, leaves the previous hand's bytes in m_Record.
    if (!data || size != LandlordResult::kRecordSize) {
        WriteLog("Landlord result: game-over record of %lld bytes refused", static_cast<long long>(size));
        return false;
    }
    m_Record = QByteArray(static_cast<const char*>(data), size);
    return true;
}

bool CLandlordResultDlg::Open(const void* data, qsizetype size)
{
    // The sheet is hidden before the record check, so a refused record leaves it closed rather
    // than showing the old hand.
    hide();
    if (!SetRecord(data, size))
        return false;
    // A window that already exists is set up again through OnInitDialog; otherwise Create builds
    // it.
    if (IsCreated())
        OnInitDialog();
    else
        Create();
    show();
    // Shown again, the window keeps its old place in the stacking order:
    // it comes up over the table as a new window would.
    raise();
    update();
    return true;
}

void CLandlordResultDlg::PlaySound(const QString& file)
{
    if (CGameApp* app = CGameApp::Instance())
        app->PlaySoundFile(app->GetSoundDir() + file, -1, false);
}

void CLandlordResultDlg::SetButtonStrip(CSkinButton& button, const QString& file, const QString& caption)
{
    const CGameApp* app = CGameApp::Instance();
    const QString path = app ? app->GetPicDir() + file : QString();
    // The skin's strip carries its label; the default strip that stands in
    // for a missing one gets the caption as text.
    button.setText(FileExists(path) ? QString() : caption);
    button.SetBitmapFile(path.isEmpty() ? CSkinButton::DefaultStripFile() : path, false, 0, 0, QString());
}

bool CLandlordResultDlg::OnInitDialog()
{
    CSkinShapeDlg::OnInitDialog();
    const CGameApp* app = CGameApp::Instance();
    // The shape comes from result.bmp in the picture directory, cut out by the key colour and
    // tolerance; with no app the path is empty.
    SetShapeFile(app ? app->GetPicDir() + QStringLiteral("result.bmp") : QString(), kShapeKey,
        kShapeTolerance, kFallbackWidth, kFallbackHeight);
    // Falls back to the fixed size when the shape gave the window no area.
    if (width() == 0 || height() == 0)
        resize(kFallbackWidth, kFallbackHeight);

    for (int seat = 0; seat < LandlordResult::kSeats; ++seat)
        m_Names[seat] = m_pHost ? m_pHost->GetUserNameBySeat(std::uint8_t(seat)) : QString();

    // 255 stands for no seat and WonFlag rejects it, so with no host the lose sound plays. The
    // sound follows the own seat's flag, while the outcome text follows the landlord's.
    const int mySeat = m_pHost ? m_pHost->GetMySeat() : 255;
    PlaySound(
        LandlordResult::WonFlag(m_Record, mySeat) ? QStringLiteral("win.wav") : QStringLiteral("Lose.wav"));

    SetButtonStrip(m_btnLeave, QStringLiteral("离开.bmp"), QStringLiteral("离开"));
    SetButtonStrip(m_btnContinue, QStringLiteral("继续.bmp"), QStringLiteral("继续"));
    // Fixed positions inside the sheet, not taken from the layout.
    m_btnLeave.move(30, 170);
    m_btnContinue.move(170, 170);

    // Onlookers see both buttons disabled; OnContinue checks again.
    const bool looker = m_pHost && m_pHost->IsLooker();
    m_btnLeave.setEnabled(!looker);
    m_btnContinue.setEnabled(!looker);

    if (m_pView) {
        // The sheet is its own top-level window, so the view's centre is taken in screen
        // coordinates: a centre at (600, 400) with a 261 x 185 sheet puts its corner at (470,
        // 308).
        const QPoint centre = m_pView->mapToGlobal(m_pView->rect().center());
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }

    // The countdown starts only for game types with HasReadyCountdown true, and only when the host
    // has a clock.
    if (m_pHost && LandlordResult::HasReadyCountdown(m_pHost->GameType()))
        if (CTurnClock* clock = m_pHost->TableClock())
            clock->Start(kCountdownViewPos, kCountdownSeconds, kCountdownTimer);
    return true;
}

namespace LandlordSheet {
namespace {
QRect ElementRect(CGameView* view, const QString& name)
{
    if (!view)
        return {};
    // A missing or empty element gives a null rect, which Paint takes as unplaced and skips.
    const Rect r = view->Layout().GetElementOffsetRect(name, kSheetCorner);
    return r.IsEmpty() ? QRect() : r.ToQRect();
}

COLORREF ElementColor(CGameView* view, const QString& name)
{
    const LayoutElement* e = view ? view->Layout().FindElementByName(name) : nullptr;
    // The colour is 0 when the view or the element is missing.
    return e ? e->GetTextColor() : 0;
}
} // namespace

std::vector<CLandlordResultDlg::SheetText> Texts(CGameView* view, const Input& in)
{
    std::vector<CLandlordResultDlg::SheetText> texts;
    // Empty texts are dropped here. A game type without a score column loses its heading this way,
    // because ScoreHeading returns an empty string for it.
    auto add = [&](const QString& element, const QString& text, COLORREF colour, bool centred) {
        if (!text.isEmpty())
            texts.push_back({ element, text, colour, centred });
    };
    const QString nameHead = QStringLiteral("结果昵称-00");
    const QString scoreHead = QStringLiteral("结果金币-00");
    add(nameHead, QStringLiteral("昵 称"), ElementColor(view, nameHead), true);
    add(scoreHead, in.scoreHeading, ElementColor(view, scoreHead), true);

    const QString outcome = QStringLiteral("结果文字-00");
    // The outcome follows the landlord seat's won flag and is the only text that is left-aligned
    // and spans two lines.
    add(outcome,
        LandlordResult::OutcomeText(LandlordResult::WonFlag(in.record, in.landlordSeat), in.multiplier),
        ElementColor(view, outcome), false);

    // Rows follow RowSeats, and each row uses the elements numbered u from 1 to 3. For example,
    // own seat 0 gives rows for seats 2, 1 and 0.
    const auto seats = LandlordResult::RowSeats(in.mySeat);
    for (int u = 1; u <= LandlordResult::kSeats; ++u) {
        const int seat = seats[u - 1];
        const QString nameCell = QString::asprintf("结果昵称-%02d", u);
        const COLORREF colour = ElementColor(view, nameCell);
        // An own seat of 255 comes through as the last row. That row gets no name, and no score
        // either, because ScoreOf refuses the seat.
        if (seat >= 0 && seat < LandlordResult::kSeats)
            add(nameCell, in.names[std::size_t(seat)], colour, true);
        const auto score = in.scoreOf ? in.scoreOf(seat) : std::nullopt;
        if (score)
            add(QString::asprintf("结果金币-%02d", u), LandlordResult::ScoreText(*score), colour, true);
    }
    return texts;
}

void Paint(QPainter& painter, CGameView* view, const QFont& font,
    const std::vector<CLandlordResultDlg::SheetText>& texts, const CDib* portrait)
{
    painter.save();
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);

    // The portrait is drawn at a fixed 32 x 32 with kPortraitKey transparent, and only when both
    // the icon element and a non-null picture exist.
    const QRect icon = ElementRect(view, QStringLiteral("结果图标-00"));
    if (!icon.isNull() && portrait && !portrait->IsNull())
        DrawTransparentBitmap(&painter, icon.left(), icon.top(), 32, 32, portrait->Image(), 0, 0,
            portrait->Width(), portrait->Height(), CLandlordResultDlg::kPortraitKey);

    for (const CLandlordResultDlg::SheetText& t : texts) {
        const QRect place = ElementRect(view, t.element);
        if (place.isNull())
            continue;
        painter.setPen(ToQColor(t.colour));
        if (t.centred)
            painter.drawText(place, Qt::AlignCenter | Qt::TextSingleLine, t.text);
        else
            painter.drawText(place, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                QString(t.text).replace(QStringLiteral("\r\n"), "\n"));
    }
    // Pairs with the save above, so the caller's painter state is unchanged afterwards.
    painter.restore();
}
} // namespace LandlordSheet

std::vector<CLandlordResultDlg::SheetText> CLandlordResultDlg::SheetTexts() const
{
    LandlordSheet::Input in;
    for (int seat = 0; seat < LandlordResult::kSeats; ++seat)
        in.names[std::size_t(seat)] = m_Names[std::size_t(seat)];
    const int gameType = m_pHost ? m_pHost->GameType() : -1;
    in.mySeat = m_pHost ? m_pHost->GetMySeat() : 255;
    in.landlordSeat = m_pHost ? m_pHost->LandlordSeat() : -1;
    in.multiplier = m_pHost ? m_pHost->Multiplier() : 1;
    in.record = m_Record;
    in.scoreHeading = LandlordResult::ScoreHeading(gameType);
    // Captures this, but Texts only calls it before SheetTexts returns.
    in.scoreOf = [this, gameType](int seat) { return LandlordResult::ScoreOf(m_Record, gameType, seat); };
    return LandlordSheet::Texts(m_pView, in);
}

void CLandlordResultDlg::OnDrawContent(QPainter& painter)
{
    const int landlord = m_pHost ? m_pHost->LandlordSeat() : -1;
    // A landlord seat of -1 (none chosen) means no portrait is fetched.
    const CDib* portrait = m_pHost && landlord >= 0 ? m_pHost->GetPortrait(landlord) : nullptr;
    LandlordSheet::Paint(painter, m_pView, m_font, SheetTexts(), portrait);
}

void CLandlordResultDlg::OnContinue()
{
    if (!m_pHost || m_pHost->IsLooker())
        return;
    PlaySound(QStringLiteral("Hit.wav"));
    // When the ready message fails, the sheet stays open with 继续 still enabled, so the player can
    // press again.
    if (m_pHost->SendReady()) {
        m_btnContinue.setEnabled(false);
        hide();
    }
}

void CLandlordResultDlg::OnLeave()
{
    // The sheet itself is not hidden; the posted close takes care of the game.
    if (m_pHost)
        m_pHost->PostClose();
}
