/*
 * Tests the day-dated log writer and the CDataStorage record queue. Each log test creates a
 * LogFolderGuard, which points the log at a fresh temporary folder, and then reads the written
 * file back as raw bytes. The queue tests run once for each header width. They check the growth
 * arithmetic, empty and oversized records, reset, order after the writer wraps, a long random run
 * against a std::deque model, and failed growth, which must leave the queue unchanged and write a
 * log line through the same guard.
 */
#include "foundation/core/DataStorage.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <new>
#include <random>
#include <vector>

namespace {
// Members are destroyed after the destructor body, so the log folder is cleared before the
// temporary directory is removed, and the full size is put back to 20971520 for later tests.
struct LogFolderGuard {
    QTemporaryDir dir;
    LogFolderGuard() { LogFile::SetFolder(dir.path() + QStringLiteral("/log-test")); }
    ~LogFolderGuard()
    {
        LogFile::SetFolder({});
        LogFile::SetFullSize(20971520);
    }
    // Builds the expected path from today's date as YYYY-MM-DD, plus an optional suffix such as
    // "_0" for an overflow file.
    QString DayFile(const QString& suffix = {}) const
    {
        const QDate d = QDate::currentDate();
        return dir.path() + QStringLiteral("/log-test/")
            + QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day()) + suffix
            + QStringLiteral(".log");
    }
};
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(WriteLog, WritesDatedGbkLinesEndingInCrLf)
{
    LogFolderGuard guard;
    const char* outside = "100% %s %n"; // outside text stays data, never a format
    WriteLog("%s", outside);
    WriteLog("套接字 %d", 7);
    WriteLog("%s", ""); // an empty message still writes a line
    const QByteArray bytes = ReadAll(guard.DayFile());
    const QList<QByteArray> lines = bytes.split('\n');
    // Three lines each end in '\n', so the split gives a fourth, empty piece after the last break.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith("-- 100% %s %n\r"));
    EXPECT_TRUE(lines[1].endsWith("-- " + Gbk::Encode(QStringLiteral("套接字 7")) + "\r"));
    // 19 is 10 date characters, a space and 8 time characters.
    EXPECT_EQ(lines[0].indexOf("-- "), 19); // "YYYY-MM-DD hh:mm:ss-- "
    // Each line ends in exactly one CR before its LF.
    EXPECT_FALSE(bytes.contains("\r\r\n"));
}

TEST(WriteLog, MovesOnToOverflowFilesWhenFull)
{
    LogFolderGuard guard;
    // With a full size of 10 bytes the first line already fills the day file, so each later line
    // moves on to the next overflow file, "_0" and then "_1".
    LogFile::SetFullSize(10);
    WriteLog("first line is long enough");
    WriteLog("second");
    WriteLog("third");
    EXPECT_TRUE(ReadAll(guard.DayFile()).contains("first"));
    EXPECT_TRUE(ReadAll(guard.DayFile(QStringLiteral("_0"))).contains("second"));
    EXPECT_TRUE(ReadAll(guard.DayFile(QStringLiteral("_1"))).contains("third"));
}

TEST(WriteLog, LongMessageIsCut)
{
    LogFolderGuard guard;
    const std::string big(20000, 'x');
    WriteLog("%s", big.c_str());
    const QByteArray bytes = ReadAll(guard.DayFile());
    // Of the 20000 bytes, only the first 8191 are written.
    EXPECT_EQ(bytes.count('x'), 8191);

    // A double-byte character that would cross the limit is dropped whole.
    LogFolderGuard chinese;
    // 8190 bytes plus a two-byte GBK character would reach 8192, which is past 8191, so the whole
    // character is left out.
    WriteLog("%s%s", std::string(8190, 'y').c_str(), "中文");
    const QByteArray line = ReadAll(chinese.DayFile());
    EXPECT_TRUE(line.endsWith(QByteArray(8190, 'y') + "\r\n"));
}

TEST(WriteLog, AFailureWhileWritingLosesThatLineOnly)
{
    LogFolderGuard guard;
    WriteLog("before");
    // The fault throws while writing; WriteLog must catch it and return 0.
    LogFile::SetWriteFault([] { throw std::bad_alloc(); });
    int result = -1;
    EXPECT_NO_THROW(result = WriteLog("lost %d", 1));
    EXPECT_EQ(result, 0);
    LogFile::SetWriteFault(nullptr);
    WriteLog("after");
    const QByteArray bytes = ReadAll(guard.DayFile());
    EXPECT_TRUE(bytes.contains("before"));
    EXPECT_FALSE(bytes.contains("lost"));
    EXPECT_TRUE(bytes.contains("after"));
}

