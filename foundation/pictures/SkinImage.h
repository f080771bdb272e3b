#pragma once
// Shared skin pictures: a CSkinImage is loaded from its source (a picture file
// or a built-in bitmap resource) when its reference count rises from 0 and
// dropped when it falls back to 0; CSkinImageRef holds one reference.
#include "foundation/pictures/Dib.h"

#include <QString>

class QPainter;

class CSkinImage {
public:
    // An empty image without source (the form used for arrays).
    CSkinImage();
    // module: resource module (empty: the file is the source).
    CSkinImage(const QString& module, unsigned resourceId, const QString& file, bool loadNow);
    virtual ~CSkinImage();
    CSkinImage(const CSkinImage&) = delete;
    CSkinImage& operator=(const CSkinImage&) = delete;

    // Loads when the count is 0 (a failed load still counts), then counts up.
    virtual void AddRef();
    // Counts down; at 0 the picture is dropped. Returns the remaining count.
    virtual int Release();
    virtual int IsLoadable() const { return 1; }

    // Replaces the source by a file. False for an empty path (the default size
    // is stored all the same) and for a missing file (left without source).
    bool SetFile(const QString& path, bool loadNow, int defaultWidth = 0, int defaultHeight = 0);
    // Replaces the source by bitmap resource `id` of `module`.
    bool SetResource(const QString& module, unsigned resourceId, bool loadNow, int defaultWidth = 0,
        int defaultHeight = 0);

    bool HasSource() const { return !m_strModule.isEmpty() || !m_strFile.isEmpty(); }
    bool IsLoaded() const { return !m_dib.IsNull(); }
    int RefCount() const { return m_nRefCount; }
    bool LoadNow() const { return m_bLoadNow; }
    const QString& File() const { return m_strFile; }
    const QString& Module() const { return m_strModule; }
    unsigned ResourceId() const { return m_nResourceId; }

    // The loaded picture's size, else the default size.
    int Width() const { return IsLoaded() ? m_dib.Width() : m_nDefaultWidth; }
    int Height() const { return IsLoaded() ? m_dib.Height() : m_nDefaultHeight; }
    int DefaultWidth() const { return m_nDefaultWidth; }
    int DefaultHeight() const { return m_nDefaultHeight; }
    void SetDefaultSize(int width, int height)
    {
        m_nDefaultWidth = width;
        m_nDefaultHeight = height;
    }

    CDib& Dib() { return m_dib; }
    const CDib& Dib() const { return m_dib; }

    // Drawing; each draws nothing and returns 0 while no picture is loaded.
    int Draw(QPainter* target, int x, int y) const;
    int DrawPart(QPainter* target, int x, int y, int width, int height, int srcX, int srcY) const;
    int DrawPart(QPainter* target, const Rect& dest, Point src) const;
    int StretchDraw(QPainter* target, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
        int srcHeight) const;
    int StretchDraw(QPainter* target, const Rect& dest, const Rect& src) const;
    int StretchDrawWhole(QPainter* target, int x, int y, int width, int height) const;
    int StretchDrawWhole(QPainter* target, const Rect& dest) const;
    // Colour-keyed; key -1 takes the colour of pixel (0, 0); sizes 0 mean the
    // picture's own.
    int DrawTransparent(QPainter* target, int x, int y, COLORREF key, int width = 0, int height = 0,
        int srcX = 0, int srcY = 0, int srcWidth = 0, int srcHeight = 0) const;

private:
    void Load();
    void ClearSource();

    bool m_bLoadNow = false;
    int m_nRefCount = 0;
    unsigned m_nResourceId = 0;
    CDib m_dib;
    QString m_strFile;
    QString m_strModule;
    int m_nDefaultWidth = 0;
    int m_nDefaultHeight = 0;
};

// Holds at most one reference to an image that outlives the holder.
class CSkinImageRef {
public:
    CSkinImageRef() = default;
    // Holds the image (when loadable) and, when both are non-zero, writes the
    // default size into it.
    CSkinImageRef(CSkinImage* image, int width = 0, int height = 0);
    virtual ~CSkinImageRef();
    CSkinImageRef(const CSkinImageRef&) = delete;
    CSkinImageRef& operator=(const CSkinImageRef&) = delete;

    virtual int IsValid() const;
    virtual int IsLoaded() const;
    virtual bool Attach(CSkinImage* image);
    virtual bool Release();

    CSkinImage* Image() const { return m_pImage; }
    // The held picture, nullptr unless IsValid.
    CDib* GetDib() const;
    // Its pixels (the bitmap handle), nullptr unless IsValid.
    QImage* GetBitmap() const;
    // A temporary picture object sharing those pixels; null unless IsValid.
    QImage GetBitmapObject() const;

private:
    CSkinImage* m_pImage = nullptr;
};
