#pragma once
// What the skin generator makes: pictures (files in the run tree or built-in
// resources named by id), sounds and text files, each with the code that
// draws or synthesises it. Each part of the skin adds its own entries; a
// new game adds a function of its own to the list in main.cpp.
//
// The run tree has two parts: the root (shared pictures, the card picture
// library, the background music) and one folder per client program below
// it (skin folders, pictures, sounds and settings, which every program reads
// from its own folder). A path is below the root unless it is made with
// InEachProgram: such a file is drawn once and written into the folder of
// every client program.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPainter;

// A path below each client program's folder ("Image/frame01/scroll.bmp").
inline QString InEachProgram(const QString& relative)
{
    return QStringLiteral("<program>/") + relative;
}

struct Tone {
    double frequency = 0; // Hz; 0 is silence
    int ms = 0;
    double volume = 0.5; // 0-1
    double decay = 0; // per second, exponential
};

class Catalog {
public:
    using Painter = std::function<void(QPainter& p, const QRect& area)>;
    // Paints into the image directly (for pixel-exact work).
    using ImageMaker = std::function<void(QImage& image)>;

    // A picture at a path of the run tree (with "/"), 24-bit BMP unless the
    // name ends in ".png".
    void AddPicture(const QString& path, int width, int height, Painter paint);
    void AddPictureImage(const QString& path, int width, int height, ImageMaker make);
    // A built-in bitmap resource of the programs, reached as ":/res/<id>.bmp".
    void AddResource(unsigned id, int width, int height, Painter paint);
    void AddResourceImage(unsigned id, int width, int height, ImageMaker make);
    // A built-in picture named rather than numbered (":/res/<file>"; a name
    // ending in ".png" keeps an alpha channel).
    void AddNamedResource(const QString& file, int width, int height, Painter paint);
    // A sound of the run tree, and a built-in one (":/res/wav/<name>.wav").
    void AddSound(const QString& path, std::vector<Tone> tones);
    void AddResourceSound(const QString& name, std::vector<Tone> tones);
    void AddTextFile(const QString& path, QByteArray bytes);
    // A built-in file of the programs, bytes as given (":/res/<name>").
    void AddResourceFile(const QString& name, QByteArray bytes);
    // Any other file of the run tree, bytes as given (encoded music).
    void AddFile(const QString& path, QByteArray bytes) { AddTextFile(path, std::move(bytes)); }
    // A picture of a resource bundle (a library of pictures by id, such as
    // the card picture library): written as "<bundle>/<id>.bmp" below the
    // bundle folder, listed in "<bundle>.qrc" there for rcc --binary.
    void AddBundlePicture(const QString& bundle, unsigned id, int width, int height, ImageMaker make);

    // Writes everything: the run tree below stageDir, the programs' files
    // into stageDir/<program> for each of the programs; the resources into
    // resDir with a .qrc listing them, the bundles into bundleDir (skipped
    // when it is empty). False (with a message on stderr) when a file cannot
    // be written, or when there are programs' files and no program.
    bool Write(const QString& stageDir, const QStringList& programs, const QString& resDir,
        const QString& qrcPath, const QString& bundleDir = QString()) const;

    // Where a run-tree path goes: the stage paths it is written to.
    static QStringList Targets(const QString& path, const QString& stageDir, const QStringList& programs);

private:
    struct Picture {
        QString path; // relative; "res/<id>.bmp" for resources
        bool resource = false;
        QString bundle; // set for bundle pictures (path is then "<id>.bmp")
        int width = 0;
        int height = 0;
        ImageMaker make;
    };
    struct Sound {
        QString path;
        bool resource = false;
        std::vector<Tone> tones;
    };
    struct Text {
        QString path;
        QByteArray bytes;
    };
    std::vector<Picture> m_pictures;
    std::vector<Sound> m_sounds;
    std::vector<Text> m_texts;
    std::vector<Text> m_resourceFiles;
};

// 16-bit mono PCM wave of the tones, one after the other.
QByteArray SynthesizeWave(const std::vector<Tone>& tones, int sampleRate = 22050);
