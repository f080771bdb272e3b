// Files of CXmlDocument: read and written whole, converted between UTF-8
// on disk and GBK in memory when the document declares no encoding or
// UTF-8; a save replaces the old file only once the new one is complete.
#include "foundation/core/XmlDocument.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/XmlDocumentChars.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The C library's text for the last error, cut at its first line break.
QByteArray ErrorText(int err)
{
    QByteArray text(std::strerror(err));
    const qsizetype cut = text.indexOf('\r') >= 0 ? text.indexOf('\r') : text.indexOf('\n');
    return cut >= 0 ? text.left(cut) : text;
}

} // namespace

QByteArray CXmlDocument::Utf8ToAnsi(const QByteArray& utf8)
{
    QString wide;
    wide.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.constData());
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            wide.append(QChar(char16_t(b)));
            ++i;
            continue;
        }
        int more;
        std::uint32_t cp;
        if (!(b & 0x20)) {
            more = 1;
            cp = b & 0x1F;
        } else if (!(b & 0x10)) {
            more = 2;
            cp = b & 0x0F;
        } else if (!(b & 0x08)) {
            more = 3;
            cp = b & 0x07;
        } else {
            wide.append(QLatin1Char('?'));
            ++i;
            continue;
        }
        ++i;
        bool ok = true;
        for (int k = 0; k < more; ++k) {
            if (i >= n || s[i] < 0x80) {
                ok = false; // the short byte is not consumed
                break;
            }
            cp = (cp << 6) | (s[i] & 0x3F);
            ++i;
        }
        if (!ok || cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            wide.append(QLatin1Char('?'));
        else
            wide.append(QChar(char16_t(cp)));
    }
    return Gbk::Encode(wide);
}

QByteArray CXmlDocument::AnsiToUtf8(const QByteArray& ansi)
{
    QString wide = Gbk::Decode(ansi, false);
    wide.replace(QChar(0xFFFD), QLatin1Char('?'));
    return wide.toUtf8();
}

QByteArray CXmlDocument::DeclaredEncoding(const QByteArray& text)
{
    const qsizetype lt = text.indexOf('<');
    if (lt < 0 || lt + 1 >= text.size() || text[lt + 1] != '?')
        return {};
    const qsizetype close = text.indexOf("?>", lt + 2);
    if (close < 0)
        return {};
    // The declaration alone, read as a small document with the declaration
    // turned into an element so the attribute scan applies.
    QByteArray decl = text.mid(lt, close + 2 - lt);
    decl[1] = 'x';
    decl[decl.size() - 2] = '/';
    CXmlDocument small(decl);
    if (!small.FindElement())
        return {};
    return small.GetAttribute("encoding");
}

namespace {
bool ConvertsUtf8(const QByteArray& text)
{
    const QByteArray enc = CXmlDocument::DeclaredEncoding(text);
    return enc.isEmpty() || enc.left(5).toUpper() == "UTF-8";
}
} // namespace

bool CXmlDocument::Load(const QString& path)
{
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f) {
        m_strResult = ErrorText(errno);
        return false;
    }
    QByteArray bytes;
    char buffer[65536];
    bool failed = false;
    int err = 0;
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, f);
        bytes.append(buffer, qsizetype(got));
        if (bytes.size() >= XmlChars::kMaxText) {
            failed = true;
            err = EFBIG;
            break;
        }
        if (got < sizeof buffer) {
            if (std::ferror(f)) {
                failed = true;
                err = errno;
            }
            break;
        }
    }
    std::fclose(f);
    if (failed) {
        m_strResult = ErrorText(err ? err : EIO);
        return false;
    }
    const int count = int(bytes.size());
    m_strText = ConvertsUtf8(bytes) ? Utf8ToAnsi(bytes) : bytes;
    m_strResult = QByteArray::number(count) + " bytes";
    return Parse();
}

namespace {

// Writes a file whole through a temporary file beside it that replaces the
// old one only once every byte is on disk; on any failure the old file stays
// as it was. (Each write is checked: a short write is a failure.)
bool ReplaceFile(const QString& path, const QByteArray& bytes, int* err)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        *err = errno;
        return false;
    }
    struct stat old { };
    mode_t mode;
    if (::stat(target.constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    auto fail = [&](int e) {
        *err = e;
        ::close(fd);
        ::unlink(temp.constData());
        return false;
    };
    if (::fchmod(fd, mode) != 0)
        return fail(errno);
    const char* p = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        p += n;
        left -= size_t(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL)
        return fail(errno);
    if (::close(fd) != 0) {
        *err = errno;
        ::unlink(temp.constData());
        return false;
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        *err = errno;
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

} // namespace

bool CXmlDocument::Save(const QString& path)
{
    const QByteArray bytes = ConvertsUtf8(m_strText) ? AnsiToUtf8(m_strText) : m_strText;
    int err = 0;
    if (!ReplaceFile(path, bytes, &err)) {
        m_strResult = ErrorText(err ? err : EIO);
        return false;
    }
    m_strResult = QByteArray::number(bytes.size()) + " bytes";
    return true;
}
