#pragma once
// Loading an element's picture into the picture store: the picture text
// names an archive entry, a bitmap of a resource bundle or a file; the
// loaded entry is attached to the element's sprite and to the element.
#include "foundation/core/Geometry.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

struct LayoutElement;
class CLayoutMap;
class CPictureStore;
class CFaceDraw;
class CStretchCache;

namespace ElementPictures {

// The folder relative picture texts are taken from: the program's folder
// unless set (tests point it at their fixtures).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The cache key of a file picture: the lower-cased path relative to the
// program's folder in Windows form (".\pic\a.bmp").
QByteArray FilePictureKey(const QByteArray& pictureText, const QString& programFolder);

// Loads the element's picture; a null password means the archive password of
// the settings. When the element stretches or tiles its picture and the cache
// already holds a copy for it, that copy is flagged for a rebuild from the
// new picture. Returns the element's sprite, or null.
CFaceDraw* LoadElementPicture(
    CPictureStore& store, LayoutElement* element, const QByteArray* password, CStretchCache* cache = nullptr);

// Makes the entry the element's picture: sprite index and size, the
// element's picture index, and an empty picture rectangle takes its size.
void AttachPicture(CPictureStore& store, CFaceDraw* sprite, LayoutElement* element, int index);

// Registers a caller's picture as the element's picture.
CFaceDraw* SetElementBitmap(CPictureStore& store, LayoutElement* element, const QImage& bitmap);

// The bitmap of the element's picture; null for a null element, an index
// outside the store, a free entry or an entry without a bitmap.
const QImage* GetElementBitmap(const CPictureStore& store, const LayoutElement* element);

// A text-only sprite for an element that has none.
CFaceDraw* EnsureSprite(CPictureStore& store, LayoutElement* element);

// Frees the element's picture unless another live element of the map still
// shows the same entry. 1 freed, 0 kept (shared), -1 none matched, 0 for null.
int ReleaseElementPicture(CPictureStore& store, const CLayoutMap& map, LayoutElement* element);

} // namespace ElementPictures
