#pragma once
/// What a player earns during a dungeon expedition, and when it becomes theirs.
///
/// Secure rewards reach the inventory at once and are remembered for the
/// result screens. Insecure rewards are only held, merged by kind, until the
/// run ends: a good end applies them to the inventory, a death clears the
/// container and hands what was held to the salvager of lost rewards. The
/// container also sums the experience each entity earned, so that the changed
/// entities are written back when the run ends.

#include <cstdint>
#include <memory>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{

class EntityInstance;

class IRewardContainer
{
public:
    QUARRIN_SYSTEM_NAME(IRewardContainer, "IRewardContainer")

    using ObtainableList = std::vector<Data::Obtainable>;
    using RowList = std::vector<std::shared_ptr<Storage::InventoryInstance>>;

    virtual ~IRewardContainer() = default;

    /// Adds `obtainables` to the inventory now and to the run's secured list; the rows that were made.
    virtual RowList AddSecureRewards(const ObtainableList& obtainables, ContextContainer& context) = 0;
    /// Holds those of `obtainables` that the bag has room for, merged with what is already held.
    virtual void AddInsecureRewards(const ObtainableList& obtainables) = 0;
    /// The held amount of one kind and definition; 0 when none is held.
    virtual std::int64_t GetInsecureAmount(std::int32_t type, std::int32_t subType) = 0;
    /// Gives `entity` the experience (levelling it up) and counts it towards the run's total for it.
    virtual Task<> AddExperienceEarned(std::shared_ptr<EntityInstance> entity, std::int64_t experience,
                                       ContextContainer& context) = 0;
    /// Moves everything held into the inventory and the secured list; the rows that were made.
    virtual RowList ApplyInsecureRewards(ContextContainer& context) = 0;
    /// Ends the run: forgets the secured list, hands anything still held to the salvager of lost
    /// rewards, and writes back every entity that earned experience.
    virtual void Clear(ContextContainer& context) = 0;
};

} // namespace Core
