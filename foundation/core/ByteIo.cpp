/*
 * Fixed-width GBK text fields for the byte writer and reader: each writes or consumes exactly
 * width bytes whatever the text's length, and a non-positive width writes nothing.
 */
#include "foundation/core/ByteIo.h"

#include "foundation/core/GbkCodec.h"

namespace Wire {

ByteWriter& ByteWriter::Text(const QString& text, qsizetype width)
{
    if (width <= 0)
        return *this;
    QByteArray field(width, '\0');
    Gbk::WriteField(field.data(), width, text);
    return Bytes(field);
}

QString ByteReader::Text(qsizetype width)
{
    if (!Need(width))
        return {};
    const QString s = Gbk::Decode(reinterpret_cast<const char*>(m_data + m_pos), width, true);
    m_pos += width;
    return s;
}

} // namespace Wire
