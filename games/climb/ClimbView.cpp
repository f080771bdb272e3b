// The climbing table view: creation, buttons, mouse, the dialog's timers,
// the result sheet and the table reset.
#include "games/climb/ClimbView.h"

#include "foundation/skin/DlgItem.h"
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SystemMessageBox.h"
#include "frame/GameApp.h"
#include "games/climb/ClimbDlg.h"
#include "games/climb/ClimbResultDlg.h"
#include "games/common/GameSetDlg.h"

#include <QMouseEvent>

using namespace Climb;

namespace {

// The climbing settings: sound effects and background music, no "large".
class CClimbSetDlg : public CGameSetDlg {
public:
    using CGameSetDlg::CGameSetDlg;
    bool HasLargeSwitch() const override { return false; }
};

} // namespace

CClimbView::CClimbView(CClimbDlg* dlg)
    : m_pDlg(dlg)
    , m_Clock(this)
{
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
    const int i = id - IDC_START;
    return i >= 0 && i < kButtons ? m_Buttons[std::size_t(i)] : nullptr;
}

CSkinButton* CClimbView::MakeButton(int id, const QString& caption, bool visible)
{
    CSkinButton* b = new CSkinButton(this);
    SetDlgItemId(b, id);
    b->setText(caption);
    b->setFocusPolicy(Qt::NoFocus);
    b->setVisible(visible);
    b->SetBitmapFile(CSkinButton::DefaultStripFile(), false, 0, 0, caption);
    m_Buttons[std::size_t(id - IDC_START)] = b;
    connect(b, &QPushButton::clicked, this, [this, id] {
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
            m_pDlg->PickHintCandidate(mine);
            break;
        case IDC_DECLARE:
            m_pDlg->SendDeclare(true);
            break;
        case IDC_REFUSE:
            m_pDlg->SendDeclare(false);
            break;
        case IDC_AUTOPLAY:
            m_pDlg->OnAutoPlayCommand();
            break;
        case IDC_SORT:
            m_pDlg->Table().m_Scene.m_bySortMode = m_pDlg->Table().m_Scene.m_bySortMode == 0 ? 2 : 0;
            DrawSeatHand(mine, true);
            break;
        case IDC_VIEW_RESULT:
            if (m_pDlg->HasResult())
                ShowResultDialog(m_pDlg->LastResult());
            break;
        default:
            break;
        }
    });
    return b;
}

bool CClimbView::OnCreate()
{
    if (m_bCreated)
        return true;
    if (!m_CardLibrary.Load()) {
        SystemMessageBox(
            nullptr, QStringLiteral("Error: 未找到  CardArt.dll文件,请重新下载大厅"), QString(), MB_OK);
        return false;
    }
    CGameApp* app = CGameApp::Instance();
    const QString programDir = app ? app->GetModuleDir() : QString();
    if (!Layout().LoadLayoutFiles(programDir, QString::fromLatin1(kProgramName))) {
        SystemMessageBox(nullptr, QStringLiteral("地图初始化失败，请重新安装此游戏"), QString(), MB_OK);
        return false;
    }
    if (!m_pSetDlg) {
        m_pSetDlg = new CClimbSetDlg(this);
        m_pSetDlg->Create();
        m_pSetDlg->LoadSettings();
    }
    MakeButton(IDC_START, QStringLiteral("开 始"), false);
    MakeButton(IDC_PLAY, QStringLiteral("出 牌"), false);
    MakeButton(IDC_PASS, QStringLiteral("不 出"), false);
    MakeButton(IDC_HINT, QStringLiteral("提 示"), false);
    MakeButton(IDC_DECLARE, QStringLiteral("亮 喜"), false);
    MakeButton(IDC_REFUSE, QStringLiteral("不 亮"), false);
    MakeButton(IDC_AUTOPLAY, QStringLiteral("托 管"), true);
    MakeButton(IDC_SORT, QStringLiteral("排 列"), true);
    MakeButton(IDC_VIEW_RESULT, QStringLiteral("查看成绩"), false);
    m_pResultDlg = std::make_unique<CClimbResultDlg>(m_pDlg, this);
    m_bCreated = true;
    PlaceButtons();
    return true;
}

void CClimbView::PlaceButtons()
{
    if (!m_bCreated)
        return;
    const std::pair<int, const char*> places[] = { { IDC_START, "按钮开始-00" }, { IDC_PLAY, "按钮出牌-00" },
        { IDC_PASS, "按钮不出-00" }, { IDC_HINT, "按钮提示-00" }, { IDC_DECLARE, "按钮亮喜-00" },
        { IDC_REFUSE, "按钮不亮-00" }, { IDC_AUTOPLAY, "按钮托管-00" }, { IDC_SORT, "按钮排列-00" },
        { IDC_VIEW_RESULT, "按钮查看成绩-00" } };
    for (const auto& [id, element] : places)
        if (CSkinButton* b = Button(id))
            Layout().PlaceWindowAtElement(b, QString::fromUtf8(element), false);
}

void CClimbView::resizeEvent(QResizeEvent* event)
{
    CGameView::resizeEvent(event);
    PlaceButtons();
    if (m_bCreated && m_pDlg->Table().m_Scene.m_byState != kStateNone)
        RedrawAllSeats(false);
}

void CClimbView::ShowResultDialog(const ClimbResult& result)
{
    if (m_pResultDlg)
        m_pResultDlg->ShowRecord(result);
    if (CSkinButton* b = Button(IDC_VIEW_RESULT))
        b->hide();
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
    ClearPlayedCards(-1, false);
    ClearTrickPoints(false);
    Layout().RemoveElements(QStringLiteral("new_发"), false);
    Layout().RemoveElements(QStringLiteral("new_辅助字"), false);
    for (int p = 0; p < kSeats; ++p) {
        ShowRefusal(p, false, false);
        Layout().ShowElement(Layout().FindElement("位置名次-%02d", p), false, false);
    }
    update();
}

void CClimbView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(at.x(), at.y());
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(at.x(), at.y());
    CGameView::mousePressEvent(event);
}

void CClimbView::OnLButtonDown(int x, int y)
{
    const int mine = m_pDlg->OwnSeat();
    if (mine < 0 || m_pDlg->IsLooker())
        return;
    const CardId card = HitTestOwnHand(x, y);
    if (card == -1)
        return;
    RaiseCards(&card, 1, !IsCardRaised(card), false);
    DrawSeatHand(mine, true);
    m_pDlg->UpdatePlayButtons(true);
}

void CClimbView::OnRButtonDown(int, int)
{
    const int mine = m_pDlg->OwnSeat();
    if (mine < 0 || m_pDlg->IsLooker() || m_pDlg->Table().ActSeat() != mine
        || m_pDlg->Table().m_Scene.m_byState != kStatePlaying)
        return;
    const CSkinButton* play = Button(IDC_PLAY);
    if (play && play->isVisible() && play->isEnabled())
        m_pDlg->SendPlay();
    else if (CountRaisedCards(mine) > 0)
        m_pDlg->AddChatLine(QStringLiteral("<c=255>系统消息：抱歉，这样不能出牌"));
}

void CClimbView::OnTimer(unsigned id)
{
    m_pDlg->OnClimbTimer(id);
}
