#include <gtest/gtest.h>

#include "TypeModel/Messages/Responses.h"

namespace
{
using namespace Shared::NetMessages;
using Core::LeaderboardParticipant;

TEST(ResponseContainersTest, ListenersTakeTheirShareOfAnyReply)
{
    FetchChallengeableUsersResponse offered;
    offered.self = std::make_shared<LeaderboardParticipant>();
    // No candidates: no participations, not even the player's own.
    EXPECT_TRUE(offered.GetLeaderboardParticipants().empty());
    EXPECT_TRUE(offered.GetUserDTOs().empty());

    auto candidate = std::make_shared<Shared::DTO::ChallengeableUserData>();
    candidate->user = std::make_shared<Shared::DTO::UserDTO>();
    candidate->leaderboardParticipant = std::make_shared<LeaderboardParticipant>();
    offered.challengeableUserDataList = {candidate};
    const auto participants = offered.GetLeaderboardParticipants();
    ASSERT_EQ(participants.size(), 2u);
    EXPECT_EQ(participants[0], offered.self);
    EXPECT_EQ(participants[1], candidate->leaderboardParticipant);
    EXPECT_EQ(offered.GetUserDTOs(), std::vector{candidate->user});

    // A challenge without an updated participation gives one null item.
    ChallengeUserResponse challenge;
    EXPECT_EQ(challenge.GetLeaderboardParticipants(), std::vector<std::shared_ptr<LeaderboardParticipant>>{nullptr});

    // Sync replies, dungeon replies included, are read and written through the one interface.
    std::unique_ptr<Core::BaseResponseMessage> replies[] = {std::make_unique<SyncResponse>(),
                                                            std::make_unique<ExecuteDungeonResponse>()};
    for (auto& reply : replies)
    {
        auto* sync = dynamic_cast<Core::ISyncContainer*>(reply.get());
        ASSERT_NE(sync, nullptr);
        sync->SyncUser() = std::make_shared<Shared::DTO::UserDTO>();
        EXPECT_EQ(sync->GetUserDTOs(), std::vector{sync->SyncUser()});
    }
    EXPECT_EQ(dynamic_cast<Core::IErrorResponse*>(replies[0].get()), nullptr);

    UserNotFoundResponse notFound("gone", true);
    const Core::IErrorResponse& error = notFound;
    EXPECT_EQ(error.ErrorCode(), Core::ErrorCodes::USER_NOT_FOUND);
    EXPECT_TRUE(error.ClientMustResync());
}

} // namespace
