/*
 * Checks the command-line helpers. GetSwitchValue returns the rest of the first blank-separated
 * token that begins with the switch name. ReadFraction returns the leading number of a text, or 0
 * when there is none. CommandLineFields::ReadSwitches fills its fields from a whole line, and its
 * two flags decide whether the server's address and the login values are kept.
 */
#include "frame/FrameCommandLine.h"

#include <gtest/gtest.h>

TEST(FrameCommandLine, SwitchValuesAreTheRestOfTheFirstMatchingToken)
{
    // Each case is a whole line, a switch name with its colon, and the expected value. An empty
    // expected value stands both for a missing switch and for one with nothing after the colon.
    struct Case {
        const char* line;
        const char* name;
        const char* value;
    } cases[] = {
        { "/UserID:123 /GameType:7", "/UserID:", "123" },
        { "/UserID: 123", "/UserID:", "" }, // the blank ends the value
        { "/IP:http://a:b/c /Port:80", "/IP:", "http://a:b/c" },
        { "/GameType:7  /RoomType:2", "/RoomType:", "2" }, // two blanks: an empty token between
        { "/GameType:1 /GameType:2", "/GameType:", "1" },
        { "/gametype:1", "/GameType:", "" }, // case-sensitive
        { "x/GameType:1", "/GameType:", "" }, // the token must begin with it
        { "/RoomToken:abc /RoomType:4", "/RoomType:", "4" },
        { "", "/UserID:", "" },
    };
    // Trace for "/GameType:1 /GameType:2": the first token already starts with the name, so its
    // remainder "1" is returned and the second token is never looked at. For "/IP:" only the name
    // is stripped, so the later colons of the address stay in the value.
    for (const Case& c : cases)
        EXPECT_EQ(
            GetSwitchValue(QString::fromUtf8(c.line), QString::fromUtf8(c.name)), QString::fromUtf8(c.value))
            << c.line;
}

TEST(FrameCommandLine, NumbersAreReadAsTheirLeadingNumber)
{
    // "3e" stops before the incomplete exponent and gives 3. "1,5" stops at the comma and gives 1.
    // A leading blank is skipped. "abc", "" and a lone "-" have no number and give 0.
    struct Case {
        const char* text;
        double value;
    } cases[] = { { "1.5", 1.5 }, { " -2.25x", -2.25 }, { "3e2", 300 }, { "3e", 3 }, { ".5", 0.5 },
        { "abc", 0 }, { "", 0 }, { "-", 0 }, { "1,5", 1 } };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReadFraction(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(FrameCommandLine, TheRoadDecidesWhichSwitchesCount)
{
    // The values show truncation to a byte: 263 is 256 + 7, so the game type keeps 7, and 258 is
    // 256 + 2, so bMember keeps 2. "/LookerID:" has nothing after its colon and reads as 0.
    const QString line = QStringLiteral(
        "/IP:10.0.0.1 /Port:8000 /RoomType:3 /GameType:263 /MatchID:-4 /LookerID: /UserID:77 "
        "/GameName:斗地主 "
        "/StationName:站 /RoomName:房 /RoomRule:5 /Sex:2 /RankFold:1.5 /GamePower:6 /LockTime:125 "
        "/EnterRoomTime:1000 /UserName:名字 /MatchPoint:9 /bMember:258 /MD5Pass:secret /UserPlace:广东 "
        "/ClientVer:1.2 /GameID:11 /RoomID:12");

    CommandLineFields direct;
    // Both flags are true here: the direct road on the main edition. Among the four combinations
    // tried, only this one keeps the MD5 password and the game and room IDs.
    direct.ReadSwitches(line, true, true);
    EXPECT_EQ(direct.m_nGameType, 7) << "the low byte of 263";
    EXPECT_EQ(direct.m_nRoomType, 3);
    EXPECT_EQ(direct.m_nMatchID, -4);
    EXPECT_EQ(direct.m_dwLookerID, 0u);
    EXPECT_EQ(direct.m_dwUserID, 77u);
    EXPECT_EQ(direct.m_strGameName, QStringLiteral("斗地主"));
    EXPECT_EQ(direct.m_bSex, 1);
    EXPECT_FLOAT_EQ(direct.m_fRankFold, 1.5f);
    EXPECT_EQ(direct.m_nLockTime, 125);
    EXPECT_EQ(direct.m_tEnterRoom, 1000);
    EXPECT_EQ(direct.m_bMember, 2) << "the low byte of 258";
    EXPECT_EQ(direct.m_strServerIP, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(direct.m_strServerPort, QStringLiteral("8000"));
    EXPECT_EQ(direct.m_strMD5Pass, QStringLiteral("secret"));
    EXPECT_EQ(direct.m_strUserPlace, QStringLiteral("广东"));
    EXPECT_EQ(direct.m_nGameID, 11);
    EXPECT_EQ(direct.m_nRoomID, 12);

    // Through the lobby neither the server's address nor the login values
    // are kept; an edition without them never reads them.
    CommandLineFields lobby;
    lobby.ReadSwitches(line, false, true);
    CommandLineFields edition2014;
    edition2014.ReadSwitches(line, true, false);
    // Clearing either flag drops the login values (the password and the game ID), while ordinary
    // switches such as the user ID are still read.
    for (const CommandLineFields* f : { &lobby, &edition2014 }) {
        EXPECT_TRUE(f->m_strMD5Pass.isEmpty());
        EXPECT_EQ(f->m_nGameID, 0);
        EXPECT_EQ(f->m_dwUserID, 77u);
    }
    // The server's address is dropped only when the lobby road meets the main edition (false,
    // true); the 2014 edition keeps it with either value of the first flag.
    EXPECT_TRUE(lobby.m_strServerIP.isEmpty());
    EXPECT_EQ(edition2014.m_strServerIP, QStringLiteral("10.0.0.1"));
    // The 2014 edition only has the lobby road and keeps both all the same.
    CommandLineFields lobby2014;
    lobby2014.ReadSwitches(line, false, false);
    EXPECT_EQ(lobby2014.m_strServerIP, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(lobby2014.m_strServerPort, QStringLiteral("8000"));
    EXPECT_TRUE(lobby2014.m_strMD5Pass.isEmpty());

    CommandLineFields none;
    // An empty line gives no game type, so the game type stays 0.
    none.ReadSwitches(QString(), false, true);
    EXPECT_EQ(none.m_nGameType, 0) << "no game type: the lobby road";
}
