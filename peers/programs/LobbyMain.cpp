// lobby: starts one client and stays its peer until the client ends.
#include "foundation/core/Log.h"
#include "frame/net/SignalQuit.h"
#include "peers/LineReader.h"
#include "peers/LobbyProgram.h"
#include "peers/OutputLines.h"

#include <QFile>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <unistd.h>

namespace {
// The lobby's exit status when its client crashed.
constexpr int kClientCrashed = 70;
} // namespace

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
    // The digest is a secret: it comes from a file, never from this command
    // line, which every local user can read.
    const QCommandLineOption digest(QStringLiteral("digest-file"),
        QStringLiteral("File holding the user's password digest."), QStringLiteral("file"));
    const QCommandLineOption logOption(QStringLiteral("log"),
        QStringLiteral("Write every record from the client here."), QStringLiteral("file"));
    const QCommandLineOption token(QStringLiteral("token"),
        QStringLiteral("Shared block name (random if unset)."), QStringLiteral("token"));
    const QCommandLineOption value(QStringLiteral("set"),
        QStringLiteral("A client switch, as Name=value (e.g. UserID=11); repeatable."),
        QStringLiteral("switch"));
    const QCommandLineOption clientOutput(QStringLiteral("client-output"),
        QStringLiteral("Append the client's standard output and error to this file."), QStringLiteral("file"));
    parser.addOptions({ client, edition, serverPort, digest, token, value, logOption, clientOutput });
    parser.process(app);

    LobbyConfig config;
    config.clientProgram = parser.value(client);
    const QString ed = parser.value(edition);
    config.edition = ed == QStringLiteral("2014") ? ClientEdition::Edition2014
        : ed == QStringLiteral("arena")           ? ClientEdition::Arena
                                                  : ClientEdition::Main;
    config.serverPort = quint16(parser.value(serverPort).toUInt());
    if (parser.isSet(digest)) {
        QFile f(parser.value(digest));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "lobby: cannot read the digest file\n");
            return 2;
        }
        config.passwordDigest = QString::fromUtf8(f.readAll()).trimmed();
    }
    config.logFile = parser.value(logOption);
    config.clientOutput = parser.value(clientOutput);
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

    // Killed by SIGTERM or SIGINT, the lobby still removes its block and its
    // endpoint and ends its client: the signal ends the event loop and the
    // destructors do the rest.
    CSignalQuit quitOnSignal;
    QObject::connect(&quitOnSignal, &CSignalQuit::Quitting, &app,
        [](int signal) { WriteLog("lobby: ended by signal %d", signal); });

    LobbyProgram lobby(config);
    if (!lobby.Start()) {
        std::fprintf(stderr, "lobby: start failed\n");
        return 1;
    }
    // A reader of standard output that is slow, or none at all, never holds
    // the lobby up.
    COutputLines out(STDOUT_FILENO);
    out.Write(QStringLiteral("token %1 endpoint %2")
                  .arg(config.token)
                  .arg(lobby.EndpointId(), 8, 16, QLatin1Char('0'))
                  .toUtf8());
    // The lobby ends with its client, and with the client's exit status, so
    // whoever started the lobby learns how the table ended.
    if (!config.clientProgram.isEmpty())
        QObject::connect(&lobby.Process(), &QProcess::finished, &app,
            [&app](int code, QProcess::ExitStatus status) {
                if (status == QProcess::CrashExit) {
                    std::fprintf(stderr, "lobby: the client crashed\n");
                    app.exit(kClientCrashed);
                    return;
                }
                std::fprintf(stderr, "lobby: the client ended with status %d\n", code);
                app.exit(code);
            });

    // Script commands on standard input, one per line:
    //   send MAIN SUB HEX | event CODE HEX | end event|close   (HEX may be "-")
    LineReader script(0);
    QObject::connect(&script, &LineReader::LineRead, &app, [&](const QString& line) {
        const QStringList w = PeerScript::Words(line);
        const QString cmd = w.value(0);
        bool ok = false;
        if (cmd == QStringLiteral("send") && w.size() == 4)
            ok = lobby.SendToClient(
                std::uint16_t(w[1].toUInt()), std::uint16_t(w[2].toUInt()), PeerScript::Hex(w[3]));
        else if (cmd == QStringLiteral("event") && w.size() == 3)
            ok = lobby.SendRoomEvent(w[1].toUInt(), PeerScript::Hex(w[2]));
        else if (cmd == QStringLiteral("end") && w.size() == 2)
            ok = lobby.EndClient(w[1] == QStringLiteral("event"));
        out.Write((ok ? QByteArrayLiteral("ok ") : QByteArrayLiteral("error ")) + cmd.toUtf8());
    });
    QObject::connect(
        &lobby, &LobbyProgram::ClientRecord, &app, [&out](std::uint16_t main, std::uint16_t sub) {
            out.Write("record " + QByteArray::number(main) + ' ' + QByteArray::number(sub));
        });
    return app.exec();
}
