#pragma once
/// What the reconciliation with the server's rows needs beyond the ordinary
/// operations: taking a row in or out exactly as the server has it, with no
/// objective event and no new id, the change queued for storage.

#include "SharedLib/Inventory/InventoryBag.h"

namespace Core
{

class IInventoryReconciler
{
public:
    virtual ~IInventoryReconciler() = default;

    /// A row the server has and the inventory lacks: added with its own id and values.
    virtual void ReconcileAdd(const InventoryRow& row) = 0;
    /// A row the inventory has and the server lacks: deleted.
    virtual void ReconcileRemove(const InventoryRow& row) = 0;
};

} // namespace Core
