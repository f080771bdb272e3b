#include "frame/FrameCommandLine.h"

#include "foundation/core/Helpers.h"

#include <QStringList>

QString GetSwitchValue(const QString& commandLine, const QString& switchName)
{
    if (switchName.isEmpty())
        return QString();
    const QStringList tokens = commandLine.split(QLatin1Char(' '));
    for (const QString& token : tokens) {
        if (token.startsWith(switchName, Qt::CaseSensitive))
            return token.mid(switchName.size());
    }
    return QString();
}

double ReadFraction(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    auto isDigit = [&](qsizetype at) { return at < n && bytes[at] >= '0' && bytes[at] <= '9'; };
    while (i < n && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r')))
        ++i;
    const qsizetype start = i;
    if (i < n && (bytes[i] == '+' || bytes[i] == '-'))
        ++i;
    bool digits = false;
    while (isDigit(i)) {
        ++i;
        digits = true;
    }
    if (i < n && bytes[i] == '.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // An exponent counts only with at least one digit behind it.
    if (i < n && (bytes[i] == 'e' || bytes[i] == 'E')) {
        qsizetype e = i + 1;
        if (e < n && (bytes[e] == '+' || bytes[e] == '-'))
            ++e;
        if (isDigit(e)) {
            while (isDigit(e))
                ++e;
            i = e;
        }
    }
    bool ok = false;
    const double value = bytes.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0;
}

std::uint8_t CommandLineFields::ReadGameType(const QString& commandLine)
{
    return std::uint8_t(AtoL(GetSwitchValue(commandLine, QStringLiteral("/GameType:"))));
}

void CommandLineFields::ReadSwitches(const QString& commandLine, bool directRoad, bool directSwitches)
{
    auto text = [&](const char* name) { return GetSwitchValue(commandLine, QString::fromLatin1(name)); };
    auto number = [&](const char* name) { return AtoL(text(name)); };

    m_nRoomType = number("/RoomType:");
    m_nGameType = ReadGameType(commandLine);
    m_nMatchID = number("/MatchID:");
    m_dwLookerID = std::uint32_t(number("/LookerID:"));
    m_dwUserID = std::uint32_t(number("/UserID:"));
    m_strGameName = text("/GameName:");
    m_strStationName = text("/StationName:");
    m_strRoomName = text("/RoomName:");
    m_nRoomRule = number("/RoomRule:");
    m_bSex = number("/Sex:") != 0 ? 1 : 0;
    m_fRankFold = float(ReadFraction(text("/RankFold:")));
    m_nGamePower = number("/GamePower:");
    m_nLockTime = number("/LockTime:");
    m_tEnterRoom = number("/EnterRoomTime:");
    m_strUserName = text("/UserName:");
    m_nMatchPoint = number("/MatchPoint:");
    m_bMember = std::uint8_t(number("/bMember:"));
    // An edition without the direct connection's switches (the 2014 one)
    // keeps the server's address and port whatever the road.
    if (!directRoad && directSwitches)
        return;
    m_strServerIP = text("/IP:");
    m_strServerPort = text("/Port:");
    if (!directRoad || !directSwitches)
        return;
    m_strMD5Pass = text("/MD5Pass:");
    m_strUserPlace = text("/UserPlace:");
    m_strClientVer = text("/ClientVer:");
    m_nGameID = number("/GameID:");
    m_nRoomID = number("/RoomID:");
}
