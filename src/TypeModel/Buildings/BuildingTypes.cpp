/*
 * Lists the type getters of the building records, including the level map and its pair type, which
 * are template instances.
 */
#include "TypeModel/Buildings/BuildingTypes.h"

#include <array>

#include "TypeModel/Buildings/BuildingDefinition.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> BuildingTypes()
{
    // Static, because the returned span only points at the array and does not own it.
    static const std::array TYPES = {
        &BuildingDefinition::StaticType,
        &BuildingCollectionDefinition::StaticType,
        &BuildingUpgradeDefinition::StaticType,
        &BuildingUpgradeLevel::StaticType,
        &NumberedDictionary<BuildingUpgradeLevel>::StaticType,
        &NumberedDictionary<BuildingUpgradeLevel>::KeyValuePair::StaticType,
    };
    return TYPES;
}

} // namespace Core::Data
