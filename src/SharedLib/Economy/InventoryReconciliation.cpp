#include "SharedLib/Economy/InventoryReconciliation.h"

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Data/ItemPolicies.h"

namespace Core::Economy
{

namespace
{

/// The positions of rows by id in one flat table, kept in storage that lives between calls: indexing a large
/// inventory allocates nothing once the table has grown to its size, and a look-up touches one slot in the common
/// case. Of two rows with one id the first is kept.
class RowIndex
{
public:
    using Slot = InventoryReconciliation::IndexSlot;

    RowIndex(const InventoryRows& rows, std::vector<Slot>& slots) : m_slots(slots)
    {
        std::size_t count = 16;
        while (count < rows.size() * 2)
        {
            count *= 2;
            --m_shift;
        }
        m_slots.assign(count, Slot{});
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            Slot& slot = m_slots[Probe(rows[i]->id)];
            if (slot.position == 0)
            {
                slot = Slot{rows[i]->id, i + 1};
            }
        }
    }

    /// The position of the row with `id`, or none.
    std::optional<std::size_t> Find(std::int64_t id) const
    {
        const Slot& slot = m_slots[Probe(id)];
        return slot.position != 0 ? std::optional(slot.position - 1) : std::nullopt;
    }

private:
    /// The slot holding `id`, or the empty one where it would go.
    std::size_t Probe(std::int64_t id) const
    {
        // Ids differ mostly in their low bits; a multiplicative hash spreads them over the top bits used here.
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = static_cast<std::size_t>((static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> m_shift);
        while (m_slots[at].position != 0 && m_slots[at].id != id)
        {
            at = (at + 1) & mask;
        }
        return at;
    }

    std::vector<Slot>& m_slots;
    /// 64 less the number of bits that pick a slot (16 slots to begin with).
    int m_shift = 60;
};

} // namespace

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
        // Which local rows past the common start the server has not named yet; the leftovers are removed in
        // inventory order. Each server row is looked up among the rows the inventory holds by now: the local ones
        // and those this call added, so a row that an earlier server row of the same id added is found and
        // compared, not added and weighed a second time. (The inventory's own look-up would log an error for
        // every row new to the client, which is expected here.)
        const RowIndex localById(localRows, m_index);
        std::vector<bool> matched(localRows.size(), false);
        std::unordered_map<std::int64_t, InventoryRow> added;
        for (std::size_t i = index; i < serverRows.size(); ++i)
        {
            const InventoryRow& serverRow = serverRows[i];
            if (const std::optional<std::size_t> position = localById.Find(serverRow->id))
            {
                matched[*position] = true;
                ReconcileInventorySameId(*tuning, localRows[*position], serverRow, mistrust);
                continue;
            }
            if (const auto earlier = added.find(serverRow->id); earlier != added.end())
            {
                ReconcileInventorySameId(*tuning, earlier->second, serverRow, mistrust);
                continue;
            }
            added.emplace(serverRow->id, serverRow);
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
