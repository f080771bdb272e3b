/*
 * Builds the argument list the lobby starts a client with. Switches gives each edition's switch
 * names in a fixed order. Build pairs each name with its value from the map and refuses the whole
 * line if any value holds white space. HasTcpRoad reads the same value map to tell whether the
 * client reaches the game server directly. Main and the 2014 edition share nineteen switches, and
 * Arena has its own seventeen; all three end with the two channel switches.
 */
#include "peers/ClientCommandLine.h"

namespace ClientCommandLine {

QStringList Switches(ClientEdition edition)
{
    const QStringList common19 = { QStringLiteral("/IP:"), QStringLiteral("/Port:"),
        QStringLiteral("/RoomType:"), QStringLiteral("/GameType:"), QStringLiteral("/MatchID:"),
        QStringLiteral("/LookerID:"), QStringLiteral("/UserID:"), QStringLiteral("/GameName:"),
        QStringLiteral("/StationName:"), QStringLiteral("/RoomName:"), QStringLiteral("/RoomRule:"),
        QStringLiteral("/Sex:"), QStringLiteral("/RankFold:"), QStringLiteral("/GamePower:"),
        QStringLiteral("/LockTime:"), QStringLiteral("/EnterRoomTime:"), QStringLiteral("/UserName:"),
        QStringLiteral("/MatchPoint:"), QStringLiteral("/bMember:") };
    const QStringList channel = { QStringLiteral("/RoomToken:"), QStringLiteral("/ChannelIndex:") };
    switch (edition) {
    case ClientEdition::Main:
        // Main puts five more switches between the common nineteen and the channel pair, so it
        // gives 19 + 5 + 2 = 26 arguments.
        return common19
            + QStringList { QStringLiteral("/MD5Pass:"), QStringLiteral("/UserPlace:"),
                  QStringLiteral("/ClientVer:"), QStringLiteral("/GameID:"), QStringLiteral("/RoomID:") }
        + channel;
    case ClientEdition::Edition2014:
        return common19 + channel;
    case ClientEdition::Arena:
        // Arena drops /GameType:, /StationName: and /RoomName: and adds /RuleParmName: after
        // /RoomRule:, so it gives 17 + 2 = 19 arguments.
        return QStringList { QStringLiteral("/IP:"), QStringLiteral("/Port:"), QStringLiteral("/RoomType:"),
            QStringLiteral("/MatchID:"), QStringLiteral("/LookerID:"), QStringLiteral("/UserID:"),
            QStringLiteral("/GameName:"), QStringLiteral("/RoomRule:"), QStringLiteral("/RuleParmName:"),
            QStringLiteral("/Sex:"), QStringLiteral("/RankFold:"), QStringLiteral("/GamePower:"),
            QStringLiteral("/LockTime:"), QStringLiteral("/EnterRoomTime:"), QStringLiteral("/UserName:"),
            QStringLiteral("/MatchPoint:"), QStringLiteral("/bMember:") }
        + channel;
    }
    // Reached only for a value outside the three enumerators. The empty list then makes Build
    // return no arguments and set no error.
    return {};
}

QStringList Build(ClientEdition edition, const QMap<QString, QString>& values, QString* error)
{
    QStringList args;
    for (const QString& name : Switches(edition)) {
        // QMap::value gives an empty string for a missing switch, so every switch of the edition
        // still yields one argument, such as "/LookerID:".
        const QString value = values.value(name);
        for (QChar c : value) {
            if (c.isSpace()) {
                if (error)
                    *error = name;
                // One bad value voids the whole line, not just its own argument, so a client is
                // never started with part of its switches.
                return {};
            }
        }
        args.append(name + value);
    }
    return args;
}

bool HasTcpRoad(ClientEdition edition, const QMap<QString, QString>& values)
{
    switch (edition) {
    case ClientEdition::Main: {
        // Only the low byte of /GameType: counts. "263" gives 263 & 0xFF = 7, which has the TCP
        // road. A missing or non-numeric value gives 0, which has not.
        const int type = values.value(QStringLiteral("/GameType:")).toInt() & 0xFF;
        return type == 7 || type == 8 || type == 9;
    }
    case ClientEdition::Edition2014:
        return false;
    case ClientEdition::Arena: {
        const QString kind = values.value(QStringLiteral("/RuleParmName:"));
        // Every rule name except the two listed uses TCP, so a missing /RuleParmName: (empty)
        // counts as TCP.
        return kind != QStringLiteral("自由场(参)") && kind != QStringLiteral("秀编辑器");
    }
    }
    return false;
}

} // namespace ClientCommandLine
