/*
 * Provides skinned push buttons whose pictures come from a horizontal strip of five equal frames.
 * CButtonBase tracks hover, sets the font and cursor, and plays an optional click sound.
 * CSkinButton loads a strip and falls back step by step to the default strip file and then the
 * built-in resource. Its paint turns the Qt button state into item-state bits, ChooseState picks
 * the frame and text look, and DrawItem copies that frame and draws an icon and label.
 * CSkinRgnButton also masks the window to the first frame's non-magenta pixels.
 */
#include "foundation/skin/SkinButton.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/pictures/DrawHelpers.h"
#include "foundation/core/ProgramPaths.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/skin/UiGlobals.h"
#include "foundation/sound/WaveSound.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr COLORREF kMagenta = RGB(255, 0, 255);
}

CButtonBase::CButtonBase(QWidget* parent)
    : QPushButton(parent)
{
    setMouseTracking(true);
    setCursor(theHandCursor());
    m_font = theNormalFont();
    setFont(m_font);
    SetSoundPrefix(QString());
    connect(this, &QPushButton::clicked, this, [this] { OnClicked(); });
}

CButtonBase::~CButtonBase() = default;

void CButtonBase::SetSoundPrefix(const QString& prefix)
{
    m_strSoundPrefix = prefix;
    m_szClickSound = prefix + QStringLiteral("Button_Click.wav");
    m_szMoveSound = prefix + QStringLiteral("Button_Move.wav");
}

void CButtonBase::mouseMoveEvent(QMouseEvent* event)
{
    // The repaint happens only when hover starts, not on every move, and ChooseState then shows
    // the hover frame.
    if (!m_bHover) {
        m_bHover = true;
        repaint();
    }
    QPushButton::mouseMoveEvent(event);
}

void CButtonBase::leaveEvent(QEvent* event)
{
    if (m_bHover) {
        m_bHover = false;
        repaint();
    }
    QPushButton::leaveEvent(event);
}

void CButtonBase::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    if (m_bHover) {
        m_bHover = false;
        update();
    }
}

void CButtonBase::OnClicked()
{
    setFocus();
    // m_bSound starts false, so a button stays silent until SetSound(true) is called.
    if (m_bSound)
        PlayWaveFile(m_szClickSound);
}

// Disabled beats pressed, pressed beats hover, and hover beats focus. For example,
// ODS_DISABLED|ODS_SELECTED gives state 4 with the disabled look only.
CSkinButton::Look CSkinButton::ChooseState(unsigned itemState, bool hover, bool blink, bool blinkOn)
{
    Look look;
    if (itemState & ODS_DISABLED) {
        look.state = 4;
        look.disabledLook = true;
    } else if (itemState & ODS_SELECTED) {
        look.state = 1;
        look.pressedLook = true;
    } else if (hover) {
        look.state = 3;
    } else if (itemState & ODS_FOCUS) {
        look.state = 2;
    }
    // Blinking swaps the picture only; the looks chosen above stay, and the
    // on phase adds the disabled look.
    if (blink && !hover) {
        look.state = blinkOn ? 4 : 0;
        if (blinkOn)
            look.disabledLook = true;
    }
    return look;
}

CSkinButton::CSkinButton(QWidget* parent)
    : CButtonBase(parent)
    , m_timers([this](unsigned id) { OnTimer(id); })
{
    const QString strip = DefaultStripFile();
    // The qualified calls bind to this class's versions. When the skin's strip file is missing,
    // the built-in strip is used.
    if (FileExists(strip))
        CSkinButton::SetBitmapFile(strip, false, 0, 0, QString());
    else
        CSkinButton::SetBitmapResource(SkinPaths::ProgramModule(), kDefaultStripResource, false, 0, 0);
}

CSkinButton::~CSkinButton() = default;

QString CSkinButton::DefaultStripFile()
{
    return SkinPaths::SkinFile(QStringLiteral("\\Pic\\SkinDialog\\Skin_Button.bmp"));
}

int CSkinButton::GetStateWidth() const
{
    // m_nWidth is the whole strip's width, so one state is a fifth of it. For example, a width of
    // 400 gives 80.
    if (m_nWidth != 0)
        return int(m_nWidth / 5u);
    return m_image.Width() / 5;
}

void CSkinButton::ResizeToState()
{
    // Explicit dimensions win over the picture's own. A stretched button keeps its current size
    // when no dimensions are given.
    if (m_nWidth != 0 || m_nHeight != 0) {
        resize(int(m_nWidth / 5u), m_nHeight);
        return;
    }
    if (m_image.HasSource() && !m_bStretch)
        resize(m_image.Width() / 5, m_image.Height());
}

bool CSkinButton::SetBitmapFile(const QString& path, bool stretch, int width, int height, const QString& text)
{
    if (path.isEmpty())
        return false;
    m_nWidth = unsigned(width);
    m_nHeight = height;
    m_strText = text;
    m_bStretch = stretch;
    if (m_image.SetFile(path, true, width, height)) {
        if (!m_bStretch)
            ResizeToState();
        update();
        return true;
    }
    const QString strip = DefaultStripFile();
    // The retry is skipped when the failed path already is the default strip, which stops the
    // recursion. The retry passes zero sizes and no text, which replaces the ones just stored, and
    // m_bWindowText makes the label come from text().
    if (FileExists(strip) && path != strip) {
        m_bWindowText = true;
        return SetBitmapFile(strip, stretch, 0, 0, QString());
    }
    m_bWindowText = false;
    // As a last step the built-in strip is used, and the call reports true even though the
    // requested file failed.
    SetBitmapResource(SkinPaths::ProgramModule(), kDefaultStripResource, stretch, 0, 0);
    if (m_image.Width() != 0) {
        ResizeToState();
        update();
    }
    return true;
}

