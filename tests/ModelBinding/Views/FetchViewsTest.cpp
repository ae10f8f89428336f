#include <gtest/gtest.h>

#include "ClientLib/Connection/AnsweringConnection.h"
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
    connection->answer = [](const Core::BaseRequestMessage&)
    { return std::make_shared<LeaderboardParticipantResponse>(); };
    world.registry->RegisterSystem<Core::IConnectionManager>(connection, false);

    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Standing"><ModelLeaderboardParticipantView m_key="Standing" leaderboardIdKey="Board"/></Object>
    </Object>)");
    screen.Frame();
    screen.context->SetValue("Board", 12);
    screen.Frame();
    ASSERT_EQ(connection->sent.size(), 1U);
    const auto& asked = dynamic_cast<const LeaderboardParticipantRequest&>(*connection->sent.front());
    EXPECT_EQ(asked.participantId, 77);
    EXPECT_EQ(asked.leaderboardId, 12);
    EXPECT_FALSE((*screen.context)["Standing"].has_value());

    // Enabled again it asks anew, and a later change of the board is heard by one handler only.
    Engine::SceneObject* standing = screen.root->FindChild("Standing");
    standing->SetActive(false);
    standing->SetActive(true);
    screen.Frame();
    const std::size_t before = connection->sent.size();
    EXPECT_GT(before, 1U);
    screen.context->SetValue("Board", 13);
    screen.Frame();
    EXPECT_EQ(connection->sent.size(), before + 1);
}
