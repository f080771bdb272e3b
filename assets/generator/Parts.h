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
// The arena client: its built-in layout ("MAP" 150 and 151), the older
// toolkit's resources, its pictures and dialect voice clips.
void AddArenaLayout(Catalog& c);
void AddArenaSkin(Catalog& c);
// The climbing table's layout and its own sounds (it shares the card
// tables' pictures).
void AddClimbLayout(Catalog& c);
// The 语音 button's voice clips, for both sexes.
void AddVoiceClips(Catalog& c);
void AddMatchAndAwardSkin(Catalog& c);
// The mahjong table: tiles, marks, buttons, sounds and voices, layout.
void AddMahjongPictures(Catalog& c);
void AddMahjongSounds(Catalog& c);
void AddMahjongLayout(Catalog& c);
// Each program's settings files ("ClientConfig.ini", "Chat.ini" with its
// phrase sounds) and the skin folder's "Skin.ini".
void AddClientSettings(Catalog& c);
// The game frame's right-hand panel.
void AddFramePanelSkin(Catalog& c);
// The layout editor's arrange menu pictures.
void AddLayoutEditorPictures(Catalog& c);
