#pragma once
/// Merging of obtainables that one inventory row can hold together.

#include <vector>

#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core::Rewards
{

/// Folds each obtainable whose item policy lets a row hold more than one unit into the first other entry of
/// the same kind and definition, walking from the last entry to the first; the survivor's amount grows by the
/// folded amount (wrapping in 64 bits) and keeps its place. Unique things are left as they are.
void CollapseStackables(std::vector<Data::Obtainable>& obtainables, const Data::IGameData& gameData);

} // namespace Core::Rewards
