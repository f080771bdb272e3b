// lobby: starts one client and stays its peer until the client ends.
#include "LobbyProgram.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lobby program: starts a client and relays for it"));
    parser.addHelpOption();
    const QCommandLineOption client(
        QStringLiteral("client"), QStringLiteral("Client program to start."), QStringLiteral("path"));
    const QCommandLineOption edition(QStringLiteral("edition"), QStringLiteral("main, 2014 or arena."),
        QStringLiteral("name"), QStringLiteral("main"));
    const QCommandLineOption serverPort(QStringLiteral("server-port"), QStringLiteral("Game server port."),
        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption digest(
        QStringLiteral("digest"), QStringLiteral("Password digest of the user."), QStringLiteral("text"));
    const QCommandLineOption token(QStringLiteral("token"),
        QStringLiteral("Shared block name (random if unset)."), QStringLiteral("token"));
    const QCommandLineOption value(QStringLiteral("set"),
        QStringLiteral("A client switch, as Name=value (e.g. UserID=11); repeatable."),
        QStringLiteral("switch"));
    parser.addOptions({ client, edition, serverPort, digest, token, value });
    parser.process(app);

    LobbyConfig config;
    config.clientProgram = parser.value(client);
    const QString ed = parser.value(edition);
    config.edition = ed == QStringLiteral("2014") ? ClientEdition::Edition2014
        : ed == QStringLiteral("arena")           ? ClientEdition::Arena
                                                  : ClientEdition::Main;
    config.serverPort = quint16(parser.value(serverPort).toUInt());
    config.passwordDigest = parser.value(digest);
    config.token = parser.isSet(token)
        ? parser.value(token)
        : QStringLiteral("room-%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    for (const QString& item : parser.values(value)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq > 0)
            config.switches[QStringLiteral("/") + item.left(eq) + QStringLiteral(":")] = item.mid(eq + 1);
    }
    if (config.serverPort) {
        config.switches.insert(QStringLiteral("/IP:"), QStringLiteral("127.0.0.1"));
        config.switches.insert(QStringLiteral("/Port:"), QString::number(config.serverPort));
    }

    LobbyProgram lobby(config);
    if (!lobby.Start()) {
        std::fprintf(stderr, "lobby: start failed\n");
        return 1;
    }
    std::printf("token %s endpoint %08x\n", config.token.toUtf8().constData(), lobby.EndpointId());
    std::fflush(stdout);
    if (!config.clientProgram.isEmpty())
        QObject::connect(&lobby.Process(), &QProcess::finished, &app, [&app] { app.quit(); });
    return app.exec();
}
