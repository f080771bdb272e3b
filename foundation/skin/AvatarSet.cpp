/*
 * Loads a folder's portraits into four parallel slot arrays and greys copies on demand.
 * FileNumberOfSlot maps slots to numbered files, and Load sets the normal and "_1" files of each
 * mapped slot and reads the two extra pictures. Picture then serves a slot, making its grey copy
 * from the same file the first time it is asked for.
 */
#include "foundation/skin/AvatarSet.h"

#include "foundation/core/ToolkitEdition.h"

#include <QDir>

// Palette pictures are greyed through their colour table (16 entries at 4 bits, 256 at 8) and
// return SetColorTable's result. Deeper pictures are read row by row as 32-bit pixels, keeping
// alpha, and return the width. Example: (200 + 100 + 30) / 3 = 110.
int ConvertDibToGrey(CDib& dib)
{
    if (dib.IsNull())
        return 0;
    if (dib.Bpp() <= 8) {
        QRgb table[256];
        const int n = dib.GetColorTable(0, 1 << std::min(dib.Bpp(), 8), table);
        for (int i = 0; i < n; ++i) {
            const int g = (qRed(table[i]) + qGreen(table[i]) + qBlue(table[i])) / 3;
            table[i] = qRgb(g, g, g);
        }
        return dib.SetColorTable(0, n, table);
    }
    QImage& image = dib.Image();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = (qRed(row[x]) + qGreen(row[x]) + qBlue(row[x])) / 3;
            row[x] = qRgba(g, g, g, qAlpha(row[x]));
        }
    }
    return dib.Width();
}

CAvatarSet::CAvatarSet() = default;
CAvatarSet::~CAvatarSet() = default;

// Slots 0–33 give files 1–34, slots 34–70 give 101–137, and slots from 71 give 201 upward. So slot
// 116 gives 246, and slot 117 gives 247 only under Arena and 0 otherwise; negative slots give 0.
int CAvatarSet::FileNumberOfSlot(int slot)
{
    if (slot < 0)
        return 0;
    if (slot < 34)
        return slot + 1;
    if (slot < 71)
        return slot - 34 + 101;
    // The arena toolkit fills the last slot too (file 247).
    const int end = CurrentToolkitEdition() == ToolkitEdition::Arena ? kSlots : kSlots - 1;
    if (slot < end)
        return slot - 71 + 201;
    return 0;
}

bool CAvatarSet::Load(const QString& folder)
{
    m_strFolder = folder;
    if (!m_strFolder.endsWith(u'/') && !m_strFolder.endsWith(u'\\'))
        m_strFolder += u'/';
    for (int slot = 0; slot < kSlots; ++slot) {
        const int n = FileNumberOfSlot(slot);
        if (n == 0)
            continue;
        m_pictures[slot].SetFile(m_strFolder + QString::asprintf("%03d.bmp", n), true);
        m_picturesAlt[slot].SetFile(m_strFolder + QString::asprintf("%03d_1.bmp", n), true);
    }
    m_dibLost.LoadFile(m_strFolder + QStringLiteral("LOST_LOGO.bmp"));
    m_dibMatch.LoadFile(m_strFolder + QStringLiteral("MATCH.bmp"));
    // SetFile leaves a missing file without source, so a missing 002.bmp keeps the previous key; a
    // present file that failed to load gives key 0.
    if (m_pictures[1].HasSource())
        m_crKey = m_pictures[1].IsLoaded() ? m_pictures[1].Dib().GetPixel(0, 0) : 0;
    return true;
}

// Slot 118 passes the range check and wraps to 0. A grey copy is made only while it has no source,
// so one that failed (for example a slot without a file) is tried again on later calls and its
// empty picture is returned.
CDib* CAvatarSet::Picture(
    std::array<CSkinImage, kSlots>& pictures, std::array<CSkinImage, kSlots>& greys, int slot, bool grey)
{
    if (slot < 0 || slot > kSlots)
        return nullptr;
    slot %= kSlots;
    if (!grey)
        return &pictures[slot].Dib();
    CSkinImage& copy = greys[slot];
    if (!copy.HasSource() && copy.SetFile(pictures[slot].File(), true))
        ConvertDibToGrey(copy.Dib());
    return &copy.Dib();
}

CDib* CAvatarSet::GetPicture(int slot, bool grey)
{
    return Picture(m_pictures, m_picturesGrey, slot, grey);
}

CDib* CAvatarSet::GetPictureAlt(int slot, bool grey)
{
    return Picture(m_picturesAlt, m_picturesAltGrey, slot, grey);
}
