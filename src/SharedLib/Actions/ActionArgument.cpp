#include "SharedLib/Actions/ActionArgument.h"

namespace Core::Actions
{

std::string ActionArgument::TypeName() const
{
    if (m_rule != nullptr)
    {
        return "RuleDefinition";
    }
    return m_value.TypeName();
}

} // namespace Core::Actions
