#pragma once
/// The weight and filter policies of the target policy library, one class
/// per name of the data.
///
/// Weights read the candidate under "Target" in their context. Filters get
/// the candidate itself, and some of them an entity that the context keeps
/// under the key their `filter` names.

#include <map>
#include <memory>
#include <string>

#include "SharedLib/Combat/ITargetPolicyLibrary.h"

namespace Quarrin::Simulation::TargetPolicies
{

using WeightTable = std::map<std::string, std::unique_ptr<Core::IWeightPolicy>, std::less<>>;
using FilterTable = std::map<std::string, std::unique_ptr<Core::IFilterPolicy>, std::less<>>;

/// "AddWeight", "MultiplyWeight", "LowerHealthWeight", "LowerEquippedHealthWeight", "EquippedAddWeight",
/// "EquippedMultiplyWeight".
void AddWeightPolicies(WeightTable& table);
/// "Include", "Exclude", "ReplaceWithChildren", "ReplaceWithParentChildren", "Condition".
void AddFilterPolicies(FilterTable& table);

/// The weight a candidate gains for missing health: nothing at full health, 2 w at half health. Kept in the
/// server's steps (q = M / h; q - 1; doubled; plus 1), since each one rounds.
double LowerHealthBonus(double weight, double maxHealth, double health, double currentWeight);

} // namespace Quarrin::Simulation::TargetPolicies
