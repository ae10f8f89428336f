#pragma once
/// The stock action library at work on real entities: the combat registry
/// with a real target container, a trace of everything presented, and an
/// objective system that records what it is told. Status kinds that react to
/// an event by presenting it make the events raised on an entity visible.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Combat/CombatWorld.h"
#include "SharedLib/Combat/FightTrace.h"
#include "SharedLib/Combat/TargetContainer.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Inventory/InventoryWorld.h"

namespace Testing
{

/// The recording objective system as a registered system.
class RegisteredObjectives final : public Core::Object, public RecordedObjectives
{
};

class ActionWorld : public CombatWorld
{
public:
    ActionWorld()
    {
        Define("Knight", {"Unit"});
        Define("Goblin", {"Unit"});
        systems.RegisterSystem<Core::IObjectiveSystem>(objectives, false);
        systems.RegisterSystem<Core::IEntityManager>(entities, false);
    }

    /// What the actions equipped to the entities made here goes with them.
    ~ActionWorld()
    {
        for (const Core::EntityPtr& entity : made)
        {
            entity->ReleaseTree();
        }
    }

    ActionWorld(const ActionWorld&) = delete;
    ActionWorld& operator=(const ActionWorld&) = delete;

    /// A kind of entity for the entity manager: `health` as its "Health" stat, and one slot `slotName` for
    /// `slotLimit` pieces when given.
    void Kind(const std::string& name, double health, const std::string& slotName = {}, double slotLimit = 0.0,
              std::vector<std::string> tags = {"Unit"})
    {
        auto definition = std::make_shared<Core::Data::EntityDefinition>();
        definition->SetName(name);
        definition->tags.assign(tags.begin(), tags.end());
        definition->aesthetic.Set(name + "Look");
        Core::Data::DataDictionary<Core::Data::BoostableNumber> stats;
        stats.Add("Health", Core::Data::BoostableNumber(health));
        definition->defaultStats = std::move(stats);
        definition->sizeInSlot = Core::Data::BoostableNumber(1.0);
        if (!slotName.empty())
        {
            auto slots = std::make_shared<Core::Data::SlotsDefinition>();
            slots->SetName(name + "Slots");
            Core::Data::SlotData& slot = slots->slots.emplace_back();
            slot.slotName.Set(slotName);
            slot.limit = Core::Data::BoostableNumber(slotLimit);
            definition->slotData = slots;
        }
        game.Put(definition);
    }

    /// An entity of a kind made by the entity manager, on `team`; released with the world.
    Core::EntityPtr Create(const std::string& kind, std::uint32_t team = 1, std::int32_t level = 1)
    {
        Core::EntityPtr entity =
            entities->CreateEntityInstance(Core::GetID(kind), static_cast<std::int64_t>(made.size()) + 100, level, root,
                                           1, std::make_shared<Core::BoostMap>());
        entity->team = team;
        made.push_back(entity);
        return entity;
    }

    /// A rule running `function`, with `value` when given.
    static std::shared_ptr<Core::Data::RuleDefinition> Rule(const std::string& name, const std::string& function,
                                                            std::optional<double> value = std::nullopt,
                                                            const std::string& valueString = {})
    {
        auto rule = std::make_shared<Core::Data::RuleDefinition>();
        rule->SetName(name);
        rule->function.Set(function);
        rule->value = value;
        rule->valueString.Set(valueString);
        return rule;
    }

    /// A rule that only presents `aesthetic` as a "Hit", which the trace shows with the context's "Value".
    static std::shared_ptr<Core::Data::RuleDefinition> Show(const std::string& aesthetic)
    {
        auto rule = Rule(aesthetic + "Shown", "PlayAesthetic");
        rule->aesthetic.Set(aesthetic);
        rule->aestheticEvent.Set("Hit");
        return rule;
    }

    /// A status kind named `name` that runs `rules` on `ruleEvent`, with `tags`.
    std::shared_ptr<Core::Data::StatusDefinition> Status(const std::string& name, const std::string& ruleEvent,
                                                         std::vector<std::shared_ptr<Core::Data::RuleDefinition>> rules,
                                                         std::vector<std::string> tags = {})
    {
        auto status = std::make_shared<Core::Data::StatusDefinition>();
        status->SetName(name);
        status->ruleEvent.Set(ruleEvent);
        for (auto& rule : rules)
        {
            status->rules.push_back(std::move(rule));
        }
        status->tags.assign(tags.begin(), tags.end());
        game.Put(status);
        return status;
    }

    /// Gives `entity` a status that shows `eventName` each time it is raised on it, as "Hit <eventName>".
    void Watch(const Core::EntityPtr& entity, const std::string& eventName)
    {
        const std::string name = "Watch" + eventName;
        auto definition = game.data->GetData<Core::Data::StatusDefinition>(name, false);
        if (definition == nullptr)
        {
            definition = Status(name, eventName, {Show(eventName)});
        }
        entity->statusContainer.AddStatus(*definition, *entity->context, systems);
    }

    /// A fighter registered with the target container.
    Core::EntityPtr Fighter(const std::string& kind, std::uint32_t team, double health, double maxHealth = 100.0)
    {
        Core::EntityPtr entity = Make(kind, team, health, maxHealth);
        targets->Register(entity, *entity->context);
        return entity;
    }

    /// A pooled context with the source and target, the trace and the target container.
    Core::ContextHandle Context(const Core::EntityPtr& source, const Core::EntityPtr& target)
    {
        Core::ContextHandle context = rules->RequestPooledContext();
        context->Set(Core::Data::Consts::Source, source);
        context->Set(Core::Data::Consts::Target, target);
        context->Set(Core::Data::Consts::Aesthetic, Core::Value(trace));
        context->Set("TargetContainer", Core::Value(targets));
        return context;
    }

    /// Runs `rule` from `source` on `target`.
    void Run(const std::shared_ptr<Core::Data::RuleDefinition>& rule, const Core::EntityPtr& source,
             const Core::EntityPtr& target)
    {
        const Core::ContextHandle context = Context(source, target);
        rules->Run(*rule, *context);
    }

    Core::ContextContainer root;
    std::shared_ptr<Core::EntityManager> entities = std::make_shared<Core::EntityManager>(Core::EntityManager::Services{
        game.reference, &systems, conditions.get(), rules.get(), nullptr, nullptr, nullptr});
    std::shared_ptr<RegisteredObjectives> objectives = std::make_shared<RegisteredObjectives>();
    std::shared_ptr<TraceAesthetic> trace = std::make_shared<TraceAesthetic>();
    std::shared_ptr<Quarrin::Simulation::TargetContainer> targets =
        std::make_shared<Quarrin::Simulation::TargetContainer>(systems);
};

} // namespace Testing
