#pragma once
/// One timed collection of a building.
///
/// A collection falls due every `cooldownSeconds` (boosted) since the last one,
/// and at most `limit` (boosted) pile up. Collecting needs `condition` when it
/// is not empty and grants, per collection, `rewards` and a draw from the tree
/// `rewardTree` at reward level `level`. With an advert watched it also pays
/// `adViewCost` and grants `adViewRewards`, when both are there.

#include <cstdint>
#include <optional>
#include <vector>

#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Core::Data
{

struct BuildingCollectionDefinition : NamedResource
{
    QUARRIN_RECORD(BuildingCollectionDefinition)

    /// No list of collections stands in the authored root document, so there is no ROOT_DATA_ID or ITEM_NAME.
    static constexpr std::int32_t PROTO_INCLUDE_ID = 161;

    std::optional<BoostableNumber> cooldownSeconds;
    DefinitionPtr<ObtainablesDefinition> rewards;
    Core::RecordText rewardTree;
    Core::RecordText condition;
    std::optional<BoostableNumber> limit;
    std::optional<BoostableNumber> level;
    std::vector<BoostableObtainable> adViewCost;
    std::vector<BoostableObtainable> adViewRewards;
};

} // namespace Core::Data
