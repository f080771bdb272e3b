/*
 * Arena landlord result window. Its close callback closes the client through the table window.
 * OnInitDialog plays the win or lose sound once for each new outcome. SheetTexts gathers names,
 * seats, multiplier, score unit and each seat's change into the landlord sheet input, and
 * OnDrawContent paints that sheet with the landlord's portrait.
 */
#include "games/landlord-arena/ArenaLandlordResultDlg.h"

#include "frame/GameApp.h"
#include "frame/wire/ArenaRecords.h"
#include "games/landlord-arena/ArenaLandlordDlg.h"
#include "games/landlord/LandlordResultText.h"

CArenaLandlordResultDlg::CArenaLandlordResultDlg(CArenaLandlordDlg* dlg)
    : CMatchResultDlg(dlg, dlg ? &dlg->View() : nullptr, [dlg] {
        if (dlg)
            dlg->CloseFromResult();
    })
    , m_pDlg(dlg)
{
}

CArenaLandlordResultDlg::~CArenaLandlordResultDlg() = default;

bool CArenaLandlordResultDlg::OnInitDialog()
{
    CMatchResultDlg::OnInitDialog();
    // The window back after a refused 继续 or 换桌 is no new outcome.
    if (m_pDlg && m_pDlg->IsHandResultRepeated())
        return true;
    // Without a table window, the fixed seat 255 is passed to WonFlag.
    const int mine = m_pDlg ? m_pDlg->GetMySeat() : 255;
    const QString sound = LandlordResult::WonFlag(Record(), mine) ? QStringLiteral("win.wav")
                                                                  : QStringLiteral("Lose.wav");
    if (CGameApp* app = CGameApp::Instance())
        app->PlaySoundFile(app->GetSoundDir() + sound, -1, false);
    return true;
}

std::vector<CLandlordResultDlg::SheetText> CArenaLandlordResultDlg::SheetTexts() const
{
    LandlordSheet::Input in;
    for (std::size_t seat = 0; seat < in.names.size(); ++seat)
        in.names[seat] = m_Names[seat];
    if (m_pDlg) {
        in.mySeat = m_pDlg->GetMySeat();
        in.landlordSeat = m_pDlg->State().m_nLandlordSeat;
        in.multiplier = m_pDlg->State().m_nMultiplier;
        in.scoreHeading = m_pDlg->ScoreUnit();
    }
    in.record = Record();
    const QByteArray block = m_pDlg ? m_pDlg->HandResultBlock() : QByteArray();
    const auto hand = HandResult::Decode(block.constData(), block.size());
    // Yields no score when the hand block does not decode or the seat is outside 0..kSeats-1, for
    // example seat 3 of three. Otherwise it yields that seat's change. The decoded result is
    // captured by value, so the lambda does not depend on the block's lifetime.
    in.scoreOf = [hand](int seat) -> std::optional<std::int32_t> {
        if (!hand || seat < 0 || seat >= Landlord::kSeats)
            return std::nullopt;
        return hand->change[std::size_t(seat)];
    };
    return LandlordSheet::Texts(m_pView, in);
}

void CArenaLandlordResultDlg::OnDrawContent(QPainter& painter)
{
    const int landlord = m_pDlg ? m_pDlg->State().m_nLandlordSeat : -1;
    // A portrait is fetched only for a known landlord seat (0 or more); -1, or no table window,
    // paints without one.
    const CDib* portrait = landlord >= 0 ? CGameFrameDlg::GetPortrait(landlord, 0, false) : nullptr;
    LandlordSheet::Paint(painter, m_pView, m_font, SheetTexts(), portrait);
}
