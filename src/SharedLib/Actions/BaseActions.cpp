// The fifty shared actions in their fixed order. The order is what GetActions reports and what the server
// lists; each family's handlers take their rows at their places here.

#include <memory>

#include "SharedLib/Actions/ActionLibrary.h"
#include "SharedLib/Actions/Flow/FlowActions.h"
#include "SharedLib/Actions/Value/ValueActions.h"

namespace Core::Actions
{

void ActionLibrary::AddBaseActions()
{
    AddAction("DebugLog", std::make_shared<DebugLog>());
    AddAction("Conditional", std::make_shared<Conditional>());
    AddAction("Repeat", std::make_shared<Repeat>());
    AddAction("RunChildRules", std::make_shared<RunChildRules>());
    AddAction("SetTrueOnParent", std::make_shared<SetTrueOnParent>());
    AddAction("PlayAesthetic", std::make_shared<PlayAesthetic>());
    AddAction("SetRuleCancel", std::make_shared<SetRuleCancel>());
    AddAction("MultiplyValue", std::make_shared<MultiplyValue>());
    AddAction("UserGuide", std::make_shared<UserGuide>());
    AddAction("NoAction", std::make_shared<NoAction>());
}

} // namespace Core::Actions
