// The frame's construction, its start-up from the lobby's command line, the
// send operations of the games and the seat queries.
#include "frame/GameFrameDlg.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/Clock.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Helpers.h"
#include "foundation/core/IniFile.h"
#include "foundation/core/Log.h"
#include "foundation/core/ProgramPaths.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/core/ToolkitEdition.h"
#include "foundation/skin/DlgItem.h"
#include "foundation/skin/SkinSplitter.h"
#include "foundation/skin/SplitterBar.h"
#include "foundation/skin/SystemMessageBox.h"
#include "foundation/skin/TaskbarNotifier.h"
#include "foundation/sound/SoundManager.h"
#include "frame/ChatInputCombo.h"
#include "frame/ChatRichEdit.h"
#include "frame/EmoteTable.h"
#include "frame/GameApp.h"
#include "frame/HtmlPane.h"
#include "frame/SeatQueries.h"
#include "frame/SkinScan.h"
#include "frame/UserListCtrl.h"
#include "frame/net/LobbyLinkSettings.h"
#include "frame/wire/Channel.h"
#include "frame/wire/MessageIds.h"
#include "layout/GameView.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <cstdarg>
#include <cstring>
#include <stdexcept>

// What the table view reads from the frame, answered from the seat table.
class CGameFrameDlg::ViewLink : public IViewFrame {
public:
    // Keeps the frame without owning it. The frame owns this link through m_pViewLink, so the link
    // never outlives the frame it reads from.
    explicit ViewLink(CGameFrameDlg* frame)
        : m_frame(frame)
    {
    }
    bool IsPlaying() const override { return m_frame->IsPlaying(); }
    int GetMySeat() const override { return m_frame->GetMySeat(); }
    int SeatToView(int seat) const override
    {
        CGameApp* app = CGameApp::Instance();
        // A seat outside 0-255 maps to view position 255. Without an application, a seat is its
        // own view position: seat 2 gives 2.
        if (seat < 0 || seat > 255)
            return 255;
        return app ? app->SeatToView(std::uint8_t(seat)) : seat;
    }
    int GetLastSeat() const override
    {
        CGameApp* app = CGameApp::Instance();
        // Without an application there is no seat order to ask, and the last seat is 0.
        return app ? app->GetLastSeat() : 0;
    }
    std::optional<SeatUser> GetUserBySeat(int seat) const override
    {
        // Only seats 0-254 are looked up. Any other seat gives no user without touching the seat
        // table.
        if (seat < 0 || seat > 254)
            return std::nullopt;
        const UserRecord* u = m_frame->GetUserBySeat(std::uint8_t(seat));
        // The record is turned into the view's own SeatUser form. An empty seat (null record)
        // gives nullopt.
        return u ? std::optional<SeatUser>(ToSeatUser(*u)) : std::nullopt;
    }
    QString GetUserNameBySeat(int seat) const override
    {
        // An out-of-range seat gives an empty name rather than a lookup.
        return seat < 0 || seat > 255 ? QString() : m_frame->GetUserNameBySeat(std::uint8_t(seat));
    }
    int GameType() const override { return m_frame->m_nGameType; }
    QString RootDir() const override
    {
        CGameApp* app = CGameApp::Instance();
        // Without an application, the root folder comes from the skin paths instead.
        return app ? app->GetRootDir() : SkinPaths::RootDir();
    }
    const ShopItem* FindShopItem(int shopId) const override
    {
        // This is a linear search over the copy made by TakeShop, so it finds nothing before the
        // catalogues are read. With duplicate ids, the first entry wins.
        for (const ShopItem& item : m_shop)
            if (item.shopId == shopId)
                return &item;
        return nullptr;
    }
    // This list is empty until TakeShop runs at the end of StartUpControls, and only when an
    // application exists.
    const std::vector<ShopItem>& ShopList() const override { return m_shop; }
    const std::vector<ShopPlacement>& ShopPlacements() const override
    {
        return m_frame->m_Catalogues.m_ShopPlacements;
    }
    // The seat panels' view of the shop, taken once the catalogues are read.
    void TakeShop() { m_shop = m_frame->m_Catalogues.ShopItems(); }
    bool IsMinimised() const override { return m_frame->isMinimized(); }
    bool IsLooker() const override { return m_frame->IsLooker(); }
    QStringList VoiceFiles() const override { return m_frame->VoiceFiles(); }
    bool SendChatText(const QString& text) override { return m_frame->SendChatText(text); }
    void AddChatLine(const QString& text) override { m_frame->m_ChatOut.AddLine(text); }
    bool IsFreeArenaPanel() const override { return m_frame->IsFreeArenaPanel(); }
    std::int64_t MaxHealth() const override { return m_frame->ArenaMaxHealth(); }
    float RankFold() const override { return m_frame->m_fRankFold; }
    // With no application this is false and nothing is sent. Otherwise the frame's arena ready
    // decides the result.
    bool SendReady() override { return CGameApp::Instance() && m_frame->SendArenaReady(); }
    void PlaySound(const QString& file) override
    {
        // The file name is taken relative to the application's sound folder. Without an
        // application, nothing plays.
        if (CGameApp* app = CGameApp::Instance())
            app->PlaySoundFile(app->GetSoundDir() + file, -1, false);
    }

private:
    // This is the frame that answers every query, and it is not owned here.
    CGameFrameDlg* m_frame;
    // This is the view's own copy of the shop list, filled by TakeShop.
    std::vector<ShopItem> m_shop;
};

