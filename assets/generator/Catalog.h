#pragma once
// What the skin generator makes: pictures (files in the run tree or built-in
// resources named by id), sounds and text files, each with the code that
// draws or synthesises it. Each part of the skin adds its own entries; a
// new game adds a function of its own to the list in main.cpp.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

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

    // A picture below the run-tree root (path with "/"), 24-bit BMP unless
    // the name ends in ".png".
    void AddPicture(const QString& path, int width, int height, Painter paint);
    void AddPictureImage(const QString& path, int width, int height, ImageMaker make);
    // A built-in bitmap resource of the programs, reached as ":/res/<id>.bmp".
    void AddResource(unsigned id, int width, int height, Painter paint);
    void AddResourceImage(unsigned id, int width, int height, ImageMaker make);
    // A sound below the root, and a built-in one (":/res/wav/<name>.wav").
    void AddSound(const QString& path, std::vector<Tone> tones);
    void AddResourceSound(const QString& name, std::vector<Tone> tones);
    void AddTextFile(const QString& path, QByteArray bytes);
    // Any other file below the root, bytes as given (encoded music).
    void AddFile(const QString& path, QByteArray bytes) { AddTextFile(path, std::move(bytes)); }
    // A picture of a resource bundle (a library of pictures by id, such as
    // the card picture library): written as "<bundle>/<id>.bmp" below the
    // bundle folder, listed in "<bundle>.qrc" there for rcc --binary.
    void AddBundlePicture(const QString& bundle, unsigned id, int width, int height, ImageMaker make);

    // Writes everything; the resources go into resDir with a .qrc listing
    // them, the bundles into bundleDir (skipped when it is empty). False
    // (with a message on stderr) when a file cannot be written.
    bool Write(const QString& stageDir, const QString& resDir, const QString& qrcPath,
        const QString& bundleDir = QString()) const;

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
};

// 16-bit mono PCM wave of the tones, one after the other.
QByteArray SynthesizeWave(const std::vector<Tone>& tones, int sampleRate = 22050);
