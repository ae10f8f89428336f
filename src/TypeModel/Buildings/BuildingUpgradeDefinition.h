#pragma once
/// One upgrade track of a building: its levels, keyed by level number from 1.
///
/// A track at level L offers the entry of L + 1 as its next upgrade, and the
/// entry of L gives the boosts that apply; the highest level is the number of
/// entries.

#include <cstdint>
#include <optional>
#include <string_view>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Containers/NumberedDictionary.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Economy/Boost.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Core::Data
{

/// What reaching one level costs and brings. The premium upgrade pays
/// `costsPremium` when there is one, else `costs`; `condition` is tested with
/// the building as target.
struct BuildingUpgradeLevel : Core::Record
{
    QUARRIN_RECORD(BuildingUpgradeLevel)

    DefinitionPtr<ObtainablesDefinition> costs;
    Core::RecordText condition;
    /// Added to the building's own boost map while it has this level.
    DefinitionList<Boost> buildingBoosts;
    /// Added to the player's boost map while the building has this level.
    DefinitionList<Boost> globalBoosts;
    DefinitionPtr<ObtainablesDefinition> costsPremium;
};

struct BuildingUpgradeDefinition : NamedResource
{
    QUARRIN_RECORD(BuildingUpgradeDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 163;
    static constexpr std::int32_t ROOT_DATA_ID = 61;
    static constexpr std::string_view ITEM_NAME = "buildingUpgrade";

    std::optional<NumberedDictionary<BuildingUpgradeLevel>> levels;
};

} // namespace Core::Data
