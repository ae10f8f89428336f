/*
 * Answers conditions about what the player holds, from the inventory and the reward container
 * instead of from the context. The kinds fall into three groups: amounts, reduced to 32 bits by
 * Low32; levels read from inventory rows; and counts of rows that match a tag or are equipped. The
 * services come from the shared base and may be null, in which case the part that depends on them
 * contributes 0. The context matters only to the equipped check, which hands it on when it asks
 * for live entities.
 */
#include "SharedLib/Conditions/OwnershipConditions.h"

#include <algorithm>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Rewards/IRewardContainer.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"

namespace Core::Conditions
{
namespace
{

namespace Keys = Data::Consts;

/// The low 32 bits, as the server's cast keeps them.
std::int32_t Low32(std::int64_t value)
{
    // The unsigned steps discard the upper bits instead of clamping: 4294967301, which is 2^32 +
    // 5, gives 5, and 2147483648 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

bool HasTag(const Data::NamedResource& definition, std::string_view tag)
{
    return std::find(definition.tags.begin(), definition.tags.end(), tag) != definition.tags.end();
}

std::shared_ptr<Data::IGameData> CurrentData(const OwnershipServices& services)
{
    return services.gameDataRef != nullptr ? services.gameDataRef->Ref() : nullptr;
}

} // namespace

// Adds the inventory amount and the pending reward amount in 64 bits and reduces the sum once at
// the end: 3 owned and 2 pending give 5. Each service is optional, and a missing one simply adds
// nothing. The two kinds are separate parameters because a caller may count them under different
// ids.
std::int32_t OwnershipCondition::OwnedAndPending(StringId ownedKind, StringId pendingKind, std::int32_t subType) const
{
    std::int64_t total = 0;
    if (m_services.inventory != nullptr)
    {
        total = m_services.inventory->GetCurrent(ownedKind, subType).amount;
    }
    if (m_services.rewards != nullptr)
    {
        total = Math::WrappingAdd(total, m_services.rewards->GetInsecureAmount(pendingKind, subType));
    }
    return Low32(total);
}

std::int32_t AdTicketOwned::Evaluate(const Data::Condition& data, ContextContainer&)
{
    // The pending part is asked for scrolls, not ad tickets: the server counts it so, and the two must agree on
    // whether a gate is open.
    return OwnedAndPending(Keys::AdTicket, Keys::Scroll, GetID(data.SubType.str()));
}

std::int32_t QuestInsecureAcquired::Evaluate(const Data::Condition& data, ContextContainer&)
{
    // Checked before the service, so the data error is logged even when there is no reward
    // container.
    if (data.SubType.empty())
    {
        Debug::LogError("Data Error: Can't check a QuestInsecureAcquired without a subtype defined");
        return 0;
    }
    if (Services().rewards == nullptr)
    {
        return 0;
    }
    return Low32(Services().rewards->GetInsecureAmount(Keys::Quest, GetID(data.SubType.str())));
}

template <StringId KIND>
std::int32_t RowLevel<KIND>::Evaluate(const Data::Condition& data, ContextContainer&)
{
    if (Services().inventory == nullptr)
    {
        return 0;
    }
    InventoryRow row;
    // Both a failed lookup and a null row give 0, so a row that is not owned reads the same as one
    // at level 0.
    if (!Services().inventory->GetUniqueInstance(KIND, GetID(data.SubType.str()), row) || row == nullptr)
    {
        return 0;
    }
    return row->level;
}

// The template's body is in this source file, so other files can link only against the kinds
// instantiated here. A further kind needs its own line.
template class RowLevel<GetID("BuildingUpgrade")>;
template class RowLevel<GetID("Objective")>;

// An empty SubType widens the search to all entity rows, while a given one narrows it to that
// definition. Levels 4, 9 and 6 give 9.
std::int32_t EntityHighestLevel::Evaluate(const Data::Condition& data, ContextContainer&)
{
    if (Services().inventory == nullptr)
    {
        return 0;
    }
    // Starting from 0 makes 0 the answer for no rows, and also the lowest result possible.
    std::int32_t highest = 0;
    const auto consider = [&](const InventoryRow& row)
    {
        if (row != nullptr)
        {
            highest = std::max(highest, row->level);
        }
    };
    if (data.SubType.empty())
    {
        for (const InventoryRow& row : Services().inventory->GetInstances(Keys::Entity))
        {
            consider(row);
        }
        return highest;
    }
    const InventoryRowList rows = Services().inventory->GetInstances(Keys::Entity, GetID(data.SubType.str()));
    // The list for a single definition is held through a pointer that can be null, unlike the full
    // list above, so it is tested before the walk.
    if (rows != nullptr)
    {
        for (const InventoryRow& row : *rows)
        {
            consider(row);
        }
    }
    return highest;
}

std::int32_t EntityIsEquipped::Evaluate(const Data::Condition& data, ContextContainer& context)
{
    // Here an empty SubType gives 0 rather than meaning every entity.
    if (data.SubType.empty() || Services().inventory == nullptr)
    {
        return 0;
    }
    // Stays null when the context has no boost map; the entities are still requested, with that
    // null passed along.
    std::shared_ptr<BoostMap> boostMap;
    if (const Core::Value* stored = context.Find(Keys::BoostMap); stored != nullptr)
    {
        boostMap = stored->GetObject<BoostMap>();
    }
    const InventoryRowList rows = Services().inventory->GetInstances(Keys::Entity, GetID(data.SubType.str()));
    if (rows == nullptr)
    {
        return 0;
    }
    // A copy: making a missing live entity may touch the bag's lists.
    const InventoryRows snapshot = *rows;
    std::int32_t count = 0;
    for (const InventoryRow& row : snapshot)
    {
        const EntityPtr entity =
            Services().inventory->GetPersistentEntity(row, Services().gameSystems, context, boostMap, true);
        // Being equipped is known only to the live entity, not read from the row, which is why one
        // is obtained for each row. The result is a count: two equipped copies give 2.
        if (entity != nullptr && entity->EquippedBy() != nullptr)
        {
            ++count;
        }
    }
    return count;
}

std::int32_t EntityTagOwned::Evaluate(const Data::Condition& data, ContextContainer&)
{
    const std::shared_ptr<Data::IGameData> gameData = CurrentData(Services());
    if (Services().inventory == nullptr || gameData == nullptr)
    {
        return 0;
    }
    // Counts rows, not distinct definitions: three rows of one tagged definition give 3. A row
    // whose definition is not found is skipped.
    std::int32_t count = 0;
    for (const InventoryRow& row : Services().inventory->GetInstances(Keys::Entity))
    {
        const auto definition = gameData->GetData<Data::EntityDefinition>(row->subType, true);
        if (definition != nullptr && HasTag(*definition, data.SubType.str()))
        {
            ++count;
        }
    }
    return count;
}

std::int32_t HasObjectiveTag::Evaluate(const Data::Condition& data, ContextContainer&)
{
    const std::shared_ptr<Data::IGameData> gameData = CurrentData(Services());
    if (Services().inventory == nullptr || gameData == nullptr)
    {
        return 0;
    }
    // Gives the number of tagged objective rows rather than just 0 or 1, so with two of them a
    // comparison for equality with 1 fails. The level of a row plays no part.
    std::int32_t count = 0;
    for (const InventoryRow& row : Services().inventory->GetInstances(Keys::Objective))
    {
        const auto definition = gameData->GetData<Data::ObjectiveDefinition>(row->subType, false);
        if (definition != nullptr && HasTag(*definition, data.SubType.str()))
        {
            ++count;
        }
    }
    return count;
}

} // namespace Core::Conditions
