#pragma once
// A first-in, first-out queue of variable-length records kept in one growable
// byte buffer used as a ring. The lobby channel queues every received record
// here and takes them out when it processes its queue.
#include <cstdint>
#include <memory>

struct DataStorageHeader {
    std::uint32_t length = 0; // payload bytes; 0 when the caller's buffer was too small
    std::uint32_t type = 0; // the caller's 16-bit type
    std::uint32_t time = 0; // calendar seconds / 1000; nothing reads it
};

class CDataStorage {
public:
    // The main edition stores {u32 length; u32 type; u32 time} (12 bytes);
    // the 2014 and arena editions {u16 length; u16 type; u32 time} (8 bytes),
    // which also changes how the buffer grows.
    enum class HeaderWidth { Wide12, Narrow8 };

    explicit CDataStorage(HeaderWidth width = HeaderWidth::Wide12);
    virtual ~CDataStorage();
    CDataStorage(const CDataStorage&) = delete;
    CDataStorage& operator=(const CDataStorage&) = delete;

    // Appends one record; false only when the buffer cannot be grown (or, with
    // 8-byte headers, the payload does not fit the 16-bit length).
    bool AddData(std::uint16_t type, const void* data, std::uint32_t length);
    // Removes the oldest record. Its payload is copied when it fits the
    // destination; otherwise out->length is 0 and the record is dropped all
    // the same. False when the queue is empty.
    bool TakeData(DataStorageHeader* out, void* destination, std::uint32_t destinationSize);
    void Reset(bool freeBuffer);

    std::uint32_t Used() const { return m_used; }
    std::uint32_t Capacity() const { return m_capacity; }
    std::uint32_t Count() const { return m_count; }
    std::uint32_t WriteOffset() const { return m_write; }
    std::uint32_t HeaderSize() const { return m_width == HeaderWidth::Wide12 ? 12u : 8u; }

    // Upper bound on one growth step, so a hostile length cannot ask for an
    // absurd allocation. Tests lower it to exercise the failure path.
    void SetCapacityLimit(std::uint64_t bytes) { m_capacityLimit = bytes; }

private:
    bool Grow(std::uint32_t length);
    void WriteRecord(std::uint16_t type, const void* data, std::uint32_t length);

    HeaderWidth m_width;
    std::uint32_t m_used = 0;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_write = 0;
    std::uint32_t m_end = 0;
    std::uint32_t m_read = 0;
    std::uint32_t m_count = 0;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    // True while records also lie in [0, write) behind [read, end). Kept
    // explicitly: when a wrapped writer catches up exactly with the end of
    // the data, write == end no longer tells the two states apart.
    bool m_wrapped = false;
    std::uint64_t m_capacityLimit = 0x7FFFFFFF;
};
