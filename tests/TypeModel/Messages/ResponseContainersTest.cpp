/*
 * Checks the typed accessors and constructors of the reply messages. A reply is either built empty
 * and filled by hand or made by a convenience constructor; then its members and getters are read
 * back. The getters GetUserDTOs and GetLeaderboardParticipants gather what a listener needs from
 * differently shaped replies, so the tests fix their order, their length and what they give for
 * missing parts. Other steps reach a reply through an interface such as ISyncContainer or
 * IErrorResponse, as code that does not know the concrete class would.
 */
#include <gtest/gtest.h>

#include "TypeModel/Messages/Responses.h"

namespace
{
using namespace Shared::NetMessages;
using Core::LeaderboardParticipant;

TEST(ResponseContainersTest, ListenersTakeTheirShareOfAnyReply)
{
    // An offer with self set but no candidate gives an empty participant list, so a caller cannot
    // count on finding the player's own participation in it.
    FetchChallengeableUsersResponse offered;
    offered.self = std::make_shared<LeaderboardParticipant>();
    // No candidates: no participations, not even the player's own.
    EXPECT_TRUE(offered.GetLeaderboardParticipants().empty());
    EXPECT_TRUE(offered.GetUserDTOs().empty());

    auto candidate = std::make_shared<Shared::DTO::ChallengeableUserData>();
    candidate->user = std::make_shared<Shared::DTO::UserDTO>();
    candidate->leaderboardParticipant = std::make_shared<LeaderboardParticipant>();
    offered.challengeableUserDataList = {candidate};
    // With one candidate the list has two items: self first, then the candidate's participation.
    // The order is part of the contract checked here.
    const auto participants = offered.GetLeaderboardParticipants();
    ASSERT_EQ(participants.size(), 2u);
    EXPECT_EQ(participants[0], offered.self);
    EXPECT_EQ(participants[1], candidate->leaderboardParticipant);
    // The player has no UserDTO in this reply, so one candidate gives one user, against two
    // participants.
    EXPECT_EQ(offered.GetUserDTOs(), std::vector{candidate->user});

    // A challenge without an updated participation gives one null item.
    ChallengeUserResponse challenge;
    EXPECT_EQ(challenge.GetLeaderboardParticipants(), std::vector<std::shared_ptr<LeaderboardParticipant>>{nullptr});

    // Sync replies, dungeon replies included, are read and written through the one interface.
    std::unique_ptr<Core::BaseResponseMessage> replies[] = {std::make_unique<SyncResponse>(),
                                                            std::make_unique<ExecuteDungeonResponse>()};
    for (auto& reply : replies)
    {
        // The array holds plain response pointers, so the interface is found at run time. The cast
        // gives null for a class that does not implement it, and the ASSERT stops before the
        // pointer is used.
        auto* sync = dynamic_cast<Core::ISyncContainer*>(reply.get());
        ASSERT_NE(sync, nullptr);
        // SyncUser() gives a reference to the reply's own member: the assignment fills the reply
        // itself, and GetUserDTOs() on the next line sees it.
        sync->SyncUser() = std::make_shared<Shared::DTO::UserDTO>();
        EXPECT_EQ(sync->GetUserDTOs(), std::vector{sync->SyncUser()});
    }
    // A sync reply does not count as an error: the same kind of cast that found ISyncContainer
    // gives null for IErrorResponse.
    EXPECT_EQ(dynamic_cast<Core::IErrorResponse*>(replies[0].get()), nullptr);

    UserNotFoundResponse notFound("gone", true);
    const Core::IErrorResponse& error = notFound;
    EXPECT_EQ(error.ErrorCode(), Core::ErrorCodes::USER_NOT_FOUND);
    EXPECT_TRUE(error.ClientMustResync());
}

} // namespace

TEST(ResponseContainersTest, ConvenienceConstructorsFillTheirFieldsOnly)
{
    const Core::LoginResponse login(12, Core::LoginResponse::ConnectAccountType::EXISTING_USER, "token", {}, "Wren",
                                    Core::SocialPlatform(10));
    EXPECT_EQ(login.messageType, "Core.LoginResponse");
    EXPECT_EQ(login.assignedUserId, 12);
    EXPECT_EQ(login.sessionToken, "token");
    EXPECT_EQ(login.assignedUserName, "Wren");
    EXPECT_EQ(login.boundSocialAccounts, Core::SocialPlatform(10));
    // Members without a constructor argument keep their defaults: no user and an empty blob.
    EXPECT_EQ(login.userDTO, nullptr);
    EXPECT_TRUE(login.blobData.empty());

    const Core::LoginRejectedResponse rejected("title", "desc", 60, "cheating");
    EXPECT_EQ(rejected.locDescId, "desc");
    EXPECT_EQ(rejected.suspensionDuration, 60);
    EXPECT_EQ(rejected.reason, "cheating");
    EXPECT_TRUE(Core::ConfirmSessionTokenResponse(true).loginRequired);
    EXPECT_EQ(CheckGameDataVersionResponse(41).currentGameDataVersion, 41);

    auto from = std::make_shared<Shared::DTO::UserDTO>();
    auto to = std::make_shared<Shared::DTO::UserDTO>();
    const SocialAccountLoginResponse switched(from, to);
    // The constructor takes the two users but does not derive userId from either, so it stays 0.
    EXPECT_EQ(switched.userId, 0);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(switched.GetUserDTOs(), (std::vector{from, to}));
    EXPECT_EQ(SendUsernameChangeResponse(to).GetUserDTOs(), std::vector{to});
    EXPECT_EQ(GetUserInfoResponse({from}).GetUserDTOs(), std::vector{from});
    // The braces make a list of one null pointer, not an empty list; the constructor keeps the
    // null item, so the size is 1. The blob reply below does the same.
    EXPECT_EQ(GetInventoryResponse({nullptr}).inventoryItems.size(), 1u);
    EXPECT_EQ(FetchBlobDataResponse({nullptr}).GetBlobOperations().size(), 1u);
    auto progress = std::make_shared<Shared::DTO::TutorialProgressDTO>();
    EXPECT_EQ(LoadTutorialProgressResponse(progress).tutorialProgressDTO, progress);

    auto participation = std::make_shared<LeaderboardParticipant>();
    const ChallengeUserResponse challenge(true, nullptr, {}, 99, participation);
    EXPECT_TRUE(challenge.won);
    EXPECT_EQ(challenge.seed, 99);
    EXPECT_EQ(challenge.GetLeaderboardParticipants(), std::vector{participation});
    const Shared::DTO::UserDTO user(7, "Wren", 3, nullptr);
    EXPECT_EQ(user.userId, 7);
    EXPECT_EQ(user.userName, "Wren");
    EXPECT_EQ(user.userNameId, 3);
    const Shared::DTO::ChallengeableUserData opponent(7, 2, 1500, participation);
    EXPECT_EQ(opponent.ranking, 2);
    EXPECT_EQ(opponent.rating, 1500);
    EXPECT_EQ(opponent.user, nullptr);
    EXPECT_EQ(opponent.leaderboardParticipant, participation);
    const FetchChallengeableUsersResponse offered(participation, {});
    EXPECT_EQ(offered.self, participation);
    // The constructor path obeys the same rule as the hand-filled reply: self is set, but without
    // candidates it is not listed.
    EXPECT_TRUE(offered.GetLeaderboardParticipants().empty());
}
