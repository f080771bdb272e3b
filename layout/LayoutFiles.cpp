// The GameMap and AniMap files: every record is an empty child of HEAD whose
// tag carries its number and whose attributes carry its fields, one a line,
// in a fixed order. The reader scans each record's text forward for each key
// in that order, so files keep exactly the form the writer gives them.
#include "foundation/core/NumberText.h"
#include "foundation/core/XmlDocument.h"
#include "layout/AnimationMap.h"
#include "layout/LayoutMap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The declaration every saved file starts with; StartDocument hands it to the document before HEAD
// is added.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n";

// GameMap mask bits: which optional attributes a record carries.
enum MaskBit : std::uint32_t {
    // Each bit is set by MaskOf exactly when WriteElement writes the matching attribute, and
    // ReadElement looks for a masked key only when its bit is on. Attributes written in every
    // record, such as od, x, y, w, h and s, have no bit.
    MaskPicture = 0x1,
    MaskPx = 0x2,
    MaskPy = 0x4,
    MaskPw = 0x8,
    MaskPh = 0x10,
    MaskKeyColor = 0x20,
    MaskBackground = 0x40,
    MaskSelected = 0x80,
    MaskVisible = 0x100,
    MaskStretch = 0x200,
    MaskTile = 0x400,
    MaskMirror = 0x800,
    MaskHue = 0x1000,
    MaskAnchorX = 0x8000,
    MaskAnchorY = 0x10000,
    MaskBottomOff = 0x20000,
    MaskRightOff = 0x40000,
    MaskCenterX = 0x80000,
    MaskCenterY = 0x100000,
    MaskRotate = 0x200000,
    MaskContrast = 0x400000,
    MaskAlpha = 0x800000,
    MaskSaturation = 0x1000000,
    MaskZoom = 0x2000000,
    MaskNoColorKey = 0x4000000,
    MaskName = 0x8000000,
    MaskText = 0x10000000,
    MaskFont = 0x20000000,
    MaskTextAngle = 0x40000000,
    MaskTextAlign = 0x80000000,
};

// Coordinates from a file are kept where sums and widths cannot overflow.
constexpr long long kCoordLimit = 1 << 28;
// Upper bound for a zoom factor, used both for an element's zoom and for the zoom parameters of
// animation types 5 and 6.
constexpr float kMaxZoom = 100.0f;

// An animation item's five parameters held to what they can mean for its
// type, so that every conversion to an integer and every product of them
// stays in range: pixels per step within the coordinates, counts of steps
// and frames up to the blink's million, turns and degrees of a rotation,
// zoom factors, and the milliseconds of a stop clock. Parameters a type
// does not use are held as pixels.
void BoundParameters(AnimationItem& item)
{
    constexpr float kPixels = float(kCoordLimit);
    constexpr float kCount = 1000000.0f;
    constexpr float kTurns = 10000.0f;
    constexpr float kDegrees = 360.0f;
    constexpr float kMs = float(1 << 30);
    // Every parameter starts at the pixel bound, and the switch narrows only the ones a type gives
    // another meaning. For example, a type 5 item read with fparm1 = 250 keeps 100, and one read
    // with -250 keeps -100.
    float bound[5] = { kPixels, kPixels, kPixels, kPixels, kPixels };
    switch (item.anitype) {
    case 1: // steps
    case 3: // frames across
    case 4: // frames down
        bound[0] = kCount;
        break;
    case 2:
        bound[0] = kTurns;
        bound[1] = kDegrees;
        break;
    case 5: // shrink and enlarge: start zoom, zoom step, final zoom
    case 6:
        bound[0] = bound[1] = bound[2] = kMaxZoom;
        break;
    case 9: // the clock time waited from and the wait
        bound[0] = bound[1] = kMs;
        break;
    default:
        break;
    }
    for (int k = 0; k < 5; ++k)
        item.fparm[k] = std::clamp(item.fparm[k], -bound[k], bound[k]);
}

// Forward scan of one record's text: each key is looked for from where the
// previous value ended; a missing key leaves the scan point where it was.
class RecordScanner {
public:
    // The record text is held in a member of the scanner, and every search runs over that member.
    explicit RecordScanner(const QByteArray& text)
        : m_text(text)
    {
    }

