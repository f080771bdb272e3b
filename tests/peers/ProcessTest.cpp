// The peers as separate processes, scripted through their standard input and
// read back through their logs.
#include "foundation/core/ByteIo.h"
#include "frame/net/LobbyClientLink.h"
#include "tests/peers/PeerTestClient.h"

#include "frame/net/LobbyLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using PeerTest::PumpUntil;
using PeerTest::TcpClient;

namespace {
QString Program(const char* name)
{
    // The stage folder holds each program in a folder of its own name; for example, "lobby"
    // resolves to GAME_STAGE_DIR/lobby/lobby.
    return QStringLiteral(GAME_STAGE_DIR "/%1/%1").arg(QLatin1String(name));
}

// Collects the peer's standard output lines.
struct PeerProcess {
    QProcess process;
    // These are the complete output lines seen so far, without their newlines.
    QStringList lines;
    // This holds output after the last newline until the rest of that line arrives.
    QByteArray pending;

    bool Start(const QString& program, const QStringList& args)
    {
        // The handler is connected before start so that no early output, such as the port line, is
        // missed. For example, if pending holds "port 4000\npo", the loop moves "port 4000" into
        // lines and leaves "po" pending.
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            pending += process.readAllStandardOutput();
            qsizetype nl;
            while ((nl = pending.indexOf('\n')) >= 0) {
                lines << QString::fromUtf8(pending.left(nl));
                pending.remove(0, nl + 1);
            }
        });
        process.start(program, args);
        // Start returns false if the process has not started within 10 seconds.
        return process.waitForStarted(10000);
    }
    // WaitLine scans every line seen so far, not only new ones, so an earlier match returns at
    // once. If nothing matches before PumpUntil's guard runs out, the result is an empty string.
    QString WaitLine(const QString& prefix)
    {
        QString found;
        PumpUntil([&] {
            for (const QString& l : std::as_const(lines))
                if (l.startsWith(prefix)) {
                    found = l;
                    return true;
                }
            return false;
        });
        return found;
    }
    // Each script command is one line on the peer's standard input.
    void Command(const QString& line) { process.write((line + QStringLiteral("\n")).toUtf8()); }
    ~PeerProcess()
    {
        // Standard input is closed before the kill, and the wait of up to 5 seconds reaps the
        // process before QProcess is destroyed.
        process.closeWriteChannel();
        process.kill();
        process.waitForFinished(5000);
    }
};

class EventSink : public ILobbyDataSink {
public:
    bool OnLobbyData(const ChannelHeader* h, const void* body, std::uint16_t n, std::uint32_t) override
    {
        // Only the header's main field is kept beside the body; a null body becomes empty.
        got.push_back({ h->main, body ? QByteArray(static_cast<const char*>(body), n) : QByteArray() });
        return true;
    }
    std::vector<std::pair<std::uint16_t, QByteArray>> got;
};
} // namespace

