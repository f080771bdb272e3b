#pragma once
// The application object of every client: starts the program (skin folder,
// the game's main dialog), ends it, and offers the folder helpers, the sound
// gates, the chat-line helpers and the mapping between table seats and view
// positions. Each game derives from it and provides CreateGameDlg.
#include "foundation/skin/AvatarSet.h"
#include "frame/Edition.h"
#include "frame/GameDialogLink.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class CSignalQuit;

class CGameApp {
public:
    explicit CGameApp(int playerCount, const Edition& edition = Edition::Main());
    virtual ~CGameApp();
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    // Start-up with the program's arguments (the first one is the program).
    // False ends the program.
    virtual bool InitInstance(const QStringList& arguments);
    virtual int ExitInstance();

    // The program's arguments after its name, joined by blanks: the lobby's
    // command line as the frame reads it.
    QString CommandLine() const { return m_strCommandLine; }

    // The game's factory: its main dialog, window not yet created.
    virtual std::unique_ptr<IGameDialog> CreateGameDlg() = 0;
    virtual IGameDialog* GetGameDlg() const { return m_pGameDlg.get(); }

    // Folders, without a trailing separator unless stated.
    virtual QString GetConfigIniPath() const; // program folder + "/ClientConfig.ini"
    virtual QString GetRootDir() const; // the folder above the program's
    virtual QString GetModuleDir() const; // the program's folder
    virtual QString GetPicDir() const { return m_strPicDir; } // with trailing "/"
    virtual QString GetSkinDir() const { return m_strSkinDir; }
    virtual QString GetSoundDir() const; // program folder + "/Sound/"
    virtual QString GetCommonImageDir() const; // program folder + "/Image/Common/"

    // Sound gates: play only while m_bSoundOn is set.
    virtual void PlaySoundFile(const QString& path, int volume, bool loop);
    virtual void PlayWaveFile(const QString& path, unsigned flags);

    // One line of chat output.
    virtual void ChatLine(const QString& text);

    // Table seats (server order, 255 none) and view positions (the own seat
    // at the bottom, GetLastSeat(); the seat after it at 0, and so on).
    virtual std::uint8_t SeatToView(std::uint8_t seat) const;
    virtual std::uint8_t ViewToSeat(std::int8_t view) const;
    virtual std::uint8_t NextSeat(std::uint8_t seat) const;
    virtual std::uint8_t PrevSeat(std::uint8_t seat) const;
    virtual int GetLastSeat() const { return m_nPlayerCount - 1; }

    int PlayerCount() const { return m_nPlayerCount; }
    // The edition of the frame the program runs on.
    const Edition& GetEdition() const { return m_Edition; }
    // The skin folder's picture and skin texts; the frame sets them again
    // when the player picks another skin.
    void SetSkinFolders(const QString& picDir, const QString& skinDir);

    // The program file the folders are taken from (the running program by
    // default); tests point it into a folder of their own.
    void SetExecutablePath(const QString& path) { m_strExePath = path; }

    // The application object of the program, or null.
    static CGameApp* Instance();

    bool m_bSoundOn = true;
    // The players' portraits, loaded by the frame at start-up.
    CAvatarSet m_Portraits;

protected:
    // The editions that must be started by the lobby refuse an empty
    // command line.
    virtual bool NeedsLobbyCommandLine() const { return m_Edition.lobbyOnly; }

private:
    void ReadSkinFolder();

    std::unique_ptr<IGameDialog> m_pGameDlg;
    // Asked to end (the lobby sends SIGTERM), the program leaves its event
    // loop and ends as after its window closed, removing its link endpoints.
    std::unique_ptr<CSignalQuit> m_pSignalQuit;
    QString m_strPicDir;
    QString m_strSkinDir;
    int m_nPlayerCount;
    Edition m_Edition;
    QString m_strExePath;
    QString m_strCommandLine;
};

// Formats with printf rules (outside text only through "%s", UTF-8) and
// appends the result as one chat line; nothing without a main dialog or its
// window, or when the format itself is 8192 bytes or longer. The text is cut
// to 8191 bytes.
void ChatPrintf(CGameApp* app, const char* format, ...) __attribute__((format(printf, 2, 3)));
