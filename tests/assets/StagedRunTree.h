#pragma once
// The staged run tree as a client program sees it: an application object
// whose program file is stage/landlord-client/landlord-client, started the
// way the program starts, so its folder helpers and skin folders are the
// ones the client reads its files from.
#include "frame/GameApp.h"
#include "tests/assets/LandlordTable.h"

#include <memory>

namespace StagedRunTree {

class StubDialog : public IGameDialog {
public:
    std::uint8_t GetMySeat() const override { return 255; }
    void CreateDialogWindow() override { m_bCreated = true; }
    bool HasWindow() const override { return m_bCreated; }
    void AddChatLine(const QString&) override { }

private:
    bool m_bCreated = false;
};

class CStagedApp : public CGameApp {
public:
    CStagedApp()
        : CGameApp(3)
    {
        SetExecutablePath(LandlordTable::ProgramDir() + QStringLiteral("/landlord-client"));
    }
    std::unique_ptr<IGameDialog> CreateGameDlg() override { return std::make_unique<StubDialog>(); }
};

// A started application over the staged tree (null when start-up failed).
inline std::unique_ptr<CStagedApp> Start()
{
    auto app = std::make_unique<CStagedApp>();
    if (!app->InitInstance({ LandlordTable::ProgramDir() + QStringLiteral("/landlord-client") }))
        return nullptr;
    return app;
}

} // namespace StagedRunTree
