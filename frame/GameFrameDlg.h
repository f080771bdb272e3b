#pragma once
// The main window of every client and the contract between the framework and
// the game module. It starts from the lobby's command line, joins the table
// over TCP or through the lobby channel, logs in, keeps the users of the
// table and the room, routes every message, reconnects, shows its right-hand
// panel (HTML pane, user list, chat box, chat row) beside the game's table
// view, and closes cleanly. Each game derives its main dialog from it,
// overrides the virtual operations below (declared in their slot order) and
// reaches the server and the lobby only through the send operations.
//
// The class is split by concern over several files: GameFrameDlg.cpp
// (construction, start-up, sending), FrameRouting.cpp (both roads, the
// room events, room information), FrameTimers.cpp (timers, connection
// cycle, notices, commands, leaving), FrameUsers.cpp (user table and user
// messages), FramePanels.cpp (panels, layouts, skins), FrameChatList.cpp
// (the chat box and the user list as the frame uses them), FrameChatInput.cpp
// (the chat row and the wave sounds), FrameSpeech.cpp (received speech and
// its bubbles), FrameNews.cpp (texts on the table, the match-message box)
// and FrameMatch.cpp (match and award messages, the certificate).
#include "foundation/core/TimerHost.h"
#include "foundation/pictures/SkinImage.h"
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinFrameDlg.h"
#include "frame/ArenaKind.h"
#include "frame/AwardDlg.h"
#include "frame/Catalogues.h"
#include "frame/ChatRules.h"
#include "frame/ChatWriter.h"
#include "frame/Edition.h"
#include "frame/FrameCommandLine.h"
#include "frame/GameDialogLink.h"
#include "frame/MatchMessagePopup.h"
#include "frame/UserTable.h"
#include "frame/net/ClientSocket.h"
#include "frame/net/LobbyClientLink.h"
#include "frame/wire/Bodies.h"
#include "layout/ViewFrame.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CGameView;
class CChatRichEdit;
class CFacePickerDlg;
struct LayoutElement;
class CHtmlPane;
class CUserListCtrl;
class CSplitterBar;
class CSkinSplitter;
class CTaskbarNotifier;
class QComboBox;
class QMenu;

// The lobby's room events reach the frame through this interface.
class IRoomEventSink {
public:
    virtual ~IRoomEventSink() = default;
    virtual bool IsPlaying() const = 0;
    // code: the event code; body: the event record behind the 8-byte head.
    virtual bool OnRoomEvent(std::uint32_t code, const void* body, std::uint32_t length) = 0;
};

// One entry of the skin menu.
struct SkinEntry {
    QString name; // at most 31 characters
    QString path; // ends with a separator
};

// The skin's colours and metrics that are not dialog colours.
struct FrameSkinMetrics {
    COLORREF menuBack = RGB(255, 255, 255);
    COLORREF menuLeft = RGB(220, 220, 220);
    COLORREF menuSelected = RGB(200, 220, 250);
    int splitGapTop = 1;
    int splitGapBottom = 1;
    int splitHeight = 4;
    int topButtonsDown = 0;
    COLORREF chatBack = RGB(233, 233, 233);
    COLORREF chatText = RGB(0, 0, 0);
    COLORREF chatName = RGB(0, 0, 0);
    COLORREF listBack = RGB(233, 233, 233);
    COLORREF listFocusBack = RGB(233, 233, 233);
    COLORREF listText = RGB(0, 0, 0);
};

