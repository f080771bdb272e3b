#pragma once
// Writes GameMap and AniMap files from compact element tables, in exactly
// the form the layout engine's own writer gives them (GBK, encoding
// "gb2312", CR LF, every attribute in its place), so that a file the layout
// editor loads and saves again comes back unchanged.
#include <QByteArray>
#include <QString>
#include <vector>

namespace LayoutFile {

// How an element keeps its place when the view's size differs from the size
// the layout was drawn for: horizontally by its left edge, its centre's
// offset from the view's centre or its centre's distance from the right
// edge; vertically the same way from the top, the middle or the bottom.
enum class H { Left, Centre, Right };
enum class V { Top, Middle, Bottom };

struct Element {
    QString name;
    int x = 0, y = 0, w = 0, h = 0; // at the design size
    int order = 0;
    bool visible = false;
    H across = H::Left;
    V down = V::Top;
    QString picture; // Windows-form path from the program's folder
    QString library; // a picture library and the picture's id in it
    int pictureId = 0;
    int picW = 0, picH = 0; // source size of the picture when fixed (digits, frames)
    QString text;
    QString font;
    int align = 0; // 0..8: column (left, centre, right) * 3 + row (top, middle, bottom)
    bool tile = false;
    bool background = false;
};

struct AnimationType {
    QString name;
    std::vector<QString> captions; // pname1..pname5
};

struct AnimationItem {
    QString name;
    int type = 0;
    int speedMs = 60;
    bool loop = false;
    bool keepAtEnd = false;
    std::vector<float> params; // fparm1..fparm5
};

// Null bytes when a text cannot be held in GBK.
QByteArray WriteGameMap(const std::vector<Element>& elements, int designWidth, int designHeight);
QByteArray WriteAniMap(const std::vector<AnimationType>& types, const std::vector<AnimationItem>& items);

// "height,0,0,0,weight,0,0,0,134,3,2,1,2,face,colour" with the colour as
// COLORREF (0x00BBGGRR).
QString FontText(int pixelHeight, bool bold, const QString& face, int red, int green, int blue);

} // namespace LayoutFile
