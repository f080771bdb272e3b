/*
 * Builds the login machine identifier from replaceable sources: the OS version, a factory for
 * adapter queries and per-drive volume serials. SystemSources wires them to uname, Qt's network
 * interfaces and statvfs of the root file system. SetSources installs another set under a mutex,
 * and both queries copy the current set through Current. GetMachineIdBytes packs the parts into
 * sixteen little-endian bytes, and GetMachineId turns those into hex digits.
 */
#include "foundation/core/MachineId.h"

#include <QNetworkInterface>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/statvfs.h>
#include <sys/utsname.h>

namespace MachineId {
namespace {

OsVersion KernelVersion()
{
    utsname info {};
    if (uname(&info) != 0)
        return {};
    unsigned major = 0;
    unsigned minor = 0;
    // Only the leading two numbers of the release are read: "5.15.0-91" gives major 5 and minor
    // 15, and a field sscanf cannot read stays 0.
    std::sscanf(info.release, "%u.%u", &major, &minor);
    return { std::uint16_t(major & 0xFFFF), std::uint16_t(minor & 0xFFFF) };
}

// The network interfaces stand in for the adapters: every interface
// but the loopback that has a six-byte, non-zero hardware address, in
// the system's order.
class InterfaceAdapters : public IAdapterSource {
public:
    std::optional<std::vector<int>> Enumerate() override
    {
        std::vector<int> indexes;
        for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
            if (nic.flags().testFlag(QNetworkInterface::IsLoopBack))
                continue;
            // A text that is not six colon-separated hex bytes, or that is all zero, skips the
            // interface.
            const auto address = Parse(nic.hardwareAddress());
            if (!address)
                continue;
            m_addresses.push_back(*address);
            indexes.push_back(int(m_addresses.size()) - 1);
        }
        return indexes;
    }
    bool Reset(int) override { return true; }
    std::optional<std::array<std::uint8_t, 6>> Status(int adapter) override
    {
        if (adapter < 0 || adapter >= int(m_addresses.size()))
            return std::nullopt;
        return m_addresses[adapter];
    }

private:
    static std::optional<std::array<std::uint8_t, 6>> Parse(const QString& text)
    {
        const QStringList parts = text.split(QLatin1Char(':'));
        if (parts.size() != 6)
            return std::nullopt;
        std::array<std::uint8_t, 6> bytes {};
        bool any = false;
        for (int i = 0; i < 6; ++i) {
            bool ok = false;
            const uint v = parts[i].toUInt(&ok, 16);
            if (!ok || v > 0xFF)
                return std::nullopt;
            bytes[i] = std::uint8_t(v);
            any = any || v != 0;
        }
        if (!any)
            return std::nullopt;
        return bytes;
    }
    std::vector<std::array<std::uint8_t, 6>> m_addresses;
};

// Only the system volume exists here; it stands for drive C.
std::optional<std::uint32_t> RootVolumeSerial(int drive)
{
    if (drive != 0)
        return std::nullopt;
    struct statvfs info { };
    if (statvfs("/", &info) != 0)
        return std::nullopt;
    // The file-system id is cut to its low 32 bits to fit the record's serial field.
    return static_cast<std::uint32_t>(info.f_fsid);
}

std::mutex g_mutex;
Sources g_sources;

Sources Current()
{
    std::lock_guard lock(g_mutex);
    // An installed set always has an osVersion function, and SetSources({}) clears it so the
    // system's sources come back. Returning a copy lets callers work without holding the mutex.
    return g_sources.osVersion ? g_sources : SystemSources();
}

} // namespace

Sources SystemSources()
{
    Sources s;
    s.osVersion = KernelVersion;
    // Each query gets a fresh adapter source, so addresses listed by one query never carry into
    // the next.
    s.adapters = [] { return std::make_unique<InterfaceAdapters>(); };
    s.volumeSerial = RootVolumeSerial;
    return s;
}

void SetSources(const Sources& sources)
{
    std::lock_guard lock(g_mutex);
    g_sources = sources;
}

} // namespace MachineId

namespace {

std::uint16_t MacAddressFrom(const MachineId::Sources& sources, unsigned char* out, std::uint16_t size)
{
    std::unique_ptr<MachineId::IAdapterSource> adapters = sources.adapters ? sources.adapters() : nullptr;
    if (!adapters || !out)
        return 0; // no adapter interface
    const auto list = adapters->Enumerate();
    if (!list || list->empty())
        return 0; // cannot list the adapters, or none
    for (const int adapter : *list) {
        if (!adapters->Reset(adapter))
            return 0;
        const auto address = adapters->Status(adapter);
        if (!address)
            return 0;
        // Only the first listed adapter is copied: size 12 writes 6 bytes, size 4 writes 4, and
        // size 0 writes none and returns 0.
        const std::uint16_t n = std::min<std::uint16_t>(size, 6);
        std::memcpy(out, address->data(), n);
        return n;
    }
    return 0;
}

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    // Least significant byte first: 0x000F0005 becomes 05 00 0F 00.
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

} // namespace

std::uint16_t GetMacAddress(unsigned char* out, std::uint16_t size)
{
    return MacAddressFrom(MachineId::Current(), out, size);
}

void GetMachineIdBytes(std::uint8_t record[16])
{
    const MachineId::Sources sources = MachineId::Current();
    const MachineId::OsVersion v = sources.osVersion ? sources.osVersion() : MachineId::OsVersion {};
    std::memset(record, 0, 16);
    PutU32(record, (std::uint32_t(v.minor) << 16) | v.major);
    const int n = MacAddressFrom(sources, record + 4, 12);
    // k counts the 4-byte slots the address filled. Six bytes give k = 2, so one serial (drive C)
    // goes to bytes 12-15 and bytes 10-11 stay zero from the memset. No address gives k = 0, and
    // drives C, D and E fill bytes 4-15.
    const int k = (n + 3) / 4;
    for (int drive = 0; drive < 3 - k; ++drive) {
        const auto serial = sources.volumeSerial ? sources.volumeSerial(drive) : std::nullopt;
        PutU32(record + 4 + 4 * (k + drive), serial.value_or(0));
    }
}

void GetMachineId(char* out)
{
    std::uint8_t record[16];
    GetMachineIdBytes(record);
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = digits[record[i] >> 4];
        out[2 * i + 1] = digits[record[i] & 0xF];
    }
    out[32] = '\0';
}
