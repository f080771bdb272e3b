// The climbing table view: creation, buttons, mouse, the dialog's timers,
// the result sheet and the table reset.
#include "games/climb/ClimbView.h"

#include "foundation/skin/DlgItem.h"
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/SystemMessageBox.h"
#include "foundation/skin/WidgetHelpers.h"
#include "foundation/sound/SoundManager.h"
#include "frame/GameApp.h"
#include "games/climb/ClimbApp.h"
#include "games/climb/ClimbDlg.h"
#include "games/climb/ClimbResultDlg.h"
#include "games/common/GameSetDlg.h"

using namespace Climb;

namespace {

// The climbing settings: sound effects and background music, no "large".
// The sound switch is the table's own: it silences the game's sounds, not
// the frame's (the chat's, 继续's click).
class CClimbSetDlg : public CGameSetDlg {
public:
    using CGameSetDlg::CGameSetDlg;
    bool HasLargeSwitch() const override { return false; }
    bool IsSoundOn() const override { return m_bSound != 0; }
    void SetSoundOn(bool on) override { m_bSound = on ? 1 : 0; }

protected:
    void CreateControls() override
    {
        SetTemplateSize(184, 86);
        AddCheckBox(IDC_SOUND, QStringLiteral("声音效果"), 37, 22, 48, 10);
        AddCheckBox(IDC_BACKSOUND, QStringLiteral("背景音乐"), 103, 22, 48, 10);
        AddButton(IDOK, QStringLiteral("确 定"), 33, 55, 49, 16, true);
        AddButton(IDCANCEL, QStringLiteral("取 消"), 103, 55, 49, 16, false);
    }
    // A setting that is on ticks its box; one that is off leaves the box as
    // the player left it.
    void ShowSettingsInBoxes() override
    {
        if (!IsCreated())
            return;
        if (m_bBackSound)
            SetChecked(IDC_BACKSOUND, true);
        if (m_bSound)
            SetChecked(IDC_SOUND, true);
    }

private:
    int m_bSound = 1;
};

} // namespace

CClimbView::CClimbView(CClimbDlg* dlg)
    : m_pDlg(dlg)
    , m_Clock(this)
{
    setMouseTracking(true);
    // This edition's tables show points, not gold, in game type 7, and
    // write no log line when they load their layout.
    SetGoldForGameType7(false);
    Layout().SetLogLoadStep(false);
}

CClimbView::~CClimbView()
{
    m_pResultDlg.reset();
    delete m_pSetDlg;
    m_pSetDlg = nullptr;
    Layout().Map().Clear();
    ClearPictures();
    m_CardLibrary.Free();
}

int CClimbView::PosOf(int seat) const
{
    return m_pDlg->PosOf(seat);
}

void CClimbView::Pause(int ms)
{
    if (m_fnWait)
        m_fnWait(ms);
    else
        Wait(ms);
}

CSkinButton* CClimbView::Button(int id) const
{
    const auto it = m_Buttons.find(id);
    return it == m_Buttons.end() ? nullptr : it->second;
}

CSkinButton* CClimbView::MakeButton(int id, const QString& caption, bool visible)
{
    CSkinButton* b = new CSkinRgnButton(this);
    SetDlgItemId(b, id);
    b->setText(caption);
    b->setFocusPolicy(Qt::NoFocus);
    b->setVisible(visible);
    b->SetBitmapFile(CSkinButton::DefaultStripFile(), false, 0, 0, caption);
    m_Buttons[id] = b;
    connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(std::uintptr_t(id)); });
    return b;
}

void CClimbView::RunCommand(int id)
{
    const int mine = m_pDlg->OwnSeat();
    switch (id) {
    case IDC_START:
        m_pDlg->OnStart();
        break;
    case IDC_PLAY:
        m_pDlg->SendPlay();
        break;
    case IDC_PASS:
        m_pDlg->SendPass();
        break;
    case IDC_HINT:
        if (!m_pDlg->PickHintCandidate(mine))
            m_pDlg->SendPass();
        break;
    case IDC_DECLARE:
        m_pDlg->SendDeclare(true);
        break;
    case IDC_REFUSE:
        m_pDlg->SendDeclare(false);
        break;
    case IDC_AUTOPLAY:
        OnAutoPlayButton();
        break;
    case IDC_BOMBS:
        m_pDlg->SelectBombFaces();
        break;
    case IDC_SINGLES:
        m_pDlg->SelectSingles();
        break;
    case IDC_PAIRS:
        m_pDlg->SelectPairs();
        break;
    case IDC_RUNS:
        m_pDlg->SelectRuns();
        break;
    case IDC_TRIPLES:
        m_pDlg->SelectTriples();
        break;
    case IDC_SORT:
        m_pDlg->ShowSortMenu();
        break;
    case ID_SORT_BY_COUNT:
        m_pDlg->OnSortByCount();
        break;
    case ID_SORT_BY_SIZE:
        m_pDlg->OnSortBySize();
        break;
    case IDC_VOICE:
        OnVoiceMenu();
        break;
    default:
        break;
    }
}

