#pragma once
// A registry for rooms and walks: the inventory over a store in memory, the entity manager, the reward
// container with a salvager that remembers what it was offered, rules that run scripts with the real
// conditions, the probability system, the replaying choice library (which can play the player instead and
// record the answers), a recorder of objective events, the combat set-up and the room library. The party is the
// player's root row, an entity with 50 health and a slot for leaders; `Enlist` gives it a fighting band.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Choices/PlayerChoiceLibrary.h"
#include "SharedLib/Choices/RecordedChoices.h"
#include "SharedLib/Combat/TargetPolicyLibrary.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Probability/Probability.h"
#include "SharedLib/Rewards/RewardContainer.h"
#include "SharedLib/Rooms/RoomLibrary.h"
#include "SharedLib/Salvager/ISalvagerStock.h"
#include "SharedLib/Statuses/StatusWorld.h"
#include "TypeModel/Definitions/AbilityDefinition.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/EntityLoadoutDefinition.h"
#include "TypeModel/Definitions/SlotsDefinition.h"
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

/// Replays the recorded choices, or, while `player` is set, asks it and keeps every answer in `given`, as the
/// client records the player's answers for the server.
class ChoiceLibrary : public Core::Object, public Core::PlayerChoiceLibrary
{
public:
    Core::Task<std::int32_t> GetChoice(std::string_view choiceName, Core::ContextContainer& context) override
    {
        if (!player)
        {
            return PlayerChoiceLibrary::GetChoice(choiceName, context);
        }
        const std::int32_t answer = player(choiceName);
        given.push_back(answer);
        return Core::Tasks::FromResult(answer);
    }

    std::function<std::int32_t(std::string_view)> player;
    std::vector<std::int32_t> given;
};

class RecordedSalvage : public Core::Object, public Core::ISalvagerStock
{
public:
    void AddItems(const Core::InventoryRow&, std::vector<Core::Data::Obtainable>& obtainables, Core::CoreRandom& random,
                  const Core::BoostMap*, Core::ContextContainer&) override
    {
        offered.insert(offered.end(), obtainables.begin(), obtainables.end());
        if (onOffer)
        {
            onOffer(random);
        }
    }
    std::vector<Core::Data::Obtainable> offered;
    /// Called with the walk's generator, as a salvager that draws its offers would be.
    std::function<void(Core::CoreRandom&)> onOffer;
};

class WalkWorld
{
public:
    static constexpr std::int32_t LEVEL = 4;

