/*
 * Converts between GBK bytes and QString through iconv, with UTF-16LE as the form on the Qt side.
 * Each direction has one Converter, built on first use, that holds an iconv descriptor and a
 * mutex. Decode and Encode hold the lock for the whole call because a descriptor carries
 * conversion state. Both convert in fixed chunks and append each chunk's output. On input that
 * cannot be converted they step past it, add a replacement and reset the descriptor. CutBytes and
 * WriteField build on Encode to fit text into byte limits.
 */
#include "foundation/core/GbkCodec.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <mutex>

namespace Gbk {
namespace {

// glibc's CP936 is GBK with the euro sign at 0x80, the code page the
// files and peers use.
constexpr const char* kCodePage = "CP936";

class Converter {
public:
    Converter(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
    }
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // iconv_open reports failure as (iconv_t)-1, not as null, and that is the value checked here.
    bool IsValid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const { return m_cd; }
    std::mutex& Mutex() { return m_mutex; }

private:
    iconv_t m_cd;
    std::mutex m_mutex;
};

Converter& Decoder()
{
    // Function-local static: built once on first use, even when first calls come from several
    // threads at once.
    static Converter c("UTF-16LE", kCodePage);
    return c;
}
Converter& Encoder()
{
    static Converter c(kCodePage, "UTF-16LE");
    return c;
}

} // namespace

QString Decode(const char* data, qsizetype size, bool stopAtNul)
{
    if (!data || size <= 0)
        return {};
    if (stopAtNul) {
        const void* nul = std::memchr(data, 0, static_cast<size_t>(size));
        if (nul)
            size = static_cast<const char*>(nul) - data;
    }
    QString out;
    out.reserve(size);
    Converter& conv = Decoder();
    std::lock_guard lock(conv.Mutex());
    if (!conv.IsValid()) {
        // Without a converter, each byte becomes the code point of the same value.
        return QString::fromLatin1(data, size);
    }
    // Null arguments reset the descriptor's state, so nothing left over from an earlier call
    // affects this one.
    iconv(conv.Handle(), nullptr, nullptr, nullptr, nullptr);

    char16_t buffer[512];
    char* in = const_cast<char*>(data);
    size_t inLeft = static_cast<size_t>(size);
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof(buffer);
        const size_t rc = iconv(conv.Handle(), &in, &inLeft, &outPtr, &outLeft);
        // outLeft counts bytes and each UTF-16 unit takes 2, so the units written before a stop or
        // an error are appended first.
        out.append(reinterpret_cast<const QChar*>(buffer), qsizetype((sizeof(buffer) - outLeft) / 2));
        if (rc == static_cast<size_t>(-1)) {
            // E2BIG only means the 512-unit buffer is full; the loop drains it and carries on
            // where iconv stopped.
            if (errno == E2BIG)
                continue;
            // EILSEQ or a truncated trailing character: replace one byte.
            out.append(QChar(0xFFFD));
            // Example: a lead byte that is the last byte of the input, as from a cut double-byte
            // character, gives one U+FFFD and ends the loop.
            ++in;
            --inLeft;
            iconv(conv.Handle(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

QByteArray Encode(const QString& text)
{
    if (text.isEmpty())
        return {};
    QByteArray out;
    out.reserve(text.size() * 2);
    Converter& conv = Encoder();
    std::lock_guard lock(conv.Mutex());
    if (!conv.IsValid())
        return text.toLatin1();
    iconv(conv.Handle(), nullptr, nullptr, nullptr, nullptr);

    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData()));
    // Two bytes for each UTF-16 unit of the text.
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof(buffer);
        const size_t rc = iconv(conv.Handle(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, qsizetype(sizeof(buffer) - outLeft));
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // A character GBK cannot hold (or a lone surrogate): skip the
            // whole UTF-16 unit or pair.
            out.append('?');
            const auto* units = reinterpret_cast<const char16_t*>(in);
            // A high surrogate followed by a low surrogate is one character, so 4 bytes are
            // skipped; anything else skips one 2-byte unit.
            const bool pair = inLeft >= 4 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00
                && units[1] <= 0xDFFF;
            const size_t skip = pair ? 4 : 2;
            in += std::min(skip, inLeft);
            inLeft -= std::min(skip, inLeft);
            iconv(conv.Handle(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

QByteArray CutBytes(const QByteArray& gbk, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return {};
    if (gbk.size() <= maxBytes)
        return gbk;
    qsizetype pos = 0;
    // Walks whole characters from the start, because a byte alone cannot show whether it is a
    // trail byte. Example: "A" followed by a two-byte character, with maxBytes 2, keeps only "A".
    while (pos < gbk.size()) {
        const int len = CharLength(gbk.constData() + pos, gbk.size() - pos);
        if (pos + len > maxBytes)
            break;
        pos += len;
    }
    return gbk.left(pos);
}

void WriteField(char* field, qsizetype fieldSize, const QString& text)
{
    if (!field || fieldSize <= 0)
        return;
    std::memset(field, 0, static_cast<size_t>(fieldSize));
    // fieldSize - 1 keeps the last byte zero, and the memset leaves every byte after the text
    // zero.
    const QByteArray bytes = EncodeCut(text, fieldSize - 1);
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace Gbk
