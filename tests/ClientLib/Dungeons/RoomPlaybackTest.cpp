/*
 * Checks that RoomPlayback runs the steps of a dungeon session one after another, and what Cancel
 * does to the steps still waiting. A gate holds the shrine on tile 4 open, so a test can look at
 * the queue while a room is under way and then release it. The closing test runs a
 * DebugDungeonSession in the client's world and checks that it leaves no trace there.
 */
#include <gtest/gtest.h>

#include "ClientLib/Dungeons/CaveClient.h"
#include "ClientLib/Dungeons/DebugDungeonSession.h"
#include "ClientLib/Dungeons/RoomPlayback.h"
#include "Support/TempFolder.h"

namespace Quarrin
{
namespace
{

using namespace Quarrin::Cave;
using Shared::NetMessages::ExecuteDungeonRequest;

TEST(RoomPlaybackTest, StepsRunOneAtATimeAndTheEndWaitsForTheRoomBeforeIt)
{
    ::Testing::TempFolder folder;
    ClientStart client(folder.Path());
    client.session->OnEnterDungeon();
    RoomPlayback playback(client.session);
    // The gate must be set before tile 4 is entered; otherwise the shrine would be answered at
    // once and nothing would queue behind it.
    client.gate = std::make_shared<Core::AwaitToken<std::int32_t>>();

    Core::Task<std::int32_t> shrine = playback.EnterTile(4);
    Core::Task<std::int32_t> stairs = playback.EnterTile(5);
    Core::Task<> death = playback.PlayerDeath();
    EXPECT_TRUE(playback.IsBusy());
    EXPECT_EQ(client.session->tilesEntered(), (std::vector<std::int32_t>{4})) << "the stairs wait for the shrine";
    EXPECT_TRUE(client.connection.sent.empty()) << "the walk's end waits for its rooms";

    // The answer 0 releases the whole queue: the shrine ends, then the stairs run, then the death
    // sends the walk. The 0 turns up in the request as the choice, not as the room's result, which
    // is 1.
    client.gate->SetResult(0);
    death.Get();
    EXPECT_EQ(shrine.Get(), 1);
    EXPECT_EQ(stairs.Get(), 1);
    EXPECT_FALSE(playback.IsBusy());
    ASSERT_EQ(client.connection.sent.size(), 1u);
    const auto& request = dynamic_cast<const ExecuteDungeonRequest&>(*client.connection.sent[0]);
    EXPECT_EQ(request.sequence, (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(request.roomResults, (std::vector<std::int32_t>{1, 1})) << "no room's result is missing from the end";
    EXPECT_EQ(request.choices, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(request.completion, ExecuteDungeonRequest::CompletionType::Lose);
}

TEST(RoomPlaybackTest, ACancelEndsTheStepsNotYetBegunAndRefusesLaterOnes)
{
    ::Testing::TempFolder folder;
    ClientStart client(folder.Path());
    client.session->OnEnterDungeon();
    RoomPlayback playback(client.session);
    client.gate = std::make_shared<Core::AwaitToken<std::int32_t>>();

    Core::Task<std::int32_t> shrine = playback.EnterTile(4);
    Core::Task<std::int32_t> stairs = playback.EnterTile(5);
    Core::Task<> exit = playback.ExitDungeon();
    // The shrine has already begun, so Cancel leaves it alone; the stairs and the exit are still
    // waiting and end as canceled without reaching the session.
    playback.Cancel();
    EXPECT_TRUE(stairs.IsCanceled());
    EXPECT_TRUE(exit.IsCanceled());
    EXPECT_TRUE(playback.EnterTile(1).IsCanceled());
    EXPECT_TRUE(RoomPlayback(nullptr).PlayerDeath().IsCanceled()) << "a playback without a walk refuses every step";

    client.gate->SetResult(1);
    EXPECT_EQ(shrine.Get(), 1) << "the room under way ends on its own";
    EXPECT_EQ(client.session->tilesEntered(), (std::vector<std::int32_t>{4}));
    EXPECT_TRUE(client.connection.sent.empty());
}

TEST(DebugDungeonSessionTest, SteppingOnARoomRunsNothingAndStoresNothing)
{
    ::Testing::TempFolder folder;
    ClientStart client(folder.Path());
    // The debug session shares the client's world, so a reward, a stored walk or a request would
    // show up in the client's own objects.
    DebugDungeonSession debug(CaveMap(client.world), client.world.systems,
                              std::make_shared<Core::PartyVariable>(client.world.party));
    debug.OnEnterDungeon();
    // Tile 2 is the hoard, which gives result 1 and 5 gold in a normal walk; here the result is 0
    // and no gold is added.
    EXPECT_EQ(debug.OnEnterTile(2)->Get(), 0);
    EXPECT_FALSE(debug.OnPaidExit().Get());
    debug.OnExitDungeon().Get();
    EXPECT_TRUE(debug.tilesEntered().empty());
    EXPECT_TRUE(debug.cachedTileResults().empty());
    EXPECT_EQ(client.world.rewards.GetInsecureAmount(InventoryWorld::RESOURCE, InventoryWorld::GOLD), 0);
    EXPECT_TRUE(client.storage->Load(PLAYER, QuarrinDungeonManager::STORAGE_KEY).IsNone());
    EXPECT_EQ(client.manager->currentSession(), nullptr);
    EXPECT_TRUE(client.connection.sent.empty());
}

} // namespace
} // namespace Quarrin
