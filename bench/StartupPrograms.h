#pragma once
// The client programs the start-up benchmark knows: how each is made in
// process, which game the server deals for it, and how it is kept playing
// until one whole hand has ended. A new client adds one entry here.
#include "peers/ClientCommandLine.h"

#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CGameApp;

struct StartupProgram {
    const char* name; // the program's folder and file in the run tree
    const char* serverGame; // the game server's --game
    int computers; // computer players the server seats beside the player
    ClientEdition edition;
    int gameType; // "/GameType:"
    std::function<std::unique_ptr<CGameApp>()> makeApp;
    // One look at the running client every 20 ms: says ready, turns
    // auto-play on, and returns true once a whole hand has ended.
    std::function<bool(CGameApp& app)> step;
    // Switches of the program's edition beyond the common ones ("/Name:"
    // to value).
    QMap<QString, QString> switches;
};

const std::vector<StartupProgram>& StartupPrograms();
const StartupProgram* FindStartupProgram(const QString& name);
