#pragma once
// The prize catalogue "\Pic\Prize\Prize.xml" and the shop catalogue
// "\Pic\Shop\Shop.xml" below the run-tree root: what a player can win (named
// on award certificates and in award lines) and what a player can wear (with
// the placements of the items' show pictures on a seat panel). Read once at
// start-up, shop first; never written.
#include "layout/ViewFrame.h"

#include <QString>
#include <cstdint>
#include <vector>

// One entry of the prize catalogue. Texts hold at most their field's width
// less one byte of GBK, cut on a character boundary.
struct PrizeRecord {
    static constexpr int kNameBytes = 32;
    static constexpr int kTypeBytes = 32;
    static constexpr int kFormatBytes = 32;
    static constexpr int kSendBytes = 32;
    static constexpr int kValueBytes = 32;
    static constexpr int kOtherNameBytes = 20;
    static constexpr int kDetailBytes = 768;

    std::int32_t prizeId = 0; // "PrizeID"
    std::int32_t prizeWay = 0; // "PrizeWay"
    std::int32_t version = 0; // "Version"
    std::int16_t plateSort = 0; // "PlateSort"
    std::int16_t itemSort = 0; // "ItemSort"
    QString name; // "PrizeName": shown on the certificate and in award lines
    QString type; // "PrizeType"
    QString format; // "PrizeFormat"
    QString send; // "PrizeSend"
    QString value; // "PrizeValue"
    QString otherName; // "PrizeOtherName"
    QString detailInfo; // "PrizeDetailInfo": "$" read as a line feed, "^" as a carriage return
};

// One item of the shop catalogue.
struct ShopRecord {
    static constexpr int kNameBytes = 32;
    static constexpr int kTypeBytes = 32;
    static constexpr int kDetailBytes = 258;

    std::int32_t shopId = 0; // "ShopID"
    std::int32_t version = 0; // "Version"
    std::int16_t plateSort = 0; // "PlateSort"
    std::int16_t itemSort = 0; // "ItemSort"
    std::int32_t value = 0; // "ShopValue": the price
    std::int16_t validDay = 0; // "ValidDay"
    std::int16_t typeEx = 0; // "ShopTypeEx": slot kind on the seat panel
    std::int16_t sex = 0; // "ShopSex": 0 anyone
    std::uint8_t innerType = 0; // "InnerType" (low byte)
    std::uint8_t fashionType = 0; // "FashionType" (low byte)
    std::uint8_t overlayType = 0; // "OverlayType" (low byte)
    QString name; // "ShopName"
    QString type; // "ShopType": "基本秀" marks the default outfits
    QString detailInfo; // "ShopDetailInfo": "$" and "^" as for prizes
};

class CCatalogues {
public:
    // Root folder + "\Pic\Shop\Shop.xml" into m_ShopList and
    // m_ShopPlacements; a missing or unreadable file adds nothing.
    void LoadShopList(const QString& rootDir);
    // Root folder + "\Pic\Prize\Prize.xml" into m_PrizeList.
    void LoadPrizeList(const QString& rootDir);
    // The same from a file path.
    void LoadShopFile(const QString& path);
    void LoadPrizeFile(const QString& path);

    // The first prize record of that id; nullptr when there is none.
    const PrizeRecord* FindRoomItem(std::uint32_t prizeId) const;
    // The first shop record whose id equals the id taken as an unsigned
    // 16-bit number (shop ids travel in 16 bits); nullptr when none.
    const ShopRecord* FindShopItem(std::uint32_t shopId) const;

    // The shop items as the seat panels read them.
    std::vector<ShopItem> ShopItems() const;

    // Filled in file order; never cleared.
    std::vector<ShopRecord> m_ShopList;
    std::vector<ShopPlacement> m_ShopPlacements;
    std::vector<PrizeRecord> m_PrizeList;
};
