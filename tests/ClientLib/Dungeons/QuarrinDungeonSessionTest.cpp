#include <gtest/gtest.h>

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Dungeons/ExpeditionStart.h"
#include "ClientLib/Dungeons/QuarrinChoiceLibrary.h"
#include "ClientLib/Dungeons/QuarrinDungeonManager.h"
#include "ClientLib/Dungeons/QuarrinDungeonSession.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Tasks/AwaitToken.h"
#include "SharedLib/Rooms/WalkWorld.h"
#include "Support/TempFolder.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Messages/Responses.h"

namespace Quarrin
{
namespace
{

namespace Keys = Core::Data::Consts;
using Shared::NetMessages::ExecuteDungeonRequest;
using Testing::InventoryWorld;
using Testing::WalkWorld;

constexpr std::int64_t PLAYER = 1;

/// The player at the shrine: answers `answer`, or waits for `gate` while one is set.
class Shrinegoer : public Core::IPlayerChoice
{
public:
    explicit Shrinegoer(std::int32_t& answer, std::shared_ptr<Core::AwaitToken<std::int32_t>>& gate)
        : m_answer(answer), m_gate(gate)
    {
    }
    Core::Task<std::int32_t> GetChoice(Core::ContextContainer&) override
    {
        if (const auto gate = m_gate)
        {
            co_return co_await *gate;
        }
        co_return m_answer;
    }

private:
    std::int32_t& m_answer;
    std::shared_ptr<Core::AwaitToken<std::int32_t>>& m_gate;
};

/// The rooms of the 3 × 2 "Cave": the entrance on 0, a hall on 1, a hoard of 5 gold on 2, a shrine offering
/// "Blessed" or "Cursed" on 4 and the stairs on 5.
void FillCave(WalkWorld& world)
{
    world.Room("Hall", "Empty");
    world.Room("Hoard", "ObtainableTreasure", "Pile");
    world.Room("Shrine", "PlayerStatus", "Omens");
    world.Room("Stairs", "Exit");
    auto pile = world.inventoryWorld.data.Add<Core::Data::ObtainablesDefinition>("Pile");
    pile->obtainables = {Core::Data::BoostableObtainable("Resource", "Gold", Core::Data::BoostableNumber(5))};
    world.inventoryWorld.data.Add<Core::Data::StatusDefinition>("Blessed");
    world.inventoryWorld.data.Add<Core::Data::StatusDefinition>("Cursed");
    world.inventoryWorld.tuning->orderedNames["Omens"] = {"Blessed", "Cursed"};
    world.inventoryWorld.data.Add<Core::Data::DungeonDefinition>("Cave");
    world.inventoryWorld.GiveRows(InventoryWorld::SCROLL, InventoryWorld::CAVE, {1});
}

std::shared_ptr<Core::DungeonMap> CaveMap(WalkWorld& world)
{
    auto record = std::make_shared<Core::Data::Dungeon>();
    record->width = 3;
    record->height = 2;
    record->map = std::vector<std::uint8_t>{1, 8, 8, 0, 8, 2};
    record->pathMap.assign(6, Core::Data::DungeonPath::None);
    for (const auto& [index, name] : {std::pair{1, "Hall"}, {2, "Hoard"}, {4, "Shrine"}, {5, "Stairs"}})
    {
        Core::Data::SavedRoomInstance room;
        room.definitionName = Core::RecordText(name);
        room.level = 9;
        record->dungeonRoomsByIndex.insert_or_assign(index, room);
    }
    auto map = std::make_shared<Core::DungeonMap>(record);
    const auto cave = world.inventoryWorld.data.data->GetData<Core::Data::DungeonDefinition>("Cave", true);
    map->Init(77, *cave, WalkWorld::LEVEL, world.context);
    map->context().Set(Keys::RewardMultiplier, 1.0f);
    return map;
}

std::vector<std::string> Statuses(const Core::EntityInstance& party)
{
    std::vector<std::string> names;
    for (const auto& status : party.statusContainer.AllStatuses())
    {
        names.emplace_back(status->DefinitionName());
    }
    return names;
}

/// One start of the client: its game world, the blob store in `folder` (reopened from disk by every start)
/// and a walk of the cave's scroll.
class ClientStart
{
public:
    explicit ClientStart(const std::filesystem::path& folder)
        : storage(std::make_shared<Core::EngineBlobStorage>(folder))
    {
        FillCave(world);
        blobs.StartSystem();
        world.systems.RegisterSystem<QuarrinDungeonManager>(manager, false);
        world.systems.RegisterSystem<Core::IPlayerChoiceLibrary>(Testing::Unowned<Core::IPlayerChoiceLibrary>(*choices),
                                                                 false);
        world.systems.RegisterSystem<Core::IConnectionManager>(Testing::Unowned<Core::IConnectionManager>(connection),
                                                               false);
        choices->SetChoice("StatusChoice", std::make_unique<Shrinegoer>(answer, gate));
        connection.answer = [this](const Core::BaseRequestMessage&) { return reply; };
        scroll = world.inventoryWorld.inventory.GetInstances(InventoryWorld::SCROLL, InventoryWorld::CAVE)->at(0);
        scroll->level = WalkWorld::LEVEL;
        session = std::make_shared<QuarrinDungeonSession>(scroll->id, CaveMap(world), world.systems,
                                                          std::make_shared<Core::PartyVariable>(world.party));
    }

