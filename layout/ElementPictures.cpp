/*
 * Turns an element's picture text into an entry of the picture store and ties that entry to the
 * element. LoadElementPicture picks the source from the text. A text holding ".zip" names an
 * archive and an entry in it. Failing that, a non-empty m_szDll with a non-zero m_nResId names a
 * bundle picture. Otherwise the text is a file taken from ProgramFolder, keyed by FilePictureKey.
 * Each loaded entry goes through AttachPicture, which writes the index into both the sprite and
 * the element. ReleaseElementPicture undoes this unless another live element of the map shows the
 * same entry.
 */
#include "layout/ElementPictures.h"

#include "foundation/pictures/ArchivePasswords.h"
#include "foundation/pictures/FaceDraw.h"
#include "foundation/core/GbkCodec.h"
#include "layout/LayoutElement.h"
#include "layout/LayoutMap.h"
#include "foundation/pictures/PictureLoader.h"
#include "foundation/pictures/PictureStore.h"
#include "layout/StretchCache.h"
#include "foundation/core/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ElementPictures {

namespace {

// Empty until SetProgramFolder sets it; while it is empty, ProgramFolder answers with the
// application's own folder.
QString g_programFolder;

QByteArray LowerAscii(QByteArray text)
{
    // Only ASCII letters change: the second byte of a GBK character may lie
    // in the letter range and must stay as it is.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A byte in 0x81..0xFE opens a two-byte GBK character, so its trail byte is skipped; a
        // lead byte in the last position has no trail and is only checked as itself.
        if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            text[i] = char(c + 32);
    }
    return text;
}

bool IsAbsolute(const QByteArray& text)
{
    // Runs after backslash conversion: a leading separator or a colon as the second byte (a drive
    // form such as "c:\pic") counts as absolute.
    return text.startsWith('/') || text.startsWith('\\') || (text.size() > 1 && text[1] == ':');
}

} // namespace

