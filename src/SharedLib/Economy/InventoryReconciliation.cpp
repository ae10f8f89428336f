#include "SharedLib/Economy/InventoryReconciliation.h"

#include <algorithm>
#include <cstddef>
#include <limits>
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

using Slot = InventoryReconciliation::IndexSlot;

/// Room that a thread's reconciliations reuse, so that a large inventory's lists and table are not allocated, and
/// their pages touched, afresh on every call. Between calls it holds no row.
struct Scratch
{
    /// The local rows of the call, where the bag keeps them.
    std::vector<Storage::InventoryInstance*> localRows;
    /// References to the same rows, taken only when two of them share an id (see `LocalRows`).
    InventoryRows heldRows;
    /// The ids of the local rows of the common start, gathered while walking it.
    std::vector<std::int64_t> startIds;
    std::vector<bool> matched;
    std::vector<Slot> slots;
    /// The stamp of the last call that filled slots.
    std::uint32_t stamp = 0;
    bool busy = false;
};

thread_local Scratch t_scratch;

/// How many rows ahead a walk over many rows asks for.
constexpr std::size_t AHEAD = 8;

/// Asks for the members of a row that the walk compares, the first and the last of which may lie in two cache
/// lines.
void AskFor(const Storage::InventoryInstance* row)
{
    __builtin_prefetch(&row->id);
    __builtin_prefetch(&row->level);
}

/// Lends a thread's scratch room to one call (fresh room to a call made from inside another) and lets go of its
/// rows when the call ends.
class ScratchLease
{
public:
    ScratchLease() : m_scratch(t_scratch.busy ? m_spare : t_scratch) { m_scratch.busy = true; }
    ~ScratchLease()
    {
        m_scratch.localRows.clear();
        m_scratch.heldRows.clear();
        m_scratch.busy = false;
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    Scratch& operator*() const { return m_scratch; }

private:
    Scratch m_spare;
    Scratch& m_scratch;
};

/// The local rows of one call, in inventory order, read where the bag keeps them: taking and dropping a reference
/// to each row of a large inventory would touch every row twice more than the walk does.
///
/// A row stays in the bag, and so alive, until this call removes it, as long as no two rows share an id: the call
/// changes rows in place, moves a row to the list of its new kind, and adds only server rows of ids the bag lacks.
/// When two rows share an id, taking one over may put it in the other's place in their list, and the other, which
/// a later server row may still name, would be gone; then the call holds a reference to every row.
class LocalRows
{
public:
    LocalRows(IInventoryManager& inventory, Scratch& scratch)
        : m_inventory(inventory), m_rows(scratch.localRows), m_held(scratch.heldRows)
    {
        if (!inventory.GetInstanceObjects(m_rows))
        {
            m_held = inventory.GetInstances();
        }
    }

    std::size_t Size() const { return m_rows.size(); }
    Storage::InventoryInstance& operator[](std::size_t position) const { return *m_rows[position]; }
    const std::vector<Storage::InventoryInstance*>& Objects() const { return m_rows; }

    /// The bag's own reference to the row at `position`, for the inventory's operations that take one.
    InventoryRow Held(std::size_t position) const
    {
        if (!m_held.empty())
        {
            return m_held[position];
        }
        Storage::InventoryInstance* const row = m_rows[position];
        InventoryRow held = m_inventory.GetFromInstanceId(row->id);
        // The index holds the row under its id; its own list still has it should the index ever disagree.
        if (held.get() != row)
        {
            const InventoryRowList list = m_inventory.GetInstances(row->type, row->subType);
            const auto found = std::find_if(list->begin(), list->end(),
                                            [row](const InventoryRow& entry) { return entry.get() == row; });
            held = found != list->end() ? *found : nullptr;
        }
        return held;
    }

private:
    IInventoryManager& m_inventory;
    std::vector<Storage::InventoryInstance*>& m_rows;
    InventoryRows& m_held;
};

/// Whether taking `right` over into `left` of the same id would change nothing and weigh nothing.
bool SameRow(const Storage::InventoryInstance& left, const Storage::InventoryInstance& right)
{
    return left.type == right.type && left.subType == right.subType && left.value == right.value &&
           left.level == right.level;
}

/// The positions of rows by id in one flat table, in the scratch room: indexing a large inventory allocates nothing
/// once the table has grown to its size, and a look-up touches one slot in the common case. Of two rows with one
/// id the first is kept.
///
/// A row id is the player in its upper half and a running number in its lower half, so the rows of one inventory
/// hold nearly consecutive numbers, mostly in inventory order. The running number picks the slot directly:
/// building the table and looking the server's rows up then walk it from one end to the other instead of jumping
/// about a table larger than a core's cache. Each call stamps the slots it fills, so the table is not cleared
/// between calls either.
class RowIndex
{
public:
    /// `rows` by id; the ids of the first rows are taken from `startIds`.
    RowIndex(const std::vector<Storage::InventoryInstance*>& rows, const std::vector<std::int64_t>& startIds,
             Scratch& scratch)
        : m_slots(scratch.slots)
    {
        std::size_t count = 16;
        while (count < rows.size() * 2)
        {
            count *= 2;
        }
        if (m_slots.size() != count || scratch.stamp == std::numeric_limits<std::uint32_t>::max())
        {
            m_slots.assign(count, Slot{});
            scratch.stamp = 0;
        }
        m_stamp = ++scratch.stamp;
        m_mask = count - 1;
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            const std::int64_t id = i < startIds.size() ? startIds[i] : rows[i]->id;
            Slot& slot = m_slots[Probe(id)];
            if (slot.stamp != m_stamp)
            {
                slot = Slot{id, static_cast<std::uint32_t>(i), m_stamp};
            }
        }
    }

