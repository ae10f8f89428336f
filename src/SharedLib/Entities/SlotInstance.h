#pragma once
/// One equipment slot of an entity: its definition, the entities it holds in
/// the order they went in, and the holder's boost map through which sizes and
/// the capacity are read.
///
/// A slot owns the entities in it (the holder owns its equipment); the
/// equipment points back to the holder only through its non-owning
/// `equippedBy`. Sizes and the limit are truncated toward zero before they are
/// summed or compared, as the server does.

#include <cstdint>
#include <memory>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "TypeModel/Definitions/SlotsDefinition.h"

namespace Core
{

class EntityInstance;

class SlotInstance
{
public:
    /// `slotData` is shared with (and kept alive by) the definition it belongs to.
    SlotInstance(std::shared_ptr<const Data::SlotData> slotData, std::shared_ptr<BoostMap> holderBoostMap);

    /// The sum of the held entities' sizes, each read through the slot's boost map and truncated first.
    std::int64_t GetConsumed() const;
    /// The slot's capacity through the slot's boost map, truncated; 0 when the data sets no limit.
    std::int64_t GetLimit() const;

    /// Whether `entity` itself (not merely one of its kind) is in the slot.
    bool Holds(const EntityInstance& entity) const;

    std::shared_ptr<const Data::SlotData> data;
    std::vector<std::shared_ptr<EntityInstance>> entities;
    /// The very map of the holder.
    std::shared_ptr<BoostMap> boostMap;
};

} // namespace Core