// What the user list reads from the frame.
class CGameFrameDlg::ListLink : public IUserListHost {
public:
    // Keeps the frame without owning it. The destructor clears the list's host before the frame's
    // members, this link among them, go away.
    explicit ListLink(CGameFrameDlg* frame)
        : m_frame(frame)
    {
    }
    const UserRecord* FindUserById(std::uint32_t userId) const override
    {
        return m_frame->FindUserById(userId);
    }
    const UserRecord* FindSeatUser(std::uint32_t userId) const override
    {
        // Only the seat table is searched, never the list entries. Id 0 never matches, so an empty
        // seat is never returned as a user.
        for (const UserRecord& u : m_frame->m_Users)
            if (u.userId == userId && userId != 0)
                return &u;
        return nullptr;
    }
    const UserRecord* GetMyUser() const override { return m_frame->GetMyUser(); }
    bool IsPlaying() const override { return m_frame->IsPlaying(); }
    std::uint32_t GetUserId() const override { return m_frame->m_dwUserID; }
    std::uint32_t GetLookerId() const override { return m_frame->m_dwLookerID; }
    float GetRankFold() const override { return m_frame->m_fRankFold; }
    int GetRightPanelWidth() const override { return m_frame->m_nPanelWidth; }
    void SetChatTarget(std::uint32_t userId) override { m_frame->m_dwChatTargetUser = userId; }
    void AddressChatTarget() override { m_frame->AddressChatTarget(); }
    void OnUserListRightClick(const UserRecord* user) override
    {
        // The right-clicked id is stored before the frame handles the click. A click on an empty
        // row (null) keeps the previous id.
        if (user)
            m_frame->m_dwRightClickedUser = user->userId;
        m_frame->OnUserListRightClick(user);
    }
    CAvatarSet* GetAvatarSet() override
    {
        CGameApp* app = CGameApp::Instance();
        // The list draws its avatars from the application's portrait set. With no application it
        // gets null.
        return app ? &app->m_Portraits : nullptr;
    }

private:
    CGameFrameDlg* m_frame;
};

