/*
 * Lists the advisor's component types in a static array, so the returned span stays valid after
 * the call.
 */
#include "Scripts/Advisor/AdvisorTypes.h"

#include "Scripts/Advisor/QuarrinHelpfulSuggestions.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> AdvisorComponentTypes()
{
    static constexpr Engine::ComponentTypeGetter TYPES[] = {&QuarrinHelpfulSuggestions::StaticComponentType};
    return TYPES;
}

} // namespace Scripts
