#pragma once
/// Turns authored rewards and costs (lists of BoostableObtainable) into the
/// obtainables that are granted, paid or shown: ids of the names, the amount
/// boosted by the player's boosts and, for rewards, scaled by level.

#include <cstdint>
#include <string>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core::Data::DictionaryExtensions
{

/// One obtainable: the ids of the kind and definition names, the boosted amount truncated toward zero. An
/// obtainable without an amount has amount 0.
Obtainable ToObtainable(const BoostableObtainable& boostable, const Core::BoostMap& boostMap);

/// One obtainable per entry, in order.
std::vector<Obtainable> Convert(const std::vector<BoostableObtainable>& boostables, const Core::BoostMap& boostMap);
std::vector<Obtainable> Convert(const std::vector<std::shared_ptr<BoostableObtainable>>& boostables,
                                const Core::BoostMap& boostMap);

/// As above, each amount then scaled for `level` by the global tuning (a reward multiplier of 1) and truncated
/// toward zero.
std::vector<Obtainable> Convert(const std::vector<BoostableObtainable>& boostables, const Core::BoostMap& boostMap,
                                const IGameData& gameData, std::int32_t level);
std::vector<Obtainable> Convert(const std::vector<std::shared_ptr<BoostableObtainable>>& boostables,
                                const Core::BoostMap& boostMap, const IGameData& gameData, std::int32_t level);

/// The name of the display package whose id is `id`, or the number itself when no package has it.
std::string DisplayName(std::int32_t id, const IGameData& gameData);

/// "type[{0}] subType[{1}] amount[{2}]", the ids named by the display packages that have them.
std::string ToString(const Obtainable& obtainable, const IGameData& gameData);
/// "type[{0}] subType[{1}] level[{2}] value[{3}]", the ids named as above.
std::string ToString(const Core::Storage::InventoryInstance& inventoryInstance, const IGameData& gameData);

} // namespace Core::Data::DictionaryExtensions
