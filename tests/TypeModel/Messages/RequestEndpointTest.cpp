#include <gtest/gtest.h>

#include "TypeModel/Messages/Requests.h"

namespace
{
using namespace Shared::NetMessages;

TEST(RequestEndpointTest, PathsFollowTheDeclarations)
{
    EXPECT_EQ(Core::LoginRequest().EndpointPath(), "api/account/login");
    EXPECT_EQ(ChallengeUserRequest().EndpointPath(), "api/main/ChallengePlayer");
    // Declared without a path: the class name without "Request".
    EXPECT_EQ(CheckGameDataVersionRequest().EndpointPath(), "api/main/CheckGameDataVersion");
    EXPECT_EQ(FetchChallengeableUsersRequest().EndpointPath(), "api/main/FetchChallengeableUsers");
    // The root declares nothing.
    EXPECT_EQ(Core::BaseRequestMessage().EndpointPath(), "api/main");
    EXPECT_FALSE(Core::LoginRequest().GetNetworkRequestAttribute()->cacheable);
    EXPECT_EQ(SyncRequest().GetNetworkRequestAttribute()->authorizationType,
              Core::RequestAuthorizationType::OnlineOnly);
}

} // namespace
