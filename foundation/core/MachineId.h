#pragma once
// The 16-byte machine identifier sent at login, and its 32-digit text.
//
// Record, little-endian: bytes 0-3 the version word (minor << 16 | major of
// the operating system); with a network adapter, bytes 4-9 its hardware
// address, 10-11 zero and 12-15 the serial of volume C; without one, bytes
// 4-15 the serials of volumes C, D and E. A serial that cannot be read is 0.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace MachineId {

// Where the identifier's parts come from. The real sources use the kernel
// version (uname), the network interfaces and the root file system; tests
// install their own.
struct OsVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
};

class IAdapterSource {
public:
    virtual ~IAdapterSource() = default;
    // The adapters in order, or nothing when they cannot be listed.
    virtual std::optional<std::vector<int>> Enumerate() = 0;
    virtual bool Reset(int adapter) = 0;
    // The adapter's six-byte hardware address, or nothing on failure.
    virtual std::optional<std::array<std::uint8_t, 6>> Status(int adapter) = 0;
};

struct Sources {
    std::function<OsVersion()> osVersion;
    // nullptr: no adapter interface at all (the library is missing).
    std::function<std::unique_ptr<IAdapterSource>()> adapters;
    // drive 0 = C, 1 = D, 2 = E; nothing when the query fails.
    std::function<std::optional<std::uint32_t>(int drive)> volumeSerial;
};

// The sources of this machine.
Sources SystemSources();
// Replaces the sources; an empty set restores the system's.
void SetSources(const Sources& sources);

// Installs sources for the lifetime of the object.
class ScopedSources {
public:
    explicit ScopedSources(const Sources& sources) { SetSources(sources); }
    ~ScopedSources() { SetSources({}); }
    ScopedSources(const ScopedSources&) = delete;
    ScopedSources& operator=(const ScopedSources&) = delete;
};

} // namespace MachineId

// Writes at most min(size, 6) bytes of the first adapter's hardware address;
// returns how many were written. Any failure ends the query with 0 (a later
// adapter is not tried).
std::uint16_t GetMacAddress(unsigned char* out, std::uint16_t size);

void GetMachineIdBytes(std::uint8_t record[16]);

// The record as 32 upper-case hexadecimal digits and a terminating zero:
// out must hold at least 33 bytes.
void GetMachineId(char* out);
