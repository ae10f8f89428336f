#include "TypeModel/Buildings/BuildingTypes.h"

#include <array>

#include "TypeModel/Buildings/BuildingDefinition.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> BuildingTypes()
{
    static constexpr std::array<Core::Fields::TypeGetter, 4> TYPES = {
        &BuildingDefinition::StaticType,
        &BuildingCollectionDefinition::StaticType,
        &BuildingUpgradeDefinition::StaticType,
        &BuildingUpgradeLevel::StaticType,
    };
    return TYPES;
}

} // namespace Core::Data
