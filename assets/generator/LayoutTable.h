#pragma once
// What the tables' skins and layout writers share: the design size, the
// table pictures' sizes and the clock digits' files, the element names
// numbered in their family, the font faces and text alignments they use,
// the layout editor's animation types, and the list the elements are
// placed in, in the order the layout file keeps them.
#include "assets/generator/LayoutWriter.h"

#include <QString>
#include <utility>
#include <vector>

namespace LayoutTable {

using LayoutFile::Element;
using LayoutFile::H;
using LayoutFile::V;

// The layouts are drawn for a table of this size; their anchors move the
// elements for other sizes.
constexpr int kDesignW = 1024;
constexpr int kDesignH = 768;

// A picture of a table folder and its size.
struct Picture {
    const char* file;
    int w;
    int h;
};

// The digit picture of clock digit d.
inline QString DigitFile(int d)
{
    return QStringLiteral("time%1.bmp").arg(d);
}

inline const QString kSong = QStringLiteral("宋体");
inline const QString kHei = QStringLiteral("黑体");
constexpr int kCentre = 4; // text centred both ways
constexpr int kLeftMiddle = 1;

// "group-NN": the n-th element of a family.
inline QString Pos(const char* group, int n)
{
    return QString::fromUtf8(group) + QString::asprintf("-%02d", n);
}

inline Element& Shown(Element& e)
{
    e.visible = true;
    return e;
}

// The element as a text in this font and alignment.
inline Element& Lettered(Element& e, const QString& font, int align)
{
    e.font = font;
    e.align = align;
    return e;
}

// The layout editor's names and parameter captions of the animation types:
// the nine every table knows, and the stop clock (type 9) where the table
// plays one.
inline std::vector<LayoutFile::AnimationType> AnimationTypes(bool withTimeStop)
{
    std::vector<LayoutFile::AnimationType> types {
        { QStringLiteral("平移固定象素"), { QStringLiteral("象素") } },
        { QStringLiteral("平移固定帧"), { QStringLiteral("帧数") } },
        { QStringLiteral("旋转按圈数"), { QStringLiteral("圈数"), QStringLiteral("度数") } },
        { QStringLiteral("横向动画"), { QStringLiteral("帧数") } },
        { QStringLiteral("竖向动画"), { QStringLiteral("帧数") } },
        { QStringLiteral("缩小"),
            { QStringLiteral("初始大小"), QStringLiteral("放大间隔"), QStringLiteral("最终陪数"),
                QStringLiteral("间隔象素") } },
        { QStringLiteral("放大"),
            { QStringLiteral("初始大小"), QStringLiteral("放大间隔"), QStringLiteral("最终陪数"),
                QStringLiteral("间隔象素") } },
        { QStringLiteral("闪烁"), {} },
        { QStringLiteral("浮动后消失"), { QStringLiteral("象素") } },
    };
    if (withTimeStop)
        types.push_back({ QStringLiteral("时间停止"), { QStringLiteral("毫秒") } });
    return types;
}

class ElementList {
public:
    ElementList() = default;
    explicit ElementList(std::vector<Element> elements)
        : m_elements(std::move(elements))
    {
    }

    // A new element at its place and size at the design size, drawn in
    // this order and anchored this way.
    Element& Place(const QString& name, int x, int y, int w, int h, int order, H across, V down)
    {
        Element e;
        e.name = name;
        e.x = x;
        e.y = y;
        e.w = w;
        e.h = h;
        e.order = order;
        e.across = across;
        e.down = down;
        m_elements.push_back(e);
        return m_elements.back();
    }

    const std::vector<Element>& Elements() const { return m_elements; }

protected:
    std::vector<Element> m_elements;
};

} // namespace LayoutTable
