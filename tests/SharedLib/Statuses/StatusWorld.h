#pragma once
// A registry with game data, the rules system and a library of scripted actions, for status tests: a rule's
// `function` names a script that sees the rule and the context it runs in.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Actions/IActionLibrary.h"
#include "SharedLib/Rules/RulesSystem.h"
#include "SharedLib/Statuses/StatusContainer.h"
#include "SharedLib/Statuses/StatusTestData.h"
#include "TypeModel/Definitions/RuleDefinition.h"

namespace Testing
{

class ScriptedActions : public Core::Actions::IActionLibrary
{
public:
    using Script = std::function<void(const Core::Data::RuleDefinition&, Core::ContextContainer&)>;

    Core::Actions::ActionMap GetActions() const override { return {}; }
    void RunAction(std::string_view functionName, const Core::Actions::ActionArgument& action,
                   Core::ContextContainer& context) override
    {
        scripts.at(std::string(functionName))(*action.Rule(), context);
    }

    std::map<std::string, Script> scripts;
};

class StatusWorld
{
public:
    explicit StatusWorld(std::vector<std::shared_ptr<Core::Data::NamedResource>> definitions)
        : data(std::move(definitions)), rules(std::make_shared<Core::RulesSystem>(&actions, nullptr))
    {
        data.systems->RegisterSystem<Core::IRulesSystem>(rules, false);
    }

    /// A rule that runs the script `function`, named after it.
    static std::shared_ptr<Core::Data::RuleDefinition> Rule(std::string function)
    {
        auto rule = MemoryGameData::Named<Core::Data::RuleDefinition>(function);
        rule->function = Core::RecordText(std::move(function));
        return rule;
    }

    Core::Systems::IGameSystems& Systems() { return *data.systems; }

    MemoryGameData data;
    ScriptedActions actions;
    std::shared_ptr<Core::RulesSystem> rules;
};

} // namespace Testing
