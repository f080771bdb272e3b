#pragma once
// The in-memory form of an AniMap: the animation items that elements play
// (found by name) and the animation types the layout editor shows.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct AnimationItem {
    std::int32_t id = 0;
    char name[20] = {};
    std::uint8_t anitype = 0;
    std::int32_t aniframe = 0;
    std::int32_t anispeed = 0; // milliseconds per step
    bool aniseries = false; // loop
    bool aniendframeshow = false; // keep the element visible at the end
    bool show = false;
    float fparm[5] = {};
    bool m_bFree = false;
    // The clock time (Clock::NowMs) a stop clock waits from, when code set
    // it: a float holds that clock only to 32 ms after three days and
    // cannot be converted to int after 24.8. Not stored in the file; unset,
    // the wait is measured from fparm[0].
    std::optional<std::int64_t> clockMark;

    QByteArray Name() const { return QByteArray(name); }
    void SetName(const QByteArray& gbk);
};

struct AnimationType {
    std::uint8_t id = 255;
    char name[20] = {};
    char pname[5][20] = {};

    QByteArray Name() const { return QByteArray(name); }
};

class CAnimationMap {
public:
    CAnimationMap() = default;
    CAnimationMap(const CAnimationMap&) = delete;
    CAnimationMap& operator=(const CAnimationMap&) = delete;

    // A fresh item (a freed one reused in place first): zeroed, named by the
    // millisecond clock, shown, id = its index.
    AnimationItem* AddItem();
    void FreeItem(AnimationItem* item);
    AnimationItem* FindItemByName(const QByteArray& name) const;
    AnimationItem* FindItemById(int id) const;
    AnimationType* AddType();
    void Clear();

    int ItemCount() const { return int(m_Items.size()); }
    AnimationItem* Item(int index) const;
    int TypeCount() const { return int(m_Types.size()); }
    AnimationType* Type(int index) const;

    // AniMap file (LayoutFiles.cpp).
    void Load(const QString& path);
    bool Save();
    QString Path() const { return m_strPath; }
    void SetPath(const QString& path) { m_strPath = path; }
    // The folder picture texts are taken relative to; empty: none.
    void SetBaseFolder(const QString& folder) { m_strBase = folder; }
    QString BaseFolder() const { return m_strBase; }

private:
    static void InitItem(AnimationItem* item, int id);

    std::vector<std::unique_ptr<AnimationItem>> m_Items;
    std::vector<std::unique_ptr<AnimationType>> m_Types;
    QString m_strPath;
    QString m_strBase;
};