class CGameFrameDlg : public CSkinFrameDlg,
                      public CommandLineFields,
                      public IRoomEventSink,
                      public ILobbyDataSink,
                      public ISocketSink,
                      public IGameDialog {
    Q_OBJECT
public:
    // Controls of the frame.
    static constexpr int IDC_GAME_VIEW = 10;
    static constexpr int IDC_CHAT_INPUT = 1019;
    static constexpr int IDC_FACES = 1021;
    static constexpr int IDC_CHAT_TARGET = 1029;
    static constexpr int IDC_CHAT_BOX = 1048;
    static constexpr int IDC_EXIT = 2002;
    static constexpr int IDC_SETTINGS = 2005;
    static constexpr int IDC_SEND = 2018;
    static constexpr int IDC_LIST_TOGGLE = 2019;
    static constexpr int IDC_HELP = 2031;
    static constexpr int IDC_SKIN_MENU = 2032;
    static constexpr int IDC_SCREENSHOT_KEY = 2033;
    static constexpr int IDC_SCREENSHOT = 2035;
    static constexpr int IDC_SKIN_SPLITTER = 2016;
    static constexpr int IDC_HTML = 2091;
    static constexpr int IDC_SPLITTER = 2092;
    static constexpr int IDC_USER_LIST = 2094;
    // The arena's user-list menu entry "加为好友".
    static constexpr int kAddFriendCommand = 1251;
    // Timers of the frame window.
    static constexpr unsigned TIMER_CLEAR_TABLE = 2;
    static constexpr unsigned TIMER_AWARD = 3;
    static constexpr unsigned TIMER_LEAVE = 4;
    static constexpr unsigned TIMER_WATCHDOG = 5;
    static constexpr unsigned TIMER_RECONNECT = 6;
    static constexpr unsigned TIMER_LOGIN = 7;
    static constexpr unsigned TIMER_MATCH = 8;
    static constexpr unsigned TIMER_BUBBLE = 1000; // + view position 0-10
    // Silence on the TCP road that counts as a lost connection.
    static constexpr std::int64_t kWatchdogMs = 35000;
    // A connection the server drops sooner than this is tried again only
    // after kShortConnectionWaitMs, even where a close reconnects at once.
    static constexpr std::int64_t kShortConnectionMs = 1000;
    static constexpr int kShortConnectionWaitMs = 3000;
    // Messages held while a handler waits. The server chooses how long a
    // handler waits, so what it sends meanwhile must not grow without end;
    // a table's own traffic during the longest wait stays far below these.
    static constexpr std::size_t kDefaultHeldMessages = 1024;
    static constexpr std::size_t kDefaultHeldBytes = 4 * 1024 * 1024;
    static constexpr int kPanelWidth = 227;
    static constexpr COLORREF kGrey = 8421504;

    explicit CGameFrameDlg(CGameView* gameView, const Edition& edition = Edition::Main());
    ~CGameFrameDlg() override;

    // ---- The game module's contract, in slot order. ----
    virtual void OnRoomSetup(const RoomSetup& record);
    virtual void OnGameBegin();
    virtual UserRecord* GetMyUser();
    virtual UserRecord* GetMyListUser();
    virtual void OnUserSeated(const UserRecord* seatRecord);
    virtual void OnUserLeaving(const UserRecord* seatRecord);
    virtual void OnUserChanged(const UserRecord* seatRecord);
    virtual void OnUserSpoke(const SpeechRecord& speech);
    virtual void OnSystemText(const QString& text);
    virtual void OnNotifierClosed(bool agreed);
    virtual bool OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length) = 0;
    virtual bool OnRelayMessage(const PacketHeader* message, const void* payload, std::uint32_t length);
    virtual void LeaveTable();
    virtual void ResetTable();
    virtual bool StartMaximized();
    virtual void DrawPanel(QPainter& painter);
    virtual void CalcPanelSizes();
    // A built-in wave sound of the resource module `module`, played with
    // `flags`; false when sound is off or the module has no such sound.
    virtual bool PlayWaveResource(const QString& module, const QString& name, unsigned flags);
    virtual bool PlayWaveFile(const QString& path);
    // A right click in the user list (null: on a row without a user).
    virtual void OnUserListRightClick(const UserRecord* user);
    virtual bool SendToLobby(std::uint32_t id, const void* body, std::uint32_t length);
    virtual int SendGameMessage(std::uint32_t id, const void* body, std::uint32_t length);
    virtual bool SendLobbyCommand(std::uint16_t code, const void* body = nullptr, std::uint32_t length = 0);
    virtual bool SendReady(const void* body, std::uint32_t length);
    virtual int SendAutoPlay(std::int32_t on);
    virtual bool SendChatText(const QString& text);
    virtual void SetCurrentRoomBlock(const std::int32_t* block);
    // Room events: each checks the body's length first.
    virtual void OnUserLeave(std::uint32_t code, const void* body, std::uint32_t length);
    virtual void OnRoomPair(std::uint32_t code, const void* body, std::uint32_t length);
    virtual void OnUserSit(std::uint32_t code, const void* body, std::uint32_t length);
    virtual void OnUserUpdate(std::uint32_t code, const void* body, std::uint32_t length);
    virtual void OnTableEnded(std::uint32_t code, const void* body, std::uint32_t length);
    virtual void OnTableStarted(std::uint32_t code, const void* body, std::uint32_t length);
    virtual void OnLookerEnter(std::uint32_t code, const void* body, std::uint32_t length);
    virtual void OnLookerLeave(std::uint32_t code, const void* body, std::uint32_t length);
    virtual void OnUserOffline(std::uint32_t code, const void* body, std::uint32_t length);
    virtual void OnUserRefresh(std::uint32_t code, const void* body, std::uint32_t length);
    virtual void OnLobbyNotice(std::uint32_t code, const void* body, std::uint32_t length);
    virtual void UpdateTitle();
    virtual void OnLeaveTable();
    virtual void OnScreenshotCommand();
    virtual void ShowSkinMenu();
    virtual void SendChatInput();
    virtual void ShowFacePicker();
    virtual void OnSpareOperation();
    virtual void OnHelpCommand();
    virtual void ShowSettings();
    virtual void ToggleUserList();

    // ---- Sinks. ----
    bool IsPlaying() const override { return m_bPlaying; }
    bool OnRoomEvent(std::uint32_t code, const void* body, std::uint32_t length) override;
    bool OnLobbyData(const ChannelHeader* header, const void* body, std::uint16_t bodyLength,
        std::uint32_t sender) override;
    bool OnReceive(const PacketHeader* message, const void* body, std::uint32_t bodyLength,
        CClientSocket* socket) override;
    bool OnConnect(int error, CClientSocket* socket) override;
    bool OnClose(CClientSocket* socket) override;

    // ---- IGameDialog. ----
    std::uint8_t GetMySeat() const override;
    void CreateDialogWindow() override;
    bool HasWindow() const override { return IsCreated() && !m_bWindowDestroyed; }
    void AddChatLine(const QString& text) override;

    // ---- Seat and user queries. ----
    // The own id: the watched player's while watching, else the own user's.
    std::uint32_t OwnId() const { return m_dwLookerID != 0 ? m_dwLookerID : m_dwUserID; }
    bool IsLooker() const { return m_dwLookerID != 0; }
    UserRecord* GetUserBySeat(std::uint8_t seat);
    QString GetUserNameBySeat(std::uint8_t seat) const;
    UserRecord* FindUserById(std::uint32_t id);
    // True when a user sits at the seat and the record says female (sex
    // byte 0): the games pick the "women" voices by it.
    bool IsSeatFemale(std::uint8_t seat) const;
    // The user id of the seat's user; 0 when nobody sits there.
    std::uint32_t GetUserIdBySeat(std::uint8_t seat) const;
    // Raises the frame window to the top and makes it the active window.
    void BringToFront();
    UserRecord* FindListUser(std::uint32_t id) { return FindPtrById(m_ListUsers, id); }
    // Copies the record over its list entry (flag 0: and refreshes the seat
    // copies) or appends it, and adds or updates its row.
    void AddListUser(const UserRecord& record, int flag);
    // The portrait of a slot of the application's player picture set.
    static CDib* GetPortrait(int slot, int kind, bool grey);

    // ---- Command line and the road. ----
    // The program's command line without the program name: the
    // application's unless set here.
    void SetCommandLine(const QString& commandLine)
    {
        m_strCommandLine = commandLine;
        m_bCommandLineSet = true;
    }
    QString CommandLine() const;
    // Whether game messages travel over TCP: the edition's game types.
    virtual bool UsesTcpRoad() const;
    // True when the chat lock has run out; otherwise the time left as text.
    bool GetChatLockText(QString& text) const;
    // Formats with printf rules (at most 2047 characters; outside text only
    // through "%s") and writes one chat line.
    void ChatPrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // ---- The chat row. ----
    // Empties the chat box (its clear command).
    void ClearChatBox();
    // Puts the chat target's nickname and "," into the chat input.
    void AddressChatTarget();
    // An emote picked in the face picker (0-59): its code goes to the end of
    // the input, which is sent at once.
    void OnFacePicked(int index);
    // A click on a chat link: the chat target list selects the entry that
    // begins with the link text. mouseMessage: 513 left press, 515 double.
    int OnChatLink(const QString& text, int mouseMessage);
    // The chat input's selection changed: a phrase picked from the open
    // list is sent.
    void OnQuickChatSelected();

    // The picture of emote 0-59; a null image when the index names no
    // emote or its picture did not load.
    static QImage GetEmoteBitmap(int index);

    // ---- Texts on the table and the catalogues. ----
    // One text that rises over the table; dropped while ten rise.
    void ShowFloatingText(const QString& text);
    // Writes the colour into the element's font text.
    static void SetElementFontColor(LayoutElement* element, COLORREF colour);
    const PrizeRecord* FindRoomItem(std::uint32_t prizeId) const
    {
        return m_Catalogues.FindRoomItem(prizeId);
    }
    const ShopRecord* FindShopItem(std::uint32_t shopId) const { return m_Catalogues.FindShopItem(shopId); }

    // ---- Skins. ----
    static void LoadSkinColors(const QString& skinFolder);
    // Gives a popup menu the skin's menu colours: background, the left bar
    // and the highlighted item. A menu with a style sheet of its own keeps it.
    static void ApplyMenuColours(QMenu& menu);
    static constexpr int kMenuLeftBar = 22;
    void LoadSkinBitmaps(const QString& skinFolder) override;
    void ApplySkin(const QString& skinFolder);
    void Relayout() override;
    void ScanSkins(const QString& folder);
    const std::vector<SkinEntry>& SkinList() const { return m_SkinList; }
    const QStringList& VoiceFiles() const { return m_VoiceFiles; }
    static FrameSkinMetrics& SkinMetrics();

    // ---- Held messages. ----
    // Messages are held while another is handled and while a send on the
    // lobby road waits. Beyond either bound the held messages are dropped;
    // on the TCP road the connection is then closed and made again, as after
    // the watchdog.
    void SetHeldLimits(std::size_t messages, std::size_t bytes)
    {
        m_nHeldMaxMessages = messages;
        m_nHeldMaxBytes = bytes;
    }
    std::size_t HeldCount() const { return m_Pending.size(); }
    // Shows a box the player answers. Messages keep being handled while it
    // is open, as under a modal loop, so an informational box cannot freeze
    // the table behind it; a handler's own waits still hold them.
    int AnsweredMessageBox(const QString& text, const QString& caption, int type);

    // ---- What tests and games read. ----
    const Edition& GetEdition() const { return m_Edition; }
    CGameView* GameView() const { return m_pGameView; }
    CClientSocket& Socket() { return m_Socket; }
    CLobbyClientLink& Lobby() { return m_Lobby; }
    CTimerHost& Timers() { return m_Timers; }
    bool IsWindowDestroyed() const { return m_bWindowDestroyed; }
    bool IsQuitting() const { return m_bQuitting; }
    // Why the table ended without the player closing it (the ready
    // countdown ran out, the server or the lobby closed it, the start-up
    // failed); empty when the player closed it. The first reason stays; it
    // goes to the log at once, and the program reports it as it ends, with
    // the exit status kExitTableEnded.
    const QString& EndReason() const { return m_strEndReason; }
    void SetEndReason(const QString& why);
    static constexpr int kExitTableEnded = 3;
    bool IsLoginPending() const { return m_bLoginPending; }
    bool IsLobbyLayout() const { return m_bLobbyLayout; }
    bool IsPanelHidden() const { return m_bPanelHidden; }
    bool IsInitialised() const { return m_bInitialised; }
    std::int64_t LastReceive() const { return m_tLastReceive; }
    int HtmlHeight() const { return m_nHtmlHeight; }
    // The last match information block (388 bytes), kept whole for the game.
    const QByteArray& MatchInfoBlock() const { return m_MatchInfo; }
    std::int32_t AwardMinutes() const { return m_nAwardMinutes; }
    CAwardDlg* AwardDialog() const { return m_pAwardDlg; }
    CMatchMessagePopup* MatchPopup() const { return m_pMatchPopup; }
    CFacePickerDlg* FacePicker() const { return m_pFacePicker; }
    int MaxListHeight() const { return m_nMaxListHeight; }
    const QByteArray& RoomBlock() const { return m_RoomBlock; }
    bool IsInMatch() const { return m_bMatch; }
    std::int64_t MatchSeconds() const { return m_nMatchSeconds; }
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& RoomPairs() const { return m_RoomPairs; }
    QWidget* Control(int id) const;
    QComboBox* ChatInput() const { return m_pChatInput; }
    QComboBox* ChatTarget() const { return m_pChatTarget; }
    CChatRichEdit* ChatBox() const { return m_pChatBox; }
    CUserListCtrl* UserList() const { return m_pUserList; }
    CHtmlPane* HtmlPane() const { return m_pHtmlPane; }
    // The plain text of the chat box.
    QString ChatText() const;
    // Switches the chat box's following of new text on or off.
    void ToggleChatBoxOption();
    // Rows of the user list in display order: the list entries they show.
    std::vector<const UserRecord*> ListRows() const;
    int ListType() const;
    // The user a click in the list made the chat target.
    std::uint32_t ChatTargetUser() const { return m_dwChatTargetUser; }

    // ---- Arena edition (kind by "/RuleParmName:"). ----
    bool IsArena() const { return m_Edition.kind == EditionKind::Arena; }
    ArenaKind GetArenaKind() const { return m_ArenaKind; }
    const ArenaKindTraits& ArenaInfo() const { return ArenaTraits(m_ArenaKind); }
    // The start button's ready: 560018, or 560030 in the free arena.
    bool SendArenaReady();
    // 继续: 560019, or 560030 in the free arena (which then hides the start
    // button); true for a looker, who sends nothing.
    bool SendContinue();
    // 换桌: 560035; true for a looker, who sends nothing.
    bool SendChangeTable();
    // 加血: 560020 with the coins; an amount that is not a positive 32-bit
    // number is refused.
    bool SendBuyHealth(std::int64_t coins);
    // Hands a message of the table's own making to the lobby road's router
    // as if the lobby had relayed it: 1 when the router took it; 0 when the
    // own user has no seat or the body is longer than a message carries.
    virtual int InjectMessage(std::uint32_t id, const void* body, std::uint32_t length);
    // The arena's two match-panel pictures (bitmaps 2258 and 2259), loaded
    // with the dialog.
    const CSkinImage& ArenaPanelPicture(int index) const { return m_imgArenaPanel[index == 0 ? 0 : 1]; }
    // The last hand result (100 bytes; empty before the first).
    const QByteArray& HandResultBlock() const { return m_HandResult; }
    // The last hand result came again, with no hand begun or restored since
    // the one before: the server's way back to its window after a refused
    // 继续, 换桌 or 开始 at low health. The hand's chat lines and its sound
    // are not repeated.
    bool IsHandResultRepeated() const { return m_bHandResultRepeated; }
    // The game restored a hand in progress. It stands for the hand's start,
    // which may have gone by with a lost connection: a game runs, the seats
    // are no longer cleared after the hand before, the result window of the
    // hand before closes (its buttons must not act in this hand), and the
    // result that ends it is that hand's first.
    void OnHandRestored()
    {
        m_bPlaying = true;
        m_bResultSinceStart = false;
        m_Timers.KillTimer(TIMER_CLEAR_TABLE);
        CloseResultDialog();
    }
    std::int32_t HandNo() const { return m_nHandNo; }
    // Values of the last room information and match information.
    std::int32_t ArenaMinHealth() const;
    std::int32_t ArenaHealthPrice() const;
    std::int32_t ArenaMaxHealth() const;
    bool IsFreeArenaPanel() const { return m_bFreeArenaPanel; }
    // The match panel's clock text, which timer 1 repaints (arena).
    Rect MatchClockRect() const;
    // The match panel's small font (12 px) for a text that must fit a width:
    // a face wider than the half-width 6 px the panel was made for is
    // narrowed until the text fits.
    static QFont MatchPanelSmallFont(const QString& text, int width);
    // A value's decimal text in digit pictures: the strip holds 0-9 side by
    // side; a minus sign draws as 0.
    static void DrawDigits(QPainter& painter, const CSkinImage& strip, long value, int x, int y);
    // The game shows its result dialog for the hand just ended (arena).
    virtual void ShowResult();
    // The second half of the arena start-up, run once by a queued call; the
    // game's override calls the base first.
    virtual void StartUp2();
    // 继续 of the result dialog follows the own health (arena): the game
    // enables or disables it.
    virtual void EnableContinue(bool enable);
    // The view's start button (arena): shown by the room information and
    // the own user's seating, hidden when a game starts.
    virtual void ShowStartButton(bool show);
    // The result dialog goes away: next game, end of the match, timer 2.
    virtual void CloseResultDialog();

    // The chat output, attached to the chat box.
    CChatWriter m_ChatOut;
    // The prize and shop catalogues, read at start-up.
    CCatalogues m_Catalogues;
    // The seat table (index = seat) and the list array (one entry per row).
    std::vector<UserRecord> m_Users;
    UserPtrArray m_ListUsers;
    bool m_bPlaying = false;

    // Screen height for the panel sizes; 0: the primary screen's.
    static void SetScreenHeightForTests(int height);
    // The screen height the panel sizes are taken from.
    static int ScreenHeight();
    // Calendar seconds now (a seam for the chat lock and the match clock).
    static void SetCalendarClockForTests(std::function<std::int64_t()> clock);
    static std::int64_t CalendarNow();

