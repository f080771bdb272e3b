/*
 * Provides a skinned button that follows a process-wide current skin picture and text colour set
 * through SetSkinPicture. Each button records the skin path and colour it last loaded with.
 * DrawItem compares them on every paint and reloads the button when the skin has changed and its
 * file exists. Loading falls back to the built-in resource, then AfterLoad masks and sizes the
 * button. ChooseFrame then picks one of five strip frames from the item state, hover and the
 * pushed-in flag.
 */
#include "foundation/skin/SkinButtonPic.h"

#include "foundation/core/ProgramPaths.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/pictures/ColorConvert.h"
#include "foundation/pictures/DrawHelpers.h"

#include <QPainter>

namespace {
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A single instance is shared by every CSkinButtonPic. Setting it does not notify any button; each
// one notices the change on its next paint.
struct SkinPicture {
    QString path;
    COLORREF textColour = RGB(255, 255, 255);
};

SkinPicture& CurrentSkinPicture()
{
    static SkinPicture skin;
    return skin;
}
} // namespace

CSkinButtonPic::Look CSkinButtonPic::ChooseFrame(unsigned itemState, bool hover, bool pushedIn)
{
    // A pushed-in button ignores pressed, hover and focus: it shows frame 0, or frame 4 with grey
    // text when disabled, and its text is never lowered. Otherwise disabled beats pressed, then
    // hover, then focus.
    const bool disabled = itemState & ODS_DISABLED;
    if (pushedIn)
        return { disabled ? 4 : 0, disabled, false };
    if (disabled)
        return { 4, true, false };
    if (itemState & ODS_SELECTED)
        return { 1, false, true };
    if (hover)
        return { 3, false, false };
    if (itemState & ODS_FOCUS)
        return { 2, false, false };
    return {};
}

void CSkinButtonPic::SetSkinPicture(const QString& path, COLORREF textColour)
{
    CurrentSkinPicture() = { path, textColour };
}

const QString& CSkinButtonPic::SkinPicturePath()
{
    return CurrentSkinPicture().path;
}

COLORREF CSkinButtonPic::SkinTextColour()
{
    return CurrentSkinPicture().textColour;
}

CSkinButtonPic::CSkinButtonPic(QWidget* parent)
    : CButtonBase(parent)
{
    LoadDefault();
}

CSkinButtonPic::~CSkinButtonPic() = default;

void CSkinButtonPic::LoadDefault()
{
    m_image.SetResource(SkinPaths::ProgramModule(), kDefaultResource, true);
    AfterLoad();
}

void CSkinButtonPic::AfterLoad()
{
    // These values are what DrawItem compares against the current skin, so they are recorded even
    // when the default resource is what got loaded.
    m_strLoadedSkinPath = SkinPicturePath();
    m_crLoadedSkinText = SkinTextColour();
    // The mask and the automatic size apply only when the button is not stretched. A fixed-size
    // button keeps its size.
    if (m_image.IsLoaded() && !m_bStretch)
        setMask(StripShapeRegion(m_image));
    if (!m_bFixedSize && !m_bStretch && m_image.IsLoaded())
        resize(FrameWidth(), m_image.Height());
    update();
}

bool CSkinButtonPic::LoadFile(const QString& path)
{
    // The requested path is kept even when loading falls back to the default. SetBitmap therefore
    // does not retry the same skin unless it is forced.
    m_strPath = path;
    if (m_image.SetFile(path, true) && m_image.IsLoaded())
        AfterLoad();
    else
        LoadDefault();
    return true;
}

bool CSkinButtonPic::SetBitmapFile(const QString& path, bool stretch, const QIcon& icon)
{
    if (path.isEmpty())
        return false;
    m_bStretch = stretch;
    if (!icon.isNull())
        m_hIcon = icon;
    return LoadFile(path);
}

bool CSkinButtonPic::SetBitmapResource(const QString& module, unsigned id, bool stretch, const QString& text)
{
    if (id == 0)
        return false;
    m_bStretch = stretch;
    m_strText = text;
    // Clearing the path means the next SetBitmap with a non-empty skin always loads the file.
    m_strPath.clear();
    if (!m_image.SetResource(module, id, true) || !m_image.IsLoaded()) {
        LoadDefault();
        return true;
    }
    AfterLoad();
    return true;
}

void CSkinButtonPic::SetBitmap(bool force)
{
    const QString& skin = SkinPicturePath();
    if (skin.isEmpty())
        return;
    // force reloads the same skin path. DrawItem uses it when only the skin's text colour changed.
    if (force || m_strPath != skin)
        LoadFile(skin);
}

void CSkinButtonPic::SetPushedIn(bool on)
{
    m_bPushedIn = on;
    update();
}

void CSkinButtonPic::SetButtonIcon(const QIcon& icon)
{
    m_hIcon = icon;
    update();
}

void CSkinButtonPic::SetTextOffset(int dx, int dy)
{
    m_nTextOffsetX = dx;
    m_nTextOffsetY = dy;
    update();
}

void CSkinButtonPic::DrawItem(QPainter& painter, unsigned itemState)
{
    // A new skin reaches the button on its next paint, once its picture is
    // really there.
    if ((m_strLoadedSkinPath != SkinPicturePath() || m_crLoadedSkinText != SkinTextColour())
        && FileExists(SkinPicturePath()))
        SetBitmap(m_crLoadedSkinText != SkinTextColour());

    const QRect client = rect();
    const Look look = ChooseFrame(itemState, m_bHover, m_bPushedIn);
    const int w = FrameWidth();
    const int h = m_image.Height();
    // Stretch wins over transparency here. An unstretched frame is drawn at its own w by h size,
    // not at the client size.
    if (m_image.IsLoaded() && w > 0) {
        const int srcX = look.frame * w;
        if (m_bStretch)
            m_image.StretchDraw(&painter, 0, 0, client.width(), client.height(), srcX, 0, w, h);
        else if (m_bTransparent)
            DrawTransparentBitmap(&painter, 0, 0, w, h, m_image.Dib().Image(), srcX, 0, w, h, kMagenta);
        else
            m_image.DrawPart(&painter, 0, 0, w, h, srcX, 0);
    }
    QRect textRect = client;
    if (look.lowered)
        textRect.translate(0, 2);
    if (!m_hIcon.isNull()) {
        m_hIcon.paint(&painter, QRect(client.left() + 6, client.top() + (client.height() - 16) / 2, 16, 16));
        textRect.setLeft(textRect.left() + 23);
    }
    // The widget's own text is preferred, and m_strText is used only when that text is empty.
    const QString label = text().isEmpty() ? m_strText : text();
    if (label.isEmpty())
        return;
    painter.setFont(m_font);
    // Grey text comes from the palette's disabled WindowText colour, not from a fixed value.
    painter.setPen(
        look.greyText ? palette().color(QPalette::Disabled, QPalette::WindowText) : ToQColor(m_crText));
    painter.drawText(textRect.translated(m_nTextOffsetX, m_nTextOffsetY),
        Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, label);
}

void CSkinButtonPic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawItem(painter, CurrentItemState());
}
