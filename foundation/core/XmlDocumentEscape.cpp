// Escaping of CXmlDocument: element text and attribute values to markup
// and back, GBK characters copied whole.
#include "foundation/core/XmlDocument.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/XmlDocumentChars.h"

#include <cstdint>
#include <cstring>

using XmlChars::CharLen;

// Turns text into markup byte by byte, copying GBK double-byte characters whole so their bytes are
// never escaped. "<", ">" and "&" always become entities, while quotes become entities only with
// EscapeQuotes.
QByteArray CXmlDocument::Escape(const QByteArray& text, int flags)
{
    QByteArray out;
    // Reserves one eighth extra for the entities, which are longer than the characters they
    // replace.
    out.reserve(text.size() + text.size() / 8);
    const char* p = text.constData();
    const qsizetype len = text.size();
    auto isEntityStart = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '#' || c == ':' || c == '_';
    };
    auto isEntityChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == ':' || c == '_';
    };
    for (qsizetype i = 0; i < len;) {
        const char c = p[i];
        const int cl = CharLen(p + i, len - i);
        if (cl > 1) {
            out.append(p + i, cl);
            i += cl;
            continue;
        }
        switch (c) {
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '&': {
            bool keep = false;
            // With EscapeKeepEntities, "&" stays as it is when an entity name and ";" follow. For
            // example, "&amp;" and "&#65;" are kept, while "& x" and "&a" at the end of the text
            // become "&amp;".
            if ((flags & EscapeKeepEntities) && i + 1 < len && isEntityStart(p[i + 1])) {
                qsizetype j = i + 2;
                while (j < len && isEntityChar(p[j]))
                    ++j;
                keep = j < len && p[j] == ';';
            }
            out.append(keep ? "&" : "&amp;");
            break;
        }
        // SetAttribute passes EscapeQuotes because it writes each value between double quotes.
        case '\'':
            out.append((flags & EscapeQuotes) ? "&apos;" : "'");
            break;
        case '"':
            out.append((flags & EscapeQuotes) ? "&quot;" : "\"");
            break;
        default:
            out.append(c);
            break;
        }
        ++i;
    }
    return out;
}

// Reverses references in a text: the five named entities, then decimal or "x" hex numeric
// references, which are encoded to GBK. When a reference is not recognised, only its "&" is
// copied, and the bytes after it pass through as ordinary text.
QByteArray CXmlDocument::Unescape(const QByteArray& text)
{
    // A text without "&" holds no references and is returned as it is.
    if (!text.contains('&'))
        return text;
    static const struct {
        const char* entity;
        char ch;
    } kNamed[]
        = { { "&lt;", '<' }, { "&amp;", '&' }, { "&gt;", '>' }, { "&apos;", '\'' }, { "&quot;", '"' } };
    QByteArray out;
    out.reserve(text.size());
    const char* p = text.constData();
    const qsizetype len = text.size();
    for (qsizetype i = 0; i < len;) {
        const int cl = CharLen(p + i, len - i);
        if (cl > 1 || p[i] != '&') {
            out.append(p + i, cl);
            i += cl;
            continue;
        }
        bool done = false;
        for (const auto& n : kNamed) {
            const qsizetype el = qsizetype(std::strlen(n.entity));
            if (i + el <= len && std::memcmp(p + i, n.entity, size_t(el)) == 0) {
                out.append(n.ch);
                i += el;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        if (i + 1 < len && p[i + 1] == '#') {
            // Only a lowercase "x" marks hex. In "&#X41;" no digits are read, so the reference
            // stays literal, while "&#x41;" gives code 65, which is "A".
            const bool hex = i + 2 < len && p[i + 2] == 'x';
            qsizetype j = i + (hex ? 3 : 2);
            const qsizetype digitsStart = j;
            std::uint32_t code = 0;
            // At most seven digits are read, so code stays within 32 bits. With an eighth digit,
            // no ";" follows the seventh, and the reference stays literal.
            while (j < len && j - digitsStart < 7) {
                const char d = p[j];
                int v;
                if (d >= '0' && d <= '9')
                    v = d - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    v = d - 'A' + 10;
                else
                    break;
                code = code * (hex ? 16 : 10) + std::uint32_t(v);
                ++j;
            }
            // A reference needs at least one digit, a ";" right behind the digits, and a nonzero
            // code.
            if (j > digitsStart && j < len && p[j] == ';' && code != 0) {
                QString ch;
                // Codes below 0x10000 outside the surrogate range become one QChar, and codes from
                // 0x10000 to 0x10FFFF become a surrogate pair. Any other code leaves ch empty, and
                // the reference stays literal.
                if (code < 0x10000 && !(code >= 0xD800 && code <= 0xDFFF))
                    ch = QChar(char16_t(code));
                else if (code >= 0x10000 && code <= 0x10FFFF)
                    ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                const QByteArray ansi = ch.isEmpty() ? QByteArray() : Gbk::Encode(ch);
                // "?" is what an unconvertible character becomes, except for
                // a reference to "?" itself.
                if (!ansi.isEmpty() && (ansi != "?" || code == '?')) {
                    out.append(ansi);
                    i = j + 1;
                    continue;
                }
            }
        }
        // Copies only the "&" and advances one byte, so the rest of an unrecognised reference is
        // read again as plain text.
        out.append('&');
        ++i;
    }
    return out;
}
