// The default skin generator: draws every picture and synthesises every sound
// of the run tree, and the programs' built-in bitmaps with their resource
// list, and the picture bundles (the card picture library) for rcc --binary.
// Usage: skin-generator STAGE_DIR RESOURCE_DIR QRC_FILE [BUNDLE_DIR]
#include "assets/generator/Catalog.h"
#include "assets/generator/Parts.h"

#include <QFont>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s STAGE_DIR RESOURCE_DIR QRC_FILE [BUNDLE_DIR]\n", argv[0]);
        return 2;
    }
    Catalog catalog;
    // Each part of the skin adds its entries; games add theirs here.
    AddDialogSkin(catalog);
    AddListAndScrollSkin(catalog);
    AddPortraitsAndEmotes(catalog);
    AddInterfaceSounds(catalog);
    AddChatAndListPictures(catalog);
    AddCardArt(catalog);
    AddLandlordPictures(catalog);
    AddLandlordSounds(catalog);
    AddLandlordLayout(catalog);
    return catalog.Write(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
               QString::fromLocal8Bit(argv[3]), argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString())
        ? 0
        : 1;
}
