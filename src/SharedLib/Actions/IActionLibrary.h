#pragma once
/// The named actions of the rules, and the one way to run them.
///
/// The table is built once at construction and only read afterwards, so it
/// may be read from any thread. Names compare exactly (letter case counts).
/// A name that is not in the table runs nothing and raises
/// UnknownActionError to the caller.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/SystemName.h"
#include "SharedLib/Actions/ActionArgument.h"
#include "SharedLib/Actions/IAction.h"

namespace Core::Actions
{

/// An action name that the library does not hold.
class UnknownActionError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

/// Action names to their handlers, in the order they were added.
using ActionMap = tsl::ordered_map<std::string, std::shared_ptr<IAction>>;

class IActionLibrary
{
public:
    QUARRIN_SYSTEM_NAME(IActionLibrary, "Core.Actions.IActionLibrary")

    virtual ~IActionLibrary() = default;

    /// A copy of the table, in table order; changing it leaves the library as it is.
    virtual ActionMap GetActions() const = 0;
    /// Runs the handler named `functionName` with `action` on `context`, and returns when it returns.
    virtual void RunAction(std::string_view functionName, const ActionArgument& action, ContextContainer& context) = 0;
};

} // namespace Core::Actions
