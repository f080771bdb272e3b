#pragma once
// Each part of the default skin registers what it makes; main.cpp calls them.
class Catalog;

void AddDialogSkin(Catalog& c);
void AddListAndScrollSkin(Catalog& c);
void AddPortraitsAndEmotes(Catalog& c);
void AddInterfaceSounds(Catalog& c);
void AddChatAndListPictures(Catalog& c);
// The card picture library (a bundle by card id) and the landlord table.
void AddCardArt(Catalog& c);
void AddLandlordPictures(Catalog& c);
void AddLandlordSounds(Catalog& c);
void AddLandlordLayout(Catalog& c);
