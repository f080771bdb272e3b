#pragma once
// The players' portraits: 118 slots, each with a normal and an alternative
// ("_1") picture and grey copies of both made on first request, plus the
// "LOST_LOGO.bmp" and "MATCH.bmp" pictures. A user record's portrait index is
// the slot itself.
#include "foundation/pictures/Dib.h"
#include "foundation/pictures/SkinImage.h"

#include <array>

class CAvatarSet {
public:
    static constexpr int kSlots = 118;

    CAvatarSet();
    virtual ~CAvatarSet();
    CAvatarSet(const CAvatarSet&) = delete;
    CAvatarSet& operator=(const CAvatarSet&) = delete;

    // File number of a slot (1-34, 101-137, 201-246), 0 for the empty slot.
    static int FileNumberOfSlot(int slot);

    // Loads every portrait of the folder; always true.
    bool Load(const QString& folder);
    // The slot's picture (slot 118 is slot 0); nullptr above 118.
    CDib* GetPicture(int slot, bool grey);
    CDib* GetPictureAlt(int slot, bool grey);

    CDib& MatchPicture() { return m_dibMatch; }
    CDib& LostPicture() { return m_dibLost; }
    COLORREF KeyColor() const { return m_crKey; }
    const QString& Folder() const { return m_strFolder; }

private:
    CDib* Picture(
        std::array<CSkinImage, kSlots>& pictures, std::array<CSkinImage, kSlots>& greys, int slot, bool grey);

    CDib m_dibMatch;
    CDib m_dibLost;
    std::array<CSkinImage, kSlots> m_pictures;
    std::array<CSkinImage, kSlots> m_picturesAlt;
    std::array<CSkinImage, kSlots> m_picturesGrey;
    std::array<CSkinImage, kSlots> m_picturesAltGrey;
    COLORREF m_crKey = 0;
    QString m_strFolder;
};

// Turns a picture grey: (red + green + blue) / 3 in all three channels; 8-bit
// pictures through their palette. Returns 0 for an empty picture.
int ConvertDibToGrey(CDib& dib);