namespace {
// This is a function-local static, so every frame shares one clock. It starts empty, and empty
// means CalendarNow reads the system clock.
std::function<std::int64_t()>& CalendarClock()
{
    static std::function<std::int64_t()> clock;
    return clock;
}

CSkinRgnButton* MakeButton(QWidget* parent, int id)
{
    // The button's dialog id is what the clicked connection in the constructor passes to
    // OnCommand. Without focus, a click leaves the keyboard focus where it was.
    auto* b = new CSkinRgnButton(parent);
    SetDlgItemId(b, id);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// These are the eight quick-chat phrases used when Chat.ini is not read because the edition does
// not read it, there is no application, or the file is missing.
const char* const kDefaultPhrases[] = { "快点啊，我等到花儿都谢了！", "大家好，很高兴见到各位！",
    "你的牌打得太好了!", "我们交个朋友吧，能告诉我你的联系方式吗", "各位真不好意思，我要离开一会儿",
    "又断线了，怎么网络这么差啊!", "不要吵了，有什么好吵的，专心玩游戏", "上个厕所，马上回来!" };
} // namespace

// The seat table gets at least one entry. A userTableSize of 0 or less still gives one empty
// record, and a size of 4 gives four.
CGameFrameDlg::CGameFrameDlg(CGameView* gameView, const Edition& edition)
    : CSkinFrameDlg(DlgStyle { true, true, true, true })
    , m_Edition(edition)
    , m_pGameView(gameView)
    , m_Socket(this, edition.net.socketSend)
    , m_Lobby(edition.net.queueHeader)
    , m_Timers([this](unsigned id) { OnTimer(id); })
    , m_pViewLink(std::make_unique<ViewLink>(this))
{
    // Sets the toolkit-wide edition before any skinned control is created below.
    SetToolkitEdition(edition.kind == EditionKind::Arena ? ToolkitEdition::Arena : ToolkitEdition::Main);
    // The view is the game dialog's member and is not built yet: it is only
    // kept here, and joined to the frame when its window is created.
    m_Users.assign(std::size_t(std::max(1, edition.userTableSize)), UserRecord::Empty());
    setMinimumSize(640, 480);

    // The controls of the dialog template and of the window's creation.
    m_pHtmlPane = new CHtmlPane(this);
    SetDlgItemId(m_pHtmlPane, IDC_HTML);
    // m_pUserList and m_pChatBox are used right after this call, for the list host and the link
    // signal. That is why it comes before them and before the ListLink is made.
    CreateChatAndList();
    m_pListLink = std::make_unique<ListLink>(this);
    m_pUserList->SetHost(m_pListLink.get());
    auto* chatInput = new CChatInputCombo(this);
    m_pChatInput = chatInput;
    SetDlgItemId(m_pChatInput, IDC_CHAT_INPUT);
    // The flag marks that the phrase list was opened. OnQuickChatSelected uses it to tell a phrase
    // picked from the list from other selection changes.
    connect(chatInput, &CChatInputCombo::droppedDown, this, [this] { m_bChatDropDown = true; });
    connect(chatInput, &QComboBox::activated, this, [this] { OnQuickChatSelected(); });
    connect(m_pChatBox, &CChatRichEdit::LinkClicked, this,
        [this](const QString& text, int mouseMessage) { OnChatLink(text, mouseMessage); });
    m_pChatTarget = new QComboBox(this);
    SetDlgItemId(m_pChatTarget, IDC_CHAT_TARGET);
    // Entry 0 addresses everyone, and StartUpControls selects it.
    m_pChatTarget->addItem(QStringLiteral("所有人"));
    m_pSplitter = new CSplitterBar(this);
    SetDlgItemId(m_pSplitter, IDC_SPLITTER);
    // Vertical, without a callback, never shown; its range stays 0.
    m_pSkinSplitter = new CSkinSplitter(1, nullptr, this);
    SetDlgItemId(m_pSkinSplitter, IDC_SKIN_SPLITTER);
    // The skinned splitter is never shown, but it still answers to its id.
    m_pSkinSplitter->hide();
    m_pBtnExit = MakeButton(this, IDC_EXIT);
    m_pBtnSettings = MakeButton(this, IDC_SETTINGS);
    m_pBtnHelp = MakeButton(this, IDC_HELP);
    m_pBtnListToggle = MakeButton(this, IDC_LIST_TOGGLE);
    m_pBtnSend = MakeButton(this, IDC_SEND);
    m_pBtnFaces = MakeButton(this, IDC_FACES);
    m_pBtnScreenshot = MakeButton(this, IDC_SCREENSHOT);
    m_pBtnScreenshot->resize(20, 20);
    m_pBtnSkin = MakeButton(this, IDC_SKIN_MENU);
    // Each lambda captures its own button's id by value, so one OnCommand handles all eight
    // buttons.
    for (CSkinRgnButton* b : { m_pBtnExit, m_pBtnSettings, m_pBtnHelp, m_pBtnListToggle, m_pBtnSend,
             m_pBtnFaces, m_pBtnScreenshot, m_pBtnSkin }) {
        const int id = GetDlgItemId(b);
        connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    }
    // The notifier has no parent, which is why the destructor deletes it itself.
    m_pNotifier = new CTaskbarNotifier();
    // The notifier's click is posted: it is handled after the click is done.
    connect(m_pNotifier, &CTaskbarNotifier::ItemClicked, this, &CGameFrameDlg::OnNotifierClick,
        Qt::QueuedConnection);
}

CGameFrameDlg::~CGameFrameDlg()
{
    // The channel goes with the members below and says goodbye to the lobby
    // on its way, serving the lobby's records while it waits: none of them
    // may reach a frame whose parts are already gone.
    m_Lobby.Channel().SetDataSink(nullptr);
    // Removes the application-wide filter that StartUp installs, so no event reaches a frame being
    // destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
    // Timers stop before the socket and the widgets go, so OnTimer cannot run on a half-destroyed
    // frame.
    m_Timers.KillAll();
    m_Socket.Close(false);
    delete m_pNotifier;
    // The list rows point at the list entries: the rows go first.
    ListDeleteAll();
    // The list stops calling back through ListLink, which is destroyed with the members after this
    // body runs.
    m_pUserList->SetHost(nullptr);
    // The list entries are freed only after ListDeleteAll removed the rows that point at them.
    FreePtrArray(m_ListUsers);
}

QWidget* CGameFrameDlg::Control(int id) const
{
    return FindDlgItem(this, id);
}

// A command line set through SetCommandLine comes first, then the application's. Otherwise the
// process arguments without the program name are used, joined by spaces: "game /A:1 /B:2" gives
// "/A:1 /B:2". With no QCoreApplication the result is empty.
QString CGameFrameDlg::CommandLine() const
{
    if (m_bCommandLineSet)
        return m_strCommandLine;
    if (const CGameApp* app = CGameApp::Instance())
        return app->CommandLine();
    return QCoreApplication::instance() ? QCoreApplication::arguments().mid(1).join(QLatin1Char(' '))
                                        : QString();
}

bool CGameFrameDlg::UsesTcpRoad() const
{
    // In the arena, the kind's traits decide the road. Otherwise the edition needs a TCP road and
    // must list m_nGameType, so this answer depends on ReadGameType having run.
    if (IsArena())
        return ArenaInfo().connectsSocket;
    return m_Edition.net.hasTcpRoad && m_Edition.tcpGameTypes.Has(m_nGameType);
}

void CGameFrameDlg::CreateDialogWindow()
{
    // The window is created once; later calls do nothing.
    if (!IsCreated())
        Create();
}

// ---- Start-up ---------------------------------------------------------------

bool CGameFrameDlg::OnInitDialog()
{
    // Any exception from the start-up steps ends here, in the failure box, the end reason and a
    // posted close. True is still returned, because the window is meant to close through the
    // posted message rather than fail its creation.
    CSkinFrameDlg::OnInitDialog();
    try {
        return StartUp();
    } catch (...) {
        char error[512];
        GetLastErrorText(error, sizeof error);
        SystemMessageBox(nullptr,
            QStringLiteral("初始化游戏失败，请重新下载!") + QString::fromLocal8Bit(error), windowTitle(),
            MB_ICONERROR);
        SetEndReason(QStringLiteral("the start-up failed: 初始化游戏失败"));
        PostClose();
        return true;
    }
}

void CGameFrameDlg::CreateGameView()
{
    // Throwing here lands in OnInitDialog's catch, so a frame without a view fails its start-up
    // with the message box.
    if (!m_pGameView)
        throw std::runtime_error("no table view");
    // The view gets its frame link before it is reparented and shown.
    m_pGameView->SetFrame(m_pViewLink.get());
    if (IsArena())
        m_pGameView->UseArenaEdition();
    m_pGameView->setParent(this);
    SetDlgItemId(m_pGameView, IDC_GAME_VIEW);
    // The view stays zero-sized until the layout places it.
    m_pGameView->setGeometry(0, 0, 0, 0);
    m_pGameView->show();
}

void CGameFrameDlg::ReadQuickChatPhrases()
{
    CGameApp* app = CGameApp::Instance();
    const QString ini = app ? app->GetModuleDir() + QStringLiteral("/Chat.ini") : QString();
    // Once Chat.ini is read, its phrases alone are used, even if it holds none. The defaults fill
    // the list only when the file is not read.
    if (m_Edition.readsChatIni && !ini.isEmpty() && FileExists(ini)) {
        const CIniFile file(ini);
        // Keys run from chat0 to chat29 and stop at the first empty one. With chat0 and chat1 set
        // and chat2 empty, two phrases are added and chat3 is never read.
        for (int i = 0; i < 30; ++i) {
            const QString phrase = file.GetString(QStringLiteral("chat"), QStringLiteral("chat%1").arg(i));
            if (phrase.isEmpty())
                break;
            m_pChatInput->addItem(phrase);
        }
        return;
    }
    for (const char* phrase : kDefaultPhrases)
        m_pChatInput->addItem(QString::fromUtf8(phrase));
}

bool CGameFrameDlg::OpenLobbyChannel()
{
    const QString commandLine = CommandLine();
    // The channel is opened with the values of the /RoomToken: and /ChannelIndex: switches, with
    // this frame as the receiver.
    return m_Lobby.Open(GetSwitchValue(commandLine, QStringLiteral("/RoomToken:")),
        GetSwitchValue(commandLine, QStringLiteral("/ChannelIndex:")), this);
}

void CGameFrameDlg::StartUpControls()
{
    CGameApp* app = CGameApp::Instance();
    if (app) {
        // Portraits and emotes load before the view is created and before the chat box is set up.
        app->m_Portraits.Load(app->GetRootDir() + QStringLiteral("/Pic/share/Portrait"));
        LoadEmoteTable(app->GetRootDir() + QStringLiteral("/Pic/share/face"));
    }
    // The panel sizes are computed before the view exists, since CreateGameView only places it at
    // zero size.
    CalcPanelSizes();
    CreateGameView();
    m_pChatBox->Setup();

    m_pChatTarget->setCurrentIndex(0);
    m_pChatInput->lineEdit()->setMaxLength(200);
    ReadQuickChatPhrases();
    // Adding the first phrase selects it, so the selection and edit text are cleared to leave the
    // input empty.
    m_pChatInput->setCurrentIndex(-1);
    m_pChatInput->clearEditText();

    m_pSplitter->BindDlgItem(this, IDC_SPLITTER);
    m_pSplitter->SetRange(40, 50);
    // The user list sits on the splitter's before side and the chat box on its after side, so
    // dragging the bar trades height between them.
    m_pSplitter->AddControlBefore(IDC_USER_LIST);
    m_pSplitter->AddControlAfter(IDC_CHAT_BOX);

    const QString module = SkinPaths::ProgramModule();
    m_pBtnSend->SetBitmapResource(module, 10003, false);
    m_pBtnFaces->SetBitmapResource(module, 10002, false);
    m_pBtnScreenshot->SetBitmapResource(module, 10004, false);

    m_pNotifier->Create(this);
    m_pNotifier->SetSkin(24911, -1, -1, -1);
    m_pNotifier->SetTextFont(QStringLiteral("Arial"), 90, 0, 4);
    m_pNotifier->SetTextColor(RGB(0, 0, 0), RGB(0, 0, 200));
    // The text area is inset from the notifier's skin by 10 at each side, 40 at the top and 25 at
    // the bottom. A 200 by 120 skin gives 10,40 to 190,95.
    m_pNotifier->SetTextRect(Rect { 10, 40, m_pNotifier->SkinWidth() - 10, m_pNotifier->SkinHeight() - 25 });
    m_pNotifier->SetItemTextColor(0, RGB(0, 0, 0), RGB(0, 0, 200));
    // Items 0 and 1 are the agree and disagree choices that OnNotifierClick tells apart by index.
    m_pNotifier->SetItemPos(0, 34, 90);
    m_pNotifier->SetItemText(0, QStringLiteral("同意"));
    m_pNotifier->SetItemPos(1, 95, 90);
    m_pNotifier->SetItemText(1, QStringLiteral("不同意"));

    m_pBtnListToggle->setToolTip(QStringLiteral("显示（隐藏）用户列表框"));
    m_pBtnSend->setToolTip(QStringLiteral("发送聊天信息"));
    m_pBtnFaces->setToolTip(QStringLiteral("选择表情头像"));
    m_pBtnExit->setToolTip(QStringLiteral("退出游戏"));
    m_pBtnHelp->setToolTip(QStringLiteral("游戏帮助"));
    CaptionButton(IDC_MIN).setToolTip(QStringLiteral("最小化"));
    CaptionButton(IDC_CLOSE).setToolTip(QStringLiteral("退出游戏"));
    CaptionButton(IDC_RESTORE).setToolTip(QStringLiteral("还原窗口"));
    m_pBtnSkin->setToolTip(QStringLiteral("皮肤"));
    m_pBtnScreenshot->setToolTip(QStringLiteral("截屏"));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        // The normal window is 78 percent of the primary screen, using integer division. A 1920 by
        // 1080 screen gives 1497 by 842 at the top-left corner.
        m_rcNormal = Rect { 0, 0, size.width() * 78 / 100, size.height() * 78 / 100 };
        setGeometry(0, 0, m_rcNormal.Width(), m_rcNormal.Height());
    }
    const QString logo = QStringLiteral(":/res/GameLogo.png");
    if (QFile::exists(logo))
        SetIcon(QIcon(logo));
    if (IsArena())
        LoadArenaPanelPictures();
    if (app) {
        m_Catalogues.LoadShopList(app->GetRootDir());
        m_Catalogues.LoadPrizeList(app->GetRootDir());
        // The view link copies the shop list, so it must be taken after LoadShopList. Without an
        // application the view's shop stays empty.
        m_pViewLink->TakeShop();
    }
}

