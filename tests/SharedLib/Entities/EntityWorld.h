#pragma once
// The entity manager wired to the real rules system, condition library and replaying choice library, over
// game data held in memory; rule functions are scripts of the test. Builders for the definitions the entity
// tests need.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Choices/PlayerChoiceLibrary.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Statuses/StatusWorld.h"
#include "TypeModel/Definitions/EntityLevelDefinition.h"

namespace Testing
{

namespace Data = Core::Data;

class EntityWorld
{
public:
    explicit EntityWorld(std::vector<std::shared_ptr<Data::NamedResource>> definitions,
                         Core::EntityManager::Services extra = {})
        : data(std::move(definitions)), gameDataRef(std::make_shared<Core::DataRef<Data::IGameData>>(data.gameData)),
          conditions(std::make_shared<Core::ConditionLibrary>(
              Core::ConditionLibrary::Services{gameDataRef.get(), data.systems.get(), extra.inventoryManager})),
          rules(std::make_shared<Core::RulesSystem>(&actions, conditions.get())),
          choices(std::make_shared<Core::PlayerChoiceLibrary>())
    {
        data.systems->RegisterSystem<Core::IRulesSystem>(rules, false);
        data.systems->RegisterSystem<Core::IConditionLibrary>(conditions, false);
        extra.gameDataRef = gameDataRef;
        extra.gameSystems = data.systems.get();
        extra.conditionLibrary = conditions.get();
        extra.rulesSystem = rules.get();
        extra.choiceLibrary = choices.get();
        manager = std::make_shared<Core::EntityManager>(extra);
    }

    ~EntityWorld()
    {
        for (const Core::EntityPtr& entity : made)
        {
            entity->ReleaseTree();
        }
    }

    /// A new entity of the definition `name`, released when the world ends.
    Core::EntityPtr Make(const std::string& name, std::int32_t level = 1, std::int32_t startLevel = 1)
    {
        Core::EntityPtr entity = manager->CreateEntityInstance(Core::GetID(name), 0, level, root, startLevel,
                                                               std::make_shared<Core::BoostMap>());
        made.push_back(entity);
        return entity;
    }
    Core::EntityPtr Keep(Core::EntityPtr entity)
    {
        made.push_back(entity);
        return entity;
    }

    /// A rule running the script `function`.
    std::shared_ptr<Data::RuleDefinition> Script(const std::string& function, ScriptedActions::Script script)
    {
        actions.scripts[function] = std::move(script);
        return StatusWorld::Rule(function);
    }

    MemoryGameData data;
    std::shared_ptr<Core::DataRef<Data::IGameData>> gameDataRef;
    ScriptedActions actions;
    std::shared_ptr<Core::ConditionLibrary> conditions;
    std::shared_ptr<Core::RulesSystem> rules;
    std::shared_ptr<Core::PlayerChoiceLibrary> choices;
    std::shared_ptr<Core::EntityManager> manager;
    Core::ContextContainer root;
    std::vector<Core::EntityPtr> made;
};

inline std::shared_ptr<Data::EntityDefinition> Entity(std::string name, std::vector<std::string> tags = {},
                                                      std::optional<double> size = std::nullopt)
{
    auto definition = MemoryGameData::Named<Data::EntityDefinition>(std::move(name));
    definition->tags.assign(tags.begin(), tags.end());
    if (size.has_value())
    {
        definition->sizeInSlot = Data::BoostableNumber(*size);
    }
    return definition;
}

/// Gives `definition` slots of the given names and limits, with an optional condition set name each.
inline void GiveSlots(Data::EntityDefinition& definition,
                      std::vector<std::tuple<std::string, double, std::string>> slots)
{
    auto slotData = MemoryGameData::Named<Data::SlotsDefinition>(definition.name.str() + "Slots");
    for (auto& [name, limit, condition] : slots)
    {
        Data::SlotData slot;
        slot.slotName = Core::RecordText(name);
        slot.limit = Data::BoostableNumber(limit);
        if (!condition.empty())
        {
            slot.condition = Core::RecordText(condition);
        }
        slotData->slots.push_back(std::move(slot));
    }
    definition.slotData = slotData;
}

/// A level table of levels 1..n with "Health" and a requirement per level from the lists (shorter lists leave
/// the rest out).
inline std::shared_ptr<Data::EntityLevelDefinition> Levels(std::string name, std::vector<double> health,
                                                           std::vector<double> required = {})
{
    auto table = MemoryGameData::Named<Data::EntityLevelDefinition>(std::move(name));
    table->levels.emplace();
    for (std::size_t i = 0; i < health.size(); ++i)
    {
        Data::EntityProgression progression;
        progression.stats.emplace();
        progression.stats->Add("Health", Data::BoostableNumber(health[i]));
        if (i < required.size())
        {
            progression.experienceRequired = Data::BoostableNumber(required[i]);
        }
        table->levels->Add(static_cast<std::int32_t>(i + 1), std::move(progression));
    }
    return table;
}

} // namespace Testing
