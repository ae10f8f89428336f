/*
 * Checks how request classes declare their endpoint and what their constructors fill in.
 * EndpointPath uses the declared path if there is one and otherwise derives it from the class
 * name; the attribute also carries the authorization type and the cacheable flag. No request is
 * sent: the tests only build objects and read them back.
 */
#include <gtest/gtest.h>

#include "TypeModel/Messages/Requests.h"

namespace
{
using namespace Shared::NetMessages;

TEST(RequestEndpointTest, PathsFollowTheDeclarations)
{
    // A declared path is taken as it stands, so it may lie outside api/main or differ from the
    // class name.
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

TEST(RequestEndpointTest, DeclarationFormsDefaultTheirMissingMembers)
{
    // Being constexpr, these also prove that each constructor form works at compile time. An
    // omitted cacheable flag means true, and an omitted path is empty, which is what makes
    // EndpointPath fall back to the class name.
    constexpr Core::NetworkRequestAttribute full("api/x", Core::RequestAuthorizationType::OfflineCapable, false);
    constexpr Core::NetworkRequestAttribute cached("api/x", Core::RequestAuthorizationType::OfflineCapable);
    constexpr Core::NetworkRequestAttribute pathless(Core::RequestAuthorizationType::OfflineAvailable);
    EXPECT_FALSE(full.cacheable);
    EXPECT_TRUE(cached.cacheable);
    EXPECT_EQ(cached.authorizationType, Core::RequestAuthorizationType::OfflineCapable);
    EXPECT_TRUE(pathless.apiPath.empty());
    EXPECT_TRUE(pathless.cacheable);
    EXPECT_EQ(SetEntityLoadoutRequest().EndpointPath(), "api/main/SetEntityLoadout");
    EXPECT_EQ(LogoutRequest().GetNetworkRequestAttribute()->authorizationType,
              Core::RequestAuthorizationType::OnlineOnly);
}

TEST(RequestEndpointTest, ConvenienceConstructorsFillTheirFieldsAndKeepTheMessageType)
{
    // The comparisons below are between shared pointers, so the requests must hold this same
    // object and not a copy.
    auto account = std::make_shared<Core::SocialAccountDTO>();
    EXPECT_EQ(BindSocialAccountRequest(account).socialAccountDTO, account);
    EXPECT_EQ(UnbindSocialAccountRequest(account).socialAccountDTO, account);
    const SocialAccountLoginRequest login(account);
    EXPECT_EQ(login.socialAccountDTO, account);
    // The convenience constructor must still set the full type name, just as default construction
    // would.
    EXPECT_EQ(login.messageType, "Shared.NetMessages.SocialAccountLoginRequest");

    const Core::RequestCollectionRequest collection({std::make_shared<SyncRequest>()});
    ASSERT_EQ(collection.requests.size(), 1U);
    EXPECT_EQ(CancelCurrentDungeonRequest(9).originItemId, 9);
    EXPECT_EQ(ChallengeUserRequest(4242).targetUserId, 4242);
    EXPECT_EQ(FetchChallengeableUsersRequest(FetchChallengeableUsersRequest::FetchType::PaidRefresh).updateType,
              FetchChallengeableUsersRequest::FetchType::PaidRefresh);
    EXPECT_EQ(GetUserInfoRequest({1, 2}).targetUserIDs, (std::vector<std::int64_t>{1, 2}));
    // Both arguments are numbers, so distinct values are needed to reveal a swapped order.
    const LeaderboardParticipantRequest participant(3, 7);
    EXPECT_EQ(participant.participantId, 3);
    EXPECT_EQ(participant.leaderboardId, 7);
    EXPECT_EQ(LeaderboardParticipationRequest(3).participantId, 3);
    // The list holds one null pointer, which counts as an entry and is not dropped.
    EXPECT_EQ(SendBlobDataRequest({nullptr}).blobOperations.size(), 1U);
    EXPECT_EQ(SendUsernameChangeRequest("Wren").userName, "Wren");
    // Ids to unequip come before ids to equip; lists of different lengths make a mix-up show.
    const SetEntityLoadoutRequest loadout(5, {6}, {7, 8});
    EXPECT_EQ(loadout.sourceId, 5);
    EXPECT_EQ(loadout.unequipIds, (std::vector<std::int64_t>{6}));
    EXPECT_EQ(loadout.equipIds, (std::vector<std::int64_t>{7, 8}));
    EXPECT_EQ(loadout.messageType, "Shared.NetMessages.SetEntityLoadoutRequest");
}

} // namespace
