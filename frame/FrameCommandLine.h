#pragma once
// The lobby's command line: one switch per blank-separated token
// ("/UserID:123"), and the fields of the frame that the start-up fills from
// it. Switches are looked up byte by byte, case-sensitive; a value never
// holds a blank.
#include <QString>
#include <cstdint>

// The rest of the first token that begins with the switch text, or an empty
// text when no token does. Tokens are split at every single blank, so two
// blanks make an empty token.
QString GetSwitchValue(const QString& commandLine, const QString& switchName);

// The leading number of a text: blanks, a sign, digits (and for a fraction a
// decimal part and an exponent) up to the first other character; 0 when
// there are none.
double ReadFraction(const QString& text);

// What the frame learns from its command line. The frame derives from it, so
// games read the values as the frame's own members.
struct CommandLineFields {
    QString m_strServerIP;
    QString m_strServerPort;
    std::int32_t m_nRoomType = 0;
    std::uint8_t m_nGameType = 0;
    std::int32_t m_nMatchID = 0;
    // Non-zero while the client only watches: the watched player's id.
    std::uint32_t m_dwLookerID = 0;
    std::uint32_t m_dwUserID = 0;
    QString m_strGameName;
    QString m_strStationName;
    QString m_strRoomName;
    std::int32_t m_nRoomRule = 0;
    std::uint8_t m_bSex = 0;
    float m_fRankFold = 0;
    std::int32_t m_nGamePower = 0;
    std::int32_t m_nLockTime = 0; // minutes
    std::int64_t m_tEnterRoom = 0; // calendar seconds
    QString m_strUserName;
    std::int32_t m_nMatchPoint = 0;
    std::uint8_t m_bMember = 0;
    // A password digest: never logged or shown.
    QString m_strMD5Pass;
    QString m_strUserPlace;
    QString m_strClientVer;
    std::int32_t m_nGameID = 0;
    std::int32_t m_nRoomID = 0;
    // The arena kind's name ("/RuleParmName:"), read by the arena edition.
    QString m_strRuleParmName;

    // Reads the switches every client reads; with directRoad (or in an
    // edition without the direct switches) also the server's address and
    // port, and with directRoad, when the edition has them, the five
    // switches of the direct connection.
    void ReadSwitches(const QString& commandLine, bool directRoad, bool directSwitches);
    // The game type alone, which decides the road before the rest is read.
    static std::uint8_t ReadGameType(const QString& commandLine);
};
