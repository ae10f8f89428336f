#pragma once
/// One timed production of a building: its goods become collectable one
/// period of its boosted cooldown after the last collection, up to its limit.
///
/// Each collection draws from a generator seeded with the time of the last
/// one, so the server, given the same row, draws the same goods.

#include <cstdint>
#include <optional>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "TypeModel/Buildings/BuildingCollectionDefinition.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core
{

class BuildingInstance;

class BuildingCollectionInstance
{
public:
    BuildingCollectionInstance(Data::DefinitionPtr<Data::BuildingCollectionDefinition> definition,
                               std::int64_t lastCollected);

    const Data::DefinitionPtr<Data::BuildingCollectionDefinition>& GetNamedResource() const { return data; }

    /// Seconds until the next period is complete; 0 once it is.
    std::int64_t SecondsForNextCollection(const BuildingInstance& building) const;
    /// Whole periods since the last collection, at most the boosted limit; 0 for a cooldown of 0.
    std::int64_t GetAmountCollectable(const BuildingInstance& building) const;
    /// Grants the collectable periods' goods (and, when an ad was watched and its cost can be paid, the ad's
    /// goods) and restarts the timer; nothing when no period is complete or the condition fails.
    std::optional<std::vector<Data::Obtainable>> Collect(BuildingInstance& building, ContextContainer& context,
                                                         bool adWatched);

    /// Seconds since 1970 of the last collection; 0 for never.
    std::int64_t lastCollectedSeconds = 0;
    Data::DefinitionPtr<Data::BuildingCollectionDefinition> data;
};

} // namespace Core
