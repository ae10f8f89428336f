#pragma once
/// Runs the rules of the game data and owns what every rule run shares: the
/// pool of context containers and the process-wide unique ids.
///
/// A rule's condition set is evaluated on the context it is called with; when
/// it holds, the action the rule names runs on that same context (actions make
/// their own children). The server runs the same steps in the same order, so
/// a list of rules runs strictly in list order over one shared context.
/// Data errors (an action or condition kind that is not registered, a
/// malformed condition set) and failures inside actions reach the caller.

#include <cstdint>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Context/ContextContainerPool.h"
#include "CoreLib/Context/ContextHandle.h"
#include "CoreLib/Systems/SystemName.h"
#include "TypeModel/Definitions/RuleDefinition.h"

namespace Core
{

class IRulesSystem
{
public:
    QUARRIN_SYSTEM_NAME(IRulesSystem, "Core.IRulesSystem")

    virtual ~IRulesSystem() = default;

    /// Runs the rule's action when its condition set (if any) holds on `context`.
    virtual void Run(const Data::RuleDefinition& rule, ContextContainer& context) = 0;
    /// Runs the rule's action without looking at its condition set.
    virtual void RunBypassCondition(const Data::RuleDefinition& rule, ContextContainer& context) = 0;
    /// Runs the rules in list order on the same context. Rules that the actions append to the list while it
    /// runs are not run: the count is taken first.
    virtual void Run(const Data::DefinitionList<Data::RuleDefinition>& rules, ContextContainer& context) = 0;

    /// An empty container from the shared pool; the handle returns it.
    virtual ContextHandle RequestPooledContext() = 0;
    /// A container from the shared pool holding a copy of `copyFrom`'s entries, with `copyFrom` as its parent.
    virtual ContextHandle RequestPooledContext(ContextContainer& copyFrom) = 0;
    /// The shared pool itself, for code that creates children of containers that belong to no pool.
    virtual ContextContainerPool& SharedContextPool() = 0;

    /// The next 64-bit id: 0 first, up to 9223372036854775797, then again from 1.
    virtual std::int64_t GetDisposableUniqueId() = 0;
    /// The next 32-bit id: 0 first, up to 2147483637, then again from 1.
    virtual std::int32_t GetUniqueId() = 0;
};

} // namespace Core
