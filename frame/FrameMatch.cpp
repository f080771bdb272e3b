// The match messages of a match room: the match information panel, the
// award countdown, the award list, the end of the own match, leaving the
// match and the departure of the watched player, and the certificate.
#include "frame/GameFrameDlg.h"

#include "foundation/core/Log.h"
#include "frame/AwardDlg.h"
#include "frame/ChatMarkup.h"
#include "frame/MatchTexts.h"
#include "frame/wire/Bodies.h"
#include "layout/GameView.h"

#include <QDateTime>
#include <limits>

namespace {
constexpr int kAwardMinuteMs = 60000;
// The certificate stands this far above the middle of the table.
constexpr int kCertificateRaise = 38;
constexpr qsizetype kMatchEndIdsOffset = 96;

// Server values may be anything: a sum wraps instead of overflowing.
std::int32_t AddWrapping(std::int32_t a, std::int32_t b)
{
    return std::int32_t(std::uint32_t(a) + std::uint32_t(b));
}
} // namespace

void CGameFrameDlg::OnMatchInfo(const void* body, std::uint32_t length)
{
    const auto info = MatchInfo::Decode(body, qsizetype(length));
    if (!info)
        return;
    m_MatchInfo = QByteArray(static_cast<const char*>(body), qsizetype(length));
    UpdateTitle();
    if (m_pGameView) {
        CLayoutController& layout = m_pGameView->Layout();
        for (int i = 0; i < 4; ++i) {
            if (LayoutElement* line = layout.FindElement("比赛信息-%02d", i))
                line->SetText(info->lines[std::size_t(i)]);
        }
        LayoutElement* results = layout.FindElementByName(QStringLiteral("查看成绩-00"));
        if (results && !results->m_bHidden)
            layout.RedrawElement(results, false);
        if (m_Edition.matchGoldGameTypes.Has(m_nGameType)) {
            if (LayoutElement* gold = layout.FindElementByName(QStringLiteral("中间银子-00")))
                layout.ShowElement(gold, true, true);
            if (LayoutElement* goldText = layout.FindElementByName(QStringLiteral("中间银文-00"))) {
                goldText->SetText(QStringLiteral("%1 金币").arg(info->middleGold));
                layout.ShowElement(goldText, true, true);
            }
        }
    }
    for (std::size_t seat = 0; seat < m_Users.size(); ++seat) {
        if (m_Users[seat].userId != 0)
            SeatPanel(std::uint8_t(seat));
    }
    repaint();
}

void CGameFrameDlg::OnAwardCountdown(const void* body, std::uint32_t length)
{
    const auto minutes = Wire::DecodeI32(body, qsizetype(length));
    if (!minutes)
        return;
    m_nAwardMinutes = *minutes;
    m_Timers.SetTimer(TIMER_AWARD, kAwardMinuteMs);
    ShowFloatingNotice(MatchTexts::CountdownText(m_nAwardMinutes), true);
    // The lowest count has no number below it; at or below 0 the timer
    // stops at its first tick all the same.
    if (m_nAwardMinutes > std::numeric_limits<std::int32_t>::min())
        --m_nAwardMinutes;
}

void CGameFrameDlg::OnAward(const void* body, std::uint32_t length)
{
    const auto award = AwardList::Decode(body, qsizetype(length));
    if (!award)
        return;
    m_ChatOut.AddText(MatchTexts::TopTenText(*award));
    if (award->ownAward == 0)
        return;
    if (award->experience != 0) {
        if (UserRecord* me = GetMyUser()) {
            me->matchPoints = AddWrapping(me->matchPoints, award->experience);
            SeatPanel(me->seat);
        }
    }
    const QString line = MatchTexts::AwardLine(*award, m_Catalogues);
    ShowFloatingText(line);
    ChatWriteLine(MatchTexts::StarLine());
    ChatWriteLine(line);
    ChatWriteLine(MatchTexts::StarLine());
    ChatWriteLine(QString());
}

void CGameFrameDlg::OnMatchFinished(const void* body, std::uint32_t length)
{
    const auto end = MatchEnd::Decode(body, qsizetype(length));
    if (!end)
        return;
    HideStaticTexts();
    SeatPanel(GetMySeat());
    ShowAwardCertificate(end->userName, end->matchName, end->rank, end->experience, end->gold, end->tickets,
        end->masterPoints, static_cast<const std::uint8_t*>(body) + kMatchEndIdsOffset);
    const QString done = QStringLiteral("您已经结束比赛，谢谢您的参与!");
    ShowStatusText(done);
    ChatWriteLine(done);
    m_Timers.KillTimer(m_Edition.matchClockTimer);
    m_bMatch = false;
    m_Socket.Close(false);
}

void CGameFrameDlg::OnLeftMatch(const void*, std::uint32_t)
{
    HideStaticTexts();
    ShowStatusText(QStringLiteral("您已经离开了比赛!"));
    m_Timers.KillTimer(m_Edition.matchClockTimer);
    m_bMatch = false;
    m_Socket.Close(false);
}

void CGameFrameDlg::OnWatchedPlayerLeft(const void*, std::uint32_t)
{
    // The connection closes for good: only a looker has lost what it came
    // for. A player told so keeps playing.
    if (!IsLooker()) {
        WriteLog("the watched player left, but this client plays: ignored");
        return;
    }
    HideStaticTexts();
    ShowStatusText(QStringLiteral("您旁观的玩家已经离开了!"));
    m_Socket.Close(false);
}

void CGameFrameDlg::ShowAwardCertificate(const QString& name, const QString& match, std::int32_t rank,
    std::int32_t experience, std::int32_t gold, std::int32_t tickets, std::int32_t masterPoints,
    const std::uint8_t* ids40)
{
    if (!m_pGameView)
        return;
    // The certificate is filled once: a later end of the match shows the
    // same certificate again, only with a new date.
    if (!m_pAwardDlg) {
        m_pAwardDlg = new CAwardDlg(m_pGameView);
        CAwardDlg& fresh = *m_pAwardDlg;
        fresh.SetCatalogues(&m_Catalogues);
        fresh.m_strUser = name;
        fresh.m_strMatch = match;
        fresh.m_nRank = rank;
        fresh.m_nExperience = experience;
        fresh.m_nGold = gold;
        fresh.m_nTickets = tickets;
        fresh.m_nMasterPoints = masterPoints;
        if (ids40)
            fresh.SetAwardIds(ids40);
    }
    CAwardDlg& dlg = *m_pAwardDlg;
    dlg.m_strDate = CAwardDlg::DateText(QDateTime::currentDateTime());

    const QString rankText = CAwardDlg::RankText(dlg.m_nRank);
    ChatWriteLine(MatchTexts::StarLine());
    // The nickname and the match name are shown as they are.
    ChatWriteLine(QStringLiteral("恭喜%1在[%2]比赛中获得%3")
                      .arg(ChatPlainText(dlg.m_strUser), ChatPlainText(dlg.m_strMatch), rankText));
    ChatWriteLine(MatchTexts::StarLine());
    ChatWriteLine(QString());
    ChatWriteLine(QString());

    dlg.Create();
    const QPoint centre = m_pGameView->mapToGlobal(m_pGameView->rect().center());
    dlg.move(centre.x() - dlg.width() / 2, centre.y() - dlg.height() / 2 - kCertificateRaise);
    dlg.raise();
    dlg.show();
    dlg.activateWindow();
}
