#include "CoreLib/Boosts/BoostMap.h"

#include <fmt/format.h>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/JsonWalker.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/StringId.h"

namespace Core
{

QUARRIN_DEFINE_RECORD(BoostMap::BoostInstance, "Core.BoostMap.BoostInstance", void,
                      {Field<&BoostMap::BoostInstance::additive>("additive", 1),
                       Field<&BoostMap::BoostInstance::percent>("percent", 2),
                       Field<&BoostMap::BoostInstance::reduction>("reduction", 3)})

QUARRIN_DEFINE_RECORD(BoostMap, "Core.BoostMap", void,
                      {Field<&BoostMap::map>("map", 1), Field<&BoostMap::parent>("parent", 2)})

namespace
{
/// The parts of a boost as they go into an instance.
struct Parts
{
    std::optional<std::int64_t> additive;
    std::optional<double> percent;
    std::optional<double> reduction;
};

Parts AsAuthored(const BoostParts& boost)
{
    Parts parts;
    parts.additive = boost.additive;
    if (boost.percent)
    {
        parts.percent = static_cast<double>(*boost.percent);
    }
    if (boost.reduction)
    {
        parts.reduction = static_cast<double>(*boost.reduction);
    }
    return parts;
}

/// Applies each set part of `boost`, scaled through the context, in the order flat, percentage, reduction:
/// `apply` receives the parts one at a time, so a part whose scale fails leaves the earlier ones applied.
template <typename Apply>
void ForEachScaledPart(const BoostParts& boost, const ContextContainer& context, const IStatSource* entity,
                       const Apply& apply)
{
    const Parts authored = AsAuthored(boost);
    const auto scale = [&](double part)
    {
        if (!boost.valueScale)
        {
            throw BoostDataError(fmt::format("Boost {0} has parts to scale but no valueScale",
                                             StringExtensions::GetFromID(boost.boostId)));
        }
        return context.CalculateValue(entity, part, boost.valueScaleKey, boost.valueScaleType, *boost.valueScale);
    };
    if (authored.additive)
    {
        Parts part;
        part.additive = Math::Saturate<std::int64_t>(scale(static_cast<double>(*authored.additive)));
        apply(part);
    }
    if (authored.percent)
    {
        Parts part;
        part.percent = scale(*authored.percent);
        apply(part);
    }
    if (authored.reduction)
    {
        Parts part;
        part.reduction = scale(*authored.reduction);
        apply(part);
    }
}

void AddParts(BoostMap::BoostInstance& instance, const Parts& parts)
{
    if (parts.additive)
    {
        instance.additive = Math::WrappingAdd(instance.additive, *parts.additive);
    }
    if (parts.percent)
    {
        instance.percent += *parts.percent;
    }
    if (parts.reduction)
    {
        instance.reduction += *parts.reduction;
    }
}

void SubtractParts(BoostMap::BoostInstance& instance, const Parts& parts)
{
    if (parts.additive)
    {
        instance.additive = Math::WrappingSub(instance.additive, *parts.additive);
    }
    if (parts.percent)
    {
        instance.percent -= *parts.percent;
    }
    if (parts.reduction)
    {
        instance.reduction -= *parts.reduction;
    }
}
} // namespace

BoostMap::BoostInstance& BoostMap::InstanceFor(std::int32_t boostId)
{
    std::shared_ptr<BoostInstance>& instance = map[boostId];
    if (instance == nullptr)
    {
        instance = std::make_shared<BoostInstance>();
    }
    return *instance;
}

BoostMap::BoostInstance& BoostMap::ExistingInstance(std::int32_t boostId)
{
    const auto found = map.find(boostId);
    if (found == map.end())
    {
        throw BoostKeyError(fmt::format("No boost {0} ({1}) to remove", StringExtensions::GetFromID(boostId), boostId));
    }
    if (found->second == nullptr)
    {
        // An entry that arrived without its value counts as zero; removing from it starts from zero.
        map[boostId] = std::make_shared<BoostInstance>();
        return *map[boostId];
    }
    return *found->second;
}

void BoostMap::Add(const BoostParts& boost)
{
    AddParts(InstanceFor(boost.boostId), AsAuthored(boost));
}

void BoostMap::Remove(const BoostParts& boost)
{
    SubtractParts(ExistingInstance(boost.boostId), AsAuthored(boost));
}

void BoostMap::Add(const BoostParts& boost, const ContextContainer& context, const IStatSource* entity)
{
    // The instance comes first: a boost refused for its missing scale still leaves its (empty) instance, as the
    // server's map keeps it.
    BoostInstance& instance = InstanceFor(boost.boostId);
    ForEachScaledPart(boost, context, entity, [&instance](const Parts& part) { AddParts(instance, part); });
}

void BoostMap::Remove(const BoostParts& boost, const ContextContainer& context, const IStatSource* entity)
{
    BoostInstance& instance = ExistingInstance(boost.boostId);
    ForEachScaledPart(boost, context, entity, [&instance](const Parts& part) { SubtractParts(instance, part); });
}

void BoostMap::ApplyModifiers(std::span<const std::int32_t> boostIds, std::int64_t& totalAdd, double& totalPercent,
                              double& totalReduction) const
{
    for (const BoostMap* level = this; level != nullptr; level = level->parent.get())
    {
        if (level->map.empty())
        {
            continue;
        }
        for (const std::int32_t id : boostIds)
        {
            const auto found = level->map.find(id);
            if (found == level->map.end() || found->second == nullptr)
            {
                continue;
            }
            const BoostInstance& instance = *found->second;
            totalAdd = Math::WrappingAdd(totalAdd, instance.additive);
            totalPercent += instance.percent;
            totalReduction += instance.reduction;
        }
    }
}

double BoostMap::GetValue(double value, std::span<const std::int32_t> boostIds) const
{
    std::int64_t totalAdd = 0;
    double totalPercent = 0.0;
    double totalReduction = 0.0;
    ApplyModifiers(boostIds, totalAdd, totalPercent, totalReduction);

    const double base = value + static_cast<double>(totalAdd);
    double result = base + (totalPercent * base) * 0.01;
    if (totalReduction > 0.0)
    {
        // A multiplication by the reciprocal, not a division: the two differ in the last bit, and the
        // server multiplies.
        result = result * (1.0 / (totalReduction * 0.01 + 1.0));
    }
    return result;
}

double BoostMap::GetValuePercentOnly(double value, std::span<const std::int32_t> boostIds) const
{
    std::int64_t totalAdd = 0;
    double totalPercent = 0.0;
    double totalReduction = 0.0;
    ApplyModifiers(boostIds, totalAdd, totalPercent, totalReduction);
    return value + (value * totalPercent) * 0.01;
}

std::string BoostMap::ToString() const
{
    if (map.empty())
    {
        return std::string(Type().name);
    }
    std::string text = "Boostmap";
    for (const auto& [id, instance] : map)
    {
        if (instance == nullptr || instance->IsZero())
        {
            continue;
        }
        text += fmt::format("\n{0}({1}) {2}", StringExtensions::GetFromID(id), id, Fields::WriteJson(*instance));
    }
    if (parent != nullptr)
    {
        text += "\n" + parent->ToString();
    }
    return text;
}

Value BoostMap::ToDebugObject() const
{
    auto instances = std::make_shared<ValueMap>();
    for (const auto& [id, instance] : map)
    {
        (*instances)[fmt::format("{0}", id)] = instance != nullptr ? Value(instance) : Value();
    }
    auto snapshot = std::make_shared<ValueMap>();
    (*snapshot)["BoostMap"] = Value(std::move(instances));
    return Value(std::move(snapshot));
}

} // namespace Core
