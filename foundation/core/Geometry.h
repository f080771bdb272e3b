#pragma once
// Rectangles, points and colours in the form the rest of the system stores
// them: right and bottom exclusive, colours as 0x00BBGGRR. Converted to Qt
// types only at the moment of painting (colours: foundation/pictures/ColorConvert.h).
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cstdint>

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c)
{
    return std::uint8_t(c & 0xFF);
}
constexpr std::uint8_t GetGValue(COLORREF c)
{
    return std::uint8_t((c >> 8) & 0xFF);
}
constexpr std::uint8_t GetBValue(COLORREF c)
{
    return std::uint8_t((c >> 16) & 0xFF);
}

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    QPoint ToQPoint() const { return QPoint(x, y); }
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool Contains(int x, int y) const { return Contains(Point { x, y }); }
    Point TopLeft() const { return { left, top }; }

    void Offset(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Result of IntersectRect: empty rectangles come back as all zeros.
    Rect Intersected(const Rect& o) const
    {
        Rect r { std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom) };
        return r.IsEmpty() ? Rect {} : r;
    }
    bool Intersects(const Rect& o) const { return !Intersected(o).IsEmpty(); }
    // Result of UnionRect: an empty side contributes nothing.
    Rect United(const Rect& o) const
    {
        if (IsEmpty())
            return o.IsEmpty() ? Rect {} : o;
        if (o.IsEmpty())
            return *this;
        return { std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom) };
    }

    static Rect FromXYWH(int x, int y, int w, int h) { return { x, y, x + w, y + h }; }
    static Rect FromQRect(const QRect& r)
    {
        return { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() };
    }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
};