void CClimbView::OnAutoPlayButton()
{
    const int mine = m_pDlg->OwnSeat();
    if (mine < 0 || m_pDlg->IsLooker())
        return;
    // Switching off takes effect at once; switching on is asked first.
    if (!m_pDlg->IsAutoPlay(mine)) {
        // A box over a window that is gone would stand alone.
        if (!IsWindowAlive(this))
            return;
        // The question asks about the hand in play: the hand's end closes it
        // (CloseAutoPlayQuestion), so that it never holds the result sheet.
        CSkinMsgBoxDlg question(this);
        m_pAutoPlayQuestion = &question;
        if (question.DoModalBox(QStringLiteral("是否确认托管?"), QStringLiteral("系统信息"),
                MB_YESNO | MB_ICONINFORMATION, 10)
            != IDYES)
            return;
    }
    m_pDlg->OnAutoPlayCommand();
}

void CClimbView::CloseAutoPlayQuestion()
{
    // A modal box takes every click of the program: left open it would
    // refuse the result sheet's 继续 (and cover it) until its countdown ran
    // out. Closed this way it counts as unanswered.
    if (m_pAutoPlayQuestion)
        m_pAutoPlayQuestion->done(0);
}

bool CClimbView::OnCommand(std::uintptr_t wParam, std::intptr_t lParam)
{
    const int id = int(wParam & 0xFFFF);
    const std::vector<QString>& voices = m_pDlg->Voices();
    if (id >= ID_FIRST_PHRASE && id < ID_FIRST_PHRASE + int(voices.size())) {
        m_pDlg->SendQuickChat(id - ID_FIRST_PHRASE);
        return true;
    }
    switch (id) {
    case IDC_START:
    case IDC_PLAY:
    case IDC_HINT:
    case IDC_PASS:
    case IDC_AUTOPLAY:
    case IDC_BOMBS:
    case IDC_SINGLES:
    case IDC_PAIRS:
    case IDC_RUNS:
    case IDC_SORT:
    case IDC_TRIPLES:
    case IDC_DECLARE:
    case IDC_REFUSE:
    case IDC_VOICE:
    case ID_SORT_BY_COUNT:
    case ID_SORT_BY_SIZE:
        RunCommand(id);
        return true;
    default:
        // 41248 and 41249 (the result buttons) show and hide the match
        // information in the base.
        return CGameView::OnCommand(wParam, lParam);
    }
}

bool CClimbView::OnCreate()
{
    if (m_bCreated)
        return true;
    if (!m_CardLibrary.Load()) {
        SystemMessageBox(nullptr, QStringLiteral("Error: Cannot find  \"CardArt.dll\""), QString(), MB_OK);
        return false;
    }
    if (!m_pSetDlg) {
        m_pSetDlg = new CClimbSetDlg(this);
        m_pSetDlg->Create();
        m_pSetDlg->LoadSettings();
        connect(m_pSetDlg, &CGameSetDlg::backSoundSaved, this, &CClimbView::OnBackSoundSaved);
    }
    CGameApp* app = CGameApp::Instance();
    const QString programDir = app ? app->GetModuleDir() : QString();
    if (!Layout().LoadLayoutFiles(programDir, QString::fromLatin1(kProgramName))) {
        SystemMessageBox(nullptr, QStringLiteral("地图初始化失败，请重新安装此游戏"), QString(), MB_OK);
        return false;
    }
    MakeButton(IDC_PLAY, QString(), false)->setEnabled(false);
    MakeButton(IDC_PASS, QString(), false);
    MakeButton(IDC_DECLARE, QString(), false);
    MakeButton(IDC_REFUSE, QString(), false);
    MakeButton(IDC_AUTOPLAY, QStringLiteral("托 管"), true);
    MakeButton(IDC_BOMBS, QStringLiteral("炸"), true);
    MakeButton(IDC_SINGLES, QStringLiteral("单"), true);
    MakeButton(IDC_PAIRS, QStringLiteral("对"), true);
    MakeButton(IDC_TRIPLES, QStringLiteral("三"), true);
    MakeButton(IDC_RUNS, QStringLiteral("顺"), true);
    MakeButton(IDC_SORT, QStringLiteral("排列方式"), true);
    MakeButton(IDC_START, QString(), false);
    CSkinButton* showInfo = MakeButton(IDC_VIEW_RESULT, QString(), true);
    CSkinButton* hideInfo = MakeButton(IDC_HIDE_RESULT, QString(), false);
    SetMatchInfoButtons(showInfo, hideInfo);
    if (Layout().FindElementByName(QStringLiteral("按钮语音-01")))
        MakeButton(IDC_VOICE, QStringLiteral("语音2"), true);

    CLayoutController& layout = Layout();
    for (const char* name : { "文字叫分-00", "文字扣底-00", "文字庄家-00" })
        layout.ShowElementByName(QString::fromUtf8(name), false, false);
    layout.ShowElementByName(QStringLiteral("记分牌-00"), true, false);
    if (LayoutElement* stake = layout.FindElementByName(QStringLiteral("底分文字-00")))
        stake->m_bHidden = false;
    for (int p = 0; p < kSeats; ++p) {
        if (LayoutElement* e = layout.FindElement("文字分数-%02d", p))
            e->SetText(QStringLiteral("分:0"));
        if (LayoutElement* e = layout.FindElement("位置张数-%02d", p))
            e->SetText(QString());
    }
    m_pResultDlg = std::make_unique<CClimbResultDlg>(m_pDlg, this);
    m_bCreated = true;
    LayoutCenterDeck(true);
    PlaceButtons();
    return true;
}

