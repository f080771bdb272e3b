#pragma once
// What the game view reads from the game frame that holds it: the seat
// table, the own seat, the game type, the root folder and the shop
// catalogue, and what its voice clips need (the clip list, the chat). The
// frame implements it; tests give a fake.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The fields of a user record that the seat panels show.
struct SeatUser {
    QString nickname;
    std::int64_t gold = 0;
    std::int32_t points = 0;
    std::int32_t matchPoints = 0;
    // Arena record: the experience is in points; coins (free arena) or
    // health (every other kind) in gold.
    std::uint8_t sex = 0; // 1 male, anything else female
    std::uint8_t status = 0; // 8 and 14 ready, 12 playing
    std::uint16_t worn[20] = {}; // shop ids of the worn items, 0 = empty slot
};

// A shop catalogue item, as far as the show decorations need it.
struct ShopItem {
    int shopId = 0;
    QString type; // "ShopType"; "基本秀" marks the default outfits
    std::uint16_t slotKind = 0; // "ShopTypeEx"
    std::int16_t sexRule = 0; // "ShopSex": 0 anyone, 1 only sex 1, 2 only sex 0, else nobody
};

// Where one picture of a shop item is drawn around the decoration centre.
struct ShopPlacement {
    int shopId = 0;
    int showId = 0;
    int x = 0;
    int y = 0;
    int order = 0;
};

class IViewFrame {
public:
    virtual ~IViewFrame() = default;

    // A game runs at the table.
    virtual bool IsPlaying() const = 0;
    virtual int GetMySeat() const = 0;
    // View position of a seat; 255 for none.
    virtual int SeatToView(int seat) const = 0;
    // The own view position (the seat count less one).
    virtual int GetLastSeat() const = 0;
    virtual std::optional<SeatUser> GetUserBySeat(int seat) const = 0;
    virtual QString GetUserNameBySeat(int seat) const = 0;
    virtual int GameType() const = 0;
    // The run-tree root ("Pic\Show" lies below it).
    virtual QString RootDir() const = 0;
    virtual const ShopItem* FindShopItem(int shopId) const = 0;
    virtual const std::vector<ShopItem>& ShopList() const = 0;
    virtual const std::vector<ShopPlacement>& ShopPlacements() const = 0;
    // The window that holds the view is minimised.
    virtual bool IsMinimised() const { return false; }

    // Voice clips: the client only watches; the clip file names in list
    // order; sends a text as the player's chat; writes one chat line
    // (mark-up) through the frame's chat writer.
    virtual bool IsLooker() const { return false; }
    virtual QStringList VoiceFiles() const { return {}; }
    virtual bool SendChatText(const QString& text) { return false; }
    virtual void AddChatLine(const QString& text) { }

    // Arena edition: the seat panels show coins rather than health; the
    // match's maximum health; the level scale ("/RankFold:"); the ready
    // message (true when the send reported success); a sound of the sound
    // folder.
    virtual bool IsFreeArenaPanel() const { return false; }
    virtual std::int64_t MaxHealth() const { return 0; }
    virtual float RankFold() const { return 0.0f; }
    virtual bool SendReady() { return false; }
    virtual void PlaySound(const QString& file) { }
};
