#pragma once
// The climbing client's application object: a table of four seats and the
// climbing main dialog. Every game sound passes the settings' sound switch.
#include "frame/GameApp.h"

class CClimbApp : public CGameApp {
public:
    static constexpr int kSeats = 4;

    CClimbApp();
    ~CClimbApp() override;

    bool InitInstance(const QStringList& arguments) override;
    std::unique_ptr<IGameDialog> CreateGameDlg() override;
    // A wave file (the card clicks), only while the sound switch is on.
    void PlayWaveFile(const QString& path, unsigned flags) override;
    // A game sound from the sound folder, only while the sound switch is on.
    void PlaySoundGated(const QString& file);
    // True when the table's settings dialog exists with its sound switch on.
    bool IsSoundOn() const;
};
