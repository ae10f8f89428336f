#pragma once
/// The shapes in which the inventory hands out its rows.
///
/// Rows are shared objects: the bag, the index by id, whoever asked for them
/// and the storage's change queue all hold the same row, so a change to a
/// row's fields is seen everywhere at once. A pair's list is shared as well:
/// the list handed out for a pair is the bag's own, and stays that object
/// even after the bag has been emptied and no longer holds it.

#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{

using InventoryRow = std::shared_ptr<Storage::InventoryInstance>;
using InventoryRows = std::vector<InventoryRow>;
using InventoryRowList = std::shared_ptr<InventoryRows>;

/// Every owned row by the string id of its kind, then by that of its definition, each list in the order the
/// rows arrived. Kinds and definitions keep the order they first appeared in, and a list that becomes empty
/// stays in its map: the order of `GetInstances()` is compared with the server's.
using InventoryBag = tsl::ordered_map<std::int32_t, tsl::ordered_map<std::int32_t, InventoryRowList>>;

} // namespace Core
