#include "SharedLib/Actions/BaseActions.h"

#include "SharedLib/Actions/ActionLibrary.h"

namespace Core::Actions
{
namespace
{

// Every family of the shared actions. A family that lands its handlers adds its factory here. Listed as an array of
// unspecified size so that a family added to the count but not to the list cannot leave an empty slot.
constexpr ActionFactory FAMILIES[] = {
    &MakeFlowAction, &MakeValueAction, &MakeHealthAction, &MakeStatusAction, &MakeCombatAction, &MakeRewardAction,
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