    WalkWorld()
        : conditions(Core::ConditionLibrary::Services{inventoryWorld.data.reference.get(), &systems}),
          policies(&conditions, &scriptedRules),
          entities(Core::EntityManager::Services{inventoryWorld.data.reference, &systems, &conditions, &scriptedRules,
                                                 &inventoryWorld.inventory, &roomObjectives, &choices}),
          rewards(&inventoryWorld.dataCenter,
                  Core::RewardContainer::Services{&inventoryWorld.inventory, inventoryWorld.data.reference.get(),
                                                  &entities, &salvage}),
          probability(inventoryWorld.data.reference.get())
    {
        systems.RegisterSystem<Core::DataRef<Core::Data::IGameData>>(inventoryWorld.data.reference, false);
        systems.RegisterSystem<Core::Data::IGameData>(inventoryWorld.data.data, false);
        systems.RegisterSystem<Core::IConditionLibrary>(Unowned<Core::IConditionLibrary>(conditions), false);
        systems.RegisterSystem<Core::IRulesSystem>(Unowned<Core::IRulesSystem>(scriptedRules), false);
        systems.RegisterSystem<Core::ITargetPolicyLibrary>(Unowned<Core::ITargetPolicyLibrary>(policies), false);
        systems.RegisterSystem<Core::IInventoryManager>(Unowned<Core::IInventoryManager>(inventoryWorld.inventory),
                                                        false);
        systems.RegisterSystem<Core::IEntityManager>(Unowned<Core::IEntityManager>(entities), false);
        systems.RegisterSystem<Core::IRewardContainer>(Unowned<Core::IRewardContainer>(rewards), false);
        systems.RegisterSystem<Core::IObjectiveSystem>(Unowned<Core::IObjectiveSystem>(roomObjectives), false);
        systems.RegisterSystem<Core::IProbability>(Unowned<Core::IProbability>(probability), false);
        systems.RegisterSystem<Core::IPlayerChoiceLibrary>(Unowned<Core::IPlayerChoiceLibrary>(choices), false);
        systems.RegisterSystem<Quarrin::UtilityFunctions>(Unowned(utility), false);
        systems.RegisterSystem<Core::IRoomLibrary>(Unowned<Core::IRoomLibrary>(rooms), false);
        utility.SetCollaborators(systems);
        rooms.SetCollaborators(systems);
        Core::InventoryCollaborators collaborators;
        collaborators.gameDataRef = inventoryWorld.data.reference;
        collaborators.rulesManager = &scriptedRules;
        collaborators.gameSystems = &systems;
        collaborators.objectiveSystem = &inventoryWorld.objectives;
        collaborators.entityManager = &entities;
        collaborators.utilityFunctions = &utility;
        // The party is granted by hand below, once the player is loaded.
        collaborators.newPlayerSetup = [](std::int64_t, const std::shared_ptr<Core::BoostMap>&) {};
        inventoryWorld.inventory.SetCollaborators(collaborators);

        Core::Data::GlobalData& tuning = *inventoryWorld.tuning;
        tuning.globalVariables["DungeonFailSalvage"] = "LostAndFound";
        tuning.globalVariables["CombatStalemateRounds"] = "20";
        tuning.globalVariables["CombatTurnSpeedTarget"] = "100";
        tuning.itemPolicyByType[Core::Data::Consts::Entity] =
            Core::Data::InventoryItemPolicy(Core::Data::BoostableNumber(1), Core::Data::BoostableNumber(100));
        for (const char* tag : {"Leader", "Unit"})
        {
            inventoryWorld.data.Put(std::make_shared<Core::Data::ConditionData>(
                std::string("Is") + tag,
                std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{
                    std::make_shared<Core::Data::Condition>("Tag", tag, "Equal", 1)},
                false));
        }
        Kind("Party", {"Player"}, {{"Health", 50.0}}, {}, "Leader", "IsLeader");
        scripts.scripts["Strike"] = Strike;

        inventoryWorld.StartNewPlayer();
        inventoryWorld.GiveRows(Core::Data::Consts::Salvager, Core::GetID("LostAndFound"), {1});
        inventoryWorld.SetPolicy(InventoryWorld::RESOURCE, InventoryWorld::GOLD, 1e9, 1e9);
        context.Set(Core::Data::Consts::BoostMap, Core::Value(std::make_shared<Core::BoostMap>()));
        context.Set(Core::Data::Consts::Choices, Core::Value(recorded));
        party = Grant("Party");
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

    /// An entity kind with `tags` and default stats, born with `statuses`, and with one slot when `slotName` is
    /// given (for ten entities passing `slotCondition`).
    std::shared_ptr<Core::Data::EntityDefinition>
    Kind(const std::string& name, std::vector<std::string> tags, std::vector<std::pair<std::string, double>> stats,
         const std::vector<std::shared_ptr<Core::Data::StatusDefinition>>& statuses = {},
         const std::string& slotName = {}, const std::string& slotCondition = {})
    {
        auto kind = inventoryWorld.data.Add<Core::Data::EntityDefinition>(name);
        kind->tags.assign(tags.begin(), tags.end());
        // Every kind takes room, as the sheets give each one; an enemy without a size cannot be weighed.
        kind->sizeInSlot = Core::Data::BoostableNumber(1.0);
        Core::Data::DataDictionary<Core::Data::BoostableNumber> defaults;
        for (const auto& [stat, value] : stats)
        {
            defaults.Add(stat, Core::Data::BoostableNumber(value));
        }
        kind->defaultStats = std::move(defaults);
        for (const auto& status : statuses)
        {
            kind->levelBonuses.emplace_back().status = status;
        }
        if (!slotName.empty())
        {
            auto slots = inventoryWorld.data.Add<Core::Data::SlotsDefinition>(name + "Slots");
            Core::Data::SlotData& slot = slots->slots.emplace_back();
            slot.slotName.Set(slotName);
            slot.condition.Set(slotCondition);
            slot.limit = Core::Data::BoostableNumber(10.0);
            kind->slotData = slots;
        }
        kind->AfterRead();
        return kind;
    }

    /// An ability that strikes one enemy unit for `damage`.
    std::shared_ptr<Core::Data::StatusDefinition> Ability(const std::string& name, double damage)
    {
        auto target = inventoryWorld.data.Add<Core::Data::TargetDefinition>(name + "Aim");
        target->type.Set("Enemy");
        target->tag.Set("Unit");
        target->amount = Core::Data::BoostableNumber(1.0);
        auto hit = StatusWorld::Rule("Strike");
        hit->value = damage;
        auto ability = inventoryWorld.data.Add<Core::Data::AbilityDefinition>(name + "Ability");
        ability->target = target;
        ability->rules.push_back(hit);
        auto choice = std::make_shared<Core::Data::AbilityAutoChoiceDefinition>();
        choice->weight = 1;
        ability->autoChoice = choice;
        auto status = inventoryWorld.data.Add<Core::Data::StatusDefinition>(name);
        status->activeAbility = ability;
        return status;
    }

    /// The live entity of a new row of `kind` at LEVEL, not yet equipped.
    Core::EntityPtr Grant(const std::string& kind)
    {
        Core::Data::Obtainable entity(Core::Data::Consts::Entity, Core::GetID(kind), LEVEL);
        const Core::InventoryRow row = inventoryWorld.inventory.Add(entity, context);
        return inventoryWorld.inventory.GetPersistentEntity(row, &systems, context, nullptr, true);
    }

    /// Puts `member` into `holder` and saves both rows.
    void Equip(const Core::EntityPtr& holder, const Core::EntityPtr& member)
    {
        const Core::InventoryContext scope = inventoryWorld.inventory.GetContext();
        if (!entities.Equip(*holder, member))
        {
            throw std::logic_error("The band could not be put together");
        }
        inventoryWorld.inventory.Update(member->ConvertToInventory());
        inventoryWorld.inventory.Update(holder->ConvertToInventory());
    }

    /// Gives the party a band of two knights (40 health, blows of 9) under a leader of speed 20, and defines
    /// the opposing "Horde": two goblins (18 health, bites of 6) under a leader of speed 26. The units' own
    /// rows hang in the band.
    void Enlist()
    {
        Kind("Knight", {"Unit"}, {{"Health", 40.0}}, {Ability("Slash", 9.0)});
        Kind("Goblin", {"Unit"}, {{"Health", 18.0}}, {Ability("Bite", 6.0)});
        Kind("Warband", {"Leader"}, {{"Speed", 20.0}}, {}, "Unit", "IsUnit");
        Kind("Raiders", {"Leader"}, {{"Speed", 26.0}}, {}, "Unit", "IsUnit");
        Kind("Horde", {}, {}, {}, "Leader", "IsLeader");
        const auto loadout =
            [this](const std::string& name, const std::string& entity, const std::vector<std::string>& equipment)
        {
            auto made = inventoryWorld.data.Add<Core::Data::EntityLoadoutDefinition>(name);
            made->entity.Set(entity);
            for (const std::string& item : equipment)
            {
                made->equipment.push_back(inventoryWorld.data.data->GetData<Core::Data::EntityLoadoutDefinition>(item));
            }
        };
        loadout("GoblinLoadout", "Goblin", {});
        loadout("RaidersLoadout", "Raiders", {"GoblinLoadout", "GoblinLoadout"});
        loadout("Horde", "Horde", {"RaidersLoadout"});

        const Core::EntityPtr band = Grant("Warband");
        for (int i = 0; i < 2; ++i)
        {
            Equip(band, Grant("Knight"));
        }
        Equip(party, band);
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
    Core::Systems::GameSystems systems;
    Core::ConditionLibrary conditions;
    Core::RulesSystem scriptedRules{&scripts, &conditions};
    Quarrin::Simulation::TargetPolicyLibrary policies;
    ObjectiveRecorder roomObjectives;
    ChoiceLibrary choices;
    RecordedSalvage salvage;
    Core::EntityManager entities;
    Core::RewardContainer rewards;
    Core::Probability probability;
    Quarrin::UtilityFunctions utility;
    Core::RoomLibrary rooms;
    std::shared_ptr<Core::RecordedChoices> recorded = std::make_shared<Core::RecordedChoices>();
    Core::ContextContainer context;
    /// The player's root, cached by the inventory, which lets it go with the rest of its live entities.
    Core::EntityPtr party;

private:
    /// The rule's value comes off the target's health; a target brought to 0 dies in the fight's container.
    static void Strike(const Core::Data::RuleDefinition& rule, Core::ContextContainer& context)
    {
        Core::ContextRead<Core::EntityInstance> target;
        if (!context.TryGetValueAs<Core::EntityInstance>(Core::Data::Consts::Target, target) || target == nullptr ||
            target->health <= 0.0)
        {
            return;
        }
        target->health -= rule.value.value_or(0.0);
        Core::ContextRead<Core::ITargetContainer> targets;
        if (target->health <= 0.0 && context.TryGetValueAs<Core::ITargetContainer>("TargetContainer", targets) &&
            targets != nullptr)
        {
            targets->Death(target, context);
        }
    }
};

} // namespace Testing