void CGameFrameDlg::CreateVoiceButton(const QString& element, const QString& caption)
{
    // Nothing is made without a view, when a control 500002 already exists, or when the layout
    // lacks the named element. This keeps it to one button at most.
    if (!m_pGameView || FindDlgItem(m_pGameView, 500002) || !m_pGameView->Layout().FindElementByName(element))
        return;
    auto* voice = new CSkinButton(m_pGameView);
    voice->setText(caption);
    SetDlgItemId(voice, 500002);
    voice->resize(25, 25);
    voice->show();
    m_pGameView->SetVoiceButton(voice);
}

bool CGameFrameDlg::StartUp()
{
    StartUpControls();
    // The arena edition shares only the controls and takes its own start-up from here.
    if (IsArena())
        return ArenaStartUp();
    CGameApp* app = CGameApp::Instance();
    // The command line: the game type decides the road, the road which
    // switches count.
    const QString commandLine = CommandLine();
    // The game type is read first, because the road depends on it and the switches read depend on
    // the road.
    m_nGameType = ReadGameType(commandLine);
    const bool tcp = UsesTcpRoad();
    ReadSwitches(commandLine, tcp, m_Edition.directSwitches);
    m_bLobbyLayout = true;
    m_pChatTarget->hide();
    // The chat row and its buttons show only on the lobby road.
    const bool chatRow = !tcp;
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_pChatInput, m_pBtnListToggle, m_pBtnSend, m_pBtnScreenshot, m_pBtnFaces })
        w->setVisible(chatRow);
    if (tcp) {
        HideStaticTexts();
        ShowStaticText(QStringLiteral("正在连接服务器……"));
        // A connect that fails at once is retried by the reconnect timer after 3000 ms. The port
        // text is parsed with AtoL.
        if (!m_Socket.ConnectByName(m_strServerIP, std::uint32_t(AtoL(m_strServerPort))))
            m_Timers.SetTimer(TIMER_RECONNECT, 3000);
    }
    ListSetType(m_nGameType);
    m_pUserList->show();

    // How long a send to the lobby may wait is a setting of the program.
    if (app)
        LobbyLink::ApplyGuardTimeSetting(app->GetConfigIniPath());
    // Without a lobby channel the start-up stops with an error box, an end reason and a posted
    // close. The sound, skin and later steps never run.
    if (!OpenLobbyChannel()) {
        SystemMessageBox(
            nullptr, QStringLiteral("创建共享失败，程序将退出"), QStringLiteral("错误"), MB_ICONERROR);
        SetEndReason(QStringLiteral("the start-up failed: no lobby channel (创建共享失败)"));
        PostClose();
        return false;
    }
    if (app)
        GetSoundManager()->Init(app->GetRootDir() + QStringLiteral("/bass.dll"));

    CreateVoiceButton(QStringLiteral("按钮语音-00"), QStringLiteral("语 音"));

    if (app) {
        ApplyConfiguredSkin();
        // Player voices come from the "man" folder when m_bSex is 1 and from "women" for any other
        // value.
        m_VoiceFiles = ScanVoiceFiles(app->GetSoundDir() + QStringLiteral("语音/")
            + (m_bSex == 1 ? QStringLiteral("man") : QStringLiteral("women")));
    }

    if (m_pGameView)
        m_pGameView->setFocus();
    UpdateTitle();
    // StartMaximized is true unless a game overrides it.
    if (StartMaximized())
        Maximize();
    // The frame counts as initialised before its first layout, table refresh and Started notice to
    // the lobby.
    m_bInitialised = true;
    Relayout();
    if (m_pGameView)
        m_pGameView->RefreshTable();
    SendLobbyCommand(LobbyNoticeCode::Started);
    OrderMatchInfoElements();
    // The filter covers the whole application and is removed in the destructor.
    if (qApp)
        qApp->installEventFilter(this);
    show();
    raise();
    activateWindow();
    if (m_Edition.watchdogAtStartUp) {
        // The last receive is set to now, so the watchdog's first silence is measured from
        // start-up and not from 0.
        m_tLastReceive = Clock::NowMs();
        m_Timers.SetTimer(TIMER_WATCHDOG, 1000);
    }
    return true;
}