TEST(PeerProcesses, GameServerFollowsItsScriptAndLogsWithoutSecrets)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("server.log"));
    PeerProcess server;
    ASSERT_TRUE(
        server.Start(Program("game-server"), { QStringLiteral("--any-user"), QStringLiteral("--log"), log }));
    const QString portLine = server.WaitLine(QStringLiteral("port "));
    ASSERT_FALSE(portLine.isEmpty());
    // For example, "port 40123".mid(5) gives "40123".
    const quint16 port = quint16(portLine.mid(5).toUInt());

    TcpClient client;
    ASSERT_TRUE(client.Connect(port));
    ASSERT_TRUE(client.Login(77, QStringLiteral("secret-digest")));
    ASSERT_TRUE(client.WaitFor(MsgId::UserRecords));

    // A message split in two raw writes, then an empty one.
    const QByteArray msg = Wire::BuildPacket(2001, QByteArray("abcdef"));
    // The packet is split after its fifth byte and sent to session 1 as two hex-encoded raw
    // writes, so the client must join the pieces into one message.
    server.Command(QStringLiteral("raw 1 ") + QString::fromLatin1(msg.left(5).toHex()));
    server.Command(QStringLiteral("raw 1 ") + QString::fromLatin1(msg.mid(5).toHex()));
    // "-" stands for an empty body, which the check below expects.
    server.Command(QStringLiteral("send 1 2002 -"));
    ASSERT_TRUE(client.WaitFor(2002));
    EXPECT_EQ(client.Last(2001)->body, "abcdef");
    EXPECT_TRUE(client.Last(2002)->body.isEmpty());

    // Framework commands take their text from the script line.
    server.Command(QStringLiteral("notice all 0 2 比赛 开始"));
    ASSERT_TRUE(client.WaitFor(MsgId::SystemNotice));
    const QByteArray notice = client.Last(MsgId::SystemNotice)->body;
    EXPECT_EQ(SystemNotice::Decode(notice.constData(), notice.size())->text, QStringLiteral("比赛 开始"));
    // A notice command without text must produce an "error notice" line rather than a message.
    server.Command(QStringLiteral("notice 1"));
    EXPECT_FALSE(server.WaitLine(QStringLiteral("error notice")).isEmpty());

    // What arrives goes to the log file, not to standard output.
    server.Command(QStringLiteral("keepalive"));
    // Keep-alives are echoed by default, so the server then gets traffic from the client to log.
    ASSERT_TRUE(client.WaitFor(MsgId::KeepAlive));
    auto logText = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The log file is reread on each poll until it records a message from session 1 as user 77.
    ASSERT_TRUE(PumpUntil([&] { return logText().contains("session=1 user=77 id=200002"); }));

    server.Command(QStringLiteral("drop 1"));
    // OnClose increments closes once the server drops session 1.
    ASSERT_TRUE(PumpUntil([&] { return client.closes == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return logText().contains("session=1 closed: dropped"); }));
    // Standard output must not carry the received-message or session lines, which belong in the
    // log.
    for (const QString& line : std::as_const(server.lines))
        EXPECT_FALSE(
            line.startsWith(QStringLiteral("received")) || line.startsWith(QStringLiteral("session")))
            << line.toStdString();

    const QByteArray text = logText();
    EXPECT_TRUE(text.contains("session=1 opened"));
    // The login digest must appear in the log neither as plain text nor hex-encoded.
    EXPECT_FALSE(text.contains("secret")) << text.constData();
    EXPECT_FALSE(text.contains(QByteArray("secret").toHex()));
}

TEST(PeerProcesses, LobbyAnswersOpenAndSendsWhatItIsTold)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("lobby.log"));
    // A random suffix gives each run its own token.
    const QString token = QStringLiteral("proc-%1").arg(QRandomGenerator::global()->generate());
    PeerProcess lobby;
    ASSERT_TRUE(lobby.Start(Program("lobby"),
        { QStringLiteral("--token"), token, QStringLiteral("--edition"), QStringLiteral("2014"),
            QStringLiteral("--log"), log }));
    // The lobby prints its token line once it is ready, so Open is not tried before then.
    ASSERT_FALSE(lobby.WaitLine(QStringLiteral("token ")).isEmpty());

    EventSink sink;
    CLobbyClientLink link(CDataStorage::HeaderWidth::Narrow8);
    ASSERT_TRUE(link.Open(token, QStringLiteral("1"), &sink));
    // The lobby reports the record it got from Open as "record 0 1".
    ASSERT_FALSE(lobby.WaitLine(QStringLiteral("record 0 1")).isEmpty());

    // The relay body is passed as hex. The sink sees it under main 1, with the payload "xy" after
    // the first 8 bytes.
    lobby.Command(
        QStringLiteral("send 1 0 ") + QString::fromLatin1(Wire::BuildRelayBody(2001, "xy", 2, true).toHex()));
    ASSERT_TRUE(PumpUntil([&] { return sink.got.size() == 1; }));
    EXPECT_EQ(sink.got[0].first, 1);
    EXPECT_EQ(sink.got[0].second.mid(8), "xy");

    // "end event" leads to a second delivery under main 2, whose body starts with the 32-bit value
    // 7.
    lobby.Command(QStringLiteral("end event"));
    ASSERT_TRUE(PumpUntil([&] { return sink.got.size() == 2; }));
    EXPECT_EQ(sink.got[1].first, 2);
    EXPECT_EQ(Wire::GetU32(sink.got[1].second.constData()), 7u);

    lobby.Command(QStringLiteral("end close"));
    // After "end close" the client link's channel must report itself disconnected.
    ASSERT_TRUE(PumpUntil([&] { return !link.Channel().IsConnected(false); }));

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The lobby's log must begin with the entry main=0 sub=1 length=0.
    EXPECT_TRUE(f.readAll().startsWith("main=0 sub=1 length=0"));
}

