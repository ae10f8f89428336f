// Adding amounts under the item policies' limits, and minting the ids of new rows.

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Data/ItemPolicies.h"
#include "SharedLib/Inventory/InventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"

namespace Core
{
namespace
{

// Works out how much of an item kind still fits, places amounts into rows and mints the ids that
// new rows carry. `Add` asks `CapacityRemaining` first, then either hands a kind with a value
// limit of 1 to `CreateUniqueInstance` or tops up existing rows before making new ones. New rows
// enter the session's tables through `AddInternal`, which indexes them by id, so
// `GenerateUniqueID` has to come first; `QueueAdd` then passes them to storage. `Add` edits the
// obtainable it is given, so a caller that needs the original amount must keep its own copy.
constexpr std::string_view ACQUIRE_EVENT = "Acquire";

} // namespace

// Capacity

InventoryManager::Limits InventoryManager::EffectiveLimits(std::int32_t type, std::int32_t subType) const
{
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef->Ref();
    const Data::InventoryItemPolicy& policy =
        Data::GetItemPolicy(*gameData->GetGlobalTuning(), type, subType, *gameData);
    const std::shared_ptr<BoostMap> boosts = Session().GetBoostMap();
    const auto boosted = [&boosts](const std::optional<Data::BoostableNumber>& number) -> std::int64_t
    {
        // A policy that sets no limit counts as a limit of 0, not as unlimited.
        if (!number.has_value())
        {
            return 0;
        }
        // Without a boost map the plain value applies. A boosted number beyond the 64-bit range is
        // clamped to the end of that range.
        return Math::Saturate<std::int64_t>(boosts != nullptr ? boosts->GetValue(*number) : number->value);
    };
    return Limits{boosted(policy.valueLimit), boosted(policy.stackLimit)};
}

std::int64_t InventoryManager::CapacityRemaining(std::int32_t type, std::int32_t subType, Limits& limits) const
{
    using Math::WrappingAdd;
    using Math::WrappingMul;
    using Math::WrappingSub;

    // Filled before either return, so `Add` judges the rows by the same limits the capacity was
    // computed from.
    limits = EffectiveLimits(type, subType);
    const InventoryRows* rows = FindList(type, subType);
    if (rows == nullptr)
    {
        // The sum, not the product: a pair never owned has room for one more row than its limit says, which is
        // what lets a unique kind with a row limit of 0 be added at all.
        return WrappingAdd(limits.stackLimit, limits.valueLimit);
    }
    // Room left in the rows present, plus the free rows at full size. Under a value limit of 10
    // and a stack limit of 3, rows holding 10 and 4 leave 0 + 6, and the one free row adds 10,
    // making 16. A list that exists but is empty also comes this way and gives 3 * 10 = 30, where
    // a missing list gives 3 + 10 = 13.
    std::int64_t capacity = 0;
    for (const InventoryRow& row : *rows)
    {
        capacity = WrappingAdd(capacity, WrappingSub(limits.valueLimit, row->value));
    }
    const auto freeRows = WrappingSub(limits.stackLimit, static_cast<std::int64_t>(rows->size()));
    return WrappingAdd(capacity, WrappingMul(freeRows, limits.valueLimit));
}

std::int64_t InventoryManager::CapacityRemaining(std::int32_t type, std::int32_t subType) const
{
    Limits limits;
    return CapacityRemaining(type, subType, limits);
}

bool InventoryManager::CanAdd(const Data::Obtainable& obtainable) const
{
    // True as soon as one unit fits; the amount asked for plays no part.
    return CapacityRemaining(obtainable.type, obtainable.subType) > 0;
}

// Adding

InventoryRow InventoryManager::Add(Data::Obtainable& obtainable, ContextContainer& context)
{
    std::optional<Data::Obtainable> overflow;
    return Add(obtainable, context, overflow);
}

InventoryRow InventoryManager::Add(Data::Obtainable& obtainable, ContextContainer& context,
                                   std::optional<Data::Obtainable>& overflow)
{
    overflow.reset();
    Limits limits;
    const std::int64_t capacity = CapacityRemaining(obtainable.type, obtainable.subType, limits);
    // A full kind raises no event and changes no row; the whole amount goes back as overflow.
    if (capacity == 0)
    {
        overflow = obtainable;
        return nullptr;
    }
    if (limits.valueLimit == 1)
    {
        // The amount of a unique kind becomes the level of its single row, so the progress is 1
        // whatever the amount.
        RaiseObjectiveEvent(ACQUIRE_EVENT, 1, context, obtainable.subType);
        return CreateUniqueInstance(obtainable, context);
    }

    // Here `obtainable.amount` is still the amount asked for; the steps below lower it.
    RaiseObjectiveEvent(ACQUIRE_EVENT, obtainable.amount, context, obtainable.subType);
    if (const InventoryRows* existing = FindList(obtainable.type, obtainable.subType))
    {
        // A copy: `Update` replaces list entries by their own id, and the walk must see the rows present now.
        const InventoryRows rows = *existing;
        // Tops up rows in list order until one can take all that is left. Under a limit of 10,
        // adding 6 to rows of 7 and 5 fills the first, carries 3 over and returns the second at 8.
        // Rows already at the limit are passed over.
        for (const InventoryRow& row : rows)
        {
            const std::int64_t sum = Math::WrappingAdd(row->value, obtainable.amount);
            if (sum <= limits.valueLimit)
            {
                row->value = sum;
                Update(row);
                return row;
            }
            if (row->value < limits.valueLimit)
            {
                obtainable.amount = sum - limits.valueLimit;
                row->value = limits.valueLimit;
                Update(row);
            }
        }
    }

    if (capacity < obtainable.amount)
    {
        overflow = Data::Obtainable(obtainable.type, obtainable.subType, obtainable.amount - capacity);
        obtainable.amount = capacity;
    }

    InventoryRow last;
    std::int64_t remaining = obtainable.amount;
    if (remaining > 0 && limits.valueLimit <= 0)
    {
        // No new row could hold a unit, so making rows would never end: what is left goes back whole.
        Debug::LogError(Format("Refused to add {0}: its value limit is {1}", obtainable.ToString(), limits.valueLimit));
        // Joins the part clipped above with the part still unplaced. With a value limit of 0 and a
        // stack limit of 3, an unowned kind has a capacity of 3: of 5 units 2 were clipped and 3
        // remain, so 5 go back.
        const std::int64_t clipped = overflow.has_value() ? overflow->amount : 0;
        overflow = Data::Obtainable(obtainable.type, obtainable.subType, Math::WrappingAdd(clipped, remaining));
        return nullptr;
    }
    while (remaining > 0)
    {
        auto row = std::make_shared<Storage::InventoryInstance>();
        row->id = GenerateUniqueID();
        row->playerId = Session().PlayerId();
        row->type = obtainable.type;
        row->subType = obtainable.subType;
        row->level = 1;
        // The test reads the whole amount, not what is left of it: a placement of at least one full row makes
        // every new row full, the last one too (25 under a limit of 10 makes three rows of 10). The server
        // places the same way, and our rows must match its rows.
        const bool lastRow = obtainable.amount < limits.valueLimit;
        // `lastRow` can only be true on the first pass, when `remaining` still equals the whole
        // amount, so a partly filled row is made only when it is the sole new one.
        row->value = lastRow ? remaining : limits.valueLimit;
        AddInternal(row);
        Storage().QueueAdd(row);
        last = row;
        if (lastRow)
        {
            break;
        }
        // May pass below zero, which ends the loop: 25 goes to 15, 5 and then -5.
        remaining -= limits.valueLimit;
    }
    // Null when the loop made no row, as for an amount of 0 on a kind without rows.
    return last;
}

InventoryRows InventoryManager::Add(std::vector<Data::Obtainable>& obtainables, ContextContainer& context)
{
    std::vector<Data::Obtainable> overflow;
    return Add(obtainables, context, overflow);
}

InventoryRows InventoryManager::Add(std::vector<Data::Obtainable>& obtainables, ContextContainer& context,
                                    std::vector<Data::Obtainable>& overflow)
{
    overflow.clear();
    InventoryRows rows;
    // Entries are placed in order, so a second entry of the same kind sees the capacity the first
    // one left. Null rows are left out, hence positions in the result need not match those in
    // `obtainables`.
    for (Data::Obtainable& obtainable : obtainables)
    {
        std::optional<Data::Obtainable> itemOverflow;
        if (InventoryRow row = Add(obtainable, context, itemOverflow))
        {
            rows.push_back(std::move(row));
        }
        if (itemOverflow.has_value())
        {
            overflow.push_back(*itemOverflow);
        }
    }
    return rows;
}

// Files the row under its id and in the bag's list for its type and subtype, both sharing one
// object. Storage is not told here; the callers queue the row themselves.
void InventoryManager::AddInternal(const InventoryRow& row)
{
    InternalInventorySessionData& session = Session();
    session.InstanceById()[row->id] = row;
    InventoryRowList& list = session.Bag()[row->type][row->subType];
    if (list == nullptr)
    {
        list = std::make_shared<InventoryRows>();
    }
    list->push_back(row);
}

// Turns the amount into the level and fixes the value at 1: an amount of 5 gives one row of level
// 5. The row is not yet filed anywhere.
InventoryRow InventoryManager::MakeGenericRow(const Data::Obtainable& obtainable)
{
    auto row = std::make_shared<Storage::InventoryInstance>();
    row->type = obtainable.type;
    row->subType = obtainable.subType;
    row->playerId = Session().PlayerId();
    row->id = GenerateUniqueID();
    row->value = 1;
    row->level = static_cast<std::int32_t>(obtainable.amount);
    return row;
}

void InventoryManager::RaiseObjectiveEvent(std::string_view eventName, std::int64_t progress, ContextContainer& context,
                                           std::int32_t subType)
{
    if (m_objectiveSystem != nullptr)
    {
        m_objectiveSystem->Event(eventName, progress, &context, subType);
    }
}

// Ids

std::int64_t InventoryManager::GenerateUniqueID()
{
    InternalInventorySessionData& session = Session();
    const auto player = static_cast<std::uint64_t>(session.PlayerId());
    // Read before the increment below, so the new id carries the count as it stood on entry.
    const auto number = static_cast<std::uint64_t>(session.LastUniqueId());
    {
        const InventoryContext saveScope = GetContext();
        session.IncrementCountItem();
        if (InventoryRow counter = session.CountItem())
        {
            Storage().QueueUpdate(counter);
        }
    }
    // The player fills the upper 32 bits and the number the lower: player 3 and number 7 give
    // 12884901895. Ids stay distinct between players only while the number fits in 32 bits.
    return static_cast<std::int64_t>(number | (player << 32));
}

InventoryContext InventoryManager::GetContext()
{
    return InventoryContext(*this, Session(), Storage(), m_syncManager);
}

} // namespace Core
