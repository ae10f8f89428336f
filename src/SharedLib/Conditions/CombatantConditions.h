#pragma once
/// Condition kinds that look at the entities of a combat or a formation:
/// health, resources, statuses and equipment of the Target or the Source.
/// An entity missing from the context gives 0. Reals are truncated toward
/// zero and 64-bit sums keep their low 32 bits, as on the server.

#include <cstdint>

#include "SharedLib/Conditions/ICondition.h"

namespace Core::Conditions
{

/// The Target's stored amount of the resource `SubType`, truncated.
class EntityResources final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The Target's health, compared with the Source by `SubType`: "Percent" of its maximum, "Compare" as the
/// difference of truncated healths, "ComparePercent" as the difference of truncated percentages; otherwise the
/// truncated health itself.
class Health final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// `Health` with the Target and the Source exchanged.
class HealthSelf final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The number of the Target's statuses, or of those carrying the tag `SubType`.
class Statuses final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// `Statuses` on the Source.
class SourceStatuses final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The summed durations of the Target's statuses carrying the tag `SubType`; with no tag, only their number.
class StatusDuration final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// `StatusDuration` on the Source.
class SourceStatusDuration final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The health of the entities in the Target's slot named `SubType`, as a percentage of their summed maximum.
class EquipmentWithHealthPercent final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The number of the Target's direct equipment whose definition carries the tag `SubType`.
class EquipmentTags final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// `EquipmentTags` on the Source.
class EquipmentTagsSource final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The number of the Source's direct equipment whose definition is named `SubType`.
class HasEquipment final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// 1 when the Source and the Target sit in the same holder, or neither is held.
class ShareParent final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// 1 when the Target is an entity of the definition named `SubType`, or an inventory row of that definition.
class TargetType final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The real under "Level", truncated; without one, the Target entity's level.
class Level final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

} // namespace Core::Conditions