    // Finds the key followed by '=' at or after the scan point. A quoted value runs to the
    // matching quote, or to the end of the text when that quote is missing; an unquoted one stops
    // at a space, tab, line break, '/' or '>'. The scan point then moves to the end of the value,
    // so the next key is looked for after it.
    bool Raw(const char* key, QByteArray* value)
    {
        const QByteArray pattern = QByteArray(key) + '=';
        const qsizetype at = m_text.indexOf(pattern, m_pos);
        if (at < 0)
            return false;
        qsizetype start = at + pattern.size();
        qsizetype end;
        // A key at the very end of the text reads as an empty unquoted value.
        const char quote = start < m_text.size() ? m_text[start] : '\0';
        if (quote == '"' || quote == '\'') {
            ++start;
            end = m_text.indexOf(quote, start);
            if (end < 0)
                end = m_text.size();
        } else {
            end = start;
            while (end < m_text.size() && m_text[end] != ' ' && m_text[end] != '/' && m_text[end] != '>'
                && m_text[end] != '\t' && m_text[end] != '\r' && m_text[end] != '\n')
                ++end;
        }
        *value = m_text.mid(start, end - start);
        // For a quoted value the scan point rests on the closing quote, so the next search starts
        // there.
        m_pos = end;
        return true;
    }

    // Numbers are read from at most 63 characters of the value.
    bool Number(const char* key, long long* value)
    {
        QByteArray raw;
        if (!Raw(key, &raw))
            return false;
        // strtoll reads a sign and leading digits and stops at the first other character, so
        // "12px" gives 12 and a value with no digits gives 0.
        const QByteArray digits = CXmlDocument::Unescape(raw).left(63);
        *value = std::strtoll(digits.constData(), nullptr, 10);
        return true;
    }

