/*
 * Turns one script line into a GameServer call. The line is split into words, and a Command holds
 * the server and that word list. Run picks a handler by the first word and, for most commands, by
 * the exact word count. Each handler parses its numbers into checked ranges before it touches the
 * server. It returns false when the count or any number fails, and otherwise passes on the
 * server's own result. Session arguments accept "all" as GameServer::kWholeRoom, except where a
 * plain number is parsed.
 */
#include "peers/GameServerScript.h"

#include "peers/GameServer.h"
#include "peers/LineReader.h"

#include <QStringList>
#include <array>
#include <limits>
#include <optional>

namespace {

// A whole decimal number within [low, high]; nothing for anything else.
std::optional<qint64> Number(const QString& word, qint64 low, qint64 high)
{
    // toLongLong fails on an empty word, on anything that is not a base-10 integer, and on qint64
    // overflow, so a missing argument gives nothing. Example: Number("300", 0, 255) parses 300,
    // fails the high bound and gives nothing.
    bool ok = false;
    const qint64 v = word.toLongLong(&ok);
    if (!ok || v < low || v > high)
        return std::nullopt;
    return v;
}

// A session word is either "all", mapped to kWholeRoom, or a positive int. "0", negatives and
// anything beyond int give nothing.
std::optional<int> Target(const QString& word)
{
    if (word == QStringLiteral("all"))
        return GameServer::kWholeRoom;
    const auto n = Number(word, 1, std::numeric_limits<int>::max());
    return n ? std::optional<int>(int(*n)) : std::nullopt;
}

// These bounds let one qint64 parse stand in for 32-bit signed and unsigned fields, so the
// narrowing casts in the handlers keep the parsed value.
constexpr qint64 kI32Min = std::numeric_limits<std::int32_t>::min();
constexpr qint64 kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr qint64 kU32Max = std::numeric_limits<std::uint32_t>::max();

// Word 0 is the command name and the arguments start at index 1. Handlers read words by index and
// check Count themselves.
class Command {
public:
    Command(GameServer& server, const QStringList& words)
        : m_server(server)
        , m_w(words)
    {
    }

    bool Run();

private:
    // QStringList::value gives an empty string past the end, so an absent argument fails here
    // rather than indexing out of range; handlers can therefore parse before they check Count.
    std::optional<qint64> Num(int i, qint64 low, qint64 high) const
    {
        return Number(m_w.value(i), low, high);
    }
    std::optional<int> Session(int i) const { return Target(m_w.value(i)); }
    // Joins with single spaces. Since Words drops empty parts, runs of spaces in the original text
    // become one space. Past the end it gives an empty string.
    QString Rest(int from) const { return m_w.mid(from).join(QLatin1Char(' ')); }
    int Count() const { return int(m_w.size()); }

    bool Notice();
    bool RoomInfo();
    bool Details();
    bool Score();
    bool GameEnd();
    bool MatchInfoCmd();
    bool MatchEndCmd();
    bool Award();
    bool MatchFlow();

