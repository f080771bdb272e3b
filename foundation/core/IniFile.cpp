/*
 * Reads and edits INI text as GBK bytes in place, keeping each line it does not change byte for
 * byte. SplitLines finds line bounds in the raw bytes, and ParseLine sorts each line into section,
 * key or other. Lookup and Write walk the lines in order inside the first section whose name
 * matches without regard to case. CIniFile reads the file again on every call: the getters pass
 * its bytes to Lookup, and WriteString edits them with Write and saves through QSaveFile. Lookup
 * reports a missing key as a null QString and an empty value as an empty one.
 */
#include "foundation/core/IniFile.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/core/WinPath.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>
#include <vector>

namespace IniText {
namespace {

// Offsets into the byte text; start + length + eol is where the next line begins.
struct Line {
    qsizetype start = 0; // first byte of the line
    qsizetype length = 0; // without the line break
    qsizetype eol = 0; // bytes of the line break: 0, 1 or 2
};

enum class Kind { Other, Section, Key };

// keyBytes lets Write keep the key exactly as the file spells it.
struct Parsed {
    Kind kind = Kind::Other;
    QString name; // section or key name
    QString value;
    qsizetype keyBytes = 0; // bytes of the line before its "="
};

std::vector<Line> SplitLines(const QByteArray& text)
{
    std::vector<Line> lines;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        // Only '\n' ends a line. A '\r' just before it belongs to the break, and a last line
        // without '\n' gets eol 0.
        const qsizetype nl = text.indexOf('\n', pos);
        Line line;
        line.start = pos;
        if (nl < 0) {
            line.length = size - pos;
            pos = size;
        } else {
            line.length = nl - pos;
            line.eol = 1;
            // The length check stops an empty line from reading the byte before its own start.
            if (line.length > 0 && text[nl - 1] == '\r') {
                --line.length;
                line.eol = 2;
            }
            pos = nl + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

QString Unquote(QString value)
{
    // Only matching quotes at both ends are removed: 'abc' gives abc, while 'abc" stays as it is.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

Parsed ParseLine(const QByteArray& text, const Line& line)
{
    Parsed p;
    const char* data = text.constData() + line.start;
    // The bytes "=" and "\n" never occur inside a GBK double-byte
    // character, so they can be found in the raw bytes; "]" can, so the
    // section name is looked for in the decoded text.
    const QString decoded = Gbk::Decode(data, line.length, false).trimmed();
    if (decoded.isEmpty() || decoded.front() == QLatin1Char(';'))
        return p;
    if (decoded.front() == QLatin1Char('[')) {
        // lastIndexOf takes the last ']', so a name read back may contain ']'. A '[' line with no
        // ']' after its first character is Other.
        const qsizetype close = decoded.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            p.kind = Kind::Section;
            p.name = decoded.mid(1, close - 1).trimmed();
        }
        return p;
    }
    const void* eq = std::memchr(data, '=', static_cast<size_t>(line.length));
    if (!eq)
        return p;
    p.kind = Kind::Key;
    // The first '=' splits the key from the value, so the value may itself contain '='.
    p.keyBytes = static_cast<const char*>(eq) - data;
    p.name = Gbk::Decode(data, p.keyBytes, false).trimmed();
    p.value = Unquote(Gbk::Decode(data + p.keyBytes + 1, line.length - p.keyBytes - 1, false).trimmed());
    return p;
}

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray TrimBlanks(QByteArray bytes)
{
    qsizetype b = 0;
    qsizetype e = bytes.size();
    while (b < e && (bytes[b] == ' ' || bytes[b] == '\t'))
        ++b;
    while (e > b && (bytes[e - 1] == ' ' || bytes[e - 1] == '\t'))
        --e;
    return bytes.mid(b, e - b);
}

bool HasBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// A name is written only when the file's reader would find it again.
bool RoundTrips(const QString& s)
{
    return Gbk::Decode(Gbk::Encode(s), false) == s;
}

bool ValidSection(const QString& s)
{
    return !HasBreak(s) && !s.contains(QLatin1Char(']')) && RoundTrips(s);
}

bool ValidKey(const QString& k)
{
    // An empty key, or one starting with ';' or '[', would be read back as a comment or a section
    // header, not as a key.
    return !k.isEmpty() && !HasBreak(k) && !k.contains(QLatin1Char('=')) && !k.startsWith(QLatin1Char(';'))
        && !k.startsWith(QLatin1Char('[')) && RoundTrips(k);
}

} // namespace

QString Lookup(const QByteArray& text, const QString& sectionName, const QString& keyName)
{
    // Names are compared without their surrounding blanks, as the file's
    // names are read.
    const QString section = sectionName.trimmed();
    const QString key = keyName.trimmed();
    bool inSection = false;
    bool seenSection = false;
    for (const Line& line : SplitLines(text)) {
        const Parsed p = ParseLine(text, line);
        if (p.kind == Kind::Section) {
            // Only the first section of that name counts.
            if (inSection)
                return QString();
            inSection = !seenSection && Same(p.name, section);
            seenSection = seenSection || inSection;
        } else if (p.kind == Kind::Key && inSection && Same(p.name, key)) {
            // A key that is present but has no value gives a non-null empty string, so callers can
            // tell it from a missing key.
            return p.value.isNull() ? QStringLiteral("") : p.value;
        }
    }
    return QString();
}

bool Write(QByteArray& text, const QString& sectionName, const QString& keyName, const QString& value)
{
    const QString section = sectionName.trimmed();
    const QString key = keyName.trimmed();
    if (!ValidSection(section) || !ValidKey(key))
        return false;

    // Line breaks in the value become spaces so it stays on one line. "\r\n" is replaced first so
    // it gives one space, not two.
    QString flat = value;
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray valueBytes = Gbk::Encode(flat);
    // New lines follow the file's style: "\r\n" when the file has any "\r\n" or no '\n' at all (an
    // empty file included), and "\n" otherwise.
    const QByteArray eol
        = (text.contains("\r\n") || !text.contains('\n')) ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray newLine = Gbk::Encode(key) + '=' + valueBytes;

    const std::vector<Line> lines = SplitLines(text);
    qsizetype sectionLine = -1;
    // The last non-blank line of the section, so a new key goes after it and not after blank lines
    // at the end of the section.
    qsizetype lastContent = -1;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const Parsed p = ParseLine(text, lines[i]);
        if (p.kind == Kind::Section) {
            // The next header closes the first matching section, so a later section with the same
            // name is never edited.
            if (sectionLine >= 0)
                break;
            if (Same(p.name, section)) {
                sectionLine = lastContent = i;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        if (p.kind == Kind::Key && Same(p.name, key)) {
            // Keep the key as the file spells it; replace the rest.
            const Line& l = lines[i];
            const QByteArray keyText = TrimBlanks(text.mid(l.start, p.keyBytes));
            // Only the line's content is replaced; its line break stays. Blanks around the file's
            // key are dropped, so " Name = x" becomes "Name=" followed by the new value.
            text.replace(l.start, l.length, keyText + '=' + valueBytes);
            return true;
        }
        if (!Gbk::Decode(text.constData() + lines[i].start, lines[i].length, false).trimmed().isEmpty())
            lastContent = i;
    }

    if (sectionLine < 0) {
        // A last line without a break gets one first, so the new header starts on its own line.
        if (!text.isEmpty() && !text.endsWith('\n'))
            text += eol;
        text += '[' + Gbk::Encode(section) + ']' + eol + newLine + eol;
        return true;
    }
    // lastContent is at least the section header's own index here, so it is always a valid line.
    const Line& after = lines[lastContent];
    if (after.eol > 0)
        text.insert(after.start + after.length + after.eol, newLine + eol);
    else
        text.insert(after.start + after.length, eol + newLine + eol);
    return true;
}

int ToInt(const QString& value, int defaultValue)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    // A sign, then an optional lower-case prefix 0x, 0o or 0b, then digits up to the first one
    // that does not fit the base.
    if (v[i] == QLatin1Char('+') || v[i] == QLatin1Char('-')) {
        negative = v[i] == QLatin1Char('-');
        ++i;
    }
    unsigned base = 10;
    // Needs a character after the '0', so a lone "0" is read as decimal 0.
    if (i + 1 < v.size() && v[i] == QLatin1Char('0')) {
        const QChar p = v[i + 1];
        if (p == QLatin1Char('x'))
            base = 16;
        else if (p == QLatin1Char('o'))
            base = 8;
        else if (p == QLatin1Char('b'))
            base = 2;
        if (base != 10)
            i += 2;
    }
    quint32 result = 0; // wraps like the platform's 32-bit conversion
    for (; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        unsigned digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        if (digit >= base)
            break;
        // Examples: "0x1F" gives 31, "12ab" gives 12 because 'a' is not a decimal digit, and
        // "-0b101" gives -5.
        result = result * base + digit;
    }
    if (negative)
        result = 0u - result;
    return static_cast<int>(result);
}

} // namespace IniText

namespace {
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty text, so Lookup finds nothing and Write starts a
    // new section.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
} // namespace

CIniFile::CIniFile(const QString& path)
    : m_strPath(path)
{
}

QString CIniFile::DiskPath() const
{
    return WinPath::ToDiskPath(m_strPath);
}

int CIniFile::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    const QString value = IniText::Lookup(ReadFile(DiskPath()), section, key);
    // A missing key gives the default, and so does a found value that is blank, through ToInt.
    return value.isNull() ? defaultValue : IniText::ToInt(value, defaultValue);
}

QString CIniFile::GetString(const QString& section, const QString& key, const QString& defaultValue) const
{
    QString value = IniText::Lookup(ReadFile(DiskPath()), section, key);
    if (value.isNull()) {
        // The default comes back without its trailing blanks.
        value = defaultValue;
        while (value.endsWith(QLatin1Char(' ')))
            value.chop(1);
    }
    const QByteArray bytes = Gbk::Encode(value);
    // The result is held to 8191 GBK bytes and cut on a character boundary; callers always get a
    // non-null string.
    if (bytes.size() <= 8191)
        return value.isNull() ? QStringLiteral("") : value;
    return Gbk::Decode(Gbk::CutBytes(bytes, 8191), false);
}

void CIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString path = DiskPath();
    QByteArray text = ReadFile(path);
    // A section or key name that could not be read back unchanged leaves the file as it is and is
    // only logged.
    if (!IniText::Write(text, section, key, value)) {
        WriteLog("INI: key [%s] %s not written to %s", section.toUtf8().constData(), key.toUtf8().constData(),
            path.toUtf8().constData());
        return;
    }
    QSaveFile file(path);
    // commit replaces the file only after the whole text is written. The fallback lets QSaveFile
    // write the file in place when it cannot make a temporary file next to it.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        WriteLog("INI: cannot write %s", path.toUtf8().constData());
}