// The server's standard output is a small pipe that nobody reads after the
// port line. Neither a flood of messages nor a flood of script answers
// keeps it from serving.
TEST(PeerProcesses, GameServerServesWhileNobodyReadsItsOutput)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("out"));
    // A named pipe stands in for standard output, so the test controls how much is read and when.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // With O_NONBLOCK, opening the read end does not wait for a writer, and read returns at once
    // when the pipe is empty.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ::fcntl(reader, F_SETPIPE_SZ, 4096);

    QProcess server;
    server.setStandardOutputFile(fifo);
    server.start(Program("game-server"), { QStringLiteral("--any-user") });
    ASSERT_TRUE(server.waitForStarted(10000));
    QByteArray first;
    // The pipe is read one byte at a time, only up to the first newline. Nothing after the port
    // line is ever read, so the pipe fills.
    ASSERT_TRUE(PumpUntil([&] {
        char c;
        while (::read(reader, &c, 1) == 1) {
            if (c == '\n')
                return true;
            first += c;
        }
        return false;
    }));
    ASSERT_TRUE(first.startsWith("port "));
    const quint16 port = quint16(first.mid(5).toUInt());

    TcpClient flooder;
    ASSERT_TRUE(flooder.Connect(port));
    ASSERT_TRUE(flooder.Login(70, QStringLiteral("x")));
    ASSERT_TRUE(flooder.WaitFor(MsgId::UserRecords));
    // Each of the 2000 keep-alives is something the server receives while its output goes unread.
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(flooder.Send(MsgId::KeepAlive, {}));
    QByteArray commands;
    for (int i = 0; i < 2000; ++i)
        commands += "send 1 2002 -\n";
    // All 2000 send commands reach standard input in one write.
    server.write(commands);

    TcpClient second;
    ASSERT_TRUE(second.Connect(port));
    ASSERT_TRUE(second.Login(71, QStringLiteral("y")));
    // A login that is served after both floods shows that the full pipe did not stop the server's
    // event handling.
    ASSERT_TRUE(second.WaitFor(MsgId::UserRecords)) << "the server still serves";
    // Every one of the 2000 scripted sends must reach the flooder.
    ASSERT_TRUE(flooder.WaitFor(2002, 2000)) << "and still follows its script";
    server.kill();
    server.waitForFinished(5000);
    ::close(reader);
}