    /// The position of the row with `id`, or none.
    std::optional<std::size_t> Find(std::int64_t id) const
    {
        const Slot& slot = m_slots[Probe(id)];
        return slot.stamp == m_stamp ? std::optional<std::size_t>(slot.position) : std::nullopt;
    }

private:
    /// The slot holding `id`, or the free one where it would go.
    std::size_t Probe(std::int64_t id) const
    {
        const auto bits = static_cast<std::uint64_t>(id);
        // The upper half (one player for all rows, as a rule) is spread so that other players' rows start elsewhere.
        std::size_t at =
            static_cast<std::size_t>((bits & 0xFFFFFFFFull) + (bits >> 32) * 0x9E3779B97F4A7C15ull) & m_mask;
        while (m_slots[at].stamp == m_stamp && m_slots[at].id != id)
        {
            at = (at + 1) & m_mask;
        }
        return at;
    }

    std::vector<Slot>& m_slots;
    std::size_t m_mask = 0;
    std::uint32_t m_stamp = 0;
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
    const ScratchLease lease;
    Scratch& scratch = *lease;
    const LocalRows localRows(m_inventory, scratch);
    const InventoryContext saveScope = m_inventory.GetContext();
    const auto tuning = m_gameData.GetGlobalTuning();
    const std::int64_t threshold = tuning->GetVariable<std::int64_t>("TrustThreshold");
    std::int64_t mistrust = 0;

    // A row that is the same on both sides changes nothing and adds nothing to the mistrust, so only the others
    // go through the full comparison.
    const auto reconcile = [&](std::size_t position, const InventoryRow& serverRow)
    {
        if (!SameRow(localRows[position], *serverRow))
        {
            ReconcileInventorySameId(*tuning, localRows.Held(position), serverRow, mistrust);
        }
    };

    std::vector<std::int64_t>& startIds = scratch.startIds;
    startIds.clear();
    std::size_t index = 0;
    while (index < localRows.Size() && index < serverRows.size())
    {
        if (index + AHEAD < localRows.Size() && index + AHEAD < serverRows.size())
        {
            AskFor(localRows.Objects()[index + AHEAD]);
            AskFor(serverRows[index + AHEAD].get());
        }
        const std::int64_t id = localRows[index].id;
        if (id != serverRows[index]->id)
        {
            break;
        }
        startIds.push_back(id);
        reconcile(index, serverRows[index]);
        ++index;
    }

    if (index < localRows.Size() || index < serverRows.size())
    {
        // Which local rows past the common start the server has not named yet; the leftovers are removed in
        // inventory order. Each server row is looked up among the rows the inventory holds by now: the local ones
        // and those this call added, so a row that an earlier server row of the same id added is found and
        // compared, not added and weighed a second time. (The inventory's own look-up would log an error for
        // every row new to the client, which is expected here.)
        const RowIndex localById(localRows.Objects(), startIds, scratch);
        std::vector<bool>& matched = scratch.matched;
        matched.assign(localRows.Size(), false);
        std::unordered_map<std::int64_t, InventoryRow> added;
        for (std::size_t i = index; i < serverRows.size(); ++i)
        {
            const InventoryRow& serverRow = serverRows[i];
            if (const std::optional<std::size_t> position = localById.Find(serverRow->id))
            {
                matched[*position] = true;
                reconcile(*position, serverRow);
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
        for (std::size_t i = index; i < localRows.Size(); ++i)
        {
            if (matched[i])
            {
                continue;
            }
            const Storage::InventoryInstance& localRow = localRows[i];
            mistrust = Math::WrappingSub(
                mistrust, Math::WrappingMul(Weight(*tuning, localRow.type, localRow.subType), localRow.value));
            m_reconciler.ReconcileRemove(localRows.Held(i));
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
        if (left->value != right->value)
        {
            const std::int64_t weight = Weight(tuning, left->type, left->subType);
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
        mistrust = Math::WrappingAdd(
            mistrust, Math::WrappingMul(Weight(tuning, left->type, left->subType), static_cast<std::int64_t>(levels)));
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
