/*
 * Maintains the session's bag, id index, live-object caches and counter row, and keeps them in
 * step when a row is removed or the session is emptied. The counter methods all go through
 * CountItem, which relies on CountItemInitialized to prove the row exists. Replacing game data
 * walks both caches and passes the new data to the live objects, without touching the rows.
 */
#include "SharedLib/Inventory/InternalInventorySessionData.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Core
{
namespace
{

constexpr StringId INTERNAL_KIND = GetID("Internal");
constexpr StringId COUNTER_DEFINITION = GetID("InventoryCount");

} // namespace

InventoryRow InternalInventorySessionData::CountItem() const
{
    if (!CountItemInitialized())
    {
        Debug::LogError("Attempted to access the inventory countItem before we initialized");
        return nullptr;
    }
    // The check above makes both `at` calls and `front` valid: `at` would throw on a missing key,
    // and `front` on an empty list is undefined.
    return m_bag.at(INTERNAL_KIND).at(COUNTER_DEFINITION)->front();
}

bool InternalInventorySessionData::CountItemInitialized() const
{
    const auto kind = m_bag.find(INTERNAL_KIND);
    if (kind == m_bag.end())
    {
        return false;
    }
    const auto counter = kind->second.find(COUNTER_DEFINITION);
    // Emptied lists stay in the bag, so finding the definition is not enough; the list must hold a
    // row too.
    return counter != kind->second.end() && !counter->second->empty();
}

std::int64_t InternalInventorySessionData::LastUniqueId() const
{
    const InventoryRow counter = CountItem();
    return counter != nullptr ? counter->value : 0;
}

void InternalInventorySessionData::IncrementCountItem()
{
    if (const InventoryRow counter = CountItem())
    {
        // The row is shared, so holders of it see the new number at once. With a value of 41,
        // LastUniqueId gives 41 before this call and 42 after it.
        ++counter->value;
    }
}

void InternalInventorySessionData::Reset()
{
    m_bag.clear();
    m_instanceById.clear();
    m_entityById.clear();
    {
        const std::lock_guard lock(m_buildingLock);
        m_buildingById.clear();
    }
    m_boostMap = nullptr;
    m_onLoaded = nullptr;
    m_playerId = NO_PLAYER;
    m_contextStack = 0;
}

void InternalInventorySessionData::RemoveInventoryItem(std::int64_t id)
{
    const auto indexed = m_instanceById.find(id);
    const auto hasId = [id](const InventoryRow& row) { return row != nullptr && row->id == id; };
    // The row sits in its own pair's list unless someone changed its kind behind the manager's back, or the
    // index lost it; only then is every list searched. The caches are cleared of the id either way.
    bool found = false;
    if (indexed != m_instanceById.end())
    {
        // The search uses the kind and definition the row carries now. If a row was filed under
        // kind 2 but its type field now says 3, nothing is erased here, `found` stays false and
        // the sweep below removes it from kind 2.
        if (const auto kind = m_bag.find(indexed->second->type); kind != m_bag.end())
        {
            if (const auto pair = kind->second.find(indexed->second->subType); pair != kind->second.end())
            {
                found = std::erase_if(*pair->second, hasId) > 0;
            }
        }
    }
    if (!found)
    {
        for (auto& kind : m_bag)
        {
            for (auto& pair : kind.second)
            {
                std::erase_if(*pair.second, hasId);
            }
        }
    }
    if (indexed != m_instanceById.end())
    {
        m_instanceById.erase(indexed);
    }
    m_entityById.erase(id);
    const std::lock_guard lock(m_buildingLock);
    m_buildingById.erase(id);
}

void InternalInventorySessionData::SwapGameDataBindings(const std::shared_ptr<Data::IGameData>& gameData)
{
    // Pointers are gathered first and the swaps run afterwards, so no swap runs while a cache is
    // being iterated or while this method holds the building lock. The pointers own nothing: the
    // objects must stay alive until the last loop ends.
    std::vector<NamedResourceInstanceBase*> bound;
    std::vector<BuildingInstance*> buildings;
    for (const auto& entry : m_entityById)
    {
        bound.push_back(entry.second.get());
    }
    {
        const std::lock_guard lock(m_buildingLock);
        for (const auto& entry : m_buildingById)
        {
            buildings.push_back(entry.second.get());
        }
    }
    std::vector<NamedResourceInstanceBase*> statuses;
    for (const auto& entry : m_entityById)
    {
        for (const StatusPtr& status : entry.second->statusContainer.AllStatuses())
        {
            statuses.push_back(status.get());
        }
    }
    for (NamedResourceInstanceBase* entity : bound)
    {
        entity->SwapGameDataReference(gameData);
    }
    for (BuildingInstance* building : buildings)
    {
        building->SwapGameDataReference(gameData);
    }
    for (NamedResourceInstanceBase* status : statuses)
    {
        status->SwapGameDataReference(gameData);
    }
}

} // namespace Core
