// Layout files and the XML document under arbitrary bytes: parsing, walking,
// editing and the GameMap and AniMap readers must never misbehave, an edit
// of a well-formed document must keep it well-formed, and a layout that was
// read and written must write the same bytes again.
#include "foundation/core/XmlDocument.h"
#include "layout/AnimationMap.h"
#include "layout/LayoutMap.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Memory-backed files when the system has them: the fuzzer saves four
// files per input.
QString TempPath(const char* what)
{
    const QString folder
        = QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QStringLiteral("/tmp");
    return QStringLiteral("%1/layout-fuzz-%2-%3.xml")
        .arg(folder)
        .arg(::getpid())
        .arg(QString::fromLatin1(what));
}

// The four scratch files of one input; removed once the input is done, and
// before a failure ends the run (libFuzzer keeps the input itself).
const char* const kScratch[] = { "in", "a", "b", "c" };

void RemoveScratch()
{
    for (const char* what : kScratch)
        QFile::remove(TempPath(what));
}

struct ScratchGuard {
    ScratchGuard() = default;
    ScratchGuard(const ScratchGuard&) = delete;
    ScratchGuard& operator=(const ScratchGuard&) = delete;
    ~ScratchGuard() { RemoveScratch(); }
};

[[noreturn]] void Fail()
{
    RemoveScratch();
    std::abort();
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void CheckSame(const QString& a, const QString& b)
{
    const QByteArray x = ReadAll(a);
    const QByteArray y = ReadAll(b);
    if (x != y) {
        std::fprintf(stderr, "first write:\n%s\nsecond write:\n%s\n", x.constData(), y.constData());
        Fail();
    }
}

void Check(bool condition)
{
    if (!condition)
        Fail();
}

void WalkAndEdit(const QByteArray& bytes)
{
    CXmlDocument doc(bytes);
    const bool wellFormed = doc.IsWellFormed();
    int steps = 0;
    while (doc.FindElement() && steps++ < 64) {
        (void)doc.GetTagName();
        (void)doc.GetAttribute("t");
        while (doc.FindChildElement() && steps++ < 64)
            (void)doc.GetElementText();
        if (!doc.EnterElement())
            break;
    }
    while (doc.LeaveElement()) { }
    doc.ResetPosition();
    if (doc.FindElement()) {
        doc.SetAttribute(doc.Current(), "t", bytes.left(16));
        doc.AddElement("n", nullptr, CXmlDocument::AddAsChild);
        doc.AddElement("m", bytes.left(8).constData(), CXmlDocument::AddAsChild | CXmlDocument::AddCData);
        doc.AddElement("k", bytes.left(12).constData(), CXmlDocument::AddAsChild);
        const CXmlDocument edited(doc.Text());
        if (wellFormed && !edited.IsWellFormed()) {
            std::fprintf(stderr, "edit broke the document:\n%s\n%s\n", doc.Text().constData(),
                edited.Result().constData());
            Fail();
        }
    }
    (void)CXmlDocument::Unescape(bytes);
    (void)CXmlDocument::Utf8ToAnsi(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    WalkAndEdit(bytes);

    const ScratchGuard scratch;
    const QString input = TempPath("in");
    const QString first = TempPath("a");
    const QString second = TempPath("b");
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(bytes);
    }
    // A file that stores pwt or pht as 0 with a pw or ph reads back with
    // pw or ph there, so writes settle after one reload; from then on
    // every write must give the same bytes.
    const QString third = TempPath("c");
    CLayoutMap map;
    map.Load(input);
    map.SetPath(first);
    if (map.Save()) {
        CLayoutMap again;
        again.Load(first);
        again.SetPath(second);
        Check(again.Save());
        Check(again.Count() == map.Count());
        CLayoutMap settled;
        settled.Load(second);
        settled.SetPath(third);
        Check(settled.Save());
        CheckSame(second, third);
    }
    CAnimationMap ani;
    ani.Load(input);
    // Parameters come back held where every use converts them safely.
    for (int i = 0; i < ani.ItemCount(); ++i)
        for (const float p : ani.Item(i)->fparm)
            Check(p >= -float(1 << 30) && p <= float(1 << 30));
    ani.SetPath(first);
    if (ani.Save()) {
        CAnimationMap again;
        again.Load(first);
        again.SetPath(second);
        Check(again.Save());
        CheckSame(first, second);
    }
    return 0;
}
