// game-server: the game server for local play and tests.
#include "peers/ComputerPlayer.h"
#include "peers/GameServer.h"
#include "peers/GameServerScript.h"
#include "peers/climb/ClimbTableEngine.h"
#include "peers/mahjong/MahjongTableEngine.h"
#include "peers/LineReader.h"
#include "peers/OutputLines.h"
#include "peers/arena/ArenaDialect.h"
#include "peers/landlord/LandlordTableEngine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

// Reads the options into a GameServerConfig, picks the table engine by --game, adds accounts for
// the computer players, listens, reports the port on standard output, connects the computer
// players and then answers script lines until the event loop ends; bad options end it with status
// 2, a failed listen with status 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Game server on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
        QStringLiteral("TCP port; 0 picks one and prints it."), QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption accounts(QStringLiteral("accounts"),
        QStringLiteral("Account file: lines of 'user-id digest [nickname]'."), QStringLiteral("file"));
    const QCommandLineOption anyUser(
        QStringLiteral("any-user"), QStringLiteral("Accept every user (local play)."));
    const QCommandLineOption seats(QStringLiteral("seats"), QStringLiteral("Seats per table."),
        QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption tables(QStringLiteral("tables"), QStringLiteral("Tables in the room."),
        QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption keepAlive(QStringLiteral("keepalive-ms"), QStringLiteral("Keep-alive period."),
        QStringLiteral("ms"), QStringLiteral("10000"));
    const QCommandLineOption log(QStringLiteral("log"),
        QStringLiteral("Write every received message and every session's start and end to this file."),
        QStringLiteral("file"));
    const QCommandLineOption loginTimeout(QStringLiteral("login-timeout-ms"),
        QStringLiteral("Drop a connection that has not logged in within this time."), QStringLiteral("ms"),
        QStringLiteral("10000"));
    const QCommandLineOption game(QStringLiteral("game"),
        QStringLiteral("The game the tables run: landlord, mahjong, climb, or arena (landlord hands with "
                       "the arena's numbering, health and matches; none by default)."),
        QStringLiteral("name"));
    const QCommandLineOption noDeclarations(QStringLiteral("no-declarations"),
        QStringLiteral("climb: deal straight into the play, without the declarations."));
    const QCommandLineOption knockout(QStringLiteral("knockout"),
        QStringLiteral("Arena: a player whose health runs out leaves the match."));
    const QCommandLineOption maxHealth(QStringLiteral("arena-max-health"),
        QStringLiteral("Arena: the health every player starts with, and its most."), QStringLiteral("n"),
        QString::number(ArenaRules {}.maxHealth));
    const QCommandLineOption minHealth(QStringLiteral("arena-min-health"),
        QStringLiteral("Arena: a player goes on only with more health than this."), QStringLiteral("n"),
        QString::number(ArenaRules {}.minHealth));
    const QCommandLineOption seed(QStringLiteral("seed"),
        QStringLiteral("Seed of the deals (table i uses seed + i); 0 deals differently each run."),
        QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption computers(QStringLiteral("computers"),
        QStringLiteral("Computer players that log in and take the first free seats."), QStringLiteral("n"),
        QStringLiteral("0"));
    const QCommandLineOption computerDelay(QStringLiteral("computer-delay-ms"),
        QStringLiteral("Pause before each computer move."), QStringLiteral("ms"), QStringLiteral("1500"));
    const QCommandLineOption startingGold(QStringLiteral("start-gold"),
        QStringLiteral("Gold each user has when first logged in; every hand's result is booked on it."),
        QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption nickname(QStringLiteral("nickname"),
        QStringLiteral("The nickname of a user without an account, as ID=NAME; repeatable."),
        QStringLiteral("id=name"));
    parser.addOptions({ port, accounts, anyUser, seats, tables, keepAlive, log, loginTimeout, game, seed,
        computers, computerDelay, noDeclarations, knockout, startingGold, nickname, maxHealth, minHealth });
    parser.process(app);

    GameServerConfig config;
    config.port = quint16(parser.value(port).toUInt());
    config.acceptAnyUser = parser.isSet(anyUser);
    config.seatCount = parser.value(seats).toInt();
    config.tableCount = parser.value(tables).toInt();
    config.keepAliveMs = parser.value(keepAlive).toInt();
    config.logFile = parser.value(log);
    config.loginTimeoutMs = parser.value(loginTimeout).toInt();
    // Only the login time-out is checked for a positive value here; the keep-alive, seat and table
    // counts pass on as parsed.
    if (config.loginTimeoutMs <= 0) {
        std::fprintf(stderr, "the login time-out must be a positive number of milliseconds\n");
        return 2;
    }
    bool goldOk = false;
    // toLongLong fails on any text that is not a whole number, so "abc" as well as "-5" ends the
    // run.
    config.startingGold = parser.value(startingGold).toLongLong(&goldOk);
    if (!goldOk || config.startingGold < 0) {
        std::fprintf(stderr, "the starting gold must be a number of 0 or more\n");
        return 2;
    }
    for (const QString& item : parser.values(nickname)) {
        bool idOk = false;
        // Only the first '=' splits: "12=Li Na" gives id 12 and name "Li Na", and "5=a=b" gives id
        // 5 and name "a=b"; id 0, a non-numeric id or a blank name is refused.
        const std::uint32_t id = item.section(QLatin1Char('='), 0, 0).toUInt(&idOk);
        const QString name = item.section(QLatin1Char('='), 1).trimmed();
        if (!idOk || id == 0 || name.isEmpty()) {
            std::fprintf(stderr, "a nickname is given as ID=NAME\n");
            return 2;
        }
        // A repeated id keeps the last name given for it.
        config.nicknames[id] = name;
    }
    if (parser.isSet(accounts) && !GameServer::LoadAccounts(parser.value(accounts), &config.accounts)) {
        std::fprintf(stderr, "cannot read the account file\n");
        return 2;
    }
    // This check runs before the computer accounts are added, so --computers alone does not
    // satisfy it.
    if (!config.acceptAnyUser && config.accounts.isEmpty()) {
        std::fprintf(stderr, "no accounts: give --accounts FILE or --any-user\n");
        return 2;
    }
    if (parser.isSet(game) && parser.value(game) == QStringLiteral("mahjong")) {
        // Mahjong always seats four, whatever --seats says.
        config.seatCount = 4;
        MahjongEngineConfig engine;
        engine.seed = parser.value(seed).toUInt();
        engine.computerDelayMs = qMax(0, parser.value(computerDelay).toInt());
        // The factory is called once per table; the mutable counter starts at 0, so with --seed 7
        // the tables get seeds 7, 8, 9, 10 and so on, while seed 0 stays 0 for every table.
        config.engineFactory = [engine, table = 0u]() mutable {
            MahjongEngineConfig c = engine;
            if (c.seed)
                c.seed += table;
            ++table;
            return std::make_unique<CMahjongTableEngine>(c);
        };
    } else if (parser.isSet(game) && parser.value(game) == QStringLiteral("climb")) {
        // Climb also always seats four.
        config.seatCount = 4;
        ClimbEngineConfig engine;
        engine.seed = parser.value(seed).toUInt();
        engine.computerDelayMs = qMax(0, parser.value(computerDelay).toInt());
        // Declarations are on unless --no-declarations is given.
        engine.declarations = !parser.isSet(noDeclarations);
        config.engineFactory = [engine, table = 0u]() mutable {
            ClimbEngineConfig c = engine;
            if (c.seed)
                c.seed += table;
            ++table;
            return std::make_unique<CClimbTableEngine>(c);
        };
    } else if (parser.isSet(game)) {
        const bool arena = parser.value(game) == QStringLiteral("arena");
        if (!arena && parser.value(game) != QStringLiteral("landlord")) {
            std::fprintf(stderr, "unknown game: %s\n", qPrintable(parser.value(game)));
            return 2;
        }
        // Landlord and arena always seat three.
        config.seatCount = 3;
        if (arena) {
            ArenaRules rules;
            rules.knockout = parser.isSet(knockout);
            // Max health is at least 1 and min health is clamped into 0..max, so
            // --arena-max-health 0 --arena-min-health 5 gives max 1 and min 1.
            rules.maxHealth = qMax(1, parser.value(maxHealth).toInt());
            rules.minHealth = qBound(0, parser.value(minHealth).toInt(), rules.maxHealth);
            config.dialect = std::make_shared<CArenaDialect>(rules);
        }
        LandlordEngineConfig engine;
        engine.seed = parser.value(seed).toUInt();
        engine.computerDelayMs = qMax(0, parser.value(computerDelay).toInt());
        // Seeds per table follow the same rule as the mahjong factory.
        config.engineFactory = [engine, table = 0u]() mutable {
            LandlordEngineConfig c = engine;
            if (c.seed)
                c.seed += table;
            ++table;
            return std::make_unique<CLandlordTableEngine>(c);
        };
    }
    // The computer players log in with accounts of their own, whose digest
    // is made up for this run only.
    const int computerCount = qBound(0, parser.value(computers).toInt(), 64);
    // All computer accounts share this one digest, a random 64-bit number in hex; the players
    // below log in with it.
    const QString computerDigest = QString::number(QRandomGenerator::system()->generate64(), 16);
    // The computer ids run from 900001 upward, and their nicknames run 电脑1, 电脑2 and so on; an
    // account file entry with the same id is replaced.
    constexpr std::uint32_t kFirstComputerId = 900001;
    for (int i = 0; i < computerCount; ++i)
        config.accounts[kFirstComputerId + std::uint32_t(i)]
            = ServerAccount { computerDigest, QStringLiteral("电脑%1").arg(i + 1) };

    GameServer server(config);
    // Listening comes before the port is printed and before any computer player connects, since
    // both need server.Port().
    if (!server.Listen()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", unsigned(config.port));
        return 1;
    }
    // Standard output carries the port and the script's answers; whoever
    // reads it (or does not) never holds the server up. What happens on the
    // connections goes to the --log file.
    COutputLines out(STDOUT_FILENO);
    // The first output line is "port N", with N the port actually bound, which is how a caller
    // learns it when --port is 0.
    out.Write(QByteArrayLiteral("port ") + QByteArray::number(server.Port()));
    auto say = [&out](const QString& text) { out.Write(text.toUtf8()); };
    // The players live in this vector until main returns, so their connections stay open for the
    // whole event loop.
    std::vector<std::unique_ptr<CComputerPlayer>> players;
    for (int i = 0; i < computerCount; ++i) {
        players.push_back(
            std::make_unique<CComputerPlayer>(kFirstComputerId + std::uint32_t(i), computerDigest));
        // Each player connects to the loopback port just bound; per the option's help text, they
        // take the first free seats.
        players.back()->Connect(server.Port());
    }

    // Script commands on standard input, one per line (GameServerScript.h).
    LineReader script(0);
    QObject::connect(&script, &LineReader::LineRead, &app, [&](const QString& line) {
        // Each line gets exactly one answer, "ok" or "error" followed by the line's first word; a
        // blank line gets the bare status with an empty word.
        const bool ok = GameServerScript::Run(server, line);
        say(QStringLiteral("%1 %2").arg(
            ok ? QStringLiteral("ok") : QStringLiteral("error"), PeerScript::Words(line).value(0)));
    });
    // The server, the players and the script reader are locals of main, so they stay alive until
    // exec returns.
    return app.exec();
}