// Ended by SIGTERM or SIGINT, the lobby removes its shared block and its
// endpoint, so the next lobby starts with the same token.
TEST(PeerProcesses, LobbyCleansUpOnSignalsAndRestartsWithTheSameToken)
{
    const QString token = QStringLiteral("sig-%1").arg(QRandomGenerator::global()->generate());
    // The lobby's shared block appears under /dev/shm with the token as its name.
    const QString block = QStringLiteral("/dev/shm/") + token;
    // Both runs use the same token, so the second lobby starts only if the first one removed what
    // it made.
    for (int signal : { SIGTERM, SIGINT }) {
        PeerProcess lobby;
        ASSERT_TRUE(lobby.Start(Program("lobby"), { QStringLiteral("--token"), token }));
        const QString line = lobby.WaitLine(QStringLiteral("token "));
        ASSERT_FALSE(line.isEmpty()) << "starts with the token again; signal " << signal;
        const QString endpoint
            = LobbyLink::EndpointPath(line.section(QLatin1Char(' '), 3).toUInt(nullptr, 16));
        ASSERT_TRUE(QFileInfo::exists(block));
        ASSERT_TRUE(QFileInfo::exists(endpoint));

        ASSERT_EQ(::kill(pid_t(lobby.process.processId()), signal), 0);
        ASSERT_TRUE(lobby.process.waitForFinished(5000));
        // A normal exit means the lobby handled the signal and returned, rather than being ended
        // by it.
        EXPECT_EQ(lobby.process.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_FALSE(QFileInfo::exists(block)) << signal;
        EXPECT_FALSE(QFileInfo::exists(endpoint)) << signal;
    }
}

// Asked to stop, the lobby asks its client to end before it would kill it,
// and the client removes its two endpoints on the way out.
TEST(PeerProcesses, ALobbyAskedToStopLetsItsClientRemoveItsEndpoints)
{
    // A runtime folder of its own: the endpoint folder holds only theirs.
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A private runtime folder means the gamelink folder counts only this test's endpoints.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // The offscreen platform and dummy audio driver let the client run without a display or sound
    // device.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    const QDir folder(runtime.path() + QStringLiteral("/gamelink"));
    // QDir::System is needed to list socket files; Hidden also catches dot-named endpoints.
    auto endpoints = [&] { return folder.entryList(QDir::System | QDir::Files | QDir::Hidden); };

    PeerProcess lobby;
    lobby.process.setProcessEnvironment(env);
    ASSERT_TRUE(lobby.Start(Program("lobby"),
        { QStringLiteral("--token"), QStringLiteral("stop-%1").arg(QRandomGenerator::global()->generate()),
            QStringLiteral("--client"), Program("landlord-client"), QStringLiteral("--set"),
            QStringLiteral("UserID=11"), QStringLiteral("--set"), QStringLiteral("GameType=1"),
            QStringLiteral("--set"), QStringLiteral("StationName=local"), QStringLiteral("--set"),
            QStringLiteral("RoomName=table-1"), QStringLiteral("--set"), QStringLiteral("ChannelIndex=1") }));
    // The lobby's endpoint and the client's two; a client under the
    // sanitizers starts slowly.
    ASSERT_TRUE(PumpUntil([&] { return endpoints().size() == 3; }, 60000))
        << endpoints().join(u' ').toStdString();

    // SIGTERM goes to the lobby, not to the client.
    ASSERT_EQ(::kill(pid_t(lobby.process.processId()), SIGTERM), 0);
    ASSERT_TRUE(lobby.process.waitForFinished(30000));
    EXPECT_TRUE(endpoints().isEmpty())
        << "killed, the client would leave " << endpoints().join(u' ').toStdString();
}

namespace {
// The processes the process pid started, read from /proc.
QList<pid_t> ChildrenOf(qint64 pid)
{
    QList<pid_t> children;
    // Each thread of pid has its own task folder, and each folder has its own children file.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task + QStringLiteral("/children")));
        // A children file that cannot be opened is skipped, so the result may then be empty.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // simplified collapses runs of whitespace, including a trailing newline. Empty words, such
        // as the one left by an empty file, are skipped.
        for (const QByteArray& word : f.readAll().simplified().split(' '))
            if (!word.isEmpty())
                children << pid_t(word.toInt());
    }
    return children;
}
} // namespace