QString ProgramFolder()
{
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

void SetProgramFolder(const QString& folder)
{
    g_programFolder = folder;
}

QByteArray FilePictureKey(const QByteArray& pictureText, const QString& programFolder)
{
    QByteArray text = LowerAscii(pictureText);
    text.replace('/', '\\');
    if (IsAbsolute(text)) {
        const QString disk = WinPath::ToDiskPath(text);
        // An absolute path is made relative to the program folder; a file outside it keeps its
        // leading "..", and one inside gets ".\" in front.
        QString rel = QDir(programFolder).relativeFilePath(disk);
        rel.replace(QLatin1Char('/'), QLatin1Char('\\'));
        QByteArray key = LowerAscii(Gbk::Encode(rel));
        return key.startsWith("..") ? key : ".\\" + key;
    }
    // Relative: drop ".\" parts, let "..\" climb out of the folder parts
    // given before it.
    QList<QByteArray> kept;
    // Worked example: "a\..\..\b.bmp" keeps "a", drops it at the first "..", counts one climb at
    // the second and yields "..\b.bmp"; "pic\.\x.bmp" yields ".\pic\x.bmp".
    int climbs = 0;
    for (const QByteArray& part : text.split('\\')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (kept.isEmpty())
                ++climbs;
            else
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    QByteArray key = climbs == 0 ? QByteArray(".\\") : QByteArray();
    for (int i = 0; i < climbs; ++i)
        key += "..\\";
    return key + kept.join('\\');
}

void AttachPicture(CPictureStore& store, CFaceDraw* sprite, LayoutElement* element, int index)
{
    // The sprite reads its size from the new index first, so an unset picture rectangle below can
    // take that width and height.
    sprite->m_nPicture = index;
    sprite->ReadPictureSize();
    element->m_nPicture = index;
    element->m_bHasPicture = true;
    if (element->m_rcPic.right == element->m_rcPic.left && element->m_rcPic.bottom == element->m_rcPic.top) {
        element->m_rcPic.right = sprite->m_nPicW;
        element->m_rcPic.bottom = sprite->m_nPicH;
    }
    (void)store;
}

CFaceDraw* LoadElementPicture(
    CPictureStore& store, LayoutElement* element, const QByteArray* password, CStretchCache* cache)
{
    if (!element)
        return nullptr;
    const QString folder = ProgramFolder();
    const QByteArray text = element->Picture();
    CFaceDraw* sprite = nullptr;
    // The first ".zip" splits the text, and the search is case-sensitive: "skin\a.zip\b.bmp" gives
    // the archive "skin\a.zip" and the entry "\b.bmp", separator included.
    const qsizetype zip = text.indexOf(".zip");
    if (zip >= 0) {
        const QByteArray archive = text.left(zip + 4);
        const QByteArray entry = text.mid(zip + 4);
        const QString disk = WinPath::ToDiskPath(archive, folder);
        if (QFileInfo(disk).isFile()) {
            sprite = store.GetOrCreateSprite(element->m_nId, CFaceDraw::KindOther);
            const QByteArray pw = password ? *password : ArchivePasswords::Default();
            const int index = store.LoadArchivePicture(disk, pw, entry, text);
            if (index >= 0)
                AttachPicture(store, sprite, element, index);
            else
                sprite = nullptr; // the sprite stays, without a picture
        }
    } else if (element->m_szDll[0] != 0 && element->m_nResId != 0) {
        // Reached only when the text holds no ".zip"; a bundle picture needs both a non-empty
        // m_szDll and a non-zero m_nResId.
        sprite = store.GetOrCreateSprite(element->m_nId, CFaceDraw::KindOther);
        const int index = store.LoadResourcePicture(element->Dll(), element->m_nResId);
        if (index >= 0)
            AttachPicture(store, sprite, element, index);
        else
            sprite = nullptr;
    } else if (!text.isEmpty()) {
        const QString disk = WinPath::ToDiskPath(text, folder);
        if (QFileInfo(disk).isFile()) {
            const QByteArray key = FilePictureKey(text, folder);
            const int kind = PictureLoader::KindOfPath(LowerAscii(text));
            // An existing sprite is reused with whatever kind it has; only a new one takes the
            // kind found from the path's lower-cased text.
            sprite = store.GetSprite(element->m_nId);
            if (!sprite)
                sprite = store.GetOrCreateSprite(element->m_nId, kind);
            const int index = store.LoadFilePicture(disk, key, kind);
            if (index >= 0) {
                element->SetPicture(key); // cut to the field on a character boundary
                AttachPicture(store, sprite, element, index);
            }
        }
    }
    // Marks only for a returned sprite, a given cache and a stretching or tiling element, keyed by
    // m_nOd with the sprite's current picture size.
    if (sprite && cache && (element->m_bStretch || element->m_bTile))
        cache->MarkStale(element->m_nOd, sprite->m_nPicW, sprite->m_nPicH);
    return sprite;
}

CFaceDraw* SetElementBitmap(CPictureStore& store, LayoutElement* element, const QImage& bitmap)
{
    if (!element || bitmap.isNull())
        return nullptr;
    CFaceDraw* sprite = store.GetOrCreateSprite(element->m_nId, CFaceDraw::KindBmp);
    // An entry already holding this bitmap is reused, so setting the same bitmap twice adds no
    // second entry.
    int index = store.IndexOfHandle(bitmap);
    if (index < 0)
        index = store.AddHandleBitmap(bitmap);
    AttachPicture(store, sprite, element, index);
    return sprite;
}

const QImage* GetElementBitmap(const CPictureStore& store, const LayoutElement* element)
{
    return element ? store.GetBitmap(element->m_nPicture) : nullptr;
}

CFaceDraw* EnsureSprite(CPictureStore& store, LayoutElement* element)
{
    if (!element)
        return nullptr;
    CFaceDraw* sprite = store.GetSprite(element->m_nId);
    if (!sprite) {
        // A new sprite is of the text kind and has no picture; m_bHasSprite is set only here, and
        // an existing sprite leaves the flag as it is.
        sprite = store.GetOrCreateSprite(element->m_nId, CFaceDraw::KindText);
        element->m_bHasSprite = true;
    }
    return sprite;
}

int ReleaseElementPicture(CPictureStore& store, const CLayoutMap& map, LayoutElement* element)
{
    if (!element)
        return 0;
    // Another element shares the entry when it is live (not m_bFree), has a picture and shows the
    // same index; the element itself never counts.
    auto sharedWithOthers = [&](int index) {
        for (int i = 0; i < map.Count(); ++i) {
            const LayoutElement* other = map.GetElement(i);
            if (other && other != element && !other->m_bFree && other->m_bHasPicture
                && other->m_nPicture == index)
                return true;
        }
        return false;
    };
    const int result = store.RemovePicture(element->m_nPicture, element->Picture(), sharedWithOthers);
    // The element forgets its picture only when the store freed the entry; on 0 or -1 its index
    // stays.
    if (result == 1) {
        element->m_bHasPicture = false;
        element->m_nPicture = -1;
    }
    return result;
}

} // namespace ElementPictures
