#pragma once
// A registry for rooms and walks: the inventory over a store in memory, the entity manager, the reward
// container with a salvager that remembers what it was offered, rules that run scripts, the probability system, the
// replaying choice library, a recorder of objective events, and the room library. The party is one entity with 50
// health.

#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Choices/PlayerChoiceLibrary.h"
#include "SharedLib/Choices/RecordedChoices.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Probability/Probability.h"
#include "SharedLib/Rewards/RewardContainer.h"
#include "SharedLib/Rooms/RoomLibrary.h"
#include "SharedLib/Salvager/ISalvagerStock.h"
#include "SharedLib/Statuses/StatusWorld.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"

namespace Testing
{

template <typename T>
std::shared_ptr<T> Unowned(T& object)
{
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}

class ObjectiveRecorder : public Core::Object, public RecordedObjectives
{
};

class ChoiceLibrary : public Core::Object, public Core::PlayerChoiceLibrary
{
};

class RecordedSalvage : public Core::Object, public Core::ISalvagerStock
{
public:
    void AddItems(const Core::InventoryRow&, std::vector<Core::Data::Obtainable>& obtainables, Core::CoreRandom&,
                  const Core::BoostMap*, Core::ContextContainer&) override
    {
        offered.insert(offered.end(), obtainables.begin(), obtainables.end());
    }
    std::vector<Core::Data::Obtainable> offered;
};

class WalkWorld
{
public:
    static constexpr std::int32_t LEVEL = 4;

    WalkWorld()
        : entities(Core::EntityManager::Services{inventoryWorld.data.reference, &systems, nullptr,
                                                 &inventoryWorld.rules, &inventoryWorld.inventory, &roomObjectives,
                                                 &choices}),
          rewards(&inventoryWorld.dataCenter,
                  Core::RewardContainer::Services{&inventoryWorld.inventory, inventoryWorld.data.reference.get(),
                                                  &entities, &salvage}),
          probability(inventoryWorld.data.reference.get())
    {
        systems.RegisterSystem<Core::DataRef<Core::Data::IGameData>>(inventoryWorld.data.reference, false);
        systems.RegisterSystem<Core::Data::IGameData>(inventoryWorld.data.data, false);
        systems.RegisterSystem<Core::IRulesSystem>(Unowned<Core::IRulesSystem>(scriptedRules), false);
        systems.RegisterSystem<Core::IInventoryManager>(Unowned<Core::IInventoryManager>(inventoryWorld.inventory),
                                                        false);
        systems.RegisterSystem<Core::IEntityManager>(Unowned<Core::IEntityManager>(entities), false);
        systems.RegisterSystem<Core::IRewardContainer>(Unowned<Core::IRewardContainer>(rewards), false);
        systems.RegisterSystem<Core::IObjectiveSystem>(Unowned<Core::IObjectiveSystem>(roomObjectives), false);
        systems.RegisterSystem<Core::IProbability>(Unowned<Core::IProbability>(probability), false);
        systems.RegisterSystem<Core::IPlayerChoiceLibrary>(Unowned<Core::IPlayerChoiceLibrary>(choices), false);
        systems.RegisterSystem<Core::IRoomLibrary>(Unowned<Core::IRoomLibrary>(rooms), false);
        rooms.SetCollaborators(systems);

        inventoryWorld.tuning->globalVariables["DungeonFailSalvage"] = "LostAndFound";
        auto partyKind = inventoryWorld.data.Add<Core::Data::EntityDefinition>("Party");
        Core::Data::DataDictionary<Core::Data::BoostableNumber> stats;
        stats.Add("Health", Core::Data::BoostableNumber(50));
        partyKind->defaultStats = std::move(stats);
        partyKind->AfterRead();
        inventoryWorld.StartNewPlayer();
        inventoryWorld.GiveRows(Core::Data::Consts::Salvager, Core::GetID("LostAndFound"), {1});
        inventoryWorld.SetPolicy(InventoryWorld::RESOURCE, InventoryWorld::GOLD, 1e9, 1e9);
        context.Set(Core::Data::Consts::BoostMap, Core::Value(std::make_shared<Core::BoostMap>()));
        context.Set(Core::Data::Consts::Choices, Core::Value(recorded));
        party = entities.CreateEntityInstance(Core::GetID("Party"), 0, LEVEL, context, 1, nullptr);
    }

    ~WalkWorld()
    {
        if (party != nullptr)
        {
            party->Release();
        }
    }

    WalkWorld(const WalkWorld&) = delete;
    WalkWorld& operator=(const WalkWorld&) = delete;

    /// A room definition of `type` with `content`, added to the data.
    std::shared_ptr<Core::Data::RoomDefinition> Room(const std::string& name, const std::string& type,
                                                     const std::string& content = {})
    {
        auto room = inventoryWorld.data.Add<Core::Data::RoomDefinition>(name);
        room->type = Core::RecordText(type);
        room->content = Core::RecordText(content);
        return room;
    }

    /// The parameters of a run of `room` in `roomContext` at LEVEL.
    Core::RoomExecutionParameters Parameters(const std::shared_ptr<Core::Data::RoomDefinition>& room,
                                             Core::ContextContainer& roomContext)
    {
        Core::RoomExecutionParameters parameters;
        parameters.dungeonDefinitionName = "Cave";
        parameters.context = &roomContext;
        parameters.playerLoadout = party;
        parameters.roomDefinition = room;
        parameters.roomLevel = LEVEL;
        return parameters;
    }

    InventoryWorld inventoryWorld;
    /// Rules of rooms and statuses run the scripts named by their `function`.
    ScriptedActions scripts;
    Core::RulesSystem scriptedRules{&scripts, nullptr};
    Core::Systems::GameSystems systems;
    ObjectiveRecorder roomObjectives;
    ChoiceLibrary choices;
    RecordedSalvage salvage;
    Core::EntityManager entities;
    Core::RewardContainer rewards;
    Core::Probability probability;
    Core::RoomLibrary rooms;
    std::shared_ptr<Core::RecordedChoices> recorded = std::make_shared<Core::RecordedChoices>();
    Core::ContextContainer context;
    Core::EntityPtr party;
};

} // namespace Testing
