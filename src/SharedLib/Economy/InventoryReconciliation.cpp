#include "SharedLib/Economy/InventoryReconciliation.h"

#include <cstddef>
#include <unordered_map>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Data/ItemPolicies.h"

namespace Core::Economy
{

InventoryReconciliation::InventoryReconciliation(IInventoryManager& inventory, IInventoryReconciler& reconciler,
                                                 const Data::IGameData& gameData)
    : m_inventory(inventory), m_reconciler(reconciler), m_gameData(gameData)
{
}

std::int64_t InventoryReconciliation::Weight(const Data::GlobalData& tuning, std::int32_t type,
                                             std::int32_t subType) const
{
    return Data::GetMistrust(tuning, type, subType, m_gameData);
}

bool InventoryReconciliation::ReconcileInventory(const InventoryRows& serverRows, bool force)
{
    const InventoryRows localRows = m_inventory.GetInstances();
    const InventoryContext saveScope = m_inventory.GetContext();
    const auto tuning = m_gameData.GetGlobalTuning();
    const std::int64_t threshold = tuning->GetVariable<std::int64_t>("TrustThreshold");
    std::int64_t mistrust = 0;

    std::size_t index = 0;
    while (index < localRows.size() && index < serverRows.size() && localRows[index]->id == serverRows[index]->id)
    {
        ReconcileInventorySameId(*tuning, localRows[index], serverRows[index], mistrust);
        ++index;
    }

    if (index < localRows.size() || index < serverRows.size())
    {
        // Every local row by id, and which of those past the common start the server has not named yet; the
        // leftovers are removed in inventory order.
        std::unordered_map<std::int64_t, std::size_t> localById;
        localById.reserve(localRows.size());
        for (std::size_t i = 0; i < localRows.size(); ++i)
        {
            localById.emplace(localRows[i]->id, i);
        }
        std::vector<bool> matched(localRows.size(), false);
        for (std::size_t i = index; i < serverRows.size(); ++i)
        {
            const InventoryRow& serverRow = serverRows[i];
            const auto local = localById.find(serverRow->id);
            if (local != localById.end())
            {
                matched[local->second] = true;
                ReconcileInventorySameId(*tuning, localRows[local->second], serverRow, mistrust);
                continue;
            }
            m_reconciler.ReconcileAdd(serverRow);
            mistrust = Math::WrappingAdd(
                mistrust, Math::WrappingMul(Weight(*tuning, serverRow->type, serverRow->subType), serverRow->value));
        }
        for (std::size_t i = index; i < localRows.size(); ++i)
        {
            if (matched[i])
            {
                continue;
            }
            const InventoryRow& localRow = localRows[i];
            mistrust = Math::WrappingSub(
                mistrust, Math::WrappingMul(Weight(*tuning, localRow->type, localRow->subType), localRow->value));
            m_reconciler.ReconcileRemove(localRow);
        }
    }

    // Kept: a negative total, where the client held more than the server, is trusted.
    if (mistrust < threshold)
    {
        return true;
    }
    if (!force)
    {
        m_inventory.ErrorDetected();
    }
    Debug::LogError(Format("Massive Mistrust Detected [{0}]", mistrust));
    return false;
}

void InventoryReconciliation::ReconcileInventorySameId(const Data::GlobalData& tuning, const InventoryRow& left,
                                                       const InventoryRow& right, std::int64_t& mistrust)
{
    if (left->type == right->type && left->subType == right->subType)
    {
        const std::int64_t weight = Weight(tuning, left->type, left->subType);
        if (left->value != right->value)
        {
            // Kept: when the value and the level both differ only the value is taken over; the server does the
            // same and sends the level again with the next change.
            mistrust =
                Math::WrappingAdd(mistrust, Math::WrappingMul(weight, Math::WrappingSub(right->value, left->value)));
            left->value = right->value;
            m_inventory.Update(left);
            return;
        }
        if (left->level == right->level)
        {
            return;
        }
        const std::int32_t levels = Math::WrappingSub(right->level, left->level) / 3;
        mistrust = Math::WrappingAdd(mistrust, Math::WrappingMul(weight, static_cast<std::int64_t>(levels)));
    }
    else
    {
        mistrust =
            Math::WrappingSub(mistrust, Math::WrappingMul(Weight(tuning, left->type, left->subType), left->value));
        mistrust =
            Math::WrappingAdd(mistrust, Math::WrappingMul(Weight(tuning, right->type, right->subType), right->value));
        m_inventory.ChangeType(left, right->type, right->subType);
        left->value = right->value;
    }
    left->level = right->level;
    left->data = right->data;
    m_inventory.Update(left);
}

} // namespace Core::Economy
