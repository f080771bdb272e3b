#pragma once
// INI files read and written in place, GBK text, the way the platform's
// private-profile functions treat them: sections and keys are matched
// ignoring case, a write changes only the line it concerns (or adds one), and
// nothing is cached between calls.
#include <QByteArray>
#include <QString>

// The INI text itself, without a file: the parsing and editing rules, kept
// apart so they can be checked directly and fuzzed.
namespace IniText {

// The value of key in section, or a null QString when the section or key is
// missing. Names are matched ignoring case and surrounding blanks. Surrounding blanks and one pair of
// matching quotes are removed.
QString Lookup(const QByteArray& text, const QString& section, const QString& key);

// The text with key in section set to value. Every other byte is kept; a
// missing section is appended at the end, a missing key after the last line
// of its section. Line breaks in the value become spaces so a value can
// never add lines of its own. Names are taken without surrounding blanks.
// Returns false (text untouched) for a section or key that could not be read
// back: an empty key, a line break, a "]" in the section, a "=" in the key or
// a ";" or "[" at its start, or a character GBK cannot hold.
bool Write(QByteArray& text, const QString& section, const QString& key, const QString& value);

// GetPrivateProfileInt's reading of a value: blanks, a sign, an optional
// "0x"/"0o"/"0b" base prefix, then digits up to the first other character;
// an empty value gives the default.
int ToInt(const QString& value, int defaultValue);

} // namespace IniText

class CIniFile {
public:
    // path: the full path of the file; a Windows-form text ("\" separators)
    // is accepted too, and its parts are matched on disk ignoring case.
    explicit CIniFile(const QString& path);

    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    // At most 8191 GBK bytes of the value come back, cut on a character
    // boundary, as a fixed 8192-byte buffer would hold. A missing key gives
    // the default without its trailing blanks.
    QString GetString(
        const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    // Creates the file, the section and the key when missing. Failures are
    // not reported to the caller; they are logged.
    void WriteString(const QString& section, const QString& key, const QString& value);

    const QString& Path() const { return m_strPath; }

private:
    QString DiskPath() const;
    QString m_strPath;
};
