#pragma once
/// One kind of condition: it turns a context into a 32-bit number, which the
/// condition library then compares with the condition's own value.
///
/// Kinds hold only the services they were created with and keep no state
/// between evaluations, so one instance serves every thread. A context entry
/// that a kind needs and does not find gives 0, never an error.

#include <cstdint>

#include "CoreLib/Context/ContextContainer.h"
#include "TypeModel/Definitions/Condition.h"

namespace Core
{

class ICondition
{
public:
    virtual ~ICondition() = default;

    /// The number this kind reads from `context` for `data` (its `SubType` is the kind's argument).
    virtual std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) = 0;
};

} // namespace Core
