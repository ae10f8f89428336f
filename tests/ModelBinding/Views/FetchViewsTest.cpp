#include <gtest/gtest.h>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Users/UserManager.h"
#include "ModelBinding/Conversions/ConversionWorld.h"
#include "ModelBinding/Views/ModelFetchViews.h"
#include "ModelBinding/Views/ViewScreen.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

using Shared::NetMessages::LeaderboardParticipantRequest;
using Shared::NetMessages::LeaderboardParticipantResponse;

TEST(FetchViewsTest, AParticipantViewAsksOncePerBoardForTheLocalPlayerAndWritesNothingWithoutAParticipant)
{
    Testing::ConversionWorld world;
    auto connection = std::make_shared<Testing::AnsweringConnection>();
    connection->storage.userId.SetValue(77);
    // Answers with a response as constructed, with no participant filled in, so the request
    // succeeds and there is still nothing to show.
    connection->answer = [](const Core::BaseRequestMessage&)
    { return std::make_shared<LeaderboardParticipantResponse>(); };
    world.registry->RegisterSystem<Core::IConnectionManager>(connection, false);

    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Standing"><ModelLeaderboardParticipantView m_key="Standing" leaderboardIdKey="Board"/></Object>
    </Object>)");
    // This frame passes with no board set. Since one request is counted below and it names board
    // 12, nothing was sent for the missing id.
    screen.Frame();
    screen.context->SetValue("Board", 12);
    screen.Frame();
    ASSERT_EQ(connection->sent.size(), 1U);
    // The cast to a reference throws on another message type, so a wrong request fails the test
    // here.
    const auto& asked = dynamic_cast<const LeaderboardParticipantRequest&>(*connection->sent.front());
    EXPECT_EQ(asked.participantId, 77);
    EXPECT_EQ(asked.leaderboardId, 12);
    EXPECT_FALSE((*screen.context)["Standing"].has_value());

    // Enabled again it asks anew, and a later change of the board is heard by one handler only.
    Engine::SceneObject* standing = screen.root->FindChild("Standing");
    standing->SetActive(false);
    standing->SetActive(true);
    screen.Frame();
    // The count is taken after the view was enabled again, so the last check measures the change
    // of board alone. A handler left from before the switch-off would send a second request for
    // board 13.
    const std::size_t before = connection->sent.size();
    EXPECT_GT(before, 1U);
    screen.context->SetValue("Board", 13);
    screen.Frame();
    EXPECT_EQ(connection->sent.size(), before + 1);
}

namespace
{

/// Profiles by player id; a player in `slow` is answered only when the test says so.
class Profiles final : public Core::IUserManager, public Core::Object
{
public:
    void UpdateUser(Core::UserPtr) override {}
    // A player with an entry in slow gets that entry's task, which stays pending until the test
    // resolves it. Others get a finished task with a made-up profile, such as "Player 6" for id 6.
    Core::Task<Core::UserPtr> GetUser(std::int64_t userId, bool) override
    {
        if (const auto held = slow.find(userId); held != slow.end())
        {
            return held->second.GetTask();
        }
        auto user = std::make_shared<Shared::DTO::UserDTO>();
        user->userId = userId;
        user->userName = Core::RecordText("Player " + std::to_string(userId));
        return Core::Tasks::FromResult(Core::UserPtr(user));
    }
    Core::Task<std::vector<Core::UserPtr>> GetUsers(std::vector<std::int64_t>, bool) override
    {
        return Core::Tasks::FromResult(std::vector<Core::UserPtr>());
    }
    Core::Task<Core::ResponsePtr> ChangeUsername(std::string) override
    {
        return Core::Tasks::FromResult(Core::ResponsePtr());
    }

    std::map<std::int64_t, Core::TaskSource<Core::UserPtr>> slow;
};

} // namespace

TEST(FetchViewsTest, APlayerViewShowsTheProfileOfTheLastPlayerAskedFor)
{
    Testing::ConversionWorld world;
    auto profiles = std::make_shared<Profiles>();
    world.registry->RegisterSystem<Core::IUserManager>(profiles, false);
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Card"><ModelPlayerInfoView m_key="Profile" playerIdKey="Who"/></Object>
    </Object>)");
    screen.Frame();

    // Indexing the map creates the entry, and that alone makes GetUser hold back the answer for
    // player 5.
    profiles->slow[5];
    screen.context->SetValue("Who", std::int64_t{5});
    screen.Frame();
    screen.context->SetValue("Who", std::int64_t{6});
    screen.Frame();
    screen.Frame();
    auto slowUser = std::make_shared<Shared::DTO::UserDTO>();
    slowUser->userName = Core::RecordText("Late");
    // The profile of 5 arrives after the view has moved on to 6. A view that wrote answers as they
    // came in would now show "Late" in place of "Player 6".
    profiles->slow[5].TrySetResult(slowUser);
    screen.Frame();
    screen.Frame();
    Core::Value name;
    ASSERT_TRUE(screen.context->SearchWithKey("Profile/userName", name));
    EXPECT_EQ(name, Core::Value("Player 6"));
}
