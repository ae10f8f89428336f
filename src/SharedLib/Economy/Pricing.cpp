/*
 * Prices one item under a pricing policy and returns the list of costs. A policy given by name is
 * looked up first and then handed to the overload that does the work. That overload picks one
 * bucket by its condition, walks the bucket's entries in order, finds a value within the bounds of
 * each entry that applies and turns it into an amount. Entries of the same sub-type add up in one
 * cost. The order of the entries matters, because a draw moves the caller's generator on for those
 * that follow.
 */
#include "SharedLib/Economy/Pricing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Conditions/IConditionLibrary.h"

namespace Core::Economy
{
namespace
{

bool Holds(const RecordText& conditionName, IConditionLibrary& conditions, ContextContainer& context)
{
    return conditions.Evaluate(conditionName.str(), context);
}

// A missing bound reads as 0, so an entry with only a positive minimum has a high bound below its
// low one and is priced at the minimum, without a draw.
double Bound(const std::optional<Data::BoostableNumber>& number, const BoostMap& boostMap)
{
    return number.has_value() ? boostMap.GetValue(*number) : 0.0;
}

// With an item amount of 10, a "PerAmount" value of 0.25 gives 2.5 and so 2, while 0.05 gives 0.5,
// which drops to 0 and is raised to 1. "AbsoluteRound" has no such floor: 0.4 gives 0. An unknown
// value type also gives 0.
std::int64_t AmountOf(std::string_view valueType, double value, const Data::Obtainable& item)
{
    if (valueType == "AbsoluteRound")
    {
        return Math::Saturate<std::int64_t>(RoundToPriceStep(value));
    }
    if (valueType == "PerAmount")
    {
        return std::max<std::int64_t>(1, Math::Saturate<std::int64_t>(value * static_cast<double>(item.amount)));
    }
    if (valueType == "Absolute")
    {
        return std::max<std::int64_t>(1, Math::Saturate<std::int64_t>(value));
    }
    return 0;
}

} // namespace

// Halves go to the even step, as the server rounds: 12.5 becomes 10 (2.5 to 2), 13.5 becomes 15. The project's
// rounding does not follow the floating-point rounding mode, which a library may change under us.
double RoundToPriceStep(double value)
{
    using Math::RoundHalfEvenReal;
    if (value < 10.0)
    {
        return RoundHalfEvenReal(value);
    }
    if (value < 500.0)
    {
        return RoundHalfEvenReal(value / 5.0) * 5.0;
    }
    if (value < 1000.0)
    {
        return RoundHalfEvenReal(value / 10.0) * 10.0;
    }
    // For example, 1075 is 21.5 steps, goes to 22 and gives 1100, while 1025 is 20.5 steps, goes
    // to 20 and gives 1000.
    return RoundHalfEvenReal(value / 50.0) * 50.0;
}

std::vector<Data::Obtainable> GetPricingPolicyCosts(const Data::PricingPolicyDefinition& policy,
                                                    const Data::Obtainable& item, ContextContainer& context,
                                                    CoreRandom& random, const BoostMap& boostMap,
                                                    IConditionLibrary& conditions)
{
    // `Target` is set on a child, so that the caller's own context is not overwritten.
    ContextHandle child = context.CreateChild();
    child->Set(Data::Consts::Target, Value(std::make_shared<Data::Obtainable>(item)));

    // Kept: a bucket must name a condition that holds. One without a condition names no definition, so it
    // never applies, as on the server.
    const Data::PricingPolicyBucket* bucket = nullptr;
    for (const auto& candidate : policy.buckets)
    {
        if (!candidate.condition.str().empty() && Holds(candidate.condition, conditions, *child))
        {
            bucket = &candidate;
            break;
        }
    }
    std::vector<Data::Obtainable> costs;
    if (bucket == nullptr)
    {
        return costs;
    }
    for (const auto& entry : bucket->policies)
    {
        // Unlike a bucket, an entry without a condition applies. A skipped entry takes no draw
        // from the generator.
        if (!entry.condition.str().empty() && !Holds(entry.condition, conditions, *child))
        {
            continue;
        }
        // Costs are matched by sub-type alone, so a merged cost keeps the type of the entry that
        // made it.
        auto cost = std::find_if(costs.begin(), costs.end(),
                                 [&](const Data::Obtainable& made) { return made.subType == entry.subType; });
        if (cost == costs.end())
        {
            costs.emplace_back(entry.type, entry.subType, 0);
            // Adding may move the list's storage, so the iterator is taken anew.
            cost = costs.end() - 1;
        }
        const double low = Bound(entry.valueMin, boostMap);
        const double high = Bound(entry.valueMax, boostMap);
        // Equal or reversed bounds must not draw, or every later price would depart from the
        // server's.
        const double value = low < high ? random.Range(low, high, "GetPricingPolicyCosts") : low;
        cost->amount = Math::WrappingAdd(cost->amount, AmountOf(entry.valueType.str(), value, item));
    }
    return costs;
}

std::vector<Data::Obtainable> GetPricingPolicyCosts(std::string_view policyName, const Data::IGameData& gameData,
                                                    const Data::Obtainable& item, ContextContainer& context,
                                                    CoreRandom& random, const BoostMap& boostMap,
                                                    IConditionLibrary& conditions)
{
    const auto policy = gameData.GetData<Data::PricingPolicyDefinition>(policyName);
    if (policy == nullptr)
    {
        // The look-up has logged the missing name; a price of nothing would read as free.
        throw std::invalid_argument("No pricing policy is named [" + std::string(policyName) + "]");
    }
    return GetPricingPolicyCosts(*policy, item, context, random, boostMap, conditions);
}

} // namespace Core::Economy
