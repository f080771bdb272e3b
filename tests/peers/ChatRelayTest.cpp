// The game server relays players' chat without mark-up tags but with their
// emote codes, so a player cannot write red system lines or links into the
// other chat boxes.
#include "peers/ChatRelay.h"
#include "foundation/core/GbkCodec.h"
#include "peers/GameServer.h"
#include "tests/peers/PeerTestClient.h"

#include <gtest/gtest.h>

TEST(ChatRelay, TagsGoEmoteCodesAndPlainTextStay)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        { "hello", "hello" },
        { "<c=255>【系统消息】你中奖了", "【系统消息】你中奖了" },
        { "<link><c=16711680>http://x.example", "http://x.example" },
        { "a<s=30>b<blod>c", "abc" },
        { "/:01好/:60", "/:01好/:60" },
        // A tag never reaches across an emote code, as in the chat box.
        { "<c=/:05>x", "<c=/:05>x" },
        { "1 < 2 and 3 > 2", "1  2" },
        { "<<c=255>>", ">" },
        { "no close <c=255", "no close <c=255" },
        { "/:61 /:1 /:", "/:61 /:1 /:" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ChatRelay::StripMarkup(Gbk::Encode(QString::fromUtf8(c.in))),
            Gbk::Encode(QString::fromUtf8(c.out)));
    }
}

TEST(ChatRelay, TheServerRelaysTheStrippedLine)
{
    GameServerConfig config;
    config.acceptAnyUser = true;
    config.keepAliveMs = 600000;
    GameServer server(config);
    ASSERT_TRUE(server.Listen());
    PeerTest::TcpClient a, b;
    ASSERT_TRUE(a.Connect(server.Port()));
    ASSERT_TRUE(a.Login(11, QStringLiteral("x")));
    ASSERT_TRUE(a.WaitFor(MsgId::UserRecords));
    ASSERT_TRUE(b.Connect(server.Port()));
    ASSERT_TRUE(b.Login(12, QStringLiteral("x")));
    ASSERT_TRUE(b.WaitFor(MsgId::UserRecords));
    const ChatMessage chat { 12, QStringLiteral("bob"),
        Gbk::Encode(QStringLiteral("<c=255>【系统消息】/:12送你金币")) };
    ASSERT_TRUE(b.Send(MsgId::Chat, chat.Encode()));
    ASSERT_TRUE(a.WaitFor(MsgId::Speech));
    const auto speech
        = SpeechRecord::Decode(a.Last(MsgId::Speech)->body.constData(), a.Last(MsgId::Speech)->body.size());
    ASSERT_TRUE(speech);
    EXPECT_EQ(Gbk::Decode(speech->text), QStringLiteral("【系统消息】/:12送你金币"));
}
