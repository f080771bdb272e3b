// The prize and shop catalogue readers under arbitrary bytes: both read the
// same file without misbehaving, every text stays within its field and the
// lookups find what was read.
#include "foundation/core/GbkCodec.h"
#include "frame/Catalogues.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// Aborts so the fuzzer records the input as a failure.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A text fits when its GBK bytes leave one byte of the field for the zero.
bool Fits(const QString& text, int fieldBytes)
{
    return Gbk::Encode(text).size() <= fieldBytes - 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // Prefers /dev/shm when it exists, which keeps the file in memory on Linux. The process id in
    // the name keeps parallel fuzzing processes from sharing a file.
    const QString folder
        = QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QStringLiteral("/tmp");
    const QString path = QStringLiteral("%1/catalogue-fuzz-%2.xml").arg(folder).arg(::getpid());
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CCatalogues cat;
    cat.LoadPrizeFile(path);
    cat.LoadShopFile(path);
    // Every prize read must fit its fields and be found again by its id.
    for (const PrizeRecord& p : cat.m_PrizeList) {
        Check(Fits(p.name, PrizeRecord::kNameBytes) && Fits(p.otherName, PrizeRecord::kOtherNameBytes)
            && Fits(p.detailInfo, PrizeRecord::kDetailBytes));
        Check(cat.FindRoomItem(std::uint32_t(p.prizeId)) != nullptr);
    }
    for (const ShopRecord& s : cat.m_ShopList) {
        Check(Fits(s.name, ShopRecord::kNameBytes) && Fits(s.detailInfo, ShopRecord::kDetailBytes));
        // Shop details read from any input must not contain '$' or '^'.
        Check(s.detailInfo.indexOf(u'$') < 0 && s.detailInfo.indexOf(u'^') < 0);
    }
    Check(cat.ShopItems().size() == cat.m_ShopList.size());
    QFile::remove(path);
    return 0;
}