    std::int32_t Enter(std::int32_t tile) { return session->OnEnterTile(tile)->Get(); }

    std::optional<StoredWalk> StoredNow() { return manager->LoadStoredWalk(world.inventoryWorld.inventory); }

    WalkWorld world;
    Testing::AnsweringConnection connection;
    std::shared_ptr<Core::EngineBlobStorage> storage;
    Core::BlobManager blobs{connection, storage};
    std::shared_ptr<QuarrinDungeonManager> manager = std::make_shared<QuarrinDungeonManager>(blobs, PLAYER);
    std::shared_ptr<QuarrinChoiceLibrary> choices = std::make_shared<QuarrinChoiceLibrary>();
    std::int32_t answer = 1;
    std::shared_ptr<Core::AwaitToken<std::int32_t>> gate;
    Core::ResponsePtr reply = std::make_shared<Core::SuccessResponse>();
    Core::InventoryRow scroll;
    std::shared_ptr<QuarrinDungeonSession> session;
};

TEST(QuarrinDungeonSessionTest, TheSubmittedWalkReplaysOnTheSharedRoomsToTheSameRows)
{
    Testing::TempFolder folder;
    ClientStart client(folder.Path());
    client.session->OnEnterDungeon();
    for (const std::int32_t tile : {0, 1, 4, 3, 2})
    {
        client.Enter(tile);
    }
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
    for (const std::int32_t choice : request.choices)
    {
        server.recorded->Enqueue(choice);
    }
    const auto row = server.inventoryWorld.inventory.GetInstances(InventoryWorld::SCROLL, InventoryWorld::CAVE)->at(0);
    row->level = WalkWorld::LEVEL;
    Core::DungeonSession replay(row->id, CaveMap(server), server.systems,
                                std::make_shared<Core::PartyVariable>(server.party));
    replay.OnEnterDungeon();
    std::vector<std::int32_t> results;
    for (const std::int32_t tile : request.sequence)
    {
        if (auto room = replay.OnEnterTile(tile))
        {
            results.push_back(room->Get());
        }
    }
    EXPECT_EQ(results, request.roomResults);
    EXPECT_EQ(Statuses(*server.party), Statuses(*client.world.party));
    EXPECT_EQ(Statuses(*server.party), (std::vector<std::string>{"Cursed"}));
}

TEST(QuarrinDungeonSessionTest, AWalkKilledInARoomAndAgainInItsReplayComesBackWhole)
{
    Testing::TempFolder folder;
    std::shared_ptr<Core::AwaitToken<std::int32_t>> firstGate;
    std::optional<Core::Task<std::int32_t>> firstShrine;
    {
        ClientStart first(folder.Path());
        first.session->OnEnterDungeon();
        first.Enter(1);
        first.Enter(2);
        first.gate = firstGate = std::make_shared<Core::AwaitToken<std::int32_t>>();
        firstShrine = first.session->OnEnterTile(4);

        ClientStart second(folder.Path());
        const std::optional<StoredWalk> stored = second.StoredNow();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->tilesEntered, (std::vector<std::int32_t>{1, 2, 4}));
        EXPECT_EQ(stored->cachedTileResults, (std::vector<std::int32_t>{1, 1}));
        EXPECT_TRUE(stored->recordedChoices.empty()) << "the shrine was never answered";

        second.gate = std::make_shared<Core::AwaitToken<std::int32_t>>();
        Core::Task<> replay = second.session->Restore(*stored);
        EXPECT_FALSE(replay.IsCompleted()) << "the replay waits at the shrine";

        ClientStart third(folder.Path());
        EXPECT_EQ(third.StoredNow(), stored) << "a replay cut short leaves the stored walk as it was";
        Core::Task<> secondReplay = third.session->Restore(*third.StoredNow());
        secondReplay.Get();
        EXPECT_EQ(third.session->tilesEntered(), (std::vector<std::int32_t>{1, 2, 4}));
        EXPECT_EQ(third.session->cachedTileResults(), (std::vector<std::int32_t>{1, 1, 1}));
        EXPECT_EQ(third.session->recordedChoices(), (std::vector<std::int32_t>{1}));
        EXPECT_EQ(Statuses(*third.world.party), (std::vector<std::string>{"Cursed"}));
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
    Testing::TempFolder folder;
    ClientStart client(folder.Path());
    client.answer = 0;
    client.session->Restore(StoredWalk{client.scroll->id, {4}, {}, {1}}).Get();
    EXPECT_EQ(Statuses(*client.world.party), (std::vector<std::string>{"Cursed"})) << "the stored answer, not 0";
    client.Enter(4);
    EXPECT_EQ(client.session->recordedChoices(), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(Statuses(*client.world.party), (std::vector<std::string>{"Cursed", "Blessed"}));
}

TEST(QuarrinDungeonSessionTest, AWalkTheServerDidNotTakeStaysStoredAndAWalkWithoutItsScrollIsDropped)
{
    Testing::TempFolder folder;
    {
        ClientStart client(folder.Path());
        client.reply = nullptr;
        client.session->OnEnterDungeon();
        client.Enter(1);
        client.session->OnPlayerDeath().Get();
        const auto& request = dynamic_cast<const ExecuteDungeonRequest&>(*client.connection.sent.at(0));
        EXPECT_EQ(request.completion, ExecuteDungeonRequest::CompletionType::Lose);
    }
    ClientStart next(folder.Path());
    const std::optional<StoredWalk> kept = next.StoredNow();
    ASSERT_TRUE(kept.has_value()) << "the next start finds the walk the server never took";
    EXPECT_EQ(kept->tilesEntered, (std::vector<std::int32_t>{1}));
    {
        const Core::InventoryContext scope = next.world.inventoryWorld.inventory.GetContext();
        next.world.inventoryWorld.inventory.Remove(next.scroll, next.world.context);
    }
    EXPECT_FALSE(next.StoredNow().has_value());
    EXPECT_TRUE(next.storage->Load(PLAYER, QuarrinDungeonManager::STORAGE_KEY).IsNone());
}

TEST(ExpeditionStartTest, AStartTheServerRefusesGivesTheScrollBackAndEveryStartEnds)
{
    struct Case
    {
        const char* name;
        bool serverStarts;
        std::int32_t typeAfter;
    };
    const Case cases[] = {
        {"refused", false, InventoryWorld::SCROLL},
        {"started but not synchronised", true, Core::GetID("Dungeon")},
    };
    for (const Case& c : cases)
    {
        Testing::TempFolder folder;
        ClientStart client(folder.Path());
        client.connection.answer = [&c](const Core::BaseRequestMessage& request) -> Core::ResponsePtr
        {
            const bool start = dynamic_cast<const Shared::NetMessages::StartDungeonRequest*>(&request) != nullptr;
            return start && c.serverStarts ? std::make_shared<Core::SuccessResponse>() : nullptr;
        };
        auto run = StartExpeditionRun(client.world.systems, std::make_shared<Core::PartyVariable>(client.world.party),
                                      client.scroll);
        ASSERT_TRUE(run.IsCompleted()) << c.name;
        EXPECT_EQ(run.Get(), nullptr) << c.name;
        EXPECT_EQ(client.scroll->type, c.typeAfter) << c.name;
        EXPECT_EQ(client.connection.sent.size(), c.serverStarts ? 2u : 1u) << c.name;
    }
}

} // namespace
} // namespace Quarrin
