#pragma once
/// Brings the local inventory to the rows the server sent, and counts how far
/// the two disagreed.
///
/// Each unit that the server has and the client did not expect adds its
/// mistrust weight; each unit the client had that the server does not takes
/// it away. A total at or above the tuning's "TrustThreshold" means the client
/// can no longer be trusted: the inventory is told, unless the caller forces
/// the reconciliation, and stops saving. The server's rows are taken over in
/// every case.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/IInventoryReconciler.h"

namespace Core::Economy
{

class InventoryReconciliation
{
public:
    InventoryReconciliation(IInventoryManager& inventory, IInventoryReconciler& reconciler,
                            const Data::IGameData& gameData);

    /// Takes over `serverRows` (in inventory order) inside one save scope; true when the mistrust stayed below
    /// the threshold.
    bool ReconcileInventory(const InventoryRows& serverRows, bool force);

    /// Takes the server's `right` over into the local `left` of the same id and adds to `mistrust` what the
    /// difference weighs.
    void ReconcileInventorySameId(const Data::GlobalData& tuning, const InventoryRow& left, const InventoryRow& right,
                                  std::int64_t& mistrust);

    /// One slot of the table of local rows by id.
    struct IndexSlot
    {
        std::int64_t id = 0;
        /// The row's position among the local rows.
        std::uint32_t position = 0;
        /// The call that filled the slot; a slot of any other call is free.
        std::uint32_t stamp = 0;
    };

private:
    std::int64_t Weight(const Data::GlobalData& tuning, std::int32_t type, std::int32_t subType) const;

    IInventoryManager& m_inventory;
    IInventoryReconciler& m_reconciler;
    const Data::IGameData& m_gameData;
};

} // namespace Core::Economy
