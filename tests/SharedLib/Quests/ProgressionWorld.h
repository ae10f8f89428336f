#pragma once
// The progression services over the real inventory, entities, objectives, calendar and draws, all in one
// registry: leaderboards and their objectives, quests, achievements and crafting. Time is a fake clock that
// starts one second after the epoch, so calendars authored from 0 have real tick counts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Choices/PlayerChoiceLibrary.h"
#include "SharedLib/Crafting/Crafting.h"
#include "SharedLib/Entities/OwnedEntityWorld.h"
#include "SharedLib/Leaderboards/CoreLeaderboardObjectiveManager.h"
#include "SharedLib/Leaderboards/LeaderboardManager.h"
#include "SharedLib/Objectives/ObjectiveSystem.h"
#include "SharedLib/Probability/Probability.h"
#include "SharedLib/Quests/CoreQuestManager.h"
#include "Support/FakeClock.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"

namespace Testing
{

// Wraps an object that something else owns, for interfaces that ask for a shared pointer. The
// empty deleter leaves the object alone when the last copy goes, so the object must outlive every
// copy of the pointer.
template <typename T>
std::shared_ptr<T> Borrowed(T& object)
{
    return std::shared_ptr<T>(&object, [](T*) {});
}

// An instance must stay where it was built: its services hold the addresses of sibling members,
// and a copy or a move would leave them pointing into the old object.
class ProgressionWorld
{
public:
    // Objective rows are stored in the inventory under this type, with the id of the objective
    // definition as their subtype.
    static constexpr std::int32_t OBJECTIVE = Core::GetID("Objective");

    // The initializers run in the order in which the members are declared, not in the order
    // written here. The objective system receives the address of the registry before the body
    // below has registered anything in it.
    ProgressionWorld()
        : objectives(&owned.world.dataCenter,
                     Core::ObjectiveSystem::Services{owned.conditions.get(), owned.world.data.reference.get(),
                                                     &owned.systems, &owned.world.inventory}),
          probability(owned.world.data.reference.get(), owned.conditions.get()),
          leaderboards(&owned.world.dataCenter,
                       Core::LeaderboardManager::Services{owned.world.data.reference.get(), &owned.world.inventory,
                                                          &calendar, &probability})
    {
        Core::Systems::GameSystems& systems = owned.systems;
        // The entity manager of the owned world with a choice library, so equipment questions are answered from
        // the "Choices" queue of the context.
        Core::EntityManager::Services services;
        services.gameDataRef = owned.world.data.reference;
        services.gameSystems = &systems;
        services.conditionLibrary = owned.conditions.get();
        services.rulesSystem = &owned.world.rules;
        services.inventoryManager = &owned.world.inventory;
        services.choiceLibrary = choices.get();
        // This replaces the manager that the owned world came with. It has to happen before the
        // registration and the collaborators below, which would otherwise refer to the old
        // manager, and the raw pointer among them would then dangle.
        owned.manager = std::make_shared<Core::EntityManager>(services);
        systems.RegisterSystem<Core::IConditionLibrary>(owned.conditions, false);
        // The inventory and the objective system are plain members rather than shared objects, so
        // they are registered through borrowed pointers.
        systems.RegisterSystem<Core::IInventoryManager>(Borrowed<Core::IInventoryManager>(owned.world.inventory),
                                                        false);
        systems.RegisterSystem<Core::IEntityManager>(owned.manager, false);
        systems.RegisterSystem<Core::IObjectiveSystem>(Borrowed<Core::IObjectiveSystem>(objectives), false);
        systems.RegisterSystem<Core::ICrafting>(crafting, false);

        // Quests and achievements share the same data, inventory and objective system, so one
        // event can advance objectives of both kinds.
        Core::ObjectiveOwnerServices owners{owned.world.data.reference.get(), &owned.world.inventory, &objectives};
        quests = std::make_shared<Core::CoreQuestManager>(owners);
        achievements = std::make_shared<Core::AchievementObjectiveManager>(owners);
        leaderboardObjectives =
            std::make_shared<Core::CoreLeaderboardObjectiveManager>(Core::CoreLeaderboardObjectiveManager::Services{
                owned.world.data.reference.get(), &objectives, &leaderboards, &owned.world.inventory, &calendar,
                owned.conditions.get()});
        // These three are registered under a name constant of their class, where the systems above
        // go by their interface type.
        systems.RegisterSystem(quests, Core::CoreQuestManager::REGISTERED_NAME, false);
        systems.RegisterSystem(achievements, Core::AchievementObjectiveManager::REGISTERED_NAME, false);
        systems.RegisterSystem(leaderboardObjectives, Core::CoreLeaderboardObjectiveManager::REGISTERED_NAME, false);

        // The inventory is connected last, once the entity manager and the objective system it is
        // given exist. Except for the game data, these are raw pointers, kept valid by the members
        // of this world.
        Core::InventoryCollaborators collaborators;
        collaborators.gameDataRef = owned.world.data.reference;
        collaborators.rulesManager = &owned.world.rules;
        collaborators.gameSystems = &systems;
        collaborators.objectiveSystem = &objectives;
        collaborators.entityManager = owned.manager.get();
        // The empty callback means that this hook adds nothing of its own to a new player.
        collaborators.newPlayerSetup = [](std::int64_t, const std::shared_ptr<Core::BoostMap>&) {};
        owned.world.inventory.SetCollaborators(collaborators);
    }