void CGameFrameDlg::ApplyConfiguredSkin()
{
    CGameApp* app = CGameApp::Instance();
    if (!app)
        return;
    const QString skin = app->GetSkinDir();
    const QString image = QStringLiteral("Image");
    if (!skin.contains(image))
        return;
    // The skins are the folders beside the chosen one: the list is taken
    // from the "Image" the skin lies in, not from one that happens to be
    // in the program folder's own path.
    const QString module = app->GetModuleDir();
    // With module "C:/G" and skin "C:/G/Image/Blue/", the search starts after "C:/G" and the skins
    // are scanned in "C:/G/Image". A skin outside the module folder uses the first "Image" in its
    // path.
    qsizetype at = skin.startsWith(module) ? skin.indexOf(image, module.size()) : -1;
    if (at < 0)
        at = skin.indexOf(image);
    ScanSkins(skin.left(at + image.size()));
    ApplySkin(skin);
}

void CGameFrameDlg::OrderMatchInfoElements()
{
    if (m_pGameView) {
        CLayoutController& layout = m_pGameView->Layout();
        LayoutElement* info[4];
        bool all = true;
        // All four match information elements, 比赛信息-00 to -03, must exist. Otherwise none of them
        // is reordered.
        for (int i = 0; i < 4; ++i) {
            info[i] = layout.FindElement("比赛信息-%02d", i);
            all = all && info[i];
        }
        if (all) {
            for (LayoutElement* e : info)
                e->m_nOrder = 99000000;
        }
        // The results element is ordered just below the match information texts, at 98000000
        // against 99000000.
        if (LayoutElement* results = layout.FindElementByName(QStringLiteral("查看成绩-00")))
            results->m_nOrder = 98000000;
    }
}

