// The shared block: the checks before it is used, and reads and writes that
// survive whatever another process of the user does to the object.
#include "frame/net/LobbyShareMemory.h"
#include "foundation/core/Log.h"
#include "tests/support/LogFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// Joins the prefix and a random 32-bit number with a dash, as in "big-3071", so each test works on
// an object of its own name rather than one left behind by an earlier run.
QString Token(const char* prefix)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(QRandomGenerator::global()->generate());
}

// Opens an object that already exists, read-write, under its POSIX name: the token with a leading
// slash. It never creates one, and like shm_open it returns -1 when no such object exists.
int OpenObject(const QString& token)
{
    return ::shm_open(QFile::encodeName(QStringLiteral("/") + token).constData(), O_RDWR, 0);
}

// Bytes of this process's address space mapped from the object.
qint64 MappedBytes(const QString& token)
{
    // Each line of /proc/self/maps starts with a "start-end" hex range and ends with the path
    // behind the mapping. An unreadable file gives -1, which the caller's check of at most 4096
    // would also pass.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    qint64 total = 0;
    const QByteArray path = "/dev/shm/" + token.toLatin1();
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // Only lines ending in /dev/shm/<token> count, the path under which Linux shows a mapping
        // of the named object.
        if (!line.endsWith(path))
            continue;
        const QList<QByteArray> range = line.split(' ').value(0).split('-');
        // A range such as "7f00a000-7f00b000" gives 0x7f00b000 - 0x7f00a000 = 4096 bytes. The
        // total is summed over every mapping of the object.
        total += range.value(1).toLongLong(nullptr, 16) - range.value(0).toLongLong(nullptr, 16);
    }
    return total;
}
} // namespace

TEST(LobbyShareMemory, ChecksTokenSizeAndOwner)
{
    // Rejected in turn: the empty name, one with a space, one with a parent step, one with a
    // slash, and one whose last character is non-ASCII.
    for (const char* bad : { "", "a b", "../x", "a/b", "x\xC3\xA9" }) {
        EXPECT_FALSE(CLobbyShareMemory::IsValidToken(QString::fromUtf8(bad))) << bad;
    }
    // A name of 64 characters is the longest accepted; 65 is refused.
    EXPECT_TRUE(CLobbyShareMemory::IsValidToken(QString(64, 'a')));
    EXPECT_FALSE(CLobbyShareMemory::IsValidToken(QString(65, 'a')));

    const QString token = QStringLiteral("t-%1").arg(QRandomGenerator::global()->generate());
    CLobbyShareMemory lobbySide;
    // Create makes the object and stores the lobby window in it. Open maps the same object, so
    // each side reads what the other wrote.
    ASSERT_TRUE(lobbySide.Create(token, 0xABCDEF01u));
    CLobbyShareMemory clientSide;
    ASSERT_TRUE(clientSide.Open(token));
    EXPECT_EQ(clientSide.Read()->lobbyWindow, 0xABCDEF01u);
    clientSide.WriteClientWindow(0x12345678u);
    EXPECT_EQ(lobbySide.Read()->clientWindow, 0x12345678u);
    // Open does not create a missing object; it fails.
    EXPECT_FALSE(clientSide.Open(token + QStringLiteral("-missing")));

    // A size field below 16, or above the object, is refused.
    for (std::uint16_t field : { std::uint16_t(15), std::uint16_t(17) }) {
        const QString t = QStringLiteral("s-%1-%2").arg(field).arg(QRandomGenerator::global()->generate());
        CLobbyShareMemory small;
        ASSERT_TRUE(small.Create(t, 1));
        small.Read();
        QByteArray native = QFile::encodeName(QStringLiteral("/") + t);
        const int fd = shm_open(native.constData(), O_RDWR, 0);
        ASSERT_GE(fd, 0);
        // The size field is the first two bytes, little-endian. Writing {15, 0} or {17, 0} at
        // offset 0 sets it to 15 or 17 and leaves the rest of the record alone.
        const std::uint8_t bytes[2] = { std::uint8_t(field), 0 };
        ASSERT_EQ(::pwrite(fd, bytes, 2, 0), 2);
        ::close(fd);
        CLobbyShareMemory reader;
        EXPECT_FALSE(reader.Open(t)) << field;
    }

    // Giving the object to uid 4242 needs fchown, which only root may do, so this case runs only
    // under uid 0.
    if (getuid() == 0) {
        const QString t = QStringLiteral("o-%1").arg(QRandomGenerator::global()->generate());
        CLobbyShareMemory foreign;
        ASSERT_TRUE(foreign.Create(t, 1));
        const int fd = shm_open(QFile::encodeName(QStringLiteral("/") + t).constData(), O_RDWR, 0);
        ASSERT_EQ(fchown(fd, 4242, 4242), 0);
        ::close(fd);
        CLobbyShareMemory reader;
        EXPECT_FALSE(reader.Open(t)) << "a block of another user";
    }
}

// A block of any size is taken (only its record is read), and a block that
// another process shrinks after the opening gives refused reads and writes
// with a log line, never a crash.
TEST(LobbyShareMemory, ReadsOnlyTheRecordAndSurvivesAShrunkBlock)
{
    QTemporaryDir logs;
    // Logs go to a temporary folder so the shrink message can be read back at the end. Setting the
    // folder back to empty afterwards keeps later tests away from a folder that QTemporaryDir
    // removes.
    LogFile::SetFolder(logs.path());
    const QString token = Token("big");
    CLobbyShareMemory lobbySide;
    ASSERT_TRUE(lobbySide.Create(token, 0xA1B2C3D4u));
    const int fd = OpenObject(token);
    ASSERT_GE(fd, 0);
    // 1 << 30 = 1073741824 bytes; ftruncate grows the object without writing its pages.
    ASSERT_EQ(::ftruncate(fd, qint64(1) << 30), 0) << "1 GiB, sparse";

    CLobbyShareMemory client;
    ASSERT_TRUE(client.Open(token));
    // One page at most, so Open maps the record alone and not the whole gigabyte.
    EXPECT_LE(MappedBytes(token), 4096) << "nothing beyond the record is mapped";
    ASSERT_TRUE(client.Read());
    EXPECT_EQ(client.Read()->lobbyWindow, 0xA1B2C3D4u);

    // Each size is below the 16-byte record: 15 is one byte short, 8 is half of it, 0 empties it.
    // After every shrink, reads and writes through both instances must fail.
    for (qint64 size : { 15, 8, 0 }) {
        ASSERT_EQ(::ftruncate(fd, size), 0);
        EXPECT_FALSE(client.Read()) << size;
        EXPECT_FALSE(client.WriteClientWindow(7)) << size;
        EXPECT_FALSE(lobbySide.Read()) << size;
    }
    ::close(fd);

    const QByteArray log = TestSupport::ReadLogFolder(logs.path());
    EXPECT_TRUE(log.contains("has shrunk to 0 bytes")) << log.constData();
    LogFile::SetFolder({});
}
