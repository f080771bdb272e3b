// game-server: the game server for local play and tests.
#include "peers/GameServer.h"
#include "peers/GameServerScript.h"
#include "peers/LineReader.h"
#include "peers/OutputLines.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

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
    parser.addOptions({ port, accounts, anyUser, seats, tables, keepAlive, log, loginTimeout });
    parser.process(app);

    GameServerConfig config;
    config.port = quint16(parser.value(port).toUInt());
    config.acceptAnyUser = parser.isSet(anyUser);
    config.seatCount = parser.value(seats).toInt();
    config.tableCount = parser.value(tables).toInt();
    config.keepAliveMs = parser.value(keepAlive).toInt();
    config.logFile = parser.value(log);
    config.loginTimeoutMs = parser.value(loginTimeout).toInt();
    if (config.loginTimeoutMs <= 0) {
        std::fprintf(stderr, "the login time-out must be a positive number of milliseconds\n");
        return 2;
    }
    if (parser.isSet(accounts) && !GameServer::LoadAccounts(parser.value(accounts), &config.accounts)) {
        std::fprintf(stderr, "cannot read the account file\n");
        return 2;
    }
    if (!config.acceptAnyUser && config.accounts.isEmpty()) {
        std::fprintf(stderr, "no accounts: give --accounts FILE or --any-user\n");
        return 2;
    }
    GameServer server(config);
    if (!server.Listen()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", unsigned(config.port));
        return 1;
    }
    // Standard output carries the port and the script's answers; whoever
    // reads it (or does not) never holds the server up. What happens on the
    // connections goes to the --log file.
    COutputLines out(STDOUT_FILENO);
    out.Write(QByteArrayLiteral("port ") + QByteArray::number(server.Port()));
    auto say = [&out](const QString& text) { out.Write(text.toUtf8()); };

    // Script commands on standard input, one per line (GameServerScript.h).
    LineReader script(0);
    QObject::connect(&script, &LineReader::LineRead, &app, [&](const QString& line) {
        const bool ok = GameServerScript::Run(server, line);
        say(QStringLiteral("%1 %2").arg(
            ok ? QStringLiteral("ok") : QStringLiteral("error"), PeerScript::Words(line).value(0)));
    });
    return app.exec();
}
