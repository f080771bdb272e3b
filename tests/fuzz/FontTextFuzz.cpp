// Font texts from layout files: the descriptor's reader (CFontDesc::FromText)
// and the cached parse the element drawing uses (FontText::Parse), on the
// input read as GBK (as the files hold it) and as UTF-8.
#include "foundation/core/GbkCodec.h"
#include "foundation/pictures/FontDesc.h"
#include "foundation/pictures/FontText.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& text : { Gbk::Decode(bytes), QString::fromUtf8(bytes) }) {
        CFontDesc desc;
        desc.FromText(text);
        // A text the descriptor wrote and read once (colours beyond the
        // signed range and long face names are cut on the way) reads back
        // as itself.
        CFontDesc once;
        once.FromText(desc.ToText());
        CFontDesc twice;
        twice.FromText(once.ToText());
        if (twice.ToText() != once.ToText())
            std::abort();
        FontText::Parse(text);
    }
    return 0;
}