// ---- Sending ----------------------------------------------------------------

bool CGameFrameDlg::SendToLobby(std::uint32_t id, const void* body, std::uint32_t length)
{
    // An oversized body, or a length without a body, is refused before building. An empty relay
    // also counts as failure. The relay goes on the game main command with sub command 0.
    if (length > Wire::kMaxSendBody || (length && !body))
        return false;
    const QByteArray relay = Wire::BuildRelayBody(id, body, length, false);
    return !relay.isEmpty()
        && m_Lobby.Channel().SendData(Wire::kMainGame, 0, relay.constData(), std::uint16_t(relay.size()));
}

bool CGameFrameDlg::SendLobbyCommand(std::uint16_t code, const void* body, std::uint32_t length)
{
    if (length > Wire::kMaxSendBody || (length && !body))
        return false;
    // The notice code is sent as the channel's sub command under the notice main command.
    const QByteArray notice = Wire::BuildNoticeBody(body, length);
    return !notice.isEmpty()
        && m_Lobby.Channel().SendData(
            Wire::kMainNotice, code, notice.constData(), std::uint16_t(notice.size()));
}

int CGameFrameDlg::SendGameMessage(std::uint32_t id, const void* body, std::uint32_t length)
{
    // The arena's show editor sends on its socket, which never connects.
    if ((IsArena() && !ArenaInfo().sendsThroughLobby) || UsesTcpRoad()) {
        const int result = m_Socket.SendPacket(id, body, length);
        // The socket gives a send error's code, which is not 0; the games
        // take any result but 0 as handed over.
        return m_Socket.LastSendFailed() ? 0 : result;
    }
    // On the lobby road the result is 1 when the channel took the message, else 0.
    return SendToLobby(id, body, length) ? 1 : 0;
}

