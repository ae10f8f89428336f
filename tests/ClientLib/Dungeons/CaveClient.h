#pragma once
// The client's walk of a small cave over the real blob store: each `ClientStart` is one start of the client,
// reopening the store from its folder, with the player at the cave's shrine answering as told.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Dungeons/QuarrinChoiceLibrary.h"
#include "ClientLib/Dungeons/QuarrinDungeonManager.h"
#include "ClientLib/Dungeons/QuarrinDungeonSession.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Tasks/AwaitToken.h"
#include "SharedLib/Dungeons/DungeonData.h"
#include "SharedLib/Rooms/WalkWorld.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Messages/Responses.h"

namespace Quarrin::Cave
{

namespace Keys = Core::Data::Consts;
using ::Testing::InventoryWorld;
using ::Testing::WalkWorld;

inline constexpr std::int64_t PLAYER = 1;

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
inline void FillCave(WalkWorld& world)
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

/// The cave's layout: the entrance on 0, rock on 3, rooms on 1, 2, 4 and 5.
inline std::shared_ptr<Core::Data::Dungeon> CaveRecord()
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
        record->dungeonRoomsByIndex.insert_or_assign(index, std::make_shared<decltype(room)>(room));
    }
    record->randomSeed = 77;
    return record;
}

inline std::shared_ptr<Core::DungeonMap> CaveMap(WalkWorld& world)
{
    auto map = std::make_shared<Core::DungeonMap>(CaveRecord());
    const auto cave = world.inventoryWorld.data.data->GetData<Core::Data::DungeonDefinition>("Cave", true);
    map->Init(77, *cave, WalkWorld::LEVEL, world.context);
    map->context().Set(Keys::RewardMultiplier, 1.0f);
    return map;
}

inline std::vector<std::string> Statuses(const Core::EntityInstance& party)
{
    std::vector<std::string> names;
    for (const auto& status : party.statusContainer.AllStatuses())
    {
        names.emplace_back(status->DefinitionName());
    }
    return names;
}

/// The repository of pre-made maps, holding only the cave: a walk of the cave's scroll is a walk of its layout.
class StoredCave final : public Core::Object, public Core::IDungeonData
{
public:
    Core::ObservedVariable<std::shared_ptr<const Core::DungeonDictionary>>& dungeonDataByName() override
    {
        return m_byName;
    }
    Core::Task<> LoadDungeonData() override { return Core::Tasks::Completed(); }
    bool TryGetDungeonByName(std::string_view name, std::shared_ptr<Core::DungeonMap>& dungeon) const override
    {
        dungeon = GetDungeonByName(name);
        return dungeon != nullptr;
    }
    std::shared_ptr<Core::DungeonMap> GetDungeonByName(std::string_view name) const override
    {
        return name == "Cave" ? std::make_shared<Core::DungeonMap>(CaveRecord()) : nullptr;
    }
    void Reset() override {}

private:
    Core::ObservedVariable<std::shared_ptr<const Core::DungeonDictionary>> m_byName;
};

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
        connection.storage.userId.SetValue(PLAYER);
        world.systems.RegisterSystem<Core::IDungeonManager>(manager, false);
        world.systems.RegisterSystem<Core::IPlayerChoiceLibrary>(
            ::Testing::Unowned<Core::IPlayerChoiceLibrary>(*choices), false);
        world.systems.RegisterSystem<Core::IConnectionManager>(::Testing::Unowned<Core::IConnectionManager>(connection),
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
    ::Testing::AnsweringConnection connection;
    std::shared_ptr<Core::EngineBlobStorage> storage;
    Core::BlobManager blobs{connection, storage};
    std::shared_ptr<QuarrinDungeonManager> manager = std::make_shared<QuarrinDungeonManager>(blobs, connection);
    std::shared_ptr<QuarrinChoiceLibrary> choices = std::make_shared<QuarrinChoiceLibrary>();
    std::int32_t answer = 1;
    std::shared_ptr<Core::AwaitToken<std::int32_t>> gate;
    Core::ResponsePtr reply = std::make_shared<Core::SuccessResponse>();
    Core::InventoryRow scroll;
    std::shared_ptr<QuarrinDungeonSession> session;
};

} // namespace Quarrin::Cave