    // Values are held to the signed 32-bit range and then converted to T. A narrower T keeps only
    // the low bits, so for an 8-bit field 258 becomes 2 and -1 becomes 255.
    template <typename T> void Int(const char* key, T* field)
    {
        long long v;
        if (Number(key, &v))
            *field = T(std::uint64_t(std::clamp<long long>(
                v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
    }
    // Coordinates are held to plus or minus 2^28, so x=999999999999 reads as 268435456.
    void Coord(const char* key, int* field)
    {
        long long v;
        if (Number(key, &v))
            *field = int(std::clamp(v, -kCoordLimit, kCoordLimit));
    }
    // Unsigned 32-bit values ("%lu"): bit 31 stays a bit, not a sign.
    void ULong(const char* key, std::uint32_t* field)
    {
        long long v;
        // A value outside 32 bits keeps its low 32 bits; "-1" and "4294967295" both give
        // 0xFFFFFFFF.
        if (Number(key, &v))
            *field = std::uint32_t(std::uint64_t(v));
    }
    // Any nonzero number is true: "2" reads as true, and a value without digits reads as false.
    void Bool(const char* key, bool* field)
    {
        long long v;
        if (Number(key, &v))
            *field = v != 0;
    }
    void Float(const char* key, float* field)
    {
        QByteArray raw;
        if (!Raw(key, &raw))
            return;
        const QByteArray digits = CXmlDocument::Unescape(raw).left(63);
        // A NaN becomes 0, and anything beyond the float range, such as an infinity, is held to
        // the largest finite float, so the conversion to float is always defined.
        const double d = NumberText::ToDouble(digits.constData());
        const double limit = double(std::numeric_limits<float>::max());
        *field = std::isnan(d) ? 0.0f : float(std::clamp(d, -limit, limit));
    }
    // Texts are unescaped (a saved "&amp;" comes back as "&", so repeated
    // saves do not grow it) and cut to the field.
    void Text(const char* key, char* field, std::size_t size)
    {
        // A missing key leaves the field as it was, so callers set defaults before scanning.
        QByteArray raw;
        if (Raw(key, &raw))
            LayoutElement::SetField(field, size, CXmlDocument::Unescape(raw));
    }

private:
    // The scan point: where the previous value ended and where the next key search begins.
    const QByteArray m_text;
    qsizetype m_pos = 0;
};

// Compares bit patterns, so only exactly 1.0f counts as one. A value such as 0.99999994, or any
// NaN, does not count, and its attribute is written.
bool IsOne(float v)
{
    return std::bit_cast<std::uint32_t>(v) == std::bit_cast<std::uint32_t>(1.0f);
}

// Builds a tag or key such as "ID7" or "fparm3" from a printf format and one number.
QByteArray Tag(const char* format, int n)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, n);
    return QByteArray(buffer);
}

// Reads one GameMap record into e, in the writer's key order. The od value goes to *od rather than
// to e because AddElementCopy gives the element a fresh od, and Load puts this one back
// afterwards.
void ReadElement(const QByteArray& record, LayoutElement& e, int* od)
{
    RecordScanner s(record);
    std::uint32_t mask = 0;
    // The mask is read first. A record without m reads as 0, so none of the masked keys is looked
    // for.
    s.ULong("m", &mask);
    auto has = [mask](std::uint32_t bit) { return (mask & bit) != 0; };
    if (has(MaskPicture))
        s.Text("p", e.m_szPicture, sizeof e.m_szPicture);
    s.Int("od", od);
    int x = 0, y = 0, w = 0, h = 0;
    s.Coord("x", &x);
    s.Coord("y", &y);
    s.Coord("w", &w);
    s.Coord("h", &h);
    // Rectangles are stored as edges: x=10 and w=30 give left 10 and right 40.
    e.m_rcPos = { x, y, x + w, y + h };
    int px = 0, py = 0, pw = 0, ph = 0;
    if (has(MaskPx))
        s.Coord("px", &px);
    if (has(MaskPy))
        s.Coord("py", &py);
    if (has(MaskPw))
        s.Coord("pw", &pw);
    if (has(MaskPh))
        s.Coord("ph", &ph);
    e.m_rcPic = { px, py, px + pw, py + ph };
    // pwt and pht default to pw and ph, so a record without them gets an original picture size
    // equal to the shown picture size.
    int pxt = 0, pyt = 0, pwt = pw, pht = ph;
    s.Coord("pxt", &pxt);
    s.Coord("pyt", &pyt);
    s.Coord("pwt", &pwt);
    s.Coord("pht", &pht);
    e.m_rcPicOrig = { pxt, pyt, pxt + pwt, pyt + pht };
    if (has(MaskKeyColor))
        s.ULong("tcolor", &e.m_crKey);
    if (has(MaskBackground))
        s.Bool("back", &e.m_bBackground);
    s.Int("s", &e.m_nOrder);
    if (has(MaskSelected))
        s.Int("active", &e.m_bySelected);
    // hd is only ever written, as 0, for a visible element. Load has already marked the element
    // hidden, so a record without hd stays hidden.
    if (has(MaskVisible))
        s.Bool("hd", &e.m_bHidden);
    if (has(MaskAnchorX))
        s.Float("dbxs", &e.m_fAnchorX);
    if (has(MaskAnchorY))
        s.Float("dbys", &e.m_fAnchorY);
    if (has(MaskBottomOff))
        s.Int("djbs", &e.m_nBottomOff);
    if (has(MaskRightOff))
        s.Int("djrs", &e.m_nRightOff);
    if (has(MaskCenterX))
        s.Int("djcxs", &e.m_nCenterX);
    if (has(MaskCenterY))
        s.Int("djcys", &e.m_nCenterY);
    if (has(MaskRotate))
        s.Int("rotate", &e.m_nRotate);
    if (has(MaskContrast))
        s.Float("scale", &e.m_fContrast);
    if (has(MaskAlpha))
        s.Float("alpha", &e.m_fAlpha);
    if (has(MaskSaturation))
        s.Float("saturation", &e.m_fSaturation);
    if (has(MaskZoom)) {
        // A draw scale: never below nothing, and far beyond any screen at 100.
        s.Float("zoom", &e.m_fZoom);
        e.m_fZoom = std::clamp(e.m_fZoom, 0.0f, kMaxZoom);
    }
    if (has(MaskHue))
        s.Int("hue", &e.m_nHue);
    // tm is written, as 0, only when the colour key is off, and it reads back as false.
    if (has(MaskNoColorKey))
        s.Bool("tm", &e.m_bColorKey);
    if (has(MaskName))
        s.Text("t", e.m_szName, sizeof e.m_szName);
    if (has(MaskText))
        s.Text("text", e.m_szText, sizeof e.m_szText);
    if (has(MaskFont))
        s.Text("font", e.m_szFont, sizeof e.m_szFont);
    if (has(MaskTextAngle))
        s.Int("tangle", &e.m_nTextAngle);
    if (has(MaskTextAlign))
        s.Int("talign", &e.m_byTextAlign);
    // dn and dr carry no mask bit and are looked for in every record.
    s.Text("dn", e.m_szDll, sizeof e.m_szDll);
    s.Int("dr", &e.m_nResId);
    if (has(MaskStretch))
        s.Bool("ls", &e.m_bStretch);
    if (has(MaskTile))
        s.Bool("pp", &e.m_bTile);
    if (has(MaskMirror))
        s.Int("mi", &e.m_byMirror);
}

// Collects which optional attributes WriteElement will write for e, testing each bit with the same
// condition the writer uses for its attribute. The two must change together, or the reader will
// skip keys that are present or search for ones that are absent.
std::uint32_t MaskOf(const LayoutElement& e)
{
    std::uint32_t m = 0;
    auto set = [&m](bool on, std::uint32_t bit) {
        if (on)
            m |= bit;
    };
    set(e.m_szPicture[0], MaskPicture);
    set(e.m_rcPic.left != 0, MaskPx);
    set(e.m_rcPic.top != 0, MaskPy);
    set(e.m_rcPic.Width() != 0, MaskPw);
    set(e.m_rcPic.Height() != 0, MaskPh);
    set(e.m_crKey != 0xFF00FF, MaskKeyColor);
    set(e.m_bBackground, MaskBackground);
    set(e.m_bySelected != 0, MaskSelected);
    set(!e.m_bHidden, MaskVisible);
    set(IsAnchorSet(e.m_fAnchorX), MaskAnchorX);
    set(IsAnchorSet(e.m_fAnchorY), MaskAnchorY);
    set(IsAnchorSet(e.m_nBottomOff), MaskBottomOff);
    set(IsAnchorSet(e.m_nRightOff), MaskRightOff);
    set(IsAnchorSet(e.m_nCenterX), MaskCenterX);
    set(IsAnchorSet(e.m_nCenterY), MaskCenterY);
    set(e.m_nRotate != 0, MaskRotate);
    set(!IsOne(e.m_fContrast), MaskContrast);
    set(!IsOne(e.m_fAlpha), MaskAlpha);
    set(!IsOne(e.m_fSaturation), MaskSaturation);
    set(!IsOne(e.m_fZoom), MaskZoom);
    set(e.m_nHue != 0, MaskHue);
    set(!e.m_bColorKey, MaskNoColorKey);
    set(e.m_szName[0], MaskName);
    set(e.m_szText[0], MaskText);
    set(e.m_szFont[0], MaskFont);
    set(e.m_nTextAngle != 0, MaskTextAngle);
    set(e.m_byTextAlign != 0, MaskTextAlign);
    set(e.m_bStretch, MaskStretch);
    set(e.m_bTile, MaskTile);
    set(e.m_byMirror != 0, MaskMirror);
    return m;
}

// Writes e's attributes on the element just added, in the order ReadElement scans them. Changing
// the order here without changing it there makes the reader's forward scan pass over keys.
void WriteElement(CXmlDocument& doc, const LayoutElement& e)
{
    const int at = doc.Current();
    auto text = [&](const char* key, const char* field) {
        if (field[0])
            doc.SetAttribute(at, key, QByteArray(field));
    };
    auto nonZero = [&](const char* key, int v) {
        if (v != 0)
            doc.SetAttributeInt(at, key, v);
    };
    auto anchor = [&](const char* key, std::int16_t v) {
        if (IsAnchorSet(v))
            doc.SetAttributeInt(at, key, v);
    };
    auto anchorF = [&](const char* key, float v) {
        if (IsAnchorSet(v))
            doc.SetAttributeFloat(at, key, v);
    };
    auto effect = [&](const char* key, float v) {
        if (!IsOne(v))
            doc.SetAttributeFloat(at, key, v);
    };
    // The mask is written first, and only when some bit is set; an absent m reads back as 0.
    const std::uint32_t mask = MaskOf(e);
    if (mask)
        doc.SetAttributeULong(at, "m", mask);
    text("p", e.m_szPicture);
    // od, position, size and order (s) are always written, even when they are zero.
    doc.SetAttributeInt(at, "od", e.m_nOd);
    doc.SetAttributeInt(at, "x", e.m_rcPos.left);
    doc.SetAttributeInt(at, "y", e.m_rcPos.top);
    doc.SetAttributeInt(at, "w", e.m_rcPos.Width());
    doc.SetAttributeInt(at, "h", e.m_rcPos.Height());
    nonZero("px", e.m_rcPic.left);
    nonZero("py", e.m_rcPic.top);
    nonZero("pw", e.m_rcPic.Width());
    nonZero("ph", e.m_rcPic.Height());
    nonZero("pxt", e.m_rcPicOrig.left);
    nonZero("pyt", e.m_rcPicOrig.top);
    nonZero("pwt", e.m_rcPicOrig.Width());
    nonZero("pht", e.m_rcPicOrig.Height());
    if (e.m_crKey != 0xFF00FF)
        doc.SetAttributeULong(at, "tcolor", e.m_crKey);
    if (e.m_bBackground)
        doc.SetAttributeInt(at, "back", 1);
    doc.SetAttributeInt(at, "s", e.m_nOrder);
    nonZero("active", e.m_bySelected);
    // Visibility is stored inverted: only a visible element gets hd=0, which Load needs because it
    // starts every element hidden.
    if (!e.m_bHidden)
        doc.SetAttributeInt(at, "hd", 0);
    anchorF("dbxs", e.m_fAnchorX);
    anchorF("dbys", e.m_fAnchorY);
    anchor("djbs", e.m_nBottomOff);
    anchor("djrs", e.m_nRightOff);
    anchor("djcxs", e.m_nCenterX);
    anchor("djcys", e.m_nCenterY);
    nonZero("rotate", e.m_nRotate);
    effect("scale", e.m_fContrast);
    effect("alpha", e.m_fAlpha);
    effect("saturation", e.m_fSaturation);
    effect("zoom", e.m_fZoom);
    nonZero("hue", e.m_nHue);
    if (!e.m_bColorKey)
        doc.SetAttributeInt(at, "tm", 0);
    text("t", e.m_szName);
    text("text", e.m_szText);
    text("font", e.m_szFont);
    nonZero("tangle", e.m_nTextAngle);
    nonZero("talign", e.m_byTextAlign);
    text("dn", e.m_szDll);
    nonZero("dr", e.m_nResId);
    if (e.m_bStretch)
        doc.SetAttributeInt(at, "ls", 1);
    if (e.m_bTile)
        doc.SetAttributeInt(at, "pp", 1);
    nonZero("mi", e.m_byMirror);
}

// A document with the declaration and an entered, empty HEAD.
void StartDocument(CXmlDocument& doc)
{
    doc.SetDocument(kDeclaration);
    doc.AddElement("HEAD");
    doc.EnterElement();
}

} // namespace

