/*
 * Supplies the shared pieces for the view tests: solid images, an element placed on a CGameView
 * with a registered picture, a password-protected zip made by the external zip tool, and a
 * FakeFrame that answers IViewFrame queries from public fields the test sets directly.
 * AddPictureElement goes through the view's layout and SetElementBitmap, so the picture rectangle
 * exists before it is copied. FakeFrame keeps no state beyond those fields, so a test can change
 * seats, users or the shop between calls.
 */
#pragma once
// Views, elements and a fake frame for the drawing, animation and seat
// panel tests.
#include "layout/ElementPictures.h"
#include "foundation/pictures/FaceDraw.h"
#include "layout/GameView.h"
#include "foundation/core/GbkCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <map>

namespace ViewFixtures {

inline QImage Solid(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, format);
    img.fill(colour);
    return img;
}

// A visible element with a picture registered directly.
inline LayoutElement* AddPictureElement(
    CGameView& view, const char* name, const Rect& pos, const QImage& picture, int order = 0)
{
    LayoutElement* e = view.Layout().AddElement(nullptr, Gbk::Encode(QString::fromUtf8(name)));
    e->m_rcPos = pos;
    e->m_rcHome = pos;
    e->m_nOrder = order;
    e->m_bHidden = false;
    view.SetElementBitmap(e, picture);
    // SetElementBitmap sets m_rcPic, so the original picture rectangle can only be taken after it.
    e->m_rcPicOrig = e->m_rcPic;
    return e;
}

inline bool Zip(
    const QString& dir, const QString& archive, const QStringList& files, const QByteArray& password)
{
    QProcess zip;
    zip.setWorkingDirectory(dir);
    // The file names are relative to dir, the working directory. -q keeps zip quiet, -X leaves out
    // extra file attributes, -D writes no directory entries and -P sets the password.
    zip.start(QStringLiteral("zip"),
        QStringList { "-q", "-X", "-D", "-P", QString::fromLatin1(password), archive } + files);
    // Gives false if zip cannot start, takes longer than 20 seconds or exits non-zero.
    return zip.waitForFinished(20000) && zip.exitCode() == 0;
}

class FakeFrame : public IViewFrame {
public:
    bool IsPlaying() const override { return playing; }
    int GetMySeat() const override { return mySeat; }
    int SeatToView(int seat) const override
    {
        // Own seat maps to the last view slot and the next seat to slot 0. With 3 seats and mySeat
        // 2: seat 0 gives (0-3+6)%3 = 0, and seat 2 gives 5%3 = 2. Adding 2*seats keeps the left
        // side non-negative. A seat outside 0..seats-1 gives 255.
        return seat >= 0 && seat < seats ? (seat - mySeat - 1 + 2 * seats) % seats : 255;
    }
    int GetLastSeat() const override { return seats - 1; }
    std::optional<SeatUser> GetUserBySeat(int seat) const override
    {
        auto it = users.find(seat);
        return it == users.end() ? std::nullopt : std::optional<SeatUser>(it->second);
    }
    QString GetUserNameBySeat(int seat) const override
    {
        auto it = users.find(seat);
        return it == users.end() ? QString() : it->second.nickname;
    }
    int GameType() const override { return gameType; }
    QString RootDir() const override { return root; }
    const ShopItem* FindShopItem(int id) const override
    {
        // The first item with a matching shopId wins. The pointer points into shop and stays valid
        // only while that vector is not resized.
        for (const ShopItem& i : shop)
            if (i.shopId == id)
                return &i;
        return nullptr;
    }
    const std::vector<ShopItem>& ShopList() const override { return shop; }
    const std::vector<ShopPlacement>& ShopPlacements() const override { return placements; }
    bool IsMinimised() const override { return minimised; }

    bool playing = false;
    bool minimised = false;
    int mySeat = 2;
    int seats = 3;
    int gameType = 1;
    QString root;
    std::map<int, SeatUser> users;
    std::vector<ShopItem> shop;
    std::vector<ShopPlacement> placements;
};

} // namespace ViewFixtures
