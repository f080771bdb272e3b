/*
 * Arena version of the landlord table window. OnGameMessage routes each message: the arena restore
 * number is handled as the landlord restore, and the landlord's own restore number is ignored. The
 * hand-over record is cut down to its hands for the table, and its original bytes are kept in
 * m_LastResult. ShowResult makes the result window once and opens it with that kept record.
 * EnableContinue and CloseResultDialog pass the frame's calls on to the same window, and do
 * nothing before it exists.
 */
#include "games/landlord-arena/ArenaLandlordDlg.h"

#include "foundation/core/Log.h"
#include "frame/Edition.h"
#include "frame/GameApp.h"
#include "frame/wire/ArenaIds.h"
#include "frame/wire/ArenaRecords.h"
#include "games/landlord-arena/ArenaLandlordApp.h"
#include "games/landlord-arena/ArenaLandlordResultDlg.h"
#include "games/landlord-arena/ArenaLandlordView.h"
#include "layout/LayoutController.h"

using namespace Landlord;

CArenaLandlordDlg::CArenaLandlordDlg()
    : CLandlordDlg(Edition::Arena(), [](CLandlordDlg* dlg) { return std::make_unique<CArenaLandlordView>(dlg); })
{
    m_bRestoreMarksLandlord = false;
    // The layout is read from the application's module directory when an application object
    // exists, otherwise through the overload without a directory.
    View().SetLayoutLoader([](CLayoutController& layout) {
        CGameApp* app = CGameApp::Instance();
        return app ? layout.LoadLayoutFromResources(app->GetModuleDir(), false)
                   : layout.LoadLayoutFromResources(false);
    });
}

CArenaLandlordDlg::~CArenaLandlordDlg()
{
    // Reset in the body, so the result window, which keeps a pointer to this dialog, is gone
    // before the dialog's other members and its base are destroyed.
    m_pResultDlg.reset();
}

bool CArenaLandlordDlg::OnInitDialog()
{
    const bool ok = CLandlordDlg::OnInitDialog();
    CLayoutController& layout = View().Layout();
    // For each seat that has a name element, the card count starts at "（0张）" and hidden, and the
    // name starts blank but visible. A seat without a name element is left untouched, count
    // included.
    for (int pos = 0; pos < kSeats; ++pos) {
        LayoutElement* name = layout.FindElement("名字-%02d", pos);
        if (!name)
            continue;
        if (LayoutElement* count = layout.FindElement("位置张数-%02d", pos)) {
            count->SetText(QStringLiteral("（0张）"));
            layout.SetElementVisible(count, false, false);
        }
        name->SetText(QString());
        layout.SetElementVisible(name, true, false);
    }
    return ok;
}

bool CArenaLandlordDlg::OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length)
{
    switch (id) {
    case LLM_GAME_OVER:
        OnArenaResult(body, length);
        break;
    case ArenaMsgId::Restore:
        HandleGameMessage(LLM_RESTORE, body, length);
        break;
    case LLM_RESTORE:
        // The arena's restore has a number of its own.
        break;
    default:
        HandleGameMessage(id, body, length);
        break;
    }
    return true;
}

void CArenaLandlordDlg::OnArenaResult(const void* body, std::uint32_t length)
{
    // Only a record of exactly kResultSize (196) bytes is taken. A null body or any other length
    // is logged and dropped, and the table stays as it was.
    if (!body || qsizetype(length) != kResultSize) {
        WriteLog("landlord message %u dropped: %u bytes", unsigned(LLM_GAME_OVER), unsigned(length));
        return;
    }
    // The hands lead both records: read them through the landlord record's
    // decoder, the rest of it left empty.
    QByteArray padded(static_cast<const char*>(body), kResultSize);
    // The copy is extended with zero bytes to the landlord record's size, so the landlord decoder
    // reads it; only its hands are used.
    padded.resize(GameOverBody::kSize, '\0');
    const auto b = GameOverBody::Decode(padded.constData(), padded.size());
    if (!b)
        return;
    State().m_Hands = b->hands;
    // The unpadded original bytes, coins and points included, are what the result window later
    // receives.
    m_LastResult = QByteArray(static_cast<const char*>(body), kResultSize);
    ShowHandsAtEnd();
}

void CArenaLandlordDlg::OnReturnedToTable()
{
    CLandlordDlg::OnReturnedToTable();
    ShowFloatingNotice(QStringLiteral("系统消息：您回到游戏中"), false);
}

QString CArenaLandlordDlg::ScoreUnit() const
{
    // The unit comes from the frame's match-info block; a block that does not decode gives an
    // empty heading.
    const QByteArray& block = MatchInfoBlock();
    const auto info = ArenaMatchInfo::Decode(block.constData(), block.size());
    return info ? info->unit : QString();
}

void CArenaLandlordDlg::ShowResult()
{
    // Made once and kept: every hand opens the same window again.
    if (!m_pResultDlg) {
        auto* app = dynamic_cast<CArenaLandlordApp*>(CGameApp::Instance());
        // Without an arena application object, the arena landlord result window is built directly
        // instead of through the factory.
        m_pResultDlg = app ? app->CreateResultDlg(this) : std::make_unique<CArenaLandlordResultDlg>(this);
    }
    if (m_pResultDlg)
        m_pResultDlg->Open(m_LastResult);
}

void CArenaLandlordDlg::EnableContinue(bool enable)
{
    if (m_pResultDlg)
        m_pResultDlg->EnableContinue(enable);
}

void CArenaLandlordDlg::CloseResultDialog()
{
    if (m_pResultDlg)
        m_pResultDlg->OnOk();
}
