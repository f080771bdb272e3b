// The default skin generator: draws every picture and synthesises every sound
// of the run tree, and the programs' built-in bitmaps with their resource
// list, and the picture bundles (the card picture library) for rcc --binary.
// Usage: skin-generator STAGE_DIR RESOURCE_DIR QRC_FILE BUNDLE_DIR PROGRAM...
// Each PROGRAM names a client program whose folder below STAGE_DIR gets the
// programs' part of the run tree.
#include "assets/generator/Catalog.h"
#include "assets/generator/Parts.h"

#include <QFont>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s STAGE_DIR RESOURCE_DIR QRC_FILE BUNDLE_DIR PROGRAM...\n", argv[0]);
        return 2;
    }
    QStringList programs;
    for (int i = 5; i < argc; ++i) {
        // A program is a folder right below the stage, nothing else.
        const QString name = QString::fromLocal8Bit(argv[i]);
        if (name.isEmpty() || name == u'.' || name == QLatin1String("..") || name.contains(u'/')
            || name.contains(u'\\')) {
            std::fprintf(stderr, "skin generator: not a program folder name: %s\n", argv[i]);
            return 2;
        }
        programs << name;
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
    AddArenaLayout(catalog);
    AddArenaSkin(catalog);
    AddClimbLayout(catalog);
    AddVoiceClips(catalog);
    AddMatchAndAwardSkin(catalog);
    AddMahjongPictures(catalog);
    AddMahjongSounds(catalog);
    AddMahjongLayout(catalog);
    AddClientSettings(catalog);
    AddFramePanelSkin(catalog);
    AddLayoutEditorPictures(catalog);
    return catalog.Write(QString::fromLocal8Bit(argv[1]), programs, QString::fromLocal8Bit(argv[2]),
               QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]))
        ? 0
        : 1;
}