    TestGameData& Data() { return owned.world.data; }
    Core::InventoryManager& Inventory() { return owned.world.inventory; }

    /// An objective that counts `event` (of `subType` alone when it is given) up to `target`.
    std::shared_ptr<Core::Data::ObjectiveDefinition> Objective(std::string name, std::string event, std::int64_t target,
                                                               std::string subType = {})
    {
        auto definition = Data().Add<Core::Data::ObjectiveDefinition>(std::move(name));
        definition->type.Set(std::move(event));
        definition->targetNumber = target;
        // Without a subtype the field keeps its default. For example, ("GatherWood", "Acquire",
        // 10, "Wood") counts acquired wood, and a single grant of 25 already passes the target.
        if (!subType.empty())
        {
            definition->subType = Core::GetID(subType);
        }
        return definition;
    }

    /// A calendar from the epoch: windows of `duration` seconds, each followed by `cooldown` seconds, `repeats`
    /// times.
    std::shared_ptr<Core::Data::CalendarData> Calendar(std::string name, std::int64_t duration, std::int64_t cooldown,
                                                       std::int64_t repeats = 10)
    {
        auto calendarData = Data().Add<Core::Data::CalendarData>(std::move(name));
        // Callers give seconds and the definition holds milliseconds. A duration of 100 and a
        // cooldown of 50 become 100000 and 50000, so windows begin 150 seconds apart, and a clock
        // at 15 seconds is inside the first.
        calendarData->DurationMilliseconds = duration * 1000;
        calendarData->RepeatCooldownMilliseconds = cooldown * 1000;
        calendarData->RepeatNumber = repeats;
        return calendarData;
    }

    /// A tree that always draws `amount` of the resource `name`.
    void RewardTree(std::string treeName, std::string name, double amount)
    {
        // The leaf is the only child and the branch draws once, so there is no other outcome. The
        // leaf's after-read step runs before the branch is built around it.
        auto leaf = std::make_shared<Core::Data::ProbabilityLeaf>(std::move(name), Core::Data::BoostableNumber(1),
                                                                  Core::RecordText(), Core::RecordText("Resource"),
                                                                  Core::Data::BoostableNumber(amount));
        leaf->AfterRead();
        auto branch = std::make_shared<Core::Data::ProbabilityBranch>(
            std::move(treeName), Core::Data::BoostableNumber(1), Core::RecordText(), Core::Data::BoostableNumber(1),
            false, std::vector<Core::Data::DefinitionPtr<Core::Data::ProbabilityTreeData>>{leaf},
            std::vector<std::string>{});
        branch->AfterRead();
        Data().Put(branch);
    }

    /// The objective rows of `objective`, as (level, value, owner id).
    std::vector<std::tuple<std::int32_t, std::int64_t, std::int32_t>> ObjectiveRows(std::string_view objective)
    {
        std::vector<std::tuple<std::int32_t, std::int64_t, std::int32_t>> rows;
        // The named local keeps the list alive for the whole loop. A temporary dereferenced in the
        // loop header could be gone before the first pass.
        const Core::InventoryRowList list = Inventory().GetInstances(OBJECTIVE, Core::GetID(objective));
        for (const Core::InventoryRow& row : *list)
        {
            const auto stored = row->GetMetaData<Core::Storage::ObjectiveStoredData>();
            // The owner is the quest or achievement that started the row, taken from its stored
            // data. A row without such data reports 0, so a test can tell the two apart.
            rows.emplace_back(row->level, row->value, stored != nullptr ? stored->id : 0);
        }
        return rows;
    }

    std::int64_t Amount(std::string_view resource)
    {
        return Inventory().GetCurrent(InventoryWorld::RESOURCE, Core::GetID(resource)).amount;
    }

    // The grant goes through the inventory's normal add with the shared context, which is how
    // running "Acquire" objectives come to count it.
    void Give(std::string_view resource, std::int64_t amount)
    {
        Core::Data::Obtainable obtainable(InventoryWorld::RESOURCE, Core::GetID(resource), amount);
        Inventory().Add(obtainable, context);
    }

    // Declared first and so destroyed last, because the other services hold pointers into its
    // registry, inventory and data.
    OwnedEntityWorld owned;
    std::shared_ptr<Core::PlayerChoiceLibrary> choices = std::make_shared<Core::PlayerChoiceLibrary>();
    FakeClock clock{1000};
    // Must follow the clock it is built on. Moving the clock in a test moves the calendar's idea
    // of the present as well.
    Core::Calendar::CalendarService calendar{clock};
    Core::ObjectiveSystem objectives;
    Core::Probability probability;
    // Must follow the calendar and the probability service, whose addresses it is given.
    Core::LeaderboardManager leaderboards;
    std::shared_ptr<Core::Crafting> crafting = std::make_shared<Core::Crafting>();
    // The three managers stay null until the constructor body fills them, after the services they
    // need have been built.
    std::shared_ptr<Core::CoreQuestManager> quests;
    std::shared_ptr<Core::AchievementObjectiveManager> achievements;
    std::shared_ptr<Core::CoreLeaderboardObjectiveManager> leaderboardObjectives;
    // One context serves all grants made through the helpers, so whatever a test sets in it also
    // applies to later calls.
    Core::ContextContainer context;
};

} // namespace Testing
