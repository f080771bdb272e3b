#pragma once
// The card picture library of the run tree's root ("CardArt.dll"), held
// registered while a card table lives: its pictures answer to the library's
// file name, as the layout files' card elements name them.
#include <QString>

class CCardLibrary {
public:
    static constexpr const char* kFile = "CardArt.dll";

    CCardLibrary() = default;
    ~CCardLibrary();
    CCardLibrary(const CCardLibrary&) = delete;
    CCardLibrary& operator=(const CCardLibrary&) = delete;

    // Registers the library of the application's root folder; false when
    // the file is missing or unreadable.
    bool Load();
    void Free();
    bool IsLoaded() const { return !m_strPath.isEmpty(); }

private:
    QString m_strPath;
};