// m_strPath is set before anything is read, so Save writes back to this path even when the file is
// missing or has no HEAD and the map stays empty.
void CLayoutMap::Load(const QString& path)
{
    m_strPath = path;
    Clear();
    CXmlDocument doc;
    doc.Load(path);
    if (!doc.FindElement("HEAD"))
        return;
    // Records are read as ID0, ID1, and so on. The first number without a child ends the load, so
    // everything after a gap is ignored.
    for (int n = 0;; ++n) {
        if (!doc.FindChildElement(Tag("ID%d", n).constData()))
            break;
        LayoutElement scratch;
        InitElement(&scratch, n);
        // The element stays hidden unless its record says hd=0.
        scratch.m_bHidden = true;
        int od = 0;
        ReadElement(doc.GetElementText(), scratch, &od);
        // The loaded position is also kept as the element's home rectangle.
        scratch.m_rcHome = scratch.m_rcPos;
        // AddElementCopy copies scratch into a record and gives it a new od; the file's od is put
        // back on success. When no record can be had, this one is skipped and the load goes on.
        LayoutElement* e = AddElementCopy(&scratch, scratch.Name());
        if (e)
            e->m_nOd = od;
    }
}

// With no path nothing is written and false is returned; otherwise the result of writing the file
// is returned.
bool CLayoutMap::Save()
{
    if (m_strPath.isEmpty())
        return false;
    CXmlDocument doc;
    StartDocument(doc);
    // Records are tagged by their place in the list, from ID0 upward, which is the order in which
    // Load numbers them back.
    for (size_t i = 0; i < m_Elements.size(); ++i) {
        doc.AddElement(Tag("ID%d", int(i)).constData());
        WriteElement(doc, *m_Elements[i]);
    }
    return doc.Save(m_strPath);
}

