/*
 * Answers queries from the session's bag and id index, and carries row changes into the session
 * and the storage queue. Walks over the bag go by kind, then definition, then list position, so
 * their results share one order, while a lookup by id uses the index. Methods that change rows
 * alter the session first and queue the row afterwards; nothing is written to storage here.
 */
#include "SharedLib/Inventory/InventoryManager.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/Format.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

namespace Core
{
namespace
{

// The sum of every row's value; 64-bit arithmetic that wraps as the server's does.
std::int64_t SumOf(const InventoryRows& rows)
{
    std::int64_t sum = 0;
    for (const InventoryRow& row : rows)
    {
        sum = Math::WrappingAdd(sum, row->value);
    }
    return sum;
}

} // namespace

// Queries

InventoryRows* InventoryManager::FindList(std::int32_t type, std::int32_t subType) const
{
    // `find` is used rather than `operator[]`, which would add an empty kind to the bag and so
    // alter the order that queries report. The returned pointer is not an owner, but it points at
    // the bag's own list, so writes through it change the bag.
    InventoryBag& bag = Session().Bag();
    const auto kind = bag.find(type);
    if (kind == bag.end())
    {
        return nullptr;
    }
    const auto definition = kind->second.find(subType);
    return definition == kind->second.end() ? nullptr : definition->second.get();
}

Data::Obtainable InventoryManager::GetCurrent(std::int32_t type, std::int32_t subType) const
{
    const InventoryRows* rows = FindList(type, subType);
    // A missing pair and a pair with an emptied list both give 0. Two rows with values 40 and 2
    // give 42.
    return Data::Obtainable(type, subType, rows != nullptr ? SumOf(*rows) : 0);
}

std::vector<Data::Obtainable> InventoryManager::GetAllOfType(std::int32_t type) const
{
    std::vector<Data::Obtainable> result;
    const InventoryBag& bag = Session().Bag();
    const auto kind = bag.find(type);
    if (kind == bag.end())
    {
        return result;
    }
    result.reserve(kind->second.size());
    for (const auto& [subType, rows] : kind->second)
    {
        // A definition whose list has been emptied still yields an entry, with amount 0.
        result.emplace_back(type, subType, SumOf(*rows));
    }
    return result;
}

std::vector<std::int32_t> InventoryManager::GetAllOwnedTypes() const
{
    std::vector<std::int32_t> kinds;
    for (const auto& entry : Session().Bag())
    {
        kinds.push_back(entry.first);
    }
    return kinds;
}

std::vector<Data::Obtainable> InventoryManager::GetAllObtainables() const
{
    std::vector<Data::Obtainable> result;
    for (const std::int32_t type : GetAllOwnedTypes())
    {
        std::vector<Data::Obtainable> ofType = GetAllOfType(type);
        result.insert(result.end(), ofType.begin(), ofType.end());
    }
    return result;
}

InventoryRows InventoryManager::GetInstances() const
{
    constexpr std::size_t INITIAL_CAPACITY = 128;
    InventoryRows rows;
    // The index has one entry per row, so its size is a good estimate of the result. It only sets
    // the capacity; the result's length comes from the bag.
    rows.reserve(std::max(INITIAL_CAPACITY, Session().InstanceById().size()));
    for (const auto& kind : Session().Bag())
    {
        for (const auto& definition : kind.second)
        {
            rows.insert(rows.end(), definition.second->begin(), definition.second->end());
        }
    }
    return rows;
}

bool InventoryManager::GetInstanceObjects(std::vector<Storage::InventoryInstance*>& rows) const
{
    const auto& index = Session().InstanceById();
    // Clearing drops the caller's old pointers but keeps the vector's memory, so a buffer passed
    // in repeatedly seldom needs to grow.
    rows.clear();
    rows.reserve(index.size());
    for (const auto& kind : Session().Bag())
    {
        for (const auto& definition : kind.second)
        {
            for (const InventoryRow& row : *definition.second)
            {
                rows.push_back(row.get());
            }
        }
    }
    // Every row of the bag is in the index under its id, so the index is smaller exactly when two rows share one.
    return rows.size() == index.size();
}

InventoryRows InventoryManager::GetInstances(std::int32_t type) const
{
    InventoryRows rows;
    const InventoryBag& bag = Session().Bag();
    const auto kind = bag.find(type);
    if (kind == bag.end())
    {
        return rows;
    }
    for (const auto& definition : kind->second)
    {
        rows.insert(rows.end(), definition.second->begin(), definition.second->end());
    }
    return rows;
}

InventoryRowList InventoryManager::GetInstances(std::int32_t type, std::int32_t subType) const
{
    const InventoryBag& bag = Session().Bag();
    const auto kind = bag.find(type);
    if (kind != bag.end())
    {
        const auto definition = kind->second.find(subType);
        if (definition != kind->second.end())
        {
            return definition->second;
        }
    }
    return std::make_shared<InventoryRows>();
}

bool InventoryManager::GetUniqueInstance(std::int32_t type, std::int32_t subType, InventoryRow& row) const
{
    const InventoryRows* rows = FindList(type, subType);
    if (rows == nullptr || rows->empty())
    {
        // The output is nulled so that a row from an earlier call cannot be mistaken for a result.
        row = nullptr;
        return false;
    }
    // With several rows the earliest in list order is returned and the call still succeeds; the
    // duplicate is only logged.
    row = rows->front();
    if (rows->size() > 1)
    {
        std::string subTypeName = std::to_string(subType);
        // Game data serves only to make the log message readable. Without it, or without a package
        // for the definition, the number is printed instead.
        if (const auto gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr)
        {
            if (const auto package = gameData->GetData<Data::DisplayPackageData>(subType, false))
            {
                subTypeName = package->name.str();
            }
        }
        Debug::LogError("Inventory asked for a Unique Instance of type [" + std::to_string(type) + "] and subtype [" +
                        subTypeName + "], but we found more than one, found: " + std::to_string(rows->size()));
    }
    return true;
}

InventoryRow InventoryManager::GetFromInstanceId(std::int64_t id) const
{
    const auto& index = Session().InstanceById();
    // Reading with `find` keeps a failed lookup from leaving a null row in the index.
    const auto found = index.find(id);
    if (found == index.end())
    {
        Debug::LogError(Format("Failed to retrieve Inventory Instance {0}", id));
        return nullptr;
    }
    return found->second;
}

const InventoryBag& InventoryManager::GetMemoryObject() const
{
    return Session().Bag();
}

// Changing rows

void InventoryManager::Update(const InventoryRow& row)
{
    // The row is nearly always the one held already: comparing first spares two reference counts each.
    if (InventoryRow& held = Session().InstanceById()[row->id]; held != row)
    {
        // Reached when another object was held under the id, or when the id was unknown and
        // `operator[]` has just created a null entry for it.
        held = row;
    }
    if (InventoryRows* rows = FindList(row->type, row->subType))
    {
        // The match is by id, so a different object for the same row takes over the old one's
        // position and list order is kept. A row missing from the list is not added here.
        const auto same = std::find_if(rows->begin(), rows->end(),
                                       [&row](const InventoryRow& entry) { return entry->id == row->id; });
        if (same != rows->end() && *same != row)
        {
            *same = row;
        }
    }
    // Queued even when the object was already held, because its fields may have been changed in
    // place.
    Storage().QueueUpdate(row);
}

void InventoryManager::ChangeType(const InventoryRow& row, std::int32_t newType)
{
    ChangeType(row, newType, row->subType);
}

void InventoryManager::ChangeType(const InventoryRow& row, std::int32_t newType, std::int32_t newSubType)
{
    InternalInventorySessionData& session = Session();
    session.InstanceById()[row->id] = row;
    InventoryBag& bag = session.Bag();
    const auto kind = bag.find(row->type);
    if (kind == bag.end())
    {
        Debug::LogError(Format("Tried to ChangeType of id [{0}], old type [{1}], new type [{2}], but the old type "
                               "wasn't registered?!",
                               row->id, row->type, newType));
        return;
    }
    const auto definition = kind->second.find(row->subType);
    if (definition == kind->second.end())
    {
        Debug::LogError(Format("Tried to ChangeType of id [{0}], old type [{1}], new type [{2}], but the subType "
                               "[{3}] wasn't registered?!",
                               row->id, row->type, newType, row->subType));
        return;
    }
    // The search compares pointers, not ids, so it removes this very object. The list stays in the
    // bag even when it becomes empty, which preserves the order of definitions. `row` must not
    // refer to an element of this list, since it is used again after the erase.
    InventoryRows& oldList = *definition->second;
    const auto position = std::find(oldList.begin(), oldList.end(), row);
    if (position != oldList.end())
    {
        oldList.erase(position);
    }
    // The fields change only after the row has left its old list, because that list was found
    // through them. Moving a row from (2, 10) to (5, 10) first looks up (2, 10), erases the row
    // there, and then gives it kind 5.
    row->type = newType;
    row->subType = newSubType;
    AddInternal(row);
    Storage().QueueUpdate(row);
}

void InventoryManager::ReconcileAdd(const InventoryRow& row)
{
    AddInternal(row);
    Storage().QueueAdd(row);
}

void InventoryManager::ReconcileRemove(const InventoryRow& row)
{
    // Removal goes by id, so the session drops its row even if `row` is a different object with
    // that id. `row` is read again for the queue, so the caller must hold its own pointer and not
    // a reference into the bag or index.
    Session().RemoveInventoryItem(row->id);
    Storage().QueueDelete(row);
}

} // namespace Core
