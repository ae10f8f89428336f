#pragma once
/// Condition kinds that read plain entries of the context: flags, numbers
/// and the count dictionaries a craft fills. Every one gives 0 for an entry
/// that is absent.
///
/// "TagCounts" maps a component tag to its count; "SubTypeCounts" maps a
/// component definition id, written in decimal, to its count (a dictionary
/// of the context has text keys).

#include <cstdint>

#include "SharedLib/Conditions/ICondition.h"

namespace Core::Conditions
{

/// 1, always.
class True final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// 0, always.
class False final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// 1 when the flag named by `SubType` is present and true.
class ContextFlag final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// 1 when the flag "Critical" is present and true.
class ValueCritical final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// 1 when the flag "NearEntry" is present and true.
class NearEntry final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// 1 when the flag "NearExit" is present and true.
class NearExit final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The integer under "Success".
class Success final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The real under "Value", truncated toward zero.
class Value final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The single-precision "RewardMultiplier" times 100 as a percentage, truncated.
class RewardMultiplierPercent final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The count of the component tag `SubType` in "TagCounts".
class CraftTag final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The count of components of the definition `SubType` in "SubTypeCounts".
class CraftSubType final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

} // namespace Core::Conditions