// Reads the animation items, then the animation types, from the file at path. The path is kept
// even when nothing is read.
void CAnimationMap::Load(const QString& path)
{
    m_strPath = path;
    Clear();
    CXmlDocument doc;
    doc.Load(path);
    if (!doc.FindElement("HEAD"))
        return;
    for (int n = 0;; ++n) {
        if (!doc.FindChildElement(Tag("ItemAni%d", n).constData()))
            break;
        // When AddItem returns no item, the remaining items are not read.
        AnimationItem* item = AddItem();
        if (!item)
            break;
        // The name is emptied first, so it stays empty unless the record has a name key.
        item->SetName(QByteArray());
        RecordScanner s(doc.GetElementText());
        s.Int("id", &item->id);
        s.Text("name", item->name, sizeof item->name);
        s.Int("anitype", &item->anitype);
        s.Int("aniframe", &item->aniframe);
        s.Int("anispeed", &item->anispeed);
        s.Bool("aniseries", &item->aniseries);
        s.Bool("aniendframeshow", &item->aniendframeshow);
        s.Bool("show", &item->show);
        for (int k = 0; k < 5; ++k)
            s.Float(Tag("fparm%d", k + 1).constData(), &item->fparm[k]);
        // Parameters are held to the bounds of their type only after all five and the type have
        // been read.
        BoundParameters(*item);
    }
    // Types are read from the start again, so either kind may come first.
    doc.ResetPosition();
    // HEAD must be found again after the reset before its AniType children can be searched.
    if (!doc.FindElement("HEAD"))
        return;
    for (int n = 0;; ++n) {
        if (!doc.FindChildElement(Tag("AniType%d", n).constData()))
            break;
        AnimationType* type = AddType();
        RecordScanner s(doc.GetElementText());
        s.Int("id", &type->id);
        s.Text("name", type->name, sizeof type->name);
        for (int k = 0; k < 5; ++k)
            s.Text(Tag("pname%d", k + 1).constData(), type->pname[k], sizeof type->pname[k]);
    }
}

