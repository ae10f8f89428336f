#pragma once
/// The rules machinery wired as the client wires it (registry, rules system,
/// condition and action libraries), with test handlers added to the action
/// table, and small participants whose status events the test scripts.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Actions/ActionLibrary.h"
#include "SharedLib/Actions/IRuleParticipant.h"
#include "SharedLib/Actions/RuleAction.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Rules/RulesSystem.h"
#include "SharedLib/Rules/TestGameData.h"

namespace Testing
{

/// A participant that records the status events raised on it and may react to them like a status rule.
class Fighter : public Core::Object, public Core::Actions::IRuleParticipant
{
public:
    using Reaction = std::function<void(std::string_view, Core::ContextContainer&)>;

    explicit Fighter(std::uint32_t fighterTeam = 1) : team(fighterTeam) {}

    std::uint32_t ParticipantTeam() const override { return team; }
    void RaiseStatusEvent(std::string_view eventName, Core::ContextContainer& context,
                          Core::Systems::IGameSystems&) override
    {
        events.emplace_back(eventName);
        if (react)
        {
            react(eventName, context);
        }
    }

    std::uint32_t team;
    std::vector<std::string> events;
    Reaction react;
};

/// Runs a script for each target it is given, recording the targets.
class Probe : public Core::Actions::RuleAction
{
public:
    using Script = std::function<void(const Core::Data::RuleDefinition&, Core::ContextContainer&)>;

    std::vector<std::shared_ptr<Core::Object>> targets;
    Script script;

protected:
    void RuleExecute(const Core::Data::RuleDefinition& rule, Core::ContextContainer& context,
                     Core::Systems::IGameSystems&) override
    {
        std::shared_ptr<Core::Object> target;
        context.TryGetValueAs<Core::Object>(Core::Data::Consts::Target, target);
        targets.push_back(target);
        if (script)
        {
            script(rule, context);
        }
    }
};

class WorldActionLibrary : public Core::Actions::ActionLibrary
{
public:
    WorldActionLibrary(Core::Systems::IGameSystems* systems, std::shared_ptr<Probe> probe) : ActionLibrary(systems)
    {
        AddAction("Probe", std::move(probe));
    }
};

class RulesWorld
{
public:
    RulesWorld()
        : probe(std::make_shared<Probe>()), actions(std::make_shared<WorldActionLibrary>(&systems, probe)),
          conditions(std::make_shared<Core::ConditionLibrary>(
              Core::ConditionLibrary::Services{game.reference.get(), &systems})),
          rules(std::make_shared<Core::RulesSystem>(actions.get(), conditions.get()))
    {
        systems.RegisterSystem<Core::Actions::IActionLibrary>(actions, false);
        systems.RegisterSystem<Core::IConditionLibrary>(conditions, false);
        systems.RegisterSystem<Core::IRulesSystem>(rules, false);
    }

    /// A rule running `function`, with an optional value and child rules.
    static std::shared_ptr<Core::Data::RuleDefinition> Rule(std::string name, std::string function)
    {
        auto rule = std::make_shared<Core::Data::RuleDefinition>();
        rule->SetName(std::move(name));
        rule->function.Set(std::move(function));
        return rule;
    }

    /// A condition set of one condition that always passes or always fails.
    static std::shared_ptr<Core::Data::ConditionData> Gate(bool passes)
    {
        auto condition = std::make_shared<Core::Data::Condition>(passes ? "True" : "False", "", "Equal", 1);
        return std::make_shared<Core::Data::ConditionData>(
            "Gate", std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{condition}, false);
    }

    /// A pooled context holding a source and a target.
    Core::ContextHandle Context(std::shared_ptr<Fighter> source, std::shared_ptr<Core::Object> target)
    {
        Core::ContextHandle context = rules->RequestPooledContext();
        if (source != nullptr)
        {
            context->Set(Core::Data::Consts::Source, std::move(source));
        }
        if (target != nullptr)
        {
            context->Set(Core::Data::Consts::Target, std::move(target));
        }
        return context;
    }

    Core::Systems::GameSystems systems;
    Testing::TestGameData game;
    std::shared_ptr<Probe> probe;
    std::shared_ptr<WorldActionLibrary> actions;
    std::shared_ptr<Core::ConditionLibrary> conditions;
    std::shared_ptr<Core::RulesSystem> rules;
};

} // namespace Testing