bool CSkinButton::SetBitmapResource(
    const QString& module, unsigned resourceId, bool stretch, int width, int height)
{
    if (resourceId == 0)
        return false;
    m_bStretch = stretch;
    m_image.SetResource(module, resourceId, true, width, height);
    if (!m_bStretch)
        ResizeToState();
    update();
    return true;
}

void CSkinButton::SetButtonIcon(const QIcon& icon)
{
    m_hIcon = icon;
    update();
}

void CSkinButton::SetTextOffset(int dx, int dy)
{
    m_nTextOffsetX = dx;
    m_nTextOffsetY = dy;
    update();
}

void CSkinButton::OnTimer(unsigned id)
{
    if (id == 1) {
        // Timer 1 flips the blink phase. While the pointer is over the button, ChooseState ignores
        // blinking, so no repaint is needed.
        m_bBlinkOn = !m_bBlinkOn;
        if (!m_bHover)
            update();
    }
}

unsigned CButtonBase::CurrentItemState() const
{
    unsigned state = 0;
    if (!isEnabled())
        state |= ODS_DISABLED;
    if (isDown())
        state |= ODS_SELECTED;
    if (hasFocus())
        state |= ODS_FOCUS;
    return state;
}

void CSkinButton::DrawItem(QPainter& painter, unsigned itemState)
{
    const QRect client = rect();
    m_nItemState = itemState;
    Look look;
    if (m_image.HasSource()) {
        look = ChooseState(itemState, m_bHover, m_bBlink, m_bBlinkOn);
        // The frame offset is the state times a fifth of the strip. For example, a 400-pixel strip
        // in hover state 3 is read from x 240.
        const int w = m_image.Width() / 5;
        const int h = m_image.Height();
        const int srcX = look.state * w;
        if (m_image.IsLoaded() && w > 0) {
            // Transparent drawing, on by default, wins over stretch: the frame is scaled to the
            // client area with magenta left out.
            if (m_bTransparent)
                DrawTransparentBitmap(&painter, 0, 0, client.width(), client.height(), m_image.Dib().Image(),
                    srcX, 0, w, h, kMagenta);
            else if (m_bStretch)
                m_image.StretchDraw(&painter, 0, 0, client.width(), client.height(), srcX, 0, w, h);
            else
                m_image.DrawPart(&painter, 0, 0, client.width(), client.height(), srcX, 0);
        }
    }
    const COLORREF colour = look.disabledLook ? m_crTextDisabled : m_crText;
    QRect textRect = client;
    if (look.pressedLook)
        textRect.setTop(textRect.top() + 2);
    // The icon takes a 16x16 square 6 pixels from the left, centred vertically, and the text area
    // then starts 23 pixels in.
    if (!m_hIcon.isNull()) {
        m_hIcon.paint(&painter, QRect(client.left() + 6, client.top() + (client.height() - 16) / 2, 16, 16));
        textRect.setLeft(textRect.left() + 23);
    }
    // Without a loaded strip, look keeps its defaults, so the label is still drawn in the normal
    // colour.
    const QString label = m_bWindowText ? text() : m_strText;
    if (!label.isEmpty()) {
        painter.setFont(m_font);
        painter.setPen(ToQColor(colour));
        painter.drawText(textRect.translated(m_nTextOffsetX, m_nTextOffsetY),
            Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, label);
    }
}

void CSkinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawItem(painter, CurrentItemState());
}

bool CSkinRgnButton::SetBitmapFile(const QString& path, bool stretch)
{
    if (path.isEmpty())
        return false;
    m_bStretch = stretch;
    if (m_image.SetFile(path, true, 0, 0)) {
        // Here the shape is cut before the resize, while the resource path below cuts it after.
        ApplyShapeRegion();
        if (!m_bStretch)
            ResizeToState();
        update();
        return true;
    }
    const QString strip = DefaultStripFile();
    // The default strip file is tried unless it was the failing path, and after it the built-in
    // resource.
    if (FileExists(strip) && path != strip)
        return SetBitmapFile(strip, stretch);
    return SetBitmapResource(SkinPaths::ProgramModule(), kDefaultStripResource, stretch);
}

bool CSkinRgnButton::SetBitmapResource(const QString& module, unsigned resourceId, bool stretch)
{
    if (resourceId == 0)
        return false;
    m_bStretch = stretch;
    m_image.SetResource(module, resourceId, true, 0, 0);
    if (!m_bStretch)
        ResizeToState();
    ApplyShapeRegion();
    update();
    return true;
}

QRegion StripShapeRegion(CSkinImage& image)
{
    CSkinImageRef hold(&image);
    const int w = image.Width() / 5;
    const int h = image.Height();
    const CDib& dib = image.Dib();
    // Only 8- and 24-bit pictures are keyed on magenta. Any other depth, or an unloaded picture,
    // gives the whole first-frame rectangle.
    if (image.IsLoaded() && (dib.Bpp() == 24 || dib.Bpp() == 8))
        return CreateBitmapRegion(dib.Image().copy(0, 0, w, h), kMagenta, 0);
    return QRegion(0, 0, w, h);
}

void CSkinRgnButton::ApplyShapeRegion()
{
    if (!m_image.HasSource())
        return;
    setMask(StripShapeRegion(m_image));
}