    GameServer& m_server;
    // A reference, not a copy: a Command must not outlive the list it was built from.
    const QStringList& m_w;
};

bool Command::Notice()
{
    const auto s = Session(1);
    const auto close = Num(2, 0, 255);
    const auto kind = Num(3, 0, 255);
    // The && chain calls the server only when the count and all three numbers are valid. The text
    // may be empty when exactly four words are given.
    return Count() >= 4 && s && close && kind
        && m_server.SendSystemNotice(*s, std::uint8_t(*close), std::uint8_t(*kind), Rest(4));
}

bool Command::RoomInfo()
{
    const auto s = Session(1);
    const auto kind = Num(2, 0, 255);
    const auto flags = Num(3, 0, kU32Max);
    const auto listOnly = Num(4, 0, 255);
    // Five words are the minimum, so the status text is optional and empty when absent.
    if (Count() < 5 || !s || !kind || !flags || !listOnly)
        return false;
    RoomSetup setup;
    setup.SetKind(std::uint8_t(*kind));
    setup.SetFlags(std::uint32_t(*flags));
    setup.SetListOnly(std::uint8_t(*listOnly));
    setup.statusText = Rest(5);
    return m_server.SendRoomInfo(*s, setup);
}

bool Command::Details()
{
    const auto s = Session(1);
    const auto user = Num(2, 1, kU32Max);
    // Exactly three words, or four with the fourth exactly "32", which selects the wide form.
    // Example: "details all 7 32" is wide, and "details all 7 16" fails.
    const bool wide = Count() == 4 && m_w[3] == QStringLiteral("32");
    return (Count() == 3 || wide) && s && user && m_server.SendUserDetails(*s, std::uint32_t(*user), wide);
}

bool Command::Score()
{
    const auto user = Num(1, 1, kU32Max);
    // The gold change takes the whole qint64 range, so only a non-number or an overflow fails.
    const auto gold = Num(2, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    const auto points = Num(3, kI32Min, kI32Max);
    if (Count() != 4 || !user || !gold || !points)
        return false;
    ScoreDelta d;
    d.userId = std::uint32_t(*user);
    d.goldChange = *gold;
    d.pointsChange = std::int32_t(*points);
    // The delta carries the user's status as the server currently reports it, taken just before
    // sending.
    d.newStatus = m_server.StatusOf(d.userId);
    return m_server.SendScoreDelta(d);
}

bool Command::GameEnd()
{
    const auto table = Num(1, 0, kI32Max);
    // The delay is capped at 0xFFFF so it fits the uint16 field.
    const auto delay = Num(2, 0, 0xFFFF);
    if (Count() != 3 || !table || !delay)
        return false;
    GameEndBlock end;
    end.delayMs = std::uint16_t(*delay);
    return m_server.EndGame(int(*table), end);
}

bool Command::MatchInfoCmd()
{
    const auto s = Session(1);
    const auto gold = Num(2, kI32Min, kI32Max);
    // Three to seven words means at most four line words (indices 3 to 6), which keeps the lines
    // index within 0 to 3. Lines that are not given keep their default.
    if (Count() < 3 || Count() > 7 || !s || !gold)
        return false;
    MatchInfo info;
    info.middleGold = std::int32_t(*gold);
    for (int i = 3; i < Count(); ++i)
        info.lines[std::size_t(i - 3)] = m_w[i];
    return m_server.SendMatchInfo(*s, info);
}

bool Command::MatchEndCmd()
{
    const auto s = Session(1);
    std::optional<qint64> v[5];
    for (int i = 0; i < 5; ++i)
        v[i] = Num(2 + i, kI32Min, kI32Max);
    // Exactly nine words: five int32 values at indices 2 to 6, then the single-word user name and
    // match name at 7 and 8.
    if (Count() != 9 || !s || !v[0] || !v[1] || !v[2] || !v[3] || !v[4])
        return false;
    MatchEnd end;
    end.rank = std::int32_t(*v[0]);
    end.gold = std::int32_t(*v[1]);
    end.tickets = std::int32_t(*v[2]);
    end.experience = std::int32_t(*v[3]);
    end.masterPoints = std::int32_t(*v[4]);
    end.userName = m_w[7];
    end.matchName = m_w[8];
    return m_server.SendMatchFinished(*s, end);
}

bool Command::Award()
{
    const auto s = Session(1);
    const auto own = Num(2, 0, 255);
    std::optional<qint64> v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = Num(3 + i, kI32Min, kI32Max);
    // Six to sixteen words allows up to ten names at indices 6 to 15.
    if (Count() < 6 || Count() > 16 || !s || !own || !v[0] || !v[1] || !v[2])
        return false;
    AwardList award;
    award.ownAward = std::uint8_t(*own);
    award.gold = std::int32_t(*v[0]);
    award.tickets = std::int32_t(*v[1]);
    award.experience = std::int32_t(*v[2]);
    for (int i = 6; i < Count(); ++i)
        award.top[std::size_t(i - 6)] = { std::uint32_t(i - 5), m_w[i] };
    return m_server.SendAward(*s, award);
}

// A whole match end for one player, in the order a match room sends it:
// the match panel, the countdown to the award, the award list with the
// player at the given place, and the end of the player's match.
bool Command::MatchFlow()
{
    // The session is parsed as a plain number, so "all" is refused here; the nickname lookup needs
    // one session.
    const auto s = Num(1, 1, kI32Max);
    const auto rank = Num(2, 1, 10);
    if (Count() != 3 || !s || !rank)
        return false;
    const QString nickname = m_server.NicknameOf(int(*s));
    // An empty nickname means the server knows no player for that session, so nothing is sent.
    if (nickname.isEmpty())
        return false;
    const QString match = QStringLiteral("周末积分赛");
    // Prizes 1 to 3 are the cups of the first three places, 4 a badge; shop
    // item 101 a hat (the sample catalogues).
    const std::uint32_t prize = *rank <= 3 ? std::uint32_t(*rank) : 4u;
    // Example: rank 2 gives prize 2 and rank 7 gives prize 4. The remaining four slots of both
    // arrays stay 0.
    const std::array<std::uint32_t, 5> prizes { prize, 0, 0, 0, 0 };
    const std::array<std::uint32_t, 5> shop { 101, 0, 0, 0, 0 };
    // The same gold, tickets and experience go into both the award list and the match end, so the
    // two messages agree.
    constexpr std::int32_t kGold = 100;
    constexpr std::int32_t kTickets = 5;
    constexpr std::int32_t kExperience = 30;

    MatchInfo info;
    info.lines = { match, QStringLiteral("第3轮 共5轮"), QStringLiteral("本桌第%1名").arg(*rank),
        QStringLiteral("前6名晋级") };
    info.middleGold = 5000;

    AwardList award;
    // All ten places are filled: the player's nickname at the given rank and a numbered
    // placeholder elsewhere. Example: rank 3 puts the nickname in top[2] with rank 3.
    for (int i = 0; i < 10; ++i) {
        const bool own = i + 1 == *rank;
        award.top[std::size_t(i)]
            = { std::uint32_t(i + 1), own ? nickname : QStringLiteral("选手%1").arg(i + 1) };
    }
    award.ownAward = 1;
    award.gold = kGold;
    award.tickets = kTickets;
    award.experience = kExperience;
    award.prizeIds = prizes;
    award.shopIds = shop;

    MatchEnd end;
    end.userName = nickname;
    end.matchName = match;
    end.rank = std::int32_t(*rank);
    end.gold = kGold;
    end.tickets = kTickets;
    end.experience = kExperience;
    end.masterPoints = 2;
    end.prizeIds = prizes;
    end.shopIds = shop;

    const int session = int(*s);
    // The && chain sends in the documented order and stops at the first refusal, so later messages
    // are skipped once one fails. The countdown argument is in minutes.
    return m_server.SendMatchInfo(session, info) && m_server.SendAwardCountdown(session, 2)
        && m_server.SendAward(session, award) && m_server.SendMatchFinished(session, end);
}

bool Command::Run()
{
    const QString cmd = m_w.value(0);
    // A count of -1 matches the name alone and leaves the word count to the handler. Otherwise the
    // word count must match exactly, or the command falls through.
    auto is = [&](const char* name, int count = -1) {
        return cmd == QLatin1String(name) && (count < 0 || Count() == count);
    };
    // send, raw and drop parse the session as a plain number, so "all" is refused. Hex turns "-"
    // into an empty body.
    if (is("send", 4)) {
        const auto s = Num(1, 1, kI32Max);
        const auto id = Num(2, 0, kU32Max);
        return s && id && m_server.SendTo(int(*s), std::uint32_t(*id), PeerScript::Hex(m_w[3]));
    }
    if (is("room", 3)) {
        const auto id = Num(1, 0, kU32Max);
        // SendToRoom's result is not used, so success here only means the id parsed.
        if (id)
            m_server.SendToRoom(std::uint32_t(*id), PeerScript::Hex(m_w[2]));
        return bool(id);
    }
    if (is("raw", 3)) {
        const auto s = Num(1, 1, kI32Max);
        return s && m_server.SendRaw(int(*s), PeerScript::Hex(m_w[2]));
    }
    if (is("drop", 2)) {
        const auto s = Num(1, 1, kI32Max);
        if (s)
            m_server.Drop(int(*s));
        return bool(s);
    }
    if (is("keepalive", 1)) {
        m_server.KeepAliveTick();
        return true;
    }
    // "silence on" turns keepalives off and "off" turns them on. Any other second word matches
    // nothing later and ends in false.
    if (is("silence", 2) && (m_w[1] == QStringLiteral("on") || m_w[1] == QStringLiteral("off"))) {
        m_server.SetKeepAliveEnabled(m_w[1] == QStringLiteral("off"));
        return true;
    }
    if (is("notice"))
        return Notice();
    if (is("roominfo"))
        return RoomInfo();
    // These five one-session commands share their parsing. Only records refuses "all", before the
    // server is asked.
    if (is("userlist", 2) || is("updates", 2) || is("records", 2) || is("leftmatch", 2)
        || is("watchedleft", 2)) {
        const auto s = Session(1);
        if (!s)
            return false;
        if (cmd == QStringLiteral("userlist"))
            return m_server.SendUserList(*s);
        if (cmd == QStringLiteral("updates"))
            return m_server.SendUserUpdates(*s);
        if (cmd == QStringLiteral("records"))
            return *s != GameServer::kWholeRoom && m_server.SendTableRecords(*s);
        if (cmd == QStringLiteral("leftmatch"))
            return m_server.SendLeftMatch(*s);
        return m_server.SendWatchedPlayerLeft(*s);
    }
    if (is("details"))
        return Details();
    if (is("seat", 3)) {
        const auto user = Num(1, 1, kU32Max);
        const auto seat = Num(2, 0, 249);
        return user && seat && m_server.SendSeatChange(std::uint32_t(*user), int(*seat));
    }
    if (is("status", 3)) {
        const auto user = Num(1, 1, kU32Max);
        const auto status = Num(2, 0, 255);
        return user && status && m_server.SendUserStatus(std::uint32_t(*user), std::uint8_t(*status));
    }
    if (is("score"))
        return Score();
    if (is("gameend"))
        return GameEnd();
    if (is("matchinfo"))
        return MatchInfoCmd();
    if (is("matchend"))
        return MatchEndCmd();
    if (is("award"))
        return Award();
    if (is("matchflow"))
        return MatchFlow();
    if (is("countdown", 3)) {
        const auto s = Session(1);
        // Any int32 is passed on as the minutes, negatives included.
        const auto minutes = Num(2, kI32Min, kI32Max);
        return s && minutes && m_server.SendAwardCountdown(*s, std::int32_t(*minutes));
    }
    if (is("flag", 3)) {
        const auto s = Session(1);
        const auto flag = Num(2, 0, 255);
        return s && flag && m_server.SendLobbyFlag(*s, std::uint8_t(*flag));
    }
    // Unknown names, and known names with a wrong word count, end here.
    return false;
}

} // namespace

namespace GameServerScript {
bool Run(GameServer& server, const QString& line)
{
    // words lives until the end of the next statement, so the Command's reference to it stays
    // valid for the whole of Run.
    const QStringList words = PeerScript::Words(line);
    return Command(server, words).Run();
}
} // namespace GameServerScript