Q_SIGNALS:
    // The window is gone: the program ends.
    void windowDestroyed();

protected:
    // ---- Start-up. ----
    bool OnInitDialog() override;
    // The steps of the start-up; an exception anywhere ends it with the
    // start-up failure message.
    virtual bool StartUp();
    // The dialog's controls, pictures, catalogues and tooltips: the part of
    // the start-up that every edition shares.
    void StartUpControls();
    // The skin named by the configuration, when it lies under "Image".
    void ApplyConfiguredSkin();
    // Makes the view's voice button (id 500002) once, when the layout has the
    // element that says this table has one.
    void CreateVoiceButton(const QString& element, const QString& caption);
    // The match information texts and the results element on top.
    void OrderMatchInfoElements();
    // The chat message of the road in use.
    std::uint32_t ChatMessageId() const;
    // Creates the table view's window as the frame's child.
    virtual void CreateGameView();
    virtual bool OpenLobbyChannel();
    virtual void ReadQuickChatPhrases();

    // ---- Routing. ----
    // A framework message with its body already checked: handles it and
    // returns true, or false when the id is not the frame's.
    virtual bool HandleFrameworkMessage(std::uint32_t id, const void* body, std::uint32_t length);
    void RouteTcp(std::uint32_t id, const QByteArray& body);
    void RouteLobby(std::uint16_t main, const QByteArray& body);

    // ---- Framework messages. ----
    void OnSystemNotice(const void* body, std::uint32_t length);
    void OnRoomInfo(const void* body, std::uint32_t length);
    void OnLobbyFlagReply(const void* body, std::uint32_t length);
    void OnGameStarted(const void* body, std::uint32_t length);
    void OnUserList(const void* body, std::uint32_t length);
    void OnUserUpdates(const void* body, std::uint32_t length);
    void OnUsersRemoved(const void* body, std::uint32_t length);
    void OnUserState(const void* body, std::uint32_t length);
    void OnUserStatus(const void* body, std::uint32_t length);
    void OnUserEntered(const void* body, std::uint32_t length);
    void OnUserRecords(const void* body, std::uint32_t length);
    void OnGameEnded(const void* body, std::uint32_t length);
    void OnUserDetails(const void* body, std::uint32_t length, bool wide32);
    void OnScoreDelta(const void* body, std::uint32_t length);
    // Speech, match news and awards are shown by their own parts of the
    // frame; the router hands them over here.
    virtual void OnSpeech(const void* body, std::uint32_t length);
    virtual void OnMatchInfo(const void* body, std::uint32_t length);
    virtual void OnMatchFinished(const void* body, std::uint32_t length);
    virtual void OnLeftMatch(const void* body, std::uint32_t length);
    virtual void OnWatchedPlayerLeft(const void* body, std::uint32_t length);
    virtual void OnAward(const void* body, std::uint32_t length);
    virtual void OnAwardCountdown(const void* body, std::uint32_t length);

    // ---- Texts on the table. ----
    virtual void ShowStaticText(const QString& text);
    void ShowStatusText(const QString& text) { ShowStaticText(text); }
    virtual void HideStaticTexts();
    virtual void ShowFloatingNotice(const QString& text, bool alsoToChat);
    virtual void ShowMatchMessage(const QString& text);
    void DestroyMatchPopup();
    // The certificate of a finished match, made and shown once. ids40: the
    // five prize ids and the five shop ids as they arrived, or null.
    virtual void ShowAwardCertificate(const QString& name, const QString& match, std::int32_t rank,
        std::int32_t experience, std::int32_t gold, std::int32_t tickets, std::int32_t masterPoints,
        const std::uint8_t* ids40);
    // Shows a page the server or the lobby named; only http and https.
    void ShowHtmlPage(const QString& address);

    // ---- Received speech. ----
    void PlayPhraseSounds(const QString& text);
    void PlayVoiceClip(std::uint32_t speakerId, const QString& text);
    void ShowSpeechBubble(std::uint32_t speakerId, const QString& line);

    // A click on the notifier: item 0 ("同意") or 1 ("不同意") of the frame's
    // own notifier hides it and tells the game the answer.
    void OnNotifierClick(int index, QWidget* from);

    // ---- Timers, commands, closing. ----
    virtual void OnTimer(unsigned id);
    void OnCommand(int id) override;
    void SendLogin();
    void StartReconnect();
    // Writes how many closes of short connections went unlogged, if any.
    void EndShortCloseRun();
    void OnCancel();
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Destroys the window: the program ends.
    void DestroyWindow();
    // WM_CLOSE posted to the main window.
    void PostClose();
    void ChooseSkin(int index);
    void BuildSkinMenu(QMenu& menu);
    void AddFriend(std::uint32_t userId);

    // ---- User table. ----
    void ClearSeat(std::uint8_t seat);
    void RefreshSeatCopies(const UserRecord& entry);
    void MergeListUser(const UserRecord& record);
    void WriteUserLine(const QString& nickname, const QString& line);
    void SeatPanel(std::uint8_t seat);
    void ClearSeatPanel(std::uint8_t seat);
    // The game's table after a table change: the view's refresh (its reset in
    // the arena edition).
    void RefreshGameTable();
    std::optional<UserRecord> DecodeUser(const void* data, qsizetype size) const;
    std::optional<RoomEvent> DecodeRoomEvent(const void* data, std::uint32_t length) const;

    // ---- Chat box and user list as the frame uses them. ----
    void CreateChatAndList();
    void ChatWriteColored(const QString& text, COLORREF colour);
    void ChatWriteLine(const QString& text);
    void ChatClear();
    void ListAddRow(UserRecord* entry);
    void ListUpdateRow(const UserRecord* entry);
    void ListRemoveRow(const UserRecord* entry);
    void ListDeleteAll();
    void ListSort();
    void ListSetRedraw(bool on);
    void ListSetType(int type);
    void ListInvalidate();
    void ApplyListColours();
    void ApplyChatColours();

    // ---- Painting and layout. ----
    void paintEvent(QPaintEvent* event) override;
    // The panel's background alone; DrawPanel adds the arena's match panel
    // while the lobby layout is off.
    void DrawPanelPlain(QPainter& painter);
    void resizeEvent(QResizeEvent* event) override;
    void PlaceLobbyOrNormalLayout(bool lobbyLayout);
    Rect PanelArea() const;
    void ClearOtherSeatRecords();

    // The tiled table background shared by the whole program.
    static QImage& TiledBackground();

    const Edition m_Edition;
    CGameView* m_pGameView;
    CClientSocket m_Socket;
    CLobbyClientLink m_Lobby;
    CTimerHost m_Timers;
    QString m_strCommandLine;
    bool m_bCommandLineSet = false;

    // Right-hand panel.
    CHtmlPane* m_pHtmlPane = nullptr;
    CUserListCtrl* m_pUserList = nullptr;
    CChatRichEdit* m_pChatBox = nullptr;
    QComboBox* m_pChatInput = nullptr;
    QComboBox* m_pChatTarget = nullptr;
    CSplitterBar* m_pSplitter = nullptr;
    // The hidden skinned splitter (control 2016): it follows the panel,
    // dragging only while the panel is shown.
    CSkinSplitter* m_pSkinSplitter = nullptr;
    CTaskbarNotifier* m_pNotifier = nullptr;
    CSkinRgnButton* m_pBtnExit = nullptr;
    CSkinRgnButton* m_pBtnSettings = nullptr;
    CSkinRgnButton* m_pBtnHelp = nullptr;
    CSkinRgnButton* m_pBtnListToggle = nullptr;
    CSkinRgnButton* m_pBtnSend = nullptr;
    CSkinRgnButton* m_pBtnFaces = nullptr;
    CSkinRgnButton* m_pBtnScreenshot = nullptr;
    CSkinRgnButton* m_pBtnSkin = nullptr;
    std::uint32_t m_dwChatTargetUser = 0;
    bool m_bChatDropDown = false;
    ChatRules::LastSend m_LastChat;
    CFacePickerDlg* m_pFacePicker = nullptr;

    // Panel pictures.
    CSkinImage m_imgTalkBack;
    CSkinImage m_imgListBack;
    CSkinImage m_imgUserBack;
    CSkinImage m_imgUserMid;
    CSkinImage m_imgUserBottom;
    CSkinImage m_imgListLeft;
    CSkinImage m_imgListRight;
    CSkinImage m_imgWebMid;
    QString m_strToggleShown; // "Button_List_Right.bmp"
    QString m_strToggleHidden; // "Button_List_Left.bmp"

    std::vector<SkinEntry> m_SkinList;
    QStringList m_VoiceFiles;

    // Flags.
    bool m_bLobbyLayout = false;
    bool m_bQuitting = false;
    QString m_strEndReason;
    bool m_bLoginPending = false;
    bool m_bPanelHidden = false;
    bool m_bInitialised = false;
    bool m_bWindowDestroyed = false;
    bool m_bMatch = false;
    std::int64_t m_tLastReceive = 0; // monotonic milliseconds
    // When the current connection was made (monotonic milliseconds), and the
    // closes of short connections not yet written to the log one by one.
    std::int64_t m_tConnected = 0;
    bool m_bShortCloseLogged = false;
    int m_nShortClosesUnlogged = 0;
    int m_nPanelWidth = kPanelWidth;
    int m_nHtmlHeight = 98;
    int m_nMaxListHeight = 245;

    // Room state.
    QByteArray m_RoomBlock;
    std::int64_t m_nMatchSeconds = 0;
    std::int32_t m_nAwardMinutes = 0;
    QByteArray m_MatchInfo;
    // Owned by the table view, whose child it is.
    QPointer<CAwardDlg> m_pAwardDlg;
    // Made on first use, gone with the still texts.
    QPointer<CMatchMessagePopup> m_pMatchPopup;
    const std::int32_t* m_pCurrentRoomBlock = nullptr;
    std::int32_t m_nCurrentRoomFirst = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_RoomPairs;
    std::uint32_t m_dwRightClickedUser = 0;
    COLORREF m_crChatColor = 0;
    // Asks for the chat colour, starting from the current one; the colour
    // dialog when unset (tests answer it themselves). An invalid colour means
    // none was chosen.
    std::function<QColor(const QColor& current, QWidget* parent)> m_fnChooseChatColor;

    // ---- Arena edition. ----
    bool ArenaStartUp();
    bool HandleArenaMessage(std::uint32_t id, const void* body, std::uint32_t length);
    void SendArenaLogin();
    void OnArenaCancel();
    void OnArenaMatchInfo(const void* body, std::uint32_t length);
    void OnArenaGameStart(const void* body, std::uint32_t length);
    void OnHandResult(const void* body, std::uint32_t length);
    void OnArenaRoomInfo(const void* body, std::uint32_t length);
    void OnHealthUpdate(const void* body, std::uint32_t length);
    void OnArenaNotice(const void* body, std::uint32_t length);
    void OnArenaAward(const void* body, std::uint32_t length);
    void OnArenaUserFlag(const void* body, std::uint32_t length);
    void OnArenaUserLeft(const void* body, std::uint32_t length);
    void DrawMatchPanel(QPainter& painter);
    // Height of the piece under the HTML pane in a layout.
    int PanelMidHeight(bool lobbyLayout) const;
    static constexpr int kMatchPanelHeight = 150;
    void UpdateArenaTitle();
    void RememberChatLine(const QString& text);
    QString PlayDialectClip(const QString& text);
    ArenaKind m_ArenaKind = ArenaKind::Other;
    // The match panel's digit strips: the own rank, the match number.
    CSkinImage m_imgRankDigits;
    CSkinImage m_imgMatchDigits;
    CSkinImage m_imgArenaPanel[2];
    void LoadArenaPanelPictures();
    // The own seat-table record (the arena's own record).
    UserRecord* ArenaOwnRecord();
    bool m_bFreeArenaPanel = false;
    bool m_bStartUp2Done = false;
    QByteArray m_HandResult;
    std::int32_t m_nHandNo = 0;
    // A hand result has come since the last game start (or restore of a
    // hand in progress).
    bool m_bResultSinceStart = false;
    bool m_bHandResultRepeated = false;

private:
    // Messages that arrive while another one is being handled (a game
    // handler that waits for an animation keeps the event loop running) wait
    // here and are handled, in order, once the outer one is done.
    struct Pending {
        bool tcp;
        std::uint32_t id; // TCP: message id; lobby: main command
        QByteArray body;
    };
    // Handles the message now, or holds it while another is handled.
    void Deliver(Pending message);
    void Hold(Pending message);
    void DrainPending();
    // Handles the held messages once the event loop is back, after the
    // handler whose own send they arrived in.
    void PostDrain();
    int m_nDispatchDepth = 0;
    bool m_bDrainPosted = false;
    std::deque<Pending> m_Pending;
    std::size_t m_nPendingBytes = 0;
    std::size_t m_nHeldMaxMessages = kDefaultHeldMessages;
    std::size_t m_nHeldMaxBytes = kDefaultHeldBytes;

    class ViewLink;
    std::unique_ptr<ViewLink> m_pViewLink;
    class ListLink;
    std::unique_ptr<ListLink> m_pListLink;
};
