#include "SharedLib/Actions/BaseActions.h"

#include "SharedLib/Actions/ActionLibrary.h"

namespace Core::Actions
{
namespace
{

// Every family of the shared actions. A family that lands its handlers adds its factory here.
constexpr std::array<ActionFactory, 5> FAMILIES = {
    &MakeFlowAction, &MakeValueAction, &MakeHealthAction, &MakeStatusAction, &MakeCombatAction,
};

} // namespace

void ActionLibrary::AddBaseActions()
{
    for (const std::string_view name : BASE_ACTION_NAMES)
    {
        for (const ActionFactory family : FAMILIES)
        {
            if (std::shared_ptr<IAction> handler = family(name); handler != nullptr)
            {
                AddAction(std::string(name), std::move(handler));
                break;
            }
        }
    }
}

} // namespace Core::Actions
