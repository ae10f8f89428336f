#pragma once
/// The registry a combat runs in, wired as the client wires it: game data
/// behind its shared reference, the rules system with the real condition and
/// action libraries, and the target policy library. Fighters are real
/// entities made from definitions added on the fly.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Actions/ActionLibrary.h"
#include "SharedLib/Combat/TargetPolicyLibrary.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Rules/RulesSystem.h"
#include "SharedLib/Rules/TestGameData.h"

namespace Testing
{

class CombatWorld
{
public:
    using MakeActions = std::function<std::shared_ptr<Core::Actions::ActionLibrary>(Core::Systems::IGameSystems*)>;

    /// `makeActions` makes the action library, the stock one by default.
    explicit CombatWorld(const MakeActions& makeActions = {})
        : actions(makeActions ? makeActions(&systems) : std::make_shared<Core::Actions::ActionLibrary>(&systems)),
          conditions(std::make_shared<Core::ConditionLibrary>(
              Core::ConditionLibrary::Services{game.reference.get(), &systems})),
          rules(std::make_shared<Core::RulesSystem>(actions.get(), conditions.get())),
          policies(std::make_shared<Quarrin::Simulation::TargetPolicyLibrary>(conditions.get(), rules.get()))
    {
        systems.RegisterSystem<Core::DataRef<Core::Data::IGameData>>(game.reference, false);
        systems.RegisterSystem<Core::Data::IGameData>(game.data, false);
        systems.RegisterSystem<Core::Actions::IActionLibrary>(actions, false);
        systems.RegisterSystem<Core::IConditionLibrary>(conditions, false);
        systems.RegisterSystem<Core::IRulesSystem>(rules, false);
        systems.RegisterSystem<Core::ITargetPolicyLibrary>(policies, false);
    }

    ~CombatWorld()
    {
        for (const Core::EntityPtr& entity : made)
        {
            entity->Release();
        }
    }

    CombatWorld(const CombatWorld&) = delete;
    CombatWorld& operator=(const CombatWorld&) = delete;

    /// An entity definition named `name` with `tags`, added once.
    void Define(const std::string& name, std::initializer_list<std::string> tags)
    {
        auto definition = std::make_shared<Core::Data::EntityDefinition>();
        definition->SetName(name);
        definition->tags.assign(tags.begin(), tags.end());
        definition->aesthetic.Set(name + "Look");
        game.Put(definition);
    }

    /// A bare entity of a defined kind on `team`, with a "Health" stat of `maxHealth` (none when 0) and
    /// `health` left, its own context holding it as "Source" and "Target".
    Core::EntityPtr Make(const std::string& name, std::uint32_t team, double health, double maxHealth = 100.0)
    {
        auto entity = std::make_shared<Core::EntityInstance>(Core::GetID(name), game.reference);
        entity->instanceId = static_cast<std::int64_t>(made.size()) + 1;
        entity->team = team;
        entity->health = health;
        if (maxHealth != 0.0)
        {
            entity->statByName.emplace("Health", Core::Data::BoostableNumber(maxHealth));
        }
        entity->context = Core::ContextHandle(std::make_unique<Core::ContextContainer>());
        entity->context->Set(Core::Data::Consts::Target, Core::Value(entity));
        entity->context->Set(Core::Data::Consts::Source, Core::Value(entity));
        made.push_back(entity);
        return entity;
    }

    /// Puts `item` in `holder`'s slot named `slotName`, making the slot when the holder has none of that name.
    static void Hold(const Core::EntityPtr& holder, const Core::EntityPtr& item, const std::string& slotName)
    {
        Core::SlotInstance* slot = nullptr;
        for (Core::SlotInstance& each : holder->equipmentSlots)
        {
            if (each.data->slotName.str() == slotName)
            {
                slot = &each;
            }
        }
        if (slot == nullptr)
        {
            auto data = std::make_shared<Core::Data::SlotData>();
            data->slotName.Set(slotName);
            slot = &holder->equipmentSlots.emplace_back(std::move(data), holder->boostMap);
        }
        slot->entities.push_back(item);
        item->equippedBy = holder;
    }

    /// A context holding a generator of `seed` under "Random".
    static std::unique_ptr<Core::ContextContainer> SeededContext(std::uint64_t seed)
    {
        auto context = std::make_unique<Core::ContextContainer>();
        context->Set(Core::Data::Consts::Random, Core::Value(std::make_shared<Core::CoreRandom>("Test", seed)));
        return context;
    }

    Core::Systems::GameSystems systems;
    TestGameData game;
    std::shared_ptr<Core::Actions::ActionLibrary> actions;
    std::shared_ptr<Core::ConditionLibrary> conditions;
    std::shared_ptr<Core::RulesSystem> rules;
    std::shared_ptr<Quarrin::Simulation::TargetPolicyLibrary> policies;
    std::vector<Core::EntityPtr> made;
};

} // namespace Testing
