/*
 * Keeps the layout's picture table and its sprite table. Entries are appended, or for images may
 * fill a freed slot, and stay in place until Clear, so an index once handed out keeps naming the
 * same slot. Removal swaps in an empty Free entry at that index. File, archive and resource loads
 * first look up their key, or their module and id, and return the existing index, so a picture
 * that loaded successfully is not decoded again. PictureItem keeps draw-ready converted copies,
 * rebuilt only when the source's cacheKey or the colour key changes.
 */
#include "foundation/pictures/PictureStore.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/pictures/Dib16.h"
#include "foundation/pictures/FaceDraw.h"
#include "foundation/pictures/PictureLoader.h"
#include "foundation/pictures/ResourceLoader.h"

#include <stdexcept>

namespace {

constexpr qsizetype kNameMax = 255;

QByteArray StoredName(const QByteArray& name)
{
    return Gbk::CutBytes(name, kNameMax);
}

// One reporter is shared by every store; SetFailureReporter replaces it in place.
CPictureStore::FailureReporter& Reporter()
{
    // Programs with windows install the plain message box at start-up
    // (InstallSystemMessageBoxReporters); until then the failure is logged.
    static CPictureStore::FailureReporter reporter
        = [](const QString& text) { WriteLog("%s", text.toUtf8().constData()); };
    return reporter;
}

} // namespace

