/*
 * Wraps a skin bitmap that is loaded lazily and reference-counted. The first AddRef loads the
 * pixels from a resource module or a file, and the last Release frees them, while the source stays
 * set. An image made or set with loadNow holds one reference of its own, which ClearSource gives
 * back when the source changes. CSkinImageRef takes a reference when it attaches and gives it back
 * on release or destruction, so drawing code holds a picture only while it needs it. The draw
 * calls do nothing and return 0 until pixels are loaded.
 */
#include "foundation/pictures/SkinImage.h"

#include "foundation/core/ProgramPaths.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/core/WinPath.h"
#include "foundation/pictures/DrawHelpers.h"

#include <QPainter>

CSkinImage::CSkinImage() = default;

CSkinImage::CSkinImage(const QString& module, unsigned resourceId, const QString& file, bool loadNow)
    : m_bLoadNow(loadNow)
    , m_nResourceId(resourceId)
    , m_strFile(file)
    , m_strModule(module)
{
    if (loadNow)
        AddRef();
}

CSkinImage::~CSkinImage() = default;

void CSkinImage::Load()
{
    // A module takes precedence over a file when both are set.
    if (!m_strModule.isEmpty())
        m_dib.LoadFile(SkinPaths::BitmapResource(m_strModule, m_nResourceId));
    else if (!m_strFile.isEmpty())
        m_dib.LoadFile(WinPath::ToDiskPath(m_strFile)); // the file FileExists found
}

void CSkinImage::AddRef()
{
    if (m_nRefCount == 0)
        Load();
    ++m_nRefCount;
}

int CSkinImage::Release()
{
    // The count never goes below zero, and at zero the pixels are freed, so an extra Release does
    // no harm.
    if (m_nRefCount > 0)
        --m_nRefCount;
    if (m_nRefCount == 0 && !m_dib.IsNull())
        m_dib.Reset();
    return m_nRefCount;
}

void CSkinImage::ClearSource()
{
    m_nResourceId = 0;
    m_strModule.clear();
    m_strFile.clear();
    // The reference taken for loadNow is given back here; without this the count would never reach
    // zero.
    if (m_bLoadNow) {
        m_bLoadNow = false;
        Release();
    }
}

bool CSkinImage::SetFile(const QString& path, bool loadNow, int defaultWidth, int defaultHeight)
{
    // The default size is stored even when the path is empty, in which case the call returns false
    // and keeps the old source.
    m_nDefaultWidth = defaultWidth;
    m_nDefaultHeight = defaultHeight;
    if (path.isEmpty())
        return false;
    ClearSource();
    m_bLoadNow = loadNow;
    if (!FileExists(path)) {
        // The flag stays as asked, but with no source there is no reference
        // of its own to give back later.
        m_bLoadNow = false;
        return false;
    }
    m_strFile = path;
    if (loadNow)
        AddRef();
    return true;
}

bool CSkinImage::SetResource(
    const QString& module, unsigned resourceId, bool loadNow, int defaultWidth, int defaultHeight)
{
    // There is no existence check here: any module and id are accepted, and a missing bitmap shows
    // up only when loading.
    ClearSource();
    m_bLoadNow = loadNow;
    m_nResourceId = resourceId;
    m_strModule = module;
    if (loadNow)
        AddRef();
    m_nDefaultWidth = defaultWidth;
    m_nDefaultHeight = defaultHeight;
    return true;
}

int CSkinImage::Draw(QPainter* target, int x, int y) const
{
    if (!IsLoaded())
        return 0;
    return m_dib.BitBlt(target, x, y, m_dib.Width(), m_dib.Height(), 0, 0) ? 1 : 0;
}

int CSkinImage::DrawPart(QPainter* target, int x, int y, int width, int height, int srcX, int srcY) const
{
    if (IsLoaded())
        m_dib.BitBlt(target, x, y, width, height, srcX, srcY);
    // DrawPart returns 0 whether or not anything was drawn.
    return 0;
}

int CSkinImage::DrawPart(QPainter* target, const Rect& dest, Point src) const
{
    return DrawPart(target, dest.left, dest.top, dest.Width(), dest.Height(), src.x, src.y);
}

int CSkinImage::StretchDraw(QPainter* target, int x, int y, int width, int height, int srcX, int srcY,
    int srcWidth, int srcHeight) const
{
    if (!IsLoaded())
        return 0;
    return m_dib.StretchBlt(target, x, y, width, height, srcX, srcY, srcWidth, srcHeight) ? 1 : 0;
}

int CSkinImage::StretchDraw(QPainter* target, const Rect& dest, const Rect& src) const
{
    return StretchDraw(target, dest.left, dest.top, dest.Width(), dest.Height(), src.left, src.top,
        src.Width(), src.Height());
}

int CSkinImage::StretchDrawWhole(QPainter* target, int x, int y, int width, int height) const
{
    if (!IsLoaded())
        return 0;
    return m_dib.StretchBlt(target, x, y, width, height, 0, 0, m_dib.Width(), m_dib.Height()) ? 1 : 0;
}

int CSkinImage::StretchDrawWhole(QPainter* target, const Rect& dest) const
{
    // This overload returns 0 whatever the drawing gives, unlike the overload it calls.
    StretchDrawWhole(target, dest.left, dest.top, dest.Width(), dest.Height());
    return 0;
}

int CSkinImage::DrawTransparent(QPainter* target, int x, int y, COLORREF key, int width, int height, int srcX,
    int srcY, int srcWidth, int srcHeight) const
{
    if (!IsLoaded())
        return 0;
    // A key of COLORREF(-1) takes the colour of the top-left pixel: if that corner is magenta,
    // every opaque magenta pixel is keyed out.
    if (key == COLORREF(-1))
        key = m_dib.GetPixel(0, 0);
    return DrawTransparentBitmapEx(
               target, m_dib.Image(), key, x, y, width, height, srcX, srcY, srcWidth, srcHeight)
        ? 1
        : 0;
}

CSkinImageRef::CSkinImageRef(CSkinImage* image, int width, int height)
{
    // Only an image whose IsLoadable gives exactly 1 is taken here, while Attach accepts any
    // nonzero value.
    if (image && image->IsLoadable() == 1) {
        m_pImage = image;
        image->AddRef();
    }
    // A zero width or height leaves the image's default size alone.
    if (m_pImage && width != 0 && height != 0)
        m_pImage->SetDefaultSize(width, height);
}

CSkinImageRef::~CSkinImageRef()
{
    CSkinImageRef::Release();
}

int CSkinImageRef::IsValid() const
{
    return m_pImage && m_pImage->HasSource() ? 1 : 0;
}

int CSkinImageRef::IsLoaded() const
{
    return m_pImage ? m_pImage->IsLoadable() : 0;
}

bool CSkinImageRef::Attach(CSkinImage* image)
{
    Release();
    if (image && image->IsLoadable()) {
        m_pImage = image;
        image->AddRef();
        return true;
    }
    return false;
}

bool CSkinImageRef::Release()
{
    if (!m_pImage)
        return false;
    // The pointer is cleared after the reference is given back, so a second Release returns false
    // and does not decrement again.
    m_pImage->Release();
    m_pImage = nullptr;
    return true;
}

CDib* CSkinImageRef::GetDib() const
{
    return IsValid() ? &m_pImage->Dib() : nullptr;
}

QImage* CSkinImageRef::GetBitmap() const
{
    return IsValid() ? &m_pImage->Dib().Image() : nullptr;
}

QImage CSkinImageRef::GetBitmapObject() const
{
    return IsValid() ? m_pImage->Dib().Image() : QImage();
}
