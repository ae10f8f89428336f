#pragma once
/// The running state of a reward container: what the current run secured,
/// what it still holds, and the experience each entity earned in it.

#include <cstdint>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Systems/SystemName.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core
{

class IRewardContainerSessionData
{
public:
    QUARRIN_SYSTEM_NAME(IRewardContainerSessionData, "IRewardContainerSessionData")

    virtual ~IRewardContainerSessionData() = default;

    /// A copy of the rewards held until the run is applied.
    virtual std::vector<Data::Obtainable> GetInsecureRewards() const = 0;
};

class InternalRewardContainerSessionData final : public IRewardContainerSessionData
{
public:
    /// The experience one entity earned during the run; the entity is kept until the run ends.
    struct Earned
    {
        EntityPtr entity;
        std::int64_t experience = 0;
    };

    std::vector<Data::Obtainable> securedRewards;
    std::vector<Data::Obtainable> insecureRewards;
    /// By the entity's identity, in the order the entities first earned something.
    tsl::ordered_map<const EntityInstance*, Earned> totalExperienceByEntity;

    std::vector<Data::Obtainable> GetInsecureRewards() const override { return insecureRewards; }

    void Reset()
    {
        securedRewards.clear();
        insecureRewards.clear();
        totalExperienceByEntity.clear();
    }
};

} // namespace Core