bool CGameFrameDlg::SendReady(const void* body, std::uint32_t length)
{
    if (UsesTcpRoad()) {
        // On the TCP road the caller's body is ignored, and the ready is built from the user id,
        // room type and match id.
        const QByteArray ready = ReadyRequest { m_dwUserID, m_nRoomType, m_nMatchID }.Encode();
        // A ready that waits behind a full socket buffer is on its way: the
        // socket gives its length then, not 1.
        return SendGameMessage(MsgId::ReadyOrStarted, ready.constData(), std::uint32_t(ready.size())) != 0;
    }
    // The room type and match id go first: the caller's body keeps what
    // fits after them.
    const std::uint32_t kept = std::min<std::uint32_t>(body ? length : 0, Wire::kMaxSendBody - 8);
    const QByteArray ready
        = LobbyReady { m_nRoomType, m_nMatchID, QByteArray(static_cast<const char*>(body), kept) }.Encode();
    // On the lobby road only a result of 1 counts as sent.
    return SendGameMessage(MsgId::ReadyLobby, ready.constData(), std::uint32_t(ready.size())) == 1;
}

int CGameFrameDlg::SendAutoPlay(std::int32_t on)
{
    // A looker sends nothing and gets 0.
    if (IsLooker())
        return 0;
    const QByteArray body = Wire::EncodeI32(on);
    return SendGameMessage(MsgId::AutoPlay, body.constData(), std::uint32_t(body.size()));
}

void CGameFrameDlg::SetCurrentRoomBlock(const std::int32_t* block)
{
    // Only the pointer is kept, so the caller keeps the block alive. Its first value is copied
    // now, and a null block gives 0.
    m_pCurrentRoomBlock = block;
    m_nCurrentRoomFirst = block ? *block : 0;
}

// ---- Queries ----------------------------------------------------------------

std::uint8_t CGameFrameDlg::GetMySeat() const
{
    // The seat is looked up with both the own id and the watched player's id.
    return FindMySeat(m_Users, m_dwUserID, m_dwLookerID);
}

UserRecord* CGameFrameDlg::GetUserBySeat(std::uint8_t seat)
{
    // The seat table is the frame's own mutable member, so handing out a writable record is sound.
    return const_cast<UserRecord*>(FindUserBySeat(m_Users, seat));
}

bool CGameFrameDlg::IsSeatFemale(std::uint8_t seat) const
{
    const UserRecord* user = FindUserBySeat(m_Users, seat);
    // No user at the seat gives false.
    return user && user->sex == 0;
}

std::uint32_t CGameFrameDlg::GetUserIdBySeat(std::uint8_t seat) const
{
    const UserRecord* user = FindUserBySeat(m_Users, seat);
    // An empty seat gives 0.
    return user ? user->userId : 0;
}

