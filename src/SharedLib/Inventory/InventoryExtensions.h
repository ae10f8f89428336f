#pragma once
/// Rows seen as obtainables, the form in which grants and costs travel.

#include <memory>
#include <vector>

#include "CoreLib/Data/DataRef.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Inventory/InventoryBag.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core::InventoryExtensions
{

/// One obtainable per row, in row order. A row of a stackable kind (an unboosted value limit above 1) gives its
/// value; a row of a unique kind gives its level, which is where such rows keep an entity's level or the amount
/// they were granted with.
std::vector<Data::Obtainable> ToObtainables(const InventoryRows& rows, const DataRef<Data::IGameData>& gameDataRef);

} // namespace Core::InventoryExtensions