void CClimbView::OnBackSoundSaved(bool on, bool changed)
{
    // Without a music file there is nothing to start or stop.
    CGameApp* app = CGameApp::Instance();
    if (m_strMusic.isEmpty() || !app)
        return;
    if (changed && on && m_pDlg->Table().m_Scene.m_byState != kStateNone) {
        if (auto* climb = dynamic_cast<CClimbApp*>(app))
            climb->PlaySoundGated(m_strMusic);
    }
    if (!on) {
        if (CSoundManager* sound = GetSoundManager())
            sound->FreeSample(app->GetSoundDir() + m_strMusic);
    }
}

void CClimbView::PlaceButtons()
{
    if (!m_bCreated)
        return;
    const std::pair<int, const char*> places[] = { { IDC_START, "按钮开始-00" }, { IDC_PLAY, "按钮出牌-00" },
        { IDC_AUTOPLAY, "按钮托管-00" }, { IDC_PASS, "按钮不出-00" }, { IDC_BOMBS, "按钮炸弹-00" },
        { IDC_SINGLES, "按钮单张-00" }, { IDC_PAIRS, "按钮对子-00" }, { IDC_RUNS, "按钮原子-00" },
        { IDC_SORT, "按钮排列-00" }, { IDC_TRIPLES, "按钮三张-00" }, { IDC_VIEW_RESULT, "按钮查看成绩-00" },
        { IDC_HIDE_RESULT, "按钮关闭成绩-00" }, { IDC_DECLARE, "按钮亮牌-00" }, { IDC_REFUSE, "按钮不亮-00" },
        { IDC_VOICE, "按钮语音-01" } };
    for (const auto& [id, element] : places)
        if (CSkinButton* b = Button(id))
            Layout().PlaceWindowAtElement(b, QString::fromUtf8(element), false);
}

void CClimbView::resizeEvent(QResizeEvent* event)
{
    CGameView::resizeEvent(event);
    PlaceButtons();
    const int mine = m_pDlg->OwnSeat();
    if (m_bCreated && mine >= 0 && m_pDlg->Table().m_Scene.m_Seats[std::size_t(mine)].m_Hand[0] != -1)
        DrawSeatHand(mine, false);
}

void CClimbView::ShowResultDialog(const ClimbResult& result)
{
    if (m_pResultDlg)
        m_pResultDlg->ShowRecord(result);
}

void CClimbView::HideResultDialog()
{
    if (m_pResultDlg && m_pResultDlg->isVisible()) {
        m_pResultDlg->hide();
        update();
    }
}

void CClimbView::ResetTable()
{
    CGameView::ResetTable();
    for (int s = 0; s < kSeats; ++s)
        UpdateSeatPanel(std::uint8_t(s));
    LayoutCenterDeck(false);
    CLayoutController& layout = Layout();
    // The frame resets the table whenever the own user's record changes
    // (seated, the hand's gold booked). Between hands that must not stop
    // the ready countdown: only 开始, 继续 and the deal end it.
    const bool keepReady = m_pDlg->Table().m_Scene.m_byState == kStateNone && m_Clock.IsRunning()
        && unsigned(m_Clock.m_nTimerId) == CClimbDlg::TIMER_READY;
    if (!keepReady)
        m_Clock.Hide(false, true);
    layout.RemoveElements(QStringLiteral("new_小底"), false);
    ClearPlayedCards(-1, false);
    ClearHandCards(255, false);
    layout.RemoveElements(QStringLiteral("new_地主"), false);
    layout.ShowElements(QStringLiteral("分数小牌"), false, false);
    ClearTrickPoints(false);
    layout.ShowElements(QStringLiteral("独打文字"), false, false);
    for (int p = 0; p < kSeats; ++p) {
        for (const char* name : { "抓分-%02d", "奖励-%02d", "位置名次-%02d" })
            layout.ShowElement(layout.FindElement(name, p), false, false);
        ShowRefusal(p, false, false);
    }
    for (int id : { IDC_PLAY, IDC_PASS, IDC_DECLARE, IDC_REFUSE })
        if (CSkinButton* b = Button(id))
            b->hide();
    m_DragMap.clear();
    PaintAll();
}

void CClimbView::RefreshTable()
{
    // A user coming back, or the own status moving, must not wipe the hands
    // and bring back the pile in the middle of a hand.
    if (m_pDlg->Table().m_Scene.m_byState != kStateNone) {
        PaintAll();
        return;
    }
    CGameView::RefreshTable();
}

void CClimbView::OnTimer(unsigned id)
{
    m_pDlg->OnClimbTimer(id);
}
