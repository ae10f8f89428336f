/*
 * Walks a client through a small cave and compares what the live session holds, what is stored
 * after each step and what the server is sent. Tests build a ClientStart on a temporary folder;
 * another ClientStart on the same folder plays the next start of the client and finds the walk the
 * earlier one stored. A stored walk keeps tiles, room results and choices, and Restore runs it
 * again from those. The end of a walk sends one request, and the reply decides whether the stored
 * walk is forgotten. The closing test covers expedition starts that the server refuses or never
 * synchronises.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ClientLib/Dungeons/CaveClient.h"
#include "ClientLib/Dungeons/ExpeditionStart.h"
#include "Support/FramePump.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

namespace Quarrin
{
namespace
{

using namespace Quarrin::Cave;
using Shared::NetMessages::ExecuteDungeonRequest;

TEST(QuarrinDungeonSessionTest, TheSubmittedWalkReplaysOnTheSharedRoomsToTheSameRows)
{
    ::Testing::TempFolder folder;
    ClientStart client(folder.Path());
    client.session->OnEnterDungeon();
    for (const std::int32_t tile : {0, 1, 4, 3, 2})
    {
        client.Enter(tile);
    }
    // Five tiles give only three results: tiles 0 and 3 hold no room, so they are stored as
    // entered but add no result. The one choice comes from the shrine on tile 4.
    EXPECT_EQ(client.StoredNow(), (StoredWalk{client.scroll->id, {0, 1, 4, 3, 2}, {1, 1, 1}, {1}}))
        << "every step is stored as it is taken";
    client.Enter(5);
    client.session->OnExitDungeon().Get();

    ASSERT_EQ(client.connection.sent.size(), 1u);
    const auto& request = dynamic_cast<const ExecuteDungeonRequest&>(*client.connection.sent[0]);
    EXPECT_EQ(request.scrollId, client.scroll->id);
    EXPECT_EQ(request.sequence, (std::vector<std::int32_t>{0, 1, 4, 3, 2, 5}));
    EXPECT_EQ(request.roomResults, (std::vector<std::int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(request.choices, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(request.completion, ExecuteDungeonRequest::CompletionType::Win);
    EXPECT_FALSE(client.StoredNow().has_value()) << "a walk the server took is forgotten";

    // The server's side: the shared walk and rooms, fed only with the request.
    WalkWorld server;
    FillCave(server);
    // The choices are queued before the first tile is entered, so the shrine's room finds its
    // answer there when the replay reaches it.
    for (const std::int32_t choice : request.choices)
    {
        server.recorded->Enqueue(choice);
    }
    const auto row = server.inventoryWorld.inventory.GetInstances(InventoryWorld::SCROLL, InventoryWorld::CAVE)->at(0);
    // The row's level is set before the session is built on it; the row comparison at the end
    // would show any difference from the client's scroll.
    row->level = WalkWorld::LEVEL;
    Core::DungeonSession replay(row->id, CaveMap(server), server.systems,
                                std::make_shared<Core::PartyVariable>(server.party));
    replay.OnEnterDungeon();
    std::vector<std::int32_t> results;
    for (const std::int32_t tile : request.sequence)
    {
        // A tile without a room returns an empty optional and adds no result. The six tiles of the
        // request therefore give four results, the same way the client counts them.
        if (auto room = replay.OnEnterTile(tile))
        {
            results.push_back(room->Get());
        }
    }
    EXPECT_EQ(results, request.roomResults);
    replay.OnExitDungeon().Get();
    EXPECT_EQ(Statuses(*server.party), Statuses(*client.world.party));
    EXPECT_EQ(Statuses(*server.party), (std::vector<std::string>{"Cursed"}));
    // Row for row, ids and counters included: the hoard's gold, the party and the scroll.
    EXPECT_EQ(server.inventoryWorld.Rows(), client.world.inventoryWorld.Rows());
    const auto gold = server.inventoryWorld.inventory.GetInstances(InventoryWorld::RESOURCE, InventoryWorld::GOLD);
    // GetInstances may return null when there are no such rows, so pointer and size are both
    // checked before at(0) is used.
    ASSERT_TRUE(gold != nullptr && gold->size() == 1u) << "the hoard was granted";
    EXPECT_EQ(gold->at(0)->value, 5);
}

TEST(QuarrinDungeonSessionTest, AWalkKilledInARoomAndAgainInItsReplayComesBackWhole)
{
    ::Testing::TempFolder folder;
    // The gate and the task are declared outside the block so that they outlive all three clients.
    std::shared_ptr<Core::AwaitToken<std::int32_t>> firstGate;
    std::optional<Core::Task<std::int32_t>> firstShrine;
    {
        ClientStart first(folder.Path());
        first.session->OnEnterDungeon();
        first.Enter(1);
        first.Enter(2);
        // The token has no result yet, so the shrine's room stops while it waits for an answer.
        // That leaves the walk in the middle of a step, as a killed client would.
        first.gate = firstGate = std::make_shared<Core::AwaitToken<std::int32_t>>();
        firstShrine = first.session->OnEnterTile(4);

        // The second start opens the same folder while the first is still inside the shrine's
        // room, so it sees just what had been stored by then.
        ClientStart second(folder.Path());
        const std::optional<StoredWalk> stored = second.StoredNow();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->tilesEntered, (std::vector<std::int32_t>{1, 2, 4}));
        // Three tiles but two results: a tile is stored on entry, its result only when its room
        // has ended.
        EXPECT_EQ(stored->cachedTileResults, (std::vector<std::int32_t>{1, 1}));
        EXPECT_TRUE(stored->recordedChoices.empty()) << "the shrine was never answered";

        second.gate = std::make_shared<Core::AwaitToken<std::int32_t>>();
        Core::Task<> replay = second.session->Restore(*stored);
        EXPECT_FALSE(replay.IsCompleted()) << "the replay waits at the shrine";

        // This start sets no gate, so the shrine is answered at once and the replay can run to its
        // end.
        ClientStart third(folder.Path());
        EXPECT_EQ(third.StoredNow(), stored) << "a replay cut short leaves the stored walk as it was";
        Core::Task<> secondReplay = third.session->Restore(*third.StoredNow());
        secondReplay.Get();
        EXPECT_EQ(third.session->tilesEntered(), (std::vector<std::int32_t>{1, 2, 4}));
        EXPECT_EQ(third.session->cachedTileResults(), (std::vector<std::int32_t>{1, 1, 1}));
        EXPECT_EQ(third.session->recordedChoices(), (std::vector<std::int32_t>{1}));
        EXPECT_EQ(Statuses(*third.world.party), (std::vector<std::string>{"Cursed"}));
        // This start has a world of its own, so the gold and the curse come from rooms run during
        // the replay. Cached results alone would have brought neither.
        EXPECT_EQ(third.world.rewards.GetInsecureAmount(InventoryWorld::RESOURCE, InventoryWorld::GOLD), 5);
        EXPECT_EQ(third.StoredNow(), (StoredWalk{third.scroll->id, {1, 2, 4}, {1, 1, 1}, {1}}))
            << "the replayed walk is stored once it has ended";

        // The earlier starts' rooms end before their worlds go.
        second.gate->SetResult(1);
        replay.Get();
        firstGate->SetResult(1);
        firstShrine->Get();
    }
}

TEST(QuarrinDungeonSessionTest, AWalkAnsweredFromItsStoredChoicesAsksNothingAndRecordsEachAnswerOnce)
{
    ::Testing::TempFolder folder;
    ClientStart client(folder.Path());
    // The live answer differs from the stored choice, and the party's status tells them apart: 1
    // curses and 0 blesses.
    client.answer = 0;
    // The stored walk has the shrine's choice but no result for tile 4, as when a client ends
    // after the answer and before the end of the room.
    client.session->Restore(StoredWalk{client.scroll->id, {4}, {}, {1}}).Get();
    EXPECT_EQ(Statuses(*client.world.party), (std::vector<std::string>{"Cursed"})) << "the stored answer, not 0";
    // The one stored choice is used up by now, so the second visit asks and gets 0. The recorded
    // list becomes 1, 0; had the replay recorded its own answer a second time, it would be 1, 1,
    // 0.
    client.Enter(4);
    EXPECT_EQ(client.session->recordedChoices(), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(Statuses(*client.world.party), (std::vector<std::string>{"Cursed", "Blessed"}));
}

TEST(QuarrinDungeonSessionTest, AWalkTheServerDidNotTakeStaysStoredAndAWalkWithoutItsScrollIsKept)
{
    ::Testing::TempFolder folder;
    {
        ClientStart client(folder.Path());
        // A null reply stands for a request that was sent but got no answer.
        client.reply = nullptr;
        client.session->OnEnterDungeon();
        client.Enter(1);
        client.session->OnPlayerDeath().Get();
        const auto& request = dynamic_cast<const ExecuteDungeonRequest&>(*client.connection.sent.at(0));
        EXPECT_EQ(request.completion, ExecuteDungeonRequest::CompletionType::Lose);
    }
    // The first client is gone by now, so everything this one knows of the walk comes from the
    // folder.
    ClientStart next(folder.Path());
    const std::optional<StoredWalk> kept = next.StoredNow();
    ASSERT_TRUE(kept.has_value()) << "the next start finds the walk the server never took";
    EXPECT_EQ(kept->tilesEntered, (std::vector<std::int32_t>{1}));
    {
        // The context lives only for this block, so the removal is over before the walk is looked
        // up.
        const Core::InventoryContext scope = next.world.inventoryWorld.inventory.GetContext();
        next.world.inventoryWorld.inventory.Remove(next.scroll, next.world.context);
    }
    {
        // The expectation covers this one lookup, which fails because the walk's scroll id matches
        // no row in the inventory.
        const ::Testing::ExpectLog missing("Could not find dungeon/scroll item type from Id " +
                                           std::to_string(next.scroll->id) + " in inventory");
        EXPECT_FALSE(next.StoredNow().has_value()) << "nothing to replay from";
    }
    // The row may come back with the next sync, and the walk with it.
    EXPECT_FALSE(next.storage->Load(PLAYER, QuarrinDungeonManager::STORAGE_KEY).IsNone()) << "kept, not deleted";
    // The manager still holds the walk it read, although StoredNow offers none while the scroll's
    // row is missing.
    ASSERT_TRUE(next.manager->storedWalk().has_value());
    EXPECT_EQ(next.manager->storedWalk()->tilesEntered, (std::vector<std::int32_t>{1}));
}

// EndDungeonSession first empties the current session. The later checks then show that
// UpdateDungeonSession alone both makes the walk current again and stores it.
TEST(QuarrinDungeonManagerTest, EverySaveOfAWalkMakesItTheCurrentOne)
{
    ::Testing::TempFolder folder;
    ClientStart client(folder.Path());
    client.session->OnEnterDungeon();
    ASSERT_EQ(client.manager->currentSession(), client.session);
    client.manager->EndDungeonSession(*client.session);
    ASSERT_EQ(client.manager->currentSession(), nullptr);

    client.manager->UpdateDungeonSession(client.session);
    EXPECT_EQ(client.manager->currentSession(), client.session);
    EXPECT_EQ(client.StoredNow(), client.session->Stored());
}

TEST(QuarrinDungeonManagerTest, AStepWhoseSaveFailsIsLoggedAndTheWalkGoesOn)
{
    ::Testing::TempFolder folder;
    ClientStart client(folder.Path());
    client.session->OnEnterDungeon();
    client.Enter(0);
    // The store lets go of its file, so every save from here on fails, from the tile's worker as well.
    client.storage->Reset();
    {
        ::Testing::ExpectLog failed("The stored blobs are not open", 2);
        // A step onto a room saves twice, once as the tile is entered and once when its result is
        // known, so a closed store logs two failures for this one step.
        EXPECT_EQ(client.Enter(1), 1) << "the room ran, and the step ended normally";
    }
    EXPECT_EQ(client.manager->currentSession(), client.session);
    EXPECT_EQ(client.session->Stored().tilesEntered, (std::vector<std::int32_t>{0, 1}));
    // The store is opened again only to read it. It still holds tile 0 alone, while the session in
    // memory has gone on to tiles 0 and 1.
    client.storage->Initialize();
    EXPECT_EQ(client.StoredNow(), (StoredWalk{client.scroll->id, {0}, {}, {}})) << "what was stored stays";
}

TEST(QuarrinDungeonSessionTest, EitherReplyOfSuccessForgetsTheWalkAndAnyOtherKeepsIt)
{
    struct Case
    {
        const char* name;
        Core::ResponsePtr reply;
        // True when the walk must still be both stored and current after the exit.
        bool kept;
    };
    const Case cases[] = {
        {"success", std::make_shared<Core::SuccessResponse>(), false},
        {"the dungeon's own reply", std::make_shared<Shared::NetMessages::ExecuteDungeonResponse>(), false},
        {"no reply", nullptr, true},
    };
    // Each case gets its own folder and client, so a walk kept by one case cannot be found by the
    // next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::Testing::TempFolder folder;
        ClientStart client(folder.Path());
        client.reply = c.reply;
        client.session->OnEnterDungeon();
        client.Enter(2);
        client.Enter(5);
        client.session->OnExitDungeon().Get();
        EXPECT_EQ(!client.storage->Load(PLAYER, QuarrinDungeonManager::STORAGE_KEY).IsNone(), c.kept);
        EXPECT_EQ(client.manager->currentSession() != nullptr, c.kept);
        EXPECT_EQ(
            client.world.inventoryWorld.inventory.GetCurrent(InventoryWorld::RESOURCE, InventoryWorld::GOLD).amount, 5)
            << "the inventory is committed whatever the server said";
    }
}

// A client killed between the two writes at the end of a walk keeps the walk's rewards: the inventory is
// written while the walk is still stored, and only then is the stored walk forgotten.
TEST(QuarrinDungeonSessionTest, TheEndOfAWalkWritesItsRewardsBeforeItForgetsTheStoredWalk)
{
    ::Testing::TempFolder folder;
    ClientStart client(folder.Path());
    // A snapshot taken at one inventory write: the gold in the stored rows, and whether the walk
    // was still stored at that moment.
    struct Write
    {
        std::int64_t storedGold;
        bool walkStored;
    };
    std::vector<Write> writes;
    // The hook reads both stores from inside the inventory's write, which makes their order
    // visible. Looking only after the exit would show the same end state for either order.
    client.world.inventoryWorld.storage->onWrite = [&]
    {
        std::int64_t gold = 0;
        for (const auto& [id, row] : client.world.inventoryWorld.storage->Stored())
        {
            gold += row.type == InventoryWorld::RESOURCE && row.subType == InventoryWorld::GOLD ? row.value : 0;
        }
        writes.push_back({gold, !client.storage->Load(PLAYER, QuarrinDungeonManager::STORAGE_KEY).IsNone()});
    };
    client.session->OnEnterDungeon();
    client.Enter(2);
    client.Enter(5);
    client.session->OnExitDungeon().Get();

    // The first write that holds the hoard's 5 gold is the one that matters, since the inventory
    // may be written before the reward and again after it.
    const auto rewarded =
        std::find_if(writes.begin(), writes.end(), [](const Write& write) { return write.storedGold == 5; });
    // The iterator is dereferenced next, so a missing write has to stop the test here.
    ASSERT_NE(rewarded, writes.end()) << "the hoard's gold was written";
    EXPECT_TRUE(rewarded->walkStored) << "the walk was still stored when its rewards were written";
    EXPECT_TRUE(client.storage->Load(PLAYER, QuarrinDungeonManager::STORAGE_KEY).IsNone()) << "and is forgotten after";
}

TEST(QuarrinDungeonManagerTest, TheStartJobEndsOnceTheStoredWalkIsReadAndAStopKeepsTheBlob)
{
    ::Testing::TempFolder folder;
    {
        ClientStart first(folder.Path());
        first.session->OnEnterDungeon();
        first.Enter(1);
    }
    ClientStart next(folder.Path());
    {
        ::Testing::FramePump pump;
        // The start may take several frames, so the pump runs them until the job reports that it
        // is complete.
        const auto job = next.manager->StartSystem();
        EXPECT_TRUE(pump.RunUntil([&job] { return job->IsComplete(); }));
    }
    ASSERT_TRUE(next.manager->storedWalk().has_value());
    EXPECT_EQ(next.manager->storedWalk()->tilesEntered, (std::vector<std::int32_t>{1}));

    // Stopping drops the walk held in memory but leaves the stored blob, from which the next
    // lookup reads it again.
    next.manager->StopSystem(Core::ResetSettings::Default);
    EXPECT_FALSE(next.manager->storedWalk().has_value());
    EXPECT_TRUE(next.StoredNow().has_value()) << "a soft restart finds the walk again";

    // ResetSession keeps the scroll id but clears tiles, results and choices: the stored tile 1 is
    // gone, yet there is still a walk for the same scroll.
    next.manager->ResetSession();
    EXPECT_EQ(next.StoredNow(), (StoredWalk{next.scroll->id, {}, {}, {}}))
        << "after a game-data update the walk starts again from its entrance";
}

TEST(QuarrinDungeonManagerTest, AStoredWalkIsReplayedOnlyFromADungeonOrScrollRow)
{
    ::Testing::TempFolder folder;
    {
        ClientStart first(folder.Path());
        first.session->OnEnterDungeon();
    }
    ClientStart next(folder.Path());
    // The row keeps its id and changes only its type, so the lookup finds it and then turns it
    // down for its kind.
    next.scroll->type = Core::GetID("Resource");
    {
        const ::Testing::ExpectLog wrongKind("was not found to be a dungeon or scroll type");
        EXPECT_FALSE(next.StoredNow().has_value());
    }
    EXPECT_FALSE(next.storage->Load(PLAYER, QuarrinDungeonManager::STORAGE_KEY).IsNone()) << "kept, not deleted";
    // With the type put right the same blob is usable again, which shows that the refusal changed
    // nothing in the store.
    next.scroll->type = Core::GetID("Dungeon");
    EXPECT_TRUE(next.StoredNow().has_value());
}

TEST(ExpeditionStartTest, EveryStartEndsAndLeavesTheScrollADungeonRow)
{
    struct Case
    {
        const char* name;
        // Whether the start request gets a success; every other request gets a null reply in both
        // cases.
        bool serverStarts;
        std::int32_t typeAfter;
    };
    const Case cases[] = {
        {"refused", false, Core::GetID("Dungeon")},
        {"started but not synchronised", true, Core::GetID("Dungeon")},
    };
    for (const Case& c : cases)
    {
        ::Testing::TempFolder folder;
        ClientStart client(folder.Path());
        // The answer depends on the type of request, so a run can pass the start and then fail at
        // the request after it.
        client.connection.answer = [&c](const Core::BaseRequestMessage& request) -> Core::ResponsePtr
        {
            const bool start = dynamic_cast<const Shared::NetMessages::StartDungeonRequest*>(&request) != nullptr;
            return start && c.serverStarts ? std::make_shared<Core::SuccessResponse>() : nullptr;
        };
        auto run = StartExpeditionRun(client.world.systems, std::make_shared<Core::PartyVariable>(client.world.party),
                                      client.scroll);
        // Nothing here would move a pending run on, so it must have completed before Get is
        // called.
        ASSERT_TRUE(run.IsCompleted()) << c.name;
        EXPECT_EQ(run.Get(), nullptr) << c.name;
        EXPECT_EQ(client.scroll->type, c.typeAfter) << c.name;
        // A refused start stops after its one request. An accepted start sends a second one, which
        // gets no reply, and the run still ends with a null result.
        EXPECT_EQ(client.connection.sent.size(), c.serverStarts ? 2u : 1u) << c.name;
    }
}

} // namespace
} // namespace Quarrin