// The parameter picks 12-byte or 8-byte record headers.
class DataStorageTest : public ::testing::TestWithParam<CDataStorage::HeaderWidth> { };

TEST_P(DataStorageTest, FirstAddGrowsByTheEditionRule)
{
    CDataStorage q(GetParam());
    const char payload[20] = {};
    ASSERT_TRUE(q.AddData(3, payload, 20));
    // Growth is ten times record plus header: 10 × (20 + 12) = 320 for Wide12, 10 × (20 + 8) = 280
    // for Narrow8.
    EXPECT_EQ(q.Capacity(), GetParam() == CDataStorage::HeaderWidth::Wide12 ? 10u * 20 + 120 : 10u * 20 + 80);
    EXPECT_EQ(q.Used(), 20 + q.HeaderSize());
}

TEST_P(DataStorageTest, EmptyPayloadAndTooSmallDestination)
{
    CDataStorage q(GetParam());
    DataStorageHeader h;
    char buf[4];
    // An empty queue yields nothing.
    EXPECT_FALSE(q.TakeData(&h, buf, sizeof buf));
    ASSERT_TRUE(q.AddData(7, nullptr, 0));
    EXPECT_EQ(q.Used(), q.HeaderSize());
    ASSERT_TRUE(q.AddData(8, "abcdefgh", 8));
    ASSERT_TRUE(q.AddData(9, "xy", 2));
    ASSERT_TRUE(q.TakeData(&h, buf, sizeof buf));
    EXPECT_EQ(h.type, 7u);
    EXPECT_EQ(h.length, 0u);
    ASSERT_TRUE(q.TakeData(&h, buf, sizeof buf)); // too big: consumed, length 0
    EXPECT_EQ(h.type, 8u);
    EXPECT_EQ(h.length, 0u);
    ASSERT_TRUE(q.TakeData(&h, buf, sizeof buf));
    EXPECT_EQ(h.type, 9u);
    EXPECT_EQ(QByteArray(buf, int(h.length)), QByteArray("xy"));
    EXPECT_EQ(q.Count(), 0u);
}

TEST_P(DataStorageTest, ResetKeepsOrFreesTheBuffer)
{
    CDataStorage q(GetParam());
    q.AddData(1, "abc", 3);
    const auto cap = q.Capacity();
    q.Reset(false);
    EXPECT_EQ(q.Capacity(), cap);
    EXPECT_EQ(q.Count(), 0u);
    q.AddData(1, "abc", 3);
    // After Reset(false) writing starts again at offset 0, so the one record ends at its payload
    // plus one header.
    EXPECT_EQ(q.WriteOffset(), 3 + q.HeaderSize());
    q.Reset(true);
    EXPECT_EQ(q.Capacity(), 0u);
}

// The writer wraps, then fills exactly up to the end of the data while the
// reader rests there; a small record that would still fit behind that end
// must come out after the older ones, not before.
TEST_P(DataStorageTest, WrappedWriterCatchingUpWithTheEndKeepsOrder)
{
    CDataStorage q(GetParam());
    const std::uint32_t hs = q.HeaderSize();
    std::deque<int> model;
    int next = 0;
    auto add = [&](std::uint32_t len) {
        std::vector<char> p(len, char(next));
        ASSERT_TRUE(q.AddData(std::uint16_t(next), p.data(), len));
        model.push_back(next++);
    };
    auto takeAll = [&] {
        while (!model.empty()) {
            DataStorageHeader h;
            char buf[512];
            ASSERT_TRUE(q.TakeData(&h, buf, sizeof buf));
            EXPECT_EQ(int(h.type), model.front());
            model.pop_front();
        }
    };
    add(100); // sets the capacity: 1120 (12-byte headers) or 1080 (8-byte)
    const std::uint32_t cap = q.Capacity();
    for (int i = 0; i < 10; ++i)
        add(96 - hs); // 96 bytes each; the data now ends short of the capacity
    // Wide12 gives 112 + 10 × 96 = 1072, which leaves 48 of 1120. Narrow8 gives 108 + 960 = 1068,
    // which leaves 12 of 1080. Both gaps are smaller than a 96-byte record but large enough for a
    // 4-byte payload with its header.
    ASSERT_LT(cap - q.WriteOffset(), 96u);
    ASSERT_GE(cap - q.WriteOffset(), 4 + hs);
    takeAll(); // the reader rests at the end of the data
    for (int i = 0; i < 10; ++i)
        add(96 - hs); // wraps to the start
    add(100); // and now ends exactly where the data ends
    add(4); // fits behind the end: must not jump the queue
    EXPECT_GT(q.Capacity(), cap); // the only sound place for it is a grown buffer
    takeAll();
    EXPECT_EQ(q.Count(), 0u);
}

