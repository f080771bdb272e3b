/*
 * Checks that GetMachineId and GetMacAddress build their output from the hooks in
 * MachineId::Sources. ScopedSources installs those hooks for the life of a scope, and Make
 * assembles them from a fixed OS version, an adapter factory and a drive-to-serial table.
 * FakeAdapters plays the adapter library: each of its steps can be made to fail, and its touched
 * vector records which adapters were reset. Each identifier is 32 hexadecimal characters and is
 * read twice per case, to show that a repeat call gives the same text. The last test uses whatever
 * sources are installed by default.
 */
#include "foundation/core/MachineId.h"

#include <QByteArray>
#include <cstring>
#include <gtest/gtest.h>
#include <map>

namespace {
using Mac = std::array<std::uint8_t, 6>;

// Adapters as a table: which step fails, and each adapter's address.
struct FakeAdapters : MachineId::IAdapterSource {
    // When true, Enumerate returns no list at all, which is a different case from returning an
    // empty list.
    bool enumerateFails = false;
    std::vector<int> list;
    std::map<int, Mac> addresses; // missing: the status query fails
    // Adapters listed here make Reset return false.
    std::vector<int> failReset;
    // Held by pointer, so every copy the factory makes records into the same vector.
    std::vector<int>* touched = nullptr;

    std::optional<std::vector<int>> Enumerate() override
    {
        if (enumerateFails)
            return std::nullopt;
        return list;
    }
    bool Reset(int a) override
    {
        if (touched)
            touched->push_back(a);
        // Returns true unless the adapter is in failReset; the call is recorded in touched either
        // way.
        return std::find(failReset.begin(), failReset.end(), a) == failReset.end();
    }
    std::optional<Mac> Status(int a) override
    {
        const auto it = addresses.find(a);
        if (it == addresses.end())
            return std::nullopt;
        return it->second;
    }
};

MachineId::Sources Make(MachineId::OsVersion v,
    std::function<std::unique_ptr<MachineId::IAdapterSource>()> adapters,
    std::map<int, std::uint32_t> serials)
{
    MachineId::Sources s;
    s.osVersion = [v] { return v; };
    s.adapters = std::move(adapters);
    // Drives missing from the table report no serial, which shows up as zeros in the identifier.
    s.volumeSerial = [serials](int drive) -> std::optional<std::uint32_t> {
        const auto it = serials.find(drive);
        if (it == serials.end())
            return std::nullopt;
        return it->second;
    };
    return s;
}

std::string IdText()
{
    // Prefilled with 'z' so a missing terminator would show: std::string reads up to the first
    // NUL, which must sit at index 32.
    char text[40];
    std::memset(text, 'z', sizeof(text));
    GetMachineId(text);
    EXPECT_EQ(text[32], '\0');
    return text;
}
} // namespace

TEST(MachineId, RecordsFromEachSourceMix)
{
    const Mac mac { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
    const auto adapter = [mac](FakeAdapters f) {
        // Copies the configured FakeAdapters on every call, so each identifier is built from a
        // fresh instance.
        return [f, mac]() mutable {
            auto a = std::make_unique<FakeAdapters>(f);
            return std::unique_ptr<MachineId::IAdapterSource>(std::move(a));
        };
    };
    FakeAdapters good;
    good.list = { 3, 4 };
    good.addresses = { { 3, mac }, { 4, Mac { 9, 9, 9, 9, 9, 9 } } };
    FakeAdapters firstResetFails = good;
    firstResetFails.failReset = { 3 };
    FakeAdapters statusFails = good;
    statusFails.addresses.erase(3);
    FakeAdapters none;
    FakeAdapters unlisted;
    unlisted.enumerateFails = true;

    // Layout traced from the first case: version {5, 1} becomes 0500 0100, two little-endian
    // 16-bit numbers, followed by the first adapter's six address bytes, two zero bytes, and drive
    // 0's serial 0x1234ABCD as CDAB3412. With no usable adapter, as in the later cases, the twelve
    // bytes after the version hold the serials of drives 0, 1 and 2 instead, zero where a drive
    // reports none.
    struct Case {
        const char* name;
        MachineId::Sources sources;
        const char* text;
    } cases[] = {
        { "adapter and C", Make({ 5, 1 }, adapter(good), { { 0, 0x1234ABCD } }),
            "05000100001A2B3C4D5E0000CDAB3412" },
        { "no library", Make({ 6, 1 }, nullptr, { { 0, 0x11111111 }, { 2, 0x22222222 } }),
            "06000100111111110000000022222222" },
        { "first reset fails", Make({ 6, 1 }, adapter(firstResetFails), { { 0, 1 }, { 1, 2 }, { 2, 3 } }),
            "06000100010000000200000003000000" },
        { "status fails", Make({ 6, 1 }, adapter(statusFails), { { 0, 1 } }),
            "06000100010000000000000000000000" },
        { "no adapter listed", Make({ 6, 1 }, adapter(none), {}), "06000100000000000000000000000000" },
        { "listing fails", Make({ 10, 0x1234 }, adapter(unlisted), { { 1, 0xAABBCCDD } }),
            "0A00341200000000DDCCBBAA00000000" },
        { "no sources at all",
            MachineId::Sources { [] {
                                    return MachineId::OsVersion { 6, 2 };
                                },
                nullptr, nullptr },
            "06000200000000000000000000000000" },
    };
    for (const Case& c : cases) {
        // This case's sources stay installed only until the end of the loop body.
        MachineId::ScopedSources scoped(c.sources);
        EXPECT_EQ(IdText(), c.text) << c.name;
        EXPECT_EQ(IdText(), c.text) << c.name << " (second call)";
    }
}

TEST(MachineId, MacAddressRespectsTheCallersSizeAndStopsAtTheFirstFailure)
{
    std::vector<int> touched;
    FakeAdapters f;
    f.list = { 0, 1 };
    f.addresses = { { 0, Mac { 1, 2, 3, 4, 5, 6 } }, { 1, Mac { 7, 7, 7, 7, 7, 7 } } };
    f.touched = &touched;
    // The factory captures f by reference, so changes made to f later in the test reach every
    // later call.
    MachineId::Sources s = Make({ 1, 0 }, [&] { return std::make_unique<FakeAdapters>(f); }, {});
    MachineId::ScopedSources scoped(s);

    unsigned char out[8] = {};
    // Only four of the six address bytes are copied and the rest of out stays untouched; a larger
    // size is capped at six, and a size of zero copies nothing yet still resets adapter 0.
    EXPECT_EQ(GetMacAddress(out, 4), 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(out), 8), QByteArray("\x01\x02\x03\x04\0\0\0\0", 8));
    EXPECT_EQ(GetMacAddress(out, 100), 6);
    EXPECT_EQ(GetMacAddress(out, 0), 0);
    EXPECT_EQ(touched, (std::vector<int> { 0, 0, 0 })); // only the first adapter is ever asked

    f.failReset = { 0 };
    touched.clear();
    // Once the first adapter's reset fails the call returns 0 without trying adapter 1.
    EXPECT_EQ(GetMacAddress(out, 6), 0);
    EXPECT_EQ(touched, (std::vector<int> { 0 }));
}

TEST(MachineId, SystemSourcesGiveAStableWellFormedText)
{
    // No ScopedSources is active here, so the identifier comes from the default sources.
    const std::string first = IdText();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(IdText(), first);
}
