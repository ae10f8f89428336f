#pragma once
/// The store that keeps the player's rows between runs (on the client, a
/// table of the local database; on the server, its own).
///
/// The inventory queues every change of a row the moment it makes it and
/// writes the queue once, when the outermost save scope closes. Changes of one
/// row are merged: a delete of a queued add writes nothing, an update of a
/// queued add stays an add.

#include <cstdint>

#include "CoreLib/Systems/SystemName.h"
#include "SharedLib/Inventory/InventoryBag.h"

namespace Core
{

/// The name under which the store is published in the data centre; it offers nothing of its own.
class IInventoryManagerStorageData
{
public:
    QUARRIN_SYSTEM_NAME(IInventoryManagerStorageData, "Core.IInventoryManagerStorageData")

    virtual ~IInventoryManagerStorageData() = default;
};

class InternalInventoryStorageData : public IInventoryManagerStorageData
{
public:
    /// Drops the queued changes. A store may also refuse every later write until `Reset`: the client's does,
    /// so that after an inconsistency the stored rows stay as they were last known good.
    virtual void ClearSaveQueue() = 0;
    /// A new list of the rows stored for the player.
    virtual InventoryRows Retrieve(std::int64_t playerId) = 0;
    /// Replaces every stored row of the player by `rows`, at once.
    virtual void Save(std::int64_t playerId, const InventoryRows& rows) = 0;
    virtual void QueueAdd(const InventoryRow& row) = 0;
    virtual void QueueDelete(const InventoryRow& row) = 0;
    virtual void QueueUpdate(const InventoryRow& row) = 0;
    /// Writes the queued changes in queue order and empties the queue; false when the write failed.
    virtual bool SaveAll() = 0;
    /// Forgets the open store and the refusal of writes.
    virtual void Reset() = 0;
};

} // namespace Core
