#include "frame/Catalogues.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/WinPath.h"
#include "foundation/core/XmlDocument.h"

#include <climits>
#include <cstdlib>

namespace {

// The attribute as a number the way the C library reads one: leading white
// space and a sign are taken, reading stops at the first other character, a
// text without digits is 0 and a number beyond 32 bits stops at its limit.
std::int32_t IntAttr(const CXmlDocument& doc, const char* name)
{
    const QByteArray text = doc.GetAttribute(name);
    const long long v = std::strtoll(text.constData(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return std::int32_t(v);
}

// Narrow fields keep the low bits of the number.
std::int16_t ShortAttr(const CXmlDocument& doc, const char* name)
{
    return std::int16_t(std::uint16_t(std::uint32_t(IntAttr(doc, name))));
}

std::uint8_t ByteAttr(const CXmlDocument& doc, const char* name)
{
    return std::uint8_t(std::uint32_t(IntAttr(doc, name)));
}

// The attribute cut to a field of `fieldBytes` (room kept for the zero).
QString TextAttr(const CXmlDocument& doc, const char* name, int fieldBytes)
{
    return Gbk::Decode(Gbk::CutBytes(doc.GetAttribute(name), fieldBytes - 1));
}

// Descriptions keep their line breaks in attribute-safe characters.
QString DetailAttr(const CXmlDocument& doc, const char* name, int fieldBytes)
{
    QString text = TextAttr(doc, name, fieldBytes);
    text.replace(u'$', u'\n');
    text.replace(u'^', u'\r');
    return text;
}

QString CatalogueFile(const QString& rootDir, const char* relative)
{
    return WinPath::ToDiskPath(QString::fromLatin1(relative), rootDir);
}

} // namespace

void CCatalogues::LoadShopList(const QString& rootDir)
{
    LoadShopFile(CatalogueFile(rootDir, "Pic\\Shop\\Shop.xml"));
}

void CCatalogues::LoadPrizeList(const QString& rootDir)
{
    LoadPrizeFile(CatalogueFile(rootDir, "Pic\\Prize\\Prize.xml"));
}

void CCatalogues::LoadPrizeFile(const QString& path)
{
    CXmlDocument doc;
    if (!doc.Load(path))
        return;
    // A file whose root has another name is read from its top level: the
    // root element itself becomes an entry.
    doc.FindElement("PrizeHead");
    doc.EnterElement();
    while (doc.FindElement()) {
        PrizeRecord r;
        r.prizeId = IntAttr(doc, "PrizeID");
        r.name = TextAttr(doc, "PrizeName", PrizeRecord::kNameBytes);
        r.type = TextAttr(doc, "PrizeType", PrizeRecord::kTypeBytes);
        r.format = TextAttr(doc, "PrizeFormat", PrizeRecord::kFormatBytes);
        r.send = TextAttr(doc, "PrizeSend", PrizeRecord::kSendBytes);
        r.detailInfo = DetailAttr(doc, "PrizeDetailInfo", PrizeRecord::kDetailBytes);
        r.value = TextAttr(doc, "PrizeValue", PrizeRecord::kValueBytes);
        r.otherName = TextAttr(doc, "PrizeOtherName", PrizeRecord::kOtherNameBytes);
        r.version = IntAttr(doc, "Version");
        r.prizeWay = IntAttr(doc, "PrizeWay");
        r.plateSort = ShortAttr(doc, "PlateSort");
        r.itemSort = ShortAttr(doc, "ItemSort");
        m_PrizeList.push_back(std::move(r));
    }
    doc.LeaveElement();
}

void CCatalogues::LoadShopFile(const QString& path)
{
    CXmlDocument doc;
    if (!doc.Load(path))
        return;
    doc.FindElement("ShopHead");
    doc.EnterElement();
    while (doc.FindElement()) {
        ShopRecord r;
        r.shopId = IntAttr(doc, "ShopID");
        r.name = TextAttr(doc, "ShopName", ShopRecord::kNameBytes);
        r.type = TextAttr(doc, "ShopType", ShopRecord::kTypeBytes);
        r.detailInfo = DetailAttr(doc, "ShopDetailInfo", ShopRecord::kDetailBytes);
        r.value = IntAttr(doc, "ShopValue");
        r.version = IntAttr(doc, "Version");
        r.plateSort = ShortAttr(doc, "PlateSort");
        r.itemSort = ShortAttr(doc, "ItemSort");
        r.typeEx = ShortAttr(doc, "ShopTypeEx");
        r.sex = ShortAttr(doc, "ShopSex");
        r.validDay = ShortAttr(doc, "ValidDay");
        r.innerType = ByteAttr(doc, "InnerType");
        r.fashionType = ByteAttr(doc, "FashionType");
        r.overlayType = ByteAttr(doc, "OverlayType");
        m_ShopList.push_back(std::move(r));

        // The placements: every child of every "ITEM" child of the item.
        doc.EnterElement();
        while (doc.FindElement("ITEM")) {
            doc.EnterElement();
            while (doc.FindElement()) {
                ShopPlacement p;
                p.shopId = IntAttr(doc, "ShopID");
                p.showId = IntAttr(doc, "ShowID");
                p.x = IntAttr(doc, "PosX");
                p.y = IntAttr(doc, "PosY");
                p.order = IntAttr(doc, "Sort");
                m_ShopPlacements.push_back(p);
            }
            doc.LeaveElement();
        }
        doc.LeaveElement();
    }
    doc.LeaveElement();
}

const PrizeRecord* CCatalogues::FindRoomItem(std::uint32_t prizeId) const
{
    for (const PrizeRecord& r : m_PrizeList) {
        if (std::uint32_t(r.prizeId) == prizeId)
            return &r;
    }
    return nullptr;
}

const ShopRecord* CCatalogues::FindShopItem(std::uint32_t shopId) const
{
    const std::uint32_t wanted = std::uint16_t(shopId);
    for (const ShopRecord& r : m_ShopList) {
        if (std::uint32_t(r.shopId) == wanted)
            return &r;
    }
    return nullptr;
}

std::vector<ShopItem> CCatalogues::ShopItems() const
{
    std::vector<ShopItem> out;
    out.reserve(m_ShopList.size());
    for (const ShopRecord& r : m_ShopList) {
        ShopItem item;
        item.shopId = r.shopId;
        item.type = r.type;
        item.slotKind = std::uint16_t(r.typeEx);
        item.sexRule = r.sex;
        out.push_back(item);
    }
    return out;
}