void CGameFrameDlg::BringToFront()
{
    // A minimised window is restored first, because raising it alone would leave it minimised.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

QString CGameFrameDlg::GetUserNameBySeat(std::uint8_t seat) const
{
    // The name lookup also gets both ids, like GetMySeat.
    return FindUserNameBySeat(m_Users, seat, m_dwUserID, m_dwLookerID);
}

UserRecord* CGameFrameDlg::FindUserById(std::uint32_t id)
{
    // Seat records are searched before list entries. When both hold the id, the seat copy is
    // returned.
    for (UserRecord& u : m_Users) {
        if (u.userId == id)
            return &u;
    }
    return FindPtrById(m_ListUsers, id);
}

UserRecord* CGameFrameDlg::GetMyUser()
{
    // The arena answers with its own seat record. Elsewhere OwnId is used, which is the watched
    // player's id while watching.
    if (IsArena())
        return ArenaOwnRecord();
    return FindUserById(OwnId());
}

UserRecord* CGameFrameDlg::GetMyListUser()
{
    // This uses m_dwUserID and not OwnId, so it is the own list entry even while watching.
    return FindPtrById(m_ListUsers, m_dwUserID);
}

CDib* CGameFrameDlg::GetPortrait(int slot, int kind, bool grey)
{
    CGameApp* app = CGameApp::Instance();
    if (!app)
        return nullptr;
    // A grey request, or kind 0, takes the normal picture with the grey flag. Any other kind takes
    // the alternative picture, never grey.
    return grey || kind == 0 ? app->m_Portraits.GetPicture(slot, grey)
                             : app->m_Portraits.GetPictureAlt(slot, false);
}

bool CGameFrameDlg::GetChatLockText(QString& text) const
{
    // Elapsed minutes since entering the room, set against a lock in minutes. With a lock of 90
    // and 1800 s gone, 30 minutes have passed and 60 remain, which shows "60分钟".
    const std::int64_t elapsed = (CalendarNow() - m_tEnterRoom) / 60;
    if (elapsed >= m_nLockTime)
        return true;
    const std::int64_t remaining = m_nLockTime - elapsed;
    // With 120 remaining the text is "2小时!". With 75 remaining it is "1小时15分钟!".
    if (remaining <= 60)
        text = QStringLiteral("%1分钟").arg(remaining);
    else if (remaining % 60 == 0)
        text = QStringLiteral("%1小时!").arg(remaining / 60);
    else
        text = QStringLiteral("%1小时%2分钟!").arg(remaining / 60).arg(remaining % 60);
    return false;
}

void CGameFrameDlg::ChatPrintf(const char* format, ...)
{
    // A null format, or no window, drops the line silently.
    if (!format || !HasWindow())
        return;
    va_list args;
    va_start(args, format);
    // The text is formatted to at most 2047 GBK bytes and then decoded for the chat box.
    const QByteArray text = FormatGbkV(format, args, 2047);
    va_end(args);
    ChatWriteLine(Gbk::Decode(text, false));
}

void CGameFrameDlg::AddChatLine(const QString& text)
{
    ChatWriteLine(text);
}

std::int64_t CGameFrameDlg::CalendarNow()
{
    // A clock set for tests wins. Otherwise the system's seconds since the epoch are returned.
    return CalendarClock() ? CalendarClock()() : QDateTime::currentSecsSinceEpoch();
}

void CGameFrameDlg::SetCalendarClockForTests(std::function<std::int64_t()> clock)
{
    // Setting an empty function brings back the system clock.
    CalendarClock() = std::move(clock);
}

// ---- Hooks the game may override ---------------------------------------------

void CGameFrameDlg::OnRoomSetup(const RoomSetup&) { }
// These hooks do nothing here; a game overrides the ones it needs.
void CGameFrameDlg::OnGameBegin() { }
void CGameFrameDlg::OnUserSeated(const UserRecord*) { }
void CGameFrameDlg::OnUserLeaving(const UserRecord*) { }
void CGameFrameDlg::OnUserChanged(const UserRecord*) { }
void CGameFrameDlg::OnUserSpoke(const SpeechRecord&) { }
void CGameFrameDlg::OnSystemText(const QString&) { }
void CGameFrameDlg::OnNotifierClosed(bool) { }
// StartUp maximises the window whenever this returns true.
bool CGameFrameDlg::StartMaximized()
{
    return true;
}
void CGameFrameDlg::OnLeaveTable() { }
void CGameFrameDlg::OnSpareOperation() { }
void CGameFrameDlg::OnHelpCommand() { }
void CGameFrameDlg::ShowSettings() { }
