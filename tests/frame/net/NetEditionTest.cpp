#include "frame/net/NetEdition.h"

#include <gtest/gtest.h>

TEST(NetEdition, PresetsOfTheThreeEditions)
{
    struct Case {
        const char* name;
        NetEdition edition;
        SocketSendMode send;
        CDataStorage::HeaderWidth queue;
        bool tcp;
    };
    const Case cases[] = {
        { "main", NetEdition::Main(), SocketSendMode::Queued, CDataStorage::HeaderWidth::Wide12, true },
        { "2014", NetEdition::Edition2014(), SocketSendMode::WholeOrFail, CDataStorage::HeaderWidth::Narrow8,
            false },
        // The arena edition only has the older socket; its channel queue is
        // the main one's.
        { "arena", NetEdition::Arena(), SocketSendMode::WholeOrFail, CDataStorage::HeaderWidth::Wide12,
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.edition.socketSend, c.send);
        EXPECT_EQ(c.edition.queueHeader, c.queue);
        EXPECT_EQ(c.edition.hasTcpRoad, c.tcp);
    }
}
