/*
 * Turns plain entries of the context into the numbers that the condition library compares, using
 * neither a service nor the game data. The flag kinds go through Flag and the craft kinds through
 * CountIn, so absence and conversion are handled in one place for each group, while the numeric
 * kinds read their entry directly. SubType is consulted only by the kind that names its own flag
 * and by the craft kinds; the rest use a fixed key or a constant.
 */
#include "SharedLib/Conditions/ContextConditions.h"

#include <string>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Values/ValueConvert.h"

namespace Core::Conditions
{
namespace
{

// An absent flag and a flag that is present but false both give 0, so a condition cannot tell them
// apart.
std::int32_t Flag(const ContextContainer& context, StringId key)
{
    bool flag = false;
    return context.TryGetValueAs<bool>(key, flag) && flag ? 1 : 0;
}

// A missing dictionary, a null one, an entry that is not in it and a count that does not convert
// all give 0.
std::int32_t CountIn(const ContextContainer& context, StringId dictionaryKey, const std::string& entry)
{
    std::shared_ptr<ValueMap> counts;
    if (!context.TryGetValueAs<ValueMap>(dictionaryKey, counts) || counts == nullptr)
    {
        return 0;
    }
    const auto found = counts->find(entry);
    if (found == counts->end())
    {
        return 0;
    }
    const Converted<std::int32_t> count = ConvertValue<std::int32_t>(found->second);
    return count.status == ConvertStatus::Ok ? count.value : 0;
}

} // namespace

std::int32_t True::Evaluate(const Data::Condition&, ContextContainer&)
{
    return 1;
}

std::int32_t False::Evaluate(const Data::Condition&, ContextContainer&)
{
    return 0;
}

std::int32_t ContextFlag::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    return Flag(context, GetID(data.SubType.str()));
}

std::int32_t ValueCritical::Evaluate(const Data::Condition&, ContextContainer& context)
{
    return Flag(context, Data::Consts::Critical);
}

std::int32_t NearEntry::Evaluate(const Data::Condition&, ContextContainer& context)
{
    return Flag(context, Data::Consts::NearEntry);
}

std::int32_t NearExit::Evaluate(const Data::Condition&, ContextContainer& context)
{
    return Flag(context, Data::Consts::NearExit);
}

std::int32_t Success::Evaluate(const Data::Condition&, ContextContainer& context)
{
    return context.GetValueAs<std::int32_t>(Data::Consts::Success);
}

std::int32_t Value::Evaluate(const Data::Condition&, ContextContainer& context)
{
    // Read as a real first, so the fraction is dropped only here: 2.9 becomes 2.
    return Math::Saturate<std::int32_t>(context.GetValueAs<double>(Data::Consts::Value));
}

std::int32_t RewardMultiplierPercent::Evaluate(const Data::Condition&, ContextContainer& context)
{
    // The product stays in single precision before it is truncated: 1.15f * 100 is 115 there, 114.99... in
    // double precision, and the server counts 115.
    const float multiplier = context.GetValueAs<float>(Data::Consts::RewardMultiplier);
    const float percent = multiplier * 100.0F;
    // Widening a float to double is exact, so the 115 that the single-precision product rounded to
    // arrives unchanged.
    return Math::Saturate<std::int32_t>(static_cast<double>(percent));
}

std::int32_t CraftTag::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    return CountIn(context, GetID("TagCounts"), data.SubType.str());
}

std::int32_t CraftSubType::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    // The dictionary keys are text, so the id is written out in decimal; looking up the SubType
    // name itself would miss the entry.
    return CountIn(context, GetID("SubTypeCounts"), std::to_string(GetID(data.SubType.str())));
}

} // namespace Core::Conditions