// The arena client at its table, asked to stop (SIGTERM, as play.sh's end
// sends it), ends: its close question ("leave the match?") waits for a
// person, so a request to stop must not go through it. The lobby then ends
// with it, and the client's endpoints are gone.
TEST(PeerProcesses, AnArenaClientAskedToStopAtItsTableEnds)
{
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    const QDir folder(runtime.path() + QStringLiteral("/gamelink"));
    auto endpoints = [&] { return folder.entryList(QDir::System | QDir::Files | QDir::Hidden); };

    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("server.log"));
    PeerProcess server;
    server.process.setProcessEnvironment(env);
    // The server runs the arena game with 2 computer players and sends keep-alives every 200 ms.
    ASSERT_TRUE(server.Start(Program("game-server"),
        { QStringLiteral("--any-user"), QStringLiteral("--game"), QStringLiteral("arena"),
            QStringLiteral("--computers"), QStringLiteral("2"), QStringLiteral("--keepalive-ms"),
            QStringLiteral("200"), QStringLiteral("--log"), log }));
    const QString portLine = server.WaitLine(QStringLiteral("port "));
    ASSERT_FALSE(portLine.isEmpty());

    PeerProcess lobby;
    lobby.process.setProcessEnvironment(env);
    ASSERT_TRUE(lobby.Start(Program("lobby"),
        { QStringLiteral("--token"), QStringLiteral("arena-stop-%1").arg(QRandomGenerator::global()->generate()),
            QStringLiteral("--edition"), QStringLiteral("arena"), QStringLiteral("--server-port"), portLine.mid(5),
            QStringLiteral("--client"), Program("landlord-arena-client"), QStringLiteral("--set"),
            QStringLiteral("UserID=11"), QStringLiteral("--set"), QStringLiteral("GameType=0"),
            QStringLiteral("--set"), QStringLiteral("StationName=local"), QStringLiteral("--set"),
            QStringLiteral("RoomName=table-1"), QStringLiteral("--set"), QStringLiteral("RuleParmName=金币场(参)"),
            QStringLiteral("--set"), QStringLiteral("MatchID=1"), QStringLiteral("--set"),
            QStringLiteral("RoomType=1") }));
    // Logged in and at the table: the client answers the server's
    // keep-alives, which come after the room's set-up. A client under the
    // sanitizers starts slowly.
    auto logText = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The 60-second wait ends once the server logs traffic from user 11, the client's UserID.
    ASSERT_TRUE(PumpUntil([&] { return logText().contains(" user=11 "); }, 60000)) << logText().constData();
    // The lobby must have exactly one child process, which is the client.
    const QList<pid_t> clients = ChildrenOf(lobby.process.processId());
    ASSERT_EQ(clients.size(), 1);
    ASSERT_EQ(endpoints().size(), 3) << endpoints().join(u' ').toStdString();

    // SIGTERM goes to the client itself; the lobby is expected to end because the client ended.
    ASSERT_EQ(::kill(clients.front(), SIGTERM), 0);
    ASSERT_TRUE(lobby.process.waitForFinished(30000)) << "the client went on after the signal";
    EXPECT_EQ(lobby.process.exitStatus(), QProcess::NormalExit);
    // An exit code of 0 from the lobby shows that the client exited by itself.
    EXPECT_EQ(lobby.process.exitCode(), 0) << "the client ended by itself, not killed";
    EXPECT_TRUE(PumpUntil([&] { return endpoints().isEmpty(); }, 5000)) << endpoints().join(u' ').toStdString();
}

// The lobby ends with its client and passes on how it ended: the client's
// exit status (70 for a crash), its output kept in the file it was given.
TEST(PeerProcesses, LobbyEndsWithItsClientsStatusAndKeepsItsOutput)
{
    struct Case {
        const char* script;
        int status;
        const char* output;
    };
    // The third script kills its own shell with SIGSEGV, and the lobby reports that crash as
    // status 70. The second script writes to standard error, so the output file must capture that
    // stream too.
    const Case cases[] = {
        { "exit 0", 0, "" },
        { "echo 'table ended: the ready countdown ran out' >&2; exit 3", 3,
            "table ended: the ready countdown ran out\n" },
        { "echo started; kill -SEGV $$", 70, "started\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        QTemporaryDir dir;
        const QString client = dir.filePath(QStringLiteral("client.sh"));
        QFile f(client);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script starts with a shebang so that it can be run directly as the client.
        f.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
        f.close();
        // Only the owner gets read, write and execute permission, which is enough to run the
        // script.
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString output = dir.filePath(QStringLiteral("client.log"));
        QProcess lobby;
        lobby.start(Program("lobby"),
            { QStringLiteral("--token"), QStringLiteral("exit-%1").arg(QRandomGenerator::global()->generate()),
                QStringLiteral("--set"), QStringLiteral("UserID=11"), QStringLiteral("--set"),
                QStringLiteral("GameType=7"), QStringLiteral("--client"), client, QStringLiteral("--client-output"),
                output });
        // No command is sent: the lobby must end by itself once its client exits, within 20
        // seconds.
        ASSERT_TRUE(lobby.waitForFinished(20000));
        EXPECT_EQ(lobby.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(lobby.exitCode(), c.status);
        QFile out(output);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        EXPECT_EQ(out.readAll(), QByteArray(c.output));
    }
}
