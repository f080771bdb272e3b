// INI text from untrusted bytes: lookups and in-place writes must never
// crash, and a key just written must read back.
#include "foundation/core/IniFile.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    // Names taken from the input's first line, so they often match.
    const qsizetype nl = text.indexOf('\n');
    const QString first = QString::fromLatin1(text.left(nl < 0 ? 16 : std::min<qsizetype>(nl, 16)));
    const QString section = first.left(first.size() / 2);
    const QString key = first.mid(first.size() / 2);

    IniText::Lookup(text, section, key);
    IniText::ToInt(QString::fromLatin1(text.left(32)), 7);
    if (IniText::Write(text, section, key, QStringLiteral("v123"))) {
        if (IniText::Lookup(text, section, key) != QStringLiteral("v123"))
            std::abort();
    }
    return 0;
}
