#pragma once
// Little-endian packing of records that cross a process boundary. Records are
// always packed and unpacked field by field; a buffer is never cast to a
// struct.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>

namespace Wire {

// Appends fields to a growing byte array.
class ByteWriter {
public:
    explicit ByteWriter(qsizetype reserve = 0) { m_bytes.reserve(reserve); }

    ByteWriter& U8(std::uint8_t v)
    {
        m_bytes.append(char(v));
        return *this;
    }
    ByteWriter& U16(std::uint16_t v)
    {
        U8(std::uint8_t(v));
        return U8(std::uint8_t(v >> 8));
    }
    ByteWriter& U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(std::uint8_t(v >> (8 * i)));
        return *this;
    }
    ByteWriter& I32(std::int32_t v) { return U32(std::uint32_t(v)); }
    ByteWriter& I64(std::int64_t v)
    {
        const auto u = std::uint64_t(v);
        U32(std::uint32_t(u));
        return U32(std::uint32_t(u >> 32));
    }
    ByteWriter& Zeros(qsizetype n)
    {
        m_bytes.append(n, '\0');
        return *this;
    }
    ByteWriter& Bytes(const void* data, qsizetype n)
    {
        if (n > 0)
            m_bytes.append(static_cast<const char*>(data), n);
        return *this;
    }
    ByteWriter& Bytes(const QByteArray& b) { return Bytes(b.constData(), b.size()); }
    // Raw bytes into a fixed field: cut or zero-padded to exactly `width`.
    ByteWriter& Fixed(const QByteArray& b, qsizetype width)
    {
        const qsizetype n = qMin(b.size(), width);
        Bytes(b.constData(), n);
        return Zeros(width - n);
    }
    // A GBK text field of `width` bytes that always keeps its terminating zero.
    ByteWriter& Text(const QString& text, qsizetype width);

    const QByteArray& Data() const { return m_bytes; }
    QByteArray Take() { return std::move(m_bytes); }
    qsizetype Size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};

// Reads fields from a bounded range. Reading past the end yields zeros and
// marks the reader as failed; callers check sizes first, this is the backstop.
class ByteReader {
public:
    ByteReader(const void* data, qsizetype size)
        : m_data(static_cast<const std::uint8_t*>(data))
        , m_size(data ? size : 0)
    {
    }
    explicit ByteReader(const QByteArray& b)
        : ByteReader(b.constData(), b.size())
    {
    }

    std::uint8_t U8()
    {
        if (!Need(1))
            return 0;
        return m_data[m_pos++];
    }
    std::uint16_t U16()
    {
        if (!Need(2))
            return 0;
        const std::uint16_t v = std::uint16_t(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    std::uint32_t U32()
    {
        if (!Need(4))
            return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(m_data[m_pos + i]) << (8 * i);
        m_pos += 4;
        return v;
    }
    std::int32_t I32() { return std::int32_t(U32()); }
    std::int64_t I64()
    {
        const std::uint64_t lo = U32();
        const std::uint64_t hi = U32();
        return std::int64_t(lo | (hi << 32));
    }
    void Skip(qsizetype n)
    {
        if (Need(n))
            m_pos += n;
    }
    QByteArray Raw(qsizetype n)
    {
        if (!Need(n))
            return QByteArray(n > 0 ? n : 0, '\0');
        QByteArray out(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return out;
    }
    // A GBK text field of `width` bytes, read up to its first zero.
    QString Text(qsizetype width);

    qsizetype Pos() const { return m_pos; }
    qsizetype Left() const { return m_size - m_pos; }
    bool Ok() const { return m_ok; }
    const std::uint8_t* Here() const { return m_data + m_pos; }

private:
    bool Need(qsizetype n)
    {
        if (n < 0 || m_size - m_pos < n) {
            m_ok = false;
            m_pos = m_size;
            return false;
        }
        return true;
    }

    const std::uint8_t* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

inline std::uint32_t GetU32(const void* p)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16)
        | (std::uint32_t(b[3]) << 24);
}
inline std::uint16_t GetU16(const void* p)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    return std::uint16_t(b[0] | (b[1] << 8));
}
inline void PutU32(void* p, std::uint32_t v)
{
    auto* b = static_cast<std::uint8_t*>(p);
    for (int i = 0; i < 4; ++i)
        b[i] = std::uint8_t(v >> (8 * i));
}
inline void PutU16(void* p, std::uint16_t v)
{
    auto* b = static_cast<std::uint8_t*>(p);
    b[0] = std::uint8_t(v);
    b[1] = std::uint8_t(v >> 8);
}

} // namespace Wire