TEST_P(DataStorageTest, KeepsOrderAgainstAPlainQueue)
{
    CDataStorage q(GetParam());
    std::deque<std::vector<std::uint8_t>> model;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> op(0, 99);
    std::uniform_int_distribution<int> len(0, 300);
    // About 52% of steps add and 48% take, so the queue slowly grows. Payloads of at most 300
    // bytes always fit the 400-byte buffer, so no take ever truncates a record.
    for (int step = 0; step < 200000; ++step) {
        if (op(rng) < 52) {
            std::vector<std::uint8_t> p(std::size_t(len(rng)));
            for (auto& b : p)
                b = std::uint8_t(rng());
            ASSERT_TRUE(q.AddData(std::uint16_t(step), p.data(), std::uint32_t(p.size())));
            model.push_back(std::move(p));
        } else {
            DataStorageHeader h;
            std::uint8_t buf[400];
            const bool ok = q.TakeData(&h, buf, sizeof buf);
            // A take must succeed exactly when the model still holds a record.
            ASSERT_EQ(ok, !model.empty()) << "step " << step;
            if (!ok)
                continue;
            ASSERT_EQ(h.length, model.front().size()) << "step " << step;
            ASSERT_TRUE(std::equal(model.front().begin(), model.front().end(), buf)) << "step " << step;
            model.pop_front();
        }
        ASSERT_EQ(q.Count(), model.size());
    }
}

TEST_P(DataStorageTest, FailedGrowthLeavesTheQueueAsItWasAndIsLogged)
{
    // A record that needs a growth past the limit, and one that alone is
    // larger than the limit: both fail the same way, with a log line.
    for (const std::uint32_t length : { 900u, 5000u }) {
        LogFolderGuard log;
        CDataStorage q(GetParam());
        q.SetCapacityLimit(1000);
        ASSERT_TRUE(q.AddData(1, "abc", 3));
        const std::uint32_t cap = q.Capacity();
        std::vector<char> big(length);
        EXPECT_FALSE(q.AddData(2, big.data(), length));
        // The same growth rule applies, 10 × (length + header). The logged figure is the old
        // capacity plus this step. For example, Wide12 with length 900 gives 150 + 9120 = 9270.
        const std::uint32_t step
            = GetParam() == CDataStorage::HeaderWidth::Wide12 ? 10 * length + 120 : 10 * (length + 8);
        EXPECT_TRUE(ReadAll(log.DayFile())
                        .endsWith(Gbk::Encode(QStringLiteral("CDataStorage 申请内存失败:%1").arg(cap + step))
                            + "\r\n"))
            << length;
        DataStorageHeader h;
        char buf[8];
        // The record added before the failure is still there, and it is the only one.
        ASSERT_TRUE(q.TakeData(&h, buf, sizeof buf));
        EXPECT_EQ(h.type, 1u);
        EXPECT_FALSE(q.TakeData(&h, buf, sizeof buf));
    }
}

INSTANTIATE_TEST_SUITE_P(BothHeaders, DataStorageTest,
    ::testing::Values(CDataStorage::HeaderWidth::Wide12, CDataStorage::HeaderWidth::Narrow8));

TEST(DataStorage, NarrowHeaderRefusesPayloadsBeyond16Bits)
{
    CDataStorage q(CDataStorage::HeaderWidth::Narrow8);
    std::vector<char> big(70000);
    EXPECT_FALSE(q.AddData(1, big.data(), std::uint32_t(big.size())));
    // 65535 is the largest length a 16-bit field can hold; 70000 is above it.
    EXPECT_TRUE(q.AddData(1, big.data(), 65535));
}
