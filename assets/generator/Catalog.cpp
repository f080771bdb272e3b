/*
 * Collects the skin's pictures, sounds and files as entries, each paired with the code that makes
 * it. The Add methods only append to vectors, so nothing is drawn or written until Write. Write
 * draws each picture into a fresh image and encodes it, then sends it to one of three places:
 * bundle pictures to bundleDir, resources to resDir, and everything else through the stage lambda
 * into the run tree, which Targets expands per program. Resources and bundles are then listed in
 * generated .qrc files, and files whose bytes already match are left untouched.
 */
#include "assets/generator/Catalog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QtMath>
#include <cstdio>
#include <map>
#include <set>

namespace {

// The QPainter lives only inside the returned lambda, so painting has ended before Write encodes
// the image.
Catalog::ImageMaker FromPainter(Catalog::Painter paint)
{
    return [paint](QImage& image) {
        QPainter p(&image);
        paint(p, image.rect());
    };
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    // mkpath's result is not checked; a folder that cannot be made shows up as the open below
    // failing.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "skin generator: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A file that already holds these exact bytes is not rewritten, so its time stamp stays; a missing
// or unreadable file falls through to WriteFile.
bool WriteIfChanged(const QString& path, const QByteArray& bytes)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return true;
    old.close();
    return WriteFile(path, bytes);
}

// The extension picks the format: ".png" keeps the alpha channel, and anything else is converted
// to 24-bit RGB888 and saved as BMP.
QByteArray Encode(const QImage& image, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        image.save(&buffer, "PNG");
    else
        image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

// Each alias is the name the file gets inside the resource, while the file itself is read from
// relative + "/" + alias, relative to the .qrc's folder.
QByteArray QrcFile(const QString& prefix, const QStringList& aliases, const QString& relative)
{
    QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"" + prefix.toUtf8() + "\">\n";
    for (const QString& r : aliases)
        qrc += "  <file alias=\"" + r.toUtf8() + "\">" + (relative + u'/' + r).toUtf8() + "</file>\n";
    qrc += "</qresource>\n</RCC>\n";
    return qrc;
}

} // namespace

void Catalog::AddPicture(const QString& path, int width, int height, Painter paint)
{
    AddPictureImage(path, width, height, FromPainter(std::move(paint)));
}

void Catalog::AddPictureImage(const QString& path, int width, int height, ImageMaker make)
{
    m_pictures.push_back(Picture { path, false, QString(), width, height, std::move(make) });
}

void Catalog::AddResource(unsigned id, int width, int height, Painter paint)
{
    AddResourceImage(id, width, height, FromPainter(std::move(paint)));
}

// Id 2260 becomes "2260.bmp"; under the "/res" prefix that Write uses, it is reached as
// ":/res/2260.bmp".
void Catalog::AddResourceImage(unsigned id, int width, int height, ImageMaker make)
{
    m_pictures.push_back(Picture {
        QString::number(id) + QStringLiteral(".bmp"), true, QString(), width, height, std::move(make) });
}

void Catalog::AddNamedResource(const QString& file, int width, int height, Painter paint)
{
    m_pictures.push_back(Picture { file, true, QString(), width, height, FromPainter(std::move(paint)) });
}

// The resource flag stays false, but Write tests bundle first, so bundle pictures never reach the
// resource branch.
void Catalog::AddBundlePicture(const QString& bundle, unsigned id, int width, int height, ImageMaker make)
{
    Picture pic { QString::number(id) + QStringLiteral(".bmp"), false, bundle, width, height,
        std::move(make) };
    m_pictures.push_back(std::move(pic));
}

void Catalog::AddSound(const QString& path, std::vector<Tone> tones)
{
    m_sounds.push_back(Sound { path, false, std::move(tones) });
}

void Catalog::AddResourceSound(const QString& name, std::vector<Tone> tones)
{
    m_sounds.push_back(
        Sound { QStringLiteral("wav/") + name + QStringLiteral(".wav"), true, std::move(tones) });
}

void Catalog::AddTextFile(const QString& path, QByteArray bytes)
{
    m_texts.push_back(Text { path, std::move(bytes) });
}

void Catalog::AddResourceFile(const QString& name, QByteArray bytes)
{
    m_resourceFiles.push_back(Text { name, std::move(bytes) });
}

// With programs {"a","b"}, InEachProgram("Chat.ini") gives stageDir/a/Chat.ini and
// stageDir/b/Chat.ini, while "climb-client/x.xml" gives only stageDir/climb-client/x.xml. With no
// programs, a per-program path yields an empty list.
QStringList Catalog::Targets(const QString& path, const QString& stageDir, const QStringList& programs)
{
    const QString each = InEachProgram(QString());
    if (!path.startsWith(each))
        return { stageDir + u'/' + path };
    QStringList out;
    for (const QString& program : programs)
        out << stageDir + u'/' + program + u'/' + path.mid(each.size());
    return out;
}

bool Catalog::Write(const QString& stageDir, const QStringList& programs, const QString& resDir,
    const QString& qrcPath, const QString& bundleDir) const
{
    bool ok = true;
    // A picture drawn for one program takes the place of the copy that
    // every program gets (the climbing table's own result sheet).
    std::set<QString> ownPictures;
    // The set is filled before anything is written, so a program's own picture wins over the
    // shared copy whatever order they were added in; without it, both would write the same file.
    for (const Picture& pic : m_pictures)
        if (!pic.resource && pic.bundle.isEmpty() && !pic.path.startsWith(InEachProgram(QString())))
            ownPictures.insert(stageDir + u'/' + pic.path);
    // Writes the bytes to every place the run-tree path stands for.
    auto stage = [&](const QString& path, const QByteArray& bytes) {
        QStringList targets = Targets(path, stageDir, programs);
        if (path.startsWith(InEachProgram(QString())))
            targets.removeIf([&](const QString& target) { return ownPictures.contains(target); });
        // This happens when there are no programs, or when each target was replaced by an own
        // picture.
        if (targets.isEmpty()) {
            std::fprintf(stderr, "skin generator: no client program to write %s into\n", qPrintable(path));
            return false;
        }
        bool written = true;
        // The call comes before "&& written", so every target is still tried after one fails; the
        // ok updates below follow the same pattern.
        for (const QString& target : targets)
            written = WriteIfChanged(target, bytes) && written;
        return written;
    };
    QStringList resources;
    std::map<QString, QStringList> bundles;
    for (const Picture& pic : m_pictures) {
        // With no bundleDir, bundle pictures are not even drawn.
        if (!pic.bundle.isEmpty() && bundleDir.isEmpty())
            continue;
        // A PNG starts transparent; a bitmap starts in the colour key.
        const bool png = pic.path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
        // A bitmap starts magenta (255,0,255), so whatever the maker leaves unpainted becomes the
        // colour key.
        QImage image(pic.width, pic.height, png ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        image.fill(png ? QColor(Qt::transparent) : QColor(255, 0, 255));
        pic.make(image);
        const QByteArray bytes = Encode(image, pic.path);
        if (!pic.bundle.isEmpty()) {
            ok = WriteIfChanged(bundleDir + u'/' + pic.bundle + u'/' + pic.path, bytes) && ok;
            bundles[pic.bundle] << pic.path;
        } else if (pic.resource) {
            ok = WriteIfChanged(resDir + u'/' + pic.path, bytes) && ok;
            resources << pic.path;
        } else {
            ok = stage(pic.path, bytes) && ok;
        }
    }
    // A bundle's pictures lie at its root: registered under the bundle's
    // name, picture n is ":/<bundle>/n.bmp".
    for (const auto& [bundle, files] : bundles)
        ok = WriteIfChanged(bundleDir + u'/' + bundle + QStringLiteral(".qrc"),
                 QrcFile(QStringLiteral("/"), files, bundle))
            && ok;
    for (const Sound& s : m_sounds) {
        const QByteArray wave = SynthesizeWave(s.tones);
        if (s.resource) {
            ok = WriteIfChanged(resDir + u'/' + s.path, wave) && ok;
            resources << s.path;
        } else {
            ok = stage(s.path, wave) && ok;
        }
    }
    for (const Text& t : m_texts)
        ok = stage(t.path, t.bytes) && ok;
    for (const Text& t : m_resourceFiles) {
        ok = WriteIfChanged(resDir + u'/' + t.path, t.bytes) && ok;
        resources << t.path;
    }

    // For example, a .qrc in "build" with resDir "build/res" gives "res", so the listed paths
    // resolve from the .qrc's own folder.
    const QString relative = QFileInfo(qrcPath).absoluteDir().relativeFilePath(resDir);
    ok = WriteIfChanged(qrcPath, QrcFile(QStringLiteral("/res"), resources, relative)) && ok;
    return ok;
}

QByteArray SynthesizeWave(const std::vector<Tone>& tones, int sampleRate)
{
    QByteArray pcm;
    for (const Tone& t : tones) {
        // At 22050 Hz, a 90 ms tone gives 1984 samples, and fade = min(496, 110) = 110; the n / 4
        // bound keeps the ramps from overlapping in very short tones.
        const int n = sampleRate * t.ms / 1000;
        const int fade = std::min(n / 4, sampleRate / 200); // 5 ms ramps: no clicks
        for (int i = 0; i < n; ++i) {
            const double time = double(i) / sampleRate;
            // A frequency of 0 produces silence of the tone's length, which still gets its place
            // in the sequence.
            double v = t.frequency > 0 ? std::sin(2 * M_PI * t.frequency * time) : 0.0;
            v *= t.volume * std::exp(-t.decay * time);
            if (i < fade)
                v *= double(i) / fade;
            // n - i runs down to 1, so the last sample is scaled by 1/fade rather than to zero.
            if (n - i < fade)
                v *= double(n - i) / fade;
            // Scaling by 32000 keeps a little below the 16-bit limit; bytes go out little-endian,
            // low byte first.
            const auto s = qint16(std::clamp(v, -1.0, 1.0) * 32000);
            pcm.append(char(s & 0xFF));
            pcm.append(char((s >> 8) & 0xFF));
        }
    }
    QByteArray w;
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            w.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](quint16 v) {
        w.append(char(v & 0xFF));
        w.append(char(v >> 8));
    };
    w.append("RIFF");
    // The RIFF size covers everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk
    // and 8 for the data header, which makes 36, plus the samples.
    u32(36 + quint32(pcm.size()));
    w.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(sampleRate));
    // Byte rate is sampleRate × 2 because each mono 16-bit sample takes two bytes; that is also
    // the block alignment below.
    u32(quint32(sampleRate * 2));
    u16(2);
    u16(16);
    w.append("data");
    u32(quint32(pcm.size()));
    w.append(pcm);
    return w;
}
