#pragma once
/// Prices of offered things under a pricing policy.
///
/// A price is drawn from the caller's seeded generator, one draw per policy
/// whose bounds differ, in policy order, so that the server, which prices the
/// same offers with the same generator, comes to the same costs.

#include <cstdint>
#include <string_view>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Economy/PricingPolicyDefinition.h"

namespace Core
{
class IConditionLibrary;
}

namespace Core::Economy
{

/// `value` rounded to the price steps of "AbsoluteRound": whole units below 10, fives below 500, tens below
/// 1000, fifties above; halves go to the even step.
double RoundToPriceStep(double value);

/// The costs of `item` under the first bucket of `policy` whose condition holds, in the order the costs were
/// first made; empty when no bucket holds. `item` is the `Target` of the conditions.
std::vector<Data::Obtainable> GetPricingPolicyCosts(const Data::PricingPolicyDefinition& policy,
                                                    const Data::Obtainable& item, ContextContainer& context,
                                                    CoreRandom& random, const BoostMap& boostMap,
                                                    IConditionLibrary& conditions);

/// As above with the policy definition named `policyName`; a name that finds none is logged by the look-up
/// and fails (std::invalid_argument).
std::vector<Data::Obtainable> GetPricingPolicyCosts(std::string_view policyName, const Data::IGameData& gameData,
                                                    const Data::Obtainable& item, ContextContainer& context,
                                                    CoreRandom& random, const BoostMap& boostMap,
                                                    IConditionLibrary& conditions);

} // namespace Core::Economy
