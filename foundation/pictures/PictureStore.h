#pragma once
// The pictures of every layout element: a table of pictures addressed by
// index and shared by name (or resource, or registered image), and one sprite
// per element id. Element-specific steps (which element, which fields change)
// belong to the layout engine; this store only loads, caches and hands out.
#include "foundation/core/Geometry.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CFaceDraw;

struct PictureItem {
    enum Kind { Bitmap = 0, Image = 1, Free = 2 };

    QImage bitmap; // kind 0: drawn with the colour key (may be null: a file that did not decode)
    QImage mask; // masked drawing; no loader sets it
    QImage image; // kind 1: carries its own transparency
    int kind = Bitmap;
    int tag = -1;
    QByteArray name; // cache key of file and archive pictures (GBK), at most 255 bytes
    QByteArray module; // resource bundle name of resource pictures
    short resId = 0;
    qint64 handle = 0; // cache key of an image registered by the caller, 0 otherwise

    bool HasBitmap() const { return !bitmap.isNull(); }
    // The picture as drawn: the bitmap, else the image.
    const QImage& Picture() const { return bitmap.isNull() ? image : bitmap; }

    // Draw-ready copies made on first use, so repeated paints are one blit.
    const QImage& Opaque() const;
    const QImage& Keyed(COLORREF key) const;

private:
    mutable QImage m_opaque;
    mutable qint64 m_opaqueFor = 0;
    mutable QImage m_keyed;
    mutable qint64 m_keyedFrom = 0;
    mutable COLORREF m_keyedFor = 0xFFFFFFFF;
};

class CPictureStore {
public:
    CPictureStore();
    virtual ~CPictureStore();
    CPictureStore(const CPictureStore&) = delete;
    CPictureStore& operator=(const CPictureStore&) = delete;

    // Sprites, one per element id.
    CFaceDraw* GetSprite(int elementId) const;
    CFaceDraw* GetOrCreateSprite(int elementId, int kind);
    const std::vector<std::unique_ptr<CFaceDraw>>& Sprites() const { return m_sprites; }

    // Picture table. GetPicture throws std::out_of_range outside the table.
    PictureItem* GetPicture(int index);
    const PictureItem* GetPicture(int index) const;
    int Count() const { return int(m_pictures.size()); }
    // The bitmap of an entry; null outside the table, for a free entry or one
    // without bitmap.
    const QImage* GetBitmap(int index) const;

    // New entries; each returns the index (-1 when nothing was added).
    int AddImage(const QImage& image, const QByteArray* name, int kind);
    int AddBitmap(const QImage& bitmap, const QByteArray* name, int kind, const QImage& mask = QImage());
    int AddResourceBitmap(const QImage& bitmap, const QByteArray& module, int resId, int kind);
    // Registers a caller's picture (kind 0, no name, keyed by the image).
    int AddHandleBitmap(const QImage& bitmap);

    // Names are kept to their first 255 bytes (cut on a character
    // boundary); a name is looked up the same way, so a longer one still
    // finds its entry.
    int IndexOfName(const QByteArray& name) const;
    int IndexOfResource(const QByteArray& module, int resId) const;
    int IndexOfHandle(const QImage& bitmap) const;
    const QImage* FindBitmapByName(const QByteArray& name) const;
    const QImage* FindImageByName(const QByteArray& name) const;
    const QImage* FindBitmapByResource(const QByteArray& module, int resId) const;

    // Frees the entry that an element's picture names: its picture index when
    // that entry holds a bitmap, else the first entry of that name holding an
    // image. An entry that other elements still show (stillShared) is kept.
    // 1 freed, 0 kept because shared, -1 none matched.
    int RemovePicture(
        int pictureIndex, const QByteArray& pictureText, const std::function<bool(int)>& stillShared);

    // Deletes every sprite and every entry.
    void Clear();

    // Loading. Each returns the entry index, or -1.
    // An archive picture (BMP entries only, decoded to RGB565), cached under key.
    int LoadArchivePicture(const QString& archiveDiskPath, const QByteArray& password,
        const QByteArray& entryName, const QByteArray& key);
    // A file picture of the given kind (PictureLoader::KindOfPath), cached under
    // key. A BMP that does not decode still gets an entry without bitmap; any
    // other picture that does not decode reports the failure and gives -1.
    int LoadFilePicture(const QString& diskPath, const QByteArray& key, int kind);
    // A bitmap of a loaded resource bundle; -1 when the module is not loaded
    // (silently) or the bitmap is missing (logged).
    int LoadResourcePicture(const QByteArray& module, int resId);

    // What a picture that does not decode reports ("载入失败：" and the path);
    // a message box by default, tests capture it.
    using FailureReporter = std::function<void(const QString& text)>;
    static void SetFailureReporter(FailureReporter reporter);

private:
    int AddEntry(std::unique_ptr<PictureItem> item, bool reuseFree);

    // The map points into the array, which owns the sprites.
    QHash<int, CFaceDraw*> m_spriteMap;
    std::vector<std::unique_ptr<CFaceDraw>> m_sprites;
    std::vector<std::unique_ptr<PictureItem>> m_pictures;
};
