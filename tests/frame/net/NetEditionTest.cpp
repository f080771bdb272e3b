#include "frame/net/NetEdition.h"

#include <gtest/gtest.h>

TEST(NetEdition, PresetsOfTheThreeEditions)
{
    struct Case {
        const char* name;
        NetEdition edition;
        SocketSendMode send;
        bool tcp;
        // The channel queue the edition builds: its record header and the
        // size of its first growth for a 20-byte record.
        std::uint32_t header;
        std::uint32_t firstCapacity;
    };
    const Case cases[] = {
        { "main", NetEdition::Main(), SocketSendMode::Queued, true, 12, 10 * 20 + 120 },
        { "2014", NetEdition::Edition2014(), SocketSendMode::WholeOrFail, false, 8, 10 * 20 + 80 },
        // The arena edition has the older socket and the 2014 edition's
        // queue, with a 16-bit length.
        { "arena", NetEdition::Arena(), SocketSendMode::WholeOrFail, true, 8, 10 * 20 + 80 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.edition.socketSend, c.send);
        EXPECT_EQ(c.edition.hasTcpRoad, c.tcp);
        CDataStorage queue(c.edition.queueHeader);
        EXPECT_EQ(queue.HeaderSize(), c.header);
        const char payload[20] = {};
        ASSERT_TRUE(queue.AddData(7, payload, sizeof payload));
        EXPECT_EQ(queue.Capacity(), c.firstCapacity);
        EXPECT_EQ(queue.Used(), sizeof payload + c.header);
    }
}
