/*
 * Builds a font dialog that adds a two-line preview of the font as text, an angle field and a
 * colour combo below Qt's own controls. The constructor fills these from the initial record and
 * colour and wires the signals. A change of font or colour arms a short timer, and OnTimer
 * rewrites the preview from CurrentLogFont. Callers open the dialog through Run, which uses an
 * installed runner when there is one and exec() otherwise.
 */
#include "foundation/skin/MyFontDialog.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/core/Helpers.h"
#include "foundation/core/TimerHost.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace {
// Timer id 0 is the only preview timer. Each font or colour change re-arms it with 100 ms, and
// OnTimer redraws the preview and kills it, so every arming gives one redraw.
constexpr unsigned kPreviewTimer = 0;
constexpr int kPreviewDelayMs = 100;

// One runner is shared by every dialog in the process. It stays empty until SetRunner stores one,
// and Run uses exec() while it is empty.
CMyFontDialog::Runner& TheRunner()
{
    static CMyFontDialog::Runner runner;
    return runner;
}

// The sixteen colours the system's font dialog offers.
const COLORREF kColors[]
    = { RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128), RGB(128, 0, 128),
          RGB(0, 128, 128), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0),
          RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255) };
} // namespace

CMyFontDialog::CMyFontDialog(const LogFont& initial, COLORREF color, QWidget* parent)
    : QFontDialog(ToQFont(initial), parent)
    , m_initial(initial)
{
    // Only the dialog that Qt draws itself has a widget layout, so this option is needed for the
    // added controls to join it.
    setOption(QFontDialog::DontUseNativeDialog);
    m_timers = new CTimerHost([this](unsigned id) { OnTimer(id); }, this);

    // The added controls sit below the dialog's own: the preview line, then
    // the angle field and the colour choice.
    auto* extra = new QWidget(this);
    auto* rows = new QGridLayout(extra);
    rows->setContentsMargins(0, 0, 0, 0);
    // The preview is a centred multi-line field: a long font text wraps
    // (it has no spaces, so anywhere) instead of running out of sight.
    m_edPreview = new QTextEdit(extra);
    m_edPreview->setAcceptRichText(false);
    m_edPreview->setLineWrapMode(QTextEdit::WidgetWidth);
    m_edPreview->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_edPreview->document()->setDefaultTextOption([] {
        QTextOption centred(Qt::AlignHCenter);
        centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return centred;
    }());
    // The height fits two lines of the preview's own font, plus the document margin above and
    // below and the frame on both sides, so a wrapped font text shows two full lines.
    m_edPreview->setFixedHeight(2 * m_edPreview->fontMetrics().lineSpacing()
        + 2 * int(m_edPreview->document()->documentMargin()) + 2 * m_edPreview->frameWidth());
    rows->addWidget(m_edPreview, 0, 0, 1, 4);
    m_stAngle = new QLabel(QStringLiteral("角度:"), extra);
    m_stAngle->setFixedSize(40, 18);
    rows->addWidget(m_stAngle, 1, 0);
    m_edAngle = new QLineEdit(extra);
    m_edAngle->setFixedSize(30, 18);
    rows->addWidget(m_edAngle, 1, 1);
    m_cbColor = new QComboBox(extra);
    bool known = false;
    // Each item stores the COLORREF as uint data for Color() to read back, and shows it as a
    // swatch with no text. known records whether the caller's colour is one of the sixteen.
    for (const COLORREF c : kColors) {
        m_cbColor->addItem(QString(), QVariant::fromValue<uint>(c));
        m_cbColor->setItemData(m_cbColor->count() - 1, ToQColor(c), Qt::DecorationRole);
        known = known || c == color;
    }
    // A colour outside the sixteen becomes a seventeenth item, so findData below always finds it.
    if (!known) {
        m_cbColor->addItem(QString(), QVariant::fromValue<uint>(color));
        m_cbColor->setItemData(m_cbColor->count() - 1, ToQColor(color), Qt::DecorationRole);
    }
    // findData returns the first matching item, which is the single entry that holds this colour.
    m_cbColor->setCurrentIndex(m_cbColor->findData(QVariant::fromValue<uint>(color)));
    rows->addWidget(m_cbColor, 1, 2);
    rows->setColumnStretch(3, 1);
    // When the dialog's layout is a grid, the extra widget takes a new row below every existing
    // row and spans all its columns. Any other layout simply appends it.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(extra, grid->rowCount(), 0, 1, grid->columnCount());
    else if (layout())
        layout()->addWidget(extra);

    // The angle starts from the record's escapement and is shown as a decimal number in the field.
    m_nAngle = initial.lfEscapement;
    m_edAngle->setText(QString::asprintf("%d", m_nAngle));
    m_edPreview->setPlainText(GetFontText());

    // Typing in either added field reads the angle; a change made in the
    // dialog's own controls refreshes the preview a moment later.
    connect(m_edAngle, &QLineEdit::textChanged, this, [this] { m_nAngle = AtoI(m_edAngle->text()); });
    connect(m_edPreview, &QTextEdit::textChanged, this, [this] { m_nAngle = AtoI(m_edAngle->text()); });
    connect(this, &QFontDialog::currentFontChanged, this, &CMyFontDialog::OnOwnControlChanged);
    connect(m_cbColor, &QComboBox::currentIndexChanged, this, &CMyFontDialog::OnOwnControlChanged);
}

CMyFontDialog::~CMyFontDialog() = default;

void CMyFontDialog::OnOwnControlChanged()
{
    // Every change re-arms the same timer, so the preview redraw waits until the changes come 100
    // ms apart.
    m_timers->SetTimer(kPreviewTimer, kPreviewDelayMs);
}

void CMyFontDialog::OnTimer(unsigned id)
{
    if (id != kPreviewTimer)
        return;
    m_edPreview->setPlainText(GetFontText());
    // The timer is killed after one firing, so the preview is not rewritten again until the next
    // change re-arms it.
    m_timers->KillTimer(kPreviewTimer);
}

LogFont CMyFontDialog::CurrentLogFont() const
{
    // Fields that the dialog's controls do not set are taken from m_initial, so they come back
    // unchanged.
    return FromQFont(currentFont(), m_initial);
}

QString CMyFontDialog::GetFontText() const
{
    return LogFontFields(CurrentLogFont());
}

COLORREF CMyFontDialog::Color() const
{
    return m_cbColor->currentData().toUInt();
}

void CMyFontDialog::SetRunner(Runner runner)
{
    TheRunner() = std::move(runner);
}

int CMyFontDialog::Run(CMyFontDialog& dialog)
{
    // A non-empty runner replaces exec() completely, and its return value is passed back as the
    // dialog's result.
    if (TheRunner())
        return TheRunner()(dialog);
    return dialog.exec();
}
