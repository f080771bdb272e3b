/*
 * Keeps animation items and types as heap objects owned by two vectors and hands out raw pointers
 * to them, which stay valid while the vectors grow and until Clear. Freeing only sets a flag.
 * AddItem reuses the first flagged slot in place before it appends, and InitItem resets that slot
 * and gives it its index as id. Lookups scan in vector order and return the first match or null.
 */
#include "layout/AnimationMap.h"

#include "foundation/core/Clock.h"
#include "layout/LayoutElement.h"

#include <new>

void AnimationItem::SetName(const QByteArray& gbk)
{
    LayoutElement::SetField(name, sizeof name, gbk);
}

void CAnimationMap::InitItem(AnimationItem* item, int id)
{
    *item = AnimationItem {};
    item->id = id;
    // Two items made in the same millisecond get the same name, and FindItemByName then returns
    // only the one with the lower index.
    item->SetName(QByteArray::number(std::int32_t(Clock::TimeGetTime())));
    item->show = true;
}

AnimationItem* CAnimationMap::AddItem()
{
    for (size_t i = 0; i < m_Items.size(); ++i) {
        if (m_Items[i]->m_bFree) {
            InitItem(m_Items[i].get(), int(i));
            return m_Items[i].get();
        }
    }
    try {
        m_Items.push_back(std::make_unique<AnimationItem>());
    } catch (const std::bad_alloc&) {
        return nullptr; // no item rather than the end of the program
    }
    InitItem(m_Items.back().get(), int(m_Items.size()) - 1);
    return m_Items.back().get();
}

void CAnimationMap::FreeItem(AnimationItem* item)
{
    // The item stays in m_Items, so its pointer stays valid until a later AddItem reuses the slot.
    if (item)
        item->m_bFree = true;
}

AnimationItem* CAnimationMap::FindItemByName(const QByteArray& name) const
{
    for (const auto& item : m_Items)
        if (item->Name() == name)
            return item.get();
    return nullptr;
}

AnimationItem* CAnimationMap::FindItemById(int id) const
{
    for (const auto& item : m_Items)
        if (item->id == id)
            return item.get();
    return nullptr;
}

AnimationType* CAnimationMap::AddType()
{
    m_Types.push_back(std::make_unique<AnimationType>());
    return m_Types.back().get();
}

void CAnimationMap::Clear()
{
    m_Items.clear();
    m_Types.clear();
}

AnimationItem* CAnimationMap::Item(int index) const
{
    // A negative or past-the-end index gives null instead of touching the vector.
    return index >= 0 && index < int(m_Items.size()) ? m_Items[size_t(index)].get() : nullptr;
}

AnimationType* CAnimationMap::Type(int index) const
{
    return index >= 0 && index < int(m_Types.size()) ? m_Types[size_t(index)].get() : nullptr;
}
