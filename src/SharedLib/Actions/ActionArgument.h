#pragma once
/// The object an action is run with. Rules pass themselves; other callers
/// (buttons, the tutorial, advisors) pass a text or a number; a call may also
/// come with nothing at all.
///
/// A rule is borrowed for the call only: an action that goes on after a
/// wait takes what it needs of the rule before its first wait.

#include <memory>
#include <string>
#include <utility>

#include "CoreLib/Values/Value.h"
#include "TypeModel/Definitions/RuleDefinition.h"

namespace Core::Actions
{

class ActionArgument
{
public:
    /// No argument at all.
    ActionArgument() = default;
    ActionArgument(const Data::RuleDefinition& rule) : m_rule(&rule) {}
    /// A rule whose owner is at hand, so that the rule can be stored in contexts that outlive the call.
    ActionArgument(Data::DefinitionPtr<Data::RuleDefinition> rule) : m_rule(rule.get()), m_ruleOwner(std::move(rule)) {}
    ActionArgument(Core::Value value) : m_value(std::move(value)) {}

    /// The rule, or null when the argument is something else.
    const Data::RuleDefinition* Rule() const { return m_rule; }
    /// The rule as a context value: shared with its owner when the argument has one, else a borrowed view for
    /// the call. Readers must not change it. Null when the argument is not a rule.
    std::shared_ptr<Core::Object> RuleObject() const;
    /// The plain value; none for a rule and for no argument.
    const Core::Value& Plain() const { return m_value; }
    /// Neither a rule nor a value (a value that is present but none counts as one).
    bool IsMissing() const { return m_rule == nullptr && m_value.IsNone(); }

    /// The runtime type of the argument, for messages: "RuleDefinition", "String", "Int32", ...
    std::string TypeName() const;

private:
    const Data::RuleDefinition* m_rule = nullptr;
    Data::DefinitionPtr<Data::RuleDefinition> m_ruleOwner;
    Core::Value m_value;
};

} // namespace Core::Actions
