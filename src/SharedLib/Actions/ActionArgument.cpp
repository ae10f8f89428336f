#include "SharedLib/Actions/ActionArgument.h"

namespace Core::Actions
{

std::shared_ptr<Core::Object> ActionArgument::RuleObject() const
{
    if (m_rule == nullptr)
    {
        return nullptr;
    }
    // A context holds objects as mutable; nothing that reads "Rule" changes it.
    auto* mutableRule = const_cast<Data::RuleDefinition*>(m_rule);
    if (m_ruleOwner != nullptr)
    {
        return std::shared_ptr<Core::Object>(std::const_pointer_cast<Data::RuleDefinition>(m_ruleOwner));
    }
    return std::shared_ptr<Core::Object>(std::shared_ptr<Core::Object>(), mutableRule);
}

std::string ActionArgument::TypeName() const
{
    if (m_rule != nullptr)
    {
        return "RuleDefinition";
    }
    return m_value.TypeName();
}

} // namespace Core::Actions
