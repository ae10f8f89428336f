#pragma once
/// Decides whether a condition set of the game data holds in a context.
///
/// A set without conditions holds. Otherwise it must say whether any one
/// condition is enough or all must pass; conditions are evaluated in list
/// order and the walk stops as soon as the answer is known, so a later
/// condition is not evaluated at all. Data errors reach the caller as
/// exceptions: a condition kind that is not registered (UnknownConditionError)
/// and a set that does not say how to combine its conditions
/// (ConditionDataError).

#include <stdexcept>
#include <string_view>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/SystemName.h"
#include "TypeModel/Definitions/ConditionData.h"

namespace Core
{

/// A condition names a kind that is not registered (names compare exactly).
class UnknownConditionError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

/// A condition set that cannot be evaluated as it stands.
class ConditionDataError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

class IConditionLibrary
{
public:
    QUARRIN_SYSTEM_NAME(IConditionLibrary, "Core.IConditionLibrary")

    virtual ~IConditionLibrary() = default;

    /// Whether the set holds on `context`; a null set holds.
    virtual bool Evaluate(const Data::ConditionData* condition, ContextContainer& context) = 0;
    /// Whether the set of that name holds; a set missing from the game data does not (the registry logs it).
    virtual bool Evaluate(std::string_view conditionName, ContextContainer& context) = 0;
};

/// A library that lets every set hold, by name or not, without looking at the set or the context. The
/// registry holds the full library; this one stands in where conditions must not gate anything.
class DummyConditionLibrary final : public IConditionLibrary
{
public:
    bool Evaluate(const Data::ConditionData*, ContextContainer&) override { return true; }
    bool Evaluate(std::string_view, ContextContainer&) override { return true; }
};

} // namespace Core
