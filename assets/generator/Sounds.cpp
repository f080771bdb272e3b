// Short synthesised interface sounds, in each program's sound folder.
#include "assets/generator/Catalog.h"
#include "assets/generator/Parts.h"

void AddInterfaceSounds(Catalog& c)
{
    c.AddSound(InEachProgram("Sound/Button_Click.wav"), { { 1400, 35, 0.45, 60 } });
    c.AddSound(InEachProgram("Sound/Button_Move.wav"), { { 2600, 18, 0.2, 120 } });
    // The framed message box's chime in the arena client.
    c.AddResourceSound("7", { { 880, 90, 0.4, 8 }, { 1320, 140, 0.35, 10 } });
}
