/*
 * Parses a small status document and checks the lookup by name, the reading of omitted fields and
 * the failure on a root that is a list.
 */
#include <gtest/gtest.h>

#include "ClientLib/Connection/ServerStatus.h"

using Core::ServerConnection;

TEST(ServerStatusTest, RecordsReadWithAbsentFlagsClosedAndRedirectsInFileOrder)
{
    const auto file = ServerConnection::Parse(R"({
        "serverStatus": {
            "prod": {"allowConnection": true, "allowRequests": true},
            "staging": {"allowRequests": true, "messageLocId": "MAINTENANCE"}
        },
        "serverRedirect": {"Android": {"staging": 900, "prod": 0}}
    })");
    ASSERT_NE(file.Find("prod"), nullptr);
    EXPECT_TRUE(file.Find("prod")->allowConnection);
    EXPECT_FALSE(file.Find("prod")->HasMessage());
    // The text gives "staging" no `allowConnection`, and a flag that is left out reads as false.
    EXPECT_FALSE(file.Find("staging")->allowConnection);
    EXPECT_EQ(file.Find("staging")->messageLocId, "MAINTENANCE");
    EXPECT_EQ(file.Find("dev"), nullptr);
    const auto& android = file.serverRedirect.at("Android");
    ASSERT_EQ(android.size(), 2U);
    // "staging" is written before "prod" but sorts after it, so a container ordered by name would
    // fail here.
    EXPECT_EQ(android[0].first, "staging");
    EXPECT_EQ(android[1].second, 0);
    EXPECT_THROW(ServerConnection::Parse("[]"), std::runtime_error);
}
