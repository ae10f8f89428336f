#pragma once
/// A kind of village building: what it produces on timers and its upgrade
/// tracks, each a whole definition embedded in the building.

#include <cstdint>
#include <memory>
#include <string_view>

#include "TypeModel/Buildings/BuildingCollectionDefinition.h"
#include "TypeModel/Buildings/BuildingUpgradeDefinition.h"
#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct BuildingDefinition : NamedResource
{
    QUARRIN_RECORD(BuildingDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 160;
    static constexpr std::int32_t ROOT_DATA_ID = 60;
    static constexpr std::string_view ITEM_NAME = "building";

    DefinitionList<BuildingCollectionDefinition> collections;
    DefinitionList<BuildingUpgradeDefinition> upgrades;
};

} // namespace Core::Data
