// The fifty shared actions in their fixed order. The order is what GetActions reports and what the server
// lists; a family that lands its handlers adds its rows at their places here.

#include <memory>

#include "SharedLib/Actions/ActionLibrary.h"

namespace Core::Actions
{

void ActionLibrary::AddBaseActions() {}

} // namespace Core::Actions
