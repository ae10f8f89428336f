/*
 * Measures how full a slot is and checks which entities are in it. Sizes and limit both pass
 * through the holder's boost map, so used and available space stay on the same scale.
 */
#include "SharedLib/Entities/SlotInstance.h"

#include <utility>

#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Core
{

SlotInstance::SlotInstance(std::shared_ptr<const Data::SlotData> slotData, std::shared_ptr<BoostMap> holderBoostMap)
    : data(std::move(slotData)), boostMap(std::move(holderBoostMap))
{
}

std::int64_t SlotInstance::GetConsumed() const
{
    std::int64_t consumed = 0;
    for (const EntityPtr& entity : entities)
    {
        const Data::DefinitionPtr<Data::EntityDefinition> definition = entity->GetData();
        if (definition == nullptr || !definition->sizeInSlot.has_value())
        {
            continue;
        }
        // Each size is cut to an integer before it is added, so two boosted sizes of 1.5 consume
        // 2, not 3.
        consumed =
            Math::WrappingAdd(consumed, Math::Saturate<std::int64_t>(boostMap->GetValue(*definition->sizeInSlot)));
    }
    return consumed;
}

std::int64_t SlotInstance::GetLimit() const
{
    if (data == nullptr || !data->limit.has_value())
    {
        return 0;
    }
    return Math::Saturate<std::int64_t>(boostMap->GetValue(*data->limit));
}

bool SlotInstance::Holds(const EntityInstance& entity) const
{
    for (const EntityPtr& held : entities)
    {
        // Addresses are compared, so a second entity with the same definition does not match.
        if (held.get() == &entity)
        {
            return true;
        }
    }
    return false;
}

} // namespace Core
