/*
 * Queues length-prefixed records in one byte buffer used as a ring. AddData checks for free room,
 * calls Grow when there is none, and WriteRecord puts a little-endian header and the payload at
 * the write offset. TakeData reads the header at the read offset, copies the payload out and moves
 * past it. All three share the offsets m_read, m_end and m_write and the m_wrapped flag:
 * unwrapped, the records lie in [read, end); wrapped, they also lie in [0, write). Grow
 * straightens the ring so the records start at offset 0 again.
 */
#include "foundation/core/DataStorage.h"

#include "foundation/core/Log.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>

namespace {
// Little-endian byte order, so stored headers do not depend on the host: 0x1234 is stored as 34
// 12.
void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}
std::uint16_t GetU16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t GetU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}
} // namespace

CDataStorage::CDataStorage(HeaderWidth width)
    : m_width(width)
{
}

CDataStorage::~CDataStorage() = default;

bool CDataStorage::AddData(std::uint16_t type, const void* data, std::uint32_t length)
{
    // The narrow header keeps the length in 16 bits, so a larger payload could not be read back.
    if (m_width == HeaderWidth::Narrow8 && length > 0xFFFF)
        return false;
    if (length > 0 && !data)
        return false;
    // Summed in 64 bits so a length near the 32-bit limit plus the header cannot wrap.
    const std::uint64_t need = std::uint64_t(length) + HeaderSize();

    bool grow = false;
    // Three cases. The total room is too small. Or the ring is unwrapped and the tail after write
    // is too short, and writing restarts at 0 when the bytes freed before read are enough. Or the
    // ring is wrapped and the record must end at or before read.
    if (m_used + need > m_capacity) {
        grow = true;
    } else if (!m_wrapped) {
        if (m_write + need > m_capacity) {
            // Example: capacity 100, read 40, write 90, need 30. The tail has 10 bytes and the
            // freed head has 40, so the record goes to offset 0 and end stays at 90.
            if (m_read >= need) {
                m_write = 0;
                m_wrapped = true;
            } else {
                grow = true;
            }
        }
    } else if (m_write + need > m_read) {
        grow = true;
    }
    // After Grow the ring is unwrapped with at least need bytes past write, so WriteRecord never
    // runs out of room.
    if (grow && !Grow(length))
        return false;

    WriteRecord(type, data, length);
    return true;
}

void CDataStorage::WriteRecord(std::uint16_t type, const void* data, std::uint32_t length)
{
    std::uint8_t* p = m_buffer.get() + m_write;
    const auto stamp = static_cast<std::uint32_t>(std::time(nullptr) / 1000);
    if (m_width == HeaderWidth::Wide12) {
        PutU32(p, length);
        PutU32(p + 4, type);
        PutU32(p + 8, stamp);
    } else {
        PutU16(p, std::uint16_t(length));
        PutU16(p + 2, type);
        PutU32(p + 4, stamp);
    }
    if (length)
        std::memcpy(p + HeaderSize(), data, length);
    const std::uint32_t need = length + HeaderSize();
    ++m_count;
    m_used += need;
    m_write += need;
    // While wrapped, write moves inside [0, read), and end keeps marking where the run that starts
    // at read stops.
    if (!m_wrapped)
        m_end = std::max(m_end, m_write);
}

bool CDataStorage::Grow(std::uint32_t length)
{
    // The step is at least half the capacity and always more than need, so the used bytes plus the
    // new record fit. Example with wide headers, capacity 0 and length 50: step 620, new capacity
    // 620.
    std::uint64_t step;
    if (m_width == HeaderWidth::Wide12)
        step = std::max<std::uint64_t>(10ull * length + 120, m_capacity / 2);
    else
        step = std::max<std::uint64_t>(10ull * (length + 8), m_capacity / 2);
    const std::uint64_t newCapacity = std::uint64_t(m_capacity) + step;

    std::unique_ptr<std::uint8_t[]> buffer;
    // A capacity over the limit leaves buffer null and takes the allocation-failure path, with the
    // old buffer and offsets untouched.
    if (newCapacity <= m_capacityLimit)
        buffer.reset(new (std::nothrow) std::uint8_t[newCapacity]);
    if (!buffer) {
        WriteLog("CDataStorage 申请内存失败:%ld", static_cast<long>(newCapacity));
        return false;
    }

    // Copies [read, end) first and then, if wrapped, [0, write), so the oldest record lands at
    // offset 0 and the order is kept.
    std::uint32_t copied = 0;
    if (m_count > 0) {
        const std::uint32_t first = m_end - m_read;
        std::memcpy(buffer.get(), m_buffer.get() + m_read, first);
        copied = first;
        if (m_wrapped) {
            std::memcpy(buffer.get() + copied, m_buffer.get(), m_write);
            copied += m_write;
        }
    }
    m_buffer = std::move(buffer);
    m_capacity = static_cast<std::uint32_t>(newCapacity);
    m_write = m_end = copied;
    m_read = 0;
    m_wrapped = false;
    return true;
}

bool CDataStorage::TakeData(DataStorageHeader* out, void* destination, std::uint32_t destinationSize)
{
    if (m_used == 0 || m_count == 0)
        return false;
    // The first run is used up while wrapped, so reading goes on from 0 and the wrapped run
    // becomes the only run.
    if (m_read == m_end && m_wrapped) {
        m_read = 0;
        m_end = m_write;
        m_wrapped = false;
    }
    const std::uint8_t* p = m_buffer.get() + m_read;
    DataStorageHeader h;
    if (m_width == HeaderWidth::Wide12) {
        h.length = GetU32(p);
        h.type = GetU32(p + 4) & 0xFFFF;
        h.time = GetU32(p + 8);
    } else {
        h.length = GetU16(p);
        h.type = GetU16(p + 2);
        h.time = GetU32(p + 4);
    }
    const std::uint32_t need = h.length + HeaderSize();
    // A payload that does not fit is still consumed. A null destination with a length that fits
    // drops the payload without copying it.
    if (h.length <= destinationSize) {
        if (h.length && destination)
            std::memcpy(destination, p + HeaderSize(), h.length);
    } else {
        h.length = 0;
    }
    if (out)
        *out = h;
    --m_count;
    m_used -= need;
    m_read += need;
    return true;
}

void CDataStorage::Reset(bool freeBuffer)
{
    // The offsets are always cleared. With freeBuffer false the buffer and its capacity are kept
    // for reuse.
    m_used = m_write = m_end = m_read = m_count = 0;
    m_wrapped = false;
    if (freeBuffer) {
        m_buffer.reset();
        m_capacity = 0;
    }
}