// Types are written before items. Types with empty names, and items that are freed or unnamed, are
// left out, and the rest are numbered densely from 0. Each written type or item gets its new
// number stored back in its id, so types named A, "", B become AniType0 with id 0 and AniType1
// with id 1.
bool CAnimationMap::Save()
{
    if (m_strPath.isEmpty())
        return false;
    CXmlDocument doc;
    StartDocument(doc);
    int k = 0;
    for (const auto& type : m_Types) {
        if (!type->name[0])
            continue;
        // The type id is stored in eight bits.
        type->id = std::uint8_t(k);
        doc.AddElement(Tag("AniType%d", k++).constData());
        const int at = doc.Current();
        doc.SetAttributeInt(at, "id", type->id);
        doc.SetAttribute(at, "name", type->Name());
        for (int p = 0; p < 5; ++p)
            if (type->pname[p][0])
                doc.SetAttribute(at, Tag("pname%d", p + 1).constData(), QByteArray(type->pname[p]));
    }
    k = 0;
    for (const auto& item : m_Items) {
        if (item->m_bFree || !item->name[0])
            continue;
        item->id = k;
        doc.AddElement(Tag("ItemAni%d", k++).constData());
        const int at = doc.Current();
        doc.SetAttributeInt(at, "id", item->id);
        doc.SetAttribute(at, "name", item->Name());
        doc.SetAttributeInt(at, "anitype", item->anitype);
        doc.SetAttributeInt(at, "aniframe", item->aniframe);
        doc.SetAttributeInt(at, "anispeed", item->anispeed);
        doc.SetAttributeInt(at, "aniseries", item->aniseries);
        doc.SetAttributeInt(at, "aniendframeshow", item->aniendframeshow);
        doc.SetAttributeInt(at, "show", item->show);
        // A parameter is written when its two decimals are not zero: one
        // that would read back as 0 is left out, as 0 itself is, so a saved
        // file saves again to the same bytes.
        for (int p = 0; p < 5; ++p)
            if (std::fabs(double(item->fparm[p])) >= 0.005)
                doc.SetAttributeFloat(at, Tag("fparm%d", p + 1).constData(), item->fparm[p]);
    }
    return doc.Save(m_strPath);
}