namespace {

bool IsOpaque(const QImage& argb)
{
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

// Whether an opaque picture has a pixel of the key's colour (the alpha
// byte is not compared).
bool HasKeyColour(const QImage& rgb32, COLORREF key)
{
    const QRgb colour = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0x00FFFFFF;
    for (int y = 0; y < rgb32.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        for (int x = 0; x < rgb32.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == colour)
                return true;
    }
    return false;
}

} // namespace

const QImage& PictureItem::Opaque() const
{
    const QImage& src = Picture();
    // A different picture, or a source changed since the last call, has another cacheKey, so it
    // gets a fresh conversion. A source with alpha becomes premultiplied ARGB; one without becomes
    // RGB32.
    if (m_opaque.isNull() || m_opaqueFor != src.cacheKey()) {
        m_opaqueFor = src.cacheKey();
        m_opaque = src.hasAlphaChannel() ? src.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                         : src.convertToFormat(QImage::Format_RGB32);
    }
    return m_opaque;
}

const QImage& PictureItem::Keyed(COLORREF key) const
{
    const QImage& src = Picture();
    // The copy is rebuilt when there is none yet, when the key differs from the last call, or when
    // the source's cacheKey changed. Asking in turn with two keys therefore rebuilds on every
    // call.
    if (m_keyed.isNull() || m_keyedFor != key || m_keyedFrom != src.cacheKey()) {
        m_keyedFrom = src.cacheKey();
        m_keyedFor = key;
        // An opaque picture without the key's colour (the screen-sized
        // backgrounds and tiled copies) is drawn as it is: share it rather
        // than keep a second copy of the same pixels.
        if (src.format() == QImage::Format_RGB32 && !HasKeyColour(src, key)) {
            m_keyed = src;
            return m_keyed;
        }
        QImage keyed = src.convertToFormat(QImage::Format_ARGB32);
        PictureLoader::ApplyColorKey(keyed, key);
        // A picture in which no pixel carries the key (most backgrounds)
        // stays opaque: drawn as a straight copy instead of a blend.
        m_keyed = keyed.convertToFormat(
            IsOpaque(keyed) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    }
    return m_keyed;
}

CPictureStore::CPictureStore() = default;

CPictureStore::~CPictureStore()
{
    Clear();
}

CFaceDraw* CPictureStore::GetSprite(int elementId) const
{
    return m_spriteMap.value(elementId, nullptr);
}

CFaceDraw* CPictureStore::GetOrCreateSprite(int elementId, int kind)
{
    CFaceDraw* sprite = GetSprite(elementId);
    if (!sprite) {
        // The vector owns the sprite and the map holds the same pointer. The pointer stays valid
        // as the vector grows, because only the unique_ptr moves.
        m_sprites.push_back(std::make_unique<CFaceDraw>());
        sprite = m_sprites.back().get();
        m_spriteMap.insert(elementId, sprite);
    }
    // These fields are set on every call, so calling again for an existing id with another kind
    // changes its kind. The kind is cut to 8 bits.
    sprite->m_pStore = this;
    sprite->m_nElementId = elementId;
    sprite->m_byKind = std::uint8_t(kind);
    return sprite;
}

PictureItem* CPictureStore::GetPicture(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("picture index");
    return m_pictures[size_t(index)].get();
}

const PictureItem* CPictureStore::GetPicture(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("picture index");
    return m_pictures[size_t(index)].get();
}

const QImage* CPictureStore::GetBitmap(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    const PictureItem& item = *m_pictures[size_t(index)];
    if (item.kind == PictureItem::Free || !item.HasBitmap())
        return nullptr;
    return &item.bitmap;
}

int CPictureStore::AddEntry(std::unique_ptr<PictureItem> item, bool reuseFree)
{
    // Only AddImage asks to reuse slots: the first Free slot is overwritten, so an image can take
    // the index a removed picture had. Bitmaps always append.
    if (reuseFree) {
        for (size_t i = 0; i < m_pictures.size(); ++i) {
            if (m_pictures[i]->kind == PictureItem::Free) {
                m_pictures[i] = std::move(item);
                return int(i);
            }
        }
    }
    m_pictures.push_back(std::move(item));
    return Count() - 1;
}

int CPictureStore::AddImage(const QImage& image, const QByteArray* name, int kind)
{
    auto item = std::make_unique<PictureItem>();
    item->image = image;
    item->kind = kind;
    // Without a name the entry cannot be found by IndexOfName, which skips empty names.
    if (name)
        item->name = StoredName(*name);
    return AddEntry(std::move(item), true);
}

int CPictureStore::AddBitmap(const QImage& bitmap, const QByteArray* name, int kind, const QImage& mask)
{
    auto item = std::make_unique<PictureItem>();
    item->bitmap = bitmap;
    item->mask = mask;
    item->kind = kind;
    if (name)
        item->name = StoredName(*name);
    return AddEntry(std::move(item), false);
}

int CPictureStore::AddResourceBitmap(const QImage& bitmap, const QByteArray& module, int resId, int kind)
{
    auto item = std::make_unique<PictureItem>();
    item->bitmap = bitmap;
    item->kind = kind;
    item->module = module;
    // The id is stored as a short; IndexOfResource truncates its argument the same way, so the
    // same id finds the entry.
    item->resId = short(resId);
    return AddEntry(std::move(item), false);
}

int CPictureStore::AddHandleBitmap(const QImage& bitmap)
{
    if (bitmap.isNull())
        return -1;
    auto item = std::make_unique<PictureItem>();
    item->bitmap = bitmap;
    item->kind = PictureItem::Bitmap;
    // handle records the cacheKey, but IndexOfHandle compares the stored bitmap's own cacheKey.
    // That is the same value while the bitmap is unchanged.
    item->handle = bitmap.cacheKey();
    return AddEntry(std::move(item), false);
}

int CPictureStore::IndexOfName(const QByteArray& name) const
{
    const QByteArray stored = StoredName(name);
    // This is a linear scan over the whole table that skips Free entries; with duplicate names the
    // lowest index wins.
    for (int i = 0; i < Count(); ++i) {
        const PictureItem& item = *m_pictures[size_t(i)];
        if (item.kind != PictureItem::Free && !item.name.isEmpty() && item.name == stored)
            return i;
    }
    return -1;
}

int CPictureStore::IndexOfResource(const QByteArray& module, int resId) const
{
    if (module.isEmpty())
        return -1;
    for (int i = 0; i < Count(); ++i) {
        const PictureItem& item = *m_pictures[size_t(i)];
        if (item.kind != PictureItem::Free && item.module == module && item.resId == short(resId))
            return i;
    }
    return -1;
}

int CPictureStore::IndexOfHandle(const QImage& bitmap) const
{
    if (bitmap.isNull())
        return -1;
    for (int i = 0; i < Count(); ++i) {
        const PictureItem& item = *m_pictures[size_t(i)];
        if (item.kind != PictureItem::Free && item.HasBitmap() && item.bitmap.cacheKey() == bitmap.cacheKey())
            return i;
    }
    return -1;
}

const QImage* CPictureStore::FindBitmapByName(const QByteArray& name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? nullptr : GetBitmap(i);
}

const QImage* CPictureStore::FindImageByName(const QByteArray& name) const
{
    const int i = IndexOfName(name);
    // Takes the first entry of that name. If that entry holds a bitmap, this gives null even when
    // a later entry of the same name holds an image.
    if (i < 0 || m_pictures[size_t(i)]->image.isNull())
        return nullptr;
    return &m_pictures[size_t(i)]->image;
}

const QImage* CPictureStore::FindBitmapByResource(const QByteArray& module, int resId) const
{
    const int i = IndexOfResource(module, resId);
    return i < 0 ? nullptr : GetBitmap(i);
}

int CPictureStore::RemovePicture(
    int pictureIndex, const QByteArray& pictureText, const std::function<bool(int)>& stillShared)
{
    int index = -1;
    // The given index is used only when it holds a bitmap. Otherwise the first image entry whose
    // name equals the cut picture text is taken.
    if (GetBitmap(pictureIndex)) {
        index = pictureIndex;
    } else {
        for (int i = 0; i < Count(); ++i) {
            const PictureItem& item = *m_pictures[size_t(i)];
            if (item.kind != PictureItem::Free && !item.image.isNull()
                && item.name == StoredName(pictureText)) {
                index = i;
                break;
            }
        }
    }
    if (index < 0)
        return -1;
    // Pictures are shared by name: freeing one element's picture must not
    // take it away from the others that show it.
    if (stillShared && stillShared(index))
        return 0;
    // A fresh Free item replaces the old one, releasing its images. It stays at the same index, so
    // other indices keep pointing at the same entries.
    auto freed = std::make_unique<PictureItem>();
    freed->kind = PictureItem::Free;
    m_pictures[size_t(index)] = std::move(freed);
    return 1;
}

void CPictureStore::Clear()
{
    // The map is emptied before the sprites it points to are destroyed.
    m_spriteMap.clear();
    m_sprites.clear();
    m_pictures.clear();
}

int CPictureStore::LoadArchivePicture(const QString& archiveDiskPath, const QByteArray& password,
    const QByteArray& entryName, const QByteArray& key)
{
    // The key is looked up among all names, file pictures included. A key already used by any
    // loaded picture returns that entry without opening the archive.
    const int cached = IndexOfName(key);
    if (cached >= 0)
        return cached;
    CResourceLoader loader;
    loader.SetArchive(archiveDiskPath, password);
    const auto file = loader.Load(entryName.isEmpty() ? CResourceLoader::AnyEntryName() : entryName);
    if (!file)
        return -1;
    CDib16 dib;
    // A read or decode failure adds nothing, so a later call tries again.
    if (!dib.LoadBmp(file->data))
        return -1;
    return AddBitmap(dib.Image(), &key, PictureItem::Bitmap);
}

int CPictureStore::LoadFilePicture(const QString& diskPath, const QByteArray& key, int kind)
{
    const int cached = IndexOfName(key);
    if (cached >= 0)
        return cached;
    QImage picture = PictureLoader::LoadImageFile(diskPath);
    // A BMP gets an entry even when it did not decode, with a null bitmap. Because the name is
    // stored, later loads with the same key return that index without trying again.
    if (kind == CFaceDraw::KindBmp)
        return AddBitmap(picture, &key, PictureItem::Bitmap);
    if (picture.isNull()) {
        Reporter()(QStringLiteral("载入失败：") + diskPath.toLower());
        return -1;
    }
    return AddImage(picture, &key, PictureItem::Image);
}

int CPictureStore::LoadResourcePicture(const QByteArray& module, int resId)
{
    const int cached = IndexOfResource(module, resId);
    if (cached >= 0)
        return cached;
    // The byte name is decoded from GBK for the resource lookup, while the entry keeps the raw
    // bytes as its module.
    const QString name = Gbk::Decode(module);
    if (!PictureLoader::IsResourceModuleLoaded(name))
        return -1;
    const QImage bitmap = PictureLoader::LoadResourceBitmap(name, resId);
    if (bitmap.isNull()) {
        WriteLog("从DLL装载失败：%s", name.toUtf8().constData());
        return -1;
    }
    return AddResourceBitmap(bitmap, module, resId, PictureItem::Bitmap);
}

void CPictureStore::SetFailureReporter(FailureReporter reporter)
{
    // A null reporter is replaced by one that does nothing, so Reporter() can always be called.
    Reporter() = reporter ? std::move(reporter) : FailureReporter([](const QString&) {});
}
