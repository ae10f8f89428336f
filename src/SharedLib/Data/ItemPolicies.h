#pragma once
/// The limits and mistrust weights of inventory things, looked up in the
/// global tuning: by definition, then (for entities) by the tags of the
/// entity's definition in their order, then by kind, then the default. The
/// server looks them up the same way.

#include <cstdint>

#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Definitions/GlobalData.h"

namespace Core::Data
{

/// The policy of the thing of kind `type` and definition `subType`; never missing. An entry whose policy
/// lacks a limit (or is missing) is passed over.
const InventoryItemPolicy& GetItemPolicy(const GlobalData& tuning, std::int32_t type, std::int32_t subType,
                                         const IGameData& gameData);

/// Whether the thing's policy lets one row hold more than one unit (its stored value limit, not boosted).
bool ItemPolicyIsStackable(const GlobalData& tuning, std::int32_t type, std::int32_t subType,
                           const IGameData& gameData);

/// The mistrust weight of one unit of the thing; 0 when no table holds one.
std::int64_t GetMistrust(const GlobalData& tuning, std::int32_t type, std::int32_t subType, const IGameData& gameData);

} // namespace Core::Data
